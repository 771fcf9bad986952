/*
 * Checks what a country knows after a refresh: its neighbours, border shares, ports, revolts,
 * spies, allies, highest threat, battles and the built levels of its cores. The fixture builds one
 * small world of ten provinces, and a test then alters relations, units, owners or levels through
 * the game's own setters. Nothing is read back until RefreshKnowledge, or RefreshPactsAndStrategy
 * for the pacts and the AI strategy, has run, so a change without a following refresh would go
 * unseen. Several tests refresh repeatedly on the same country, which shows that a refresh
 * replaces the earlier results instead of adding to them.
 */
#include "country/country.h"

#include "combat/combat.h"
#include "country/knowledgeday.h"
#include "economy/building.h"
#include "map/areas.h"
#include "map/continent.h"
#include "map/provincetemplate.h"
#include "politics/faction.h"
#include "province/province.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/relations.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace
{
// Indexes into the country table, in the order in which SetUp names the tags. Index 0 is the null
// country, so the first tag starts at 1.
enum : int32_t
{
  AAA = 1,
  BBB = 2,
  CCC = 3,
  DDD = 4,
  REB = 5,
};

// A small world: AAA's capital 1 and its provinces 5, 7, 8 and 9; BBB's 2 and 3 border 1; CCC owns 4 (held
// by DDD) and 6, which borders 5; DDD owns 10. Ports with naval bases at 5 (capital's area and continent),
// 7 (capital's area, other continent) and 8 (other area), each with 8 manpower; rebels hold 9.
class KnowledgeTest : public ::testing::Test
{
protected:
  // The order matters: countries must exist before Tag can look them up, and provinces before they
  // are given owners, borders and ports.
  void SetUp() override
  {
    CBuildingDataBase::GetInstance()->AddBaseBuildings();
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD", "REB"});
    // Starting at 0 makes the position in the vector equal to the province id, which Province()
    // relies on. Province 0 is left without an owner.
    for (int32_t id = 0; id <= 10; ++id)
    {
      // The province is handed a plain pointer to its template, while the vector keeps the
      // ownership.
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));

    // Indexed by province id; the entry for 0 is not read, as the loop starts at 1. The two tables
    // differ at 4 and 9, the provinces held by someone other than their owner.
    const int32_t owners[] = {0, AAA, BBB, BBB, CCC, AAA, CCC, AAA, AAA, AAA, DDD};
    const int32_t controllers[] = {0, AAA, BBB, BBB, DDD, AAA, CCC, AAA, AAA, REB, DDD};
    for (int32_t id = 1; id <= 10; ++id)
    {
      Province(id).SetOwner(Tag(owners[id]));
      Province(id).SetController(Tag(controllers[id]));
      Province(id).SetContinent(&m_Europe);
      Province(id).SetOwnerArea(&m_Home);
    }
    // A border is entered on one side at a time. AAA's provinces look out on 2, 3, 4 and 6, while
    // 5 to 1 is an inner border that must not count, and 2 to 1 is BBB's view of AAA.
    for (const auto& [from, to] : {std::pair{1, 2}, {1, 3}, {1, 4}, {5, 6}, {5, 1}, {2, 1}})
    {
      CAdjacency adjacency;
      adjacency.neighbour = to;
      m_Templates[static_cast<size_t>(from)]->AddAdjacency(adjacency);
    }
    // Equal manpower in the three ports lets a test tell their weights apart by the total alone.
    for (const int32_t port : {5, 7, 8})
    {
      Province(port).CreatePort(100 + port);
      Province(port).SetNavalBaseLevel(CFixedPoint(1));
      Province(port).ReadFile(*MakeReader("manpower = 8.000"));
    }
    // These override the common continent and area set in the loop above, so they have to come
    // after it.
    Province(7).SetContinent(&m_America);
    Province(8).SetOwnerArea(&m_Away);
    Country(AAA).SetActingCapitalId(1);
  }

  // Countries and the game state go first, while the provinces they refer to still exist;
  // provinces go before the templates they point to.
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }
  // Keeps the order of the list, so comparing the result checks the order as well as the members.
  static std::vector<std::string> Tags(const CList<CCountryTag>& list)
  {
    std::vector<std::string> tags;
    for (const CCountryTag& tag : list)
      tags.emplace_back(tag.GetTag());
    return tags;
  }
  // A relation has a direction: this is what the first country holds about the second, and setting
  // it leaves the other side's alone.
  static CDiplomacyStatus& Relation(int32_t from, int32_t to) { return Country(from).GetRelation(Tag(to)); }

  // Members are destroyed in reverse order, so the continents and areas below would go before the
  // provinces pointing to them. TearDown empties both vectors earlier for that reason.
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  CContinent m_Europe{CString("europe")};
  CContinent m_America{CString("america")};
  COwnerArea m_Home;
  COwnerArea m_Away;
};
} // namespace

// Runs the same checks with and without the prepared table, since both ways of refreshing have to
// agree.
TEST_F(KnowledgeTest, NeighboursAreListedOnceAndBorderSharesAreTruncatedShares)
{
  CCountry& country = Country(AAA);
  // The day's table of holders, read in place of the neighbouring provinces, knows what they know.
  std::vector<int32_t> holders;
  // Filled once, before the loop, because nothing changes hands during this test.
  CCountry::ListSettledHolders(State(), holders);
  for (const bool table : {false, true})
  {
    SCOPED_TRACE(table ? "from the table of holders" : "from the provinces");
    const std::span<const int32_t> given = table ? std::span<const int32_t>(holders) : std::span<const int32_t>();
    // An empty span makes the refresh look at the neighbouring provinces themselves. Refreshing
    // twice would show a neighbour appended again or a share added up twice.
    country.RefreshKnowledge(given);
    country.RefreshKnowledge(given);
    EXPECT_EQ(Tags(country.GetNeighbours()), (std::vector<std::string>{"BBB", "CCC"}));
    EXPECT_TRUE(country.IsNeighbour(Tag(BBB)));
    EXPECT_FALSE(country.IsNeighbour(Tag(DDD))) << "it holds 4 without owning it";
    // Three borders count: 1 to 2, 1 to 3 and 5 to 6. Province 4 drops out because its owner does
    // not hold it. In thousandths, 2/3 is cut to 666 and 1/3 to 333.
    EXPECT_EQ(country.GetBorderShare(BBB), CFixedPoint::FromRaw(666));
    EXPECT_EQ(country.GetBorderShare(CCC), CFixedPoint::FromRaw(333));
    CFixedPoint sum;
    // Truncation can only lose a little: 666 + 333 = 999 thousandths, so the shares stay within
    // one whole.
    for (int32_t index = 0; index < 5; ++index)
      sum += country.GetBorderShare(index);
    EXPECT_LE(sum, CFixedPoint::One());
  }
}

TEST_F(KnowledgeTest, TheTableOfHoldersNamesOnlyCountriesThatOwnAndControlTheProvince)
{
  // Starts with leftovers of the wrong size and content, to show that the call replaces them. The
  // result has one entry per province id, 0 to 10.
  std::vector<int32_t> holders = {7, 7};
  CCountry::ListSettledHolders(State(), holders);
  // 4 is CCC's held by DDD, 9 AAA's held by the rebels; 0 is owned by no country.
  EXPECT_EQ(holders, (std::vector<int32_t>{0, AAA, BBB, BBB, 0, AAA, CCC, AAA, AAA, 0, DDD}));
}

TEST_F(KnowledgeTest, PortsWeighTheirManpowerByTheirDistanceFromTheCapital)
{
  // Port 5 shares both area and continent with the capital, 7 just the area and 8 just the
  // continent. With 8 manpower in each port the weighted parts are 4.000, 0.200 and 1.000,
  // together 5.200.
  CCountry& country = Country(AAA);
  country.RefreshKnowledge();
  EXPECT_EQ(country.GetTotalPorts(), 3);
  EXPECT_EQ(country.GetNumOfPorts(), 2) << "those in the capital's area";
  // A half of 8, a fortieth of 8 and an eighth of 8.
  EXPECT_EQ(country.GetPortManpower(), CFixedPoint::FromRaw(4000 + 200 + 1000));
  EXPECT_EQ(country.GetNavalBases().GetSize(), 3);
}

TEST_F(KnowledgeTest, RebelsCountWhereTheyHoldOurProvincesAndTheRebelsAndTheNullCountryAreLeftAlone)
{
  CCountry& country = Country(AAA);
  country.RefreshKnowledge();
  // Province 9 is AAA's but held by the rebels, which makes one revolt. The rebels own nothing, so
  // the second count stays 0.
  EXPECT_EQ(country.GetRevolts(), 1);
  EXPECT_EQ(country.GetRebelOwnedProvinces(), 0);
  // Both get values set by hand that no real refresh would leave standing; finding them unchanged
  // shows that the calls returned without working.
  for (const int32_t untouched : {0, static_cast<int32_t>(REB)})
  {
    CCountry& other = Country(untouched);
    other.SetNumOfAllies(3);
    other.GetNeighbours().Append(Tag(BBB));
    other.RefreshKnowledge();
    other.UpdateKnowledge();
    EXPECT_EQ(other.GetNumOfAllies(), 3) << untouched;
    EXPECT_EQ(other.GetNeighbours().GetSize(), 1) << untouched;
    // A refresh that did its work would list at least the country itself here, as it does for AAA.
    EXPECT_TRUE(other.GetWarAllies().IsEmpty()) << untouched;
  }
}

// The list follows the spies' levels whatever order they rose in, and spies that fell to 0 and rose again
// are listed again; the rebels' spies never are.
TEST_F(KnowledgeTest, TheCountriesSpyingOnUsAreThoseWhoseSpiesStandAboveLevelZeroInTableOrder)
{
  CCountry& country = Country(AAA);
  // The spies belong to the given owner and work in AAA, so the level is set on the owner's side
  // and AAA has to find it.
  const auto spies = [&](int32_t owner) { return Country(owner).GetSpyPresence(Tag(AAA)); };
  const auto refreshed = [&]
  {
    country.RefreshKnowledge();
    return Tags(country.GetSpyingOnUs());
  };
  EXPECT_TRUE(refreshed().empty());
  // Raised in the order DDD, REB, BBB; the list still has BBB before DDD, by their place in the
  // table, and leaves the rebels out.
  for (const int32_t owner : {static_cast<int32_t>(DDD), static_cast<int32_t>(REB), static_cast<int32_t>(BBB)})
    spies(owner)->SetLevel(CFixedPoint(2));
  EXPECT_EQ(refreshed(), (std::vector<std::string>{"BBB", "DDD"}));
  // A default CFixedPoint is 0, which takes BBB off the list.
  spies(BBB)->SetLevel(CFixedPoint());
  EXPECT_EQ(refreshed(), (std::vector<std::string>{"DDD"}));
  // Refreshing again with no change in between must neither drop DDD nor list it twice.
  EXPECT_EQ(refreshed(), (std::vector<std::string>{"DDD"}));
  // One raw unit, a thousandth, is the smallest level above 0 and is enough to be listed.
  spies(CCC)->SetLevel(CFixedPoint::FromRaw(1));
  spies(BBB)->SetLevel(CFixedPoint(1));
  EXPECT_EQ(refreshed(), (std::vector<std::string>{"BBB", "CCC", "DDD"}));
  for (const int32_t owner : {static_cast<int32_t>(BBB), static_cast<int32_t>(CCC), static_cast<int32_t>(DDD)})
    spies(owner)->SetLevel(CFixedPoint());
  EXPECT_TRUE(refreshed().empty());
}

TEST_F(KnowledgeTest, WarAlliesStartWithTheCountryAndNeverHoldAnEnemy)
{
  CCountry& country = Country(AAA);
  // Both countries are marked as fighting alongside AAA, but the war started below with CCC has to
  // outweigh its mark.
  Relation(AAA, BBB).SetFightingWarTogether(true);
  Relation(AAA, CCC).SetFightingWarTogether(true);
  StartWar(country.GetCountryTag(), Tag(CCC));
  // An alliance alone makes DDD an ally and a friend, not a war ally, because no common war is
  // marked for it.
  MakeRelation<CAlliance>(Tag(AAA), Tag(DDD));
  country.RefreshKnowledge();
  EXPECT_EQ(Tags(country.GetWarAllies()), (std::vector<std::string>{"AAA", "BBB"}));
  EXPECT_EQ(Tags(country.GetAllies()), std::vector<std::string>{"DDD"});
  EXPECT_EQ(Tags(country.GetFriendlyCountries()), std::vector<std::string>{"DDD"});

  // A faction member that is also an ally is listed once.
  CFaction faction(CString("axis"));
  // AAA is a member too and must not turn up among its own allies.
  for (const int32_t member : {static_cast<int32_t>(AAA), static_cast<int32_t>(DDD), static_cast<int32_t>(BBB)})
    faction.AddMember(Tag(member));
  country.SetFaction(&faction);
  country.RefreshKnowledge();
  // The ally by treaty comes first, then the members the faction adds. DDD is both and keeps its
  // first place.
  EXPECT_EQ(Tags(country.GetAllies()), (std::vector<std::string>{"DDD", "BBB"}));
  EXPECT_EQ(country.GetNumOfAllies(), 2);
  // A fellow member is a friend and no threat, however threatening; a country outside the faction stays one.
  Relation(AAA, BBB).SetThreat(CFixedPoint(50));
  Relation(AAA, CCC).SetThreat(CFixedPoint(5));
  country.RefreshKnowledge();
  EXPECT_EQ(Tags(country.GetFriendlyCountries()), (std::vector<std::string>{"BBB", "DDD"}));
  EXPECT_STREQ(country.GetHighestThreat().GetTag(), "CCC");
  // The faction is a local that ends with this test body, before TearDown resets the countries, so
  // AAA must let go of its address here.
  country.SetFaction(nullptr);
}

TEST_F(KnowledgeTest, TheHighestThreatMustExceedMinusAThousand)
{
  struct SCase
  {
    // Raw thousandths: -1000000 is a threat of -1000.000 and 5001 is 5.001.
    int32_t bbb;
    int32_t ccc;
    const char* expected;
  };
  // With nobody above -1000 the null tag comes back, and one thousandth more is enough for CCC. In
  // a tie at 5.000 the country earlier in the table stays; 5.001 beats it.
  const SCase cases[] = {
      {-1000000, -1000000, "---"}, {-1000000, -999999, "CCC"}, {5000, 5000, "BBB"}, {5000, 5001, "CCC"},
  };
  CCountry& country = Country(AAA);
  // Keeps DDD out of the contest. Left at 0 it would exceed the limit and win the first two cases.
  Relation(AAA, DDD).SetThreat(CFixedPoint(-1000));
  for (const SCase& c : cases)
  {
    Relation(AAA, BBB).SetThreat(CFixedPoint::FromRaw(c.bbb));
    Relation(AAA, CCC).SetThreat(CFixedPoint::FromRaw(c.ccc));
    country.RefreshKnowledge();
    EXPECT_STREQ(country.GetHighestThreat().GetTag(), c.expected) << c.bbb << " " << c.ccc;
  }
  MakeRelation<CAlliance>(Tag(AAA), Tag(DDD));
  // The last case left BBB at 5.000 and CCC at 5.001, so CCC wins although the ally DDD stands at
  // 9000.
  Relation(AAA, DDD).SetThreat(CFixedPoint(9000));
  country.RefreshKnowledge();
  EXPECT_STREQ(country.GetHighestThreat().GetTag(), "CCC") << "an ally is no threat";
}

// The day's loop of refreshes reads the partners off one table and passes those of no flag without their relation:
// the same highest threat as a refresh on its own, where a partner without threat is one of 0 and a country
// without land is none.
TEST_F(KnowledgeTest, TheDaysTableOfPartnersGivesTheHighestThreatARefreshOnItsOwnGives)
{
  struct SCase
  {
    int32_t bbb;
    int32_t ccc;
    int32_t ddd;
    bool bbbHasLand;
    const char* expected;
  };
  // Ties at 0 go to the earlier country: BBB before DDD in the first case, CCC before DDD in the
  // third. Without land BBB is passed over, so the same numbers as in the first case give DDD.
  const SCase cases[] = {
      {0, -5, 0, true, "BBB"}, {-5, 0, 7, true, "DDD"}, {-5, 0, 0, true, "CCC"},
      {0, -5, -7, true, "BBB"}, {0, -5, 0, false, "DDD"}, {0, 0, 0, false, "CCC"},
  };
  CCountry& country = Country(AAA);
  for (const SCase& c : cases)
  {
    Relation(AAA, BBB).SetThreat(CFixedPoint(c.bbb));
    Relation(AAA, CCC).SetThreat(CFixedPoint(c.ccc));
    Relation(AAA, DDD).SetThreat(CFixedPoint(c.ddd));
    // 2 and 3 are the whole of BBB's land. They are set anew for each case, so a case without land
    // does not carry over into the next.
    for (const int32_t id : {2, 3})
      Province(id).SetOwner(Tag(c.bbbHasLand ? BBB : CCC));
    for (const bool day : {false, true})
    {
      // The table is not passed to the refresh; being alive while RefreshKnowledge runs is what
      // sets the second pass apart. It ends with the pass, before the next case changes threats
      // and owners.
      std::optional<CKnowledgeDayPartners> partners;
      if (day)
        partners.emplace(State());
      country.RefreshKnowledge();
      EXPECT_STREQ(country.GetHighestThreat().GetTag(), c.expected)
          << c.bbb << " " << c.ccc << " " << c.ddd << (c.bbbHasLand ? "" : " BBB without land") << (day ? " (day)" : "");
    }
  }
}

TEST_F(KnowledgeTest, PactsAreReEvaluatedWeeklyWhenNegativeOrWhileInactiveAndTheStrategyAfterNineDays)
{
  CCountry& country = Country(AAA);
  // The first tag is the side that made the pact, and that side computes its balance.
  CNap* ours = MakeRelation<CNap>(Tag(AAA), Tag(BBB));
  CNap* theirs = MakeRelation<CNap>(Tag(CCC), Tag(AAA)); // made by the other side: never ours to compute
  struct SCase
  {
    const char* date;
    int32_t value;
    bool active;
    bool updated;
  };
  CTorDate weekDay = CTorDate::FromText("1938.1.1.0");
  // Looks for a day whose number in the year divides by 7, the day of the weekly computation. The
  // day after it cannot divide by 7 as well.
  while (weekDay.GetDayOfYear() % 7 != 0)
    weekDay.AddDays(1);
  CTorDate otherDay = weekDay;
  otherDay.AddDays(1);
  // Kept in named strings because the cases below store bare pointers into them.
  const std::string week = weekDay.ToText().GetBuffer();
  const std::string other = otherDay.ToText().GetBuffer();
  // One reason at a time: the weekly day, none, a negative balance, and the inactive flag. Only
  // the second case leaves the balance at 0.
  const SCase cases[] = {
      {week.c_str(), 0, true, true},  {other.c_str(), 0, true, false}, {other.c_str(), -1, true, true},
      {other.c_str(), 0, false, true},
  };
  for (const SCase& c : cases)
  {
    State().SetCurrentDate(CTorDate::FromText(c.date));
    State().SetActiveFlag(c.active);
    // A balance below 0 asks for a computation; without theatres one gives 1000.
    ours->ReadFile(*MakeReader(c.value < 0 ? "balance = -1\n" : "balance = 0\n"));
    // Negative in each case, which would ask for a computation if the pact were AAA's own, so it
    // has to stay at -1.
    theirs->ReadFile(*MakeReader("balance = -1\n"));
    country.RefreshPactsAndStrategy();
    EXPECT_EQ(ours->GetBalance(), c.updated ? CFixedPoint(1000) : CFixedPoint()) << c.date << " " << c.value;
    EXPECT_EQ(theirs->GetBalance(), CFixedPoint(-1)) << c.date << " " << c.value;
  }

  struct SStrategyCase
  {
    int32_t daysSince;
    bool active;
    bool recalculated;
  };
  // Nine days are too few and ten are enough. With the flag inactive not even thirty lead to a
  // recalculation, the opposite of its effect on the pacts.
  for (const SStrategyCase& c : {SStrategyCase{9, true, false}, {10, true, true}, {30, false, false}})
  {
    CTorDate last = State().GetCurrentDate();
    last.AddDays(-c.daysSince);
    country.GetAIStrategy().SetLastRecalculation(last);
    State().SetActiveFlag(c.active);
    // The count runs on from case to case, so what this call adds is compared.
    const int32_t before = country.GetAIStrategy().GetRecalculationCount();
    country.RefreshPactsAndStrategy();
    EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount() - before, c.recalculated ? 1 : 0) << c.daysSince;
  }
  State().SetActiveFlag(false);
}

TEST_F(KnowledgeTest, EachBattleOfAnArmyCountsOnceHoweverManyArmiesFightIt)
{
  CArmy first(Tag(AAA));
  CArmy second(Tag(AAA));
  // Both armies stand in province 2 and share one battle there; the first also takes part in one
  // at province 1.
  first.MoveTo(&Province(2));
  second.MoveTo(&Province(2));
  CLandCombat here;
  CLandCombat next;
  here.SetProvince(&Province(2));
  next.SetProvince(&Province(1));
  first.AddCombat(&here);
  first.AddCombat(&next);
  second.AddCombat(&here);
  Country(AAA).AddUnit(&first);
  Country(AAA).AddUnit(&second);
  StartWar(Tag(AAA), Tag(BBB));
  Country(AAA).RefreshKnowledge();
  EXPECT_EQ(Country(AAA).GetBattlesOnHostileGround() + Country(AAA).GetBattlesOnOwnGround(), 2)
      << "one army's two battles are two, one battle of two armies is one";
  // The battles and armies are locals. The armies must leave their battles, and the country must
  // drop the armies, before those objects end with the test.
  for (CArmy* army : {&first, &second})
  {
    army->LeaveAllCombats();
    Country(AAA).RemoveUnit(army);
  }
  EndWar(Tag(AAA), Tag(BBB));
}

TEST_F(KnowledgeTest, BattlesAreCountedOncePerProvinceOnOwnOrHostileGround)
{
  // The battles outlive the units that fight in them.
  std::map<int32_t, CLandCombat> battles;
  std::vector<std::unique_ptr<CUnit>> units;
  // Builds a unit at a province, joins it to the battle there if asked, gives it the order and
  // hands the country a plain pointer to it.
  auto unit = [&](CUnit::EKind kind, int32_t at, bool combat, int32_t order)
  {
    units.push_back(std::make_unique<CUnit>(kind, Tag(AAA)));
    units.back()->MoveTo(&Province(at));
    if (combat)
    {
      // Looked up by province, so two units in one place share a battle. A map keeps its entries
      // in place as it grows, so the addresses the units hold stay good.
      battles[at].SetProvince(&Province(at));
      units.back()->AddCombat(&battles[at]);
    }
    units.back()->SetOrder(CreateOrder(units.back().get(), order, nullptr));
    Country(AAA).AddUnit(units.back().get());
  };
  StartWar(Tag(AAA), Tag(BBB));
  // Expected: province 2 counts once as hostile ground, 1 and 9 as own. The navy's battle at 5
  // goes to the navies in combat and not to the own ground, and of the two air units the one with
  // a mission counts.
  unit(CUnit::KIND_DIVISION, 2, true, 0);
  unit(CUnit::KIND_DIVISION, 2, true, 0); // the same battle
  unit(CUnit::KIND_DIVISION, 1, true, 0);
  unit(CUnit::KIND_DIVISION, 9, true, 0); // our province, held by the rebels: our own ground
  unit(CUnit::KIND_NAVY, 5, true, 0);
  unit(CUnit::KIND_AIR, 1, true, KEYWORD_AIR_SUPERIORITY);
  unit(CUnit::KIND_AIR, 1, false, 0);
  CCountry& country = Country(AAA);
  country.RefreshKnowledge();
  EXPECT_EQ(country.GetBattlesOnHostileGround(), 1);
  EXPECT_EQ(country.GetBattlesOnOwnGround(), 2);
  EXPECT_EQ(country.GetNaviesInCombat(), 1);
  EXPECT_EQ(country.GetAirUnitsOnMissions(), 1);
  // The country holds plain pointers, so the units are taken out before the vector destroys them.
  for (const std::unique_ptr<CUnit>& entry : units)
    Country(AAA).RemoveUnit(entry.get());
}

// The built levels of a country's cores follow every change of a level, of an owner and of a core, made before
// the first refresh or between two; a province whose owner moves without the lists (a sea zone's national water)
// counts for the list it stays on.
TEST_F(KnowledgeTest, TheBuiltLevelsOfTheCoresFollowEveryChangeOfALevelAnOwnerAndACore)
{
  const CBuilding* airBase = CBuildingDataBase::GetInstance()->GetAirBaseBuilding();
  const int32_t type = airBase->GetIndex();
  // Looks the province up anew at each use, because the last step replaces province 5 with another
  // object.
  const auto record = [this, airBase](int32_t id) { return Province(id).GetBuilding(airBase); };
  const auto levels = [&](int32_t id, int32_t max) { record(id)->SetLevels(CFixedPoint(max), CFixedPoint(max)); };
  // Before any refresh: the first one counts them.
  for (const int32_t id : {1, 5, 9})
    Province(id).AddCore(Tag(AAA), false);
  for (const int32_t id : {2, 5})
    Province(id).AddCore(Tag(BBB), false);
  // AAA owns its cores 1, 5 and 9 with levels 2 + 3 + 0 = 5. BBB's core 5 is not its own province,
  // leaving the 4 in province 2. The 9 in CCC's province 6 counts for neither.
  levels(1, 2);
  levels(5, 3);
  levels(2, 4);
  levels(6, 9);

  struct SStep
  {
    const char* what;
    std::function<void()> change;
    int32_t aaa;
    int32_t bbb;
  };
  // Each step builds on the ones before it. When 5 changes hands with level 4, for example, AAA
  // falls from 6 to 2 and BBB rises from 4 to 8; reading 7 in place of 4 in province 2 then gives
  // BBB 7 + 4 = 11.
  const SStep steps[] = {
      {"as set", [] {}, 5, 4},
      {"a level built", [&] { record(5)->AddLevel(CFixedPoint(1), false); }, 6, 4},
      {"a level lowered, the current one alone", [&] { record(5)->SetLevels(CFixedPoint(4), CFixedPoint()); }, 6, 4},
      {"built in a province of another's core", [&] { levels(7, 8); }, 6, 4},
      {"the province changes hands", [&] { Province(5).SetOwner(Tag(BBB)); }, 2, 8},
      {"the new owner loses its core there", [&] { Province(5).RemoveCore(Tag(BBB), false); }, 2, 4},
      {"and gains it back", [&] { Province(5).AddCore(Tag(BBB), true); }, 2, 8},
      {"a level read from a save", [&] { Province(2).ReadFile(*MakeReader("air_base = { 1.000 7.000 }")); }, 2, 11},
      {"an owner without the lists", [&] { Province(1).ChangeOwner(Tag(BBB), CTorDate(), false, true); }, 2, 11},
      {"a core gained, then its province",
       [&]
       {
         // The core alone changes nothing while CCC owns the province; with the new owner its 9
         // levels join AAA's 2, making 11.
         Province(6).AddCore(Tag(AAA), false);
         Province(6).SetOwner(Tag(AAA));
       },
       11, 11},
      {"torn down", [&] { record(6)->Clear(); }, 2, 11},
      {"a reset province", [&] { Province(2).Reset(); }, 2, 4},
      // The old record of 5 never left the lists: its id names the new one there.
      {"a province made anew in place of one on a list",
       [&]
       {
         // Assigning destroys the old province, so the game state has to be handed the new address
         // before anything looks up 5 again. With province 2 reset, the new level 1 is all that
         // BBB has left.
         m_Provinces[5] = std::make_unique<CProvince>(5, m_Templates[5].get());
         HandProvincesToGameState(m_Provinces);
         Province(5).SetOwner(Tag(BBB));
         Province(5).AddCore(Tag(BBB), false);
         levels(5, 1);
       },
       2, 1},
  };
  for (const SStep& step : steps)
  {
    // Both countries are refreshed after the change, since a province that moves must leave one
    // total and enter the other in the same step.
    step.change();
    SCOPED_TRACE(step.what);
    Country(AAA).RefreshKnowledge();
    Country(BBB).RefreshKnowledge();
    EXPECT_EQ(Country(AAA).GetTotalCoreBuildingLevels(type), CFixedPoint(step.aaa));
    EXPECT_EQ(Country(BBB).GetTotalCoreBuildingLevels(type), CFixedPoint(step.bbb));
  }
}
