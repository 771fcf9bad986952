// The day's economy figures of every country on the sample world (argument 0) and the large generated world
// (argument 1): each goods kind's income, expense, need and balance, the sectors' rates in the gross product and
// its income, the slider spending, and for every controlled land province its manpower made afresh, its manpower
// yield, the production of the goods 0 to 6, its upkeep, its infrastructure from buildings and its economic
// value. Goal: under 5 ms a day on the large world.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace
{
void BM_DailyFigures(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, state.range(0) != 0);
  state.SetLabel(state.range(0) == 0 ? "sample world" : "large world");
  CCurrentGameState& gameState = game->GetGameState();
  // A day played, so that the pools hold a day's bookings.
  if (!game->AdvanceDays(1))
    state.SkipWithError("the game stopped");
  int64_t provinces = 0;
  for (auto _ : state)
  {
    provinces = 0;
    for (CCountry* country : gameState.GetCountries())
    {
      for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
      {
        const EGoods kind = static_cast<EGoods>(goods);
        benchmark::DoNotOptimize(country->GetDailyIncome(kind));
        benchmark::DoNotOptimize(country->GetDailyExpense(kind));
        benchmark::DoNotOptimize(country->GetDailyNeed(kind));
        benchmark::DoNotOptimize(country->GetDailyBalance(kind));
      }
      benchmark::DoNotOptimize(country->GetFactoryRateInGDP());
      benchmark::DoNotOptimize(country->GetServicesRateInGDP());
      benchmark::DoNotOptimize(country->GetConsumerRateInGDP());
      benchmark::DoNotOptimize(country->GetGDPIncome());
      benchmark::DoNotOptimize(country->GetSliderExpenses());
      for (const int32_t id : country->GetControlledProvinces())
      {
        CProvince* province = gameState.GetProvince(id);
        if (province == nullptr || province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand())
          continue;
        ++provinces;
        province->UpdateManpower();
        benchmark::DoNotOptimize(province->GetManpowerYield());
        for (int32_t goods = 0; goods <= GOODS_RARE_MATERIALS; ++goods)
          benchmark::DoNotOptimize(province->GetProduction(goods));
        benchmark::DoNotOptimize(province->CalcUpkeep());
        benchmark::DoNotOptimize(province->GetInfrastructureFromBuildings());
        benchmark::DoNotOptimize(province->GetEconomicValue());
      }
    }
  }
  state.counters["countries"] = gameState.GetCountryCount();
  state.counters["land provinces"] = static_cast<double>(provinces);
}
BENCHMARK(BM_DailyFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
