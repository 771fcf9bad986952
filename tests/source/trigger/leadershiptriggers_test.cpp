/*
 * Checks the conditions on a country's leaders and on what two countries share: heads of state and
 * government, living ministers, faction, party, culture and religion, plus the major, computer-run
 * and exile flags. The fixture adds ministers, factions, ideologies and idea choices to the
 * politics world, and the tests pass condition text with a scope to inherited helpers. One test
 * compares truth values, first from a table and then after changes to the world, the other the
 * description lines. Both rely on the same few countries, so a change to the set-up can shift
 * expectations in both.
 */
#include "trigger/leadershiptriggers.h"

#include "source/trigger/politicsworld_local.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// AAA has minister 7 as head of state and none as head of government; minister 9 serves from 1938.6.1.0 to
// 1938.6.1.12, the game's hour. AAA and BBB are in the axis, CCC in the allies; AAA and CCC share the fascistic
// party, AAA and BBB their culture and religion. BBB owns province 3.
class LeadershipTriggerTest : public PoliticsConditionTest
{
protected:
  void SetUp() override
  {
    // Stops here if the base set-up failed fatally, since the lines below use countries, positions
    // and ideologies that it has to provide.
    ASSERT_NO_FATAL_FAILURE(PoliticsConditionTest::SetUp());
    Country("AAA").SetMinister(Position("head_of_state"), MakeMinister(7));
    // Minister 9's last hour is 12 and minister 10's first is 13, so at hour 12 only 9 is alive
    // and an hour later only 10. The hour of death still counts as life.
    MakeMinister(9, "1938.6.1.0", "1938.6.1.12").SetName(CString("Otto Brand"));
    MakeMinister(10, "1938.6.1.13");
    Join("AAA", "axis_faction");
    Join("BBB", "axis_faction");
    Join("CCC", "allies_faction");
    Country("AAA").SetRulingIdeology(Ideology("fascistic"));
    Country("CCC").SetRulingIdeology(Ideology("fascistic"));
    Country("BBB").SetRulingIdeology(Ideology("social_democrat"));
    // AAA and BBB agree in both idea groups while CCC differs in both, which gives each of the two
    // conditions a matching and a differing pair.
    for (const char* letters : {"AAA", "BBB"})
    {
      Choose(letters, POLITICS_IDEAS, "national_culture", "western");
      Choose(letters, POLITICS_IDEAS, "national_religion", "pagan");
    }
    Choose("CCC", POLITICS_IDEAS, "national_culture", "eastern");
    Choose("CCC", POLITICS_IDEAS, "national_religion", "christian");
    // Needed for the case on province 3: its owner BBB has no head of state while the FROM country
    // AAA has one, so the expected false shows which of them was tested.
    Hold(3, "BBB");
  }

  ScopedTexts m_Texts{"HAS_HOS;has a head of state;\nAny;Anyone;\nMINISTER_ALIVE_TRIGGER;$NAME$ lives;\n"
                      "IS_IN_EXILE;in exile;\n"};
};

TEST_F(LeadershipTriggerTest, EachConditionTestsItsCountryOrPair)
{
  struct Case
  {
    const char* country;
    const char* from;
    int32_t province;
    const char* condition;
    bool holds;
  };
  // "---" means no country and 0 no province. In the pair conditions a FROM country takes the
  // place of the value: "same_faction = CCC" holds for AAA with FROM BBB, both in the axis,
  // although CCC is not. REB is in no faction and so shares none even with itself.
  const Case cases[] = {
      {"BBB", "---", 0, "has_hos = AAA", true},
      {"AAA", "---", 0, "has_hos = BBB", false},
      {"AAA", "---", 0, "has_hog = AAA", false},
      {"BBB", "AAA", 0, "has_hos = from", true},
      {"AAA", "---", 0, "has_hos = this", true},
      // A province of the scope names its owner, whatever the value.
      {"BBB", "AAA", 3, "has_hos = from", false},
      {"AAA", "---", 0, "has_hos = ZZZ", false},
      {"AAA", "---", 0, "minister_alive = 9", true},
      {"AAA", "---", 0, "minister_alive = 10", false},
      {"AAA", "---", 0, "minister_alive = 99", false},
      {"AAA", "BBB", 0, "same_faction = CCC", true},
      {"AAA", "CCC", 0, "same_faction = BBB", false},
      {"REB", "---", 0, "same_faction = REB", false},
      {"AAA", "CCC", 0, "same_party = AAA", true},
      {"AAA", "BBB", 0, "same_party = AAA", false},
      {"AAA", "BBB", 0, "same_culture = AAA", true},
      {"AAA", "CCC", 0, "same_culture = AAA", false},
      {"AAA", "BBB", 0, "same_religion = AAA", true},
      {"AAA", "CCC", 0, "same_religion = AAA", false},
      {"AAA", "---", 0, "ai = yes", true},
      {"AAA", "---", 0, "ai = no", false},
      {"AAA", "---", 0, "is_major = no", true},
      {"AAA", "---", 0, "government_in_exile = no", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country, c.from, c.province)), c.holds)
        << c.country << " from " << c.from << " in " << c.province << ": " << c.condition;

  Country("AAA").SetMajor(true);
  EXPECT_TRUE(Holds("is_major = yes"));
  EXPECT_FALSE(Holds("is_major = no"));
  // Puts a player in charge of AAA; BBB has none, so the same condition must still hold there.
  CCurrentGameState::GetInstance()->SetController(Tag("AAA"), 1);
  EXPECT_FALSE(Holds("ai = yes")) << "a player's country";
  EXPECT_TRUE(HoldsOn("ai = yes", ScopeOf("BBB")));
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.6.1.13"));
  EXPECT_FALSE(Holds("minister_alive = 9")) << "an hour after the death";
  EXPECT_TRUE(Holds("minister_alive = 10"));
}

TEST_F(LeadershipTriggerTest, DescriptionsNameTheCountryTheyTest)
{
  // The flag puts the condition inside "not", and the prefix gives the result with that counted
  // in: AAA lacks a head of government, so the plain line fails and the negated one holds. For
  // "is_major = no" the two negations cancel and the text becomes IS_MAJOR. A key without a text
  // is shown as itself.
  ExpectDescriptions({
      {"has_hos = AAA", false, HOLDS + Name("AAA") + " has a head of state\n"},
      {"has_hos = ZZZ", false, FAILS + "Anyone has a head of state\n"},
      {"has_hog = AAA", false, FAILS + Name("AAA") + " HAS_HOG\n"},
      {"has_hog = AAA", true, HOLDS + Name("AAA") + " HAS_NOT_HOG\n"},
      {"minister_alive = 9", false, HOLDS + "Otto Brand lives"},
      {"minister_alive = 99", false, FAILS + "\xA7RCOULD_NOT_FIND_MINISTER"},
      {"is_major = no", false, HOLDS + "NOT_MAJOR\n"},
      {"is_major = no", true, FAILS + "IS_MAJOR\n"},
      {"ai = yes", false, HOLDS + "IS_AI\n"},
      {"government_in_exile = yes", true, HOLDS + "\xA7Y" + Name("AAA") + " \xA7WIS_NOT_IN_EXILE\n"},
      {"government_in_exile = yes", false, FAILS + "\xA7Y" + Name("AAA") + " \xA7Win exile\n"},
  });
  // With FROM set, the text names BBB and not the tag written in the condition, because BBB is the
  // country compared.
  m_Scope.fromCountry = Tag("BBB");
  EXPECT_EQ(Description("same_party = AAA"), FAILS + "HAS_SAME_PARTY\xA7Y" + Name("BBB") + "\xA7W\n");
  EXPECT_EQ(NegatedDescription("same_religion = CCC"), FAILS + "NOT_SAME_RELIGION\xA7Y" + Name("BBB") + "\xA7W\n");
}
} // namespace
