// Non-aggression pacts on the large generated world, each first party's theatre filled with the owner areas of
// all its provinces: the force balance of one pact between the two largest neighbours (goal: under 50 µs), and
// a pact-refresh day of every country with 300 pacts between neighbours (reported).
// The daily expiry pass of every country's status toward every country with land, with about 2,000 standing
// relations between the countries with land (goal: under 3 ms a day on the large world, under 0.05 ms on the
// sample world), and the register's save and load of 10,000 relations (reported).
// The war score between the leaders of a war of the twenty largest countries, each side's first province held by
// the other side's leader (goal: under 0.5 ms).
// A declaration of war between the leaders of two ten-member factions of the twenty largest countries, which
// brings both factions in (goal: under 5 ms); the full updates it asks for are reported.
#include "benchgame.h"

#include "../tests/support/scriptio.h"
#include "../tests/support/wars.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "diplomacy/declarewaraction.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "diplomacy/traderoute.h"
#include "diplomacy/war.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "politics/faction.h"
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

// A standing relation of a kind chosen by its number, in effect between the pair; the kinds come round in turn.
std::unique_ptr<CRelation> MakeStandingRelation(int32_t number)
{
  switch (number % 8)
  {
  case 0: return std::make_unique<CAlliance>();
  case 1: return std::make_unique<CGuarantee>(false);
  case 2: return std::make_unique<CNap>();
  case 3: return std::make_unique<CCasusBelli>();
  case 4: return std::make_unique<CRecognise>();
  case 5: return std::make_unique<CTradeRoute>();
  case 6: return std::make_unique<CEmbargo>();
  default: return std::make_unique<CDefend>();
  }
}

// Up to count relations between the countries with land, pair after pair, each put into effect and registered.
int32_t FillRegister(CCurrentGameState& gameState, int32_t count)
{
  const std::vector<CCountry*> countries = ByProvinces(gameState);
  int32_t made = 0;
  for (size_t a = 0; a < countries.size() && made < count; ++a)
    for (size_t b = a + 1; b < countries.size() && made < count; ++b)
    {
      std::unique_ptr<CRelation> relation = MakeStandingRelation(made);
      relation->Init(countries[a]->GetCountryTag(), countries[b]->GetCountryTag(), gameState.GetCurrentDate());
      // The links alone: the full application's update of a running game would be paid 2,000 times.
      relation->Restore();
      gameState.GetDiplomacy().AddRelation(std::move(relation));
      ++made;
    }
  return made;
}

void BM_ExpiryDay(benchmark::State& state)
{
  const bool large = state.range(0) != 0;
  const auto game = StartBenchGame(state, large);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const int32_t relations = FillRegister(gameState, 2000);
  const std::vector<CCountry*> landed = ByProvinces(gameState);
  for (auto _ : state)
    for (CCountry* country : gameState.GetCountries())
      for (const CCountry* other : landed)
        country->GetRelation(other->GetCountryTag()).CheckExpiry();
  state.counters["relations"] = relations;
  state.counters["countries"] = static_cast<double>(gameState.GetCountries().size());
  state.counters["landed"] = static_cast<double>(landed.size());
}
BENCHMARK(BM_ExpiryDay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RegisterSaveAndLoad(benchmark::State& state)
{
  const bool binary = state.range(0) != 0;
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const int32_t relations = FillRegister(gameState, 10000);
  size_t bytes = 0;
  for (auto _ : state)
  {
    MemoryWriter out(binary);
    gameState.GetDiplomacy().WriteMembers(out.Writer());
    const std::string saved = out.Bytes();
    bytes = saved.size();
    for (CCountry* country : gameState.GetCountries())
      for (const CCountry* other : gameState.GetCountries())
        country->GetRelation(other->GetCountryTag()).Clear(gameState.GetCurrentDate());
    gameState.GetDiplomacy().Reset();
    gameState.GetDiplomacy().ReadFile(*MakeReader(saved, binary));
  }
  state.counters["relations"] = relations;
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RegisterSaveAndLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WarScore(benchmark::State& state)
{
  constexpr size_t PARTICIPANTS = 20;
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const std::vector<CCountry*> countries = ByProvinces(gameState);
  if (countries.size() < PARTICIPANTS)
  {
    state.SkipWithError("fewer than twenty countries with land");
    return;
  }
  // The game state owns the war and deletes it with the game.
  auto* war = new CWar(CString("bench war"));
  gameState.GetActiveWars().Append(war);
  for (size_t i = 0; i < PARTICIPANTS; ++i)
  {
    if (i % 2 == 0)
      war->AddAttacker(countries[i]->GetCountryTag());
    else
      war->AddDefender(countries[i]->GetCountryTag());
  }
  const CCountryTag attacker = war->GetAttackers().GetHeadData();
  const CCountryTag defender = war->GetDefenders().GetHeadData();
  for (size_t i = 0; i < PARTICIPANTS; ++i)
  {
    const int32_t id = countries[i]->GetOwnedProvinces().GetHeadData();
    gameState.GetProvince(id)->SetController(i % 2 == 0 ? defender : attacker);
  }
  for (CCountry* country : countries)
    country->UpdateKnowledge();
  for (auto _ : state)
    benchmark::DoNotOptimize(war->GetWarScore(attacker, defender));
  state.counters["score"] = war->GetWarScore(attacker, defender);
}
BENCHMARK(BM_WarScore)->Unit(benchmark::kMicrosecond);

// Each half of the countries in a faction of its own, the first its leader, for the benchmark's life.
class CBenchFactions
{
public:
  explicit CBenchFactions(const std::vector<CCountry*>& countries) : m_Countries(countries)
  {
    for (CCountry* country : countries)
      m_Before.push_back(country->HasFaction() ? country->GetFaction() : nullptr);
    for (size_t i = 0; i < countries.size(); ++i)
    {
      CFaction& faction = i < countries.size() / 2 ? m_First : m_Second;
      faction.AddMember(countries[i]->GetCountryTag());
      countries[i]->SetFaction(&faction);
    }
  }
  ~CBenchFactions()
  {
    for (size_t i = 0; i < m_Countries.size(); ++i)
      m_Countries[i]->SetFaction(m_Before[i]);
  }
  CBenchFactions(const CBenchFactions&) = delete;
  CBenchFactions& operator=(const CBenchFactions&) = delete;

private:
  std::vector<CCountry*> m_Countries;
  std::vector<CFaction*> m_Before;
  CFaction m_First{CString("bench_first")};
  CFaction m_Second{CString("bench_second")};
};

void BM_DeclareWarBetweenFactions(benchmark::State& state)
{
  constexpr size_t MEMBERS = 10;
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  std::vector<CCountry*> countries = ByProvinces(gameState);
  if (countries.size() < 2 * MEMBERS)
  {
    state.SkipWithError("fewer than twenty countries with land");
    return;
  }
  countries.resize(2 * MEMBERS);
  EndEveryWar();
  const CBenchFactions factions(countries);
  CCountry& actor = *countries.front();
  CCountry& recipient = *countries[MEMBERS];
  int32_t participants = 0;
  int32_t fullUpdates = 0;
  for (auto _ : state)
  {
    actor.SetDiploInfluence(CFixedPoint(100));
    CDeclareWarAction declaration(actor.GetCountryTag(), recipient.GetCountryTag(), gameState.GetCurrentDate());
    declaration.SetValue(true);
    declaration.Execute();
    state.PauseTiming();
    const CWar* war = actor.GetRelation(recipient.GetCountryTag()).GetWar();
    participants = war != nullptr ? war->GetAttackers().GetSize() + war->GetDefenders().GetSize() : 0;
    fullUpdates = 0;
    for (const int32_t entry : gameState.GetKnowledgeUpdateList())
      fullUpdates += entry == -1 ? 1 : 0;
    gameState.GetKnowledgeUpdateList().RemoveAll();
    gameState.GetPendingEventPicks().Reset();
    EndEveryWar();
    state.ResumeTiming();
  }
  state.counters["participants"] = participants;
  state.counters["UpdateAll"] = fullUpdates;
}
BENCHMARK(BM_DeclareWarBetweenFactions)->Unit(benchmark::kMillisecond);
} // namespace
