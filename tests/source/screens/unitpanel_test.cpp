// The unit panel on the sample world launched from the setup room: the single-unit panel follows the selection,
// its blocks show the unit and its child and carried units, its rows and buttons select units and post commands,
// the leader selection assigns, promotes and demotes by command, and a click on a counter of the map opens it.
#include "screens/unitpanel/singleunitpanel.h"

#include "ai/ai.h"
#include "ai/aiagent.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combatmanager.h"
#include "commands/leadercommands.h"
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "graphics/counter.h"
#include "graphics/provincemanager.h"
#include "graphics/shield.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/unitcounters.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "nuclear/nuclearforces.h"
#include "screens/unitpanel/checkboxbindings.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "net/session.h"
#include "orders/order.h"
#include "orders/ordertype.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "core/numberformat.h"
#include "core/date.h"
#include "script/keywords.h"
#include "scene/renderview.h"
#include "screens/unitpanel/childunitentry.h"
#include "screens/unitpanel/combatentry.h"
#include "screens/unitpanel/stancepane.h"
#include "screens/unitpanel/theatreaientry.h"
#include "screens/unitpanel/unitattachmententry.h"
#include "screens/unitpanel/unitattachmentpanel.h"
#include "screens/unitpanel/confirmdemobilize.h"
#include "screens/unitpanel/confirmdisband.h"
#include "screens/unitpanel/reorgentry.h"
#include "screens/unitpanel/reorgpanel.h"
#include "screens/unitpanel/selectupgradeentry.h"
#include "screens/unitpanel/subunitentry.h"
#include "screens/unitpanel/subunitswindow.h"
#include "screens/unitpanel/supportpane.h"
#include "screens/unitpanel/childunitswindow.h"
#include "screens/unitpanel/leaderassignmententry.h"
#include "screens/unitpanel/leaderassignmentpanel.h"
#include "screens/unitpanel/loadedunitswindow.h"
#include "screens/unitpanel/multiunitpanel.h"
#include "screens/unitpanel/objectivespane.h"
#include "screens/unitpanel/parentunitentry.h"
#include "screens/unitpanel/unitactivity.h"
#include "screens/unitpanel/unitfigures.h"
#include "screens/unitpanel/unitview.h"
#include "source/screens/screenfixture.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "support/goldenimage.h"
#include "support/mapscreenpoint.h"
#include "system/windowmessages.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t EASTGATE = 6;
constexpr int32_t DUNMERE = 9;

class UnitPanelTest : public InGameScreenTest
{
protected:
  CInGameScreen& Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    return *m_Screen;
  }
  static CCountry& Eastgate() { return *Tag("EGT").GetCountry(); }
  static CUnit* UnitNamed(const char* name)
  {
    for (CUnit* unit : Eastgate().GetUnits())
      if (unit != nullptr && unit->GetName() == name)
        return unit;
    ADD_FAILURE() << "no unit " << name;
    return nullptr;
  }
  CSingleUnitPanel& Panel() const { return *m_Screen->GetSingleUnitPanel(); }
  // The unit selected alone, and the frame that shows it.
  void SelectAlone(CUnit* unit)
  {
    ASSERT_NE(unit, nullptr);
    m_Screen->Deselect(nullptr);
    m_Screen->Select(unit);
    Frame();
  }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  // A division of one infantry brigade in Eastgate, below the parent when one is given.
  static CUnit* NewDivision(const CString& name, CUnit* parent)
  {
    auto* division = new CArmy(Tag("EGT"));
    division->RegisterId(NewUnitId());
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    division->AddSubUnit(std::move(brigade));
    division->SetLocation(State().GetProvince(EASTGATE));
    Eastgate().AddUnit(division);
    division->SetName(name);
    if (parent != nullptr)
      division->SetParent(parent);
    return division;
  }
  static void AddBrigade(CUnit* unit)
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    unit->AddSubUnit(std::move(brigade));
  }
  CReorgPanel& Reorg() const { return *m_Screen->GetReorgPanel(); }
  CSupportPane* Pane() const { return Panel().FindEntry<CSupportPane>(); }
  CButton* PaneButton(const char* name) const
  {
    CSupportPane* pane = Pane();
    return pane != nullptr && pane->GetWindow() != nullptr ? pane->GetWindow()->GetButton(name) : nullptr;
  }
  // "shown", "disabled" or "hidden"; "missing" without the pane or the button.
  std::string ButtonState(const char* name) const
  {
    const CButton* button = PaneButton(name);
    if (button == nullptr)
      return "missing";
    return !button->IsVisible() ? "hidden" : button->IsDisabledState() ? "disabled" : "shown";
  }
  static CLeader* FreeLeader()
  {
    for (CLeader* leader : Eastgate().GetActiveLeaders())
      if (leader != nullptr && leader->GetUnit() == nullptr)
        return leader;
    for (CLeader* leader : Eastgate().GetPendingLeaders())
      if (leader != nullptr && leader->GetUnit() == nullptr)
        return leader;
    ADD_FAILURE() << "no free leader";
    return nullptr;
  }
  // The reorganisation panel asked for, as the support pane asks for it, and the frame that opens it.
  void OpenReorg(CUnit* first, CUnit* second)
  {
    m_Screen->Deselect(nullptr);
    m_Screen->Select(first);
    m_Screen->Select(second);
    m_Screen->ShowReorganisation();
    Frame();
  }
  static std::string Text(const CFixedWindow* window, const char* name)
  {
    if (window == nullptr)
      return "(no window)";
    if (const CInstantTextBox* box = window->GetInstantTextBox(name))
      return box->GetText().GetString();
    if (const CTextBox* plain = window->GetTextBox(name))
      return plain->GetText().GetString();
    return "(none)";
  }
  static int32_t Frame(const CFixedWindow* window, const char* name)
  {
    const CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr;
    return icon != nullptr ? icon->GetFrame() : -1;
  }
  static bool IsShownElement(const CFixedWindow* window, const char* name)
  {
    const CGuiObject* element = nullptr;
    if (window != nullptr)
      element = window->GetIcon(name) != nullptr ? static_cast<const CGuiObject*>(window->GetIcon(name))
                                                 : static_cast<const CGuiObject*>(window->GetButton(name));
    return element != nullptr && element->IsVisible();
  }
  static void Click(const CFixedWindow* window, const char* name)
  {
    CButton* button = window != nullptr ? window->GetButton(name) : nullptr;
    ASSERT_NE(button, nullptr) << name;
    SClickAccess::Click(button);
  }
  CFixedWindow* ViewWindow() const
  {
    const CUnitView* view = Panel().GetUnitView();
    return view != nullptr ? view->GetWindow() : nullptr;
  }
  std::vector<const CSelectable*> Selected() const
  {
    std::vector<const CSelectable*> selected;
    for (const CSelectable* object : m_Screen->GetSelection().GetList())
      selected.push_back(object);
    return selected;
  }
  std::vector<std::string> ChildRowNames() const
  {
    std::vector<std::string> names;
    if (const auto* children = Panel().FindEntry<CWindowForChildUnitsEntry>())
      for (int32_t index = 0; index < children->GetRowCount(); ++index)
        names.push_back(children->GetRow(index)->GetUnit()->GetName().GetString());
    return names;
  }

  CInGameScreen* m_Screen = nullptr;
};
} // namespace

// The panel follows the selection: one unit shows its parent's block, its view in the full layout and the list of
// its children; none or two selected hide it; a unit that leaves the game closes it at the next frame.
TEST_F(UnitPanelTest, TheSingleUnitPanelShowsTheOnlySelectedUnitAndClosesWhenItGoes)
{
  Launch();
  ASSERT_NE(m_Screen->GetSingleUnitPanel(), nullptr);
  EXPECT_FALSE(Panel().IsVisible());
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  ASSERT_TRUE(Panel().IsVisible());
  EXPECT_EQ(Panel().GetUnit(), army);
  const auto* parent = Panel().FindEntry<CParentUnitEntry>();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GetUnit(), army->GetParent());
  EXPECT_EQ(Text(parent->GetWindow(), "header"), "Eastgater 1 Theatre");
  ASSERT_NE(Panel().GetUnitView(), nullptr);
  EXPECT_TRUE(Panel().GetUnitView()->IsSingleLayout());
  EXPECT_NE(Panel().FindEntry<CWindowForChildUnitsEntry>(), nullptr);
  EXPECT_EQ(Panel().FindEntry<CWindowForLoadedUnitsEntry>(), nullptr);
  EXPECT_EQ(ViewWindow()->GetEditBox("unitname")->GetText().GetString(), "Eastgater 1 Army");
  EXPECT_EQ(Text(ViewWindow(), "unitstrength").rfind("\xA7I", 0), 0u);
  // The screen asks the panel for the tooltip of its elements: the view's own, the parent block's, a child row's
  // through its list.
  SToolTipText tip;
  m_Screen->GetElementTooltip(tip, ViewWindow()->GetButton("remove_unit_from_selection_button"));
  EXPECT_EQ(tip.title.GetString(), "DESELECT_UNIT");
  EXPECT_EQ(tip.text.GetString(), "DESELECT_UNIT_DRO");
  m_Screen->GetElementTooltip(tip, parent->GetWindow()->GetButton("unit"));
  EXPECT_EQ(tip.title.GetString(), "SELECT_PARENT_UNIT");
  auto* children = Panel().FindEntry<CWindowForChildUnitsEntry>();
  if (!children->IsExpanded())
    Click(children->GetWindow(), "toggle_children");
  ASSERT_GT(children->GetRowCount(), 0);
  m_Screen->GetElementTooltip(tip, children->GetRow(0)->GetWindow()->GetInstantTextBox("order"));
  EXPECT_EQ(tip.title, children->GetRow(0)->GetUnit()->GetOrder()->GetDescription());
  m_Screen->GetElementTooltip(tip, children->GetRow(0)->GetWindow()->GetIcon("org_bar"));
  EXPECT_EQ(tip.title.GetString().rfind("CURR_COMB_ORG\xA7Y", 0), 0u) << tip.title.GetString();

  m_Screen->Deselect(nullptr);
  Frame();
  EXPECT_FALSE(Panel().IsVisible());
  EXPECT_EQ(Panel().GetEntryCount(), 0);

  CUnit* fleet = UnitNamed("Eastgater 1 Fleet");
  ASSERT_NE(fleet, nullptr);
  fleet->DetachFromParent(false);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(fleet));
  EXPECT_EQ(Panel().GetUnit(), fleet);
  EXPECT_EQ(Panel().FindEntry<CParentUnitEntry>(), nullptr);
  m_Screen->Select(army);
  Frame();
  EXPECT_FALSE(Panel().IsVisible());

  // A division of the army of the theatre lists the theatre, the army, then its own view.
  CUnit* division = UnitNamed("Eastgater 1 Guards");
  ASSERT_NO_FATAL_FAILURE(SelectAlone(division));
  ASSERT_TRUE(Panel().IsVisible());
  ASSERT_EQ(Panel().GetEntryCount(), 6);
  EXPECT_EQ(dynamic_cast<CParentUnitEntry*>(Panel().GetEntry(0))->GetUnit(), army->GetParent());
  EXPECT_EQ(dynamic_cast<CParentUnitEntry*>(Panel().GetEntry(1))->GetUnit(), army);
  EXPECT_EQ(Panel().GetEntry(2), Panel().GetUnitView());
  EXPECT_NE(dynamic_cast<CObjectivesPane*>(Panel().GetEntry(3)), nullptr);
  EXPECT_NE(dynamic_cast<CSupportPane*>(Panel().GetEntry(4)), nullptr);
  EXPECT_NE(dynamic_cast<CWindowForSubUnitsEntry*>(Panel().GetEntry(5)), nullptr);

  // A unit that joins the shown army rebuilds its panel at the next frame, its row in the open list.
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  const int32_t rows = Panel().FindEntry<CWindowForChildUnitsEntry>()->GetRowCount();
  ASSERT_GT(rows, 0);
  NewDivision("Reinforcement", army);
  Frame();
  EXPECT_EQ(Panel().FindEntry<CWindowForChildUnitsEntry>()->GetRowCount(), rows + 1);

  ASSERT_NO_FATAL_FAILURE(SelectAlone(division));
  State().DeleteUnit(division, false, 0);
  Frame();
  EXPECT_FALSE(Panel().IsVisible());
  EXPECT_EQ(Panel().GetEntryCount(), 0);
}

// The blocks' figures: names cut at 30 characters, the bars by softness, the child rows by kind, the lists' sizes up
// to their limits, and the lists' expanded state kept from one unit's panel to the next.
TEST_F(UnitPanelTest, TheBlocksCutNamesStackTheBarsOrderTheChildrenAndKeepTheListsAsToggled)
{
  Launch();
  CUnit* army = UnitNamed("Eastgater 1 Army");
  CUnit* rifles = UnitNamed("Eastgater 1 Rifles");
  CUnit* guards = UnitNamed("Eastgater 1 Guards");
  CUnit* air = UnitNamed("Eastgater 1 Air Group");
  CUnit* fleet = UnitNamed("Eastgater 1 Fleet");
  ASSERT_TRUE(army != nullptr && rifles != nullptr && guards != nullptr && air != nullptr && fleet != nullptr);

  struct SName
  {
    std::string name;
    std::string shown;
  };
  const std::string thirty(30, 'n');
  const SName names[] = {{thirty, thirty}, {thirty + "x", std::string(27, 'n') + "..."}, {"Short", "Short"}};
  CLeader* leader = rifles->GetLeader();
  rifles->SetLeader(nullptr);
  for (const SName& name : names)
  {
    rifles->SetName(CString(name.name.c_str()));
    const CChildUnitEntry row(*m_Screen, *rifles);
    EXPECT_EQ(Text(row.GetWindow(), "name"), "\xA7" "F" + name.shown) << name.name;
  }
  // A real leader's name follows the unit's.
  ASSERT_TRUE(leader != nullptr && leader->IsValid());
  rifles->SetLeader(leader);
  EXPECT_EQ(Text(CChildUnitEntry(*m_Screen, *rifles).GetWindow(), "name"),
            "\xA7" "FShort (" + leader->GetName().GetString() + ")");

  // The Guards are wholly soft: the equipment part is empty and its tooltip line missing. A fleet has no soft part.
  CChildUnitEntry soft(*m_Screen, *guards);
  EXPECT_EQ(Frame(soft.GetWindow(), "eqp_bar"), Frame(soft.GetWindow(), "man_bar"));
  EXPECT_GT(Frame(soft.GetWindow(), "man_bar"), 0);
  SToolTipText tip;
  soft.BuildToolTip(tip, soft.GetWindow()->GetIcon("man_bar"));
  EXPECT_NE(tip.title.GetString().find("CURR_COMB_STR_MAN"), std::string::npos) << tip.title.GetString();
  EXPECT_EQ(tip.title.GetString().find("CURR_COMB_STR_EQUIP"), std::string::npos);
  EXPECT_EQ(unitpanel::ComputeStrengthBars(*fleet).manpower, 0);
  const std::string hard = unitpanel::StrengthBarTooltip(*fleet).GetString();
  EXPECT_EQ(hard.find("CURR_COMB_STR_MAN"), std::string::npos) << hard;
  EXPECT_NE(hard.find("CURR_COMB_STR_EQUIP"), std::string::npos) << hard;

  // Children D1, A, D2 in the army's list show D1, D2, A.
  air->SetParent(army);
  guards->DetachFromParent(false);
  guards->SetParent(army);
  ASSERT_EQ(army->GetChildren().GetSize(), 3);
  ASSERT_EQ(army->GetChildren().GetTailData(), guards);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  auto* children = Panel().FindEntry<CWindowForChildUnitsEntry>();
  ASSERT_NE(children, nullptr);
  EXPECT_FALSE(children->IsExpanded());
  const uint32_t collapsed = children->GetSize();
  Click(children->GetWindow(), "toggle_children");
  EXPECT_TRUE(children->IsExpanded());
  EXPECT_EQ(Panel().GetExpansion()[1], 1);
  EXPECT_EQ(ChildRowNames(), (std::vector<std::string>{rifles->GetName().GetString(), "Eastgater 1 Guards",
                                                       "Eastgater 1 Air Group"}));
  // A land unit's row offers the move to the pool, an air unit's not.
  EXPECT_TRUE(IsShownElement(children->GetRow(0)->GetWindow(), "movetopool"));
  EXPECT_FALSE(IsShownElement(children->GetRow(2)->GetWindow(), "movetopool"));
  const int32_t rowHeight = PackedY(children->GetRow(0)->GetSize());
  EXPECT_EQ(PackedY(children->GetSize()), PackedY(collapsed) + 3 * rowHeight);

  // Nine children are sized for four rows; nine units aboard a fleet for six.
  for (int32_t k = 0; k < 6; ++k)
    NewDivision(CString(("Extra " + std::to_string(k)).c_str()), army);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(rifles));
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  children = Panel().FindEntry<CWindowForChildUnitsEntry>();
  ASSERT_NE(children, nullptr);
  // The panel for another unit opened the list as it was left.
  ASSERT_TRUE(children->IsExpanded());
  ASSERT_EQ(children->GetRowCount(), 9);
  EXPECT_EQ(PackedY(children->GetSize()), PackedY(collapsed) + 4 * rowHeight);
  Click(children->GetWindow(), "toggle_children");
  EXPECT_TRUE(children->TakeSizeChanged());
  EXPECT_FALSE(children->TakeSizeChanged());
  EXPECT_EQ(children->GetSize(), collapsed);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(rifles));
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  EXPECT_FALSE(Panel().FindEntry<CWindowForChildUnitsEntry>()->IsExpanded());

  auto* navy = dynamic_cast<CNavy*>(fleet);
  ASSERT_NE(navy, nullptr);
  for (int32_t k = 0; k < 9; ++k)
    navy->LoadUnit(NewDivision(CString(("Cargo " + std::to_string(k)).c_str()), nullptr));
  ASSERT_EQ(navy->GetTransportedUnits().GetSize(), 9);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(fleet));
  auto* loaded = Panel().FindEntry<CWindowForLoadedUnitsEntry>();
  ASSERT_NE(loaded, nullptr);
  Click(loaded->GetWindow(), "toggle_loaded");
  ASSERT_EQ(loaded->GetRowCount(), 9);
  EXPECT_EQ(PackedY(loaded->GetSize()),
            loaded->GetWindow()->GetWindowSize().y + 6 * PackedY(loaded->GetRow(0)->GetSize()));
  // "select_land" selects the fleet's cargo.
  Click(loaded->GetWindow(), "select_land");
  EXPECT_EQ(Selected().size(), 9u);
}

// A click on a child row's "select" selects that unit alone; with Ctrl, as the map does, a land unit's whole branch;
// a fleet alone in any case. The parent block's "unit" selects the parent.
TEST_F(UnitPanelTest, AChildRowSelectsItsUnitAndWithCtrlTheWholeBranchOfALandUnit)
{
  Launch();
  CUnit* theatre = UnitNamed("Eastgater 1 Theatre");
  CUnit* army = UnitNamed("Eastgater 1 Army");
  CUnit* fleet = UnitNamed("Eastgater 1 Fleet");
  ASSERT_TRUE(theatre != nullptr && army != nullptr && fleet != nullptr);
  fleet->SetParent(theatre);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(theatre));
  auto* children = Panel().FindEntry<CWindowForChildUnitsEntry>();
  ASSERT_NE(children, nullptr);
  if (!children->IsExpanded())
    Click(children->GetWindow(), "toggle_children");
  ASSERT_EQ(children->GetRowCount(), 2);
  ASSERT_EQ(children->GetRow(0)->GetUnit(), army);
  ASSERT_EQ(children->GetRow(1)->GetUnit(), fleet);

  CMapCamera& camera = *m_Screen->GetMapCamera();
  camera.CenterOn(CPoint<float>(0.0f, 0.0f));
  Click(children->GetRow(0)->GetWindow(), "select");
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{army});
  // The camera went to the army's province.
  const CPoint<float> centred = camera.GetPosition();
  m_Screen->CenterOnProvinceIndex(army->GetLocation()->GetId());
  EXPECT_EQ(centred.x, camera.GetPosition().x);
  EXPECT_EQ(centred.y, camera.GetPosition().y);
  camera.CenterOn(CPoint<float>(0.0f, 0.0f));
  EXPECT_NE(centred.x, camera.GetPosition().x);
  Frame();
  ASSERT_EQ(Panel().GetUnit(), army);
  Click(Panel().FindEntry<CParentUnitEntry>()->GetWindow(), "unit");
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{theatre});
  Frame();

  Keyboard().ctrl = true;
  children = Panel().FindEntry<CWindowForChildUnitsEntry>();
  Click(children->GetRow(0)->GetWindow(), "select");
  std::vector<const CSelectable*> branch{army};
  for (CUnit* division : army->GetChildren())
    branch.push_back(division);
  EXPECT_EQ(Selected(), branch);
  Click(children->GetRow(1)->GetWindow(), "select");
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{fleet});
  Keyboard().ctrl = false;
}

// The unit view's figures and rules: the low-equipment warning below 15 %, the leader button at sea, for a lent
// unit and in port, the reserve's order text, the name box's bar on '"', the rename posted when the panel goes, the
// compact layout of a second selection at the full one's place.
TEST_F(UnitPanelTest, TheUnitViewWarnsOfLowEquipmentJudgesTheLeaderButtonAndTurnsCompactForTwo)
{
  Launch();
  CUnit* rifles = UnitNamed("Eastgater 1 Rifles");
  CUnit* fleet = UnitNamed("Eastgater 1 Fleet");
  ASSERT_TRUE(rifles != nullptr && fleet != nullptr);
  ASSERT_LT(rifles->GetSoftness(), CFixedPoint::One());

  struct SEquipment
  {
    int32_t permille;
    bool warned;
  };
  for (const SEquipment& equipment : {SEquipment{140, true}, SEquipment{150, false}, SEquipment{1000, false}})
  {
    for (const auto& brigade : rifles->GetSubUnits())
      brigade->SetEquipmentStrength(
          CFixedPoint::FromRaw(brigade->GetMaxEquipmentStrength().GetRaw() * equipment.permille / 1000));
    ASSERT_NO_FATAL_FAILURE(SelectAlone(rifles));
    Frame();
    EXPECT_EQ(IsShownElement(ViewWindow(), "unit_low_equip_strength"), equipment.warned) << equipment.permille;
  }

  // A fleet whose ships are all at full strength is all fit; a hurt ship is named.
  for (const auto& ship : fleet->GetSubUnits())
    ship->SetManpowerStrength(ship->GetMaxManpowerStrength());
  EXPECT_EQ(CUnitView::StrengthToolTip(*fleet).GetString(), "UW_ALL_FIT");
  const auto& hurt = fleet->GetSubUnits().front();
  hurt->SetManpowerStrength(CFixedPoint::FromRaw(hurt->GetMaxManpowerStrength().GetRaw() / 2));
  const std::string tip = CUnitView::StrengthToolTip(*fleet).GetString();
  EXPECT_EQ(tip.rfind("UW_FOLLOWING_HURT\xA3", 0), 0u) << tip;
  EXPECT_NE(tip.find(hurt->GetName().GetString() + " \xA7H"), std::string::npos) << tip;

  // In port (province 6, land) the fleet's leader button is enabled; at sea (its own location, 13) it is not.
  ASSERT_NO_FATAL_FAILURE(SelectAlone(fleet));
  const CUnitView& view = *Panel().GetUnitView();
  EXPECT_FALSE(fleet->GetLocation()->GetTemplate()->IsLand());
  EXPECT_FALSE(view.IsLeaderButtonEnabled(*fleet));
  EXPECT_TRUE(ViewWindow()->GetButton("leader_button")->IsDisabledState());
  fleet->MoveTo(State().GetProvince(EASTGATE));
  EXPECT_TRUE(view.IsLeaderButtonEnabled(*fleet));
  Frame();
  EXPECT_FALSE(ViewWindow()->GetButton("leader_button")->IsDisabledState());
  fleet->Lend(Tag("LKL"), State().GetCurrentDate());
  EXPECT_FALSE(view.IsLeaderButtonEnabled(*fleet));

  ASSERT_NO_FATAL_FAILURE(SelectAlone(rifles));
  rifles->SetStrategicReserve(true);
  Frame();
  EXPECT_EQ(Text(ViewWindow(), "order_label"), "\xA7RMOTHBALLED\xA7W");
  rifles->SetStrategicReserve(false);

  // The name box takes no '"' typed on the keyboard; the name typed is posted as a command when the panel goes.
  CEditBox* name = ViewWindow()->GetEditBox("unitname");
  ASSERT_NE(name, nullptr);
  name->Clear("Old Guard");
  g_Gui->SetFocus(name);
  for (const char typed : {'"', 's'})
    m_Application->HandleWindowMessage(m_Application->GetWindow(), WM_CHAR, static_cast<WPARAM>(typed), 0);
  Frame();
  EXPECT_EQ(name->GetText(), CString("Old Guards"));
  g_Gui->SetFocus(nullptr);
  m_Screen->Deselect(nullptr);
  Frame();
  Frame();
  EXPECT_EQ(rifles->GetName(), "Old Guards");

  // A second selected unit turns the controller's view compact where the full one stood.
  ASSERT_NO_FATAL_FAILURE(SelectAlone(rifles));
  CUnitView column(*rifles, *m_Screen, false);
  column.Show();
  ASSERT_TRUE(column.IsSingleLayout());
  column.GetWindow()->SetPosition(PackPosition(40, 300));
  m_Screen->Select(fleet);
  column.Refresh();
  EXPECT_FALSE(column.IsSingleLayout());
  EXPECT_EQ(column.GetShownCount(), 2);
  EXPECT_EQ(column.GetWindow()->GetPosition(), PackPosition(40, 300));
  EXPECT_EQ(Text(column.GetWindow(), "unitname"), "Old Guards");
  column.DestroyWindow();
}

// The leader selection: a promotion changes the row's rank at the next refresh and judges its assign button again;
// a demotion of rank 1 is posted and refused; an assignment hides the panel at once and gives the unit the leader
// once executed; a leader gone is dropped from the rows.
TEST_F(UnitPanelTest, TheUnitViewShowsWhatItsLocationsAttritionTakesFromItsFirstBrigade)
{
  Launch();
  CUnit* rifles = UnitNamed("Eastgater 1 Rifles");
  ASSERT_NE(rifles, nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(rifles));
  EXPECT_EQ(Text(ViewWindow(), "attrition"), "0%") << "in its own land";

  // Under an owner that is no friend, with a high attrition of its own there.
  CProvince& location = *rifles->GetLocation();
  location.SetOwner(Tag("DUN"));
  location.GetProvinceModifier().AddValue({CFixedPoint(12), CModifierDefinition::Get(MODIFIER_ATTRITION)});
  const CFixedPoint attrition = GetAttrition(location, *rifles->GetSubUnits().front());
  ASSERT_GT(attrition, CFixedPoint(12));
  Frame();
  EXPECT_EQ(Text(ViewWindow(), "attrition"), unitpanel::Decimals(attrition, 0).GetString() + "%");
}

TEST_F(UnitPanelTest, TheLeaderSelectionAssignsPromotesAndDemotesByCommandAndDropsAGoneLeader)
{
  Launch();
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  army->SetLeader(nullptr);
  // A leader of rank 1 of the test's own, who leaves the game while the panel is open.
  auto mortal = std::make_unique<CLeader>();
  mortal->AssignLeaderId();
  mortal->SetCountryTag(Tag("EGT"));
  mortal->SetType(CLeader::TYPE_LAND);
  mortal->SetRank(1);
  mortal->SetName(CString("Mr Mortal"));
  Eastgate().AddLeader(mortal.get(), false);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  Click(ViewWindow(), "leader_button");
  CLeaderAssignmentPanel* leaders = Panel().GetUnitView()->GetLeaderPanel();
  ASSERT_NE(leaders, nullptr);
  ASSERT_TRUE(leaders->IsVisible());

  CLeader* general = nullptr;
  for (CLeader* leader : Eastgate().GetActiveLeaders())
    if (leader->GetName() == "Eastgater General")
      general = leader;
  ASSERT_NE(general, nullptr);
  ASSERT_EQ(general->GetRank(), 2);
  CLeaderAssignmentEntry* row = leaders->FindRow(*general);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Frame(row->GetWindow(), "leader_rank"), 2);
  EXPECT_TRUE(row->GetWindow()->GetButton("leader_button")->IsDisabledState());

  Click(row->GetWindow(), "promote");
  EXPECT_EQ(general->GetRank(), 2) << "the button changed the leader before the command ran";
  Frame();
  ASSERT_EQ(general->GetRank(), 3);
  Frame();
  row = leaders->FindRow(*general);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Frame(row->GetWindow(), "leader_rank"), 3);
  EXPECT_FALSE(row->GetWindow()->GetButton("leader_button")->IsDisabledState());

  // A demotion below rank 1 is posted and refused.
  CLeaderAssignmentEntry* lowest = leaders->FindRow(*mortal);
  ASSERT_NE(lowest, nullptr);
  Click(lowest->GetWindow(), "demote");
  Frame();
  EXPECT_EQ(mortal->GetRank(), 1);
  const int32_t rows = leaders->GetRowCount();
  Eastgate().RemoveLeader(mortal.get());
  mortal.reset();
  Frame();
  EXPECT_EQ(leaders->GetRowCount(), rows - 1);

  Click(leaders->FindRow(*general)->GetWindow(), "leader_button");
  EXPECT_FALSE(leaders->IsVisible());
  EXPECT_FALSE(army->HasLeader());
  Frame();
  EXPECT_EQ(army->GetLeader(), general);
  EXPECT_EQ(Panel().GetUnitView()->GetLeaderPanel(), nullptr);
}

// Two selected units show the multi-unit panel's compact views in the selection's order and hide the single-unit
// panel; a view's "only_unit_from_selection_button" keeps its unit alone, which the single-unit panel then shows, and
// its "remove_unit_from_selection_button" takes it out.
TEST_F(UnitPanelTest, TwoSelectedUnitsShowTheirCompactViewsWhoseButtonsNarrowTheSelection)
{
  Launch();
  CUnit* rifles = UnitNamed("Eastgater 1 Rifles");
  CUnit* fleet = UnitNamed("Eastgater 1 Fleet");
  ASSERT_TRUE(rifles != nullptr && fleet != nullptr);
  ASSERT_NE(m_Screen->GetMultiUnitPanel(), nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(rifles));
  m_Screen->Select(fleet);
  Frame();
  CMultiUnitPanel& multi = *m_Screen->GetMultiUnitPanel();
  EXPECT_FALSE(Panel().IsVisible());
  ASSERT_TRUE(multi.IsVisible());
  ASSERT_EQ(multi.GetViewCount(), 2);
  EXPECT_EQ(multi.GetView(0)->GetUnit(), rifles);
  EXPECT_EQ(multi.GetView(1)->GetUnit(), fleet);
  EXPECT_FALSE(multi.GetView(0)->IsSingleLayout());
  EXPECT_EQ(Text(multi.GetView(1)->GetWindow(), "unitname"), "Eastgater 1 Fleet");

  Click(multi.GetView(1)->GetWindow(), "only_unit_from_selection_button");
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{fleet});
  Frame();
  EXPECT_FALSE(multi.IsVisible());
  ASSERT_TRUE(Panel().IsVisible());
  EXPECT_EQ(Panel().GetUnit(), fleet);

  m_Screen->Select(rifles);
  Frame();
  ASSERT_EQ(multi.GetViewCount(), 2);
  Click(multi.GetView(0)->GetWindow(), "remove_unit_from_selection_button");
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{rifles});
  Frame();
  EXPECT_FALSE(multi.IsVisible());
  EXPECT_EQ(Panel().GetUnit(), rifles);
}

// The multi-unit panel's own controls act on the whole selection: the title counts it, merging is offered for three
// free divisions of one province and leaves one, reorganising only for two, and a flag box sets every unit to the
// opposite of the first unit's flag, with a command only for units that had the first's value.
TEST_F(UnitPanelTest, TheMultiUnitControlsMergeReorganiseAndSetAFlagOnTheWholeSelection)
{
  Launch();
  CUnit* first = NewDivision("First", nullptr);
  CUnit* second = NewDivision("Second", nullptr);
  CUnit* third = NewDivision("Third", nullptr);
  first->GetStandingFlags().SetPrioritized(true);
  m_Screen->Deselect(nullptr);
  for (CUnit* unit : {first, second, third})
    m_Screen->Select(unit);
  Frame();
  CMultiUnitPanel& multi = *m_Screen->GetMultiUnitPanel();
  CFixedWindow* window = multi.GetWindow();
  ASSERT_TRUE(multi.IsVisible());
  EXPECT_EQ(Text(window, "desc"), "\xA7" "F3 ARMIES");
  EXPECT_FALSE(window->GetButton("mergebutton")->IsDisabledState());
  EXPECT_TRUE(window->GetButton("reorganizebutton")->IsDisabledState());
  EXPECT_TRUE(window->GetButton("load_multiunit_plane")->IsDisabledState());
  SToolTipText tip;
  m_Screen->GetElementTooltip(tip, window->GetButton("reorganizebutton"));
  EXPECT_EQ(tip.title.GetString(), "NO_REORGANISE_UNITS");
  auto* priority = dynamic_cast<CCheckBox*>(window->GetCheckBox("multiunit_priority_button"));
  ASSERT_NE(priority, nullptr);
  EXPECT_TRUE(priority->IsChecked()) << "the box follows the first unit";

  priority->Uncheck();
  Frame();
  for (const CUnit* unit : {first, second, third})
    EXPECT_FALSE(unit->GetStandingFlags().IsPrioritized()) << unit->GetName().GetString();
  EXPECT_FALSE(priority->IsChecked());
  Frame();
  EXPECT_FALSE(first->GetStandingFlags().IsPrioritized()) << "a refresh posted a toggle";

  Click(window, "mergebutton");
  Frame();
  const CID firstId = first->GetId();
  EXPECT_EQ(first->GetSubUnits().size(), 3u);
  EXPECT_FALSE(Eastgate().GetUnits().Contains(second));
  EXPECT_FALSE(Eastgate().GetUnits().Contains(third));

  CUnit* other = NewDivision("Other", nullptr);
  m_Screen->Deselect(nullptr);
  m_Screen->Select(dynamic_cast<CUnit*>(IdRegistry::Find(firstId)));
  m_Screen->Select(other);
  Frame();
  ASSERT_TRUE(multi.IsVisible());
  EXPECT_FALSE(window->GetButton("reorganizebutton")->IsDisabledState());
  Click(window, "reorganizebutton");
  Frame();
  EXPECT_TRUE(Reorg().IsVisible());
  EXPECT_EQ(Reorg().GetSecond(), other);

  CUnit* fleet = UnitNamed("Eastgater 1 Fleet");
  ASSERT_NE(fleet, nullptr);
  m_Screen->Deselect(nullptr);
  m_Screen->Select(fleet);
  m_Screen->Select(other);
  Frame();
  EXPECT_EQ(Text(window, "desc"), "\xA7" "F2 NAVIES");
  EXPECT_TRUE(window->GetButton("load_multiunit_boat")->IsDisabledState());
  Click(window, "close_multiunit");
  EXPECT_EQ(m_Screen->GetSelectionCount(), 0);
}

// The objectives pane: a division cannot be automated and says so, shows no objectives, and its "movetopool" asks
// before the division goes to the pool; an army not automated may be, the headquarters switch waiting for it; a
// fleet away from its base cannot be mothballed.
TEST_F(UnitPanelTest, TheObjectivesPaneAutomatesArmiesAndAsksBeforeADivisionGoesToThePool)
{
  Launch();
  CUnit* division = NewDivision("Pooled", nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(division));
  CObjectivesPane* pane = Panel().FindEntry<CObjectivesPane>();
  ASSERT_NE(pane, nullptr);
  CFixedWindow* window = pane->GetWindow();
  auto* automate = dynamic_cast<CCheckBox*>(window->GetCheckBox("automate_checkbox"));
  auto* reorganise = dynamic_cast<CCheckBox*>(window->GetCheckBox("reorg_hq_checkbox"));
  ASSERT_TRUE(automate != nullptr && reorganise != nullptr);
  EXPECT_TRUE(automate->IsDisabled());
  EXPECT_EQ(Text(window, "objectives"), "\xA7HNO_OBJECTIVES");
  SToolTipText tip;
  m_Screen->GetElementTooltip(tip, automate);
  EXPECT_EQ(tip.title.GetString(), "CANT_AUTO_DIVISIONS");
  ASSERT_TRUE(IsShownElement(window, "movetopool"));
  const size_t updateables = m_Screen->GetUpdateables().size();
  Click(window, "movetopool");
  ASSERT_EQ(m_Screen->GetUpdateables().size(), updateables + 1);
  auto* question = dynamic_cast<CConfirmDemobilize*>(m_Screen->GetUpdateables().back().get());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->GetTitle().GetString(), "CONFIRM_POOL_TITLE");
  question->OnAgree();
  Frame();
  EXPECT_TRUE(division->IsPooled());

  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  ASSERT_EQ(army->FindTopAIUnit(), nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  pane = Panel().FindEntry<CObjectivesPane>();
  ASSERT_NE(pane, nullptr);
  window = pane->GetWindow();
  automate = dynamic_cast<CCheckBox*>(window->GetCheckBox("automate_checkbox"));
  reorganise = dynamic_cast<CCheckBox*>(window->GetCheckBox("reorg_hq_checkbox"));
  EXPECT_FALSE(automate->IsDisabled());
  EXPECT_TRUE(reorganise->IsDisabled());
  EXPECT_FALSE(IsShownElement(window, "movetopool")) << "an army never goes to the pool whole";
  m_Screen->GetElementTooltip(tip, automate);
  EXPECT_EQ(tip.title.GetString(), "AUTONOMOUS_DIVISION");

  CUnit* fleet = UnitNamed("Eastgater 1 Fleet");
  ASSERT_NE(fleet, nullptr);
  CProvince* sea = nullptr;
  for (int32_t id = 1; id < State().GetProvinceCount() && sea == nullptr; ++id)
    if (CProvince* province = State().GetProvince(id); province != nullptr && !province->GetTemplate()->IsLand())
      sea = province;
  ASSERT_NE(sea, nullptr);
  fleet->SetLocation(sea);
  ASSERT_FALSE(fleet->IsAtBase());
  ASSERT_NO_FATAL_FAILURE(SelectAlone(fleet));
  pane = Panel().FindEntry<CObjectivesPane>();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->GetWindow()->GetButton("movetopool")->IsDisabledState());
  m_Screen->GetElementTooltip(tip, pane->GetWindow()->GetButton("movetopool"));
  EXPECT_EQ(tip.title.GetString(), "MOTHBALLING");
}

// Entering the objective mode draws the automated army's land objectives that it can reach from a province of the
// player's: one arrow spans the group and a branch reaches a member off it; a lone objective draws nothing. Leaving
// the mode takes the arrows away.
TEST_F(UnitPanelTest, TheObjectiveModeDrawsTheGroupsOfReachableObjectivesAsArrows)
{
  Launch();
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  Panel().FindEntry<CObjectivesPane>()->OnToggleAutomation();
  Frame();
  std::vector<int32_t> land;
  for (const int32_t id : Eastgate().GetOwnedProvinces())
    if (State().GetProvince(id)->GetTemplate()->IsLand())
      land.push_back(id);
  ASSERT_GE(land.size(), 3u);
  const auto arrowsFor = [&](const std::vector<int32_t>& objectives)
  {
    std::vector<CObjective> plan;
    for (const int32_t id : objectives)
      plan.emplace_back(id, 200, false, 0);
    army->GetPlan().SetObjectives(plan);
    CObjectivesPane* pane = Panel().FindEntry<CObjectivesPane>();
    pane->ToggleObjectiveMode();
    const size_t arrows = pane->GetObjectiveArrows().size();
    pane->ToggleObjectiveMode();
    EXPECT_TRUE(pane->GetObjectiveArrows().empty()) << "left, the mode keeps no arrow";
    return arrows;
  };
  EXPECT_EQ(arrowsFor({land[0]}), 0u) << "a group of one has nothing to span";
  EXPECT_EQ(arrowsFor({land[0], land[1]}), 1u);
  const size_t three = arrowsFor({land[0], land[1], land[2]});
  EXPECT_GE(three, 1u);
  EXPECT_LE(three, 2u) << "the main arrow, and a branch only for a member off its path";
}

// The disband question disbands its unit; once the unit is gone the question is invalid and agreeing changes nothing.
TEST_F(UnitPanelTest, TheDisbandQuestionPostsItsCommandWhenAgreedAndIsInvalidOnceItsUnitIsGone)
{
  Launch();
  CUnit* rifles = UnitNamed("Eastgater 1 Rifles");
  ASSERT_NE(rifles, nullptr);
  CConfirmDisband disband(m_Screen, *rifles);
  EXPECT_EQ(disband.GetTitle().GetString(), "CONFIRM_DISBAND_TITLE");
  EXPECT_TRUE(disband.IsValid());
  const CID id = rifles->GetId();
  disband.OnAgree();
  EXPECT_FALSE(disband.IsOpen());
  EXPECT_NE(IdRegistry::Find(id), nullptr) << "the question disbanded before the command ran";
  Frame();
  EXPECT_EQ(IdRegistry::Find(id), nullptr);

  CUnit* air = UnitNamed("Eastgater 1 Air Group");
  ASSERT_NE(air, nullptr);
  const auto units = Eastgate().GetUnits().GetSize();
  CConfirmDisband late(m_Screen, *air);
  State().DeleteUnit(air, false, 0);
  EXPECT_FALSE(late.IsValid());
  late.OnAgree();
  Frame();
  EXPECT_EQ(Eastgate().GetUnits().GetSize(), units - 1);
}

// Demobilising a division of an army pools it off the army (the pool move runs before the detach); a fleet gets the
// reserve question and goes to the strategic reserve.
TEST_F(UnitPanelTest, TheDemobiliseQuestionPoolsALandDivisionOffItsArmyAndSendsAFleetToTheReserve)
{
  Launch();
  CUnit* division = UnitNamed("Eastgater 1 Guards");
  ASSERT_NE(division, nullptr);
  CUnit* army = division->GetParent();
  ASSERT_NE(army, nullptr);
  CConfirmDemobilize pool(m_Screen, *division);
  EXPECT_EQ(pool.GetTitle().GetString(), "CONFIRM_POOL_TITLE");
  pool.OnAgree();
  EXPECT_FALSE(pool.IsOpen());
  EXPECT_EQ(division->GetParent(), army) << "the question changed the unit before the commands ran";
  Frame();
  EXPECT_TRUE(division->IsPooled());
  EXPECT_EQ(division->GetParent(), nullptr);
  EXPECT_FALSE(army->GetChildren().Contains(division));
  EXPECT_FALSE(Eastgate().GetUnits().Contains(division));

  CUnit* fleet = UnitNamed("Eastgater 1 Fleet");
  ASSERT_NE(fleet, nullptr);
  ASSERT_FALSE(fleet->IsInStrategicReserve());
  CConfirmDemobilize reserve(m_Screen, *fleet);
  EXPECT_EQ(reserve.GetTitle().GetString(), "CONFIRM_RESERVE_TITLE");
  reserve.OnAgree();
  Frame();
  EXPECT_TRUE(fleet->IsInStrategicReserve());
  EXPECT_FALSE(fleet->IsPooled());
}

// The reorganisation panel opens for exactly two selected units; its rows move sub-units to the other side, and
// closing disbands the unit left without any, and nothing while both hold some.
TEST_F(UnitPanelTest, TheReorganisationPanelMovesSubUnitsAcrossAndClosingDisbandsOnlyAnEmptiedUnit)
{
  Launch();
  CUnit* left = NewDivision("Left", nullptr);
  AddBrigade(left);
  CUnit* right = NewDivision("Right", nullptr);
  CUnit* third = NewDivision("Third", nullptr);
  m_Screen->Deselect(nullptr);
  for (CUnit* unit : {left, right, third})
    m_Screen->Select(unit);
  m_Screen->RefreshReorgPanel();
  EXPECT_FALSE(Reorg().IsVisible()) << "three selected units opened the panel";

  ASSERT_NO_FATAL_FAILURE(OpenReorg(left, right));
  ASSERT_TRUE(Reorg().IsVisible());
  ASSERT_EQ(Reorg().GetLeftList()->GetItemCount(), 2);
  ASSERT_EQ(Reorg().GetRightList()->GetItemCount(), 1);
  EXPECT_EQ(Text(Reorg().GetWindow(), "unitname_1"), "Left");
  EXPECT_EQ(Text(Reorg().GetWindow(), "unitname_2"), "Right");
  const auto* row = dynamic_cast<CReorgEntry*>(Reorg().GetLeftList()->GetItem(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Text(row->GetWindow(), "subunit_name"), "\xA7" "F" + std::string(left->GetSubUnits()[0]->GetName().GetString()));
  EXPECT_EQ(Text(row->GetWindow(), "subunit_level"), "I");

  // Both still hold sub-units: closing disbands neither.
  const auto units = Eastgate().GetUnits().GetSize();
  Click(Reorg().GetWindow(), "closebutton");
  EXPECT_FALSE(Reorg().IsVisible());
  Frame();
  EXPECT_EQ(Eastgate().GetUnits().GetSize(), units);

  ASSERT_NO_FATAL_FAILURE(OpenReorg(left, right));
  ASSERT_EQ(Reorg().GetLeftList()->GetItemCount(), 2);
  for (int32_t index = 0; index < 2; ++index)
    Click(Reorg().GetLeftList()->GetItem(index)->GetWindow(), "transferbutton");
  Frame();
  EXPECT_TRUE(left->GetSubUnits().empty());
  EXPECT_EQ(right->GetSubUnits().size(), 3u);
  EXPECT_TRUE(Reorg().IsVisible()) << "an emptied unit closed the panel before the player did";
  EXPECT_EQ(Reorg().GetLeftList()->GetItemCount(), 0);
  EXPECT_EQ(Reorg().GetRightList()->GetItemCount(), 3);
  const CID leftId = left->GetId();
  const CID rightId = right->GetId();
  Click(Reorg().GetWindow(), "closebutton");
  Frame();
  EXPECT_EQ(IdRegistry::Find(leftId), nullptr);
  EXPECT_NE(IdRegistry::Find(rightId), nullptr);
}

// A unit of the open panel destroyed between two frames: its rows and the rows moving to it do nothing, the panel
// closes at the next frame, and closing posts nothing for the unit that is gone.
TEST_F(UnitPanelTest, AUnitOfTheOpenReorganisationPanelDestroyedBetweenFramesLeavesItsRowsInert)
{
  Launch();
  CUnit* left = NewDivision("Left", nullptr);
  CUnit* right = NewDivision("Right", nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenReorg(left, right));
  ASSERT_TRUE(Reorg().IsVisible());
  CFixedWindow* toGone = Reorg().GetLeftList()->GetItem(0)->GetWindow();
  CFixedWindow* ofGone = Reorg().GetRightList()->GetItem(0)->GetWindow();
  State().DeleteUnit(right, false, 0);
  Click(toGone, "transferbutton");
  Click(ofGone, "transferbutton");
  EXPECT_EQ(Reorg().GetFirst(), left);
  EXPECT_EQ(Reorg().GetSecond(), nullptr);
  Frame();
  EXPECT_FALSE(Reorg().IsVisible());
  EXPECT_EQ(left->GetSubUnits().size(), 1u);
  EXPECT_TRUE(Eastgate().GetUnits().Contains(left));
  Reorg().Close();
  Frame();
  EXPECT_TRUE(Eastgate().GetUnits().Contains(left));
}

// The support pane's rules, each on a unit made for it and shown alone: attaching and detaching, a higher
// headquarters by the parent's kind and the manpower, splitting by the sub-units and the leader, unloading by sea.
TEST_F(UnitPanelTest, TheSupportPaneEnablesItsControlsByTheUnitsStateAndItsTooltipsFollow)
{
  Launch();
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  CUnit* theatre = army->GetParent();
  ASSERT_NE(theatre, nullptr);
  const CFixedPoint cost = GetSubUnitDataBase()->GetNamedSubUnit(NAMED_HQ_BRIGADE)->GetBuildCostManpower();
  Eastgate().SetManpower(cost);

  CUnit* lone = NewDivision("Lone", theatre);
  CUnit* paired = NewDivision("Paired", theatre);
  AddBrigade(paired);
  CUnit* split = NewDivision("Split", theatre);
  AddBrigade(split);
  AddBrigade(split);
  CLeader* leader = FreeLeader();
  ASSERT_NE(leader, nullptr);
  split->SetLeader(leader);
  const struct
  {
    const char* what;
    CUnit* unit;
    const char* button;
    const char* state;
  } cases[] = {
      {"an army under a theatre", army, "create_higher", "disabled"},
      {"a division under a theatre, manpower exactly the cost", lone, "create_higher", "shown"},
      {"a unit under another", lone, "attach_button", "hidden"},
      {"a unit under another", lone, "detach_button", "shown"},
      {"a theatre", theatre, "create_higher", "hidden"},
      {"a theatre", theatre, "edit_theatre", "shown"},
      {"one sub-unit, no leader", lone, "newunitbutton", "disabled"},
      {"two sub-units, no leader", paired, "newunitbutton", "shown"},
      {"three sub-units and a leader", split, "newunitbutton", "shown"},
      {"a land unit in a port without a fleet", lone, "load_button", "disabled"},
      {"a land unit not carried", lone, "unload_button", "hidden"},
      {"any unit", lone, "edit_autonomousdiv_priorities", "hidden"},
  };
  for (const auto& c : cases)
  {
    ASSERT_NO_FATAL_FAILURE(SelectAlone(c.unit));
    EXPECT_EQ(ButtonState(c.button), c.state) << c.what << ": " << c.button;
  }
  split->SetLeader(nullptr);
  paired->SetLeader(leader);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(paired));
  EXPECT_EQ(ButtonState("newunitbutton"), "disabled") << "two sub-units and a leader";
  ASSERT_NO_FATAL_FAILURE(SelectAlone(lone));
  Eastgate().SetManpower(cost - CFixedPoint::FromRaw(1));
  Frame();
  EXPECT_EQ(ButtonState("create_higher"), "disabled") << "manpower below the cost";
  SToolTipText tip;
  m_Screen->GetElementTooltip(tip, PaneButton("create_higher"));
  EXPECT_EQ(tip.title.GetString(), "UW_CREATE_ARMY");
  EXPECT_EQ(tip.text.GetString(), "UW_CREATE_ABOVE_DRO");
  m_Screen->GetElementTooltip(tip, PaneButton("disbandbutton"));
  EXPECT_EQ(tip.text.GetString(), "DISBAND_UNIT_DRO");

  // An air group of carrier wings only may neither be attached nor detached.
  CUnit* wings = CreateUnit(CUnit::KIND_AIR, Tag("EGT")).release();
  wings->RegisterId(NewUnitId());
  std::unique_ptr<CSubUnit> wing = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("cag_fighter"));
  wing->RegisterId(NewUnitId());
  wings->AddSubUnit(std::move(wing));
  wings->SetLocation(State().GetProvince(EASTGATE));
  Eastgate().AddUnit(wings);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(wings));
  EXPECT_EQ(ButtonState("attach_button"), "disabled");
  m_Screen->GetElementTooltip(tip, PaneButton("attach_button"));
  EXPECT_EQ(tip.title.GetString(), "UW_NOT_POSSIBLE_TO_ATTACH");
  wings->SetParent(theatre);
  Frame();
  EXPECT_EQ(ButtonState("detach_button"), "disabled");
  EXPECT_EQ(ButtonState("load_button"), "disabled") << "an air unit never loads";

  // A division aboard a fleet at sea cannot unload there; in a land province it can.
  CUnit* fleet = UnitNamed("Eastgater 1 Fleet");
  ASSERT_NE(fleet, nullptr);
  CUnit* aboard = NewDivision("Aboard", nullptr);
  dynamic_cast<CNavy*>(fleet)->LoadUnit(aboard);
  ASSERT_EQ(aboard->GetTransportingUnit(), fleet);
  CProvince* sea = nullptr;
  for (int32_t id = 1; id < State().GetProvinceCount() && sea == nullptr; ++id)
    if (CProvince* province = State().GetProvince(id); province != nullptr && !province->GetTemplate()->IsLand())
      sea = province;
  ASSERT_NE(sea, nullptr);
  CProvince* port = aboard->GetLocation();
  aboard->SetLocation(sea);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(aboard));
  EXPECT_EQ(ButtonState("unload_button"), "disabled");
  EXPECT_EQ(ButtonState("load_button"), "hidden");
  EXPECT_EQ(ButtonState("disbandbutton"), "disabled") << "a carried unit";
  m_Screen->GetElementTooltip(tip, PaneButton("unload_button"));
  EXPECT_EQ(tip.title.GetString(), "UW_UNLOAD_NOT_VALID");
  aboard->SetLocation(port);
  Frame();
  EXPECT_EQ(ButtonState("unload_button"), "shown");
  m_Screen->GetElementTooltip(tip, PaneButton("unload_button"));
  EXPECT_EQ(tip.title.GetString(), "UW_UNLOAD_VALID");
}

// Splitting: two clicks on "newunitbutton" before the unit exists make one unit; once made it hangs under the
// divided unit's parent, joins the selection, and the reorganisation panel opens for the two. With two selected the
// button is disabled.
TEST_F(UnitPanelTest, TwoClicksOnNewUnitMakeOneUnitWhichJoinsTheParentAndOpensTheReorganisation)
{
  Launch();
  CUnit* theatre = UnitNamed("Eastgater 1 Theatre");
  ASSERT_NE(theatre, nullptr);
  CUnit* divided = NewDivision("Divided", theatre);
  AddBrigade(divided);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(divided));
  ASSERT_EQ(ButtonState("newunitbutton"), "shown");
  const auto units = Eastgate().GetUnits().GetSize();
  SClickAccess::Click(PaneButton("newunitbutton"));
  const CID pending = Pane()->GetPendingUnit();
  ASSERT_FALSE(pending.IsNull());
  SClickAccess::Click(PaneButton("newunitbutton"));
  EXPECT_EQ(Pane()->GetPendingUnit(), pending);
  Frame();
  Frame();
  EXPECT_EQ(Eastgate().GetUnits().GetSize(), units + 1);
  auto* made = dynamic_cast<CUnit*>(IdRegistry::Find(pending));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->GetSubUnits().empty());
  EXPECT_EQ(made->GetParent(), theatre);
  EXPECT_EQ(Selected(), (std::vector<const CSelectable*>{divided, made}));
  EXPECT_TRUE(Reorg().IsVisible());
  EXPECT_EQ(Reorg().GetFirst(), divided);
  EXPECT_EQ(Reorg().GetSecond(), made);
  // Closing at once disbands the empty new unit.
  Click(Reorg().GetWindow(), "closebutton");
  Frame();
  EXPECT_EQ(IdRegistry::Find(pending), nullptr);

  ASSERT_NO_FATAL_FAILURE(SelectAlone(divided));
  m_Screen->Select(theatre);
  Pane()->Refresh();
  EXPECT_EQ(ButtonState("newunitbutton"), "disabled");
}

// The pane's toggles, detach and disband post commands; the check boxes show the flag the command set at the next
// refresh, and a refresh itself posts nothing. A toggle of a unit that is gone is refused. The flags and the pool
// entry of a demobilised unit round-trip through a save.
TEST_F(UnitPanelTest, ThePanesTogglesAndDetachGoByCommandAndTheirResultsRoundTripThroughASave)
{
  Launch();
  CUnit* division = UnitNamed("Eastgater 1 Guards");
  ASSERT_NE(division, nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(division));
  CCheckBox* prio = dynamic_cast<CCheckBox*>(Pane()->GetWindow()->GetCheckBox("prio_checkbox"));
  ASSERT_NE(prio, nullptr);
  const bool before = division->GetStandingFlags().IsPrioritized();
  EXPECT_EQ(prio->IsChecked(), before);
  if (before)
    prio->Uncheck();
  else
    prio->Check();
  Frame();
  EXPECT_EQ(division->GetStandingFlags().IsPrioritized(), !before);
  EXPECT_EQ(prio->IsChecked(), !before);
  Frame();
  EXPECT_EQ(division->GetStandingFlags().IsPrioritized(), !before) << "a refresh posted a toggle";

  // The disband button asks first; declining posts nothing.
  const size_t updateables = m_Screen->GetUpdateables().size();
  SClickAccess::Click(PaneButton("disbandbutton"));
  ASSERT_EQ(m_Screen->GetUpdateables().size(), updateables + 1);
  auto* question = dynamic_cast<CConfirmDisband*>(m_Screen->GetUpdateables().back().get());
  ASSERT_NE(question, nullptr);
  question->OnDecline();
  Frame();
  EXPECT_TRUE(Eastgate().GetUnits().Contains(division));

  CUnit* army = division->GetParent();
  ASSERT_NE(army, nullptr);
  SClickAccess::Click(PaneButton("detach_button"));
  Frame();
  EXPECT_EQ(division->GetParent(), nullptr);
  EXPECT_FALSE(army->GetChildren().Contains(division));

  CUnit* rifles = UnitNamed("Eastgater 1 Rifles");
  ASSERT_NE(rifles, nullptr);
  CConfirmDemobilize(m_Screen, *rifles).OnAgree();
  Frame();
  ASSERT_TRUE(rifles->IsPooled());

  CUnit* gone = NewDivision("Gone", nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(gone));
  CSupportPane* pane = Pane();
  auto stale = std::make_unique<CTogglePrioritizeCommand>(gone);
  State().DeleteUnit(gone, false, 0);
  EXPECT_FALSE(stale->IsValid());
  EXPECT_FALSE(m_Application->GetSession()->PostCommand(std::move(stale)));
  pane->OnTogglePrioritize();
  Frame();

  const CID id = division->GetId();
  MemoryWriter first(false);
  first.Writer().WriteGameState(State());
  ASSERT_NO_FATAL_FAILURE(LoadTheGameAsSaved());
  const auto* loaded = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetStandingFlags().IsPrioritized(), !before);
  MemoryWriter second(false);
  second.Writer().WriteGameState(State());
  // The local player comes from the players and their controllers, which a load through the front end sets.
  const auto withoutPlayer = [](std::string save)
  {
    const size_t at = save.find("player=");
    return at == std::string::npos ? save : save.erase(at, save.find('\n', at) - at);
  };
  EXPECT_EQ(FirstDifference(withoutPlayer(first.Bytes()), withoutPlayer(second.Bytes())), "");
}

// The combat width's strip and the experience's stars by their bounds.
TEST(SubUnitEntryTest, TheStripsFramesFollowTheCombatWidthAndTheExperience)
{
  const struct
  {
    int32_t raw;
    int32_t width;
    int32_t experience;
  } cases[] = {{999, 1, 1}, {1000, 1, 2}, {1999, 1, 2}, {2000, 2, 2}, {7999, 4, 3}, {8000, 5, 3}, {90000, 5, 11}};
  for (const auto& c : cases)
  {
    EXPECT_EQ(CSubUnitEntry::CombatWidthFrame(CFixedPoint::FromRaw(c.raw)), c.width) << c.raw;
    EXPECT_EQ(CSubUnitEntry::ExperienceFrame(CFixedPoint::FromRaw(c.raw)), c.experience) << c.raw;
  }
}

// The sub-unit list shows a row per brigade with its type, strength and stars; a brigade's upgrade button opens the
// list of the types it may become and a cancel row, which posts nothing and gives the button back. A row whose
// brigade went does nothing and the list is made anew at the next frame.
TEST_F(UnitPanelTest, TheSubUnitRowsShowTheirBrigadesAndTheUpgradeListClosesOnCancel)
{
  Launch();
  CUnit* division = NewDivision("Rows", nullptr);
  AddBrigade(division);
  division->GetSubUnits()[1]->SetExperience(CFixedPoint(1));
  ASSERT_NO_FATAL_FAILURE(SelectAlone(division));
  auto* rows = Panel().FindEntry<CWindowForSubUnitsEntry>();
  ASSERT_NE(rows, nullptr);
  if (!rows->IsExpanded())
    rows->Toggle();
  Frame();
  rows = Panel().FindEntry<CWindowForSubUnitsEntry>();
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->GetRowCount(), 2);
  auto* first = dynamic_cast<CSubUnitEntry*>(rows->GetEntryRow(0));
  auto* second = dynamic_cast<CSubUnitEntry*>(rows->GetEntryRow(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Frame();
  ASSERT_EQ(Panel().FindEntry<CWindowForSubUnitsEntry>(), rows) << "a frame rebuilt the panel";
  EXPECT_EQ(Text(first->GetWindow(), "subunit_type"), division->GetSubUnits()[0]->GetDefinition().GetName().GetString());
  EXPECT_EQ(Text(first->GetWindow(), "subunit_level"), "I");
  EXPECT_EQ(Text(first->GetWindow(), "subunit_amount").rfind("\xA7I", 0), 0u);
  EXPECT_EQ(Frame(first->GetWindow(), "unit_pride_star"), 1);
  EXPECT_EQ(Frame(second->GetWindow(), "unit_pride_star"), 2);
  EXPECT_TRUE(IsShownElement(first->GetWindow(), "upgrade_button"));
  SToolTipText tip;
  m_Screen->GetElementTooltip(tip, first->GetWindow()->GetIcon("org_bar"));
  EXPECT_EQ(tip.title.GetString().rfind("CURR_COMB_ORG\xA7Y", 0), 0u) << tip.title.GetString();
  m_Screen->GetElementTooltip(tip, first->GetWindow()->GetButton("upgrade_button"));
  EXPECT_NE(tip.title.GetString(), "UNIT_CANNOT_UPGRADE") << "the sample's brigades upgrade to armour";

  Click(first->GetWindow(), "upgrade_button");
  CFixedWindow* upgrades = Panel().GetUpgradeWindow();
  ASSERT_NE(upgrades, nullptr);
  EXPECT_TRUE(upgrades->IsVisible());
  EXPECT_EQ(Panel().GetUpgradeSubUnit(), first->GetSubUnitId());
  EXPECT_TRUE(first->GetWindow()->GetButton("upgrade_button")->IsDisabledState());
  CGuiListbox* list = upgrades->GetListbox("list");
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->GetItemCount(), 1);
  auto* cancel = dynamic_cast<CSelectUpgradeEntry*>(list->GetItem(list->GetItemCount() - 1));
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->GetTarget(), CSelectUpgradeEntry::CANCEL);
  // Opening it from the other row closes it for the first.
  Click(second->GetWindow(), "upgrade_button");
  EXPECT_EQ(Panel().GetUpgradeSubUnit(), second->GetSubUnitId());
  EXPECT_FALSE(first->GetWindow()->GetButton("upgrade_button")->IsDisabledState());
  cancel = dynamic_cast<CSelectUpgradeEntry*>(list->GetItem(list->GetItemCount() - 1));
  ASSERT_NE(cancel, nullptr);
  const size_t brigades = division->GetSubUnits().size();
  Click(cancel->GetWindow(), "target");
  EXPECT_FALSE(upgrades->IsVisible());
  EXPECT_TRUE(Panel().GetUpgradeSubUnit().IsNull());
  EXPECT_FALSE(second->GetWindow()->GetButton("upgrade_button")->IsDisabledState());
  Frame();
  EXPECT_EQ(division->GetSubUnits().size(), brigades);

  // The first brigade goes by another command: its row does nothing, and the list is refilled.
  Click(first->GetWindow(), "upgrade_button");
  const CID gone = division->GetSubUnits()[0]->GetId();
  division->RemoveSubUnit(division->GetSubUnits()[0].get()).reset();
  EXPECT_EQ(IdRegistry::Find(gone), nullptr);
  first->UpdateContents();
  Frame();
  rows = Panel().FindEntry<CWindowForSubUnitsEntry>();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->GetRowCount(), 1);
  EXPECT_FALSE(upgrades->IsVisible()) << "the rebuilt panel left the upgrade list open";
}

// An air wing's row offers its nuclear option, enabled only for a type with strategic attack; ticked, the box arms
// the wing by command and mirrors the executed flag, cleared it disarms it. A ship's row tells whether its type
// may carry nuclear weapons; a brigade's shows neither, nor any ammunition store.
TEST_F(UnitPanelTest, AWingsNuclearOptionGoesByCommandAndAShipsRowTellsWhetherItMayCarryNuclearWeapons)
{
  Launch();
  CUnit* air = UnitNamed("Eastgater 1 Air Group");
  ASSERT_NE(air, nullptr);
  std::unique_ptr<CSubUnit> bomber = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("bomber_strategic"));
  bomber->RegisterId(NewUnitId());
  auto* wing = static_cast<CWing*>(bomber.get());
  air->AddSubUnit(std::move(bomber));
  const auto rowsOf = [this](CUnit* unit)
  {
    std::vector<CSubUnitEntry*> found;
    SelectAlone(unit);
    auto* rows = Panel().FindEntry<CWindowForSubUnitsEntry>();
    if (rows != nullptr && !rows->IsExpanded())
    {
      rows->Toggle();
      Frame();
      rows = Panel().FindEntry<CWindowForSubUnitsEntry>();
    }
    for (int32_t index = 0; rows != nullptr && index < rows->GetRowCount(); ++index)
      found.push_back(dynamic_cast<CSubUnitEntry*>(rows->GetEntryRow(index)));
    return found;
  };
  std::vector<CSubUnitEntry*> rows = rowsOf(air);
  ASSERT_EQ(rows.size(), 2u);
  CCheckBox* fighterBox = FindCheckBox(rows[0]->GetWindow(), "nuke_option");
  CCheckBox* bomberBox = FindCheckBox(rows[1]->GetWindow(), "nuke_option");
  ASSERT_TRUE(fighterBox != nullptr && bomberBox != nullptr);
  EXPECT_TRUE(fighterBox->IsVisible());
  EXPECT_TRUE(fighterBox->IsDisabled()) << "a fighter has no strategic attack";
  EXPECT_FALSE(bomberBox->IsDisabled());
  EXPECT_FALSE(IsShownElement(rows[1]->GetWindow(), "may_nuke"));
  const int32_t carriers = Eastgate().GetNuclearForces().GetNukes();
  bomberBox->Check();
  Frame();
  Frame();
  EXPECT_TRUE(wing->IsNuclear());
  EXPECT_TRUE(bomberBox->IsChecked());
  EXPECT_EQ(Eastgate().GetNuclearForces().GetNukes(), carriers + 1);
  bomberBox->Uncheck();
  Frame();
  Frame();
  EXPECT_FALSE(wing->IsNuclear());
  EXPECT_FALSE(bomberBox->IsChecked());

  rows = rowsOf(UnitNamed("Eastgater 1 Fleet"));
  ASSERT_FALSE(rows.empty());
  for (CSubUnitEntry* row : rows)
  {
    EXPECT_FALSE(FindCheckBox(row->GetWindow(), "nuke_option")->IsVisible());
    ASSERT_TRUE(IsShownElement(row->GetWindow(), "may_nuke"));
    EXPECT_EQ(Frame(row->GetWindow(), "may_nuke"), row->GetSubUnit()->GetDefinition().IsNuclearCarrier() ? 1 : 2);
  }
  rows = rowsOf(NewDivision("Plain", nullptr));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(FindCheckBox(rows[0]->GetWindow(), "nuke_option")->IsVisible());
  for (const char* name : {"may_nuke", "ammo_store1", "ammo_store2"})
    EXPECT_FALSE(IsShownElement(rows[0]->GetWindow(), name)) << name;
}

namespace
{
class LeaderSortTest : public UnitPanelTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(UnitPanelTest::SetUp());
    m_Order = CLeaderAssignmentPanel::GetSortOrder();
    CLeaderAssignmentPanel::SetSortOrder({});
  }
  // The order is the run's: the next test finds it as this one did.
  void TearDown() override
  {
    CLeaderAssignmentPanel::SetSortOrder(m_Order);
    // The test's leaders leave the units and the country before they go.
    if (!m_Leaders.empty())
    {
      for (CUnit* unit : Eastgate().GetUnits())
        for (const auto& leader : m_Leaders)
          if (unit != nullptr && unit->GetLeader() == leader.get())
            unit->SetLeader(nullptr);
      for (const auto& leader : m_Leaders)
        Eastgate().RemoveLeader(leader.get());
      m_Leaders.clear();
    }
    UnitPanelTest::TearDown();
  }
  // A land leader of Eastgate's of the test's own.
  CLeader* AddLeader(const char* name, int32_t skill, int32_t rank)
  {
    auto leader = std::make_unique<CLeader>();
    leader->AssignLeaderId();
    leader->SetCountryTag(Tag("EGT"));
    leader->SetType(CLeader::TYPE_LAND);
    leader->SetRank(rank);
    leader->SetSkill(skill);
    leader->SetName(CString(name));
    Eastgate().AddLeader(leader.get(), false);
    m_Leaders.push_back(std::move(leader));
    return m_Leaders.back().get();
  }
  CLeaderAssignmentPanel* OpenLeaders(CUnit* unit)
  {
    SelectAlone(unit);
    Click(ViewWindow(), "leader_button");
    return Panel().GetUnitView() != nullptr ? Panel().GetUnitView()->GetLeaderPanel() : nullptr;
  }
  // The names of the test's leaders in the list's order.
  std::vector<std::string> Listed(const CLeaderAssignmentPanel& panel) const
  {
    std::vector<std::string> names;
    for (int32_t index = 0; index < panel.GetRowCount(); ++index)
      if (const CLeader* leader = panel.GetRow(index)->GetLeader())
        for (const auto& own : m_Leaders)
          if (own.get() == leader)
            names.push_back(leader->GetName().GetString());
    return names;
  }

  CLeaderAssignmentPanel::SSortOrder m_Order;
  std::vector<std::unique_ptr<CLeader>> m_Leaders;
};
} // namespace

// The sort buttons order the leaders, a second press of one reverses it, and the order holds for the next unit's
// panel; rows are moved, not made again; a leader of rank 0 is never listed.
TEST_F(LeaderSortTest, TheSortButtonsOrderTheLeadersAndTheOrderHoldsForTheNextPanel)
{
  Launch();
  AddLeader("Bravo Leader", 5, 1);
  AddLeader("Alpha Leader", 1, 3);
  AddLeader("Charlie Leader", 3, 2);
  AddLeader("Zero Leader", 9, 0);
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  CLeaderAssignmentPanel* panel = OpenLeaders(army);
  ASSERT_NE(panel, nullptr);
  using Names = std::vector<std::string>;
  EXPECT_EQ(Listed(*panel), (Names{"Alpha Leader", "Bravo Leader", "Charlie Leader"}));
  const CLeaderAssignmentEntry* alphaRow = panel->GetRow(0);
  const struct
  {
    const char* button;
    Names order;
  } presses[] = {
      {"sort_skill", {"Bravo Leader", "Charlie Leader", "Alpha Leader"}},
      {"sort_skill", {"Alpha Leader", "Charlie Leader", "Bravo Leader"}},
      {"sort_rank", {"Alpha Leader", "Charlie Leader", "Bravo Leader"}},
      {"sort_rank", {"Bravo Leader", "Charlie Leader", "Alpha Leader"}},
      {"sort_name", {"Alpha Leader", "Bravo Leader", "Charlie Leader"}},
      {"sort_skill", {"Bravo Leader", "Charlie Leader", "Alpha Leader"}},
  };
  for (const auto& press : presses)
  {
    Click(panel->GetWindow(), press.button);
    EXPECT_EQ(Listed(*panel), press.order) << press.button;
  }
  bool kept = false;
  for (int32_t index = 0; index < panel->GetRowCount(); ++index)
    kept = kept || panel->GetRow(index) == alphaRow;
  EXPECT_TRUE(kept) << "a re-sort made the rows again";

  // Another unit's panel opens sorted by skill, highest first.
  CUnit* other = UnitNamed("Eastgater 1 Guards");
  ASSERT_NE(other, nullptr);
  panel = OpenLeaders(other);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(CLeaderAssignmentPanel::GetSortOrder(),
            (CLeaderAssignmentPanel::SSortOrder{CLeaderAssignmentPanel::SORT_SKILL, false}));
  const Names listed = Listed(*panel);
  EXPECT_EQ(listed, (Names{"Bravo Leader", "Charlie Leader", "Alpha Leader"}));
}

namespace
{
class StancePaneTest : public UnitPanelTest
{
protected:
  // Eastgate's theatre headquarters handed to this machine's military AI by its objectives pane.
  CUnit* AutomatedTheatre()
  {
    CUnit* army = UnitNamed("Eastgater 1 Theatre");
    if (army == nullptr)
      return nullptr;
    SelectAlone(army);
    EXPECT_EQ(Panel().FindEntry<CStancePane>(), nullptr) << "no agent, no stance pane";
    CObjectivesPane* objectives = Panel().FindEntry<CObjectivesPane>();
    EXPECT_NE(objectives, nullptr);
    if (objectives != nullptr)
      objectives->OnToggleAutomation();
    Frame();
    EXPECT_NE(army->GetAIUnit(), nullptr);
    return army;
  }
  CStancePane* Stances() const { return Panel().FindEntry<CStancePane>(); }
  // Eastgate's army attacks Dunmere's division in Dunmere.
  CCombat* ArmyAttacks(CUnit* army)
  {
    CUnit* defender = nullptr;
    for (CUnit* unit : Tag("DUN").GetCountry()->GetUnits())
      if (unit != nullptr && unit->GetUnitKind() == CUnit::KIND_DIVISION && !unit->GetSubUnits().empty() &&
          unit->GetLocation() == State().GetProvince(DUNMERE))
        defender = unit;
    EXPECT_NE(defender, nullptr);
    return defender == nullptr ? nullptr
                               : State().GetCombatManager().CreateCombat(State().GetProvince(DUNMERE),
                                                                         CCombat::KIND_LAND, army, defender);
  }
};
} // namespace

// The pane of an automated theatre: the stances' names and descriptions, the share of its objectives the
// player holds, and the types its AI wants in rows of eight.
TEST_F(StancePaneTest, ThePaneShowsTheStancesTheObjectiveShareAndTheNeedsInRowsOfEight)
{
  Launch();
  CUnit* army = AutomatedTheatre();
  ASSERT_NE(army, nullptr);
  CStancePane* pane = Stances();
  ASSERT_NE(pane, nullptr);
  CFixedWindow* window = pane->GetWindow();
  EXPECT_EQ(window->GetButton("unit_stance")->GetText().GetString(), "STANCE_DEFEND");
  EXPECT_EQ(window->GetButton("air_stance")->GetText().GetString(), "STANCE_AIR_DEFEND");
  EXPECT_EQ(window->GetButton("naval_stance")->GetText().GetString(), "STANCE_NAVAL_DEFEND");
  SToolTipText tip;
  m_Screen->GetElementTooltip(tip, window->GetButton("air_stance"));
  EXPECT_EQ(tip.title.GetString(), "STANCE_AIR_DEFEND_DESC");

  // Provinces Eastgate controls and others; the bar is the whole percent of the share held.
  std::vector<int32_t> held;
  std::vector<int32_t> foreign;
  for (int32_t id = 1; id < State().GetProvinceCount(); ++id)
    if (const CProvince* province = State().GetProvince(id); province != nullptr && province->GetTemplate()->IsLand())
      (province->GetController() == Tag("EGT") ? held : foreign).push_back(id);
  ASSERT_GE(held.size(), 2u);
  ASSERT_GE(foreign.size(), 2u);
  const struct
  {
    std::vector<int32_t> objectives;
    int32_t frame;
  } shares[] = {{{held[0], held[1], foreign[0], foreign[1]}, 50}, {{held[0], foreign[0], foreign[1]}, 33}, {{}, -1}};
  for (const auto& share : shares)
  {
    std::vector<CObjective> objectives;
    for (const int32_t province : share.objectives)
      objectives.emplace_back(province, 100, false, 0);
    army->GetPlan().SetObjectives(objectives);
    Frame();
    const CIcon* bar = Stances()->GetWindow()->GetIcon("objective_progress");
    EXPECT_EQ(bar->IsVisible() ? bar->GetFrame() : -1, share.frame) << share.objectives.size();
  }

  // Wanted brigades of nine, eight and no types: rows of up to eight types, each its own tooltip.
  const int32_t types = GetSubUnitDataBase()->GetCount();
  ASSERT_GE(types, 9);
  for (const auto& [wanted, rows] : std::vector<std::pair<int32_t, int32_t>>{{9, 2}, {8, 1}, {0, 0}})
  {
    std::vector<int32_t> forces(static_cast<size_t>(types), 0);
    for (int32_t index = 0; index < wanted; ++index)
      forces[static_cast<size_t>(index)] = 50;
    army->GetPlan().SetForces(forces);
    army->RefreshForceTables();
    // The list is made when the pane is shown.
    ASSERT_NO_FATAL_FAILURE(SelectAlone(UnitNamed("Eastgater 1 Rifles")));
    ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
    pane = Stances();
    ASSERT_NE(pane, nullptr);
    CGuiListbox* needs = pane->GetNeedsList();
    ASSERT_EQ(needs->GetItemCount(), rows) << wanted;
    if (rows == 0)
      continue;
    const auto* first = dynamic_cast<CTheatreAiEntry*>(needs->GetItem(0));
    ASSERT_NE(first, nullptr);
    const std::string text = first->GetText().GetString();
    EXPECT_EQ(static_cast<int32_t>(std::count(text.begin(), text.end(), '\xA3')), std::min(wanted, 8)) << text;
    m_Screen->GetElementTooltip(tip, first->GetWindow()->GetInstantTextBox("unit_segment"));
    EXPECT_EQ(tip.title, first->GetText());
  }
}

// The stance buttons open their windows one at a time; an air or naval row posts the plan's stance of its kind and
// leaves the others; a land row goes through the theatre's agent; each closes its window.
TEST_F(StancePaneTest, AChosenStanceGoesByCommandAndOnlyOneStanceWindowIsOpen)
{
  Launch();
  CUnit* army = AutomatedTheatre();
  ASSERT_NE(army, nullptr);
  ASSERT_NE(Stances(), nullptr);
  Click(Stances()->GetWindow(), "unit_stance");
  CStanceWindow* land = Stances()->GetStanceWindow(STANCE_LAND);
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->GetList()->GetItemCount(), 5);
  EXPECT_TRUE(Stances()->OwnsElement(land->GetList()->GetItem(0)->GetWindow()->GetButton("stance")));
  Click(Stances()->GetWindow(), "air_stance");
  EXPECT_EQ(Stances()->GetStanceWindow(STANCE_LAND), nullptr);
  CStanceWindow* air = Stances()->GetStanceWindow(STANCE_AIR);
  ASSERT_NE(air, nullptr);
  ASSERT_EQ(air->GetList()->GetItemCount(), 3);
  EXPECT_EQ(air->GetList()->GetItem(2)->GetWindow()->GetButton("stance")->GetText().GetString(), "STANCE_AIR_ATTACK");
  Click(air->GetList()->GetItem(2)->GetWindow(), "stance");
  EXPECT_EQ(Stances()->GetStanceWindow(STANCE_AIR), nullptr);
  Frame();
  EXPECT_EQ(army->GetPlan().GetAirStance(), 2);
  EXPECT_EQ(army->GetPlan().GetStance(), CUnitPlan::DEFAULT_STANCE);
  EXPECT_EQ(army->GetPlan().GetNavalStance(), CUnitPlan::DEFAULT_NAVAL_STANCE);
  EXPECT_EQ(Stances()->GetWindow()->GetButton("air_stance")->GetText().GetString(), "STANCE_AIR_ATTACK");

  Click(Stances()->GetWindow(), "naval_stance");
  CStanceWindow* naval = Stances()->GetStanceWindow(STANCE_NAVAL);
  ASSERT_NE(naval, nullptr);
  Click(naval->GetList()->GetItem(0)->GetWindow(), "stance");
  Frame();
  EXPECT_EQ(army->GetPlan().GetNavalStance(), 0);
  EXPECT_EQ(army->GetPlan().GetAirStance(), 2);

  Click(Stances()->GetWindow(), "unit_stance");
  land = Stances()->GetStanceWindow(STANCE_LAND);
  ASSERT_NE(land, nullptr);
  Click(land->GetList()->GetItem(4)->GetWindow(), "stance");
  EXPECT_EQ(Stances()->GetStanceWindow(STANCE_LAND), nullptr);
  Frame();
  EXPECT_EQ(army->GetPlan().GetStance(), 4) << "the agent posts the land stance";
  EXPECT_EQ(army->GetPlan().GetNavalStance(), 0);
  EXPECT_EQ(Stances()->GetWindow()->GetButton("unit_stance")->GetText().GetString(), "STANCE_BLITZ");

  // The theatre gone before the row is clicked: nothing is posted, the window closes.
  Click(Stances()->GetWindow(), "air_stance");
  air = Stances()->GetStanceWindow(STANCE_AIR);
  ASSERT_NE(air, nullptr);
  State().DeleteUnit(army, false, 0);
  Click(air->GetList()->GetItem(0)->GetWindow(), "stance");
  EXPECT_EQ(Stances()->GetStanceWindow(STANCE_AIR), nullptr);
  Frame();
  EXPECT_FALSE(Panel().IsVisible());
}

TEST(CombatEntryTest, TheBarShowsTheAttackersShareInWholePercentTruncated)
{
  for (const auto& [share, shown] : std::vector<std::pair<int32_t, int32_t>>{{999, 99}, {500, 50}, {0, 0}, {1000, 100}, {1, 0}})
    EXPECT_EQ(CCombatEntry::GetProgress(share), shown) << share;
}

// A battle the army fights gets its block: name, bar and the sides in the tooltip; "select" selects the battle
// alone and centres the map on it; a block of a battle the army left does nothing, and the next frame drops it.
TEST_F(StancePaneTest, ABattlesBlockNamesItSelectsItAndGoesInertOnceTheUnitLeftIt)
{
  Launch();
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  CCombat* battle = ArmyAttacks(army);
  ASSERT_NE(battle, nullptr);
  ASSERT_TRUE(CCombatEntry::IsActive(*battle));
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  CCombatEntry* entry = Panel().FindEntry<CCombatEntry>();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(Panel().GetEntry(Panel().GetEntryCount() - 1), entry) << "battles come last";
  EXPECT_EQ(Text(entry->GetWindow(), "desc"), battle->GetName().GetString());
  EXPECT_EQ(Frame(entry->GetWindow(), "progress"), CCombatEntry::GetProgress(battle->GetAttackerShare().GetRaw()));
  SToolTipText tip;
  m_Screen->GetElementTooltip(tip, entry->GetWindow()->GetButton("select"));
  const std::string text = tip.title.GetString();
  const size_t versus = text.find("\nCOMB_TT_VS\n");
  ASSERT_NE(versus, std::string::npos) << text;
  EXPECT_EQ(text.substr(0, versus), CCombat::FormatUnitsInfo(battle->GetAttacker()->GetUnits(), true).GetString());
  EXPECT_EQ(text.substr(versus + 12), CCombat::FormatUnitsInfo(battle->GetDefender()->GetUnits(), true).GetString());

  m_Screen->GetMapCamera()->CenterOn(CPoint<float>(0.0f, 0.0f));
  Click(entry->GetWindow(), "select");
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{battle});
  const CPoint<float> centred = m_Screen->GetMapCamera()->GetPosition();
  const CPoint<int32_t> at = State().GetProvince(DUNMERE)->GetTemplate()->GetUnitPosition();
  m_Screen->GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  EXPECT_EQ(m_Screen->GetMapCamera()->GetPosition().x, centred.x);
  EXPECT_EQ(m_Screen->GetMapCamera()->GetPosition().y, centred.y);

  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  entry = Panel().FindEntry<CCombatEntry>();
  ASSERT_NE(entry, nullptr);
  battle->RemoveUnitFromBattle(army, false, true);
  ASSERT_EQ(entry->FindCombat(), nullptr);
  Click(entry->GetWindow(), "select");
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{army}) << "a battle left does not take the selection";
  Frame();
  EXPECT_EQ(Panel().FindEntry<CCombatEntry>(), nullptr);
}

// The view tells what its unit does (attacking or attacked, retreating, regrouping after an attack, on its way,
// at rest with a sub-unit too weak or too disorganised), how far the headquarters above it stand and reach, the
// attrition where it stands, its leader's own tooltip and a nuclear mission.
TEST_F(StancePaneTest, TheUnitViewTellsWhatItsUnitDoesWhereItsHeadquartersStandAndWhatItsPlaceCostsIt)
{
  Launch();
  CUnit* rifles = UnitNamed("Eastgater 1 Rifles");
  CUnit* army = UnitNamed("Eastgater 1 Army");
  CUnit* theatre = UnitNamed("Eastgater 1 Theatre");
  ASSERT_TRUE(rifles != nullptr && army != nullptr && theatre != nullptr);
  ASSERT_EQ(rifles->GetParent(), army);
  ASSERT_EQ(army->GetParent(), theatre);
  const auto element = [this](const char* name) -> CGuiObject* {
    CFixedWindow* window = ViewWindow();
    if (window == nullptr)
      return nullptr;
    if (CIcon* icon = window->GetIcon(name))
      return icon;
    if (CButton* button = window->GetButton(name))
      return button;
    return window->FindChild(name);
  };
  const auto tooltip = [this, &element](const char* name) {
    SToolTipText tip;
    m_Screen->GetElementTooltip(tip, element(name));
    return tip.title.GetString() + "|" + tip.text.GetString();
  };
  const CProvince* eastgate = State().GetProvince(EASTGATE);
  const CProvince* dunmere = State().GetProvince(DUNMERE);
  const std::string inFiveHours = CTorDate::FromHours(State().GetCurrentDate().GetHours() + 5).ToLongText().GetString();

  struct SActivity
  {
    const char* state;
    int32_t frame;
    std::string tooltip;
  };
  CSubUnit& brigade = *rifles->GetSubUnits().front();
  const CFixedPoint men = brigade.GetManpowerStrength();
  const CFixedPoint organisation = brigade.GetOrganisation();
  ASSERT_GE(organisation, CFixedPoint::One());
  ASSERT_NO_FATAL_FAILURE(SelectAlone(rifles));
  for (const SActivity& activity :
       {SActivity{"at rest", 1, "Standing still|"},
        SActivity{"weak", 1, "Strength 0.0, needs 0.1\nStanding still|"},
        SActivity{"weak and disorganised", 1, "Organisation 0.5, needs 1.0\nStanding still|"},
        SActivity{"retreating", 2, "Retreating|"},
        SActivity{"regrouping", 6, "Regrouping after an attack: 5 hours, until " + inFiveHours + "|"},
        SActivity{"on its way", 5, "(the estimate)"}})
  {
    const std::string state = activity.state;
    brigade.SetManpowerStrength(state.rfind("weak", 0) == 0 ? CFixedPoint::FromRaw(40) : men);
    brigade.SetOrganisation(state == "weak and disorganised" ? CFixedPoint::FromRaw(500) : organisation);
    rifles->SetRetreating(state == "retreating");
    rifles->SetAttackDelay(state == "regrouping" ? CFixedPoint::FromRaw(5500) : CFixedPoint());
    ASSERT_TRUE(rifles->SetPath(state == "on its way" ? std::vector<int32_t>{DUNMERE} : std::vector<int32_t>{}, true));
    Frame();
    EXPECT_EQ(Frame(ViewWindow(), "unit_activity"), activity.frame) << state;
    // The estimate is the unit's own; the view names it and the province it enters next.
    std::string expected = activity.tooltip;
    if (state == "on its way")
      expected = "Arrives " + rifles->GetEstimatedArrivalDate().ToLongText().GetString() + ", next in " +
                 dunmere->GetName().GetString() + "|";
    EXPECT_EQ(tooltip("unit_activity"), expected) << state;
  }
  ASSERT_TRUE(rifles->SetPath({}, true));

  // The attrition of the location for the first brigade, a whole percentage.
  EXPECT_EQ(Text(ViewWindow(), "attrition"), FormatFixedPoint(GetAttrition(*eastgate, brigade), 0).GetString() + "%");

  // Both headquarters in Eastgate reach the division; the army moved away with no reach leaves it out of range.
  EXPECT_EQ(Frame(ViewWindow(), "unitstatus_distance"), 1);
  const std::string armyLine = "UNIT_ARMY_NAME Eastgater 1 Army in ";
  const std::string theatreLine = "UNIT_THEATHRE_NAME Eastgater 1 Theatre in " + eastgate->GetName().GetString();
  EXPECT_EQ(tooltip("unitstatus_distance"), armyLine + eastgate->GetName().GetString() +
                                                " to Eastgater 1 Rifles: \xA7I" "0 km\n" + theatreLine +
                                                " to Eastgater 1 Army: \xA7I" "0 km\n|");
  army->SetCommandRange(CFixedPoint(3));
  theatre->SetCommandRange(CFixedPoint(1000));
  army->MoveTo(State().GetProvince(DUNMERE));
  Frame();
  const std::string apart = std::to_string(eastgate->GetDistanceTo(dunmere));
  ASSERT_NE(apart, "0");
  EXPECT_EQ(Frame(ViewWindow(), "unitstatus_distance"), 2);
  EXPECT_EQ(tooltip("unitstatus_distance"), "Out of its headquarters' range\n" + armyLine +
                                                dunmere->GetName().GetString() + " to Eastgater 1 Rifles: \xA7H" +
                                                apart + " km\n" + theatreLine + " to Eastgater 1 Army: \xA7I" +
                                                apart + " km\n|");
  // An army tells its own reach: its command range times the army's radio distance of the defines.
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  EXPECT_EQ(tooltip("unitstatus_distance"), "UNIT_ARMY_NAME command range: 6 km\n" + theatreLine +
                                                " to Eastgater 1 Army: \xA7I" + apart + " km\n|");

  // An army attacking from where it stands, the division it attacks, each as its side.
  CCombat* battle = ArmyAttacks(army);
  ASSERT_NE(battle, nullptr);
  Frame();
  EXPECT_EQ(Frame(ViewWindow(), "unit_activity"), 4);
  EXPECT_EQ(tooltip("unit_activity"), "Attacking|");
  const CUnit* defender = battle->GetDefender()->GetUnits().GetHeadData();
  EXPECT_EQ(unitpanel::ActivityFrame(*defender), 3);
  EXPECT_EQ(unitpanel::ActivityTooltip(*defender).GetString(), "Under attack");

  // A leader answers with his own tooltip.
  CLeader* leader = FreeLeader();
  ASSERT_NE(leader, nullptr);
  rifles->SetLeader(leader);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(rifles));
  const SToolTipText own = leader->GetToolTip();
  EXPECT_EQ(tooltip("leader_button"), own.title.GetString() + "|" + own.text.GetString());

  // A fleet sent on a nuclear mission shows the icon enabled and says so; without the mission it goes.
  CUnit* fleet = UnitNamed("Eastgater 1 Fleet");
  ASSERT_NE(fleet, nullptr);
  ASSERT_FALSE(fleet->HasMissileSubmarine());
  fleet->SetOrder(CreateOrder(fleet, KEYWORD_NUKE_MISSION, State().GetProvince(DUNMERE)));
  ASSERT_NO_FATAL_FAILURE(SelectAlone(fleet));
  ASSERT_NE(ViewWindow()->GetIcon("unitstatus_nuke"), nullptr);
  EXPECT_TRUE(ViewWindow()->GetIcon("unitstatus_nuke")->IsVisible());
  EXPECT_FALSE(ViewWindow()->GetIcon("unitstatus_nuke")->IsDisabled());
  EXPECT_EQ(tooltip("unitstatus_nuke"), "Carrying a nuclear weapon|");
  fleet->SetOrder(CreateOrder(fleet, KEYWORD_NONE, nullptr));
  Frame();
  EXPECT_FALSE(ViewWindow()->GetIcon("unitstatus_nuke")->IsVisible());
  EXPECT_EQ(tooltip("unitstatus_nuke"), "|");

  // A unit another country lent Eastgate shows the lender's shield.
  EXPECT_FALSE(IsShownElement(ViewWindow(), "exp_force"));
  CUnit* lent = NewDivision("Volunteers", nullptr);
  ASSERT_NE(lent, nullptr);
  Eastgate().RemoveUnit(lent);
  lent->SetOwner(Tag("LKL"));
  Tag("LKL").GetCountry()->AddUnit(lent);
  lent->Lend(Tag("EGT"), State().GetCurrentDate());
  ASSERT_NO_FATAL_FAILURE(SelectAlone(lent));
  ASSERT_NE(ViewWindow(), nullptr);
  EXPECT_TRUE(IsShownElement(ViewWindow(), "exp_force"));
  const auto* shield = dynamic_cast<const CShieldObject*>(ViewWindow()->GetIcon("exp_force")->GetSprite());
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->GetIndex(), Tag("LKL").GetIndex());
}

namespace
{
class UnitPanelGLTest : public SdlClickTest<UnitPanelTest>
{
protected:
  // The camera close over Eastgate; the land unit of the player's whose counter stands shown for its stack.
  CUnit* LookAtEastgatesShownUnit()
  {
    const CPoint<int32_t> at = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
    m_Screen->GetMapCamera()->SetHeight(60.0f);
    m_Screen->GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
    Mouse().SetPosition({900, 700});
    EXPECT_TRUE(m_Application->RunPass());
    EXPECT_TRUE(m_Application->RunPass());
    CUnit* shown = nullptr;
    CUnitCounters& counters = GetTorGraphicalMap()->GetProvinceManager().GetUnitCounters();
    for (CUnit* unit : State().GetProvince(EASTGATE)->GetUnitOrder())
      if (unit != nullptr && unit->GetOwner() == Tag("EGT") && unit->IsArmy())
        if (CCounterObject* counter = counters.GetCounter(*unit); counter != nullptr && counter->IsVisible())
          shown = unit;
    return shown;
  }
  // The screen point of the middle of the unit's counter on the map.
  CPoint<int32_t> CounterPoint(const CUnit& unit) const
  {
    const CCounterObject* counter = GetTorGraphicalMap()->GetProvinceManager().GetUnitCounters().GetCounter(unit);
    EXPECT_NE(counter, nullptr);
    if (counter == nullptr)
      return {-1, -1};
    const SMapScreenPoint point = ProjectToScreen(*m_Screen->GetRenderView(), counter->GetWorldMatrix());
    return {static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
  }
};
} // namespace

// The player clicks the counter of Eastgate's army on the map (again while another unit of its stack is picked) and
// its panel opens; a click on the child list's toggle opens the list. The picture of the panel is the golden one.
TEST_F(UnitPanelGLTest, AClickOnAnArmysCounterOpensItsPanelWithItsChildList)
{
  Launch();
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  CUnit* shown = LookAtEastgatesShownUnit();
  ASSERT_NE(shown, nullptr);
  const CPoint<int32_t> counter = CounterPoint(*shown);
  for (int32_t click = 0; click < 6 && Panel().GetUnit() != army; ++click)
  {
    ASSERT_NO_FATAL_FAILURE(ClickAt(counter));
    ASSERT_TRUE(m_Application->RunPass());
  }
  ASSERT_EQ(Panel().GetUnit(), army);
  ASSERT_TRUE(Panel().IsVisible());
  auto* children = Panel().FindEntry<CWindowForChildUnitsEntry>();
  ASSERT_NE(children, nullptr);
  ASSERT_FALSE(children->IsExpanded());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*children->GetWindow()->GetButton("toggle_children"))));
  ASSERT_TRUE(children->IsExpanded());
  EXPECT_EQ(children->GetRowCount(), 2);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/unit_panel_army.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // A click on a child row selects the division.
  CUnit* division = children->GetRow(0)->GetUnit();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*children->GetRow(0)->GetWindow()->GetButton("select"))));
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{division});
}

// Five land units of Eastgate's taken in one box dragged over their counters through SDL's queue show the
// multi-unit panel with a compact view each (the golden picture).
TEST_F(UnitPanelGLTest, FiveUnitsTakenInADragBoxShowTheMultiUnitPanel)
{
  Launch();
  const auto landUnits = [this]
  {
    int32_t count = 0;
    for (const CUnit* unit : State().GetProvince(EASTGATE)->GetUnits())
      count += unit->GetOwner() == Tag("EGT") && unit->IsArmy() ? 1 : 0;
    return count;
  };
  for (int32_t made = 1; landUnits() < 5; ++made)
    NewDivision("Boxed " + CString(made), nullptr);
  ASSERT_EQ(landUnits(), 5);
  CUnit* shown = LookAtEastgatesShownUnit();
  ASSERT_NE(shown, nullptr);
  const CPoint<int32_t> centre = CounterPoint(*shown);
  const CPoint<int32_t> from{centre.x - 40, centre.y - 40};
  const CPoint<int32_t> to{centre.x + 40, centre.y + 40};
  Mouse().SetPosition(from);
  ASSERT_TRUE(m_Application->RunPass());
  Mouse().leftDown = true;
  ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(from.x, from.y, true)) << SDL_GetError();
  ASSERT_TRUE(m_Application->RunPass());
  Mouse().SetPosition(to);
  ASSERT_TRUE(m_Application->RunPass());
  Mouse().leftDown = false;
  ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(to.x, to.y, false)) << SDL_GetError();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(Selected().size(), 5u);
  ASSERT_TRUE(m_Application->RunPass());
  CMultiUnitPanel& multi = *m_Screen->GetMultiUnitPanel();
  ASSERT_TRUE(multi.IsVisible());
  EXPECT_FALSE(Panel().IsVisible());
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/multi_unit_panel_five.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// The player moves a brigade of the right division to the left one through the X of its row in the reorganisation
// panel, clicked through SDL's queue; the panel with the two divisions is the golden picture; its close button
// closes it.
TEST_F(UnitPanelGLTest, TheReorganisationPanelOfTwoDivisionsTakesItsTransferAndCloseClicks)
{
  Launch();
  CUnit* left = NewDivision("Left division", nullptr);
  CUnit* right = NewDivision("Right division", nullptr);
  AddBrigade(right);
  ASSERT_NO_FATAL_FAILURE(OpenReorg(left, right));
  ASSERT_TRUE(Reorg().IsVisible());
  ASSERT_EQ(Reorg().GetRightList()->GetItemCount(), 2);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Reorg().GetRightList()->GetItem(1)->GetWindow()->GetButton("transferbutton"))));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(left->GetSubUnits().size(), 2u);
  EXPECT_EQ(right->GetSubUnits().size(), 1u);
  EXPECT_EQ(Reorg().GetLeftList()->GetItemCount(), 2);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/reorg_panel_two_divisions.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Reorg().GetWindow()->GetButton("closebutton"))));
  EXPECT_FALSE(Reorg().IsVisible());
}

// The player clicks the army's upgrade check box in its support pane through SDL's queue: the toggle goes out as a
// command, and after it ran the box shows the new state, which the next frames keep.
TEST_F(UnitPanelGLTest, AClickOnASupportPaneCheckBoxTogglesTheFlagByCommand)
{
  Launch();
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  ASSERT_NE(Pane(), nullptr);
  auto* box = dynamic_cast<CCheckBox*>(Pane()->GetWindow()->GetCheckBox("upgrade_checkbox"));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->IsVisible());
  const bool before = army->GetStandingFlags().CanUpgrade();
  ASSERT_EQ(box->IsChecked(), before);
  const uint32_t at = box->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(at & 0xFFFF) + 4, static_cast<int16_t>(at >> 16) + 4}));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(army->GetStandingFlags().CanUpgrade(), !before);
  for (CUnit* child : army->GetChildren())
    EXPECT_EQ(child->GetStandingFlags().CanUpgrade(), !before) << "the toggle covers the branch";
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(box->IsChecked(), !before);
  EXPECT_EQ(army->GetStandingFlags().CanUpgrade(), !before);
}

// The player hands Eastgate's army to this machine's AI through the objectives pane, ticks its paint box and clicks
// three land provinces on the map, each clicked through SDL's queue: they turn grey (the golden picture). Ticking
// the box again replaces the plan's objectives with those three by command; entered and left again without a pick,
// the mode keeps them, and a pane left while picking posts nothing.
TEST_F(UnitPanelGLTest, ProvincesPickedInTheObjectiveModeBecomeTheAutomatedArmysObjectives)
{
  Launch();
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  const auto boxPoint = [this](const char* name)
  {
    CObjectivesPane* pane = Panel().FindEntry<CObjectivesPane>();
    const CCheckBox* box = pane != nullptr ? FindCheckBox(pane->GetWindow(), name) : nullptr;
    EXPECT_NE(box, nullptr) << name;
    const uint32_t at = box != nullptr ? box->GetDrawnPosition() : 0;
    return CPoint<int32_t>{static_cast<int16_t>(at & 0xFFFF) + 4, static_cast<int16_t>(at >> 16) + 4};
  };
  // The political map, whose flat colours show the picked provinces' grey.
  m_Screen->SelectMapMode(1);
  ASSERT_TRUE(FindCheckBox(Panel().FindEntry<CObjectivesPane>()->GetWindow(), "paint_checkbox")->IsDisabled())
      << "a unit of the player's own command has no objectives to pick";
  ASSERT_NO_FATAL_FAILURE(ClickAt(boxPoint("automate_checkbox")));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NE(army->FindTopAIUnit(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(boxPoint("paint_checkbox")));
  ASSERT_TRUE(Panel().FindEntry<CObjectivesPane>()->IsInObjectiveMode());
  std::vector<int32_t> picked;
  for (int32_t id = 1; id < State().GetProvinceCount() && picked.size() < 3; ++id)
  {
    const CProvince* province = State().GetProvince(id);
    if (province == nullptr || !province->GetTemplate()->IsLand())
      continue;
    const CPoint<int32_t> land = LandOf(id);
    if (land.x < 320)
      continue;
    ASSERT_NO_FATAL_FAILURE(ClickAt(land));
    picked.push_back(id);
  }
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_EQ(GetTorGraphicalMap()->GetTools().GetHighlightList(), picked);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/objective_mode_picked.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(boxPoint("paint_checkbox")));
  ASSERT_TRUE(m_Application->RunPass());
  const auto objectives = [army]
  {
    std::vector<int32_t> provinces;
    for (const CObjective& objective : army->GetPlan().GetObjectives())
      provinces.push_back(objective.GetProvince());
    return provinces;
  };
  EXPECT_EQ(objectives(), picked);
  EXPECT_FALSE(Panel().FindEntry<CObjectivesPane>()->IsInObjectiveMode());
  EXPECT_FALSE(GetTorGraphicalMap()->GetTools().IsActive());

  ASSERT_NO_FATAL_FAILURE(ClickAt(boxPoint("paint_checkbox")));
  ASSERT_NO_FATAL_FAILURE(ClickAt(boxPoint("paint_checkbox")));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(objectives(), picked) << "nothing picked, nothing replaced";
  ASSERT_NO_FATAL_FAILURE(ClickAt(boxPoint("paint_checkbox")));
  ASSERT_NO_FATAL_FAILURE(ClickAt(LandOf(picked[0])));
  m_Screen->Deselect(nullptr);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(objectives(), picked) << "the pane went with the selection";
  EXPECT_FALSE(GetTorGraphicalMap()->GetTools().IsActive());
}

namespace
{
class AttachmentPanelTest : public UnitPanelTest
{
protected:
  // An army of Eastgate's in the province, no units below it.
  static CUnit* NewArmy(const CString& name, int32_t province)
  {
    CUnit* army = NewDivision(name, nullptr);
    army->SetUnitKind(CUnit::KIND_ARMY);
    army->SetLocation(State().GetProvince(province));
    return army;
  }
  // A lone division in an Eastgate province that holds no other unit. The player's country AI would put it under
  // a headquarters on its own: under one of its province, and under its theatre's in the set-up it finishes in
  // the first hours.
  static CUnit* LoneDivision()
  {
    Eastgate().GetAI()->SetSetupPending(false);
    CUnit* lone = NewDivision("Lone", nullptr);
    for (int32_t id = 1; id < State().GetProvinceCount(); ++id)
      if (CProvince* province = State().GetProvince(id); province != nullptr && province->GetTemplate()->IsLand() &&
                                                         province->GetController() == Tag("EGT") && id != EASTGATE)
      {
        bool empty = true;
        for (const CUnit* unit : Eastgate().GetUnits())
          empty = empty && unit->GetLocation() != province;
        if (empty)
        {
          lone->SetLocation(province);
          return lone;
        }
      }
    ADD_FAILURE() << "no empty province";
    return lone;
  }
  CUnitAttachmentPanel* OpenFor(CUnit* unit)
  {
    SelectAlone(unit);
    if (Pane() == nullptr)
      return nullptr;
    Click(Pane()->GetWindow(), "attach_button");
    return Pane()->GetAttachmentPanel();
  }
  static std::vector<const CUnit*> Rows(const CUnitAttachmentPanel& panel)
  {
    std::vector<const CUnit*> rows;
    for (int32_t index = 0; index < panel.GetList()->GetItemCount(); ++index)
      rows.push_back(dynamic_cast<CUnitAttachmentEntry*>(panel.GetList()->GetItem(index))->GetCandidate());
    return rows;
  }
};
} // namespace

// A lone division is offered the armies and theatres it may join, armies first, the nearer first; an army with five
// land units below it is not offered; a row names the candidate's province and distance.
TEST_F(AttachmentPanelTest, TheCandidatesAreTheUnitsTheDivisionMayJoinNearestFirstAndAFullArmyIsLeftOut)
{
  Launch();
  CUnit* lone = LoneDivision();
  CUnit* army = UnitNamed("Eastgater 1 Army");
  CUnit* theatre = UnitNamed("Eastgater 1 Theatre");
  ASSERT_TRUE(army != nullptr && theatre != nullptr);
  CUnit* far = NewArmy("Far Army", DUNMERE);
  ASSERT_NE(CUnitAttachmentPanel::Distance(*far, *lone), CUnitAttachmentPanel::Distance(*army, *lone));
  CUnitAttachmentPanel* panel = OpenFor(lone);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsVisible());
  std::vector<const CUnit*> rows = Rows(*panel);
  EXPECT_EQ(rows, CUnitAttachmentPanel::OrderCandidates(*lone));
  ASSERT_GE(rows.size(), 3u);
  const bool armyNearer = CUnitAttachmentPanel::Distance(*army, *lone) <= CUnitAttachmentPanel::Distance(*far, *lone);
  EXPECT_EQ(rows[0], armyNearer ? army : far);
  EXPECT_EQ(rows[1], armyNearer ? far : army);
  EXPECT_NE(std::find(rows.begin(), rows.end(), theatre), rows.end());
  for (const CUnit* row : rows)
    EXPECT_TRUE(lone->CanAttachTo(*row)) << row->GetName().GetString();
  const CFixedWindow* second = panel->GetList()->GetItem(armyNearer ? 1 : 0)->GetWindow();
  EXPECT_EQ(Text(second, "name"), "Far Army");
  EXPECT_EQ(second->GetButton("location")->GetText().GetString(),
            State().GetProvince(DUNMERE)->GetName().GetString() + " (" +
                std::to_string(CUnitAttachmentPanel::Distance(*far, *lone)) + "km)");

  // The army filled to five land units below it.
  while (army->GetChildren().GetSize() < 5)
    NewDivision("Filler", army);
  panel = OpenFor(lone);
  ASSERT_NE(panel, nullptr);
  rows = Rows(*panel);
  EXPECT_EQ(std::find(rows.begin(), rows.end(), army), rows.end());
  EXPECT_EQ(rows[0], far);
  // "back_button" hides the panel.
  Click(panel->GetWindow(), "back_button");
  EXPECT_FALSE(panel->IsVisible());
}

// "assign" puts the division below the candidate by command and hides the panel; a candidate gone before the click
// leaves a command every machine refuses, and the panel hides all the same.
TEST_F(AttachmentPanelTest, AssignAttachesByCommandAndAGoneCandidatesRowIsRefused)
{
  Launch();
  CUnit* lone = LoneDivision();
  CUnit* far = NewArmy("Far Army", DUNMERE);
  CUnitAttachmentPanel* panel = OpenFor(lone);
  ASSERT_NE(panel, nullptr);
  std::vector<const CUnit*> rows = Rows(*panel);
  const auto at = std::find(rows.begin(), rows.end(), far);
  ASSERT_NE(at, rows.end());
  State().DeleteUnit(far, false, 0);
  Click(panel->GetList()->GetItem(static_cast<int32_t>(at - rows.begin()))->GetWindow(), "assign");
  EXPECT_FALSE(panel->IsVisible());
  Frame();
  EXPECT_EQ(lone->GetParent(), nullptr);

  panel = OpenFor(lone);
  ASSERT_NE(panel, nullptr);
  rows = Rows(*panel);
  ASSERT_FALSE(rows.empty());
  const CUnit* chosen = rows[0];
  Click(panel->GetList()->GetItem(0)->GetWindow(), "assign");
  EXPECT_FALSE(panel->IsVisible()) << "hidden when pressed, before the command runs";
  Frame();
  EXPECT_EQ(lone->GetParent(), chosen);
}

namespace
{
class StancePaneGLTest : public SdlClickTest<StancePaneTest>
{
};
} // namespace

// The player's automated theatre headquarters, in a battle: its panel shows the stance pane and the battle's block.
// Clicks through SDL's queue open the air stance window (the golden picture) and choose "attack", which goes out as
// a command and shows on the button once it ran.
TEST_F(StancePaneGLTest, ClicksOpenTheAirStanceWindowAndChooseAStanceByCommand)
{
  Launch();
  CUnit* theatre = AutomatedTheatre();
  ASSERT_NE(theatre, nullptr);
  ASSERT_NE(ArmyAttacks(theatre), nullptr);
  Frame();
  ASSERT_NE(Stances(), nullptr);
  ASSERT_NE(Panel().FindEntry<CCombatEntry>(), nullptr);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Stances()->GetWindow()->GetButton("air_stance"))));
  CStanceWindow* air = Stances()->GetStanceWindow(STANCE_AIR);
  ASSERT_NE(air, nullptr);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/unit_panel_stances.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*air->GetList()->GetItem(2)->GetWindow()->GetButton("stance"))));
  EXPECT_EQ(Stances()->GetStanceWindow(STANCE_AIR), nullptr);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(theatre->GetPlan().GetAirStance(), 2);
  EXPECT_EQ(Stances()->GetWindow()->GetButton("air_stance")->GetText().GetString(), "STANCE_AIR_ATTACK");
}

// The player points at the activity icon of an army that attacks: the tooltip box by the pointer says so (the
// golden picture), and moving the pointer onto the headquarters icon tells the army's reach.
TEST_F(StancePaneGLTest, PointingAtTheActivityIconOfAnAttackingArmyShowsThatItAttacks)
{
  Launch();
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  ASSERT_NE(ArmyAttacks(army), nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  Frame();
  const auto centre = [this](const char* name)
  {
    const CIcon* icon = ViewWindow() != nullptr ? ViewWindow()->GetIcon(name) : nullptr;
    EXPECT_NE(icon, nullptr) << name;
    if (icon == nullptr)
      return CPoint<int32_t>{-1, -1};
    const uint32_t at = icon->GetDrawnPosition();
    const uint32_t size = icon->GetSpriteSize();
    return CPoint<int32_t>{static_cast<int16_t>(at & 0xFFFF) + static_cast<int32_t>(size & 0xFFFF) / 2,
                           static_cast<int16_t>(at >> 16) + static_cast<int32_t>(size >> 16) / 2};
  };
  const CTextBox* box = m_Screen->GetTooltipBox();
  ASSERT_NE(box, nullptr);
  Mouse().SetPosition(centre("unit_activity"));
  Frame();
  Frame();
  EXPECT_EQ(Frame(ViewWindow(), "unit_activity"), 4);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(box->GetText(), CString("Attacking"));
  ExpectGoldenImage("screens/unit_panel_attacking_tooltip.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  Mouse().SetPosition(centre("unitstatus_distance"));
  Frame();
  SToolTipText pointed;
  m_Screen->GetMouseTooltip(pointed);
  EXPECT_EQ(pointed.title.GetString().rfind("UNIT_ARMY_NAME command range: ", 0), 0u) << pointed.title.GetString();
  EXPECT_NE(box->GetText(), CString("Attacking"));
}

namespace
{
class AttachmentPanelGLTest : public SdlClickTest<AttachmentPanelTest>
{
};
} // namespace

// The player presses "attach_button" of a lone division through SDL's queue: the panel of the units it may join is
// the golden picture; pressing the first row's "assign" puts the division below that unit once the command ran.
TEST_F(AttachmentPanelGLTest, ClicksOpenTheAttachmentPanelAndAssignTheDivision)
{
  Launch();
  CUnit* lone = LoneDivision();
  NewArmy("Far Army", DUNMERE);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(lone));
  ASSERT_NE(Pane(), nullptr);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  const CPoint<int32_t> attach = CentreOf(*PaneButton("attach_button"));
  ASSERT_NO_FATAL_FAILURE(ClickAt(attach));
  CUnitAttachmentPanel* panel = Pane()->GetAttachmentPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsVisible());
  ASSERT_GE(panel->GetList()->GetItemCount(), 2);
  const CUnit* first = Rows(*panel)[0];
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/unit_attachment_panel.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*panel->GetList()->GetItem(0)->GetWindow()->GetButton("assign"))));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(lone->GetParent(), first);
}

namespace
{
class LeaderSortGLTest : public SdlClickTest<LeaderSortTest>
{
};
} // namespace

// Through SDL's queue the player opens the army's leader selection and presses "sort_skill": the list of leaders,
// the most skilled first, is the golden picture; the leader button of the first row assigns him by command.
TEST_F(LeaderSortGLTest, ClicksSortTheLeaderSelectionBySkillAndAssignTheFirst)
{
  Launch();
  AddLeader("Bravo Leader", 5, 3);
  AddLeader("Alpha Leader", 1, 3);
  CUnit* army = UnitNamed("Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  army->SetLeader(nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectAlone(army));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*ViewWindow()->GetButton("leader_button"))));
  CLeaderAssignmentPanel* panel = Panel().GetUnitView()->GetLeaderPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsVisible());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*panel->GetWindow()->GetButton("sort_skill"))));
  ASSERT_GE(panel->GetRowCount(), 2);
  CLeader* first = panel->GetRow(0)->GetLeader();
  ASSERT_NE(first, nullptr);
  for (int32_t index = 1; index < panel->GetRowCount(); ++index)
    EXPECT_GE(first->GetSkill(), panel->GetRow(index)->GetLeader()->GetSkill());
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/leader_selection_by_skill.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*panel->GetRow(0)->GetWindow()->GetButton("leader_button"))));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(army->GetLeader(), first);
}
