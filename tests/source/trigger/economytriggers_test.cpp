/*
 * Checks the conditions on a country's money, goods, manpower, gross product, rating and cities,
 * each read from script text and asked of a scope. The fixture gives three countries known stocks
 * on top of the shared sample world, and the tests then ask whether a condition holds and what its
 * tooltip says. Many amounts lie right at a threshold or just beside it, so a changed comparison
 * or rounding shows up as a failed case.
 */
#include "trigger/economytriggers.h"

#include "country/country.h"
#include "economy/countrygdp.h"
#include "economy/goodspool.h"
#include "source/trigger/conditionworld_local.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// AAA has 100 money, 2.5 supplies and no fuel, 60 manpower of a maximum 40 and a gross product of 10 in three
// parts, spends 4 more than that on its sliders and is rated 7; it owns 1 to 3. BBB has 50 manpower of 100 and
// owns 4; CCC has 1 manpower and no maximum.
class EconomyTriggerTest : public ConditionWorldTest
{
protected:
  void SetUp() override
  {
    // The base set-up can stop at a failed assertion, which ends only that function. This check
    // ends this one too, before it touches countries that were never made.
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    CCountry& aaa = Country("AAA");
    aaa.GetPool().Set(GOODS_MONEY, CFixedPoint(100));
    aaa.GetPool().Set(GOODS_SUPPLIES, Raw(2500));
    aaa.SetManpower(CFixedPoint(60));
    aaa.GetGDP().SetBase(CCountryGDP::PRODUCTION, CFixedPoint(5));
    aaa.GetGDP().SetBase(CCountryGDP::SERVICES, CFixedPoint(3));
    aaa.GetGDP().SetBase(CCountryGDP::CONSUMPTION, CFixedPoint(2));
    aaa.SetEconomyRating(CFixedPoint(7));
    Country("BBB").SetManpower(CFixedPoint(50));
    // One raw step, 0.001, is enough to tell a country with some manpower but no maximum from the
    // null country: "manpower_percentage = 0.001" holds for CCC and fails for "---".
    Country("CCC").SetManpower(Raw(1));
    for (int32_t id : {1, 2, 3})
      Hold(id, "AAA");
    Hold(4, "BBB");
    // The maximum is what the owned provinces give.
    Province(1).SetManpower(CFixedPoint(40));
    Province(4).SetManpower(CFixedPoint(100));
    // Comes after the owners and the provinces' manpower are set, because the result depends on
    // both: 40 for AAA through province 1 and 100 for BBB through province 4.
    for (const char* letters : {"AAA", "BBB"})
      Country(letters).RecalcMaxManpower();
  }

  ScopedTexts m_Texts{"MONEY_IS_ATLEAST_TRIGGER;at least $VALUE$ money;\nMONEY_IS_NOT_TRIGGER;less than $VALUE$ money;\n"};
};

TEST_F(EconomyTriggerTest, EachConditionComparesTheCountrysStockOrFigure)
{
  struct Case
  {
    const char* country;
    const char* condition;
    bool holds;
  };
  const Case cases[] = {
      {"AAA", "money = 100", true},
      {"AAA", "money = 100.001", false},
      {"AAA", "supplies = 2.5", true},
      {"AAA", "fuel = 0.001", false},
      {"BBB", "fuel = 0", true},
      {"AAA", "manpower = 60", true},
      {"AAA", "manpower = 61", false},
      {"AAA", "max_manpower = 50", false},
      {"AAA", "max_manpower = 40", true},
      // The manpower itself despite the name.
      {"AAA", "max_manpower_greater_than = 50", true},
      {"BBB", "manpower_percentage = 0.5", true},
      {"BBB", "manpower_percentage = 0.501", false},
      {"---", "manpower_percentage = 0.001", false},
      {"CCC", "manpower_percentage = 0.001", true},
      // Whole units only.
      {"AAA", "gdp_greater = 10.9", true},
      {"AAA", "gdp_greater = 11", false},
      {"AAA", "economy_rating_greater = 7.5", true},
      {"AAA", "economy_rating_greater = 8", false},
      {"BBB", "num_of_cities = 1", true},
      {"BBB", "num_of_cities = 2", false},
      {"AAA", "num_of_cities = this", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country)), c.holds) << c.country << ": " << c.condition;
  // "from" compares with the from-country's cities: BBB's 1 does not reach AAA's 3, while AAA's 3
  // reaches BBB's 1.
  EXPECT_FALSE(HoldsOn("num_of_cities = from", ScopeOf("BBB", "AAA")));
  EXPECT_TRUE(HoldsOn("num_of_cities = from", ScopeOf("AAA", "BBB")));
}

TEST_F(EconomyTriggerTest, AnUnbalancedEconomySpendsMoreThanItsGrossProductAndNoTestsTheOpposite)
{
  // Nothing is spent yet: balanced.
  EXPECT_FALSE(HoldsOn("economy_unbalanced = yes", ScopeOf("AAA")));
  EXPECT_TRUE(HoldsOn("economy_unbalanced = no", ScopeOf("AAA")));
  // With nothing spent, a product of -1 is already exceeded by 0, so BBB counts as unbalanced
  // without a slider being moved.
  Country("BBB").GetGDP().SetBase(CCountryGDP::PRODUCTION, -CFixedPoint(1));
  EXPECT_TRUE(HoldsOn("economy_unbalanced = yes", ScopeOf("BBB")));
  EXPECT_FALSE(HoldsOn("economy_unbalanced = no", ScopeOf("BBB")));
}

TEST_F(EconomyTriggerTest, DescriptionsShowTheValuesAsTheGameCountsThem)
{
  // The sign tells whether the line as shown holds, after any "not": AAA has exactly 100 money, so
  // the negated "money = 100" reads "less than 100" and fails. The gross product shows the 10.9 of
  // the script although the comparison drops the fraction.
  ExpectDescriptions({
      {"money = 100", true, FAILS + "less than 100 money"},
      {"money = 2.5", false, HOLDS + "at least 2.5 money"},
      {"manpower = 60", false, HOLDS + "HAVE_MORE_MANPOWER_THAN\xA7Y" "60.0\xA7!\n"},
      {"max_manpower = 50", false, FAILS + "HAVE_MORE_MANPOWER_THEN_MAXIMUM\xA7Y" "50.0\xA7W\n"},
      {"max_manpower_greater_than = 50", true, FAILS + "HAVE_MAX_MANPOWER_LESS_THAN\xA7Y" "50.0\xA7W\n"},
      {"manpower_percentage = 0.5", false, HOLDS + "HAVE_MORE_MANPOWERPERCENT_THAN\xA7Y" "50.0%\xA7!\n"},
      {"gdp_greater = 10.9", false, HOLDS + "HAVE_GDP_GREATER_THAN\xA7Y" "10.9\xA7W\n"},
      {"economy_rating_greater = 8", true, HOLDS + "HAVE_ECO_RATING_LESS_THAN\xA7Y" "8.0\xA7W\n"},
      {"economy_unbalanced = no", false, HOLDS + "IS_ECO_BALANCED\n"},
      {"economy_unbalanced = yes", false, FAILS + "IS_ECO_NEGATIVE\n"},
      {"num_of_cities = 2", false, HOLDS + "HAVE_MORE_CITIES_THAN\xA7Y" "2\xA7W\n"},
      {"num_of_cities = this", true, FAILS + "HAVE_LESS_CITIES_THAN\xA7Y" + Name("AAA") + "\xA7W\n"},
  });
}
} // namespace
