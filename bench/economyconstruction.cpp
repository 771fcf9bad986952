// The ratings and the computer's factories on the large generated world after its first day: every country's
// economy, diplomacy and manpower rating among all, and one day of automatic factories for every computer
// country, each with a budget and a stock that afford every template, its orders taken from the session unrun
// (argument 0: the ratings alone; 1: with the factories). Goal: under 5 ms a day.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/constructionbudget.h"
#include "country/country.h"
#include "country/countryratings.h"
#include "country/manpowerrating.h"
#include "economy/goodspool.h"
#include "net/session.h"
#include "net/sessionconnection.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
void BM_RatingsAndFactories(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  const bool factories = state.range(0) != 0;
  std::vector<CCountry*> computer;
  for (CCountry* country : gameState.GetCountries())
    if (country->GetCountryTag().GetIndex() > 0 && gameState.IsAIControlled(country->GetCountryTag()) &&
        country->GetNumberOfOwnedProvinces() > 0)
    {
      computer.push_back(country);
      const int32_t index = country->GetCountryTag().GetIndex();
      CConstructionBudget::Add(index, CFixedPoint(100000) - CConstructionBudget::Get(index));
      // The first goods besides money, without which no template is a candidate.
      country->GetPool().Set(GOODS_METAL, CFixedPoint(100000));
      country->GetPool().Set(GOODS_RARE_MATERIALS, CFixedPoint(100000));
    }
  CSessionConnection& connection = *game->GetSession().GetConnection();
  size_t orders = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(CalcEconomyRatings(gameState, gameState.GetCountries()).data());
    benchmark::DoNotOptimize(CalcDiplomacyRatings(gameState, gameState.GetCountries()).data());
    benchmark::DoNotOptimize(CalcManpowerRatings(gameState, gameState.GetCountries()).data());
    if (!factories)
      continue;
    for (CCountry* country : computer)
      country->AutoConstructFactories();
    connection.Poll(0);
    orders = connection.GetDueCommands().size();
    connection.ClearDueCommands();
  }
  state.counters["countries"] = static_cast<double>(gameState.GetCountries().size());
  state.counters["computer"] = static_cast<double>(computer.size());
  state.counters["orders"] = static_cast<double>(orders);
}
BENCHMARK(BM_RatingsAndFactories)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
