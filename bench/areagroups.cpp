// The groupings over the owner areas of the large generated world, as the game has them after its start:
// rebuilding the allied and supplier areas together, allied first, as every change of control does (goal
// under 20 ms), and rebuilding every country's theatres with their fronts (goal under 30 ms).
#include "benchgame.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/theatre.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
void BM_RebuildAlliedAndSupplierAreas(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  for (auto _ : state)
  {
    COwnerArea::RebuildAlliedAreas();
    COwnerArea::RebuildSupplierAreas();
  }
  state.counters["allied_areas"] = static_cast<double>(CAlliedArea::GetAll().GetSize());
  state.counters["supplier_areas"] = static_cast<double>(CSupplierArea::GetAll().GetSize());
}
BENCHMARK(BM_RebuildAlliedAndSupplierAreas)->Unit(benchmark::kMillisecond);

void BM_RebuildEveryCountrysTheatres(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  const std::vector<CCountry*>& countries = game->GetGameState().GetCountries();
  for (auto _ : state)
    for (CCountry* country : countries)
      country->GetAIStrategy().RebuildTheatres(true);
  int64_t fronts = 0;
  for (const CCountry* country : countries)
    for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
      fronts += static_cast<int64_t>(theatre->GetFronts().size());
  state.counters["fronts"] = static_cast<double>(fronts);
}
BENCHMARK(BM_RebuildEveryCountrysTheatres)->Unit(benchmark::kMillisecond);
} // namespace
