/*
 * Gives AAA a government, a ruling ideology, ministers and one choice each of law, idea and
 * policy, then checks the conditions that ask for them. The base fixture sets up the political
 * world, and SetUp makes the choices on top of it. The tests swap the country in the shared scope
 * or read a condition once and test it for several countries, and finally compare the tooltip
 * lines.
 */
#include "trigger/governmenttriggers.h"

#include "log/logcategories.h"
#include "source/trigger/politicsworld_local.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// AAA: a republic ruled by the fascistic party, with minister 7 as head of state, censored press, eastern culture
// and closed trade.
class GovernmentTriggerTest : public PoliticsConditionTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(PoliticsConditionTest::SetUp());
    Country("AAA").SetGovernment(FindGovernment("republic"));
    Country("AAA").SetRulingIdeology(Ideology("fascistic"));
    // The ministers must be made before SetMinister, because the result of Find is dereferenced
    // there without a check.
    MakeMinister(7).SetName(CString("Vernon Hale"));
    MakeMinister(8).SetName(CString("Ida Crane"));
    Country("AAA").SetMinister(Position("head_of_state"), *CMinister::Find(7));
    // Minister 8 serves only BBB, so minister_of_security = 8 holds for BBB and fails for AAA
    // although the minister exists.
    Country("BBB").SetMinister(Position("minister_of_security"), *CMinister::Find(8));
    // BBB gets no such choice, and a later test relies on its having no press law.
    Choose("AAA", POLITICS_LAWS, "press_laws", "censored_press");
    Choose("AAA", POLITICS_IDEAS, "national_culture", "eastern");
    Choose("AAA", POLITICS_POLICIES, "trade_policy", "closed_trade");
  }

  // fascistic and censored_press each have a plain text and one ending in _AAA, so the
  // descriptions show which is preferred. trade_policy and closed_trade have none and appear as
  // bare keys.
  ScopedTexts m_Texts{"HAVE;has;\nHAVE_NOT;has not;\nrepublic;Republic;\n"
                      "GOVERNMENT_POSITION_TRIGGER;$NAME$ is $POSITION$;\nhead_of_state;Head of State;\n"
                      "IDEOLOGYG_IS_EQUAL_TO_TRIGGER;ruled by $NAME$;\nIDEOLOGYG_IS_NOT_TRIGGER;not ruled by $NAME$;\n"
                      "IDEOLOGY_IS_EQUAL_TO_TRIGGER;$COUNTRY$ ruled by $NAME$;\nfascistic;Fascists;\n"
                      "fascistic_AAA;Iron Guard;\nIS_LAW_TRIGGER;$LAW$ in $GROUP$;\n"
                      "IS_NOT_LAW_TRIGGER;not $LAW$ in $GROUP$;\ncensored_press;Censorship;\n"
                      "censored_press_AAA;State Press;\npress_laws;Press;\nIS_POLICY_TRIGGER;$POLICY$ in $GROUP$;\n"
                      "IS_NIDEA_TRIGGER;$NIDEA$ in $GROUP$;\n"};
};

TEST_F(GovernmentTriggerTest, EachConditionTestsTheScopesOwnCountry)
{
  struct Case
  {
    const char* condition;
    const char* country;
    bool holds;
  };
  // Names and numbers that match nothing, such as "nowhere" or minister 99, simply fail. Two
  // ideology conditions in one block must both hold, and a country has one ruling ideology, so
  // that row fails although its first half is true.
  const Case cases[] = {
      {"government = republic", "AAA", true},
      {"government = monarchy", "AAA", false},
      {"government = theocracy", "AAA", false},
      {"head_of_state = 7", "AAA", true},
      {"head_of_state = 8", "AAA", false},
      {"minister_of_security = 8", "AAA", false},
      {"minister_of_security = 8", "BBB", true},
      {"head_of_state = 99", "AAA", false},
      {"ideology_group = axis", "AAA", true},
      {"ideology_group = allies", "AAA", false},
      {"ideology_group = nowhere", "AAA", false},
      {"ideology_group = axis", "BBB", false},
      {"ideology = fascistic", "AAA", true},
      {"ideology = fascistic ideology = national_socialist", "AAA", false},
      {"ideology = anarchist", "AAA", false},
      {"press_laws = censored_press", "AAA", true},
      {"press_laws = free_press", "AAA", false},
      {"national_culture = eastern", "AAA", true},
      {"national_culture = western", "AAA", false},
      {"trade_policy = closed_trade", "AAA", true},
      {"trade_policy = open_trade", "AAA", false},
      // A law of another group is accepted and never matches.
      {"press_laws = closed_trade", "AAA", false},
  };
  for (const Case& c : cases)
  {
    // Only the country of the scope changes. The fixture is built anew for each test, so the
    // change does not reach the others.
    m_Scope.country = Tag(c.country);
    EXPECT_EQ(Holds(c.condition), c.holds) << c.country << ": " << c.condition;
  }
}

TEST_F(GovernmentTriggerTest, AGroupConditionHoldsNotForTheNullCountryWhateverItsChoice)
{
  // The null country holds the null law, which an unknown law leaves as the required one.
  RecordingLog log({LOG_ERROR});
  // The block is kept and tested for two countries below, so both answers come from one reading.
  const std::unique_ptr<CAndTrigger> unknown = Read("press_laws = samizdat");
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), (std::vector<std::string>{"Unknown law 'samizdat' in trigger."}));
  m_Scope.country = NULL_COUNTRY_TAG;
  // Comparing the null law with the null law would match, so the null country has to be refused on
  // its own account.
  EXPECT_FALSE(unknown->IsTrue(m_Scope));
  // The second test of the same block must add no further message, which the complete list below
  // confirms.
  EXPECT_FALSE(unknown->IsTrue(m_Scope));
  // The result is dropped because only the errors of the reading matter. The log keeps earlier
  // entries, so the next list starts with the samizdat line again.
  Read("trade_policy = barter national_religion = druid");
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), (std::vector<std::string>{"Unknown law 'samizdat' in trigger.",
                                                                    "Unknown policy 'barter' in trigger.",
                                                                    "Unknown idea 'druid' in trigger."}))
      << "once each, at reading";
  // BBB's press law is the null law as well, but BBB is a real country, so here the match counts.
  m_Scope.country = Tag("BBB");
  EXPECT_TRUE(unknown->IsTrue(m_Scope)) << "BBB has chosen no press law";
}

TEST_F(GovernmentTriggerTest, DescriptionsNameTheChoiceAsTheCountryCallsIt)
{
  // Where a text for the country exists it wins: AAA shows "Iron Guard" and "State Press" instead
  // of "Fascists" and "Censorship". An unknown government leaves the name between the colour codes
  // empty, while an unknown ideology or group puts NO_SUCH_IDEOLOGY there.
  ExpectDescriptions({
      {"government = republic", false, HOLDS + "has\xA7YRepublic\xA7W\n"},
      {"government = theocracy", false, FAILS + "has\xA7Y\xA7W\n"},
      {"government = republic", true, FAILS + "has not\xA7YRepublic\xA7W\n"},
      {"head_of_state = 7", false, HOLDS + "Vernon Hale is Head of State"},
      {"ideology_group = axis", false,
       HOLDS + "ruled by " + Faction("axis_faction")->GetIdeologyGroup()->GetName().GetCharPtr()},
      {"ideology_group = nowhere", true, HOLDS + "not ruled by \xA7RNO_SUCH_IDEOLOGY\xA7W"},
      {"ideology = fascistic", false, HOLDS + Name("AAA") + " ruled by Iron Guard"},
      {"ideology = anarchist", false, FAILS + Name("AAA") + " ruled by \xA7RNO_SUCH_IDEOLOGY\xA7W"},
      {"press_laws = censored_press", false, HOLDS + "State Press in Press"},
      {"press_laws = censored_press", true, FAILS + "not State Press in Press"},
      {"trade_policy = closed_trade", false, HOLDS + "closed_trade in trade_policy"},
      {"national_culture = eastern", false, HOLDS + "eastern in national_culture"},
  });
}
} // namespace
