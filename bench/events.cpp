// The events' passes on the sample world (argument 0) and on the large generated world (argument 1, about
// 10,900 provinces, 300 countries and 300 country events): the monthly pass, which tests every country event
// for every country with land (goal: under 50 ms on the large world), and the daily pass, which rolls each
// country's candidates (goal: under 2 ms on the large world, under 0.1 ms on the sample world). Each daily
// pass starts without country flags, so that the flags its events set stop none of the next pass's rolls.
// A day of the daily on-actions for every country of the large world, with the large world's hooks (none on
// "on_daily") and with the sample's "on_daily" hook (goal: under 0.5 ms a day).
// The conditions of the province, force, war-record, spy and nuclear families in one block, tested on every
// country with land as the monthly pass tests a trigger (goal: within the monthly pass's 50 ms on the large world).
// The victory conditions' daily test on the sample world, every faction's conditions chosen as at a game's start
// and each tested on the empty scope (goal: under 0.5 ms a day).
#include "benchgame.h"

#include "application/headlessgame.h"
#include "config/defines.h"
#include "country/country.h"
#include "events/eventmanager.h"
#include "core/byteblob.h"
#include "events/onactions.h"
#include "events/victoryconditions.h"
#include "files/memoryfile.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "trigger/grouptrigger.h"

#include <benchmark/benchmark.h>

#include <cstring>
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

// Each country with land is its own scope, with its capital as the scope's province.
void BM_NewConditionsMonthlyPass(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  static const char* const CONDITIONS =
      "OR = { owned_by = this controlled_by = owner is_core = this capital = 1 is_capital = yes lost_national = 0.5 }\n"
      "OR = { port = yes empty = no has_empty_adjacent_province = yes num_of_ports = 1 blockade = 0.5 }\n"
      "OR = { money = 100000 manpower = 1000000 manpower_percentage = 0.9 gdp_greater = 1000 num_of_cities = 1 }\n"
      "OR = { total_amount_of_divisions = 100 total_amount_of_brigades = 100 biggest_army = yes "
      "total_amount_of_ships = 10 num_of_units_infantry_brigade = 10 }\n"
      "OR = { land_battles_fought = 10 total_sunk_by_us = 5 units_in_province = 3 out_of_supply_days = 5 }\n"
      "OR = { num_of_spies = 3 highest_spy_level = 5 remove_fow = yes doomsday_clock = 3 "
      "greatest_warhead_owner = yes num_of_warheads_greater = 10 num_of_centrifuges_greater = 1 }\n";
  CAndTrigger block;
  {
    const int32_t length = static_cast<int32_t>(std::strlen(CONDITIONS));
    auto* file = new MemoryFile(new CByteBlob(CONDITIONS, length), false, FileStream::TYPE_TEXT, true);
    ScriptReader reader(new TextLexer(file, true), ScriptReader::FALLBACK_FILE_NAME, true);
    reader.ReadObject(block);
  }
  std::vector<CEventScope> scopes;
  for (CCountry* country : game->GetGameState().GetCountries())
    if (country->GetNumberOfOwnedProvinces() > 0)
    {
      CEventScope& scope = scopes.emplace_back();
      scope.country = country->GetCountryTag();
      scope.province = country->GetCapitalId();
    }
  int64_t holding = 0;
  for (auto _ : state)
  {
    holding = 0;
    for (const CEventScope& scope : scopes)
      holding += block.IsTrue(scope) ? 1 : 0;
    benchmark::DoNotOptimize(holding);
  }
  state.counters["countries"] = static_cast<double>(scopes.size());
  state.counters["holding"] = static_cast<double>(holding);
}
BENCHMARK(BM_NewConditionsMonthlyPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OnActionsDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  if (state.range(0) != 0)
  {
    const char* text = "on_daily = { 100 = 1013 }";
    auto* file = new MemoryFile(new CByteBlob(text, 25), false, FileStream::TYPE_TEXT, true);
    COnActionTable::Get()->Load(std::make_unique<ScriptReader>(new TextLexer(file, true), ScriptReader::FALLBACK_FILE_NAME, true));
  }
  CCurrentGameState& gameState = game->GetGameState();
  for (auto _ : state)
    for (const CCountry* country : gameState.GetCountries())
    {
      CEventScope scope;
      scope.country = country->GetCountryTag();
      COnActionTable::Get()->FireAll("on_daily", scope);
      COnActionTable::Get()->Fire("on_daily_first", scope);
    }
  state.counters["countries"] = static_cast<double>(gameState.GetCountryCount());
}
BENCHMARK(BM_OnActionsDay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_VictoryConditionsDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, false);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  CVictoryConditionManager& victory = gameState.GetVictoryConditions();
  victory.ChooseConditions();
  int32_t chosen = 0;
  for (size_t faction = 0; faction < victory.GetFactions().size(); ++faction)
  {
    victory.SetFactionConditions(victory.GetFactions()[faction], victory.GetChosenTexts(faction));
    chosen += victory.GetChosenCount(victory.GetFactions()[faction]);
  }
  const CTorDate today = gameState.GetCurrentDate();
  const CTorDate end = GetDefines()->GetEndDate();
  for (auto _ : state)
    benchmark::DoNotOptimize(victory.DailyUpdate(today, end));
  state.counters["conditions"] = static_cast<double>(chosen);
}
BENCHMARK(BM_VictoryConditionsDay)->Unit(benchmark::kMicrosecond);
} // namespace
