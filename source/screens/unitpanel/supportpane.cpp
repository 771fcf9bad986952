/*
 * Runs the order buttons and option boxes of the unit panel. The static rules decide from the
 * unit's present state what is possible; Refresh turns their answers into shown, hidden, enabled
 * or checked elements, and the handlers mostly post a command to the session instead of changing
 * the unit. The result of a command is therefore seen at a later Refresh. Making a new unit spans
 * both: OnNewUnit reserves an id and posts the order, and Refresh looks for that id until the unit
 * exists, then attaches and selects it.
 */
#include "screens/unitpanel/supportpane.h"

#include "ai/aistrategy.h"
#include "commands/deploymentcommands.h"
#include "commands/structurecommands.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "core/log.h"
#include "country/country.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/unitpanel/confirmdisband.h"
#include "screens/unitpanel/unitfigures.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

namespace
{
void ShowCheckBox(const CFixedWindow* window, const char* name, bool show)
{
  ShowElement(window != nullptr ? window->GetCheckBox(name) : nullptr, show);
}

// A unit without a location or template counts as at sea, so a false answer also promises that the
// location is not null. FindTransportFleet relies on this.
bool IsOnSea(const CUnit& unit)
{
  const CProvince* location = unit.GetLocation();
  return location == nullptr || location->GetTemplate() == nullptr || !location->GetTemplate()->IsLand();
}

// An army carried by aircraft has a transport too, but it does not count here, and Refresh then
// shows the load button and not the unload one.
bool IsFleetCarried(const CUnit& unit)
{
  const CUnit* transport = unit.GetTransportingUnit();
  return transport != nullptr && transport->IsNavy();
}

// Fleets and air units record their cargo differently, so the concrete type is asked; for other
// units the answer is no.
bool CarriesUnits(const CUnit& unit)
{
  if (const auto* navy = dynamic_cast<const CNavy*>(&unit))
    return navy->IsTransporting();
  if (const auto* air = dynamic_cast<const CAir*>(&unit))
    return !air->GetTransportedUnits().IsEmpty();
  return false;
}
} // namespace

CSupportPane::CSupportPane(CInGameIdler& controller, const CUnit& unit)
    : CUnitViewBaseEntry(controller.GetGui(), 0, TEMPLATE), m_Controller(controller), m_Unit(&unit)
{
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "attach_button", m_Attach);
  m_Bindings.Attach(window, "detach_button", m_Detach);
  m_Bindings.Attach(window, "disbandbutton", m_Disband);
  m_Bindings.Attach(window, "newunitbutton", m_NewUnit);
  m_Bindings.Attach(window, "unload_button", m_Unload);
  m_Bindings.Attach(window, "load_button", m_Load);
  m_Bindings.Attach(window, "create_higher", m_CreateHigher);
  m_Bindings.Attach(window, "edit_theatre", m_EditTheatre);
  m_Boxes.Attach(window, "prio_checkbox", m_Prioritize);
  m_Boxes.Attach(window, "reinf_checkbox", m_Reinforce);
  m_Boxes.Attach(window, "upgrade_checkbox", m_Upgrade);
  m_Boxes.Attach(window, "walhalla_checkbox", m_Walhalla);
  m_Boxes.Attach(window, "scorched_earth", m_ScorchedEarth);
}

CSupportPane::~CSupportPane()
{
  m_Bindings.DetachAll(g_Gui);
  m_Boxes.DetachAll(g_Gui);
}

// Takes the command over; without a session it is dropped and nothing happens.
void CSupportPane::Post(std::unique_ptr<CCommand> command) const
{
  if (CSession* session = m_Controller.GetSession())
    session->PostCommand(std::move(command));
}

bool CSupportPane::HasOnlyCarrierAirGroups(const CUnit& unit)
{
  // Without this test the loop would find no exception in an empty unit and answer true.
  if (unit.GetSubUnits().empty())
    return false;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    if (!subUnit->GetDefinition().IsCag())
      return false;
  return true;
}

bool CSupportPane::CanCreateHigher(const CUnit& unit)
{
  const CUnit* parent = unit.GetParent();
  // There must be a free level between parent and unit. With kinds numbered from the top down, a
  // parent of kind 1 over a unit of kind 3 leaves room (2 < 3), while a parent of kind 2 does not
  // (3 >= 3). A unit without a parent passes.
  if (parent != nullptr && parent->GetUnitKind() + 1 >= unit.GetUnitKind())
    return false;
  const CCountry* owner = unit.GetOwner().GetCountry();
  const CSubUnitDefinition* headquarters = GetSubUnitDataBase()->GetNamedSubUnit(NAMED_HQ_BRIGADE);
  // The owner must have the manpower for the headquarters brigade.
  return owner != nullptr && headquarters != nullptr && owner->GetManpower() >= headquarters->GetBuildCostManpower();
}

bool CSupportPane::CanDisband(const CUnit& unit)
{
  if (unit.IsArmy() && unit.GetTransportingUnit() != nullptr)
    return false;
  if (unit.GetUnitKind() == CUnit::KIND_THEATRE)
  {
    // The theatre is looked up by the topmost unit of the chain, so the parents are climbed first.
    // The const_cast only serves the lookup's parameter; nothing is changed through the pointer.
    CUnit* root = const_cast<CUnit*>(&unit);
    while (root->GetParent() != nullptr)
      root = root->GetParent();
    const CCountry* owner = unit.GetOwner().GetCountry();
    const CTheatre* theatre = owner != nullptr ? owner->GetAIStrategy().FindTheatreOfUnit(root) : nullptr;
    // A theatre unit whose theatre still holds provinces may not be disbanded.
    if (theatre != nullptr && !theatre->GetProvinces().IsEmpty())
      return false;
  }
  return unit.GetAIUnit() == nullptr && !unit.IsExpeditionary() && !unit.IsInCombat();
}

bool CSupportPane::CanSplit(const CUnit& unit, int32_t selected)
{
  // The limit applies to armies only: one with a leader needs at least three sub-units and one
  // without needs two, whereas a fleet or air unit meets just the general rule of more than one at
  // the end.
  const int32_t limit = unit.HasLeader() ? 2 : 1;
  const auto subUnits = static_cast<int32_t>(unit.GetSubUnits().size());
  if ((unit.IsArmy() && subUnits <= limit) || unit.IsInCombat() || unit.FindTopAIUnit() != nullptr || unit.IsExpeditionary())
    return false;
  // Neither a unit with cargo nor an army that is itself cargo may be split.
  if (CarriesUnits(unit) || (unit.IsArmy() && unit.GetTransportingUnit() != nullptr))
    return false;
  if (unit.GetAttackDelay() >= CFixedPoint::One())
    return false;
  // Splitting is offered for a single selected unit, so a selection of two disables it whatever
  // the unit's size.
  return selected == 1 && subUnits > 1;
}

const CUnit* CSupportPane::FindTransportFleet(const CUnit& unit)
{
  const CProvince* location = unit.GetLocation();
  // The order of the tests matters: IsOnSea rejects a null location before the naval base level is
  // read from it.
  if (!unit.IsArmy() || IsOnSea(unit) || unit.IsInCombat() || location->GetNavalBaseLevel() <= CFixedPoint())
    return nullptr;
  // The first fleet in the province's base that can load the unit is taken, in the base's own
  // order. Refresh, the tooltip and OnLoad all ask here, so they agree as long as the state is the
  // same.
  for (const CUnit* candidate : const_cast<CProvince*>(location)->GetNavalBase().GetUnits())
    if (const auto* fleet = dynamic_cast<const CNavy*>(candidate); fleet != nullptr && fleet->CanLoadUnit(unit))
      return fleet;
  return nullptr;
}

void CSupportPane::Show()
{
  CUnitViewBaseEntry::Show();
  const CUnit* unit = m_Unit.Resolve();
  CFixedWindow* window = GetWindow();
  if (unit == nullptr || window == nullptr)
    return;
  // The province painting it would start writes the unit's provinces without a command: never offered.
  ShowElement(window->GetButton("edit_autonomousdiv_priorities"), false);
  // A theatre gets the edit button and other units the one that creates a level above. Refresh
  // only enables or disables the latter, so what is hidden here stays hidden.
  if (unit->GetUnitKind() == CUnit::KIND_THEATRE)
    ShowElement(window->GetButton("create_higher"), false);
  else
    ShowElement(window->GetButton("edit_theatre"), false);
  // These two options are for armies; Refresh likewise writes their boxes for armies alone.
  if (unit->IsNavy() || unit->IsAir())
  {
    ShowCheckBox(window, "walhalla_checkbox", false);
    ShowCheckBox(window, "scorched_earth", false);
  }
  Refresh();
}

void CSupportPane::Refresh()
{
  const CUnit* unit = m_Unit.Resolve();
  CFixedWindow* window = GetWindow();
  if (unit == nullptr || window == nullptr)
    return;
  const bool parent = unit->GetParent() != nullptr;
  const bool carrierGroups = HasOnlyCarrierAirGroups(*unit);
  ShowElement(window->GetButton("attach_button"), !parent);
  ShowElement(window->GetButton("detach_button"), parent);
  // Exactly one of the two buttons shows, by whether there is a parent. A unit made up only of
  // carrier air groups can use neither.
  if (parent)
    EnableButton(window->GetButton("detach_button"), !carrierGroups);
  else
  {
    bool candidate = false;
    // One possible parent is enough to enable the button, so the search through the owner's units
    // stops at the first.
    if (const CCountry* owner = unit->GetOwner().GetCountry(); owner != nullptr && !carrierGroups)
      for (const CUnit* other : owner->GetUnits())
        if (other != nullptr && other != unit && unit->CanAttachTo(*other))
        {
          candidate = true;
          break;
        }
    EnableButton(window->GetButton("attach_button"), candidate);
  }
  EnableButton(window->GetButton("create_higher"), CanCreateHigher(*unit));

  // The boxes follow the unit's flags and not the last click. They are set quietly because a
  // reported change would run the toggle handlers and post a command.
  SetCheckQuietly(window, "prio_checkbox", GetUnitFlag(*unit, UNIT_FLAG_PRIORITIZED));
  SetCheckQuietly(window, "reinf_checkbox", GetUnitFlag(*unit, UNIT_FLAG_REINFORCE));
  if (unit->IsArmy())
  {
    SetCheckQuietly(window, "walhalla_checkbox", GetUnitFlag(*unit, UNIT_FLAG_VICTORY_OR_WALHALLA));
    SetCheckQuietly(window, "scorched_earth", GetUnitFlag(*unit, UNIT_FLAG_SCORCHED_EARTH));
  }
  SetCheckQuietly(window, "upgrade_checkbox", GetUnitFlag(*unit, UNIT_FLAG_UPGRADE));

  if (unit->IsArmy() && IsFleetCarried(*unit))
  {
    ShowElement(window->GetButton("unload_button"), true);
    ShowElement(window->GetButton("load_button"), false);
    // A carried army can go ashore only where its location is a land province; at sea the button
    // shows but is disabled.
    EnableButton(window->GetButton("unload_button"), !IsOnSea(*unit));
  }
  else
  {
    ShowElement(window->GetButton("unload_button"), false);
    ShowElement(window->GetButton("load_button"), true);
    EnableButton(window->GetButton("load_button"), unit->IsArmy() && FindTransportFleet(*unit) != nullptr);
  }
  EnableButton(window->GetButton("disbandbutton"), CanDisband(*unit));
  EnableButton(window->GetButton("newunitbutton"), CanSplit(*unit, m_Controller.GetSelectionCount()));

  // From here on the new unit ordered by OnNewUnit is awaited. Until the registry knows the id,
  // each Refresh ends here or at the next test.
  if (m_Pending.IsNull())
    return;
  auto* made = dynamic_cast<CUnit*>(IdRegistry::Find(m_Pending));
  if (made == nullptr)
    return;
  // Cleared before the follow-up, so the attachment is posted and the selection moved once and not
  // at every later Refresh.
  m_Pending = CID();
  // The new unit joins the parent of the unit it came from, if there is one and it may attach
  // there; otherwise it stays on its own.
  if (const CUnit* above = unit->GetParent(); above != nullptr && made->CanAttachTo(*above))
    Post(std::make_unique<CAttachUnitCommand>(made, above));
  m_Controller.Select(made);
  m_Controller.ShowReorganisation();
}

void CSupportPane::BuildToolTip(SToolTipText& result, const CGuiObject* element)
{
  result = SToolTipText();
  const CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr || element == nullptr)
    return;
  const CString& name = element->GetName();
  // Writes the title and, when a second key is given, the text below it.
  const auto set = [&result](const char* first, const char* second = nullptr)
  {
    result.title = unitpanel::Localised(first);
    if (second != nullptr)
      result.text = unitpanel::Localised(second);
  };
  // For the option boxes the tooltip tells what a click would do, so a set flag selects the text
  // for turning it off.
  const auto on = [unit](EUnitFlag flag) { return GetUnitFlag(*unit, flag); };
  if (name == "attach_button")
  {
    const auto* button = dynamic_cast<const CButton*>(element);
    set(button != nullptr && button->IsDisabledState() ? "UW_NOT_POSSIBLE_TO_ATTACH" : "UW_ATTACH");
  }
  else if (name == "detach_button")
    set("UW_DETACH");
  else if (name == "oob_button")
    set("UW_OPEN_OOB_BROWSER");
  else if (name == "disbandbutton")
    set("DISBAND_UNIT", "DISBAND_UNIT_DRO");
  else if (name == "newunitbutton")
    set("NEW_UNIT", "NEW_UNIT_DRO");
  else if (name == "prio_checkbox")
    set(on(UNIT_FLAG_PRIORITIZED) ? "UW_TURN_OFF_PRIO" : "UW_TURN_ON_PRIO");
  else if (name == "reinf_checkbox")
    set(on(UNIT_FLAG_REINFORCE) ? "UW_TURN_OFF_REINF" : "UW_TURN_ON_REINF");
  else if (name == "upgrade_checkbox")
    set(on(UNIT_FLAG_UPGRADE) ? "UW_TURN_OFF_UPGRADE" : "UW_TURN_ON_UPGRADE");
  else if (name == "walhalla_checkbox")
    set(on(UNIT_FLAG_VICTORY_OR_WALHALLA) ? "UW_TURN_OFF_VOW" : "UW_TURN_ON_VOW");
  else if (name == "scorched_earth")
    set(on(UNIT_FLAG_SCORCHED_EARTH) ? "UW_TURN_OFF_SCORCHED" : "UW_TURN_ON_SCORCHED");
  else if (name == "edit_autonomousdiv_priorities")
    set("UW_EDIT_AUTONOMOUS_PRIORITIES", "UW_EDIT_AUTONOMOUS_PRIORITIES_DRO");
  else if (name == "create_higher")
    set(unit->GetUnitKind() == CUnit::KIND_ARMY ? "UW_CREATE_THEATHRE" : "UW_CREATE_ARMY", "UW_CREATE_ABOVE_DRO");
  else if (name == "edit_theatre")
    set("UW_EDIT_THEATRE", "UW_EDIT_THEATRE_DRO");
  else if (name == "unload_button")
    set(unit->IsArmy() && IsOnSea(*unit) ? "UW_UNLOAD_NOT_VALID" : "UW_UNLOAD_VALID");
  else if (name == "load_button")
    set(FindTransportFleet(*unit) != nullptr ? "UW_LOAD_IS_VALID" : "UW_LOAD_NO_FLEET_FOUND");
  else
    return;
  // Only a recognised element gets this far; for others the cleared record stands.
  result.number = 0;
  result.flag = 1;
}

void CSupportPane::OnAttach()
{
  // The old panel is destroyed before the new one is built; a plain assignment would build the new
  // one while the old still existed. If the unit is gone, the panel just closes.
  m_AttachmentPanel.reset();
  if (const CUnit* unit = m_Unit.Resolve())
    m_AttachmentPanel = std::make_unique<CUnitAttachmentPanel>(m_Controller, *unit);
}

void CSupportPane::OnDetach()
{
  if (const CUnit* unit = m_Unit.Resolve())
    Post(std::make_unique<CDetachUnitCommand>(unit));
}

void CSupportPane::OnCreateHigher()
{
  if (const CUnit* unit = m_Unit.Resolve())
    Post(std::make_unique<CCreateHigherCommand>(unit));
}

// Posts nothing itself: the confirmation window is handed to the controller and takes it from
// there.
void CSupportPane::OnDisband()
{
  if (const CUnit* unit = m_Unit.Resolve())
    m_Controller.AddUpdateable(std::make_unique<CConfirmDisband>(&m_Controller, *unit));
}

void CSupportPane::OnNewUnit()
{
  const CUnit* unit = m_Unit.Resolve();
  // One new unit at a time: while an id is awaited, a further press does nothing.
  if (!m_Pending.IsNull() || unit == nullptr || unit->GetLocation() == nullptr)
    return;
  // The id is made here and sent with the command so that Refresh can recognise the unit when it
  // appears.
  m_Pending = IdRegistry::CreateId();
  const int32_t kind = unit->IsNavy()  ? CCreateUnitCommand::NAVY
                       : unit->IsAir() ? CCreateUnitCommand::AIR
                                       : CCreateUnitCommand::ARMY;
  // The new unit gets the base of the old one; NO_PROVINCE stands in when there is none.
  const CProvince* base = unit->GetBase() != nullptr ? unit->GetBase()->GetProvince() : nullptr;
  Post(std::make_unique<CCreateUnitCommand>(unit->GetOwner(), m_Pending, unit->GetLocation()->GetId(), kind, false,
                                            base != nullptr ? base->GetId() : CCreateUnitCommand::NO_PROVINCE));
}

void CSupportPane::OnLoad()
{
  const CUnit* unit = m_Unit.Resolve();
  // The fleet is searched for again at the click, since the one that enabled the button may have
  // left or filled up.
  if (const CUnit* fleet = unit != nullptr ? FindTransportFleet(*unit) : nullptr)
    Post(std::make_unique<CLoadArmyCommand>(unit, fleet));
}

void CSupportPane::OnUnload()
{
  if (const CUnit* unit = m_Unit.Resolve())
    Post(std::make_unique<CUnloadArmyCommand>(unit));
}

void CSupportPane::OnEditTheatre()
{
  KLOG(LOG_KERNEL_RELEASE) << "Theatre editing is not built yet" << std::endl;
}

// The toggles send the unit alone and not the state of the box. Refresh then sets the boxes from
// the flags, so an order without effect leaves the box showing the old flag.
void CSupportPane::OnTogglePrioritize() { Post(std::make_unique<CTogglePrioritizeCommand>(m_Unit.Resolve())); }

void CSupportPane::OnToggleReinforce() { Post(std::make_unique<CToggleReinforceCommand>(m_Unit.Resolve())); }

void CSupportPane::OnToggleUpgrade() { Post(std::make_unique<CToggleUpgradeCommand>(m_Unit.Resolve())); }

void CSupportPane::OnToggleVictoryOrWalhalla()
{
  Post(std::make_unique<CToggleVictoryOrWalhallaCommand>(m_Unit.Resolve()));
}

void CSupportPane::OnToggleScorchedEarth() { Post(std::make_unique<CToggleScorchedEarthCommand>(m_Unit.Resolve())); }
