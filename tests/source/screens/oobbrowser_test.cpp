// The order-of-battle browser on the sample world: opened from the single-unit panel beside it, its top level in
// the country's unit order, rows expanded and collapsed by their buttons, moved by the placement queue after a
// detach command, rebuilt when a unit of an expanded tree goes, a row's plate selecting its unit and an army's
// box toggling its flag by command; the browser drawn beside the panel.
#include "screens/oob/oobbrowserview.h"

#include "commands/structurecommands.h"
#include "commands/unitordercommands.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/packedposition.h"
#include "net/session.h"
#include "screens/oob/oobentrycontents.h"
#include "screens/oob/oobunitentry.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "source/screens/screenfixture.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
class OOBBrowserTest : public InGameScreenTest
{
protected:
  void Launch() { m_Screen = &LaunchFromTheSetupRoom(); }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  static CUnit* UnitNamed(const char* name)
  {
    for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
      if (unit != nullptr && unit->GetName() == name)
        return unit;
    return nullptr;
  }
  COOBBrowserView& Browser() const { return *m_Screen->GetOOBBrowserView(); }
  // The unit selected alone, its panel shown, the panel's browser button pressed.
  void OpenBeside(const char* name)
  {
    CUnit* unit = UnitNamed(name);
    ASSERT_NE(unit, nullptr);
    m_Screen->Deselect(nullptr);
    m_Screen->Select(unit);
    Frame();
    ASSERT_TRUE(m_Screen->GetSingleUnitPanel()->IsVisible());
    SClickAccess::Click(m_Screen->GetSingleUnitPanel()->GetWindow()->GetButton("oob_button"));
    Frame();
    ASSERT_TRUE(Browser().IsOpen());
  }
  std::vector<std::string> Rows() const
  {
    std::vector<std::string> rows;
    for (int32_t index = 0; index < Browser().GetRowCount(); ++index)
    {
      const COOBUnitEntry* row = Browser().GetRow(index);
      const CUnit* unit = row->GetUnit();
      rows.push_back(std::to_string(row->GetDepth()) + " " + (unit != nullptr ? unit->GetName().GetString() : "-"));
    }
    return rows;
  }
  static std::vector<std::string> TopLevel()
  {
    std::vector<std::string> rows;
    for (const CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
      if (unit != nullptr && unit->GetParent() == nullptr)
        rows.push_back("0 " + unit->GetName().GetString());
    return rows;
  }
  COOBUnitEntry* RowOf(const char* name) const
  {
    const CUnit* unit = UnitNamed(name);
    const int32_t index = unit != nullptr ? Browser().FindRow(*unit) : -1;
    return index >= 0 ? Browser().GetRow(index) : nullptr;
  }
  void ClickExpand(const char* name)
  {
    COOBUnitEntry* row = RowOf(name);
    ASSERT_NE(row, nullptr) << name;
    SClickAccess::Click(row->GetActualEntry()->GetButton("expand_button"));
    Frame();
  }

  CInGameScreen* m_Screen = nullptr;
};
} // namespace

// The panel's button opens the browser with the top level and moves the panel aside by its width; the expand
// buttons open the theatre and its army below them, one level deeper each and indented by ten pixels a level;
// collapsing the theatre takes both levels away; a second press closes the browser and the panel comes back;
// opened beside a division it expands the division's ancestors.
TEST_F(OOBBrowserTest, ThePanelsButtonOpensTheTreeWhoseRowsExpandAndCollapse)
{
  Launch();
  ASSERT_NE(m_Screen->GetOOBBrowserView(), nullptr);
  EXPECT_FALSE(Browser().IsOpen());
  Frame();
  ASSERT_NO_FATAL_FAILURE(OpenBeside("Eastgater 1 Theatre"));
  CFixedWindow* panel = m_Screen->GetSingleUnitPanel()->GetWindow();
  const int32_t shifted = PackedX(panel->GetPosition());
  EXPECT_EQ(Rows(), TopLevel());
  EXPECT_EQ(Browser().GetExpandedCount(), 0);

  ClickExpand("Eastgater 1 Theatre");
  CUnit* theatre = UnitNamed("Eastgater 1 Theatre");
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_TRUE(Browser().IsExpanded(*theatre));
  std::vector<std::string> expected = TopLevel();
  const auto after = [&expected](const std::string& row) {
    return std::find(expected.begin(), expected.end(), row) - expected.begin() + 1;
  };
  std::vector<std::string> armyBlock;
  for (const CUnit* child : theatre->GetChildren())
    armyBlock.push_back("1 " + child->GetName().GetString());
  expected.insert(expected.begin() + after("0 Eastgater 1 Theatre"), armyBlock.begin(), armyBlock.end());
  EXPECT_EQ(Rows(), expected);
  ClickExpand("Eastgater 1 Army");
  std::vector<std::string> divisions;
  for (const CUnit* child : army->GetChildren())
    divisions.push_back("2 " + child->GetName().GetString());
  ASSERT_FALSE(divisions.empty());
  expected.insert(expected.begin() + after("1 Eastgater 1 Army"), divisions.begin(), divisions.end());
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(Browser().GetExpandedCount(), 2);
  COOBUnitEntry* division = RowOf("Eastgater 1 Rifles");
  ASSERT_NE(division, nullptr);
  EXPECT_EQ(PackedX(division->GetActualEntry()->GetPosition()), 20) << "two levels deep";
  EXPECT_FALSE(division->GetActualEntry()->GetButton("expand_button")->IsVisible()) << "a division has no children";
  EXPECT_TRUE(RowOf("Eastgater 1 Army")->GetActualEntry()->GetButton("expand_button")->IsVisible());

  ClickExpand("Eastgater 1 Theatre");
  EXPECT_EQ(Rows(), TopLevel());
  EXPECT_EQ(Browser().GetExpandedCount(), 0);
  SClickAccess::Click(m_Screen->GetSingleUnitPanel()->GetWindow()->GetButton("oob_button"));
  Frame();
  EXPECT_FALSE(Browser().IsOpen());
  EXPECT_EQ(PackedX(panel->GetPosition()), shifted - Browser().GetWidth());

  // Opened beside a unit deep in a collapsed branch, the browser expands its way to it.
  ASSERT_NO_FATAL_FAILURE(OpenBeside("Eastgater 1 Rifles"));
  EXPECT_TRUE(Browser().IsExpanded(*theatre));
  EXPECT_TRUE(Browser().IsExpanded(*army));
  EXPECT_NE(RowOf("Eastgater 1 Rifles"), nullptr);
}

// A division detached by command moves to the end of the top level; a unit that leaves the game while the tree
// is expanded rebuilds the top level; a plate's click selects its unit.
TEST_F(OOBBrowserTest, TheQueuesMoveADetachedDivisionAndAGoneUnitRebuildsTheTree)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBeside("Eastgater 1 Theatre"));
  ClickExpand("Eastgater 1 Theatre");
  ClickExpand("Eastgater 1 Army");
  CUnit* guards = UnitNamed("Eastgater 1 Guards");
  ASSERT_NE(guards, nullptr);
  ASSERT_NE(RowOf("Eastgater 1 Guards"), nullptr);
  m_Application->GetSession()->PostCommand(std::make_unique<CDetachUnitCommand>(guards));
  Frame();
  Frame();
  ASSERT_EQ(guards->GetParent(), nullptr) << "the command detached it";
  const std::vector<std::string> rows = Rows();
  EXPECT_EQ(rows.back(), "0 Eastgater 1 Guards");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "2 Eastgater 1 Guards"), 0) << "one row a unit";

  // The detached division leaves the game while the tree is expanded: the top level comes back.
  ASSERT_GT(Browser().GetExpandedCount(), 0);
  guards->GetOwner().GetCountry()->RemoveUnit(guards);
  delete guards;
  Frame();
  EXPECT_EQ(Rows(), TopLevel());
  EXPECT_EQ(Browser().GetExpandedCount(), 0);

  ClickExpand("Eastgater 1 Theatre");
  ClickExpand("Eastgater 1 Army");
  ASSERT_NE(RowOf("Eastgater 1 Rifles"), nullptr);
  SClickAccess::Click(RowOf("Eastgater 1 Rifles")->GetActualEntry()->GetButton("drag_button"));
  Frame();
  EXPECT_EQ(m_Screen->GetSelectedUnit(), UnitNamed("Eastgater 1 Rifles"));
}

// The army's priority box ticked posts one toggle command; once it has run the box shows the flag, and the box
// follows the flag again when it is cleared.
TEST_F(OOBBrowserTest, AnArmysBoxTogglesItsFlagByCommandAndShowsTheFlag)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBeside("Eastgater 1 Theatre"));
  ClickExpand("Eastgater 1 Theatre");
  COOBUnitEntry* row = RowOf("Eastgater 1 Army");
  ASSERT_NE(row, nullptr);
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_FALSE(GetUnitFlag(*army, UNIT_FLAG_PRIORITIZED));
  auto* box = dynamic_cast<CCheckBox*>(row->GetActualEntry()->GetCheckBox("prio_checkbox"));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->IsVisible());
  box->Check();
  Frame();
  Frame();
  EXPECT_TRUE(GetUnitFlag(*army, UNIT_FLAG_PRIORITIZED));
  EXPECT_TRUE(box->IsChecked());
  box->Uncheck();
  Frame();
  Frame();
  EXPECT_FALSE(GetUnitFlag(*army, UNIT_FLAG_PRIORITIZED));
  EXPECT_FALSE(box->IsChecked());
}

namespace
{
using OOBBrowserGLTest = SdlClickTest<OOBBrowserTest>;
} // namespace

// The player opens the browser with the panel's button and expands the theatre and its army by clicks through
// SDL's queue: the tree stands beside the moved panel (the golden picture).
TEST_F(OOBBrowserGLTest, ClicksOpenTheBrowserBesideThePanelAndExpandTheTree)
{
  Launch();
  CUnit* theatre = UnitNamed("Eastgater 1 Theatre");
  ASSERT_NE(theatre, nullptr);
  m_Screen->Deselect(nullptr);
  m_Screen->Select(theatre);
  Frame();
  ASSERT_TRUE(m_Screen->GetSingleUnitPanel()->IsVisible());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*m_Screen->GetSingleUnitPanel()->GetWindow()->GetButton("oob_button"))));
  Frame();
  ASSERT_TRUE(Browser().IsOpen());
  for (const char* name : {"Eastgater 1 Theatre", "Eastgater 1 Army"})
  {
    COOBUnitEntry* row = RowOf(name);
    ASSERT_NE(row, nullptr) << name;
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*row->GetActualEntry()->GetButton("expand_button"))));
    Frame();
    EXPECT_TRUE(Browser().IsExpanded(*UnitNamed(name))) << name;
  }
  Mouse().SetPosition({1000, 740});
  Frame();
  Frame();
  ExpectGoldenImage("screens/oob_browser.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}
