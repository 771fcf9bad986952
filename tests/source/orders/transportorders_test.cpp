// The fleets that carry armies: a transport that sails its units from its base to a friendly port, puts them
// ashore and goes home, and an invasion that lands them from the sea next to an enemy coast and stays while the
// battle goes on.
#include "orders/transportorders.h"
#include "country/country.h"
#include "map/areas.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/orders/seaworld.h"
#include "support/scriptio.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class TransportOrdersTest : public SeaWorldTest
{
protected:
  void TearDown() override
  {
    EndEveryWar();
    SeaWorldTest::TearDown();
  }
  template <typename TOrder> TOrder& Give(CUnit& fleet, int32_t type, int32_t target)
  {
    std::unique_ptr<COrder> order = CreateOrder(&fleet, type, Province(target));
    auto* made = dynamic_cast<TOrder*>(order.get());
    EXPECT_NE(made, nullptr);
    fleet.SetOrder(std::move(order));
    return *made;
  }
  // Divisions of AAA aboard the fleet, where it lies.
  std::vector<CUnit*> Aboard(CNavy& fleet, int32_t count)
  {
    std::vector<CUnit*> armies;
    for (int32_t k = 0; k < count; ++k)
    {
      CUnit& army = Division(fleet.GetLocation()->GetId(), {});
      fleet.LoadUnit(&army);
      armies.push_back(&army);
    }
    return armies;
  }
  // The fleet and those aboard stop at the province.
  static void Arrive(CNavy& fleet, int32_t at, CProvince* province)
  {
    fleet.SetPath({}, true);
    fleet.SetLocation(province);
    for (CUnit* unit : fleet.GetTransportedUnits())
      unit->SetLocation(province);
    (void)at;
  }
  // The provinces 1 and 2 held by BBB, at war with AAA.
  void EnemyCoast()
  {
    for (const int32_t id : {1, 2})
    {
      Province(id)->SetOwner(CCountryTag::Find("BBB"));
      Province(id)->SetController(CCountryTag::Find("BBB"));
    }
    COwnerArea::ClearAllAreas();
    COwnerArea::BuildAllAreas();
    StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
  }
};

TEST_F(TransportOrdersTest, ATransportWaitsForUnitsSailsThemToThePortUnloadsAndGoesHome)
{
  CNavy& fleet = Navy(8);
  CNavalTransportOrder& transport = Give<CNavalTransportOrder>(fleet, KEYWORD_TRANSPORT, 1);
  EXPECT_TRUE(transport.IsValid());
  EXPECT_TRUE(transport.Update());
  EXPECT_FALSE(fleet.IsMoving()) << "nobody aboard: it waits";
  const std::vector<CUnit*> armies = Aboard(fleet, 2);
  EXPECT_TRUE(transport.Update());
  EXPECT_EQ(Way(fleet), "9 10 11 12 13 1");
  Arrive(fleet, 1, Province(1));
  EXPECT_TRUE(transport.Update());
  EXPECT_FALSE(fleet.IsTransporting()) << "put ashore in the hour after arriving";
  for (const CUnit* army : armies)
    EXPECT_EQ(army->GetLocation(), Province(1));
  EXPECT_TRUE(transport.Update());
  EXPECT_TRUE(transport.IsReturningToBase()) << "and home the hour after";
  EXPECT_EQ(Way(fleet), "13 12 11 10 9 8");
  Arrive(fleet, 8, Province(8));
  EXPECT_TRUE(transport.Update()) << "idle on the order in port";
}

TEST_F(TransportOrdersTest, AnInvasionLandsAtTheNearestSeaAndSendsUnitsToTheSidesOnceTheTargetIsCrowded)
{
  EnemyCoast();
  CNavy& fleet = Navy(8);
  const std::vector<CUnit*> armies = Aboard(fleet, 10);
  // One defending brigade: H = 1, so the target takes units until more than seven are committed.
  CUnit& defender = Division(1, {});
  defender.SetOwner(CCountryTag::Find("BBB"));
  CNavalInvasionOrder& invasion = Give<CNavalInvasionOrder>(fleet, KEYWORD_INVASION, 1);
  EXPECT_TRUE(invasion.IsValid());
  EXPECT_EQ(invasion.GetLandingZone(), Province(13));
  EXPECT_TRUE(invasion.Update());
  EXPECT_EQ(Way(fleet), "9 10 11 12 13");
  Arrive(fleet, 13, Province(13));
  EXPECT_TRUE(invasion.Update());
  std::string ways;
  for (const CUnit* army : armies)
    ways += (ways.empty() ? "" : ",") + Way(*army);
  EXPECT_EQ(ways, "1,1,1,1,1,1,1,1,2,2") << "the side target 2 after eight";
  // Ashore and the battle not begun, nobody falls back: the fleet goes home.
  for (CUnit* army : armies)
    fleet.UnloadUnit(army, false, Province(13));
  EXPECT_TRUE(invasion.Update());
  EXPECT_TRUE(invasion.IsReturningToBase());
}

TEST_F(TransportOrdersTest, AnInvasionGivesUpWithNobodyAboardAndAtPeaceAndIsSavedWithItsLandingZone)
{
  EnemyCoast();
  CNavy& fleet = Navy(8);
  const std::vector<CUnit*> armies = Aboard(fleet, 1);
  CNavalInvasionOrder& invasion = Give<CNavalInvasionOrder>(fleet, KEYWORD_INVASION, 1);
  MemoryWriter out(false);
  invasion.WriteMembers(out.Writer());
  CNavalInvasionOrder read(&fleet, nullptr);
  read.ReadFile(*MakeReader(out.Bytes(), false, "save.txt"));
  EXPECT_EQ(read.GetLandingZone(), Province(13));
  // Ashore in the landing zone, peace sends the fleet home at once.
  Arrive(fleet, 13, Province(13));
  fleet.UnloadUnit(armies.front(), false, Province(13));
  EndWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
  EXPECT_FALSE(invasion.Update());
  EXPECT_TRUE(invasion.IsReturningToBase());
  // Away from the zone with nobody aboard it ends.
  CNavy& empty = Navy(10);
  auto order = std::make_unique<CNavalInvasionOrder>(&empty, Province(1));
  CNavalInvasionOrder& idle = *order;
  empty.SetOrder(std::move(order));
  EXPECT_FALSE(idle.Update());
}
} // namespace
