// The country passes of one game day: every country's preparation (after its knowledge refresh) and then its
// daily update (after its pacts), as the game state runs them, on the sample world (argument 0) and on the
// large generated world (argument 1). Goal: under 16 ms a day on one core.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void BM_CountryDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  // The day after the start, so the first day's one-off set-up (the sliders' shares) is not timed.
  game->AdvanceDays(1);
  int32_t countries = 0;
  for (auto _ : state)
  {
    countries = 0;
    for (CCountry* country : gameState.GetCountries())
    {
      country->RefreshKnowledge();
      country->PrepareDay();
      ++countries;
    }
    for (CCountry* country : gameState.GetCountries())
    {
      country->RefreshPactsAndStrategy();
      country->DailyUpdate();
    }
  }
  state.counters["countries"] = countries;
  state.counters["per_country"] =
      benchmark::Counter(countries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CountryDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
