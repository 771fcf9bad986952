// What a province's weather does to the game: attrition, movement and supply, combat, firing range, spotting
// and flying. Each query reads the current values and the working settings; none changes anything.
#include "map/weather.h"

#include "map/weathersettings.h"

#include <algorithm>

namespace
{
constexpr CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// Raw values are thousandths, so this is 0.990. It bounds the land movement modifier from below
// and the land combat, naval and air penalties from above.
constexpr CFixedPoint MOST_PENALTY = Raw(990);
constexpr CFixedPoint FREEZING = Raw(-5000);
// Added to the wind so that rain still counts in calm air: at wind 0 the precipitation is
// multiplied by 5.000 instead of by nothing.
constexpr CFixedPoint RAIN_WIND_BASE = Raw(5000);
constexpr CFixedPoint COLD_SPAN = Raw(20000);

CFixedPoint Setting(EWeatherDefine slot) { return GetWeatherSetting(slot); }

// Holds the slots of settings, not their values, so a query reads the settings as they stand at
// the call. The tables below fill it by position and its fields share one type: two swapped
// entries would still compile.
struct SAirSettings
{
  EWeatherDefine wind, lowThreshold, lowImpact, highThreshold, highImpact, cloud, rain;
};

// Air and bombing share their steps; both thresholds include their bounds.
CFixedPoint AirLikePenalty(const SAirSettings& slots, CFixedPoint wind, CFixedPoint temperature, CFixedPoint clouds,
                           CFixedPoint rain)
{
  // Wind, clouds and rain add in proportion to their strength, while a temperature impact is added
  // whole as soon as its threshold is reached.
  CFixedPoint p = wind * Setting(slots.wind);
  if (temperature <= Setting(slots.lowThreshold))
    p = p + Setting(slots.lowImpact);
  if (temperature >= Setting(slots.highThreshold))
    p = p + Setting(slots.highImpact);
  return p + clouds * Setting(slots.cloud) + rain * Setting(slots.rain);
}
} // namespace

CFixedPoint CWeather::GetAttritionFactor() const
{
  // A switch, not a sum: one condition met gives 1, and two or three together give no more.
  // Reaching a threshold exactly is enough.
  if (m_Temperature >= Setting(DEFINE_WEATHER_HIGHTEMPERATUREATTRITIONTHRESHOLD) ||
      m_Temperature <= Setting(DEFINE_WEATHER_LOWTEMPERATUREATTRITIONTHRESHOLD) ||
      m_WindSpeed >= Setting(DEFINE_WEATHER_WINDATTRITIONTHRESHOLD))
    return CFixedPoint::One();
  return CFixedPoint();
}

CFixedPoint CWeather::GetLandMovementModifier() const
{
  // Mud counts only while the frost is exactly zero; a frost of 0.001 already drops the whole mud
  // term. The cold term below applies either way.
  CFixedPoint m = m_Frozen == CFixedPoint() ? m_Mud * Setting(DEFINE_WEATHER_MUDDYNESSMOVEMENTMODIFIER) : CFixedPoint();
  if (m_Temperature < Setting(DEFINE_WEATHER_LANDLOWTEMPERATURETHRESHOLD))
    m = m + Setting(DEFINE_WEATHER_COLDMOVEMENTMODIFIER);
  return std::max(m, -MOST_PENALTY);
}

CFixedPoint CWeather::GetSupplyTaxModifier() const
{
  return m_Frozen == CFixedPoint() ? m_Mud * Setting(DEFINE_WEATHER_MUDDYNESSSUPPLYTAXMODIFIER) : CFixedPoint();
}

CFixedPoint CWeather::GetLandCombatPenalty() const
{
  CFixedPoint p = m_Precipitation * (m_WindSpeed + RAIN_WIND_BASE) * Setting(DEFINE_WEATHER_LANDRAINIMPACTMODIFIER);
  // The cap holds the rain part alone; cold and heat are added after it and meet only the final
  // limit.
  p = std::min(p, Setting(DEFINE_WEATHER_LANDRAINIMPACTCAP));
  // With a threshold of -5.000 and a temperature of -10.000 the sum is -15.000, which gives 15/20
  // = 0.750 of the impact. Just below that threshold the share is already about one half.
  const CFixedPoint cold = Setting(DEFINE_WEATHER_LANDLOWTEMPERATURETHRESHOLD);
  // The threshold is added to the temperature, not taken from it.
  if (m_Temperature < cold)
    p = p + ((-(m_Temperature + cold)) / COLD_SPAN) * Setting(DEFINE_WEATHER_LANDLOWTEMPERATUREIMPACT);
  if (m_Temperature > Setting(DEFINE_WEATHER_LANDHIGHTEMPERATURETHRESHOLD))
    p = p + Setting(DEFINE_WEATHER_LANDHIGHTEMPERATUREIMPACT);
  return std::min(p, MOST_PENALTY);
}

CFixedPoint CWeather::GetNavalPenalty() const
{
  const CFixedPoint p = m_WindSpeed * Setting(DEFINE_WEATHER_NAVALWINDSPEEDMODIFIER) +
                        m_Precipitation * Setting(DEFINE_WEATHER_NAVALRAINMODIFIER);
  return std::min(p, MOST_PENALTY);
}

CFixedPoint CWeather::GetAirPenalty() const
{
  static constexpr SAirSettings air{DEFINE_WEATHER_AIRWINDSPEEDMODIFIER,        DEFINE_WEATHER_AIRLOWTEMPERATURETHRESHOLD,
                                    DEFINE_WEATHER_AIRLOWTEMPERATUREIMPACT,     DEFINE_WEATHER_AIRHIGHTEMPERATURETHRESHOLD,
                                    DEFINE_WEATHER_AIRHIGHTEMPERATUREIMPACT,    DEFINE_WEATHER_AIRCLOUDMODIFIER,
                                    DEFINE_WEATHER_AIRRAINMODIFIER};
  return std::min(AirLikePenalty(air, m_WindSpeed, m_Temperature, m_CloudCoverage, m_Precipitation), MOST_PENALTY);
}

CFixedPoint CWeather::GetBombingPenalty() const
{
  static constexpr SAirSettings bombing{
      DEFINE_WEATHER_BOMBWINDSPEEDMODIFIER,     DEFINE_WEATHER_BOMBLOWTEMPERATURETHRESHOLD,
      DEFINE_WEATHER_BOMBLOWTEMPERATUREIMPACT,  DEFINE_WEATHER_BOMBHIGHTEMPERATURETHRESHOLD,
      DEFINE_WEATHER_BOMBHIGHTEMPERATUREIMPACT, DEFINE_WEATHER_BOMBCLOUDMODIFIER,
      DEFINE_WEATHER_BOMBRAINMODIFIER};
  // The sum is returned without the 0.990 limit that the air penalty has.
  return AirLikePenalty(bombing, m_WindSpeed, m_Temperature, m_CloudCoverage, m_Precipitation);
}

CFixedPoint CWeather::GetFiringRangeModifier() const
{
  return m_Precipitation * Setting(DEFINE_WEATHER_FIRINGRANGEMODIFIER);
}

CFixedPoint CWeather::GetSpottingModifier() const
{
  // Negated as a whole, so positive settings make clouds and rain lower spotting.
  return -(m_CloudCoverage * Setting(DEFINE_WEATHER_SPOTTINGCLOUDMODIFIER) +
           m_Precipitation * Setting(DEFINE_WEATHER_SPOTTINGRAINMODIFIER));
}

// Coverage equal to the threshold already forbids flying.
bool CWeather::IsFlyingAllowed() const { return m_CloudCoverage < Setting(DEFINE_WEATHER_ALLOWEDTOFLYTHRESHOLD); }

// A fixed bound, not a setting; the snow state keys use the same -5.000.
bool CWeather::IsFreezing() const { return m_Temperature < FREEZING; }
