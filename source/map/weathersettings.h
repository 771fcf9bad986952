// The working values the weather model reads: a copy of the defines' "weather" section taken when the weather
// manager starts, so that a reload of the defines in the middle of an hour changes no step half-way.
#pragma once

#include "config/defineskeys.h"
#include "core/fixedpoint.h"

class CDefines;

class CWeatherSettings
{
public:
  // Every value of the section except the graphics limits, which the state key reads from the defines.
  void CopyFrom(const CDefines& defines);
  // Back to the values before any copy: 0, PRESSUREDEFAULT 1013.000.
  void Clear();

  CFixedPoint Get(EWeatherDefine slot) const { return m_Values[slot]; }
  void Set(EWeatherDefine slot, CFixedPoint value) { m_Values[slot] = value; }

  // The values before any copy.
  constexpr CWeatherSettings() { m_Values[DEFINE_WEATHER_PRESSUREDEFAULT] = START_PRESSURE_DEFAULT; }

private:
  static constexpr CFixedPoint START_PRESSURE_DEFAULT = CFixedPoint::FromRaw(1013000);
  CFixedPoint m_Values[DEFINE_WEATHER_COUNT] = {};
};

// The one set of working values; provinces made before the first copy start at its default pressure. Read
// dozens of times in every province's step: inline, and made before any constructor runs.
inline constinit CWeatherSettings g_WeatherSettings;
inline CWeatherSettings& GetWeatherSettings() { return g_WeatherSettings; }
inline CFixedPoint GetWeatherSetting(EWeatherDefine slot) { return g_WeatherSettings.Get(slot); }
