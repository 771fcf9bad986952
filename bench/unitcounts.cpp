// A country's daily unit counts: the per-type sub-unit counts and the manpower its reinforcing units hold and
// still want, for every country of the large generated world as the headless game starts it. Goal: under 6 ms
// per game day on one core.
#include "benchgame.h"

#include "country/country.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_DailyUnitCounts(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  for (auto _ : state)
    for (CCountry* country : gameState.GetCountries())
    {
      country->RecountSubUnits();
      country->RecalcMaxManpower();
      country->RecalcManpowerInUnits();
      country->RecalcExtraManpower();
    }
  int64_t units = 0;
  for (const CCountry* country : gameState.GetCountries())
    units += country->GetUnits().GetSize();
  state.counters["countries"] = static_cast<double>(gameState.GetCountryCount());
  state.counters["units"] = static_cast<double>(units);
}
} // namespace

BENCHMARK(BM_DailyUnitCounts)->ArgName("world")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
