// The map tooltip of every province of the large generated world in one map mode (the argument), as the in-game
// screen builds it for the province under the pointer each frame. Goal: under 0.5 ms per tooltip (the counter
// "per_tooltip", in seconds).
#include "benchgame.h"

#include "application/headlessgame.h"
#include "province/province.h"
#include "province/provincetooltip.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_ProvinceTooltip(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  const int32_t mode = static_cast<int32_t>(state.range(0));
  int64_t characters = 0;
  int64_t built = 0;
  for (auto _ : state)
    for (CProvince* province : gameState.GetProvinces())
      if (province != nullptr && province->GetId() != 0)
      {
        const SToolTipText tip = GetProvinceTooltip(*province, province, mode);
        characters += tip.title.GetLength() + tip.text.GetLength();
        ++built;
      }
  benchmark::DoNotOptimize(characters);
  // Seconds of CPU per tooltip.
  state.counters["per_tooltip"] =
      benchmark::Counter(static_cast<double>(built), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProvinceTooltip)->Arg(0)->Arg(4)->Arg(6)->Arg(11)->Unit(benchmark::kMillisecond);
} // namespace
