// The weather on the sample world (argument 0) and the large generated world (argument 1): one weather step of
// every province, one hour of the weather manager (high-pressure walks, births and moves of fronts), and a new
// game's warm-up. Goals: a step of every province of the large world under 2 ms with no allocation; a manager
// hour with the sample zones under 3 ms; the warm-up under 2 s.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "map/weathermanager.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{
std::atomic<int64_t> g_Allocations{0};
} // namespace

void* operator new(std::size_t size)
{
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size))
    return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace
{
std::unique_ptr<CHeadlessGame> StartGame(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, state.range(0) != 0);
  state.SetLabel(state.range(0) == 0 ? "sample world" : "large world");
  return game;
}

void BM_WeatherStepOfEveryProvince(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartGame(state);
  const std::vector<CProvince*>& provinces = game->GetGameState().GetProvinces();
  const int64_t before = g_Allocations.load();
  for (auto _ : state)
    for (CProvince* province : provinces)
      if (province != nullptr)
        province->GetWeather().Update(*province);
  state.counters["allocations"] = static_cast<double>(g_Allocations.load() - before);
  state.counters["provinces"] = static_cast<double>(provinces.size());
}
BENCHMARK(BM_WeatherStepOfEveryProvince)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WeatherManagerHour(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartGame(state);
  CCurrentGameState& gameState = game->GetGameState();
  for (auto _ : state)
    gameState.GetWeatherManager().Update(gameState.GetProvinces());
  state.counters["fronts"] = static_cast<double>(gameState.GetWeatherManager().GetFronts().size());
}
BENCHMARK(BM_WeatherManagerHour)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WeatherWarmUp(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartGame(state);
  CCurrentGameState& gameState = game->GetGameState();
  for (auto _ : state)
    gameState.GetWeatherManager().RunRounds(gameState.GetProvinces(), WEATHER_WARM_UP_ROUNDS);
}
BENCHMARK(BM_WeatherWarmUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
