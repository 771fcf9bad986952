/*
 * Checks a province's economy from construction and saving through to its daily work on a sample
 * map whose land belongs to one country. The first fixture supplies goods, building templates and
 * factory scripts; the second adds modifier definitions, so that infrastructure can be set per
 * province. In the daily tests, workers come out of a pool shared by a region, production is
 * booked as supply on the world market, and the population buys from there. Market, demands, goods
 * and defines are shared instances, so what one step books is seen by the next, and several
 * expected numbers rest on truncation.
 */
#include "economy/provinceeconomy.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/economyfactors.h"
#include "economy/populationdemands.h"
#include "economy/worldmarket.h"
#include "history/historydatabase.h"
#include "lua/luainterface.h"
#include "map/region.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/economy/economystate.h"
#include "support/golden.h"
#include "support/goods.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Builds a value from thousandths, so an expected result such as 2.499 can be stated exactly, as
// Raw(2499).
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// The sample map, AAA owning and controlling the land; the goods coal and iron (raw), steel (industry), services,
// textiles (cost 1.000) and the pool goods shells (cost 1.000); a
// mill of max level 2 making steel from coal, and a silo.
class ProvinceEconomyTest : public EconomyStateTest
{
protected:
  void SetUp() override
  {
    // A fatal failure inside a called function ends only that function. This wrapper makes it end
    // this SetUp too, which would otherwise go on with a half-built state.
    ASSERT_NO_FATAL_FAILURE(EconomyStateTest::SetUp());
    LoadGoods("raw = { coal = { base_production = 2 infra_production = 0.5 base_pop = 400 infra_pop = 100 }\n"
              "  iron = { base_production = 2 infra_production = 0.5 base_pop = 400 infra_pop = 100 } }\n"
              "industry = { steel = { } }\nservices = { services = { base_pop = 100 } }\n"
              "consumer_goods = { textiles = { cost = 1 } }\nmilitary_supplies = { shells = { cost = 1 pool_resource = supplies } }\n");
    // The mill names coal and steel, so the goods are loaded before the templates.
    LoadTemplates(
        "mill = { type = economy_building max_level = 2 cost = 1 workforce = 10 input_goods = { coal = 1 }\n"
        "  output_goods = { steel = 2 } }\n"
        "silo = { type = special_building ammo_store = 5 }\n");
    CCountryDataBase::GetInstance()->AddCountry("AAA");
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().SetProvinces(*LoadSampleMap());
    // Provinces 1 to 9 get an owner; province 11 is left without one and serves as the sea
    // province in the factor test.
    for (int32_t id = 1; id <= 9; ++id)
    {
      State().GetProvince(id)->SetOwner(Owner());
      State().GetProvince(id)->SetController(Owner());
    }
    // Factory scripts that every level makes 10 and costs 2.
    Put("script/autoexec.lua", "function GetFactoryCapacity(n) return 10 * n end\n"
                               "function GetFactoryPrice(n) return 2 * n end\n");
    // The mill's capacity and price come from these two functions: at level 2 they give 20 and 4,
    // at level 1 they give 10 and 2.
    SetLuaAIStartScript(GetAutoexecScriptPath);
  }

  static CCountryTag Owner() { return CCountryDataBase::GetInstance()->GetCountryByTag("AAA"); }
  static int32_t Goods(const char* key) { return CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate(key)->GetIndex(); }
  static void AddOwnerModifier(const char* key, int32_t raw)
  {
    // A modifier value is a share on top of 1, so raw 200 turns a factor of 1.000 into 1.200.
    Owner().GetCountry()->GetGlobalModifier().GetFlexibleModifier().AddValue(CString(key), Raw(raw));
  }
  // Gives the members without an enclosing block, which is the form ReadFile takes back in the
  // round trip.
  static std::string Written(const CProvinceEconomy& economy, bool binary = false)
  {
    MemoryWriter out(binary);
    economy.WriteMembers(out.Writer());
    return out.Bytes();
  }
};

TEST_F(ProvinceEconomyTest, ANewEconomyWritesItsFourKeysAndNothingElse)
{
  const CProvinceEconomy economy(3);
  // The development index is taken from the define, so a change to the sample's value does not
  // break the test. The -1 of old_rgo_workers stands for a province whose raw-goods workers were
  // never handed out; 0 is a real result, as for a province without a deposit.
  EXPECT_EQ(WrittenMembers(economy),
            "development_index=;{;value=" + std::string(GetDefine(DEFINE_ECONOMY_DEFAULT_DI_VALUE).ToScriptText().GetCharPtr()) +
                ";};province=3;free_workers=0;old_rgo_workers=-1;");
}

TEST_F(ProvinceEconomyTest, AnEconomyWithAFactoryASiloAndResourcesRoundTrips)
{
  CProvinceEconomy economy(3);
  economy.ConstructBuilding(Template("mill"));
  economy.SetBuildingLevel(CFixedPoint(2));
  economy.GetEconomyBuilding()->SetWorkforce(40);
  economy.ConstructSpecialBuilding(Template("silo"));
  // Two deposits are set on purpose: one shows that more than one entry makes no production, the
  // other that only the first is saved.
  economy.SetResource(CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate("coal"), Raw(2500));
  economy.SetResource(CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate("iron"), Raw(1000));
  EXPECT_EQ(economy.GetResourceProduction(), CFixedPoint()) << "two entries produce nothing";
  ExpectGolden("economy/provinceeconomy.txt", Written(economy));
  EXPECT_EQ(economy.GetEconomyBuilding()->GetCapacity(), CFixedPoint(20));
  EXPECT_EQ(economy.GetEconomyBuilding()->GetPrice(), CFixedPoint(4));

  // Text and binary must both restore the economy. Comparing the members written again covers
  // every saved value at once; the checks after it cover what has to be linked up anew, such as
  // the templates and the building's province.
  for (const bool binary : {false, true})
  {
    CProvinceEconomy read(3);
    read.ReadFile(*MakeReader(Written(economy, binary), binary));
    EXPECT_EQ(WrittenMembers(read), WrittenMembers(economy)) << (binary ? "binary" : "text");
    ASSERT_NE(read.GetEconomyBuilding(), nullptr);
    EXPECT_EQ(read.GetEconomyBuilding()->GetTemplate(), Template("mill"));
    EXPECT_EQ(read.GetEconomyBuilding()->GetProvince(), 3);
    ASSERT_NE(read.GetSpecialBuilding(), nullptr);
    EXPECT_EQ(read.GetSpecialBuilding()->GetTemplate(), Template("silo"));
    ASSERT_EQ(read.GetResources().size(), 1u) << "only the first entry is written";
    EXPECT_EQ(read.GetResources().front()->GetAmount(), Raw(2500));
    EXPECT_EQ(read.GetResourceProduction(), CFixedPoint()) << "no workers on it yet";
  }

  CProvinceEconomy twice(3);
  // Reading accepts more than writing produces: two deposits are kept here although a saved
  // economy holds one. The second buildings block must leave 7 workers, neither the 5 of the first
  // nor a sum of 12.
  twice.ReadFile(*MakeReader("buildings = { index = 1 workforce = 5 } buildings = { index = 1 workforce = 7 }\n"
                             "coal = 1 iron = 2 copper = 3\n"));
  ASSERT_NE(twice.GetEconomyBuilding(), nullptr);
  EXPECT_EQ(twice.GetEconomyBuilding()->GetWorkforce(), 7) << "the second block replaces the first";
  EXPECT_EQ(twice.GetResources().size(), 2u) << "both goods kept, the unknown key skipped";
}

TEST_F(ProvinceEconomyTest, BuildingsAreMadeOnceAndTheirLevelStaysWithinZeroAndTheMax)
{
  CProvinceEconomy& economy = State().GetProvince(3)->GetProvinceEconomy();
  // Calls on a province without a factory must be harmless, since the level and the result are
  // then simply 0.
  economy.ReduceBuildingLevel(CFixedPoint(1));
  EXPECT_EQ(economy.GetBuildingLevel(), CFixedPoint()) << "no building: nothing";
  EXPECT_EQ(economy.GetBuildingResult(), CFixedPoint());
  economy.ConstructBuilding(Template("mill"));
  CEconomyBuilding* mill = economy.GetEconomyBuilding();
  ASSERT_NE(mill, nullptr);
  EXPECT_EQ(mill->GetProvince(), 3);
  // The silo is offered while the mill stands; the pointer comparison proves that the same object
  // stays, not an equal new one.
  economy.ConstructBuilding(Template("silo"));
  EXPECT_EQ(economy.GetEconomyBuilding(), mill) << "the standing building stays";

  // The level goes from 0 to 1, then 1.000 + 1.500 is cut to the maximum of 2.000, then 2.000 -
  // 2.500 is raised to 0.
  economy.ExpandBuilding();
  EXPECT_EQ(economy.GetBuildingLevel(), CFixedPoint(1));
  EXPECT_EQ(mill->GetCapacity(), CFixedPoint(10));
  economy.RaiseBuildingLevel(Raw(1500));
  EXPECT_EQ(economy.GetBuildingLevel(), CFixedPoint(2)) << "not above the max level";
  economy.ReduceBuildingLevel(Raw(2500));
  EXPECT_EQ(economy.GetBuildingLevel(), CFixedPoint()) << "not below 0";
  // The 10 dates from ExpandBuilding at level 1. Neither the raise to level 2 nor the reduction to
  // 0 worked it out anew, so after those calls the capacity does not match the level.
  EXPECT_EQ(mill->GetCapacity(), CFixedPoint(10)) << "reducing leaves the capacity";

  mill->SetIncome(CFixedPoint(5));
  mill->SetLoss(CFixedPoint(2));
  EXPECT_EQ(economy.GetBuildingResult(), CFixedPoint(3));
}

TEST_F(ProvinceEconomyTest, FactorsTakeTheOwnersModifiersOnLandOnly)
{
  CProvinceEconomy& land = State().GetProvince(3)->GetProvinceEconomy();
  CProvinceEconomy& sea = State().GetProvince(11)->GetProvinceEconomy();
  const int32_t coal = Goods("coal");
  // These are the values without any modifier, 2.000 for production and 1.000 for the country; the
  // same questions are asked again once the modifiers are in place.
  EXPECT_EQ(land.GetGoodsProductionFactor(coal), CFixedPoint(2));
  EXPECT_EQ(land.GetGoodsCountryFactor(coal), CFixedPoint(1));
  AddOwnerModifier("province_raw_modifier", 200);
  AddOwnerModifier("province_coal_modifier", 100);
  AddOwnerModifier("country_coal_modifier", 500);
  // The numbers fit 1 + 1.200 x 1.100 = 2.320: the modifiers of the group and of the goods
  // multiply each other, and the plain 2.000 is 1 + 1.
  EXPECT_EQ(land.GetGoodsProductionFactor(coal), Raw(2320));
  // The coal key alone holds 0.500, yet the factor stays 1.000 because the group's country key has
  // no value.
  EXPECT_EQ(land.GetGoodsCountryFactor(coal), CFixedPoint(1)) << "only one of the two country modifiers";
  EXPECT_EQ(sea.GetGoodsProvinceFactor(coal), CFixedPoint(1));
  // Province 0 has no owner to ask, so the factor falls back to 1.000 as it does at sea.
  EXPECT_EQ(CProvinceEconomy(0).GetModifierFactor("province_coal_modifier"), CFixedPoint(1));
  EXPECT_EQ(land.GetGoodsProductionFactor(999), CFixedPoint(2)) << "the null goods has no modifiers";
}

TEST_F(ProvinceEconomyTest, TheDaysFactorsAnswerAsTheProvinceDoesForItsOwner)
{
  CProvinceEconomy& land = State().GetProvince(3)->GetProvinceEconomy();
  const int32_t owner = State().GetProvince(3)->GetOwner().GetIndex();
  AddOwnerModifier("province_raw_modifier", 200);
  AddOwnerModifier("province_coal_modifier", 100);
  AddOwnerModifier("country_coal_modifier", 500);
  AddOwnerModifier("services_workers_percent", 200);
  AddOwnerModifier("dvi_services_modifier", 400);
  // Created after the modifiers are added, because an answer once looked up is kept for the life
  // of this object.
  CEconomyFactors factors;
  ASSERT_TRUE(factors.HasCountry(owner));
  EXPECT_FALSE(factors.HasCountry(0)) << "the null tag owns nothing";
  EXPECT_EQ(factors.GetServicesGoods(), CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate("services"));
  // Index 0 and the out-of-range 999 are included so that both ways of asking agree on goods that
  // do not exist too.
  for (const int32_t goods : {Goods("coal"), Goods("services"), 0, 999})
  {
    EXPECT_EQ(factors.GetGoodsProductionFactor(owner, goods), land.GetGoodsProductionFactor(goods)) << goods;
    EXPECT_EQ(factors.GetGoodsCountryFactor(owner, goods), land.GetGoodsCountryFactor(goods)) << goods;
  }
  EXPECT_EQ(factors.GetServiceShareFactor(owner), Raw(1200));
  EXPECT_EQ(factors.GetDVIServicesFactor(owner), land.GetModifierFactor("dvi_services_modifier"));
  // The first look-up gave 1.200. With another 0.100 added, the same object must still say 1.200;
  // only factors made for a later day may show the change.
  AddOwnerModifier("services_workers_percent", 100);
  EXPECT_EQ(factors.GetServiceShareFactor(owner), Raw(1200)) << "looked up once: the day's passes change no modifier";
}

// The next day's factors take a country's answers over from the last day's only while the country's flexible
// values stay as they were: every change between two days must show as the province's own look-up gives it.
TEST_F(ProvinceEconomyTest, TheNextDaysFactorsFollowEveryChangeOfTheOwnersFlexibleValues)
{
  CProvinceEconomy& land = State().GetProvince(3)->GetProvinceEconomy();
  const int32_t owner = State().GetProvince(3)->GetOwner().GetIndex();
  const int32_t coal = Goods("coal");
  CModifier& global = Owner().GetCountry()->GetGlobalModifier();
  // The owner's total is rebuilt daily from its sources, as the country's day does.
  CModifier source;
  // Goes through the same three steps each time: open the rebuild, add the source, finish it. The
  // total may end with equal values, and the factors must be right whether or not they treat that
  // as a change.
  const auto rebuild = [&global, &source]
  {
    global.BeginRebuild();
    global.Add(source);
    global.FinishRebuild();
  };
  const auto add = [](CModifier& modifier, const char* key, int32_t raw)
  { modifier.GetFlexibleModifier().AddValue(CString(key), Raw(raw)); };
  // Each case is one way the country's values can differ, or stay equal, between two days; the
  // name is printed when it fails.
  struct SCase
  {
    const char* name;
    std::function<void()> change;
  };
  const SCase cases[] = {
      {"nothing changes", [] {}},
      {"the total rebuilt from the same source", rebuild},
      {"the goods' province key", [&] { add(global, "province_coal_modifier", 300); }},
      {"the group's province key", [&] { add(global, "province_raw_modifier", -100); }},
      {"the goods' country key", [&] { add(global, "country_coal_modifier", 250); }},
      {"the group's country key", [&] { add(global, "country_raw_modifier", 500); }},
      {"the services share", [&] { add(global, "services_workers_percent", 100); }},
      {"the services' development", [&] { add(global, "dvi_services_modifier", -200); }},
      {"the values cleared", [&] { global.GetFlexibleModifier().Clear(); }},
      {"the source changed and the total rebuilt", [&]
       {
         add(source, "province_coal_modifier", 700);
         rebuild();
       }},
  };
  for (const SCase& c : cases)
  {
    // Both modifiers are emptied and filled again, so the change made by one case cannot help or
    // hide the next.
    global.Clear();
    source.Clear();
    for (const char* key : {"province_raw_modifier", "province_coal_modifier", "country_coal_modifier",
                            "country_raw_modifier", "services_workers_percent", "dvi_services_modifier"})
      add(source, key, 100);
    rebuild();
    {
      // The first day lives in its own block and ends before the change. Each factor is asked
      // once, because an answer never looked up could not be carried over, and a stale one would
      // then go unnoticed.
      CEconomyFactors day;
      ASSERT_EQ(day.GetGoodsProductionFactor(owner, coal), land.GetGoodsProductionFactor(coal)) << c.name;
      day.GetGoodsCountryFactor(owner, coal);
      day.GetServiceShareFactor(owner);
      day.GetDVIServicesFactor(owner);
    }
    c.change();
    CEconomyFactors next;
    // The expected values come from the province's direct look-up and not from fixed numbers, so
    // an answer wrongly kept from the first day shows as a difference.
    EXPECT_EQ(next.GetGoodsProductionFactor(owner, coal), land.GetGoodsProductionFactor(coal)) << c.name;
    EXPECT_EQ(next.GetGoodsCountryFactor(owner, coal), land.GetGoodsCountryFactor(coal)) << c.name;
    EXPECT_EQ(next.GetServiceShareFactor(owner), land.GetModifierFactor(CEconomyFactors::GetServiceShareKey()))
        << c.name;
    EXPECT_EQ(next.GetDVIServicesFactor(owner), land.GetModifierFactor(CEconomyFactors::GetDVIServicesKey()))
        << c.name;
  }
}

TEST_F(ProvinceEconomyTest, TheDevelopmentIndexJumpsToTheInfrastructureAndThenDrifts)
{
  CProvince& province = *State().GetProvince(3);
  CProvinceEconomy& economy = province.GetProvinceEconomy();
  const CFixedPoint infrastructure = province.GetEffectiveInfrastructure();
  // Marks the index as never set, which is what makes the next update jump instead of drift.
  economy.Reset();
  economy.UpdateDVI(CFixedPoint(), CFixedPoint(1));
  EXPECT_TRUE(economy.IsDVISet());
  EXPECT_EQ(economy.GetDVI(), infrastructure) << "never set: the infrastructure";

  // The sample's length, 180 x 7 = 1,260 days: 0.500 stays, the step truncated to nothing.
  economy.SetDVI(Raw(500));
  economy.UpdateDVI(CFixedPoint(), CFixedPoint(1));
  EXPECT_EQ(economy.GetDVI(), Raw(500));

  // The base part is a tenth of the infrastructure, cut to whole thousandths by the integer
  // division. It is all that remains when the first argument of UpdateDVI is 0.
  const CFixedPoint base = Raw(infrastructure.GetRaw() / 10);
  for (const char* days : {"1", "0"})
  {
    // The sample defines are copied and the new values appended. Lua runs a file from top to
    // bottom, so the later assignments win and all other defines stay as in the sample.
    std::ifstream sample(std::string(KESTREL_DATA_DIR) + "/common/defines.lua", std::ios::binary);
    Put("common/defines.lua", std::string(std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>()) +
                                  "\ndefines.economy.DVI_BASE_TIME = 1\ndefines.economy.DI_SCALE = 4\n"
                                  "defines.economy.DVI_UPDATE_DAYS = " + days + "\n");
    ASSERT_TRUE(LoadDefines());
    // Puts the index back to 0.200 for each length, away from the base, so that a move can be
    // seen.
    economy.SetDVI(Raw(200));
    economy.UpdateDVI(CFixedPoint(), CFixedPoint(1));
    // With 0 update days no value is expected; that case only has to get through a length of zero.
    if (std::string(days) == "1")
    {
      EXPECT_EQ(economy.GetDVI(), base) << "the whole way in one day";
      economy.UpdateDVI(CFixedPoint(1), CFixedPoint(1));
      EXPECT_EQ(economy.GetDVI(), base + infrastructure) << "the target adds the infrastructure";
    }
  }
  EXPECT_EQ(economy.GetRevoltFactor(), CFixedPoint(1));
  // The target by itself is the infrastructure alone; the tenth is added on top by UpdateDVI, as
  // the sum above shows.
  EXPECT_EQ(economy.GetDVITarget(CFixedPoint(1), CFixedPoint(1)), infrastructure);

  // Scaled by DI_SCALE 4: out multiplied, in divided, and set.
  CDevelopmentIndex& index = economy.GetDevelopmentIndex();
  // The scale of 4 is still in force from the defines loaded in the loop. Reset stores 0.200
  // without marking the index as set, while SetScaledValue(1) stores 1 / 4 = 0.250 and does mark
  // it.
  index.Reset(Raw(200));
  EXPECT_EQ(index.GetScaledValue(), Raw(800));
  EXPECT_FALSE(index.IsSet());
  index.SetScaledValue(CFixedPoint(1));
  EXPECT_EQ(index.GetValue(), Raw(250));
  EXPECT_TRUE(index.IsSet());
}

TEST_F(ProvinceEconomyTest, TheDaysValuesAndMarketOfferAreWhatTheProvinceMadeAndEarnedToday)
{
  CWorldMarket& market = *CWorldMarket::GetInstance();
  const int32_t coal = Goods("coal");
  const int32_t steel = Goods("steel");
  market.SetPrice(coal, CFixedPoint(1));
  market.SetPrice(steel, CFixedPoint(2));
  // The market keeps its figures by country, and the owner's index is the row the economy works
  // on.
  const int32_t row = Owner().GetIndex();
  CProvinceEconomy& economy = State().GetProvince(3)->GetProvinceEconomy();
  economy.SetProducedGoods(coal, CFixedPoint(3));
  economy.SetServicesProduced(Raw(1500));
  economy.SetConsumption(Raw(700));
  EXPECT_EQ(economy.GetMarketOffer(coal), CFixedPoint(3)) << "the raw goods, no factory";
  EXPECT_EQ(economy.GetServicesValue(), Raw(1500));
  EXPECT_EQ(economy.GetConsumptionValue(), Raw(700));

  // Level 1 makes 10 units: 10 coal in, 20 steel out with all 100 workers.
  economy.ConstructBuilding(Template("mill"));
  economy.SetBuildingLevel(CFixedPoint(1));
  CEconomyBuilding& mill = *economy.GetEconomyBuilding();
  mill.SetWorkforce(100);
  // The input is put in stock beforehand, so the mill can run in full although the trade pass
  // below gets no sellers to buy from.
  mill.SetInputStock(0, CFixedPoint(10));
  // Holds one position per goods, indexed by goods, as does the list of sold amounts further down.
  std::vector<int32_t> positions(static_cast<size_t>(market.GetGoodsCount()), 0);
  // The day is opened for the owner's row before the trade pass, which makes the steel that is
  // then on offer.
  economy.BeginDay(row);
  economy.FirstTradePass({}, positions);
  EXPECT_EQ(economy.GetMarketOffer(steel), CFixedPoint(20));
  EXPECT_EQ(economy.GetMarketOffer(coal), CFixedPoint(3));
  EXPECT_TRUE(economy.HasEconomyBuilding());

  std::vector<CFixedPoint> sold(static_cast<size_t>(market.GetGoodsCount()));
  sold[static_cast<size_t>(steel)] = CFixedPoint(20);
  // Production alone earns nothing in this test: the income is read after the sold amounts are
  // applied, here the whole 20 steel.
  economy.ApplyGoodsBalance(sold);
  EXPECT_EQ(economy.GetIncome(), CFixedPoint(30)) << "20 steel at 2 less 10 coal at 1";
  EXPECT_EQ(economy.GetProductionValue(), CFixedPoint(30));

  // A reset forgets the day with the buildings.
  economy.SetGoodsBought(coal, CFixedPoint(2));
  economy.SetPreviousServiceWorkers(40);
  EXPECT_EQ(economy.GetGoodsBought(coal), CFixedPoint(2));
  EXPECT_EQ(economy.GetGoodsBought(999), CFixedPoint()) << "outside the goods";
  economy.Reset();
  EXPECT_EQ(economy.GetGoodsBought(coal), CFixedPoint());
  EXPECT_EQ(economy.GetServicesValue(), CFixedPoint());
  EXPECT_EQ(economy.GetPreviousServiceWorkers(), 0);
  EXPECT_EQ(economy.GetMarketOffer(coal), CFixedPoint());
  EXPECT_EQ(economy.GetMarketOffer(steel), CFixedPoint());
}

// A province's first goods sit in the economy, the rest in a list: every goods keeps its own amount however many
// there are, and a reset forgets all of them.
TEST_F(ProvinceEconomyTest, EachProducedGoodsKeepsItsOwnAmountHoweverManyTheProvinceMakes)
{
  CProvinceEconomy& economy = State().GetProvince(3)->GetProvinceEconomy();
  // The goods are listed out of the order they were loaded in, so a slot mixed up with a goods
  // index would be noticed.
  const std::vector<int32_t> goods = {Goods("steel"), Goods("coal"), Goods("textiles"), Goods("iron"), Goods("shells")};
  for (size_t made = 0; made < goods.size(); ++made)
  {
    economy.SetProducedGoods(goods[made], Raw(100 * static_cast<int32_t>(made + 1)));
    // All five are read after every single set: with two made, steel is 0.100, coal 0.200 and the
    // other three are 0. This catches a later entry that overwrites an earlier one or shows up too
    // soon.
    for (size_t k = 0; k < goods.size(); ++k)
      EXPECT_EQ(economy.GetProducedGoods(goods[k]), k <= made ? Raw(100 * static_cast<int32_t>(k + 1)) : CFixedPoint())
          << "goods " << k << " after " << made + 1 << " set";
  }
  // Set again, in and out of the first places alike.
  economy.SetProducedGoods(goods[1], Raw(7));
  economy.SetProducedGoods(goods[4], Raw(9));
  EXPECT_EQ(economy.GetProducedGoods(goods[0]), Raw(100));
  EXPECT_EQ(economy.GetProducedGoods(goods[1]), Raw(7));
  EXPECT_EQ(economy.GetProducedGoods(goods[3]), Raw(400));
  EXPECT_EQ(economy.GetProducedGoods(goods[4]), Raw(9));
  EXPECT_EQ(economy.GetProducedGoods(999), CFixedPoint());
  economy.Reset();
  for (const int32_t index : goods)
    EXPECT_EQ(economy.GetProducedGoods(index), CFixedPoint());
  // Shells were the last goods before the reset and are the first now, so an entry left over from
  // before would give a wrong amount.
  economy.SetProducedGoods(goods[4], Raw(5));
  EXPECT_EQ(economy.GetProducedGoods(goods[4]), Raw(5)) << "first place again after the reset";
  EXPECT_EQ(economy.GetProducedGoods(goods[0]), CFixedPoint());
}

TEST_F(ProvinceEconomyTest, LuaSeesTheEconomysIndexAndItsConstruction)
{
  const SLuaClass& luaClass = GetProvinceEconomyLuaClass();
  EXPECT_STREQ(luaClass.name, "CProvinceEconomy");
  std::vector<std::string> names;
  for (size_t i = 0; i < luaClass.memberCount; ++i)
    names.emplace_back(luaClass.members[i].name);
  // The comparison covers the order as well as the names, so a member added, dropped or moved has
  // to be changed here too.
  EXPECT_EQ(names, (std::vector<std::string>{"GetDVI", "SetDVI", "ConstructBuilding", "ConstructSpecialBuilding"}));
}

TEST_F(ProvinceEconomyTest, HistoryGivesAProvinceItsFactoryAndItsDeposit)
{
  // Both buildings use the same key, and the type of the template decides whether the factory or
  // the special building receives it. The name that matches no template comes last and must leave
  // the others as they are.
  Put("history/provinces/3 - Amberton.txt", "economy_building = { name = mill size = 2 }\n"
                                            "economy_building = { name = silo size = 1 }\n"
                                            "coal = 2.5\niron = 1\n1935.1.1 = { coal = 3 }\n"
                                            "economy_building = { name = nothing size = 1 }\n");
  HistoryDatabase history;
  history.LoadProvinceFile(3, "history/provinces/3 - Amberton.txt");
  // The entry dated 1935 lies before the start date and is applied, so coal ends at 3, not at 2.5
  // and not at the sum of 5.5.
  history.ExecuteToStartDate(CTorDate::FromText("1936.1.1"));
  const CProvinceEconomy& economy = State().GetProvince(3)->GetProvinceEconomy();
  ASSERT_NE(economy.GetEconomyBuilding(), nullptr);
  EXPECT_EQ(economy.GetEconomyBuilding()->GetTemplate(), Template("mill"));
  EXPECT_EQ(economy.GetBuildingLevel(), CFixedPoint(2));
  EXPECT_EQ(economy.GetEconomyBuilding()->GetCapacity(), CFixedPoint(20));
  ASSERT_NE(economy.GetSpecialBuilding(), nullptr);
  EXPECT_EQ(economy.GetSpecialBuilding()->GetCurrent(), CFixedPoint(1));
  // The later coal entry changes the deposit in place: there are still two, with coal first and
  // iron second.
  ASSERT_EQ(economy.GetResources().size(), 2u);
  EXPECT_EQ(economy.GetResources()[0]->GetAmount(), CFixedPoint(3)) << "a later entry sets the deposit";
  EXPECT_EQ(economy.GetResources()[1]->GetAmount(), CFixedPoint(1));
}
// The sample map's lakeland region holds provinces 3, 4 and 5.
class WorkforceTest : public ProvinceEconomyTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ProvinceEconomyTest::SetUp());
    // SetInfrastructure looks up the infrastructure definition, so the definitions must exist
    // before a test calls it.
    CModifierDefinition::CreateAll();
  }
  void TearDown() override
  {
    CModifierDefinition::DestroyAll();
    ProvinceEconomyTest::TearDown();
  }

  static CProvince& Province(int32_t id) { return *State().GetProvince(id); }
  static CRegion& Lakeland() { return *Province(3).GetRegion(); }
  static void SetInfrastructure(int32_t id, int32_t raw)
  {
    CProvinceModifier& modifier = Province(id).GetProvinceModifier();
    // Clearing first makes the call set the value; without it a second call for the same province
    // could leave both values in place.
    modifier.Clear();
    modifier.AddValue({Raw(raw), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
  }
  static const CEconomyGoodsTemplate* Find(const char* key)
  {
    return CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate(key);
  }
};

TEST_F(WorkforceTest, RawGoodsTakeTheirWholeNeedFirstAndThenMoveByTheTweakAsTheyDoNotSell)
{
  // All three provinces of the region get 0.500, so the need worked out below for the first holds
  // for the other two as well.
  for (const int32_t id : {3, 4, 5})
    SetInfrastructure(id, 500);
  CWorldMarket& market = *CWorldMarket::GetInstance();
  const int32_t row = Owner().GetIndex();
  CProvinceEconomy& economy = Province(3).GetProvinceEconomy();
  economy.SetResource(Find("coal"), CFixedPoint(3));
  Lakeland().SetFreeWorkers(10000);

  // Need 3 x 2.000 x (1 + 0.500 x 0.500) = 7.500 a day, 400 + 100 x 0.500 workers a unit.
  economy.DistributeRGO();
  // 7.500 units at 450 workers each are 3375, and 10000 - 3375 = 6625 stay in the region's pool.
  EXPECT_EQ(economy.GetOldRGOWorkers(), 3375);
  EXPECT_EQ(Lakeland().GetFreeWorkers(), 6625);
  EXPECT_EQ(economy.GetFreeWorkers(), 6625);
  // 7.500 units over a deposit of 3 would be 2.500, which comes out one thousandth short. The loss
  // carries on into the production: 3 x 2.499 x 2 = 14.994.
  EXPECT_EQ(economy.GetResourceEfficiency(), Raw(2499)) << "truncated in the 64-bit form";
  EXPECT_EQ(economy.GetProducedGoods(Goods("coal")), Raw(14994)) << "doubled by the production factor";
  EXPECT_EQ(market.GetSupplyCountry(row, Goods("coal")), Raw(14994));
  EXPECT_EQ(economy.GetMarketOffer(Goods("coal")), Raw(14994));
  EXPECT_EQ(economy.GetServicesProduced(), CFixedPoint()) << "no service workers yet";

  // The next day the owner has the coal on offer and offered nothing more yet: it shrinks by 0.010 of the need.
  market.BeginDay();
  Lakeland().SetFreeWorkers(10000);
  economy.DistributeRGO();
  // A hundredth of 3375 is 33.75, and 3375 - 33.75 = 3341.25 is cut to whole workers.
  EXPECT_EQ(economy.GetOldRGOWorkers(), 3341);

  // Iron nobody has on offer grows, but never past the need; too few workers take what there is.
  CProvinceEconomy& growing = Province(4).GetProvinceEconomy();
  growing.SetResource(Find("iron"), CFixedPoint(3));
  // Given an earlier count equal to the whole need, the province counts as one that has worked
  // before and takes the path of small steps; the step up is then cut back to 3375.
  growing.SetOldRGOWorkers(3375);
  Lakeland().SetFreeWorkers(10000);
  growing.DistributeRGO();
  EXPECT_EQ(growing.GetOldRGOWorkers(), 3375);
  CProvinceEconomy& short_ = Province(5).GetProvinceEconomy();
  short_.SetResource(Find("iron"), CFixedPoint(3));
  // This province has no earlier count and asks for its whole need of 3375, but the pool holds
  // 1000, so it takes those and leaves none.
  Lakeland().SetFreeWorkers(1000);
  short_.DistributeRGO();
  EXPECT_EQ(short_.GetOldRGOWorkers(), 1000);
  EXPECT_EQ(Lakeland().GetFreeWorkers(), 0);

  // Without a deposit: no raw-goods workers and nothing made.
  CProvinceEconomy& bare = Province(1).GetProvinceEconomy();
  // Workers are placed in the services and in the pool to show that neither is touched or put to
  // use for raw goods; the count still moves from -1 to 0.
  bare.SetServiceWorkers(500);
  Province(1).GetRegion()->SetFreeWorkers(100);
  bare.DistributeRGO();
  EXPECT_EQ(bare.GetOldRGOWorkers(), 0);
  EXPECT_EQ(bare.GetServicesProduced(), CFixedPoint());
  EXPECT_EQ(Province(1).GetRegion()->GetFreeWorkers(), 100);
}

TEST_F(WorkforceTest, ServiceWorkersStartAtAHundredthOfTheirTargetAndNeverBelowTen)
{
  struct SCase
  {
    const char* what;
    int32_t free;
    int32_t share;
    int32_t previous;
    int32_t expected;
  };
  const SCase cases[] = {
      {"the first day: 6625 x 0.200 = 1324, a hundredth", 6625, 200, 0, 13},
      {"a hundredth of 500 raised to 10", 5000, 100, 0, 10},
      {"no more than the free workers", 7, 200, 0, 7},
      {"a later day follows the workers, within the target", 10000, 200, 1000, 1000},
      {"a later day within the target, 0.200 being 6553/32768", 2000, 200, 1000, 399},
  };
  // The target is the free workers times the share, and the share is itself cut to 6553/32768,
  // which is why 6625 gives 1324 and not 1325. Without earlier workers the start is a hundredth of
  // it: 1324 gives 13, and 500 gives 5, raised to 10. The pool has the last word, so 7 free
  // workers give 7.
  for (const SCase& c : cases)
  {
    CProvinceEconomy economy(3);
    economy.SetFreeWorkers(c.free);
    economy.SetPreviousServiceWorkers(c.previous);
    // The current count is set along with the previous one, as it would stand at the start of a
    // later day.
    economy.SetServiceWorkers(c.previous);
    EXPECT_EQ(economy.UpdateServiceWorkers(Raw(c.share)), c.expected) << c.what;
    EXPECT_EQ(economy.GetServiceWorkers(), c.expected) << c.what;
  }

  // The owner sees a demand of 12.000 services against 2.000 it can reach: 1000 x (1 + 5 x 0.010), each step in
  // the 64-bit form, is 1049, not 1050.
  {
    CWorldMarket& market = *CWorldMarket::GetInstance();
    const int32_t services = Goods("services");
    market.AddSupply(services, CFixedPoint(2), Owner().GetIndex());
    // The supply is added before the day is closed and the purchase follows after, so that the
    // owner sees a supply of 2.000 and a demand of 12.000. The two assertions stop the test if
    // that starting point is not reached.
    market.EndDay();
    market.Buy({Owner().GetCountry()}, nullptr, services, CFixedPoint(12), *Owner().GetCountry(), false);
    ASSERT_EQ(market.GetCountrySupply(Owner().GetIndex(), services), CFixedPoint(2));
    ASSERT_EQ(market.GetCountryDemand(Owner().GetIndex(), services), CFixedPoint(12));
    CProvinceEconomy economy(3);
    economy.SetFreeWorkers(10000);
    economy.SetPreviousServiceWorkers(1000);
    economy.SetServiceWorkers(1000);
    EXPECT_EQ(economy.UpdateServiceWorkers(Raw(200)), 1049) << "the market moves the service workers";
    // The next block expects exactly 1.000 services on the market, so it must start with a new
    // one.
    CWorldMarket::DestroyInstance();
  }

  // 250 workers at a base pop of 100, a development index of 0.500 and "dvi_services_modifier" 0.400.
  CProvinceEconomy& economy = State().GetProvince(3)->GetProvinceEconomy();
  economy.SetResource(Find("coal"), CFixedPoint(1));
  economy.SetServiceWorkers(250);
  economy.SetDVI(Raw(500));
  // This call makes nothing and so supplies nothing; the supply checked at the end is that of the
  // second call alone.
  economy.CalcProduction();
  EXPECT_EQ(economy.GetServicesProduced(), CFixedPoint()) << "without the modifier";
  AddOwnerModifier("dvi_services_modifier", 400);
  economy.CalcProduction();
  EXPECT_EQ(economy.GetServicesProduced(), CFixedPoint(1));
  EXPECT_EQ(CWorldMarket::GetInstance()->GetSupplyCountry(Owner().GetIndex(), Goods("services")), CFixedPoint(1));
}

TEST_F(WorkforceTest, FactoriesOfARegionTakeWhatTheServicesLeaveInTheRegionsOrder)
{
  for (const int32_t id : {3, 4})
  {
    CProvinceEconomy& economy = Province(id).GetProvinceEconomy();
    economy.ConstructBuilding(Template("mill"));
    economy.SetBuildingLevel(CFixedPoint(2));
  }
  // Level 2 holds 20 units of 10 workers.
  Lakeland().SetFreeWorkers(300);
  // Province 3 goes first: 10 to its services and 200 to its factory leave 90 of the 300. Province
  // 4 then takes 10 for services and the last 80 for a factory that could hold 200, so swapping
  // the two calls would swap the results.
  Province(3).GetProvinceEconomy().DistributeWorkforce();
  Province(4).GetProvinceEconomy().DistributeWorkforce();
  for (const int32_t id : {3, 4})
    EXPECT_EQ(Province(id).GetProvinceEconomy().GetServiceWorkers(), 10) << id;
  EXPECT_EQ(Province(3).GetProvinceEconomy().GetEconomyBuilding()->GetWorkforce(), 200);
  EXPECT_EQ(Province(4).GetProvinceEconomy().GetEconomyBuilding()->GetWorkforce(), 80);
  EXPECT_EQ(Lakeland().GetFreeWorkers(), 0);

  // Fewer workers than the services take: the factory gets none that day.
  Lakeland().SetFreeWorkers(5);
  Province(4).GetProvinceEconomy().DistributeWorkforce();
  EXPECT_EQ(Province(4).GetProvinceEconomy().GetServiceWorkers(), 5);
  EXPECT_EQ(Province(4).GetProvinceEconomy().GetEconomyBuilding()->GetWorkforce(), 0);
  EXPECT_EQ(Lakeland().GetFreeWorkers(), 0);
}

TEST_F(WorkforceTest, ALoadedEconomysServiceWorkersGoOnFollowingTheMarket)
{
  CProvinceEconomy economy(3);
  // The loaded 400 must count as the previous day's workers as well. Taken as a first day, 10000
  // free workers at a share of 0.200 would start near 20.
  economy.ReadFile(*MakeReader("service_workers = 400\n"));
  economy.SetFreeWorkers(10000);
  EXPECT_EQ(economy.UpdateServiceWorkers(Raw(200)), 400) << "not a hundredth of the target";
}
TEST_F(WorkforceTest, ThePopulationBuysWhatThePriceAllowsFirstAtHomeThenFromItsSellers)
{
  CPopulationDemands& demands = *CPopulationDemands::GetInstance();
  demands.Load(MakeReader("textiles = 0.25\nshells = 0.25\ndvi_scale = { 0 0 0 0 0 2 2 }\n"));
  const int32_t textiles = Goods("textiles");
  const int32_t shells = Goods("shells");
  CProvinceEconomy& economy = Province(3).GetProvinceEconomy();
  economy.SetDVI(Raw(400));
  // Only whole thousands of people count: 999 ask for nothing, and 12345 count as 12, which gives
  // 3.000 + 2.400 = 5.400. The last pair must stay last, because its population is the one that
  // buys in the rest of the test.
  for (const auto& [people, expected] : {std::pair{999, 0}, std::pair{0, 0}, std::pair{12345, 5400}})
  {
    Province(3).GetPopulation().SetBands({people});
    EXPECT_EQ(economy.GetDemand(textiles), Raw(expected)) << people << ": 12 x 0.250, and 0.400 x 2.000 of it more";
  }

  CWorldMarket& market = *CWorldMarket::GetInstance();
  const int32_t owner = Owner().GetIndex();
  for (const int32_t goods : {textiles, shells})
    market.AddSupply(goods, CFixedPoint(10), owner);
  // After the roll the supply is stock the owner can buy: the 10.000 less the 4.320 bought leave
  // the 5.680 checked below.
  market.RollDay();
  market.SetPrice(textiles, Raw(1250));
  economy.BuyDemands(owner);
  EXPECT_EQ(economy.GetGoodsBought(textiles), Raw(4320)) << "a cost of 1.000 at a price of 1.250 buys 0.800 of 5.400";
  EXPECT_EQ(market.GetAvailableCountry(owner, textiles), Raw(5680));
  EXPECT_EQ(economy.GetGoodsBought(shells), CFixedPoint()) << "pool goods wait for the second purchase";
  // Again, with 5.680 left at home: 4.320 more leaves 1.360; a third time takes those; a fourth finds nothing and
  // books nothing.
  for (const auto& [bought, left] : {std::pair{8640, 1360}, std::pair{10000, 0}, std::pair{10000, 0}})
  {
    // Demand and stock are noted before each purchase, because the demand may grow only by what
    // leaves the stock: 4.320, then 1.360, then 0.
    const CFixedPoint demand = market.GetDemand(textiles);
    const CFixedPoint before = market.GetAvailableCountry(owner, textiles);
    economy.BuyDemands(owner);
    EXPECT_EQ(economy.GetGoodsBought(textiles), Raw(bought));
    EXPECT_EQ(market.GetAvailableCountry(owner, textiles), Raw(left));
    EXPECT_EQ(market.GetDemand(textiles), demand + (before - Raw(left))) << "only what was obtained is demand";
  }
  economy.SetGoodsBought(textiles, Raw(4320));
  // The stock was bought empty above, so 5.680 is supplied again to bring back the state after the
  // first purchase.
  market.AddSupply(textiles, Raw(5680), owner);
  market.RollDay();

  // The price still allows 4.320 in all. With 3.000 held, the second purchase asks for 1.320, and
  // 5.680 - 1.320 = 4.360 remain.
  economy.SetGoodsBought(textiles, CFixedPoint(3));
  CTradeCursor sellers({Owner().GetCountry()});
  economy.SettleDemands(sellers);
  // The purchase takes two steps: the economy goes through the sellers first, and the market then
  // settles with the same cursor before the stock is read.
  market.Settle(sellers);
  EXPECT_EQ(market.GetAvailableCountry(owner, textiles), Raw(4360)) << "the 1.320 the 3.000 held leave";
  // The shells' price was left alone, so the whole demand of 5.400 is bought: 10.000 - 5.400 =
  // 4.600.
  EXPECT_EQ(market.GetAvailableCountry(owner, shells), Raw(4600)) << "at their cost, bought in full";
  for (const int32_t goods : {textiles, shells})
    EXPECT_EQ(economy.GetGoodsBought(goods), CFixedPoint()) << "consumed";
  EXPECT_EQ(economy.GetConsumption(), Raw(1200)) << "3 digits of 1000 times the development index";

  // Bought in full already: the second purchase asks nothing, and no seller passed sees a demand.
  economy.SetGoodsBought(textiles, CFixedPoint(9));
  const CFixedPoint seen = market.GetCountryDemand(owner, textiles);
  CTradeCursor again({Owner().GetCountry()});
  // The list holds one seller at position 0, so position 1 is already past its end.
  again.SetPosition(textiles, 1);
  economy.SettleDemands(again);
  market.Settle(again);
  EXPECT_EQ(market.GetCountryDemand(owner, textiles), seen);
  // Ended here so that neither the demands loaded above nor the supply booked on the market reach
  // another test.
  CPopulationDemands::DestroyInstance();
  CWorldMarket::DestroyInstance();
}
} // namespace
