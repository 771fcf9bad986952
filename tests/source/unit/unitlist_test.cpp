/*
 * Checks the functions that count, sum and average over a CUnitList, and those that apply pending
 * damage and measure combat width. The fixture rebuilds the same five units before each test and
 * appends all of them to one shared list, so the expected numbers follow from the sub-units each
 * unit holds. Tests of the plain totals query that list directly; the others build shorter lists
 * from the same units, since a unit may stand in several lists. Empty lists and null arguments are
 * checked alongside the sums.
 */
#include "unit/unitlist.h"

#include "source/unit/unitworld.h"
#include "unit/subunitdatabase.h"

#include <gtest/gtest.h>

namespace
{
// AAA's division of two infantry brigades and a headquarters, its headquarters alone, a fleet of two transport
// destroyers and a carrier, and an air group of two bombers; the rebels' division of an infantry brigade and a
// headquarters. Brigades start at full strength: infantry 3, headquarters 1.
class UnitListTest : public UnitWorldTest
{
protected:
  void SetUp() override
  {
    UnitWorldTest::SetUp();
    m_Division = &Unit(CUnit::KIND_DIVISION, 1);
    for (const char* type : {"infantry_brigade", "infantry_brigade", "hq_brigade"})
      Held(*m_Division, type);
    m_Headquarters = &Unit(CUnit::KIND_DIVISION, 1);
    Held(*m_Headquarters, "hq_brigade");
    m_Fleet = &Unit(CUnit::KIND_NAVY, 9);
    for (const char* type : {"destroyer", "destroyer", "carrier"})
      Held(*m_Fleet, type);
    m_Air = &Unit(CUnit::KIND_AIR, 1);
    for (const char* type : {"bomber", "bomber"})
      Held(*m_Air, type);
    // Owned by REB instead of AAA, which makes this the one enemy unit in the sums seen from AAA.
    m_Rebels = &Unit(CUnit::KIND_DIVISION, 2, "REB");
    for (const char* type : {"infantry_brigade", "hq_brigade"})
      Held(*m_Rebels, type);
    for (CUnit* unit : {m_Division, m_Headquarters, m_Fleet, m_Air, m_Rebels})
      m_List.Append(unit);
  }

  CUnitList m_List;
  CUnit* m_Division = nullptr;
  CUnit* m_Headquarters = nullptr;
  CUnit* m_Fleet = nullptr;
  CUnit* m_Air = nullptr;
  CUnit* m_Rebels = nullptr;
};

TEST_F(UnitListTest, TheTotalsCountUnitsAndSubUnitsByClassAndType)
{
  // The queries share one signature, so each row runs on the full list and on an empty one. The
  // ship rows split the fleet: two destroyers as transports and one carrier as a war ship make the
  // 3 ships.
  struct SCase
  {
    const char* name;
    int32_t (*query)(const CUnitList&);
    int32_t expected;
  } cases[] = {
      {"divisions: land units of more than one sub-unit", &GetTotalAmountOfDivisions, 2},
      {"armies: every land unit", &GetTotalAmountOfArmies, 3},
      {"regiments", &GetTotalNumOfRegiments, 6},
      {"ships", &GetTotalNumOfShips, 3},
      {"war ships", &CountWarShips, 1},
      {"transports", &GetTotalNumOfTransports, 2},
      {"planes", &GetTotalNumOfPlanes, 2},
      {"sub-units", &GetTotalSubUnitCount, 11},
  };
  for (const SCase& c : cases)
  {
    EXPECT_EQ(c.query(m_List), c.expected) << c.name;
    EXPECT_EQ(c.query(CUnitList()), 0) << c.name << " of an empty list";
  }
  EXPECT_EQ(GetCount(m_List, &Type("infantry_brigade")), 3) << "sub-units, not units";
  EXPECT_EQ(GetCount(m_List, &Type("armor_brigade")), 0);
  EXPECT_EQ(GetCount(m_List, nullptr), 0);
  // Land units alone: 3 + 3 + 1 for the division, 1 for the lone headquarters and 3 + 1 for the
  // rebels make 12. The next check adds the fleet and the air group.
  EXPECT_EQ(GetTotalLandManpower(m_List), CFixedPoint(12));
  EXPECT_EQ(GetTotalManpowerStrength(m_List),
            CFixedPoint(12) + m_Fleet->GetManpowerStrength() + m_Air->GetManpowerStrength());
}

TEST_F(UnitListTest, TheEnemySumsCountTheRebelsAgainstEveryoneAndNobodyAgainstItself)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  EXPECT_EQ(CountEnemyLandSubUnits(m_List, aaa), 2);
  EXPECT_EQ(CountEnemyLandTargets(m_List, aaa), 3) << "the headquarters brigade counts twice";
  // Strength, not a count: infantry 3 plus headquarters 1.
  EXPECT_EQ(CountEnemyArmyStrength(m_List, aaa), 4);
  // The fleet and the air group are AAA's own, so neither counts as an enemy.
  EXPECT_EQ(CountEnemyNavalStrength(m_List, aaa), 0);
  EXPECT_EQ(CountEnemyAirStrength(m_List, aaa), 0);
  // The rebels see AAA's land units as enemies.
  EXPECT_EQ(CountEnemyLandSubUnits(m_List, CCountryTag::Find("REB")), 4);
}

TEST_F(UnitListTest, TheAveragesWeighSubUnitsAndAListWithNothingToDivideGivesZero)
{
  // Units of unequal size tell two ways of averaging apart: by sub-unit the result is 17, while
  // the mean of the two units' own averages would be (20 + 8) / 2 = 14.
  CUnitList two;
  two.Append(m_Division);
  two.Append(m_Headquarters);
  for (const std::unique_ptr<CSubUnit>& subUnit : m_Division->GetSubUnits())
    subUnit->SetOrganisation(CFixedPoint(20));
  m_Headquarters->GetSubUnits().front()->SetOrganisation(CFixedPoint(8));
  EXPECT_EQ(GetAverageOrganisation(two), CFixedPoint(17)) << "(3 x 20 + 8) / 4";
  EXPECT_EQ(GetAverageOrganisation(CUnitList()), CFixedPoint());
  EXPECT_EQ(GetAverageStrengthRatio(CUnitList()), CFixedPoint());
  EXPECT_EQ(GetAverageMaximumSpeed(CUnitList()), CFixedPoint());
  EXPECT_EQ(GetNavalStackingPenalty(CUnitList()), CFixedPoint()) << "never below 0";
  EXPECT_FALSE(CanAllEngage(CUnitList(), m_Rebels, false));
  EXPECT_FALSE(CanAllEngage(two, nullptr, false));
}

TEST_F(UnitListTest, TheLandManpowerWithChildrenWalksTheTreeBelowTheListedUnits)
{
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  m_Division->SetParent(&army);
  m_Fleet->SetParent(&army);
  CUnitList top;
  top.Append(&army);
  EXPECT_EQ(GetTotalLandManpower(top), army.GetManpowerStrength());
  // The 7 is the division's 3 + 3 + 1. The fleet hangs below the same army but adds nothing to a
  // land sum.
  EXPECT_EQ(GetTotalLandManpowerWithChildren(top), army.GetManpowerStrength() + CFixedPoint(7));
  m_Division->SetParent(nullptr);
  m_Fleet->SetParent(nullptr);
}

TEST_F(UnitListTest, PendingDamageIsAppliedOverTheListOrForOneTypeOnly)
{
  // All five land sub-units take the same damage, so the amounts applied below compare as
  // multiples of one share.
  for (CUnit* unit : {m_Division, m_Rebels})
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      subUnit->AddManpowerDamage(CFixedPoint::FromRaw(500));
  CUnitList land;
  land.Append(m_Division);
  land.Append(m_Rebels);
  // The type as the unit operation takes it: the sub-units' own, which the two headquarters share (one type at
  // the same levels) and the infantry brigades do not.
  const auto HeadquartersOf = [](const CUnit& unit) -> const CSubUnitDefinition&
  {
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
      if (subUnit->GetDefinition().GetKey() == CString("hq_brigade"))
        return subUnit->GetDefinition();
    return unit.GetSubUnits().front()->GetDefinition();
  };
  const CSubUnitDefinition& headquarters = HeadquartersOf(*m_Division);
  ASSERT_EQ(headquarters.GetKey(), CString("hq_brigade"));
  // Both units must share one definition object, because the loop below tells the headquarters
  // from the infantry by its address.
  ASSERT_EQ(&HeadquartersOf(*m_Rebels), &headquarters);
  const CFixedPoint two = ApplyTypeDamage(land, headquarters);
  EXPECT_GT(two, CFixedPoint());
  // Compares two truth values: the pending damage is gone exactly where the type matches and still
  // waits on the infantry.
  for (CUnit* unit : {m_Division, m_Rebels})
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      EXPECT_EQ(subUnit->GetPendingManpowerDamage() == CFixedPoint(), &subUnit->GetDefinition() == &headquarters);
  // Two headquarters gave two shares, so three infantry brigades must give three; multiplying both
  // sides avoids a fixed-point division. A headquarters charged a second time would break the
  // equality.
  EXPECT_EQ(ApplyPendingCombatDamage(land) * 2, two * 3) << "the other three, alike";
  for (CUnit* unit : {m_Division, m_Rebels})
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      EXPECT_EQ(subUnit->GetPendingManpowerDamage(), CFixedPoint());
}

TEST_F(UnitListTest, TheCombatWidthIsTheTypesWidthAtLeastOne)
{
  CUnit& armour = Unit(CUnit::KIND_DIVISION, 1);
  for (int i = 0; i < 3; ++i)
    Held(armour, "armor_brigade");
  EXPECT_EQ(GetCombatWidth(armour), CFixedPoint(3));
  EXPECT_EQ(GetCombatWidth(*m_Division), CFixedPoint::One()) << "no width of its own: 1.000";
  CUnitList both;
  both.Append(&armour);
  both.Append(m_Division);
  // 3 + 1: the minimum of 1 is taken for each unit before the sum.
  EXPECT_EQ(GetTotalCombatWidth(both), CFixedPoint(4));
}
} // namespace
