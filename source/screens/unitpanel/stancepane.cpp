/*
 * Shows a unit's land, air and naval stances, the share of its objectives held and the types it
 * still needs, and handles a change of stance. Show fills the needs list and then calls Refresh,
 * which updates the buttons and the progress icon. OpenStanceWindow makes one stance window at a
 * time, and ChooseStance applies the choice and closes it. A closed window is hidden and moved to
 * m_Closed, where it lives until the next Refresh, so it can close itself from its own handler and
 * still exist when the call returns.
 */
#include "screens/unitpanel/stancepane.h"

#include "ai/aiagent.h"
#include "ai/aiunit.h"
#include "commands/plancommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/country/theatreneeds.h"
#include "screens/elements.h"
#include "screens/unitpanel/theatreaientry.h"
#include "state/currentgamestate.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <string>

namespace
{
// The walk starts at the parent, so an agent on the unit itself does not count. Refresh disables
// the stance buttons when a higher unit has one.
bool HasAgentAbove(const CUnit& unit)
{
  for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
    if (above->GetAIUnit() != nullptr)
      return true;
  return false;
}

int32_t PlanStance(const CUnitPlan& plan, EStanceKind kind)
{
  return kind == STANCE_AIR ? plan.GetAirStance() : kind == STANCE_NAVAL ? plan.GetNavalStance() : plan.GetStance();
}

// Indexed by EStanceKind, so the names must stand in the order of its values.
constexpr const char* BUTTONS[STANCE_KINDS] = {"unit_stance", "air_stance", "naval_stance"};
} // namespace

// m_Needs starts with one zero for each sub-unit type in the database; FillNeedsList later reads
// its positions as type indices.
CStancePane::CStancePane(CInGameIdler& controller, const CUnit& unit)
    : CUnitViewBaseEntry(controller.GetGui(), 0, TEMPLATE),
      m_Needs(static_cast<size_t>(GetSubUnitDataBase()->GetCount()), 0), m_Unit(&unit), m_Controller(controller)
{
  if (CFixedWindow* window = GetWindow())
  {
    m_Bindings.Attach(window->GetButton(BUTTONS[STANCE_LAND]), m_Land);
    m_Bindings.Attach(window->GetButton(BUTTONS[STANCE_AIR]), m_Air);
    m_Bindings.Attach(window->GetButton(BUTTONS[STANCE_NAVAL]), m_Naval);
  }
}

CStancePane::~CStancePane()
{
  m_Bindings.DetachAll(g_Gui);
  if (CGuiListbox* list = GetNeedsList(); list != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(GetWindow()))
    list->DeleteAllItems();
}

CGuiListbox* CStancePane::GetNeedsList() const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox("ai_needs_list") : nullptr;
}

void CStancePane::Refresh()
{
  // Parked windows are destroyed here, ahead of the return below, so they go even when the unit no
  // longer exists.
  m_Closed.clear();
  const CUnit* unit = m_Unit.Resolve();
  CFixedWindow* window = GetWindow();
  if (unit == nullptr || window == nullptr)
    return;
  const bool enable = !HasAgentAbove(*unit);
  for (const EStanceKind kind : {STANCE_LAND, STANCE_NAVAL, STANCE_AIR})
    if (CButton* button = window->GetButton(BUTTONS[kind]))
    {
      button->SetText(GetStanceName(kind, PlanStance(unit->GetPlan(), kind)));
      EnableButton(button, enable);
    }
  CIcon* progress = window->GetIcon("objective_progress");
  const std::vector<CObjective>& objectives = unit->GetPlan().GetObjectives();
  // Without objectives there is no share to show, and the division below would be by zero.
  if (objectives.empty())
  {
    ShowElement(progress, false);
    return;
  }
  const CCountryTag player = m_Controller.GetPlayerTag();
  const CGameState* state = CCurrentGameState::GetInstance();
  int32_t held = 0;
  for (const CObjective& objective : objectives)
    if (const CProvince* province = state->GetProvince(objective.GetProvince());
        province != nullptr && province->GetController() == player)
      ++held;
  // In thousandths, rounded down, then cut to a frame from 0 to 100: 2 of 3 objectives held gives
  // 2000 / 3 = 666 and frame 66, and all of them give 1000 and frame 100.
  const int32_t share = held * 1000 / static_cast<int32_t>(objectives.size());
  if (progress != nullptr)
  {
    if (!progress->IsVisible())
      progress->Show();
    progress->SetFrame(share / 10);
  }
}

void CStancePane::Show()
{
  FillNeedsList();
  CUnitViewBaseEntry::Show();
  Refresh();
}

void CStancePane::Hide()
{
  // Moving a window out leaves its slot null, so OwnsElement and CloseStanceWindow no longer see
  // it. The null test keeps empty pointers out of m_Closed, whose entries are used unchecked in
  // the next loop.
  for (auto& window : m_Windows)
    if (window != nullptr)
      m_Closed.push_back(std::move(window));
  for (const auto& window : m_Closed)
    window->Hide();
  CUnitViewBaseEntry::Hide();
}

// Open stance windows count as part of the pane, so they are asked before the pane's own elements.
bool CStancePane::OwnsElement(const CGuiObject* element) const
{
  for (const EStanceKind kind : {STANCE_LAND, STANCE_NAVAL, STANCE_AIR})
    if (m_Windows[kind] != nullptr && m_Windows[kind]->OwnsElement(element))
      return true;
  return CUnitViewBaseEntry::OwnsElement(element);
}

void CStancePane::FillNeedsList()
{
  const CUnit* unit = m_Unit.Resolve();
  const CCountry* player = m_Controller.GetPlayerTag().GetCountry();
  CGuiListbox* list = GetNeedsList();
  // A table that does not hold one count per type leaves the list as it was.
  if (unit == nullptr || player == nullptr || list == nullptr || !ComputeRemainingNeeds(*player, *unit, m_Needs))
    return;
  list->DeleteAllItems();
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  CString text;
  int32_t types = 0;
  for (size_t index = 0; index < m_Needs.size(); ++index)
  {
    const CSubUnitDefinition* type = database.GetSubUnitByIndex(static_cast<int32_t>(index));
    // Skipped types do not raise the count, so they take up no place in a row.
    if (m_Needs[index] <= 0 || type == nullptr)
      continue;
    text = text + CString(std::to_string(m_Needs[index])) + " \xA3" + type->GetKey();
    // A full row is added at once and the text starts again. If a row held 4 types, 10 of them
    // would give rows of 4, 4 and 2, the last added after the loop; 8 would give two rows and no
    // empty third.
    if (++types % TYPES_PER_ROW == 0)
    {
      list->AddOption(new CTheatreAiEntry(m_Controller.GetGui(), text), false);
      text = CString();
    }
  }
  if (types % TYPES_PER_ROW != 0)
    list->AddOption(new CTheatreAiEntry(m_Controller.GetGui(), text), false);
  list->Relayout();
}

void CStancePane::BuildToolTip(SToolTipText& result, const CGuiObject* element)
{
  // The record is emptied first, so an early return leaves no text from an earlier element.
  result = SToolTipText();
  const CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr || element == nullptr)
    return;
  const CString& name = element->GetName();
  bool found = false;
  for (const EStanceKind kind : {STANCE_LAND, STANCE_AIR, STANCE_NAVAL})
    if (name == BUTTONS[kind])
    {
      result.title = GetStanceDescription(kind, PlanStance(unit->GetPlan(), kind));
      found = true;
    }
  if (CGuiListbox* list = GetNeedsList(); !found && list != nullptr)
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (const auto* row = dynamic_cast<const CTheatreAiEntry*>(list->GetItem(index));
          row != nullptr && row->Contains(element))
      {
        result.title = row->BuildToolTip().title;
        found = true;
        break;
      }
  // The needs list itself passes without a title; any other element that matched nothing keeps the
  // empty record.
  if (!found && name != "ai_needs_list")
    return;
  result.number = 0;
  result.flag = 1;
}

void CStancePane::OpenStanceWindow(EStanceKind kind)
{
  // Every open window goes, one of the same kind included. They are destroyed at once and not
  // parked in m_Closed, so this must not be called from inside a stance window's own handler.
  for (const EStanceKind open : {STANCE_LAND, STANCE_NAVAL, STANCE_AIR})
    m_Windows[open].reset();
  if (m_Unit.Resolve() == nullptr)
    return;
  if (kind == STANCE_AIR)
    m_Windows[kind] = std::make_unique<CWindowForAirStanceChange>(m_Controller, *this);
  else if (kind == STANCE_NAVAL)
    m_Windows[kind] = std::make_unique<CWindowForNavalStanceChange>(m_Controller, *this);
  else
    m_Windows[kind] = std::make_unique<CWindowForStanceChange>(m_Controller, *this);
}

void CStancePane::ChooseStance(EStanceKind kind, int32_t stance)
{
  const CUnit* unit = m_Unit.Resolve();
  // A land stance is set on the unit's agent and posts no command. Without a CAIUnit agent nothing
  // changes, but the window still closes.
  if (unit != nullptr && kind == STANCE_LAND)
  {
    if (auto* agent = dynamic_cast<CAIUnit*>(unit->GetAIUnit()))
      agent->SetStance(stance);
  }
  else if (unit != nullptr)
    if (CSession* session = m_Controller.GetSession())
    {
      // The command carries all three stances, so the ones not chosen get a keep value: choosing
      // air stance 2 sends keep for land, 2 for air and keep for naval.
      constexpr int32_t keep = CSetPlanAttributesCommand::KEEP_AIR_OR_NAVAL_STANCE;
      session->PostCommand(std::make_unique<CSetPlanAttributesCommand>(
          unit, true, CSetPlanAttributesCommand::KEEP_STANCE, kind == STANCE_AIR ? stance : keep,
          kind == STANCE_NAVAL ? stance : keep, -CFixedPoint::One(), -CFixedPoint::One()));
    }
  CloseStanceWindow(kind);
}

void CStancePane::CloseStanceWindow(EStanceKind kind)
{
  // Without this test a null pointer would be used here and could end up in m_Closed.
  if (m_Windows[kind] == nullptr)
    return;
  m_Windows[kind]->Hide();
  m_Closed.push_back(std::move(m_Windows[kind]));
}
