// The monthly major rating on the large generated world after its first day: every country's three values,
// its history record and parts, the two ranked lists, the majors and their ranks, each run in a month of its
// own (argument 0) or again in the same month, which rewrites the records with the manpower ratings (argument
// 1, as a loaded game's start does). Goal: under 5 ms.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "core/date.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
void BM_UpdateMajorRating(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  // The day's tax bases, which the economy values are.
  game->AdvanceDays(1);
  const bool again = state.range(0) != 0;
  CTorDate date = gameState.GetCurrentDate();
  for (auto _ : state)
  {
    if (!again)
    {
      date = CTorDate::FromText((std::to_string(date.GetYear() + 1) + ".1.1.0").c_str());
      gameState.SetCurrentDate(date);
    }
    gameState.UpdateMajorRating();
  }
  benchmark::DoNotOptimize(gameState.GetMajorList().GetSize());
  state.counters["countries"] = static_cast<double>(gameState.GetCountries().size());
}
BENCHMARK(BM_UpdateMajorRating)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
