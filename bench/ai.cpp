// The computer players on the large generated world (about 300 countries, each with its AI object and
// seven started ministers), with the scripts the world's data holds. An hour: one pass of every object, the
// hours of the day taken in turn so that each slot's tasks come round; goal under 0.5 ms. A day: the 24
// passes of one game day, in which every foreign minister works once and its scripts run; what the passes
// posted is executed between the days, untimed, so that the proposals reach the next day's answers; goal
// under 20 ms.
#include "benchgame.h"

#include "ai/ai.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// The large world after its first two hours: the first starts the AI and builds the theatres, the set-up pass
// follows it. Null, the benchmark skipped, when the game does not get there.
std::unique_ptr<CHeadlessGame> StartAIGame(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return nullptr;
  if (!game->AdvanceHours(2))
  {
    state.SkipWithError("the game stopped");
    return nullptr;
  }
  return game;
}

// Every AI object's pass at the hour counted from the start.
void PassAllAIs(CCurrentGameState& gameState, const CTorDate& start, int32_t hours)
{
  CTorDate date = start;
  date.SetHours(start.GetHours() + hours);
  gameState.SetCurrentDate(date);
  gameState.SetAIRanThisHour(false);
  gameState.TickAllAIs();
}

void Report(benchmark::State& state, CCurrentGameState& gameState, const CTorDate& start)
{
  gameState.SetCurrentDate(start);
  state.counters["AI objects"] = gameState.GetAIs().GetSize();
  state.SetLabel("large world");
}

void BM_AIHour(benchmark::State& state)
{
  const std::unique_ptr<CHeadlessGame> game = StartAIGame(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const CTorDate start = gameState.GetCurrentDate();
  int32_t hour = 0;
  for (auto _ : state)
  {
    PassAllAIs(gameState, start, hour);
    hour = (hour + 1) % 24;
  }
  Report(state, gameState, start);
}
BENCHMARK(BM_AIHour)->Unit(benchmark::kMicrosecond);

void BM_AIDay(benchmark::State& state)
{
  const std::unique_ptr<CHeadlessGame> game = StartAIGame(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const CTorDate start = gameState.GetCurrentDate();
  int32_t day = 0;
  for (auto _ : state)
  {
    for (int32_t hour = 0; hour < 24; ++hour)
      PassAllAIs(gameState, start, day * 24 + hour);
    ++day;
    state.PauseTiming();
    // A frame without time runs the session's due commands.
    game->RunFrame(0.0f);
    state.ResumeTiming();
  }
  Report(state, gameState, start);
}
BENCHMARK(BM_AIDay)->Unit(benchmark::kMillisecond);
} // namespace
