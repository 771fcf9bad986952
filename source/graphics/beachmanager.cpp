/*
 * Keeps the shore waves of each terrain quad, turns them into one vertex buffer per quad and draws
 * the visible ones. Waves are collected with AddShoreWave, CreateWaves then builds the buffers,
 * and DrawWaves reads only those buffers, so changes to the lists show after the next CreateWaves.
 * A wave is four vertices, which lets all quads share a single index buffer. Drawing runs through
 * one effect, whose technique and second texture depend on the camera's height.
 */
#include "graphics/beachmanager.h"

#include "config/directorysettings.h"
#include "core/log.h"
#include "gfx/effect.h"
#include "graphics/provincemanager.h"
#include "graphics/provincemanager_local.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Offsets from the wave's pixel, in pixels. The order of the four corners matters: the shared
// indices make the triangles 0, 1, 2 and 2, 3, 0 from them.
struct SWaveShape
{
  int32_t category;
  float corners[4][2];
};

// The corners (x, z) of each wave type around its pixel, with the category that says which corners its end
// points move and which texture coordinates it takes.
constexpr int32_t SHAPE_COUNT = 52;
// The row number is the wave's type, so rows cannot be reordered freely. With too few rows the
// rest would silently be filled with zeros, while too many do not compile.
constexpr SWaveShape SHAPES[SHAPE_COUNT] = {
    {0, {{-0.5f, 0}, {-0.5f, 1}, {0.5f, 1}, {0.5f, 0}}},
    {0, {{0, 0}, {-0.5f, 1}, {0.5f, 1}, {0, 0}}},
    {5, {{-0.5f, 0}, {0, 0.5f}, {0, 0.5f}, {0.5f, 0}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0.5f, 1}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {-0.5f, 1}, {-0.5f, 1}}},
    {2, {{0.5f, 0}, {0.5f, 0}, {-0.5f, 1}, {0.5f, 1}}},
    {2, {{-0.5f, 0}, {-0.5f, 0}, {-0.5f, 1}, {0.5f, 1}}},
    {0, {{-0.5f, 0}, {-0.5f, -1}, {0.5f, -1}, {0.5f, 0}}},
    {0, {{0, 0}, {-0.5f, -1}, {0.5f, -1}, {0, 0}}},
    {5, {{-0.5f, 0}, {0, -0.5f}, {0, -0.5f}, {0.5f, 0}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {0.5f, -1}, {0.5f, -1}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {-0.5f, -1}, {-0.5f, -1}}},
    {2, {{0.5f, 0}, {0.5f, 0}, {-0.5f, -1}, {0.5f, -1}}},
    {2, {{-0.5f, 0}, {-0.5f, 0}, {-0.5f, -1}, {0.5f, -1}}},
    {0, {{0, 0.5f}, {-1, 0.5f}, {-1, -0.5f}, {0, -0.5f}}},
    {0, {{0, 0}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0, 0}}},
    {5, {{0, 0.5f}, {-0.5f, 0}, {-0.5f, 0}, {0, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {-1, -0.5f}, {-1, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {-1, 0.5f}, {-1, 0.5f}}},
    {2, {{0, -0.5f}, {0, -0.5f}, {-1, -0.5f}, {-1, 0.5f}}},
    {2, {{0, 0.5f}, {0, 0.5f}, {-1, -0.5f}, {-1, 0.5f}}},
    {0, {{0, 0.5f}, {1, 0.5f}, {1, -0.5f}, {0, -0.5f}}},
    {0, {{0, 0}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0}}},
    {5, {{0, 0.5f}, {0.5f, 0}, {0.5f, 0}, {0, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {1, -0.5f}, {1, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {1, 0.5f}, {1, 0.5f}}},
    {2, {{0, -0.5f}, {0, -0.5f}, {1, 0.5f}, {1, -0.5f}}},
    {2, {{0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {1, -0.5f}}},
    {0, {{-0.5f, 0}, {-1.5f, 1}, {-1, 1.5f}, {0, 0.5f}}},
    {10, {{0, 0.5f}, {-0.5f, 1}, {-1, 1}, {-0.25f, 0.25f}}},
    {11, {{0, 0.5f}, {-1, 1.5f}, {-1, 1}, {-0.25f, 0.25f}}},
    {12, {{-0.5f, 0}, {-1, 0.5f}, {-1, 1}, {-0.25f, 0.25f}}},
    {13, {{-0.5f, 0}, {-1.5f, 1}, {-1, 1}, {-0.25f, 0.25f}}},
    {0, {{0, -0.5f}, {-1, 0.5f}, {-0.5f, 1}, {0.5f, 0}}},
    {0, {{0, 0.5f}, {1, 1.5f}, {1.5f, 1}, {0.5f, 0}}},
    {10, {{0, 0.5f}, {0.5f, 1}, {1, 1}, {0.25f, 0.25f}}},
    {11, {{0, 0.5f}, {1, 1.5f}, {1, 1}, {0.25f, 0.25f}}},
    {12, {{0.5f, 0}, {1, 0.5f}, {1, 1}, {0.25f, 0.25f}}},
    {13, {{0.5f, 0}, {1.5f, 1}, {1, 1}, {0.25f, 0.25f}}},
    {0, {{-0.5f, 0}, {0.5f, 1}, {1, 0.5f}, {0, -0.5f}}},
    {0, {{0, -0.5f}, {-1, -1.5f}, {-1.5f, -1}, {-0.5f, 0}}},
    {10, {{-0.5f, 0}, {-1, -0.5f}, {-1, -1}, {-0.25f, -0.25f}}},
    {11, {{-0.5f, 0}, {-1.5f, -1}, {-1, -1}, {-0.25f, -0.25f}}},
    {12, {{0, -0.5f}, {-0.5f, -1}, {-1, -1}, {-0.25f, -0.25f}}},
    {13, {{0, -0.5f}, {-1, -1.5f}, {-1, -1}, {-0.25f, -0.25f}}},
    {0, {{0.5f, 0}, {-0.5f, -1}, {-1, -0.5f}, {0, 0.5f}}},
    {0, {{0.5f, 0}, {1.5f, -1}, {1, -1.5f}, {0, -0.5f}}},
    {10, {{0.5f, 0}, {1, -0.5f}, {1, -1}, {0.25f, -0.25f}}},
    {11, {{0.5f, 0}, {1.5f, -1}, {1, -1}, {0.25f, -0.25f}}},
    {12, {{0, -0.5f}, {0.5f, -1}, {1, -1}, {0.25f, -0.25f}}},
    {13, {{0, -0.5f}, {1, -1.5f}, {1, -1}, {0.25f, -0.25f}}},
    {0, {{0, 0.5f}, {1, -0.5f}, {0.5f, -1}, {-0.5f, 0}}},
};

struct STexCoords
{
  float uv[4][2];
};

// The ordinary and the shifted texture coordinates of a category's corners.
struct SCategoryCoords
{
  // Matched against the category of an SWaveShape; the coordinates follow the same corner order.
  int32_t category;
  STexCoords ordinary;
  STexCoords shifted;
};

// Category 0 has to stay first, as CoordsOf falls back on the first row. Its shifted set is the
// ordinary one moved by 0.1 both ways.
constexpr SCategoryCoords COORDS[] = {
    {0, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, {{{0.1f, 0.1f}, {0.1f, 1.1f}, {1.1f, 1.1f}, {1.1f, 0.1f}}}},
    {1, {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}}, {{{1.1f, 0.1f}, {0.1f, 0.1f}, {0.1f, 1.1f}, {1.1f, 1.1f}}}},
    {2, {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}}, {{{1.1f, 0.1f}, {0.1f, 0.1f}, {0.1f, 1.1f}, {1.1f, 1.1f}}}},
    {5,
     {{{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}}},
     {{{0.1f, 0.1f}, {0.55f, 0.55f}, {0.55f, 0.55f}, {1.1f, 0.05f}}}},
    {10,
     {{{0, 0}, {0, 0.5f}, {0.5f, 0.75f}, {0.5f, 0}}},
     {{{0.1f, 0.1f}, {0.1f, 0.55f}, {0.6f, 0.825f}, {0.6f, 0.1f}}}},
    {11,
     {{{0, 0}, {0, 1}, {0.5f, 0.75f}, {0.5f, 0}}},
     {{{0.1f, 0.1f}, {0.1f, 1.1f}, {0.55f, 0.825f}, {0.55f, 0.1f}}}},
    {12,
     {{{1, 0}, {1, 0.5f}, {0.5f, 0.75f}, {0.5f, 0}}},
     {{{1.1f, 0.1f}, {1.1f, 0.55f}, {0.55f, 0.825f}, {0.55f, 0.1f}}}},
    {13,
     {{{1, 0}, {1, 1}, {0.5f, 0.75f}, {0.5f, 0}}},
     {{{1.1f, 0.1f}, {1.1f, 1.1f}, {0.55f, 0.825f}, {0.55f, 0.1f}}}},
};

const SCategoryCoords& CoordsOf(int32_t category)
{
  for (const SCategoryCoords& coords : COORDS)
    if (coords.category == category)
      return coords;
  return COORDS[0];
}

// Cuts towards zero and limits to the range of 16 bits, since converting a larger value directly
// is not defined: 6.5 gives 6, -6.5 gives -6 and 40000 gives 32767.
int16_t Short(double value) { return static_cast<int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0)); }
} // namespace

// Appends four vertices per wave without clearing the vector first, so a caller that reuses it
// clears it. Positions are relative to the given centre.
void BuildWaveVertices(const std::vector<SShoreWave>& waves, int32_t centreX, int32_t centreZ,
                       std::vector<SWaveVertex>& vertices)
{
  // A type outside the table begins with all corners on the pixel. It still yields four vertices,
  // which keeps the following waves in step with the shared indices.
  static constexpr SWaveShape POINT = {0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}};
  vertices.reserve(vertices.size() + waves.size() * 4);
  for (size_t j = 0; j < waves.size(); ++j)
  {
    const SShoreWave& wave = waves[j];
    const SWaveShape& shape = wave.type >= 0 && wave.type < SHAPE_COUNT ? SHAPES[wave.type] : POINT;
    float corners[4][2];
    // Works on a copy, because the end points differ from wave to wave while the table is
    // constant.
    std::memcpy(corners, shape.corners, sizeof(corners));
    // The wave's end points move the corners its category leaves open.
    corners[0][0] += wave.x1;
    corners[0][1] += wave.y1;
    // Corner 0 follows the first end point in every category. In category 1 the second end point
    // moves corner 1, the other end of the near edge.
    if (shape.category == 1)
    {
      corners[1][0] += wave.x2;
      corners[1][1] += wave.y2;
    }
    else if (shape.category == 2)
    {
      corners[1][0] += wave.x1;
      corners[1][1] += wave.y1;
    }
    else
    {
      // In the remaining categories the near edge runs from corner 0 to corner 3, so the second
      // end point moves corner 3.
      corners[3][0] += wave.x2;
      corners[3][1] += wave.y2;
    }
    const SCategoryCoords& coords = CoordsOf(shape.category);
    // Waves 0, 4, 8 and so on take the shifted coordinates, so the look of a wave depends on its
    // place in the list.
    const STexCoords& uv = j % 4 == 0 ? coords.shifted : coords.ordinary;
    const double dx = static_cast<float>(wave.x - centreX);
    const double dz = static_cast<float>(wave.y - centreZ);
    // Positions are stored in half pixels and texture coordinates in hundredths. With dx = 3 a
    // corner at -0.5 becomes 5, and a coordinate of 1.1 becomes 110. Finer offsets are cut: dx = 3
    // with a corner at 0.25 gives 6.5, stored as 6.
    for (int32_t k = 0; k < 4; ++k)
      vertices.push_back({Short((dx + corners[k][0]) * 2.0), Short((dz + corners[k][1]) * 2.0),
                          Short(static_cast<double>(uv.uv[k][0]) * 100.0),
                          Short(static_cast<double>(uv.uv[k][1]) * 100.0)});
  }
}

CBeachManager::CBeachManager(CGraphics* graphics, int32_t quadWidth, int32_t quadHeight, int32_t quadsAcross,
                             int32_t quadsDown)
    : m_Graphics(graphics), m_QuadWidth(quadWidth), m_QuadHeight(quadHeight), m_QuadsAcross(quadsAcross),
      m_QuadsDown(quadsDown)
{
  // Negative counts become 0, so the product cannot wrap round to a huge size.
  const size_t quads = static_cast<size_t>(std::max(0, quadsAcross)) * static_cast<size_t>(std::max(0, quadsDown));
  // Lists and buffers are sized before the device is looked at, so waves can be collected and read
  // back without one.
  m_Waves.resize(quads);
  m_Buffers = std::make_unique<CPrimitivesContainer[]>(quads);
  for (size_t k = 0; k < quads; ++k)
    m_Buffers[k].SetManaged(true);
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  m_Graphics->AddLostDeviceInterface(this);
  // Wave k uses the vertices 4k to 4k + 3 in two triangles: for k = 2 the indices are 8, 9, 10,
  // 10, 11, 8. They are 16 bits wide, so SHARED_WAVES * 4 must not exceed 65536.
  if (m_SharedIndices.CreateIndices(device, SHARED_WAVES * 6, true))
    if (auto* indices = static_cast<uint16_t*>(m_SharedIndices.LockIndices()))
    {
      for (int32_t k = 0; k < SHARED_WAVES; ++k)
      {
        const auto first = static_cast<uint16_t>(4 * k);
        const uint16_t quad[6] = {first,
                                  static_cast<uint16_t>(first + 1),
                                  static_cast<uint16_t>(first + 2),
                                  static_cast<uint16_t>(first + 2),
                                  static_cast<uint16_t>(first + 3),
                                  first};
        std::memcpy(indices + 6 * k, quad, sizeof(quad));
      }
      m_SharedIndices.UnlockIndices();
    }
  for (size_t k = 0; k < 4; ++k)
    m_ShoreTextures[k] = FindMapTexture(m_Graphics, SHORE_TEXTURES[k]);
  m_Effect = m_Graphics->GetEffectHandler().Find(GetDirectorySettings()->ResolvePath(DATA_GFX, EFFECT_FILE),
                                                 EFFECT_NAME, device);
  // The four shorts of a vertex reach the shader as a single position value: x, z and the two
  // texture coordinates, still scaled by 2 and 100. The layout must follow the order
  // BuildWaveVertices writes.
  const D3DVERTEXELEMENT9 layout[] = {{0, 0, D3DDECLTYPE_SHORT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                      D3DDECL_END()};
  if (FAILED(device->CreateVertexDeclaration(layout, &m_Declaration)))
    EndWithoutMap("CreateVertexDeclaration failed!! (WavesVertexDecl)");
}

CBeachManager::~CBeachManager()
{
  if (m_Graphics != nullptr)
  {
    // Taken off the list first, so that the graphics object no longer holds a pointer to this one
    // while its resources go.
    m_Graphics->RemoveLostDeviceInterface(this);
    for (int32_t& texture : m_ShoreTextures)
      if (texture >= 0)
        m_Graphics->GetTextureHandler().Release(texture);
  }
  // The declaration is a COM object this class created, so its reference is given back here; it is
  // null if it was never made.
  if (m_Declaration != nullptr)
    m_Declaration->Release();
}

// Only the list grows here; the quad's vertex buffer is not touched. A quad number out of range is
// ignored without a message.
void CBeachManager::AddShoreWave(int32_t quad, const SShoreWave& wave)
{
  if (quad < 0 || static_cast<size_t>(quad) >= m_Waves.size())
    return;
  // A shape the table does not hold (a damaged quad cache) has no corners to draw.
  if (wave.type < 0 || wave.type >= SHAPE_COUNT)
  {
    KLOG(LOG_ERROR) << "The wave at x= " << wave.x << " y= " << wave.y << " has the shape " << wave.type
                    << ", not one of 0 to " << SHAPE_COUNT - 1 << "; it is left out." << std::endl;
    return;
  }
  std::vector<SShoreWave>& list = m_Waves[static_cast<size_t>(quad)];
  list.push_back(wave);
  m_Longest = std::max(m_Longest, list.size());
  // Past the shared indices a quad draws only its first waves.
  if (m_Longest > LONG_LIST)
    KLOG(LOG_ERROR) << "To many wave pixels. x= " << wave.x << " y= " << wave.y << " max=" << m_Longest << std::endl;
}

// Empties the list alone. The quad's existing buffer is still drawn until CreateWaves runs again.
void CBeachManager::ClearShoreWaves(int32_t quad)
{
  if (quad >= 0 && static_cast<size_t>(quad) < m_Waves.size())
    m_Waves[static_cast<size_t>(quad)].clear();
}

const std::vector<SShoreWave>& CBeachManager::GetBeachRecords(int32_t quad) const
{
  // A static empty list gives quads out of range something that the returned reference can outlive
  // the call with.
  static const std::vector<SShoreWave> NONE;
  return quad >= 0 && static_cast<size_t>(quad) < m_Waves.size() ? m_Waves[static_cast<size_t>(quad)] : NONE;
}

// Rebuilds the buffers of all quads, not just the changed ones. The quad count across must be
// positive because it divides below.
void CBeachManager::CreateWaves()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr || m_QuadsAcross <= 0)
    return;
  std::vector<SWaveVertex> vertices;
  for (size_t c = 0; c < m_Waves.size(); ++c)
  {
    CPrimitivesContainer& buffer = m_Buffers[c];
    // Released before the test for an empty list, so that a quad whose waves were cleared also
    // loses its old buffer.
    buffer.Release();
    if (m_Waves[c].empty())
      continue;
    const auto quad = static_cast<int32_t>(c);
    // The quad number splits into column and row. With 5 quads across, each 32 by 32, quad 7 is
    // column 2, row 1, and its centre lies at 2 * 32 + 16 = 80 and 1 * 32 + 16 = 48.
    const int32_t centreX = quad % m_QuadsAcross * m_QuadWidth + m_QuadWidth / 2;
    const int32_t centreZ = quad / m_QuadsAcross * m_QuadHeight + m_QuadHeight / 2;
    vertices.clear();
    BuildWaveVertices(m_Waves[c], centreX, centreZ, vertices);
    // A quad whose buffer cannot be made is passed over and the others are still built.
    if (!buffer.CreateVertices(device, static_cast<int32_t>(vertices.size()), sizeof(SWaveVertex), 0))
      continue;
    if (void* to = buffer.LockVertices())
    {
      std::memcpy(to, vertices.data(), vertices.size() * sizeof(SWaveVertex));
      buffer.UnlockVertices();
    }
  }
}

// Null for a quad out of range or one whose buffer holds no vertices. The buffer stays the
// manager's, and the next CreateWaves replaces its contents.
const CPrimitivesContainer* CBeachManager::GetWaveBuffer(int32_t quad) const
{
  if (quad < 0 || static_cast<size_t>(quad) >= m_Waves.size() || m_Buffers[static_cast<size_t>(quad)].GetVertexCount() == 0)
    return nullptr;
  return &m_Buffers[static_cast<size_t>(quad)];
}

void CBeachManager::DrawWaves(const CProvinceManager& manager, const CMapCamera* camera, const CRenderView* view,
                              const std::deque<int32_t>& visible) const
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  ID3DXEffect* effect = m_Graphics != nullptr ? m_Graphics->GetEffectHandler().GetEffect(m_Effect) : nullptr;
  if (device == nullptr || effect == nullptr || camera == nullptr || view == nullptr)
    return;
  const float height = camera->GetHeight();
  // Counts the terrain sheets lying below the camera; only zero or not matters afterwards. With
  // sheets at 100 and 300 and the camera at 200 the count is 1, which picks the colour technique
  // and texture 3 instead of 1.
  int32_t sheets = 0;
  if (const CMap* map = manager.GetMap())
    for (int32_t sheetHeight : map->GetDefinition().terrainSheetHeights)
      sheets += static_cast<float>(sheetHeight) < height;
  device->SetVertexDeclaration(m_Declaration);
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  effect->SetTechnique(effect->GetTechniqueByName(sheets > 0 ? "BeachShaderColor" : "BeachShader"));
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  effect->SetMatrix("ViewMatrix", &view->GetCamera().GetViewMatrix());
  effect->SetMatrix("ProjectionMatrix", &view->GetCamera().GetProjectionMatrix());
  effect->SetTexture("tex0", textures.GetTexture(m_ShoreTextures[0]));
  effect->SetTexture("tex1", textures.GetTexture(m_ShoreTextures[sheets > 0 ? 3 : 1]));
  effect->SetTexture("tex2", textures.GetTexture(m_ShoreTextures[2]));
  effect->SetFloat("vTime", GetTime());
  effect->SetFloat("vWaterHeight", WATER_HEIGHT);
  // The list of visible quads may name quads without waves or beyond the manager's range; both are
  // skipped before GetQuad is called.
  for (int32_t quad : visible)
  {
    const CPrimitivesContainer* buffer = GetWaveBuffer(quad);
    if (buffer == nullptr || quad >= manager.GetQuadCount())
      continue;
    const CTerrainQuad& terrainQuad = manager.GetQuad(quad);
    effect->SetMatrix("WorldMatrix", &terrainQuad.Offset);
    effect->SetMatrix("AbsoluteWorldMatrix", &terrainQuad.World);
    // Inside a begun pass, D3DX passes parameter changes on only with this call. Without it a quad
    // would be drawn with the matrices of an earlier one.
    effect->CommitChanges();
    // Four vertices make a wave, so 40 vertices give 10 waves and 60 indices. The limit keeps the
    // draw within the shared index buffer.
    const int32_t waves = std::min(buffer->GetVertexCount() / 4, SHARED_WAVES);
    buffer->DrawIndexed(device, 0, waves * 6, m_SharedIndices);
  }
  effect->EndPass();
  effect->End();
}

// Reloads the textures under their existing numbers and the effect by its name. The stored handles
// are not changed, so DrawWaves goes on using them.
void CBeachManager::ReloadEffect()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  for (int32_t texture : m_ShoreTextures)
    if (texture >= 0)
      m_Graphics->GetTextureHandler().LoadTexture(texture, false);
  m_Graphics->GetEffectHandler().Reload(EFFECT_NAME, device);
}
