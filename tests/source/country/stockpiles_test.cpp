/*
 * Checks the limits a country sets on its stock of supplies and fuel, and the convoy capacity it
 * wants for shipping them. The fixture builds a small world of two countries and five provinces on
 * edited defines; the tests add units, buildings, demands or stock and compare results in raw
 * thousandths. Unit consumption feeds the minimum, controlled provinces and infra buildings feed
 * the maximum, and suppliers, areas and daily demands feed the convoy capacity. The fixture owns
 * the units, provinces and templates that the countries, areas and game state reach by pointer, so
 * teardown has to follow a fixed order.
 */
#include "country/country.h"

#include "config/defines.h"
#include "country/unitdrawsums.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Positions of the countries in the table that MakeCountryTable fills, counted from 1, so they
// must follow the order of the names passed to it.
enum : int32_t
{
  AAA = 1,
  BBB = 2,
};

// AAA controls provinces 1 to 3; 1 is its acting capital, 1 and 2 form its home area and 3 lies apart in
// another; 4 is BBB's. The sample world's defines, with the supply pool days the test asks for.
class StockpilesTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // A fatal assertion inside a helper leaves just that helper. The wrapper ends SetUp too, so no
    // world is built on defines that failed to load.
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("stockpiles"));
    ASSERT_NO_FATAL_FAILURE(LoadDefinesWithPoolDays("30"));
    CModifierDefinition::CreateAll();
    m_Infra = CBuildingDataBase::GetInstance()->AddBuilding(CString("infra"), true);
    // This key begins with the same letters as the first one, which lets the test of the maximum
    // tell a match of the whole key from a match of its beginning.
    m_Other = CBuildingDataBase::GetInstance()->AddBuilding(CString("infrastructure"), true);
    CBuildingDataBase::GetInstance()->AddBaseBuildings();
    MakeCountryTable({"AAA", "BBB"});
    // Province 0 gets no area and no controller here. It fills the first place so that a
    // province's id is also its index in m_Provinces.
    for (int32_t id = 0; id <= 4; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
      m_Provinces.back()->SetName(CString(("P" + std::to_string(id)).c_str()));
    }
    HandProvincesToGameState(m_Provinces);
    for (int32_t id = 1; id <= 3; ++id)
      Country(AAA).GetControlledProvinceList().Append(id);
    // The first entry spells out std::pair because the braced ones after it give the loop no type
    // to deduce.
    for (const auto& [id, area] : {std::pair{1, &m_Home}, {2, &m_Home}, {3, &m_Away}, {4, &m_Foreign}})
    {
      area->AddProvince(&Province(id));
      Province(id).SetOwnerArea(area);
    }
    Country(AAA).SetActingCapitalId(1);
    // A port passes 4.000 a day per naval base level.
    for (const int32_t id : {1, 2})
      Province(id).SetNavalBaseLevel(CFixedPoint(1));
  }

  // AAA was handed plain pointers to the units, so they leave its list before they are destroyed.
  // The countries and the game state are reset before the provinces go, and the templates go after
  // the provinces that were built on them.
  void TearDown() override
  {
    for (const std::unique_ptr<CUnit>& unit : m_Units)
      Country(AAA).RemoveUnit(unit.get());
    m_Units.clear();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    ReleaseLuaAIState();
    Unmount();
  }

  // Loads the sample defines with two values replaced: the pool days, and the logarithmic factor
  // of naval bases, set to 0. The searched lines must match the file to the tab, and a missing one
  // fails the test instead of letting it run on other values.
  void LoadDefinesWithPoolDays(const std::string& days)
  {
    std::ifstream in(std::string(KESTREL_DATA_DIR) + "/common/defines.lua", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string line = "\t\tSUPPLYPOOL_DAYS = 30,";
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, line.size(), "\t\tSUPPLYPOOL_DAYS = " + days + ",");
    // A port passes 4.000 a day per naval base level.
    const std::string factor = "\t\tNAVAL_BASE_LOG_FACTOR = 1.5,";
    // Searched after the first replacement, because a longer value such as 1.999 in place of 30
    // can move the text behind it by three characters.
    const size_t factorAt = text.find(factor);
    ASSERT_NE(factorAt, std::string::npos);
    text.replace(factorAt, factor.size(), "\t\tNAVAL_BASE_LOG_FACTOR = 0,");
    Put("common/defines.lua", text);
    ASSERT_TRUE(LoadDefines());
  }

  // Takes daily use in thousandths, so 1234 means 1.234. The unit stays owned by m_Units; the
  // country gets a pointer to it.
  void AddUnit(int32_t supplies, int32_t fuel)
  {
    m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_DIVISION, Tag(AAA)));
    m_Units.back()->SetSupplyConsumption(CFixedPoint::FromRaw(supplies));
    m_Units.back()->SetFuelConsumption(CFixedPoint::FromRaw(fuel));
    Country(AAA).AddUnit(m_Units.back().get());
  }

  // Takes thousandths that come on top of a factor of 1, so 500 makes the minimum one and a half
  // times as large. The definition is looked up by key, which needs the modifier definitions
  // created in SetUp.
  static void SetMinimumStockpileModifier(int32_t raw)
  {
    SModifierValue value;
    value.value = CFixedPoint::FromRaw(raw);
    value.key = CModifierDefinition::Get(MODIFIER_MINIMUM_STOCKPILE);
    Country(AAA).GetGlobalModifier().AddValue(value);
  }

  void SetBuilding(int32_t id, CBuilding* type, int32_t max, int32_t current)
  {
    ASSERT_NE(Province(id).GetBuilding(type), nullptr);
    Province(id).GetBuilding(type)->SetLevels(CFixedPoint::FromRaw(max), CFixedPoint::FromRaw(current));
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }

  CBuilding* m_Infra = nullptr;
  CBuilding* m_Other = nullptr;
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  // Held by unique_ptr so that the addresses given to the areas and the game state stay valid
  // while the vector grows.
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  std::vector<std::unique_ptr<CUnit>> m_Units;
  COwnerArea m_Home;
  COwnerArea m_Away;
  COwnerArea m_Foreign;
};
} // namespace

// The unit makes sure that a minimum of 0 does not just come from a lack of consumption. -1 and
// GOODS_COUNT lie just outside the range of goods, and a maximum of -1.000 stands for no limit.
TEST_F(StockpilesTest, OnlySuppliesAndFuelHaveLimits)
{
  AddUnit(5000, 3000);
  for (const int32_t goods :
       {-1, int32_t{GOODS_MONEY}, int32_t{GOODS_CRUDE_OIL}, int32_t{GOODS_INCOMES}, int32_t{GOODS_COUNT}})
  {
    EXPECT_EQ(Country(AAA).GetMinStockpile(goods), CFixedPoint()) << goods;
    EXPECT_EQ(Country(AAA).GetMaxStockpile(goods), CFixedPoint::FromRaw(-1000)) << goods;
  }
}

TEST_F(StockpilesTest, MinimumIsUnitUseTimesUsageAndModifierTruncatedStepByStep)
{
  EXPECT_EQ(Country(AAA).GetMinStockpile(GOODS_SUPPLIES), CFixedPoint()) << "no units";
  AddUnit(1234, 777);
  AddUnit(1001, 0);
  // Supplies: 2235 x 0.1 = 223 (truncated), x 1.5 = 334 (truncated); fuel: 77, x 1.5 = 115.
  SetMinimumStockpileModifier(500);
  EXPECT_EQ(Country(AAA).GetMinStockpile(GOODS_SUPPLIES), CFixedPoint::FromRaw(334));
  EXPECT_EQ(Country(AAA).GetMinStockpile(GOODS_FUEL), CFixedPoint::FromRaw(115));
}

TEST_F(StockpilesTest, MinimumWritesOneLinePerUnitAndASummaryWhileTheSupplyLogIsOn)
{
  AddUnit(1000, 2000);
  AddUnit(500, 250);
  {
    // With the log setting off the walk of the units must stay silent. This recorder closes before
    // the second one opens, so the two do not share lines.
    RecordingLog quiet({LOG_SUPPLY_FUEL});
    Country(AAA).GetMinStockpile(GOODS_FUEL);
    EXPECT_TRUE(quiet.Lines().empty());
  }
  ScopedLogSettings settings("logistics_log = yes");
  RecordingLog log({LOG_SUPPLY_FUEL});
  Country(AAA).GetMinStockpile(GOODS_FUEL);
  std::vector<std::string> lines;
  for (const SLoggedLine& line : log.Lines())
    lines.push_back(line.text.substr(0, line.text.find('\n')));
  // The amount in a unit's line is the running sum, not the unit's own use: the second unit adds
  // 0.250 to 2.000 and shows 2.250.
  EXPECT_EQ(lines, (std::vector<std::string>{"Unit consumptionfuel:  AAA 2.000", "Unit consumptionfuel:  AAA 2.250",
                                             "Supply/fuel summary: 1 2.250 0.100 0.000"}));
}

// The day's purchases read the minimum of both goods from one walk of the units while a scope for the country is
// open: the same values as the walk of each, none for another country, and the walk's own lines while the supply
// log is on.
TEST_F(StockpilesTest, TheUnitsSummedOnceGiveTheMinimumOfBothGoodsForTheirCountryOnly)
{
  AddUnit(1234, 777);
  AddUnit(1001, 0);
  AddUnit(3, 4321);
  SetMinimumStockpileModifier(500);
  // Supplies add up to 2.238, a tenth of it cut to 0.223 and raised to 0.334; fuel adds up to
  // 5.098, then 0.509 and 0.763.
  const CFixedPoint supplies = Country(AAA).GetMinStockpile(GOODS_SUPPLIES);
  const CFixedPoint fuel = Country(AAA).GetMinStockpile(GOODS_FUEL);
  // With equal values the checks below could not notice the two goods being swapped.
  ASSERT_NE(supplies, fuel);
  {
    // BBB's scope opens first and stays open beside AAA's, to show that the lookup goes by
    // country. BBB has no units, so its sum is 0 rather than absent.
    const CUnitDrawSums other(Country(BBB), Country(BBB).GetUnitRoster());
    EXPECT_EQ(CUnitDrawSums::Find(Country(AAA), GOODS_SUPPLIES), nullptr);
    const CUnitDrawSums sums(Country(AAA), Country(AAA).GetUnitRoster());
    ASSERT_NE(CUnitDrawSums::Find(Country(AAA), GOODS_FUEL), nullptr);
    EXPECT_EQ(*CUnitDrawSums::Find(Country(BBB), GOODS_FUEL), 0) << "the other country's scope serves it";
    EXPECT_EQ(CUnitDrawSums::Find(Country(AAA), GOODS_MONEY), nullptr);
    // Seen by the walk only: the scope holds the sums of its opening.
    m_Units.front()->SetFuelConsumption(CFixedPoint::FromRaw(10000));
    EXPECT_EQ(Country(AAA).GetMinStockpile(GOODS_SUPPLIES), supplies);
    EXPECT_EQ(Country(AAA).GetMinStockpile(GOODS_FUEL), fuel);
    ScopedLogSettings settings("logistics_log = yes");
    RecordingLog log({LOG_SUPPLY_FUEL});
    // With the log on, the open scope is passed by and the units are walked again: 14.321 fuel
    // gives 1.432 and then 2.148, against 0.763 from the held sums.
    EXPECT_GT(Country(AAA).GetMinStockpile(GOODS_FUEL), fuel) << "the log's walk";
    // One line for each of the three units and one for the summary.
    EXPECT_EQ(log.Lines().size(), 4u);
  }
  // The closed scope can no longer be found, so the minimum comes from the units again and
  // includes the changed fuel use.
  EXPECT_EQ(CUnitDrawSums::Find(Country(AAA), GOODS_FUEL), nullptr);
  EXPECT_GT(Country(AAA).GetMinStockpile(GOODS_FUEL), fuel);
}

// The three provinces alone give 120 x 0.150 = 18.000 supplies and no fuel. Infra with a current
// value of 0.700 adds 120 x 0.700 = 84.000 supplies, 102.000 in all, and 90 x 0.700 = 63.000 fuel.
TEST_F(StockpilesTest, MaximumCountsBuiltInfraExactlyPlusASupplyShareForEveryControlledProvince)
{
  struct SCase
  {
    const char* what;
    int32_t infraMax;
    int32_t infraCurrent;
    int32_t otherCurrent;
    int32_t supplies;
    int32_t fuel;
  };
  // Factors 120 for supplies and 90 for fuel; three controlled provinces give 0.150 more supplies.
  const SCase cases[] = {
      {"no infra building", 0, 0, 0, 18000, 0},
      {"infra of level 0 adds nothing", 0, 700, 0, 18000, 0},
      {"built infra adds its current value", 1000, 700, 0, 102000, 63000},
      {"another key adds nothing", 0, 0, 900, 18000, 0},
  };
  for (const SCase& c : cases)
  {
    // Both buildings are set anew for every case, so no level carries over from the case before.
    SetBuilding(2, m_Infra, c.infraMax, c.infraCurrent);
    SetBuilding(3, m_Other, 1000, c.otherCurrent);
    EXPECT_EQ(Country(AAA).GetMaxStockpile(GOODS_SUPPLIES), CFixedPoint::FromRaw(c.supplies)) << c.what;
    EXPECT_EQ(Country(AAA).GetMaxStockpile(GOODS_FUEL), CFixedPoint::FromRaw(c.fuel)) << c.what;
  }
}

TEST_F(StockpilesTest, MaximumIsNeverBelowMinimum)
{
  AddUnit(900000, 40000);
  EXPECT_EQ(Country(AAA).GetMaxStockpile(GOODS_SUPPLIES), CFixedPoint::FromRaw(90000));
  EXPECT_EQ(Country(AAA).GetMaxStockpile(GOODS_FUEL), CFixedPoint::FromRaw(4000));
}

TEST_F(StockpilesTest, WantedCapacityFollowsPoolDaysStockAndTheAreasOnTheWay)
{
  // Province 3 (away) is supplied from 2 (home), which wants 2.000 supplies and 1.000 fuel a day and holds
  // 0.500 and 3.000. Throughput: 4.000 for every province of the home area (8.000) and 2.500 for 3.
  Province(3).SetSupplierProvince(2);
  // 0.625 levels at 4.000 a level give the 2.500 of the away area.
  Province(3).SetNavalBaseLevel(CFixedPoint::FromRaw(625));
  Province(2).SetDailyDemands(CFixedPoint(2), CFixedPoint(1));
  Province(2).GetPool().Set(GOODS_SUPPLIES, CFixedPoint::FromRaw(500));
  Province(2).GetPool().Set(GOODS_FUEL, CFixedPoint(3));
  // A province that is its own supplier takes the other path: demand times days, less the stock in
  // its pool.
  Province(2).SetSupplierProvince(2);

  struct SCase
  {
    const char* days;
    int32_t selfSupplies;
    int32_t selfFuel;
  };
  // The days are cut to whole ones: 1.999 counts as 1, so supplies are 2.000 - 0.500 = 1.500 and
  // fuel 1.000 - 3.000 = -2.000. 0.999 counts as 0 and leaves minus the stock; 30 gives 60.000 -
  // 0.500 = 59.500 and 30.000 - 3.000 = 27.000.
  const SCase cases[] = {{"1.999", 1500, -2000}, {"0.999", -500, -3000}, {"30", 59500, 27000}};
  for (const SCase& c : cases)
  {
    DestroyDefines();
    ASSERT_NO_FATAL_FAILURE(LoadDefinesWithPoolDays(c.days));
    CFixedPoint supplies;
    CFixedPoint fuel;
    Country(AAA).CalcWantedSupplyConvoyCapacity(Province(2), supplies, fuel);
    EXPECT_EQ(supplies, CFixedPoint::FromRaw(c.selfSupplies)) << c.days << ": a self-supplier stops at its stock";
    EXPECT_EQ(fuel, CFixedPoint::FromRaw(c.selfFuel)) << c.days;
    // Away from the capital's area: the least of the end area's throughput and the daily demand less the
    // start area's throughput.
    Country(AAA).CalcWantedSupplyConvoyCapacity(Province(3), supplies, fuel);
    // 2.000 - 8.000 = -6.000 is less than 2.500, and fuel gives 1.000 - 8.000 = -7.000. The pool
    // days play no part here, so the three cases agree.
    EXPECT_EQ(supplies, CFixedPoint::FromRaw(-6000)) << c.days;
    EXPECT_EQ(fuel, CFixedPoint::FromRaw(-7000)) << c.days;
  }

  // In the capital's area both amounts are that area's throughput.
  Province(1).SetSupplierProvince(2);
  CFixedPoint supplies;
  CFixedPoint fuel;
  Country(AAA).CalcWantedSupplyConvoyCapacity(Province(1), supplies, fuel);
  EXPECT_EQ(supplies, CFixedPoint(8));
  EXPECT_EQ(fuel, CFixedPoint(8));

  // Without a supplier there is nothing to ship.
  Country(AAA).CalcWantedSupplyConvoyCapacity(Province(4), supplies, fuel);
  // Both variables still held 8.000 from the call before, so this also shows that the results are
  // overwritten with 0.
  EXPECT_EQ(supplies, CFixedPoint());
  EXPECT_EQ(fuel, CFixedPoint());
}

// The stock is empty here, so the first amounts are 1.234 x 30 = 37.02 and 30.00. The last ones
// show that the log cuts decimals and does not round: 1.234 - 8.000 = -6.766 is written as -6.76.
TEST_F(StockpilesTest, WantedCapacityLogsEveryStepWithTwoDecimals)
{
  Province(3).SetSupplierProvince(2);
  Province(3).SetNavalBaseLevel(CFixedPoint::FromRaw(625));
  Province(2).SetDailyDemands(CFixedPoint::FromRaw(1234), CFixedPoint(1));
  ScopedLogSettings settings("logistics_log = yes");
  RecordingLog log({LOG_SUPPLY_FUEL});
  CFixedPoint supplies;
  CFixedPoint fuel;
  Country(AAA).CalcWantedSupplyConvoyCapacity(Province(3), supplies, fuel);
  std::vector<std::string> lines;
  for (const SLoggedLine& line : log.Lines())
    lines.push_back(line.text.substr(0, line.text.find('\n')));
  EXPECT_EQ(lines, (std::vector<std::string>{"**CalcWantedSupplyConvoyCapacity P3",
                                             "CalcWantedSupplyConvoyCapacity MainSupplyProv P2",
                                             "CalcWantedSupplyConvoyCapacity days 30",
                                             "CalcWantedSupplyConvoyCapacity Supplies 37.02",
                                             "CalcWantedSupplyConvoyCapacity Fuel 30.00",
                                             "**CalcWantedSupplyConvoyCapacity endarea 2.50",
                                             "**CalcWantedSupplyConvoyCapacity startarea 8.00",
                                             "**CalcWantedSupplyConvoyCapacity done P3",
                                             "CalcWantedSupplyConvoyCapacity Supplies -6.76",
                                             "CalcWantedSupplyConvoyCapacity Fuel -7.00"}));
}
