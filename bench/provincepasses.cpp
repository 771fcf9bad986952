// The provinces' two daily passes (every province's first, then every province's second) and the recomputation
// of every province's supply level and distance, on the sample world (argument 0) and on the large generated
// world (argument 1). Goals on the large world: under 10 ms for the day's two passes, under 8 ms for the supply
// distances, which run in the hour after any change of a supplier, under 20 ms for the editing modes' national
// waters pass over every sea province (it runs once, at the start of an edited scenario), under 25 ms for the
// daily recompute of every country's knowledge of every province and under 1 ms for an hour's update of 50 of
// them.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "province/provinceedit.h"
#include "province/revoltrisk.h"
#include "state/currentgamestate.h"
#include "state/provinceknowledge.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
void BM_ProvinceDailyPasses(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  int32_t provinces = 0;
  for (auto _ : state)
  {
    provinces = 0;
    {
      // As the game state's day runs the first pass.
      const CGarrisonMemo garrisons;
      for (CProvince* province : gameState.GetProvinces())
        if (province != nullptr)
        {
          province->DailyUpdate();
          ++provinces;
        }
    }
    for (CProvince* province : gameState.GetProvinces())
      if (province != nullptr)
        province->CheckEncirclement();
  }
  state.counters["provinces"] = provinces;
}
BENCHMARK(BM_ProvinceDailyPasses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ProvinceKnowledgeRecompute(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  for (auto _ : state)
    RecomputeProvinceKnowledge(gameState);
  state.counters["provinces"] = static_cast<double>(gameState.GetProvinces().size());
  state.counters["countries"] = gameState.GetCountryCount();
}
BENCHMARK(BM_ProvinceKnowledgeRecompute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 50 provinces spread over the map, the land ones with units first, as the units' moves queue them.
void BM_ProvinceKnowledgeHourlyUpdate(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  CList<int32_t> ids;
  for (const CProvince* province : gameState.GetProvinces())
    if (province != nullptr && province->GetId() != 0 && !province->GetUnits().IsEmpty() && ids.GetSize() < 50)
      ids.Append(province->GetId());
  const size_t step = std::max<size_t>(gameState.GetProvinces().size() / 50, 1);
  for (size_t id = 1; id < gameState.GetProvinces().size() && ids.GetSize() < 50; id += step)
    if (gameState.GetProvince(static_cast<int32_t>(id)) != nullptr)
      ids.Append(static_cast<int32_t>(id));
  for (auto _ : state)
    UpdateProvinceKnowledge(gameState, ids);
  state.counters["provinces"] = ids.GetSize();
}
BENCHMARK(BM_ProvinceKnowledgeHourlyUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UpdateSupplyDistances(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  for (auto _ : state)
    gameState.UpdateSupplyDistances();
  state.counters["provinces"] = static_cast<double>(gameState.GetProvinces().size());
}
BENCHMARK(BM_UpdateSupplyDistances)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NationalWatersPass(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  std::vector<CProvince*> seas;
  for (CProvince* province : gameState.GetProvinces())
    if (province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand())
      seas.push_back(province);
  for (auto _ : state)
    for (CProvince* sea : seas)
      ProvinceEdit::UpdateNationalWaters(*sea);
  state.counters["seas"] = static_cast<double>(seas.size());
}
BENCHMARK(BM_NationalWatersPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
