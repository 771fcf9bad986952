// The map tooltip of every province of the large generated world in one map mode (the argument), as the in-game
// screen builds it for the province under the pointer each frame. Goal: under 0.5 ms per tooltip (the counter
// "per_tooltip", in seconds); map mode 23 walks every country's units, under 20 ms.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "province/provincetooltip.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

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
BENCHMARK(BM_ProvinceTooltip)->Arg(0)->Arg(4)->Arg(6)->Arg(11)->Arg(23)->Unit(benchmark::kMillisecond);

// The tooltip of every province of the largest country with one of its standing armies selected, which searches
// the army's path to each and estimates its arrival there (same goal per tooltip).
void BM_ArmyMoveTooltip(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  // Of the country with the most land, which its path reaches the furthest through.
  const CCountry* largest = nullptr;
  for (const CCountry* country : gameState.GetCountries())
    if (country != nullptr && country->GetCountryTag().IsReal() &&
        (largest == nullptr || country->GetNumberOfOwnedProvinces() > largest->GetNumberOfOwnedProvinces()))
      largest = country;
  const CUnit* army = nullptr;
  for (const CUnit* unit : largest != nullptr ? largest->GetUnits() : CList<CUnit*>())
    if (army == nullptr && unit->IsArmy() && unit->CanMove() && unit->GetPath().empty() &&
        unit->GetMovementSpeed() > CFixedPoint())
      army = unit;
  if (army == nullptr)
  {
    state.SkipWithError("no standing army");
    return;
  }
  SProvinceTooltipContext context;
  context.selection.push_back(army);
  int64_t characters = 0;
  int64_t built = 0;
  int64_t estimated = 0;
  for (auto _ : state)
    for (const int32_t id : largest->GetOwnedProvinces())
      if (const CProvince* province = gameState.GetProvince(id))
      {
        const SToolTipText tip = GetProvinceTooltip(*province, province, 0, context);
        characters += tip.title.GetLength();
        estimated += tip.title.Find("\n# ") < 0 ? 1 : 0;
        ++built;
      }
  benchmark::DoNotOptimize(characters);
  state.counters["per_tooltip"] =
      benchmark::Counter(static_cast<double>(built), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["estimated"] = static_cast<double>(estimated) / static_cast<double>(std::max<int64_t>(built, 1));
}
BENCHMARK(BM_ArmyMoveTooltip)->Unit(benchmark::kMillisecond);
} // namespace
