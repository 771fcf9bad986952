// The side bar's army, navy and air browsers: which units and bases they list, folding children in and out, the
// row's click that selects its unit, a gone unit's inert row, and the base row's level.
#include "screens/sidemenu/unitbrowsers.h"

#include "country/country.h"
#include "economy/building.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "province/province.h"
#include "province/unitbaseprovince.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class UnitBrowserTest : public InGameScreenTest
{
protected:
  void Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    ASSERT_TRUE(m_Application->RunPass());
  }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  CUnitBrowser& Browser(int32_t index) const { return *dynamic_cast<CUnitBrowser*>(m_Screen->GetSideMenu(index)); }
  // Each row as its unit's name and depth ("name@depth"), or "base <province> <size>".
  std::vector<std::string> Rows(int32_t index) const
  {
    std::vector<std::string> rows;
    CGuiListbox* list = Browser(index).GetList();
    for (int32_t at = 0; list != nullptr && at < list->GetItemCount(); ++at)
    {
      CStandardlistboxItem* item = list->GetItem(at);
      const std::string name = item->GetWindow()->GetInstantTextBox("name")->GetText().GetString();
      if (auto* row = dynamic_cast<CUnitBrowserEntry*>(item))
        rows.push_back(name + "@" + std::to_string(row->GetDepth()));
      else
        rows.push_back("base " + name + " " + item->GetWindow()->GetInstantTextBox("size")->GetText().GetString());
    }
    return rows;
  }
  CUnitBrowserEntry* RowOf(int32_t index, const CUnit& unit) const
  {
    CGuiListbox* list = Browser(index).GetList();
    for (int32_t at = 0; at < list->GetItemCount(); ++at)
      if (auto* row = dynamic_cast<CUnitBrowserEntry*>(list->GetItem(at)); row != nullptr && row->GetUnitId() == unit.GetId())
        return row;
    return nullptr;
  }
  // The player's land units from the top down in the order the browser lists them, each expanded.
  static std::vector<std::string> AllLand(const CList<CUnit*>& units, int32_t depth)
  {
    std::vector<std::string> rows;
    for (const CUnit* unit : units)
    {
      if (depth == 0 && (!unit->IsTopLevel() || !unit->IsArmy()))
        continue;
      rows.push_back(std::string(unit->GetName().GetString()) + "@" + std::to_string(depth));
      for (const std::string& child : AllLand(unit->GetChildren(), depth + 1))
        rows.push_back(child);
    }
    return rows;
  }
  CUnit* FirstTopLevel(bool (CUnit::*kind)() const) const
  {
    for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
      if (unit->IsTopLevel() && (unit->*kind)())
        return unit;
    return nullptr;
  }

  CInGameScreen* m_Screen = nullptr;
};

class UnitBrowserGLTest : public SdlClickTest<UnitBrowserTest>
{
protected:
  void ClickButton(CUnitBrowserEntry& row, const char* name)
  {
    CButton* button = row.GetWindow()->GetButton(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
    Frame();
  }
};
} // namespace

// The army browser opened by its button lists the top-level land units, no fleet or air unit and no child at the
// top. The player's click on a theatre's expand button lists its children under it one step to the right from the
// next frame; a click on a childless division's button changes nothing; the theatre's button again folds them away,
// and the fold stays across closing and opening. A click on a row's frame selects its unit alone, over a selection of
// two. The golden picture shows the theatre and its army unfolded.
TEST_F(UnitBrowserGLTest, TheArmyBrowserFoldsChildrenInAndOutAndARowsFrameSelectsItsUnit)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*m_Screen->GetTopBar()->GetWindow()->GetButton("button_viewarmy"))));
  ASSERT_TRUE(Browser(CSideMenu::ARMY).IsOpen());
  const CList<CUnit*>& units = Tag("EGT").GetCountry()->GetUnits();
  std::vector<std::string> top;
  for (const CUnit* unit : units)
    if (unit->IsTopLevel() && unit->IsArmy())
      top.push_back(std::string(unit->GetName().GetString()) + "@0");
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(Rows(CSideMenu::ARMY), top);

  CUnit* theatre = FirstTopLevel(&CUnit::IsArmy);
  ASSERT_NE(theatre, nullptr);
  ASSERT_FALSE(theatre->GetChildren().IsEmpty());
  CUnitBrowserEntry* row = RowOf(CSideMenu::ARMY, *theatre);
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->GetWindow()->GetButton("expand")->IsDisabledState());
  ASSERT_NO_FATAL_FAILURE(ClickButton(*row, "expand"));
  std::vector<std::string> unfolded = Rows(CSideMenu::ARMY);
  ASSERT_GT(unfolded.size(), top.size());
  EXPECT_EQ(unfolded[1], std::string(theatre->GetChildren().GetHeadData()->GetName().GetString()) + "@1");
  CUnit* army = theatre->GetChildren().GetHeadData();
  CUnitBrowserEntry* armyRow = RowOf(CSideMenu::ARMY, *army);
  ASSERT_NE(armyRow, nullptr);
  EXPECT_GT(PackedX(armyRow->GetWindow()->GetPosition()), PackedX(RowOf(CSideMenu::ARMY, *theatre)->GetWindow()->GetPosition()));
  ASSERT_NO_FATAL_FAILURE(ClickButton(*armyRow, "expand"));

  // A division without children: its button is disabled and its click changes nothing.
  CUnit* division = army->GetChildren().GetHeadData();
  ASSERT_NE(division, nullptr);
  ASSERT_TRUE(division->GetChildren().IsEmpty());
  CUnitBrowserEntry* divisionRow = RowOf(CSideMenu::ARMY, *division);
  ASSERT_NE(divisionRow, nullptr);
  EXPECT_TRUE(divisionRow->GetWindow()->GetButton("expand")->IsDisabledState());
  const std::vector<std::string> both = Rows(CSideMenu::ARMY);
  ASSERT_NO_FATAL_FAILURE(ClickButton(*divisionRow, "expand"));
  EXPECT_EQ(Rows(CSideMenu::ARMY), both);
  Mouse().SetPosition({1000, 740});
  Frame();
  ExpectGoldenImage("screens/army_browser.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The frame's click: only the division is selected, the map selection of two before it cleared.
  m_Screen->Select(theatre);
  m_Screen->Select(army);
  ASSERT_NO_FATAL_FAILURE(ClickButton(*RowOf(CSideMenu::ARMY, *division), "select_frame"));
  ASSERT_EQ(m_Screen->GetSelection().GetCount(), 1);
  EXPECT_EQ(m_Screen->GetSelection().GetList().GetHeadData(), division);

  // Closed and opened again the browser lists what it listed.
  m_Screen->ToggleSideMenu(CSideMenu::ARMY);
  m_Screen->ToggleSideMenu(CSideMenu::ARMY);
  ASSERT_TRUE(Browser(CSideMenu::ARMY).IsOpen());
  EXPECT_EQ(Rows(CSideMenu::ARMY), both);
  // The reopened rows take their places in the next frame.
  Frame();
  ASSERT_NO_FATAL_FAILURE(ClickButton(*RowOf(CSideMenu::ARMY, *theatre), "expand"));
  EXPECT_EQ(Rows(CSideMenu::ARMY), top);
}

// The navy and air browsers list a row per base of the player's, each followed by the units based there from depth
// 1; the fold of a unit is shared with the army browser. A based unit whose object goes keeps its inert row until
// the count of rows changes.
TEST_F(UnitBrowserTest, TheBaseBrowsersListEachBaseAndItsUnitsAndAGoneUnitsRowStaysInert)
{
  Launch();
  const CCountry& player = *Tag("EGT").GetCountry();
  for (const auto& [index, naval] : {std::pair{CSideMenu::NAVAL, true}, std::pair{CSideMenu::AIR, false}})
  {
    m_Screen->ToggleSideMenu(index);
    ASSERT_TRUE(Browser(index).IsOpen());
    std::vector<std::string> expected;
    for (CProvince* province : naval ? player.GetNavalBases() : player.GetAirBases())
    {
      expected.push_back("base " + std::string(province->GetName().GetString()) + " " +
                         CBaseBrowserEntry::GetSizeText(*province, naval).GetString());
      for (const CUnit* unit : (naval ? province->GetNavalBase() : province->GetAirBase()).GetUnits())
        expected.push_back(std::string(unit->GetName().GetString()) + "@1");
    }
    EXPECT_EQ(Rows(index), expected) << naval;
    EXPECT_EQ(Browser(index).CountRows(), static_cast<int32_t>(expected.size()));
    m_Screen->ToggleSideMenu(index);
  }
  ASSERT_FALSE(player.GetNavalBases().IsEmpty()) << "the sample's player has a port";
  CProvince* port = player.GetNavalBases().GetHeadData();
  ASSERT_FALSE(port->GetNavalBase().GetUnits().IsEmpty()) << "a fleet based there";

  m_Screen->ToggleSideMenu(CSideMenu::NAVAL);
  CUnit* fleet = port->GetNavalBase().GetUnits().GetHeadData();
  CUnitBrowserEntry* row = RowOf(CSideMenu::NAVAL, *fleet);
  ASSERT_NE(row, nullptr);
  const size_t before = Rows(CSideMenu::NAVAL).size();
  // Gone between two frames: its row selects and folds nothing, and the next frame's count rebuilds the list.
  fleet->GetOwner().GetCountry()->RemoveUnit(fleet);
  delete fleet;
  row->Select();
  row->ToggleExpanded();
  row->Update();
  EXPECT_EQ(m_Screen->GetSelection().GetCount(), 0);
  Frame();
  EXPECT_EQ(Rows(CSideMenu::NAVAL).size(), before - 1);
}

// The base row's level: the building's current level with two decimals and its maximum cut to a whole number.
TEST_F(UnitBrowserTest, ABaseRowShowsTheCurrentLevelAndTheWholeMaximum)
{
  Launch();
  CProvince* port = Tag("EGT").GetCountry()->GetNavalBases().GetHeadData();
  ASSERT_NE(port, nullptr);
  CProvinceBuilding* building = port->GetBuilding(CBuildingDataBase::GetInstance()->GetNavalBaseBuilding());
  ASSERT_NE(building, nullptr);
  const struct
  {
    int32_t max;
    int32_t current;
    const char* text;
  } cases[] = {{2000, 0, "0.00/2"}, {2900, 2500, "2.50/2"}, {4000, 2505, "2.51/4"}};
  for (const auto& c : cases)
  {
    building->SetLevels(CFixedPoint::FromRaw(c.max), CFixedPoint::FromRaw(c.current));
    EXPECT_EQ(CBaseBrowserEntry::GetSizeText(*port, true), CString(c.text)) << c.max << " " << c.current;
  }
}
