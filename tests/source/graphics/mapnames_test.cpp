// Names across the land on tiny maps drawn in the test: the runs of a line through an area, which regression line
// a name follows, how a short name is spread and which entries place a name.
#include "graphics/mapnames.h"

#include "scene/bitmapfont.h"
#include "source/graphics/samplemap.h"
#include "source/map/maptestaccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class MapNamesTest : public SampleMapTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SampleMapTest::SetUp());
    m_Font.ReadDescription("gfx/fonts/kestrel_title_24.fnt");
    ASSERT_NE(m_Font.GetGlyph('A'), nullptr);
  }
  CMap& Draw(int32_t provinces, const std::vector<std::string>& rows)
  {
    m_Map = std::make_unique<CMap>();
    MapTestAccess::Build(*m_Map, provinces, {}, rows);
    return *m_Map;
  }
  SMapNameContext Context() const
  {
    SMapNameContext context;
    context.map = m_Map.get();
    return context;
  }
  // The group table with the provinces given in the group 1.
  std::vector<int32_t> Group(const std::vector<int32_t>& members) const
  {
    std::vector<int32_t> group(static_cast<size_t>(m_Map->GetProvinceCount()), -1);
    for (int32_t id : members)
      group[static_cast<size_t>(id)] = 1;
    return group;
  }

  CBitmapFont m_Font{nullptr};
};
} // namespace

// Along row 1 of a map of provinces 1 (the group) and 2: the runs of group pixels, broken by the other province and
// by points off the map; with a reference point the nearer run counts 1.4 times its length.
TEST_F(MapNamesTest, TheBestRunIsTheLongestOrTheNearestWeighted)
{
  Draw(3, {"1111111111", "1112111122", "1111111111"});
  struct SCase
  {
    const char* name;
    std::vector<CMapNamePoint> points;
    CMapNamePoint reference;
    int32_t length;
    CMapNamePoint first;
  };
  const auto row = [](int32_t from, int32_t to)
  {
    std::vector<CMapNamePoint> points;
    for (int32_t x = from; x <= to; ++x)
      points.push_back({x, 1});
    return points;
  };
  const SCase cases[] = {
      {"the longer run after the other province", row(0, 9), {-1, -1}, 4, {4, 1}},
      {"equal runs: the first stays", row(0, 6), {-1, -1}, 3, {0, 1}},
      {"points off the map before the first match are dropped", row(-3, 2), {-1, -1}, 3, {0, 1}},
      {"a point off the map breaks the run", {{0, 1}, {1, 1}, {1, -1}, {2, 1}}, {-1, -1}, 2, {0, 1}},
      {"nothing of the group", row(8, 9), {-1, -1}, 0, {8, 1}},
      {"the nearer of 3 and 4 counts 4.2", row(0, 9), {0, 1}, 3, {0, 1}},
      {"the nearer, longer one wins anyway", row(0, 9), {6, 1}, 4, {4, 1}},
  };
  const std::vector<int32_t> group = Group({1});
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<CMapNamePoint> points = c.points;
    const int32_t length = FindBestRun(*m_Map, points.data(), static_cast<int32_t>(points.size()), group, 1, false,
                                       false, c.reference.x, c.reference.y);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(points[0], c.first);
  }
}

// A name follows the line of its area's longer extent: along a wide area, across (x on y) a tall one; it is centred
// on its area, and a short name in a long, thin area is spread with blanks to fill most of it.
TEST_F(MapNamesTest, ANameLiesAlongItsAreaAndAShortOneIsSpreadAcrossIt)
{
  const std::string wideRow(60, '1');
  Draw(2, std::vector<std::string>(6, wideRow));
  const CString shortName("Ab");
  std::vector<CMapName> names;
  ASSERT_TRUE(PlaceMapName(Context(), Group({1}), 1, &m_Font, 0, {1, nullptr, 1, &shortName, false, false}, names));
  ASSERT_EQ(names.size(), 1u);
  const CMapName& wide = names[0];
  const float centre = wide.x + (wide.boxMin.x + wide.boxMax.x) * 0.5f;
  EXPECT_NEAR(centre, 30.0f, 3.0f);
  EXPECT_NEAR(wide.z + (wide.boxMin.z + wide.boxMax.z) * 0.5f, 2.5f, 2.0f);
  // Unspread, two letters half as high as the area is thick would span some 4 pixels.
  EXPECT_GT(wide.boxMax.x - wide.boxMin.x, 12.0f);
  EXPECT_LT(wide.boxMax.x - wide.boxMin.x, 0.7f * 60.0f + 2.0f);
  EXPECT_LT(wide.boxMax.z - wide.boxMin.z, 6.0f);

  std::vector<std::string> tall(60, std::string(6, '1'));
  Draw(2, tall);
  const CString name("Tall");
  ASSERT_TRUE(PlaceMapName(Context(), Group({1}), 1, &m_Font, 0, {1, nullptr, 1, &name, false, false}, names));
  EXPECT_GT(names[0].boxMax.z - names[0].boxMin.z, names[0].boxMax.x - names[0].boxMin.x) << "it runs down the area";
}

// An area without pixels, an empty name and a missing name give no name; an entry without a name leaves its group
// to a later entry, one with an empty name uses the group up; a one-letter name sits in the middle of its line.
TEST_F(MapNamesTest, OnlyEntriesWithANameOverPixelsPlaceOne)
{
  Draw(4, {"1111111122222222", "1111111122222222", "1111111122222222", "1111111122222222"});
  const CString empty;
  const CString one("X");
  const CString two("East");
  std::vector<CMapName> names;
  EXPECT_FALSE(PlaceMapName(Context(), Group({3}), 1, &m_Font, 0, {3, nullptr, 1, &one, false, false}, names));
  EXPECT_FALSE(PlaceMapName(Context(), Group({1}), 1, &m_Font, 0, {1, nullptr, 1, &empty, false, false}, names));
  EXPECT_TRUE(names.empty());

  const std::vector<CMapNameEntry> entries = {
      {1, nullptr, 7, nullptr, false, false}, {1, nullptr, 7, &one, false, false},
      {2, nullptr, 9, &empty, false, false},  {2, nullptr, 9, &two, false, false}};
  CreateMapNames(Context(), entries, &m_Font, names);
  ASSERT_EQ(names.size(), 1u) << "the second group was used up by its empty name";
  EXPECT_NEAR(names[0].x + (names[0].boxMin.x + names[0].boxMax.x) * 0.5f, 3.5f, 1.0f);
  // The first of the three lines tried, 3 pixels to the side and kept on the map, crosses the area as far as the
  // others: the letter stands on it.
  EXPECT_NEAR(names[0].z + (names[0].boxMin.z + names[0].boxMax.z) * 0.5f, 0.0f, 0.5f);

  CreateMapNames(Context(), {{1, nullptr, 7, &empty, false, false}}, &m_Font, names);
  EXPECT_TRUE(names.empty());
}
