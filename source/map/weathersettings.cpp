/*
 * Copies the weather section of the defines into the working values slot by slot, passing over the
 * graphics limits, and can put the whole set back to its starting state.
 */
#include "map/weathersettings.h"

#include "config/defines.h"

namespace
{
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
} // namespace

void CWeatherSettings::CopyFrom(const CDefines& defines)
{
  // A slot passed over keeps the value it already held.
  for (int32_t slot = 0; slot < DEFINE_WEATHER_COUNT; ++slot)
    if (!IsGraphicsLimit(slot))
      m_Values[slot] = defines.GetWeather(static_cast<EWeatherDefine>(slot));
}

void CWeatherSettings::Clear() { *this = CWeatherSettings(); }
