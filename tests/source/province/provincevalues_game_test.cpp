// A province's values in a game of the sample world: the countries' core lists, made from its history, rebuilt by a
// load and read by the day's figure of occupied core land; the manpower made at the start and every day.
#include "country/country.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
using CoreMap = std::map<std::string, std::set<int32_t>>;

// What the provinces say: each tag with the provinces that hold its core.
CoreMap CoresOfTheProvinces(const CCurrentGameState& state)
{
  CoreMap cores;
  for (const CProvince* province : state.GetProvinces())
    if (province != nullptr)
      for (const CCountryTag& tag : province->GetCores())
        cores[tag.GetTag()].insert(province->GetId());
  return cores;
}

// What the countries say, each id once.
CoreMap CoreListsOfTheCountries(const CCurrentGameState& state, bool& repeated)
{
  CoreMap cores;
  repeated = false;
  for (const CCountry* country : state.GetCountries())
    for (const int32_t id : country->GetCoreProvinces())
      repeated |= !cores[country->GetCountryTag().GetTag()].insert(id).second;
  return cores;
}
} // namespace

class ProvinceValuesGameTest : public HeadlessTest
{
};

TEST_F(ProvinceValuesGameTest, EveryCountryListsItsCoresInAStartedAndALoadedGameAndCountsTheOccupiedOnes)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const CoreMap started = CoresOfTheProvinces(state);
  ASSERT_FALSE(started.empty()) << "the history gives cores";
  bool repeated = false;
  EXPECT_EQ(CoreListsOfTheCountries(state, repeated), started);
  EXPECT_FALSE(repeated);

  const std::string text = SaveBody(false);
  ASSERT_TRUE(LoadBody(text, false));
  EXPECT_EQ(CoresOfTheProvinces(state), started);
  EXPECT_EQ(CoreListsOfTheCountries(state, repeated), started) << "a load rebuilds the lists once";
  EXPECT_FALSE(repeated);

  // A country that owns and controls two of its cores, one of them taken by another country.
  CCountry* holder = nullptr;
  CProvince* taken = nullptr;
  for (CCountry* country : state.GetCountries())
  {
    int32_t held = 0;
    CProvince* first = nullptr;
    for (const int32_t id : country->GetCoreProvinces())
    {
      CProvince* province = state.GetProvince(id);
      if (province->GetOwner() == country->GetCountryTag() && province->GetController() == country->GetCountryTag() &&
          province->GetId() != country->GetCapitalId())
      {
        ++held;
        first = first != nullptr ? first : province;
      }
    }
    if (holder == nullptr && held >= 1 && country->GetNumberOfOwnedProvinces() >= 2)
    {
      holder = country;
      taken = first;
    }
  }
  ASSERT_NE(holder, nullptr) << "a country with a core that is not its capital";
  CCountry* other = nullptr;
  for (CCountry* country : state.GetCountries())
    if (other == nullptr && country != holder && country->GetNumberOfOwnedProvinces() > 0)
      other = country;
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(game.AdvanceDays(1));
  const CFixedPoint before = holder->GetOccupiedCoreShare();
  taken->SetController(other->GetCountryTag());
  ASSERT_TRUE(game.AdvanceDays(1));
  EXPECT_GT(holder->GetOccupiedCoreShare().GetRaw(), before.GetRaw()) << holder->GetCountryTag().GetTag();
}

// The start makes every province's manpower from its people, and so does each day's second pass over the land,
// whatever the manpower held before.
TEST_F(ProvinceValuesGameTest, TheStartAndEveryDayMakeTheLandsManpowerFromItsPeople)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const auto made = [](CProvince& province)
  {
    const CFixedPoint held = province.GetManpower();
    province.UpdateManpower();
    const CFixedPoint fresh = province.GetManpower();
    province.SetManpower(held);
    return fresh;
  };
  const CFixedPoint stale = CFixedPoint(12345);
  int32_t populated = 0;
  for (CProvince* province : state.GetProvinces())
    if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
    {
      EXPECT_EQ(province->GetManpower().GetRaw(), made(*province).GetRaw()) << province->GetId();
      populated += province->GetManpower() > CFixedPoint() ? 1 : 0;
      province->SetManpower(stale);
    }
  EXPECT_GT(populated, 0) << "the history's people give manpower";
  ASSERT_TRUE(game.AdvanceDays(1));
  for (CProvince* province : state.GetProvinces())
    if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
    {
      EXPECT_NE(province->GetManpower().GetRaw(), stale.GetRaw()) << province->GetId();
      EXPECT_EQ(province->GetManpower().GetRaw(), made(*province).GetRaw()) << province->GetId();
    }
}
