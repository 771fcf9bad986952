/*
 * Tests the three missions of land units, the move, the support attack and the strategic
 * redeployment, for when they are valid, how they run and how they end. Validity is asked of
 * orders built directly for a unit, while running orders come from the factory and are handed over
 * with SetOrder, which may already plan a path or halt the unit. RunHour then drives the unit, and
 * an order that has ended shows as one of the type KEYWORD_NONE. Battles are not fought:
 * SetFighting marks a unit as being in battle, and m_Battle gives a province a combat to head for.
 * AAA and BBB are at war from SetUp on, unless a test changes that.
 */
#include "orders/landorders.h"

#include "combat/combat.h"
#include "country/country.h"
#include "map/areas.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "support/scopedtexts.h"
#include "support/inbattle.h"
#include "support/wars.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using Path = std::vector<int32_t>;

// BBB at war with AAA.
class LandOrdersTest : public OrdersWorldTest
{
protected:
  void SetUp() override
  {
    // A fatal failure in the base set-up only leaves that function. The wrapper stops this one
    // too, so no war is started in a half-built world.
    ASSERT_NO_FATAL_FAILURE(OrdersWorldTest::SetUp());
    StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
  }
  void TearDown() override
  {
    // The war ends first, while the world it was started in is still there.
    EndWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
    OrdersWorldTest::TearDown();
  }
  // Changes who controls the province, which is what the validity of an attack or a redeployment
  // depends on here.
  void Control(int32_t id, const char* letters) { Province(id)->SetController(CCountryTag::Find(letters)); }

  // A land battle a test puts in a province.
  CLandCombat m_Battle;
};

TEST_F(LandOrdersTest, AMoveIsValidForAnArmyIntoItsNeighbourOutOfBattleAndForAFleetWithinItsRange)
{
  CArmy& army = Division(2, {});
  EXPECT_TRUE(CMoveOrder(&army, Province(3)).IsValid()) << "a neighbour";
  EXPECT_FALSE(CMoveOrder(&army, Province(4)).IsValid()) << "two provinces away";
  SetFighting(army, true);
  EXPECT_FALSE(CMoveOrder(&army, Province(3)).IsValid()) << "in battle";
  SetFighting(army, false);

  CNavy& fleet = FleetOf("destroyer", 9);
  fleet.SetBase(&Province(8)->GetNavalBase());
  const CMoveOrder far(&fleet, Province(7));
  // The expected answer comes from the fleet itself and not from a fixed number, so the check
  // holds whatever range the destroyer has.
  EXPECT_EQ(far.IsTargetInRange(), fleet.IsProvinceInRange(Province(7), &far));
  EXPECT_EQ(far.IsValid(), far.IsTargetInRange() && fleet.CanMoveInto(Province(7)))
      << "no neighbour needed, only the range and the entry test";
  fleet.SetBase(nullptr);
  EXPECT_TRUE(CMoveOrder(&army, Province(4)).IsTargetInRange()) << "an army's target always is";
  // An order without a unit has to answer false and must not follow the null pointer.
  EXPECT_FALSE(CMoveOrder(nullptr, Province(3)).IsValid());
}

TEST_F(LandOrdersTest, AMoveStartingThreeHoursAheadWaitsPlansInItsStartHourAndEndsInTheTargetOrWhenTheUnitStops)
{
  CArmy& army = Division(1, {});
  // The start date has to be set before the order is given, because an order whose start has come
  // plans its path at once, as the second army below shows.
  army.SetStartDate(Later(3));
  army.SetOrder(CreateOrder(&army, KEYWORD_MOVE_ORDER, Province(2)));
  for (int32_t hour = 0; hour < 3; ++hour)
  {
    RunHour(army);
    EXPECT_TRUE(army.GetPath().empty()) << "waiting in hour " << hour;
    EXPECT_EQ(army.GetOrder()->GetType(), KEYWORD_MOVE_ORDER) << hour;
  }
  RunHour(army);
  EXPECT_EQ(army.GetLocation(), Province(2)) << "planned and walked in its start hour";
  EXPECT_EQ(army.GetOrder()->GetType(), KEYWORD_MOVE_ORDER) << "the order sees the arrival the next hour";
  // The date is taken before the hour runs, since the order that ends in this hour leaves it as
  // the unit's new start date.
  const CTorDate end = Now();
  RunHour(army);
  EXPECT_EQ(army.GetOrder()->GetType(), KEYWORD_NONE);
  EXPECT_EQ(army.GetStartDate(), end);

  CArmy& stopped = Division(1, {});
  stopped.SetStartDate(Later(-1));
  stopped.SetOrder(CreateOrder(&stopped, KEYWORD_MOVE_ORDER, Province(2)));
  EXPECT_EQ(stopped.GetPath(), Path{2}) << "its start has come: planned at once";
  EXPECT_TRUE(stopped.GetOrder()->Update()) << "under way";
  stopped.Halt(false);
  // The start is put in the past again after the halt. With a start still ahead the order would
  // count as waiting and not as stopped short.
  stopped.SetStartDate(Later(-1));
  EXPECT_FALSE(stopped.GetOrder()->Update()) << "stopped short of the target";
}

TEST_F(LandOrdersTest, ASupportAttackIsValidOnlyIntoANeighbourInEnemyOrRebelHandsAndOutOfBattle)
{
  struct SCase
  {
    const char* name;
    const char* controller;
    int32_t target;
    bool inBattle;
    bool valid;
  };
  // The last two rows repeat the valid attack on BBB with one change each, the fighting or the
  // distance, so the refusal can only come from that change.
  const SCase cases[] = {
      {"our own province", "AAA", 3, false, false},
      {"a country at war with us", "BBB", 3, false, true},
      {"the rebels", "REB", 3, false, true},
      {"while fighting", "BBB", 3, true, false},
      {"not a neighbour", "BBB", 4, false, false},
  };
  for (const SCase& c : cases)
  {
    Control(c.target, c.controller);
    CArmy& army = Division(2, {});
    SetFighting(army, c.inBattle);
    EXPECT_EQ(CSupportAttackOrder(&army, Province(c.target)).IsValid(), c.valid) << c.name;
    // The province goes back to AAA after each case, so a case finds only its own target in other
    // hands.
    Control(c.target, "AAA");
  }
  EndWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
  // The same attack was valid above during the war. Foreign control alone is therefore not enough.
  Control(3, "BBB");
  EXPECT_FALSE(CSupportAttackOrder(&Division(2, {}), Province(3)).IsValid()) << "a country at peace with us";
}

TEST_F(LandOrdersTest, ASupportAttackSetsItsDelayOnceKeepsItsOrderWhileFightingAndEndsTheHourAfterItsLastBattle)
{
  Control(3, "BBB");
  // The combat lies in the target province while the army is not part of it yet, which gives the
  // order a battle to head for.
  Province(3)->AddCombat(&m_Battle);
  CArmy& army = Division(2, {});
  army.SetOrder(CreateOrder(&army, KEYWORD_SUPPORT_ATTACK, Province(3)));
  RunHour(army);
  EXPECT_EQ(army.GetPath(), Path{3}) << "it heads for the battle";
  EXPECT_EQ(army.GetLocation(), Province(2)) << "a support attack makes no progress of its own";

  SetFighting(army, true);
  RunHour(army);
  const CFixedPoint delay = army.GetAttackDelay();
  EXPECT_GT(delay, CFixedPoint());
  // The pointer is kept to show an hour later that the very same order is still there, and not a
  // new one of the same type.
  const auto* order = dynamic_cast<const CSupportAttackOrder*>(army.GetOrder());
  ASSERT_NE(order, nullptr);
  EXPECT_TRUE(order->HasFought());
  RunHour(army);
  // If the delay were set anew in each hour of fighting it would stand still. One hour later it is
  // exactly one lower.
  EXPECT_EQ(army.GetAttackDelay(), delay - CFixedPoint::One()) << "set once, then counted down";
  EXPECT_EQ(army.GetOrder(), order) << "kept while fighting";

  SetFighting(army, false);
  const CTorDate over = Now();
  RunHour(army);
  EXPECT_EQ(army.GetOrder()->GetType(), KEYWORD_NONE);
  EXPECT_TRUE(army.GetPath().empty());
  EXPECT_EQ(army.GetStartDate(), over);
  // The battle is a member of the fixture and ends with the test, so the province has to let go of
  // it first.
  Province(3)->RemoveCombat(&m_Battle);
}

TEST_F(LandOrdersTest, ASupportAttackWhoseBattleEndsBeforeItArrivesHaltsTheUnitOnTheWay)
{
  Control(3, "BBB");
  Province(3)->AddCombat(&m_Battle);
  // This army is already on its way to province 3 when it gets the order, unlike the one in the
  // test before.
  CArmy& army = Division(2, {3});
  army.SetOrder(CreateOrder(&army, KEYWORD_SUPPORT_ATTACK, Province(3)));
  EXPECT_TRUE(army.GetPath().empty()) << "its start halts a moving unit";
  EXPECT_EQ(army.GetOrder()->GetType(), KEYWORD_SUPPORT_ATTACK) << "and keeps the order";
  RunHour(army);
  ASSERT_EQ(army.GetPath(), Path{3});
  // The battle goes while the army still stands in province 2, so it has not fought, and the order
  // must end without a fight behind it.
  Province(3)->RemoveCombat(&m_Battle);
  RunHour(army);
  EXPECT_TRUE(army.GetPath().empty());
  EXPECT_EQ(army.GetLocation(), Province(2));
  EXPECT_EQ(army.GetOrder()->GetType(), KEYWORD_NONE);
  // One more hour shows that the ended order does not come back.
  RunHour(army);
  EXPECT_EQ(army.GetOrder()->GetType(), KEYWORD_NONE);
}

TEST_F(LandOrdersTest, ARedeploymentIsValidOutOfBattleBetweenProvincesOfAreasAndNotIntoEnemyHands)
{
  struct SCase
  {
    const char* name;
    int32_t at;
    const char* controller;
    bool war;
    bool inBattle;
    bool valid;
  };
  // The rows with BBB differ only in the war, so the war alone decides between them. The rebels
  // are refused even in a row without a war.
  const SCase cases[] = {
      {"our own province", 1, "AAA", true, false, true},
      {"a country at peace with us", 1, "BBB", false, false, true},
      {"an enemy's", 1, "BBB", true, false, false},
      {"the rebels'", 1, "REB", false, false, false},
      {"while fighting", 1, "AAA", true, true, false},
      {"from the sea, which has no area", 9, "AAA", true, false, false},
  };
  for (const SCase& c : cases)
  {
    // The war is set for each case on its own. The last row leaves it on, the state in which
    // TearDown expects to end it.
    SetWarBetween(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"), c.war);
    Control(5, c.controller);
    CArmy& army = Division(c.at, {});
    SetFighting(army, c.inBattle);
    EXPECT_EQ(CStrategicRedeploymentOrder(&army, Province(5)).IsValid(), c.valid) << c.name;
    Control(5, "AAA");
  }
  CArmy& army = Division(1, {});
  EXPECT_FALSE(CStrategicRedeploymentOrder(&army, Province(9)).IsValid()) << "to the sea";
}

TEST_F(LandOrdersTest, ARedeploymentArrivesWithAFreshAttackDelayAndABattleOnTheWayEndsIt)
{
  CArmy& army = Division(1, {});
  army.SetOrder(CreateOrder(&army, KEYWORD_STRATEGIC_REDEPLOYMENT, Province(5)));
  EXPECT_EQ(army.GetPath(), (Path{2, 3, 4, 5})) << "planned at its start";
  int32_t hours = 0;
  // The limit of 200 hours keeps a redeployment that never ends from hanging the test; the check
  // of the location then fails instead.
  while (army.GetOrder()->GetType() == KEYWORD_STRATEGIC_REDEPLOYMENT && hours < 200)
  {
    RunHour(army);
    ++hours;
  }
  EXPECT_EQ(army.GetLocation(), Province(5));
  EXPECT_GT(army.GetAttackDelay(), CFixedPoint()) << "the delay of the journey's last hour";

  CArmy& fought = Division(1, {});
  fought.SetOrder(CreateOrder(&fought, KEYWORD_STRATEGIC_REDEPLOYMENT, Province(5)));
  // The battle starts after the order was given, because a unit already fighting could not get a
  // valid redeployment.
  SetFighting(fought, true);
  RunHour(fought);
  EXPECT_EQ(fought.GetOrder()->GetType(), KEYWORD_NONE) << "a battle ends it at once";
  EXPECT_GT(fought.GetAttackDelay(), CFixedPoint()) << "it keeps the delay of that hour";
}

TEST_F(LandOrdersTest, TheStatusTextsNameTheTarget)
{
  // The redeployment text takes the province's name under $UNIT$, while the other two take it
  // under $WHERE$. A wrong key in the code would leave the name out.
  const ScopedTexts texts("MOVE_ORDER_D;to $WHERE$;\nSUPPORT_ATTACK_D;at $WHERE$;\nSTRAT_REDEP_D;by rail to $UNIT$;\n");
  CArmy& army = Division(1, {});
  const std::string name = Province(2)->GetName().GetStdString();
  // The orders are asked without being given to the army, so the text needs only the target and no
  // started order.
  EXPECT_EQ(CMoveOrder(&army, Province(2)).GetStatusText().GetStdString(), "to " + name);
  EXPECT_EQ(CSupportAttackOrder(&army, Province(2)).GetStatusText().GetStdString(), "at " + name);
  EXPECT_EQ(CStrategicRedeploymentOrder(&army, Province(2)).GetStatusText().GetStdString(), "by rail to " + name);
}
} // namespace
