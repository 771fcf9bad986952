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
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/oob/oobentrycontents.h"
#include "screens/oob/oobunitentry.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "screens/unitpanel/subunitentry.h"
#include "screens/unitpanel/subunitswindow.h"
#include "source/screens/screenfixture.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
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

// A theatre's AI box hands the theatre to this machine's military AI and takes it back at once; the box follows
// the agent on the next frame, and an army's row has no such box.
TEST_F(OOBBrowserTest, ATheatresAIBoxHandsItToThisMachinesAIAndBack)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBeside("Eastgater 1 Theatre"));
  ClickExpand("Eastgater 1 Theatre");
  CUnit* theatre = UnitNamed("Eastgater 1 Theatre");
  ASSERT_EQ(theatre->FindTopAIUnit(), nullptr);
  auto* box = dynamic_cast<CCheckBox*>(RowOf("Eastgater 1 Theatre")->GetActualEntry()->GetCheckBox("ai_chkbox"));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->IsVisible());
  EXPECT_FALSE(box->IsChecked());
  EXPECT_FALSE(RowOf("Eastgater 1 Army")->GetActualEntry()->GetCheckBox("ai_chkbox")->IsVisible());
  box->Check();
  EXPECT_NE(theatre->FindTopAIUnit(), nullptr);
  Frame();
  EXPECT_TRUE(box->IsChecked());
  box->Uncheck();
  EXPECT_EQ(theatre->FindTopAIUnit(), nullptr);
  Frame();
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

namespace
{
class OOBDragTest : public OOBBrowserGLTest
{
protected:
  // The button held down at the first point, the mouse led through the others a frame each, let go at the last.
  void Drag(const std::vector<CPoint<int32_t>>& points)
  {
    Mouse().SetPosition(points.front());
    Frame();
    Mouse().leftDown = true;
    ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(points.front().x, points.front().y, true)) << SDL_GetError();
    Frame();
    for (const CPoint<int32_t>& point : points)
    {
      Mouse().SetPosition(point);
      Frame();
    }
    Mouse().leftDown = false;
    ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(points.back().x, points.back().y, false)) << SDL_GetError();
    Frame();
  }
  CPoint<int32_t> PlateOf(const char* name) const
  {
    const COOBUnitEntry* row = RowOf(name);
    return row != nullptr ? CentreOf(*row->GetActualEntry()->GetButton("drag_button")) : CPoint<int32_t>{-1, -1};
  }
  void OpenExpanded()
  {
    CUnit* theatre = UnitNamed("Eastgater 1 Theatre");
    ASSERT_NE(theatre, nullptr);
    m_Screen->Deselect(nullptr);
    m_Screen->Select(theatre);
    Frame();
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*m_Screen->GetSingleUnitPanel()->GetWindow()->GetButton("oob_button"))));
    Frame();
    ASSERT_TRUE(Browser().IsOpen());
    ClickExpand("Eastgater 1 Theatre");
    ClickExpand("Eastgater 1 Army");
  }
};
} // namespace

// A division detached to the top level is dragged by its plate onto the army's row: while it moves a ghost row
// follows the mouse and the army's plate is highlighted; the release posts one attach command, and once it has
// run the division's row stands under the army again. A press and release in place is a click: no ghost, no drop.
TEST_F(OOBDragTest, ADivisionDroppedOnTheArmyIsAttachedToItByCommand)
{
  Launch();
  CUnit* guards = UnitNamed("Eastgater 1 Guards");
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(guards, nullptr);
  m_Application->GetSession()->PostCommand(std::make_unique<CDetachUnitCommand>(guards));
  Frame();
  Frame();
  ASSERT_EQ(guards->GetParent(), nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenExpanded());
  ASSERT_NE(RowOf("Eastgater 1 Guards"), nullptr);
  EXPECT_EQ(RowOf("Eastgater 1 Guards")->GetDepth(), 0);

  // In place: a click.
  const CPoint<int32_t> plate = PlateOf("Eastgater 1 Guards");
  ASSERT_NO_FATAL_FAILURE(Drag({plate, {plate.x + 1, plate.y + 2}}));
  EXPECT_EQ(Browser().GetDragState(), COOBBrowserView::DRAG_IDLE);
  EXPECT_FALSE(Browser().GetGhost()->IsVisible());
  EXPECT_EQ(guards->GetParent(), nullptr);

  const CPoint<int32_t> target = PlateOf("Eastgater 1 Army");
  Mouse().SetPosition(plate);
  Frame();
  Mouse().leftDown = true;
  ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(plate.x, plate.y, true)) << SDL_GetError();
  Frame();
  for (const CPoint<int32_t>& point : {CPoint<int32_t>{plate.x + 10, plate.y - 10}, target})
  {
    Mouse().SetPosition(point);
    Frame();
  }
  EXPECT_EQ(Browser().GetDragState(), COOBBrowserView::DRAG_MOVING);
  EXPECT_TRUE(Browser().GetGhost()->IsVisible());
  EXPECT_EQ(RowOf("Eastgater 1 Army")->GetActualEntry()->GetButton("drag_button")->GetFrame(), 2);
  Mouse().leftDown = false;
  ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(target.x, target.y, false)) << SDL_GetError();
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(guards->GetParent(), army) << "the attach command ran";
  EXPECT_FALSE(Browser().GetGhost()->IsVisible());
  const COOBUnitEntry* row = RowOf("Eastgater 1 Guards");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetDepth(), 2);
}

// A brigade pressed in the unit panel's sub-unit list and dragged onto the other division's row of the browser
// posts one transfer, which moves it there; dropped on its own division's row, nothing.
TEST_F(OOBDragTest, ABrigadeDraggedFromThePanelOntoAnotherDivisionIsTransferredThere)
{
  Launch();
  CUnit* rifles = UnitNamed("Eastgater 1 Rifles");
  CUnit* guards = UnitNamed("Eastgater 1 Guards");
  ASSERT_GT(rifles->GetSubUnits().size(), 1u);
  // Both divisions stand in one province, so that the brigade may go over.
  guards->SetLocation(rifles->GetLocation());
  m_Screen->Deselect(nullptr);
  m_Screen->Select(rifles);
  Frame();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*m_Screen->GetSingleUnitPanel()->GetWindow()->GetButton("oob_button"))));
  Frame();
  ASSERT_TRUE(Browser().IsOpen());
  ASSERT_NE(RowOf("Eastgater 1 Guards"), nullptr) << "opened beside the division, the browser shows its army";
  CSubUnit* brigade = rifles->GetSubUnits().back().get();
  const size_t before = guards->GetSubUnits().size();
  auto* rows = m_Screen->GetSingleUnitPanel()->FindEntry<CWindowForSubUnitsEntry>();
  ASSERT_NE(rows, nullptr);
  if (!rows->IsExpanded())
    rows->Toggle();
  Frame();
  for (const char* target : {"Eastgater 1 Rifles", "Eastgater 1 Guards"})
  {
    SCOPED_TRACE(target);
    rows = m_Screen->GetSingleUnitPanel()->FindEntry<CWindowForSubUnitsEntry>();
    CSubUnitEntry* entry = nullptr;
    for (int32_t index = 0; rows != nullptr && index < rows->GetRowCount(); ++index)
      if (auto* row = dynamic_cast<CSubUnitEntry*>(rows->GetEntryRow(index)); row != nullptr && row->GetSubUnitId() == brigade->GetId())
        entry = row;
    ASSERT_NE(entry, nullptr) << "the panel lists the brigade";
    const CPoint<int32_t> start = CentreOf(*entry->GetWindow()->GetButton("select"));
    const CPoint<int32_t> drop = PlateOf(target);
    Mouse().SetPosition(start);
    Frame();
    Mouse().leftDown = true;
    ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(start.x, start.y, true)) << SDL_GetError();
    Frame();
    for (const CPoint<int32_t>& point : {CPoint<int32_t>{start.x - 20, start.y + 10}, drop})
    {
      Mouse().SetPosition(point);
      Frame();
    }
    EXPECT_TRUE(Browser().GetGhost()->IsVisible()) << "the brigade's ghost follows the mouse";
    Mouse().leftDown = false;
    ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(drop.x, drop.y, false)) << SDL_GetError();
    Frame();
    Frame();
    Frame();
  }
  EXPECT_EQ(guards->GetSubUnits().size(), before + 1);
  EXPECT_EQ(brigade->GetUnit(), guards);
}

// The row under the mouse explains its unit: a division's leader, name, place and brigades by type with each
// brigade's strength in tenths (full, half, none); the army's units and brigades under its command; nothing
// between rows.
TEST_F(OOBBrowserTest, TheRowUnderTheMouseTellsItsUnitsMakeUpAndWhatItCommands)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBeside("Eastgater 1 Theatre"));
  ClickExpand("Eastgater 1 Theatre");
  ClickExpand("Eastgater 1 Army");
  CUnit* rifles = UnitNamed("Eastgater 1 Rifles");
  // Three infantry brigades at full, half and no strength.
  std::vector<const CSubUnit*> others;
  for (const auto& brigade : rifles->GetSubUnits())
    if (brigade->GetDefinition().GetKey() != CString("infantry_brigade"))
      others.push_back(brigade.get());
  for (const CSubUnit* brigade : others)
    rifles->RemoveSubUnit(brigade);
  ASSERT_EQ(rifles->GetSubUnits().size(), 1u);
  for (int added = 0; added < 2; ++added)
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    rifles->AddSubUnit(std::move(brigade));
  }
  CSubUnit& half = *rifles->GetSubUnits()[1];
  half.SetManpowerStrength(half.GetMaxManpowerStrength() / CFixedPoint(2));
  half.SetEquipmentStrength(half.GetMaxEquipmentStrength() / CFixedPoint(2));
  CSubUnit& none = *rifles->GetSubUnits()[2];
  none.SetManpowerStrength(CFixedPoint());
  none.SetEquipmentStrength(CFixedPoint());
  Frame();

  const auto pointOn = [this](const char* name)
  {
    const COOBUnitEntry* row = RowOf(name);
    const CPoint<int32_t> origin = Browser().GetListOrigin();
    return CPoint<int32_t>{origin.x + PackedX(row->GetPosition()) + 100, origin.y + PackedY(row->GetPosition()) + 20};
  };
  SToolTipText tip;
  ASSERT_TRUE(Browser().GetToolTip(pointOn("Eastgater 1 Rifles"), tip));
  const std::string place = rifles->GetLocation()->GetName().GetString();
  ASSERT_NE(rifles->GetLeader(), nullptr);
  const std::string leader = "\xA7Y" + rifles->GetLeader()->GetName().GetString() + "\xA7W\n";
  EXPECT_EQ(tip.title.GetString(), leader + "Eastgater 1 Rifles\n" + place + "\n3 \xA3infantry_brigade {10{05{00\n");

  // Through the screen's look-up, with the mouse over the army's row.
  const CPoint<int32_t> army = pointOn("Eastgater 1 Army");
  Mouse().SetPosition(army);
  tip = SToolTipText();
  m_Screen->GetElementTooltip(tip, RowOf("Eastgater 1 Army")->GetActualEntry()->GetIcon("man_bar"));
  const std::string text = tip.text.GetString();
  EXPECT_EQ(text.rfind("OOB_UNDER_COMMAND2 NUM_DIVISONS\n\n", 0), 0u) << text;
  EXPECT_NE(text.find("4 \xA3infantry_brigade  "), std::string::npos) << text;
  EXPECT_NE(text.find("1 \xA3hq_brigade  "), std::string::npos) << text;

  // Below the last row: no row answers.
  const COOBUnitEntry* last = Browser().GetRow(Browser().GetRowCount() - 1);
  const CPoint<int32_t> origin = Browser().GetListOrigin();
  tip = SToolTipText();
  EXPECT_FALSE(Browser().GetToolTip({origin.x + 100, origin.y + PackedY(last->GetPosition()) + 60}, tip));
}
