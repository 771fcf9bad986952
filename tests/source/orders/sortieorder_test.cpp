// A sortie sails its waypoints and ends at the last one: sent home from the open sea, rebased in a port; on the
// way it hunts the strongest enemy fleet next to it and resumes its route once idle.
#include "orders/sortieorder.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/orders/seaworld.h"
#include "support/wars.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Sails sorties over the sea row by moving the fleet by hand between calls of Update. Sortie gives
// the order with its waypoints, Arrive places the fleet, and the tests compare Way with the route
// expected from there. Update returns true while the sortie goes on and false once the last
// waypoint is reached.
class SortieOrderTest : public SeaWorldTest
{
protected:
  void SetUp() override
  {
    SeaWorldTest::SetUp();
    CCurrentGameState::GetInstance()->SetFogOfWar(false);
  }
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->SetFogOfWar(true);
    EndEveryWar();
    SeaWorldTest::TearDown();
  }
  CNavalSortieOrder& Sortie(CUnit& fleet, std::initializer_list<int32_t> waypoints)
  {
    // The first waypoint is the order's target, so the list must hold at least one.
    auto made = std::unique_ptr<COrder>(CreateOrder(&fleet, KEYWORD_SORTIE, Province(*waypoints.begin())));
    auto& sortie = dynamic_cast<CNavalSortieOrder&>(*made);
    fleet.SetOrder(std::move(made));
    // The others are added after the fleet has taken the order; the reference stays good because
    // the fleet now owns it.
    for (auto it = waypoints.begin() + 1; it != waypoints.end(); ++it)
      sortie.AddWaypoint(Province(*it));
    return sortie;
  }
  // The fleet stops where the way leads after the steps.
  static void Arrive(CUnit& fleet, CProvince* at)
  {
    fleet.SetPath({}, true);
    fleet.SetLocation(at);
  }
};

TEST_F(SortieOrderTest, ASortieSailsItsWaypointsAndThenHomeFromTheOpenSea)
{
  CNavy& fleet = Navy(9);
  CNavalSortieOrder& sortie = Sortie(fleet, {10, 11, 12});
  EXPECT_TRUE(sortie.IsValid());
  EXPECT_EQ(Way(fleet), "10 11 12 11 10 9 8") << "the waypoints, then the way home";
  // Moves the fleet but keeps its path, as in the middle of a voyage; Arrive would clear it.
  fleet.SetLocation(Province(10));
  EXPECT_TRUE(sortie.Update());
  EXPECT_EQ(sortie.GetCurrentWaypoint(), Province(11)) << "the next waypoint once one is reached";
  Arrive(fleet, Province(12));
  EXPECT_FALSE(sortie.Update()) << "the last waypoint ends it";
  EXPECT_TRUE(sortie.IsReturningToBase());
  EXPECT_EQ(Way(fleet), "11 10 9 8");
}

TEST_F(SortieOrderTest, ASortieEndingInAPortIsRebasedThereOnTheWay)
{
  CNavy& fleet = Navy(12);
  CNavalSortieOrder& sortie = Sortie(fleet, {13, 1});
  EXPECT_EQ(Way(fleet), "13 1") << "no way home after a port";
  fleet.SetLocation(Province(13));
  EXPECT_TRUE(sortie.Update());
  // The base was 8. It changes at 13 already, before the fleet enters port 1.
  EXPECT_EQ(fleet.GetBase(), &Province(1)->GetNavalBase()) << "rebased once bound for the last port";
  Arrive(fleet, Province(1));
  EXPECT_FALSE(sortie.Update());
  // The port reached is by now its base, so there is no way home to sail.
  EXPECT_FALSE(sortie.IsReturningToBase());
}

TEST_F(SortieOrderTest, ASortieHuntsTheStrongestEnemyNextToItAndResumesItsRouteOnceIdle)
{
  StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
  const_cast<CSubUnitDefinition&>(Type("carrier")).ReadFile(*MakeReader("hull = 1 default_organisation = 50"));
  // Three ships in the end, lying between the single enemy ship at 11 and the two at 9.
  CNavy& fleet = Navy(10);
  Held(fleet, "carrier");
  Held(fleet, "carrier");
  CNavy& weak = Navy(11, "BBB");
  CNavy& strong = Navy(9, "BBB");
  Held(strong, "carrier");
  for (CNavy* unit : {&fleet, &weak, &strong})
    unit->RecalculateStats(false);
  CNavalSortieOrder& sortie = Sortie(fleet, {11, 13});
  EXPECT_TRUE(sortie.Update());
  // The stronger enemy lies at 9, away from the waypoints 11 and 13, so the hunt takes precedence
  // over the route.
  EXPECT_EQ(sortie.GetHunted(), &strong) << "the larger sum of strength ratios";
  EXPECT_EQ(Way(fleet), "9");
  strong.SetLocation(Province(1));
  weak.SetLocation(Province(1));
  Arrive(fleet, Province(9));
  EXPECT_TRUE(sortie.Update());
  // From 9 through the waypoints 11 and 13, then back to the base 8, since 13 is open sea.
  EXPECT_EQ(Way(fleet), "10 11 12 13 12 11 10 9 8") << "the route again from where it lies";
}
} // namespace
