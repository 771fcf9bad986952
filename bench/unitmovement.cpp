// Unit movement: the hourly movement of 5,000 armoured divisions walking to and fro between neighbouring
// provinces of the large generated world (about 10,900 provinces), one country holding all land. Each hour
// every unit counts down its delay, advances and completes the steps its progress covers; a unit whose path
// has run out is given a new one inside the timing, as orders would. Goal: under 2 ms an hour.
// KESTREL_BENCH_WORLD may name a data folder that holds the world (bench/maploading.cpp).
#include "benchmap.h"

#include "config/defines.h"
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr size_t UNITS = 5000;
constexpr size_t PATH_LENGTH = 16;

struct SMovementWorld
{
  std::vector<std::unique_ptr<CArmy>> armies;
  // Each unit's two provinces.
  std::vector<std::pair<int32_t, int32_t>> legs;
  std::string error;

  SMovementWorld()
  {
    CMap* map = LoadBenchMap(error);
    if (map == nullptr)
      return;
    if (!LoadDefines())
    {
      error = "the defines did not load";
      return;
    }
    GetSubUnitDataBase()->LoadUnitTypes(nullptr);
    const CSubUnitDefinition* armour = GetSubUnitDataBase()->GetSubUnit("armor_brigade");
    if (armour == nullptr)
    {
      error = "the world has no armor_brigade";
      return;
    }
    const CCountryTag tag = GiveAllLandToOneCountry(*map);
    // The land provinces with a land neighbour over a plain adjacency, taken in turn.
    for (int32_t id = 1; id < map->GetProvinceCount(); ++id)
    {
      const CProvinceTemplate* record = map->GetTemplate(id);
      if (!record->IsLand())
        continue;
      for (int32_t i = 0; i < record->GetAdjacencyCount(); ++i)
      {
        const CAdjacency& adjacency = record->GetAdjacency(i);
        if (adjacency.kind == ADJACENCY_PLAIN && map->GetTemplate(adjacency.neighbour)->IsLand())
        {
          legs.emplace_back(id, adjacency.neighbour);
          break;
        }
      }
    }
    if (legs.empty())
    {
      error = "no land neighbours";
      return;
    }
    while (armies.size() < UNITS)
    {
      const auto& [home, away] = legs[armies.size() % legs.size()];
      armies.push_back(std::make_unique<CArmy>(tag));
      armies.back()->AddSubUnit(CreateSubUnit(*armour));
      armies.back()->SetLocation(map->GetProvince(home));
      Refill(*armies.back(), armies.size() - 1);
    }
  }

  // To and fro from where the unit stands.
  void Refill(CArmy& army, size_t index) const
  {
    const auto& [home, away] = legs[index % legs.size()];
    const int32_t first = army.GetLocation()->GetId() == home ? away : home;
    std::vector<int32_t> path;
    for (size_t step = 0; step < PATH_LENGTH; ++step)
      path.push_back(step % 2 == 0 ? first : (first == home ? away : home));
    army.SetPath(path, true);
  }
};

SMovementWorld& GetMovementWorld()
{
  static SMovementWorld world;
  return world;
}

void BM_UnitMovementHour(benchmark::State& state)
{
  SMovementWorld& world = GetMovementWorld();
  if (!world.error.empty())
  {
    state.SkipWithError(world.error.c_str());
    return;
  }
  int64_t steps = 0;
  for (auto _ : state)
    for (size_t k = 0; k < world.armies.size(); ++k)
    {
      CArmy& army = *world.armies[k];
      const size_t before = army.GetPath().size();
      army.HourlyUpdate();
      steps += static_cast<int64_t>(before - army.GetPath().size());
      if (army.GetPath().empty())
        world.Refill(army, k);
    }
  state.counters["units"] = static_cast<double>(world.armies.size());
  state.counters["steps_per_hour"] =
      benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UnitMovementHour)->Unit(benchmark::kMillisecond);
} // namespace
