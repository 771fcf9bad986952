/*
 * Drives units through their hours and checks what becomes of their orders: ending, being
 * replaced, being given by settings, and the trip back to base. Most tests place a unit, set its
 * base or order, run an hour and look at the order and path that result. CCountingOrder stands in
 * where the test must decide whether a step finishes; its Update answers false to end the order
 * and true to go on. RunHour updates the unit first and moves the date on afterwards, so a date
 * that belongs to the hour has to be taken before the call.
 */
#include "orders/orderdriver.h"

#include "config/defines.h"
#include "orders/landorders.h"
#include "orders/ordertype.h"
#include "province/unitbaseprovince.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "unit/unitbase.h"
#include "support/inbattle.h"
#include "support/scriptio.h"

#include <functional>
#include <memory>
#include <string>

namespace
{
using OrderDriverTest = OrdersWorldTest;

TEST_F(OrderDriverTest, AFinishedOrderIsDeletedAfterItsStepAndTheNullOrderStandsByTheEndOfThatHour)
{
  CArmy& army = Division(1, {});
  CCountingOrder::SCounts counts;
  army.SetOrder(std::make_unique<CCountingOrder>(&army, counts, true));
  ASSERT_EQ(counts.starts, 1);
  // Both dates lie ahead, five and nine hours on, so that the later checks can tell that ending
  // the order pulled them back to the current hour.
  army.SetStartDate(Later(5));
  army.SetEndDate(Later(9));
  // Taken before RunHour, which leaves the date one hour further on than the one the unit was
  // updated in.
  const CTorDate hour = Now();
  RunHour(army);
  EXPECT_EQ(counts.updates, 1);
  EXPECT_TRUE(counts.heldWhileStepping) << "deleted only after its step returned";
  EXPECT_TRUE(counts.deleted);
  EXPECT_EQ(army.GetOrder()->GetType(), KEYWORD_NONE);
  EXPECT_EQ(army.GetStartDate(), hour);
  EXPECT_EQ(army.GetEndDate(), hour);

  CCountingOrder::SCounts going;
  army.SetOrder(std::make_unique<CCountingOrder>(&army, going, false));
  RunHour(army);
  // RunHour calls the hourly update alone, so the day has to be run by hand to reach the order's
  // DailyUpdate.
  army.DailyUpdate();
  EXPECT_EQ(going.updates, 1);
  EXPECT_EQ(going.days, 1) << "an active order's day";
  EXPECT_FALSE(going.deleted);
  // The order's destructor writes into the counts, which live on this function's stack, while the
  // army stays with the fixture. Taking the order away here makes it die while the counts still
  // exist.
  army.SetOrder(nullptr);
  EXPECT_TRUE(going.deleted);
}

TEST_F(OrderDriverTest, AnAirGroupOnACarrierWhoseOrderEndsTakesUpTheCarriersProtectionThatHour)
{
  CNavy& fleet = FleetOf("carrier", 9);
  CAir& group = AirGroup(9);
  // The group's base is the ship itself and not a province, which is what sets this case apart
  // from the one ashore below.
  group.SetBase(&Ship(fleet).GetCarrierBase());
  CCountingOrder::SCounts counts;
  group.SetOrder(std::make_unique<CCountingOrder>(&group, counts, true));
  RunHour(group);
  ASSERT_TRUE(counts.deleted);
  EXPECT_EQ(group.GetOrder()->GetType(), KEYWORD_CARRIER_PROTECTION);
  EXPECT_EQ(group.GetOrder()->GetProvince(), Province(9)) << "where it stands";

  // It stands in the province of its own air base, so there is no flight home to make and the null
  // order remains.
  CAir& ashore = AirGroup(2);
  ashore.SetBase(&Province(2)->GetAirBase());
  RunHour(ashore);
  EXPECT_EQ(ashore.GetOrder()->GetType(), KEYWORD_NONE) << "an air base is no carrier";
}

TEST_F(OrderDriverTest, AnIdleFleetOfEmptyCarriersAwayFromItsBaseSailsHome)
{
  struct SCase
  {
    const char* name;
    const char* ship;
    int32_t at;
    bool carriesAir;
    bool ordered;
    bool sentHome;
  };
  // The first row meets all the conditions for sailing home, and each later row changes exactly
  // one of them. The base is in province 8 throughout, so a fleet at 9 is away and one at 8 is
  // home.
  const SCase cases[] = {
      {"empty carriers away from base", "carrier", 9, false, false, true},
      {"a carrier with its air group", "carrier", 9, true, false, false},
      {"no ship that carries aircraft", "destroyer", 9, false, false, false},
      {"at its base", "carrier", 8, false, false, false},
      {"under orders", "carrier", 9, false, true, false},
  };
  for (const SCase& c : cases)
  {
    CNavy& fleet = FleetOf(c.ship, c.at);
    fleet.SetBase(&Province(8)->GetNavalBase());
    // Giving the group the ship's carrier base is what makes the carrier count as carrying
    // aircraft.
    if (c.carriesAir)
      AirGroup(c.at).SetBase(&Ship(fleet).GetCarrierBase());
    CCountingOrder::SCounts counts;
    if (c.ordered)
      fleet.SetOrder(std::make_unique<CCountingOrder>(&fleet, counts, false));
    fleet.HourlyUpdate();
    const COrder& order = *fleet.GetOrder();
    // The counting order answers type 0, which is no order's token, so the row under orders
    // compares as not sent home.
    EXPECT_EQ(order.GetType() == KEYWORD_MOVE_ORDER, c.sentHome) << c.name;
    if (c.sentHome)
    {
      EXPECT_EQ(order.GetProvince(), Province(8)) << c.name;
    }
    fleet.SetBase(nullptr);
  }
}

// A unit whose order has ended sleeps through the hours only while its hour would change nothing: a loaded game
// starts every unit awake, so an idle unit whose step still does something would play on differently from the
// game that kept it asleep.
TEST_F(OrderDriverTest, AUnitWithoutAnActiveOrderIsHourlyIdleExactlyWhenItsHourChangesNothingItSaves)
{
  struct SCase
  {
    const char* name;
    std::function<CUnit&()> make;
  };
  const SCase cases[] = {
      {"empty carriers away from base",
       [this]() -> CUnit&
       {
         CNavy& fleet = FleetOf("carrier", 9);
         fleet.SetBase(&Province(8)->GetNavalBase());
         return fleet;
       }},
      {"empty carriers at their base",
       [this]() -> CUnit&
       {
         CNavy& fleet = FleetOf("carrier", 8);
         fleet.SetBase(&Province(8)->GetNavalBase());
         return fleet;
       }},
      {"a carrier with its air group away from base",
       [this]() -> CUnit&
       {
         CNavy& fleet = FleetOf("carrier", 9);
         fleet.SetBase(&Province(8)->GetNavalBase());
         AirGroup(9).SetBase(&Ship(fleet).GetCarrierBase());
         return fleet;
       }},
      {"destroyers away from base",
       [this]() -> CUnit&
       {
         CNavy& fleet = FleetOf("destroyer", 9);
         fleet.SetBase(&Province(8)->GetNavalBase());
         return fleet;
       }},
      {"an air group away from its base",
       [this]() -> CUnit&
       {
         CAir& air = AirGroup(2);
         air.SetBase(&Province(5)->GetAirBase());
         return air;
       }},
      {"an air group at its base",
       [this]() -> CUnit&
       {
         CAir& air = AirGroup(5);
         air.SetBase(&Province(5)->GetAirBase());
         return air;
       }},
  };
  // A date a save writes with the unit.
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.3.1.0"));
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CUnit& unit = c.make();
    // The order that ends leaves the null order and the unit's dates of this hour.
    CCountingOrder::SCounts counts;
    // It finishes at its first step, so the first hour below uses it up and the second is the one
    // that is compared.
    unit.SetOrder(std::make_unique<CCountingOrder>(&unit, counts, true));
    RunHour(unit);
    ASSERT_TRUE(counts.deleted);
    // A row must still be without an active order after the first hour. An air group based on a
    // carrier would not do here, as it takes up the carrier's protection within that hour.
    ASSERT_FALSE(unit.GetOrder()->IsActive());
    // Asked before the hour runs, since it is a forecast: idle has to mean that the hour leaves
    // the written members as they are.
    const bool idle = unit.IsHourlyIdle();
    const std::string before = WrittenMembers(unit);
    RunHour(unit);
    // The equality works both ways. A unit called idle whose hour changes something fails, and so
    // does a unit kept awake whose hour changes nothing.
    EXPECT_EQ(idle, WrittenMembers(unit) == before) << before << "\n" << WrittenMembers(unit);
  }
}

TEST_F(OrderDriverTest, AGivenOrderTakesTheDatesAndSettingsAndItsStopFromTheCommandOrTheStance)
{
  struct SCase
  {
    int32_t stance;
    CFixedPoint stop;
    CFixedPoint expected;
  };
  const CFixedPoint own = CFixedPoint(40);
  // A stop of zero or minus one counts as not given, and the stance then picks the limit: 0
  // aggressive, 1 defensive, 2 passive. Stance 5 has no limit and ends at minus one. In the last
  // row the given 40 wins over the passive limit that stance 2 would bring.
  const SCase cases[] = {
      {0, CFixedPoint(), GetDefine(DEFINE_MILITARY_AGGRESSIVE_ORGANISATION_LIMIT)},
      {1, CFixedPoint(), GetDefine(DEFINE_MILITARY_DEFENSIVE_ORGANISATION_LIMIT)},
      {2, -CFixedPoint::One(), GetDefine(DEFINE_MILITARY_PASSIVE_ORGANISATION_LIMIT)},
      {5, CFixedPoint(), -CFixedPoint::One()},
      {2, own, own},
  };
  for (const SCase& c : cases)
  {
    CArmy& army = Division(1, {});
    SOrderSettings settings;
    settings.type = KEYWORD_MOVE_ORDER;
    settings.target = Province(2);
    settings.targetId = CID(7, 41);
    // The unit's dates and the order's dates are separate settings. The offsets of 2, 3, 4 and 30
    // hours all differ, so a date stored in the wrong place would be noticed.
    settings.unitStart = Later(2);
    settings.unitEnd = Later(3);
    settings.stance = c.stance;
    settings.startDate = Later(4);
    settings.deathDate = Later(30);
    settings.time = 1;
    settings.stop = c.stop;
    ASSERT_TRUE(GiveOrder(army, settings));
    const COrder& order = *army.GetOrder();
    EXPECT_EQ(order.GetStop(), c.expected) << c.stance;
    EXPECT_EQ(order.GetType(), KEYWORD_MOVE_ORDER);
    EXPECT_EQ(order.GetProvince(), Province(2));
    EXPECT_EQ(order.GetTargetId(), CID(7, 41));
    EXPECT_EQ(order.GetStartDate(), Later(4));
    EXPECT_EQ(order.GetDeathDate(), Later(30));
    EXPECT_EQ(order.GetTime(), 1);
    EXPECT_EQ(army.GetStartDate(), Later(2));
    EXPECT_EQ(army.GetEndDate(), Later(3));
    EXPECT_TRUE(army.GetPath().empty()) << "started: a move waits for the unit's start";
  }
  CArmy& army = Division(1, {});
  SOrderSettings none;
  // A valid keyword that names no order type, so no order can be made from it and GiveOrder
  // answers false.
  none.type = KEYWORD_ATTACKER;
  EXPECT_FALSE(GiveOrder(army, none));
  EXPECT_EQ(army.GetOrder()->GetType(), KEYWORD_NONE) << "no order type: the order stays";
}

TEST_F(OrderDriverTest, ReturnToBaseSendsAUnitAwayFromItsBaseHomeAndTheIdleAirGroupFindsItsWayBackItself)
{
  CAir& sent = AirGroup(1);
  sent.SetBase(&Province(4)->GetAirBase());
  // The order is never handed to the group; it reaches it through its unit pointer, so
  // ReturnToBase lays the path while the group still holds its null order.
  std::unique_ptr<COrder> order = CreateOrder(&sent, KEYWORD_AIR_SUPERIORITY, Province(2));
  order->ReturnToBase();
  EXPECT_TRUE(order->IsReturningToBase());
  ASSERT_FALSE(sent.GetPath().empty());
  // A path is a list of province ids and its last entry is the destination, here the base's
  // province 4.
  EXPECT_EQ(sent.GetPath().back(), 4);

  CAir& idle = AirGroup(2);
  idle.SetBase(&Province(5)->GetAirBase());
  EXPECT_TRUE(idle.GetOrder()->Update()) << "the null order never ends";
  ASSERT_FALSE(idle.GetPath().empty()) << "an idle air group away from its base flies home";
  EXPECT_EQ(idle.GetPath().back(), 5);
  SetFighting(idle, true);
  // Clears the path laid by the step before, so that an empty path after the next step shows that
  // no new one was laid.
  idle.Halt(false);
  EXPECT_TRUE(idle.GetOrder()->Update());
  EXPECT_TRUE(idle.GetPath().empty()) << "not while it fights";
  CArmy& army = Division(1, {});
  EXPECT_TRUE(army.GetOrder()->Update());
  EXPECT_TRUE(army.GetPath().empty()) << "an army's null order does nothing";
  sent.SetBase(nullptr);
  idle.SetBase(nullptr);
}

// The hour steps a unit that holds the null order without asking the order: it must come out as the order's own
// step and the driver's checks around it would leave it; the fleet sent home is
// AnIdleFleetOfEmptyCarriersAwayFromItsBaseSailsHome's.
TEST_F(OrderDriverTest, TheHourOfAUnitWithTheNullOrderIsTheNullOrdersStepAndTheDriversChecks)
{
  struct SCase
  {
    const char* name;
    std::function<CUnit&()> make;
    // The order type expected after the hour, which need not be the one the unit starts with.
    int32_t order;
    // The province the unit must be heading for or have reached; 0 means that no trip home is
    // expected.
    int32_t home;
  };
  const SCase cases[] = {
      {"an idle air group away from its base flies home",
       [this]() -> CUnit&
       {
         CAir& group = AirGroup(2);
         group.SetBase(&Province(5)->GetAirBase());
         return group;
       },
       KEYWORD_NONE, 5},
      {"an idle air group at its base stays", [this]() -> CUnit&
       {
         CAir& group = AirGroup(5);
         group.SetBase(&Province(5)->GetAirBase());
         return group;
       },
       KEYWORD_NONE, 0},
      {"an idle air group on a carrier protects it", [this]() -> CUnit&
       {
         CNavy& fleet = FleetOf("carrier", 9);
         CAir& group = AirGroup(9);
         group.SetBase(&Ship(fleet).GetCarrierBase());
         return group;
       },
       KEYWORD_CARRIER_PROTECTION, 0},
      {"an idle army stays", [this]() -> CUnit& { return Division(1, {}); }, KEYWORD_NONE, 0},
  };
  for (const SCase& c : cases)
  {
    CUnit& unit = c.make();
    ASSERT_EQ(unit.GetOrderType(), KEYWORD_NONE) << c.name;
    RunHour(unit);
    EXPECT_EQ(unit.GetOrderType(), c.order) << c.name;
    // The unit's own answer and the order object's must agree, since the hour works from the
    // former without asking the order.
    EXPECT_EQ(unit.GetOrder()->GetType(), c.order) << c.name;
    // There are three outcomes: a trip home, a null order with no path, and carrier protection,
    // for which the path is left unchecked.
    if (c.home != 0)
    {
      // Under way home, or there within the hour.
      EXPECT_TRUE(unit.GetLocation() == Province(c.home) || (!unit.GetPath().empty() && unit.GetPath().back() == c.home))
          << c.name;
    }
    else if (c.order == KEYWORD_NONE)
    {
      EXPECT_TRUE(unit.GetPath().empty()) << c.name;
    }
    unit.SetBase(nullptr);
  }
}
} // namespace
