// The graphics limits that pick a weather's state key, read from the defines once for an hour's pass over every
// province instead of once a province: the hourly key test of ten thousand provinces made six calls into the
// defines each.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

class CWeather;

struct SWeatherKeyLimits
{
  CFixedPoint snow;
  CFixedPoint snowStorm;
  CFixedPoint rain;
  CFixedPoint storm;
  CFixedPoint cloud;
  CFixedPoint partialCloud;
};

// The limits of the current defines; false while there are none.
bool ReadWeatherKeyLimits(SWeatherKeyLimits& limits);
// The weather's state key under the limits: the same constant CWeather::GetStateKey gives under the defines
// that hold them.
const CString& PickWeatherStateKey(const CWeather& weather, const SWeatherKeyLimits& limits);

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
