// The convoy missions: a raid that sails into its zone, sweeps it and attacks every twelve free hours until its
// end date, and an escort that shuttles along the stretch of its convoy's route within range while it exists.
#include "orders/convoyorders.h"
#include "country/country.h"
#include "economy/convoy.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/orders/seaworld.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "types/idtypes.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Adds to the sea world what the missions have in common: orders made by the factory, a convoy
// with the id 7, the clock, and the saved form of an order.
class ConvoyOrdersTest : public SeaWorldTest
{
protected:
  // The typed pointer is taken before the move, because the fleet owns the order afterwards. The
  // reference returned is good only as long as the fleet keeps that order.
  template <typename TOrder> TOrder& Give(CUnit& fleet, int32_t type, int32_t target)
  {
    std::unique_ptr<COrder> order = CreateOrder(&fleet, type, Province(target));
    auto* made = dynamic_cast<TOrder*>(order.get());
    EXPECT_NE(made, nullptr);
    fleet.SetOrder(std::move(order));
    return *made;
  }
  // A convoy of AAA between the ports 8 and 1 along the route given.
  CConvoy& Convoy(const std::string& path)
  {
    CConvoy& convoy = Country("AAA").AddConvoy();
    // The convoy gets its id from the text read here. It has to stay 7, the number that ConvoyId()
    // asks for.
    convoy.ReadFile(*MakeReader("id = 7 start = 8 end = 1 path = { " + path + " }", false, "save.txt"));
    return convoy;
  }
  void SetHourTo(int32_t hours) const { CCurrentGameState::GetInstance()->SetCurrentDate(Later(hours)); }
  static CID ConvoyId() { return CID(CONVOY_ID_TYPE, 7); }
  static std::string Write(const COrder& order)
  {
    MemoryWriter out(false);
    order.WriteMembers(out.Writer());
    return out.Bytes();
  }
  // Writing a null province as "none" lets the leg ends be compared as text, also where no stretch
  // exists.
  static std::string Id(const CProvince* province) { return province != nullptr ? std::to_string(province->GetId()) : "none"; }
};

TEST_F(ConvoyOrdersTest, ARaidSailsIntoItsZoneFromPortSweepsItAndAttacksEveryTwelveFreeHours)
{
  CNavy& raider = Navy(8);
  // Giving the order already plans the way, so the path can be checked before any Update.
  CConvoyRaid& raid = Give<CConvoyRaid>(raider, KEYWORD_CONVOY_RAID, 9);
  EXPECT_FALSE(raid.IsInRaidArea()) << "in port next to the zone";
  EXPECT_EQ(Way(raider), "9") << "to the target itself first";
  // The fleet is put into the zone by hand with an empty path, so the steps below don't depend on
  // how long it sails.
  raider.SetPath({}, true);
  raider.SetLocation(Province(9));
  EXPECT_TRUE(raid.IsInRaidArea());
  EXPECT_TRUE(raid.Update());
  EXPECT_EQ(raid.GetSearchCountdown(), 12) << "attacked in its first hour";
  // The port 8 is skipped, then the sea 10, then back to the zone.
  EXPECT_EQ(Way(raider), "");
  EXPECT_TRUE(raid.Update());
  EXPECT_EQ(Way(raider), "10");
  raider.SetPath({}, true);
  raider.SetLocation(Province(10));
  EXPECT_TRUE(raid.Update());
  EXPECT_EQ(Way(raider), "9");
  // Three updates have run since the raid reached its zone: the first attacks and sets 12, the
  // second leaves 11 and the third 10. The hour spent in the neighbouring sea counts as well.
  EXPECT_EQ(raid.GetSearchCountdown(), 10);
  // Returning home the countdown stands.
  raid.ReturnToBase();
  EXPECT_TRUE(raid.Update());
  EXPECT_EQ(raid.GetSearchCountdown(), 10);
  // Saved and read back with its countdown.
  CConvoyRaid read(&raider, nullptr);
  read.ReadFile(*MakeReader(Write(raid), false, "save.txt"));
  EXPECT_EQ(read.GetSearchCountdown(), 10);
}

TEST_F(ConvoyOrdersTest, ARaidEndsAtItsDeathDateUnlessThatIsItsStartDate)
{
  struct SCase
  {
    const char* name;
    // Zero hours makes the death date equal to the start date, which the raid takes as having no
    // end.
    int32_t deathHours;
    bool goesOnAfterADay;
  };
  for (const SCase& c : {SCase{"no end", 0, true}, SCase{"an end in twelve hours", 12, false},
                         SCase{"an end in two days", 48, true}})
  {
    SetHourTo(0);
    CNavy& raider = Navy(9);
    auto order = std::make_unique<CConvoyRaid>(&raider, Province(9));
    // The death date is set before the fleet takes the order over, so it is in place when the
    // mission starts.
    order->SetDeathDate(Later(c.deathHours));
    CConvoyRaid& raid = *order;
    raider.SetOrder(std::move(order));
    EXPECT_TRUE(raid.Update()) << c.name;
    SetHourTo(24);
    // A day later the end after 12 hours has passed and Update answers false, while the end after
    // 48 hours is still ahead and the raid goes on.
    EXPECT_EQ(raid.Update(), c.goesOnAfterADay) << c.name;
    // The raid is replaced before the next case, so the reference to it must not be used after
    // this line.
    raider.SetOrder(CreateOrder(&raider, KEYWORD_NONE, nullptr));
  }
  SetHourTo(0);
}

TEST_F(ConvoyOrdersTest, TheEscortedStretchIsTheFirstRunOfTheRoutesSeasWithinRange)
{
  struct SCase
  {
    std::vector<int32_t> route;
    int32_t range;
    const char* first;
    const char* last;
  };
  // In the second route province 2 breaks the run of seas, so the stretch stops at 10 and the
  // later seas 12 and 13 are left out. A single sea is both ends at once. A range of 0, or a route
  // of two ports, leaves both ends null.
  for (const SCase& c : {SCase{{8, 9, 10, 11, 1}, 100, "9", "11"}, SCase{{8, 9, 10, 2, 12, 13, 1}, 100, "9", "10"},
                         SCase{{8, 12, 1}, 100, "12", "12"}, SCase{{8, 9, 1}, 0, "none", "none"},
                         SCase{{8, 1}, 100, "none", "none"}})
  {
    CProvince* first = nullptr;
    CProvince* last = nullptr;
    FindEscortLegEnds(Province(8), c.route, CFixedPoint(c.range), first, last);
    EXPECT_EQ(Id(first), c.first) << c.route.size() << " " << c.range;
    EXPECT_EQ(Id(last), c.last) << c.route.size() << " " << c.range;
  }
}

TEST_F(ConvoyOrdersTest, AnEscortShuttlesBetweenItsLegEndsAndEndsWithItsConvoy)
{
  const ScopedTexts texts("ORDER_CONVOY_ESCORT;Escort;\nORDER_CONVOY_ESCORT_NTYPE;Escort $START$-$END$;\n"
                          "ORDER_CONVOY_ESCORT_S;Escorting $START$-$END$;\n");
  Province(8)->SetName(CString("Harbour"));
  Province(1)->SetName(CString("Landing"));
  // The range goes into the carrier type before the fleet is made and its stats are recalculated.
  // With a range of 0 no stretch would be found and the escort would not be valid.
  const_cast<CSubUnitDefinition&>(Type("carrier")).ReadFile(*MakeReader("range = 100"));
  CNavy& escort = Navy(8);
  escort.RecalculateStats(false);
  {
    CConvoyEscortOrder none(&escort, Province(10));
    EXPECT_EQ(none.GetName().GetStdString(), "Escort") << "without a convoy";
    EXPECT_FALSE(none.IsValid()) << "no stretch";
  }
  // The convoy has to exist before its escort is built, because the constructor already looks for
  // the leg ends along the route.
  Convoy("8 9 10 11 1");
  auto order = std::make_unique<CConvoyEscortOrder>(&escort, Province(10), ConvoyId());
  CConvoyEscortOrder& shuttle = *order;
  EXPECT_EQ(shuttle.GetTargetId(), ConvoyId());
  EXPECT_EQ(Id(shuttle.GetFirstLegEnd()) + "-" + Id(shuttle.GetLastLegEnd()), "9-11") << "found at once";
  EXPECT_TRUE(shuttle.IsValid());
  EXPECT_EQ(shuttle.GetName().GetStdString(), "Escort Harbour-Landing");
  EXPECT_EQ(shuttle.GetStatusText().GetStdString(), "Escorting Harbour-Landing");
  escort.SetOrder(std::move(order));
  EXPECT_EQ(Way(escort), "9") << "to the first end";
  EXPECT_EQ(shuttle.GetHeading(), 9);
  // The first arrival turns towards the first end where it lies, the next step to the last end.
  escort.SetPath({}, true);
  escort.SetLocation(Province(9));
  EXPECT_TRUE(shuttle.Update());
  // A true direction means towards the first end. The fleet already lies there, so this step plans
  // no way and the turn comes with the next one.
  EXPECT_TRUE(shuttle.GetDirection());
  EXPECT_EQ(Way(escort), "");
  EXPECT_TRUE(shuttle.Update());
  EXPECT_FALSE(shuttle.GetDirection());
  EXPECT_EQ(Way(escort), "10 11");
  EXPECT_EQ(shuttle.GetHeading(), 11);
  // Saved with its heading, direction and convoy after the target province, and read back alike.
  const std::string saved = Write(shuttle);
  // Made without a province or a convoy, so the values compared below can only have come from the
  // saved text.
  CConvoyEscortOrder read(&escort, nullptr);
  read.ReadFile(*MakeReader(saved, false, "save.txt"));
  EXPECT_EQ(read.GetProvince(), Province(10));
  EXPECT_EQ(read.GetHeading(), 11);
  EXPECT_EQ(read.GetConvoy(), shuttle.GetConvoy());
  // Writing the order a second time also covers saved members that the getters above don't show.
  EXPECT_EQ(Write(read), saved);
  // The convoy gone, the escort ends.
  Country("AAA").GetConvoyList().front()->SetId(8);
  EXPECT_FALSE(shuttle.Update());
}
} // namespace
