// The border corners: the squares of a province's border pixels with their slots and codes, the weld, and the
// packed form of the quad cache.
#include "graphics/bordercorners.h"

#include "graphics/provincemanager.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "source/graphics/samplemap.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A square of four corners at (x, y) with the packed value, as the border-corner step lays it out.
void Square(std::vector<SBorderCornerVertex>& vertices, std::vector<uint16_t>& indices, float x, float y,
            uint32_t packed, int cutKind = 0)
{
  const uint16_t t = static_cast<uint16_t>(vertices.size());
  SBorderCornerVertex corners[4] = {{x - 0.5f, y - 0.5f, 1, 0, packed, 0, 1},
                                    {x - 0.5f, y + 0.5f, 1, 0, packed, 0, 0},
                                    {x + 0.5f, y + 0.5f, 1, 0, packed, 1, 0},
                                    {x + 0.5f, y - 0.5f, 1, 0, packed, 1, 1}};
  if (cutKind == 2)
  {
    corners[1] = corners[2];
    corners[2] = corners[3];
  }
  for (const SBorderCornerVertex& corner : corners)
    vertices.push_back(corner);
  for (const int index : {0, 1, 2, 2, 3, 0})
    indices.push_back(static_cast<uint16_t>(t + index));
}

class BorderCornersTest : public SampleMapTest
{
};
} // namespace

TEST(BorderCornerWeldTest, EqualCornersBecomeOneAndEmptyOnesGo)
{
  struct SCase
  {
    const char* name;
    uint32_t first, second;
    float secondX;
    int cutKind;
    size_t vertices, triangles;
  };
  // Side by side, the shared edge's corners differ in their corner flags and stay apart.
  const SCase cases[] = {
      {"two squares side by side keep their corners", 0x000000C0u, 0x000000C0u, 11.0f, 0, 8, 4},
      {"a square given twice is one", 0x000000C0u, 0x000000C0u, 10.0f, 0, 4, 4},
      {"the same square with other codes is another", 0x000000C0u, 0x0C000000u, 10.0f, 0, 8, 4},
      {"a square without codes goes", 0x000000C0u, 0x00020100u, 11.0f, 0, 4, 2},
      {"a cut square is one triangle", 0x000000C0u, 0x000000C0u, 11.0f, 2, 7, 3},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<SBorderCornerVertex> vertices;
    std::vector<uint16_t> indices;
    Square(vertices, indices, 10.0f, 10.0f, c.first);
    Square(vertices, indices, c.secondX, 10.0f, c.second, c.cutKind);
    const SWeldResult result = WeldBorderCorners(vertices, indices);
    EXPECT_EQ(vertices.size(), c.vertices);
    EXPECT_EQ(indices.size(), 3 * c.triangles);
    EXPECT_EQ(result.verticesRemoved, static_cast<int32_t>(8 - c.vertices));
    EXPECT_EQ(result.trianglesRemoved, static_cast<int32_t>(4 - c.triangles));
    for (const uint16_t index : indices)
      EXPECT_LT(index, vertices.size());
  }
}

TEST(BorderCornerWeldTest, PackingFoldsTheCornerIntoThePosition)
{
  const SPackedBorderCornerVertex left = PackBorderCornerVertex({-3.0f, 7.0f, 5, 1, 0x11223344u, 0.0f, 1.0f});
  EXPECT_EQ(left.x, -1003);
  EXPECT_EQ(left.y, 1006);
  EXPECT_EQ(left.u, 5);
  EXPECT_EQ(left.v, 1);
  EXPECT_EQ(left.packed, 0x11223344u);
  const SPackedBorderCornerVertex right = PackBorderCornerVertex({4.0f, -2.0f, 0, 0, 0, 1.0f, 0.0f});
  EXPECT_EQ(right.x, 1003);
  EXPECT_EQ(right.y, -1002);
}

// A pixel against the sea alone is no border pixel; one against another land province gets its neighbour's
// slot; one where three land provinces meet is a corner, its index its place in the province's list (up to 7).
TEST_F(BorderCornersTest, BorderPixelsGetTheSlotsOfTheirNeighboursAndCorners)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  auto build = [&manager](CPoint<int32_t> pixel, CPoint<int32_t> step)
  {
    SProvinceTextureRecord record;
    record.offset = {-20.0f, -30.0f};
    record.entries = {pixel};
    record.points = {{1.0f, 2.0f}};
    record.cutKinds = {0};
    record.neighbourOffsets = {step};
    std::vector<SBorderCornerVertex> vertices;
    std::vector<uint16_t> indices;
    manager.BuildBorderCorners(record, vertices, indices);
    return vertices;
  };

  // Westmark beside the ocean.
  EXPECT_TRUE(build({8, 12}, {0, 0}).empty());

  // Amberton below Highmoor, the neighbour looked for above.
  const std::vector<SBorderCornerVertex> amberton = build({32, 24}, {0, -1});
  ASSERT_EQ(amberton.size(), 4u);
  EXPECT_EQ(amberton[0].u, 3 * 14 + map->GetTemplate(3)->FindAdjacency(2));
  EXPECT_EQ(amberton[0].v, 0);
  // Highmoor's id in the red byte; no border codes without the border cells.
  EXPECT_EQ(amberton[0].packed, 0x00020000u);
  const float corners[4][4] = {{-19.5f, -28.5f, 0, 1}, {-19.5f, -27.5f, 0, 0}, {-18.5f, -27.5f, 1, 0},
                               {-18.5f, -28.5f, 1, 1}};
  for (int k = 0; k < 4; ++k)
  {
    EXPECT_FLOAT_EQ(amberton[k].x, corners[k][0]);
    EXPECT_FLOAT_EQ(amberton[k].y, corners[k][1]);
    EXPECT_EQ(amberton[k].cornerU, corners[k][2]);
    EXPECT_EQ(amberton[k].cornerV, corners[k][3]);
  }

  // Dunmere's pixel with Eastgate above and Greywall to the right.
  const int32_t adjacencies = map->GetTemplate(9)->GetAdjacencyCount();
  struct SCase
  {
    size_t listed;
    int32_t index;
    bool logged;
  };
  for (const SCase& c : {SCase{0, 0, false}, SCase{1, 1, false}, SCase{7, 7, true}, SCase{8, 7, true}})
  {
    SCOPED_TRACE(c.listed);
    manager.GetCornerLists().assign(static_cast<size_t>(map->GetProvinceCount()), {});
    for (size_t k = 0; k < c.listed; ++k)
      manager.GetCornerLists()[9].push_back({100 + static_cast<int32_t>(k), 60});
    RecordingLog log({LOG_ERROR});
    const std::vector<SBorderCornerVertex> dunmere = build({87, 32}, {0, 0});
    ASSERT_EQ(dunmere.size(), 4u);
    EXPECT_EQ(dunmere[0].u, std::min(9 * 14 + c.index + adjacencies, 9 * 14 + 13));
    EXPECT_EQ(manager.GetCornerLists()[9].size(), c.listed + 1);
    EXPECT_EQ(manager.GetCornerLists()[9].back(), (CPoint<int32_t>{87, 32}));
    EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u);
    // Found again, the pixel keeps its place.
    EXPECT_EQ(build({87, 32}, {0, 0})[0].u, dunmere[0].u);
    EXPECT_EQ(manager.GetCornerLists()[9].size(), c.listed + 1);
  }
}
