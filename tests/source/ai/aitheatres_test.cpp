#include "ai/aistrategy.h"

#include "country/country.h"
#include "map/areas.h"
#include "map/theatre.h"
#include "script/id.h"
#include "source/map/drawnworld.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/wars.h"
#include "types/idtypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <pthread.h>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Strips and grids of the drawn world: every province owned by its controller, with too little infrastructure for
// a headquarters, so that no test here makes one.
class TheatreRebuildTest : public DrawnAreaWorldTest
{
protected:
  void SetUp() override
  {
    IdRegistry::SetIdBase(0, 0);
    ResetIdCounters();
  }

  void TearDown() override
  {
    EndEveryWar();
    DrawnAreaWorldTest::TearDown();
    IdRegistry::Shutdown();
  }

  void Build(const std::string& layout) { LayOwned(layout, CFixedPoint::FromRaw(100)); }

  // One row of provinces, laid out as given.
  void Strip(const std::string& layout, int32_t countries = 3)
  {
    Draw(static_cast<int32_t>(layout.size()), 1, {}, {}, countries);
    Build(layout);
  }

  // The machine that controls the country; 0 for the computer.
  void SetController(char letter, int32_t machine)
  {
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    if (state.GetCountryCount() != CCountryDataBase::GetInstance()->GetCountryCount())
      state.SetCountries(*CCountryDataBase::GetInstance());
    state.SetController(TagOf(letter), machine);
  }

  CAIStrategy& Strategy(char letter) { return TagOf(letter).GetCountry()->GetAIStrategy(); }

  // A theatre of the country's strategy over the provinces, under a new id.
  CTheatre& OldTheatre(char letter, const std::vector<int32_t>& provinces)
  {
    auto* theatre = new CTheatre(TagOf(letter));
    theatre->RegisterId(NewTheatreId());
    for (const int32_t id : provinces)
      theatre->AddProvince(&Province(id));
    theatre->RebuildProvinces();
    Strategy(letter).GetTheatres().Append(theatre);
    return *theatre;
  }

  std::vector<const CTheatre*> Theatres(char letter)
  {
    std::vector<const CTheatre*> out;
    for (const CTheatre* theatre : Strategy(letter).GetTheatres())
      out.push_back(theatre);
    return out;
  }

  std::vector<int32_t> Sizes(char letter)
  {
    std::vector<int32_t> sizes;
    for (const CTheatre* theatre : Theatres(letter))
      sizes.push_back(theatre->GetAllProvinces().GetSize());
    return sizes;
  }

  static std::vector<int32_t> Range(int32_t first, int32_t last)
  {
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; ++id)
      ids.push_back(id);
    return ids;
  }
};

// --- The rebuild ---

// A strip of own provinces ending at the enemy's: the border gets a theatre of its own (which the war makes hot)
// from 8 enemy provinces, or from a quarter of the own; otherwise the area is one theatre of its provinces.
TEST_F(TheatreRebuildTest, ABorderGetsATheatreOfItsOwnByTheEnemysStrength)
{
  struct Case
  {
    int32_t own;
    int32_t enemy;
    bool ownTheatre;
  };
  for (const Case& c : {Case{40, 8, true}, Case{40, 7, false}, Case{30, 5, false}, Case{12, 5, true},
                        Case{12, 3, true}, Case{13, 3, false}})
  {
    SCOPED_TRACE(std::to_string(c.own) + " against " + std::to_string(c.enemy));
    Strip(std::string(static_cast<size_t>(c.own), 'A') + std::string(static_cast<size_t>(c.enemy), 'C'));
    StartWar(TagOf('A'), TagOf('C'));
    Strategy('A').RebuildTheatres(true);
    ASSERT_EQ(Theatres('A').size(), 1u);
    const CTheatre& theatre = *Theatres('A').front();
    EXPECT_EQ(theatre.GetAllProvinces().GetSize(), c.own);
    EXPECT_EQ(theatre.IsHot(), c.ownTheatre);
    // The border is a front of the theatre either way: a leftover border is split by theatre.
    ASSERT_EQ(theatre.GetFronts().size(), 1u);
    EXPECT_EQ(theatre.GetFronts().front()->GetProvinces(), std::vector<int32_t>{c.own});
    for (const int32_t id : Range(1, c.own))
      ASSERT_EQ(Province(id).GetTheatreId(), theatre.GetId()) << id;
    EXPECT_FALSE(Strategy('A').IsTheatresDirty());
    EndEveryWar();
  }
}

// Three separate areas: the small one joins its cheapest partner, the two large ones stay apart; a player's
// country at war keeps no more theatres than it had.
TEST_F(TheatreRebuildTest, SmallTheatresMergeAndAPlayerAtWarKeepsItsTheatreCount)
{
  Strip(std::string(35, 'A') + "B" + std::string(30, 'A') + "B" + std::string(12, 'A'));
  Strategy('A').RebuildTheatres(true);
  EXPECT_EQ(Sizes('A'), (std::vector<int32_t>{35, 42})) << "the 12 join the 30, the cheaper partner";

  Strip(std::string(30, 'A') + "B" + std::string(30, 'A') + "B" + std::string(30, 'A') + "C");
  StartWar(TagOf('A'), TagOf('C'));
  TagOf('A').GetCountry()->UpdateAtWar(true);
  Strategy('A').RebuildTheatres(true);
  EXPECT_EQ(Sizes('A'), (std::vector<int32_t>{30, 30, 30})) << "a computer country has no cap";

  SetController('A', 2);
  Strategy('A').Clear(true);
  OldTheatre('A', {});
  OldTheatre('A', {});
  Strategy('A').RebuildTheatres(true);
  EXPECT_EQ(Sizes('A'), (std::vector<int32_t>{60, 30})) << "the first two merge";
}

// An old theatre goes to the new one holding half of its provinces, which then keeps the old id and headquarters:
// the first old theatre with such a share wins over a later one with a larger share, which goes.
TEST_F(TheatreRebuildTest, ANewTheatreTakesTheFirstOldOneItHoldsHalfOf)
{
  Strip(std::string(20, 'A') + std::string(10, 'B'));
  std::vector<int32_t> firstIds = Range(1, 5);
  for (const int32_t id : Range(21, 25))
    firstIds.push_back(id);
  std::vector<int32_t> secondIds = Range(6, 13);
  for (const int32_t id : {26, 27})
    secondIds.push_back(id);
  CTheatre& first = OldTheatre('A', firstIds);
  first.SetUnitId(CID(UNIT_ID_TYPE, 900));
  CTheatre& second = OldTheatre('A', secondIds);
  const CID firstId = first.GetId();
  const CID secondId = second.GetId();

  Strategy('A').RebuildTheatres(true);
  ASSERT_EQ(Theatres('A').size(), 1u);
  const CTheatre& theatre = *Theatres('A').front();
  EXPECT_EQ(theatre.GetId(), firstId);
  EXPECT_EQ(theatre.GetUnitId(), CID(UNIT_ID_TYPE, 900));
  EXPECT_EQ(theatre.GetAllProvinces().GetSize(), 20);
  EXPECT_EQ(IdRegistry::Find(secondId), nullptr);
  for (const int32_t id : Range(1, 20))
    ASSERT_EQ(Province(id).GetTheatreId(), firstId) << id;
}

TEST_F(TheatreRebuildTest, TheOverlapIsTheShareOfTheSecondTheatresProvinces)
{
  Strip("AAAAAAAA");
  struct Case
  {
    std::vector<int32_t> x;
    std::vector<int32_t> y;
    int32_t raw;
  };
  for (const Case& c : {Case{{1, 2}, {2, 3, 4, 5}, 250}, Case{{1, 2, 3, 4, 5, 6}, {5, 6}, 1000},
                        Case{{1}, {1, 2, 3}, 333}, Case{{}, {1}, 0}, Case{{1}, {}, 0}})
  {
    CTheatre x(TagOf('A'));
    CTheatre y(TagOf('A'));
    for (const int32_t id : c.x)
      x.AddProvince(&Province(id));
    for (const int32_t id : c.y)
      y.AddProvince(&Province(id));
    EXPECT_EQ(CAIStrategy::GetTheatreOverlap(&x, &y).GetRaw(), c.raw) << c.x.size() << " against " << c.y.size();
  }
  EXPECT_EQ(CAIStrategy::GetTheatreOverlap(nullptr, nullptr).GetRaw(), 0);
}

// In a running game a rebuild without force only updates: the theatre keeps its object and id, takes a province
// newly controlled, and no theatre id is spent. Force rebuilds a computer country, never a player's.
TEST_F(TheatreRebuildTest, ARunningGameOnlyUpdatesUnlessAComputerCountryIsForced)
{
  Strip("AAAAC");
  Strategy('A').RebuildTheatres(true);
  ASSERT_EQ(Theatres('A').size(), 1u);
  const CTheatre* theatre = Theatres('A').front();
  CCurrentGameState::GetInstance()->SetGameStarted(true);
  struct Case
  {
    bool force;
    int32_t controller;
    bool rebuilt;
  };
  int32_t taken = 5;
  for (const Case& c : {Case{false, 0, false}, Case{false, 2, false}, Case{true, 2, false}, Case{true, 0, true}})
  {
    SCOPED_TRACE(std::to_string(c.force) + " " + std::to_string(c.controller));
    SetController('A', c.controller);
    // The enemy's last province falls to the country.
    Province(taken).SetController(TagOf('A'));
    COwnerArea::BuildAllAreas();
    const int32_t counter = GetTheatreIdCounter();
    Strategy('A').RebuildTheatres(c.force);
    EXPECT_EQ(GetTheatreIdCounter() != counter, c.rebuilt);
    ASSERT_EQ(Theatres('A').size(), 1u);
    EXPECT_EQ(Theatres('A').front(), theatre) << "kept by the update, or taken over by the rebuild";
    EXPECT_EQ(Province(taken).GetTheatreId(), theatre->GetId());
    Province(taken).SetController(TagOf('C'));
    COwnerArea::BuildAllAreas();
  }
  CCurrentGameState::GetInstance()->SetGameStarted(false);
}

TEST_F(TheatreRebuildTest, NothingIsRebuiltForTheNullCountry)
{
  Strip("AAAA");
  CAIStrategy& none = CCountryDataBase::GetInstance()->GetCountry(0)->GetAIStrategy();
  none.RebuildTheatres(true);
  EXPECT_TRUE(none.GetTheatres().IsEmpty());
  EXPECT_EQ(GetTheatreIdCounter(), 1);
}

// --- Upkeep ---

//  1  2  3
//  4  5  6
//  7  8  9
TEST_F(TheatreRebuildTest, AProvinceGoesToTheTheatreOfMostNeighboursElseTheNearest)
{
  Draw(3, 3, {}, {});
  Build("AAA"
        "AAA"
        "AAB");
  CTheatre& east = OldTheatre('A', {3, 6});
  CTheatre& west = OldTheatre('A', {1, 2, 4});
  for (const int32_t id : {5, 7, 8})
    Province(id).SetTheatreId(CID());
  CAIStrategy& strategy = Strategy('A');
  strategy.AssignProvinceToTheatre(&Province(5));
  EXPECT_EQ(Province(5).GetTheatreId(), west.GetId()) << "2, 4 against 6";
  // 8 has 7 and 5 as neighbours of the country: one each, the first theatre of the list wins.
  east.AddProvince(&Province(7));
  strategy.AssignProvinceToTheatre(&Province(8));
  EXPECT_EQ(Province(8).GetTheatreId(), east.GetId());
  // A neighbour of another country's counts for nothing.
  Province(5).SetController(TagOf('B'));
  Province(7).SetController(TagOf('B'));
  Province(8).SetTheatreId(CID());
  strategy.AssignProvinceToTheatre(&Province(8));
  EXPECT_EQ(Province(8).GetTheatreId(), east.GetId()) << "nearest: every distance of the drawn world is 0";
}

TEST_F(TheatreRebuildTest, UpdatingDropsLostProvincesAndGivesNewOnesATheatre)
{
  Strip("AAAAB");
  CTheatre& theatre = OldTheatre('A', {1, 2, 3});
  Province(4).SetTheatreId(CID());
  Province(3).SetController(TagOf('B'));
  COwnerArea::BuildAllAreas();
  Strategy('A').UpdateTheatres(true);
  std::vector<int32_t> held;
  for (const CProvince* province : theatre.GetAllProvinces())
    held.push_back(province->GetId());
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(Province(4).GetTheatreId(), theatre.GetId());
  EXPECT_FALSE(Strategy('A').IsTheatresDirty());
}

// --- Priorities ---

// Without enemies, capital or requests the weight is a whole one per 30 provinces: theatres below that share
// alike, larger ones by their size. A theatre added between full updates gets its share at once.
TEST_F(TheatreRebuildTest, PrioritiesFollowTheWeightsAndANewTheatreGetsItsShare)
{
  Strip(std::string(90, 'A') + "B");
  struct Case
  {
    std::vector<std::pair<int32_t, int32_t>> ranges;
    std::vector<int32_t> raws;
  };
  for (const Case& c : {Case{{{1, 10}, {11, 20}, {21, 29}}, {333, 333, 333}}, Case{{{1, 60}, {61, 90}}, {666, 333}}})
  {
    Strategy('A').Clear(true);
    for (const auto& [first, last] : c.ranges)
      OldTheatre('A', Range(first, last));
    Strategy('A').UpdateTheatrePriorities(true);
    std::vector<int32_t> raws;
    for (const CTheatre* theatre : Theatres('A'))
      raws.push_back(theatre->GetPriority().GetRaw());
    EXPECT_EQ(raws, c.raws);
  }
  // 60 and 30 provinces weigh 2 and 1; a new theatre of 30 weighs 1 at the next hour, the others keep theirs.
  OldTheatre('A', {});
  Strategy('A').GetTheatres().GetTailData()->AddProvinces(Theatres('A')[1]->GetProvinces());
  Strategy('A').UpdateTheatrePriorities(false);
  std::vector<int32_t> raws;
  for (const CTheatre* theatre : Theatres('A'))
    raws.push_back(theatre->GetPriority().GetRaw());
  EXPECT_EQ(raws, (std::vector<int32_t>{500, 250, 250}));
}

TEST_F(TheatreRebuildTest, AreaDivisionsWithoutHostileUnits)
{
  Strip("AAAB");
  EXPECT_EQ(Strategy('A').CalcAreaDivisions(nullptr), 0);
  EXPECT_EQ(Strategy('A').CalcAreaDivisions(AreaOf(1)), 1);
}
// A country of 500 one-province areas, each between two provinces of another, rebuilds in a thread whose stack
// holds a few frames of the rebuild but not one per area: every province ends in a theatre of the country.
TEST_F(TheatreRebuildTest, FiveHundredOneProvinceAreasRebuildWithinASmallStack)
{
  constexpr int32_t AREAS = 500;
  std::string layout;
  for (int32_t k = 0; k < AREAS; ++k)
    layout += "AB";
  Strip(layout);
  std::set<const COwnerArea*> areas;
  for (int32_t id = 1; id <= 2 * AREAS; id += 2)
    areas.insert(AreaOf(id));
  ASSERT_EQ(areas.size(), static_cast<size_t>(AREAS));
  struct SRebuild
  {
    CAIStrategy* strategy;
  } rebuild{&Strategy('A')};
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  // Much less than the 8 MB of the main thread, and more than the few frames the rebuild itself needs even under
  // the sanitizers.
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1024 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, [](void* argument) -> void*
  {
    static_cast<SRebuild*>(argument)->strategy->RebuildTheatres(true);
    return nullptr;
  }, &rebuild), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
  ASSERT_FALSE(Theatres('A').empty());
  int32_t covered = 0;
  for (const CTheatre* theatre : Theatres('A'))
    covered += theatre->GetAllProvinces().GetSize();
  EXPECT_EQ(covered, AREAS);
  for (int32_t id = 1; id <= 2 * AREAS; id += 2)
    ASSERT_FALSE(Province(id).GetTheatreId().IsNull()) << id;
  EXPECT_FALSE(Strategy('A').IsTheatresDirty());
}
} // namespace
