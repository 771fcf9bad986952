// An air group on each built air mission and a fleet on each naval mission are saved with it, read back as a new
// unit and saved again alike, in the text and the binary form.
#include "orders/airorder.h"
#include "orders/airservice.h"
#include "unit/subunit.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "source/orders/seaworld.h"
#include "state/idcounters.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using MissionSaveTest = OrdersWorldTest;

// Gives the unit's members as bytes in the text or the binary form. The tests compare whole
// writings, so a member that is lost or changed in reading shows up without a getter for it.
std::string WriteUnit(const CUnit& unit, bool binary)
{
  MemoryWriter out(binary);
  unit.WriteMembers(out.Writer());
  return out.Bytes();
}

TEST_F(MissionSaveTest, AnAirGroupOnEachBuiltAirMissionIsSavedLoadedAndSavedAgainAlike)
{
  struct SCase
  {
    int32_t type;
    int32_t target;
    // A joining group names the group it joins as the order's target too.
    bool joins = false;
  };
  // Joining is run twice, once with a province alone and once with a group to join, as the two
  // leave different values in the save.
  for (const SCase& c : {SCase{KEYWORD_STRATEGIC_BOMB, 6}, SCase{KEYWORD_LOGISTICAL_STRIKE, 6},
                         SCase{KEYWORD_RUNWAY_CRATERING, 6}, SCase{KEYWORD_INSTALLATION_STRIKE, 6},
                         SCase{KEYWORD_PORT_STRIKE, 6}, SCase{KEYWORD_INTERDICTION, 6},
                         SCase{KEYWORD_GROUND_ATTACK, 6}, SCase{KEYWORD_NAVAL_STRIKE, 9},
                         SCase{KEYWORD_AIR_CONVOY_RAID, 9}, SCase{KEYWORD_AIR_INTERCEPT, 6},
                         SCase{KEYWORD_AIR_SUPERIORITY, 6}, SCase{KEYWORD_AIR_SURV, 6},
                         SCase{KEYWORD_CARRIER_PROTECTION, 4}, SCase{KEYWORD_PARADROP_MISSION, 6},
                         SCase{KEYWORD_REBASE_TO_CARRIER, 9}, SCase{KEYWORD_JOIN_AIR, 5}, SCase{KEYWORD_JOIN_AIR, 5, true},
                         SCase{KEYWORD_TRANSPORT_SUPPLIES_MISSION, 5}, SCase{KEYWORD_AIR_RESERVE, 4},
                         SCase{KEYWORD_REBASE_AIR, 7},
                         SCase{KEYWORD_NUKE_MISSION, 6}, SCase{KEYWORD_NUCLEAR_MISSILE_STRIKE, 6}})
  {
    const std::string name = GetTokenName(c.type).GetStdString();
    CUnit& unit = AirGroup(4);
    // The group and its wings are written with their ids, so they are registered before anything
    // is saved.
    unit.RegisterId(NewUnitId());
    for (const auto& sub : unit.GetSubUnits())
      sub->RegisterId(NewUnitId());
    unit.SetBase(&Province(4)->GetAirBase());
    std::unique_ptr<COrder> order = CreateOrder(&unit, c.type, Province(c.target));
    order->SetStance(0);
    order->SetTime(1);
    // The wing quota and the area belong to air orders only, so an order of another kind skips
    // them. They are filled here so that the save has more than empty lists to bring back.
    if (auto* air = dynamic_cast<CAirOrder*>(order.get()))
    {
      air->SetWingQuota(Type("bomber").GetIndex(), 2);
      for (const int32_t id : {6, 7, 9})
        air->AddAreaProvince(Province(id));
    }
    if (c.joins)
    {
      // No group bears this fresh id. The order keeps the id and not a pointer, so the join can be
      // saved without a second group.
      const CID other = NewUnitId();
      order->SetTargetId(other);
      static_cast<CJoinAirOrder*>(order.get())->SetJoinTarget(other);
    }
    unit.SetOrder(std::move(order));
    if (c.type == KEYWORD_REBASE_AIR)
      EXPECT_FALSE(unit.GetPath().empty()) << "a rebase saved under way";
    // Both forms are taken now because the unit is destroyed before either is read. Index 0 is the
    // text and 1 the binary form.
    const std::string saved[] = {WriteUnit(unit, false), WriteUnit(unit, true)};
    // The group read back takes the ids the saved one held: the saved one is gone first.
    unit.SetBase(nullptr);
    // The group made last is at the back of the list, and removing it destroys it, so unit must
    // not be used from here on. It leaves its base first, while it is still alive.
    m_Units.pop_back();
    for (const bool binary : {false, true})
    {
      const std::string& bytes = saved[binary ? 1 : 0];
      auto read = std::make_unique<CAir>(CCountryTag::Find("AAA"));
      read->ReadFile(*MakeReader(bytes, binary, "save.txt"));
      // The order is dereferenced next, so a missing one has to stop the test and not just fail
      // it.
      ASSERT_NE(read->GetOrder(), nullptr) << name;
      EXPECT_EQ(read->GetOrder()->GetType(), c.type) << name << " " << binary;
      EXPECT_EQ(WriteUnit(*read, binary), bytes) << name << " " << binary;
      // The base came back with the save. The unit leaves it before it is destroyed at the end of
      // the pass, which also frees the ids for the binary pass.
      read->SetBase(nullptr);
    }
  }
}
} // namespace

namespace
{
using NavalMissionSaveTest = SeaWorldTest;

TEST_F(NavalMissionSaveTest, AFleetOnEachNavalMissionIsSavedLoadedAndSavedAgainAlike)
{
  struct SCase
  {
    int32_t type;
    int32_t target;
  };
  // Made before the loop, so the removal of the last unit in each pass takes the pass's own fleet
  // and leaves this one alive as the target.
  CNavy& stranger = Navy(10, "BBB");
  for (const SCase& c : {SCase{KEYWORD_PATROL, 10}, SCase{KEYWORD_INTERCEPT, 10}, SCase{KEYWORD_SORTIE, 11},
                         SCase{KEYWORD_CONVOY_RAID, 10}, SCase{KEYWORD_CONVOY_ESCORT, 10},
                         SCase{KEYWORD_TRANSPORT, 1}, SCase{KEYWORD_INVASION, 2}, SCase{KEYWORD_RESERVES, 8},
                         SCase{KEYWORD_JOIN_FLEET, 10}, SCase{KEYWORD_REBASE, 1},
                         SCase{KEYWORD_LONG_RANGE_SHIP_ATTACK, 12}, SCase{KEYWORD_LONG_RANGE_TLAM_ATTACK, 2}})
  {
    const std::string name = GetTokenName(c.type).GetStdString();
    CNavy& fleet = Navy(10);
    for (const auto& sub : fleet.GetSubUnits())
      sub->RegisterId(NewUnitId());
    std::unique_ptr<COrder> order = CreateOrder(&fleet, c.type, Province(c.target));
    order->SetStance(0);
    // Every mission is given the stranger as target, needed or not, so the target id is saved and
    // read back for each type.
    order->SetTargetId(stranger.GetId());
    fleet.SetOrder(std::move(order));
    const std::string saved[] = {WriteUnit(fleet, false), WriteUnit(fleet, true)};
    // The fleet read back takes the ids the saved one held: the saved one is gone first.
    fleet.SetBase(nullptr);
    // As with the air groups, this destroys the fleet, and only the bytes in saved are left to
    // work with.
    m_Units.pop_back();
    for (const bool binary : {false, true})
    {
      const std::string& bytes = saved[binary ? 1 : 0];
      auto read = std::make_unique<CNavy>(CCountryTag::Find("AAA"));
      read->ReadFile(*MakeReader(bytes, binary, "save.txt"));
      ASSERT_NE(read->GetOrder(), nullptr) << name;
      EXPECT_EQ(read->GetOrder()->GetType(), c.type) << name << " " << binary;
      // A fleet that reads back with the right order type may still have lost a value, which only
      // this comparison would show.
      EXPECT_EQ(WriteUnit(*read, binary), bytes) << name << " " << binary;
      read->SetBase(nullptr);
    }
  }
}
} // namespace
