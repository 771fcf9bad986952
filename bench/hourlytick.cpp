// The game clock on the sample world (argument 0) and on the large generated world (argument 1, about
// 10,900 provinces and 300 countries): one hourly tick as the tick command runs it, game days per second and
// a headless year through the local session, one game hour a frame. Every game is played from a fixed seed of
// the game's and the computer players' generators; the year is played from five (the second argument), whose
// slowest is the figure. Goals: on the sample world a tick well under 0.1 ms and a year under 5 s, on the large
// world a year under 20 s on one core.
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

std::unique_ptr<CHeadlessGame> StartGame(benchmark::State& state, int32_t seed = BENCH_GAME_SEED)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, state.range(0) != 0, seed);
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
    std::unique_ptr<CHeadlessGame> game = StartGame(state, static_cast<int32_t>(state.range(1)));
    state.ResumeTiming();
    if (!game->AdvanceDays(365))
      state.SkipWithError("the game stopped");
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeadlessYear)
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5}})
    ->ArgNames({"world", "seed"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
} // namespace
