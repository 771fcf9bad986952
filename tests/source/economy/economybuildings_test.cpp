/*
 * Checks how economy building templates are read from script text and what they answer about cost,
 * build time, profit and affordability. A test hands text to the fixture's loader, which fills the
 * shared template database, and then looks templates up by index or by name. Several answers also
 * depend on country AAA, whose modifiers or pool the test changes before asking. These databases
 * are global, so the fixture tears them down after each test; the investment cost at the end needs
 * none of them and runs without it.
 */
#include "economy/economybuildings.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "economy/worldmarket.h"
#include "files/virtualfilesystem.h"
#include "modifier/modifierdefinition.h"
#include "script/keywords.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/goods.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The raw value counts thousandths: Raw(2500) is 2.5 and Raw(-250) is -0.25.
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

class EconomyBuildingTemplateTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Destroying first gives each test the same starting set of definitions, whatever ran before
    // it in the process.
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    MakeCountryTable({"AAA"});
  }

  void TearDown() override
  {
    CEconomyBuildingTemplateDataBase::DestroyInstance();
    CWorldMarket::DestroyInstance();
    CEconomyGoodsTemplateDataBase::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static CEconomyBuildingTemplateDataBase& Load(const std::string& text)
  {
    // The reference is to the singleton, so a later Load changes what an earlier reference shows;
    // the check of a second load relies on this.
    CEconomyBuildingTemplateDataBase& database = *CEconomyBuildingTemplateDataBase::GetInstance();
    database.Load(MakeReader(text, false, "economy_buildings.txt"));
    return database;
  }
  static CCountry& Country() { return *CCountryDataBase::GetInstance()->GetCountry(1); }
  static void AddCountryModifier(const char* key, int32_t raw)
  {
    Country().GetGlobalModifier().GetFlexibleModifier().AddValue(CString(key), Raw(raw));
  }
};

TEST_F(EconomyBuildingTemplateTest, TemplatesAreNumberedInFileOrderAndFoundByTheirFoldedBlockName)
{
  const CEconomyBuildingTemplateDataBase& database =
      Load("steel_mill = { type = economy_building workforce = 50 time = 30 }\n"
           "silo = { type = special_building name = \"missile_silo\" slotdata = v2 ammo_store = 5 }\n"
           "Mine = { }\n"
           "mine = { workforce = 7 }\n");
  // Four blocks and the null template at index 0 make five. Index 5 is past the end and gives
  // nullptr here, not the null template.
  ASSERT_EQ(database.GetTemplateCount(), 5);
  EXPECT_EQ(database.GetTemplate(0), CEconomyBuildingTemplateDataBase::GetNullTemplate());
  EXPECT_EQ(database.GetTemplate(0)->GetKey(), CString());
  EXPECT_EQ(database.GetTemplate(5), nullptr);
  const CEconomyBuildingTemplate* mill = database.FindTemplate("STEEL_MILL");
  ASSERT_NE(mill, nullptr);
  EXPECT_EQ(mill->GetIndex(), 1);
  EXPECT_EQ(mill->GetType(), KEYWORD_ECONOMY_BUILDING);
  EXPECT_EQ(mill->GetWorkforce(), 50);
  const CEconomyBuildingTemplate* silo = database.FindTemplate("silo");
  ASSERT_NE(silo, nullptr) << "found by the block's name, not the key a name member gave";
  EXPECT_EQ(silo->GetIndex(), 2);
  EXPECT_EQ(silo->GetTag(), CString("missile_silo"));
  EXPECT_EQ(silo->GetType(), KEYWORD_SPECIAL_BUILDING);
  EXPECT_EQ(silo->GetSlotData(), CString("v2"));
  EXPECT_EQ(silo->GetAmmoStore(), 5);
  EXPECT_EQ(database.FindTemplate("missile_silo"), nullptr);
  EXPECT_EQ(database.FindTemplate("factory"), nullptr);
  ASSERT_NE(database.FindTemplate("MINE"), nullptr);
  EXPECT_EQ(database.FindTemplate("MINE")->GetIndex(), 4) << "the later block of one key wins";
  EXPECT_EQ(database.GetTemplate(3)->GetKey(), CString("Mine")) << "and both stay";
  EXPECT_EQ(database.GetTemplate(3)->GetType(), CPersistent::DEFAULT_KEYWORD) << "no type: neither kind";

  Load("farm = { }\n");
  EXPECT_EQ(database.GetTemplateCount(), 2) << "a second load replaces the first";
  EXPECT_EQ(database.FindTemplate("steel_mill"), nullptr);
}

// Repeated keys follow two rules. For visibility and onmap a "yes" stays in force, so "yes" then
// "no" reads as true; on_occupy_destroy takes the last value, so the same pair reads as false.
TEST_F(EconomyBuildingTemplateTest, FlagsAndLevelsKeepTheirReadingRules)
{
  const CEconomyBuildingTemplateDataBase& database =
      Load("a = { visibility = no onmap = yes onmap = no on_occupy_destroy = yes on_occupy_destroy = no }\n"
           "b = { visibility = yes visibility = no on_occupy_destroy = yes max_level = 2.5 upkeep = 0.75 "
           "color = \"red\" }\n");
  const CEconomyBuildingTemplate& a = *database.GetTemplate(1);
  const CEconomyBuildingTemplate& b = *database.GetTemplate(2);
  EXPECT_FALSE(a.IsVisible());
  EXPECT_TRUE(a.IsOnMap()) << "a display flag is only ever set";
  EXPECT_FALSE(a.IsDestroyedOnOccupation()) << "the last comparison holds";
  EXPECT_EQ(a.GetMaxLevel(), CFixedPoint());
  EXPECT_TRUE(b.IsVisible());
  EXPECT_TRUE(b.IsDestroyedOnOccupation());
  EXPECT_EQ(b.GetMaxLevel(), Raw(2500));
  EXPECT_EQ(b.GetUpkeep(), Raw(750));
  EXPECT_EQ(b.GetColor(), CString("red"));
}

TEST_F(EconomyBuildingTemplateTest, TheModifierIsMadeOnceAndFollowsARename)
{
  // The rename stands between two modifier blocks. The second block must fill the same modifier
  // again, giving 2, neither the first 4 nor the sum 6.
  const CEconomyBuildingTemplateDataBase& database =
      Load("yard = { modifier = { naval_capacity = 4 } name = dockyard modifier = { naval_capacity = 2 } }\n"
           "plain = { }\n");
  const CStaticModifier* modifier = database.GetTemplate(1)->GetModifier();
  ASSERT_NE(modifier, nullptr);
  EXPECT_EQ(modifier->GetKey(), CString("dockyard"));
  EXPECT_EQ(modifier->GetValueFlexible(MODIFIER_NAVAL_CAPACITY), CFixedPoint(2)) << "one modifier read twice";
  EXPECT_EQ(database.GetTemplate(2)->GetModifier(), nullptr);
}

TEST_F(EconomyBuildingTemplateTest, CostsAndBuildTimesFollowTheCountrysModifiers)
{
  const CEconomyBuildingTemplateDataBase& database =
      Load("steel_mill = { cost = 2 time = 30 initial_cost = { money = 100 metal = 8 incomes = 5 bogus = 1 } }\n");
  const CEconomyBuildingTemplate& mill = *database.GetTemplate(1);
  EXPECT_EQ(mill.GetInitialMoneyCost(), CFixedPoint(100));
  EXPECT_EQ(mill.GetInitialCostRecord().GetAmount(GOODS_METAL), CFixedPoint(8));
  EXPECT_EQ(mill.GetInitialCostRecord().GetAmount(GOODS_INCOMES), CFixedPoint()) << "incomes has no key";
  EXPECT_EQ(mill.GetInitialCost(Country(), GOODS_MONEY), CFixedPoint(100));
  EXPECT_EQ(mill.GetBuildTime(Country()), 30);

  // The cost modifier applies to money and metal alike: 100 × 0.75 is 75 and 8 × 0.75 is 6. The
  // two time modifiers are summed before use: 1 - 0.1 - 0.05 is 0.85.
  AddCountryModifier("steel_mill_initial_cost", -250);
  AddCountryModifier("country_buildingspeed_modifier", -100);
  AddCountryModifier("country_economy_building_time", -50);
  EXPECT_EQ(mill.GetInitialCost(Country(), GOODS_MONEY), CFixedPoint(75));
  EXPECT_EQ(mill.GetInitialCost(Country(), GOODS_METAL), CFixedPoint(6));
  EXPECT_EQ(mill.GetBuildTime(Country()), 25) << "30 days × 0.85 is 25.5, cut to whole days";

  // 25 days at 2.000 and 75.000 money: 125.000 in all.
  EXPECT_TRUE(mill.CanAffordConstruction(Country(), 125.0f));
  EXPECT_FALSE(mill.CanAffordConstruction(Country(), 124.99f));
}

TEST_F(EconomyBuildingTemplateTest, TheProfitWeighsOutputsAgainstImportedInputsWithoutPoolGoods)
{
  ASSERT_TRUE(SearchSampleDataAndLoadDefines());
  // The goods are loaded before the buildings whose lists name them. Counted at its cost, oil
  // would add 3 × 2 = 6 to the mill's outputs and turn the refinery's zero into a loss.
  LoadGoods("raw = { coal = { cost = 1 } steel = { cost = 4 } oil = { cost = 2 pool_resource = fuel } }\n");
  const CEconomyBuildingTemplateDataBase& database =
      Load("mill = { input_goods = { coal = 2 oil = 1 } output_goods = { steel = 1 oil = 3 } }\n"
           "refinery = { input_goods = { oil = 2 } output_goods = { oil = 1 } }\n");
  const CFixedPoint factor = GetDefine(DEFINE_ECONOMY_IMPORT_PRICE_FACTOR);
  // With a factor of exactly one, a profit that ignored the factor would pass as well.
  ASSERT_GT(factor, CFixedPoint::One());
  // Steel at 4.000 less coal at 2 × 1.000 × the import factor.
  EXPECT_EQ(database.GetTemplate(1)->EstimateProfit(), CFixedPoint(4) - CFixedPoint::FromRaw(2 * factor.GetRaw()));
  EXPECT_EQ(database.GetTemplate(2)->EstimateProfit(), CFixedPoint()) << "pool goods alone: nothing";
}

TEST_F(EconomyBuildingTemplateTest, LuasCanAffordRoundsTheMoneyAndWeighsOnlyTheInitialMoneyCost)
{
  const CEconomyBuildingTemplateDataBase& database =
      Load("steel_mill = { cost = 50 time = 100 initial_cost = { money = 100 metal = 900 } }\n");
  const CEconomyBuildingTemplate& mill = *database.GetTemplate(1);
  // This would raise the money cost from 100 to 150, and 50 a day for 100 days would add 5,000.
  // The cases below still turn at 100, so neither counts, nor does the metal.
  AddCountryModifier("steel_mill_initial_cost", 500);
  struct SCase
  {
    int32_t stock;
    double money;
    bool affordable;
  };
  // Stock and offer must each reach 100.000. The offer is rounded to thousandths, so 99.9995
  // passes and 99.999 fails. 1e12 is far beyond an int32_t count of thousandths, yet it still
  // counts as ample and its negative as too little.
  for (const SCase& c : {SCase{100000, 100.0, true}, SCase{100000, 99.999, false}, SCase{100000, 99.9995, true},
                         SCase{99999, 100.0, false}, SCase{200000, 1e12, true}, SCase{200000, -1e12, false}})
  {
    Country().GetPool().Set(GOODS_MONEY, Raw(c.stock));
    EXPECT_EQ(CanAffordEconomyBuilding(mill, Country(), c.money), c.affordable) << c.stock << " " << c.money;
  }
}

TEST(InvestmentInitialCostTest, OnlyMoneyDecidesAndBothTheOfferAndTheStockMustCoverIt)
{
  CInvestmentInitialCost cost;
  cost.ReadFile(*MakeReader("money = 100 supplies = 3 spies = 2 incomes = 9 nothing = 1"));
  EXPECT_EQ(cost.GetAmount(CInvestmentInitialCost::MONEY), CFixedPoint(100));
  // The indices are those of the goods kinds: 0 is supplies, 9 is spies. Incomes, index 10, is not
  // read by this cost, so its amount stays zero.
  EXPECT_EQ(cost.GetAmount(0), CFixedPoint(3));
  EXPECT_EQ(cost.GetAmount(9), CFixedPoint(2));
  EXPECT_EQ(cost.GetAmount(10), CFixedPoint());
  struct SCase
  {
    int32_t stock;
    int32_t offered;
    bool affordable;
  };
  // Stock and offer are compared with the 100 separately, and equality is enough. The 3 supplies
  // and 2 spies play no part in the answer.
  for (const SCase& c : {SCase{100000, 100000, true}, SCase{100000, 99999, false}, SCase{99999, 100000, false},
                         SCase{500000, 100001, true}})
    EXPECT_EQ(cost.CanAffordMoney(Raw(c.stock), Raw(c.offered)), c.affordable) << c.stock << " " << c.offered;
}
} // namespace
