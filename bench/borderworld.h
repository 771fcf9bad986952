// The large generated world (about 10,900 provinces) cut into vertical strips of copies of the sample world,
// one country per strip owning and controlling its land, with the border provinces that the benchmarks of
// control changes flip to the neighbouring strip and back. With two strips an owner area holds half the
// world's land, with 29 one column of copies.
// KESTREL_BENCH_WORLD may name a data folder that holds the world (bench/maploading.cpp).
#pragma once

#include "benchmap.h"

#include "country/country.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

struct SFlip
{
  CProvince* province;
  CCountryTag home;
  CCountryTag away;
};

struct SBorderWorld
{
  static constexpr int32_t LOCAL_PROVINCES = 13; // per copy of the sample world

  CMap* map = nullptr;
  std::string error;
  int32_t strips = 0;
  std::vector<CCountryTag> countries;
  std::vector<SFlip> flips;
  int32_t largestArea = 0;

  SBorderWorld() { map = LoadBenchMap(error); }

  bool IsLand(int32_t id) const { return map->GetTemplate(id) != nullptr && map->GetTemplate(id)->IsLand(); }

  // One country per strip of columns of copies, owning and controlling it; the areas built afresh and the
  // border provinces found. False when the world was laid so already (or did not load).
  bool Lay(int32_t stripCount)
  {
    if (stripCount == strips || map == nullptr)
      return false;
    strips = stripCount;
    COwnerArea::ClearAllAreas();
    for (int32_t id = 1; id < map->GetProvinceCount(); ++id)
    {
      map->GetProvince(id)->SetController(CCountryTag());
      map->GetProvince(id)->SetOwner(CCountryTag());
    }
    CCountryDataBase::GetInstance()->Clear();
    countries.clear();
    for (int32_t strip = 0; strip < strips; ++strip)
    {
      const std::string tag = {'S', static_cast<char>('A' + strip / 26), static_cast<char>('A' + strip % 26)};
      countries.push_back(CCountryDataBase::GetInstance()->AddCountry(tag.c_str())->GetCountryTag());
    }
    const int32_t scale = BENCH_WORLD_SCALE;
    // An unowned province taken before the game starts gets its controller as owner.
    for (int32_t id = 1; id < map->GetProvinceCount(); ++id)
      if (IsLand(id))
      {
        const int32_t column = (id - 1) / LOCAL_PROVINCES % scale;
        map->GetProvince(id)->SetController(countries[static_cast<size_t>(column * strips / scale)]);
      }
    COwnerArea::BuildAllAreas();

    flips.clear();
    for (int32_t id = 1; id < map->GetProvinceCount(); ++id)
    {
      CProvince* province = map->GetProvince(id);
      if (!IsLand(id))
        continue;
      for (const CAdjacency& adjacency : map->GetTemplate(id)->GetAdjacencies())
      {
        const CProvince* neighbour = map->GetProvince(adjacency.neighbour);
        if (IsLand(adjacency.neighbour) && !(neighbour->GetController() == province->GetController()))
        {
          flips.push_back({province, province->GetController(), neighbour->GetController()});
          break;
        }
      }
    }
    largestArea = 0;
    for (const CCountryTag& tag : countries)
      for (const COwnerArea* area : tag.GetCountry()->GetOwnerAreas())
        largestArea = std::max(largestArea, area->GetProvinceCount());
    if (flips.empty())
      error = "no border provinces";
    return true;
  }
};

inline SBorderWorld& GetBorderWorld()
{
  static SBorderWorld world;
  return world;
}

// The world laid out in the benchmark's number of strips and checked once by `check` after each new layout;
// null, with the benchmark skipped, when either failed.
template <typename Check> SBorderWorld* PrepareBorderWorld(benchmark::State& state, Check check)
{
  SBorderWorld& world = GetBorderWorld();
  if (world.Lay(static_cast<int32_t>(state.range(0))) && world.error.empty())
    check(world);
  if (!world.error.empty())
  {
    state.SkipWithError(world.error.c_str());
    return nullptr;
  }
  return &world;
}
