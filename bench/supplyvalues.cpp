// The attrition of every land regiment where it stands, on the sample world (argument 0) and on the large
// generated world (argument 1): what a day's attrition step asks of the provinces. Goal on the large world: under
// 4 ms for the day. The armies are gathered before the timing: the day reaches them through the units' daily
// pass, which walks every unit for all its steps, so that walk is not the attrition's cost. As the day's step,
// an army in land free of attrition for its owner has its regiments passed by unread.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
void BM_AttritionOfEveryLandRegiment(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  std::vector<const CUnit*> armies;
  size_t regiments = 0;
  for (const CCountry* country : gameState.GetCountries())
    if (country != nullptr)
      for (const CUnit* unit : country->GetUnits())
        if (unit->IsArmy() && unit->GetLocation() != nullptr)
        {
          armies.push_back(unit);
          for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            regiments += subUnit->IsRegiment() ? 1 : 0;
        }
  for (auto _ : state)
  {
    CFixedPoint sum;
    for (const CUnit* army : armies)
    {
      const CProvince& province = *army->GetLocation();
      if (IsFreeOfAttrition(province, army->GetOwner()))
        continue;
      for (const std::unique_ptr<CSubUnit>& subUnit : army->GetSubUnits())
        sum += GetAttrition(province, *subUnit);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["regiments"] = static_cast<double>(regiments);
  state.counters["armies"] = static_cast<double>(armies.size());
}
BENCHMARK(BM_AttritionOfEveryLandRegiment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
