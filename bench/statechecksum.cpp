// The daily state checksum of a game of several machines: every object's value (the game state, the countries,
// provinces, units and wars) computed once a game day on every machine, on the sample world (argument 0) and the
// large generated world (argument 1), the day after the start. Goal: at most 2 ms a day on the large world.
#include "benchgame.h"

#include "state/currentgamestate.h"
#include "state/statechecksum.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_StateChecksums(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  game->AdvanceDays(1);
  const CCurrentGameState& gameState = game->GetGameState();
  size_t objects = 0;
  for (auto _ : state)
  {
    const CStateChecksums::List list = CStateChecksums::Compute(gameState);
    benchmark::DoNotOptimize(CStateChecksums::Total(list));
    objects = list.size();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_StateChecksums)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
