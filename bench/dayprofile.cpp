// Where a game day of the large generated world (about 10,900 provinces and 300 countries) goes. One game from
// the fixed seed plays its first day untimed and then PROFILE_DAYS days (or as many as the environment's
// KESTREL_PROFILE_DAYS names: the days at war late in the year cost more) with the game state's update trace on:
// the time from one step's trace to the next step's is that step's, and each row below is one step's seconds
// per game day (its 24 hours and the daily update), run in the order the tick runs them. The computer players'
// passes share one row, their theatre agents' another, and "between the hours" is the rest of a frame, the
// session's commands; "other steps" is every step the table does not name yet, so that a step a later change adds
// shows up there until it gets a row. The label of a shared row names its steps with their milliseconds a day.
// The trace's own call costs a few nanoseconds for each province and unit it names, counted in their steps.
// BM_LargeWorldDay and BM_LargeWorldHour play on one game without starting it again, for a profiler;
// BM_LargeWorldAreaRebuild rebuilds its areas as each occupation does.
#include "benchgame.h"

#include "map/areas.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr int32_t PROFILE_DAYS = 20;

// The steps as the game state's trace names them, in the order of the hour and then of the day.
constexpr const char* STEPS[] = {
    "CGameState::HourlyUpdate",
    "CGameState::UpdateSupplyDistances",
    "CWeatherManager::Update",
    "CCountry::HourlyUpdate",
    "CUnit::HourlyChecks",
    "CCountry::HourlyUnitUpdate",
    "CProvince::HourlyUpdate",
    "CProvince::HourlyFollowUp",
    "CCombatManager::HourlyUpdate",
    "CGameState::UpdateConvoyAreas",
    "CGameState::DailyUpdate",
    "CRegion::UpdateFactoryCount",
    "CRegion::InitFreeWorkers",
    "CWorldMarket::BeginDay",
    "CProvinceEconomy::DistributeRGO",
    "CRegion::UpdateFactoryProvinces",
    "CProvinceEconomy::DistributeWorkforce",
    "CProvinceEconomy::BeginDay",
    "CGameState::CollectOrganisationsOf",
    "CGameState::OrderTradePartners",
    "CProvinceEconomy::FirstTradePass",
    "CProvinceEconomy::MarketPass",
    "CProvinceEconomy::SecondTradePass",
    "CCountry::ResetDailyGoodsPools",
    "CDiplomaticOrganisation::DailyUpdate",
    "CProvince::SwapDrawnPools",
    "CProvince::DumpSupplyInfo",
    "CProvinceEconomy::ApplyGoodsBalance",
    "CCountry::ResetDailyTradePools",
    "CCountry::RefreshKnowledge",
    "CCountry::PrepareDay",
    "CCountry::RefreshPactsAndStrategy",
    "CCountry::DailyUpdate",
    "CFaction::SetMarked",
    "CProvince::DailyUpdate",
    "CProvince::CheckEncirclement",
    "CWorldMarket::EndDay",
    "CCountry::UpdateAvailableBudget",
    "CRebelFaction::MoveUnits",
    "CEventManager::DailyUpdate",
    "CGameState::RecomputeProvinceKnowledge",
    "CVictoryConditionManager::DailyUpdate",
    "CTorIdler::OnDayPassed",
    "CGameState::DeleteUnit",
    "CGameState::ExpireProvinceKnowledge",
    "CGameState::UpdateProvinceKnowledge",
    "CUnit::UpdateCounterStyle",
    "CTorIdler::OnHourPassed",
};
constexpr const char* BETWEEN_HOURS = "between the hours";
constexpr const char* OTHER_STEPS = "other steps";
// The computer players' passes name their steps under this prefix: one row holds them all.
constexpr std::string_view AI_PREFIX = "CTorAI::";
constexpr const char* AI_STEPS = "CTorAI (the computer players' passes)";
constexpr std::string_view AGENT_PREFIX = "CAIUnit::";
constexpr const char* AGENT_STEPS = "CAIUnit (the theatre agents' passes)";

int32_t ProfileDays()
{
  const char* days = std::getenv("KESTREL_PROFILE_DAYS");
  const int32_t count = days != nullptr ? std::atoi(days) : 0;
  return count > 0 ? count : PROFILE_DAYS;
}

struct SDayProfile
{
  std::string error;
  // Seconds per game day, by step name.
  std::map<std::string, double> seconds;
  double whole = 0.0;
  // The steps a shared row holds, each with its milliseconds a day, by row.
  std::map<std::string, std::string> held;
};

// Adds the time since the last mark to the step that was running; a step's trace comes once for every object
// it names, and only a change of step reads the clock.
class CStepClock
{
public:
  using Clock = std::chrono::steady_clock;

  void Enter(const char* step)
  {
    if (step == m_Step)
      return;
    const Clock::time_point now = Clock::now();
    if (m_Step != nullptr)
      m_Seconds[m_Step] += std::chrono::duration<double>(now - m_Since).count();
    m_Step = step;
    m_Since = now;
  }

  const std::map<const char*, double>& GetSeconds() const { return m_Seconds; }

private:
  const char* m_Step = nullptr;
  Clock::time_point m_Since;
  std::map<const char*, double> m_Seconds;
};

// The game of the profiler's benchmarks below, past its first day; each run goes on from where the last stopped.
// Made after the world, so that it ends before the world's files go.
std::unique_ptr<CHeadlessGame>& LongGame()
{
  GetBenchWorld();
  static std::unique_ptr<CHeadlessGame> game;
  return game;
}

SDayProfile MeasureDays(benchmark::State& state)
{
  SDayProfile profile;
  // A process runs one game at a time.
  LongGame().reset();
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
  {
    profile.error = game->GetError().GetBuffer();
    return profile;
  }
  // The first day's one-off set-up is not a day's work.
  if (!game->AdvanceDays(1))
  {
    profile.error = "the game stopped";
    return profile;
  }
  CCurrentGameState& gameState = game->GetGameState();
  CStepClock clock;
  gameState.SetUpdateTrace([&clock](const char* step, int32_t) { clock.Enter(step); });
  game->SetHourEndHandler([&clock] { clock.Enter(BETWEEN_HOURS); });
  const auto start = CStepClock::Clock::now();
  clock.Enter(BETWEEN_HOURS);
  const int32_t days = ProfileDays();
  const bool played = game->AdvanceDays(days);
  clock.Enter(nullptr);
  profile.whole = std::chrono::duration<double>(CStepClock::Clock::now() - start).count() / days;
  gameState.SetUpdateTrace({});
  game->SetHourEndHandler({});
  if (!played)
  {
    profile.error = "the game stopped";
    return profile;
  }
  // Names of one step may lie at several addresses: they are added up by their text.
  std::map<std::string, double> byName;
  for (const auto& [step, seconds] : clock.GetSeconds())
    byName[step] += seconds / days;
  for (const auto& [step, seconds] : byName)
  {
    bool listed = step == BETWEEN_HOURS;
    for (const char* known : STEPS)
      listed = listed || step == known;
    const char* row = step.starts_with(AI_PREFIX)      ? AI_STEPS
                      : step.starts_with(AGENT_PREFIX) ? AGENT_STEPS
                      : listed                         ? nullptr
                                                       : OTHER_STEPS;
    if (row == nullptr)
    {
      profile.seconds[step] += seconds;
      continue;
    }
    profile.seconds[row] += seconds;
    char share[32];
    std::snprintf(share, sizeof share, " %.3f ms", seconds * 1000.0);
    std::string& held = profile.held[row];
    held += (held.empty() ? "" : ", ") + step + share;
  }
  return profile;
}

const SDayProfile& GetDayProfile(benchmark::State& state)
{
  static const SDayProfile profile = MeasureDays(state);
  return profile;
}

void ReportStep(benchmark::State& state, const std::string& step)
{
  const SDayProfile& profile = GetDayProfile(state);
  if (!profile.error.empty())
  {
    state.SkipWithError(profile.error.c_str());
    return;
  }
  const auto found = profile.seconds.find(step);
  const double seconds = step.empty() ? profile.whole : found != profile.seconds.end() ? found->second : 0.0;
  for (auto _ : state)
    state.SetIterationTime(seconds);
  if (!step.empty() && profile.whole > 0.0)
    state.counters["share_%"] = 100.0 * seconds / profile.whole;
  if (const auto held = profile.held.find(step); held != profile.held.end())
    state.SetLabel(held->second);
}

const bool registered = []
{
  const auto add = [](const std::string& row, const std::string& step)
  {
    benchmark::RegisterBenchmark(("BM_DayStep/" + row).c_str(), [step](benchmark::State& state) { ReportStep(state, step); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  add("whole day", "");
  for (const char* step : STEPS)
    add(step, step);
  add(AI_STEPS, AI_STEPS);
  add(AGENT_STEPS, AGENT_STEPS);
  add(BETWEEN_HOURS, BETWEEN_HOURS);
  add(OTHER_STEPS, OTHER_STEPS);
  return true;
}();

CHeadlessGame* GetLongGame(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame>& game = LongGame();
  if (game == nullptr)
  {
    game = StartBenchGame(state, true);
    // The tables a game's start makes are destroyed at exit before a static made earlier, and the game's reset
    // reads them: it ends first, in a handler registered once they exist.
    static const bool ended = (std::atexit([] { LongGame().reset(); }), true);
    (void)ended;
    if (game->IsLoaded() && !game->AdvanceDays(1))
      state.SkipWithError("the game stopped");
  }
  return game->IsLoaded() ? game.get() : nullptr;
}

void BM_LargeWorldDay(benchmark::State& state)
{
  CHeadlessGame* game = GetLongGame(state);
  if (game == nullptr)
    return;
  for (auto _ : state)
    if (!game->AdvanceDays(1))
      state.SkipWithError("the game stopped");
}
BENCHMARK(BM_LargeWorldDay)->Unit(benchmark::kMillisecond);

void BM_LargeWorldHour(benchmark::State& state)
{
  CHeadlessGame* game = GetLongGame(state);
  if (game == nullptr)
    return;
  for (auto _ : state)
    if (!game->AdvanceHours(1))
      state.SkipWithError("the game stopped");
}
BENCHMARK(BM_LargeWorldHour)->Unit(benchmark::kMillisecond);

// What an occupation or a peace does to the areas of the whole map, on the game past its first day.
void BM_LargeWorldAreaRebuild(benchmark::State& state)
{
  if (GetLongGame(state) == nullptr)
    return;
  for (auto _ : state)
  {
    COwnerArea::BuildAllAreas();
    COwnerArea::RebuildAlliedAreas();
    COwnerArea::RebuildSupplierAreas();
  }
}
BENCHMARK(BM_LargeWorldAreaRebuild)->Unit(benchmark::kMillisecond);
} // namespace
