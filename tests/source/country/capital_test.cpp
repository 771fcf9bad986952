/*
 * Checks where a country's seat lies and what depends on it: supply sources, convoys for trade and
 * the monthly lists of provinces. The capital and the acting capital are separate values; the
 * first can be recorded in the history, the second moves with the fortunes of war. The
 * table-driven cases start from Clear, hand out land with Hold and then build the areas, because
 * area sizes, neighbours and ports have to match who holds what before the country is asked.
 */
#include "country/country.h"
#include "history/countrychanges.h"

#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "source/map/sampleworld.h"
#include "support/relations.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// The sample world: Westland's mainland 1 to 5 (adjacent in a ring 1-2-3-5-4-1; Millford, 5, has the port),
// Eastland's 9, 6 and 8 with Frosthold (7) behind them; Amberton (3) and Dunmere (9) share a strait.
class CapitalTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    // The tests name countries by their place in this list: 0 is WES, 1 its usual opponent, 2 the
    // faction partner, and 3 to 7 serve as friends.
    for (const char* letters : {"WES", "OTH", "LDR", "FR2", "FR3", "FR4", "FR5", "FR6"})
      m_Tags.push_back(AddCountry(letters));
  }
  void TearDown() override
  {
    // The world goes before the modifier definitions, as one test puts values into its provinces
    // that refer to them.
    SampleWorldTest::TearDown();
    CModifierDefinition::DestroyAll();
  }

  CCountryTag Tag(int32_t index) const { return m_Tags[static_cast<size_t>(index)]; }
  CCountry& Country(int32_t index) const { return *Tag(index).GetCountry(); }
  CCountry& West() const { return Country(0); }

  // Every land province back to no one, every country to its start, no faction, no income.
  void Clear()
  {
    for (int32_t id = 1; id <= 9; ++id)
    {
      Province(id).SetOwner(NULL_COUNTRY_TAG);
      Province(id).SetController(NULL_COUNTRY_TAG);
      Province(id).GetProvinceEconomy().SetIncome(CFixedPoint());
      Province(id).SetSupplyDistance(0);
    }
    for (const CCountryTag& tag : m_Tags)
    {
      // Reset also forgets the history and the capital, so a case does not see the seat of the one
      // before.
      tag.GetCountry()->Reset();
      tag.GetCountry()->SetFaction(nullptr);
    }
    // Replacing the faction destroys the old one, so the countries have been taken out of it
    // above.
    m_Faction = std::make_unique<CFaction>(CString("bloc"));
  }
  // Owner and controller are given separately, and a negative index means no one. Hold(0, 1, {1})
  // makes province 1 belong to WES and be occupied by OTH.
  void Hold(int32_t owner, int32_t controller, std::initializer_list<int32_t> ids)
  {
    for (const int32_t id : ids)
    {
      Province(id).SetOwner(owner < 0 ? NULL_COUNTRY_TAG : Tag(owner));
      Province(id).SetController(controller < 0 ? NULL_COUNTRY_TAG : Tag(controller));
    }
  }
  void SetIncome(int32_t id, int32_t whole) { Province(id).GetProvinceEconomy().SetIncome(CFixedPoint(whole)); }
  void Ally(int32_t a, int32_t b)
  {
    MakeRelation<CAlliance>(Tag(a), Tag(b));
  }

  std::vector<CCountryTag> m_Tags;
  // Held by the fixture because the countries keep a pointer to it after a case's set-up has
  // returned.
  std::unique_ptr<CFaction> m_Faction;
};

TEST_F(CapitalTest, CapitalsOutsideTheProvinceTableAreStoredAsNone)
{
  const int32_t count = CCurrentGameState::GetInstance()->GetProvinceCount();
  struct SCase
  {
    int32_t id;
    int32_t stored;
  };
  // Ids from 1 to count - 1 are stored as given; anything else becomes 0. The case of count comes
  // right after a valid id, so it also shows that a bad id replaces the old capital and does not
  // leave it standing.
  const SCase cases[] = {{-5, 0}, {0, 0}, {1, 1}, {count - 1, count - 1}, {count, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}};
  for (const SCase& c : cases)
  {
    West().SetCapital(c.id, false);
    West().SetActingCapital(c.id);
    EXPECT_EQ(West().GetCapitalId(), c.stored) << c.id;
    EXPECT_EQ(West().GetCapital(), c.stored) << c.id;
  }
  EXPECT_TRUE(West().GetHistory().GetEntries().empty()) << "nothing recorded without the flag";
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.1.1"));
  // With the flag set the change goes into the history under the current date, and what it holds
  // is the 0 that was stored, not count + 3.
  West().SetCapital(count + 3, true);
  ASSERT_EQ(West().GetHistory().GetEntries().size(), 1u);
  const CHistoryEntry& entry = *West().GetHistory().GetEntries().front();
  EXPECT_EQ(entry.GetKeyword(), KEYWORD_CAPITAL);
  EXPECT_EQ(entry.GetDate(), CTorDate::FromText("1936.1.1"));
  // A cast to a reference throws if the entry is of another type, so a wrong entry fails the test
  // here.
  EXPECT_EQ(dynamic_cast<const CCountryCapitalChange&>(entry).GetValue(), 0) << "the id stored is recorded";
}

TEST_F(CapitalTest, TheCapitalChangeMovesCapitalAndActingCapitalAlikeAndBack)
{
  const int32_t count = CCurrentGameState::GetInstance()->GetProvinceCount();
  struct SCase
  {
    int32_t entry;
    int32_t forwards;
  };
  const SCase cases[] = {{3, 3}, {count, 0}, {-2, 0}};
  for (const SCase& c : cases)
  {
    // The two seats start apart, at 4 and 2. Undoing the change puts both at 4, so the earlier
    // acting capital of 2 is not restored.
    West().SetCapital(4, false);
    West().SetActingCapital(2);
    CCountryCapitalChange change(&West());
    change.SetValue(c.entry);
    // Applying forwards has to come first: it is what gives the backward step an old capital to
    // return to.
    change.Apply(true);
    EXPECT_EQ(West().GetCapitalId(), c.forwards) << c.entry;
    EXPECT_EQ(West().GetCapital(), c.forwards) << c.entry;
    change.Apply(false);
    EXPECT_EQ(West().GetCapitalId(), 4) << c.entry;
    EXPECT_EQ(West().GetCapital(), 4) << "the acting capital follows the old capital " << c.entry;
  }
  EXPECT_TRUE(West().GetHistory().GetEntries().empty()) << "applying records nothing";
}

TEST_F(CapitalTest, TheHistoricalCapitalIsTheEarliestRecorded)
{
  West().SetCapital(4, false);
  EXPECT_EQ(West().GetHistoricalCapital(), 4) << "the capital while the history names none";
  CGameState& state = *CCurrentGameState::GetInstance();
  // The changes are recorded out of date order: 3 in 1940, then 5 and 2 in 1938. The answer is 5,
  // so the date decides first and the order of recording only within one date. The unrecorded 7
  // changes the capital alone.
  state.SetCurrentDate(CTorDate::FromText("1940.1.1"));
  West().SetCapital(3, true);
  state.SetCurrentDate(CTorDate::FromText("1938.1.1"));
  West().SetCapital(5, true);
  West().SetCapital(2, true);
  West().SetCapital(7, false);
  EXPECT_EQ(West().GetCapitalId(), 7);
  EXPECT_EQ(West().GetHistoricalCapital(), 5) << "the earliest date first, the first of one date before the next";
  West().Reset();
  EXPECT_TRUE(West().GetHistory().GetEntries().empty());
  EXPECT_EQ(West().GetHistoricalCapital(), 0);
}

TEST_F(CapitalTest, TheActingCapitalFollowsTheCountrysFortunes)
{
  struct SCase
  {
    const char* name;
    // Runs after Clear and before the areas are built, so it may change land, seats and membership
    // freely.
    std::function<void()> setUp;
    int32_t acting;
  };
  const SCase cases[] = {
      {"back to the historical capital in peace",
       [&]
       {
         Hold(0, 0, {1, 2, 3, 4, 5});
         West().SetCapital(1, true);
         West().SetActingCapital(3);
       },
       1},
      {"at war the seat stays where it is held",
       [&]
       {
         Hold(0, 0, {1, 2, 3, 4, 5});
         West().SetCapital(1, true);
         West().SetActingCapital(3);
         // Being at war is the only difference from the case above, and it keeps the seat from
         // going back to 1.
         West().GetCurrentAtWarWith().Append(Tag(1));
       },
       3},
      {"a held seat stays when the historical capital is lost",
       [&]
       {
         Hold(0, 0, {1, 2, 3, 4, 5});
         // The historical capital 7 is owned but occupied by OTH, so the seat at 3, which is still
         // held, is not given up for it.
         Hold(0, 1, {7});
         West().SetCapital(7, true);
         West().SetActingCapital(3);
       },
       3},
      {"controlling nothing, with the faction's leader",
       [&]
       {
         Hold(0, 1, {1});
         West().SetActingCapital(1);
         Country(2).SetActingCapital(8);
         // The member added first leads the faction. Here that is LDR, so WES takes over its seat
         // at 8; in the next case WES is added first and stays at 1.
         m_Faction->AddMember(Tag(2));
         m_Faction->AddMember(Tag(0));
         West().SetFaction(m_Faction.get());
         Country(2).SetFaction(m_Faction.get());
       },
       8},
      {"controlling nothing, leading the faction", [&]
       {
         Hold(0, 1, {1});
         West().SetActingCapital(1);
         m_Faction->AddMember(Tag(0));
         m_Faction->AddMember(Tag(2));
         West().SetFaction(m_Faction.get());
         Country(2).SetActingCapital(8);
       },
       1},
      {"controlling nothing, without a faction", [&]
       {
         Hold(0, 1, {1});
         West().SetActingCapital(1);
       },
       1},
      // Scores with no people of fighting age: the income factor, then the area's size, tripled on the
      // continent of the lost seat.
      {"the largest area, its first province of equals",
       [&]
       {
         // The order of the ids matters: 2 is filed first and wins among the five equal provinces
         // of the mainland. Province 7 lies on the continent of the lost seat, but its area of one
         // province scores 3 against 5.
         Hold(0, 0, {2, 1, 3, 4, 5, 7});
         Hold(1, 1, {6});
         West().SetActingCapital(6);
       },
       2},
      {"an income below 10 scores nothing",
       [&]
       {
         Hold(0, 0, {1, 2, 3, 4, 5, 7});
         // An income of 9 holds no full ten and brings the score to 0. The negative income of
         // province 4 does not, so 4 wins with the lowest income of all.
         for (const int32_t id : {1, 2, 3, 5, 7})
           SetIncome(id, 9);
         SetIncome(4, -3);
       },
       4},
      {"the income in tens multiplies",
       [&]
       {
         Hold(0, 0, {1, 2, 3, 4, 5});
         // Only full tens count: 19 gives a factor of 1 and 20 a factor of 2, so province 5 beats
         // 2 in the same area.
         SetIncome(2, 19);
         SetIncome(5, 20);
       },
       5},
      {"the continent of the lost seat triples",
       [&]
       {
         // Both areas have one province and 1 is filed first, so 7 can only win through the
         // tripling.
         Hold(0, 0, {1, 7});
         Hold(1, 1, {6});
         West().SetActingCapital(6);
       },
       7},
      {"the lost seat on the other continent",
       [&]
       {
         // The same land with the lost seat on the mainland: now province 1 is tripled and 7 is
         // not.
         Hold(0, 0, {1, 7});
         Hold(1, 1, {2});
         West().SetActingCapital(2);
       },
       1},
      {"the controlled provinces when no owned one is held",
       [&]
       {
         // WES owns the mainland but controls none of it, so the search falls back to 7, which it
         // controls without owning.
         Hold(0, 1, {1, 2, 3, 4, 5});
         Hold(1, 0, {7});
         West().SetActingCapital(1);
       },
       7},
  };
  for (const SCase& c : cases)
  {
    Clear();
    c.setUp();
    // The score uses the size of the areas, so they are rebuilt after the set-up has changed the
    // land and before the update reads them.
    COwnerArea::BuildAllAreas();
    West().UpdateActingCapital();
    EXPECT_EQ(West().GetCapital(), c.acting) << c.name;
  }

  // The hourly step keeps the seat up to date.
  Clear();
  // Repeats the first case, a recorded capital held in peace, but goes through the hourly update
  // instead of calling the step directly.
  Hold(0, 0, {1, 2});
  West().SetCapital(2, true);
  std::vector<CUnit*> units;
  West().HourlyUpdate(units);
  EXPECT_EQ(West().GetCapital(), 2);
}

TEST_F(CapitalTest, TheCapitalAreaIsTheActingCapitalsArea)
{
  // Province 7 does not touch the mainland, so WES has two areas and the capital and the acting
  // capital lie in different ones.
  Hold(0, 0, {1, 2, 3, 4, 7});
  West().SetCapital(1, false);
  West().SetActingCapital(7);
  COwnerArea::BuildAllAreas();
  EXPECT_EQ(West().GetCapitalArea(), Province(7).GetOwnerArea());
  // Only the area of the acting capital counts as a source of supply; the capital at 1 gives its
  // area none.
  EXPECT_TRUE(Province(7).GetOwnerArea()->HasSupplySource());
  EXPECT_FALSE(Province(1).GetOwnerArea()->HasSupplySource());
  West().SetActingCapital(11);
  EXPECT_EQ(West().GetCapitalArea(), nullptr) << "a sea zone lies in no area";
}

TEST_F(CapitalTest, ConvoysForTradeAcrossTheSeaOnly)
{
  struct SCase
  {
    const char* name;
    std::function<void()> setUp;
    bool needed;
  };
  const SCase cases[] = {
      {"no seat of its own", [&] { Country(1).SetActingCapital(6); }, true},
      {"a seat in no area", [&] { West().SetActingCapital(11); Country(1).SetActingCapital(6); }, true},
      {"a neighbour", [&] { West().SetNeighbour(Tag(1), true); }, false},
      {"one continent", [&] { West().SetActingCapital(1); Country(1).SetActingCapital(5); }, false},
      {"areas across the strait", [&] { West().SetActingCapital(3); Country(1).SetActingCapital(9); }, false},
      {"overseas", [&] { West().SetActingCapital(1); Country(1).SetActingCapital(7); }, true},
  };
  for (const SCase& c : cases)
  {
    Clear();
    Hold(0, 0, {1, 2, 3});
    Hold(1, 1, {4, 5, 9, 6});
    Hold(2, 2, {7});
    // The partner's seat starts overseas at 7, so the neighbour case, which leaves it there, gets
    // its answer from being a neighbour alone.
    Country(1).SetActingCapital(7);
    c.setUp();
    COwnerArea::BuildAllAreas();
    EXPECT_EQ(West().NeedConvoyToTradeWith(Tag(1)), c.needed) << c.name;
  }
}

TEST_F(CapitalTest, SupplySourcesAcrossFriendlyAreasEnteringEachOnce)
{
  std::vector<const COwnerArea*> visited;
  // Asks the controller of the starting province and clears the list first, so that afterwards it
  // holds just the areas of this one search, in the order they were entered.
  auto find = [&](int32_t id)
  {
    visited.clear();
    return Province(id).GetController().GetCountry()->FindSupplySource(Province(id), visited, nullptr);
  };
  auto areas = [&](std::initializer_list<int32_t> ids)
  {
    std::vector<const COwnerArea*> list;
    for (const int32_t id : ids)
      list.push_back(Province(id).GetOwnerArea());
    return list;
  };

  // Friends around the ring of the mainland, none with a source for the west: every area once, then none.
  Clear();
  // Splits the mainland into five areas of one province each, so a search can run all the way
  // round the ring.
  Hold(0, 0, {1});
  Hold(3, 3, {2});
  Hold(4, 4, {3});
  Hold(5, 5, {4});
  Hold(6, 6, {5});
  for (const int32_t friendly : {3, 4, 5, 6})
    Ally(0, friendly);
  COwnerArea::BuildAllAreas();
  EXPECT_EQ(find(1), 0);
  // The search goes deep before it goes wide: from 1 through 2, 3 and 5 to 4, although 4 also
  // borders 1. At 4 the ring closes, and the record of entered areas is what ends the search.
  EXPECT_EQ(visited, areas({1, 2, 3, 5, 4}));
  // With the starting area already in the list the search returns at once and adds nothing.
  visited = areas({1});
  EXPECT_EQ(West().FindSupplySource(Province(1), visited, nullptr), 0) << "an area already entered";
  EXPECT_EQ(visited.size(), 1u);

  // Across the friends and the strait to the west's own capital behind them.
  Clear();
  // Provinces 4 and 5 belong to no one, so the only way from 1 to the capital at 7 runs over 2 and
  // 3, across the strait to 9 and on from there.
  Hold(0, 0, {1, 7});
  Hold(3, 3, {2});
  Hold(4, 4, {3});
  Hold(7, 7, {9, 6, 8});
  West().SetActingCapital(7);
  for (const int32_t friendly : {3, 4, 7})
    Ally(0, friendly);
  COwnerArea::BuildAllAreas();
  EXPECT_EQ(find(1), 7);
  EXPECT_EQ(visited, areas({1, 2, 3, 9, 7}));
  EXPECT_EQ(find(7), 7) << "the capital's own area";
  // A stranger's area is no way through.
  CCurrentGameState::GetInstance()->GetDiplomacy().EndRelation(West().GetRelation(Tag(7)).GetAlliance());
  EXPECT_EQ(find(1), 0);

  // An own port area: the province nearest by supply, or else the first port.
  Clear();
  Hold(0, 0, {1, 2, 3, 4, 5});
  // One naval base makes the whole mainland a port area, with 5 as its first and only port.
  Province(5).SetNavalBaseLevel(CFixedPoint(1));
  COwnerArea::BuildAllAreas();
  ASSERT_FALSE(Province(1).GetOwnerArea()->GetPorts().IsEmpty());
  for (const int32_t id : {1, 2, 3, 4, 5})
    Province(id).SetSupplyDistance(999999);
  EXPECT_EQ(find(2), 5) << "unreached distances never qualify";
  // Once distances are reached, the smallest wins over the port: 7, 4 and 4 for provinces 2, 3 and
  // 4 give 3, which comes before 4.
  Province(2).SetSupplyDistance(7);
  Province(3).SetSupplyDistance(4);
  Province(4).SetSupplyDistance(4);
  EXPECT_EQ(find(1), 3) << "the first of equals";

  // A province without owner has no source.
  Hold(-1, 0, {2});
  // WES still controls province 2, but without an owner it gives no area to start from, so the
  // list stays empty.
  COwnerArea::BuildAllAreas();
  EXPECT_EQ(find(2), 0);
  EXPECT_TRUE(visited.empty());
}

TEST_F(CapitalTest, ProvincesByInfrastructurePriorityFirstHighestFirst)
{
  struct SProvince
  {
    int32_t id;
    // The raw fixed-point value, in thousandths: 500 is 0.500 and 2000 is 2.000.
    int32_t infrastructure;
    bool priority;
  };
  // Filed in the order of the controlled list.
  const SProvince provinces[] = {{4, 500, false}, {1, 800, true}, {3, 2000, false}, {5, 500, false},
                                 {2, 5, true}};
  // The definitions have to exist before the loop below looks one of them up.
  CModifierDefinition::CreateAll();
  for (const SProvince& p : provinces)
  {
    // Handing the provinces over one at a time files them as 4, 1, 3, 5, 2, the order that later
    // decides between equal values.
    Hold(0, 0, {p.id});
    Province(p.id).SetPriority(p.priority);
    CProvinceModifier& modifier = Province(p.id).GetProvinceModifier();
    // Removes what the province already had, so the value added next is the only one that counts.
    modifier.Clear();
    modifier.AddValue({CFixedPoint::FromRaw(p.infrastructure), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
  }
  auto ids = [](const CList<int32_t>& list)
  {
    std::vector<int32_t> out;
    for (const int32_t id : list)
      out.push_back(id);
    return out;
  };
  // The second round shows that the monthly update builds both lists anew; adding to them would
  // double the entries.
  for (int round = 0; round < 2; ++round)
  {
    West().MonthlyUpdate();
    // Priority provinces are kept in a list of their own, so 2 appears here with its 0.005 and is
    // missing from the other list.
    EXPECT_EQ(ids(West().GetPriorityProvincesByInfrastructure()), (std::vector<int32_t>{1, 2}));
    // Above 1.000 counts as 1.000; equal keys in the order filed.
    EXPECT_EQ(ids(West().GetProvincesByInfrastructure()), (std::vector<int32_t>{3, 4, 5}));
  }
  West().Reset();
  EXPECT_TRUE(West().GetProvincesByInfrastructure().IsEmpty());
}
} // namespace
