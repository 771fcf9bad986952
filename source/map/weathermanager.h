// CWeatherManager: the weather fronts of the map, saved with the game state. So far empty: the fronts and
// what their hourly step does come with the weather.
#pragma once

#include "script/persistent.h"

class CWeatherManager : public CPersistent
{
public:
  // Returns the map's weather to its start (a new game).
  void Reset() {}
  // The hourly weather step of the whole map.
  void Update() {}
};
