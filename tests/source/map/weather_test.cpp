/*
 * Checks a province's weather from its three-hour step to the effects read from it. Most tests put
 * chosen values on a land or sea province, run a step or ask a query, and compare the result in
 * thousandths. Season, hour, weather settings and the front over the province are shared state
 * outside the weather object, so they must be set before the step or question that depends on
 * them. Other tests cover the state key, the tooltip, and the save form, whose values are not
 * clamped until the next step.
 */
#include "map/weather.h"

#include "config/defines.h"
#include "map/weatherfront.h"
#include "map/weatherkeypass.h"
#include "map/weathersettings.h"
#include "modifier/modifierdefinition.h"
#include "script/scriptwriter.h"
#include "source/map/weatherworld.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// Takes thousandths: Fixed(90) is 0.090, whereas CFixedPoint(90), also used below, is ninety.
CFixedPoint Fixed(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// Three decimals show a raw thousandth in full, so comparing these texts is as strict as comparing
// the values, and a failure prints readable numbers.
std::string Text(CFixedPoint value) { return CString(value, 3).GetStdString(); }

// A newline at the very end adds no empty line, so the size is the number of lines shown.
std::vector<std::string> Lines(const CString& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text.GetStdString());
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}
} // namespace

class WeatherTest : public WeatherWorldTest
{
protected:
  static constexpr int32_t LAND = 1;
  static constexpr int32_t SEA = 6;
};

// One step of a province given its values; the temperature and pressure steps are held still (0) unless the
// case is about them, so that each case shows the part of the step it names.
TEST_F(WeatherTest, AStepComputesEachPartFromTheValuesItStartsWith)
{
  struct SCase
  {
    const char* name;
    int32_t province;
    bool front;
    bool temperatureMoves;
    CWeather::SValues start;
    // What the step leaves, -1 where the case does not look.
    int32_t humidity, temperature, precipitation, clouds, mud, frozen, wind;
  };
  // Humidity, pressure, wind, temperature, precipitation, mud, frozen, clouds: in thousandths.
  const auto values = [](int32_t h, int32_t p, int32_t w, int32_t t, int32_t m, int32_t f, int32_t cc)
  { return CWeather::SValues{Fixed(h), Fixed(p), Fixed(w), Fixed(t), Fixed(0), Fixed(m), Fixed(f), Fixed(cc)}; };
  // The start pressure sets how much evaporates: 950 gives the full amount, 1000 half, 1050
  // nothing. With humidity 4 at 10 degrees that is 10 / 4 x 1 x 3 = 7.5, so 11.5. After a step
  // humidity is at least 10, which is why 2.3 ends at 10 without rain, and why 4.6 does so after
  // raining out. Under a front the rain is six times the clouds above 0.500: 0.550 gives 0.300.
  const SCase cases[] = {
      // Half the pressure range: evaporation (1 - 0.5) x t x 5 x 3 at t = 10 (the sea's warmth over a cold 0),
      // then the clouds rain the humidity out again: 75 - 1.000 x 12 x 3 = 39.
      {"cold sea evaporates as at 10 degrees", SEA, false, false, values(0, 1000000, 0, -20000, 0, 0, 0), 39000, -20000,
       1000, 0, -1, -1, -1},
      {"humidity 0.500 is not divided", LAND, false, false, values(500, 1000000, 0, 10000, 0, 0, 0), 15500, -1, 0, 0,
       -1, -1, -1},
      {"humidity 4 divides the warmth", LAND, false, false, values(4000, 950000, 0, 10000, 0, 0, 0), 11500, -1, 0, 0,
       -1, -1, -1},
      {"at 0 degrees the saturation is the humidity (46 of 45)", LAND, false, false,
       values(46000, 1050000, 0, 0, 0, 0, 0), 10000, -1, 1000, 0, -1, -1, -1},
      {"at 0 degrees 44 stays below 45", LAND, false, false, values(44000, 1050000, 0, 0, 0, 0, 0), 44000, -1, 0, 0,
       -1, -1, -1},
      {"at 1 degree the saturation is ten times the humidity", LAND, false, false,
       values(4600, 1050000, 0, 1000, 0, 0, 0), 10000, -1, 1000, 0, -1, -1, -1},
      {"at 1 degree 2.3 is 23", LAND, false, false, values(2300, 1050000, 0, 1000, 0, 0, 0), 10000, -1, 0, 0, -1,
       -1, -1},
      {"under a front clouds grow by 0.100 and rain above 0.500", LAND, true, false,
       values(46000, 1050000, 10000, 0, 0, 0, 450), 46000, -1, 300, 550, -1, -1, 10000},
      {"without a front clouds grow by 0.200, rain at once and rain out", LAND, false, false,
       values(46000, 1050000, 10000, 0, 0, 0, 450), 10000, -1, 1000, 0, -1, -1, 7500},
      {"a sea's mud never changes", SEA, true, false, values(46000, 1050000, 0, 20000, 500, 0, 500), -1, -1, -1, -1,
       500, -1, -1},
      {"frost at -3 with rain does not change", LAND, true, false, values(46000, 1050000, 0, -3000, 0, 100, 500), -1,
       -1, 600, -1, -1, 100, -1},
      {"frost at -6 with rain grows by 3 hours", LAND, true, false, values(46000, 1050000, 0, -6000, 0, 100, 500), -1,
       -1, 600, -1, -1, 130, -1},
      {"frost at -6 without rain grows by a tenth", LAND, false, false, values(20000, 1050000, 0, -6000, 0, 100, 0),
       -1, -1, 0, -1, -1, 103, -1},
      {"frost at -12 without rain grows by a fifth up to 0.500", LAND, false, false,
       values(20000, 1050000, 0, -12000, 0, 300, 0), -1, -1, 0, -1, -1, 306, -1},
      {"a thaw above 0", LAND, false, false, values(2000, 1050000, 0, 1000, 0, 300, 0), -1, -1, 0, -1, -1, 240, -1},
      // Summer at latitude 0: target 5; land moves 2 x 10 (summer) x 0.100 x 3 = 6 a step.
      {"a temperature at its target rises a step", LAND, false, true, values(10000, 1050000, 0, 5000, 0, 0, 0), -1,
       11000, -1, -1, -1, -1, -1},
      {"a temperature above its target falls a step", LAND, false, true, values(10000, 1050000, 0, 5001, 0, 0, 0), -1,
       -999, -1, -1, -1, -1, -1},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The settings are shared by the cases, so both values are kept here and put back after the
    // step; otherwise the cases that let the temperature move would find it still.
    const CFixedPoint speed = GetWeatherSetting(DEFINE_WEATHER_TEMPERATURECHANGESPEED);
    const CFixedPoint step = GetWeatherSetting(DEFINE_WEATHER_PRESSURESTEP);
    if (!c.temperatureMoves)
      GetWeatherSettings().Set(DEFINE_WEATHER_TEMPERATURECHANGESPEED, CFixedPoint());
    // Pressure is held in every case, since it drives evaporation and no case checks it.
    GetWeatherSettings().Set(DEFINE_WEATHER_PRESSURESTEP, CFixedPoint());
    // The province keeps the address of this local, so it has to be detached before the loop body
    // ends.
    CWeatherFront front;
    Province(c.province).SetWeatherFront(c.front ? &front : nullptr);
    SetWeather(c.province, c.start);
    Weather(c.province).Update(Province(c.province));
    Province(c.province).SetWeatherFront(nullptr);
    GetWeatherSettings().Set(DEFINE_WEATHER_TEMPERATURECHANGESPEED, speed);
    GetWeatherSettings().Set(DEFINE_WEATHER_PRESSURESTEP, step);

    const CWeather::SValues after = Weather(c.province).GetValues();
    // Expected value first, result second, in the same order as the names below, which are matched
    // by position.
    const std::pair<int32_t, CFixedPoint> checks[] = {
        {c.humidity, after.humidity}, {c.temperature, after.temperature}, {c.precipitation, after.precipitation},
        {c.clouds, after.cloudCoverage}, {c.mud, after.mud}, {c.frozen, after.frozen}, {c.wind, after.windSpeed}};
    const char* const names[] = {"humidity", "temperature", "precipitation", "clouds", "mud", "frozen", "wind"};
    // Since -1 means unchecked, a result of -0.001 cannot be asked for; other negative values,
    // such as -999, are compared normally.
    for (size_t i = 0; i < std::size(checks); ++i)
      if (checks[i].first != -1)
        EXPECT_EQ(Text(checks[i].second), Text(Fixed(checks[i].first))) << names[i];
    // The front is already detached here: the weather remembers whether the step ran under one.
    EXPECT_EQ(Weather(c.province).HadFront(), c.front);
  }
}

// Mud starts at 0.500 in both halves and the temperature is held at 20, so the difference between
// the results comes from infrastructure alone.
TEST_F(WeatherTest, MudFollowsTheRainTheInfrastructureAndTheHeat)
{
  // Under a front at 20 degrees: clouds 0.500 + 0.100 rain 0.600.
  const CWeather::SValues wet{Fixed(46000), Fixed(1050000), {}, Fixed(20000), {}, Fixed(500), {}, Fixed(500)};
  CWeatherFront front;
  Province(LAND).SetWeatherFront(&front);
  GetWeatherSettings().Set(DEFINE_WEATHER_TEMPERATURECHANGESPEED, CFixedPoint());

  // The lowest infrastructure (0.010) lets the rain in: 0.990 x 0.050 x 3, less 0.150 for the heat.
  SetWeather(LAND, wet);
  Weather(LAND).Update(Province(LAND));
  EXPECT_EQ(Text(Weather(LAND).GetPrecipitation()), "0.600");
  // The product is cut to 0.049 before it is multiplied by the three hours: 0.500 + 0.147 - 0.150
  // = 0.497. Cutting only at the end would give 0.498.
  EXPECT_EQ(Text(Weather(LAND).GetMud()), "0.497") << "0.990 x 0.050 is 0.049";

  // Full infrastructure keeps it all out: only the heat dries.
  CModifierDefinition::CreateAll();
  // The definition exists only after CreateAll above, and the modifier value refers to it.
  Province(LAND).GetProvinceModifier().AddValue({CFixedPoint(1), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
  // The first step changed clouds, mud and frost, so the start values are set again for a fair
  // comparison.
  SetWeather(LAND, wet);
  EXPECT_EQ(Text(Weather(LAND).GetInfrastructure()), "1.000");
  Weather(LAND).Update(Province(LAND));
  // 0.500 less the 0.150 for heat; no rain is added.
  EXPECT_EQ(Text(Weather(LAND).GetMud()), "0.350");
  Province(LAND).SetWeatherFront(nullptr);
  // Cleared before the definitions are destroyed, because the modifier still refers to one of
  // them.
  Province(LAND).GetProvinceModifier().Clear();
  CModifierDefinition::DestroyAll();
}

// Hour 0 counts as divisible. The step is detected through its clamp: 90 degrees is outside the
// allowed range, so any step must change it, and an hour that leaves 90 ran none.
TEST_F(WeatherTest, TheStepRunsOnTheHoursDivisibleByThree)
{
  Province(LAND).GetWeather().InitClimate(Province(LAND));
  std::vector<int32_t> stepped;
  for (int32_t hour = 0; hour < 24; ++hour)
  {
    // Too hot: the clamp of a step brings it back.
    Weather(LAND).SetTemperature(CFixedPoint(90));
    CProvince::SetGlobalTime(hour, 6);
    Province(LAND).HourlyUpdate();
    if (Weather(LAND).GetTemperature() != CFixedPoint(90))
      stepped.push_back(hour);
  }
  EXPECT_EQ(stepped, (std::vector<int32_t>{0, 3, 6, 9, 12, 15, 18, 21}));
}

// The extra seven degrees for wind and frost need the frozen value at its full 1.000: at 0.999 the
// wind of 16 changes nothing and the target stays at -10. Rain of 0.100 takes four degrees off at
// latitude 0.500, from -4 to -8.
TEST_F(WeatherTest, TheWinterTargetFallsWithTheLatitudeTheFrostTheWindAndTheRain)
{
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.1.15.0"));
  struct SCase
  {
    int32_t latitude;
    int32_t frozen, wind, precipitation, clouds;
    int32_t target;
  };
  const SCase cases[] = {
      {960, 0, 0, 0, 0, -10000},     {700, 0, 0, 0, 0, -8000},     {500, 0, 0, 0, 0, -4000},
      {960, 1000, 16000, 0, 0, -17000}, {960, 999, 16000, 0, 0, -10000}, {500, 0, 0, 100, 0, -8000},
      // Clouds cool only what is warmer than 10 degrees, or the sea.
      {500, 0, 0, 0, 1000, -4000},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.latitude);
    PlaceAtLatitude(LAND, Fixed(c.latitude));
    // Guards the table: its targets hold for winter only, and the season depends on both the date
    // and the latitude just set.
    ASSERT_EQ(Province(LAND).GetSeason(), 4);
    SetWeather(LAND, {{}, Fixed(1013000), Fixed(c.wind), {}, Fixed(c.precipitation), {}, Fixed(c.frozen), Fixed(c.clouds)});
    EXPECT_EQ(Text(Weather(LAND).GetTargetTemperature(Province(LAND))), Text(Fixed(c.target)));
  }
}

// The step keeps the template's base temperature beside the weather: each change of it between two steps must
// reach the next question and the next step.
TEST_F(WeatherTest, TheTargetAndTheStepFollowEveryChangeOfTheTemplatesBaseTemperature)
{
  GetWeatherSettings().Set(DEFINE_WEATHER_PRESSURESTEP, CFixedPoint());
  struct SCase
  {
    int32_t base;
    // Summer at latitude 0 by day: the base plus 5.
    int32_t target;
    bool rises;
  };
  // The -20 appears twice in a row, so a step without a change of base is covered as well. The
  // last row has a base of 0 and a target of 5, still below the starting 8, so the temperature
  // falls.
  const SCase cases[] = {{20000, 25000, true}, {-20000, -15000, false}, {-20000, -15000, false}, {30000, 35000, true},
                         {0, 5000, false}};
  for (const int32_t id : {LAND, SEA})
    for (const SCase& c : cases)
    {
      SCOPED_TRACE(testing::Message() << id << " " << c.base);
      // Each case starts again from 8 degrees, whatever the previous step left, so the direction
      // depends on the new target alone.
      SetWeather(id, {{}, Fixed(1013000), {}, Fixed(8000), {}, {}, {}, {}});
      m_Map->GetTemplate(id)->SetBaseTemperature(Fixed(c.base));
      // Asked before the step and after the base has changed, so the question itself must see the
      // new base: 20 + 5 = 25.
      EXPECT_EQ(Text(Weather(id).GetTargetTemperature(Province(id))), Text(Fixed(c.target)));
      Weather(id).Update(Province(id));
      EXPECT_EQ(Weather(id).GetTemperature() > Fixed(8000), c.rises);
    }
}

// Limits are exclusive: rain of exactly 0.300 is no rain, so even a wind of 30 gives the cloud
// key, and clouds of exactly 0.600 are only partial. Snow needs less than -5, so -5.000 is still
// rain. Precipitation is judged before clouds, and snow storms have a lower wind limit than
// thunderstorms.
TEST_F(WeatherTest, TheStateKeyNamesTheWorstOfSnowRainAndClouds)
{
  struct SCase
  {
    int32_t precipitation, temperature, wind, clouds;
    const char* key;
  };
  // The sample limits: rain and snow above 0.300, storms above 20 and 15, clouds above 0.600 and 0.300.
  const SCase cases[] = {
      {500, -5000, 0, 0, "weather_rain"},        {500, -5001, 0, 0, "weather_snow"},
      {500, -5001, 15001, 0, "weather_snow_storm"}, {500, -5001, 15000, 0, "weather_snow"},
      {500, 0, 20001, 0, "weather_thunderstorm"}, {300, 0, 30000, 1000, "weather_cloud"},
      {0, 0, 0, 600, "weather_partialcloud"},     {0, 0, 0, 300, ""},
  };
  for (const SCase& c : cases)
  {
    SetWeather(LAND, {{}, Fixed(1013000), Fixed(c.wind), Fixed(c.temperature), Fixed(c.precipitation), {}, {},
                      Fixed(c.clouds)});
    EXPECT_EQ(Weather(LAND).GetStateKey().GetStdString(), c.key) << c.precipitation << " " << c.temperature;
    // An hour's pass over the provinces reads the limits once: the same constant as the defines give.
    const CWeatherKeyPass pass;
    ASSERT_NE(CWeatherKeyPass::GetLimits(), nullptr);
    // Addresses are compared, not texts: an equal string in another object would fail.
    EXPECT_EQ(&PickWeatherStateKey(Weather(LAND), *CWeatherKeyPass::GetLimits()), &Weather(LAND).GetStateKey())
        << c.precipitation << " " << c.temperature;
  }
  EXPECT_EQ(CWeatherKeyPass::GetLimits(), nullptr);
  // The same constant each time, so the province can tell a change by identity.
  EXPECT_EQ(&Weather(LAND).GetStateKey(), &Weather(SEA).GetStateKey());
}

TEST_F(WeatherTest, TheTooltipHasEightLinesWithTheirDecimals)
{
  // Humidity is held as a percentage already, 55.550, while clouds and rain are fractions
  // multiplied by 100: 0.345 shows as 34.50%. Wind keeps one decimal, so 12.340 becomes 12.3.
  SetWeather(SEA, {Fixed(55550), Fixed(1001200), Fixed(12340), Fixed(-3400), Fixed(1000), {}, {}, Fixed(345)});
  const std::vector<std::string> lines = Lines(Weather(SEA).GetTooltip());
  // The loop below indexes the expected endings by line, so a ninth line would read past them.
  ASSERT_EQ(lines.size(), 8u);
  const char* const ends[] = {": -3.4C", ": 1001.2mb", ": 12.3", ": 55.55%", ": 34.50%", ": 100.00%", ": 0.00%", ": 0.00%"};
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find(ends[i]), std::string::npos) << lines[i];
}

// Values are set directly and no step runs, so nothing clamps or moves them before the query.
// Edges differ between effects: air heat counts at exactly 35, land heat only above 30; air cold
// counts at exactly -15, the land cold term only below -5.
TEST_F(WeatherTest, TheEffectsKeepTheirThresholdsInclusiveOrExclusive)
{
  struct SCase
  {
    const char* name;
    CWeather::SValues values;
    // A pointer to the member function, so one loop can ask a different effect in each row.
    CFixedPoint (CWeather::*query)() const;
    int32_t expected;
  };
  const auto at = [](int32_t t, int32_t w = 0, int32_t r = 0, int32_t cc = 0, int32_t m = 0, int32_t f = 0)
  { return CWeather::SValues{Fixed(10000), Fixed(1013000), Fixed(w), Fixed(t), Fixed(r), Fixed(m), Fixed(f), Fixed(cc)}; };
  // One thousandth of frost is enough to cancel mud: at -10 degrees with full mud only the cold's
  // -0.250 is left of the slowing, and the supply tax drops from 0.500 to 0. Some sums are capped,
  // land combat at 0.300, air and naval at 0.990, but bombing goes on to 1.500.
  const SCase cases[] = {
      {"land cold term at -15", at(-15000), &CWeather::GetLandCombatPenalty, 200},
      {"no land cold term at exactly -5", at(-5000), &CWeather::GetLandCombatPenalty, 0},
      {"no land heat at exactly 30", at(30000), &CWeather::GetLandCombatPenalty, 0},
      {"land heat above 30", at(30001), &CWeather::GetLandCombatPenalty, 100},
      {"land rain by the wind, capped", at(10000, 95000, 1000), &CWeather::GetLandCombatPenalty, 300},
      {"air heat at exactly 35", at(35000), &CWeather::GetAirPenalty, 100},
      {"air cold at exactly -15", at(-15000), &CWeather::GetAirPenalty, 200},
      {"air capped", at(10000, 200000), &CWeather::GetAirPenalty, 990},
      {"bombing not capped", at(10000, 100000), &CWeather::GetBombingPenalty, 1500},
      {"naval wind and rain", at(10000, 50000, 1000), &CWeather::GetNavalPenalty, 600},
      {"naval capped", at(10000, 150000), &CWeather::GetNavalPenalty, 990},
      {"mud slows", at(10000, 0, 0, 0, 1000), &CWeather::GetLandMovementModifier, -500},
      {"frost takes the mud's slowing but not the cold's", at(-10000, 0, 0, 0, 1000, 1), &CWeather::GetLandMovementModifier,
       -250},
      {"supply taxed by mud", at(10000, 0, 0, 0, 1000), &CWeather::GetSupplyTaxModifier, 500},
      {"a little frost takes the supply tax", at(-1000, 0, 0, 0, 1000, 1), &CWeather::GetSupplyTaxModifier, 0},
      {"attrition at exactly 35", at(35000), &CWeather::GetAttritionFactor, 1000},
      {"attrition at exactly -20", at(-20000), &CWeather::GetAttritionFactor, 1000},
      {"attrition at exactly wind 25", at(0, 25000), &CWeather::GetAttritionFactor, 1000},
      {"spotting by clouds and rain", at(0, 0, 500, 1000), &CWeather::GetSpottingModifier, -400},
      {"firing range by rain", at(0, 0, 500), &CWeather::GetFiringRangeModifier, 100},
  };
  for (const SCase& c : cases)
  {
    Weather(LAND).SetValues(c.values);
    // The outer parentheses are needed, as a call binds tighter than the member pointer operator.
    EXPECT_EQ(Text((Weather(LAND).*c.query)()), Text(Fixed(c.expected))) << c.name;
  }

  // A very muddy cold province slows by at most 0.990.
  GetWeatherSettings().Set(DEFINE_WEATHER_MUDDYNESSMOVEMENTMODIFIER, CFixedPoint(-1));
  // Frost is 0 here, so mud counts: -1.000 for it and -0.250 for the cold make -1.250, which is
  // cut to -0.990.
  Weather(LAND).SetValues(at(-10000, 0, 0, 0, 1000));
  EXPECT_EQ(Text(Weather(LAND).GetLandMovementModifier()), "-0.990");

  // Clouds of 0.900 already forbid flying; 0.899 is the highest that allows it.
  Weather(LAND).SetValues(at(0, 0, 0, 900));
  EXPECT_FALSE(Weather(LAND).IsFlyingAllowed()) << "not at exactly the threshold";
  Weather(LAND).SetValues(at(0, 0, 0, 899));
  EXPECT_TRUE(Weather(LAND).IsFlyingAllowed());
  // Freezing starts below -5, the same edge that turns rain into snow in the state key.
  Weather(LAND).SetValues(at(-5000));
  EXPECT_FALSE(Weather(LAND).IsFreezing());
  Weather(LAND).SetValues(at(-5001));
  EXPECT_TRUE(Weather(LAND).IsFreezing());
}

TEST_F(WeatherTest, ACalmClearMildProvinceChangesNothing)
{
  Weather(LAND).SetValues({Fixed(10000), Fixed(1013000), {}, Fixed(15000), {}, {}, {}, {}});
  // The list deduces one type, so only queries with the same signature fit in it. The two
  // yes-or-no questions are therefore asked separately.
  for (const auto query : {&CWeather::GetAttritionFactor, &CWeather::GetLandMovementModifier, &CWeather::GetSupplyTaxModifier,
                           &CWeather::GetLandCombatPenalty, &CWeather::GetNavalPenalty, &CWeather::GetAirPenalty,
                           &CWeather::GetBombingPenalty, &CWeather::GetFiringRangeModifier, &CWeather::GetSpottingModifier})
    EXPECT_EQ((Weather(LAND).*query)(), CFixedPoint());
  EXPECT_TRUE(Weather(LAND).IsFlyingAllowed());
  EXPECT_FALSE(Weather(LAND).IsFreezing());
}

// A key left out of a save means the value of a newly made weather, so changing those starting
// values would change what existing saves mean.
TEST_F(WeatherTest, TheSaveHoldsWhatDiffersFromTheStartAndALoadedValueOutOfRangeIsClampedByTheNextStep)
{
  const auto written = [](const CWeather& weather, bool binary)
  {
    MemoryWriter out(binary);
    weather.WriteMembers(out.Writer());
    return out.Bytes();
  };
  CWeather weather;
  EXPECT_EQ(written(weather, false), "") << "a start's weather writes nothing";
  // The pressure given is the starting one, so it is missing from the written text below although
  // it was set here.
  weather.SetValues({Fixed(12500), Fixed(1013000), {}, Fixed(-2000), {}, {}, Fixed(10), {}});
  for (const bool binary : {false, true})
  {
    const std::string saved = written(weather, binary);
    // Starts with default values, so the omitted keys come back right without being read.
    CWeather read;
    read.ReadFile(*MakeReader(saved, binary));
    // Writing the loaded weather again and comparing the output covers the values together, in the
    // text and the binary form.
    EXPECT_EQ(written(read, binary), saved) << binary;
    EXPECT_EQ(read.GetFrozen(), Fixed(10));
  }
  EXPECT_EQ(WrittenMembers(weather), "humidity=12.500;temperature=-2.000;frozen=0.010;");

  // Keys of an older form are passed over; a value out of range is read and then clamped. In winter the
  // temperature moves 6 a step toward its target.
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.1.15.0"));
  PlaceAtLatitude(LAND, CFixedPoint::FromRaw(700));
  Weather(LAND).ReadFile(*MakeReader("state_key = \"weather_rain\" count = 12 temperature = 90.000\n"));
  // Reading takes 90 as it stands; the range is applied by the step.
  EXPECT_EQ(Weather(LAND).GetTemperature(), CFixedPoint(90));
  Weather(LAND).InitClimate(Province(LAND));
  Weather(LAND).Update(Province(LAND));
  // The step alone would give 90 - 6 = 84, so the result of 50 comes from the clamp.
  EXPECT_EQ(Weather(LAND).GetTemperature(), CFixedPoint(50));
}
