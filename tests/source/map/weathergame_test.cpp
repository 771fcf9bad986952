// The weather of the sample world's game: fronts, rain and snow and frost in its first winter month, and what
// an army's speed takes from it.
#include "country/country.h"
#include "map/weather.h"
#include "map/weatherfront.h"
#include "map/weathermanager.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

class WeatherGameTest : public HeadlessTest
{
};

TEST_F(WeatherGameTest, AMonthOfTheSampleWorldBringsFrontsRainOrSnowAndFrost)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  size_t mostFronts = 0;
  std::set<std::string> keys;
  std::set<int32_t> underFronts;
  for (int32_t hour = 0; hour < 30 * 24; ++hour)
  {
    ASSERT_TRUE(game.AdvanceHours(1));
    mostFronts = std::max(mostFronts, state.GetWeatherManager().GetFronts().size());
    for (const CProvince* province : state.GetProvinces())
      if (province != nullptr)
      {
        keys.insert(province->GetWeather().GetStateKey().GetStdString());
        if (province->GetWeatherFront() != nullptr && province->GetWeatherFront()->GetHome() != province)
          underFronts.insert(province->GetId());
      }
  }
  EXPECT_GT(mostFronts, 0u);
  EXPECT_FALSE(underFronts.empty()) << "fronts move away from their zones";
  EXPECT_TRUE(keys.count("weather_rain") + keys.count("weather_snow") + keys.count("weather_thunderstorm") +
                  keys.count("weather_snow_storm") >
              0);
  int32_t frozen = 0;
  for (const CProvince* province : state.GetProvinces())
    if (province != nullptr && province->GetWeather().GetFrozen() > CFixedPoint())
      ++frozen;
  EXPECT_GT(frozen, 0) << "January freezes some land";
}

TEST_F(WeatherGameTest, AnArmyInAMuddyProvinceMovesSlowerThanInADryOne)
{
  CHeadlessGame& game = Start();
  CUnit* army = nullptr;
  for (CCountry* country : game.GetGameState().GetCountries())
    for (CUnit* unit : country->GetUnits())
      if (army == nullptr && unit->IsArmy() && unit->GetLocation() != nullptr)
        army = unit;
  ASSERT_NE(army, nullptr);
  CWeather& weather = army->GetLocation()->GetWeather();
  const CWeather::SValues before = weather.GetValues();
  weather.SetValues({CFixedPoint(20), CFixedPoint(1013), {}, CFixedPoint(10), {}, {}, {}, {}});
  const CFixedPoint dry = army->GetSpeedFactor();
  weather.SetValues({CFixedPoint(20), CFixedPoint(1013), {}, CFixedPoint(10), {}, CFixedPoint(1), {}, {}});
  const CFixedPoint muddy = army->GetSpeedFactor();
  weather.SetValues(before);
  EXPECT_LT(muddy, dry);
  EXPECT_EQ(muddy, dry * CFixedPoint::FromRaw(500)) << "MUDDYNESSMOVEMENTMODIFIER -0.500";
}
