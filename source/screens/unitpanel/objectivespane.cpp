#include "screens/unitpanel/objectivespane.h"

#include "ai/ai.h"
#include "ai/aiagent.h"
#include "commands/plancommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/unitpanel/confirmdemobilize.h"
#include "screens/unitpanel/unitfigures.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

namespace
{
bool IsAutomated(const CUnit& unit) { return unit.FindTopAIUnit() != nullptr; }

void SetBoxFrame(const CFixedWindow* window, const char* name, int32_t frame)
{
  if (CCheckBox* box = FindCheckBox(window, name))
    box->SetFrame(frame);
}

// The names of the plan's objective provinces, one a line.
CString ObjectiveNames(const CUnit& unit)
{
  CString names;
  const CGameState* state = CCurrentGameState::GetInstance();
  for (const CObjective& objective : unit.GetPlan().GetObjectives())
    if (const CProvince* province = state->GetProvince(objective.GetProvince()))
      names = names + (names.IsEmpty() ? "" : "\n") + province->GetName();
  return names;
}
} // namespace

CObjectivesPane::CObjectivesPane(CInGameIdler& controller, const CUnit& unit)
    : CUnitViewBaseEntry(controller.GetGui(), 0, TEMPLATE), m_Controller(controller), m_Unit(&unit)
{
  CFixedWindow* window = GetWindow();
  m_Boxes.Attach(window, "automate_checkbox", m_Automate);
  m_Boxes.Attach(window, "reorg_hq_checkbox", m_HqReorg);
  m_Bindings.Attach(window, "movetopool", m_MoveToPool);
  SetBoxFrame(window, "automate_checkbox", 1);
  SetBoxFrame(window, "reorg_hq_checkbox", 1);
}

CObjectivesPane::~CObjectivesPane()
{
  m_Bindings.DetachAll(g_Gui);
  m_Boxes.DetachAll(g_Gui);
}

bool CObjectivesPane::CanToggleAutomation(const CUnit& unit)
{
  if (unit.GetUnitKind() >= CUnit::KIND_DIVISION)
    return false;
  if (unit.GetUnitKind() == CUnit::KIND_THEATRE && const_cast<CUnit&>(unit).GetOwnerTheatre() == nullptr)
    return false;
  return !unitpanel::HasAgentAbove(unit);
}

void CObjectivesPane::Show()
{
  CUnitViewBaseEntry::Show();
  if (GetWindow() != nullptr)
    ShowElement(GetWindow()->GetButton("movetopool"), false);
  Refresh();
}

void CObjectivesPane::Refresh()
{
  const CUnit* unit = m_Unit.Resolve();
  CFixedWindow* window = GetWindow();
  if (unit == nullptr || window == nullptr)
    return;
  if (IsAutomated(*unit))
  {
    SetBoxFrame(window, "automate_checkbox", 2);
    SetCheckQuietly(window, "automate_checkbox", true);
    EnableCheckBox(window, "reorg_hq_checkbox", true);
    const bool reorganise = unit->GetPlan().IsHQReorganisationAllowed();
    SetBoxFrame(window, "reorg_hq_checkbox", reorganise ? 2 : 1);
    SetCheckQuietly(window, "reorg_hq_checkbox", reorganise);
  }
  else
  {
    SetBoxFrame(window, "automate_checkbox", 1);
    SetCheckQuietly(window, "automate_checkbox", false);
    SetBoxFrame(window, "reorg_hq_checkbox", 1);
    EnableCheckBox(window, "reorg_hq_checkbox", false);
  }
  EnableCheckBox(window, "automate_checkbox", CanToggleAutomation(*unit));
  const CString names = ObjectiveNames(*unit);
  SetElementText(window, "objectives",
                 names.IsEmpty() ? CString("\xA7H") + unitpanel::Localised("NO_OBJECTIVES")
                                 : CString("\xA7H") + unitpanel::Localised("OBJECTIVES") + ": \xA7W" + names);
  CButton* pool = window->GetButton("movetopool");
  if (unit->GetUnitKind() < CUnit::KIND_DIVISION)
    ShowElement(pool, false);
  else if ((unit->IsNavy() || unit->IsAir()) && !unit->IsAtBase())
    EnableButton(pool, false);
  else
  {
    ShowElement(pool, true);
    EnableButton(pool, true);
    if (pool != nullptr)
      pool->SetFrame(unit->IsInStrategicReserve() ? 2 : 1);
  }
}

void CObjectivesPane::BuildToolTip(SToolTipText& result, const CGuiObject* element)
{
  result = SToolTipText();
  const CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr || element == nullptr)
    return;
  const CString& name = element->GetName();
  const bool automated = IsAutomated(*unit);
  const auto set = [&result](const CString& first, const char* second = nullptr)
  {
    result.title = first;
    if (second != nullptr)
      result.text = unitpanel::Localised(second);
  };
  if (name == "movetopool")
  {
    if (unit->IsArmy())
      set(unitpanel::Localised("UW_MOVE_TO_POOL"));
    else if (unit->IsNavy())
      set(unitpanel::Localised(unit->IsInStrategicReserve() ? "MOTHBALLING_RE" : "MOTHBALLING"));
    else
      set(unitpanel::Localised(unit->IsInStrategicReserve() ? "STRATEGIC_RESERVE_RE" : "STRATEGIC_RESERVE"));
  }
  else if (name == "reorg_hq_checkbox")
    set(unitpanel::Localised("ALLOW_HQ_REORG"));
  else if (name == "objectives")
    set(ObjectiveNames(*unit), "OBJECTIVES_DESC");
  else if (name == "automate_checkbox")
  {
    if (unit->GetUnitKind() == CUnit::KIND_ARMY)
      set(unitpanel::Localised("AUTONOMOUS_DIVISION"));
    else if (automated)
      set(unitpanel::Localised("AUTOMATED"), "AUTOMATED_DESC");
    else if (unit->GetUnitKind() == CUnit::KIND_DIVISION)
      set(unitpanel::Localised("CANT_AUTO_DIVISIONS"), "AUTOMATED_DESC");
    else if (unit->GetUnitKind() == CUnit::KIND_THEATRE)
      set(unitpanel::Localised("PLAYER_CONTROLLED"), "AUTOMATED_DESC");
    else
      set(unitpanel::Localised("ONLY_AUTO_ARMIES"), "AUTOMATED_DESC");
  }
  else
    return;
  result.number = 0;
  result.flag = 1;
}

void CObjectivesPane::OnToggleAutomation() { ToggleAutomation(m_Controller, m_Unit.Resolve()); }

void CObjectivesPane::ToggleAutomation(const CInGameIdler& controller, CUnit* unit)
{
  const CCountry* player = controller.GetPlayerTag().GetCountry();
  CTorAI* ai = player != nullptr ? player->GetAI() : nullptr;
  if (unit == nullptr || ai == nullptr)
    return;
  if (CAIAgent* top = unit->FindTopAIUnit())
    ai->RemoveAgent(top);
  else
    ai->CreateUnitAI(unit);
}

void CObjectivesPane::OnToggleHqReorg()
{
  const CUnit* unit = m_Unit.Resolve();
  CSession* session = m_Controller.GetSession();
  if (unit != nullptr && session != nullptr)
    session->PostCommand(
        std::make_unique<CActivateUnitPlanCommand>(unit, true, !unit->GetPlan().IsHQReorganisationAllowed()));
}

void CObjectivesPane::OnMoveToPool()
{
  if (const CUnit* unit = m_Unit.Resolve())
    m_Controller.AddUpdateable(std::make_unique<CConfirmDemobilize>(&m_Controller, *unit));
}
