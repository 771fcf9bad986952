// The manpower rating: a country's rank by the manpower of the provinces it controls among the countries that own
// land, ties not ahead, and the ratings of all countries at once equal to each country's own.
#include "country/manpowerrating.h"

#include "country/country.h"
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
constexpr int32_t COUNTRIES = 26;
// Controls a province of much manpower but owns none: it is rated, never ahead.
constexpr int32_t LANDLESS = 26;

class ManpowerRatingTest : public ::testing::Test
{
protected:
  // Country n (1 to 25) owns and controls province n with 100 - n manpower, but country 6 has as much as 5; the
  // landless country controls province 26 with 1000.
  void SetUp() override
  {
    CCountryDataBase& table = MakeCountryTable({});
    for (int32_t n = 1; n <= COUNTRIES; ++n)
      table.AddCountry(((n < 10 ? "C0" : "C") + std::to_string(n)).c_str());
    CCurrentGameState::GetInstance()->SetCountries(table);
    for (int32_t id = 0; id <= COUNTRIES; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    for (int32_t n = 1; n <= COUNTRIES; ++n)
    {
      const int32_t manpower = n == LANDLESS ? 1000 : n == 6 ? 95 : 100 - n;
      m_Provinces[static_cast<size_t>(n)]->SetManpower(CFixedPoint(manpower));
      Country(n).GetControlledProvinceList().Append(n);
      if (n != LANDLESS)
        Country(n).GetOwnedProvinceList().Append(n);
    }
  }
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
  }

  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(ManpowerRatingTest, TheRatingFallsWithTheCountAheadTiesAreNotAheadAndLandlessCountriesAreNeverAhead)
{
  std::vector<CCountry*> countries;
  for (int32_t n = 1; n <= COUNTRIES; ++n)
    countries.push_back(&Country(n));
  const std::vector<int32_t> ratings = CalcManpowerRatings(*CCurrentGameState::GetInstance(), countries);
  ASSERT_EQ(ratings.size(), countries.size());
  for (int32_t n = 1; n <= COUNTRIES; ++n)
  {
    // Country 6 ties with 5 (4 ahead); from 7 on, n - 1 are ahead; the landless one has none ahead.
    const int32_t ahead = n == LANDLESS ? 0 : n == 6 ? 4 : n - 1;
    const int32_t expected = ahead < 5 ? 6 : ahead < 10 ? 5 : ahead < 20 ? 4 : 3;
    EXPECT_EQ(ratings[static_cast<size_t>(n - 1)], expected) << "country " << n;
    EXPECT_EQ(Country(n).CalcManpowerRating(), expected) << "country " << n << " alone";
  }
}
} // namespace
