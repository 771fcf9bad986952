// The AI strategy's potential-enemy test, which decides the fronts of the theatres: every country of the large
// generated world against every other, about 90,000 ordered pairs (goal: under 15 ms).
#include "benchgame.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_PotentialEnemiesOfEveryPair(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  const CCurrentGameState& gameState = game->GetGameState();
  int64_t pairs = 0;
  int64_t enemies = 0;
  for (auto _ : state)
  {
    pairs = 0;
    enemies = 0;
    for (const CCountry* country : gameState.GetCountries())
    {
      const CAIStrategy& strategy = country->GetAIStrategy();
      for (const CCountry* other : gameState.GetCountries())
      {
        enemies += strategy.IsPotentialEnemy(other->GetCountryTag()) ? 1 : 0;
        ++pairs;
      }
    }
    benchmark::DoNotOptimize(enemies);
  }
  state.counters["pairs"] = static_cast<double>(pairs);
  state.counters["enemies"] = static_cast<double>(enemies);
}
BENCHMARK(BM_PotentialEnemiesOfEveryPair)->Unit(benchmark::kMillisecond);
} // namespace
