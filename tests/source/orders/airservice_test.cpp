// The air missions that serve the air force: a paradrop that drops its units at the target and ends at its base,
// a join that merges into the other group once both share a province (and flies home when that one joins another
// itself), a carrier's guard, a rebase onto a carrier with room, a supply flight and a reserve's reinforcement.
#include "orders/airservice.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "map/areas.h"
#include "map/pathfind.h"
#include "orders/order_local.h"
#include "province/province.h"
#include "map/weathersettings.h"
#include "messages/messagehandler.h"
#include "country/country.h"
#include "orders/ordertype.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "state/idcounters.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/subunitdefinition.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Runs air missions by hand in the shared orders world: no clock ticks, so a test gives a group
// its order, calls Update itself and reads the answer, true while the mission goes on and false
// once it is over. Group builds a based group, Give hands it a mission made by the order factory,
// and Arrive stands in for the flight between two Updates. The world is at war, with provinces 6
// and 7 in enemy hands and 4 as the usual home base.
class AirServiceTest : public OrdersWorldTest
{
protected:
  void SetUp() override
  {
    // The base fixture goes first, because the lines below look up its countries, provinces and
    // unit types.
    OrdersWorldTest::SetUp();
    GetWeatherSettings().CopyFrom(*GetDefines());
    StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
    // With BBB in control, 6 and 7 serve as enemy land: the paradrop and the bombing orders aim at
    // 6, the refused rebase at 7.
    for (const int32_t id : {6, 7})
      Province(id)->SetController(CCountryTag::Find("BBB"));
    // The bomber's definition is shared and handed out as const, so it is changed in place, and
    // before the tests build their groups and recalculate stats.
    auto& bomber = const_cast<CSubUnitDefinition&>(Type("bomber"));
    bomber.SetRange(CFixedPoint(40));
    bomber.SetMaximumSpeed(CFixedPoint(10));
  }
  void TearDown() override
  {
    // Undone in reverse: the wars and the weather settings go before the base fixture takes its
    // world down.
    EndEveryWar();
    GetWeatherSettings().Clear();
    OrdersWorldTest::TearDown();
  }
  // The two provinces are separate: `at` is where the group stands, `base` whose air base it
  // belongs to. Group(5) is therefore a group away from home, as the guard test needs, while
  // Group(5, 5) is at home. The id is registered because a join finds its target group by id.
  CAir& Group(int32_t at, int32_t base = 4)
  {
    CAir& air = AirGroup(at);
    air.RecalculateStats(false);
    air.RegisterId(NewUnitId());
    air.SetBase(&Province(base)->GetAirBase());
    return air;
  }
  // The returned reference points into the order the unit now owns, so it holds only as long as
  // the unit keeps that order.
  template <typename TMission> TMission& Give(CUnit& unit, int32_t type, int32_t target)
  {
    std::unique_ptr<COrder> order = CreateOrder(&unit, type, Province(target));
    // Taken before the move below, after which `order` no longer holds the mission.
    auto* mission = dynamic_cast<TMission*>(order.get());
    EXPECT_NE(mission, nullptr);
    unit.SetOrder(std::move(order));
    return *mission;
  }
  // Puts the unit in the province with no way left to fly, which is how a mission finds it after a
  // flight. Units aboard are not moved along.
  static void Arrive(CUnit& unit, int32_t at, CProvince* province)
  {
    unit.SetPath({}, true);
    unit.SetLocation(province);
    (void)at;
  }
};

TEST_F(AirServiceTest, AParadropDropsItsUnitsAtTheTargetAndEndsAtItsBaseWithNobodyAboard)
{
  CAir& group = Group(4);
  CUnit& army = Division(4, {});
  // The division becomes the group's cargo; IsTransporting stays true until the mission drops it.
  group.LoadUnit(&army);
  ASSERT_TRUE(group.IsTransporting());
  CParadropMission& drop = Give<CParadropMission>(group, KEYWORD_PARADROP_MISSION, 6);
  EXPECT_TRUE(drop.IsValid());
  EXPECT_FALSE(group.GetPath().empty()) << "off to the target";
  Arrive(group, 6, Province(6));
  // Arrive moved only the group, so its passenger is brought to the target by hand.
  army.SetLocation(Province(6));
  // True although the drop is done: the same order still has to bring the group home.
  EXPECT_TRUE(drop.Update());
  EXPECT_FALSE(group.IsTransporting());
  EXPECT_TRUE(army.WasParadropped()) << "into enemy land";
  EXPECT_TRUE(drop.IsReturningToBase());
  Arrive(group, 4, Province(4));
  EXPECT_FALSE(drop.Update()) << "home with nobody aboard";
}

TEST_F(AirServiceTest, AJoinMergesOnceBothShareAProvinceAndFliesHomeWhenTheOtherJoinsAnotherItself)
{
  // The group to be joined is based where it stands, in 5, while the joining one starts from 4, so
  // the first Update finds them apart.
  CAir& stay = Group(5, 5);
  CAir& joining = Group(4);
  // Built directly instead of through Give, since the join has to know its target's id before the
  // group receives it.
  auto order = std::make_unique<CJoinAirOrder>(&joining, Province(5));
  order->SetTargetId(stay.GetId());
  CJoinAirOrder& join = *order;
  joining.SetOrder(std::move(order));
  EXPECT_EQ(join.GetJoinTarget(), &stay) << "by the order's target id";
  EXPECT_EQ(join.GetDestination(), Province(5));
  EXPECT_TRUE(join.Update()) << "still apart";
  Arrive(joining, 5, Province(5));
  EXPECT_FALSE(join.Update());
  // Each group starts with one wing, so two here means that the joining group's wing has moved
  // over.
  EXPECT_EQ(stay.GetSubUnits().size(), 2u) << "merged";

  CAir& other = Group(5, 5);
  CAir& late = Group(4);
  // This join names no target group; having a join order is enough to make `other` unfit as a
  // target.
  other.SetOrder(std::make_unique<CJoinAirOrder>(&other, Province(3)));
  auto second = std::make_unique<CJoinAirOrder>(&late, Province(5));
  second->SetJoinTarget(other.GetId());
  CJoinAirOrder& refused = *second;
  late.SetOrder(std::move(second));
  // The groups are apart, as in the first case, yet this Update ends the join at once instead of
  // waiting.
  EXPECT_FALSE(refused.Update()) << "its target joins another";
  EXPECT_TRUE(refused.IsReturningToBase());
}

TEST_F(AirServiceTest, AGuardAwayFromItsBaseGoesHomeAndARebaseLandsOnACarrierWithRoom)
{
  CAir& guard = Group(5);
  // The order is created for 5, where the group stands, but the province guarded follows from the
  // base, which is 4.
  CCarrierProtection& protection = Give<CCarrierProtection>(guard, KEYWORD_CARRIER_PROTECTION, 5);
  EXPECT_TRUE(protection.Update());
  EXPECT_TRUE(protection.IsReturningToBase());
  EXPECT_TRUE(protection.IsMissionTarget(Province(4))) << "what it guards is its base's province";

  CNavy& fleet = FleetOf("carrier", 9);
  fleet.RegisterId(NewUnitId());
  CAir& wing = Group(8, 8);
  CRebaseToCarrierMission& rebase = Give<CRebaseToCarrierMission>(wing, KEYWORD_REBASE_TO_CARRIER, 9);
  EXPECT_EQ(rebase.GetCarrierTarget(), &fleet);
  // The base has already moved to the deck with no Update yet, unlike a rebase to a land base,
  // which moves it only once the group flies.
  EXPECT_EQ(wing.GetBase(), &static_cast<CShip&>(*fleet.GetSubUnits().front()).GetCarrierBase());
  // The first wing is still in 8, but its order already holds the deck, so a second group finds no
  // room.
  CAir& crowded = Group(8, 8);
  // The factory returns an order even when it cannot be carried out; the refusal shows in IsValid,
  // not in a null pointer.
  std::unique_ptr<COrder> none = CreateOrder(&crowded, KEYWORD_REBASE_TO_CARRIER, Province(9));
  EXPECT_FALSE(none->IsValid()) << "the one deck is taken";
  Arrive(wing, 9, Province(9));
  EXPECT_FALSE(rebase.Update()) << "landed";
}
} // namespace

namespace
{
TEST_F(AirServiceTest, ASupplyFlightWaitsWhileItsTargetLacksNothingThenLoadsWhatTheBaseHoldsAndHandsItOver)
{
  auto& bomber = const_cast<CSubUnitDefinition&>(Type("bomber"));
  // Gives the bomber a transport capability, from which the flight's capacity comes.
  bomber.ReadFile(*MakeReader("transport_capability = 10 default_organisation = 50"));
  CAir& group = Group(4);
  // One bomber must be able to carry at least the 3 units the base will hold; otherwise the cargo
  // checked below would be cut by capacity and not by the stock.
  ASSERT_GE(GetDefine(DEFINE_MILITARY_AIR_SUPPLY_FACTOR) * CFixedPoint(10), CFixedPoint(3));
  std::unique_ptr<COrder> made = CreateOrder(&group, KEYWORD_TRANSPORT_SUPPLIES_MISSION, Province(5));
  auto& supply = dynamic_cast<CTransportSuppliesOrder&>(*made);
  // The order of adding matters: with no province short of supplies the first one added, 5,
  // becomes the target. Province 6 may be in the list without making the whole order invalid.
  for (const int32_t id : {5, 3, 6})
    supply.AddAreaProvince(Province(id));
  supply.SetDeathDate(Later(240));
  EXPECT_TRUE(supply.IsValid());
  EXPECT_FALSE(supply.IsValidAreaProvince(Province(6))) << "the enemy's";
  group.SetOrder(std::move(made));
  EXPECT_EQ(supply.GetCurrentTarget(), Province(5)) << "none falls short: the first";
  // Without a path the group counts as standing at its base in 4, where loading takes place.
  group.SetPath({}, true);
  EXPECT_TRUE(supply.Update());
  EXPECT_EQ(supply.GetSuppliesCargo(), CFixedPoint()) << "nothing lacking, nothing loaded";
  EXPECT_EQ(supply.GetCurrentTarget(), Province(5));
  // The target now draws 7 and gets 2: 5 lacking, of which the base holds 3.
  Province(5)->GetDrawnPool().Set(GOODS_SUPPLIES, CFixedPoint(7));
  Province(5)->GetThroughputPool().Set(GOODS_SUPPLIES, CFixedPoint(2));
  Province(4)->GetPool().Set(GOODS_SUPPLIES, CFixedPoint(3));
  EXPECT_TRUE(supply.Update());
  // The load is the smaller of need and stock: 7 - 2 = 5 lacking, 3 in the base's pool, so 3 go
  // aboard and the pool falls to 0.
  EXPECT_EQ(supply.GetSuppliesCargo(), CFixedPoint(3));
  EXPECT_EQ(Province(4)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint());
  // The base notes the full 5 asked of it as drawn, not the 3 it could give.
  EXPECT_EQ(Province(4)->GetDrawnPool().Get(GOODS_SUPPLIES), CFixedPoint(5));
  group.SetPath({}, true);
  group.SetLocation(Province(5));
  supply.Update();
  EXPECT_EQ(Province(5)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(3)) << "handed over";
  EXPECT_EQ(supply.GetSuppliesCargo(), CFixedPoint());
}
} // namespace

namespace
{
TEST_F(AirServiceTest, AReserveGivesAGroupOfItsBaseTheWingsItLacksThroughANewGroupThatJoinsIt)
{
  // The type is registered up front so that the reinforcement's message can be handled and counted
  // at the end.
  CMessageHandler::Get().AddMessageType(CString("REINFORCE_AIR"));
  // One wing from Group and two from Held make three to give away; the stats are recalculated
  // after the wings are added.
  CAir& reserve = Group(4);
  Held(reserve, "bomber");
  Held(reserve, "bomber");
  reserve.RecalculateStats(false);
  std::unique_ptr<COrder> held = CreateOrder(&reserve, KEYWORD_AIR_RESERVE, Province(4));
  CAirReserveOrder& order = dynamic_cast<CAirReserveOrder&>(*held);
  reserve.SetOrder(std::move(held));
  CAir& short5 = Group(4);
  std::unique_ptr<COrder> bombing = CreateOrder(&short5, KEYWORD_STRATEGIC_BOMB, Province(6));
  // Quotas are kept per unit type index. This group has 1 of 5 bombers and lacks 4; the next has 1
  // of 2 and lacks 1, so together they want more than the reserve's three.
  static_cast<CAirOrder&>(*bombing).SetWingQuota(Type("bomber").GetIndex(), 5);
  short5.SetOrder(std::move(bombing));
  CAir& next = Group(4);
  std::unique_ptr<COrder> other = CreateOrder(&next, KEYWORD_STRATEGIC_BOMB, Province(6));
  static_cast<CAirOrder&>(*other).SetWingQuota(Type("bomber").GetIndex(), 2);
  next.SetOrder(std::move(other));
  // The first short group takes all it can get: min(4, 3) = 3. The reserve may give its last wing,
  // and nothing remains for the second group.
  order.DailyUpdate();
  EXPECT_TRUE(reserve.GetSubUnits().empty()) << "all three wings went";
  const CUnit* made = nullptr;
  // DailyUpdate returns nothing, so the new group is found among the country's units by its join
  // order.
  for (const CUnit* unit : Country("AAA").GetUnits())
    if (unit->IsAir() && unit->GetOrderType() == KEYWORD_JOIN_AIR)
      made = unit;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetSubUnits().size(), 3u);
  EXPECT_EQ(dynamic_cast<const CJoinAirOrder&>(*made->GetOrder()).GetJoinTarget(), &short5);
  EXPECT_EQ(next.GetSubUnits().size(), 1u) << "nothing left for the next group";
  // One joining group sent, one message.
  ASSERT_EQ(CMessageHandler::Get().GetHandledMessages().size(), 1u);
  // The handler is a singleton; destroying it keeps this test's message type and messages out of
  // later tests.
  CMessageHandler::DestroyInstance();
}
} // namespace

namespace
{
TEST_F(AirServiceTest, AReserveSendsAShortGroupOneJoiningGroupAtATimeAndTheGroupIsBeingJoinedUntilItArrives)
{
  CMessageHandler::Get().AddMessageType(CString("REINFORCE_AIR"));
  CAir& reserve = Group(4);
  // Four wings in all with the one from Group. The short group has 1 of 3, so the first day takes
  // 2 and leaves 2.
  for (int32_t i = 0; i < 3; ++i)
    Held(reserve, "bomber");
  reserve.RecalculateStats(false);
  Give<CAirReserveOrder>(reserve, KEYWORD_AIR_RESERVE, 4);
  auto& order = dynamic_cast<CAirReserveOrder&>(*reserve.GetOrder());
  CAir& group = Group(4);
  std::unique_ptr<COrder> bombing = CreateOrder(&group, KEYWORD_STRATEGIC_BOMB, Province(6));
  static_cast<CAirOrder&>(*bombing).SetWingQuota(Type("bomber").GetIndex(), 3);
  group.SetOrder(std::move(bombing));
  EXPECT_FALSE(IsJoinTarget(group));
  order.DailyUpdate();
  EXPECT_EQ(reserve.GetSubUnits().size(), 2u) << "the two it lacks went";
  EXPECT_TRUE(IsJoinTarget(group));
  EXPECT_FALSE(IsJoinTarget(reserve));
  // The two wings are still on their way, so the group still counts 1 of 3. Without the check for
  // a running join this second day would send the last two wings as well.
  order.DailyUpdate();
  EXPECT_EQ(reserve.GetSubUnits().size(), 2u) << "still short, but being joined";
  CUnit* joining = nullptr;
  for (CUnit* unit : Country("AAA").GetUnits())
    if (unit->GetOrderType() == KEYWORD_JOIN_AIR)
      joining = unit;
  ASSERT_NE(joining, nullptr);
  // Replacing the join with an empty order ends it without a merge, and the group can be
  // reinforced again.
  joining->SetOrder(CreateOrder(joining, KEYWORD_NONE, nullptr));
  EXPECT_FALSE(IsJoinTarget(group)) << "the join is over";
  CMessageHandler::DestroyInstance();
}
} // namespace

namespace
{
// The air service world with base buildings: AAA's provinces 3 and 5 have air bases, BBB's 7 (at war) and the
// unlinked province 0 of no owner area too.
class AirRebaseTest : public AirServiceTest
{
protected:
  void SetUp() override
  {
    // The building types must exist before the world is set up, and the levels are set after it,
    // when there are provinces to hold them. TearDown goes the other way round.
    CBuildingDataBase::GetInstance()->AddBaseBuildings();
    AirServiceTest::SetUp();
    for (const int32_t id : {0, 3, 5, 7})
      Province(id)->GetBuilding(CBuildingDataBase::GetInstance()->GetAirBaseBuilding())->SetLevels(CFixedPoint(2), CFixedPoint(2));
  }
  void TearDown() override
  {
    AirServiceTest::TearDown();
    CBuildingDataBase::GetInstance()->Clear();
  }
};

TEST_F(AirRebaseTest, ARebaseGoesOnlyToAFriendlyAirBaseInARealArea)
{
  CAir& group = Group(4);
  const struct
  {
    const char* name;
    int32_t target;
    bool valid;
  } cases[] = {
      {"an own air base", 5, true},
      {"an own province without one", 2, false},
      {"the enemy's air base", 7, false},
      {"a province of no owner area", 0, false},
  };
  // Province 0 fails by its area alone.
  ASSERT_GT(Province(0)->GetAirBaseLevel(), CFixedPoint());
  // These checks rule out the other reasons for a refusal: province 0 has an air base and a
  // friendly controller, so only its missing area is left.
  ASSERT_TRUE(Country("AAA").IsFriend(Province(0)->GetController(), false));
  ASSERT_FALSE(Province(0)->GetOwnerArea()->IsValid());
  for (const auto& c : cases)
  {
    std::unique_ptr<COrder> order = CreateOrder(&group, KEYWORD_REBASE_AIR, Province(c.target));
    ASSERT_NE(dynamic_cast<CRebaseAirOrder*>(order.get()), nullptr);
    EXPECT_EQ(order->IsValid(), c.valid) << c.name;
  }
  // At peace the other country's base is still no friend's.
  EndEveryWar();
  // Shows that the war was not the reason: the base's controller must be a friend, and the end of
  // hostilities does not make it one.
  EXPECT_FALSE(CreateOrder(&group, KEYWORD_REBASE_AIR, Province(7))->IsValid());
}

TEST_F(AirRebaseTest, ARebaseMovesTheBaseOnceUnderWayLeavesItsCarrierAndEndsAtTheTarget)
{
  // From a carrier's deck to the air base of 5: the fleet lets the group go as soon as it flies.
  CNavy& fleet = FleetOf("carrier", 9);
  fleet.RegisterId(NewUnitId());
  CAir& group = Group(8, 8);
  // A group on a deck is tied to its ship twice, by its base and by the fleet as its parent; the
  // rebase has to undo both.
  group.SetBase(&Ship(fleet).GetCarrierBase());
  group.SetParent(&fleet);
  ASSERT_EQ(group.GetParent(), &fleet);
  CRebaseAirOrder& rebase = Give<CRebaseAirOrder>(group, KEYWORD_REBASE_AIR, 5);
  EXPECT_FALSE(group.GetPath().empty()) << "off at once";
  // The first Update in flight moves the group to the new base's list and frees it from the fleet,
  // long before it arrives in 5.
  EXPECT_TRUE(rebase.Update());
  EXPECT_EQ(group.GetBase(), &Province(5)->GetAirBase());
  EXPECT_EQ(group.GetParent(), nullptr);
  EXPECT_TRUE(Province(5)->GetAirBase().GetUnits().Contains(&group));
  Arrive(group, 5, Province(5));
  EXPECT_FALSE(rebase.Update()) << "there";

  // A group that cannot fly on after its start hour ends; before the start hour it waits.
  CAir& waiting = Group(4);
  CRebaseAirOrder& later = Give<CRebaseAirOrder>(waiting, KEYWORD_REBASE_AIR, 3);
  // Taking away the path that the order set at once leaves a group that stands still with its
  // rebase unfinished.
  waiting.SetPath({}, true);
  later.SetStartDate(Later(5));
  EXPECT_TRUE(later.Update()) << "not yet";
  EXPECT_EQ(waiting.GetBase(), &Province(4)->GetAirBase()) << "standing still, the base stays";
  later.SetStartDate(Now());
  // Two Updates are needed: this one finds a new path, and the next, with the group flying, moves
  // the base.
  EXPECT_TRUE(later.Update()) << "a way again";
  EXPECT_TRUE(later.Update());
  EXPECT_EQ(waiting.GetBase(), &Province(3)->GetAirBase()) << "on its way";
  // A group that has lost its base cannot rebase, so the order ends whatever its path.
  waiting.SetBase(nullptr);
  EXPECT_FALSE(later.Update()) << "without a base";
}

TEST_F(AirRebaseTest, ARebaseWithoutAWayIsLoggedOnlyWithTheDebugLog)
{
  CAir& group = Group(4);
  group.SetName(CString("First Wing"));
  for (const bool debug : {false, true})
  {
    const ScopedLogSettings settings(debug ? "debug_log = yes" : "debug_log = no");
    RecordingLog log({LOG_VAK_DEBUG});
    // Province 0 is linked to nothing.
    CRebaseAirOrder rebase(&group, Province(0));
    // The order is started directly and never given to the group, so its failure to find a way is
    // seen on its own.
    rebase.Start();
    EXPECT_TRUE(group.GetPath().empty());
    const std::string line = "CRebaseAirOrder Move failed AAA First Wing to 0 " + Province(0)->GetName().GetStdString() +
                             " location: 4";
    // Compared with `debug` rather than with true: the line must be there with the setting on and
    // absent with it off.
    EXPECT_EQ(log.Contains(line + "\n"), debug) << debug;
    // Reading the first line needs a log that is not empty, which is expected only in the pass
    // with the debug log on.
    if (debug && !log.Lines().empty())
    {
      EXPECT_EQ(log.Lines().front().file, "orders_air");
    }
  }
}
} // namespace
