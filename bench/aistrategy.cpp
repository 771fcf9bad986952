// The AI strategy's potential-enemy test, which decides the fronts of the theatres: every country of the large
// generated world against every other, about 90,000 ordered pairs, plain and with the walk's prefetching of the
// relations (goal: under 15 ms).
#include "benchgame.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// With 1 the walk asks for the relations of the pair eight ahead, both ways, as the daily walks over every country
// do: the relation of the other toward the country lies elsewhere for every pair.
void BM_PotentialEnemiesOfEveryPair(benchmark::State& state)
{
  const bool prefetch = state.range(0) != 0;
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  const std::vector<CCountry*>& countries = game->GetGameState().GetCountries();
  constexpr size_t AHEAD = 8;
  int64_t pairs = 0;
  int64_t enemies = 0;
  for (auto _ : state)
  {
    pairs = 0;
    enemies = 0;
    for (const CCountry* country : countries)
    {
      const CAIStrategy& strategy = country->GetAIStrategy();
      const int32_t index = country->GetCountryTag().GetIndex();
      for (size_t other = 0; other < countries.size(); ++other)
      {
        if (prefetch && other + AHEAD < countries.size())
        {
          countries[other + AHEAD]->PrefetchRelation(index);
          country->PrefetchRelation(countries[other + AHEAD]->GetCountryTag().GetIndex());
        }
        enemies += strategy.IsPotentialEnemy(countries[other]->GetCountryTag()) ? 1 : 0;
        ++pairs;
      }
    }
    benchmark::DoNotOptimize(enemies);
  }
  state.counters["pairs"] = static_cast<double>(pairs);
  state.counters["enemies"] = static_cast<double>(enemies);
}
BENCHMARK(BM_PotentialEnemiesOfEveryPair)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
