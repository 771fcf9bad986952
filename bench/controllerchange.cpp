// Full controller changes on the large generated world (about 10,900 provinces): the provinces along the
// borders of the strips pass to the neighbouring strip's country and back, as an army's occupation makes
// them (goods shared, no area rebuild), each with its area update. Laid as two strips (an owner area of half
// the world) and as 29. The records a change leaves for subsystems still to come (history entries, fired
// on-actions, invalidated map names) are emptied between iterations, outside the timing. Before timing, a
// round of changes over every border province, there and back, must leave the country lists and the areas
// as they should be. The second benchmark runs the same changes in a started game, with no agent and with an
// agent of each of 300 countries listening for controller changes and conquests.
#include "borderworld.h"

#include "ai/aiagent.h"
#include "map/mapnames.h"
#include "state/currentgamestate.h"
#include "support/areapicture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
void Change(const SFlip& flip, bool over)
{
  const CTorDate& date = CCurrentGameState::GetInstance()->GetCurrentDate();
  flip.province->ChangeController(over ? flip.away : flip.home, date, true, false, false);
}

void ClearRecords(const SBorderWorld& world)
{
  for (const SFlip& flip : world.flips)
    flip.province->GetHistory().Clear();
  ClearInvalidatedMapNames();
}

// Every controlled province stands once in its controller's list.
bool ListsHold(const SBorderWorld& world)
{
  int32_t listed = 0;
  for (const CCountryTag& tag : world.countries)
    for (const int32_t id : tag.GetCountry()->GetControlledProvinces())
    {
      ++listed;
      if (!(world.map->GetProvince(id)->GetController() == tag))
        return false;
    }
  int32_t controlled = 0;
  for (int32_t id = 1; id < world.map->GetProvinceCount(); ++id)
    controlled += world.map->GetProvince(id)->HasController() ? 1 : 0;
  return listed == controlled;
}

void Check(SBorderWorld& world)
{
  for (const bool over : {true, false})
  {
    for (const SFlip& flip : world.flips)
      Change(flip, over);
    if (!ListsHold(world))
      world.error = "a province is missing from its controller's list or listed by another";
    else if (DescribeAreas() != DescribeFreshAreas())
      world.error = "the areas after the changes differ from a fresh build";
  }
  ClearRecords(world);
}

// Counts what it hears, so that the calls are not idle.
class CCountingAgent : public CAIAgent
{
public:
  CCountingAgent() : CAIAgent(CCountryTag()) {}
  void OnProvinceControllerChanged(CCountry* country, CProvince* province) override { ++heard; }
  void OnProvinceConquered(CCountry* country, CProvince* province) override { ++heard; }
  int64_t heard = 0;
};

void RunChanges(benchmark::State& state, SBorderWorld& world)
{
  using Clock = std::chrono::steady_clock;
  size_t k = 0;
  for (auto _ : state)
  {
    const SFlip& flip = world.flips[k];
    const Clock::time_point start = Clock::now();
    Change(flip, true);
    Change(flip, false);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    k = (k + 1) % world.flips.size();
    if (k == 0)
      ClearRecords(world);
  }
  ClearRecords(world);
  // Two changes per iteration.
  state.SetItemsProcessed(2 * state.iterations());
  state.counters["border_provinces"] = static_cast<double>(world.flips.size());
  state.counters["largest_area"] = world.largestArea;
}

void BM_FullControllerChangesAlongTheBorders(benchmark::State& state)
{
  SBorderWorld* laid = PrepareBorderWorld(state, Check);
  if (laid != nullptr)
    RunChanges(state, *laid);
}
BENCHMARK(BM_FullControllerChangesAlongTheBorders)->Arg(2)->Arg(29)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FullControllerChangesHeardByTheAI(benchmark::State& state)
{
  SBorderWorld* laid = PrepareBorderWorld(state, Check);
  if (laid == nullptr)
    return;
  std::vector<std::unique_ptr<CCountingAgent>> agents;
  for (int64_t i = 0; i < state.range(1); ++i)
  {
    agents.push_back(std::make_unique<CCountingAgent>());
    agents.back()->Subscribe(AI_CONTROLLER_CHANGED);
    agents.back()->Subscribe(AI_PROVINCE_CONQUERED);
  }
  CCurrentGameState& game = *CCurrentGameState::GetInstance();
  const bool started = game.IsGameStarted();
  // The agents hear of changes in a started game only.
  game.SetGameStarted(true);
  RunChanges(state, *laid);
  game.SetGameStarted(started);
  if (!agents.empty() && agents.front()->heard != 2 * static_cast<int64_t>(state.iterations()))
    state.SkipWithError("an agent did not hear every change");
}
BENCHMARK(BM_FullControllerChangesHeardByTheAI)
    ->Args({29, 0})
    ->Args({29, 300})
    ->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
