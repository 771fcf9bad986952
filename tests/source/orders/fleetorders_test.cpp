// The fleet missions between ports and fleets: a reserve that holds its port, and a join that follows the other
// fleet and merges into it.
#include "orders/fleetorders.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "state/idcounters.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class FleetOrdersTest : public OrdersWorldTest
{
protected:
  // A fleet of AAA with an id at the province, based at the port of the base province.
  CNavy& Based(int32_t at, int32_t base)
  {
    CNavy& fleet = FleetOf("carrier", at);
    fleet.RegisterId(NewUnitId());
    fleet.SetBase(&Province(base)->GetNavalBase());
    return fleet;
  }
  template <typename TOrder> TOrder& Give(CUnit& fleet, int32_t type, int32_t target)
  {
    std::unique_ptr<COrder> order = CreateOrder(&fleet, type, Province(target));
    auto* made = dynamic_cast<TOrder*>(order.get());
    EXPECT_NE(made, nullptr);
    fleet.SetOrder(std::move(order));
    return *made;
  }
  static std::string Write(const COrder& order)
  {
    MemoryWriter out(false);
    order.WriteMembers(out.Writer());
    return out.Bytes();
  }
};

TEST_F(FleetOrdersTest, AReserveHoldsItsPortAndAReserveSentThereGoesOnWhileUnderWayAlsoWhenLoaded)
{
  CNavy& docked = Based(8, 8);
  CReserveOrder& reserve = Give<CReserveOrder>(docked, KEYWORD_RESERVES, 8);
  for (int32_t hour = 0; hour < 3; ++hour)
    EXPECT_TRUE(reserve.Update()) << hour;
  EXPECT_FALSE(docked.IsMoving());
  EXPECT_FALSE(reserve.IsReturningToBase()) << "nothing changes";

  CNavy& away = Based(9, 7);
  CReserveOrder& sent = Give<CReserveOrder>(away, KEYWORD_RESERVES, 8);
  EXPECT_EQ(away.GetBase(), &Province(8)->GetNavalBase());
  EXPECT_TRUE(sent.IsReturningToBase()) << "sent to its new base";
  EXPECT_TRUE(sent.Update()) << "on its way";
  // Read back while under way, it goes on as the unbroken one does.
  const std::string bytes = Write(sent);
  std::unique_ptr<COrder> read = CreateOrder(&away, KEYWORD_RESERVES, nullptr);
  read->ReadFile(*MakeReader(bytes, false, "save.txt"));
  EXPECT_TRUE(read->IsReturningToBase());
  EXPECT_EQ(Write(*read), bytes);
}

TEST_F(FleetOrdersTest, AJoinFollowsTheOtherFleetDailyAndMergesInTheHourTheyShareAProvince)
{
  CNavy& other = Based(8, 8);
  CNavy& own = Based(9, 8);
  // Made by the factory without a fleet: the order's target id names it at the start.
  auto order = CreateOrder(&own, KEYWORD_JOIN_FLEET, Province(8));
  order->SetTargetId(other.GetId());
  auto& join = static_cast<CJoinFleetOrder&>(*order);
  own.SetOrder(std::move(order));
  EXPECT_EQ(join.GetFleet(), &other);
  EXPECT_EQ(join.GetDestination(), Province(8));
  // The other fleet moves on: the next day's step plans the way to where it is now.
  other.SetLocation(Province(7));
  join.DailyUpdate();
  EXPECT_EQ(join.GetDestination(), Province(7));
  EXPECT_TRUE(join.Update()) << "elsewhere";
  const std::string bytes = Write(join);
  CJoinFleetOrder read(&own, nullptr);
  read.ReadFile(*MakeReader(bytes, false, "save.txt"));
  EXPECT_EQ(read.GetFleet(), &other);
  EXPECT_EQ(Write(read), bytes);

  const int32_t queued = CCurrentGameState::GetInstance()->GetQueuedUnitDeletionCount();
  own.SetLocation(Province(7));
  EXPECT_FALSE(join.Update());
  EXPECT_EQ(other.GetSubUnits().size(), 2u) << "the ships go over";
  EXPECT_TRUE(own.GetSubUnits().empty());
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetQueuedUnitDeletionCount(), queued + 1);

  // A fleet to join that is gone sends the fleet home.
  CNavy& lonely = Based(9, 8);
  CJoinFleetOrder& orphan = Give<CJoinFleetOrder>(lonely, KEYWORD_JOIN_FLEET, 8);
  EXPECT_EQ(orphan.GetFleet(), nullptr);
  EXPECT_FALSE(orphan.Update());
  EXPECT_TRUE(orphan.IsReturningToBase());
  EXPECT_EQ(orphan.GetStatusText(), CString());
}
} // namespace
