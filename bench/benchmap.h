// The large world's map loaded and handed to the game state, as the map benchmarks start.
#pragma once

#include "benchworld.h"
#include "map/map.h"
#include "state/currentgamestate.h"

#include <string>

// Null with the loader's message in error when the map does not load.
inline CMap* LoadBenchMap(std::string& error)
{
  GetBenchWorld();
  const SMapLoadResult result = LoadMap(nullptr);
  if (result.map == nullptr)
  {
    error = result.error.GetBuffer();
    return nullptr;
  }
  CCurrentGameState::GetInstance()->SetProvinces(*result.map);
  return result.map;
}
