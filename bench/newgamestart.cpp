// The tag change between two countries of the large generated world, which runs inside one command within a
// game hour (goal: under 50 ms a change), and the new-game set-up of every country of that world, which runs
// once before the first hour (goal: under 1 s for all).
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// The first two countries with land, the second among the largest.
std::vector<CCountryTag> TwoCountriesWithLand(const CCurrentGameState& state)
{
  std::vector<CCountryTag> tags;
  for (const CCountry* country : state.GetCountries())
    if (country != nullptr && country->GetCountryTag().IsReal() && country->GetNumberOfOwnedProvinces() > 0 &&
        tags.size() < 2)
      tags.push_back(country->GetCountryTag());
  return tags;
}

void BM_ChangeTags(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  const std::vector<CCountryTag> tags = TwoCountriesWithLand(gameState);
  if (tags.size() < 2)
  {
    state.SkipWithError("fewer than two countries with land");
    return;
  }
  // Each change swaps the two countries' places; the next one swaps them back.
  bool forth = true;
  for (auto _ : state)
  {
    gameState.ChangeTags(forth ? tags[0] : tags[1], forth ? tags[1] : tags[0], false);
    forth = !forth;
  }
}
BENCHMARK(BM_ChangeTags)->Unit(benchmark::kMillisecond);

void BM_NewGameSetUp(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  for (auto _ : state)
    for (CCountry* country : gameState.GetCountries())
      if (country != nullptr && country->GetCountryTag().IsValid())
        country->SetUpForNewGame();
  state.counters["countries"] = static_cast<double>(gameState.GetCountryCount());
}
BENCHMARK(BM_NewGameSetUp)->Unit(benchmark::kMillisecond);
} // namespace
