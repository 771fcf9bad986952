// What the player of the sample world (Eastgate) sees with an army selected by a click on its counter: over a
// province of its own the map tooltip estimates the army's arrival there, and nothing else.
#include "country/country.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/unitarrows.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "province/provincetooltip.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "system/systeminterface.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ArmyMoveTooltipScreenTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // The map's tooltip waits for the pointer to rest: the test lets the seconds of the clocks the game makes pass.
  void SetUp() override
  {
    m_System.scripted = true;
    SetSystem(&m_System);
    SdlClickTest<InGameScreenTest>::SetUp();
  }
  void TearDown() override
  {
    SdlClickTest<InGameScreenTest>::TearDown();
    SetSystem(nullptr);
  }
  // A point of the unit's counter on the screen; (-1, -1) when none shows it.
  static CPoint<int32_t> CounterOf(const CUnit& unit)
  {
    for (int32_t y = 100; y < 700; y += 4)
      for (int32_t x = 100; x < 924; x += 4)
      {
        CSelection none;
        bool hit = false;
        int32_t picked = 0;
        if (GetTorGraphicalMap()->PickUnit(static_cast<float>(x), static_cast<float>(y), none, hit, picked) == &unit)
          return {x, y};
      }
    return {-1, -1};
  }
  // A point of the province's land away from its counters, right of the unit panel that the selection opened.
  static CPoint<int32_t> LandRightOfThePanels(int32_t province)
  {
    for (int32_t y = 150; y < 720; y += 8)
      for (int32_t x = 940; x > 320; x -= 8)
      {
        CSelection none;
        bool hit = false;
        int32_t picked = 0;
        const CSelectable* object =
            GetTorGraphicalMap()->PickUnit(static_cast<float>(x), static_cast<float>(y), none, hit, picked);
        if (object == State().GetProvince(province) && picked == province)
          return {x, y};
      }
    return {-1, -1};
  }
};
} // namespace

TEST_F(ArmyMoveTooltipScreenTest, AClickedArmysTooltipOverItsOwnLandIsTheArrivalEstimate)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_EQ(screen.GetPlayerTag(), CCountryTag::Find("EGT"));
  // A standing army of the player's whose own counter shows on the map, and a neighbour of the player's to send
  // it to.
  CUnit* army = nullptr;
  CPoint<int32_t> counter{-1, -1};
  for (CUnit* unit : CCountryTag::Find("EGT").GetCountry()->GetUnits())
    if (army == nullptr && unit->IsArmy() && unit->GetLocation() != nullptr && unit->CanMove() &&
        unit->GetPath().empty() && unit->GetMovementSpeed() > CFixedPoint())
    {
      const CPoint<int32_t> at = unit->GetLocation()->GetTemplate()->GetUnitPosition();
      screen.GetMapCamera()->SetHeight(60.0f);
      screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
      Mouse().SetPosition({1000, 740});
      Frame();
      Frame();
      counter = CounterOf(*unit);
      if (counter.x != -1)
        army = unit;
    }
  ASSERT_NE(army, nullptr) << "a standing army of the player's shows its counter";
  const CProvinceTemplate& shape = *army->GetLocation()->GetTemplate();
  CProvince* neighbour = nullptr;
  for (int32_t index = 0; index < shape.GetAdjacencyCount() && neighbour == nullptr; ++index)
    if (CProvince* next = State().GetProvince(shape.GetAdjacency(index).neighbour);
        next != nullptr && next->GetTemplate()->IsLand() && next->GetController() == CCountryTag::Find("EGT"))
      neighbour = next;
  ASSERT_NE(neighbour, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(counter));
  ASSERT_EQ(screen.GetSelection().GetCount(), 1);
  ASSERT_EQ(screen.GetSelection().GetList().GetHeadData(), army);

  const CPoint<int32_t> land = LandRightOfThePanels(neighbour->GetId());
  ASSERT_NE(land.x, -1) << neighbour->GetId();
  Mouse().SetPosition(land);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(screen.GetLastTooltipText().IsEmpty()) << "the pointer has not rested yet";
  // Two seconds of rest.
  m_System.now += 2.0;
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  SProvinceTooltipContext context;
  context.selection.push_back(army);
  const CString main = GetProvinceTooltip(*neighbour, neighbour, screen.GetMapMode(), context).title;
  // The box shows the text trimmed.
  const std::string expected = main.Trim().GetString();
  ASSERT_EQ(expected.rfind("\n# "), std::string::npos) << "an estimate, without the id: " << expected;
  EXPECT_EQ(std::string(screen.GetLastTooltipText().GetString()), expected);
  EXPECT_NE(expected.find(neighbour->GetName().GetString()), std::string::npos) << expected;
  EXPECT_TRUE(army->GetPath().empty()) << "pointing orders nothing";
  // The suggestion's one arrow stands from the army's province to the one pointed at, frame after frame.
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(GetTorGraphicalMap()->GetProvinceManager().GetUnitArrows().GetArrows(*army).size(), 1u);
  ExpectGoldenImage("screens/army_move_tooltip.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// The pointer resting on a counter shows its stack's tooltip: the owners and the sub-units by type as far as the
// player sees them; before the rest nothing.
TEST_F(ArmyMoveTooltipScreenTest, ThePointerRestingOnACounterShowsItsStacksOwnersAndSubUnits)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CUnit* shown = nullptr;
  CPoint<int32_t> counter{-1, -1};
  for (CUnit* unit : CCountryTag::Find("EGT").GetCountry()->GetUnits())
    if (shown == nullptr && unit->IsArmy() && unit->GetLocation() != nullptr && !unit->GetSubUnits().empty())
    {
      const CPoint<int32_t> at = unit->GetLocation()->GetTemplate()->GetUnitPosition();
      screen.GetMapCamera()->SetHeight(60.0f);
      screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
      Mouse().SetPosition({1000, 740});
      Frame();
      Frame();
      counter = CounterOf(*unit);
      if (counter.x != -1)
        shown = unit;
    }
  ASSERT_NE(shown, nullptr) << "a unit of the player's shows its counter";
  Mouse().SetPosition(counter);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(screen.GetLastTooltipText().IsEmpty()) << "the pointer has not rested yet";
  m_System.now += 2.0;
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  const std::string text = screen.GetLastTooltipText().GetString();
  EXPECT_EQ(text.rfind("@EGT ?\n", 0), 0u) << "the player's own stack, its leader kept from view: " << text;
  const std::string key = shown->GetSubUnits().front()->GetDefinition().GetKey().GetString();
  EXPECT_NE(text.find(" \xA3" + key + " {"), std::string::npos) << "fully seen: counts and strength signs: " << text;
  ASSERT_NE(screen.GetTooltipBox(), nullptr);
  EXPECT_TRUE(screen.GetTooltipBox()->IsVisible());
  ExpectGoldenImage("screens/counter_tooltip.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}
