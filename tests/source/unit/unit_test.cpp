/*
 * Checks the mapping between unit kinds and script keywords in both directions, and the parent and
 * child links between units. The hierarchy test builds one tree and changes it step by step, so
 * each check depends on the steps before it.
 */
#include "unit/unit.h"

#include "script/keywords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Copies the child list into a vector so that its members and their order can be compared in one
// step.
std::vector<const CUnit*> Children(const CUnit& unit)
{
  std::vector<const CUnit*> children;
  for (const CUnit* child : unit.GetChildren())
    children.push_back(child);
  return children;
}
} // namespace

TEST(UnitTest, KindsHaveTheirKeywordsAndTheLandKindsAreArmies)
{
  struct SCase
  {
    CUnit::EKind kind;
    int32_t keyword;
    bool army;
  };
  for (const SCase& c : {SCase{CUnit::KIND_THEATRE, KEYWORD_THEATRE, true}, SCase{CUnit::KIND_ARMY, KEYWORD_ARMY, true},
                         SCase{CUnit::KIND_DIVISION, KEYWORD_DIVISION, true}, SCase{CUnit::KIND_NAVY, KEYWORD_NAVY, false},
                         SCase{CUnit::KIND_AIR, KEYWORD_AIR, false}})
  {
    const CUnit unit(c.kind, NULL_COUNTRY_TAG);
    EXPECT_EQ(unit.GetKindToken(), c.keyword) << c.kind;
    EXPECT_EQ(unit.IsArmy(), c.army) << c.kind;
    // Starts as a value that no case expects, so a lookup that failed to write its result would
    // show.
    CUnit::EKind read = CUnit::KIND_COUNT;
    ASSERT_TRUE(CUnit::GetKindOfToken(c.keyword, read));
    EXPECT_EQ(read, c.kind);
  }
  // A keyword that is no unit kind must return false and leave the caller's variable as it was.
  CUnit::EKind untouched = CUnit::KIND_AIR;
  EXPECT_FALSE(CUnit::GetKindOfToken(KEYWORD_CORPS, untouched));
  EXPECT_EQ(untouched, CUnit::KIND_AIR);
}

TEST(UnitTest, TheHierarchyHasNoCyclesAndADeletedUnitLeavesIt)
{
  CUnit theatre(CUnit::KIND_THEATRE, NULL_COUNTRY_TAG);
  // Held by pointer because it is deleted halfway through, while its parent and children live on.
  auto army = std::make_unique<CUnit>(CUnit::KIND_ARMY, NULL_COUNTRY_TAG);
  CUnit first(CUnit::KIND_DIVISION, NULL_COUNTRY_TAG);
  CUnit second(CUnit::KIND_DIVISION, NULL_COUNTRY_TAG);
  army->SetParent(&theatre);
  first.SetParent(army.get());
  second.SetParent(army.get());
  EXPECT_EQ(Children(*army), (std::vector<const CUnit*>{&first, &second}));
  EXPECT_FALSE(first.IsTopLevel());

  // The theatre is already above first by way of the army, so this would close a loop; the call
  // has no effect.
  theatre.SetParent(&first);
  EXPECT_TRUE(theatre.IsTopLevel()) << "a unit never becomes its own ancestor";
  first.SetParent(&theatre);
  EXPECT_EQ(Children(*army), std::vector<const CUnit*>{&second}) << "a new parent takes the unit from the old";
  EXPECT_EQ(Children(theatre), (std::vector<const CUnit*>{army.get(), &first}));

  army.reset();
  EXPECT_EQ(Children(theatre), std::vector<const CUnit*>{&first}) << "a deleted unit leaves its parent";
  EXPECT_TRUE(second.IsTopLevel()) << "and its children become top-level";
  first.DetachFromParent(true);
  EXPECT_TRUE(theatre.GetChildren().IsEmpty());
}
