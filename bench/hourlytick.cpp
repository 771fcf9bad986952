// The game clock on the sample world (argument 0) and on the large generated world (argument 1, about
// 10,900 provinces and 300 countries): one hourly tick as the tick command runs it, game days per second and
// a headless year through the local session, one game hour a frame. Goals on the sample world: a tick well
// under 0.1 ms, a year under 5 s.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "application/localisation.h"
#include "config/directorysettings.h"
#include "files/virtualfilesystem.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

std::unique_ptr<CHeadlessGame> StartGame(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, state.range(0) != 0);
  state.SetLabel(state.range(0) == 0 ? "sample world" : "large world");
  return game;
}

void BM_HourlyTick(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartGame(state);
  CCurrentGameState& gameState = game->GetGameState();
  for (auto _ : state)
  {
    const std::vector<int32_t> checksums(gameState.GetChecksums().begin(), gameState.GetChecksums().end());
    gameState.HourlyTick(checksums);
  }
  state.counters["countries"] = gameState.GetCountryCount();
  state.counters["provinces"] = gameState.GetProvinceCount();
}
BENCHMARK(BM_HourlyTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GameDays(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartGame(state);
  for (auto _ : state)
    if (!game->AdvanceDays(1))
      state.SkipWithError("the game stopped");
  state.counters["days/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameDays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessYear(benchmark::State& state)
{
  for (auto _ : state)
  {
    state.PauseTiming();
    std::unique_ptr<CHeadlessGame> game = StartGame(state);
    state.ResumeTiming();
    if (!game->AdvanceDays(365))
      state.SkipWithError("the game stopped");
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeadlessYear)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace
