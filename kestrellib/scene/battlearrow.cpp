/*
 * Turns a drawn path into a tapering triangle strip with a head and draws the queued arrows
 * together. AddPathPoint and SmoothPath end in BuildGeometry, which samples the curve and replaces
 * the vertex buffer; AppendPath and JoinNearestArrow only change the path, so a BuildGeometry call
 * must follow them. Render merely queues an arrow by layer, and RenderAll later draws the queues
 * with the effect and declaration that a type's Load fetched before. RenderAll leaves the queues
 * filled, so ClearRenderQueues has to run before arrows queue again, or they are drawn twice.
 */
#include "scene/battlearrow.h"

#include "gfx/color.h"
#include "gfx/device.h"
#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr float LARGEST = std::numeric_limits<float>::max();

// Process-wide: every arrow type draws with one effect and one declaration.
int32_t s_EffectIndex = -1;
// Holds one reference from CreateVertexDeclaration, given back by the destructor of the last arrow
// type.
IDirect3DVertexDeclaration9* s_Declaration = nullptr;
// The index is the layer. The pointers are borrowed, so an arrow has to take itself out when it is
// destroyed.
std::vector<std::vector<CBattleArrow*>> s_Queues;
int32_t s_TypeCount = 0;

// The raw fixed-point value counts thousandths: raw 2500 becomes 2.5.
float Thousandths(ScriptReader& reader)
{
  CFixedPoint value;
  reader.ReadFixedPoint(value);
  return static_cast<float>(value.GetRaw()) / 1000.0f;
}

CPoint<float> Add(const CPoint<float>& a, const CPoint<float>& b) { return {a.x + b.x, a.y + b.y}; }
CPoint<float> Sub(const CPoint<float>& a, const CPoint<float>& b) { return {a.x - b.x, a.y - b.y}; }
CPoint<float> Scale(const CPoint<float>& a, float s) { return {a.x * s, a.y * s}; }
float LengthSquared(const CPoint<float>& a) { return a.x * a.x + a.y * a.y; }
} // namespace

// --- The type ---

CBattleArrowType::CBattleArrowType(CGraphics* graphics) : m_Graphics(graphics) { ++s_TypeCount; }

CBattleArrowType::~CBattleArrowType()
{
  // While other types live, the shared effect index and declaration stay. The last one resets both
  // to their unloaded values, which is what makes a later Load fetch them again.
  if (--s_TypeCount > 0)
    return;
  s_EffectIndex = -1;
  if (s_Declaration != nullptr)
    s_Declaration->Release();
  s_Declaration = nullptr;
}

void CBattleArrowType::ReadMember(ScriptReader& reader, int32_t key)
{
  const auto texture = [this, &reader]
  {
    // The name is read even without graphics, so the reader still moves past the value; the index
    // is then -1, meaning no texture.
    CString name;
    reader.ReadString(name);
    return m_Graphics != nullptr ? m_Graphics->GetTextureHandler().Find(name, true, false) : -1;
  };
  switch (key)
  {
  case KEYWORD_FONT: reader.ReadString(m_FontName); break;
  case KEYWORD_X: m_HeadLength = Thousandths(reader); break;
  case KEYWORD_Y: m_HeadHalfWidth = Thousandths(reader); break;
  case KEYWORD_TEXTUREFILE: m_Texture = texture(); break;
  case KEYWORD_TEXTUREFILE1: m_SecondTexture = texture(); break;
  case KEYWORD_SCALE: m_Scale = Thousandths(reader); break;
  case KEYWORD_START: m_StartHalfWidth = Thousandths(reader); break;
  case KEYWORD_STOP: m_EndHalfWidth = Thousandths(reader); break;
  case KEYWORD_NOFADE: reader.ReadBool(m_NoFade); break;
  case KEYWORD_TEXTURELOOP: m_TextureLoop = Thousandths(reader); break;
  default: C3dObjectType::ReadMember(reader, key); break;
  }
}

// Each shared item is fetched only while it still has its unloaded value, so further types cost
// nothing here and a failed attempt is tried again by the next type's Load.
void CBattleArrowType::Load(CGraphics* graphics)
{
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  if (s_EffectIndex == -1)
    s_EffectIndex = graphics->GetEffectHandler().Find(CString("gfx/FX/battlearrow.fx"), CString("BattleArrow"), device);
  if (s_Declaration == nullptr)
  {
    // The layout must match SVertex: x and y at byte 0, then u, v and w as one three-float texture
    // coordinate at byte 8, 20 bytes in all.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 8, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    if (FAILED(device->CreateVertexDeclaration(elements, &s_Declaration)))
      s_Declaration = nullptr;
  }
}

// The arrow keeps a plain pointer to this type and reads widths and textures through it, so the
// type must outlive its arrows.
C3dObject* CBattleArrowType::CreateInstance() { return new CBattleArrow(this); }

CFont* CBattleArrowType::GetFont() const
{
  return m_Graphics != nullptr && !m_FontName.IsEmpty() ? m_Graphics->FindFont(m_FontName) : nullptr;
}

int32_t CBattleArrowType::GetEffectIndex() { return s_EffectIndex; }

IDirect3DVertexDeclaration9* CBattleArrowType::GetDeclaration() { return s_Declaration; }

// --- The arrow ---

CBattleArrow::CBattleArrow(CBattleArrowType* type) : C3dVisibleObject(type), m_Type(type) {}

CBattleArrow::~CBattleArrow()
{
  ReleaseBuffer();
  // A destroyed arrow must not stay in this frame's queues.
  for (std::vector<CBattleArrow*>& queue : s_Queues)
    std::erase(queue, this);
}

// Clearing the pointer matters as much as the release: RenderAll takes null as "nothing to draw",
// and BuildGeometry may return without making a new buffer.
void CBattleArrow::ReleaseBuffer()
{
  if (m_VertexBuffer != nullptr)
    m_VertexBuffer->Release();
  m_VertexBuffer = nullptr;
}

// The arguments go unused because drawing waits for RenderAll, which takes the arrow's own world
// matrix. A negative layer falls into layer 0, and the queue list grows on demand but never
// shrinks here.
void CBattleArrow::Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t)
{
  const size_t layer = static_cast<size_t>(std::max(m_Layer, 0));
  if (layer >= s_Queues.size())
    s_Queues.resize(layer + 1);
  s_Queues[layer].push_back(this);
}

void CBattleArrow::AddPathPoint(const CPoint<float>& point)
{
  if (m_Path.empty())
  {
    // The first copy is the fixed start, the second the loose end that later calls overwrite.
    m_Path.push_back(point);
    m_Path.push_back(point);
  }
  else if (m_Path.size() < 2 || LengthSquared(Sub(point, m_Path[m_Path.size() - 2])) > POINT_SPACING_SQUARED)
    m_Path.push_back(point);
  // Spacing is measured from the last fixed point, not the loose end. After (0,0), the point (3,0)
  // is 9 away squared, within 25, and only moves the loose end; (6,0) is 36 away, so (3,0) becomes
  // fixed and (6,0) is the new loose end.
  m_Path.back() = point;
  BuildGeometry();
}

void CBattleArrow::AppendPath(const std::vector<CPoint<float>>& points)
{
  m_Path.insert(m_Path.end(), points.begin(), points.end());
}

// The given point is in this arrow's own plane as it stands before the join. The answer points
// into the other arrow's path and holds only until that path changes.
const CPoint<float>* CBattleArrow::JoinNearestArrow(const CPoint<float>& point, const std::vector<CBattleArrow*>& arrows)
{
  const CBattleArrow* nearestArrow = nullptr;
  size_t nearest = 0;
  float best = LARGEST;
  const Matrix4& own = GetLocalMatrix();
  for (const CBattleArrow* other : arrows)
  {
    if (other == this || other == nullptr)
      continue;
    const Matrix4& theirs = other->GetLocalMatrix();
    // The map plane's axes are x and z of the position.
    const CPoint<float> offset{theirs.m[3][0] - own.m[3][0], theirs.m[3][2] - own.m[3][2]};
    for (size_t i = 0; i < other->m_Path.size(); ++i)
    {
      // The offset between the two positions brings the other arrow's point into this arrow's
      // plane before measuring.
      const float distance = LengthSquared(Sub(Add(other->m_Path[i], offset), point));
      // The strict comparison keeps the first of equally near points.
      if (distance < best)
      {
        best = distance;
        nearestArrow = other;
        nearest = i;
      }
    }
  }
  if (nearestArrow == nullptr)
    return nullptr;
  // The nearest point itself is not copied. With nearest 3, points 0 to 2 are taken and the join
  // index is 2; with nearest 0 the path ends up empty and the index is -1, the value for no join.
  m_Path.assign(nearestArrow->m_Path.begin(), nearestArrow->m_Path.begin() + static_cast<std::ptrdiff_t>(nearest));
  m_JoinIndex = static_cast<int32_t>(nearest) - 1;
  m_JoinedPointCount = static_cast<int32_t>(nearestArrow->m_Path.size());
  // The copied points are still in the other arrow's coordinates, so its matrix has to come with
  // them or the shared stretch would be shifted.
  SetLocalMatrix(nearestArrow->GetLocalMatrix());
  return &nearestArrow->m_Path[nearest];
}

void CBattleArrow::SmoothPath()
{
  if (m_Path.size() <= 2)
    return;
  // Points before the join stay as they are, so the shared stretch keeps lying on the other arrow.
  // Index 0 is never smoothed, since it has no point before it.
  const size_t first = static_cast<size_t>(std::max(m_JoinIndex < 0 ? 1 : m_JoinIndex, 1));
  std::vector<CPoint<float>> smoothed(m_Path);
  for (size_t i = first; i + 1 < m_Path.size(); ++i)
  {
    const CPoint<float> middle = Scale(Add(m_Path[i - 1], m_Path[i + 1]), 0.5f);
    // Neighbours are read from the unsmoothed path, so the result does not depend on the loop's
    // direction. Heights 0, 4, 0 give a middle of 0.25 * 4 + 0.75 * 0 = 1.
    smoothed[i] = Add(Scale(m_Path[i], 0.25f), Scale(middle, 0.75f));
  }
  m_Path = smoothed;
  BuildGeometry();
}

// The skip must be at least 1, because the last segment reads the point after it. The result has 4
// * (size - skip) + 1 samples, a count BuildGeometry relies on, or none when no segment is left.
std::vector<CPoint<float>> CBattleArrow::SampleSpline(const std::vector<CPoint<float>>& path, int32_t skip)
{
  std::vector<CPoint<float>> samples;
  const int32_t n = static_cast<int32_t>(path.size());
  const int32_t segments = n - skip;
  if (segments < 1)
    return samples;
  const auto at = [&path](int32_t i) { return path[static_cast<size_t>(i)]; };
  for (int32_t i = 0; i < segments; ++i)
  {
    // The curve needs a neighbour beyond each end, so the end point's inner neighbour is mirrored
    // through it: points 0 and 3 give -3 before the start.
    const CPoint<float> p0 = i == 0 ? Sub(Scale(at(0), 2.0f), at(1)) : at(i - 1);
    const CPoint<float> p1 = at(i);
    const CPoint<float> p2 = at(i + 1);
    const CPoint<float> p3 = i == segments - 1 ? Sub(Scale(at(i + 1), 2.0f), at(i)) : at(i + 2);
    // Later segments leave out step 0, which is the same point as step 4 of the segment before;
    // three segments give 5 + 4 + 4 = 13 samples.
    for (int32_t step = i == 0 ? 0 : 1; step <= 4; ++step)
    {
      const float t = static_cast<float>(step) * 0.25f;
      const float t2 = t * t;
      const float t3 = t2 * t;
      // Catmull-Rom weights, halved below. At t = 0.5 they come to -0.0625, 0.5625, 0.5625 and
      // -0.0625, which add up to 1.
      const float a = 2.0f * t2 - t3 - t;
      const float b = 3.0f * t3 - 5.0f * t2 + 2.0f;
      const float c = 4.0f * t2 - 3.0f * t3 + t;
      const float d = t3 - t2;
      samples.push_back({0.5f * (a * p0.x + b * p1.x + c * p2.x + d * p3.x),
                         0.5f * (a * p0.y + b * p1.y + c * p2.y + d * p3.y)});
    }
  }
  return samples;
}

void CBattleArrow::BuildGeometry()
{
  // The old geometry goes before any early return, so a path that became too short leaves nothing
  // behind to draw.
  ReleaseBuffer();
  m_Vertices.clear();
  m_BodyVertexCount = 0;
  const int32_t n = static_cast<int32_t>(m_Path.size());
  if (n < 2)
    return;
  // A loose end lying almost on the last fixed point is left out.
  const int32_t skip = LengthSquared(Sub(m_Path[static_cast<size_t>(n - 1)], m_Path[static_cast<size_t>(n - 2)])) < 0.05f ? 2 : 1;
  // Sample count of the curve. Two distinct points give 4 * 1 + 1 = 5; a fresh path of one point
  // stored twice has skip 2, gives 1 and builds nothing.
  const int32_t d = 4 * (n - skip) + 1;
  if (d < 5)
    return;
  const std::vector<CPoint<float>> samples = SampleSpline(m_Path, skip);
  const float startWidth = m_Type->GetStartHalfWidth();
  const float endWidth = m_Type->GetEndHalfWidth();
  const float loop = m_Type->GetTextureLoop();
  const int32_t shared = 4 * m_JoinIndex;
  const int32_t joinedSamples = 4 * m_JoinedPointCount;
  float travelled = 0.0f;
  CPoint<float> normal;
  for (int32_t k = 0; k < d; ++k)
  {
    const CPoint<float>& sample = samples[static_cast<size_t>(k)];
    // The direction runs from the previous to the next sample, clamped at both ends, where it
    // becomes one-sided.
    const CPoint<float> along = Sub(samples[static_cast<size_t>(std::min(k + 1, d - 1))],
                                    samples[static_cast<size_t>(std::max(k - 1, 0))]);
    const float length = std::sqrt(LengthSquared(along));
    // Coinciding samples give a zero direction instead of a division by zero; both edges then fall
    // on the sample.
    const CPoint<float> direction = length > 0.0f ? Scale(along, 1.0f / length) : CPoint<float>{0.0f, 0.0f};
    normal = {direction.y, -direction.x};
    // The share of the way along the arrow, 0 at the start and 1 at the last sample; it sets the
    // width and, without a texture loop, u.
    float r = static_cast<float>(k) / static_cast<float>(d - 1);
    if (m_JoinIndex >= 0 && joinedSamples > 1)
    {
      // On a joined arrow the shared stretch tapers at the pace set by the other arrow's point
      // count, and the rest runs on evenly to 1. With join index 2 and 5 joined points, sample 8
      // has r = 8 / 19, about 0.42, and the remaining samples climb from there.
      if (k < shared)
        r = static_cast<float>(k) / static_cast<float>(joinedSamples - 1);
      else
      {
        const float r0 = static_cast<float>(shared) / static_cast<float>(joinedSamples - 1);
        const int32_t rest = d - shared - 1;
        r = rest > 0 ? r0 + (1.0f - r0) * static_cast<float>(k - shared) / static_cast<float>(rest) : r0;
      }
    }
    // With the default half widths 5 and 1, the middle of the arrow (r = 0.5) has half width 3.
    const float w = startWidth + r * (endWidth - startWidth);
    float u = r;
    if (loop != 0.0f)
    {
      // The step to the next sample is added before use, so the first sample already has u above
      // 0; the last adds nothing.
      travelled += std::sqrt(LengthSquared(Sub(samples[static_cast<size_t>(std::min(k + 1, d - 1))], sample)));
      u = travelled / loop;
    }
    const CPoint<float> left = Add(sample, Scale(normal, w));
    const CPoint<float> right = Sub(sample, Scale(normal, w));
    m_Vertices.push_back({left.x, left.y, u, 0.0f, 0.0f});
    m_Vertices.push_back({right.x, right.y, u, 1.0f, 0.0f});
  }
  m_BodyVertexCount = 2 * d;
  const CPoint<float>& last = samples[static_cast<size_t>(d - 1)];
  // Turning the last normal back by a quarter gives the direction at the end of the path, so the
  // head continues the body.
  const CPoint<float> forward{-normal.y, normal.x};
  const float h = m_Type->GetHeadHalfWidth();
  const CPoint<float> tip = Add(last, Scale(forward, m_Type->GetHeadLength()));
  // The order forms a strip of two triangles: both corners at the path's end, then both at the
  // tip. The defaults make a rectangle 10 long and 5 wide, whose shape comes from the texture.
  for (const auto& [base, side, u, v] :
       {std::tuple{last, 1.0f, 0.0f, 0.0f}, std::tuple{last, -1.0f, 0.0f, 1.0f}, std::tuple{tip, 1.0f, 1.0f, 0.0f},
        std::tuple{tip, -1.0f, 1.0f, 1.0f}})
  {
    const CPoint<float> corner = Add(base, Scale(normal, side * h));
    m_Vertices.push_back({corner.x, corner.y, u, v, 1.0f});
  }

  // Without a device the vertices can still be read through GetVertices, but the arrow has no
  // buffer and RenderAll passes over it.
  CGraphics* graphics = m_Type->GetGraphics();
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  const UINT bytes = static_cast<UINT>(m_Vertices.size() * sizeof(SVertex));
  device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &m_VertexBuffer, nullptr);
  void* data = nullptr;
  if (m_VertexBuffer != nullptr && SUCCEEDED(m_VertexBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD)) && data != nullptr)
  {
    std::memcpy(data, m_Vertices.data(), bytes);
    m_VertexBuffer->Unlock();
  }
}

// Only the entries go; the arrows themselves are not touched.
void CBattleArrow::ClearRenderQueues()
{
  for (std::vector<CBattleArrow*>& queue : s_Queues)
    queue.clear();
}

const std::vector<std::vector<CBattleArrow*>>& CBattleArrow::GetRenderQueues() { return s_Queues; }

void CBattleArrow::RenderAll(CGraphics* graphics, IDirect3DDevice9* device, const float cameraPosition[2])
{
  const CRenderView* view = graphics != nullptr ? graphics->GetCurrentView() : nullptr;
  // Nothing queued draws nothing: no pass, no stencil clear.
  const bool queued = std::any_of(s_Queues.begin(), s_Queues.end(), [](const auto& queue) { return !queue.empty(); });
  if (view == nullptr || device == nullptr || !queued)
    return;
  ID3DXEffect* effect = graphics->GetEffectHandler().GetEffect(s_EffectIndex);
  if (effect == nullptr)
    return;
  Matrix4 viewProjection;
  // Computed once for all arrows; each arrow's world matrix is multiplied in front of it later.
  Matrix4::Multiply(view->GetCamera().GetViewMatrix(), view->GetCamera().GetProjectionMatrix(), viewProjection);
  const D3DXHANDLE worldViewProjection = effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
  const D3DXHANDLE colour = effect->GetParameterByName(nullptr, "ArrowColorAlpha");
  const D3DXHANDLE transparency = effect->GetParameterByName(nullptr, "ArrowTransparency");
  const D3DXHANDLE noFade = effect->GetParameterByName(nullptr, "NoFade");
  if (s_Declaration != nullptr)
    device->SetVertexDeclaration(s_Declaration);
  effect->SetFloatArray(effect->GetParameterByName(nullptr, "CameraPosition"), cameraPosition, 2);
  effect->SetTechnique(effect->GetTechniqueByName("BattleArrow"));
  UINT passes = 0;
  if (FAILED(effect->Begin(&passes, 0)))
    return;
  TextureHandler& textures = graphics->GetTextureHandler();
  // The first arrow binds its textures, none too: a texture left bound by what drew before must not shape it.
  int32_t lastTexture = -2;
  int32_t lastSecondTexture = -2;
  // Read once, so all selected arrows pulse in step.
  const float time = ::GetTime();
  for (size_t layer = 0; layer < s_Queues.size(); ++layer)
  {
    std::vector<CBattleArrow*>& queue = s_Queues[layer];
    if (queue.empty())
      continue;
    // Sorts the queue itself, in place; types of equal start width keep the order in which their
    // arrows were queued.
    std::stable_sort(queue.begin(), queue.end(), [](const CBattleArrow* a, const CBattleArrow* b)
    { return a->m_Type->GetStartHalfWidth() > b->m_Type->GetStartHalfWidth(); });
    // The queue's position doubles as the index into the arrow colour list.
    const ColorValues values = ArrowColorList::Get(static_cast<int32_t>(layer)).GetComponents();
    const float rgba[4] = {values.red, values.green, values.blue, values.alpha};
    effect->SetFloatArray(colour, rgba, 4);
    for (UINT pass = 0; pass < passes; ++pass)
    {
      effect->BeginPass(pass);
      for (const CBattleArrow* arrow : queue)
      {
        if (arrow->m_VertexBuffer == nullptr || !arrow->IsVisible())
          continue;
        // The sine term runs from 0 to 2, so a selected arrow swings between 0.5 and 1; others
        // stay at 1.
        effect->SetFloat(transparency, arrow->m_Selected ? 0.5f + 0.25f * (std::sin(6.0f * time) + 1.0f) : 1.0f);
        effect->SetBool(noFade, arrow->m_Type->IsNoFade());
        // The texture is set only when the index changes. The remembered indices carry over from
        // pass to pass and layer to layer, so nothing else may set these two parameters within the
        // loop.
        const auto bind = [&](int32_t index, int32_t& last, const char* name)
        {
          if (index == last)
            return;
          last = index;
          effect->SetTexture(effect->GetParameterByName(nullptr, name), index >= 0 ? textures.GetTexture(index) : nullptr);
        };
        bind(arrow->m_Type->GetTexture(), lastTexture, "tex0");
        bind(arrow->m_Type->GetSecondTexture(), lastSecondTexture, "tex1");
        Matrix4 transform;
        Matrix4::Multiply(arrow->GetWorldMatrix(), viewProjection, transform);
        effect->SetMatrix(worldViewProjection, &transform);
        device->SetStreamSource(0, arrow->m_VertexBuffer, 0, sizeof(SVertex));
        // Parameters changed between BeginPass and EndPass reach the device only through this
        // call, so it must come after the last of them and before the draws.
        effect->CommitChanges();
        // A strip of n vertices makes n - 2 triangles: 5 samples give 10 vertices and 8 triangles.
        // The head is a separate strip starting right after the body, so no triangles join the
        // two.
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, static_cast<UINT>(arrow->m_BodyVertexCount - 2));
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(arrow->m_BodyVertexCount), 2);
      }
      effect->EndPass();
    }
    // The stencil goes back to 0 after each layer drawn, so marks left by one layer cannot affect
    // the next; colour and depth are untouched.
    device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0xff000000, 1.0f, 0);
  }
  effect->End();
  device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0xff000000, 1.0f, 0);
}
