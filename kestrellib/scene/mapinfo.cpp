/*
 * Builds the geometry of map signs and draws the signs queued for a frame. An object's vertices
 * are made when its icon or text is set; Render merely enters the object in the queue of its
 * layer, and RenderAll later walks the queues, icons first and texts after. The effect index, the
 * two vertex declarations and the queues are shared by the whole process: Load fills the first
 * two, and the last type destroyed resets them. RenderAll leaves the queues as they are, so
 * ClearRenderQueues has to run before the next frame is queued, or the same objects are drawn
 * again.
 */
#include "scene/mapinfo.h"

#include "gfx/color.h"
#include "gfx/device.h"
#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "scene/battlearrow.h"
#include "scene/bitmapfont.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Process-wide: every map-info type draws with one effect and two declarations.
int32_t s_EffectIndex = -1;
// Both stay null until a Load creates them. They belong to no single type, so they are released
// when the count of live types falls to zero.
IDirect3DVertexDeclaration9* s_IconDeclaration = nullptr;
IDirect3DVertexDeclaration9* s_TextDeclaration = nullptr;
// Indexed by layer. The pointers are not owned, so an object has to leave the queues before it
// dies.
std::vector<std::vector<CMapInfoObject*>> s_Queues;
int32_t s_TypeCount = 0;

// Three floats of position and one pair of texture coordinates, 20 bytes: the layout of
// STextVertex and of the text declaration. The three have to change together.
constexpr DWORD TEXT_FVF = D3DFVF_XYZ | D3DFVF_TEX1;

// 16 bytes, as the icon declaration describes them: position at offset 0, texture coordinate at 8.
// The size is also the stride RenderAll passes for the icon buffer.
struct SIconVertex
{
  float x, y;
  float u, v;
};

CPoint<float> Add(const CPoint<float>& a, const CPoint<float>& b) { return {a.x + b.x, a.y + b.y}; }
CPoint<float> Sub(const CPoint<float>& a, const CPoint<float>& b) { return {a.x - b.x, a.y - b.y}; }
CPoint<float> Scale(const CPoint<float>& a, float s) { return {a.x * s, a.y * s}; }
float Length(const CPoint<float>& a) { return std::sqrt(a.x * a.x + a.y * a.y); }

float Distance3(const CMapInfoObject::STextVertex& a, const CMapInfoObject::STextVertex& b)
{
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

// --- The type ---

CMapInfoType::CMapInfoType(CGraphics* graphics) : m_Graphics(graphics) { ++s_TypeCount; }

CMapInfoType::~CMapInfoType()
{
  // Other types still draw with the shared effect index and declarations, so nothing is given back
  // before the count reaches zero.
  if (--s_TypeCount > 0)
    return;
  // Back to -1 so that the next Load looks the effect up again instead of using an index from an
  // earlier graphics object.
  s_EffectIndex = -1;
  for (IDirect3DVertexDeclaration9** declaration : {&s_IconDeclaration, &s_TextDeclaration})
  {
    if (*declaration != nullptr)
      (*declaration)->Release();
    *declaration = nullptr;
  }
}

void CMapInfoType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TEXTUREFILE:
  {
    CString name;
    reader.ReadString(name);
    // -1 stands for no texture; RenderAll then binds null for the icon.
    m_Texture = m_Graphics != nullptr ? m_Graphics->GetTextureHandler().Find(name, true, false) : -1;
    break;
  }
  case KEYWORD_SCALE:
  {
    CFixedPoint value;
    reader.ReadFixedPoint(value);
    // A raw value of 1500 gives a scale of 1.5, so an icon whose sides are 1.5 map units long.
    m_Scale = static_cast<float>(value.GetRaw()) / 1000.0f;
    break;
  }
  case KEYWORD_FONT: reader.ReadString(m_FontName); break;
  default: C3dObjectType::ReadMember(reader, key); break;
  }
}

void CMapInfoType::Load(CGraphics* graphics)
{
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  if (s_EffectIndex == -1)
    s_EffectIndex = graphics->GetEffectHandler().Find(CString("gfx/FX/mapinfo.fx"), CString("MapInfo"), device);
  // Creates one declaration of a position followed by a texture coordinate. The offset is the size
  // of the position: 8 bytes for two floats, 12 for three.
  const auto declare = [device](BYTE positionType, WORD textureOffset, IDirect3DVertexDeclaration9*& declaration)
  {
    // A later Load, by this type or another, keeps the existing declaration; creating over it
    // would lose the only pointer to it.
    if (declaration != nullptr)
      return;
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, positionType, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, textureOffset, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    // Null after a failure, so the next Load tries again and RenderAll skips setting it.
    if (FAILED(device->CreateVertexDeclaration(elements, &declaration)))
      declaration = nullptr;
  };
  declare(D3DDECLTYPE_FLOAT2, 8, s_IconDeclaration);
  declare(D3DDECLTYPE_FLOAT3, 12, s_TextDeclaration);
}

C3dObject* CMapInfoType::CreateInstance() { return new CMapInfoObject(this); }

CFont* CMapInfoType::GetFont() const
{
  // Looked up by name on every call, so no font pointer is kept in the type.
  return m_Graphics != nullptr && !m_FontName.IsEmpty() ? m_Graphics->FindFont(m_FontName) : nullptr;
}

CFont* CMapInfoType::GetAlliesCountryFont(CGraphics* graphics)
{
  return graphics != nullptr ? graphics->FindFont(CString("allies_country")) : nullptr;
}

int32_t CMapInfoType::GetEffectIndex() { return s_EffectIndex; }

IDirect3DVertexDeclaration9* CMapInfoType::GetIconDeclaration() { return s_IconDeclaration; }

IDirect3DVertexDeclaration9* CMapInfoType::GetTextDeclaration() { return s_TextDeclaration; }

// --- The object ---

CMapInfoObject::CMapInfoObject(CMapInfoType* type)
    : C3dVisibleObject(type), m_Type(type),
      m_TextGeometry(std::make_unique<CPrimitivesContainer>(true, CPrimitivesContainer::PRIMITIVE_LIST))
{
}

CMapInfoObject::~CMapInfoObject()
{
  if (m_IconBuffer != nullptr)
    m_IconBuffer->Release();
  m_TextGeometry->Release();
  // A destroyed object must not stay in this frame's queues.
  for (std::vector<CMapInfoObject*>& queue : s_Queues)
    std::erase(queue, this);
}

void CMapInfoObject::Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t)
{
  // A negative layer is drawn with layer 0. The queue list grows on demand: layer 3 with one queue
  // present makes four, the ones between staying empty.
  const size_t layer = static_cast<size_t>(std::max(m_Layer, 0));
  if (layer >= s_Queues.size())
    s_Queues.resize(layer + 1);
  // No check for duplicates: an object rendered twice before the queues are cleared is drawn
  // twice.
  s_Queues[layer].push_back(this);
}

void CMapInfoObject::SetIcon(float x, float y)
{
  if (x == m_Anchor.x && y == m_Anchor.y)
    return;
  // The anchor also goes to the effect as IconPosition, so it is stored even when there is no
  // device to build a buffer on.
  m_Anchor = {x, y};
  if (m_IconBuffer != nullptr)
    m_IconBuffer->Release();
  m_IconBuffer = nullptr;
  CGraphics* graphics = m_Type->GetGraphics();
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  // Half the side. With scale 2 around (10, 20) the corners run from 9 to 11 in x and from 19 to
  // 21 in y. They are ordered for a two-triangle strip, and v runs against y, so the top row of
  // the texture lies at the larger y.
  const float h = 0.5f * m_Type->GetScale();
  const SIconVertex vertices[4] = {
      {x - h, y - h, 0.0f, 1.0f}, {x + h, y - h, 1.0f, 1.0f}, {x - h, y + h, 0.0f, 0.0f}, {x + h, y + h, 1.0f, 0.0f}};
  // In the managed pool Direct3D keeps a system copy and restores the buffer after a device reset,
  // so the object needs no reset handling of its own.
  device->CreateVertexBuffer(sizeof(vertices), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &m_IconBuffer, nullptr);
  void* data = nullptr;
  if (m_IconBuffer != nullptr && SUCCEEDED(m_IconBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD)) && data != nullptr)
  {
    std::memcpy(data, vertices, sizeof(vertices));
    m_IconBuffer->Unlock();
  }
}

void CMapInfoObject::SetText(float x, float y, const CString& text, CFont* font, float size,
                             const std::vector<CPoint<float>>* path, int32_t startIndex)
{
  // Only position, size and text are compared: a new font, path or start index takes effect when
  // one of these three changes too.
  if (x == m_Anchor.x && y == m_Anchor.y && size == m_TextSize && text == m_Text)
    return;
  CGraphics* graphics = m_Type->GetGraphics();
  if (font == nullptr)
    font = CMapInfoType::GetAlliesCountryFont(graphics);
  m_Anchor = {x, y};
  m_Text = text;
  m_FontName = font != nullptr ? font->GetName() : CString();
  // Kept because the texture coordinates refer to this font's page; RenderAll binds that page when
  // it draws the text.
  m_Font = font;
  m_TextSize = size;
  if (path != nullptr)
  {
    // The stored path grows with each call that passes one. The bending below works on the path
    // passed in, not on the stored one.
    m_TextPath.insert(m_TextPath.end(), path->begin(), path->end());
    m_PathStart = startIndex;
  }
  // Dropped before the early returns below, so a text without glyphs, or a font that is no bitmap
  // font, does not leave the previous text's vertices behind.
  m_TextGeometry->Release();
  m_TextVertices.clear();

  int32_t blanks = 0;
  for (const char c : text.GetStdString())
    if (c == ' ' || c == '\r' || c == '\n')
      ++blanks;
  // Upper limit of the layout: blanks and line breaks take no quad. "AB C" has four characters and
  // one blank, so 3 * 6 = 18 vertices are reserved.
  const int32_t reserved = (text.GetLength() - blanks) * GLYPH_VERTICES;
  const auto* bitmapFont = dynamic_cast<const CBitmapFont*>(font);
  if (reserved <= 0 || bitmapFont == nullptr)
    return;
  m_TextVertices.resize(static_cast<size_t>(reserved));
  // The text lies flat on the map: the map's y becomes z, and the middle component stays 0.
  const int32_t written =
      bitmapFont->LayoutText(m_TextVertices.data(), reserved, text.GetCharPtr(), Vector3(x, 0.0f, y),
                             Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f), size, 100000.0f);
  // The layout may fill fewer vertices than reserved; the rest must go, or the copy below would
  // write more than the device buffer was created for.
  m_TextVertices.resize(static_cast<size_t>(std::max(written, 0)));
  if (path != nullptr)
    BendTextAlongPath(m_TextVertices.data(), written, *path, startIndex);

  // The vertices are laid out and bent before the device is asked for, so GetTextVertices has the
  // result even without a device.
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (device == nullptr || written <= 0 ||
      !m_TextGeometry->CreateVertices(device, written, static_cast<int32_t>(sizeof(STextVertex)), TEXT_FVF))
    return;
  if (void* out = m_TextGeometry->LockVertices())
  {
    std::memcpy(out, m_TextVertices.data(), m_TextVertices.size() * sizeof(STextVertex));
    m_TextGeometry->UnlockVertices();
  }
}

void CMapInfoObject::BendTextAlongPath(STextVertex* vertices, int32_t count, const std::vector<CPoint<float>>& path,
                                       int32_t startIndex)
{
  // Works in three steps: sample the path as a spline, find for each glyph the point and direction
  // at its right edge, then rebuild the quads around these. All anchors are found before the first
  // vertex is written, so a path that proves too short leaves the text wholly unbent.
  const int32_t n = static_cast<int32_t>(path.size());
  const int32_t a = std::max(startIndex, 0);
  if (vertices == nullptr || n < a + 2)
    return;
  const CPoint<float> tail = Sub(path[static_cast<size_t>(n - 1)], path[static_cast<size_t>(n - 2)]);
  // When the last two points nearly coincide (squared distance below 0.05) the end segment has no
  // usable direction, so one more segment is left out.
  const int32_t skip = tail.x * tail.x + tail.y * tail.y < 0.05f ? 2 : 1;
  // Four samples per segment and one to close: four points from index 0 with skip 1 give 4 * 3 + 1
  // = 13. Below 5 there is not one full segment.
  const int32_t h = 4 * (n - skip - a) + 1;
  if (h < 5 || count < GLYPH_VERTICES)
    return;
  // The samples from segment a on: with the real point before it as the curve's lead-in.
  std::vector<CPoint<float>> samples;
  if (a == 0)
    samples = CBattleArrow::SampleSpline(path, skip);
  else
  {
    const std::vector<CPoint<float>> from(path.begin() + (a - 1), path.end());
    const std::vector<CPoint<float>> all = CBattleArrow::SampleSpline(from, skip);
    // The lead-in segment's own samples (5) are dropped: its end is the first sample from point a.
    if (all.size() > 4)
      samples.assign(all.begin() + 4, all.end());
  }
  if (static_cast<int32_t>(samples.size()) < h)
    return;

  const int32_t glyphs = count / GLYPH_VERTICES;
  const auto vertex = [vertices](int32_t glyph, int32_t corner) -> STextVertex&
  { return vertices[glyph * GLYPH_VERTICES + corner]; };
  // Middle height of the first glyph, the line that is laid onto the path. Other glyphs keep their
  // offset from it.
  const float z0 = 0.5f * (vertex(0, 0).z + vertex(0, 3).z);

  struct SAnchor
  {
    CPoint<float> at;
    CPoint<float> direction;
  };
  std::vector<SAnchor> anchors(static_cast<size_t>(glyphs));
  int32_t j = 0;
  // The length left in the current segment beyond the last anchor. With segments of 10 and
  // advances of 4, r goes 10 to 6, then to 2; the third glyph adds the next segment, 12, and
  // leaves 8, so its anchor lies 2 into that segment.
  float r = 0.0f;
  CPoint<float> direction{1.0f, 0.0f};
  float length = 0.0f;
  for (int32_t i = 0; i < glyphs; ++i)
  {
    // Measured from right edge to right edge, so a blank, which has no quad, still widens the
    // step. The first glyph counts its own width.
    const float advance = vertex(i, 1).x - (i == 0 ? vertex(0, 0).x : vertex(i - 1, 1).x);
    while (r < advance)
    {
      ++j;
      if (j >= h - 1)
        return;
      const CPoint<float> segment =
          Sub(samples[static_cast<size_t>(j + 1)], samples[static_cast<size_t>(j)]);
      length = Length(segment);
      // Coinciding samples have no direction; the fixed one avoids a division by zero, and the
      // loop goes on since r gained nothing.
      direction = length > 0.0f ? Scale(segment, 1.0f / length) : CPoint<float>{1.0f, 0.0f};
      r += length;
    }
    r -= advance;
    anchors[static_cast<size_t>(i)] = {Add(samples[static_cast<size_t>(j)], Scale(direction, length - r)), direction};
  }
  for (int32_t i = 0; i < glyphs; ++i)
  {
    const CPoint<float>& d = anchors[static_cast<size_t>(i)].direction;
    // The direction turned a quarter counter-clockwise in the plane, pointing to the glyph's upper
    // side.
    const CPoint<float> normal{-d.y, d.x};
    const float w = 0.5f * Distance3(vertex(i, 0), vertex(i, 1));
    const float t = 0.5f * Distance3(vertex(i, 1), vertex(i, 3));
    const float c = 0.5f * (vertex(i, 1).z + vertex(i, 3).z) - z0;
    // The anchor is the right edge, so the middle lies half a width back, shifted by the glyph's
    // own height offset.
    const CPoint<float> middle = Add(Sub(anchors[static_cast<size_t>(i)].at, Scale(d, w)), Scale(normal, c));
    const CPoint<float> corners[4] = {Sub(Sub(middle, Scale(d, w)), Scale(normal, t)),
                                      Sub(Add(middle, Scale(d, w)), Scale(normal, t)),
                                      Add(Sub(middle, Scale(d, w)), Scale(normal, t)),
                                      Add(Add(middle, Scale(d, w)), Scale(normal, t))};
    for (int32_t corner = 0; corner < 4; ++corner)
    {
      vertex(i, corner).x = corners[corner].x;
      vertex(i, corner).z = corners[corner].y;
    }
    // The second triangle repeats corners 1 and 2, so vertices 4 and 5 must follow them.
    vertex(i, 4).x = corners[1].x;
    vertex(i, 4).z = corners[1].y;
    vertex(i, 5).x = corners[2].x;
    vertex(i, 5).z = corners[2].y;
  }
}

void CMapInfoObject::ClearRenderQueues()
{
  // The layers themselves stay, which saves allocating them again for the next frame.
  for (std::vector<CMapInfoObject*>& queue : s_Queues)
    queue.clear();
}

// A live reference: Render may resize the list, so references to single queues do not outlast it.
const std::vector<std::vector<CMapInfoObject*>>& CMapInfoObject::GetRenderQueues() { return s_Queues; }

void CMapInfoObject::RenderAll(CGraphics* graphics, IDirect3DDevice9* device, const float cameraPosition[2])
{
  const CRenderView* view = graphics != nullptr ? graphics->GetCurrentView() : nullptr;
  // Cleared queues remain in the list, so its size does not tell whether something is queued.
  const bool queued = std::any_of(s_Queues.begin(), s_Queues.end(), [](const auto& queue) { return !queue.empty(); });
  if (view == nullptr || device == nullptr || !queued)
    return;
  ID3DXEffect* effect = graphics->GetEffectHandler().GetEffect(s_EffectIndex);
  if (effect == nullptr)
    return;
  Matrix4 viewProjection;
  Matrix4::Multiply(view->GetCamera().GetViewMatrix(), view->GetCamera().GetProjectionMatrix(), viewProjection);
  const D3DXHANDLE worldViewProjection = effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
  const D3DXHANDLE colour = effect->GetParameterByName(nullptr, "ArrowColorAlpha");
  const D3DXHANDLE transparency = effect->GetParameterByName(nullptr, "IconTransparency");
  const D3DXHANDLE rotation = effect->GetParameterByName(nullptr, "IconRotation");
  const D3DXHANDLE position = effect->GetParameterByName(nullptr, "IconPosition");
  const float time = ::GetTime();
  // Swings between 0 and 2. Selected icons turn this into 0.5 to 1 and stay visible; selected
  // texts into 0 to 1 and fade out fully.
  const float pulse = std::sin(6.0f * time) + 1.0f;
  // Sets what differs per object. The callers are inside a pass, where D3DX passes changed
  // parameters on only at CommitChanges, so that has to follow before the draw.
  const auto place = [&](const CMapInfoObject& object)
  {
    effect->SetFloat(rotation, object.m_Rotation);
    const float anchor[2] = {object.m_Anchor.x, object.m_Anchor.y};
    effect->SetFloatArray(position, anchor, 2);
    Matrix4 transform;
    Matrix4::Multiply(object.GetWorldMatrix(), viewProjection, transform);
    effect->SetMatrix(worldViewProjection, &transform);
  };

  if (s_IconDeclaration != nullptr)
    device->SetVertexDeclaration(s_IconDeclaration);
  effect->SetFloatArray(effect->GetParameterByName(nullptr, "CameraPosition"), cameraPosition, 2);
  effect->SetTechnique(effect->GetTechniqueByName("MapInfo"));
  UINT passes = 0;
  if (SUCCEEDED(effect->Begin(&passes, 0)))
  {
    TextureHandler& textures = graphics->GetTextureHandler();
    // The first icon binds its texture, none too: one left bound by what drew before must not shape it.
    int32_t lastTexture = -2;
    for (size_t layer = 0; layer < s_Queues.size(); ++layer)
    {
      const std::vector<CMapInfoObject*>& queue = s_Queues[layer];
      if (queue.empty())
        continue;
      const ColorValues values = ArrowColorList::Get(static_cast<int32_t>(layer)).GetComponents();
      const float rgba[4] = {values.red, values.green, values.blue, values.alpha};
      effect->SetFloatArray(colour, rgba, 4);
      for (UINT pass = 0; pass < passes; ++pass)
      {
        effect->BeginPass(pass);
        for (const CMapInfoObject* object : queue)
        {
          if (object->m_IconBuffer == nullptr || !object->IsVisible())
            continue;
          effect->SetFloat(transparency, object->m_Selected ? 0.5f + 0.25f * pulse : 1.0f);
          if (const int32_t texture = object->m_Type->GetTexture(); texture != lastTexture)
          {
            lastTexture = texture;
            effect->SetTexture(effect->GetParameterByName(nullptr, "tex0"),
                               texture >= 0 ? textures.GetTexture(texture) : nullptr);
          }
          place(*object);
          device->SetStreamSource(0, object->m_IconBuffer, 0, sizeof(SIconVertex));
          effect->CommitChanges();
          device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        }
        effect->EndPass();
      }
    }
    effect->End();
  }

  if (s_TextDeclaration != nullptr)
    device->SetVertexDeclaration(s_TextDeclaration);
  effect->SetTechnique(effect->GetTechniqueByName("MapInfoText"));
  if (FAILED(effect->Begin(&passes, 0)))
    return;
  const CFont* lastFont = nullptr;
  // A null font is a possible value of m_Font, so lastFont alone could not tell that nothing has
  // been bound yet.
  bool bound = false;
  for (const std::vector<CMapInfoObject*>& queue : s_Queues)
  {
    if (queue.empty())
      continue;
    for (UINT pass = 0; pass < passes; ++pass)
    {
      effect->BeginPass(pass);
      for (const CMapInfoObject* object : queue)
      {
        const CPrimitivesContainer& geometry = *object->m_TextGeometry;
        // Objects that carry an icon but no text are in the same queues and drop out here.
        if ((geometry.GetVertexCount() == 0 && geometry.GetPrimitiveCount() == 0) || !object->IsVisible())
          continue;
        effect->SetFloat(transparency, object->m_Selected ? 0.5f * pulse : 1.0f);
        // The page of the font the text was laid out with.
        if (!bound || object->m_Font != lastFont)
        {
          bound = true;
          lastFont = object->m_Font;
          const auto* font = dynamic_cast<const CBitmapFont*>(lastFont);
          const int32_t page = font != nullptr ? font->GetTextureIndex() : -1;
          effect->SetTexture(effect->GetParameterByName(nullptr, "tex0"),
                             page >= 0 ? graphics->GetTextureHandler().GetTexture(page) : nullptr);
        }
        place(*object);
        effect->CommitChanges();
        geometry.Draw(device);
      }
      effect->EndPass();
    }
  }
  effect->End();
}
