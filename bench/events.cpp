// The events' passes on the sample world (argument 0) and on the large generated world (argument 1, about
// 10,900 provinces, 300 countries and 300 country events): the monthly pass, which tests every country event
// for every country with land (goal: under 50 ms on the large world), and the daily pass, which rolls each
// country's candidates (goal: under 2 ms on the large world, under 0.1 ms on the sample world). Each daily
// pass starts without country flags, so that the flags its events set stop none of the next pass's rolls.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "events/eventmanager.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
int64_t CountCandidates(const CCurrentGameState& gameState)
{
  int64_t candidates = 0;
  for (const CCountry* country : gameState.GetCountries())
    candidates += static_cast<int64_t>(country->GetEventCandidates().GetEvents().size());
  return candidates;
}

void BM_EventsMonthlyPass(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CEventManager& manager = *CEventManager::GetInstance();
  for (auto _ : state)
    manager.MonthlyUpdate();
  state.counters["events"] = static_cast<double>(manager.GetCountryEvents().size());
  state.counters["candidates"] = static_cast<double>(CountCandidates(game->GetGameState()));
}
BENCHMARK(BM_EventsMonthlyPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EventsDailyPass(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  CEventManager& manager = *CEventManager::GetInstance();
  manager.MonthlyUpdate();
  for (auto _ : state)
  {
    state.PauseTiming();
    for (CCountry* country : gameState.GetCountries())
      country->GetFlags().Clear();
    state.ResumeTiming();
    manager.DailyUpdate();
  }
  state.counters["candidates"] = static_cast<double>(CountCandidates(gameState));
}
BENCHMARK(BM_EventsDailyPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
