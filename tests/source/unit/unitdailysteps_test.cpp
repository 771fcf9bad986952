/*
 * Drives a unit's daily steps one at a time: the rotation of men and the drift of morale, the
 * morale lost around a retreat, the leaving of battles that lie too far away, and the move of an
 * air group whose base is lost. Each test places units on the sample world, calls one step
 * directly and reads the first sub-unit, the unit's combats, or its base and order. Wars, the
 * country's modifier and the queue of unit deletions live outside the units, so they are cleared
 * before the world is taken down.
 */
#include "unit/unitdailysteps.h"

#include "combat/combat.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/unit/unitworld.h"
#include "state/currentgamestate.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <functional>
#include <vector>

namespace
{
CFixedPoint Fixed(double value) { return CFixedPoint(value); }

// An infantry brigade has 3.000 men at most and a default morale of 0.500; the sample's MORALE_SCALE0 is 0.500.
class UnitDailyStepsTest : public UnitWorldTest
{
protected:
  void SetUp() override
  {
    UnitWorldTest::SetUp();
    // The wanted morales in the tests are worked out with this define. With another value they
    // would all be off, so a failed assertion here keeps the test body from running at all.
    ASSERT_EQ(GetDefine(DEFINE_MILITARY_MORALE_SCALE0), Fixed(0.5));
    CModifierDefinition::CreateAll();
  }
  void TearDown() override
  {
    // The rotation values were added with definitions from the table, so the modifier is emptied
    // while that table still stands.
    Country("AAA").GetGlobalModifier().Clear();
    CModifierDefinition::DestroyAll();
    EndEveryWar();
    CID id;
    // Popping is the whole work of the loop: an id left behind would be there for a later test to
    // pop as if it were its own.
    while (CCurrentGameState::GetInstance()->PopUnitDeletion(id))
    {
    }
    UnitWorldTest::TearDown();
  }
  CUnit& Infantry(int32_t at, const char* owner = "AAA")
  {
    CUnit& unit = Unit(CUnit::KIND_DIVISION, at, owner);
    Held(unit, "infantry_brigade");
    return unit;
  }
  static CSubUnit& First(const CUnit& unit) { return *unit.GetSubUnits().front(); }
};

TEST_F(UnitDailyStepsTest, LandUnitsRotateTheirMenInPeaceAndTheirMoraleDriftsBackToTheirCountrysUnity)
{
  struct SCase
  {
    const char* name;
    double rotation;
    double morale;
    CUnit::EKind kind;
    CFixedPoint manpower;
    CFixedPoint wantMorale;
  };
  // The rotation is a yearly rate: 0.365 × 3.000 men / 365 days = 0.003 a day, which leaves 2.997.
  // In the first two rows the morale already stands at its target, so it must not move.
  const SCase cases[] = {
      {"a year's share of the maximum a day", 0.365, 0.5, CUnit::KIND_DIVISION, Fixed(2.997), Fixed(0.5)},
      {"no rotation", 0, 0.5, CUnit::KIND_DIVISION, CFixedPoint(3), Fixed(0.5)},
      // Unity 1.000 asks for the whole default: 0.200 + (0.500 - 0.200) / 0.500, bounded by the default.
      {"morale below the target climbs", 0, 0.2, CUnit::KIND_DIVISION, CFixedPoint(3), Fixed(0.5)},
      {"a fleet keeps its men and morale", 0.365, 0.2, CUnit::KIND_NAVY, CFixedPoint(10), Fixed(0.2)},
  };
  Country("AAA").SetNationalUnity(CFixedPoint(1));
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Country("AAA").GetGlobalModifier().Clear();
    Country("AAA").GetGlobalModifier().AddValue(
        {Fixed(c.rotation), CModifierDefinition::Get(MODIFIER_PEACETIME_MANPOWER_ROTATION)});
    m_Units.push_back(CreateUnit(c.kind, CCountryTag::Find("AAA")));
    CUnit& unit = *m_Units.back();
    unit.MoveTo(Province(3));
    Held(unit, c.kind == CUnit::KIND_NAVY ? "destroyer" : "infantry_brigade");
    First(unit).SetCurrentMorale(Fixed(c.morale));
    RotateAndDriftMorale(unit);
    EXPECT_EQ(First(unit).GetManpowerStrength(), c.manpower);
    EXPECT_EQ(First(unit).GetCurrentMorale(), c.wantMorale);
  }
}

TEST_F(UnitDailyStepsTest, ARetreatCostsEveryUnitInItsProvinceMoraleByTheRetreatingCountrysUnity)
{
  Country("AAA").SetNationalUnity(CFixedPoint(20));
  CUnit& retreating = Infantry(3);
  CUnit& enemy = Infantry(3, "BBB");
  CUnit& elsewhere = Infantry(4);
  LowerMoraleAroundRetreat(retreating);
  EXPECT_EQ(First(enemy).GetCurrentMorale(), Fixed(0.5)) << "only while it retreats";

  retreating.SetRetreating(true);
  LowerMoraleAroundRetreat(retreating);
  // 20.000 / 100 × 0.500 / 0.500 = 0.200 from each.
  EXPECT_EQ(First(retreating).GetCurrentMorale(), Fixed(0.3));
  EXPECT_EQ(First(enemy).GetCurrentMorale(), Fixed(0.3));
  EXPECT_EQ(First(elsewhere).GetCurrentMorale(), Fixed(0.5));
  // One loss has left 0.300. Three more of 0.200 would end at -0.300, so a reading of 0 shows the
  // floor.
  for (int32_t hour = 0; hour < 3; ++hour)
    LowerMoraleAroundRetreat(retreating);
  EXPECT_EQ(First(enemy).GetCurrentMorale(), CFixedPoint()) << "never below 0";
}

// Province 4 borders province 3; no other province borders another.
TEST_F(UnitDailyStepsTest, AUnitLeavesTheBattlesItHasMovedAwayFrom)
{
  CAdjacency adjacency;
  adjacency.neighbour = 4;
  Province(3)->GetTemplate()->AddAdjacency(adjacency);
  CLandCombat here;
  CLandCombat nextDoor;
  CLandCombat far;
  here.SetProvince(Province(3));
  nextDoor.SetProvince(Province(4));
  far.SetProvince(Province(6));
  CUnit& unit = Infantry(3);
  for (CCombat* combat : {static_cast<CCombat*>(&here), static_cast<CCombat*>(&nextDoor)})
    unit.AddCombat(combat);
  EXPECT_FALSE(HasDistantCombat(unit));
  unit.AddCombat(&far);
  EXPECT_TRUE(HasDistantCombat(unit));
  LeaveDistantCombats(unit);
  std::vector<const CCombat*> left;
  for (const CCombat* combat : unit.GetCombats())
    left.push_back(combat);
  EXPECT_EQ(left, (std::vector<const CCombat*>{&here, &nextDoor}));
  // The three battles are locals and end with this body, while the unit belongs to the fixture. It
  // lets go of them first, so that it holds no pointer to a battle that is gone.
  unit.LeaveAllCombats(true);
}

// The map's provinces lie 4 apart in a row: from province 4, provinces 2 and 6 are equally near, 7 farther.
TEST_F(UnitDailyStepsTest, AnAirGroupWhoseBaseFallsToTheEnemyMovesToTheNearestFreeBaseOrGoes)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  const CCountryTag bbb = CCountryTag::Find("BBB");
  for (int32_t id = 1; id <= 8; ++id)
    Province(id)->SetController(aaa);
  struct SCase
  {
    const char* name;
    std::vector<int32_t> bases;
    bool war;
    int32_t wantBase;
    bool deleted;
  };
  // With the provinces 4 apart, 2 and 6 both lie 8 from province 4, and 7 lies 12 away. The third
  // row lists 6 before 2, so the tie goes to the order of the country's list, not to the lower id.
  const SCase cases[] = {
      {"a base in friendly hands stays", {4, 7, 2}, false, 4, false},
      {"the nearest free one", {4, 7, 2}, true, 2, false},
      {"the first of equally near ones", {4, 6, 7, 2}, true, 6, false},
      {"none left: the group goes", {4}, true, 4, true},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Province(4)->SetController(bbb);
    if (c.war)
      StartWar(aaa, bbb);
    Country("AAA").GetAirBases().RemoveAll();
    for (const int32_t id : c.bases)
      Country("AAA").GetAirBases().Append(Province(id));
    m_Units.push_back(CreateUnit(CUnit::KIND_AIR, aaa));
    CUnit& air = *m_Units.back();
    air.MoveTo(Province(4));
    Held(air, "bomber");
    air.SetBase(&Province(4)->GetAirBase());
    CheckAirBase(*air.AsAir());
    ASSERT_NE(air.GetBase(), nullptr);
    EXPECT_EQ(air.GetBase()->GetProvince(), Province(c.wantBase));
    EXPECT_EQ(air.GetOrderType(), c.wantBase != 4 ? KEYWORD_REBASE_AIR : KEYWORD_NONE);
    CID id;
    // The pop is also the clean-up: it takes this case's id out, so that the next case starts with
    // an empty queue.
    EXPECT_EQ(CCurrentGameState::GetInstance()->PopUnitDeletion(id), c.deleted);
    air.SetBase(nullptr);
    EndEveryWar();
  }
  Country("AAA").GetAirBases().RemoveAll();
}
} // namespace
