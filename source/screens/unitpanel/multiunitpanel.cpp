/*
 * Drives the panel shown while two or more units are selected. Update is the heartbeat: it
 * compares the current selection with the ids last shown, then hides the panel, rebuilds its views
 * or merely refreshes them. The buttons read the live selection again when pressed rather than the
 * stored ids, and most of their work leaves as session commands. The first selected unit speaks
 * for the group: it decides the caption and the state of the check boxes.
 */
#include "screens/unitpanel/multiunitpanel.h"

#include "commands/structurecommands.h"
#include "commands/unitcommands.h"
#include "country/country.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "screens/unitpanel/unitview.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <string>

namespace
{
// A unit counts as automated if it or any unit above it in the chain of parents has an AI unit, so
// a subordinate of an automated headquarters is included.
bool IsAutomated(const CUnit& unit)
{
  for (const CUnit* above = &unit; above != nullptr; above = above->GetParent())
    if (above->GetAIUnit() != nullptr)
      return true;
  return false;
}

CList<CUnit*> ListOf(const std::vector<CUnit*>& units)
{
  CList<CUnit*> list;
  for (CUnit* unit : units)
    list.Append(unit);
  return list;
}

// Yields 0 for an empty list; the pointers must not be null.
int32_t TotalWeight(const std::vector<CUnit*>& units)
{
  int32_t weight = 0;
  for (const CUnit* unit : units)
    weight += unit->GetTransportWeight();
  return weight;
}
} // namespace

CMultiUnitPanel::CMultiUnitPanel(CInGameIdler& owner) : m_Owner(owner)
{
  CGui* gui = owner.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  if (m_Window == nullptr)
    return;
  if (CGuiListbox* list = GetList())
    list->SetSmoothScrolling();
  m_Bindings.Attach(m_Window, "mergebutton", m_Merge);
  m_Bindings.Attach(m_Window, "reorganizebutton", m_Reorganise);
  m_Bindings.Attach(m_Window, "load_multiunit_boat", m_Load);
  m_Bindings.Attach(m_Window, "close_multiunit", m_Close);
  m_Boxes.Attach(m_Window, "multiunit_priority_button", m_Prioritize);
  m_Boxes.Attach(m_Window, "multiunit_reinforce_button", m_Reinforce);
  m_Boxes.Attach(m_Window, "multiunit_upgrade_button", m_Upgrade);
  m_Boxes.Attach(m_Window, "multiunit_valhalla_button", m_Walhalla);
  m_Boxes.Attach(m_Window, "multiunit_scorch_earth_button", m_ScorchedEarth);
  // Starts hidden; Update shows the window once enough units are selected.
  m_Window->Hide();
}

CMultiUnitPanel::~CMultiUnitPanel()
{
  // The manager may have gone first, at the program's end.
  if (m_Window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(m_Window))
    return;
  m_Bindings.DetachAll(g_Gui);
  m_Boxes.DetachAll(g_Gui);
  // Hide also deletes the unit views, so they are gone before the window that contains their list.
  Hide();
  m_Window->KillWindow();
}

CGuiListbox* CMultiUnitPanel::GetList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("list") : nullptr;
}

int32_t CMultiUnitPanel::GetViewCount() const
{
  const CGuiListbox* list = GetList();
  return list != nullptr ? list->GetItemCount() : 0;
}

CUnitView* CMultiUnitPanel::GetView(int32_t index) const
{
  const CGuiListbox* list = GetList();
  return list != nullptr ? dynamic_cast<CUnitView*>(list->GetItem(index)) : nullptr;
}

bool CMultiUnitPanel::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

// Selected objects that are not units are left out. Ids are kept rather than pointers, so
// comparing with an earlier selection never touches a unit that has since been destroyed.
std::vector<CID> CMultiUnitPanel::SelectedUnits() const
{
  std::vector<CID> units;
  for (const CSelectable* object : m_Owner.GetSelection().GetList())
    if (const auto* unit = dynamic_cast<const CUnit*>(object))
      units.push_back(unit->GetId());
  return units;
}

void CMultiUnitPanel::Hide()
{
  if (m_Window == nullptr)
    return;
  m_Window->Hide();
  if (CGuiListbox* list = GetList())
    list->DeleteAllItems();
  // Forgetting the ids makes the next Update with enough units rebuild the list, which was emptied
  // just above.
  m_Shown.clear();
}

void CMultiUnitPanel::Update()
{
  CGuiListbox* list = GetList();
  const std::vector<CID> selected = SelectedUnits();
  // One unit or none is not a group. The inner test keeps an already hidden and empty panel from
  // being cleared again at each call.
  if (list == nullptr || selected.size() < 2)
  {
    if (IsVisible() || !m_Shown.empty())
      Hide();
    return;
  }
  // The comparison covers order as well as content, so the same units selected in another order
  // are rebuilt too.
  if (selected != m_Shown || !IsVisible())
  {
    list->DeleteAllItems();
    m_Window->Show();
    for (const CID& id : selected)
      if (const auto* unit = dynamic_cast<const CUnit*>(IdRegistry::Find(id)))
        list->AddOption(new CUnitView(*unit, m_Owner, false), false);
    list->Show();
    list->Relayout();
    // Recorded once the views are in place; until the selection changes or the panel is hidden,
    // later calls take the cheaper path below.
    m_Shown = selected;
    RefreshControls();
    return;
  }
  for (int32_t index = 0; index < GetViewCount(); ++index)
    if (CUnitView* view = GetView(index))
      view->Refresh();
  RefreshControls();
}

// The same walk as SelectedUnits, so both give the units in the same order; here the live objects
// are wanted for immediate use and should not be stored.
std::vector<CUnit*> CMultiUnitPanel::SelectedUnitObjects() const
{
  std::vector<CUnit*> units;
  for (CSelectable* object : m_Owner.GetSelection().GetList())
    if (auto* unit = dynamic_cast<CUnit*>(object))
      units.push_back(unit);
  return units;
}

// Finds a fleet able to take the whole selection, or null. All units must be armies out of combat
// in one land province with a naval base of level one or more. The button state, the tooltip and
// the load order all go through here, so they follow the same rule.
const CUnit* CMultiUnitPanel::FindTransportFleet() const
{
  const std::vector<CUnit*> units = SelectedUnitObjects();
  if (units.size() < 2)
    return nullptr;
  CProvince* province = units.front()->GetLocation();
  // Locations are only compared, not followed, so a null province passes this loop and is caught
  // by the test after it.
  for (const CUnit* unit : units)
    if (!unit->IsArmy() || unit->GetLocation() != province || unit->IsInCombat())
      return nullptr;
  // The order of these tests matters: each one relies on the pointer checked before it.
  if (province == nullptr || province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand() ||
      province->GetNavalBaseLevel() < CFixedPoint::One())
    return nullptr;
  const int32_t weight = TotalWeight(units);
  for (const CUnit* candidate : province->GetNavalBase().GetUnits())
    if (const auto* fleet = dynamic_cast<const CNavy*>(candidate))
    {
      int32_t carried = 0;
      for (const CUnit* aboard : fleet->GetTransportedUnits())
        carried += aboard->GetTransportWeight();
      // What is already aboard counts against the capacity. With room for 20 and 8 aboard, a
      // selection weighing 12 just fits and one weighing 13 does not. The first fleet in the
      // base's order that passes is taken.
      if (fleet->GetTransportCapacity() >= carried + weight && fleet->CanLoadUnit(*units.back()))
        return fleet;
    }
  return nullptr;
}

void CMultiUnitPanel::RefreshControls()
{
  const std::vector<CUnit*> units = SelectedUnitObjects();
  if (m_Window == nullptr || units.empty())
    return;
  const CUnit& first = *units.front();
  const char* kind = first.IsArmy() ? "ARMIES" : first.IsNavy() ? "NAVIES" : "AIRWINGS";
  // The prefix is written as two literals because F would otherwise be taken as another digit of
  // the hex escape.
  SetElementText(m_Window, "desc", CString("\xA7" "F") + CString(std::to_string(units.size()).c_str()) + " " +
                                       unitpanel::Localised(kind));
  EnableButton(m_Window->GetButton("load_multiunit_boat"), first.IsArmy() && FindTransportFleet() != nullptr);
  EnableButton(m_Window->GetButton("load_multiunit_plane"), false);
  const CCountry* owner = first.GetOwner().GetCountry();
  const CList<CUnit*> list = ListOf(units);
  // One automated unit is enough to disable merging for the whole selection; OnMerge repeats the
  // check when pressed.
  bool automated = false;
  for (const CUnit* unit : units)
    automated = automated || IsAutomated(*unit);
  EnableButton(m_Window->GetButton("mergebutton"), owner != nullptr && owner->CanMergeUnits(list) && !automated);
  EnableButton(m_Window->GetButton("reorganizebutton"), owner != nullptr && owner->CanMergeUnitPair(list));
  // Each box mirrors the first unit alone, even when the others differ; ToggleFlag goes by the
  // same unit, so a press acts on the value the player sees.
  SetCheckQuietly(m_Window, "multiunit_priority_button", GetUnitFlag(first, UNIT_FLAG_PRIORITIZED));
  SetCheckQuietly(m_Window, "multiunit_reinforce_button", GetUnitFlag(first, UNIT_FLAG_REINFORCE));
  SetCheckQuietly(m_Window, "multiunit_upgrade_button", GetUnitFlag(first, UNIT_FLAG_UPGRADE));
  SetCheckQuietly(m_Window, "multiunit_valhalla_button", GetUnitFlag(first, UNIT_FLAG_VICTORY_OR_WALHALLA));
  SetCheckQuietly(m_Window, "multiunit_scorch_earth_button", GetUnitFlag(first, UNIT_FLAG_SCORCHED_EARTH));
}

bool CMultiUnitPanel::OwnsElement(const CGuiObject* element) const
{
  return m_Window != nullptr && element != nullptr && m_Window->Contains(element);
}

SToolTipText CMultiUnitPanel::BuildToolTip(const CGuiObject* element) const
{
  SToolTipText result;
  if (element == nullptr)
    return result;
  const CString& name = element->GetName();
  if (name == "mergebutton")
  {
    result.title = unitpanel::Localised("MERGE_UNITS");
    result.text = unitpanel::Localised("MERGE_UNITS_DRO");
  }
  else if (name == "load_multiunit_boat")
  {
    const CUnit* fleet = FindTransportFleet();
    result.title = fleet != nullptr ? unitpanel::Localised("MUL_LOAD_ONTO") + " \xA7Y" + fleet->GetName() + "\xA7W"
                                    : unitpanel::Localised("NO_MULTILOAD");
    // Given whether or not a fleet was found, so the player can see how much capacity the
    // selection needs.
    result.text = unitpanel::Localised("TOTAL_LOAD_WILL_BE") + " \xA7Y" +
                  CString(std::to_string(TotalWeight(SelectedUnitObjects())).c_str()) + "\xA7W";
  }
  else if (name == "reorganizebutton")
  {
    result.title = unitpanel::Localised(SelectedUnitObjects().size() == 2 ? "REORGANISE_UNITS" : "NO_REORGANISE_UNITS");
    result.text = unitpanel::Localised("REORGANISE_UNITS_DRO");
  }
  return result;
}

void CMultiUnitPanel::OnMerge()
{
  const std::vector<CUnit*> units = SelectedUnitObjects();
  // The selection is judged anew at the press, since a unit may have become automated after the
  // button was last updated. One such unit cancels the merge entirely.
  for (const CUnit* unit : units)
    if (IsAutomated(*unit))
      return;
  // Copied element by element because a vector of mutable pointers does not convert to one of
  // const pointers.
  std::vector<const CUnit*> merged(units.begin(), units.end());
  if (CSession* session = m_Owner.GetSession())
    session->PostCommand(std::make_unique<CMergeCommand>(merged));
}

void CMultiUnitPanel::OnReorganise() { m_Owner.ShowReorganisation(); }

void CMultiUnitPanel::OnLoadOntoFleet()
{
  // Searched again at the press: the fleet found when the button was enabled may have left or
  // filled up since.
  const CUnit* fleet = FindTransportFleet();
  CSession* session = m_Owner.GetSession();
  if (fleet == nullptr || session == nullptr)
    return;
  // One command per unit, all naming the same fleet.
  for (const CUnit* unit : SelectedUnitObjects())
    session->PostCommand(std::make_unique<CLoadArmyCommand>(unit, fleet));
}

// The window is not hidden here; Update does that when it finds fewer than two units selected.
void CMultiUnitPanel::OnClose() { m_Owner.ClearUnitSelection(); }

// Brings a mixed group to one common value using commands that can only flip.
void CMultiUnitPanel::ToggleFlag(EUnitFlag flag)
{
  const std::vector<CUnit*> units = SelectedUnitObjects();
  CSession* session = m_Owner.GetSession();
  if (units.empty() || session == nullptr)
    return;
  // The first unit's value is read once, before anything is posted, and stays the yardstick for
  // the whole loop. With flags on, off, on, commands go out for the first and third units only,
  // and once carried out all three are off. Flipping every unit would instead give off, on, off.
  const bool value = GetUnitFlag(*units.front(), flag);
  for (const CUnit* unit : units)
    if (GetUnitFlag(*unit, flag) == value)
      switch (flag)
      {
      // Each flag has its own command type; a flag without a case here posts nothing.
      case UNIT_FLAG_PRIORITIZED: session->PostCommand(std::make_unique<CTogglePrioritizeCommand>(unit)); break;
      case UNIT_FLAG_UPGRADE: session->PostCommand(std::make_unique<CToggleUpgradeCommand>(unit)); break;
      case UNIT_FLAG_REINFORCE: session->PostCommand(std::make_unique<CToggleReinforceCommand>(unit)); break;
      case UNIT_FLAG_SCORCHED_EARTH: session->PostCommand(std::make_unique<CToggleScorchedEarthCommand>(unit)); break;
      case UNIT_FLAG_VICTORY_OR_WALHALLA:
        session->PostCommand(std::make_unique<CToggleVictoryOrWalhallaCommand>(unit));
        break;
      }
}
