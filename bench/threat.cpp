// The threat of a declaration of war spread from a capital over the large world's land and sea, and the threat
// of a battle felt by every country.
#include "benchgame.h"
#include "country/country.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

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

// The largest country and its acting capital on the large world; a benchmark without them is skipped.
struct SActor
{
  std::unique_ptr<CHeadlessGame> game;
  CCountry* country = nullptr;
  const CProvince* capital = nullptr;
};

SActor StartWithLargest(benchmark::State& state)
{
  SActor actor{StartBenchGame(state, true)};
  if (!actor.game->IsLoaded())
    return actor;
  actor.country = Largest(actor.game->GetGameState());
  actor.capital = actor.country != nullptr ? actor.country->GetActingCapitalLocation() : nullptr;
  if (actor.capital == nullptr)
    state.SkipWithError("no country with land and a capital");
  return actor;
}

void BM_SpreadThreatFromACapital(benchmark::State& state)
{
  const SActor actor = StartWithLargest(state);
  if (actor.capital == nullptr)
    return;
  for (auto _ : state)
    actor.country->SpreadThreat(CFixedPoint(10), CFixedPoint::One(), actor.capital);
  state.counters["provinces"] = actor.game->GetGameState().GetProvinceCount();
  state.counters["threatened"] = Threatened(actor.game->GetGameState(), *actor.country);
}
BENCHMARK(BM_SpreadThreatFromACapital)->Unit(benchmark::kMillisecond);

void BM_AddThreatAtACapital(benchmark::State& state)
{
  const SActor actor = StartWithLargest(state);
  if (actor.capital == nullptr)
    return;
  for (auto _ : state)
    actor.country->AddThreat(CFixedPoint::One(), CFixedPoint::One(), actor.capital->GetId());
  state.counters["threatened"] = Threatened(actor.game->GetGameState(), *actor.country);
}
BENCHMARK(BM_AddThreatAtACapital)->Unit(benchmark::kMicrosecond);
} // namespace
