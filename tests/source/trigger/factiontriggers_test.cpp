/*
 * Checks the conditions on factions: membership, leadership, influence, wars, alignment, size and
 * progress. The fixture puts three countries into two factions, starts a war across them and
 * leaves REB outside, so each answer can be compared with that of a country without a faction. The
 * tests cover the answers, the errors logged for unknown names, the tooltips, and what a computer
 * player takes from the "faction" condition. The influence object belongs to the fixture, so the
 * relation pointing to it has to be cleared before the world is torn down.
 */
#include "trigger/factiontriggers.h"

#include "ai/aistrategy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "log/logcategories.h"
#include "source/trigger/politicsworld_local.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// AAA leads the axis, BBB is its second member, CCC is in the allies and at war with BBB; REB is in no faction.
// CCC is influenced by AAA.
class FactionTriggerTest : public PoliticsConditionTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(PoliticsConditionTest::SetUp());
    // AAA joins before BBB, and the cases expect AAA, not BBB, to be the leader.
    Join("AAA", "axis_faction");
    Join("BBB", "axis_faction");
    Join("CCC", "allies_faction");
    StartWar(Tag("CCC"), Tag("BBB"));
    // The at-war marks are set here in addition to the war itself. AAA gets neither, so its
    // "faction_member_at_war" can hold only through BBB, and its "war_with_faction =
    // allies_faction" fails although its fellow member is fighting.
    Country("CCC").SetAtWar(true);
    Country("BBB").SetAtWar(true);
    Country("CCC").GetRelation(Tag("AAA")).SetInfluence(&m_Influence);
    Hold(4, "CCC");
  }
  void TearDown() override
  {
    // The relation holds a plain pointer to a member of this fixture. It is taken back while the
    // country still exists, before the base tear-down resets the countries.
    Country("CCC").GetRelation(Tag("AAA")).SetInfluence(nullptr);
    PoliticsConditionTest::TearDown();
  }

  CInfluence m_Influence;
  ScopedTexts m_Texts{"IS_MEMBER_OF_FACTION_TRIGGER;member of $FACTION$;\nNO_FACTION;no faction;\n"
                      "axis_faction;the Axis;\nIS_ORGANISATION_LEADER;leads $NAME$;\n"
                      "IS_NUM_IN_FACTION_TRIGGER;at least $VAL$ members;\n"
                      "HAS_EQUAL_OR_MORE_ALIGNMENT;$VALUE$ from $NAME$;\n"};
};

TEST_F(FactionTriggerTest, EachConditionTestsItsCountryAgainstTheFaction)
{
  struct Case
  {
    const char* country;
    const char* from;
    const char* condition;
    bool holds;
  };
  // "faction" looks at the scope's country alone, while "is_faction_leader" and
  // "is_faction_member" turn to the from-country when the scope has none. Missing factions do not
  // all behave alike: REB does not share a faction even with itself, and membership of "nowhere"
  // fails, but leading "nowhere" holds when there is no country either, as nothing equals nothing.
  // An alignment without a faction fails even at value 0.
  const Case cases[] = {
      {"AAA", "---", "faction = axis_faction", true},
      {"CCC", "---", "faction = axis_faction", false},
      {"REB", "---", "faction = nowhere", false},
      {"---", "AAA", "faction = axis_faction", false},
      // "this" is the root's country inside a switch.
      {"AAA", "---", "BBB = { faction = this }", true},
      {"AAA", "---", "CCC = { faction = this }", false},
      {"REB", "---", "REB = { faction = this }", false},
      {"AAA", "---", "is_faction_leader = axis_faction", true},
      {"BBB", "---", "is_faction_leader = axis_faction", false},
      {"---", "AAA", "is_faction_leader = axis_faction", true},
      {"---", "---", "is_faction_leader = nowhere", true},
      {"BBB", "---", "is_faction_member = axis_faction", true},
      {"---", "BBB", "is_faction_member = axis_faction", true},
      {"CCC", "---", "is_faction_member = axis_faction", false},
      {"REB", "---", "is_faction_member = nowhere", false},
      {"CCC", "---", "has_faction_influence = axis_faction", true},
      {"BBB", "---", "has_faction_influence = axis_faction", false},
      {"CCC", "---", "war_with_faction = axis_faction", true},
      {"AAA", "---", "war_with_faction = allies_faction", false},
      {"REB", "---", "war_with_faction = nowhere", false},
      // Every group lies on the centre, where every country's alignment starts: no distance.
      {"AAA", "---", "alignment = { faction = allies_faction value = 0 }", true},
      {"AAA", "---", "alignment = { faction = allies_faction value = 0.001 }", false},
      {"AAA", "---", "alignment = { value = 0 }", false},
      {"AAA", "---", "num_in_faction = 2", true},
      {"AAA", "---", "num_in_faction = 3", false},
      {"REB", "---", "num_in_faction = 0", true},
      {"REB", "---", "num_in_faction = 1", false},
      {"CCC", "---", "is_in_any_faction = yes", true},
      {"REB", "---", "is_in_any_faction = no", true},
      {"REB", "---", "is_in_any_faction = yes", false},
      {"AAA", "---", "faction_member_at_war = yes", true},
      {"CCC", "---", "faction_member_at_war = no", false},
      {"REB", "---", "faction_member_at_war = no", true},
      {"REB", "---", "faction_member_at_war = yes", false},
      {"REB", "---", "faction_progress = 0", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country, c.from)), c.holds)
        << c.country << " from " << c.from << ": " << c.condition;

  Faction("axis_faction")->SetStoredProgress(CFixedPoint(40));
  // The percentage is read back instead of written out, so the test does not depend on how 40
  // stored points are turned into it. The condition must hold at exactly that value and fail one
  // raw step, 0.001, above it.
  const CFixedPoint progress = Faction("axis_faction")->GetProgressPercent();
  // A progress of 0 would prove little, since "faction_progress = 0" holds even for REB, which has
  // no faction.
  ASSERT_GT(progress.GetRaw(), 0);
  EXPECT_TRUE(HoldsOn("faction_progress = " + std::string(CString(progress).GetCharPtr()), ScopeOf("BBB")));
  EXPECT_FALSE(HoldsOn("faction_progress = " + std::string(CString(progress + CFixedPoint::FromRaw(1)).GetCharPtr()),
                       ScopeOf("BBB")));
}

TEST_F(FactionTriggerTest, AnUnknownFactionIsLoggedWhereItIsNamedAndDescribedAsNone)
{
  // The recorder has to exist before the text is read, because the unknown names are reported
  // during reading and not when the condition is tested.
  RecordingLog log({LOG_ERROR});
  Read("is_faction_member = nowhere alignment = { faction = elsewhere } faction = unknown_here");
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Unknown faction 'nowhere'.", "Unknown faction 'elsewhere'."}))
      << "\"faction\" itself reports nothing";
  EXPECT_EQ(Description("faction = nowhere"), FAILS + "member of no faction");
  EXPECT_EQ(Description("faction = axis_faction"), HOLDS + "member of the Axis");
  EXPECT_EQ(Description("alignment = { value = 3 }"), FAILS) << "no faction, no text";
  // Tooltips round where the comparison does not have to: the alignment of 2.5 appears as 3, and
  // the progress of 12.25 below appears as 12.3.
  EXPECT_EQ(Description("alignment = { faction = axis_faction value = 2.5 }"), FAILS + "3 from the Axis");
  EXPECT_EQ(Description("is_faction_leader = axis_faction"), HOLDS + "leads the Axis");
  EXPECT_EQ(Description("num_in_faction = 2"), HOLDS + "at least 2 members");
  EXPECT_EQ(Description("faction_progress = 12.25"), FAILS + "FACTION_PROGRESS_MORE\xA7Y" "12.3\xA7W\n");

  // Descriptions use the fixture's scope, so from here on they speak for a country in no faction.
  // A "not" around "is_in_any_faction = no" turns both the sign and the wording.
  m_Scope.country = Tag("REB");
  ExpectDescriptions({
      {"is_in_any_faction = no", false, HOLDS + "IS_NOT_IN_FACTION_TRIGGER"},
      {"is_in_any_faction = no", true, FAILS + "IS_IN_FACTION_TRIGGER"},
      {"is_in_any_faction = yes", false, FAILS + "IS_IN_FACTION_TRIGGER"},
      {"faction_member_at_war = yes", false, FAILS + "FACTION_MEMBER_AT_WAR\n"},
      {"faction_member_at_war = yes", true, HOLDS + "FACTION_MEMBER_NOT_AT_WAR\n"},
  });
}

TEST_F(FactionTriggerTest, AComputerPlayerInTheFactionWantsTheProvinceOrTheCountryThatIsNotInItYet)
{
  struct Case
  {
    const char* strategyCountry;
    const char* scopeCountry;
    int32_t province;
    bool negated;
    int32_t conquer;
    int32_t antagonise;
  };
  // With a province in the scope the weight of 600 goes to conquering it; without one it becomes
  // antagonism towards the scope's country. Nothing is added when the condition is negated, when
  // the scope's country is already a member (BBB), or when the computer player is itself outside
  // the faction (CCC).
  const Case cases[] = {
      {"AAA", "CCC", 4, false, 600, 0},
      {"AAA", "CCC", 0, false, 0, 600},
      {"AAA", "CCC", 4, true, 0, 0},
      {"AAA", "BBB", 0, false, 0, 0},
      {"CCC", "REB", 4, false, 0, 0},
  };
  for (const Case& c : cases)
  {
    // Each case starts from a new strategy, so no weight from an earlier case can be counted
    // again.
    CAIStrategy strategy(Tag(c.strategyCountry));
    CEventScope scope = ScopeOf(c.scopeCountry);
    scope.province = c.province;
    Read("faction = axis_faction")->UpdateAIStrategy(strategy, scope, c.negated, 600);
    // Province 4 is looked up even in the cases without a province, which shows that their weight
    // did not end up there.
    EXPECT_EQ(strategy.GetConquerValue(4), c.conquer) << c.strategyCountry << " on " << c.scopeCountry;
    EXPECT_EQ(strategy.GetAntagonism(Tag(c.scopeCountry)), c.antagonise)
        << c.strategyCountry << " on " << c.scopeCountry;
  }
}
} // namespace
