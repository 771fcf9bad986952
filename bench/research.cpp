// The daily research of every country of the large generated world, five technologies each at speeds 1 to 4,
// their progress spread so that levels complete on most days. A completed technology is started again at
// once, level 0, as the computer players' start-research commands would: that is timed with the day. Goal:
// under 1 ms per game day on one core.
// The day's walk of research goals of every computer country of the large world, ten goals each with two
// prerequisites, the first in research for the level the goal needs. Argument 0: the second is missing, so that
// each walk posts a start for it (3,000 starts a day, never executed); 1: the second and the goal are in research
// too, as once the starts have run, and the goals' starts are refused before they are sent. Goal: under 2 ms per
// game day.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "net/session.h"
#include "net/sessionconnection.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t TECHNOLOGIES = 5;

// Every one of the technologies that the country no longer researches starts again from level 0.
void Restart(CCountry& country, const std::vector<const CTechnology*>& technologies)
{
  for (size_t t = 0; t < technologies.size(); ++t)
  {
    const CTechnology& technology = *technologies[t];
    if (country.GetResearch().count(technology.GetIndex()) != 0)
      continue;
    country.GetTechnologyStatus().SetLevel(technology.GetIndex(), 0);
    country.StartResearch(technology, 1 + static_cast<int32_t>(t + static_cast<size_t>(country.GetCountryTag().GetIndex())) % 4);
  }
}

void BM_DailyResearch(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CTechnologyDataBase& database = *CTechnologyDataBase::GetInstance();
  std::vector<const CTechnology*> technologies;
  for (int32_t t = 0; t < TECHNOLOGIES; ++t)
    technologies.push_back(database.AddTechnology(CString(("bench_research_" + std::to_string(t)).c_str())));
  std::vector<CCountry*> countries;
  for (CCountry* country : game->GetGameState().GetCountries())
  {
    if (country->GetCountryTag().GetIndex() == 0 || country->IsRebels())
      continue;
    countries.push_back(country);
    Restart(*country, technologies);
    CTechnologyStatus& status = country->GetTechnologyStatus();
    for (const CTechnology* technology : technologies)
    {
      const int32_t index = technology->GetIndex();
      const int32_t share = (index * 7 + country->GetCountryTag().GetIndex() * 13) % 100;
      status.SetProgress(index, status.GetCostBasis(index) * status.GetTimeFactor(index) * CFixedPoint(share) /
                                    CFixedPoint(100));
    }
  }
  int64_t completed = 0;
  for (auto _ : state)
    for (CCountry* country : countries)
    {
      country->ProgressResearch();
      if (country->GetResearch().size() < technologies.size())
      {
        completed += static_cast<int64_t>(technologies.size() - country->GetResearch().size());
        Restart(*country, technologies);
      }
    }
  state.counters["countries"] = static_cast<double>(countries.size());
  state.counters["completed_per_day"] =
      benchmark::Counter(static_cast<double>(completed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DailyResearch)->Unit(benchmark::kMillisecond);

constexpr int32_t GOALS = 10;

// What the walks posted is dropped unexecuted, so that every day's walk meets the same research.
void DropPosted(CSession& session)
{
  CSessionConnection& connection = *session.GetConnection();
  connection.Poll(0);
  connection.ClearDueCommands();
}

void BM_ResearchGoals(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CTechnologyDataBase& database = *CTechnologyDataBase::GetInstance();
  std::vector<const CTechnology*> inHand;
  std::vector<const CTechnology*> started;
  std::vector<CString> goals;
  for (int32_t g = 0; g < GOALS; ++g)
  {
    const std::string key = "bench_goal_" + std::to_string(g);
    CTechnology* goal = database.AddTechnology(CString(key.c_str()));
    const CTechnology* first = database.AddTechnology(CString((key + "_first").c_str()));
    const CTechnology* second = database.AddTechnology(CString((key + "_second").c_str()));
    goal->SetRequirement(*first, 1);
    goal->SetRequirement(*second, 1);
    inHand.push_back(first);
    started.push_back(second);
    started.push_back(goal);
    goals.push_back(CString((key + "|" + std::to_string(g % 4)).c_str()));
  }
  std::vector<CCountry*> countries;
  for (CCountry* country : game->GetGameState().GetCountries())
  {
    if (country->GetCountryTag().GetIndex() == 0 || country->IsRebels())
      continue;
    countries.push_back(country);
    for (const CString& goal : goals)
      country->AddGoal(goal);
    for (const CTechnology* technology : inHand)
      country->SetResearch(technology->GetIndex(), 2);
    if (state.range(0) == 1)
      for (const CTechnology* technology : started)
        country->SetResearch(technology->GetIndex(), 2);
  }
  CSession& session = game->GetSession();
  float left = 0.0f;
  for (auto _ : state)
  {
    for (CCountry* country : countries)
      left += country->ResearchGoals(1000.0f);
    state.PauseTiming();
    DropPosted(session);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(left);
  state.counters["countries"] = static_cast<double>(countries.size());
}
BENCHMARK(BM_ResearchGoals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
