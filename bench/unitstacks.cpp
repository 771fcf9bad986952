// The provinces' unit stacks: 2,000 divisions on the large generated world (about 10,900 provinces) each step
// one province on, to and fro between two land neighbours, as an hour of marching moves them. With the map's
// objects built on the recording back end every step takes the unit's shield and counter stack entry from one
// province's stacks to the next; without them (a headless game) the provinces keep no stacks. The difference
// is the stacks' bookkeeping. Goal: under 5 ms an hour.
#include "benchgraphicalmap.h"

#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "map/provinceunitstacks.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr size_t UNITS = 2000;

struct SMarch
{
  std::vector<std::unique_ptr<CArmy>> armies;
  std::vector<std::pair<CProvince*, CProvince*>> legs;

  SMarch(CMap& map, const CCountryTag& owner)
  {
    for (int32_t id = 1; id < map.GetProvinceCount() && legs.size() < UNITS; ++id)
    {
      const CProvinceTemplate* record = map.GetTemplate(id);
      if (!record->IsLand())
        continue;
      for (const CAdjacency& adjacency : record->GetAdjacencies())
        if (adjacency.kind == ADJACENCY_PLAIN && map.GetTemplate(adjacency.neighbour)->IsLand())
        {
          legs.emplace_back(map.GetProvince(id), map.GetProvince(adjacency.neighbour));
          break;
        }
    }
    for (size_t k = 0; k < UNITS && !legs.empty(); ++k)
    {
      armies.push_back(std::make_unique<CArmy>(owner));
      armies.back()->RegisterId(NewUnitId());
      armies.back()->SetLocation(legs[k % legs.size()].first);
    }
  }

  void Hour()
  {
    for (size_t k = 0; k < armies.size(); ++k)
    {
      CArmy& army = *armies[k];
      const auto& [home, away] = legs[k % legs.size()];
      army.SetLocation(army.GetLocation() == home ? away : home);
    }
  }
};

void March(benchmark::State& state, bool objects)
{
  OverGraphicalMap(state, true,
                   [objects](benchmark::State& state, CProvinceManager& manager, CMapCamera&, const CMap& constMap)
                   {
                     CMap& map = const_cast<CMap&>(constMap);
                     CCurrentGameState::GetInstance()->SetProvinces(map);
                     CCountryDataBase::GetInstance()->Clear();
                     const CCountryTag owner =
                         CCountryDataBase::GetInstance()->AddCountry("ALL")->GetCountryTag();
                     if (!objects)
                       for (int32_t id = 1; id < map.GetProvinceCount(); ++id)
                         map.GetTemplate(id)->SetUnitStacks(nullptr);
                     {
                       SMarch march(map, owner);
                       if (march.legs.empty())
                       {
                         state.SkipWithError("no land neighbours");
                         return;
                       }
                       for (auto _ : state)
                         march.Hour();
                       state.counters["units"] = static_cast<double>(march.armies.size());
                     }
                     CCountryDataBase::GetInstance()->Clear();
                     CCurrentGameState::DestroyInstance();
                   });
}

void BM_UnitStacksHour(benchmark::State& state) { March(state, true); }
void BM_UnitStacksHourHeadless(benchmark::State& state) { March(state, false); }
BENCHMARK(BM_UnitStacksHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnitStacksHourHeadless)->Unit(benchmark::kMillisecond);
} // namespace
