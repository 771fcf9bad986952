/*
 * Checks that an object's objective is looked up by id in its own country's list, and that a reset
 * of the game state empties the lists.
 */
#include "country/countryobjectives.h"

#include "source/combat/combatworld.h"

#include <gtest/gtest.h>

namespace
{
using CountryObjectivesTest = CombatWorldTest;

TEST_F(CountryObjectivesTest, AnObjectFindsTheFirstObjectiveGivenItAndOnlyInItsOwnCountrysList)
{
  const CID army(7, 1);
  const CID fleet(7, 2);
  EXPECT_EQ(FindObjectiveFor(Country("AAA"), army), nullptr) << "no list yet";
  // Of gives null for an index such as -1, so its result may be dereferenced only for a real
  // country.
  CCountryObjectives& objectives = *CCountryObjectives::Of(Tag("AAA").GetIndex());
  EXPECT_EQ(FindObjectiveFor(Country("AAA"), army), nullptr) << "an empty list";
  objectives.Add({fleet, 3});
  objectives.Add({army, 4});
  // A second entry for the same army is kept but never found: the search stops at province 4.
  objectives.Add({army, 5});
  const SCountryObjective* found = FindObjectiveFor(Country("AAA"), army);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->province, 4);
  EXPECT_EQ(FindObjectiveFor(Country("AAA"), CID(7, 3)), nullptr);
  EXPECT_EQ(FindObjectiveFor(Country("AAA"), CID()), nullptr) << "the null id is no object";
  EXPECT_EQ(FindObjectiveFor(Country("BBB"), army), nullptr) << "another country's list";
  EXPECT_EQ(CCountryObjectives::Of(-1), nullptr);

  CCurrentGameState::GetInstance()->Reset();
  EXPECT_EQ(FindObjectiveFor(Country("AAA"), army), nullptr) << "the next game starts without them";
  EXPECT_TRUE(CCountryObjectives::Of(Tag("AAA").GetIndex())->GetEntries().empty());
}
} // namespace
