// The graphics limits that pick a weather's state key, read from the defines once for an hour's pass over every
// province instead of once a province: the hourly key test of ten thousand provinces made six calls into the
// defines each.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "map/weather.h"

struct SWeatherKeyLimits
{
  CFixedPoint snow;
  CFixedPoint snowStorm;
  CFixedPoint rain;
  CFixedPoint storm;
  CFixedPoint cloud;
  CFixedPoint partialCloud;
};

// The weather's state keys, one object each: a province tells that its key changed by the key's address.
struct SWeatherStateKeys
{
  CString snowStorm{"weather_snow_storm"};
  CString snow{"weather_snow"};
  CString thunderstorm{"weather_thunderstorm"};
  CString rain{"weather_rain"};
  CString cloud{"weather_cloud"};
  CString partialCloud{"weather_partialcloud"};
  CString clear;
};
extern const SWeatherStateKeys WEATHER_STATE_KEYS;
// Precipitation falls as snow below it.
constexpr CFixedPoint WEATHER_SNOW_TEMPERATURE = CFixedPoint::FromRaw(-5000);

// The limits of the current defines; false while there are none.
bool ReadWeatherKeyLimits(SWeatherKeyLimits& limits);
// The weather's state key under the limits: the same constant CWeather::GetStateKey gives under the defines
// that hold them. Inline: every province asks every hour.
inline const CString& PickWeatherStateKey(const CWeather& weather, const SWeatherKeyLimits& limits)
{
  if (weather.GetPrecipitation() > limits.snow && weather.GetTemperature() < WEATHER_SNOW_TEMPERATURE)
    return weather.GetWindSpeed() > limits.snowStorm ? WEATHER_STATE_KEYS.snowStorm : WEATHER_STATE_KEYS.snow;
  if (weather.GetPrecipitation() > limits.rain)
    return weather.GetWindSpeed() > limits.storm ? WEATHER_STATE_KEYS.thunderstorm : WEATHER_STATE_KEYS.rain;
  if (weather.GetCloudCoverage() > limits.cloud)
    return WEATHER_STATE_KEYS.cloud;
  if (weather.GetCloudCoverage() > limits.partialCloud)
    return WEATHER_STATE_KEYS.partialCloud;
  return WEATHER_STATE_KEYS.clear;
}

// While one lives, the limits as the defines held them at its start; the defines must not change meanwhile.
// Passes do not nest.
class CWeatherKeyPass
{
public:
  CWeatherKeyPass();
  CWeatherKeyPass(const CWeatherKeyPass&) = delete;
  CWeatherKeyPass& operator=(const CWeatherKeyPass&) = delete;
  ~CWeatherKeyPass();

  // The limits of the living pass; null outside one, or when the pass began without defines. Asked by every
  // province every hour.
  static const SWeatherKeyLimits* GetLimits() { return s_Limits; }

private:
  SWeatherKeyLimits m_Limits;
  static inline const SWeatherKeyLimits* s_Limits = nullptr;
};
