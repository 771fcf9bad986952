// The country passes of one game day: every country's preparation (after its knowledge refresh) and then its
// daily update (after its pacts), as the game state runs them, on the sample world (argument 0) and on the
// large generated world (argument 1). Goal: under 16 ms a day on one core.
// The economic passes of one day: the regions' free workers, the market's morning, every province's raw-goods
// workers and production, the regions' service and factory workers, each factory's morning, trade and accounts.
// Goal: under 4 ms on the large world for the factories' passes, far under 1 ms on the sample world.
// The production slider's day: every country with land pays a queue of ten items, half of them placed in its
// first province. Goal: under 2 ms a day on the large world.
// The daily delivery of 500 supply convoys on the large world: each country's ports joined in turn to its
// capital's port, every end port wanting supplies and fuel, the used capacities reset each day as the countries'
// days reset them. Goal: under 3 ms a day.
// The plans' force tables: on the large world every country at war with the next one, with one theatre whose
// operations area is the land it controls and three armies below it, each army with an AI agent; one day
// refreshes the theatre's and the armies' tables. Goal: under 3 ms a day.
// The surrender level, desperation and possible liberations of every country of the large world at war. Goal:
// under 0.5 ms for all of them.
// The daily trade's partner orders on the large world: the relations read once, then every country in turn
// collects its organisations and orders the whole country list as its partners from them, once for both of the
// day's trade passes. Goal: under 3 ms a day.
// The units' supply of a day on the large world: each unit's draw of supplies and fuel and its hourly checks
// once. Goal: under 16 ms, set from the first run.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "country/knowledgeday.h"
#include "country/provincewalk.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "economy/distributionsetting.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economyfactors.h"
#include "economy/economygoods.h"
#include "economy/provinceeconomy.h"
#include "economy/worldmarket.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/province.h"
#include "ai/aiunit.h"
#include "state/currentgamestate.h"
#include "state/dayworkers.h"
#include "state/idcounters.h"
#include "state/tradepartners.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
void BM_CountryDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  // The day after the start, so the first day's one-off set-up (the sliders' shares) is not timed.
  game->AdvanceDays(1);
  int32_t countries = 0;
  std::vector<int32_t> holders;
  for (auto _ : state)
  {
    countries = 0;
    // As the game's day: one table of the provinces' holders serves every country's border walk, and one of the
    // day's partners every country's walk over the others.
    CCountry::ListSettledHolders(gameState, holders);
    {
      const CKnowledgeDayPartners partners(gameState);
      for (CCountry* country : gameState.GetCountries())
      {
        country->RefreshKnowledge(holders);
        country->PrepareDay();
        ++countries;
      }
    }
    for (CCountry* country : gameState.GetCountries())
    {
      country->RefreshPactsAndStrategy();
      country->DailyUpdate();
    }
  }
  state.counters["countries"] = countries;
  state.counters["per_country"] =
      benchmark::Counter(countries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CountryDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Each land province the country controls, as the game state's day walks them.
template <typename Step> void ForEachLandProvince(CCurrentGameState& gameState, const CCountry& country, Step step)
{
  ForEachListedLandProvince(gameState, country.GetControlledIds(), [](const CProvince&) {},
                            [&step](CProvince& province) { step(province.GetProvinceEconomy()); });
}

// The pools, the market's morning and the workforce passes of one day: the game state's own.
void RunWorkforcePasses(CCurrentGameState& gameState) { ShareOutTheDaysWorkers(gameState); }

// Every country's land provinces, with the country's index.
template <typename Step> void ForEachCountryByIndex(CCurrentGameState& gameState, Step step)
{
  const std::vector<CCountry*>& countries = gameState.GetCountries();
  for (size_t index = 0; index < countries.size(); ++index)
    ForEachLandProvince(gameState, *countries[index],
                        [&step, index](CProvinceEconomy& economy) { step(economy, static_cast<int32_t>(index)); });
}

// Every country's land provinces along a cursor over the countries, its demand booked after each country.
template <typename Step> void ForEachCountryAlong(CCurrentGameState& gameState, CTradeCursor& cursor, Step step)
{
  for (CCountry* country : gameState.GetCountries())
  {
    cursor.Reset(gameState.GetCountries());
    ForEachLandProvince(gameState, *country, [&step, &cursor](CProvinceEconomy& economy) { step(economy, cursor); });
    CWorldMarket::GetInstance()->Settle(cursor);
  }
}

// The population's two purchases: at home for every country, then from the country's partners.
void RunDemandPasses(CCurrentGameState& gameState, CTradeCursor& cursor)
{
  ForEachCountryByIndex(gameState, [](CProvinceEconomy& economy, int32_t index) { economy.BuyDemands(index); });
  ForEachCountryAlong(gameState, cursor, [](CProvinceEconomy& economy, CTradeCursor& along) { economy.SettleDemands(along); });
}

void BM_EconomyDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  int32_t factories = 0;
  for (CProvince* province : gameState.GetProvinces())
    if (province != nullptr && province->GetProvinceEconomy().GetEconomyBuilding() != nullptr)
      ++factories;
  const std::vector<CCountry*>& countries = gameState.GetCountries();
  const int32_t goodsCount = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplateCount();
  CWorldMarket& market = *CWorldMarket::GetInstance();
  CTradeCursor cursor;
  std::vector<CFixedPoint> sold(static_cast<size_t>(goodsCount));
  for (auto _ : state)
  {
    RunWorkforcePasses(gameState);
    ForEachCountryByIndex(gameState, [](CProvinceEconomy& economy, int32_t index) { economy.BeginDay(index); });
    ForEachCountryAlong(gameState, cursor, [](CProvinceEconomy& economy, CTradeCursor& along) { economy.FirstTradePass(along); });
    for (size_t index = 0; index < countries.size(); ++index)
    {
      for (int32_t g = 0; g < goodsCount; ++g)
      {
        const SMarketFigures figures = market.GetMarketFigures(static_cast<int32_t>(index), g);
        sold[static_cast<size_t>(g)] = std::max(CFixedPoint(), figures.plusFirst + figures.plusSecond - figures.minus);
      }
      ForEachLandProvince(gameState, *countries[index], [&sold](CProvinceEconomy& economy) { economy.ApplyGoodsBalance(sold); });
    }
  }
  state.counters["factories"] = factories;
}
BENCHMARK(BM_EconomyDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The workers and the population's purchases alone: the pools, the raw goods, the service and factory workers,
// and both purchases. Goal: under 8 ms on the large world.
void BM_WorkforceAndDemandsDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  CTradeCursor cursor;
  for (auto _ : state)
  {
    RunWorkforcePasses(gameState);
    RunDemandPasses(gameState, cursor);
  }
  state.counters["countries"] = static_cast<double>(gameState.GetCountries().size());
}
BENCHMARK(BM_WorkforceAndDemandsDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ProductionSpendDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  const CBuilding* type = CBuildingDataBase::GetInstance()->GetBuilding(CString("infrastructure"));
  for (CCountry* country : gameState.GetCountries())
  {
    if (country->GetNumberOfOwnedProvinces() == 0)
      continue;
    CProvince* first = gameState.GetProvince(country->GetOwnedProvinces().GetHeadData());
    for (int32_t i = 0; i < 10; ++i)
    {
      auto* item = new CBuildingConstruction();
      item->SetBuilding(type);
      item->SetSize(1000);
      country->AddConstruction(item);
      item->CalcCost();
      // Never done within the run: every day pays the same queue.
      item->SetDuration(CFixedPoint(100000));
      if (i % 2 == 0 && first != nullptr && first->GetController() == country->GetCountryTag())
        item->SetProvince(first);
    }
  }
  for (auto _ : state)
    for (CCountry* country : gameState.GetCountries())
      country->GetSlider(CDistributionSetting::PRODUCTION).Spend(CFixedPoint64(), false);
  int32_t items = 0;
  for (const CCountry* country : gameState.GetCountries())
    items += country->GetConstructions().GetSize();
  state.counters["items"] = items;
}
BENCHMARK(BM_ProductionSpendDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr int32_t DELIVERING_CONVOYS = 500;

void BM_ConvoyDelivery(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  std::vector<CConvoy*> convoys;
  // Country by country, a convoy from the capital's port to each other usable port, until there are enough.
  for (int32_t round = 0; round < 8 && static_cast<int32_t>(convoys.size()) < DELIVERING_CONVOYS; ++round)
    for (CCountry* country : gameState.GetCountries())
    {
      CProvince* capital = country->GetActingCapitalLocation();
      if (capital == nullptr || !capital->HasUsablePort() || static_cast<int32_t>(convoys.size()) >= DELIVERING_CONVOYS)
        continue;
      int32_t seen = 0;
      for (const int32_t id : country->GetControlledProvinces())
      {
        CProvince* end = gameState.GetProvince(id);
        if (end == nullptr || end == capital || !end->HasUsablePort() || seen++ != round)
          continue;
        country->CreateConvoy(static_cast<int32_t>(NewConvoyId().GetNumber()), *capital, *end, true);
        CConvoy& convoy = *country->GetConvoyList().back();
        convoy.SetTransports(1);
        end->SetSupplierProvince(end->GetId());
        end->SetDailyDemands(CFixedPoint(1), CFixedPoint(1));
        if (!convoy.HasNoRoute())
          convoys.push_back(&convoy);
        break;
      }
    }
  for (auto _ : state)
  {
    // Full stocks at home and empty ports at the end, so that every day moves goods.
    for (CCountry* country : gameState.GetCountries())
    {
      for (COwnerArea* area : country->GetOwnerAreas())
        area->SetUsedConvoyEfficiency(country->GetCountryTag().GetIndex(), CFixedPoint());
      if (CProvince* capital = country->GetActingCapitalLocation())
        for (const int32_t goods : {GOODS_SUPPLIES, GOODS_FUEL})
          capital->GetPool().Set(goods, CFixedPoint(1000));
    }
    for (CConvoy* convoy : convoys)
    {
      CProvince* end = gameState.GetProvince(convoy->GetEndProvince());
      end->GetPool().Clear();
      convoy->DeliverDaily();
    }
  }
  int32_t delivering = 0;
  for (const CConvoy* convoy : convoys)
    delivering += convoy->GetDaily().Get(GOODS_SUPPLIES) > CFixedPoint() ? 1 : 0;
  state.counters["convoys"] = static_cast<double>(convoys.size());
  state.counters["delivering"] = delivering;
}
BENCHMARK(BM_ConvoyDelivery)->Unit(benchmark::kMillisecond);

void BM_PlanForcesDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  const std::vector<CCountry*>& countries = gameState.GetCountries();
  for (size_t i = 1; i + 1 < countries.size(); ++i)
    StartWar(countries[i]->GetCountryTag(), countries[i + 1]->GetCountryTag());
  std::vector<CUnit*> planned;
  std::vector<std::unique_ptr<CAIUnit>> agents;
  for (CCountry* country : countries)
  {
    CProvince* capital = gameState.GetProvince(country->GetCapitalId());
    if (country->GetNumberOfOwnedProvinces() == 0 || capital == nullptr)
      continue;
    auto* theatre = new CArmy(country->GetCountryTag(), CUnit::KIND_THEATRE);
    theatre->RegisterId(NewUnitId());
    theatre->SetLocation(capital);
    country->AddUnit(theatre);
    std::vector<int32_t> area;
    for (const int32_t id : country->GetControlledProvinces())
      if (gameState.GetProvince(id)->GetTemplate()->IsLand())
        area.push_back(id);
    theatre->GetPlan().SetOpsAreaFromIds(area);
    planned.push_back(theatre);
    for (int32_t k = 0; k < 3; ++k)
    {
      auto* army = new CArmy(country->GetCountryTag(), CUnit::KIND_ARMY);
      army->RegisterId(NewUnitId());
      army->SetLocation(capital);
      country->AddUnit(army);
      army->SetParent(theatre);
      agents.push_back(std::make_unique<CAIUnit>(country->GetCountryTag()));
      army->SetAIUnit(agents.back().get());
      planned.push_back(army);
    }
  }
  for (auto _ : state)
    for (CUnit* unit : planned)
      unit->RefreshForceTables();
  state.counters["units"] = static_cast<double>(planned.size());
  // The units outlive the agents the bench owns.
  for (CUnit* unit : planned)
    unit->SetAIUnit(nullptr);
}
BENCHMARK(BM_PlanForcesDay)->Unit(benchmark::kMillisecond);

// What the daily surrender check and the AI's war scripts ask of every country on the large world, each at war
// with the next: the surrender level, the desperation and the countries it may free.
void BM_SurrenderQueries(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  std::vector<CCountry*> countries;
  for (CCountry* country : gameState.GetCountries())
    if (country->GetCountryTag().IsValid() && !country->GetOwnedProvinces().IsEmpty())
      countries.push_back(country);
  for (size_t i = 0; i + 1 < countries.size(); i += 2)
    StartWar(countries[i]->GetCountryTag(), countries[i + 1]->GetCountryTag());
  int64_t sum = 0;
  for (auto _ : state)
    for (CCountry* country : countries)
    {
      sum += country->GetSurrenderLevel().GetRaw() + country->CalcDesperation().GetRaw();
      sum += country->GetPossibleLiberations().GetSize();
    }
  benchmark::DoNotOptimize(sum);
  state.counters["countries"] = static_cast<double>(countries.size());
}
BENCHMARK(BM_SurrenderQueries)->Unit(benchmark::kMicrosecond);
void BM_TradePartnerOrderDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  const CCurrentGameState& gameState = game->GetGameState();
  // The memberships and relations as a game's first day leaves them.
  game->AdvanceDays(1);
  std::vector<CCountry*> partners = gameState.GetCountries();
  int64_t sum = 0;
  CTradeRelations relations;
  for (auto _ : state)
  {
    relations.Read(gameState.GetCountries());
    for (const CCountry* country : gameState.GetCountries())
    {
      const std::vector<uint32_t> organisations = gameState.CollectOrganisationsOf(*country);
      // As the day does: from the country list.
      partners = gameState.GetCountries();
      OrderTradePartners(gameState, relations, partners, *country, organisations);
      sum += partners.front()->GetCountryTag().GetIndex();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["countries"] = static_cast<double>(gameState.GetCountries().size());
}
BENCHMARK(BM_TradePartnerOrderDay)->Unit(benchmark::kMillisecond);

// The units' supply of a day on the large world: every unit of every country, in country order, draws its
// supplies and fuel, then takes the hour's second pass once.
void BM_UnitSupplyDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  game->AdvanceDays(1);
  std::vector<CUnit*> units;
  for (CCountry* country : gameState.GetCountries())
    for (CUnit* unit : country->GetUnits())
      units.push_back(unit);
  for (auto _ : state)
  {
    for (CUnit* unit : units)
      unit->ConsumeSupplies();
    for (CUnit* unit : units)
      unit->HourlyChecks();
  }
  state.counters["units"] = static_cast<double>(units.size());
}
BENCHMARK(BM_UnitSupplyDay)->Unit(benchmark::kMillisecond);
} // namespace
