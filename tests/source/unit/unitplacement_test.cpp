/*
 * Checks what units and their sub-units hold outside of movement: strength limits, ownership of
 * sub-units, the parent chain and the leader. The objects are built directly, without a game
 * world; only the strength test loads unit types, and it destroys that database again at its end.
 */
#include "unit/leader.h"
#include "unit/subunit.h"
#include "support/unittypes.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>

TEST(UnitPlacementTest, ManpowerStrengthStaysWithinZeroAndTheTypesMaximum)
{
  // The maximum of 3 is 3.000, or 3000 raw. Setting 3001 is cut to 3000 and -1 raised to 0.
  const CSubUnitDefinition& type = *LoadUnitTypes({"infantry = { max_strength = 3 }"}).GetSubUnit("infantry");
  struct SCase
  {
    const CSubUnitDefinition* type;
    int32_t set;
    int32_t held;
  };
  const SCase cases[] = {{&type, 2500, 2500}, {&type, 3000, 3000}, {&type, 3001, 3000}, {&type, -1, 0},
                         {&type, INT32_MAX, 3000}, {nullptr, 500, 1}};
  for (const SCase& c : cases)
  {
    // Without a type the maximum is its floor, 0.001.
    CRegiment subUnit;
    if (c.type != nullptr)
      subUnit.SetDefinition(*c.type);
    subUnit.SetManpowerStrength(CFixedPoint::FromRaw(c.set));
    EXPECT_EQ(subUnit.GetManpowerStrength().GetRaw(), c.held) << c.set;
  }
  DestroySubUnitDataBase();
}

// Adding a sub-unit hands it to the unit, and removing gives ownership back to the caller. Null is
// ignored when adding, and a sub-unit the unit does not hold changes nothing.
TEST(UnitPlacementTest, TheCountFollowsTheSubUnitsHeldAndOnlyAHeldOneIsHandedOver)
{
  CUnit unit(CUnit::KIND_DIVISION, NULL_COUNTRY_TAG);
  unit.SetSubUnitCount(5);
  auto first = std::make_unique<CRegiment>();
  const CSubUnit* kept = first.get();
  unit.AddSubUnit(std::move(first));
  EXPECT_EQ(unit.GetSubUnitCount(), 1) << "the number held, not the count given before";
  unit.AddSubUnit(nullptr);
  unit.AddSubUnit(std::make_unique<CRegiment>());
  EXPECT_EQ(unit.GetSubUnitCount(), 2);

  CRegiment stranger;
  EXPECT_EQ(unit.RemoveSubUnit(&stranger), nullptr);
  EXPECT_EQ(unit.RemoveSubUnit(nullptr), nullptr);
  EXPECT_EQ(unit.GetSubUnitCount(), 2);
  std::unique_ptr<CSubUnit> removed = unit.RemoveSubUnit(kept);
  EXPECT_EQ(removed.get(), kept);
  EXPECT_EQ(unit.GetSubUnitCount(), 1);
  EXPECT_NE(unit.GetSubUnits().front().get(), kept);
}

// The search starts at the unit itself and climbs the parents, so it stops at the inner theatre
// and does not reach the outer one.
TEST(UnitPlacementTest, TheTheatreUnitIsTheNearestTheatreAtOrAboveTheUnit)
{
  CUnit outer(CUnit::KIND_THEATRE, NULL_COUNTRY_TAG);
  CUnit inner(CUnit::KIND_THEATRE, NULL_COUNTRY_TAG);
  CUnit army(CUnit::KIND_ARMY, NULL_COUNTRY_TAG);
  CUnit division(CUnit::KIND_DIVISION, NULL_COUNTRY_TAG);
  CUnit fleet(CUnit::KIND_NAVY, NULL_COUNTRY_TAG);
  inner.SetParent(&outer);
  army.SetParent(&inner);
  division.SetParent(&army);
  EXPECT_EQ(division.GetTheatreUnit(), &inner);
  EXPECT_EQ(inner.GetTheatreUnit(), &inner);
  EXPECT_EQ(fleet.GetTheatreUnit(), nullptr);
}

TEST(UnitPlacementTest, ALeaderThatIsGoneLeadsNoUnit)
{
  IdRegistry::SetIdBase(0, 0);
  CUnit unit(CUnit::KIND_ARMY, NULL_COUNTRY_TAG);
  EXPECT_FALSE(unit.HasLeader());
  {
    // The leader is destroyed at the end of this block while the unit still has it set.
    CLeader leader(4711, 3, 0);
    unit.SetLeader(&leader);
    EXPECT_EQ(unit.GetLeader(), &leader);
  }
  EXPECT_FALSE(unit.HasLeader());
  EXPECT_EQ(unit.GetLeader(), GetNullLeader()) << "never null";
  unit.SetLeader(nullptr);
  EXPECT_EQ(unit.GetLeader(), GetNullLeader());
}
