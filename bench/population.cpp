// The provinces' own steps on the large generated world (about 10,900 provinces): the month of every
// province's people (ageing, deaths, births, workers), goal under 10 ms on one core; and the infrastructure
// refresh of every province's infrastructure record, goal under 1 ms.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "economy/building.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
std::vector<CProvince*> LandProvinces(CCurrentGameState& state)
{
  std::vector<CProvince*> provinces;
  for (CProvince* province : state.GetProvinces())
    if (province != nullptr && province->GetId() > 0)
      provinces.push_back(province);
  return provinces;
}

void BM_PopulationMonthOfEveryProvince(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  const std::vector<CProvince*> provinces = LandProvinces(game->GetGameState());
  for (auto _ : state)
    for (CProvince* province : provinces)
      province->MonthlyUpdate();
  state.counters["provinces"] = static_cast<double>(provinces.size());
}
BENCHMARK(BM_PopulationMonthOfEveryProvince)->Unit(benchmark::kMillisecond);

void BM_InfrastructureOfEveryProvince(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  std::vector<CProvinceBuilding*> records;
  for (CProvince* province : LandProvinces(game->GetGameState()))
    if (CProvinceBuilding* record = province->GetInfrastructureBuilding())
      records.push_back(record);
  for (auto _ : state)
    for (CProvinceBuilding* record : records)
      record->UpdateInfrastructure();
  state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_InfrastructureOfEveryProvince)->Unit(benchmark::kMicrosecond);
} // namespace
