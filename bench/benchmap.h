// The large world's map loaded and handed to the game state, as the map benchmarks start.
#pragma once

#include "benchworld.h"
#include "country/country.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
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

// The country table emptied but for one country "ALL", which owns and controls every land province; the owner
// areas built.
inline CCountryTag GiveAllLandToOneCountry(CMap& map)
{
  CCountryDataBase::GetInstance()->Clear();
  const CCountryTag tag = CCountryDataBase::GetInstance()->AddCountry("ALL")->GetCountryTag();
  for (int32_t id = 1; id < map.GetProvinceCount(); ++id)
    if (map.GetTemplate(id)->IsLand())
    {
      map.GetProvince(id)->SetOwner(tag);
      map.GetProvince(id)->SetController(tag);
    }
  COwnerArea::BuildAllAreas();
  return tag;
}
