// CWeatherManager: the weather fronts of the map, saved with the game state. So far empty: the fronts and
// their hourly step come with the weather.
#pragma once

#include "script/persistent.h"

class CWeatherManager : public CPersistent
{
public:
  // Returns the map's weather to its start (a new game).
  void Reset() {}
};
