/*
 * Checks the conditions about war, truce, pacts and allies: their results for pairs of countries,
 * their descriptions and the goals they give a computer player. SetUp builds a small world with
 * two continents and sets relations, at-war flags and capitals by hand, and each table reads its
 * expectations off that world. The map is a member because provinces point into its continents,
 * which ties the order of teardown to it.
 */
#include "trigger/wartriggers.h"

#include "ai/aistrategy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "map/continent.h"
#include "map/map.h"
#include "source/map/maptestaccess.h"
#include "source/trigger/conditionworld_local.h"
#include "support/relations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// AAA (capital 1) fights BBB (capital 3); AAA is allied to CCC (capital 4), has a pact with it, access through it and
// guarantees BBB. AAA and REB fought until yesterday. The continent "west" holds 1 to 3, "east" 4 and 5; REB has no
// capital.
class WarTriggerTest : public ConditionWorldTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    m_Map = std::make_unique<CMap>();
    MapTestAccess::Define(*m_Map, 7, {});
    // The continents must be read before the loop, which takes pointers from the map's list: index
    // 0 is "west" for provinces 1 to 3, index 1 "east" for 4 and 5.
    m_Map->ReadContinents(*MakeReader("west = { 1 2 3 } east = { 4 5 }"));
    for (int32_t id = 1; id <= 5; ++id)
      Province(id).SetContinent(m_Map->GetContinentList()[id <= 3 ? 0 : 1].get());
    Hold(1, "AAA");
    Hold(2, "BBB");
    Hold(3, "BBB");
    Hold(4, "CCC");
    Country("AAA").SetCapital(1, false);
    Country("BBB").SetCapital(3, false);
    Country("CCC").SetCapital(4, false);
    StartWar(Tag("AAA"), Tag("BBB"));
    // The at-war flag is set apart from the war itself. The continent test relies on this and
    // switches flags without starting or ending a war.
    SetAtWar("AAA", true);
    SetAtWar("BBB", true);
    // The alliance and the pact are made once and count for both partners. The guarantee and the
    // military access run one way, from AAA, as the paired rows of the first test show.
    MakeRelation<CAlliance>(Tag("AAA"), Tag("CCC"));
    MakeRelation<CNap>(Tag("AAA"), Tag("CCC"));
    MakeRelation<CGuarantee>(Tag("AAA"), Tag("BBB"));
    Country("AAA").GetRelation(Tag("CCC")).SetMilitaryAccess(true);
    Country("AAA").GetRelation(Tag("REB")).SetLastWarDate(CTorDate::FromText("1938.5.31.12"));
    // Raw values are thousandths, so 2500 is 2.5. "war_exhaustion = 2.5" still holds and 2.501 no
    // longer does.
    Country("AAA").SetWarExhaustion(CFixedPoint::FromRaw(2500));
    Country("AAA").SetNumOfAllies(1);
  }
  void TearDown() override
  {
    // The base takes the provinces' world down first. The map goes last because the provinces hold
    // plain pointers to its continents.
    ConditionWorldTest::TearDown();
    m_Map.reset();
  }
  static void SetAtWar(const char* letters, bool atWar) { Country(letters).SetAtWar(atWar); }
  static void SetHour(const char* date) { CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText(date)); }

  std::unique_ptr<CMap> m_Map;
  ScopedTexts m_Texts{"NON_AGGRESSION_PACT_WITH_TRIGGER;$COUNTRY$ and $TARGET_COUNTRY$ keep the peace;\n"};
};

TEST_F(WarTriggerTest, PairConditionsReadTheScopesStatusTowardsTheTarget)
{
  struct Case
  {
    const char* country;
    const char* condition;
    bool holds;
  };
  // Numbers are lower bounds: one ally satisfies 1 but not 2. A country is never at war with
  // itself in these rows, not even the rebels. An unknown tag such as ZZZ makes the condition
  // false.
  const Case cases[] = {
      {"AAA", "war_exhaustion = 2.5", true},
      {"AAA", "war_exhaustion = 2.501", false},
      {"AAA", "num_of_allies = 1", true},
      {"AAA", "num_of_allies = 2", false},
      {"AAA", "war_with = BBB", true},
      {"BBB", "war_with = AAA", true},
      {"AAA", "war_with = CCC", false},
      {"AAA", "war_with = AAA", false},
      // The rebels fight everybody but themselves, without a war.
      {"CCC", "war_with = REB", true},
      {"REB", "war_with = CCC", true},
      {"REB", "war_with = REB", false},
      {"AAA", "truce_with = REB", true},
      {"AAA", "truce_with = BBB", false},
      {"AAA", "truce_with = CCC", false},
      {"AAA", "alliance_with = CCC", true},
      {"CCC", "alliance_with = AAA", true},
      {"AAA", "alliance_with = BBB", false},
      {"CCC", "non_aggression_pact = AAA", true},
      {"AAA", "military_access = CCC", true},
      {"CCC", "military_access = AAA", false},
      {"AAA", "guarantee = BBB", true},
      {"BBB", "guarantee = AAA", false},
      {"AAA", "alliance_with = ZZZ", false},
      // "this" is the root's country: the switch to CCC tests CCC's alliance with AAA.
      {"AAA", "CCC = { alliance_with = this }", true},
      {"AAA", "BBB = { war_with = this }", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country)), c.holds) << c.country << ": " << c.condition;

  // The last war hour was 1938.5.31.12 and no leap day follows, so 365 days end at 1939.5.31.12.
  // One hour earlier the truce still holds, and at that hour it is over.
  SetHour("1939.5.31.11");
  EXPECT_TRUE(Holds("truce_with = REB")) << "the last hour of the truce's 365 days";
  SetHour("1939.5.31.12");
  EXPECT_FALSE(Holds("truce_with = REB"));
}

TEST_F(WarTriggerTest, WarOnAContinentIsTheWorldsAsItStandsAtEachEvaluation)
{
  struct Case
  {
    const char* country;
    const char* condition;
    bool holds;
  };
  // AAA and BBB have their capitals on "west" and are at war there. CCC's capital is on "east",
  // where nobody is at war yet.
  const Case before[] = {
      {"AAA", "war_on_continent = yes", true},
      {"CCC", "war_on_continent = yes", false},
      {"CCC", "war_on_continent = no", true},
      // Without a capital: no war.
      {"REB", "war_on_continent = no", true},
      {"AAA", "war_on_continent_advanced = yes", true},
      {"CCC", "war_on_continent_advanced = yes", false},
      {"CCC", "war_on_continent_advanced = no", true},
      {"REB", "war_on_continent_advanced = yes", false},
      {"REB", "war_on_continent_advanced = no", true},
  };
  for (const Case& c : before)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country)), c.holds) << c.country << ": " << c.condition;

  // CCC goes to war within the hour: both forms see it at once, with no hour to wait for.
  SetAtWar("CCC", true);
  // CCC has no war of its own; its raised flag alone makes "east" a continent at war.
  EXPECT_TRUE(HoldsOn("war_on_continent = yes", ScopeOf("CCC")));
  EXPECT_TRUE(HoldsOn("war_on_continent_advanced = yes", ScopeOf("CCC")));
  SetAtWar("AAA", false);
  SetAtWar("BBB", false);
  // The war between AAA and BBB has not been ended, only their flags are down, and that is enough
  // for peace on "west". CCC's flag is still up but counts for "east".
  EXPECT_FALSE(HoldsOn("war_on_continent = yes", ScopeOf("AAA")));

  // A capital on a continent outside the map's list counts for no war, even its own country's.
  CContinent elsewhere(CString("elsewhere"));
  // The continent is a local object that the map does not know, and the province only borrows it.
  Province(6).SetContinent(&elsewhere);
  Hold(6, "REB");
  Country("REB").SetCapital(6, false);
  SetAtWar("REB", true);
  EXPECT_TRUE(HoldsOn("war_on_continent = no", ScopeOf("REB")));
  // The pointer has to go before the local continent is destroyed at the end of the test, as
  // teardown still works with the province. The checks above are EXPECTs, so this line is reached
  // even when one fails.
  Province(6).SetContinent(nullptr);
}

TEST_F(WarTriggerTest, DescriptionsNameTheTargetAndTheYesNoFormsTheirState)
{
  // As the flag negates the condition, a negated "no" is described with the text of "yes": AAA is
  // at war, so the negated "war = no" holds and reads ATWAR. The exhaustion 2.45 is shown with one
  // decimal as 2.5, and an unknown tag is named "Null".
  ExpectDescriptions({
      {"war_with = BBB", false, HOLDS + "IS_AT_WAR_WITH\xA7Y" + Name("BBB") + "\xA7W\n"},
      {"war_with = BBB", true, FAILS + "IS_AT_PEACE_WITH\xA7Y" + Name("BBB") + "\xA7W\n"},
      {"alliance_with = CCC", true, FAILS + "HAVE_N0T_ALLIANCE_WITH\xA7Y" + Name("CCC") + "\xA7W\n"},
      {"truce_with = ZZZ", false, FAILS + "HAS_TRUCE_WITH\xA7YNull\xA7W\n"},
      {"non_aggression_pact = CCC", false, HOLDS + Name("AAA") + " and " + Name("CCC") + " keep the peace"},
      {"guarantee = CCC", true, HOLDS + "IS_NOT_GUARANTEEING_TRIGGER"},
      {"war_exhaustion = 2.45", false, HOLDS + "WAR_EXHAUSTION_MORE_THAN\xA7Y" "2.5\xA7!\n"},
      {"num_of_allies = 3", false, FAILS + "HAVE_MORE_ALLIES_THAN\xA7Y" "3\xA7W\n"},
      {"war = no", true, HOLDS + "ATWAR\n"},
      {"war_on_continent = no", false, FAILS + "NO_WAR_ON_CONTINENT\n"},
      {"war_on_continent = no", true, HOLDS + "WAR_ON_CONTINENT\n"},
      {"war_on_continent_advanced = yes", true, FAILS + "NO_WAR_ON_CONTINENT_ADVANCED\n"},
  });
}

TEST_F(WarTriggerTest, AComputerPlayerOnEitherSideTakesAGoalTowardsTheOther)
{
  // In each row the first country is the computer player and the second the one in scope. With AAA
  // in scope and CCC as target, AAA turns against CCC and CCC against AAA, while BBB, on neither
  // side, takes no goal. A negated war gives nothing, but a negated alliance turns the
  // friendliness of 200 into antagonism.
  ExpectPairHints(
      {
          {"AAA", "AAA", "war_with = CCC", false, "CCC", 200, 0},
          {"CCC", "AAA", "war_with = CCC", false, "AAA", 200, 0},
          {"BBB", "AAA", "war_with = CCC", false, "CCC", 0, 0},
          {"AAA", "AAA", "war_with = CCC", true, "CCC", 0, 0},
          {"AAA", "AAA", "alliance_with = BBB", false, "BBB", 0, 200},
          {"BBB", "AAA", "alliance_with = BBB", true, "AAA", 200, 0},
      },
      200);
}
} // namespace
