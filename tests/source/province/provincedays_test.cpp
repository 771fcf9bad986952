/*
 * Runs a province's daily update, its encirclement check and its monthly update on a small map at
 * war, and compares the results in exact fixed-point steps of a thousandth. The fixture builds a
 * new world for each test: definitions and building types first, then countries, land and the war,
 * and the owner areas once the land is handed out. A test writes its inputs straight into a
 * province, runs one update and reads the province, its faction or the recorded hooks back. The
 * cases of a table share one world, so each case has to set again whatever the case before it may
 * have changed.
 */
#include "province/province.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "lua/luainterface.h"
#include "map/areas.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "support/onactionrecorder.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The sample world: the west (1 to 5, its acting capital Amberton, 3) at war with the east (6 to 9); the north
// and the south own nothing and are at peace with everyone.
//   land links: 1-2 1-4 2-3 3-5 4-5 and 3-9 across the narrows; 6-7 6-8 6-9 8-9, 7-8 impassable
class ProvinceDaysTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    CModifierDefinition::CreateAll();
    // Before the provinces, which make a record of each building type.
    CBuildingDataBase::GetInstance()->Load(*MakeReader("infra = { infrastructure = 0.1 max_level = 10 }\n"));
    SampleWorldTest::SetUp();
    // A failure here leaves SetUp at once. googletest then skips the test body but still runs
    // TearDown, which copes with a recorder that was never made.
    ASSERT_TRUE(LoadDefines());
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    m_North = AddCountry("NOR");
    m_South = AddCountry("SOU");
    m_Rebels = AddCountry("REB");
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
    // Several tests lean on this choice: 2 and 5 are the west's own neighbours of Amberton, and 9
    // is an enemy neighbour of it.
    West().SetActingCapitalId(3);
    StartWar(m_West, m_East);
    // The areas follow from the ownership given above, so a test that hands land over afterwards
    // has to build them again before an update that reads them.
    COwnerArea::BuildAllAreas();
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    // Made last, so that it holds nothing from the setup itself.
    m_OnActions = std::make_unique<OnActionRecorder>();
  }

  void TearDown() override
  {
    // Taken down roughly in reverse: the recorder and the wars go while the countries still exist,
    // and the modifier definitions, made first, go last.
    m_OnActions.reset();
    EndEveryWar();
    CEconomyBuildingTemplateDataBase::GetInstance()->Clear();
    SampleWorldTest::TearDown();
    DestroyDefines();
    ReleaseLuaAIState();
    CModifierDefinition::DestroyAll();
  }

  CCountry& West() { return *m_West.GetCountry(); }
  CCountry& East() { return *m_East.GetCountry(); }
  CCountry& North() { return *m_North.GetCountry(); }

  // The province ends up with this one value alone: clearing first keeps repeated calls in a case
  // loop from adding up. The raw value is in thousandths, so 500 means 0.500.
  static void SetModifier(CProvince& province, int32_t slot, int32_t raw)
  {
    CModifier& modifier = province.GetProvinceModifier();
    modifier.Clear();
    modifier.AddValue({CFixedPoint::FromRaw(raw), CModifierDefinition::Get(slot)});
  }
  // Each country keeps its own relation to the other, so the flag has to be set from both sides.
  static void FightTogether(CCountry& a, CCountry& b)
  {
    a.GetRelation(b.GetCountryTag()).SetFightingWarTogether(true);
    b.GetRelation(a.GetCountryTag()).SetFightingWarTogether(true);
  }
  // Counts the calls recorded under this name since the recorder was last cleared.
  int32_t Fired(const char* hook) const
  {
    int32_t count = 0;
    for (const OnActionRecorder::SFired& fired : m_OnActions->GetFired())
      count += fired.name == CString(hook) ? 1 : 0;
    return count;
  }

  CCountryTag m_West;
  CCountryTag m_East;
  CCountryTag m_North;
  CCountryTag m_South;
  CCountryTag m_Rebels;
  // Held by pointer so that recording starts and stops inside SetUp and TearDown and not with the
  // fixture object.
  std::unique_ptr<OnActionRecorder> m_OnActions;
};

TEST_F(ProvinceDaysTest, TheLowestInfrastructureSetsTheDevelopmentIndexAndRepairsProductionUpToItsMaximum)
{
  // All figures are thousandths. The infrastructure is held between 0.010 and 1.000 before it is
  // used: 0 gives the index 10 and a repair of 10 + 100 = 110, while 1400 is cut to 1000 and
  // repairs 1100. Exclusion only keeps the index from being written; the repair is still worked
  // out.
  struct SCase
  {
    const char* name;
    int32_t infrastructure;
    bool excluded;
    int32_t index;
    int32_t repair;
  };
  // No technology: the repair is (E + 0.100) times 1.
  const SCase cases[] = {
      {"none", 0, false, 10, 110},
      {"half", 500, false, 500, 600},
      {"more than all", 1400, false, 1000, 1100},
      {"excluded from the index", 0, true, 777, 110},
  };
  for (const SCase& c : cases)
  {
    CProvince& province = Province(2);
    SetModifier(province, MODIFIER_INFRASTRUCTURE, c.infrastructure);
    province.GetProvinceEconomy().SetDVIExcluded(c.excluded);
    // A value that none of the other cases arrives at, so finding it afterwards shows that the
    // update left the index of an excluded province alone.
    province.GetProvinceEconomy().SetDVI(CFixedPoint::FromRaw(777));
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    {
      // Each maximum lies 1.000 above the current production, which lets one case be cut and the
      // others not. Goods 0 starts at 0 with a maximum of 1000: a repair of 600 brings it to 600,
      // and one of 1100 stops at 1000.
      province.GetMaxProducing().Set(goods, CFixedPoint::FromRaw(1000 + goods * 100));
      province.GetCurrentProducing().Set(goods, CFixedPoint::FromRaw(goods * 100));
    }

    province.DailyUpdate();

    EXPECT_EQ(province.GetProvinceEconomy().GetDVI(), CFixedPoint::FromRaw(c.index)) << c.name;
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
      EXPECT_EQ(province.GetCurrentProducing().Get(goods),
                CFixedPoint::FromRaw(std::min(1000 + goods * 100, goods * 100 + c.repair)))
          << c.name << " goods " << goods;
  }
}

// A day's repair short of a whole level moves the province's modifiers on too: a loaded game works them out from
// the repaired level, and the game that kept running must hold the same.
TEST_F(ProvinceDaysTest, ADaysRepairOfADamagedBuildingShortOfAWholeLevelMovesTheModifiersOn)
{
  CProvince& province = Province(2);
  CProvinceBuilding* infra = province.GetInfrastructureBuilding();
  ASSERT_NE(infra, nullptr);
  // The maximum comes first, then the current level: five levels, of which 4.200 stand.
  infra->SetLevels(CFixedPoint(5), CFixedPoint::FromRaw(4200));
  // Brings the modifiers in line with the damaged level first; otherwise the comparison below
  // would start from the effect of the earlier levels.
  province.UpdateModifiers();
  const CFixedPoint damaged = province.GetEffectiveInfrastructure();

  province.DailyUpdate();

  // These two bounds keep the test meaningful: the level has to move, yet must not reach 5, where
  // a change of whole level could account for the new modifiers.
  ASSERT_GT(infra->GetCurrent(), CFixedPoint::FromRaw(4200)) << "repaired";
  ASSERT_LT(infra->GetCurrent(), CFixedPoint(5)) << "short of the whole level";
  const CFixedPoint kept = province.GetEffectiveInfrastructure();
  EXPECT_GT(kept, damaged);
  // Works the modifiers out again from the same levels. Had the daily update left them stale, this
  // call would change the value and the comparison would fail.
  province.UpdateModifiers();
  EXPECT_EQ(kept, province.GetEffectiveInfrastructure()) << "as worked out afresh from the levels";
}

TEST_F(ProvinceDaysTest, TheCapitalAndItsNeighboursCarryTheCapitalFlag)
{
  // Dunmere (9) lies across the narrows from Amberton, but the east has no capital.
  for (const int32_t id : {1, 2, 3, 4, 5, 6, 9})
  {
    Province(id).DailyUpdate();
    // 2 and 5 are linked to Amberton, while 1 and 4 are two links away and 6 belongs to the east.
    EXPECT_EQ(Province(id).IsCapital(), id == 2 || id == 3 || id == 5) << id;
  }
}

TEST_F(ProvinceDaysTest, PartisanSupportGrowsToItsCapAndSuppressionTakesAtMostTwoTenthsADay)
{
  // Risk, garrison and expected values are thousandths. An occupied province gains 0.100 a day,
  // and suppression takes a tenth of itself, at most 0.200. From 200, a suppression of 3.000 gives
  // 200 + 100 - 200 = 100, and one of 1.000 gives 200 + 100 - 100 = 200. From 50 the sum would be
  // -50, which is held at 0.
  struct SCase
  {
    const char* name;
    std::function<void(CProvince&)> setUp;
    int32_t risk;
    int32_t garrison;
    int32_t expected;
  };
  // Westmark (1) is owned by the west; the cap is 0.500. The suppression is the area's, which counts the
  // province's own garrison twice: a guard of strength s (of 10) suppresses s / 10 × 2.000 here, so 4 × s / 10 in
  // all.
  LoadUnitTypes({"guard = { type = land max_strength = 10 combat_width = 1 suppression = 20 }"});
  const SCase cases[] = {
      {"an enemy's occupation", [this](CProvince& p) { p.SetController(m_East); }, 200, 0, 300},
      {"at the cap", [this](CProvince& p) { p.SetController(m_East); }, 500, 0, 500},
      {"above the cap", [this](CProvince& p) { p.SetController(m_East); }, 800, 0, 500},
      {"suppression 3.000", [this](CProvince& p) { p.SetController(m_East); }, 200, 7500, 100},
      {"suppression 1.000", [this](CProvince& p) { p.SetController(m_East); }, 200, 2500, 200},
      {"suppressed below 0", [this](CProvince& p) { p.SetController(m_East); }, 50, 7500, 0},
      {"held by a country at peace", [this](CProvince& p) { p.SetController(m_North); }, 200, 0, 200},
      {"held by the rebels", [this](CProvince& p) { p.SetController(m_Rebels); }, 200, 0, 200},
      {"held by its owner", [](CProvince&) {}, 200, 0, 200},
  };
  for (const SCase& c : cases)
  {
    // Gives the province back to the west, since the case before may have left it with another
    // controller, and rebuilds the areas that the suppression is counted by.
    Give(m_West, {1});
    COwnerArea::BuildAllAreas();
    CProvince& province = Province(1);
    c.setUp(province);
    SetModifier(province, MODIFIER_LOCAL_PARTISAN_SUPPORT, 500);
    province.SetRevoltRisk(CFixedPoint::FromRaw(c.risk), false);
    std::unique_ptr<CUnit> guard;
    if (c.garrison > 0)
    {
      // The guard belongs to whoever controls the province after the case's set-up, so it
      // suppresses on the occupier's behalf.
      guard = std::make_unique<CUnit>(CUnit::KIND_DIVISION, province.GetController());
      std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("guard"));
      // 7500 is a strength of 7.5 out of 10, which makes 4 × 7.5 / 10 = 3.000 of suppression.
      brigade->SetManpowerStrength(CFixedPoint::FromRaw(c.garrison));
      guard->AddSubUnit(std::move(brigade));
      // The unit's figures come from its brigades, so they are worked out after the brigade joins
      // and before the unit is placed.
      guard->RecalculateStats(false);
      guard->MoveTo(&province);
    }

    province.DailyUpdate();

    EXPECT_EQ(province.GetBaseRevoltRisk(), CFixedPoint::FromRaw(c.expected)) << c.name;
    // The guard leaves before the next case, which would otherwise be suppressed by it as well.
    guard.reset();
  }
  // The unit types go only after the last guard, whose brigade was made from them.
  DestroySubUnitDataBase();
}

TEST_F(ProvinceDaysTest, AProvinceCutOffFromItsControllersAreasFallsToTheEnemyNextToItUnlessAnAllyHoldsANeighbour)
{
  // Dunmere (9) borders Eastgate (6), then Greywall (8), then Amberton (3) across the narrows. Amberton lies
  // outside every area, so only the first two count.
  struct SCase
  {
    const char* name;
    CCountryTag at6;
    CCountryTag at8;
    // An invalid tag means that nobody takes the province and the west keeps control.
    CCountryTag taker;
  };
  // The mixed pairs come in both orders, so the result cannot hang on which neighbour is looked at
  // first: an ally blocks the handover even when the enemy is found before it, and a neutral
  // neither blocks nor takes.
  const SCase cases[] = {
      {"the enemy first, then an ally", m_East, m_North, CCountryTag()},
      {"an ally first, then the enemy", m_North, m_East, CCountryTag()},
      {"the enemy and a neutral", m_East, m_South, m_East},
      {"a neutral and the enemy", m_South, m_East, m_East},
      {"two neutrals", m_South, m_South, CCountryTag()},
  };
  // This flag is what makes the north an ally here; without it the north would count as a neutral,
  // like the south.
  FightTogether(West(), North());
  for (const SCase& c : cases)
  {
    // Leaves only 6 and 8 to be held in a case, and wipes out a change of control that the
    // previous case made in Dunmere.
    for (const int32_t id : {1, 2, 3, 4, 5, 7, 9})
    {
      Province(id).SetOwner(CCountryTag());
      Province(id).SetController(CCountryTag());
    }
    Give(c.at6, {6});
    Give(c.at8, {8});
    COwnerArea::ClearAllAreas();
    COwnerArea::BuildAllAreas();
    // Handed over once the areas stand: it joins none.
    Give(m_West, {9});
    // Checks the starting point of the case. A province outside the areas still returns an area
    // object, and only its validity tells the two apart.
    ASSERT_FALSE(Province(9).GetOwnerArea()->IsValid()) << c.name;
    ASSERT_TRUE(Province(6).GetOwnerArea()->IsValid()) << c.name;

    Province(9).DailyUpdate();

    // Only control passes to the taker; ownership stays with the west in each case.
    EXPECT_EQ(Province(9).GetController(), c.taker.IsValid() ? c.taker : m_West) << c.name;
    EXPECT_EQ(Province(9).GetOwner(), m_West) << c.name;
  }
}

TEST_F(ProvinceDaysTest, TheEncirclementHookFiresOnTheFirstDayWithoutSupplyAlone)
{
  // The east's area has no port, no capital and no supplier area: none of its provinces finds a supplier.
  Province(6).SetOutOfSupplyDays(0);
  for (int32_t day = 1; day <= 3; ++day)
  {
    // Clearing the recorder and the flag each day ties the checks below to this day's call: the
    // distances must be marked outdated again on days two and three, although the hook stays
    // silent.
    m_OnActions->Clear();
    State().SetSupplyDistancesOutdated(false);

    Province(6).CheckEncirclement();

    EXPECT_EQ(Province(6).GetSupplierProvince(), 0);
    EXPECT_EQ(Province(6).GetOutOfSupplyDays(), day);
    EXPECT_TRUE(State().AreSupplyDistancesOutdated()) << day;
    ASSERT_EQ(Fired("on_encirclement"), day == 1 ? 1 : 0) << day;
    if (day == 1)
    {
      // The assertion on the count ends the test if nothing fired, so reading the first record is
      // sound here.
      EXPECT_EQ(m_OnActions->GetFired().front().scope.province, 6);
      EXPECT_FALSE(m_OnActions->GetFired().front().scope.country.IsValid());
    }
  }
}

TEST_F(ProvinceDaysTest, ControlReturnsToAnOwnerAtPeaceWithTheControllerUnlessItIsInExile)
{
  struct SCase
  {
    const char* name;
    CCountryTag controller;
    bool exile;
    bool returned;
  };
  // No war with the rebels is started in this fixture, yet they keep what they hold, so the
  // absence of war alone does not bring control back.
  const SCase cases[] = {
      {"a country at peace", m_North, false, true},
      {"the enemy", m_East, false, false},
      {"the rebels", m_Rebels, false, false},
      {"a country at peace, the owner in exile", m_North, true, false},
  };
  for (const SCase& c : cases)
  {
    // Undoes the controller left by the case before, so that each case starts from the west
    // holding its own province.
    Give(m_West, {2});
    COwnerArea::BuildAllAreas();
    Province(2).SetController(c.controller);
    West().SetGovernmentInExile(c.exile);

    Province(2).CheckEncirclement();

    EXPECT_EQ(Province(2).GetController(), c.returned ? m_West : c.controller) << c.name;
    // The exile flag sits on the country and not on the province, so handing the province over
    // again would not reset it.
    West().SetGovernmentInExile(false);
  }
}

TEST_F(ProvinceDaysTest, TheSecondPassAddsTheVictoryPointsToTheControllersFaction)
{
  CFaction allies("allies");
  allies.AddMember(m_West);
  West().SetFaction(&allies);
  // The check adds to this total, so it has to start from zero.
  allies.SetProvincePoints(CFixedPoint());
  Province(2).SetPoints(3);
  Province(4).SetPoints(5);
  // The west still owns 4, but its 5 points must not count while the east controls it: the total
  // is 3 and not 8.
  Province(4).SetController(m_East);
  for (const int32_t id : {1, 2, 3, 4, 5, 6})
    Province(id).CheckEncirclement();

  EXPECT_EQ(allies.GetProvincePoints(), CFixedPoint(3));
  // The faction lives on this test's stack, so the country has to let go of it before the test
  // ends.
  West().SetFaction(nullptr);
}

TEST_F(ProvinceDaysTest, TheMonthCountsBasesAndTheEconomyBuildingAndASpecialBuildingAddsHalf)
{
  struct SCase
  {
    const char* name;
    int32_t navalBase;
    int32_t airBase;
    bool building;
    bool special;
    int32_t points;
  };
  // The points are whole although the levels carry fractions: 1.000, 1.400 and 2.600 make 5. A
  // special building adds half, so 2 becomes 3.
  const SCase cases[] = {
      {"naval base 2.000 and a special building", 2000, 0, false, true, 3},
      {"naval base 2.000", 2000, 0, false, false, 2},
      {"both bases, a building of 2.600", 1000, 1400, true, false, 5},
      {"naval base 1.000, a building of 2.600 and a special building", 1000, 0, true, true, 6},
      {"nothing", 0, 0, false, false, 0},
  };
  CEconomyBuildingTemplate depot("depot", 1);
  depot.ReadFile(*MakeReader("type = special_building"));
  CEconomyBuildingTemplate factory("factory", 2);
  factory.ReadFile(*MakeReader("type = building"));
  // Amberton gets its port on sea zone 11 before a naval base level is set; the assertion in the
  // loop confirms that the level was taken.
  Province(3).CreatePort(11);
  for (const SCase& c : cases)
  {
    CProvince& province = Province(3);
    province.SetNavalBaseLevel(CFixedPoint::FromRaw(c.navalBase));
    province.SetAirBaseLevel(CFixedPoint::FromRaw(c.airBase));
    ASSERT_EQ(province.GetNavalBaseLevel(), CFixedPoint::FromRaw(c.navalBase)) << c.name;
    CProvinceEconomy& economy = province.GetProvinceEconomy();
    // Both slots are written in each case, with null emptying them, so no building is carried over
    // from the case before.
    economy.SetSpecialBuilding(c.special ? std::make_unique<CSpecialBuilding>(&depot) : nullptr);
    economy.SetEconomyBuilding(c.building ? std::make_unique<CEconomyBuilding>(&factory) : nullptr);
    if (c.building)
      economy.GetEconomyBuilding()->SetCurrent(CFixedPoint::FromRaw(2600));

    province.MonthlyUpdate();

    EXPECT_EQ(province.GetPoints(), c.points) << c.name;
  }
  // The buildings were made from templates local to this test, so they are taken out before those
  // templates go.
  Province(3).GetProvinceEconomy().SetSpecialBuilding(nullptr);
  Province(3).GetProvinceEconomy().SetEconomyBuilding(nullptr);
}

TEST_F(ProvinceDaysTest, NationalismFallsBy83ThousandthsAMonthDownTo0)
{
  // 500 - 83 leaves 417, while 50 - 83 would fall below zero and stops at 0, where a further month
  // changes nothing.
  for (const auto& [before, after] : std::vector<std::pair<int32_t, int32_t>>{{500, 417}, {50, 0}, {0, 0}})
  {
    Province(2).SetNationalism(CFixedPoint::FromRaw(before));
    Province(2).MonthlyUpdate();
    EXPECT_EQ(Province(2).GetNationalism(), CFixedPoint::FromRaw(after)) << before;
  }
}
} // namespace
