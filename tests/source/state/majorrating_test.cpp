// The monthly major rating: the three parts against the average and maximum of the countries with provinces,
// the majors and their ranks, the nuclear list and the rating history by month.
#include "state/majorrating.h"

#include "country/country.h"
#include "nuclear/nuclearforces.h"
#include "source/diplomacy/diplomacyworld.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
class MajorRatingTest : public DiplomacyWorldTest
{
protected:
  static CCountry& Country(int32_t index) { return *State().GetCountry(index); }
  // The day's tax base, which the economy value is, and a province to count among the owners.
  static void Economy(int32_t index, int32_t value, bool ownsProvince = true)
  {
    Country(index).GetHomeProduced().Set(GOODS_INCOMES, CFixedPoint(value));
    Country(index).GetOwnedProvinceList().RemoveAll();
    if (ownsProvince)
      Country(index).GetOwnedProvinceList().Append(index);
  }
  static std::string Tags(const CList<CCountryTag>& list)
  {
    std::string text;
    for (const CCountryTag& tag : list)
      text += std::string(text.empty() ? "" : " ") + tag.GetTag();
    return text;
  }
  static std::string Majors()
  {
    std::string text;
    for (const CCountry* country : State().GetCountries())
      if (country->IsMajor())
        text += std::string(text.empty() ? "" : " ") + country->GetCountryTag().GetTag();
    return text;
  }
};

TEST_F(MajorRatingTest, EachPartScalesItsValueAgainstTheAverageBelowItAndTheMaximumAboveIt)
{
  struct SCase
  {
    const char* name;
    std::array<int32_t, 3> economy;
    std::array<bool, 3> owners;
    std::array<int32_t, 3> parts; // thousandths of 0 .. 10
  };
  const SCase cases[] = {
      {"average 1333, maximum 3000", {0, 1000, 3000}, {true, true, true}, {0, 3750, 10000}},
      {"all at the average", {2000, 2000, 2000}, {true, true, true}, {5000, 5000, 5000}},
      {"a country without provinces is rated but not averaged", {1000, 3000, 9000}, {true, true, false},
       {2500, 10000, 20000}},
      {"nobody owns a province: the average and maximum are 0", {0, 1000, 0}, {false, false, false},
       {5000, 4990, 5000}},
  };
  for (const SCase& test : cases)
  {
    for (int32_t index = 0; index < 3; ++index)
      Economy(index + 1, test.economy[index], test.owners[index]);
    State().UpdateMajorRating();
    for (int32_t index = 0; index < 3; ++index)
    {
      const CCountry& country = Country(index + 1);
      EXPECT_EQ(country.GetEconomyRating(), CFixedPoint(test.economy[index])) << test.name;
      // The military values are all 0 and the diplomacy values equal: each exactly at its average.
      EXPECT_EQ(country.GetMajorRating().GetRaw(), test.parts[index] + 5000 + 5000) << test.name << " " << index;
    }
  }
}

TEST_F(MajorRatingTest, TheFirstCountriesByRatingAreTheMajorsInTableOrderAmongEqualsAndStaySoMonthToMonth)
{
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"MAJOR_NATIONS", "8"}}));
  MakeCountryTable(
      {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH", "III", "JJJ", "KKK", "LLL", "MMM", "NNN", "OOO"});
  // 1000 × (index mod 5): three countries at each value.
  for (int32_t index = 1; index <= 15; ++index)
    Economy(index, index % 5 * 1000);
  const std::string ranked = "DDD III NNN CCC HHH MMM BBB GGG";
  State().UpdateMajorRating();
  EXPECT_EQ(Tags(State().GetMajorList()), ranked);
  EXPECT_EQ(Majors(), "BBB CCC DDD GGG HHH III MMM NNN");
  EXPECT_EQ(Country(4).GetMajorRank(), 1);
  EXPECT_EQ(Country(7).GetMajorRank(), 8);
  EXPECT_EQ(Country(12).GetMajorRank(), 9) << "ranked, not major";
  EXPECT_FALSE(Country(12).IsMajor());

  State().SetCurrentDate(CTorDate::FromText("1938.7.1.0"));
  State().UpdateMajorRating();
  EXPECT_EQ(Tags(State().GetMajorList()), ranked) << "nothing changed";
  EXPECT_EQ(Majors(), "BBB CCC DDD GGG HHH III MMM NNN");

  // LLL rises to the head; GGG, the last of the eight, drops out and is no major any more.
  Economy(12, 9000);
  State().UpdateMajorRating();
  EXPECT_EQ(Tags(State().GetMajorList()), "LLL DDD III NNN CCC HHH MMM BBB");
  EXPECT_EQ(Majors(), "BBB CCC DDD HHH III LLL MMM NNN");
  EXPECT_EQ(Country(7).GetMajorRank(), 9);
  EXPECT_EQ(Country(12).GetMajorRank(), 1);
}

TEST_F(MajorRatingTest, OnlyCountriesWithNuclearForcesEnterTheNuclearListStrongestFirst)
{
  Country(2).GetNuclearForces().AddSLBMs(2);
  Country(3).GetNuclearForces().AddICBMs(1);
  Country(3).GetNuclearForces().AddNukes(4);
  State().UpdateMajorRating();
  EXPECT_EQ(Tags(State().GetNuclearList()), "CCC BBB");
}

TEST_F(MajorRatingTest, EveryMonthHasARecordOfItsOwnAndASecondRatingInAMonthRewritesItsMilitarySlot)
{
  State().SetCurrentDate(CTorDate::FromText("1938.1.1.0"));
  Economy(1, 1500);
  Country(1).SetPrestige(CFixedPoint(7));
  State().UpdateMajorRating();
  State().SetCurrentDate(CTorDate::FromText("1938.2.1.0"));
  Economy(1, 2500);
  State().UpdateMajorRating();
  const CRatingHistories::History& history = State().GetRatingHistories().GetHistory(1);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history.at(193801).values, (std::array<int32_t, 4>{1500000, 0, 7000, 0}));
  EXPECT_EQ(history.at(193802).values, (std::array<int32_t, 4>{2500000, 0, 7000, 0}));

  // No country with provinces controls more manpower: the best manpower rating, 6.
  State().UpdateMajorRating();
  EXPECT_EQ(history.at(193802).values, (std::array<int32_t, 4>{2500000, 6000, 7000, 0}));
  EXPECT_EQ(history.size(), 2u);
}

TEST_F(MajorRatingTest, TheTotalLeavesTheNullCountryOut)
{
  Country(0).SetMajorRating(CFixedPoint(9));
  Country(1).SetMajorRating(CFixedPoint::FromRaw(1260), CFixedPoint::FromRaw(2000));
  Country(2).SetMajorRating(CFixedPoint(4));
  EXPECT_EQ(State().GetTotalMajorRating(), CFixedPoint::FromRaw(1200 + 2000 + 4000)) << "each part cut to tenths";
}
} // namespace
