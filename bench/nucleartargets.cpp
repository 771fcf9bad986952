// The nuclear AI's look over the map when it picks targets: every province's target value and the assessment of a
// strike on it, on the sample world (argument 0) and on the large generated world (argument 1). Goal on the large
// world: under 20 ms for the whole map.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "province/nuclearimpact.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace
{
void BM_NuclearTargetAssessment(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  const CFixedPoint strength(20);
  int64_t total = 0;
  // As the AI's look over the map walks: the lines of the provinces ahead asked for in stages.
  constexpr size_t FAR = 18;
  constexpr size_t MIDDLE = 11;
  constexpr size_t NEAR = 5;
  const std::vector<CProvince*>& provinces = gameState.GetProvinces();
  const size_t count = provinces.size();
  for (auto _ : state)
    for (size_t index = 0; index < count; ++index)
    {
      if (index + FAR < count && provinces[index + FAR] != nullptr)
        AskForNuclearTarget(*provinces[index + FAR]);
      if (index + MIDDLE < count && provinces[index + MIDDLE] != nullptr)
        AskForNuclearTargetParts(*provinces[index + MIDDLE]);
      if (index + NEAR < count && provinces[index + NEAR] != nullptr)
        AskForNuclearTargetRecords(*provinces[index + NEAR]);
      CProvince* province = provinces[index];
      if (province != nullptr && province->GetId() != 0)
      {
        SNuclearImpact report;
        NuclearImpact(*province, report, strength, true);
        total += GetNuclearTargetValue(*province) + report.generalDamage.GetRaw();
      }
    }
  benchmark::DoNotOptimize(total);
  state.counters["provinces"] = static_cast<double>(gameState.GetProvinces().size());
}
BENCHMARK(BM_NuclearTargetAssessment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
