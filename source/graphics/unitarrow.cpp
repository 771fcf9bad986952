/*
 * Turns a list of path points into a flat ribbon that follows the ground, and draws it as an arrow
 * on the map. The type reads its settings from the script and holds the texture and effect
 * references its arrows use, so it must be loaded before they can be drawn. An arrow thins its
 * points in Construct, samples a smooth curve into vertices and indices in Build and copies them
 * to the device in Upload, all during construction. Render then draws the finished mesh twice, one
 * map width apart.
 */
#include "graphics/unitarrow.h"

#include "graphics/patharrow.h"
#include "graphics/provincemanager.h"
#include "scene/scene.h"

#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "graphics/torgraphicalmap.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

namespace
{
// Measures in map units: half the ribbon's width, the distance from the head within which the
// opacity changes, and the height above the ground.
struct SStyle
{
  float halfWidth;
  float fadeLength;
  float lift;
};

// A share of one segment's parameter, not a distance: the direction at a sample is taken from the
// curve point this much further on.
constexpr float SPLINE_LOOK_AHEAD = 0.05f;
constexpr float DUPLICATE_TOLERANCE = 0.1f;
// Compared with a squared distance, so it stands for about 0.03 units.
constexpr float MERGE_TOLERANCE = 0.001f;
// The normal style fades only among the samples this near the end.
constexpr int32_t FADE_TAIL = 120;
// 16-bit indices: the strip stops growing before a vertex number would not fit.
constexpr size_t VERTEX_LIMIT = 65534;

SStyle StyleOf(bool bold, bool raised)
{
  // Bold takes precedence, so raised makes no difference to a bold arrow.
  if (bold)
    return {3.0f, 5.0f, 2.62f};
  return {2.0f, 4.0f, raised ? 0.62f : 0.05f};
}

// The curve goes from p1 at t = 0 to p2 at t = 1, while p0 and p3 only bend it. Neighbouring
// segments therefore meet at the shared point without a kink.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
  const float t2 = t * t;
  const float t3 = t2 * t;
  const auto blend = [&](float a, float b, float c, float d)
  {
    return 0.5f * ((2.0f * b) + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                   (3.0f * b - a - 3.0f * c + d) * t3);
  };
  return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y), blend(p0.z, p1.z, p2.z, p3.z)};
}

float LengthSquared(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// False, the vector unchanged, when it has no length.
bool Normalise(Vector3& v)
{
  const float length = std::sqrt(LengthSquared(v));
  // The finite check also catches a NaN, which the comparison with 0 would let through.
  if (length <= 0.0f || !std::isfinite(length))
    return false;
  v = v * (1.0f / length);
  return true;
}

// The tolerance applies to each axis by itself, so points 0.09 apart on all three axes count as
// near although they lie about 0.16 apart.
bool IsNear(const Vector3& a, const Vector3& b)
{
  return std::fabs(b.x - a.x) < DUPLICATE_TOLERANCE && std::fabs(b.y - a.y) < DUPLICATE_TOLERANCE &&
         std::fabs(b.z - a.z) < DUPLICATE_TOLERANCE;
}
} // namespace

// --- The type ---

void CArrowType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_HEIGHT: reader.ReadFloat(m_Height); break;
  case KEYWORD_TEXTUREFILE: reader.ReadString(m_TextureFile); break;
  case KEYWORD_SIZE: reader.ReadFloat(m_Size); break;
  case KEYWORD_COLOR: m_Colour.ReadFile(reader); break;
  case KEYWORD_ENDAT: reader.ReadFloat(m_EndAt); break;
  case KEYWORD_EFFECT: reader.ReadString(m_EffectFile); break;
  case KEYWORD_HEADING: reader.ReadFloat(m_Heading); break;
  case KEYWORD_TYPE: reader.ReadInt(m_TypeCode); break;
  case KEYWORD_BODYTEXTURE: reader.ReadString(m_BodyTexture); break;
  case KEYWORD_COLORTWO: m_ColourTwo.ReadFile(reader); break;
  default: C3dObjectType::ReadMember(reader, key); break;
  }
}

void CArrowType::Load(CGraphics* graphics)
{
  // A null argument keeps the graphics object given earlier, so the type can be loaded again
  // without naming it.
  if (graphics != nullptr)
    m_Graphics = graphics;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  // A second load keeps the references of the first.
  if (m_TextureIndex < 0 && !m_TextureFile.IsEmpty())
    m_TextureIndex = textures.Find(m_TextureFile, true, false);
  if (m_BodyTextureIndex < 0 && !m_BodyTexture.IsEmpty())
    m_BodyTextureIndex = textures.Find(m_BodyTexture, true, false);
  // A handle of 0 means no effect has been found yet, whereas the texture indices use -1 for that.
  if (m_EffectHandle == 0 && !m_EffectFile.IsEmpty())
    m_EffectHandle = m_Graphics->GetEffectHandler().Find(m_EffectFile, m_EffectFile, device);
}

// The textures go back to the handler of the stored graphics object, the one they came from, and
// the argument is ignored. Setting the index to -1 makes a second call harmless and lets Load
// fetch the texture again.
void CArrowType::Unload(CGraphics*)
{
  if (m_Graphics == nullptr)
    return;
  for (int32_t* index : {&m_BodyTextureIndex, &m_TextureIndex})
  {
    if (*index >= 0)
      m_Graphics->GetTextureHandler().Release(*index);
    *index = -1;
  }
}

// Makes a new path arrow from this type's settings and hands it over as a raw pointer; the type
// keeps no record of it.
CPathArrow* CArrowType::CreateArrow(const Matrix4& start, const Matrix4& end)
{
  return new CPathArrow(this, m_Graphics, start, end, m_Size, m_TextureFile, m_EndAt,
                        m_Graphics != nullptr ? &m_Graphics->GetTextureHandler() : nullptr, m_Height, m_TypeCode,
                        m_Heading);
}

// --- The arrow ---

CUnitArrow::CUnitArrow(CArrowType* type, CGraphics* graphics, CScene* scene, CTorGraphicalMap* map,
                       const std::vector<Vector3>& points, bool raised)
    : CUnitArrow(type, graphics, scene, map, points, raised, false)
{
}

// The map and the bold flag must be set before Construct runs, because the build reads both the
// style and the ground heights.
CUnitArrow::CUnitArrow(CArrowType* type, CGraphics* graphics, CScene* scene, CTorGraphicalMap* map,
                       const std::vector<Vector3>& points, bool raised, bool bold)
    : C3dVisibleObject(type), m_Type(type), m_Graphics(graphics), m_Map(map), m_Bold(bold)
{
  if (scene != nullptr)
    SetOwner(scene);
  Construct(points, raised);
}

CUnitArrow::~CUnitArrow()
{
  // One a list owns leaves what its placement queued it in; its layer does not hold it otherwise.
  if (m_Registry != nullptr)
  {
    m_Registry->UnregisterObject(this);
    if (CScene* layer = GetOwner())
      layer->RemoveObject(this);
  }
  if (m_Mesh != nullptr)
    m_Mesh->Release();
}

void CUnitArrow::Construct(const std::vector<Vector3>& points, bool raised)
{
  // An interior point with a near successor goes together with that successor, which is not looked at itself.
  const size_t count = points.size();
  // With points P0 to P5 where P1 and P2 are 0.05 apart on one axis, P1 finds P2 near, both are
  // left out, and P0, P3, P4 and P5 remain.
  for (size_t i = 0; i < count; ++i)
  {
    if (i == 0 || i + 1 == count)
      m_Points.push_back(points[i]);
    else if (IsNear(points[i], points[i + 1]))
      ++i;
    else
      m_Points.push_back(points[i]);
  }
  Build(raised);
}

void CUnitArrow::Build(bool raised)
{
  if (m_Mesh != nullptr)
    m_Mesh->Release();
  m_Mesh = std::make_unique<CPrimitivesContainer>(true, CPrimitivesContainer::PRIMITIVE_STRIP);
  m_Vertices.clear();
  m_Indices.clear();
  const SStyle style = StyleOf(m_Bold, raised);
  const int32_t n = static_cast<int32_t>(m_Points.size());
  // A curve segment needs a point on either side of its two ends. With fewer than four points
  // nothing is uploaded to the new mesh, and Render leaves without drawing.
  if (n < 4)
    return;
  const auto at = [this](int32_t i) -> const Vector3& { return m_Points[static_cast<size_t>(i)]; };
  // The curve runs from the second point to the last but one, so that one is the tip; the first
  // and last points only give it its direction there. Six points give the three segments P1 to P2,
  // P2 to P3 and P3 to P4.
  const Vector3& head = at(n - 2);
  Vector3 previousRaw;
  Vector3 lastSide{1.0f, 0.0f, 0.0f};
  int32_t firstEdge = -1;
  int32_t secondEdge = -1;
  for (int32_t i = 1; i <= n - 3 && m_Vertices.size() < VERTEX_LIMIT; ++i)
  {
    for (int32_t j = 0; j < SAMPLES_PER_SEGMENT && m_Vertices.size() < VERTEX_LIMIT; ++j)
    {
      const float t = static_cast<float>(j) / static_cast<float>(SAMPLES_PER_SEGMENT);
      const Vector3 p = CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
      const Vector3 q = CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t + SPLINE_LOOK_AHEAD);
      const Vector3 d = q - p;
      // This is the direction turned by a right angle on the ground plane: (1, 0, 0) becomes (0,
      // 0, 1). The height is left out, so the ribbon does not tilt sideways.
      Vector3 raw{-d.z, 0.0f, d.x};
      // A sample with no direction (a path that stands still or turns back) keeps the side it had.
      if (!Normalise(raw))
        raw = lastSide;
      Vector3 side = raw;
      // From the second segment on, a normal arrow averages each side with the previous sample's,
      // which softens sharp turns. Two opposite sides cancel out, and then the sample's own side
      // is used.
      if (!m_Bold && i > 1)
      {
        side = (previousRaw + raw) * 0.5f;
        if (!Normalise(side))
          side = raw;
      }
      // The unsmoothed side is stored, so the average spans two samples and does not build up
      // along the path.
      previousRaw = raw;
      lastSide = side;
      const Vector3 a = p + side * style.halfWidth;
      const Vector3 b = p - side * style.halfWidth;

      float opacity = 0.5f;
      // A normal arrow checks the distance among its last samples alone, so an early stretch that
      // passes close to the head is not brightened. A bold arrow checks it along its whole length.
      if (m_Bold || i * SAMPLES_PER_SEGMENT + j > (n - 2) * SAMPLES_PER_SEGMENT - FADE_TAIL)
      {
        const float distance = std::sqrt(LengthSquared(p - head));
        if (distance <= style.fadeLength)
        {
          const float f = std::clamp(1.0f - distance / style.fadeLength, 0.0f, 1.0f);
          // For a normal arrow 1 unit from the head, f is 1 - 1 / 4 = 0.75 and the opacity 0.875.
          // A bold one goes straight from 0.5 to 1 within 5 units.
          opacity = m_Bold ? 1.0f : 0.5f + 0.5f * f;
        }
      }
      const auto edgeVertex = [this, opacity](int32_t& last, const Vector3& point, float edge)
      {
        // A point almost on top of the last vertex of its edge reuses that vertex, as on the
        // inside of a tight bend. Its index is still added, so the strip keeps alternating between
        // the edges and each sample keeps its pair of indices. The stored y is still the curve's
        // here, so the ground heights must be set after this loop.
        if (last < 0 || LengthSquared(point - Vector3{m_Vertices[static_cast<size_t>(last)].x,
                                                      m_Vertices[static_cast<size_t>(last)].y,
                                                      m_Vertices[static_cast<size_t>(last)].z}) >= MERGE_TOLERANCE)
        {
          last = static_cast<int32_t>(m_Vertices.size());
          m_Vertices.push_back({point.x, point.y, point.z, 0.0f, 0.0f, opacity, edge});
        }
        m_Indices.push_back(static_cast<uint16_t>(last));
      };
      edgeVertex(firstEdge, a, 0.0f);
      edgeVertex(secondEdge, b, 0.5f);
    }
  }
  if (m_Vertices.empty())
    return;
  // Half the index count is the number of samples. With 200 indices, the pair at 100 and 101 gets
  // 50 / 100 = 0.5 and the last pair 0.99. A vertex used by several samples keeps the value of the
  // last one.
  const float half = static_cast<float>(m_Indices.size()) * 0.5f;
  for (size_t k = 0; k < m_Indices.size(); ++k)
    m_Vertices[m_Indices[k]].s = static_cast<float>(k / 2) / half;
  // The ground under each vertex, then the style's lift over it.
  for (SVertex& vertex : m_Vertices)
    vertex.y = (m_Map != nullptr ? m_Map->GetGroundHeightAt(vertex.x + 1.0f, vertex.z + 0.5f) : 0.0f) + style.lift;
  Upload();
}

void CUnitArrow::Upload()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  // Without a device the vertices and indices stay in their vectors and the mesh stays empty.
  if (device == nullptr)
    return;
  const int32_t vertexCount = static_cast<int32_t>(m_Vertices.size());
  const int32_t indexCount = static_cast<int32_t>(m_Indices.size());
  if (!m_Mesh->CreateVertices(device, vertexCount, sizeof(SVertex), VERTEX_FORMAT) ||
      !m_Mesh->CreateIndices(device, indexCount, true))
  {
    // If either buffer cannot be made both are given up, so the mesh is not left with vertices but
    // no indices.
    m_Mesh->Release();
    return;
  }
  if (void* data = m_Mesh->LockVertices())
  {
    // The bytes are copied as they stand, so the layout of SVertex must match VERTEX_FORMAT field
    // by field.
    std::memcpy(data, m_Vertices.data(), m_Vertices.size() * sizeof(SVertex));
    m_Mesh->UnlockVertices();
  }
  if (void* data = m_Mesh->LockIndices())
  {
    std::memcpy(data, m_Indices.data(), m_Indices.size() * sizeof(uint16_t));
    m_Mesh->UnlockIndices();
  }
}

void CUnitArrow::Render(CGraphics* graphics, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t)
{
  // The graphics object given at construction stands in when the caller passes none.
  if (graphics == nullptr)
    graphics = m_Graphics;
  const CRenderView* view = graphics != nullptr ? graphics->GetCurrentView() : nullptr;
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  ID3DXEffect* effect = graphics != nullptr && m_Type != nullptr
                            ? graphics->GetEffectHandler().GetEffect(m_Type->GetEffectHandle())
                            : nullptr;
  if (view == nullptr || device == nullptr || effect == nullptr || m_Mesh == nullptr || m_Mesh->GetVertexCount() == 0)
    return;
  effect->SetTechnique(effect->GetTechniqueByName("tec0"));
  UINT passes = 0;
  if (FAILED(effect->Begin(&passes, 0)))
    return;
  Matrix4 viewProjection;
  Matrix4::Multiply(view->GetCamera().GetViewMatrix(), view->GetCamera().GetProjectionMatrix(), viewProjection);
  const float mapWidth = m_Map != nullptr ? static_cast<float>(m_Map->GetMapWidth()) : 0.0f;
  for (int32_t copy = 0; copy < 2; ++copy)
  {
    Matrix4 world = GetWorldMatrix();
    // The second copy is for a map that joins at its sides. With a map width of 1000, an arrow at
    // x 100 is drawn again at -900, and one at -300 again at 700. Without a map the width is 0 and
    // both copies fall on the same spot.
    if (copy == 1)
      world.m[3][0] += world.m[3][0] > 0.0f ? -mapWidth : mapWidth;
    Matrix4 transform;
    Matrix4::Multiply(world, viewProjection, transform);
    // The parameters are set before BeginPass, which applies them, so no CommitChanges is needed
    // here.
    effect->SetMatrix(effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix"), &transform);
    effect->SetFloat(effect->GetParameterByName(nullptr, "CurrentProgress"), m_Progress);
    const CString& body = m_Type->GetBodyTexture();
    IDirect3DBaseTexture9* texture = body.IsEmpty() ? nullptr : graphics->GetTextureHandler().FindLoaded(body);
    effect->SetTexture(effect->GetParameterByName(nullptr, "tex0"), texture);
    for (UINT pass = 0; pass < passes; ++pass)
    {
      effect->BeginPass(pass);
      m_Mesh->Draw(device);
      effect->EndPass();
    }
  }
  effect->End();
}

// Writes a point as, for example, <1, 2.5, 3>, using whatever number format the stream is set to.
void WriteVector3(std::ostream& stream, const Vector3& point)
{
  stream << "<" << point.x << ", " << point.y << ", " << point.z << ">";
}
