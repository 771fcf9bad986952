/*
 * Checks how economy buildings and missile silos take shape from their templates, run through a
 * day and survive a save. The first fixture loads goods, templates and a factory script, and
 * LoadWorld adds two countries on the sample map for tests that need a controller, a market or a
 * money pool. Buildings are brought to a chosen state by reading a short text block, then driven
 * by the same calls the daily run uses: workers, production, accounting, balance. The second
 * fixture adds a missile type and a technology, and follows a silo from construction through
 * loading, saving and the province tooltip.
 */
#include "economy/economybuilding.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/construction.h"
#include "economy/economybuildings.h"
#include "nuclear/nuclearforces.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "economy/worldmarket.h"
#include "lua/luainterface.h"
#include "map/areas.h"
#include "province/province.h"
#include "province/provincetooltip.h"
#include "source/economy/economystate.h"
#include "support/golden.h"
#include "support/goods.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "support/technologies.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "support/unittypes.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Fixed-point numbers hold thousandths, so Raw(750) is 0.750, while CFixedPoint(2) is two whole
// units with a raw value of 2000.
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// The factory script, its path and what its functions answer (the globals CAPACITY and PRICE); it notes each call.
const char* FACTORY_SCRIPT = "script/factory_test.lua";
// Running the text resets calls, so a freshly loaded script starts with an empty list. CAPACITY
// and PRICE are looked up when a function is called, which is why a test can set them further down
// in the same script.
const char* FACTORY_FUNCTIONS = "calls = {}\n"
                                "function GetFactoryCapacity(n) calls[#calls + 1] = 'capacity ' .. n return CAPACITY end\n"
                                "function GetFactoryPrice(n) calls[#calls + 1] = 'price ' .. n return PRICE end\n";

// SetLuaAIStartScript takes a function giving the path, not the path itself.
CString FactoryScriptPath() { return FACTORY_SCRIPT; }

// The sample map with AAA controlling provinces 1 and 2 and BBB the other land; AAA is the player's. The templates:
// a mill of two inputs and max level 2, a plant without max level and of cost 1.5, and a silo.
class EconomyBuildingTest : public EconomyStateTest
{
protected:
  // The goods come before the templates because the templates name coal, iron and supplies_goods
  // as their inputs and outputs.
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(EconomyStateTest::SetUp());
    LoadGoods("raw = { coal = { } iron = { } }\nmilitary_supplies = { supplies_goods = { cost = 2 pool_resource = supplies } }\n");
    LoadBuildingTemplates();
    SetLuaAIStartScript(FactoryScriptPath);
  }

  // The templates take their names from the texts loaded.
  static void LoadBuildingTemplates()
  {
    // The order here fixes the template indices that tests rely on: index 0 is the null template,
    // so mill is 1, plant 2 and silo 3. Append new templates at the end, or the literal indices in
    // the read tests will point at other buildings.
    LoadTemplates(
        "mill = { type = economy_building max_level = 2 cost = 1 input_goods = { coal = 2 iron = 1 } }\n"
        "plant = { type = economy_building cost = 1.5 input_goods = { coal = 1 } }\n"
        "silo = { type = special_building slotdata = \"\" ammo_store = 5 on_occupy_destroy = yes }\n"
        "works = { type = economy_building workforce = 100 input_goods = { coal = 1 } output_goods = { iron = 2 } }\n"
        "depot = { type = economy_building workforce = 10 output_goods = { supplies_goods = 1 } }\n");
  }

  // The slider state runs the script, a test's answers set.
  void SetAnswers(const std::string& answers) const
  {
    // The answers stand after the functions, so a case can also replace a function, as "error
    // inside" does with GetFactoryPrice.
    Put(FACTORY_SCRIPT, std::string(FACTORY_FUNCTIONS) + answers);
  }
  // The calls the script noted, joined by ", ".
  static bool CallsWere(const std::string& calls)
  {
    // The check runs inside the Lua state that SetCapacity used, since the calls table exists only
    // there. A wrong list makes the Lua assert fail, and RunText then returns false.
    const std::string check = "assert(table.concat(calls, ', ') == '" + calls + "')";
    return LuaInterface::RunText(GetSliderScriptState(), check.c_str(), "=calls");
  }

  // Gives the members as text, without a name or braces around them, so a caller can put its own
  // label in front.
  static std::string Written(const CEconomyBuilding& building)
  {
    MemoryWriter out(false);
    building.WriteMembers(out.Writer());
    return out.Bytes();
  }

  // Reads a building's members in the text form.
  template <typename T> static void Read(T& building, const std::string& text)
  {
    // Only the keys in the text are changed. A test therefore leaves out index to keep the
    // template the building was made with.
    building.ReadFile(*MakeReader(text));
  }

  // Countries are registered before the provinces get owners, because the tags are looked up in
  // the country database. Provinces 1 and 2 go to AAA and 3 to 9 to BBB, each owned and controlled
  // by the same country until a test changes it.
  void LoadWorld()
  {
    for (const char* tag : {"AAA", "BBB"})
      CCountryDataBase::GetInstance()->AddCountry(tag);
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().SetProvinces(*LoadSampleMap());
    for (int32_t id = 1; id <= 9; ++id)
    {
      const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(id <= 2 ? "AAA" : "BBB");
      State().GetProvince(id)->SetOwner(tag);
      State().GetProvince(id)->SetController(tag);
    }
    State().SetLocalCountry(CCountryDataBase::GetInstance()->GetCountryByTag("AAA"));
  }
};

TEST_F(EconomyBuildingTest, ANewBuildingTakesItsMaxLevelAndGoodsStocksFromItsTemplate)
{
  // The mill has two inputs, so it must get two empty stocks and two ratios of 1.000. The stocks
  // start at nothing while the ratios and factors start at full.
  const CEconomyBuilding mill(Template("mill"));
  EXPECT_EQ(mill.GetTemplateIndex(), 1);
  EXPECT_EQ(mill.GetMaxLevel(), CFixedPoint(2));
  EXPECT_EQ(mill.GetInputStocks(), (std::vector<CFixedPoint>{CFixedPoint(), CFixedPoint()}));
  EXPECT_EQ(mill.GetInputRatios(), (std::vector<CFixedPoint>{CFixedPoint(1), CFixedPoint(1)}));
  EXPECT_EQ(mill.GetBalance(), CFixedPoint(1));
  EXPECT_EQ(mill.GetEfficiency(), CFixedPoint(1));
  EXPECT_EQ(mill.GetProductivity(), CFixedPoint(1));
  EXPECT_EQ(mill.GetInputFactor(), CFixedPoint(1));
  EXPECT_EQ(mill.GetCurrent(), CFixedPoint());

  const CEconomyBuilding plant(Template("plant"));
  EXPECT_EQ(plant.GetMaxLevel(), CFixedPoint(1)) << "a template without a max level allows 1.000";
  const CEconomyBuilding none(nullptr);
  EXPECT_EQ(none.GetTemplate(), CEconomyBuildingTemplateDataBase::GetNullTemplate());
  EXPECT_TRUE(none.GetInputStocks().empty());
}

// What the script answers, the level set, and the level, capacity and price then; a building starts with
// capacity 5 and price 7.
struct SCapacityCase
{
  const char* name;
  const char* answers;
  bool script;
  // Level, current, capacity and price are raw thousandths: a level of 3700 is 3.700 and a price
  // of 18000 is 18.000.
  int32_t level;
  int32_t current;
  int32_t capacity;
  int32_t price;
  // The calls expected, in order. An empty text means that neither function was reached.
  const char* calls;
  // Whether a Lua error must appear in the log.
  bool error;
};

TEST_F(EconomyBuildingTest, SetCapacityAsksTheFactoryScriptAndKeepsWhatAnErrorLeaves)
{
  // The script's price is cut to a whole number and multiplied by the template's cost of 1.5: 12
  // gives 18.000, and -1.9 becomes -1 and gives -1.500. Capacity is cut the same way, 2.5 to 2.
  // The script receives the level in whole units, so 0.999 asks for 0. Capacity is asked first; if
  // that answer fails, price is not asked and both old values stay. If only the price fails, the
  // new capacity is kept. 2147484 is refused because its thousandths exceed a 32-bit integer,
  // while -2147483.9 is cut to -2147483 and fits.
  const SCapacityCase cases[] = {
      {"level 0", "CAPACITY = 250 PRICE = 12", true, 0, 0, 5000, 7000, "", false},
      {"both answers", "CAPACITY = 250 PRICE = 12", true, 1000, 1000, 250000, 18000, "capacity 1, price 1", false},
      {"cut to max", "CAPACITY = 3 PRICE = 4", true, 3700, 1000, 3000, 6000, "capacity 1, price 1", false},
      {"whole units", "CAPACITY = 3 PRICE = 4", true, 999, 999, 3000, 6000, "capacity 0, price 0", false},
      {"truncated", "CAPACITY = 2.5 PRICE = -1.9", true, 1000, 1000, 2000, -1500, "capacity 1, price 1", false},
      {"string price", "CAPACITY = 250 PRICE = 'dear'", true, 1000, 1000, 250000, 7000, "capacity 1, price 1", true},
      {"numeric text", "CAPACITY = '250' PRICE = 12", true, 1000, 1000, 5000, 7000, "capacity 1", true},
      {"NaN", "CAPACITY = 0/0 PRICE = 12", true, 1000, 1000, 5000, 7000, "capacity 1", true},
      {"infinite", "CAPACITY = math.huge PRICE = 12", true, 1000, 1000, 5000, 7000, "capacity 1", true},
      {"too large", "CAPACITY = 2147484 PRICE = 12", true, 1000, 1000, 5000, 7000, "capacity 1", true},
      {"largest", "CAPACITY = -2147483.9 PRICE = 12", true, 1000, 1000, -2147483000, 18000, "capacity 1, price 1",
       false},
      {"error inside", "CAPACITY = 1 function GetFactoryPrice() error('broken') end", true, 1000, 1000, 1000, 7000,
       "capacity 1", true},
      {"no script", "", false, 1000, 1000, 5000, 7000, "", true},
  };
  for (const SCapacityCase& c : cases)
  {
    // The previous case's script must go, or the "no script" case would still find one.
    std::filesystem::remove(m_Root / "over" / FACTORY_SCRIPT);
    if (c.script)
      SetAnswers(c.answers);
    // Closing the state makes the next call load the script just written. Otherwise the functions,
    // answers and noted calls of the previous case would live on.
    CloseSliderScriptState();
    // A new log for each case keeps an error of one case from counting for the next.
    RecordingLog log{LOG_KERNEL_RELEASE};
    CEconomyBuilding plant(Template("plant"));
    // Starting values that no script answer produces show whether SetCapacity wrote a field or
    // left it alone.
    Read(plant, "capacity = 5 price = 7");

    plant.SetCapacity(Raw(c.level));
    EXPECT_EQ(plant.GetCurrent(), Raw(c.current)) << c.name;
    EXPECT_EQ(plant.GetCapacity(), Raw(c.capacity)) << c.name;
    EXPECT_EQ(plant.GetPrice(), Raw(c.price)) << c.name;
    if (c.script)
    {
      // Without a script there is no calls table to check. At level 0 the list is still there but
      // empty.
      EXPECT_TRUE(CallsWere(c.calls)) << c.name;
    }
    // Other log lines are allowed; only one with the Lua error mark counts as a report.
    const std::vector<std::string> errors = log.TrimmedTexts();
    bool reported = false;
    for (const std::string& line : errors)
      reported = reported || line.find("LUA Error: ") != std::string::npos;
    EXPECT_EQ(reported, c.error) << c.name;
  }
}

TEST_F(EconomyBuildingTest, ABuildingWritesItsGoldenBlockAndReadsItBackInTextAndBinary)
{
  LoadWorld();
  CEconomyBuilding mill(Template("mill"));
  // The values differ from those of a new building, so a member that is not written or not read
  // back shows up as a difference.
  Read(mill, "current = 1.5 province = 3 progress = yes suspend = no balance = 0.75 income = 12.5 loss = 3.25 "
             "efficiency = 0.9 capacity = 30 price = 45.5 workforceRatio = 0.5 productivity = 1.1 workforce = 40");
  CSpecialBuilding silo(Template("silo"));
  silo.SetSubUnit(std::make_unique<CWing>());
  silo.SetAmmo(3);
  Read(silo, "current = 1 province = 2 capacity = 10 price = 3");
  ExpectGolden("economy/economybuildings.txt", "mill:\n" + Written(mill) + "silo:\n" + Written(silo));

  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    mill.WriteMembers(out.Writer());
    // Reading starts from a plant, which has one input and a max level of 1.000. Two stocks and a
    // max level of 2.000 can then only come from the mill's index in the data.
    CEconomyBuilding read(Template("plant"));
    read.ReadFile(*MakeReader(out.Bytes(), binary));
    EXPECT_EQ(WrittenMembers(read), WrittenMembers(mill)) << (binary ? "binary" : "text");
    EXPECT_EQ(read.GetTemplate(), Template("mill"));
    EXPECT_EQ(read.GetInputStocks().size(), 2u) << "the stocks follow the template read";
    EXPECT_EQ(read.GetMaxLevel(), CFixedPoint(2));
  }

  // What a factory holds of its inputs goes with the save; a list that does not fit the inputs is not taken.
  mill.SetInputStock(1, Raw(250));
  // The second input holds 0.250 and the first nothing, so a list that was shifted or shortened
  // would be seen.
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    mill.WriteMembers(out.Writer());
    CEconomyBuilding read(Template("plant"));
    read.ReadFile(*MakeReader(out.Bytes(), binary));
    EXPECT_EQ(read.GetInputStocks(), (std::vector<CFixedPoint>{CFixedPoint(), Raw(250)})) << binary;
    EXPECT_EQ(WrittenMembers(read), WrittenMembers(mill)) << binary;
  }
  CEconomyBuilding misfit(Template("mill"));
  // Three values for the mill's two inputs: the whole list is dropped, not cut to its first two,
  // and both stocks stay empty.
  Read(misfit, "index = 1 input_stocks = { 1 2 3 }");
  EXPECT_EQ(misfit.GetInputStocks(), (std::vector<CFixedPoint>{CFixedPoint(), CFixedPoint()}));
}

TEST_F(EconomyBuildingTest, AnIndexOutsideTheTemplatesGivesTheNullTemplateAndAnError)
{
  const std::string count = std::to_string(CEconomyBuildingTemplateDataBase::GetInstance()->GetTemplateCount());
  // Valid indices run from 0 to the count less one, so the count itself is the first one too high.
  for (const char* index : {"999", "-1", count.c_str()})
  {
    CEconomyBuilding mill(Template("mill"));
    // The workforce stands after the bad index to show that the rest of the block is still read,
    // with a single error counted.
    auto reader = MakeReader(std::string("index = ") + index + " workforce = 3");
    mill.ReadFile(*reader);
    EXPECT_EQ(mill.GetTemplate(), CEconomyBuildingTemplateDataBase::GetNullTemplate()) << index;
    EXPECT_EQ(mill.GetTemplateIndex(), 0) << index;
    EXPECT_EQ(mill.GetMaxLevel(), CFixedPoint(1)) << index;
    EXPECT_TRUE(mill.GetInputStocks().empty()) << index;
    EXPECT_EQ(mill.GetWorkforce(), 3) << index;
    EXPECT_EQ(reader->GetTotalErrorCount(), 1) << index;
  }
  // A building made without a template takes one from a valid index.
  CEconomyBuilding read(nullptr);
  Read(read, "index = 3");
  EXPECT_EQ(read.GetTemplate(), Template("silo"));
}

TEST_F(EconomyBuildingTest, OnlyThePlayerControllingTheProvinceSelectsABuilding)
{
  LoadWorld();
  Put("localisation/economy_test.csv", "mill;Steel Mill;\nmill_desc;Makes steel.;\n");
  ASSERT_TRUE(LoadLocalisation(*GetDirectorySettings(), 1));
  // The fixture loaded the templates before these texts existed, so they are loaded again to pick
  // up the name and description.
  LoadBuildingTemplates();
  CEconomyBuilding mill(Template("mill"));
  EXPECT_FALSE(mill.CanSelect()) << "no province";
  mill.SetProvince(2);
  EXPECT_TRUE(mill.CanSelect());
  mill.SetProvince(3);
  EXPECT_FALSE(mill.CanSelect()) << "another country's";
  // Only the controller changes and BBB still owns province 3, so it is control, not ownership,
  // that lets the player select the building.
  State().GetProvince(3)->SetController(CCountryDataBase::GetInstance()->GetCountryByTag("AAA"));
  EXPECT_TRUE(mill.CanSelect());
  EXPECT_EQ(mill.GetSelectionKind(), SELECTION_BUILDING);

  // This building has no province, so the tooltip comes from the template's texts alone.
  CEconomyBuilding named(Template("mill"));
  const SToolTipText tooltip = named.GetToolTipText();
  EXPECT_EQ(tooltip.title, CString("Steel Mill"));
  EXPECT_EQ(tooltip.text, CString("Makes steel."));
  EXPECT_EQ(tooltip.third, CString());
  EXPECT_EQ(tooltip.number, 0);
  EXPECT_EQ(tooltip.flag, 1);
  EXPECT_EQ(named.GetTooltip(), CString("Makes steel."));
}

// Balance, workers offered and the suspend flag; the workforce then.
TEST_F(EconomyBuildingTest, WorkersFollowTheBalanceAndFillTheNeedOfWholeUnits)
{
  // The offer is multiplied by the balance and cut to whole workers: half of 1001 is 500, and
  // 0.010 of 99 is less than one worker and gives 0. A suspended building takes nobody, whatever
  // its balance.
  const struct
  {
    const char* state;
    int32_t offered;
    int32_t workforce;
  } cases[] = {
      {"balance = 1", 1000, 1000}, {"balance = 0.333", 1000, 332}, {"balance = 0.5", 1001, 500},
      {"balance = 1 suspend = yes", 1000, 0}, {"balance = 0.010", 99, 0},
  };
  for (const auto& c : cases)
  {
    CEconomyBuilding works(Template("works"));
    Read(works, c.state);
    EXPECT_EQ(works.AssignWorkforce(c.offered), c.workforce) << c.state;
    EXPECT_EQ(works.GetWorkforce(), c.workforce) << c.state;
  }

  CEconomyBuilding works(Template("works"));
  Read(works, "capacity = 2.5");
  // The setter is followed by UpdateWorkforceRatio, which derives the ratio: 150 workers for a
  // need of 200 give 0.750.
  works.SetWorkforce(150);
  works.UpdateWorkforceRatio();
  EXPECT_EQ(works.GetWorkforceRatio(), Raw(750)) << "the need of 2 whole units: 200";
  works.SetWorkforce(0);
  works.UpdateWorkforceRatio();
  EXPECT_EQ(works.GetWorkforceRatio(), CFixedPoint());
  // The plant's template names no workforce, so the need is zero at any capacity. The ratio is
  // then 0 instead of a division by zero.
  CEconomyBuilding plant(Template("plant"));
  Read(plant, "capacity = 3");
  plant.SetWorkforce(10);
  plant.UpdateWorkforceRatio();
  EXPECT_EQ(plant.GetWorkforceRatio(), CFixedPoint()) << "no need: no ratio";
}

TEST_F(EconomyBuildingTest, AShortInputCutsTheOutputAndTheAccountsFollowWhatSold)
{
  LoadWorld();
  CWorldMarket& market = *CWorldMarket::GetInstance();
  const int32_t coal = CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate("coal")->GetIndex();
  const int32_t iron = CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate("iron")->GetIndex();
  // Accounting values goods at these prices: coal, the input, at 2 and iron, the output, at 3.
  market.SetPrice(coal, CFixedPoint(2));
  market.SetPrice(iron, CFixedPoint(3));
  // The market keeps supply by country, and the country's index is its row.
  const int32_t row = CCountryDataBase::GetInstance()->GetCountryByTag("AAA").GetIndex();

  CEconomyBuilding works(Template("works"));
  Read(works, "capacity = 1 province = 2");
  works.SetWorkforce(100);
  works.UpdateWorkforceRatio();
  // The stock is set directly, without buying. One unit of capacity needs 1 coal and only 0.500 is
  // there, so the input ratio and the factor both become 0.500.
  works.SetInputStock(0, Raw(500));
  // One entry for each goods of the market, indexed by goods as the sold amounts below are.
  std::vector<int32_t> positions(static_cast<size_t>(market.GetGoodsCount()), 0);
  works.Produce({}, positions);
  EXPECT_EQ(works.GetInputRatios()[0], Raw(500));
  EXPECT_EQ(works.GetInputFactor(), Raw(500));
  EXPECT_EQ(market.GetSupplyCountry(row, iron), CFixedPoint(1)) << "2 a unit, halved";
  EXPECT_EQ(works.GetMarketOutput(iron), CFixedPoint(1)) << "what it put on the market";
  EXPECT_EQ(works.GetMarketOutput(coal), CFixedPoint());

  // Of the one iron supplied only half a unit sells. The works is the sole supplier, so it earns
  // 0.5 x 3 = 1.500; the coal used costs 0.5 x 2 = 1.000, which leaves a profit of 0.500.
  std::vector<CFixedPoint> sold(static_cast<size_t>(market.GetGoodsCount()));
  sold[static_cast<size_t>(iron)] = Raw(500);
  works.DailyAccounting(sold);
  EXPECT_EQ(works.GetLoss(), CFixedPoint(1)) << "half a unit of coal at 2";
  EXPECT_EQ(works.GetIncome(), Raw(1500)) << "its whole share of the half unit sold, at 3";
  EXPECT_EQ(works.GetProfit(), Raw(500));
  EXPECT_EQ(works.GetInputStocks()[0], CFixedPoint()) << "the stock used up";

  CEconomyBuilding idle(Template("works"));
  // The old income and loss are read in first to show that a day without workers resets both to
  // zero instead of leaving yesterday's numbers.
  Read(idle, "capacity = 1 province = 2 income = 4 loss = 3");
  idle.SetInputStock(0, Raw(700));
  idle.CalcIncomeAndLoss(sold);
  EXPECT_EQ(idle.GetIncome(), CFixedPoint());
  EXPECT_EQ(idle.GetLoss(), CFixedPoint());
  EXPECT_EQ(idle.GetInputStocks()[0], Raw(700)) << "no workers use nothing";
}

TEST_F(EconomyBuildingTest, PoolGoodsCostMoneyAndWithoutItTheBuildingIsSuspended)
{
  LoadWorld();
  CCountry& owner = *CCountryDataBase::GetInstance()->GetCountryByTag("AAA").GetCountry();
  CEconomyBuilding depot(Template("depot"));
  Read(depot, "capacity = 1 province = 2");
  // Ten workers for a need of ten give the full ratio, so the depot makes its whole unit of
  // supplies.
  depot.SetWorkforce(10);
  depot.UpdateWorkforceRatio();
  std::vector<int32_t> positions(static_cast<size_t>(CWorldMarket::GetInstance()->GetGoodsCount()), 0);
  // Five in money covers the cost of 2 and leaves 3. Supplies start at zero, so what is found
  // afterwards is what was made.
  owner.GetPool().Set(GOODS_MONEY, CFixedPoint(5));
  owner.GetPool().Set(GOODS_SUPPLIES, CFixedPoint());
  depot.Produce({}, positions);
  EXPECT_EQ(owner.GetPool().Get(GOODS_SUPPLIES), CFixedPoint(1));
  EXPECT_EQ(owner.GetPool().Get(GOODS_MONEY), CFixedPoint(3)) << "a unit at cost 2";
  EXPECT_FALSE(depot.IsSuspended());
  const CGoodsPool& expense = owner.GetPool(POOL_PRODUCTION_EXPENSE);
  EXPECT_EQ(expense.Get(GOODS_SUPPLIES), CFixedPoint(2)) << "the cost, booked by the goods made";
  EXPECT_EQ(expense.Get(GOODS_MONEY), CFixedPoint(2)) << "and as money spent";
  EXPECT_EQ(depot.GetMarketOutput(CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate("supplies_goods")->GetIndex()),
            CFixedPoint()) << "pool goods never reach the market";

  // A pool-goods output with inputs enough sets the balance to 1.000.
  Read(depot, "balance = 0.5");
  depot.AdjustBalance({});
  EXPECT_EQ(depot.GetBalance(), CFixedPoint(1));

  // One thousandth short of the cost. The depot does not make a smaller amount: it is suspended
  // and leaves both pools as they were.
  owner.GetPool().Set(GOODS_MONEY, Raw(1999));
  depot.Produce({}, positions);
  EXPECT_TRUE(depot.IsSuspended());
  EXPECT_EQ(owner.GetPool().Get(GOODS_SUPPLIES), CFixedPoint(1)) << "nothing made without the money";
  EXPECT_EQ(expense.Get(GOODS_MONEY), CFixedPoint(2)) << "nor spent";
  // Suspension drives the balance to zero, below the lowest value a working building can reach,
  // and no workers are taken.
  depot.AdjustBalance({});
  EXPECT_EQ(depot.GetBalance(), CFixedPoint()) << "suspended";
  EXPECT_EQ(depot.AssignWorkforce(100), 0);

  // The next morning lifts the suspension; the money back, it produces again.
  CProvinceEconomy& economy = State().GetProvince(2)->GetProvinceEconomy();
  // This depot is built inside the province economy, because the suspension is lifted by the
  // province's start of day and production runs through its first trade pass.
  economy.ConstructBuilding(Template("depot"));
  CEconomyBuilding& standing = *economy.GetEconomyBuilding();
  Read(standing, "capacity = 1 suspend = yes");
  standing.SetWorkforce(10);
  economy.BeginDay(owner.GetCountryTag().GetIndex());
  EXPECT_FALSE(standing.IsSuspended());
  // Money equal to the cost is enough: 2 pays for one unit, and supplies go from 1 to 2.
  owner.GetPool().Set(GOODS_MONEY, CFixedPoint(2));
  economy.FirstTradePass({}, positions);
  EXPECT_EQ(owner.GetPool().Get(GOODS_SUPPLIES), CFixedPoint(2));
  EXPECT_FALSE(standing.IsSuspended());
}

TEST_F(EconomyBuildingTest, TheBalanceMovesOneStepAndStaysWithinItsBounds)
{
  CEconomyBuilding works(Template("works"));
  Read(works, "balance = 0.015");
  // An input factor of 0.800 means inputs are short, so the balance falls. From 0.015 the step is
  // stopped at the lower bound of 0.010.
  works.SetInputFactor(Raw(800));
  works.AdjustBalance({});
  EXPECT_EQ(works.GetBalance(), Raw(10)) << "short of inputs: down, and not below 0.010";
  CEconomyBuilding plant(Template("plant"));
  Read(plant, "balance = 0.5");
  plant.AdjustBalance({});
  EXPECT_EQ(plant.GetBalance(), Raw(500)) << "no outputs: kept";
}
} // namespace

namespace
{
// AAA and BBB of the building fixture, a missile type with one technology and a silo carrying it (store 5);
// AAA knows that technology at level 2.
class SiloTest : public EconomyBuildingTest
{
protected:
  // The order follows the names: the technology and the silo template both refer to icbm, so the
  // unit type comes first. The level is set last, since it needs both the technology's index and
  // the country from LoadWorld.
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(EconomyBuildingTest::SetUp());
    LoadUnitTypes({"icbm = { type = air iscomplex = yes nuclear = yes nuclear_attack = 250 range = 1500 "
                   "ammo_store = 1 }"});
    CTechnologyDataBase& technologies = LoadTechnologies("warheads = { icbm = { nuclear_attack = 10 } }");
    LoadTemplates("rocket_site = { type = special_building slotdata = icbm ammo_store = 5 }\n");
    LoadWorld();
    Aaa().GetTechnologyStatus().SetLevel(technologies.GetTechnology("warheads")->GetIndex(), 2);
    State().SetCurrentDate(CTorDate::FromText("1950.1.1.0"));
  }
  // The technology and unit databases loaded by this fixture are dropped before the base fixture's
  // own teardown, so they do not carry over into the next test.
  void TearDown() override
  {
    CTechnologyDataBase::DestroyInstance();
    DestroySubUnitDataBase();
    EconomyBuildingTest::TearDown();
  }

  static CCountry& Aaa() { return *CCountryDataBase::GetInstance()->GetCountryByTag("AAA").GetCountry(); }
  // Gives -1 when the wing has no entry for the technology, which keeps a missing entry apart from
  // a level of 0.
  static int32_t WarheadLevel(const CSubUnit& wing)
  {
    for (const CSubUnit::STechnologyEntry& entry : wing.GetTechnologyEntries())
      if (entry.technology != nullptr && entry.technology->GetKey() == "warheads")
        return entry.level;
    return -1;
  }
};
} // namespace

TEST_F(SiloTest, ASiloBlockRoundTripsItsWingAndMissilesOnceTheControllerIsRead)
{
  CSpecialBuilding silo(Template("rocket_site"));
  // The province is read before the wing is built and the missiles are stored.
  Read(silo, "province = 1");
  ASSERT_TRUE(silo.BuildWing(Aaa(), 1));
  silo.StoreMissiles(Raw(3700));
  EXPECT_EQ(silo.GetAmmo(), 3) << "whole missiles only";
  EXPECT_EQ(silo.GetSubUnit()->GetCurrentAmmunition(1), CFixedPoint(3));
  EXPECT_EQ(WarheadLevel(*silo.GetSubUnit()), 2) << "the controller's level, not the model's";
  EXPECT_TRUE(silo.HasMissiles());
  silo.SetLaunchDate(CTorDate::FromText("1950.3.4.5"));
  silo.SetSiloState(1);

  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    silo.WriteMembers(out.Writer());
    // Starting from another template shows that the silo's template also comes from the data.
    CSpecialBuilding read(Template("plant"));
    read.ReadFile(*MakeReader(out.Bytes(), binary));
    EXPECT_EQ(read.GetSubUnit(), nullptr) << "the wing waits for the whole save";
    // FinishRead is the second half of loading: it builds the wing with the controller's
    // technologies, then gives it the model, missiles, launch date and state that were read. Until
    // it runs, GetSubUnit is null.
    read.FinishRead(&Aaa());
    ASSERT_NE(read.GetSubUnit(), nullptr) << binary;
    EXPECT_EQ(read.GetModel(), silo.GetModel());
    EXPECT_EQ(read.GetAmmo(), 3);
    EXPECT_EQ(WarheadLevel(*read.GetSubUnit()), 2);
    EXPECT_EQ(read.GetLaunchDate(), silo.GetLaunchDate()) << "to the hour";
    EXPECT_EQ(read.GetSiloState(), 1);
    EXPECT_EQ(WrittenMembers(read), WrittenMembers(silo)) << binary;
  }

  // Without a model first there is no wing to fill; a model the controller lacks builds nothing.
  CSpecialBuilding early(Template("rocket_site"));
  // The order of keys matters here. The missiles come before the model, so they are not kept: the
  // wing is built but stays empty.
  Read(early, "ammo_store = 4 model = 1");
  early.FinishRead(&Aaa());
  ASSERT_NE(early.GetSubUnit(), nullptr);
  EXPECT_EQ(early.GetAmmo(), 0);
  CSpecialBuilding unknown(Template("rocket_site"));
  // With the keys in the right order but an unknown model, no wing is made, and asking for
  // missiles still answers no.
  Read(unknown, "model = 999 ammo_store = 4");
  unknown.FinishRead(&Aaa());
  EXPECT_EQ(unknown.GetSubUnit(), nullptr);
  EXPECT_FALSE(unknown.HasMissiles());
}

TEST_F(SiloTest, ASiloReloadsOneBatchAfterItsDaysWithUraniumAndAFullOneCountsNothing)
{
  CProvince& province = *State().GetProvince(1);
  auto building = std::make_unique<CSpecialBuilding>(Template("rocket_site"));
  // The reference is taken before the building moves into the province economy, which owns it from
  // then on.
  CSpecialBuilding& silo = *building;
  silo.SetProvince(1);
  silo.SetCountry(province.GetController());
  ASSERT_TRUE(silo.BuildWing(Aaa(), 0));
  silo.StoreMissiles(CFixedPoint(2));
  province.GetProvinceEconomy().SetSpecialBuilding(std::move(building));
  // Uranium is used in whole units only: of 1.900 one unit can become a missile and 0.900 must
  // remain.
  Aaa().GetPool().Set(GOODS_URANIUM, Raw(1900));
  // The define is a fixed-point number, so its raw value divided by 1000 gives whole days.
  const int32_t limit = GetDefine(DEFINE_MILITARY_SILO_RELOADING_TIME).GetRaw() / 1000;
  ASSERT_GT(limit, 0);

  State().SetCurrentDate(CTorDate::FromText("1950.1.2.0"));
  // The date stays put in this loop: the count grows by one for each DailyUpdate. During the full
  // reloading time no missile arrives, and the batch comes on the update after it.
  for (int32_t day = 1; day <= limit; ++day)
  {
    province.DailyUpdate();
    ASSERT_EQ(silo.GetReloadDays(), day);
    ASSERT_EQ(silo.GetAmmo(), 2);
  }
  province.DailyUpdate();
  EXPECT_EQ(silo.GetAmmo(), 3) << "one batch of the whole uranium units";
  EXPECT_EQ(Aaa().GetPool().Get(GOODS_URANIUM), Raw(900));
  // The silo holds three missiles but the country counts one: only the reload was counted, not the
  // two stored directly above.
  EXPECT_EQ(Aaa().GetNuclearForces().GetICBMs(), 1);
  EXPECT_EQ(silo.GetReloadDays(), 0) << "the days start again";

  // Without a whole unit of uranium no day counts.
  province.DailyUpdate();
  EXPECT_EQ(silo.GetReloadDays(), 0);

  // Uranium is plentiful now, so the full store is the only thing that can hold the count at zero.
  Aaa().GetPool().Set(GOODS_URANIUM, CFixedPoint(10));
  silo.StoreMissiles(CFixedPoint(5));
  province.DailyUpdate();
  EXPECT_EQ(silo.GetReloadDays(), 0) << "a full silo counts nothing";
  EXPECT_EQ(silo.GetAmmo(), 5);
}

TEST_F(SiloTest, AfterASaveIsReadEverySiloGetsItsWingAndStandsInItsControllersList)
{
  auto building = std::make_unique<CSpecialBuilding>(Template("rocket_site"));
  // The model stands before the missiles so that the four are kept. The province gives RelistSilos
  // the silo's place.
  Read(*building, "province = 1 model = 1 ammo_store = 4");
  CSpecialBuilding& silo = *building;
  State().GetProvince(1)->GetProvinceEconomy().SetSpecialBuilding(std::move(building));
  EXPECT_EQ(State().GetProvince(1)->GetSpecialBuilding(), nullptr) << "not yet listed";

  // Relisting gives the silo its wing and enters it in its controller's list. The count comes
  // second, and its four missiles match what the relisted silo holds.
  State().RelistSilos();
  State().CountSilos();
  ASSERT_NE(silo.GetSubUnit(), nullptr);
  EXPECT_EQ(WarheadLevel(*silo.GetSubUnit()), 2);
  EXPECT_EQ(silo.GetAmmo(), 4);
  EXPECT_EQ(State().GetProvince(1)->GetSpecialBuilding(), &silo);
  EXPECT_EQ(Values(Aaa().GetSiloProvinces()), std::vector<int32_t>{1});
  EXPECT_EQ(Aaa().GetNuclearForces().GetICBMs(), 4);
}

TEST_F(SiloTest, ACompletedSiloItemArmsTheSiloAtTheCountrysLevelsAndCountsItsMissiles)
{
  CProvince& province = *State().GetProvince(2);
  // The site is put up empty first; completing the construction item is what arms it.
  province.GetProvinceEconomy().ConstructSpecialBuilding(Template("rocket_site"));
  auto item = std::make_unique<CEconomyBuildingConstruction>();
  item->AssignNewId();
  item->SetSize(1);
  item->SetEconomyBuildingTemplate(Template("rocket_site"));
  // The reference is kept because release hands the item to the country, leaving the local pointer
  // empty.
  CEconomyBuildingConstruction& added = *item;
  Aaa().AddConstruction(item.release());
  added.SetProvince(&province);
  // Completing the item builds the wing, fills it to the template's store of 5, lists the silo and
  // adds the five missiles to the country's forces in one step.
  EXPECT_TRUE(added.CompleteOne());

  const CSpecialBuilding* silo = province.GetSpecialBuilding();
  ASSERT_NE(silo, nullptr) << "listed for its controller";
  ASSERT_NE(silo->GetSubUnit(), nullptr);
  EXPECT_NE(silo->GetModel(), nullptr);
  EXPECT_EQ(WarheadLevel(*silo->GetSubUnit()), 2);
  EXPECT_EQ(silo->GetAmmo(), 5);
  EXPECT_EQ(silo->GetSubUnit()->GetCurrentAmmunition(1), CFixedPoint(5));
  EXPECT_EQ(silo->GetSubUnit()->GetAmmunitionCapacity(1), CFixedPoint(5));
  const CNuclearForces& forces = Aaa().GetNuclearForces();
  EXPECT_EQ(forces.GetSilos(), 1);
  EXPECT_EQ(forces.GetICBMs(), 5);
  EXPECT_EQ(Values(Aaa().GetSiloProvinces()), std::vector<int32_t>{2});
  // The database type's attack and range (not the wing's researched ones): 250 / 100 + 1500 / 1000.
  EXPECT_EQ(forces.GetNuclearPower(), CFixedPoint(4));
}

TEST_F(SiloTest, WhileANuclearTargetIsChosenTheProvinceTooltipTellsTheSiloItsLaunchTimeAndItsLoading)
{
  const ScopedTexts texts("SPEC_BUILDING_SLOTINFO;$BUILDING$: $UNIT$ x$SALVOES$ range $RANGE$;\n"
                          "ICBM_LAUNCH_TIME;Launch ;\nSILO_LOADING;Loading $HOURS$;\nSILO_EMPTY;Empty;\n"
                          "TOTAL_WARHEADS;Warheads;\nNUCLEAR_RANK;Rank;\nNO_NUCLEAR_STR;none;\n");
  CProvince& province = *State().GetProvince(1);
  auto building = std::make_unique<CSpecialBuilding>(Template("rocket_site"));
  CSpecialBuilding& silo = *building;
  silo.SetProvince(1);
  silo.SetCountry(province.GetController());
  ASSERT_TRUE(silo.BuildWing(Aaa(), 0));
  silo.StoreMissiles(CFixedPoint(2));
  province.GetProvinceEconomy().SetSpecialBuilding(std::move(building));
  Aaa().GetPool().Set(GOODS_URANIUM, CFixedPoint());
  SProvinceTooltipContext targeting;
  targeting.nuclearTargeting = true;
  // Captures by reference, so each call sees the current province, date and targeting flag without
  // being rebuilt.
  const auto tooltip = [&] { return GetProvinceTooltip(province, &province, 22, targeting); };

  // Made this hour, short of its store, no loading and no uranium: empty, in red.
  SToolTipText tip = tooltip();
  // The number after x is the template's store of 5, not the two missiles loaded.
  const std::string slot = "\n" + silo.GetName().GetString() + ": " + silo.GetModel()->GetDisplayName().GetString() +
                           " x5 range 1500";
  EXPECT_NE(tip.title.GetString().find(slot), std::string::npos) << tip.title.GetString();
  EXPECT_NE(tip.title.GetString().find("\n# 1"), std::string::npos) << "the trailing lines follow";
  EXPECT_EQ(tip.text.GetString(), "\n\xA7REmpty\xA7W");

  // A day on, the launch time leads; with uranium a day of loading counts and the rest is told.
  State().SetCurrentDate(CTorDate::FromText("1950.1.2.0"));
  Aaa().GetPool().Set(GOODS_URANIUM, CFixedPoint(1));
  // One daily update with a whole unit of uranium counts the first day of loading, so the text
  // below shows the reloading time less one.
  province.DailyUpdate();
  ASSERT_EQ(silo.GetReloadDays(), 1);
  const int32_t limit = GetDefine(DEFINE_MILITARY_SILO_RELOADING_TIME).GetRaw() / 1000;
  tip = tooltip();
  EXPECT_EQ(tip.text.GetString(), "Launch \xA7Y" + silo.GetLaunchDate().ToDisplayText(false, true).GetString() +
                                      "\xA7W\nLoading " + std::to_string(limit - 1));

  // Full, at the hour of its launch date: the slot line alone.
  silo.StoreMissiles(CFixedPoint(5));
  State().SetCurrentDate(silo.GetLaunchDate());
  tip = tooltip();
  EXPECT_NE(tip.title.GetString().find(slot), std::string::npos);
  EXPECT_EQ(tip.text.GetString(), "");

  // Not choosing a target: the owner's forces, ranked once they have nuclear power, and nothing after.
  targeting.nuclearTargeting = false;
  // The warhead total adds the country's silo missiles, submarine missiles and bombs. The expected
  // rank follows the power the country has at this point, so the check holds with or without any.
  CNuclearForces& forces = Aaa().GetNuclearForces();
  tip = tooltip();
  EXPECT_EQ(tip.title.GetString(), "\nWarheads \xA7Y" +
                                       std::to_string(forces.GetICBMs() + forces.GetSLBMs() + forces.GetNukes()) +
                                       "\xA7W\nRank " + (forces.GetNuclearPower().GetRaw() != 0 ? "\xA7Y" "1\xA7W" : "none"));
  // Any power above zero brings a rank, and the tooltip then shows 1. The lines starting with "# "
  // that followed the slot line are absent in this mode.
  forces.AddNuclearPower(CFixedPoint(3));
  tip = tooltip();
  EXPECT_NE(tip.title.GetString().find("\nRank \xA7Y" "1\xA7W"), std::string::npos) << tip.title.GetString();
  EXPECT_EQ(tip.title.GetString().find("# "), std::string::npos);
}
