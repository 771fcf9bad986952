/*
 * Checks the conditions about overlords and vassals from three sides: whether they hold for a
 * country, how they are described, and what they add to a computer player's strategy. SetUp sets
 * the bonds, owners, capitals and cores by hand, and the tables of the tests depend on exactly
 * that world. Each table row pairs a condition text with its expected outcome, so a change in
 * SetUp can shift rows in more than one test.
 */
#include "trigger/vassaltriggers.h"

#include "ai/aistrategy.h"
#include "source/trigger/conditionworld_local.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// BBB is AAA's vassal. AAA owns 1 (its capital) and 2; CCC owns nothing, its capital is AAA's 2 and it holds cores
// on 1 and 2; REB holds a core on the capital 1 only, its capital being AAA's 1.
class VassalTriggerTest : public ConditionWorldTest
{
protected:
  void SetUp() override
  {
    // A plain call would carry on after a fatal failure in the base and work on a half-built
    // world.
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    // The two ends of the bond are set separately: the flag and the overlord on BBB, the number of
    // vassals on AAA. They have to be kept in step here.
    Country("BBB").SetPuppet(true);
    Country("BBB").SetOverlord(Tag("AAA"));
    Country("AAA").SetNumOfVassals(1);
    Hold(1, "AAA");
    Hold(2, "AAA");
    Country("AAA").SetCapital(1, false);
    Country("CCC").SetCapital(2, false);
    Country("REB").SetCapital(1, false);
    // CCC has a core besides the one on its capital, while REB's only core is on its capital. This
    // difference makes CCC a possible vassal of AAA and REB none.
    Province(1).AddCore(Tag("CCC"), false);
    Province(2).AddCore(Tag("CCC"), false);
    Province(1).AddCore(Tag("REB"), false);
  }

  ScopedTexts m_Texts{"HAS_VASSAL;has $COUNTRY$ as a vassal;\n"};
};

TEST_F(VassalTriggerTest, EachConditionReadsTheBondsOfItsCountry)
{
  struct Case
  {
    const char* country;
    const char* condition;
    bool holds;
  };
  // In "BBB = { vassal_of = this }" the scope moves to BBB while "this" remains AAA. The number of
  // vassals is a lower bound: one vassal satisfies 1 but not 2. AAA satisfies both forms of
  // can_create_vassals, so here "no" is not the opposite of "yes".
  const Case cases[] = {
      {"BBB", "vassal_of = AAA", true},
      {"BBB", "vassal_of = CCC", false},
      {"AAA", "vassal_of = BBB", false},
      {"AAA", "BBB = { vassal_of = this }", true},
      {"AAA", "has_vassal = BBB", true},
      {"CCC", "has_vassal = BBB", false},
      // "from" names the null tag here, not BBB.
      {"AAA", "has_vassal = from", false},
      {"BBB", "is_subject = yes", true},
      {"AAA", "is_subject = no", true},
      {"AAA", "num_of_vassals = 1", true},
      {"AAA", "num_of_vassals = 2", false},
      {"AAA", "can_create_vassals = yes", true},
      {"AAA", "can_create_vassals = no", true},
      {"BBB", "can_create_vassals = yes", false},
      {"AAA", "is_possible_vassal = CCC", true},
      // A core on the capital alone makes no vassal.
      {"AAA", "is_possible_vassal = REB", false},
      {"AAA", "is_possible_vassal = this", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country, "BBB")), c.holds) << c.country << ": " << c.condition;
}

TEST_F(VassalTriggerTest, DescriptionsNameTheOverlordOrTheVassal)
{
  // The flag in each row negates the condition, and the prefix gives the state after that. AAA is
  // no subject, so "is_subject = no" holds and its negation is described as failing.
  ExpectDescriptions({
      {"vassal_of = BBB", false, FAILS + "IS_VASSAL_OF\xA7Y" + Name("BBB") + "\xA7W\n"},
      {"has_vassal = BBB", false, HOLDS + "has " + Name("BBB") + " as a vassal"},
      {"is_subject = no", true, FAILS + "IS_SUBJECT\n"},
      {"can_create_vassals = no", false, HOLDS + "CAN_CREATE_VASSAL\n"},
      {"can_create_vassals = no", true, FAILS + "CANT_CREATE_VASSAL\n"},
      {"num_of_vassals = 2", false, FAILS + "HAVE_MORE_VASSALS_THAN\xA7Y" "2\xA7W\n"},
      {"is_possible_vassal = CCC", true, FAILS + "\xA7Y" + Name("CCC") + "\xA7WIS_NOT_A_POSSIBLE_VASSAL\n"},
  });
}

TEST_F(VassalTriggerTest, AnOverlordToBeWantsTheVassalAndTurnsHostileUnlessDiplomatic)
{
  struct Case
  {
    int32_t personality;
    const char* condition;
    bool negated;
    int32_t vassal;
    int32_t antagonism;
    int32_t friendliness;
  };
  // AAA is the computer player and CCC the country in scope, with a weight of 50. A militarist
  // takes the 50 as antagonism, a diplomat as friendliness, and both want the vassal. A negated
  // condition or another overlord's name leaves everything at 0.
  const Case cases[] = {
      {AI_MILITARIST, "vassal_of = AAA", false, 50, 50, 0},
      {AI_DIPLOMAT, "vassal_of = AAA", false, 50, 0, 50},
      {AI_MILITARIST, "vassal_of = AAA", true, 0, 0, 0},
      {AI_MILITARIST, "vassal_of = BBB", false, 0, 0, 0},
  };
  for (const Case& c : cases)
  {
    // Each row gets a fresh strategy, so the values of one row do not add to the next.
    CAIStrategy strategy(Tag("AAA"));
    strategy.SetPersonality(c.personality);
    Read(c.condition)->UpdateAIStrategy(strategy, ScopeOf("CCC"), c.negated, 50);
    EXPECT_EQ(strategy.GetVassalList().GetValue(Tag("CCC")), c.vassal) << c.condition;
    EXPECT_EQ(strategy.GetAntagonism(Tag("CCC")), c.antagonism) << c.condition;
    EXPECT_EQ(strategy.GetFriendliness(Tag("CCC")), c.friendliness) << c.condition;
  }
  CAIStrategy strategy(Tag("AAA"));
  Read("vassal_of = AAA")->UpdateAIStrategy(strategy, ScopeOf("BBB"), false, 50);
  EXPECT_EQ(strategy.GetVassalList().GetValue(Tag("BBB")), 0) << "already its vassal";
}
} // namespace
