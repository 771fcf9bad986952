// The weather of the sample world's game: fronts, rain and snow and frost in its first winter month, and what
// an army's speed takes from it.
#include "country/country.h"
#include "map/weather.h"
#include "map/weatherfront.h"
#include "map/weathermanager.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "unit/unit.h"
#include "worldgen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

// A generated world of 5 x 5 copies of the sample world: four of them hold pressure zones, whose walks meet.
class WeatherWalkTest : public HeadlessTest
{
protected:
  void MountGeneratedWorld()
  {
    ASSERT_NO_THROW(WriteWorld(m_Root / "world", 5));
    MountWorldFolder(m_Root / "world");
  }
};

TEST_F(WeatherWalkTest, WalksReplayedFromTheLastHourRaiseWhatFullWalksRaiseWhateverChangesTheirPressures)
{
  MountGeneratedWorld();
  // Between hours, pressures changed from outside the walks: a zone, its neighbours (Westmark and Amberton
  // beside the zone Highmoor), the zone Dunmere of another copy, and a whole copy at once; to the bounds and
  // past them.
  struct SChange
  {
    int32_t hour;
    std::vector<int32_t> ids;
    int32_t pressure;
  };
  std::vector<int32_t> wholeCopy;
  for (int32_t id = 1; id <= 13; ++id)
    wholeCopy.push_back(id);
  const SChange changes[] = {
      {2, {2}, 960000},          {30, {1, 3}, 950000},  {31, {1}, 1050000},     {55, {4 * 13 + 9}, 1100000},
      {80, wholeCopy, 1000000},  {81, {3}, 1049700},    {120, {2, 9}, 900000},  {121, wholeCopy, 1013000},
      {170, {1, 3, 4}, 1040000}, {200, {9}, 1050000},
  };
  constexpr int32_t HOURS = 240;
  using SHour = std::vector<CWeather::SValues>;
  const auto play = [&](bool replay, CWeatherManager::SWalkCounts& counts)
  {
    std::vector<SHour> hours;
    CHeadlessGame& game = Start();
    CCurrentGameState& state = game.GetGameState();
    state.GetWeatherManager().SetReplayingWalks(replay);
    const CWeatherManager::SWalkCounts start = state.GetWeatherManager().GetWalkCounts();
    for (int32_t hour = 0; hour < HOURS; ++hour)
    {
      for (const SChange& change : changes)
        if (change.hour == hour)
          for (const int32_t id : change.ids)
            state.GetProvince(id)->GetWeather().SetPressure(CFixedPoint::FromRaw(change.pressure));
      EXPECT_TRUE(game.AdvanceHours(1));
      SHour& values = hours.emplace_back();
      for (const CProvince* province : state.GetProvinces())
        if (province != nullptr)
          values.push_back(province->GetWeather().GetValues());
    }
    counts = state.GetWeatherManager().GetWalkCounts();
    counts.walked -= start.walked;
    counts.replayed -= start.replayed;
    return hours;
  };
  CWeatherManager::SWalkCounts replayed, walked;
  const std::vector<SHour> incremental = play(true, replayed);
  const std::vector<SHour> full = play(false, walked);
  ASSERT_EQ(incremental.size(), full.size());
  for (size_t hour = 0; hour < full.size(); ++hour)
  {
    ASSERT_EQ(incremental[hour].size(), full[hour].size());
    for (size_t province = 0; province < full[hour].size(); ++province)
    {
      const CWeather::SValues& a = incremental[hour][province];
      const CWeather::SValues& b = full[hour][province];
      ASSERT_TRUE(a.pressure == b.pressure && a.humidity == b.humidity && a.windSpeed == b.windSpeed &&
                  a.temperature == b.temperature && a.precipitation == b.precipitation && a.mud == b.mud &&
                  a.frozen == b.frozen && a.cloudCoverage == b.cloudCoverage)
          << "hour " << hour << ", the " << province << "th province: pressure " << a.pressure.GetRaw() << " against "
          << b.pressure.GetRaw();
    }
  }
  EXPECT_EQ(walked.replayed, 0);
  EXPECT_GT(replayed.replayed, 0) << "some walks went as the hour before";
  EXPECT_GT(replayed.walked, 8) << "the changes made zones walk again";
}
