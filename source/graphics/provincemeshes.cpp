// The province manager's geometry of the provinces in a quad: their pixel-run meshes, border corners and
// beaches, and the quad's device buffers made from them.
#include "graphics/provincemanager.h"

#include "core/log.h"
#include "gfx/device.h"
#include "graphics/beachmanager.h"
#include "graphics/bordermanager.h"
#include "graphics/pixelrunmesh.h"
#include "graphics/torgraphics.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/mapcache.h"
#include "map/provincetemplate.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
// The eight neighbours in the order they are looked at; 1, 3, 4 and 6 share an edge with the pixel.
constexpr int32_t NEIGHBOUR_X[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
// Read together with NEIGHBOUR_X by the same index: entry 1 is (0, 1), entry 3 is (-1, 0).
// CORNER_PAIRS and IS_EDGE rely on this order, so the tables must change together.
constexpr int32_t NEIGHBOUR_Y[8] = {1, 1, 1, 0, 0, -1, -1, -1};
constexpr bool IS_EDGE[8] = {false, true, false, true, true, false, true, false};
// The pairs of edge neighbours that make a corner when they are two other land provinces.
constexpr int CORNER_PAIRS[4][2] = {{1, 3}, {6, 3}, {1, 4}, {6, 4}};
// A province's slots in the border texture: its adjacencies, then its corners.
constexpr int32_t SLOTS_PER_PROVINCE = 14;
// Bounds the slot index of a corner, not the list: the list may grow longer, but points past the
// eighth share index 7.
constexpr size_t LISTED_CORNERS = 8;

// One corner of a pixel's quad: its offset from the pixel's point, and its texture coordinates
// within the pixel.
struct SCorner
{
  float dx, dy, u, v;
};
// By cut kind: the corners of the square, or of the triangle with its last corner again.
constexpr SCorner CUT_CORNERS[5][4] = {
    {{-0.5f, -0.5f, 0, 1}, {-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}},
    {{-0.5f, -0.5f, 0, 1}, {-0.5f, 0.5f, 0, 0}, {0.5f, -0.5f, 1, 1}, {0.5f, -0.5f, 1, 1}},
    {{-0.5f, -0.5f, 0, 1}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}, {0.5f, -0.5f, 1, 1}},
    {{-0.5f, -0.5f, 0, 1}, {-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}},
    {{-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}, {0.5f, -0.5f, 1, 1}},
};
} // namespace

// Appends one textured quad for each record entry that borders another province of its own sort,
// sea to sea or land to land. Vertices and indices accumulate over calls, so all provinces of a
// quad share one mesh. A record without entries adds nothing.
void CProvinceManager::BuildBorderCorners(const SProvinceTextureRecord& record,
                                          std::vector<SBorderCornerVertex>& vertices, std::vector<uint16_t>& indices)
{
  auto sea = [this](int32_t id) { return m_Map->IsSeaProvince(id); };
  auto land = [&sea](int32_t id) { return id != 0 && !sea(id); };
  for (size_t entry = 0; entry < record.entries.size(); ++entry)
  {
    const int32_t x = record.entries[entry].x;
    const int32_t y = record.entries[entry].y;
    // The step leads to the province on the other half of a cut pixel; with a step of zero,
    // neighbour is the province itself.
    const CPoint<int32_t> step = entry < record.neighbourOffsets.size() ? record.neighbourOffsets[entry]
                                                                       : CPoint<int32_t>{0, 0};
    const int32_t own = m_Map->GetProvinceIdAt(x, y);
    const int32_t neighbour = m_Map->GetProvinceIdAt(x + step.x, y + step.y);
    const bool ownSea = sea(own);
    int32_t ids[8];
    int chosen = -1;
    for (int n = 0; n < 8; ++n)
    {
      ids[n] = m_Map->GetProvinceIdAt(x + NEIGHBOUR_X[n], y + NEIGHBOUR_Y[n]);
      // A shoreline is passed over: a land pixel counts only other land provinces, a sea pixel
      // only other sea provinces.
      if (ids[n] == own || !(ownSea ? sea(ids[n]) : land(ids[n])))
        continue;
      // The last matching edge neighbour wins, and a diagonal one stays only when no edge
      // neighbour matches. With matches at 0, 1 and 4 the result is 4; with 0 and 2 it is 0.
      if (chosen < 0 || IS_EDGE[n])
        chosen = n;
    }
    if (chosen < 0)
      continue;
    bool corner = false;
    for (const auto& pair : CORNER_PAIRS)
    {
      const int32_t a = ids[pair[0]];
      const int32_t b = ids[pair[1]];
      // Three provinces meet here: this one and two different land provinces on two sides of the
      // pixel that are at right angles.
      if (a != own && b != own && a != b && land(a) && land(b))
      {
        corner = true;
        break;
      }
    }
    const CProvinceTemplate* ownTemplate = m_Map->GetTemplate(own);
    // Each province owns 14 consecutive slots, its adjacencies first and its corners after them.
    // For province 40 they start at 560, so its adjacency 2 has slot 562, and with three
    // adjacencies its first corner has slot 563.
    int32_t slot = own * SLOTS_PER_PROVINCE;
    if (corner)
    {
      if (own >= static_cast<int32_t>(m_CornerLists.size()))
        m_CornerLists.resize(static_cast<size_t>(own) + 1);
      std::vector<CPoint<int32_t>>& list = m_CornerLists[static_cast<size_t>(own)];
      const CPoint<int32_t> point{x, y};
      auto found = std::find(list.begin(), list.end(), point);
      // A corner's slot follows from its place in this list, which outlives the call. Looking the
      // point up first gives both halves of a cut pixel, and a later rebuild, the same slot.
      if (found == list.end())
      {
        if (list.empty())
          list.reserve(LISTED_CORNERS - 1);
        list.push_back(point);
        if (list.size() >= LISTED_CORNERS)
          KLOG(LOG_ERROR) << "To many corners " << list.size() << "in province " << own << std::endl;
        found = list.end() - 1;
      }
      // The tenth point has list index 9 and is held to 7.
      const int32_t index = std::min(static_cast<int32_t>(found - list.begin()), int32_t{LISTED_CORNERS - 1});
      slot += index + (ownTemplate != nullptr ? ownTemplate->GetAdjacencyCount() : 0);
    }
    else
      slot += ownTemplate != nullptr ? ownTemplate->FindAdjacency(ids[chosen]) : -1;
    // A province with many neighbours and corners keeps to its own slots.
    slot = std::min(slot, own * SLOTS_PER_PROVINCE + SLOTS_PER_PROVINCE - 1);
    // The quad is left out whole when either buffer would pass its limit. Its corner point has
    // already been listed by then, so the slots of later corners don't depend on the room left.
    if (vertices.size() + 4 > MAX_CORNER_VERTICES || indices.size() + 6 > MAX_CORNER_INDICES)
      continue;

    const uint32_t low = m_BorderManager != nullptr ? m_BorderManager->GetScaledBorderCode(x, y) : 0;
    const uint32_t high = m_BorderManager != nullptr ? m_BorderManager->GetScaledCornerCode(x, y) : 0;
    // The neighbour's id lies with its low byte in bits 16 to 23 and its next byte in bits 8 to
    // 15: id 300 (0x12C) gives 0x2C and 0x01. The low code is not masked, so it has to fit in 8
    // bits.
    const uint32_t packed = high << 24 | (static_cast<uint32_t>(neighbour) & 0xFF) << 16 |
                            ((static_cast<uint32_t>(neighbour) >> 8) & 0xFF) << 8 | low;
    // Slots fill rows of 512: slot 562 is column 50 of row 1.
    const auto u = static_cast<uint16_t>(slot % 512);
    const auto v = static_cast<uint16_t>(slot / 512);
    const int32_t kind = entry < record.cutKinds.size() ? std::clamp(record.cutKinds[entry], 0, 4) : 0;
    const CPoint<float> p = entry < record.points.size() ? record.points[entry] : CPoint<float>{0.0f, 0.0f};
    const float px = p.x + record.offset.x;
    const float py = p.y + record.offset.y;
    const auto t = static_cast<uint16_t>(vertices.size());
    for (const SCorner& c : CUT_CORNERS[kind])
      vertices.push_back({px + c.dx, py + c.dy, u, v, packed, c.u, c.v});
    // For cut kinds 1 to 4 corners 2 and 3 coincide, so the second triangle has no area.
    for (const int32_t index : {0, 1, 2, 2, 3, 0})
      indices.push_back(static_cast<uint16_t>(t + index));
  }
}

// Builds the quad's geometry in memory, without touching the device. The first loop makes the
// province mesh and collects a record for each land province; the border corners, beaches and quad
// texture are then made from what it collected. A quad out of range or without entries leaves
// meshes empty, ranges included.
void CProvinceManager::BuildQuad(int32_t quad, SQuadMeshes& meshes)
{
  meshes = {};
  if (quad < 0 || quad >= m_QuadCount)
    return;
  const CTerrainQuad& terrainQuad = m_Quads[static_cast<size_t>(quad)];
  if (terrainQuad.Entries.empty())
    return;
  // The quad's shore waves are the ones this build finds.
  if (m_BeachManager != nullptr)
    m_BeachManager->ClearShoreWaves(quad);
  // Quads are numbered row by row: with 4 across, quad 6 is column 2, row 1. Positions are taken
  // relative to this centre.
  const int32_t cx = (quad % m_QuadsAcross) * QUAD_SIZE + QUAD_SIZE / 2;
  const int32_t cy = (quad / m_QuadsAcross) * QUAD_SIZE + QUAD_SIZE / 2;
  const CMapCache* cache = m_Map->GetMapCache();
  const int32_t width = m_Map->GetWidth();
  const int32_t height = m_Map->GetHeight();
  SEdgeFlagImage flags;
  // The grid is used only when it is one larger than the map each way. The image points into the
  // cache's own data, so the cache must stay unchanged during the build.
  if (cache != nullptr && cache->GetGridWidth() == width + 1 && cache->GetGridHeight() == height + 1)
    flags = {cache->GetGrid().data(), width + 1, height + 1, width + 1};
  const WaterTest water = [this](int32_t x, int32_t y) { return m_Map->IsWaterAt(x, y); };

  std::vector<SProvinceTextureRecord> records(terrainQuad.Entries.size());
  SBeachList beaches;
  for (size_t k = 0; k < terrainQuad.Entries.size(); ++k)
  {
    // Pushed before any skip, so entry k always covers indices from ranges[k] to ranges[k + 1].
    // Entries with 300, 0 and 120 indices give 0, 300, 300, 420; the last value comes after the
    // loop.
    meshes.ranges.push_back(static_cast<int32_t>(meshes.indices.size()));
    CProvinceTemplate* provinceTemplate = terrainQuad.Entries[k]->GetTemplate();
    if (provinceTemplate == nullptr)
      continue;
    const int32_t id = provinceTemplate->GetId();
    // A province that isn't land gets no mesh here, only its coastal flags when a land province
    // adjoins it.
    if (!provinceTemplate->IsLand())
    {
      for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
      {
        const CProvinceGraphics* neighbour = Get(adjacency.neighbour);
        if (adjacency.neighbour != 0 && neighbour != nullptr && neighbour->GetTemplate() != nullptr &&
            neighbour->GetTemplate()->IsLand())
          provinceTemplate->SetCoastalFlags();
      }
      continue;
    }
    const int32_t ox = provinceTemplate->GetCenterX();
    const int32_t oy = provinceTemplate->GetCenterY();
    const std::vector<CPoint<int32_t>>& pixels = provinceTemplate->GetPixels();
    BuildPixelRunMesh(pixels, id, {cx - ox, cy - oy}, flags, {ox, oy}, meshes.points, meshes.indices, meshes.values);
    SProvinceTextureRecord& record = records[k];
    for (const CPoint<int32_t>& pixel : pixels)
    {
      // Pixels are stored relative to the province's centre; the map lookups need map coordinates.
      const CPoint<int32_t> at{pixel.x + ox, pixel.y + oy};
      const CPoint<float> point{static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
      // A pixel that the map cuts along a diagonal is two triangles, each with the side its neighbour lies on.
      const uint8_t f = flags.At(at.x, at.y);
      const int32_t cut = (f & 2) != 0 ? 4 : (f & 8) != 0 ? 3 : (f & 4) != 0 ? 2 : (f & 1) != 0 ? 1 : 0;
      record.entries.push_back(at);
      record.points.push_back(point);
      record.cutKinds.push_back(cut);
      record.neighbourOffsets.push_back({0, 0});
      if (cut != 0)
      {
        record.entries.push_back(at);
        record.points.push_back(point);
        // The other half of the square, paired with the cut above: 4 with 1, and 2 with 3. Flag 2
        // gives kind 4 first, then kind 1, which lies on the left, hence the step of -1.
        record.cutKinds.push_back((f & 2) != 0 ? 1 : (f & 4) != 0 ? 3 : (f & 8) != 0 ? 2 : 4);
        record.neighbourOffsets.push_back({(f & 2) != 0 || (f & 4) != 0 ? -1 : 1, 0});
      }
      AddShoreWaves(at, quad);
      // Growth of the list tells that this very pixel has a beach, which makes the province
      // coastal.
      const size_t before = beaches.items.size();
      AppendBeachItems(beaches, at.x, at.y, id, 0, 0, width, height, water);
      if (beaches.items.size() > before)
        provinceTemplate->SetCoastalFlags();
    }
    // Moves points from the province's centre to the quad's: pixel 5 of a province at 1030, in a
    // quad centred on 1000, lands at 5 + 30 = 35.
    record.offset = {static_cast<float>(ox - cx), static_cast<float>(oy - cy)};
    record.id = id;
  }
  meshes.ranges.push_back(static_cast<int32_t>(meshes.indices.size()));

  for (const SProvinceTextureRecord& record : records)
    BuildBorderCorners(record, meshes.cornerVertices, meshes.cornerIndices);
  const SWeldResult welded = WeldBorderCorners(meshes.cornerVertices, meshes.cornerIndices);
  m_WeldedCornerVertices += welded.verticesRemoved;
  m_DroppedCornerTriangles += welded.trianglesRemoved;
  // Welding may remove the last triangle; the vertices left are then of no use.
  if (meshes.cornerIndices.empty())
    meshes.cornerVertices.clear();

  if (beaches.vertexCount > 0)
  {
    BuildBeachMesh(beaches, static_cast<float>(cx), static_cast<float>(cy),
                   [this](int32_t x, int32_t y) { return m_Map->GetProvinceIdAt(x, y); }, m_BeachExponents,
                   meshes.beachVertices, meshes.beachIndices);
    m_LargestBeachVertexCount = std::max(m_LargestBeachVertexCount, beaches.vertexCount);
  }
  PrepareQuadTexture(quad, records, GetQuadTextureFolder(m_Map->GetCacheFolder()));
}

// Takes over a quad's finished blocks. The index must be valid, as it is not checked here. Ranges
// and shore waves are set even without a device; only the mesh buffers need one.
void CProvinceManager::LoadQuadBuffers(int32_t quad, const SQuadBuffers& buffers)
{
  CTerrainQuad& terrainQuad = m_Quads[static_cast<size_t>(quad)];
  terrainQuad.ProvinceIndexRanges = buffers.ranges;
  if (m_BeachManager != nullptr)
  {
    // A rebuild found the waves already: the block's are the same ones.
    m_BeachManager->ClearShoreWaves(quad);
    for (const SShoreWave& wave : buffers.waves)
      m_BeachManager->AddShoreWave(quad, wave);
  }
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  auto fill = [device](CPrimitivesContainer& container, const void* data, size_t count, int32_t stride)
  {
    // Released before the count is tested, so a block without data empties the container instead
    // of keeping the former mesh.
    container.Release();
    if (count == 0 || !container.CreateVertices(device, static_cast<int32_t>(count), stride, 0))
      return;
    if (void* to = container.LockVertices())
    {
      std::memcpy(to, data, count * static_cast<size_t>(stride));
      container.UnlockVertices();
    }
  };
  auto fillIndices = [device](CPrimitivesContainer& container, const std::vector<uint16_t>& indices)
  {
    // Does not release the container: the caller must have done so, or an empty list would leave
    // the old indices.
    if (indices.empty() || !container.CreateIndices(device, static_cast<int32_t>(indices.size()), true))
      return;
    if (void* to = container.LockIndices())
    {
      std::memcpy(to, indices.data(), indices.size() * sizeof(uint16_t));
      container.UnlockIndices();
    }
  };
  std::array<CPrimitivesContainer, 5>& containers = terrainQuad.Meshes;
  fill(containers[1], buffers.vertices.data(), buffers.vertices.size(), static_cast<int32_t>(sizeof(SQuadVertex)));
  containers[0].Release();
  fillIndices(containers[0], buffers.indices);
  // Corner vertices and indices share container 2, so the vertices go first: fill releases the
  // container. Province and beach meshes keep theirs in separate containers, whose index halves
  // are released by hand.
  fill(containers[2], buffers.corners.data(), buffers.corners.size(),
       static_cast<int32_t>(sizeof(SPackedBorderCornerVertex)));
  fillIndices(containers[2], buffers.cornerIndices);
  fill(containers[3], buffers.beachVertices.data(), buffers.beachVertices.size(),
       static_cast<int32_t>(sizeof(SBeachVertex)));
  containers[4].Release();
  fillIndices(containers[4], buffers.beachIndices);
}
