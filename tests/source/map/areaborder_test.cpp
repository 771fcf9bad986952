/*
 * Checks how an area's provinces are grouped into coast and land borders, and how its fronts are
 * split by the country they face. Each test draws a small map, lays owners on it as rows of
 * letters and builds the areas, then reads the borders through the area of a given province. Areas
 * must be looked up again after a build, since a rebuild replaces what they held. The last test
 * leaves areas aside and takes a single border through its written and read text.
 */
#include "map/areaborder.h"

#include "log/logcategories.h"
#include "map/areas.h"
#include "map/region.h"
#include "script/keywords.h"
#include "script/persistent.h"
#include "source/map/drawnworld.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class AreaBorderTest : public DrawnAreaWorldTest
{
protected:
  // Wars are ended first, while the world the base class takes down is still there.
  void TearDown() override
  {
    EndEveryWar();
    DrawnAreaWorldTest::TearDown();
  }

  // Letters stand for provinces row by row from 1, so in "AAC" over "ACC" A holds 1, 2 and 4. A
  // test may call this twice to lay new owners over the same map.
  void Build(const std::string& layout)
  {
    Lay(layout, false);
    COwnerArea::BuildAllAreas();
  }

  // The province looks out on the sea zone.
  void Coast(int32_t province, int32_t sea) { m_Map->GetTemplate(province)->SetLinkedProvinceId(sea); }

  // Keeps the order of the borders and of the provinces within them, so a comparison with the
  // result fails on a changed order too.
  static std::vector<std::vector<int32_t>> Groups(const std::vector<std::unique_ptr<CAreaBorder>>& borders)
  {
    std::vector<std::vector<int32_t>> groups;
    for (const std::unique_ptr<CAreaBorder>& border : borders)
      groups.push_back(border->GetProvinces());
    return groups;
  }

  // Builds new sections at each call and hands them to the caller; the area's own land borders are
  // a separate list.
  std::vector<std::unique_ptr<CAreaBorder>> Fronts(int32_t province, char seenBy)
  {
    std::vector<std::unique_ptr<CAreaBorder>> fronts;
    AreaOf(province)->BuildFronts(fronts, TagOf(seenBy));
    return fronts;
  }
};

//  1  2  3   7 (north)  8 (south)
//  4  5  6
TEST_F(AreaBorderTest, CoastGroupsFollowTheSeaRegionsOfTheirSeaZones)
{
  // When noRegions is set, sameRegion is not read.
  struct SCase
  {
    const char* name;
    bool sameRegion;
    bool noRegions;
    std::vector<std::vector<int32_t>> coasts;
  };
  const SCase cases[] = {
      {"zones of one region", true, false, {{1, 2, 3}}},
      {"zones without regions", false, true, {{1, 2, 3}}},
      {"zones of different regions", false, false, {{1, 2}, {3}}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Draw(3, 2, {}, {{1, 2}, {3}});
    CRegion north("north");
    CRegion south("south");
    if (!c.noRegions)
    {
      Province(7).AddRegion(&north);
      Province(8).AddRegion(c.sameRegion ? &north : &south);
    }
    for (const int32_t id : {1, 2})
      Coast(id, 7);
    Coast(3, 8);
    Build("AAA"
          "AAA");
    const COwnerArea& area = *AreaOf(1);
    EXPECT_EQ(Groups(area.GetCoastBorders()), c.coasts);
    for (const std::unique_ptr<CAreaBorder>& coast : area.GetCoastBorders())
      EXPECT_TRUE(coast->IsSea());
    EXPECT_TRUE(area.GetLandBorders().empty()) << "no foreign land next to it";
    // Province 3 is in the last group in every case: the only group {1, 2, 3}, or {3} after {1,
    // 2}.
    EXPECT_EQ(area.FindCoastBorder(&Province(3)), area.GetCoastBorders().back().get());
    // 5 is in the lower row and has no sea linked to it, so no coast holds it.
    EXPECT_EQ(area.FindCoastBorder(&Province(5)), nullptr);
    COwnerArea::ClearAllAreas();
  }
}

//  1  2  3   7 (one sea zone)  8 (another)
//  4  5  6
// A whole rebuild over cleared areas makes its groups and neighbour records from those the clear let go: each must
// come back as a new one, whatever the game had set on it before.
TEST_F(AreaBorderTest, ARebuildOverClearedAreasMakesEveryGroupAndNeighbourAsANewOne)
{
  Draw(3, 2, {}, {{1, 2}, {3}});
  for (const int32_t id : {1, 2})
    Coast(id, 7);
  Coast(3, 8);
  // Copies plain numbers out, so the result outlives the areas it was read from. Entries 0 to 2
  // are A's land groups, coast groups and neighbours; 3 to 5 are the same for C.
  const auto groupsOf = [this]()
  {
    std::vector<std::vector<std::vector<int32_t>>> groups;
    for (const int32_t id : {1, 3})
    {
      groups.push_back(Groups(AreaOf(id)->GetLandBorders()));
      groups.push_back(Groups(AreaOf(id)->GetCoastBorders()));
      // Each neighbour by its first province, and its weight.
      std::vector<int32_t> neighbours;
      // Flattened to pairs of province and weight, so two neighbours give four numbers in one
      // list.
      for (const COwnerArea::SNeighbour* neighbour : AreaOf(id)->GetNeighbours())
        neighbours.insert(neighbours.end(), {neighbour->area->GetFirstProvince()->GetId(), neighbour->weight});
      groups.push_back({neighbours});
    }
    return groups;
  };
  Build("AAC"
        "ACC");
  const std::vector<std::vector<std::vector<int32_t>>> fresh = groupsOf();
  ASSERT_FALSE(fresh[0].empty()) << "A faces C over land";
  ASSERT_FALSE(fresh[1].empty()) << "A has a coast";
  // The neighbour list is wrapped as a single group, so fresh[2] itself always has one entry; its
  // front shows whether there are neighbours.
  ASSERT_FALSE(fresh[2].front().empty()) << "A has C for a neighbour";
  // Moves every value checked below away from its fresh state, so one carried over into the
  // rebuilt borders would show.
  for (const int32_t id : {1, 3})
    for (const auto* borders : {&AreaOf(id)->GetLandBorders(), &AreaOf(id)->GetCoastBorders()})
      for (const std::unique_ptr<CAreaBorder>& border : *borders)
      {
        border->SetFront(true);
        border->SetLocalEnemy(TagOf('C'));
        border->SetEnemyArea(AreaOf(3));
        border->SetSea(!border->IsSea());
        border->SetKeyword(KEYWORD_PROVINCE);
        border->GetProvinces().push_back(6);
      }
  for (const int32_t id : {1, 3})
    for (COwnerArea::SNeighbour* neighbour : AreaOf(id)->GetNeighbours())
      neighbour->weight += 5;

  COwnerArea::ClearAllAreas();
  COwnerArea::BuildAllAreas();
  // Covers the province lists and the weights: a leftover 6 or a weight still 5 too high would
  // differ from the first build. The flags are not in the snapshot, so the loop below checks them.
  EXPECT_EQ(groupsOf(), fresh);
  for (const int32_t id : {1, 3})
    for (const bool coast : {false, true})
      for (const std::unique_ptr<CAreaBorder>& border :
           coast ? AreaOf(id)->GetCoastBorders() : AreaOf(id)->GetLandBorders())
      {
        SCOPED_TRACE(std::to_string(id) + (coast ? " coast" : " land"));
        EXPECT_EQ(border->IsSea(), coast);
        EXPECT_FALSE(border->IsFront());
        EXPECT_FALSE(border->GetLocalEnemy().IsValid());
        EXPECT_EQ(border->GetEnemyArea(), nullptr);
        EXPECT_EQ(border->GetKeyword(), CPersistent::DEFAULT_KEYWORD);
      }
}

//  1  2  3
//  4  5  6
//  7  8  9
TEST_F(AreaBorderTest, FrontsRunAlongTheProvincesFacingOneCountry)
{
  Draw(3, 3, {}, {}, 5);
  StartWar(TagOf('A'), TagOf('C'));
  // A holds the left column and the middle; C the top right, E the bottom right.
  Build("AAC"
        "AAC"
        "AAE");
  const std::vector<std::unique_ptr<CAreaBorder>> fronts = Fronts(1, 'A');
  ASSERT_EQ(fronts.size(), 2u);
  // 2 touches 3 and 5 touches 6, both C's; 8 touches only E's 9 and gets a section of its own.
  EXPECT_EQ(fronts[0]->GetProvinces(), (std::vector<int32_t>{2, 5})) << "the provinces facing C at war";
  EXPECT_TRUE(fronts[0]->IsFront());
  EXPECT_EQ(fronts[0]->GetLocalEnemy(), TagOf('C'));
  EXPECT_EQ(fronts[0]->GetEnemyArea(), AreaOf(3));
  EXPECT_EQ(fronts[1]->GetProvinces(), (std::vector<int32_t>{8}));
  EXPECT_FALSE(fronts[1]->IsFront()) << "E is at peace";
  EXPECT_EQ(fronts[1]->GetLocalEnemy(), TagOf('E'));
  // This lookup goes through the area's stored land borders: 8 is in the first of those, though in
  // the second section built above.
  EXPECT_EQ(AreaOf(1)->FindLandBorder(&Province(8)), AreaOf(1)->GetLandBorders().front().get());
  EXPECT_EQ(AreaOf(1)->FindLandBorder(&Province(4)), nullptr);

  // A province touching C at war and E at peace belongs to the front.
  Build("AAC"
        "AAA"
        "AAE");
  const std::vector<std::unique_ptr<CAreaBorder>> mixed = Fronts(1, 'A');
  // Found by membership, so the check does not depend on the order of the sections.
  const CAreaBorder* holding6 = nullptr;
  for (const std::unique_ptr<CAreaBorder>& section : mixed)
    if (section->HoldsProvince(6))
      holding6 = section.get();
  ASSERT_NE(holding6, nullptr);
  EXPECT_TRUE(holding6->IsFront()) << "6 touches C at war and E at peace";
  EXPECT_EQ(holding6->GetLocalEnemy(), TagOf('C'));
  EXPECT_TRUE(holding6->HoldsProvince(2)) << "2 faces the same enemy area";
}

//  1  2  3  4  5
//  6  7  8  9 10
// 11 12 13 14 15
TEST_F(AreaBorderTest, FrontsFacingOneEnemyAreaMergeEvenWhenApart)
{
  Draw(5, 3, {}, {});
  StartWar(TagOf('A'), TagOf('C'));
  // C's area wraps round the top and the right; A's two stretches toward it do not touch.
  Build("AACCC"
        "A-A-C"
        "AAAAC");
  const std::vector<std::unique_ptr<CAreaBorder>> fronts = Fronts(1, 'A');
  // Holds the provinces of the last front seen, which is the whole front only because the count
  // must be 1.
  std::vector<int32_t> front;
  int32_t sections = 0;
  for (const std::unique_ptr<CAreaBorder>& section : fronts)
    if (section->IsFront())
    {
      ++sections;
      front = section->GetProvinces();
    }
  EXPECT_EQ(sections, 1);
  // 2 faces C at 3 and 14 faces it at 15; both must be in the one front, in any order.
  for (const int32_t id : {2, 14})
    EXPECT_NE(std::find(front.begin(), front.end(), id), front.end()) << id;
}

TEST_F(AreaBorderTest, TheSaveFormSkipsWhatItCannotRead)
{
  Draw(3, 1, {}, {});
  CAreaBorder border;
  border.GetProvinces() = {1, 3};
  border.SetFront(true);
  EXPECT_EQ(WrittenMembers(border).find("local_enemy"), std::string::npos) << "none for ---";
  border.SetLocalEnemy(TagOf('B'));
  const std::string written = WrittenMembers(border);
  // The written order is compared by position in the text.
  EXPECT_LT(written.find("provinces"), written.find("local_enemy"));
  EXPECT_LT(written.find("local_enemy"), written.find("front"));
  EXPECT_LT(written.find("front"), written.find("sea"));

  RecordingLog log({LOG_ERROR});
  CAreaBorder read;
  // Two kinds of bad input take two ways out: 99, no province of this three-province map, goes to
  // the error log, while the unknown member raises the reader's own count. The members after it
  // are still read.
  std::unique_ptr<ScriptReader> reader =
      MakeReader("provinces = { 1 99 3 }\nwhatever = { a = 1 }\nlocal_enemy = \"CCC\"\nfront = yes\n", false,
                 "front.txt");
  read.ReadFile(*reader);
  EXPECT_EQ(read.GetProvinces(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(read.GetLocalEnemy(), TagOf('C'));
  EXPECT_TRUE(read.IsFront());
  // The text names only the enemy's country, so the area pointer stays null after reading.
  EXPECT_EQ(read.GetEnemyArea(), nullptr);
  EXPECT_EQ(reader->GetTotalErrorCount(), 1) << "the unknown member";
  const std::vector<std::string> lines = log.Texts(LOG_ERROR);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().find("99"), std::string::npos);
  EXPECT_NE(lines.front().find("front.txt"), std::string::npos);
}
} // namespace
