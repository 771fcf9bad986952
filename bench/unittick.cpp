// The sample world's hourly tick, as the tick command runs it, with 50 armoured divisions of one country walking
// to and fro between neighbouring provinces. Goal: a tick well under 0.1 ms, as without them.
#include "benchgame.h"

#include "../tests/support/movingunits.h"
#include "application/headlessgame.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
void BM_SampleHourlyTickWithUnitsMoving(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, false);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  constexpr int32_t PATH_LENGTH = 64;
  const std::vector<CUnit*> units = SendUnitsToAndFro("WMA", 50, 25, PATH_LENGTH);
  if (units.empty())
  {
    state.SkipWithError("no country to move units");
    return;
  }
  for (auto _ : state)
  {
    const std::vector<int32_t> checksums(gameState.GetChecksums().begin(), gameState.GetChecksums().end());
    gameState.HourlyTick(checksums);
    // A unit at the end of its way turns round, as a new order would send it.
    for (CUnit* unit : units)
      if (unit->GetPath().empty() && unit->GetPreviousLocation() != nullptr)
      {
        std::vector<int32_t> path;
        for (int32_t step = 0; step < PATH_LENGTH; ++step)
          path.push_back(step % 2 == 0 ? unit->GetPreviousLocation()->GetId() : unit->GetLocation()->GetId());
        unit->SetPath(path, true);
      }
  }
  state.counters["units"] = static_cast<double>(units.size());
}
BENCHMARK(BM_SampleHourlyTickWithUnitsMoving)->Unit(benchmark::kMicrosecond);
} // namespace
