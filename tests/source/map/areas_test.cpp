#include "map/areas.h"

#include "map/arearebuild.h"

#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "source/map/drawnworld.h"
#include "source/map/maptestaccess.h"
#include "source/map/sampleworld.h"
#include "support/aiobject.h"
#include "support/areapicture.h"
#include "support/logsettings.h"
#include "support/provincetestaccess.h"
#include "support/recordinglog.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<int32_t> Ids(const CList<CProvince*>& provinces)
{
  std::vector<int32_t> ids;
  for (const CProvince* province : provinces)
    ids.push_back(province->GetId());
  return ids;
}

std::vector<std::pair<COwnerArea*, int32_t>> Weights(const COwnerArea& area)
{
  std::vector<std::pair<COwnerArea*, int32_t>> weights;
  for (const COwnerArea::SNeighbour* neighbour : area.GetNeighbours())
    weights.emplace_back(neighbour->area, neighbour->weight);
  return weights;
}

// The west (1 to 5) and Frosthold (7) are the first country's, Dunmere, Eastgate and Greywall (9, 6, 8) the
// second's; the strait ties Amberton (3) to Dunmere.
class OwnerAreaTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    Give(m_West, {1, 2, 3, 4, 5, 7});
    Give(m_East, {9, 6, 8});
  }

  COwnerArea& AreaOf(int32_t id) { return *Province(id).GetOwnerArea(); }

  CCountryTag m_West;
  CCountryTag m_East;
};

TEST_F(OwnerAreaTest, ConnectedGroupsInDepthFirstOrderWithTheirNeighbourWeights)
{
  COwnerArea::BuildAllAreas();
  const CList<COwnerArea*>& west = m_West.GetCountry()->GetOwnerAreas();
  ASSERT_EQ(west.GetSize(), 2);
  COwnerArea* mainland = west.GetHeadData();
  COwnerArea* frosthold = west.GetTailData();
  // Depth first along the adjacencies: Westmark, Highmoor, Amberton, Millford, then Fenwick.
  EXPECT_EQ(Ids(mainland->GetProvinces()), (std::vector<int32_t>{1, 2, 3, 5, 4}));
  EXPECT_EQ(Ids(frosthold->GetProvinces()), (std::vector<int32_t>{7}));
  ASSERT_EQ(m_East.GetCountry()->GetOwnerAreas().GetSize(), 1);
  COwnerArea* east = m_East.GetCountry()->GetOwnerAreas().GetHeadData();
  EXPECT_EQ(Ids(east->GetProvinces()), (std::vector<int32_t>{9, 6, 8}));
  for (const int32_t id : {1, 2, 3, 4, 5})
    EXPECT_EQ(&AreaOf(id), mainland) << id;
  EXPECT_FALSE(AreaOf(11).IsValid()) << "sea zones belong to no area";
  EXPECT_EQ(&AreaOf(11), CNullOwnerArea::GetInstance());
  EXPECT_EQ(mainland->GetOwnerTag(), m_West);

  // Every adjacency record counts, the strait and the impassable crags included.
  EXPECT_EQ(Weights(*mainland), (std::vector<std::pair<COwnerArea*, int32_t>>{{east, 1}}));
  EXPECT_EQ(Weights(*frosthold), (std::vector<std::pair<COwnerArea*, int32_t>>{{east, 2}}));
  EXPECT_EQ(Weights(*east), (std::vector<std::pair<COwnerArea*, int32_t>>{{mainland, 1}, {frosthold, 2}}));
  EXPECT_TRUE(mainland->BordersCountry(m_East));
  EXPECT_FALSE(mainland->BordersCountry(m_West));
  EXPECT_FALSE(mainland->BordersEnemy());
  StartWar(m_West, m_East);
  EXPECT_TRUE(mainland->BordersEnemy());
  EXPECT_TRUE(east->BordersEnemy());
  EXPECT_EQ(COwnerArea::FindAdjacentArea(&Province(3), m_East), east);
  EXPECT_EQ(COwnerArea::FindAdjacentArea(&Province(1), m_East), nullptr);

  // Weights change by the delta; a record reaching 0 goes, and a negative change makes none.
  mainland->AdjustNeighbour(east, 2);
  mainland->AdjustNeighbour(frosthold, -1);
  mainland->AdjustNeighbour(mainland, 5);
  EXPECT_EQ(Weights(*mainland), (std::vector<std::pair<COwnerArea*, int32_t>>{{east, 3}}));
  mainland->AdjustNeighbour(east, -3);
  EXPECT_TRUE(mainland->GetNeighbours().IsEmpty());

  // A second build starts afresh.
  COwnerArea::BuildAllAreas();
  EXPECT_EQ(m_West.GetCountry()->GetOwnerAreas().GetSize(), 2);
  EXPECT_EQ(Ids(AreaOf(1).GetProvinces()), (std::vector<int32_t>{1, 2, 3, 5, 4}));
}

TEST_F(OwnerAreaTest, PortsAirBasesAndTheLandlockedAndSupplyFlags)
{
  // Millford's port on the Middle Sea; Amberton given a better one; air bases by whole level.
  Province(5).SetNavalBaseLevel(CFixedPoint(1));
  Province(3).CreatePort(11);
  Province(3).SetNavalBaseLevel(CFixedPoint(3));
  Province(1).SetAirBaseLevel(CFixedPoint::FromRaw(2500));
  Province(2).SetAirBaseLevel(CFixedPoint::FromRaw(900));
  Province(4).SetAirBaseLevel(CFixedPoint(2));
  m_West.GetCountry()->SetActingCapitalId(7);
  COwnerArea::BuildAllAreas();

  COwnerArea& mainland = AreaOf(1);
  EXPECT_EQ(Ids(mainland.GetPorts()), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(Ids(mainland.GetAirBases()), (std::vector<int32_t>{1, 4})) << "equal whole levels keep their order";
  EXPECT_FALSE(mainland.IsLandlocked());
  EXPECT_TRUE(mainland.HasSupplySource());
  EXPECT_EQ(mainland.GetMainPortId(), 3);
  EXPECT_EQ(mainland.GetBestConvoyPort(), 3);
  EXPECT_EQ(mainland.GetFirstFreePort(), 3);
  Province(3).SetBlockaded(true);
  EXPECT_EQ(mainland.GetBestConvoyPort(), 5);
  EXPECT_EQ(mainland.GetFirstFreePort(), 5);
  EXPECT_EQ(mainland.GetMainPortId(), 3);

  // The acting capital alone in its area makes it a supply source, however late it joined.
  EXPECT_TRUE(AreaOf(7).IsLandlocked());
  EXPECT_TRUE(AreaOf(7).HasSupplySource());
  EXPECT_TRUE(AreaOf(9).IsLandlocked());
  EXPECT_FALSE(AreaOf(9).HasSupplySource());

  // A port without an owner does not count.
  Province(3).SetOwner(CCountryTag());
  Province(5).SetOwner(CCountryTag());
  mainland.RebuildPortLists();
  mainland.UpdatePortFlags();
  EXPECT_TRUE(mainland.GetPorts().IsEmpty());
  EXPECT_TRUE(mainland.IsLandlocked());
  EXPECT_FALSE(mainland.HasSupplySource());
  EXPECT_EQ(mainland.GetMainPortId(), 0);
  EXPECT_EQ(mainland.GetBestConvoyPort(), 0);
}

TEST_F(OwnerAreaTest, PortQueriesAndDistances)
{
  Province(5).SetNavalBaseLevel(CFixedPoint(1));
  COwnerArea::BuildAllAreas();
  COwnerArea& mainland = AreaOf(1);
  // Greywall opens no port: the target's sea zone is its linked province, which it does not have.
  EXPECT_EQ(mainland.GetNearestPort(m_West, 8), 0);
  EXPECT_EQ(mainland.GetNearestPort(m_West, 0), 0);
  EXPECT_EQ(mainland.GetNearestPort(m_West, 5), 5) << "a port's own sea zone";
  Province(5).SetBlockaded(true);
  EXPECT_EQ(mainland.GetNearestFreePort(m_West, 5), 0);
  EXPECT_EQ(mainland.GetNearestPort(m_West, 5), 5);
  EXPECT_EQ(mainland.GetPortDistance(&AreaOf(9)), 1000000) << "no port over there";
  EXPECT_EQ(mainland.GetPortDistance(&mainland), 0);
  EXPECT_EQ(mainland.GetDistanceTo(&Province(5)), 0);
  int32_t nearest = INT32_MAX;
  for (const int32_t id : {1, 2, 3, 4, 5})
    nearest = std::min(nearest, m_Map->GetProvinceDistance(id, 9));
  EXPECT_EQ(mainland.GetDistanceTo(&Province(9)), nearest);
  EXPECT_EQ(CNullOwnerArea::GetInstance()->GetDistanceTo(&Province(9)), 1000000);
  EXPECT_EQ(CNullOwnerArea::GetInstance()->GetOwnerTag().GetTag(), CString("---"));

  RecordingLog log;
  Province(5).SetBlockaded(false);
  {
    const ScopedLogSettings debug("debug_log = yes");
    EXPECT_EQ(mainland.GetBestConvoyPort(), 5);
    Province(5).GetPool().Set(GOODS_METAL, CFixedPoint(4));
    mainland.GetBestConvoyPort();
  }
  EXPECT_TRUE(log.Contains("getbestconvoyport for WES: Millford \n"));
  EXPECT_TRUE(log.Contains("getbestconvoyport for WES: Millford ok\n"));
}

TEST_F(OwnerAreaTest, AnAreaLeavesItsCountryItsTheatresAndItsAIWhenDestroyed)
{
  COwnerArea::BuildAllAreas();
  CCountry& west = *m_West.GetCountry();
  CTorAI* ai = GiveAIObject(m_West);
  CTheatre theatre;
  west.GetAIStrategy().GetTheatres().Append(&theatre);
  COwnerArea* frosthold = &AreaOf(7);
  // The theatre's areas are those its provinces lie in, in the order of their lowest province id.
  theatre.AddProvince(&Province(7));
  theatre.AddProvince(&Province(1));
  theatre.RebuildProvinces();
  ASSERT_EQ(theatre.GetAreas().GetTailData(), frosthold);
  ASSERT_EQ(theatre.GetAreas().GetSize(), 2);
  ai->GetInvasionExclusions().Append(frosthold);

  // While the theatre's list is being walked, the entry is only flagged.
  theatre.GetAreas().Lock();
  frosthold->DetachProvinces();
  delete frosthold;
  EXPECT_EQ(theatre.GetAreas().GetSize(), 2);
  EXPECT_TRUE(theatre.GetAreas().GetTail()->removed);
  theatre.GetAreas().Unlock();
  EXPECT_EQ(theatre.GetAreas().GetSize(), 1);
  EXPECT_EQ(west.GetOwnerAreas().GetSize(), 1);
  EXPECT_TRUE(ai->GetInvasionExclusions().IsEmpty()) << "the AI forgot it";
  EXPECT_FALSE(AreaOf(7).IsValid());

  COwnerArea::ClearAllAreas();
  EXPECT_TRUE(west.GetOwnerAreas().IsEmpty());
  EXPECT_TRUE(theatre.GetAreas().IsEmpty());
  EXPECT_FALSE(AreaOf(1).IsValid());
  west.GetAIStrategy().GetTheatres().RemoveAll();
}

TEST_F(OwnerAreaTest, AddingAndRemovingProvincesKeepsTheFlags)
{
  COwnerArea::BuildAllAreas();
  COwnerArea& frosthold = AreaOf(7);
  Province(5).SetNavalBaseLevel(CFixedPoint(1));
  frosthold.AddProvince(&Province(5));
  frosthold.AddProvince(&Province(5));
  EXPECT_EQ(Ids(frosthold.GetProvinces()), (std::vector<int32_t>{7, 5})) << "a province is listed once";
  EXPECT_FALSE(frosthold.IsLandlocked());
  EXPECT_EQ(&AreaOf(5), &AreaOf(1)) << "the province's pointer is left alone";
  EXPECT_TRUE(frosthold.RemoveProvince(&Province(5)));
  EXPECT_FALSE(frosthold.RemoveProvince(&Province(5)));
  EXPECT_TRUE(frosthold.IsLandlocked());
}

// The owner an area names is its first province's controller after each change that can move either, the areas
// asked before every change: the first province's controller set alone (no update of the areas yet), the first
// province removed, the last one removed, a province added to the emptied area, every area cleared.
TEST_F(OwnerAreaTest, AnAreasOwnerIsItsFirstProvincesControllerAfterEveryChange)
{
  COwnerArea::BuildAllAreas();
  COwnerArea& west = AreaOf(1);
  COwnerArea& frosthold = AreaOf(7);
  const auto owner = [](const COwnerArea& area) { return std::string(area.GetOwnerTag().GetTag()); };
  const auto step = [&](const char* what, const std::function<void()>& change, const char* westOwner,
                        const char* frostholdOwner)
  {
    change();
    EXPECT_EQ(owner(west), westOwner) << what;
    EXPECT_EQ(owner(frosthold), frostholdOwner) << what;
  };
  step("built", [] {}, "WES", "WES");
  step("the first province taken", [&] { ProvinceTestAccess::SetController(Province(1), m_East); }, "EAS", "WES");
  step("and given back", [&] { ProvinceTestAccess::SetController(Province(1), m_West); }, "WES", "WES");
  step("another province taken", [&] { ProvinceTestAccess::SetController(Province(2), m_East); }, "WES", "WES");
  step("the first province out of the list", [&] { EXPECT_TRUE(west.RemoveProvince(&Province(1))); }, "EAS",
       "WES");
  step("the new first given back", [&] { ProvinceTestAccess::SetController(Province(2), m_West); }, "WES", "WES");
  step("the last province out", [&] { EXPECT_TRUE(frosthold.RemoveProvince(&Province(7))); }, "WES", "---");
  step("a province of the east into the empty area", [&] { frosthold.AddProvince(&Province(9)); }, "WES", "EAS");
  COwnerArea::ClearAllAreas();
  EXPECT_EQ(owner(AreaOf(3)), "---");
}

// A chain of provinces far longer than a recursive walk could take on a small stack.
TEST(OwnerAreaChainTest, AChainOfFiveThousandProvincesIsOneArea)
{
  constexpr int32_t LENGTH = 5000;
  CCountryDataBase::GetInstance()->Clear();
  const CCountryTag tag = CCountryDataBase::GetInstance()->AddCountry("LNG")->GetCountryTag();
  {
    CMap map;
    MapTestAccess::Define(map, LENGTH + 1, {});
    map.CreateProvinces();
    CCurrentGameState::GetInstance()->SetProvinces(map);
    for (int32_t id = 1; id < LENGTH; ++id)
    {
      map.GetTemplate(id)->AddAdjacency({ADJACENCY_PLAIN, id + 1, 0, 0, 0});
      map.GetTemplate(id + 1)->AddAdjacency({ADJACENCY_PLAIN, id, 0, 0, 0});
    }
    for (int32_t id = LENGTH; id >= 1; id -= 2)
      map.GetProvince(id)->SetController(tag);
    for (int32_t id = 1; id <= LENGTH; id += 2)
      map.GetProvince(id)->SetController(tag);
    COwnerArea::BuildAllAreas();
    const CList<COwnerArea*>& areas = tag.GetCountry()->GetOwnerAreas();
    ASSERT_EQ(areas.GetSize(), 1);
    // From the first controlled province, 5000, down the chain.
    const std::vector<int32_t> ids = Ids(areas.GetHeadData()->GetProvinces());
    ASSERT_EQ(ids.size(), static_cast<size_t>(LENGTH));
    EXPECT_EQ(ids.front(), LENGTH);
    EXPECT_EQ(ids.back(), 1);
    COwnerArea::ClearAllAreas();
  }
  CCountryDataBase::GetInstance()->Clear();
  CCurrentGameState::DestroyInstance();
}

// Each change starts from a fresh build and must end where a fresh build of the new controllers ends: the
// sample world's strait and impassable crags, a port and both capitals.
TEST_F(OwnerAreaTest, UpdatesCarryPortsCapitalsAndWeightsAsAFreshBuildWould)
{
  Province(5).SetNavalBaseLevel(CFixedPoint(1));
  Province(2).SetAirBaseLevel(CFixedPoint(2));
  m_West.GetCountry()->SetCapitalId(1);
  m_East.GetCountry()->SetCapitalId(6);
  struct SChange
  {
    int32_t province;
    CCountryTag controller;
  };
  const std::vector<SChange> changes = {
      {6, m_West}, // the capital taken: its old area is no supply source any more
      {6, m_East}, // and retaken
      {5, m_East}, // the port and its air base pass to a new area of the other side
      {3, m_East}, // across the strait into Dunmere's area, cutting the west in two
      {9, m_West}, // the strait again, the other way
      {7, m_East}, // Frosthold's only area goes
      {1, CCountryTag()},
      {2, m_East},
  };
  COwnerArea::BuildAllAreas();
  for (const SChange& change : changes)
  {
    SCOPED_TRACE(change.province);
    CProvince& province = Province(change.province);
    const CCountryTag old = province.GetController();
    ProvinceTestAccess::SetController(province, change.controller);
    COwnerArea::UpdateForProvince(&province, change.controller, old);
    const std::string updated = DescribeAreas();
    EXPECT_EQ(updated, DescribeFreshAreas());
  }
}

//  1  2  3  4
//  5  6  7  8   13 (a sea zone off 4, 8 and 12)
//  9 10 11 12
TEST_F(DrawnAreaWorldTest, EveryUpdateEndsAsAFreshBuildWithTheNamedAreasKept)
{
  Draw(4, 3, {}, {{4, 8, 12}});
  struct SCase
  {
    const char* name;
    const char* layout;
    bool fromTheLast;
    int32_t province;
    char controller;
    // The old tag the caller names; '?' for the province's own.
    char namedOld;
    // {a, b}: the area that held a before the update holds b afterwards.
    std::vector<std::pair<int32_t, int32_t>> kept;
    // Provinces whose area is last in its controller's list afterwards.
    std::vector<int32_t> last;
  };
  const std::vector<SCase> cases = {
      {"no area of the new controller next to it: a new one at the end", "AAAAAAAAAAAB", false, 1, 'B', '?',
       {{2, 2}, {2, 5}}, {1}},
      {"a merge keeps the larger area, met second", "BABBAAABAAAA", false, 2, 'B', '?', {{3, 2}, {3, 1}, {5, 5}}, {}},
      {"equal counts keep the area met first", "BABAAAAAAAAA", false, 2, 'B', '?', {{1, 2}, {1, 3}}, {}},
      {"a chain of merges from the area met first; the old area had only this province", "ABAABABAABAA", false, 6,
       'B', '?', {{5, 6}, {5, 7}, {5, 2}, {5, 10}, {1, 1}, {3, 3}}, {}},
      {"a split keeps the part with the first province; two areas merge", "AAAABBABAAAA", false, 7, 'B', '?',
       {{1, 1}, {1, 4}, {6, 7}, {6, 8}}, {9}},
      {"a split keeps the part with the first province, handed out last", "AAAABBABAAAA", true, 7, 'B', '?',
       {{12, 12}, {12, 9}, {6, 7}, {6, 8}}, {1}},
      {"a junction cut into four parts next to no area of the new controller", "BABBAAABBABB", false, 6, 'B', '?',
       {{2, 2}, {1, 1}, {3, 11}}, {10, 6}},
      {"the last province of an area", "BBBABBBBBBBB", false, 4, 'B', '?', {{1, 4}}, {}},
      {"the last province of an area to a country without one", "BBBABBBBBBBB", false, 4, 'C', '?', {{1, 1}}, {4}},
      {"an old area keeping one province is not split", "AABBBBBBBBBB", false, 2, 'B', '?', {{1, 1}, {3, 2}}, {}},
      {"to no controller", "AAAAAAAAAAAA", false, 6, '-', '?', {{1, 1}, {1, 12}}, {}},
      {"to no controller, cutting the area", "AAAABBABAAAA", false, 7, '-', '?', {{1, 1}, {6, 5}}, {9}},
      {"a sea zone", "AAAAAAAAAAAA", false, 13, 'A', '?', {{4, 4}}, {}},
      {"equal tags for a province with an area", "AAAAAAAAAAAA", false, 6, 'A', '?', {{6, 6}}, {}},
      {"equal tags give a province without an area one", "AAAAA-AAAAAA", false, 6, 'A', 'A', {{1, 6}}, {}},
      {"an old tag of no controller for a province in an area", "AAAAAAAAAAAA", false, 6, 'B', '-', {{1, 1}}, {6}},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    Lay(test.layout, test.fromTheLast);
    COwnerArea::BuildAllAreas();
    std::map<int32_t, COwnerArea*> before;
    for (const auto& [from, to] : test.kept)
      before[from] = AreaOf(from);

    CProvince& province = Province(test.province);
    const CCountryTag old = test.namedOld == '?' ? province.GetController() : TagOf(test.namedOld);
    const CCountryTag controller = TagOf(test.controller);
    ProvinceTestAccess::SetController(province, controller);
    COwnerArea::UpdateForProvince(&province, controller, old);

    for (const auto& [from, to] : test.kept)
      EXPECT_EQ(AreaOf(to), before[from]) << "the area of " << from << " should hold " << to;
    for (const int32_t id : test.last)
    {
      const CCountry* country = Province(id).GetController().GetCountry();
      ASSERT_NE(country, nullptr);
      ASSERT_FALSE(country->GetOwnerAreas().IsEmpty());
      EXPECT_EQ(country->GetOwnerAreas().GetTailData(), AreaOf(id)) << id;
    }
    const std::string updated = DescribeAreas();
    EXPECT_EQ(updated, DescribeFreshAreas());
  }
}

// A ring of a hundred provinces: the two neighbours of a province that leaves are joined only the long way
// round, and once a second province leaves the ring falls into two parts.
TEST_F(DrawnAreaWorldTest, ARingStaysWholeUntilCutTwice)
{
  Draw(100, 1, {{1, 100}}, {});
  Lay(std::string(100, 'A'), false);
  COwnerArea::BuildAllAreas();
  COwnerArea* ring = AreaOf(1);
  auto change = [this](int32_t id, char letter)
  {
    const CCountryTag old = Province(id).GetController();
    ProvinceTestAccess::SetController(Province(id), TagOf(letter));
    COwnerArea::UpdateForProvince(&Province(id), TagOf(letter), old);
  };
  change(30, 'B');
  EXPECT_EQ(AreaOf(31), ring);
  EXPECT_EQ(AreaOf(29), ring);
  EXPECT_EQ(ring->GetProvinceCount(), 99);
  change(80, 'C');
  EXPECT_EQ(AreaOf(1), ring) << "the part with the first province";
  EXPECT_EQ(ring->GetProvinceCount(), 49);
  EXPECT_EQ(TagOf('A').GetCountry()->GetOwnerAreas().GetTailData(), AreaOf(50));
  std::string updated = DescribeAreas();
  ASSERT_EQ(updated, DescribeFreshAreas());
  change(80, 'A');
  change(30, 'A');
  ASSERT_EQ(TagOf('A').GetCountry()->GetOwnerAreas().GetSize(), 1);
  EXPECT_EQ(AreaOf(1)->GetProvinceCount(), 100);
  updated = DescribeAreas();
  EXPECT_EQ(updated, DescribeFreshAreas());
}

// Many changes in a row on a grid tied across by extra links: the areas stay sound after each change and
// equal a fresh build after every tenth, and after a long run without a check.
TEST_F(DrawnAreaWorldTest, AWalkOfRandomChangesStaysEqualToAFreshBuild)
{
  Draw(6, 5, {{1, 8}, {3, 22}, {6, 25}, {12, 17}, {14, 27}, {19, 30}}, {{1, 2, 3, 4, 5, 6}, {25, 26, 27, 28, 29, 30}});
  Lay("AABBCCAABBCCAAB-CC--BBCCAABBCC", false);
  COwnerArea::BuildAllAreas();
  std::mt19937 random(29);
  const auto provinces = static_cast<uint32_t>(m_Map->GetProvinceCount() - 1);
  auto change = [this, &random, provinces]
  {
    CProvince& province = Province(1 + static_cast<int32_t>(random() % provinces));
    const CCountryTag controller = TagOf("ABC-"[random() % 4]);
    const CCountryTag old = province.GetController();
    ProvinceTestAccess::SetController(province, controller);
    COwnerArea::UpdateForProvince(&province, controller, old);
  };
  for (int32_t step = 1; step <= 600; ++step)
  {
    change();
    const std::string updated = DescribeAreas();
    ASSERT_EQ(updated.find("fault"), std::string::npos) << "step " << step << "\n" << updated;
    if (step % 10 == 0)
    {
      ASSERT_EQ(updated, DescribeFreshAreas()) << "step " << step;
    }
  }
  for (int32_t step = 0; step < 400; ++step)
    change();
  const std::string updated = DescribeAreas();
  EXPECT_EQ(updated, DescribeFreshAreas());
}
//  1  2  3  4  5  6     31: sea off the top row
//  7  8  9 10 11 12     32: sea off the bottom row
// 13 14 15 16 17 18
// 19 20 21 22 23 24
// 25 26 27 28 29 30
// Changes of control, each group followed by one rebuild: the rebuild makes afresh only the areas of the countries
// that lost or took a province and keeps the rest, and ends field by field (the order of every list, each area's
// provinces, ports, border and coast groups, neighbour records, supply node and convoy state) where a whole build of
// the same map ends.
TEST_F(DrawnAreaWorldTest, ARebuildAfterChangesOfControlEndsWhereAWholeBuildEnds)
{
  Draw(6, 5, {{1, 8}, {12, 17}}, {{1, 2, 3, 4, 5, 6}, {25, 26, 27, 28, 29, 30}}, 4);
  LayOwned("AAABBB"
           "AAABBB"
           "ACCCBB"
           "AACDBB"
           "AAADDD",
           CFixedPoint(1));
  for (const int32_t port : {2, 5, 26, 29})
  {
    Province(port).CreatePort(port < 7 ? 31 : 32);
    Province(port).SetNavalBaseLevel(CFixedPoint(port % 3 + 1));
  }
  Province(14).SetAirBaseLevel(CFixedPoint(2));
  TagOf('A').GetCountry()->SetActingCapitalId(1);
  TagOf('B').GetCountry()->SetActingCapitalId(6);
  TagOf('C').GetCountry()->SetActingCapitalId(15);
  COwnerArea::BuildAllAreas();

  struct SStep
  {
    const char* name;
    std::vector<std::pair<int32_t, char>> changes;
    // Done before the changes, to the game around the areas.
    std::function<void()> before;
    // The countries whose areas are made afresh; none for a whole build.
    std::string remade;
  };
  const std::vector<SStep> steps = {
      {"an occupation that cuts an area in two", {{19, 'C'}}, {}, "AC"},
      {"a province joining two areas of its new controller", {{20, 'C'}}, {}, "AC"},
      {"a one-province area taken, its country left without one", {{22, 'C'}}, {}, "CD"},
      {"an occupation in a war whose sides join areas of two countries",
       {{17, 'A'}},
       [this] { StartWar(TagOf('A'), TagOf('B'))->AddAttacker(TagOf('C')); },
       "AB"},
      {"a hand-over of many provinces at once", {{4, 'A'}, {10, 'A'}, {16, 'A'}, {11, 'C'}, {27, 'B'}}, {}, "ABC"},
      {"to no controller, and a country's first area taken whole", {{1, '-'}, {2, '-'}, {3, 'B'}}, {}, "AB"},
      {"a kept area's convoy and supply state are those of a new area",
       {{13, 'C'}},
       [this]
       {
         COwnerArea* kept = AreaOf(28);
         kept->SetUsedConvoyEfficiency(TagOf('D').GetIndex(), CFixedPoint(2));
         kept->GetSupplyNode().needs = {CFixedPoint(1), CFixedPoint(2)};
       },
       "AC"},
      {"a kept area's ports, air bases and capital follow the provinces as they are",
       {{7, 'C'}},
       [this]
       {
         Province(26).SetNavalBaseLevel(CFixedPoint(3));
         Province(29).SetNavalBaseLevel(CFixedPoint());
         Province(24).SetAirBaseLevel(CFixedPoint(1));
         TagOf('B').GetCountry()->SetActingCapitalId(12);
       },
       "AC"},
      {"a controlled list in another order",
       {},
       [this]
       {
         CProvinceIdList& list = TagOf('B').GetCountry()->GetControlledProvinceList();
         const std::vector<int32_t> ids(list.GetIds().rbegin(), list.GetIds().rend());
         list.Assign(ids);
       },
       "B"},
      {"a province given back to its owner", {{19, 'A'}, {20, 'A'}}, {}, "AC"},
      {"an area changed by hand: the next rebuild is whole",
       {{8, 'B'}},
       [this] { AreaOf(30)->AddProvince(&Province(24)); },
       ""},
  };
  for (const SStep& step : steps)
  {
    SCOPED_TRACE(step.name);
    if (step.before)
      step.before();
    for (const auto& [id, letter] : step.changes)
      Province(id).SetController(TagOf(letter));
    // As an occupation does it.
    auto rebuildAll = []
    {
      COwnerArea::BuildAllAreas();
      COwnerArea::RebuildAlliedAreas();
      COwnerArea::RebuildSupplierAreas();
    };
    rebuildAll();
    const SAreaRebuild rebuild = GetLastAreaRebuild();
    int32_t remade = 0;
    for (const char letter : step.remade)
      remade += TagOf(letter).GetCountry()->GetOwnerAreas().GetSize();
    EXPECT_EQ(rebuild.whole, step.remade.empty());
    if (!step.remade.empty())
      EXPECT_EQ(rebuild.made, remade);
    const std::string updated = DescribeAreasInOrder();
    const std::string grouped = DescribeGroupingsInOrder();
    COwnerArea::ClearAllAreas();
    rebuildAll();
    ASSERT_TRUE(GetLastAreaRebuild().whole);
    EXPECT_EQ(updated, DescribeAreasInOrder());
    EXPECT_EQ(grouped, DescribeGroupingsInOrder());
  }
  EndEveryWar();
}

} // namespace
