// The game clock on the sample world (argument 0) and on the large generated world (argument 1, about
// 10,900 provinces and 300 countries): one hourly tick as the tick command runs it, game days per second and
// a headless year through the local session, one game hour a frame. Every game is played from a fixed seed of
// the game's and the computer players' generators; the year is played from five (the second argument), whose
// slowest is the figure. Goals: on the sample world a tick well under 0.1 ms and a year under 5 s, on the large
// world a year under 20 s on one core. On the large world at war in pairs of neighbours: a full theatre rebuild
// of each country (goal 20 ms a country), the hourly theatre priorities of every country (goal 2 ms an hour) and
// the chain-of-command steps of one pass of every computer country's AI, with the theatres the rebuild gives and
// with three to each (goal 2 ms an hour), and the hourly pass of every theatre agent, three to each computer
// country, over the hours of a day on which the areas of operations are worked out again (goal 5 ms an hour).
#include "benchgame.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "map/theatre.h"
#include "province/province.h"

#include "application/headlessgame.h"
#include "application/localisation.h"
#include "config/directorysettings.h"
#include "files/virtualfilesystem.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "state/statechecksum.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

std::unique_ptr<CHeadlessGame> StartGame(benchmark::State& state, int32_t seed = BENCH_GAME_SEED)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, state.range(0) != 0, seed);
  state.SetLabel(state.range(0) == 0 ? "sample world" : "large world");
  return game;
}

void BM_HourlyTick(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartGame(state);
  CCurrentGameState& gameState = game->GetGameState();
  for (auto _ : state)
  {
    const std::vector<int32_t> checksums(gameState.GetChecksums().begin(), gameState.GetChecksums().end());
    gameState.HourlyTick(checksums);
  }
  state.counters["countries"] = gameState.GetCountryCount();
  state.counters["provinces"] = gameState.GetProvinceCount();
}
BENCHMARK(BM_HourlyTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GameDays(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartGame(state);
  for (auto _ : state)
    if (!game->AdvanceDays(1))
      state.SkipWithError("the game stopped");
  state.counters["days/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameDays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessYear(benchmark::State& state)
{
  for (auto _ : state)
  {
    state.PauseTiming();
    std::unique_ptr<CHeadlessGame> game = StartGame(state, static_cast<int32_t>(state.range(1)));
    state.ResumeTiming();
    if (!game->AdvanceDays(365))
      state.SkipWithError("the game stopped");
    state.PauseTiming();
    // The year's end state in one value: two runs, or two builds, played the same game when theirs are equal.
    char label[64];
    std::snprintf(label, sizeof label, "%s, state %016llx", state.range(0) == 0 ? "sample world" : "large world",
                  static_cast<unsigned long long>(CStateChecksums::Total(CStateChecksums::Compute(game->GetGameState()))));
    state.SetLabel(label);
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeadlessYear)
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5}})
    ->ArgNames({"world", "seed"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// Each country without a war at war with its first neighbour without one; the game state owns the wars.
void StartWarsInPairs(CCurrentGameState& gameState)
{
  const std::vector<CCountry*>& countries = gameState.GetCountries();
  std::vector<bool> paired(countries.size(), false);
  for (size_t i = 1; i < countries.size(); ++i)
    for (size_t j = i + 1; j < countries.size() && !paired[i]; ++j)
      if (!paired[j] && countries[i]->GetNumberOfControlledProvinces() > 0 &&
          countries[i]->IsNeighbour(countries[j]->GetCountryTag()))
      {
        auto* war = new CWar(CString("bench war"));
        gameState.GetActiveWars().Append(war);
        war->AddAttacker(countries[i]->GetCountryTag());
        war->AddDefender(countries[j]->GetCountryTag());
        paired[i] = paired[j] = true;
      }
}

void BM_TheatreRebuildAtWar(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  StartWarsInPairs(game->GetGameState());
  int64_t rebuilds = 0;
  for (auto _ : state)
    for (CCountry* country : game->GetGameState().GetCountries())
      if (country->GetNumberOfControlledProvinces() > 0)
      {
        country->GetAIStrategy().RebuildTheatres(true);
        ++rebuilds;
      }
  state.counters["per_country"] =
      benchmark::Counter(static_cast<double>(rebuilds), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TheatreRebuildAtWar)->Unit(benchmark::kMillisecond);

void BM_TheatrePrioritiesHour(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  StartWarsInPairs(game->GetGameState());
  const std::vector<CCountry*>& countries = game->GetGameState().GetCountries();
  for (CCountry* country : countries)
    country->GetAIStrategy().RebuildTheatres(true);
  int32_t hour = 0;
  for (auto _ : state)
  {
    for (size_t index = 1; index < countries.size(); ++index)
      countries[index]->GetAIStrategy().UpdateTheatrePriorities(hour == static_cast<int32_t>(index) % 24);
    hour = (hour + 1) % 24;
  }
  int64_t theatres = 0;
  int64_t headless = 0;
  for (const CCountry* country : countries)
    for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
    {
      ++theatres;
      headless += theatre->GetUnit() == nullptr ? 1 : 0;
    }
  state.counters["theatres"] = static_cast<double>(theatres);
  state.counters["without_headquarters"] = static_cast<double>(headless);
}
BENCHMARK(BM_TheatrePrioritiesHour)->Unit(benchmark::kMicrosecond);

// The large world at war in pairs, after the first hours made the headquarters, the AI objects and their set-up;
// null when it did not load or stopped.
std::unique_ptr<CHeadlessGame> StartWarAfterTheFirstHours(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return nullptr;
  StartWarsInPairs(game->GetGameState());
  if (!game->AdvanceHours(3))
  {
    state.SkipWithError("the game stopped");
    return nullptr;
  }
  return game;
}

// Each computer country's theatre with the most provinces split until the country holds the wanted number, or none
// has two provinces left: the later half of all its provinces goes to a new theatre, whose headquarters the next hours
// make, and the chain of command is set up again.
void SplitTheatres(CCurrentGameState& gameState, int32_t wanted)
{
  for (CCountry* country : gameState.GetCountries())
  {
    CTorAI* ai = country->GetAI();
    if (ai == nullptr || !gameState.IsAIControlled(country->GetCountryTag()))
      continue;
    CList<CTheatre*>& theatres = country->GetAIStrategy().GetTheatres();
    while (theatres.GetSize() < wanted)
    {
      CTheatre* largest = nullptr;
      for (CTheatre* theatre : theatres)
        if (largest == nullptr || theatre->GetAllProvinces().GetSize() > largest->GetAllProvinces().GetSize())
          largest = theatre;
      if (largest == nullptr || largest->GetAllProvinces().GetSize() < 2)
        break;
      std::vector<CProvince*> moved;
      const int32_t kept = largest->GetAllProvinces().GetSize() / 2;
      int32_t index = 0;
      for (CProvince* province : largest->GetAllProvinces())
        if (index++ >= kept)
          moved.push_back(province);
      auto* part = new CTheatre(country->GetCountryTag());
      part->RegisterId(NewTheatreId());
      for (CProvince* province : moved)
      {
        largest->ForgetProvince(province);
        part->AddProvince(province);
      }
      largest->RebuildProvinces();
      part->RebuildProvinces();
      theatres.Append(part);
    }
    ai->SetSetupPending(true);
  }
}

// The steps of an AI pass that keep the chain of command: orphaned headquarters and the repair with its
// attachments, for every computer country, after the first hours made the headquarters and the set-up; with the
// theatres the world's rebuild gives (argument 1) or three to each country (argument 3). The commands a pass posts
// run between passes, outside the figure.
void BM_ChainOfCommandPass(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartWarAfterTheFirstHours(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = game->GetGameState();
  if (state.range(0) > 1)
  {
    SplitTheatres(gameState, static_cast<int32_t>(state.range(0)));
    if (!game->AdvanceHours(3))
      return state.SkipWithError("the game stopped");
  }
  std::vector<CTorAI*> ais;
  int64_t theatres = 0;
  int64_t headless = 0;
  // Countries whose repair stops after the adoptions: a unit AI of theirs has not run with a headquarters yet.
  int64_t waiting = 0;
  for (CCountry* country : gameState.GetCountries())
    if (country->GetAI() != nullptr && gameState.IsAIControlled(country->GetCountryTag()))
    {
      ais.push_back(country->GetAI());
      bool ready = true;
      for (const CAIUnit* unitAI : country->GetAI()->GetUnitAIs())
        ready = ready && unitAI->IsReady();
      waiting += ready ? 0 : 1;
      for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
      {
        ++theatres;
        headless += theatre->GetUnit() == nullptr ? 1 : 0;
      }
    }
  for (auto _ : state)
  {
    for (CTorAI* ai : ais)
      if (!ai->DisbandOrphanedHeadquarters())
        ai->RepairChainOfCommand();
    state.PauseTiming();
    game->RunFrame(0.0f);
    state.ResumeTiming();
  }
  state.counters["countries"] = static_cast<double>(ais.size());
  state.counters["theatres_per_country"] = ais.empty() ? 0.0 : static_cast<double>(theatres) / ais.size();
  state.counters["without_headquarters"] = static_cast<double>(headless);
  state.counters["waiting_countries"] = static_cast<double>(waiting);
}
BENCHMARK(BM_ChainOfCommandPass)->Arg(1)->Arg(3)->ArgName("theatres")->Unit(benchmark::kMicrosecond);

// Every computer country's theatre agents, topped up to three with agents for its divisions, run their pass for the
// hours of the day in turn, outside the country AIs' other work: the hours of the first day of a week of the year,
// whose hour 1 works out every area of operations again, and whose other hours bring each country's axis, protected
// areas and heavy phases at the hours its index gives. The commands the passes post run between days, outside the
// figure.
void BM_UnitAIPassHour(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartWarAfterTheFirstHours(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = game->GetGameState();
  std::vector<CAIUnit*> agents;
  int64_t countries = 0;
  for (CCountry* country : gameState.GetCountries())
  {
    CTorAI* ai = country->GetAI();
    if (ai == nullptr || !gameState.IsAIControlled(country->GetCountryTag()))
      continue;
    ++countries;
    for (CUnit* unit : country->GetUnits())
      if (ai->GetUnitAIs().GetSize() < 3 && unit->IsArmy() && unit->GetAIUnit() == nullptr)
        ai->CreateUnitAI(unit);
    for (CAIUnit* agent : ai->GetUnitAIs())
      agents.push_back(agent);
  }
  // Midnight of the week's first day at or after the current date.
  CTorDate day = gameState.GetCurrentDate();
  const int32_t since = day.GetHours() - CTorDate::EPOCH_HOURS;
  const int32_t days = since / 24;
  day.SetHours(CTorDate::EPOCH_HOURS + (days + (7 - days % 365 % 7) % 7) * 24);
  int32_t hour = 0;
  for (auto _ : state)
  {
    CTorDate date = day;
    date.SetHours(day.GetHours() + hour);
    gameState.SetCurrentDate(date);
    for (CAIUnit* agent : agents)
      agent->Tick();
    hour = (hour + 1) % 24;
    if (hour == 0)
    {
      state.PauseTiming();
      game->RunFrame(0.0f);
      state.ResumeTiming();
    }
  }
  int64_t areas = 0;
  for (const CAIUnit* agent : agents)
    areas += agent->GetOpsProvinces().IsEmpty() ? 0 : 1;
  state.counters["agents_per_country"] = countries == 0 ? 0.0 : static_cast<double>(agents.size()) / countries;
  state.counters["agents_with_area"] = static_cast<double>(areas);
}
BENCHMARK(BM_UnitAIPassHour)->Unit(benchmark::kMicrosecond);
} // namespace
