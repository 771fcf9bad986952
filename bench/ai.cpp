// The computer players on the large generated world (about 300 countries, each with its AI object and
// seven started ministers), with the scripts the world's data holds. An hour: one pass of every object, the
// hours of the day taken in turn so that each slot's tasks come round; goal under 0.5 ms. A day: the 24
// passes of one game day, in which every foreign minister works once and its scripts run; what the passes
// posted is executed between the days, untimed, so that the proposals reach the next day's answers; goal
// under 20 ms. The army theatre planner: one round over every theatre of every country; no goal given. The
// theatre agents' air and naval hour: every agent's air-base scoring, air pass and naval pass at the hours of the
// day in turn (the air groups rebase every sixth hour), their commands run untimed; no goal given.
#include "benchgame.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "ai/armyplanner.h"
#include "country/country.h"
#include "map/theatre.h"
#include "net/session.h"
#include "net/sessionconnection.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace
{
// The large world after its first two hours: the first starts the AI and builds the theatres, the set-up pass
// follows it. Null, the benchmark skipped, when the game does not get there.
std::unique_ptr<CHeadlessGame> StartAIGame(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return nullptr;
  if (!game->AdvanceHours(2))
  {
    state.SkipWithError("the game stopped");
    return nullptr;
  }
  return game;
}

// Every AI object's pass at the hour counted from the start.
void PassAllAIs(CCurrentGameState& gameState, const CTorDate& start, int32_t hours)
{
  CTorDate date = start;
  date.SetHours(start.GetHours() + hours);
  gameState.SetCurrentDate(date);
  gameState.SetAIRanThisHour(false);
  gameState.TickAllAIs();
}

void Report(benchmark::State& state, CCurrentGameState& gameState, const CTorDate& start)
{
  gameState.SetCurrentDate(start);
  state.counters["AI objects"] = gameState.GetAIs().GetSize();
  state.SetLabel("large world");
}

void BM_AIHour(benchmark::State& state)
{
  const std::unique_ptr<CHeadlessGame> game = StartAIGame(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const CTorDate start = gameState.GetCurrentDate();
  int32_t hour = 0;
  for (auto _ : state)
  {
    PassAllAIs(gameState, start, hour);
    hour = (hour + 1) % 24;
  }
  Report(state, gameState, start);
}
BENCHMARK(BM_AIHour)->Unit(benchmark::kMicrosecond);

void BM_AIDay(benchmark::State& state)
{
  const std::unique_ptr<CHeadlessGame> game = StartAIGame(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const CTorDate start = gameState.GetCurrentDate();
  int32_t day = 0;
  for (auto _ : state)
  {
    for (int32_t hour = 0; hour < 24; ++hour)
      PassAllAIs(gameState, start, day * 24 + hour);
    ++day;
    state.PauseTiming();
    // A frame without time runs the session's due commands.
    game->RunFrame(0.0f);
    state.ResumeTiming();
  }
  Report(state, gameState, start);
}
BENCHMARK(BM_AIDay)->Unit(benchmark::kMillisecond);

void BM_TheatreAgentsAirAndNavalHour(benchmark::State& state)
{
  const std::unique_ptr<CHeadlessGame> game = StartAIGame(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = game->GetGameState();
  int32_t hour = 0;
  int64_t agents = 0;
  int64_t airGroups = 0;
  int64_t fleets = 0;
  for (auto _ : state)
  {
    for (CTorAI* ai : gameState.GetAIs())
      for (CAIUnit* agent : ai->GetUnitAIs())
      {
        agent->RecalcAirBases();
        agent->ProcessAirUnits(hour % 6 == 0);
        agent->ProcessNavalUnits(true);
        ++agents;
        airGroups += agent->GetAirUnitSet().GetSize();
        fleets += static_cast<int64_t>(agent->GetNavies().size());
      }
    hour = (hour + 1) % 24;
    state.PauseTiming();
    game->RunFrame(0.0f);
    state.ResumeTiming();
  }
  const auto perPass = [&state](int64_t count)
  { return static_cast<double>(count) / static_cast<double>(std::max<int64_t>(1, state.iterations())); };
  state.counters["agents"] = perPass(agents);
  state.counters["air groups"] = perPass(airGroups);
  state.counters["fleets"] = perPass(fleets);
  state.SetLabel("large world");
}
BENCHMARK(BM_TheatreAgentsAirAndNavalHour)->Unit(benchmark::kMicrosecond);

// Each theatre of each country as the planner's description: its provinces, its key provinces as priorities,
// the country's land units standing in it.
std::vector<std::pair<CCountryTag, SArmyTheatreDescription>> DescribeTheatres(CCurrentGameState& gameState)
{
  std::vector<std::pair<CCountryTag, SArmyTheatreDescription>> theatres;
  for (CCountry* country : gameState.GetCountries())
  {
    if (country == nullptr)
      continue;
    for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
    {
      SArmyTheatreDescription description;
      description.kind = 1;
      std::set<int32_t> ids;
      for (CProvince* province : theatre->GetAllProvinces())
      {
        description.provinces.push_back(province);
        ids.insert(province->GetId());
      }
      for (CProvince* province : theatre->GetKeyProvinces())
        description.priorities.push_back(province);
      for (CUnit* unit : country->GetUnits())
        if (unit != nullptr && unit->IsArmy() && unit->GetLocation() != nullptr &&
            ids.count(unit->GetLocation()->GetId()) != 0)
          description.units.push_back(unit);
      theatres.emplace_back(country->GetCountryTag(), std::move(description));
    }
  }
  return theatres;
}

void BM_ArmyPlannerRound(benchmark::State& state)
{
  const std::unique_ptr<CHeadlessGame> game = StartAIGame(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const auto theatres = DescribeTheatres(gameState);
  int64_t units = 0;
  for (const auto& [tag, description] : theatres)
    units += static_cast<int64_t>(description.units.size());
  for (auto _ : state)
  {
    for (const auto& [tag, description] : theatres)
    {
      CAIArmyTheatre planner(tag, description);
      planner.Run();
    }
    state.PauseTiming();
    // The orders posted are dropped: every round plans the same world.
    CSessionConnection& connection = *game->GetSession().GetConnection();
    connection.Poll(0);
    connection.ClearDueCommands();
    state.ResumeTiming();
  }
  state.counters["theatres"] = static_cast<double>(theatres.size());
  state.counters["units"] = static_cast<double>(units);
  state.SetLabel("large world");
}
BENCHMARK(BM_ArmyPlannerRound)->Unit(benchmark::kMillisecond);
} // namespace
