#include "core/integersqrt.h"
#include "ingame/ingameidler.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "scene/renderview.h"
#include "source/map/generatedworld.h"
#include "source/map/maptestaccess.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

namespace
{
TEST(GeometryTest, NavalTablePositionsRunRowByRowOverTheUpperTriangle)
{
  const int32_t expected[3][3] = {{0, 1, 2}, {1, 3, 4}, {2, 4, 5}};
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j)
      EXPECT_EQ(CMap::GetNavalDistanceIndex(i, j, 3), expected[i][j]) << i << "," << j;
  EXPECT_EQ(CMap::GetNavalDistanceIndex(9, 9, 10), 54) << "the last of 55 entries";
  // Among 65,536 indices the products and the last positions leave the 32-bit range.
  EXPECT_EQ(CMap::GetNavalDistanceIndex(60001, 60000, 65536), int64_t{60000} * 65536 - int64_t{60000} * 59999 / 2 + 1)
      << "the second entry of row 60,000, after the rows 0 to 59,999 of 65,536 down to 5,537 entries";
  EXPECT_EQ(CMap::GetNavalDistanceIndex(65535, 65535, 65536), int64_t{65536} * 65537 / 2 - 1) << "the last entry";
}

TEST(GeometryTest, DistancesWrapAroundTheSideEdges)
{
  CMap map;
  // Single pixels: 1 at x 2 and 2 at x W - 3 on a map 20 wide; 3 and 4 three across and four down.
  std::vector<std::string> rows(6, std::string(20, '0'));
  rows[2][2] = '1';
  rows[2][17] = '2';
  rows[1][5] = '3';
  rows[5][8] = '4';
  MapTestAccess::Build(map, 5, {}, rows);
  MapTestAccess::CalculateCenters(map);
  EXPECT_EQ(map.GetProvinceDistanceSquared(1, 2), 400);
  EXPECT_EQ(map.GetProvinceDistance(1, 2), 20) << "five pixels across the seam";
  EXPECT_EQ(map.GetProvinceDistanceSquared(3, 4), 400);
  EXPECT_EQ(map.GetProvinceDistance(4, 3), 20);
  EXPECT_EQ(map.GetProvinceDistance(3, 3), 0);
  EXPECT_EQ(map.GetProvinceDistance(1, 3), IntegerSqrt(16 * (9 + 1)));
}

// The distances read a copy of the centres; a centre computed after the copy must be the one they measure, and a
// map made anew must not answer from the centres of the one before.
TEST(GeometryTest, DistancesFollowCentresComputedAfterTheyWereKept)
{
  CMap map;
  std::vector<std::string> rows(6, std::string(20, '0'));
  rows[1][2] = '1';
  rows[1][6] = '2';
  MapTestAccess::Build(map, 3, {}, rows);
  MapTestAccess::CalculateCenters(map);
  ASSERT_EQ(map.GetProvinceDistance(1, 2), 16);

  struct SCase
  {
    const char* what;
    int32_t box[4];
    int32_t distance;
  };
  const SCase cases[] = {
      {"moved three pixels down", {6, 4, 1, 1}, IntegerSqrt(16 * (16 + 9))},
      {"moved onto the other", {2, 1, 1, 1}, 0},
      {"moved back", {6, 1, 1, 1}, 16},
  };
  for (const SCase& c : cases)
  {
    CProvinceTemplate& second = *map.GetTemplate(2);
    second.SetPixelExtent(1, c.box);
    second.CalculateCenter();
    EXPECT_EQ(map.GetProvinceDistance(1, 2), c.distance) << c.what;
    EXPECT_EQ(map.GetProvinceDistance(2, 1), c.distance) << c.what;
    EXPECT_EQ(map.GetProvinceDistanceSquared(1, 2), c.distance * c.distance) << c.what;
    map.KeepCentres();
    EXPECT_EQ(map.GetProvinceDistance(1, 2), c.distance) << c.what << ", kept";
  }
  for (const int32_t outside : {-1, 3, 1000})
  {
    EXPECT_EQ(map.GetProvinceDistance(1, outside), 0) << outside;
    EXPECT_EQ(map.GetProvinceDistanceSquared(outside, 1), 0) << outside;
  }

  // Made anew: every template starts at the origin until its centre is computed.
  rows.assign(6, std::string(20, '0'));
  rows[2][3] = '1';
  rows[5][3] = '2';
  MapTestAccess::Build(map, 3, {}, rows);
  EXPECT_EQ(map.GetProvinceDistance(1, 2), 0);
  MapTestAccess::CalculateCenters(map);
  EXPECT_EQ(map.GetProvinceDistance(1, 2), 12);
}

// Sea zones 3, 4 and 5 in a row, 6 cut off; 1 a port on zone 3, 2 land without a port. An empty column
// keeps 5 from meeting 1 and 2 across the side edges.
class NavalDistanceTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    MapTestAccess::Build(m_Map, 7, {3, 4, 5, 6},
                         {"11133344445550", "22233344445550", "00000000000000", "66600000000000"});
    m_Map.ComputeAdjacencies();
    MapTestAccess::CalculateCenters(m_Map);
    m_Map.GetTemplate(1)->SetLinkedProvinceId(3);
    m_Map.GetTemplate(1)->SetSeaIndex(0);
    m_Map.GetTemplate(3)->SetSeaIndex(1);
    m_Map.GetTemplate(4)->SetSeaIndex(2);
    m_Map.GetTemplate(5)->SetSeaIndex(3);
    m_Map.GetTemplate(6)->SetSeaIndex(4);
    MapTestAccess::SetSeaIndexCount(m_Map, 5);
    m_Map.ComputeNavalDistances();
  }

  int32_t Naval(int32_t from, int32_t to) const { return m_Map.GetNavalDistance(from, to).GetRaw(); }

  CMap m_Map;
};

TEST_F(NavalDistanceTest, RoutesRunThroughSeaZonesAndPortsStandForTheirZone)
{
  EXPECT_EQ(m_Map.GetNavalDistanceTable().size(), 15u);
  // Centres: 3 at (4, 1), 4 at (8, 1), 5 at (11, 1): steps of 16 and 12 quarter pixels.
  EXPECT_EQ(Naval(3, 4), 16000);
  EXPECT_EQ(Naval(4, 3), 16000);
  EXPECT_EQ(Naval(3, 5), 28000);
  EXPECT_EQ(Naval(5, 3), 28000);
  // The port 1 has a row of its own: the route leaves from its centre (1, 1) next to zone 3.
  EXPECT_EQ(Naval(1, 3), 12000);
  EXPECT_EQ(Naval(1, 5), 40000);
  EXPECT_EQ(Naval(3, 3), 0);
  EXPECT_EQ(Naval(1, 1), 0);
  EXPECT_EQ(Naval(3, 6), 0) << "no sea route";
  EXPECT_EQ(Naval(2, 4), 0) << "land without a port";
  EXPECT_EQ(Naval(4, 2), 0);
  EXPECT_EQ(Naval(99, 4), 0);
}

// The table as a first-in, first-out search that relaxes every route until nothing improves makes it.
std::vector<uint16_t> RelaxedNavalTable(const CMap& map)
{
  const int32_t n = map.GetSeaIndexCount();
  std::vector<uint16_t> table(static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2, 0);
  std::vector<float> tentative(static_cast<size_t>(n));
  std::deque<const CProvinceTemplate*> queue;
  for (int32_t id = 0; id < map.GetProvinceCount(); ++id)
  {
    const int32_t source = map.GetTemplate(id)->GetSeaIndex();
    if (source < 0)
      continue;
    std::fill(tentative.begin(), tentative.end(), 9999999.0f);
    tentative[static_cast<size_t>(source)] = 0.0f;
    queue.push_back(map.GetTemplate(id));
    while (!queue.empty())
    {
      const CProvinceTemplate* p = queue.front();
      queue.pop_front();
      const float d = tentative[static_cast<size_t>(p->GetSeaIndex())];
      for (const CAdjacency& adjacency : p->GetAdjacencies())
      {
        const CProvinceTemplate* q = map.GetTemplate(adjacency.neighbour);
        const int32_t g = q->GetSeaIndex();
        if (g < 0)
          continue;
        const float x = d + static_cast<float>(map.GetProvinceDistance(p->GetId(), q->GetId()));
        if (x < tentative[static_cast<size_t>(g)])
        {
          tentative[static_cast<size_t>(g)] = x;
          table[static_cast<size_t>(CMap::GetNavalDistanceIndex(source, g, n))] =
              static_cast<uint16_t>(std::min(x, 65535.0f));
          queue.push_back(q);
        }
      }
    }
  }
  return table;
}

TEST(NavalDistanceSearchTest, TheTableEqualsTheOneOfARelaxingSearch)
{
  // 35 sea zones on a grid of uneven cells, two of them cut off by land, and a port.
  uint32_t state = 7;
  auto next = [&state](uint32_t range)
  {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % range;
  };
  std::vector<int32_t> widths(7);
  std::vector<int32_t> heights(5);
  for (int32_t& w : widths)
    w = 1 + static_cast<int32_t>(next(5));
  for (int32_t& h : heights)
    h = 1 + static_cast<int32_t>(next(4));
  std::vector<std::string> rows;
  for (int32_t r = 0; r < 5; ++r)
    for (int32_t line = 0; line < heights[static_cast<size_t>(r)]; ++line)
    {
      std::string row;
      for (int32_t c = 0; c < 7; ++c)
      {
        const int32_t id = 1 + r * 7 + c;
        row += std::string(static_cast<size_t>(widths[static_cast<size_t>(c)]),
                           static_cast<char>(id < 10 ? '0' + id : 'a' + id - 10));
      }
      rows.push_back(row);
    }
  std::vector<int32_t> seas;
  for (int32_t id = 2; id <= 35; ++id)
    seas.push_back(id);
  CMap map;
  MapTestAccess::Build(map, 36, seas, rows);
  map.ComputeAdjacencies();
  MapTestAccess::CalculateCenters(map);
  int32_t index = 0;
  map.GetTemplate(1)->SetSeaIndex(index++);
  for (const int32_t id : seas)
    map.GetTemplate(id)->SetSeaIndex(index++);
  MapTestAccess::SetSeaIndexCount(map, index);
  map.ComputeNavalDistances();
  EXPECT_EQ(map.GetNavalDistanceTable(), RelaxedNavalTable(map));
  int32_t filled = 0;
  for (const uint16_t entry : map.GetNavalDistanceTable())
    filled += entry != 0;
  EXPECT_GT(filled, 500);
}

TEST(NavalDistanceLimitTest, LongRoutesSaturateInsteadOfWrapping)
{
  CMap map;
  // Two sea zones 20,000 pixels wide side by side: their centres are 20,000 pixels (80,000 units) apart.
  const std::string row = std::string(20000, '1') + std::string(20000, '2');
  MapTestAccess::Build(map, 3, {1, 2}, {row, row});
  map.ComputeAdjacencies();
  MapTestAccess::CalculateCenters(map);
  map.GetTemplate(1)->SetSeaIndex(0);
  map.GetTemplate(2)->SetSeaIndex(1);
  MapTestAccess::SetSeaIndexCount(map, 2);
  map.ComputeNavalDistances();
  EXPECT_EQ(map.GetNavalDistance(1, 2).GetRaw(), 65535000);
}

// A positions file may number more sea zones than a table can be held for: the map refuses the table with
// an error line rather than allocating gigabytes, and every naval distance is then 0.
TEST(NavalDistanceLimitTest, ATableBeyondTheBoundIsRefused)
{
  CMap map;
  MapTestAccess::Build(map, 4, {1, 2, 3}, {"00000", "01230"});
  map.ComputeAdjacencies();
  MapTestAccess::CalculateCenters(map);
  for (int32_t id = 1; id <= 3; ++id)
    map.GetTemplate(id)->SetSeaIndex(id - 1);
  MapTestAccess::SetSeaIndexCount(map, 3);
  map.ComputeNavalDistances();
  ASSERT_NE(map.GetNavalDistance(1, 3).GetRaw(), 0);

  // 11,585 indices need 67,111,905 entries, one row more than the bound allows.
  RecordingLog log;
  MapTestAccess::SetSeaIndexCount(map, 11585);
  map.ComputeNavalDistances();
  EXPECT_EQ(log.TrimmedTexts(),
            std::vector<std::string>{"The naval-distance table of 11585 sea indices would hold 67111905 entries, more "
                                     "than 67108864; there are no naval distances."});
  EXPECT_TRUE(map.GetNavalDistanceTable().empty());
  EXPECT_EQ(map.GetNavalDistance(1, 3).GetRaw(), 0);
}

TEST(ScreenToMapTest, ThroughTheCameraOntoTheMapPlane)
{
  CMap map;
  MapTestAccess::Build(map, 3, {2}, {std::string(32, '1') + std::string(32, '2'), std::string(64, '2')});
  EXPECT_EQ(map.ScreenToMapPixel(30.0f, 40.0f), (CPoint<int32_t>(0, 0))) << "no in-game controller";

  // An orthographic view from height 10 straight down, up along +z, seeing world x and z from 0 to 100 on a
  // 100 × 100 viewport.
  CRenderView view({50.0f, 10.0f, 50.0f}, {50.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 1.0f}, true, 100.0f, 100.0f, 1.0f, 20.0f,
                   true, 0, 100u << 16 | 100u);
  CInGameIdler idler;
  map.SetIdler(&idler);
  EXPECT_EQ(map.ScreenToMapPixel(30.0f, 40.0f), (CPoint<int32_t>(0, 0))) << "a controller without a camera";
  idler.SetRenderView(&view);

  // Screen (x, y) lies over world (x, 0, 100 - y); the map wraps both ways once.
  const Vector3 point = map.ScreenToMapPoint(30.5f, 99.25f);
  EXPECT_NEAR(point.x, 30.5f, 1e-3f);
  EXPECT_EQ(point.y, 0.0f);
  EXPECT_NEAR(point.z, 0.75f, 1e-3f);
  EXPECT_EQ(map.ScreenToMapPixel(30.5f, 99.25f), (CPoint<int32_t>(30, 0)));
  EXPECT_EQ(map.ScreenToMapPixel(70.5f, 98.5f), (CPoint<int32_t>(6, 1))) << "x 70 on a map 64 wide";
  idler.SetMapScrollOffset({-40.0f, 0.0f});
  EXPECT_EQ(map.ScreenToMapPixel(30.5f, 99.5f), (CPoint<int32_t>(55, 0))) << "x -9.5 truncates to -9 and wraps";
  idler.SetMapScrollOffset({0.0f, -100.0f});
  EXPECT_EQ(map.ScreenToMapPixel(30.5f, 50.0f), (CPoint<int32_t>(0, 0))) << "y -50 stays negative after a wrap";

  // Through a perspective view the viewport's centre lies over the point looked at.
  CRenderView perspective({20.0f, 30.0f, -20.0f}, {20.0f, 0.0f, 1.5f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.0f, 1.0f,
                          500.0f, true, 10u << 16 | 10u, 100u << 16 | 100u);
  idler.SetRenderView(&perspective);
  idler.SetMapScrollOffset({0.0f, 0.0f});
  const Vector3 centre = map.ScreenToMapPoint(60.0f, 60.0f);
  EXPECT_NEAR(centre.x, 20.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 1.5f, 1e-3f);
  map.SetIdler(nullptr);
}

TEST(SurfaceHeightTest, LandIsRaisedAboveTheSea)
{
  CMap map;
  MapTestAccess::Build(map, 3, {2}, {"1120", "1122"});
  EXPECT_EQ(map.GetSurfaceHeight(0, 0), 0.02f);
  EXPECT_EQ(map.GetSurfaceHeight(2, 1), 0.0f);
  EXPECT_EQ(map.GetSurfaceHeight(3.9f, 0.5f), 0.02f) << "no province reads the template of id 0, land";
  EXPECT_EQ(map.GetSurfaceHeight(2.5f, 0.9f), 0.0f);
}
} // namespace

// The searches of a generated world's sea zones and ports run in parallel; the table is the one they make one
// after the other.
TEST_F(GeneratedWorldTest, ParallelNavalSearchesGiveTheTableOfTheSearchesInOrder)
{
  MountWorld(5);
  CMap* map = LoadWorld();
  ASSERT_NE(map, nullptr);
  const std::vector<uint16_t> parallel = map->GetNavalDistanceTable();
  ASSERT_GT(map->GetSeaIndexCount(), 50);
  EXPECT_GT(std::count_if(parallel.begin(), parallel.end(), [](uint16_t entry) { return entry != 0; }),
            static_cast<std::ptrdiff_t>(parallel.size() / 2));
  MapTestAccess::SearchNavalDistancesInOrder(*map);
  EXPECT_TRUE(parallel == map->GetNavalDistanceTable());
}

// The pixel table is made in bands of rows in parallel: every province's pixel count and box are those of one
// walk over the ids row by row.
TEST_F(GeneratedWorldTest, PixelCountsAndBoxesInBandsAreThoseOfOneWalk)
{
  MountWorld(5);
  const CMap* map = LoadWorld();
  ASSERT_NE(map, nullptr);
  const int32_t count = map->GetProvinceCount();
  std::vector<int32_t> pixels(static_cast<size_t>(count), 0);
  std::vector<std::array<int32_t, 4>> boxes(static_cast<size_t>(count));
  for (int32_t y = 0; y < map->GetHeight(); ++y)
    for (int32_t x = 0; x < map->GetWidth(); ++x)
    {
      const int32_t id = map->GetProvinceIdAt(x, y);
      if (id <= 0 || id >= count)
        continue;
      std::array<int32_t, 4>& box = boxes[static_cast<size_t>(id)];
      if (pixels[static_cast<size_t>(id)]++ == 0)
        box = {x, y, x, y};
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
  ASSERT_GT(count, 300);
  for (int32_t id = 1; id < count; ++id)
  {
    const CProvinceTemplate& provinceTemplate = *map->GetTemplate(id);
    ASSERT_EQ(provinceTemplate.GetPixelCount(), pixels[static_cast<size_t>(id)]) << "province " << id;
    if (pixels[static_cast<size_t>(id)] == 0)
      continue;
    const int32_t* box = provinceTemplate.GetBoundingBox();
    const std::array<int32_t, 4>& walked = boxes[static_cast<size_t>(id)];
    EXPECT_EQ((std::array<int32_t, 4>{box[0], box[1], box[0] + box[2] - 1, box[1] + box[3] - 1}), walked)
        << "province " << id;
  }
}
