// The computer players' hour on the large generated world (about 300 countries, each with its AI object and
// seven started ministers): one pass of every object, the hours of the day taken in turn so that each slot's
// tasks come round. Goal: under 0.5 ms.
#include "benchgame.h"

#include "ai/ai.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void BM_AIHour(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  // The first hour starts the AI and builds the theatres; the set-up pass follows it.
  if (!game->AdvanceHours(2))
  {
    state.SkipWithError("the game stopped");
    return;
  }
  const CTorDate start = gameState.GetCurrentDate();
  int32_t hour = 0;
  for (auto _ : state)
  {
    CTorDate date = start;
    date.SetHours(start.GetHours() + hour);
    hour = (hour + 1) % 24;
    gameState.SetCurrentDate(date);
    gameState.SetAIRanThisHour(false);
    gameState.TickAllAIs();
  }
  gameState.SetCurrentDate(start);
  state.counters["AI objects"] = gameState.GetAIs().GetSize();
  state.SetLabel("large world");
}
BENCHMARK(BM_AIHour)->Unit(benchmark::kMicrosecond);
} // namespace
