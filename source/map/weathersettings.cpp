#include "map/weathersettings.h"

#include "config/defines.h"

namespace
{
constexpr CFixedPoint START_PRESSURE_DEFAULT = CFixedPoint::FromRaw(1013000);

bool IsGraphicsLimit(int32_t slot)
{
  switch (slot)
  {
  case DEFINE_WEATHER_GFX_RAIN_LIMIT:
  case DEFINE_WEATHER_GFX_SNOW_LIMIT:
  case DEFINE_WEATHER_GFX_STORM_LIMIT:
  case DEFINE_WEATHER_GFX_SNOW_STORM_LIMIT:
  case DEFINE_WEATHER_GFX_PARTIAL_CLOUD_LIMIT:
  case DEFINE_WEATHER_GFX_CLOUD_LIMIT:
    return true;
  default:
    return false;
  }
}

CWeatherSettings MakeStartSettings()
{
  CWeatherSettings settings;
  settings.Clear();
  return settings;
}
} // namespace

void CWeatherSettings::CopyFrom(const CDefines& defines)
{
  for (int32_t slot = 0; slot < DEFINE_WEATHER_COUNT; ++slot)
    if (!IsGraphicsLimit(slot))
      m_Values[slot] = defines.GetWeather(static_cast<EWeatherDefine>(slot));
}

void CWeatherSettings::Clear()
{
  for (CFixedPoint& value : m_Values)
    value = CFixedPoint();
  m_Values[DEFINE_WEATHER_PRESSUREDEFAULT] = START_PRESSURE_DEFAULT;
}

CWeatherSettings& GetWeatherSettings()
{
  static CWeatherSettings settings = MakeStartSettings();
  return settings;
}
