// What every naval mission shares: the ships counted by class, the repair test by stance, the hour's start, and
// the naval values saved after the order base's and read back with both.
#include "orders/navalorder.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "support/scriptio.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class CTestNavalMission : public CNavalOrder
{
public:
  using CNavalOrder::CNavalOrder;
  bool IsValid() const override { return true; }
  void Start() override {}
  int32_t GetType() const override { return KEYWORD_PATROL; }
};

class NavalOrderTest : public OrdersWorldTest
{
protected:
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->SetController(CCountryTag::Find("AAA"), 0);
    OrdersWorldTest::TearDown();
  }
  // A fleet of AAA at the province with one ship of each type, based at 8.
  CNavy& Ships(int32_t at, const std::vector<const char*>& types)
  {
    CNavy& fleet = FleetOf(types.front(), at);
    for (size_t k = 1; k < types.size(); ++k)
      Held(fleet, types[k]);
    fleet.RecalculateStats(false);
    fleet.SetBase(&Province(8)->GetNavalBase());
    return fleet;
  }
  static std::string Write(const COrder& order)
  {
    MemoryWriter out(false);
    order.WriteMembers(out.Writer());
    return out.Bytes();
  }
};

TEST_F(NavalOrderTest, TheShipsAreCountedByClassAndTransportsNotAtAll)
{
  CNavy& fleet = Ships(9, {"carrier", "carrier", "ballistic_missile_submarine", "destroyer", "carrier"});
  CTestNavalMission mission(&fleet, Province(9));
  // The destroyer of this world is a transport; the carriers are plain ships until their type is a capital
  // one and the fleet's types are taken again (as a ship joining does).
  EXPECT_EQ(mission.GetShipCounts(), (CNavalOrder::SShipCounts{0, 1, 3}));
  const_cast<CSubUnitDefinition&>(Type("carrier")).ReadFile(*MakeReader("capital = yes"));
  Held(fleet, "carrier");
  EXPECT_EQ(mission.GetShipCounts(), (CNavalOrder::SShipCounts{4, 1, 0})) << "counted again when asked";
}

TEST_F(NavalOrderTest, APlayersFleetBreaksOffWhenItsDamagedShipsAreAsManyAsItsSoundOnes)
{
  struct SCase
  {
    const char* name;
    bool player;
    int32_t stance;
    int32_t damaged; // of four ships, each 30 per cent down
    bool repairs;
  };
  for (const SCase& c : {SCase{"defensive: three of four", true, 1, 3, true},
                         SCase{"aggressive: three of four", true, 0, 3, false},
                         SCase{"passive: one of four", true, 2, 1, false},
                         SCase{"a tie breaks off", true, 1, 2, true},
                         SCase{"a computer's fleet never", false, 1, 4, false}})
  {
    CCurrentGameState::GetInstance()->SetController(CCountryTag::Find("AAA"), c.player ? 1 : 0);
    CNavy& fleet = Ships(9, {"carrier", "carrier", "carrier", "carrier"});
    for (int32_t k = 0; k < c.damaged; ++k)
    {
      CSubUnit& ship = *fleet.GetSubUnits()[static_cast<size_t>(k)];
      ship.SetEquipmentStrength(ship.GetMaxEquipmentStrength() * CFixedPoint::FromRaw(700));
    }
    CTestNavalMission mission(&fleet, Province(9));
    mission.SetStance(c.stance);
    EXPECT_EQ(mission.NeedsRepairs(), c.repairs) << c.name;
  }
}

TEST_F(NavalOrderTest, AMissionsHourEndsWithoutABaseHoldsWhileReturningAndEndsOnceASentFleetIsHome)
{
  CNavy& lost = Ships(9, {"carrier"});
  lost.SetBase(nullptr);
  CTestNavalMission stranded(&lost, Province(9));
  EXPECT_EQ(stranded.BeginMissionHour(), CNavalOrder::HOUR_END_ORDER);
  EXPECT_FALSE(stranded.Update());

  CNavy& fleet = Ships(9, {"carrier"});
  CTestNavalMission mission(&fleet, Province(9));
  EXPECT_EQ(mission.BeginMissionHour(), CNavalOrder::HOUR_ACT);
  EXPECT_TRUE(mission.Update());
  mission.ReturnToBase();
  EXPECT_EQ(mission.BeginMissionHour(), CNavalOrder::HOUR_HOLD);

  // A mission read as sent home ends once its fleet is back at its base.
  CTestNavalMission loaded(&fleet, Province(9));
  loaded.ReadFile(*MakeReader("return_to_base = no return_to_base = yes", false, "save.txt"));
  EXPECT_TRUE(loaded.IsNavalReturn());
  EXPECT_TRUE(loaded.Update()) << "still at sea";
  fleet.SetLocation(Province(8));
  EXPECT_FALSE(loaded.Update());
  EXPECT_FALSE(loaded.IsNavalReturn());
}

TEST_F(NavalOrderTest, TheNavalValuesAreSavedAfterTheBasesAndBothReadBack)
{
  CNavy& fleet = Ships(9, {"carrier", "ballistic_missile_submarine"});
  CTestNavalMission mission(&fleet, Province(9));
  mission.SetPriority(4);
  mission.SetNavalPriority(2);
  mission.SetTargetingMode(3);
  mission.ReturnToBase();
  const std::string bytes = Write(mission);
  CTestNavalMission read(&fleet, nullptr);
  read.ReadFile(*MakeReader(bytes, false, "save.txt"));
  EXPECT_EQ(read.GetNavalPriority(), 2);
  EXPECT_EQ(read.GetPriority(), 4) << "the order base's priority comes back too";
  EXPECT_TRUE(read.IsReturningToBase()) << "and its way home";
  EXPECT_FALSE(read.IsNavalReturn());
  EXPECT_EQ(read.GetTargetingMode(), 3);
  EXPECT_EQ(Write(read), bytes);
  EXPECT_EQ(read.GetStatusText().GetStdString().find(" :"), read.GetName().GetLength()) << "the type's name first";
}
} // namespace
