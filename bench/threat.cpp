// The threat of a declaration of war spread from a capital over the large world's land and sea, and the threat
// of a battle felt by every country.
#include "benchgame.h"
#include "country/country.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
// The country with the most provinces; null when none has land.
CCountry* Largest(const CCurrentGameState& state)
{
  CCountry* largest = nullptr;
  for (CCountry* country : state.GetCountries())
    if (country->GetNumberOfOwnedProvinces() > 0 &&
        (largest == nullptr || country->GetNumberOfOwnedProvinces() > largest->GetNumberOfOwnedProvinces()))
      largest = country;
  return largest;
}

// Counts the countries that feel a threat from the actor.
int32_t Threatened(const CCurrentGameState& state, const CCountry& actor)
{
  int32_t count = 0;
  for (const CCountry* country : state.GetCountries())
    if (country != &actor && country->GetRelation(actor.GetCountryTag()).GetThreat() > CFixedPoint())
      ++count;
  return count;
}

void BM_SpreadThreatFromACapital(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  CCountry* actor = Largest(gameState);
  const CProvince* capital = actor != nullptr ? actor->GetActingCapitalLocation() : nullptr;
  if (capital == nullptr)
  {
    state.SkipWithError("no country with land and a capital");
    return;
  }
  for (auto _ : state)
    actor->SpreadThreat(CFixedPoint(10), CFixedPoint::One(), capital);
  state.counters["provinces"] = gameState.GetProvinceCount();
  state.counters["threatened"] = Threatened(gameState, *actor);
}
BENCHMARK(BM_SpreadThreatFromACapital)->Unit(benchmark::kMillisecond);

void BM_AddThreatAtACapital(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  CCountry* actor = Largest(gameState);
  const CProvince* capital = actor != nullptr ? actor->GetActingCapitalLocation() : nullptr;
  if (capital == nullptr)
  {
    state.SkipWithError("no country with land and a capital");
    return;
  }
  for (auto _ : state)
    actor->AddThreat(CFixedPoint::One(), CFixedPoint::One(), capital->GetId());
  state.counters["threatened"] = Threatened(gameState, *actor);
}
BENCHMARK(BM_AddThreatAtACapital)->Unit(benchmark::kMicrosecond);
} // namespace
