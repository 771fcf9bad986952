// One game hour of the combat manager: 200 land battles of three divisions a side on the large generated world,
// each between two neighbouring countries made enemies, and the same with defenders whose type has a maximum
// strength of 0; the sample world's hour as it stands. Goals: under 5 ms for the large world on one core, far
// under 0.1 ms for the sample world.
// Fight picking: the hour's arrival check of 5,000 idle armies standing ten apiece in 500 land provinces of their
// own countries on the large world, no enemies meeting (goal: under 1 ms); and the interception of two fleets of
// 40 ships that never see each other, one draw a pair (reported).
// Naval fire: an hour of ten naval battles of four destroyers a side on the large world, and the same with ten
// strategic bombings of three wings each (reported).
#include "benchgame.h"

#include "../tests/support/scriptio.h"
#include "../tests/support/wars.h"
#include "application/headlessgame.h"
#include "combat/combat.h"
#include "combat/combatmanager.h"
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "core/random.h"
#include "orders/order.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t BATTLES = 200;
constexpr int32_t DIVISIONS = 3;
// Hours a set of battles is fought before it is made afresh, so that the figure is of battles under way.
constexpr int64_t HOURS_PER_SET = 6;

struct SBattleSite
{
  CCountryTag attacker;
  CCountryTag defender;
  int32_t province = 0;
  int32_t from = 0;
};

// Land provinces of one country next to land of another, one a defending country, at most BATTLES; the
// neighbour attacks.
std::vector<SBattleSite> FindSites(CGameState& state)
{
  std::vector<SBattleSite> sites;
  int32_t last = 0;
  for (const CCountry* country : state.GetCountries())
    last = std::max(last, country->GetCountryTag().GetIndex());
  std::vector<bool> used(static_cast<size_t>(last + 1), false);
  for (const CCountry* country : state.GetCountries())
    for (const int32_t id : country->GetOwnedProvinces())
    {
      if (sites.size() >= static_cast<size_t>(BATTLES) || used[static_cast<size_t>(country->GetCountryTag().GetIndex())])
        break;
      const CProvinceTemplate* record = state.GetProvince(id)->GetTemplate();
      for (int32_t i = 0; record->IsLand() && i < record->GetAdjacencyCount(); ++i)
      {
        const CProvince* neighbour = state.GetProvince(record->GetAdjacency(i).neighbour);
        if (neighbour == nullptr || !neighbour->GetTemplate()->IsLand() || !neighbour->GetOwner().IsValid() ||
            neighbour->GetOwner().GetIndex() == country->GetCountryTag().GetIndex())
          continue;
        sites.push_back({neighbour->GetOwner(), country->GetCountryTag(), id, neighbour->GetId()});
        used[static_cast<size_t>(country->GetCountryTag().GetIndex())] = true;
        break;
      }
    }
  return sites;
}

CUnit* MakeDivision(const CCountryTag& owner, CProvince* at, const CSubUnitDefinition* hollow)
{
  auto* army = new CArmy(owner);
  army->RegisterId(NewUnitId());
  for (const char* type : {"infantry_brigade", "infantry_brigade"})
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
    brigade->RegisterId(NewUnitId());
    if (hollow != nullptr)
      brigade->SetDefinition(*hollow);
    army->AddSubUnit(std::move(brigade));
  }
  army->RecalculateStats(false);
  army->SetLocation(at);
  owner.GetCountry()->AddUnit(army);
  return army;
}

// The battles made afresh on the sites, with new divisions; those of the previous ones that live deleted (a
// beaten division with nowhere to go is gone already).
void MakeBattles(const std::vector<SBattleSite>& sites, std::vector<CID>& units, const CSubUnitDefinition* hollow)
{
  CGameState& state = *CCurrentGameState::GetInstance();
  CCombatManager& manager = state.GetCombatManager();
  manager.Reset();
  for (const CID& id : units)
    if (auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id)))
      state.DeleteUnit(unit, false, 0);
  units.clear();
  for (const SBattleSite& site : sites)
  {
    CProvince* province = state.GetProvince(site.province);
    std::vector<CUnit*> attackers;
    std::vector<CUnit*> defenders;
    for (int32_t k = 0; k < DIVISIONS; ++k)
    {
      attackers.push_back(MakeDivision(site.attacker, province, nullptr));
      attackers.back()->SetPreviousLocation(state.GetProvince(site.from));
      defenders.push_back(MakeDivision(site.defender, province, hollow));
    }
    for (const std::vector<CUnit*>* side : {&attackers, &defenders})
      for (const CUnit* unit : *side)
        units.push_back(unit->GetId());
    manager.CreateCombat(province, CCombat::KIND_LAND, attackers.front(), defenders.front());
  }
}

void RunCombatHour(benchmark::State& state, bool large, bool hollowTargets)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, large);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  CCombatManager& manager = gameState.GetCombatManager();
  std::vector<SBattleSite> sites;
  if (large)
  {
    sites = FindSites(gameState);
    if (sites.empty() || GetSubUnitDataBase()->GetSubUnit("infantry_brigade") == nullptr)
    {
      state.SkipWithError("no neighbouring countries or no infantry");
      return;
    }
    for (const SBattleSite& site : sites)
      StartWar(site.attacker, site.defender);
  }
  CSubUnitDefinition hollow;
  if (hollowTargets)
  {
    hollow.CopyFrom(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    hollow.ReadFile(*MakeReader("max_strength = 0"));
  }
  std::vector<CID> units;
  int64_t hour = 0;
  int64_t fought = 0;
  for (auto _ : state)
  {
    if (large && hour++ % HOURS_PER_SET == 0)
    {
      state.PauseTiming();
      MakeBattles(sites, units, hollowTargets ? &hollow : nullptr);
      state.ResumeTiming();
    }
    fought += manager.GetCombats().GetSize();
    manager.HourlyUpdate(nullptr);
  }
  state.counters["battles"] = benchmark::Counter(static_cast<double>(fought), benchmark::Counter::kAvgIterations);
  state.counters["sites"] = static_cast<double>(sites.size());
  manager.Reset();
}

void BM_LargeCombatHour(benchmark::State& state) { RunCombatHour(state, true, false); }
void BM_LargeCombatHourTargetsOfStrengthZero(benchmark::State& state) { RunCombatHour(state, true, true); }
void BM_SampleCombatHour(benchmark::State& state) { RunCombatHour(state, false, false); }
constexpr int32_t IDLE_PROVINCES = 500;
constexpr int32_t IDLE_PER_PROVINCE = 10;

void BM_IdleArrivalHour(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  std::vector<CUnit*> units;
  int32_t provinces = 0;
  for (CProvince* province : gameState.GetProvinces())
  {
    if (provinces >= IDLE_PROVINCES)
      break;
    if (province == nullptr || province->GetId() == 0 || !province->GetTemplate()->IsLand() ||
        !province->GetOwner().IsValid() || province->GetOwner().GetIndex() != province->GetController().GetIndex())
      continue;
    ++provinces;
    for (int32_t k = 0; k < IDLE_PER_PROVINCE; ++k)
      units.push_back(MakeDivision(province->GetOwner(), province, nullptr));
  }
  if (provinces < IDLE_PROVINCES)
  {
    state.SkipWithError("too few land provinces");
    return;
  }
  const int32_t battles = gameState.GetCombatManager().GetCombats().GetSize();
  for (auto _ : state)
    for (CUnit* unit : units)
      unit->IdleHourlyUpdate();
  if (gameState.GetCombatManager().GetCombats().GetSize() != battles)
    state.SkipWithError("enemies met");
  state.counters["units"] = static_cast<double>(units.size());
  for (CUnit* unit : units)
    gameState.DeleteUnit(unit, false, 0);
}

CUnit* MakeFleet(const CCountryTag& owner, CProvince* at, int32_t ships)
{
  auto* fleet = new CNavy(owner);
  fleet->RegisterId(NewUnitId());
  for (int32_t k = 0; k < ships; ++k)
  {
    std::unique_ptr<CSubUnit> ship = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("destroyer"));
    ship->RegisterId(NewUnitId());
    fleet->AddSubUnit(std::move(ship));
  }
  fleet->RecalculateStats(false);
  fleet->SetLocation(at);
  owner.GetCountry()->AddUnit(fleet);
  return fleet;
}

void BM_Interception40Ships(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, false);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  CProvince* sea = nullptr;
  for (CProvince* province : gameState.GetProvinces())
    if (sea == nullptr && province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand())
      sea = province;
  if (sea == nullptr || GetSubUnitDataBase()->GetSubUnit("destroyer") == nullptr)
  {
    state.SkipWithError("no sea or no destroyer");
    return;
  }
  CUnit* hunter = MakeFleet(CCountryTag::Find("WMA"), sea, 40);
  CUnit* target = MakeFleet(CCountryTag::Find("EGT"), sea, 40);
  // An aggressive patrol: a computer's idle fleet would not look.
  auto patrol = std::make_unique<CStandInOrder>(hunter, nullptr, KEYWORD_PATROL);
  patrol->SetStance(0);
  hunter->SetOrder(std::move(patrol));
  int64_t draws = 0;
  int64_t found = 0;
  for (auto _ : state)
  {
    const int32_t before = GetRandomCount();
    found += CCombatManager::CheckInterception(*hunter, *target) ? 1 : 0;
    draws += GetRandomCount() - before;
  }
  state.counters["draws"] = benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
  state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
  gameState.DeleteUnit(hunter, false, 0);
  gameState.DeleteUnit(target, false, 0);
}

constexpr int32_t NAVAL_BATTLES = 10;
constexpr int32_t SHIPS_PER_FLEET = 4;
constexpr int32_t BOMBINGS = 10;
constexpr int32_t WINGS_PER_GROUP = 3;
// A bombing ends after its fourth hour.
constexpr int64_t HOURS_PER_BOMBING_SET = 4;

CUnit* MakeBombers(const CCountryTag& owner, CProvince* at)
{
  auto* group = new CAir(owner);
  group->RegisterId(NewUnitId());
  for (int32_t k = 0; k < WINGS_PER_GROUP; ++k)
  {
    std::unique_ptr<CSubUnit> wing = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("fighter"));
    wing->RegisterId(NewUnitId());
    wing->SetOrganisation(wing->GetMaxOrganisation());
    group->AddSubUnit(std::move(wing));
  }
  group->RecalculateStats(false);
  group->SetLocation(at);
  owner.GetCountry()->AddUnit(group);
  group->SetOrder(CreateOrder(group, KEYWORD_STRATEGIC_BOMB, at));
  return group;
}

// An hour of ten naval battles of four destroyers a side in ten sea provinces of the large world, between its
// first two countries, made afresh every few hours as the land battles are; with bombings, also ten strategic
// bombings of another country's provinces by three wings each, made afresh as each set of four hours ends.
void RunNavalHour(benchmark::State& state, int32_t bombings)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  CCombatManager& manager = gameState.GetCombatManager();
  std::vector<CProvince*> seas;
  for (CProvince* province : gameState.GetProvinces())
    if (seas.size() < static_cast<size_t>(NAVAL_BATTLES) && province != nullptr && province->GetTemplate() != nullptr &&
        !province->GetTemplate()->IsLand() && province->GetUnits().IsEmpty())
      seas.push_back(province);
  if (seas.size() < static_cast<size_t>(NAVAL_BATTLES) || GetSubUnitDataBase()->GetSubUnit("destroyer") == nullptr ||
      GetSubUnitDataBase()->GetSubUnit("fighter") == nullptr)
  {
    state.SkipWithError("too few free seas, or no destroyer or fighter");
    return;
  }
  std::vector<CCountryTag> tags;
  for (const CCountry* country : gameState.GetCountries())
    if (tags.size() < 2 && country != nullptr && country->GetCountryTag().IsValid() && !IsRebelTag(country->GetCountryTag()))
      tags.push_back(country->GetCountryTag());
  if (tags.size() < 2)
  {
    state.SkipWithError("fewer than two countries");
    return;
  }
  const CCountryTag attacker = tags[0];
  const CCountryTag defender = tags[1];
  // The bombed country: the first other one with enough free land of its own.
  CCountryTag bombed;
  std::vector<CProvince*> targets;
  for (const CCountry* country : gameState.GetCountries())
  {
    if (bombings == 0 || !targets.empty() || country == nullptr || !country->GetCountryTag().IsValid() ||
        IsRebelTag(country->GetCountryTag()) || country->GetCountryTag() == attacker)
      continue;
    std::vector<CProvince*> free;
    for (CProvince* province : gameState.GetProvinces())
      if (free.size() < static_cast<size_t>(bombings) && province != nullptr && province->GetTemplate() != nullptr &&
          province->GetTemplate()->IsLand() && province->GetController() == country->GetCountryTag() &&
          province->GetUnits().IsEmpty())
        free.push_back(province);
    if (free.size() == static_cast<size_t>(bombings))
    {
      bombed = country->GetCountryTag();
      targets = free;
    }
  }
  if (targets.size() < static_cast<size_t>(bombings))
  {
    state.SkipWithError("no country with enough free land");
    return;
  }
  if (bombings > 0 && bombed != defender)
    StartWar(attacker, bombed);
  StartWar(attacker, defender);
  const int64_t hoursPerSet = bombings > 0 ? HOURS_PER_BOMBING_SET : HOURS_PER_SET;
  std::vector<CID> units;
  int64_t hour = 0;
  int64_t fought = 0;
  for (auto _ : state)
  {
    if (hour++ % hoursPerSet == 0)
    {
      state.PauseTiming();
      manager.Reset();
      for (const CID& id : units)
        if (auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id)))
          gameState.DeleteUnit(unit, false, 0);
      units.clear();
      for (CProvince* sea : seas)
      {
        CUnit* own = MakeFleet(attacker, sea, SHIPS_PER_FLEET);
        CUnit* other = MakeFleet(defender, sea, SHIPS_PER_FLEET);
        units.push_back(own->GetId());
        units.push_back(other->GetId());
        manager.CreateCombat(sea, CCombat::KIND_NAVAL, own, other);
      }
      for (CProvince* target : targets)
      {
        CUnit* bombers = MakeBombers(attacker, target);
        units.push_back(bombers->GetId());
        manager.CreateCombat(target, CCombat::KIND_GROUND_BOMBING, bombers, nullptr);
      }
      state.ResumeTiming();
    }
    fought += manager.GetCombats().GetSize();
    manager.HourlyUpdate(nullptr);
  }
  state.counters["battles"] = benchmark::Counter(static_cast<double>(fought), benchmark::Counter::kAvgIterations);
  manager.Reset();
  for (const CID& id : units)
    if (auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id)))
      gameState.DeleteUnit(unit, false, 0);
}

void BM_TenNavalBattlesHour(benchmark::State& state) { RunNavalHour(state, 0); }
void BM_TenNavalBattlesAndTenBombingsHour(benchmark::State& state) { RunNavalHour(state, BOMBINGS); }

BENCHMARK(BM_LargeCombatHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeCombatHourTargetsOfStrengthZero)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleCombatHour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleArrivalHour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Interception40Ships)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenNavalBattlesHour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenNavalBattlesAndTenBombingsHour)->Unit(benchmark::kMicrosecond);
} // namespace
