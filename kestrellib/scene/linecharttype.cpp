/*
 * Builds one vertex buffer of segment corners for all line chart types and draws each chart from
 * it, with the chart's own data passed as effect parameters. The first Load with a device creates
 * the buffer and its declaration; an Unload of any type, or the destructor of the last one, frees
 * them. SetValues scales and cuts a chart's values, and Draw hands the result to the effect on
 * each call. While the buffer or the effect is absent, Draw does nothing.
 */
#include "scene/linecharttype.h"

#include "core/fixedpoint.h"
#include "gfx/effecthandler.h"
#include "scene/graphics.h"
#include "scene/screenquad_local.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>

namespace
{
constexpr uint32_t SEGMENTS = CLineChartType::MAX_POINTS - 1;

int32_t s_TypeCount = 0;
CPrimitivesContainer* s_Buffer = nullptr;
IDirect3DVertexDeclaration9* s_Declaration = nullptr;

// Both pointers go back to null, so a second call does nothing and the next Load builds anew.
void ReleaseShared()
{
  if (s_Declaration != nullptr)
    s_Declaration->Release();
  s_Declaration = nullptr;
  delete s_Buffer;
  s_Buffer = nullptr;
}

} // namespace

CLineChartType::CLineChartType(CGraphics* graphics) : m_Graphics(graphics) { ++s_TypeCount; }

CLineChartType::~CLineChartType()
{
  if (--s_TypeCount == 0)
    ReleaseShared();
}

CPrimitivesContainer* CLineChartType::GetSharedBuffer() { return s_Buffer; }

IDirect3DVertexDeclaration9* CLineChartType::GetDeclaration() { return s_Declaration; }

void CLineChartType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_SIZE:
    ReadIntSize(reader, m_Width, m_Height);
    break;
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_EffectFile);
    break;
  case KEYWORD_LINEWIDTH:
  {
    // A width of 3.000 is raw 3000 and is kept as 1.5. A failed read leaves the former half in
    // place.
    CFixedPoint width;
    if (reader.ReadFixedPoint(width))
      m_HalfLineWidth = static_cast<float>(width.GetRaw()) / 1000.0f * 0.5f;
    break;
  }
  default:
    C2dObjectType::ReadMember(reader, key);
    break;
  }
}

void CLineChartType::Load(CGraphics* graphics)
{
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  // This comes before the early return, so each type's effect file is asked for even when another
  // type has already built the buffer.
  m_Graphics->GetEffectHandler().Find(m_EffectFile, CString("linechart"), device);
  if (s_Buffer != nullptr || device == nullptr)
    return;
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_SHORT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
      D3DDECL_END(),
  };
  if (FAILED(device->CreateVertexDeclaration(elements, &s_Declaration)))
    s_Declaration = nullptr;
  s_Buffer = new CPrimitivesContainer(true, CPrimitivesContainer::PRIMITIVE_LIST);
  // A vertex is four 16-bit words, 8 bytes, and 40 segments of two triangles need 240 vertices.
  if (!s_Buffer->CreateVertices(device, static_cast<int32_t>(SEGMENTS * 6), 8, 0))
    return;
  auto* words = static_cast<int16_t*>(s_Buffer->LockVertices());
  if (words == nullptr)
    return;
  for (uint32_t i = 0; i < SEGMENTS; ++i)
  {
    const auto a = static_cast<int16_t>(i);
    const auto b = static_cast<int16_t>(i + 1);
    // The first word is the corner's point, and adding the second gives the segment's other end:
    // for segment 3, 3 + 1 = 4 and 4 - 1 = 3. The third is the side sign; the fourth only fills up
    // the SHORT4.
    const int16_t corners[6][4] = {{a, 1, 1, 0}, {b, -1, 1, 0}, {a, 1, -1, 0},
                                   {b, -1, 1, 0}, {b, -1, -1, 0}, {a, 1, 1, 0}};
    std::copy(&corners[0][0], &corners[0][0] + 24, words + i * 24);
  }
  s_Buffer->UnlockVertices();
}

// Frees the buffer for every type, not just this one; charts then draw nothing until a type is
// loaded again.
void CLineChartType::Unload(CGraphics* graphics) { ReleaseShared(); }

void CLineChartType::GetSize(uint32_t& width, uint32_t& height) const
{
  width = static_cast<uint32_t>(std::max(m_Width, 0));
  height = static_cast<uint32_t>(std::max(m_Height, 0));
}

C2dObject* CLineChartType::CreateSprite(C2dObject*) { return new CLineChart(PackedScreenSize(m_Graphics), this); }

CLineChart::CLineChart(uint32_t packedScreenSize, CLineChartType* type)
    : C2dVisibleObject(packedScreenSize), m_Type(type)
{
  StoreType(type);
  // A size of 200 by 100 packs to 0x006400C8. The mask keeps the upper bits of the width out of
  // the height's half.
  if (type != nullptr)
    SetSize((static_cast<uint32_t>(type->GetWidth()) & 0xFFFF) | static_cast<uint32_t>(type->GetHeight()) << 16);
}

// The maximum is applied during this call, so SetMaximum has to come first. Values without a
// colour become white, alpha is dropped, and a maximum of 0 gives height 0.
void CLineChart::SetValues(const std::vector<float>& values, const std::vector<uint32_t>& colours)
{
  m_Values.clear();
  const size_t count = std::min<size_t>(values.size(), CLineChartType::MAX_POINTS);
  for (size_t i = 0; i < count; ++i)
  {
    const uint32_t colour = i < colours.size() ? colours[i] : 0xFFFFFFFFu;
    m_Values.push_back({static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                        static_cast<float>((colour >> 8) & 0xFF) / 255.0f, static_cast<float>(colour & 0xFF) / 255.0f,
                        m_Maximum != 0.0f ? values[i] / m_Maximum : 0.0f});
  }
}

uint32_t CLineChart::GetTriangleCount() const
{
  // The test keeps the unsigned subtraction from wrapping at no points. The full 41 points make 80
  // triangles, exactly the buffer's 240 vertices.
  return m_Values.size() < 2 ? 0u : static_cast<uint32_t>(2 * m_Values.size() - 2);
}

void CLineChart::Render(CGraphics* graphics, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t)
{
  Draw(graphics);
}

void CLineChart::Draw(CGraphics* graphics)
{
  if (graphics == nullptr || m_Type == nullptr)
    return;
  IDirect3DDevice9* device = graphics->GetDevice();
  CPrimitivesContainer* buffer = CLineChartType::GetSharedBuffer();
  ID3DXEffect* effect = graphics->GetEffectHandler().FindLoaded(CString("linechart"));
  if (device == nullptr || buffer == nullptr || buffer->GetVertexBuffer() == nullptr || effect == nullptr ||
      GetTriangleCount() == 0)
    return;
  if (CLineChartType::GetDeclaration() != nullptr)
    device->SetVertexDeclaration(CLineChartType::GetDeclaration());
  CPoint<int32_t> screen;
  graphics->GetScreenSize(screen);
  Matrix4 inverseView;
  std::fill(&inverseView.m[0][0], &inverseView.m[0][0] + 16, 0.0f);
  // Maps pixels to clip space with y pointing down: on a screen 800 wide, x 0 becomes -1, 400
  // becomes 0 and 800 becomes 1.
  inverseView.m[0][0] = 2.0f / static_cast<float>(screen.x);
  inverseView.m[1][1] = -2.0f / static_cast<float>(screen.y);
  inverseView.m[2][2] = 1.0f;
  inverseView.m[3][0] = -1.0f;
  inverseView.m[3][1] = 1.0f;
  inverseView.m[3][3] = 1.0f;
  effect->SetMatrix(effect->GetParameterByName(nullptr, "InverseView"), &inverseView);
  std::vector<Vector4> colourHeights;
  for (const SLineChartValue& value : m_Values)
    colourHeights.push_back({value.red, value.green, value.blue, value.height});
  effect->SetVectorArray(effect->GetParameterByName(nullptr, "vColorHeight"), colourHeights.data(),
                         static_cast<UINT>(colourHeights.size()));
  float x = 0.0f;
  float y = 0.0f;
  GetPosition(x, y);
  const auto width = static_cast<float>(m_Width);
  const auto height = static_cast<float>(m_Height);
  const Vector4 place{x, y, width, height};
  effect->SetVector(effect->GetParameterByName(nullptr, "vScreenPosWidthHeight"), &place);
  // The second component divides by the points, not the segments: 200 pixels and 5 points give 40.
  const Vector4 line{m_Type->GetHalfLineWidth(), width / static_cast<float>(m_Values.size()), width, height};
  effect->SetVector(effect->GetParameterByName(nullptr, "vHalfLineWidthScale"), &line);
  // The chart objects of the screens share the effect with a technique of their own.
  effect->SetTechnique(effect->GetTechniqueByName("segments"));
  // Technique and parameters are set before the pass opens, so no CommitChanges is needed. Only
  // the first pass is drawn.
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  device->SetStreamSource(0, buffer->GetVertexBuffer(), 0, 8);
  device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, GetTriangleCount());
  effect->EndPass();
  effect->End();
}

void CLineChart::GetSize(uint16_t& width, uint16_t& height) const
{
  width = static_cast<uint16_t>(std::max<int16_t>(m_Width, 0));
  height = static_cast<uint16_t>(std::max<int16_t>(m_Height, 0));
}

void CLineChart::SetSize(uint32_t packedSize)
{
  // The casts make each half signed: one above 32767 turns negative, and GetSize then reports 0.
  m_Width = static_cast<int16_t>(packedSize & 0xFFFF);
  m_Height = static_cast<int16_t>(packedSize >> 16);
}
