// The meshes of the sample world's quads: each land province's pixel-run mesh covers its pixels, sea provinces
// have none, and the quads get their border corners and beaches.
#include "graphics/provincemanager.h"

#include "graphics/beachmanager.h"
#include "graphics/pixelrunmesh.h"
#include "map/map.h"
#include "map/mapcache.h"
#include "map/provincetemplate.h"
#include "source/graphics/samplemap.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
// Loads the sample world, lets a province manager create it, then checks the quads by what can be
// measured from outside: triangle areas, index counts, strides and the presence of textures. A
// quad's index ranges tie entries to triangles, since entry p owns the indices from ranges[p] up
// to ranges[p + 1]. Each test builds its own manager, and CreateWorld runs before quads, corner
// lists or beaches are read.
class ProvinceMeshesTest : public SampleMapTest
{
};
} // namespace

TEST_F(ProvinceMeshesTest, EachLandProvincesMeshCoversItsPixels)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  manager.CreateWorld(nullptr);
  std::set<int32_t> seen;
  for (int32_t k = 0; k < manager.GetQuadCount(); ++k)
  {
    SQuadMeshes meshes;
    manager.BuildQuad(k, meshes);
    const std::vector<CProvinceGraphics*>& entries = manager.GetQuad(k).Entries;
    if (entries.empty())
      continue;
    // One bound more than entries, as each inner bound ends one province and starts the next. The
    // loop reads ranges[p + 1], so a wrong size has to stop the test here.
    ASSERT_EQ(meshes.ranges.size(), entries.size() + 1) << k;
    EXPECT_EQ(manager.GetQuad(k).ProvinceIndexRanges, meshes.ranges) << k;
    EXPECT_EQ(meshes.values.size(), meshes.points.size());
    for (size_t p = 0; p < entries.size(); ++p)
    {
      const CProvinceTemplate* provinceTemplate = entries[p]->GetTemplate();
      const int32_t id = provinceTemplate->GetId();
      seen.insert(id);
      SCOPED_TRACE(id);
      const int32_t first = meshes.ranges[p];
      const int32_t end = meshes.ranges[p + 1];
      if (!provinceTemplate->IsLand())
      {
        // A sea keeps its place with an empty span, so the positions of later entries don't shift.
        EXPECT_EQ(first, end);
        continue;
      }
      auto area = [](const std::vector<CPoint<int32_t>>& points, const std::vector<uint16_t>& indices, int32_t from,
                     int32_t to)
      {
        // Half the cross product of two edges is a triangle's area: (0,0), (1,0), (0,1) gives 0.5,
        // so a pixel of two triangles adds 1. The absolute value keeps opposite windings from
        // cancelling out.
        double sum = 0.0;
        for (int32_t i = from; i + 2 < to; i += 3)
        {
          const CPoint<int32_t>& a = points[indices[static_cast<size_t>(i)]];
          const CPoint<int32_t>& b = points[indices[static_cast<size_t>(i) + 1]];
          const CPoint<int32_t>& c = points[indices[static_cast<size_t>(i) + 2]];
          sum += std::fabs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) / 2.0;
        }
        return sum;
      };
      const std::vector<CPoint<int32_t>>& pixels = provinceTemplate->GetPixels();
      // The id sits on the vertex, so provinces side by side can't share one.
      for (int32_t i = first; i < end; ++i)
        ASSERT_EQ(meshes.values[meshes.indices[static_cast<size_t>(i)]], id);
      // Without slopes the blocks cover the pixels exactly.
      std::vector<CPoint<int32_t>> plainPoints;
      std::vector<uint16_t> plainIndices;
      std::vector<int32_t> plainIds;
      BuildPixelRunMesh(pixels, id, {0, 0}, SEdgeFlagImage{}, {0, 0}, plainPoints, plainIndices, plainIds);
      EXPECT_EQ(area(plainPoints, plainIndices, 0, static_cast<int32_t>(plainIndices.size())),
                static_cast<double>(pixels.size()));
      // Along the map's diagonal cuts a block's end gains or loses half a pixel.
      int32_t cuts = 0;
      const std::vector<uint8_t>& grid = map->GetMapCache()->GetGrid();
      for (const CPoint<int32_t>& pixel : pixels)
      {
        // Pixels are relative to the province's centre, the grid goes by map position in rows one
        // longer than the map's width. With width 128, x 84 and y 20 give 20 * 129 + 84 = 2664.
        const int32_t x = pixel.x + provinceTemplate->GetCenterX();
        const int32_t y = pixel.y + provinceTemplate->GetCenterY();
        // One cell may count for several pixels, which only widens the allowance: 4 cuts permit a
        // difference of 2 pixels.
        for (const int32_t dx : {-1, 0, 1})
          if ((grid[static_cast<size_t>(y * (map->GetWidth() + 1) + x + dx)] & 0x0F) != 0)
            ++cuts;
      }
      EXPECT_LE(std::fabs(area(meshes.points, meshes.indices, first, end) - static_cast<double>(pixels.size())),
                0.5 * cuts);
      // Fewer triangles than two a pixel.
      EXPECT_LT(end - first, static_cast<int32_t>(6 * provinceTemplate->GetPixels().size()));
    }
  }
  EXPECT_EQ(static_cast<int32_t>(seen.size()), map->GetProvinceCount() - 1) << "every province in one quad";
}

TEST_F(ProvinceMeshesTest, QuadsGetBorderCornersBeachesAndCoastalFlags)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  manager.CreateWorld(nullptr);
  // Summed over the quads, because a single quad may rightly have no corner or beach.
  int32_t cornerIndices = 0;
  int32_t beachIndices = 0;
  for (int32_t k = 0; k < manager.GetQuadCount(); ++k)
  {
    const CTerrainQuad& quad = manager.GetQuad(k);
    cornerIndices += quad.Meshes[2].GetIndexCount();
    beachIndices += quad.Meshes[4].GetIndexCount();
    // A quad without this mesh has no buffer and must then report stride 0.
    EXPECT_EQ(quad.Meshes[1].GetStride(), quad.Meshes[1].GetVertexBuffer() != nullptr ? 8 : 0);
  }
  EXPECT_GT(cornerIndices, 0);
  EXPECT_GT(beachIndices, 0);
  // Millford touches the Middle Sea, Westmark the ocean; Highmoor no water.
  EXPECT_TRUE(map->GetTemplate(5)->IsCoastal());
  // The water side carries a flag of its own; 11 is a sea.
  EXPECT_TRUE(map->GetTemplate(11)->IsCoastalSea());
  // Dunmere's corner with Eastgate and Greywall is in its list.
  const std::vector<CPoint<int32_t>>& dunmere = manager.GetCornerLists()[9];
  EXPECT_NE(std::find(dunmere.begin(), dunmere.end(), CPoint<int32_t>{87, 32}), dunmere.end());
  EXPECT_GT(manager.GetBeachManager()->GetBeachRecords(1).size(), 0u);
}

// A real reset of the device with a built world: nothing of the map holds the device back, the quads keep their
// meshes and take their textures again from their files.
TEST_F(ProvinceMeshesTest, ADeviceResetKeepsTheQuadsMeshesAndBringsBackTheirTextures)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  manager.CreateWorld(nullptr);
  // Holds the manager by reference, so a second call reads the state after the reset. The sixth
  // number is 1 or 0 for the texture.
  auto counts = [&manager]
  {
    std::vector<std::array<int32_t, 6>> all;
    for (int32_t k = 0; k < manager.GetQuadCount(); ++k)
    {
      const CTerrainQuad& quad = manager.GetQuad(k);
      all.push_back({quad.Meshes[0].GetIndexCount(), quad.Meshes[1].GetVertexCount(), quad.Meshes[2].GetIndexCount(),
                     quad.Meshes[3].GetVertexCount(), quad.Meshes[4].GetIndexCount(), quad.Texture != nullptr});
    }
    return all;
  };
  const std::vector<std::array<int32_t, 6>> before = counts();
  // Without one quad that has both vertices and a texture, comparing before with after would also
  // pass on an empty world.
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const auto& c) { return c[1] > 0 && c[5] != 0; }));
  RecordingLog log;
  m_Graphics->ResetDevice(CPoint<int32_t>(1024, 768), 60, false);
  const std::vector<std::string> lines = log.TrimmedTexts();
  // Proves the reset really ran; had it been refused, unchanged counts would mean nothing.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Reset occurred."), lines.end()) << "the device could not be reset";
  EXPECT_TRUE(m_Graphics->IsDeviceAvailable());
  EXPECT_EQ(counts(), before);
}
