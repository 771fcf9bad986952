/*
 * Checks the conditions that measure a country's mood: party organisation and popularity, dissent,
 * unity, neutrality, prestige and revolts, and the nationalism and revolt risk of a province. A
 * table pairs a change to the world with a condition, applies the change and then evaluates the
 * condition. The changes stay in place for the rest of that test, so the order of the rows
 * matters. The other tests cover a country without provinces and the way thresholds are rounded
 * and shown.
 */
#include "trigger/moodtriggers.h"

#include "source/trigger/politicsworld_local.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Takes raw thousandths, so 12500 is 12.5 and 29999 lies one step below 30.
CFixedPoint Fp(int32_t thousandths) { return CFixedPoint::FromRaw(thousandths); }

// AAA is ruled by the fascistic party and owns the provinces 1 to 4, of which the rebels hold 1.
class MoodTriggerTest : public PoliticsConditionTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(PoliticsConditionTest::SetUp());
    Country("AAA").SetRulingIdeology(Ideology("fascistic"));
    for (int32_t id = 1; id <= 4; ++id)
      Hold(id, "AAA");
    // AAA stays the owner, so it still has four provinces, one of them in revolt.
    Province(1).SetController(Tag("REB"));
    // Comes after the last change of holder, so that what AAA knows of its provinces matches the
    // state the tests expect.
    Country("AAA").RefreshKnowledge();
  }
  CCountry& Aaa() { return Country("AAA"); }
  // Organisation and popularity are set per ideology by this index, not by the key.
  int32_t Index(const char* ideology) { return Ideology(ideology).GetIndex(); }

  ScopedTexts m_Texts{"ORGANISATION_IS_ATLEAST_TRIGGER;$IDEOLOGY$ organised $VALUE$;\nfascistic;Fascists;\n"
                      "ALL_ORG_POP_IS_ATLEAST_TRIGGER;$IDEOLOGY$: $ORGANISATION$ or $POPULARITY$;\n"
                      "DISSENT_IS_ATLEAST_TRIGGER;dissent $VALUE$;\nPRESTIGE_TRIGGER;prestige $VAL$;\n"};
};

TEST_F(MoodTriggerTest, ThresholdsOfTheCountryAreReachedAndThoseOfTheProvinceExceeded)
{
  struct Case
  {
    std::function<void()> set;
    const char* condition;
    bool holds;
  };
  // Social_democrat organisation is still 20 when the next row asks for 21, so only popularity
  // could meet that block, and 14.999 is short of 15. A threshold of 12.5 is cut to 12, which a
  // popularity of 12 reaches. For paternal_autocrat the missing organisation counts as 0, which is
  // reached whatever the popularity. With province 0 there is no province to read, and even a
  // threshold of -1 is not exceeded.
  const Case cases[] = {
      {[&] { Aaa().GetOrganization().SetValue(Index("fascistic"), Fp(30000)); }, "organisation = 30", true},
      {[&] { Aaa().GetOrganization().SetValue(Index("fascistic"), Fp(29999)); }, "organisation = 30", false},
      {[&] { Aaa().GetPopularity().SetValue(Index("fascistic"), Fp(40000)); }, "popularity = 40", true},
      {[&] { Aaa().SetRulingIdeology(CIdeologyDataBase::GetInstance()->GetNullIdeology()); }, "organisation = 0",
       false},
      // The ideology block: either percentage reached; a missing one is 0; decimals are cut off.
      {[&] { Aaa().GetOrganization().SetValue(Index("social_democrat"), Fp(20000)); },
       "social_democrat = { organisation = 20 popularity = 15 }", true},
      {[&] { Aaa().GetPopularity().SetValue(Index("social_democrat"), Fp(14999)); },
       "social_democrat = { organisation = 21 popularity = 15 }", false},
      {[&] { Aaa().GetPopularity().SetValue(Index("social_democrat"), Fp(12000)); },
       "social_democrat = { popularity = 12.5 organisation = 50 }", true},
      {[] {}, "paternal_autocrat = { popularity = 15 }", true},
      {[&] { Aaa().SetDissent(Fp(10000)); }, "dissent = 10", true},
      {[&] { Aaa().SetDissent(Fp(9999)); }, "dissent = 10", false},
      {[&] { Aaa().SetNationalUnity(Fp(70500)); }, "national_unity = 70.5", true},
      {[&] { Aaa().SetNeutrality(Fp(80000)); }, "neutrality = 80.001", false},
      {[&] { Aaa().SetPrestige(Fp(12500)); }, "prestige = 12.5", true},
      // Revolts: one of four provinces, 250 thousandths.
      {[] {}, "num_of_revolts = 1", true},
      {[] {}, "num_of_revolts = 2", false},
      {[] {}, "num_of_revolts = 0", true},
      {[] {}, "revolt_percentage = 0.25", true},
      {[] {}, "revolt_percentage = 0.251", false},
      // Strictly above the whole number on the scope's province.
      {[&] { m_Scope.province = 2, Province(2).SetNationalism(Fp(5000)); }, "nationalism = 5", false},
      {[&] { m_Scope.province = 2, Province(2).SetNationalism(Fp(5001)); }, "nationalism = 5", true},
      {[&] { m_Scope.province = 0; }, "nationalism = -1", false},
      {[&] { m_Scope.province = 1, Province(1).SetRevoltRisk(Fp(5001), false); }, "pure_revolt_risk = 5", true},
      {[&] { m_Scope.province = 1, Province(1).SetRevoltRisk(Fp(5000), false); }, "pure_revolt_risk = 5", false},
      {[&] { m_Scope.province = 1, Province(1).SetRevoltRisk(Fp(5001), false); }, "revolt_risk = this", true},
      {[&] { m_Scope.province = 0; }, "revolt_risk = -1", false},
  };
  for (const Case& c : cases)
  {
    // The null ideology from the fourth row is not replaced later, so a new row on the ruling
    // party's organisation or popularity placed after it must set a party first.
    c.set();
    EXPECT_EQ(Holds(c.condition), c.holds) << c.condition;
  }
}

TEST_F(MoodTriggerTest, ACountryWithoutProvincesHasNoRevoltShare)
{
  // BBB owns nothing here, so there is no whole to take a share of and even a threshold of 0 is
  // not reached, while a plain count of 0 does reach 0.
  m_Scope.country = Tag("BBB");
  EXPECT_FALSE(Holds("revolt_percentage = 0"));
  EXPECT_TRUE(Holds("num_of_revolts = 0"));
}

TEST_F(MoodTriggerTest, DescriptionsShowTheThresholdsInTheirUnits)
{
  // Each text formats its number in its own way: organisation keeps the decimal in 12.5, the
  // ideology block cuts 15.9 to 15, prestige rounds to a whole number, and the revolt share 0.25
  // is shown as 25.0 percent.
  ExpectDescriptions({
      {"organisation = 12.5", false, FAILS + "Fascists organised 12.5"},
      {"social_democrat = { organisation = 20 popularity = 15.9 }", false,
       FAILS + "social_democrat: 20 or 15"},
      {"dissent = 12", true, HOLDS + "DISSENT_IS_NOT_TRIGGER"},
      // The same text inside "not"; halves round away from zero.
      {"prestige = 12.5", false, FAILS + "prestige 13"},
      {"prestige = -12.5", true, FAILS + "prestige -13"},
      {"num_of_revolts = 3", false, FAILS + "THEN_NUMBER_OF_REVOLTS_ARE_MORE_THAN\xA7Y" "3\xA7W\n"},
      {"revolt_percentage = 0.25", false, HOLDS + "THE_NUMBER_OF_REVOLT_FRACTION_IS_MORE_THAN\xA7Y" "25.0\xA7W%\n"},
      {"revolt_risk = 5", true, HOLDS + "REVOLT_RISK_LOWER_THAN\xA7Y" "5\xA7W\n"},
  });
  // Without a ruling party there is still a line to show. The organisation text gets
  // NO_SUCH_IDEOLOGY in place of the name; the popularity key has no text in the fixture and
  // appears bare.
  Aaa().SetRulingIdeology(CIdeologyDataBase::GetInstance()->GetNullIdeology());
  EXPECT_EQ(Description("popularity = 5"), FAILS + "POPULARITY_IS_ATLEAST_TRIGGER");
  EXPECT_EQ(Description("organisation = 5"), FAILS + "\xA7RNO_SUCH_IDEOLOGY\xA7W organised 5");
}
} // namespace
