// The databases' loading with the history on the sample world (argument 0) and on the large generated world
// (argument 1, scale 29: about 10,900 provinces, 300 countries): every stage timed on its own, the map's
// stage apart from the others, the history's two executions up to the start date, and a switch of the set-up
// date from 1936.1.1 to 1950.1.1 and back. Goals: the stages other than the map under 1 s on the large world,
// each way of the switch under 0.25 s.
#include "benchworld.h"

#include "application/databaseloading.h"
#include "application/localisation.h"
#include "config/directorysettings.h"
#include "core/date.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "history/historydatabase.h"
#include "map/areas.h"
#include "modifier/modifierdefinition.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

namespace
{

double Now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_LoadDatabases(benchmark::State& state)
{
  MountBenchWorld(state.range(0) != 0);
  SetLogWriter(new NullLogWriter);
  std::array<double, DATABASE_STAGE_COUNT + 1> seconds{};
  double history = 0.0;
  double forwards = 0.0;
  double backwards = 0.0;
  double stamp = 0.0;
  SDatabaseLoadHooks hooks;
  hooks.stageDone = [&seconds, &stamp](int32_t stage)
  {
    const double now = Now();
    seconds[static_cast<size_t>(stage)] += now - stamp;
    stamp = now;
  };
  for (auto _ : state)
  {
    stamp = Now();
    try
    {
      LoadGameDatabases(hooks);
    }
    catch (...)
    {
      state.SkipWithError("a database could not be loaded");
      break;
    }
    const double start = Now();
    CCurrentGameState& game = *CCurrentGameState::GetInstance();
    game.SetCurrentDate(CTorDate::FromText("1936.1.1"));
    game.ReadGamePlaySettings();
    HistoryDatabase& database = *GetHistoryDatabase();
    database.ExecuteHistory(CTorDate::GetHistoryStartDate(), CTorDate::GetHistoryFirstPassEndDate());
    database.ExecuteHistory(CTorDate::GetHistoryFirstPassEndDate(), game.GetCurrentDate());
    history += Now() - start;
    const CTorDate later = CTorDate::FromText("1950.1.1");
    const double before = Now();
    database.ExecuteHistory(game.GetCurrentDate(), later);
    const double reached = Now();
    database.ExecuteHistory(later, game.GetCurrentDate());
    forwards += reached - before;
    backwards += Now() - reached;

    state.PauseTiming();
    COwnerArea::ClearAllAreas();
    CCurrentGameState::DestroyInstance();
    DestroyGameDatabases();
    CModifierDefinition::DestroyAll();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  double others = 0.0;
  for (int32_t stage = 1; stage <= DATABASE_STAGE_COUNT; ++stage)
  {
    const double mean = seconds[static_cast<size_t>(stage)] / runs;
    if (stage != DATABASE_MAP_STAGE)
      others += mean;
    // The stages that take a measurable time, in milliseconds.
    if (mean >= 0.0005)
      state.counters["stage " + std::to_string(stage) + " ms"] = mean * 1000.0;
  }
  state.counters["map ms"] = seconds[DATABASE_MAP_STAGE] / runs * 1000.0;
  state.counters["technologies 1 ms"] = seconds[DATABASE_TECHNOLOGY_PHASE_1_STAGE] / runs * 1000.0;
  state.counters["technologies 2 ms"] = seconds[DATABASE_TECHNOLOGY_PHASE_2_STAGE] / runs * 1000.0;
  state.counters["models and slots ms"] = seconds[DATABASE_MODELS_STAGE] / runs * 1000.0;
  state.counters["others ms"] = others * 1000.0;
  state.counters["history execute ms"] = history / runs * 1000.0;
  state.counters["to 1950 ms"] = forwards / runs * 1000.0;
  state.counters["back to 1936 ms"] = backwards / runs * 1000.0;
  state.SetLabel(state.range(0) == 0 ? "sample world" : "large world");
}
BENCHMARK(BM_LoadDatabases)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
