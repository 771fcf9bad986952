/*
 * Checks the supply figures of provinces and the daily losses of units against sums worked out by
 * hand: tax and throughput, port capacity, closed straits, attrition, overloaded fleets, the
 * supply need and the supplier in effect. Each test sets modifiers, controllers or defines on the
 * sample world and then calls the functions directly or runs a unit's day. Much of the state is
 * shared by the whole program, such as the defines, straits, unit types and the game-started flag,
 * so it has to be put back after use. Figures are fixed-point numbers with three decimals, and raw
 * values count thousandths.
 */
#include "province/supplyvalues.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/terrain.h"
#include "map/weathersettings.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "support/logsettings.h"
#include "support/provincetestaccess.h"
#include "support/recordinglog.h"
#include "support/unittypes.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The sample world: the west (1 to 5) at war with the east (6 to 9); the north is at peace with both. The seas:
// the Middle Sea (11), the Western Ocean (12) and the Northern Sea (13); Westmark (1), Millford (5), Eastgate
// (6) and Dunmere (9) are ports; Oakfield (2) is land without one.
class SupplyValuesTest : public SampleWorldTest
{
protected:
  // The modifier definitions come first because values added to a modifier are made from them. The
  // weather settings are copied from the defines, so the load has to succeed before that line
  // dereferences them.
  void SetUp() override
  {
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->AddBaseBuildings();
    SampleWorldTest::SetUp();
    ASSERT_TRUE(LoadDefines());
    GetWeatherSettings().CopyFrom(*GetDefines());
    LoadUnitTypes({"foot_brigade = { type = land max_strength = 3 }", "gunboat = { type = naval max_strength = 10 }",
                   "marching_brigade = { type = land max_strength = 3 combat_width = 1 transport_weight = 30 }",
                   "troopship = { type = naval max_strength = 10 transport_capability = 40 }"});
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    m_North = AddCountry("NOR");
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
    StartWar(m_West, m_East);
  }

  // The units go before the sub-unit types they were made from and before the provinces they stand
  // in. The modifier definitions go last, after the world whose modifiers use them.
  void TearDown() override
  {
    SetUpStraits({});
    GetWeatherSettings().Clear();
    m_Units.clear();
    EndEveryWar();
    DestroySubUnitDataBase();
    SampleWorldTest::TearDown();
    DestroyDefines();
    ReleaseLuaAIState();
    CModifierDefinition::DestroyAll();
  }

  // The sample defines with the lines given put in place of the lines that start alike, read afresh.
  void LoadDefinesWith(const std::vector<std::string>& lines)
  {
    std::ifstream in(std::string(KESTREL_DATA_DIR) + "/common/defines.lua", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& line : lines)
    {
      // The leading tabs and the trailing " =" make the key match a whole name: SUEZ does not hit
      // the line of SUEZ_BLOCKER. A line given must therefore have a space right after its name.
      const std::string key = "\t\t" + line.substr(0, line.find(' ')) + " =";
      const size_t at = text.find(key);
      ASSERT_NE(at, std::string::npos) << key;
      // Everything up to the end of the old line is replaced, its comma included, so a comma is
      // added again to keep the table valid.
      text.replace(at, text.find('\n', at) - at, "\t\t" + line + ",");
    }
    // The changed copy goes to the test's write directory, and the data directory's own file is
    // only read. The asserts in this helper leave only the helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    std::filesystem::create_directories(m_Write / "common");
    std::ofstream(m_Write / "common" / "defines.lua", std::ios::binary) << text;
    DestroyDefines();
    ASSERT_TRUE(LoadDefines());
  }
  std::vector<CProvince*> Provinces()
  {
    std::vector<CProvince*> provinces;
    for (int32_t id = 0; id < m_Map->GetProvinceCount(); ++id)
      provinces.push_back(m_Map->GetProvince(id));
    return provinces;
  }
  CCountry& West() { return *m_West.GetCountry(); }
  // The amount is in thousandths: 500 adds 0.500 to the slot.
  static void AddModifier(CModifier& modifier, int32_t slot, int32_t raw)
  {
    modifier.AddValue({Raw(raw), CModifierDefinition::Get(slot)});
  }
  // The fixture owns the unit. The reference returned stays good while more units are added, since
  // the vector moves only the pointers.
  CUnit& Unit(CUnit::EKind kind, const CCountryTag& owner, const char* type, int32_t at)
  {
    m_Units.push_back(std::make_unique<CUnit>(kind, owner));
    CUnit& unit = *m_Units.back();
    unit.AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type)));
    unit.RecalculateStats(false);
    // A navy is left without a place and the province given is ignored. A test that needs a fleet
    // somewhere moves it there itself.
    if (kind != CUnit::KIND_NAVY)
      unit.MoveTo(&Province(at));
    return unit;
  }

  CCountryTag m_West;
  CCountryTag m_East;
  CCountryTag m_North;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

TEST_F(SupplyValuesTest, OwnedAndControlledHalvesTheTaxAndTakesTheBonusOnTheCap)
{
  struct SCase
  {
    const char* name;
    CCountryTag controller;
    int32_t tax;
    int32_t cap;
  };
  // SUPPLY_TAX 0.020; a partisan support of 0.500 only where the enemy holds the province. Supply level 50,
  // infrastructure 0.600: 50 × 1.600 × 0.500 (INFRA_THROUGHPUT_IMPACT) = 40.000, times 0.250 owned and
  // controlled, and 1.500 with the west's supply throughput.
  const SCase cases[] = {
      {"owned and controlled", m_West, 10, 15000},
      {"occupied by the enemy", m_East, 30, 40000},
      {"occupied by a country at peace", m_North, 20, 40000},
  };
  // Added once, outside the loop, as it sits on the country and not on the province. The occupied
  // rows expect 40.000 and not 60.000, so the bonus counts only where the owner also controls.
  AddModifier(West().GetGlobalModifier(), MODIFIER_SUPPLY_THROUGHPUT, 500);
  for (const SCase& c : cases)
  {
    CProvince& province = Province(1);
    province.SetController(c.controller);
    province.SetSupplyLevel(50);
    // Without this the second round would add its infrastructure and partisan support to those of
    // the first.
    province.GetProvinceModifier().Clear();
    AddModifier(province.GetProvinceModifier(), MODIFIER_INFRASTRUCTURE, 600);
    AddModifier(province.GetProvinceModifier(), MODIFIER_LOCAL_PARTISAN_SUPPORT, 500);
    // Owned and controlled: 0.020 halved is 0.010. Under the enemy: 0.020 × (1 + 0.500) = 0.030.
    // Under a country at peace the support does not count and the tax stays 0.020, although the
    // modifier is set in every round.
    EXPECT_EQ(GetSupplyTax(province), Raw(c.tax)) << c.name;
    EXPECT_EQ(GetThroughputCap(province), Raw(c.cap)) << c.name;
  }
}

TEST_F(SupplyValuesTest, ThePortPassesItsFactorPerNavalBaseLevelAndFourWhenTheFactorIsNone)
{
  CProvince& port = Province(5);
  EXPECT_EQ(port.GetSupplyThroughput(), CFixedPoint()) << "no naval base";
  port.SetNavalBaseLevel(CFixedPoint(2));
  EXPECT_EQ(port.GetSupplyThroughput(), CFixedPoint(3)) << "NAVAL_BASE_LOG_FACTOR 1.500";
  AddModifier(West().GetGlobalModifier(), MODIFIER_NAVAL_BASE_EFFICIENCY, 500);
  // 2 levels × 1.500 × (1 + 0.500) = 4.500.
  EXPECT_EQ(port.GetSupplyThroughput(), Raw(4500));
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({"NAVAL_BASE_LOG_FACTOR = 0"}));
  // The efficiency bonus is still in force: 2 levels × 4 × 1.500 = 12. A factor of 0 thus does not
  // close the port.
  EXPECT_EQ(port.GetSupplyThroughput(), CFixedPoint(12));
}

TEST_F(SupplyValuesTest, TheStraitsCloseTheSeasBetweenTheirRegionsToTheBlockersEnemies)
{
  // The Middle Sea (11) is the Mediterranean, its strait held from Amberton (3); the Western Ocean (12) is a
  // second way into it, held from Lakeside (4); the Northern Sea (13) is the Black Sea, held from Greywall (8).
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({"SUEZ = 12", "SUEZ_BLOCKER = 4", "BLACKSEA = 13", "BLACKSEA_BLOCKER = 8"}));
  CRegion mediterranean(CString("mediterranean_region"));
  CRegion blackSea(CString("black_sea_region"));
  ProvinceTestAccess::PutInRegion(Province(11), &mediterranean);
  ProvinceTestAccess::PutInRegion(Province(13), &blackSea);
  // The straits are read from the defines, so this has to follow the reload above.
  SetUpStraits(Provinces());
  const CCountryTag asker = AddCountry("ASK");
  const CCountryTag gibraltar = AddCountry("GIB");
  const CCountryTag suez = AddCountry("SUE");
  const CCountryTag bosporus = AddCountry("BOS");
  Give(gibraltar, {3});
  Give(suez, {4});
  Give(bosporus, {8});
  State().SetCountries(*CCountryDataBase::GetInstance());

  struct SCase
  {
    const char* name;
    std::vector<CCountryTag> enemies;
    bool blackToMiddle;
    bool middleToOcean;
    bool blackToOcean;
  };
  // In the last row the way from the Black Sea to the ocean stays open although both ways out of
  // the Mediterranean are shut: those two count only when one end of the trip lies in that sea.
  // One of them open is enough to pass.
  const SCase cases[] = {
      {"no enemy", {}, true, true, true},
      {"the Black Sea's strait closed", {bosporus}, false, true, false},
      {"one way out of the Mediterranean closed", {gibraltar}, true, true, true},
      {"both ways out closed", {gibraltar, suez}, false, false, true},
  };
  for (const SCase& c : cases)
  {
    // This also ends the war between west and east from the set-up, so each row runs with its own
    // wars alone.
    EndEveryWar();
    for (const CCountryTag& enemy : c.enemies)
      StartWar(enemy, asker);
    EXPECT_EQ(CanSailBetween(Province(13), asker, Province(11)), c.blackToMiddle) << c.name;
    EXPECT_EQ(CanSailBetween(Province(11), asker, Province(13)), c.blackToMiddle) << c.name << ", the other way";
    EXPECT_EQ(CanSailBetween(Province(11), asker, Province(12)), c.middleToOcean) << c.name;
    EXPECT_EQ(CanSailBetween(Province(13), asker, Province(12)), c.blackToOcean) << c.name;
    // Millford's port (5) stands for the Middle Sea; the blockers themselves always pass.
    EXPECT_EQ(CanSailBetween(Province(5), asker, Province(13)), c.blackToMiddle) << c.name << ", from a port";
    EXPECT_TRUE(CanSailBetween(Province(13), gibraltar, Province(11))) << c.name;
    // This asks about the one strait of the Middle Sea, not about the second way in, so it is
    // already blocked in the third row, where sailing is still possible. The expectation reads the
    // first enemy only, so a row with gibraltar has to list it first.
    EXPECT_EQ(IsStraitBlockedFor(Province(11), asker), !c.enemies.empty() && c.enemies.front() == gibraltar) << c.name;
  }
  EXPECT_FALSE(CanSailBetween(Province(2), asker, Province(11))) << "land without a port";
  EXPECT_FALSE(CanSailBetween(Province(11), asker, Province(2))) << "land without a port";
  EXPECT_FALSE(IsStraitBlockedFor(Province(2), asker)) << "no strait";
}

TEST_F(SupplyValuesTest, AStraitOfNoProvinceIsOneErrorAndStaysOpenWhileZeroIsNone)
{
  {
    // The inner block ends this recorder before the next one starts, so the count of one below
    // holds only the lines of the second set-up.
    RecordingLog log({LOG_ERROR});
    SetUpStraits(Provinces());
    EXPECT_TRUE(log.Lines().empty()) << "the sample's straits of 0 are none";
  }
  // The sample world has no province of this number, while the blocker is a real one: the error
  // can come only from the strait itself.
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({"SUEZ = 999999", "SUEZ_BLOCKER = 4"}));
  RecordingLog log({LOG_ERROR});
  SetUpStraits(Provinces());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines().front().text.find("SUEZ"), std::string::npos) << log.Lines().front().text;
  // The sample's own strait still closes.
  const CCountryTag asker = AddCountry("ASK");
  State().SetCountries(*CCountryDataBase::GetInstance());
  StartWar(m_West, asker);
  // Amberton (3), which holds this strait, is the west's, and the west has just gone to war with
  // the asker.
  EXPECT_TRUE(IsStraitBlockedFor(Province(11), asker));
  EXPECT_FALSE(IsStraitBlockedFor(Province(11), m_North)) << "at peace with the blocker";
}

TEST_F(SupplyValuesTest, AttritionSparesFriendlyLandAndEveryShipAndAddsItsSourcesElsewhere)
{
  CUnit& regiment = Unit(CUnit::KIND_DIVISION, m_West, "foot_brigade", 6);
  CUnit& ship = Unit(CUnit::KIND_NAVY, m_West, "gunboat", 6);
  CProvince& enemyLand = Province(6);
  // A mild temperature, so that the weather adds nothing to the sum expected below.
  enemyLand.GetWeather().SetTemperature(CFixedPoint(10));
  enemyLand.GetProvinceModifier().Clear();
  AddModifier(enemyLand.GetProvinceModifier(), MODIFIER_INFRASTRUCTURE, 600);
  AddModifier(enemyLand.GetProvinceModifier(), MODIFIER_ATTRITION, 250);
  AddModifier(enemyLand.GetProvinceModifier(), MODIFIER_LOCAL_REVOLT_RISK, 50000);
  const CTerrain* terrain = enemyLand.GetTemplate()->GetTerrain();
  // Terrain with a negative attrition counts as zero and does not lower the other parts. Land
  // without a terrain adds nothing.
  const CFixedPoint terrainPart = terrain != nullptr ? std::max(terrain->GetAttrition(), CFixedPoint()) : CFixedPoint();
  // 0.250 + (1 - 0.600) + the terrain's + 50.000 / 100 × 0.010 (PARTISAN_BASED_ATTRITION).
  EXPECT_EQ(GetAttrition(enemyLand, *regiment.GetSubUnits().front()), Raw(655) + terrainPart);
  EXPECT_EQ(GetAttrition(enemyLand, *ship.GetSubUnits().front()), CFixedPoint()) << "a ship";

  regiment.MoveTo(&Province(1));
  Province(1).GetProvinceModifier().Clear();
  AddModifier(Province(1).GetProvinceModifier(), MODIFIER_ATTRITION, 2000);
  EXPECT_EQ(GetAttrition(Province(1), *regiment.GetSubUnits().front()), CFixedPoint()) << "friendly land off the front";
  // Now the enemy controls the province and the west only owns it. The 2.000 set above would show
  // if ownership were not enough.
  Province(1).SetController(m_East);
  EXPECT_EQ(GetAttrition(Province(1), *regiment.GetSubUnits().front()), CFixedPoint())
      << "the owner is friendly whoever holds it";

  // Amberton (3) faces the east's Dunmere across the narrows: a tenth of its 30.000 there.
  COwnerArea::BuildAllAreas();
  CProvince& front = Province(3);
  front.GetWeather().SetTemperature(CFixedPoint(10));
  front.GetProvinceModifier().Clear();
  AddModifier(front.GetProvinceModifier(), MODIFIER_INFRASTRUCTURE, 1000);
  const CTerrain* frontTerrain = front.GetTemplate()->GetTerrain();
  const int32_t frontTerrainPart =
      frontTerrain != nullptr ? std::max(frontTerrain->GetAttrition(), CFixedPoint()).GetRaw() : 0;
  // Full infrastructure removes the part for missing infrastructure, and the terrain's part is
  // taken off here, so the total is exactly 30.000 on whatever terrain the province has. A tenth
  // of that is the 3.000 expected.
  AddModifier(front.GetProvinceModifier(), MODIFIER_ATTRITION, 30000 - frontTerrainPart);
  regiment.MoveTo(&front);
  EXPECT_EQ(GetAttrition(front, *regiment.GetSubUnits().front()), Raw(3000)) << "friendly land at the front";
  // With Dunmere out of the enemy's hands Amberton is no longer at the front, and the 30.000 still
  // set on it stops counting.
  Province(9).SetController(m_North);
  EXPECT_EQ(GetAttrition(front, *regiment.GetSubUnits().front()), CFixedPoint()) << "the north is at peace";
}

TEST_F(SupplyValuesTest, AUnitsDayTakesItsAttritionAsAMonthlyShareOfTheMaximumOnlyInARunningGameAndOnLand)
{
  // Attrition 30.000 in the enemy's land: 30000 × 10 / 1000 × 3000 / 1000 × 1000 / 30000 = 0.030 a day.
  for (const int32_t id : {1, 6})
  {
    CProvince& province = Province(id);
    province.GetWeather().SetTemperature(CFixedPoint(10));
    province.GetProvinceModifier().Clear();
    AddModifier(province.GetProvinceModifier(), MODIFIER_INFRASTRUCTURE, 1000);
    const CTerrain* terrain = province.GetTemplate()->GetTerrain();
    const int32_t terrainPart = terrain != nullptr ? std::max(terrain->GetAttrition(), CFixedPoint()).GetRaw() : 0;
    // As both provinces come to the same 30.000, the only difference between a row at 1 and a row
    // at 6 is whose land it is.
    AddModifier(province.GetProvinceModifier(), MODIFIER_ATTRITION, 30000 - terrainPart);
  }
  struct SCase
  {
    const char* name;
    CUnit::EKind kind;
    const char* type;
    int32_t at;
    bool started;
    int32_t expected;
  };
  const SCase cases[] = {
      {"a division in the enemy's land", CUnit::KIND_DIVISION, "foot_brigade", 6, true, 2970},
      {"an army there", CUnit::KIND_ARMY, "foot_brigade", 6, true, 2970},
      {"before the game has started", CUnit::KIND_DIVISION, "foot_brigade", 6, false, 3000},
      {"in its own land", CUnit::KIND_DIVISION, "foot_brigade", 1, true, 3000},
      {"a fleet", CUnit::KIND_NAVY, "gunboat", 6, true, 10000},
  };
  for (const SCase& c : cases)
  {
    State().SetGameStarted(c.started);
    // Every row makes a new unit at full strength, so no loss carries over from the row before.
    CUnit& unit = Unit(c.kind, m_West, c.type, c.at);
    // The helper leaves navies unplaced. The fleet is put into the same hostile province, so its
    // full strength shows that ships are spared and not merely that it is elsewhere.
    if (c.kind == CUnit::KIND_NAVY)
      unit.MoveTo(&Province(c.at));
    unit.DailyUpdate();
    // Step by step in raw values: 30000 × 10 / 1000 = 300, × 3000 / 1000 = 900, × 1000 / 30000 =
    // 30, and 3000 - 30 = 2970.
    EXPECT_EQ(unit.GetSubUnits().front()->GetManpowerStrength(), Raw(c.expected)) << c.name;
  }
  // The game state is shared, so the flag is cleared again for the tests that follow.
  State().SetGameStarted(false);
}

TEST_F(SupplyValuesTest, AnOverloadedFleetsDayDropsTheFirstBrigadesItCarriesUntilTheLoadFits)
{
  // Made by hand as a CNavy, because the helper makes a plain CUnit whatever the kind.
  m_Units.push_back(std::make_unique<CNavy>(m_West));
  CUnit& fleet = *m_Units.back();
  fleet.AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("troopship")));
  fleet.RecalculateStats(false);
  fleet.MoveTo(&Province(11));
  ASSERT_EQ(fleet.GetTransportCapacity(), 40);
  // 30 + 30 + 30 aboard a ship of 40: the first division's two brigades go, the second's stays.
  CUnit& first = Unit(CUnit::KIND_DIVISION, m_West, "marching_brigade", 1);
  first.AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("marching_brigade")));
  // The weight is worked out from the brigades only when the stats are recalculated. Without this
  // call it would miss the second brigade, and the check for 60 below would fail.
  first.RecalculateStats(false);
  CUnit& second = Unit(CUnit::KIND_DIVISION, m_West, "marching_brigade", 1);
  ASSERT_EQ(first.GetTransportWeight(), 60);
  first.SetTransportingUnit(&fleet);
  second.SetTransportingUnit(&fleet);
  // Only the growth of the queue is checked, so deletions already waiting do not matter.
  const int32_t queued = State().GetQueuedUnitDeletionCount();

  fleet.DailyUpdate();
  EXPECT_EQ(first.GetSubUnits().size(), 2u) << "not before the game has started";

  State().SetGameStarted(true);
  // The load falls from 90 to 60, still above 40, then to 30, which fits, so the second division
  // is never touched.
  fleet.DailyUpdate();
  EXPECT_TRUE(first.GetSubUnits().empty());
  EXPECT_EQ(second.GetSubUnits().size(), 1u);
  EXPECT_EQ(State().GetQueuedUnitDeletionCount(), queued + 1) << "the emptied division";
  // Another day with 30 aboard a ship of 40 must drop nothing more.
  fleet.DailyUpdate();
  EXPECT_EQ(second.GetSubUnits().size(), 1u) << "the load fits";
  State().SetGameStarted(false);
}

TEST_F(SupplyValuesTest, TheSupplyNeedCountsFriendlyArmiesAndTheBasesAndLogsItsLine)
{
  // Units of no sub-units keep the figures given by hand (with sub-units the figures follow their types).
  const auto Unit = [this](CUnit::EKind kind, const CCountryTag& owner, const char*, int32_t at) -> CUnit&
  {
    m_Units.push_back(std::make_unique<CUnit>(kind, owner));
    CUnit& unit = *m_Units.back();
    if (kind != CUnit::KIND_NAVY)
      unit.MoveTo(&Province(at));
    return unit;
  };
  CUnit& army = Unit(CUnit::KIND_DIVISION, m_West, "foot_brigade", 1);
  army.SetSupplyConsumption(Raw(1250));
  army.SetFuelConsumption(Raw(200));
  CUnit& guest = Unit(CUnit::KIND_DIVISION, m_North, "foot_brigade", 1);
  guest.SetSupplyConsumption(CFixedPoint(1));
  CUnit& enemy = Unit(CUnit::KIND_DIVISION, m_East, "foot_brigade", 1);
  enemy.SetSupplyConsumption(CFixedPoint(50));
  CUnit& fleet = Unit(CUnit::KIND_NAVY, m_West, "gunboat", 1);
  fleet.SetSupplyConsumption(Raw(250));
  fleet.SetFuelConsumption(CFixedPoint(2));
  // The fleet is listed in the port's naval base and never moved to the province, so its need is
  // counted through the base.
  Province(1).GetNavalBase().AddUnit(&fleet);

  CFixedPoint supplies;
  CFixedPoint fuel;
  {
    RecordingLog log({LOG_SUPPLY_FUEL});
    Province(1).DumpSupplyInfo(supplies, fuel);
    EXPECT_TRUE(log.Lines().empty()) << "the category is off";
  }
  // The army's 1.250, the guest's 1.000 and the fleet's 0.250 make 2.500. The enemy's 50 is left
  // out though it stands in the same province. Fuel is 0.200 + 2.000 = 2.200. Both sums are filled
  // in even with the log category off.
  EXPECT_EQ(supplies, Raw(2500));
  EXPECT_EQ(fuel, Raw(2200));

  ScopedLogSettings settings("logistics_log = yes");
  RecordingLog log({LOG_SUPPLY_FUEL});
  // The two variables still hold the sums of the first call, and the line shows 2.5 and not 5.
  Province(1).DumpSupplyInfo(supplies, fuel);
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"Province: 1 " + std::string(Province(1).GetName().GetCharPtr()) +
                                                          " Supplies: 2.5 Fuel: 2.2Units: 2"});
  // Taken out by hand, since the units are destroyed before the provinces and the base would
  // otherwise still list a fleet that is gone.
  Province(1).GetNavalBase().RemoveUnit(&fleet);
}

TEST_F(SupplyValuesTest, TheEffectiveSupplierIsTheSupplierUnderTheSameControllerElseTheAreasFirst)
{
  COwnerArea::BuildAllAreas();
  Province(2).SetSupplierProvince(3);
  EXPECT_EQ(GetEffectiveSupplier(Province(2)), 3);
  // Supplier 3 is still set on Oakfield but now has another controller, so it no longer counts.
  // The areas are not rebuilt, so Oakfield keeps the area made above.
  Province(3).SetController(m_East);
  const COwnerArea* area = Province(2).GetOwnerArea();
  // The next check dereferences the first entry, so an empty area has to stop the test here.
  ASSERT_FALSE(area->GetProvinces().IsEmpty());
  EXPECT_EQ(GetEffectiveSupplier(Province(2)), area->GetProvinces().GetHeadData()->GetId());
}
} // namespace
