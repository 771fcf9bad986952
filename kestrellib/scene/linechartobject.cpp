/*
 * Turns sample records into points and draws them as a line strip, handing the chart's size to the
 * effect as a parameter. SetPoints divides by the scale in force at that moment, so a later
 * SetScale changes nothing until the points are set again. LoadEffect has to run before Render,
 * which uses the two parameter handles cached there.
 */
#include "scene/linechartobject.h"

#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "scene/graphics.h"

#include <bit>
#include <cmath>

namespace
{
constexpr const char* EFFECT_FILE = "gfx/FX/linechart.fx";
// The one name serves both for the effect and for its technique.
constexpr const char* EFFECT_NAME = "linechart";

// Field order and sizes must match CHART_FVF: 12 bytes of position, then the 4-byte colour.
struct SChartVertex
{
  float x, y, z;
  D3DCOLOR colour;
};
constexpr DWORD CHART_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
} // namespace

// The bits are kept, not the number: opaque red, 0xFFFF0000, reads as a NaN, so c1 may only be
// copied, not computed with, until Render casts it back.
float LineChartColour(D3DCOLOR colour) { return std::bit_cast<float>(colour); }

CLineChartObject::CLineChartObject(uint32_t packedScreenSize, int32_t width, int32_t height)
    : CSprite(packedScreenSize, nullptr), m_Width(width), m_Height(height)
{
}

bool CLineChartObject::LoadEffect(CGraphics* graphics)
{
  EffectHandler& effects = graphics->GetEffectHandler();
  ID3DXEffect* effect = effects.GetEffect(effects.Find(EFFECT_FILE, EFFECT_NAME, graphics->GetDevice()));
  SetEffect(effect);
  SetTechnique(EFFECT_NAME);
  if (effect == nullptr)
    return false;
  m_MatrixParameter = effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
  m_SizeParameter = effect->GetParameterByName(nullptr, "ChartSize");
  return true;
}

void CLineChartObject::Resize(size_t count)
{
  // The first points stay and new ones are zero; each is then written anew.
  m_Points.resize(count);
}

void CLineChartObject::SetPoints(std::span<const TLineChartSample<int32_t>> samples)
{
  Resize(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
  {
    const TLineChartSample<int32_t>& sample = samples[i];
    const double height = static_cast<double>(static_cast<float>(sample.value)) / m_Scale;
    m_Points[i] = {sample.c0, sample.c1, sample.c2, static_cast<float>(height)};
  }
}

void CLineChartObject::SetPoints(std::span<const TLineChartSample<CFixedPoint>> samples)
{
  Resize(samples.size());
  // The scale as a fixed-point value: a scale under 0.0005 becomes 0, which the division answers with -0.001.
  const CFixedPoint scale =
      CFixedPoint::FromRaw(static_cast<int32_t>(std::floor((m_Scale + 0.0005f) * 1000.0f)));
  for (size_t i = 0; i < samples.size(); ++i)
  {
    const TLineChartSample<CFixedPoint>& sample = samples[i];
    // Raw values count thousandths, and the 0.0005 added above rounds the scale to the nearest
    // one: scale 100 is raw 100000, so a value of 50 gives raw 500 and height 0.5.
    const CFixedPoint quotient = sample.value / scale;
    m_Points[i] = {sample.c0, sample.c1, sample.c2, static_cast<float>(quotient.GetRaw()) / 1000.0f};
  }
}

void CLineChartObject::SetPoints(std::span<const TLineChartSample<float>> samples)
{
  Resize(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
  {
    const TLineChartSample<float>& sample = samples[i];
    const double height = static_cast<double>(sample.value) / m_Scale;
    m_Points[i] = {sample.c0, sample.c1, sample.c2, static_cast<float>(height)};
  }
}

void CLineChartObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                              uint16_t frame, int32_t reserved)
{
  ID3DXEffect* effect = GetEffectiveEffect();
  // One line needs two points; with none, the unsigned size minus 1 below would wrap.
  if (effect == nullptr || m_Points.size() < 2)
    return;
  Matrix4 projection;
  D3DXMatrixOrthoRH(&projection, static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()), 0.0f,
                    1.0f);
  // The last element is changed on a copy, so the caller's matrix stays as it was.
  Matrix4 placed = *world;
  placed.m[3][3] = 1.0f;
  const Matrix4 product = placed * projection;
  effect->SetMatrix(m_MatrixParameter, &product);
  const Vector4 size{static_cast<float>(m_Width), static_cast<float>(m_Height), 1.0f, 1.0f};
  effect->SetVector(m_SizeParameter, &size);
  // Render opens no pass itself. Inside a pass the caller has opened, changed parameters reach the
  // device only through CommitChanges.
  effect->CommitChanges();
  std::vector<SChartVertex> vertices;
  vertices.reserve(m_Points.size());
  for (const SLineChartPoint& point : m_Points)
    vertices.push_back({point.c0, point.height, point.c2, std::bit_cast<D3DCOLOR>(point.c1)});
  device->SetFVF(CHART_FVF);
  // The vertices are read from memory during the call, so the local vector can go afterwards. Five
  // points make four lines.
  device->DrawPrimitiveUP(D3DPT_LINESTRIP, static_cast<UINT>(vertices.size() - 1), vertices.data(),
                          sizeof(SChartVertex));
}

float CLineChartObject::PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ,
                                     SPickRecord* record, bool probe)
{
  return 0.0f;
}

const CString& CLineChartObject::GetClickSound() const { return CGraphicalObject::GetClickSound(); }

void CLineChartObject::GetSize(uint16_t& width, uint16_t& height) const
{
  width = static_cast<uint16_t>(m_Width);
  height = static_cast<uint16_t>(m_Height);
}
