// The computer players' hour on the large generated world (about 300 countries, each with its AI object and
// seven started ministers): one pass of every object, the hours of the day taken in turn so that each slot's
// tasks come round. Goal: under 0.5 ms. And their whole day, in which every foreign minister runs the sample
// scripts once: goal under 20 ms.
#include "benchgame.h"

#include "ai/ai.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// The large world's game with its AI started and its theatres built; null when it stopped (the benchmark is
// marked).
std::unique_ptr<CHeadlessGame> StartAIGame(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return nullptr;
  // The first hour starts the AI and builds the theatres; the set-up pass follows it.
  if (!game->AdvanceHours(2))
  {
    state.SkipWithError("the game stopped");
    return nullptr;
  }
  return game;
}

// One pass of every AI object at the hour after the start.
void TickAIsAt(CCurrentGameState& gameState, const CTorDate& start, int32_t hour)
{
  CTorDate date = start;
  date.SetHours(start.GetHours() + hour);
  gameState.SetCurrentDate(date);
  gameState.SetAIRanThisHour(false);
  gameState.TickAllAIs();
}

void BM_AIHour(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartAIGame(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const CTorDate start = gameState.GetCurrentDate();
  int32_t hour = 0;
  for (auto _ : state)
  {
    TickAIsAt(gameState, start, hour);
    hour = (hour + 1) % 24;
  }
  gameState.SetCurrentDate(start);
  state.counters["AI objects"] = gameState.GetAIs().GetSize();
  state.SetLabel("large world");
}
BENCHMARK(BM_AIHour)->Unit(benchmark::kMicrosecond);

void BM_AIDay(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartAIGame(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const CTorDate start = gameState.GetCurrentDate();
  // A day first, so that every minister is past the tick it skips.
  for (int32_t hour = 0; hour < 24; ++hour)
    TickAIsAt(gameState, start, hour);
  for (auto _ : state)
    for (int32_t hour = 0; hour < 24; ++hour)
      TickAIsAt(gameState, start, hour);
  gameState.SetCurrentDate(start);
  state.counters["AI objects"] = gameState.GetAIs().GetSize();
  state.SetLabel("large world, sample scripts");
}
BENCHMARK(BM_AIDay)->Unit(benchmark::kMillisecond);
} // namespace
