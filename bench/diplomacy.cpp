// Non-aggression pacts on the large generated world, each first party's theatre filled with the owner areas of
// all its provinces: the force balance of one pact between the two largest neighbours (goal: under 50 µs), and
// a pact-refresh day of every country with 300 pacts between neighbours (reported).
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// The theatres the benchmark hands the countries, taken back before the game ends.
class CBenchTheatres
{
public:
  ~CBenchTheatres()
  {
    for (CCountry* country : m_Countries)
      country->GetAIStrategy().GetTheatres().RemoveAll();
  }

  // One theatre of every owner area the country's provinces lie in.
  void Fill(CCountry& country, const CCurrentGameState& state)
  {
    if (std::find(m_Countries.begin(), m_Countries.end(), &country) != m_Countries.end())
      return;
    auto theatre = std::make_unique<CTheatre>();
    for (const int32_t id : country.GetOwnedProvinces())
      if (const CProvince* province = state.GetProvince(id))
        if (COwnerArea* area = province->GetOwnerArea(); area != nullptr && !theatre->GetAreas().Contains(area))
          theatre->GetAreas().Append(area);
    country.GetAIStrategy().GetTheatres().Append(theatre.get());
    m_Theatres.push_back(std::move(theatre));
    m_Countries.push_back(&country);
  }

private:
  std::vector<std::unique_ptr<CTheatre>> m_Theatres;
  std::vector<CCountry*> m_Countries;
};

// A province of the first borders one the second controls.
bool Borders(const CCountry& first, const CCountry& second, const CCurrentGameState& state)
{
  for (const int32_t id : first.GetOwnedProvinces())
    if (const CProvince* province = state.GetProvince(id); province != nullptr && province->GetTemplate() != nullptr)
      for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        if (const CProvince* neighbour = state.GetProvince(adjacency.neighbour);
            neighbour != nullptr && neighbour->GetController() == second.GetCountryTag())
          return true;
  return false;
}

// The countries with land, largest first.
std::vector<CCountry*> ByProvinces(const CCurrentGameState& state)
{
  std::vector<CCountry*> countries;
  for (CCountry* country : state.GetCountries())
    if (country->GetNumberOfOwnedProvinces() > 0)
      countries.push_back(country);
  std::stable_sort(countries.begin(), countries.end(), [](const CCountry* a, const CCountry* b)
                   { return a->GetNumberOfOwnedProvinces() > b->GetNumberOfOwnedProvinces(); });
  return countries;
}

void BM_NapBalance(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const std::vector<CCountry*> countries = ByProvinces(gameState);
  CCountry* first = nullptr;
  CCountry* second = nullptr;
  for (size_t a = 0; a < countries.size() && first == nullptr; ++a)
    for (size_t b = a + 1; b < countries.size(); ++b)
      if (Borders(*countries[a], *countries[b], gameState))
      {
        first = countries[a];
        second = countries[b];
        break;
      }
  if (first == nullptr)
  {
    state.SkipWithError("no two neighbouring countries");
    return;
  }
  CBenchTheatres theatres;
  theatres.Fill(*first, gameState);
  CNap nap;
  nap.Init(first->GetCountryTag(), second->GetCountryTag(), gameState.GetCurrentDate());
  for (auto _ : state)
  {
    nap.ComputeBalance();
    benchmark::DoNotOptimize(nap.GetBalance());
  }
  state.counters["our_provinces"] = first->GetNumberOfOwnedProvinces();
  state.counters["their_provinces"] = second->GetNumberOfOwnedProvinces();
  state.counters["our_power"] = nap.GetOurPower();
  state.counters["their_power"] = nap.GetTheirPower();
}
BENCHMARK(BM_NapBalance)->Unit(benchmark::kMicrosecond);

void BM_PactRefreshDay(benchmark::State& state)
{
  constexpr int32_t PACTS = 300;
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  CBenchTheatres theatres;
  int32_t pacts = 0;
  const std::vector<CCountry*> countries = ByProvinces(gameState);
  for (size_t a = 0; a < countries.size() && pacts < PACTS; ++a)
    for (size_t b = a + 1; b < countries.size() && pacts < PACTS; ++b)
      if (Borders(*countries[a], *countries[b], gameState) &&
          !countries[a]->GetRelation(countries[b]->GetCountryTag()).HasNap())
      {
        theatres.Fill(*countries[a], gameState);
        auto nap = std::make_unique<CNap>();
        nap->Init(countries[a]->GetCountryTag(), countries[b]->GetCountryTag(), gameState.GetCurrentDate());
        nap->Apply();
        gameState.GetDiplomacy().AddRelation(std::move(nap));
        ++pacts;
      }
  // A day on which every pact is computed again.
  CTorDate day = gameState.GetCurrentDate();
  while (day.GetDayOfYear() % 7 != 0)
    day.AddDays(1);
  gameState.SetCurrentDate(day);
  for (auto _ : state)
    for (CCountry* country : gameState.GetCountries())
      country->RefreshPactsAndStrategy();
  state.counters["pacts"] = pacts;
  state.counters["per_pact"] =
      benchmark::Counter(pacts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PactRefreshDay)->Unit(benchmark::kMillisecond);
} // namespace
