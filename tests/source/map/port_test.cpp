/*
 * Checks what a port tells the player: its tooltip, whether it can be selected, and which fleet a
 * click on it picks. The fixture adds the local player to the convoy world and gives every fleet
 * the same screen as its display. The fixture owns the fleets and enters them in the port by
 * pointer, so they have to leave the port before they are destroyed. A click is played by adding
 * the port to a selection, which then holds one of the player's fleets or nothing.
 */
#include "map/port.h"

#include "ingame/ingameidler.h"
#include "source/country/convoyworld.h"
#include "state/player.h"
#include "state/idcounters.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Our capital's port (Frosthold, 7) on the Middle Sea; this machine plays us.
class PortTest : public ConvoyWorldTest
{
protected:
  void SetUp() override
  {
    ConvoyWorldTest::SetUp();
    CPlayer player("one", m_Screen.GetMachineId());
    player.SetCountry(m_Us);
    State().AddPlayer(player);
    State().SetInGameIdler(&m_Screen);
  }

  void TearDown() override
  {
    for (const std::unique_ptr<CUnit>& unit : m_Units)
      Port().RemoveUnit(unit.get());
    m_Units.clear();
    State().SetInGameIdler(nullptr);
    State().ResetPlayers();
    ConvoyWorldTest::TearDown();
  }

  CPort& Port() { return *Province(CAPITAL).GetPort(); }

  CUnit& Fleet(const CCountryTag& owner, const char* name)
  {
    m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_NAVY, owner));
    CUnit& fleet = *m_Units.back();
    fleet.SetName(name);
    fleet.RegisterId(NewUnitId());
    fleet.SetDisplay(&m_Screen);
    Port().AddUnit(&fleet);
    return fleet;
  }

  std::vector<std::string> Listed()
  {
    std::vector<std::string> names;
    for (const CUnit* unit : Port().GetUnits())
      names.push_back(unit->GetName().GetCharPtr());
    return names;
  }

  CInGameIdler m_Screen;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

TEST_F(PortTest, AnEmptyPortShowsTheAreasConvoyRoomAndCannotBeSelected)
{
  EXPECT_EQ(Port().GetSelectionKind(), SELECTION_PORT);
  EXPECT_EQ(Port().GetName(), CString("port"));
  CSelection selection;
  EXPECT_FALSE(selection.CanAdd(Port()));
  EXPECT_EQ(std::string(Port().GetTooltip().GetCharPtr()),
            "Port\nConvoy capacity of the area: 4.000\nUsed by convoys: 0.0")
      << "the capital's port alone in its area";
  EXPECT_TRUE(AreaOf(CAPITAL).GetUsedConvoyEfficiency().empty()) << "reading adds no entry";
  struct SCase
  {
    int32_t raw;
    const char* shown;
  };
  // One decimal, half away from zero.
  for (const SCase& test : {SCase{1250, "1.3"}, SCase{1249, "1.2"}, SCase{50, "0.1"}, SCase{12345, "12.3"}})
  {
    // Raw values are thousandths: 1250 is 1.25 and shows as 1.3, 1249 shows as 1.2, and 50 is 0.05
    // and shows as 0.1.
    AreaOf(CAPITAL).SetUsedConvoyEfficiency(m_Us.GetIndex(), CFixedPoint::FromRaw(test.raw));
    const std::string text = Port().GetTooltip().GetCharPtr();
    EXPECT_EQ(text.substr(text.rfind(' ') + 1), test.shown) << test.raw;
  }
}

TEST_F(PortTest, APortWithShipsShowsTheFirstShipsTooltip)
{
  CUnit& first = Fleet(m_Us, "First");
  Fleet(m_Us, "Second");
  EXPECT_EQ(Port().GetTooltip(), first.GetTooltip());
  EXPECT_TRUE(Port().CanSelect());
  // The second fleet keeps its display, which does not help: the port goes by the fleet that lies
  // first.
  m_Units.front()->SetDisplay(nullptr);
  EXPECT_FALSE(Port().CanSelect()) << "the first fleet's answer";
}

TEST_F(PortTest, ClicksCycleThroughThePlayersFleetsFirstAndLeaveThePortsListAsItWas)
{
  struct SCase
  {
    const char* what;
    // "F" another country's fleet, "1" and "2" ours, in the port's order.
    const char* lying;
    // One character for each of the four clicks: the letter of the fleet picked, or '-' for none.
    const char* picks;
  };
  // When a fleet of ours lies first, the cycle starts with our next one, so "1F2" gives 2, 1, 2,
  // 1. When another country's lies first, it starts with our first, so "F12" gives 1, 2, 1, 2.
  const SCase cases[] = {
      {"ours first", "1F2", "2121"},
      {"another's first", "F12", "1212"},
      {"ours alone", "1", "1111"},
      {"another's alone", "F", "----"},
  };
  for (const SCase& test : cases)
  {
    // Fleets of earlier cases stay in m_Units until TearDown, so RemoveUnit is also called for
    // fleets that have already left the port.
    for (const std::unique_ptr<CUnit>& unit : m_Units)
      Port().RemoveUnit(unit.get());
    std::vector<std::pair<char, CUnit*>> fleets;
    for (const char* letter = test.lying; *letter != '\0'; ++letter)
      fleets.push_back({*letter, &Fleet(*letter == 'F' ? m_Other : m_Us, std::string(1, *letter).c_str())});
    const std::vector<std::string> listed = Listed();
    std::string picks;
    for (int32_t click = 0; click < 4; ++click)
    {
      // Each click gets a new selection, so the step from one fleet to the next has to be
      // remembered outside this object.
      CSelection selection;
      selection.Add(Port());
      EXPECT_FALSE(Port().IsSelected()) << test.what;
      EXPECT_FALSE(selection.Contains(Port())) << test.what;
      char picked = '-';
      for (const auto& [letter, fleet] : fleets)
        if (selection.GetFirst() == fleet)
          picked = letter;
      picks += picked;
      selection.Clear();
    }
    EXPECT_EQ(picks, test.picks) << test.what;
    EXPECT_EQ(Listed(), listed) << test.what << ": the list convoys and blockades walk";
  }
}
} // namespace
