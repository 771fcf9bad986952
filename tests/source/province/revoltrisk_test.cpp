/*
 * Checks how a province's revolt risk is summed from its stored, local and global parts, how
 * garrisons press it down, and how many guerrillas a revolt raises. The fixture puts two countries
 * at war on the sample map, and Guard places divisions of chosen strength. Garrison strength feeds
 * the suppression of an area, which the daily update stores in the province, and CalcRevoltRisk
 * then takes the stored figure off the risk. Area suppression is checked against a plain sum over
 * the neighbourhood, with and without a CGarrisonMemo alive, as the memo must not change a result.
 */
#include "province/revoltrisk.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/population.h"
#include "lua/luainterface.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace
{
// Raw figures are thousandths, so 5000 in the tables below is a risk of 5.000.
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The sample world: the west (1 to 5) at war with the east (6 to 9); the north is at peace with both.
//   land links: 1-2 1-4 2-3 3-5 4-5 and 3-9 across the narrows; 6-7 6-8 6-9 8-9
class RevoltRiskTest : public SampleWorldTest
{
protected:
  // The war is started last, when both sides have their provinces. The north gets none, so it can
  // occupy a province as a country at peace with the owner.
  void SetUp() override
  {
    CModifierDefinition::CreateAll();
    SampleWorldTest::SetUp();
    ASSERT_TRUE(LoadDefines());
    LoadUnitTypes({"guard_brigade = { type = land max_strength = 3 combat_width = 1 suppression = 10 }"});
    CPopulationTemplateDataBase::GetInstance()->Load(
        *MakeReader("max_age = 100 granularity = 5\n", false, "population_templates.txt"));
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    m_North = AddCountry("NOR");
    m_Rebels = AddCountry("REB");
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
    StartWar(m_West, m_East);
  }

  void TearDown() override
  {
    // The units leave first, while the provinces they stand in still exist, and the wars end
    // before the base fixture takes the world down.
    m_Units.clear();
    m_Removed.clear();
    EndEveryWar();
    DestroySubUnitDataBase();
    CPopulationTemplateDataBase::DestroyInstance();
    SampleWorldTest::TearDown();
    DestroyDefines();
    ReleaseLuaAIState();
    CModifierDefinition::DestroyAll();
  }

  CCountry& West() { return *m_West.GetCountry(); }
  static void AddModifier(CModifier& modifier, int32_t slot, int32_t raw)
  {
    modifier.AddValue({Raw(raw), CModifierDefinition::Get(slot)});
  }
  // A guard brigade's division at the strength given (3.000 is full); a strength below 0 leaves a division whose
  // brigade has gone, so that its maximum is 0 (and its values none).
  CUnit& Guard(const CCountryTag& owner, int32_t at, int32_t strength)
  {
    m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_DIVISION, owner));
    CUnit& unit = *m_Units.back();
    unit.AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("guard_brigade")));
    // The stats are worked out while the brigade is still in place, before its strength is lowered
    // or it is taken away.
    unit.RecalculateStats(false);
    if (strength >= 0)
      unit.GetSubUnits().front()->SetManpowerStrength(Raw(strength));
    else
      m_Removed.push_back(unit.RemoveSubUnit(unit.GetSubUnits().front().get()));
    unit.MoveTo(&Province(at));
    return unit;
  }

  CCountryTag m_West;
  CCountryTag m_East;
  CCountryTag m_North;
  CCountryTag m_Rebels;
  std::vector<std::unique_ptr<CUnit>> m_Units;
  std::vector<std::unique_ptr<CSubUnit>> m_Removed;
};

// The stored 30.000 counts for the enemy, 30 + 5 + 1 = 36, and for the rebels, 30 + 5 + 2 = 37,
// who use the owner's global risk instead of one of their own. Under the owner or a country at
// peace with it, only the local risk and the controller's global risk remain.
TEST_F(RevoltRiskTest, TheStoredRiskCountsOnlyUnderAnEnemyOrTheRebelsAndTheSumStaysWithinNoneAndAHundred)
{
  struct SCase
  {
    const char* name;
    CCountryTag controller;
    int32_t stored;
    int32_t suppression;
    int32_t expected;
  };
  // The local risk is 5.000; the west's global risk 2.000, the east's 1.000, the north's none.
  const SCase cases[] = {
      {"owned and controlled", m_West, 30000, 0, 7000},
      {"occupied by a country at peace with the owner", m_North, 30000, 0, 5000},
      {"occupied by the enemy", m_East, 30000, 0, 36000},
      {"held by the rebels, with the owner's global risk", m_Rebels, 30000, 0, 37000},
      {"suppressed", m_East, 30000, 4500, 31500},
      {"suppressed below none", m_West, 30000, 50000, 0},
      {"above a hundred", m_East, 200000, 0, 100000},
  };
  AddModifier(West().GetGlobalModifier(), MODIFIER_GLOBAL_REVOLT_RISK, 2000);
  AddModifier(m_East.GetCountry()->GetGlobalModifier(), MODIFIER_GLOBAL_REVOLT_RISK, 1000);
  for (const SCase& c : cases)
  {
    CProvince& province = Province(1);
    province.SetController(c.controller);
    province.GetProvinceModifier().Clear();
    AddModifier(province.GetProvinceModifier(), MODIFIER_LOCAL_REVOLT_RISK, 5000);
    province.SetRevoltRisk(Raw(c.stored), false);
    province.SetRevoltRiskSuppression(Raw(c.suppression));
    EXPECT_EQ(province.CalcRevoltRisk(), Raw(c.expected)) << c.name;
  }
}

// GetRevoltRisk, unlike CalcRevoltRisk, has no upper limit: 80 x (1 + 1.000) = 160. The minimum is
// applied after the percentage, and a negative one cannot pull the result below none.
TEST_F(RevoltRiskTest, ThePercentageScalesTheRiskPastAHundredAndTheMinimumHoldsItUp)
{
  struct SCase
  {
    const char* name;
    int32_t local;
    int32_t percentage;
    int32_t minimum;
    int32_t expected;
  };
  const SCase cases[] = {
      {"half as much again", 40000, 500, 0, 60000},
      {"past a hundred", 80000, 1000, 0, 160000},
      {"the minimum above the risk", 10000, 0, 25000, 25000},
      {"the minimum below the risk", 30000, 0, 25000, 30000},
      {"a negative minimum counts as none", 0, -2000, -5000, 0},
  };
  for (const SCase& c : cases)
  {
    CProvinceModifier& modifier = Province(2).GetProvinceModifier();
    modifier.Clear();
    AddModifier(modifier, MODIFIER_LOCAL_REVOLT_RISK, c.local);
    AddModifier(modifier, MODIFIER_LOCAL_REVOLT_RISK_PERCENTAGE, c.percentage);
    AddModifier(modifier, MODIFIER_MINIMUM_REVOLT_RISK, c.minimum);
    EXPECT_EQ(GetRevoltRisk(Province(2)), Raw(c.expected)) << c.name;
  }
}

TEST_F(RevoltRiskTest, FriendlyGarrisonsSuppressByTheirStrengthAndTheirNeighboursHelp)
{
  // A guard brigade suppresses 10.000 at full strength: a tenth of it is 1.000.
  EXPECT_EQ(CalcGarrisonSuppression(Province(1)), CFixedPoint());
  // 10.000 x 3.000 / 3.000 gives 10.000, and a tenth of that is 1.000. The second guard, at 1.500
  // of 3.000, adds 0.500.
  Guard(m_West, 1, 3000);
  EXPECT_EQ(CalcGarrisonSuppression(Province(1)), CFixedPoint(1));
  Guard(m_West, 1, 1500);
  EXPECT_EQ(CalcGarrisonSuppression(Province(1)), Raw(1500)) << "half strength, half as much";
  Guard(m_East, 1, 3000);
  EXPECT_EQ(CalcGarrisonSuppression(Province(1)), Raw(1500)) << "an enemy's garrison adds none";
  // With a maximum strength of 0 there is no ratio to take, so such a division must add nothing
  // instead of dividing by zero.
  Guard(m_West, 1, -1);
  EXPECT_EQ(CalcGarrisonSuppression(Province(1)), Raw(1500)) << "a division whose brigades are gone";

  // Province 1's own garrison counts twice in its area; 2 lies within two steps of 1, 6 does not.
  EXPECT_EQ(CalcAreaSuppression(Province(1)), Raw(3000));
  EXPECT_EQ(CalcAreaSuppression(Province(2)), Raw(1500));
  EXPECT_EQ(CalcAreaSuppression(Province(6)), CFixedPoint());
  // Only provinces under the same controller help each other. Province 2 is still the west's, so
  // it loses the 1.500 although the west's guards have not moved.
  Province(1).SetController(m_East);
  EXPECT_EQ(CalcAreaSuppression(Province(2)), CFixedPoint()) << "the garrison's province under another controller";
}

// The sum by the definition: the province's own garrison and that of every land province of its neighbourhood
// under the same controller.
CFixedPoint AreaSuppressionByNeighbourhood(const CProvince& province)
{
  // The neighbourhood holds the province itself too, so its own garrison enters once here and once
  // more in the loop. That is where the double count comes from.
  CFixedPoint sum = CalcGarrisonSuppression(province);
  for (const CProvince* near : province.GetNeighbourhood())
    if (near->GetTemplate() != nullptr && near->GetTemplate()->IsLand() &&
        near->GetController().GetIndex() == province.GetController().GetIndex())
      sum += CalcGarrisonSuppression(*near);
  return sum;
}

TEST_F(RevoltRiskTest, APassWorksOutEveryProvincesAreaAsItsNeighbourhoodGives)
{
  // The guards cover the cases that could part the two sums: two in one province, enemies sharing
  // a province, an empty division, one across the narrows and one under a third controller.
  Guard(m_West, 1, 3000);
  Guard(m_West, 1, 1500);
  Guard(m_West, 3, 3000);
  Guard(m_East, 3, 3000);
  Guard(m_West, 4, -1);
  Guard(m_East, 9, 2000);
  Guard(m_North, 5, 3000);
  Province(5).SetController(m_North);
  for (const bool pass : {false, true})
  {
    // The memo takes effect simply by being alive: CalcAreaSuppression is called the same way in
    // both rounds, and the memo ends with its round.
    std::optional<CGarrisonMemo> garrisons;
    if (pass)
      garrisons.emplace();
    for (CProvince* province : State().GetProvinces())
      if (province != nullptr)
        EXPECT_EQ(CalcAreaSuppression(*province), AreaSuppressionByNeighbourhood(*province))
            << "province " << province->GetId() << (pass ? " in a pass" : "");
  }
  // Province 1 gives 1.500 and province 3 gives 1.000. The empty division in 4 adds none, and 9 is
  // within reach but held by the east.
  EXPECT_EQ(CalcAreaSuppression(Province(2)), Raw(2500)) << "1 and 3 are near 2; 5 has another controller";
}

TEST_F(RevoltRiskTest, APassSeesAUnitThatMovesAndAControllerThatChangesDuringIt)
{
  CUnit& first = Guard(m_West, 1, 3000);
  // The memo lives to the end of the test, so each check below asks whether a figure it already
  // worked out follows the change made just before.
  const CGarrisonMemo garrisons;
  EXPECT_EQ(CalcAreaSuppression(Province(2)), CFixedPoint(1));
  CUnit& second = Guard(m_West, 4, 3000);
  EXPECT_EQ(CalcAreaSuppression(Province(2)), CFixedPoint(2)) << "a unit come into 4, within two steps of 2";
  // Province 6 is the east's, so the unit is lost to province 2 and only the guard in 4 is left.
  first.MoveTo(&Province(6));
  EXPECT_EQ(CalcAreaSuppression(Province(2)), CFixedPoint(1)) << "a unit gone from 1";
  Province(4).SetController(m_North);
  EXPECT_EQ(CalcAreaSuppression(Province(2)), CFixedPoint()) << "4 held by another";
  Province(4).SetController(m_West);
  EXPECT_EQ(CalcAreaSuppression(Province(2)), CFixedPoint(1)) << "4 held again";
  second.MoveTo(&Province(5));
  EXPECT_EQ(CalcAreaSuppression(Province(4)), CFixedPoint(1)) << "5 is next to 4";
  // Province 5 now holds the guard itself, so it counts twice there but once for its neighbour 4.
  EXPECT_EQ(CalcAreaSuppression(Province(5)), CFixedPoint(2));
}

TEST_F(RevoltRiskTest, TheDailyPassStoresTheAreasSuppressionSoAGarrisonLowersAnOccupiedProvincesRisk)
{
  // The owner areas are built, and the date set, before the first daily update runs.
  COwnerArea::BuildAllAreas();
  State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
  CProvince& province = Province(1);
  // The east occupies the province, so the stored risk counts and the east's guard is the one that
  // suppresses.
  province.SetController(m_East);
  AddModifier(province.GetProvinceModifier(), MODIFIER_LOCAL_PARTISAN_SUPPORT, 50000);
  province.SetRevoltRisk(CFixedPoint(20), false);
  province.DailyUpdate();
  const CFixedPoint unguarded = province.CalcRevoltRisk();
  EXPECT_GT(unguarded, CFixedPoint(19));
  Guard(m_East, 1, 3000);
  province.DailyUpdate();
  // One guard at full strength gives 1.000, counted twice in its own province.
  EXPECT_EQ(province.GetRevoltRiskSuppression(), CFixedPoint(2));
  // The suppression is 2.000, but a drop of more than 1.000 is enough, which leaves room for what
  // the second day does to the stored risk.
  EXPECT_LT(province.CalcRevoltRisk(), unguarded - CFixedPoint(1));
}

TEST_F(RevoltRiskTest, TheGuerrillaCountIsAtLeastOneAndFollowsTheProvincesIdNotAClock)
{
  // No risk and no people: still one.
  std::vector<int32_t> bands(20, 0);
  Province(2).GetPopulation().SetBands(bands);
  EXPECT_EQ(GetGuerrillaCount(Province(2)), 1);

  // Risk 80.000 and many people: 80 × factor / 100 × 0.5 (MILITIA_MAX_UNITS_FACTOR), the factor 5 + id mod 5.
  bands[5] = 1000000;
  struct SCase
  {
    int32_t id;
    int32_t expected;
  };
  for (const SCase& c : {SCase{1, 2}, SCase{3, 3}, SCase{4, 4}, SCase{5, 2}})
  {
    CProvince& province = Province(c.id);
    province.GetPopulation().SetBands(bands);
    province.GetProvinceModifier().Clear();
    AddModifier(province.GetProvinceModifier(), MODIFIER_LOCAL_REVOLT_RISK, 80000);
    EXPECT_EQ(GetGuerrillaCount(province), c.expected) << c.id;
    // Asking twice shows that the count has no random or running part.
    EXPECT_EQ(GetGuerrillaCount(province), c.expected) << c.id << ", asked again";
  }

  // Few people: 600 of fighting age at 200 a unit give 3, fewer than the risk's 4.
  bands[5] = 600;
  Province(4).GetPopulation().SetBands(bands);
  EXPECT_EQ(GetGuerrillaCount(Province(4)), 3);
}
} // namespace
