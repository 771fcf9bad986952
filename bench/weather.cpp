// The weather on the sample world (argument 0) and the large generated world (argument 1): one weather step of
// every province, one hour of the weather manager (high-pressure walks, births and moves of fronts), and a new
// game's warm-up. Goals: a step of every province of the large world under 2 ms with no allocation; a manager
// hour under 3 ms with the sample zones and well under 1 ms on the large world; the warm-up under 2 s.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "map/weatherkeypass.h"
#include "map/weathermanager.h"
#include "province/hourwalk.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// As in the game: every third hour the provinces take their weather steps after the manager's (not timed).
void BM_WeatherManagerHour(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartGame(state);
  CCurrentGameState& gameState = game->GetGameState();
  CWeatherManager& manager = gameState.GetWeatherManager();
  manager.SetReplayingWalks(state.range(1) != 0);
  const CWeatherManager::SWalkCounts before = manager.GetWalkCounts();
  int64_t hour = 0;
  for (auto _ : state)
  {
    manager.Update(gameState.GetProvinces());
    if (++hour % 3 == 0)
    {
      state.PauseTiming();
      for (CProvince* province : gameState.GetProvinces())
        if (province != nullptr)
          province->GetWeather().Update(*province);
      state.ResumeTiming();
    }
  }
  const CWeatherManager::SWalkCounts& after = manager.GetWalkCounts();
  const double hours = static_cast<double>(std::max<int64_t>(hour, 1));
  state.counters["fronts"] = static_cast<double>(manager.GetFronts().size());
  state.counters["walked"] = static_cast<double>(after.walked - before.walked) / hours;
  state.counters["replayed"] = static_cast<double>(after.replayed - before.replayed) / hours;
}
// The second argument 1: walks replayed where they can be; 0: every walk in full.
BENCHMARK(BM_WeatherManagerHour)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMicrosecond);

// A day of the provinces' hours as the game walks them, the manager's hour before each (not timed). The second
// argument 1: between the weather's steps only the provinces whose step can change anything; 0: every province
// every hour.
void BM_ProvinceHoursOfADay(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartGame(state);
  CCurrentGameState& gameState = game->GetGameState();
  const std::vector<CProvince*>& provinces = gameState.GetProvinces();
  CProvinceHourWalk& walk = CProvinceHourWalk::Get();
  const bool planned = state.range(1) != 0;
  double stepped = 0;
  int64_t hours = 0;
  for (auto _ : state)
    for (int32_t hour = 0; hour < 24; ++hour)
    {
      state.PauseTiming();
      gameState.GetWeatherManager().Update(provinces);
      CProvince::SetGlobalTime(hour, gameState.GetCurrentDate().GetMonthOfYear());
      if (!planned)
        walk.Forget();
      state.ResumeTiming();
      const CWeatherKeyPass keys;
      walk.Step(provinces);
      stepped += static_cast<double>(walk.GetSteppedCount());
      ++hours;
    }
  state.counters["stepped"] = stepped / static_cast<double>(std::max<int64_t>(hours, 1));
}
BENCHMARK(BM_ProvinceHoursOfADay)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMicrosecond);

void BM_WeatherWarmUp(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartGame(state);
  CCurrentGameState& gameState = game->GetGameState();
  for (auto _ : state)
    gameState.GetWeatherManager().RunRounds(gameState.GetProvinces(), WEATHER_WARM_UP_ROUNDS);
}
BENCHMARK(BM_WeatherWarmUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
