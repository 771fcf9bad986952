// The rivers: traced once from their sources through the rivers bitmap, built as strips along a cardinal spline
// with a mouth where they meet the sea, and drawn each frame where the camera sees them.
#include "graphics/rivermanager.h"

#include "config/directorysettings.h"
#include "gfx/effecthandler.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "gfx/vectormath.h"
#include "graphics/provincemanager.h"
#include "graphics/provincemanager_local.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "map/mapcache.h"
#include "scene/renderview.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int32_t SOURCE = 0;
constexpr int32_t JUNCTION = 1;
constexpr int32_t FIRST_RIVER = 2;
constexpr int32_t LAST_RIVER = 22;
constexpr int32_t FIRST_MOUTH = 12;
// One past the last index of the tables below, so it must be tested for before STEP_X, STEP_Y or
// BACK is indexed with a direction.
constexpr int32_t NO_DIRECTION = 4;
// The order matters twice. TraceRiver tries the directions from 0 up and takes the first that
// fits, and it treats 0 and 1 as steps along x and 2 and 3 as steps along y.
constexpr int32_t STEP_X[4] = {1, -1, 0, 0};
constexpr int32_t STEP_Y[4] = {0, 0, 1, -1};
// The direction each one would lead straight back along.
constexpr int32_t BACK[4] = {1, 0, 3, 2};

constexpr float SPLINE_FACTOR = 0.7f;
constexpr float WIDTH_FACTOR = 0.1f;
constexpr float WIDTH_BASE = 0.2f;
constexpr float WIDTH_JITTER = 0.1f;
constexpr float HEIGHT_LIFT = 0.4f;
constexpr float BAND_HEIGHT = 0.25f;
constexpr float BAND_STEP = 0.125f;
constexpr float MOUTH_LENGTH = 3.0f;
constexpr float MOUTH_CELL_TEXELS = 128.0f;

constexpr const char* BODY_TEXTURE = "terrain/river_body.tga";
constexpr const char* MOVEMENT_TEXTURE = "terrain/river_movement.tga";
constexpr const char* WATER_COLOUR_TEXTURE = "terrain/colormap_water.dds";
constexpr const char* MOUTH_TEXTURE = "terrain/river_exit.dds";

bool IsRiver(int32_t value) { return value >= FIRST_RIVER && value <= LAST_RIVER; }

size_t PixelIndex(const SRiverBitmap& bitmap, int32_t x, int32_t y)
{
  return static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x);
}

bool Inside(const SRiverBitmap& bitmap, int32_t x, int32_t y)
{
  return x >= 0 && y >= 0 && x < bitmap.width && y < bitmap.height;
}

bool WasVisited(const SRiverBitmap& bitmap, const std::vector<uint8_t>& visited, int32_t x, int32_t y)
{
  return Inside(bitmap, x, y) && visited[PixelIndex(bitmap, x, y)] != 0;
}

void Visit(const SRiverBitmap& bitmap, std::vector<uint8_t>& visited, int32_t x, int32_t y)
{
  if (Inside(bitmap, x, y))
    visited[PixelIndex(bitmap, x, y)] = 1;
}

Vector3 Normalised(const Vector3& v)
{
  const float length = Length(v);
  // A zero vector comes back unchanged, which avoids a division by zero where two spline points
  // coincide.
  return length > 0.0f ? v * (1.0f / length) : v;
}

// The cardinal spline's weights of the four controls at u.
std::array<float, 4> SplineWeights(float u)
{
  const float s = SPLINE_FACTOR;
  const float u2 = u * u;
  const float u3 = u2 * u;
  // At u = 0 the weights are (0, 1, 0, 0) and at u = 1 they are (0, 0, 1, 0), so the curve passes
  // through the two middle controls. At u = 0.5 they are (-0.0875, 0.5875, 0.5875, -0.0875). They
  // add up to 1.
  return {-s * u3 + 2.0f * s * u2 - s * u, (2.0f - s) * u3 + (s - 3.0f) * u2 + 1.0f,
          (s - 2.0f) * u3 + (3.0f - 2.0f * s) * u2 + s * u, s * u3 - s * u2};
}
} // namespace

int32_t SRiverBitmap::ValueAt(int32_t x, int32_t y) const
{
  // 255 is neither a river value nor a junction, so a walk ends at the bitmap's edge without a
  // separate bounds test.
  return Inside(*this, x, y) && value ? value(x, y) : 255;
}

bool SRiverBitmap::IsWaterAt(int32_t x, int32_t y) const { return Inside(*this, x, y) && water && water(x, y); }

void TraceRiver(const SRiverBitmap& bitmap, CRiver& river, std::vector<uint8_t>& visited, int32_t& mouthStyle)
{
  // The river has to arrive with its start as the last point, already marked as visited by the
  // caller. The walk appends to it.
  if (river.empty())
    return;
  int32_t direction = NO_DIRECTION;
  bool horizontal = false;
  int32_t cx = river.back().X;
  int32_t cy = river.back().Y;
  bool intoWater = false;
  for (;;)
  {
    int32_t taken = -1;
    int32_t value = 0;
    // The loop stops at the first direction taken, so value still holds that pixel's value
    // afterwards. The code below relies on this for the width and the mouth style.
    for (int32_t d = 0; d < 4 && taken < 0; ++d)
    {
      if (direction != NO_DIRECTION && BACK[direction] == d)
        continue;
      const int32_t nx = cx + STEP_X[d];
      const int32_t ny = cy + STEP_Y[d];
      value = bitmap.ValueAt(nx, ny);
      // A pixel walked before ends the walk: a loop of river pixels would go round for ever.
      if (IsRiver(value) && !WasVisited(bitmap, visited, nx, ny))
        taken = d;
    }
    if (taken < 0)
      break;
    const int32_t nx = cx + STEP_X[taken];
    const int32_t ny = cy + STEP_Y[taken];
    const bool water = bitmap.IsWaterAt(nx, ny);
    // A pixel of value 14 sets mouth style 2 and, below, width 12. The last such pixel on the way
    // decides; a river that meets none keeps the -1 it came with.
    if (value >= FIRST_MOUTH)
      mouthStyle = value - FIRST_MOUTH;
    // The corner of a turn from across to along the bitmap's columns is cut, so the river runs diagonally there.
    if (taken >= 2 && horizontal && !water && river.size() > 1)
      river.pop_back();
    // With the corner cut, a walk over (5, 5), (6, 5), (6, 6) is stored as (5, 5), (6, 6). The
    // size test above keeps the river's first point from being removed. A water pixel is still
    // added here before the walk ends.
    river.push_back({nx, ny, value - FIRST_RIVER, 0});
    Visit(bitmap, visited, nx, ny);
    direction = taken;
    // Set after the corner test, which needs to know how the previous step ran, not this one.
    horizontal = taken < 2;
    cx = nx;
    cy = ny;
    if (water)
    {
      intoWater = true;
      break;
    }
  }
  // Without a river pixel to go on to (and not in the water), the river may join another at a junction pixel.
  if (!intoWater)
    for (int32_t d = 0; d < 4; ++d)
    {
      const int32_t jx = cx + STEP_X[d];
      const int32_t jy = cy + STEP_Y[d];
      if (bitmap.ValueAt(jx, jy) != JUNCTION || WasVisited(bitmap, visited, jx, jy))
        continue;
      // Copied before the first push_back, after which river.back() would be the junction point
      // itself.
      const SRiverPoint last = river.back();
      // Adds the junction and one point beyond it, so the strip reaches into the other river. A
      // junction at (8, 3) reached in direction 0 adds (8, 3) and (9, 3).
      river.push_back({jx, jy, last.Width, last.Style});
      river.push_back({jx + STEP_X[d], jy + STEP_Y[d], last.Width, last.Style});
      Visit(bitmap, visited, jx, jy);
      if (d == 1)
        cx -= 1;
      else if (d == 2)
        cy += 1;
      // Keeps the lengthening at the end from adding yet another point after a junction.
      direction = NO_DIRECTION;
    }
  // A river with a mouth loses its last two points and gets one back below, so it ends one point
  // short: (9, 4), (10, 4), (11, 4) becomes (9, 4), (10, 4). The mouth quad is attached at that
  // end. The size test guarantees that a point is left for river.back().
  if (river.size() > 2 && mouthStyle != -1)
  {
    river.pop_back();
    river.pop_back();
  }
  // A source with no way onwards still has no direction here and stays a single point, which
  // FindRivers then drops.
  if (direction != NO_DIRECTION)
  {
    SRiverPoint further = river.back();
    further.X += STEP_X[direction];
    further.Y += STEP_Y[direction];
    river.push_back(further);
  }
}

void FindRivers(const SRiverBitmap& bitmap, const std::vector<CPoint<int32_t>>& sources, std::deque<CRiver>& rivers,
                std::vector<int32_t>& mouthStyles)
{
  // The marks are shared by all sources, so a later river stops where an earlier one has run. The
  // order of the sources therefore decides which river owns a shared stretch.
  std::vector<uint8_t> visited(static_cast<size_t>(std::max(bitmap.width, 0)) *
                                   static_cast<size_t>(std::max(bitmap.height, 0)),
                               0);
  CRiver river;
  for (const CPoint<int32_t>& source : sources)
  {
    Visit(bitmap, visited, source.x, source.y);
    // The source gets width 1 and style 1, whereas the pixels TraceRiver walks have style 0. The
    // style later picks the band of the body texture.
    river.assign(1, SRiverPoint{source.x, source.y, 1, 1});
    int32_t mouthStyle = -1;
    TraceRiver(bitmap, river, visited, mouthStyle);
    if (river.size() > 1)
    {
      // The two lists are filled together because the mouth style is later looked up by the
      // river's index.
      rivers.push_back(river);
      mouthStyles.push_back(mouthStyle);
    }
    river.clear();
  }
}

SRiverGeometry BuildRiverGeometry(const CRiver& river, int32_t mouthStyle, float mouthCellWidth,
                                  const std::function<float(float, float)>& height, CSimpleRandom& random)
{
  SRiverGeometry geometry;
  const size_t n = river.size();
  if (n < 2)
    return geometry;
  const auto at = [&](size_t i) { return Vector3(static_cast<float>(river[i].X), 0.0f, static_cast<float>(river[i].Y)); };
  const auto widthOf = [&](size_t i) { return static_cast<float>(river[i].Width); };
  // Lifts the water 0.4 above the sampled terrain height.
  const auto surface = [&](const Vector3& p) { return height(p.x - 1.0f, p.z - 1.0f) + HEIGHT_LIFT; };
  geometry.body.reserve(2 * n);
  int32_t k = 0;
  for (size_t s = 0; s + 1 < n; ++s)
  {
    // The spline needs a control on both sides of a segment. Before the first point the second is
    // mirrored: points at x = 4 and 5 give a control at 3. After the last point the step from q0
    // to q1 is repeated.
    const Vector3 q0 = s == 0 ? at(0) * 2.0f - at(1) : at(s - 1);
    const Vector3 q1 = at(s);
    const Vector3 q2 = at(s + 1);
    const Vector3 q3 = s + 2 < n ? at(s + 2) : q2 + (q1 - q0);
    const float w0 = s == 0 ? 1.0f : widthOf(s - 1);
    const float w1 = widthOf(s);
    const float w2 = widthOf(s + 1);
    // Past the end the width is continued in a straight line: widths 4 and 6 give 8.
    const float w3 = s + 2 < n ? widthOf(s + 2) : 2.0f * w2 - w1;
    const auto spline = [&](float u)
    {
      const std::array<float, 4> w = SplineWeights(u);
      return q0 * w[0] + q1 * w[1] + q2 * w[2] + q3 * w[3];
    };
    // Style 0 starts at 0.25 and runs over 0.375 to 0.5 in the segment's three steps; style 1
    // starts at 0.5. The first segment ignores this and uses 0 to 0.25.
    const float bandStart = BAND_HEIGHT * static_cast<float>(river[s].Style) + BAND_HEIGHT;
    for (int32_t j = 0; j < 3; ++j)
    {
      const float u = static_cast<float>(j) * 0.5f;
      const Vector3 centre = spline(u);
      const std::array<float, 4> weights = SplineWeights(u);
      const float wd = w0 * weights[0] + w1 * weights[1] + w2 * weights[2] + w3 * weights[3];
      // The direction is taken from a point half a segment further on. For j = 2 that is u = 1.5,
      // where the cubic is simply continued past its segment.
      const Vector3 tangent = Normalised(spline(u + 0.5f) - centre);
      // A quarter turn in the ground plane: a flow along (1, 0, 0) gives the side (0, 0, 1).
      const Vector3 side = Normalised(Vector3(-tangent.z, 0.0f, tangent.x));
      // At width 10 and a random number of 0.5 the jitter cancels and the result is 1.2. The
      // number is drawn even for the repeated pair below, which does not use it; moving this line
      // behind that branch would shift the random sequence and change the shape of the rivers.
      const float width = wd * WIDTH_FACTOR + WIDTH_BASE + random.GetNumber() * WIDTH_JITTER - WIDTH_JITTER * 0.5f;
      if (s > 0 && j == 0)
      {
        // The last pair again: zero-area triangles that let the body texture's band start afresh.
        SRiverVertex first = geometry.body[geometry.body.size() - 2];
        // Both vertices are copied rather than referenced, because push_back may move the array
        // they come from.
        SRiverVertex second = geometry.body[geometry.body.size() - 1];
        first.u0 = 1.0f;
        first.v0 = bandStart;
        second.u0 = 0.0f;
        second.v0 = bandStart;
        geometry.body.push_back(first);
        geometry.body.push_back(second);
        continue;
      }
      const float v = s == 0 ? BAND_STEP * static_cast<float>(j) : bandStart + BAND_STEP * static_cast<float>(j);
      const float centreHeight = surface(centre);
      // The positive side comes first in each pair, with u = 1, then the negative side with u = 0.
      // The strip, the repeated pair and the mouth all count on this order.
      for (const float sign : {1.0f, -1.0f})
      {
        const Vector3 edge = centre + side * (sign * width * 0.5f);
        const float u0 = sign > 0.0f ? 1.0f : 0.0f;
        // An edge is never lower than the centre line, so on a slope the strip does not dip into
        // the ground on its downhill side. The last coordinate grows by a third per new vertex;
        // repeated vertices keep the value they had.
        geometry.body.push_back({edge.x, std::max(surface(edge), centreHeight), edge.z, u0, v, u0,
                                 static_cast<float>(k) / 3.0f});
        ++k;
      }
    }
  }
  if (mouthStyle >= 0)
  {
    // References suffice here, as nothing more is added to the body. They are the positive and the
    // negative edge of its last pair.
    const SRiverVertex& f = geometry.body[geometry.body.size() - 2];
    const SRiverVertex& l = geometry.body[geometry.body.size() - 1];
    const Vector3 first = {f.x, f.y, f.z};
    const Vector3 second = {l.x, l.y, l.z};
    const Vector3 d = first - second;
    const Vector3 across = Normalised(d);
    const Vector3 middle = second + d * 0.5f;
    // Turns the across direction back into the direction of flow: across (0, 0, 1) gives (1, 0,
    // 0), scaled to a length of 3.
    const Vector3 e = Normalised(Vector3(across.z, 0.0f, -across.x)) * MOUTH_LENGTH;
    // With cells 0.125 wide, style 2 covers u from 0.25 to 0.375.
    const float u0 = static_cast<float>(mouthStyle) * mouthCellWidth;
    const float u1 = u0 + mouthCellWidth;
    const auto k0 = static_cast<float>(k);
    // The middle plus and minus the full edge-to-edge vector makes the mouth twice as wide as the
    // river's end.
    const Vector3 corners[4] = {middle + d, middle - d, middle + d + e, middle - d + e};
    const float us[4] = {u1, u0, u1, u0};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float movementU[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    for (int32_t i = 0; i < 4; ++i)
      geometry.mouth.push_back({corners[i].x, corners[i].y, corners[i].z, us[i], vs[i], movementU[i],
                                k0 + static_cast<float>(i)});
  }
  SRiverBounds& bounds = geometry.bounds;
  // Grown from the river's points, so neither the strip's width nor the mouth is included.
  // Starting at X = 5 with width 1, a point at 3 gives X = 3 and width 3, and one at 9 then gives
  // width 6.
  bounds = {river[0].X, river[0].Y, 1, 1};
  for (size_t i = 1; i < n; ++i)
  {
    const SRiverPoint& p = river[i];
    if (p.X < bounds.X)
    {
      bounds.Width += bounds.X - p.X;
      bounds.X = p.X;
    }
    if (p.X > bounds.X + bounds.Width)
      bounds.Width = p.X - bounds.X;
    if (p.Y < bounds.Y)
    {
      bounds.Height += bounds.Y - p.Y;
      bounds.Y = p.Y;
    }
    if (p.Y > bounds.Y + bounds.Height)
      bounds.Height = p.Y - bounds.Y;
  }
  return geometry;
}

CRiverManager::CRiverManager(CProvinceManager* provinces, CTorGraphics* graphics)
    : m_Graphics(graphics), m_ProvinceManager(provinces), m_Map(provinces != nullptr ? provinces->GetMap() : nullptr)
{
  // The fixed seed gives the same jitter at each start, provided the rivers are built in the same
  // order.
  m_Random.Seed(42);
  m_BodyTexture = LoadRiverTexture(BODY_TEXTURE);
  m_MovementTexture = LoadRiverTexture(MOVEMENT_TEXTURE);
  m_ColorMapWaterTexture = LoadRiverTexture(WATER_COLOUR_TEXTURE);
  m_MouthTexture = LoadRiverTexture(MOUTH_TEXTURE);
  if (m_Graphics != nullptr)
  {
    uint32_t width = 0;
    uint32_t height = 0;
    m_Graphics->GetTextureHandler().GetTextureSize(m_MouthTexture, width, height);
    // Has to be known before the meshes are built, as BuildRiverMesh bakes it into the mouths'
    // texture coordinates. A texture 1024 texels wide would give 0.125. If no width is reported,
    // the member keeps its value.
    if (width > 0)
      m_MouthCellWidth = static_cast<float>(static_cast<double>(MOUTH_CELL_TEXELS) / static_cast<double>(width));
    m_Graphics->GetTextureHandler().GetTextureSize(m_ColorMapWaterTexture, width, height);
    m_ColorMapWidth = static_cast<int32_t>(width);
    m_ColorMapHeight = static_cast<int32_t>(height);
  }
  std::deque<CRiver> rivers;
  std::vector<int32_t> mouthStyles;
  // Without a map or its cache there are no sources, and the manager goes on with no rivers.
  if (m_Map != nullptr && m_Map->GetMapCache() != nullptr)
  {
    const CMap* map = m_Map;
    SRiverBitmap bitmap;
    bitmap.width = map->GetWidth();
    bitmap.height = map->GetHeight();
    bitmap.value = [map](int32_t x, int32_t y) { return map->GetRiverAt(x, y); };
    bitmap.water = [map](int32_t x, int32_t y) { return map->IsWaterAt(x, y); };
    FindRivers(bitmap, map->GetMapCache()->GetRiverPoints(), rivers, mouthStyles);
  }
  for (size_t i = 0; i < rivers.size(); ++i)
    BuildRiverMesh(rivers[i], mouthStyles[i]);
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device != nullptr)
  {
    EffectHandler& effects = m_Graphics->GetEffectHandler();
    m_Effect = effects.Find(GetDirectorySettings()->ResolvePath(DATA_GFX, EFFECT_FILE), EFFECT_NAME, device);
    m_RiverEffect = effects.GetEffect(m_Effect);
  }
  GetParameterHandles();
}

CRiverManager::~CRiverManager()
{
  m_BodyMeshes.clear();
  m_MouthMeshes.clear();
  if (m_Graphics != nullptr)
  {
    TextureHandler& textures = m_Graphics->GetTextureHandler();
    // A negative index means that no texture was found, so there is nothing to release.
    for (const int32_t texture : {m_BodyTexture, m_MovementTexture, m_ColorMapWaterTexture, m_MouthTexture})
      if (texture >= 0)
        textures.Release(texture);
  }
}

int32_t CRiverManager::LoadRiverTexture(const char* name) { return FindMapTexture(m_Graphics, name); }

void CRiverManager::GetParameterHandles()
{
  // The handles belong to the effect they were asked from, so this has to run again when
  // m_RiverEffect changes, as ReloadEffect does.
  if (m_RiverEffect == nullptr)
    return;
  m_ColorMapHeightParam = m_RiverEffect->GetParameterByName(nullptr, "ColorMapHeight");
  m_ColorMapWidthParam = m_RiverEffect->GetParameterByName(nullptr, "ColorMapWidth");
  m_ColorMapTexHeightParam = m_RiverEffect->GetParameterByName(nullptr, "ColorMapTextureHeight");
  m_ColorMapTexWidthParam = m_RiverEffect->GetParameterByName(nullptr, "ColorMapTextureWidth");
  m_MapWidthParam = m_RiverEffect->GetParameterByName(nullptr, "MapWidth");
  m_MapHeightParam = m_RiverEffect->GetParameterByName(nullptr, "MapHeight");
}

void CRiverManager::BuildRiverMesh(const CRiver& river, int32_t mouthStyle)
{
  const CProvinceManager* provinces = m_ProvinceManager;
  // Draws from the shared m_Random, so the shape of a river also depends on how many were built
  // before it.
  const SRiverGeometry geometry = BuildRiverGeometry(
      river, mouthStyle, m_MouthCellWidth,
      [provinces](float x, float z) { return provinces != nullptr ? provinces->GetTerrainHeight(x, z) : 0.0f; },
      m_Random);
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  // Written once and kept through device resets: the managed pool.
  const auto fill = [device](CPrimitivesContainer& mesh, const std::vector<SRiverVertex>& vertices)
  {
    // Without a device, or with no vertices as for a river without a mouth, the mesh is left
    // without a vertex buffer.
    if (device == nullptr || vertices.empty() ||
        !mesh.CreateVertices(device, static_cast<int32_t>(vertices.size()), sizeof(SRiverVertex), RIVER_FVF))
      return;
    if (void* out = mesh.LockVertices())
    {
      std::memcpy(out, vertices.data(), vertices.size() * sizeof(SRiverVertex));
      mesh.UnlockVertices();
    }
  };
  // A body mesh, a mouth mesh and a bounds entry are added for each river, even when a mesh stays
  // empty. Render uses one index for all three lists.
  m_BodyMeshes.push_back(std::make_unique<CPrimitivesContainer>(true, CPrimitivesContainer::PRIMITIVE_STRIP));
  fill(*m_BodyMeshes.back(), geometry.body);
  m_MouthMeshes.push_back(std::make_unique<CPrimitivesContainer>(
      true, mouthStyle >= 0 ? CPrimitivesContainer::PRIMITIVE_STRIP : CPrimitivesContainer::PRIMITIVE_LIST));
  fill(*m_MouthMeshes.back(), geometry.mouth);
  m_Bounds.push_back(geometry.bounds);
}

bool CRiverManager::IsInView(const SRiverBounds& bounds, float x, float y, int32_t width, int32_t height)
{
  // Width and height are halved as integers: x = 100 and width 41 give a left edge of 80 and a
  // right edge of 121. Bounds that just touch an edge count as visible.
  const auto left = static_cast<int32_t>(x - static_cast<float>(width / 2));
  const auto top = static_cast<int32_t>(y - static_cast<float>(height / 2));
  return bounds.X <= left + width && bounds.X + bounds.Width >= left && bounds.Y <= top + height &&
         bounds.Y + bounds.Height >= top;
}

void CRiverManager::Render(const CMapCamera& camera, const CRenderView& view, float time)
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  // Leaves before any render state is changed, so there is nothing to put back.
  if (device == nullptr || m_RiverEffect == nullptr || m_Map == nullptr)
    return;
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  const CPoint<float> position = camera.GetPosition();
  Matrix4 world;
  // The vertices are in map coordinates and are moved so that the camera's position becomes the
  // origin: a vertex at x = 105 with the camera at 100 goes to 5. The camera's y is the map's
  // second axis, which is z here.
  D3DXMatrixTranslation(&world, -position.x, 0.0f, -position.y);
  ID3DXEffect* effect = m_RiverEffect;
  effect->SetTechnique(effect->GetTechniqueByName(EFFECT_NAME));
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  uint32_t colourWidth = 0;
  uint32_t colourHeight = 0;
  textures.GetTextureSize(m_ColorMapWaterTexture, colourWidth, colourHeight);
  const auto setFloat = [effect](D3DXHANDLE handle, float value)
  {
    if (handle != nullptr)
      effect->SetFloat(handle, value);
  };
  setFloat(m_ColorMapHeightParam, static_cast<float>(colourHeight));
  setFloat(m_ColorMapWidthParam, static_cast<float>(colourWidth));
  setFloat(m_ColorMapTexHeightParam, static_cast<float>(NextPowerOfTwo(colourHeight)));
  setFloat(m_ColorMapTexWidthParam, static_cast<float>(NextPowerOfTwo(colourWidth)));
  setFloat(m_MapWidthParam, static_cast<float>(m_Map->GetWidth()));
  setFloat(m_MapHeightParam, static_cast<float>(m_Map->GetHeight()));
  effect->SetMatrix("WorldMatrix", &world);
  effect->SetMatrix("ViewMatrix", &view.GetCamera().GetViewMatrix());
  effect->SetMatrix("ProjectionMatrix", &view.GetCamera().GetProjectionMatrix());
  effect->SetTexture("tex0", textures.GetTexture(m_BodyTexture));
  effect->SetTexture("tex1", textures.GetTexture(m_MovementTexture));
  effect->SetTexture("tex3", textures.GetTexture(m_ColorMapWaterTexture));
  const Matrix4 identity = Matrix4::Identity();
  effect->SetMatrix("AbsoluteWorldMatrix", &identity);
  effect->SetFloat("vTime", time);
  // Parameters set between BeginPass and EndPass do not reach the device until this call, so it
  // must come before the first Draw.
  effect->CommitChanges();
  const int32_t width = camera.GetViewWidth();
  const int32_t height = camera.GetViewHeight();
  // Worked out once and used by both loops below, so a river's body and mouth are shown or left
  // out together.
  std::vector<uint8_t> visible(m_Bounds.size(), 0);
  for (size_t i = 0; i < m_Bounds.size(); ++i)
    visible[i] = IsInView(m_Bounds[i], position.x, position.y, width, height) ? 1 : 0;
  for (size_t i = 0; i < m_BodyMeshes.size(); ++i)
    if (visible[i] != 0)
      m_BodyMeshes[i]->Draw(device);
  // The mouths reuse the slot of the body texture, hence a second commit. Drawing them in a loop
  // of their own needs just one change of texture and puts them after all the bodies.
  effect->SetTexture("tex0", textures.GetTexture(m_MouthTexture));
  effect->CommitChanges();
  for (size_t i = 0; i < m_MouthMeshes.size(); ++i)
    if (visible[i] != 0)
      m_MouthMeshes[i]->Draw(device);
  effect->EndPass();
  effect->End();
  // Sets fixed values rather than what was there before: depth testing and depth writing are both
  // on after this, whatever the caller had.
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

void CRiverManager::ReloadEffect()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  EffectHandler& effects = m_Graphics->GetEffectHandler();
  effects.Reload(EFFECT_NAME, device);
  // The effect is looked up again after the reload, since the old pointer may no longer be the
  // loaded one.
  m_RiverEffect = effects.FindLoaded(EFFECT_NAME);
  for (const int32_t texture : {m_BodyTexture, m_MovementTexture, m_ColorMapWaterTexture, m_MouthTexture})
    if (texture >= 0)
      m_Graphics->GetTextureHandler().LoadTexture(texture, false);
  // Comes last because it reads m_RiverEffect; handles from before the reload must not be used
  // with the new effect.
  GetParameterHandles();
}
