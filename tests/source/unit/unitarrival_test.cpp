/*
 * Checks which arrivals the local player is told about, and what the message holds. The fixture
 * registers the three arrival types and a player for AAA on this machine. Each case then builds a
 * unit, calls NotifyArrival and looks at the messages handled since the last clear.
 */
#include "unit/unitarrival.h"

#include "ingame/ingameidler.h"
#include "messages/messagehandler.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/combat/combatworld.h"
#include "state/player.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// This machine plays AAA.
class UnitArrivalTest : public CombatWorldTest
{
protected:
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    for (const char* type : {"UNITARRIVED_LAND", "UNITARRIVED_NAVAL", "UNITARRIVED_AIR"})
      CMessageHandler::Get().AddMessageType(type);
    State().SetInGameIdler(&m_Idler);
    // The player gets the idler's own machine id, which ties AAA to this machine and makes units
    // of BBB foreign.
    CPlayer player("commander", m_Idler.GetMachineId());
    player.SetCountry(Tag("AAA"));
    State().AddPlayer(player);
  }
  void TearDown() override
  {
    // The state holds a pointer to m_Idler, a member of this fixture, so it is cleared before the
    // fixture goes away.
    State().SetInGameIdler(nullptr);
    CMessageHandler::DestroyInstance();
    CombatWorldTest::TearDown();
  }

  CInGameIdler m_Idler;
};

TEST_F(UnitArrivalTest, ThePlayerHearsOfHisOwnUnitsArrivingButNotOfPatrolsForeignUnitsOrAirGroupsAwayFromBase)
{
  struct SCase
  {
    const char* name;
    // Builds the unit only when its case runs. The lambdas spell out CUnit& because a deduced
    // return type would drop the reference.
    std::function<CUnit&()> make;
    // "" for no message; else the type and the variables NAME, PROV and TYPE's key.
    std::string expected;
  };
  const SCase cases[] = {
      {"an army", [this]() -> CUnit& { return Army(3, "AAA"); }, "UNITARRIVED_LAND"},
      {"a fleet", [this]() -> CUnit& { return Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}); },
       "UNITARRIVED_NAVAL"},
      {"another country's army", [this]() -> CUnit& { return Army(3, "BBB"); }, ""},
      {"an air group without a base", [this]() -> CUnit& { return Unit(CUnit::KIND_AIR, 3, "AAA", {"interceptor"}); },
       ""},
      {"a fleet on patrol",
       [this]() -> CUnit&
       {
         CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"});
         fleet.SetOrder(CreateOrder(&fleet, KEYWORD_PATROL, Province(9)));
         return fleet;
       },
       ""},
  };
  for (const SCase& c : cases)
  {
    // Without this the messages of earlier cases would count toward the size checked below.
    CMessageHandler::Get().ClearHandledMessages();
    CUnit& unit = c.make();
    unit.SetName(CString("Arrivals"));
    // Makes sure that the patrol case, and no other, has a patrol order, so its silence is really
    // about the order.
    ASSERT_EQ(unit.GetOrderType() == KEYWORD_PATROL, std::string(c.name) == "a fleet on patrol") << c.name;
    NotifyArrival(unit);
    const auto& handled = CMessageHandler::Get().GetHandledMessages();
    if (c.expected.empty())
    {
      EXPECT_TRUE(handled.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(handled.size(), 1u) << c.name;
    const CMessage& message = handled.front();
    ASSERT_NE(message.GetType(), nullptr);
    EXPECT_EQ(std::string(message.GetType()->GetName().GetCharPtr()), c.expected) << c.name;
    EXPECT_EQ(*message.FindTextVariable("NAME"), CString("Arrivals")) << c.name;
    EXPECT_EQ(*message.FindTextVariable("PROV"), unit.GetLocation()->GetName()) << c.name;
    EXPECT_EQ(message.GetFirstCountry(), Tag("AAA"));
    EXPECT_EQ(message.GetSecondCountry(), Tag("AAA"));
    EXPECT_EQ(message.GetId(), unit.GetId()) << c.name;
  }
}
} // namespace
