// One game hour of order steps for 5,000 armies on move orders, each planned towards a neighbouring province of
// its country and under way, on the large generated world and on the sample world. Goal: under 0.5 ms on one
// core for the large world.
#include "benchgame.h"

#include "../tests/support/movingunits.h"
#include "application/headlessgame.h"
#include "country/country.h"
#include "orders/order.h"
#include "orders/orderdriver.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t ARMIES = 5000;

// The armies, shared out over the countries in table order, each with a move order to the province its way
// leads to first; none when no country has a way.
std::vector<CUnit*> SendArmiesOnMoves(CCurrentGameState& gameState)
{
  std::vector<CUnit*> armies;
  std::vector<const CCountry*> countries;
  for (const CCountry* country : gameState.GetCountries())
    if (country->GetNumberOfOwnedProvinces() > 0)
      countries.push_back(country);
  if (countries.empty())
    return armies;
  const int32_t each = (ARMIES + static_cast<int32_t>(countries.size()) - 1) / static_cast<int32_t>(countries.size());
  // Countries without a way take none: the others take more in later rounds.
  for (size_t before = 0; armies.size() < static_cast<size_t>(ARMIES); before = armies.size())
  {
    for (const CCountry* country : countries)
    {
      const int32_t wanted = std::min(each, ARMIES - static_cast<int32_t>(armies.size()));
      for (CUnit* army : SendUnitsToAndFro(country->GetCountryTag().GetTag(), wanted, 8, 1))
      {
        CProvince* target = gameState.GetProvince(army->GetPath().front());
        army->SetStartDate(gameState.GetCurrentDate());
        army->SetOrder(CreateOrder(army, KEYWORD_MOVE_ORDER, target));
        armies.push_back(army);
      }
    }
    if (armies.size() == before)
      break;
  }
  return armies;
}

void RunOrderHour(benchmark::State& state, bool large)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, large);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  // An hour on, so that the moves watch their ways rather than plan them again.
  const std::vector<CUnit*> armies = SendArmiesOnMoves(gameState);
  gameState.SetCurrentDate(CTorDate::FromHours(gameState.GetCurrentDate().GetHours() + 1));
  if (armies.empty())
  {
    state.SkipWithError("no country to move armies");
    return;
  }
  int32_t moving = 0;
  for (auto _ : state)
  {
    for (CUnit* army : armies)
      UpdateUnitOrder(*army);
    benchmark::ClobberMemory();
  }
  for (const CUnit* army : armies)
    moving += army->GetOrderType() == KEYWORD_MOVE_ORDER ? 1 : 0;
  state.counters["armies"] = static_cast<double>(armies.size());
  state.counters["on moves"] = static_cast<double>(moving);
}

void BM_LargeOrderHour(benchmark::State& state) { RunOrderHour(state, true); }
void BM_SampleOrderHour(benchmark::State& state) { RunOrderHour(state, false); }
BENCHMARK(BM_LargeOrderHour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleOrderHour)->Unit(benchmark::kMicrosecond);
} // namespace
