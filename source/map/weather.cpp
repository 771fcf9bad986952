/*
 * Moves a province's weather on in steps of three hours and passes part of it to other weathers.
 * InitClimate supplies the land flag, terrain values and infrastructure that Update works with.
 * Update then runs front, moisture, clouds, ground and temperature in a fixed order, each step
 * reading what the earlier ones just left in the members, and Clamp bounds the result. SpreadTo
 * changes its targets directly, without bounding them. The rest turns the values into a state key,
 * a tooltip and saved members, where values at their default are left out.
 */
#include "map/weather.h"
#include "map/weatherkeypass.h"

#include "config/defines.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "map/weathersettings.h"
#include "province/hourwalk.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

#include <algorithm>

namespace
{
// Raw numbers count thousandths: Raw(750) is 0.75, Raw(10000) is 10.
constexpr CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

constexpr CFixedPoint WIND_DECAY = Raw(750);
constexpr CFixedPoint EVAPORATION_FACTOR = Raw(5000);
constexpr CFixedPoint SEA_WARMTH = Raw(10000);
constexpr CFixedPoint CLOUD_LOSS = Raw(50);
constexpr CFixedPoint CLOUD_GAIN_UNDER_FRONT = Raw(100);
constexpr CFixedPoint CLOUD_GAIN = Raw(200);
constexpr CFixedPoint FRONT_CLOUD_THRESHOLD = Raw(500);
constexpr CFixedPoint PRECIPITATION_FACTOR = Raw(2000);
constexpr CFixedPoint RAIN_OUT_CLOUDS = Raw(200);
constexpr CFixedPoint RAIN_OUT_HUMIDITY = Raw(10000);
constexpr CFixedPoint MUD_RATE = Raw(50);
constexpr CFixedPoint MUD_HEAT_LIMIT = Raw(15000);
constexpr CFixedPoint MUD_HEAT_LOSS = Raw(150);
constexpr CFixedPoint MUDDY_RAIN = Raw(500);
constexpr CFixedPoint THAW_MUD_LIMIT = Raw(-5000);
constexpr CFixedPoint FROST_RAIN = Raw(250);
constexpr CFixedPoint FROST_HARD = Raw(-10000);
constexpr CFixedPoint FROST_LIGHT = Raw(-2000);
constexpr CFixedPoint FROST_HARD_CAP = Raw(500);
constexpr CFixedPoint FROST_LIGHT_CAP = Raw(250);
constexpr CFixedPoint SATURATION_HALF = Raw(500);
constexpr CFixedPoint SATURATION_SCALE = Raw(10000);
constexpr CFixedPoint CLOUD_SATURATION = Raw(50000);
constexpr CFixedPoint HUNDRED = Raw(100000);
constexpr CFixedPoint MAX_WIND = Raw(200000);
constexpr CFixedPoint MAX_TEMPERATURE = Raw(50000);
constexpr CFixedPoint LOWEST_INFRASTRUCTURE = Raw(10);
// A step stands for this many hours.
constexpr int32_t STEP_HOURS = 3;

// Compared with CProvince::GetSeason, so the numbers must stay those it returns.
enum ESeason : int32_t
{
  SEASON_SPRING = 1,
  SEASON_SUMMER = 2,
  SEASON_AUTUMN = 3,
  SEASON_WINTER = 4,
};

// Below the lower bound gives the lower bound, otherwise above the upper gives the upper.
void Bound(CFixedPoint& value, CFixedPoint low, CFixedPoint high)
{
  if (value < low)
    value = low;
  else if (value > high)
    value = high;
}

CFixedPoint Setting(EWeatherDefine slot) { return GetWeatherSetting(slot); }

// The raw value divided by a whole number, toward zero.
CFixedPoint DivideRaw(CFixedPoint value, int32_t by) { return Raw(value.GetRaw() / by); }

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }
} // namespace

const SWeatherStateKeys WEATHER_STATE_KEYS;

CWeather::CWeather() : m_Pressure(Setting(DEFINE_WEATHER_PRESSUREDEFAULT)) {}

// The climate read by InitClimate stays, as it belongs to the province and not to the passing
// weather.
void CWeather::Reset()
{
  NoteProvinceHourChanged();
  m_Humidity = CFixedPoint();
  m_Pressure = Setting(DEFINE_WEATHER_PRESSUREDEFAULT);
  m_WindSpeed = m_Temperature = m_Precipitation = m_Mud = m_Frozen = m_CloudCoverage = CFixedPoint();
  m_Front = nullptr;
}

void CWeather::InitClimate(const CProvince& province)
{
  // Template and terrain are read on the first call only; later calls refresh just the
  // infrastructure.
  if (m_ClimateInitialised == 0)
  {
    m_ClimateInitialised = 1;
    const CProvinceTemplate* provinceTemplate = province.GetTemplate();
    // Without a template the province counts as sea in Update, with no terrain humidity or
    // precipitation.
    m_Land = provinceTemplate != nullptr && provinceTemplate->IsLand();
    const CTerrain* terrain = provinceTemplate != nullptr ? provinceTemplate->GetTerrain() : nullptr;
    m_TerrainHumidity = terrain != nullptr ? terrain->GetHumidity() : CFixedPoint();
    m_TerrainPrecipitation = terrain != nullptr ? terrain->GetPrecipitation() : CFixedPoint();
  }
  m_Infrastructure = province.GetEffectiveInfrastructure();
  // At most one, so that (one - d) in the mud step never turns negative and wet ground cannot dry
  // by it.
  Bound(m_Infrastructure, LOWEST_INFRASTRUCTURE, CFixedPoint::One());
}

// Every province's step every third hour: its helpers (the target temperature, the bounds) are inlined into it.
[[gnu::flatten]] void CWeather::Update(CProvince& province)
{
  // Province 0 stands for where no province lies: the save keeps nothing of it, so it has no weather that a
  // loaded game would lack.
  if (!province.HasWeather())
    return;
  // Season and base temperature come before step 10, whose target is worked out from both.
  province.UpdateSeason();
  province.KeepBaseTemperature();
  // Each product with the step's hours is taken by the whole number: the fixed-point form of three gives the same
  // value, through a division by a thousand.
  const int32_t three = STEP_HOURS;
  const CFixedPoint one = CFixedPoint::One();

  // 1. The front.
  const CWeatherFront* front = province.GetWeatherFront();
  // Without a front the wind keeps three quarters of its speed each step: 20, 15, 11.25.
  if (front == nullptr)
    m_WindSpeed = m_WindSpeed * WIND_DECAY;
  m_Front = front;

  // 2. What evaporates.
  CFixedPoint t = m_Temperature > CFixedPoint() ? m_Temperature : CFixedPoint();
  CFixedPoint g = m_TerrainHumidity;
  // Land at zero degrees or below gives off nothing, since t is 0. The sea still does, with ten
  // degrees added and the full factor in place of the terrain's.
  if (!m_Land)
  {
    g = one;
    t = t + SEA_WARMTH;
  }
  const CFixedPoint evaporation = g * EVAPORATION_FACTOR;
  // Humid air takes up less. Below one the division would enlarge t instead, and at zero it would
  // fail.
  if (m_Humidity >= one)
    t = t / m_Humidity;

  // 3. Humidity by the pressure.
  const CFixedPoint minimum = Setting(DEFINE_WEATHER_PRESSUREMIN);
  // The pressure's place in its range: 0 at the minimum, 1 at the maximum, so low pressure takes
  // up the most. The two settings must differ, or this divides by zero.
  const CFixedPoint p = (m_Pressure - minimum) / (Setting(DEFINE_WEATHER_PRESSUREMAX) - minimum);
  // Sea at 10 degrees, humidity under one and p 0.5: 0.5 * 20 * 5 * 3 adds 150. Only Clamp at the
  // end holds this to the maximum.
  m_Humidity = m_Humidity + ((one - p) * t * evaporation * three);

  // 4. Saturation.
  CFixedPoint saturation = m_Humidity;
  if (m_Temperature > CFixedPoint())
  {
    // Warm air holds more before it clouds over. At 20 degrees s is 10, so humidity 40 gives
    // saturation 40, short of the 50 needed where the terrain adds nothing; at 4 degrees s is 2
    // and the same humidity gives 200.
    const CFixedPoint s = std::max(m_Temperature * SATURATION_HALF, one);
    saturation = (m_Humidity / s) * SATURATION_SCALE;
  }

  // 5. Clouds.
  if (saturation < CLOUD_SATURATION - m_TerrainPrecipitation || m_Humidity <= CFixedPoint())
    m_CloudCoverage = m_CloudCoverage - CLOUD_LOSS;
  else
    m_CloudCoverage = m_CloudCoverage + (m_Front != nullptr ? CLOUD_GAIN_UNDER_FRONT : CLOUD_GAIN);

  // 6. Precipitation.
  m_Precipitation = CFixedPoint();
  // Cover 0.6 under a front gives 0.1 * 2 * 3 = 0.6; without a front the whole cover counts and
  // gives 3.6. The value is not yet bounded to one, and the steps up to Clamp use it as it is.
  const CFixedPoint threshold = m_Front != nullptr ? FRONT_CLOUD_THRESHOLD : CFixedPoint();
  if (m_CloudCoverage > threshold)
    m_Precipitation = ((m_CloudCoverage - threshold) * PRECIPITATION_FACTOR) * three;

  // 7. Rain-out.
  if (m_Front == nullptr)
  {
    // Cover 0.1 without a front gives precipitation 0.6, which takes 0.36 from the clouds and 18
    // from the humidity. Clamp lifts the negative cover back to zero.
    m_CloudCoverage = m_CloudCoverage - ((m_Precipitation * RAIN_OUT_CLOUDS) * three);
    m_Humidity = m_Humidity - ((m_Precipitation * RAIN_OUT_HUMIDITY) * three);
  }

  // At sea mud and frost are left as they were.
  if (m_Land)
  {
    // 8. Mud.
    const CFixedPoint d = m_Infrastructure;
    // Frozen ground at -5 degrees or more turns muddy even without rain. Infrastructure 0.2 gains
    // 0.8 * 0.05 * 3 = 0.12 a step when wet and loses 0.03 when dry.
    if (m_Precipitation > MUDDY_RAIN || (m_Frozen > CFixedPoint() && m_Temperature >= THAW_MUD_LIMIT))
      m_Mud = m_Mud + ((one - d) * MUD_RATE * three);
    else
      m_Mud = m_Mud - (d * MUD_RATE * three);
    // Taken once per step, not per hour, and on top of either branch above.
    if (m_Temperature > MUD_HEAT_LIMIT)
      m_Mud = m_Mud - MUD_HEAT_LOSS;

    // 9. Frost.
    const CFixedPoint increase = Setting(DEFINE_WEATHER_HOURLYFROZENINCREASE);
    // The order of the branches matters: with enough precipitation below zero, the dry frost rates
    // are passed over, even where it is too warm for snow and nothing freezes. Dry cold adds a
    // fifth or a tenth of the increase. The caps are tested before adding, so a step may end above
    // them. Dry ground from -2 to 0 degrees keeps its frost.
    if (m_Temperature < CFixedPoint() && m_Precipitation > FROST_RAIN)
    {
      if (m_Temperature < WEATHER_SNOW_TEMPERATURE)
        m_Frozen = m_Frozen + (increase * three);
    }
    else if (m_Temperature < FROST_HARD && m_Frozen < FROST_HARD_CAP)
      m_Frozen = m_Frozen + (DivideRaw(increase, 5) * three);
    else if (m_Temperature < FROST_LIGHT && m_Frozen < FROST_LIGHT_CAP)
      m_Frozen = m_Frozen + (DivideRaw(increase, 10) * three);
    else if (m_Temperature > CFixedPoint())
      m_Frozen = m_Frozen - (Setting(DEFINE_WEATHER_HOURLYTHAW) * three);
  }

  // 10. Temperature.
  int32_t m = m_Land ? 2 : 1;
  const CFixedPoint target = GetTargetTemperature(province);
  const CFixedPoint ten(10);
  // A wide gap speeds the change, and a fall has a middle stage that a rise lacks. On land a
  // target 12 lower gives m 20, one 7 lower gives 10, one 7 higher stays at 2.
  if (target > m_Temperature + ten)
    m *= 10;
  if (target < m_Temperature - ten)
    m *= 10;
  else if (target < m_Temperature - CFixedPoint(5))
    m *= 5;
  const CFixedPoint speed = Setting(DEFINE_WEATHER_TEMPERATURECHANGESPEED);
  // This and the winter test need opposite signs of the speed, so at most one applies.
  if (speed > CFixedPoint() && province.GetSeason() == SEASON_SUMMER)
    m *= 10;
  if (speed < CFixedPoint() && province.GetSeason() == SEASON_WINTER)
    m *= 2;
  // m is at most 200: its fixed-point form multiplies as the number does.
  const CFixedPoint step = speed * m * three;
  // The step is not cut to the remaining gap: the temperature can pass the target and come back in
  // the next step, and at equality it moves on by a step.
  if (m_Temperature > target)
    m_Temperature = m_Temperature - step;
  else
    m_Temperature = m_Temperature + step;

  // 11. Pressure recovery.
  if (m_Pressure < Setting(DEFINE_WEATHER_PRESSUREDEFAULT) && (m_Land || front == nullptr))
    m_Pressure = m_Pressure + (Setting(DEFINE_WEATHER_PRESSURESTEP) * three);

  // 12.
  Clamp();
}

// Adds season, night, latitude, cloud and precipitation to the base temperature. Called from step
// 10, it sees this step's clouds, precipitation and frost. A winter night on land with base 2,
// latitude factor 0.7, precipitation and ground not fully frozen: 2 - 4 - 4 - 5 - 4 = -15.
CFixedPoint CWeather::GetTargetTemperature(const CProvince& province) const
{
  CFixedPoint target = province.GetBaseTemperature();
  const bool night = province.IsNightNow();
  switch (province.GetSeason())
  {
  case SEASON_SUMMER:
    target = target + 5;
    if (night)
      target = target - 2;
    break;
  case SEASON_SPRING:
  case SEASON_AUTUMN:
    target = target + 1;
    if (night)
      target = target - 2;
    break;
  case SEASON_WINTER:
  {
    target = target - 4;
    const CFixedPoint latitude = province.GetLatitudeFactor();
    // The two latitude drops add up: a factor of 0.96 costs six degrees.
    if (latitude > Raw(950))
      target = target - 2;
    if (latitude > Raw(650))
      target = target - 4;
    // Fully frozen ground chills further with the wind: at wind 40 the target falls by 5 + 5.
    if (target < Raw(-3000) && m_Frozen >= CFixedPoint::One())
    {
      target = target - 5;
      target = target - (m_WindSpeed / Raw(8000));
    }
    if (night)
      target = target - 5;
    break;
  }
  default:
    break;
  }
  // Clouds cool the sea at any target, land only above 10 degrees.
  if (target > CFixedPoint(10) || !m_Land)
    target = target - m_CloudCoverage * Setting(DEFINE_WEATHER_CLOUDCOVERAGETEMPERATUREDROP);
  // Tested after the cloud drop, which may itself have brought the target below 3.
  if (target < CFixedPoint(3) && m_Precipitation > CFixedPoint())
    target = target - 4;
  return target;
}

// Update's steps overshoot freely and rely on this at their end. SpreadTo, SetValues and
// ReadMember do not call it, so what they store stands unbounded until an Update runs through.
void CWeather::Clamp()
{
  Bound(m_WindSpeed, CFixedPoint(), MAX_WIND);
  Bound(m_Temperature, -MAX_TEMPERATURE, MAX_TEMPERATURE);
  Bound(m_Humidity, Setting(DEFINE_WEATHER_MINHUMIDITY), Setting(DEFINE_WEATHER_MAXHUMIDITY));
  for (CFixedPoint* fraction : {&m_Mud, &m_Frozen, &m_Precipitation})
    Bound(*fraction, CFixedPoint(), CFixedPoint::One());
  Bound(m_Pressure, Setting(DEFINE_WEATHER_PRESSUREMIN), Setting(DEFINE_WEATHER_PRESSUREMAX));
  Bound(m_CloudCoverage, CFixedPoint(), CFixedPoint::One());
}

const CString& CWeather::GetClearStateKey() { return WEATHER_STATE_KEYS.clear; }

// Reads the limits afresh on each call; without defines the weather counts as clear.
const CString& CWeather::GetStateKey() const
{
  SWeatherKeyLimits limits;
  if (!ReadWeatherKeyLimits(limits))
    return WEATHER_STATE_KEYS.clear;
  return PickWeatherStateKey(*this, limits);
}

// On false the limits are left untouched and must not be used.
bool ReadWeatherKeyLimits(SWeatherKeyLimits& limits)
{
  const CDefines* defines = GetDefines();
  if (defines == nullptr)
    return false;
  limits.snow = defines->GetWeather(DEFINE_WEATHER_GFX_SNOW_LIMIT);
  limits.snowStorm = defines->GetWeather(DEFINE_WEATHER_GFX_SNOW_STORM_LIMIT);
  limits.rain = defines->GetWeather(DEFINE_WEATHER_GFX_RAIN_LIMIT);
  limits.storm = defines->GetWeather(DEFINE_WEATHER_GFX_STORM_LIMIT);
  limits.cloud = defines->GetWeather(DEFINE_WEATHER_GFX_CLOUD_LIMIT);
  limits.partialCloud = defines->GetWeather(DEFINE_WEATHER_GFX_PARTIAL_CLOUD_LIMIT);
  return true;
}

CWeatherKeyPass::CWeatherKeyPass()
{
  // The shared pointer leads into this object, so it holds only while the pass lives; without
  // defines it is null.
  s_Limits = ReadWeatherKeyLimits(m_Limits) ? &m_Limits : nullptr;
}

// Clears the pointer whichever pass set it, so passes must not be nested.
CWeatherKeyPass::~CWeatherKeyPass() { s_Limits = nullptr; }

CString CWeather::GetTooltip() const
{
  struct SLine
  {
    const char* key;
    CFixedPoint value;
    int decimals;
    // Null stands for the localised speed unit, which cannot be a literal here.
    const char* suffix;
  };
  const SLine lines[] = {
      {"TEMPERATURE", m_Temperature, 1, "C\n"},
      {"PRESSURE", m_Pressure, 1, "mb\n"},
      {"WINDSPEED", m_WindSpeed, 1, nullptr},
      {"HUMIDITY", m_Humidity, 2, "%\n"},
      {"OVERCAST", m_CloudCoverage * HUNDRED, 2, "%\n"},
      {"PRECIPITATION", m_Precipitation * HUNDRED, 2, "%\n"},
      {"MUDDY", m_Mud * HUNDRED, 2, "%\n"},
      {"FROZEN", m_Frozen * HUNDRED, 2, "%\n"},
  };
  CString text;
  for (const SLine& line : lines)
  {
    text += Localised(line.key) + ": " + CString(line.value, line.decimals);
    text += line.suffix != nullptr ? CString(line.suffix) : Localised("KPH") + "\n";
  }
  return text;
}

void CWeather::SpreadTo(const std::vector<CWeather*>& targets)
{
  const CFixedPoint give = m_Humidity * Raw(980);
  m_Humidity = m_Humidity + DivideRaw(-give, 5);
  for (CWeather* target : targets)
  {
    target->m_Humidity = target->m_Humidity + give;
    // Negative when the target's wind is the stronger, which then slows towards the source's.
    const CFixedPoint w = (m_WindSpeed - target->m_WindSpeed) * Raw(970);
    const CFixedPoint dp = target->m_Pressure - m_Pressure;
    // Only a target of higher pressure gives way. With dp 20 it loses 19.6 and its wind gains at
    // least 5, even where w is negative.
    if (dp > CFixedPoint())
    {
      target->m_Pressure = target->m_Pressure + ((-dp) * Raw(980));
      target->m_WindSpeed = target->m_WindSpeed + std::max(dp * Raw(250), w);
    }
    else
      target->m_WindSpeed = target->m_WindSpeed + w;
    CFixedPoint dT = (m_Temperature - target->m_Temperature) * Raw(950);
    // A source 20 degrees warmer would pass on 19, held here to 10.
    Bound(dT, Raw(-10000), Raw(10000));
    target->m_Temperature = target->m_Temperature + dT;
  }
}

CWeather::SValues CWeather::GetValues() const
{
  // Filled by position, so the order must follow the fields of SValues.
  return {m_Humidity, m_Pressure, m_WindSpeed, m_Temperature, m_Precipitation, m_Mud, m_Frozen, m_CloudCoverage};
}

// Takes the values unbounded; front and climate are not part of them and stay.
void CWeather::SetValues(const SValues& values)
{
  NoteProvinceHourChanged();
  m_Humidity = values.humidity;
  m_Pressure = values.pressure;
  m_WindSpeed = values.windSpeed;
  m_Temperature = values.temperature;
  m_Precipitation = values.precipitation;
  m_Mud = values.mud;
  m_Frozen = values.frozen;
  m_CloudCoverage = values.cloudCoverage;
}

void CWeather::WriteMembers(ScriptWriter& writer) const
{
  // Each value stands as its distance from the default, which is zero for all but the pressure.
  const std::pair<int32_t, CFixedPoint> members[] = {
      {KEYWORD_HUMIDITY, m_Humidity},       {KEYWORD_PRESSURE, m_Pressure - Setting(DEFINE_WEATHER_PRESSUREDEFAULT)},
      {KEYWORD_WINDSPEED, m_WindSpeed},     {KEYWORD_TEMPERATURE, m_Temperature},
      {KEYWORD_PRECIPITATION, m_Precipitation}, {KEYWORD_MUDDYNESS, m_Mud},
      {KEYWORD_FROZEN, m_Frozen},           {KEYWORD_CLOUD_COVERAGE, m_CloudCoverage},
  };
  // Values at their default are left out, so reading must start from a new or Reset weather, or
  // old values would show through. For the pressure the value itself is written, not the distance.
  for (const auto& [key, difference] : members)
    if (difference != CFixedPoint())
      writer.WriteMember(key, key == KEYWORD_PRESSURE ? m_Pressure : difference);
}

void CWeather::ReadMember(ScriptReader& reader, int32_t key)
{
  NoteProvinceHourChanged();
  CFixedPoint* member = nullptr;
  switch (key)
  {
  case KEYWORD_HUMIDITY: member = &m_Humidity; break;
  case KEYWORD_PRESSURE: member = &m_Pressure; break;
  case KEYWORD_WINDSPEED: member = &m_WindSpeed; break;
  case KEYWORD_TEMPERATURE: member = &m_Temperature; break;
  case KEYWORD_PRECIPITATION: member = &m_Precipitation; break;
  case KEYWORD_MUDDYNESS: member = &m_Mud; break;
  case KEYWORD_FROZEN: member = &m_Frozen; break;
  case KEYWORD_CLOUD_COVERAGE: member = &m_CloudCoverage; break;
  // Returns here because member is still null.
  default: reader.SkipValue(); return;
  }
  reader.ReadFixedPoint(*member);
}
