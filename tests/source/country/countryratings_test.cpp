// The economy and diplomacy ratings: a country's rank by its value among the countries that own land, 6 for
// the strongest down to 1 from 70 ahead, ties not ahead; the values stored with their countries on the way;
// and the manpower the controlled provinces hold.
#include "country/country.h"

#include "country/countryratings.h"
#include "economy/goodspool.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// More than 70, so that the lowest rating can be reached: country 71 has exactly 70 ahead of it.
constexpr int32_t LANDED = 75;
// Holds by far the largest values but owns no province.
constexpr int32_t LANDLESS = LANDED + 1;

// Country n (1 to 75) owns and controls province n and has a tax base of 1000 - n; the landless one controls
// province 76 with 5000.
class CountryRatingsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CCountryDataBase& table = MakeCountryTable({});
    // Tables number their countries from 1 in the order of adding, so country n is found at index
    // n. The zero padding keeps the tags three characters long, R01 to R76.
    for (int32_t n = 1; n <= LANDLESS; ++n)
      table.AddCountry(("R" + std::string(n < 10 ? "0" : "") + std::to_string(n)).c_str());
    CCurrentGameState::GetInstance()->SetCountries(table);
    // Starts at 0 so that a province's id is also its position in m_Provinces.
    for (int32_t id = 0; id <= LANDLESS; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    for (int32_t n = 1; n <= LANDLESS; ++n)
    {
      Country(n).GetControlledProvinceList().Append(n);
      // The landless country controls its province without owning it, and owning is what makes a
      // country count in the ranking.
      if (n != LANDLESS)
        Country(n).GetOwnedProvinceList().Append(n);
      SetTaxBase(n, n == LANDLESS ? 5000 : 1000 - n);
    }
  }
  void TearDown() override
  {
    // Countries and game state go first because they were given the provinces. The provinces
    // follow, and the templates go last since each province was built with a pointer to its own.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
  }

  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static void SetTaxBase(int32_t n, int32_t whole)
  {
    // The tax base that the economy rating reads is the incomes entry of the home pool.
    Country(n).GetPool(POOL_HOME).Set(GOODS_INCOMES, CFixedPoint(whole));
  }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(CountryRatingsTest, TheEconomyRatingFallsWithTheCountriesAheadAndLandlessOnesAreNeverAhead)
{
  // The cases sit on both sides of several steps: 4 ahead still gives 6 and 5 ahead gives 5, 9
  // gives 5 and 10 gives 4, 69 gives 2 and 70 gives 1. Country 5 would drop to 5 if the landless
  // one counted as ahead.
  struct SCase
  {
    int32_t country;
    int32_t rating;
  };
  // Country n has n - 1 ahead of it.
  const SCase cases[] = {{1, 6}, {5, 6}, {6, 5}, {10, 5}, {11, 4}, {21, 3}, {51, 2}, {70, 2}, {71, 1}, {75, 1},
                         {LANDLESS, 6}};
  for (const SCase& c : cases)
    EXPECT_EQ(Country(c.country).CalcEconomyRating(), c.rating) << "country " << c.country;
  // Country 40 was not rated itself. Its value, 1000 - 40, was stored while the others were
  // compared with it.
  EXPECT_EQ(Country(40).GetEconomyRating(), CFixedPoint(960)) << "every value asked is stored with its country";

  // A tie is not ahead.
  SetTaxBase(7, 1000 - 6);
  EXPECT_EQ(Country(7).CalcEconomyRating(), 5) << "5 ahead, country 6 level with it";
}

TEST_F(CountryRatingsTest, ANegativeTaxBaseIsAValueOfNothingAndTheDiplomacyRatingRanksAlike)
{
  SetTaxBase(3, -250);
  EXPECT_EQ(Country(3).CalcEconomyRatingValue(), CFixedPoint());
  EXPECT_EQ(Country(3).GetEconomyRating(), CFixedPoint());
  // With its value raised to zero it has the other 74 landed countries ahead, more than the 70
  // that give the lowest rating.
  EXPECT_EQ(Country(3).CalcEconomyRating(), 1) << "every other landed country is ahead";

  // Prestige falls with n just as the tax base does, so the same steps apply. Country 71 keeps 100
  // - 71 = 29 as its value.
  for (int32_t n = 1; n <= LANDLESS; ++n)
    Country(n).SetPrestige(CFixedPoint(n == LANDLESS ? 500 : 100 - n));
  EXPECT_EQ(Country(1).CalcDiplomacyRating(), 6);
  EXPECT_EQ(Country(6).CalcDiplomacyRating(), 5);
  EXPECT_EQ(Country(71).CalcDiplomacyRating(), 1);
  EXPECT_EQ(Country(71).GetDiplomacyRating(), CFixedPoint(29));
}

TEST_F(CountryRatingsTest, TheRatingsOfAllCountriesAtOnceAreEachCountrysOwn)
{
  std::vector<CCountry*> countries;
  for (int32_t n = 1; n <= LANDLESS; ++n)
  {
    countries.push_back(&Country(n));
    // The remainder gives only seven different values, 0 to 60, so most countries are tied with
    // others.
    Country(n).SetPrestige(CFixedPoint(n % 7 * 10));
  }
  // Adds the two special cases of the economy rating: a negative tax base, and country 12 level
  // with country 11 at 989.
  SetTaxBase(9, -5);
  SetTaxBase(12, 1000 - 11);
  const CGameState& state = *CCurrentGameState::GetInstance();
  // Both lists are worked out before a single country is rated, so they cannot draw on values
  // stored by the calls in the loop.
  const std::vector<int32_t> economy = CalcEconomyRatings(state, countries);
  const std::vector<int32_t> diplomacy = CalcDiplomacyRatings(state, countries);
  ASSERT_EQ(economy.size(), countries.size());
  ASSERT_EQ(diplomacy.size(), countries.size());
  for (size_t i = 0; i < countries.size(); ++i)
  {
    // Results come in the order of the countries passed in, so position i belongs to country i +
    // 1, the landless one included.
    EXPECT_EQ(economy[i], countries[i]->CalcEconomyRating()) << "country " << i + 1;
    EXPECT_EQ(diplomacy[i], countries[i]->CalcDiplomacyRating()) << "country " << i + 1;
  }
}

TEST_F(CountryRatingsTest, TheControlledManpowerSumsTheControlledProvincesOnly)
{
  m_Provinces[1]->SetManpower(CFixedPoint::FromRaw(1500));
  m_Provinces[2]->SetManpower(CFixedPoint(4));
  m_Provinces[3]->SetManpower(CFixedPoint(100));
  // Country 1 now controls provinces 1 and 2, giving 1.5 + 4 = 5.5. The 100 in province 3 belongs
  // to another controller and must not be added.
  Country(1).GetControlledProvinceList().Append(2);
  EXPECT_EQ(Country(1).GetControlledManpower(), CFixedPoint::FromRaw(5500));
  EXPECT_EQ(Country(LANDLESS).GetControlledManpower(), CFixedPoint());
}
} // namespace
