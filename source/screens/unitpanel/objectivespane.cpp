/*
 * Shows one unit's automation and plan, and turns the player's clicks into changes to them. The
 * unit is resolved afresh at each use, so every handler copes with one that has gone. Refresh
 * writes the controls from the unit's state; the handlers change the local AI at once, post
 * commands or open a question, and leave the controls for a later Refresh to correct. Objective
 * picking borrows the map's tool: m_ObjectiveMode marks the time this pane holds it, and
 * ReleaseMapTool gives it back, whether the mode is left or the pane destroyed.
 */
#include "screens/unitpanel/objectivespane.h"

#include "ai/ai.h"
#include "ai/aiagent.h"
#include "commands/plancommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/unitarrow.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/unitpanel/confirmdemobilize.h"
#include "screens/unitpanel/unitfigures.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// The worth of a province picked as an objective.
constexpr int32_t OBJECTIVE_PRIORITY = 200;

// True as well when the agent sits on a unit higher in the chain, so a subordinate of an automated
// army counts as automated.
bool IsAutomated(const CUnit& unit) { return unit.FindTopAIUnit() != nullptr; }

void SetBoxFrame(const CFixedWindow* window, const char* name, int32_t frame)
{
  if (CCheckBox* box = FindCheckBox(window, name))
    box->SetFrame(frame);
}

// The names of the plan's objective provinces, one a line.
CString ObjectiveNames(const CUnit& unit)
{
  // The line break goes in before every name but the first, and ids that resolve to no province
  // are skipped. An empty result is what makes Refresh show the text for no objectives.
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
  m_Boxes.Attach(window, "paint_checkbox", m_Paint);
  m_Bindings.Attach(window, "movetopool", m_MoveToPool);
  SetBoxFrame(window, "automate_checkbox", 1);
  SetBoxFrame(window, "reorg_hq_checkbox", 1);
}

CObjectivesPane::~CObjectivesPane()
{
  // A pane that goes while picking leaves the map as it found it and changes no plan.
  if (m_ObjectiveMode)
    ReleaseMapTool();
  // The widgets report to glue objects that are members of this pane, so they are detached before
  // those members are destroyed.
  m_Bindings.DetachAll(g_Gui);
  m_Boxes.DetachAll(g_Gui);
}

bool CObjectivesPane::CanToggleAutomation(const CUnit& unit)
{
  // Kinds are compared by order: those below KIND_DIVISION are the formations that can take an
  // agent, the rest cannot.
  if (unit.GetUnitKind() >= CUnit::KIND_DIVISION)
    return false;
  if (unit.GetUnitKind() == CUnit::KIND_THEATRE && const_cast<CUnit&>(unit).GetOwnerTheatre() == nullptr)
    return false;
  // ToggleAutomation removes the topmost agent of the chain, so switching from beneath one would
  // take the automation from the superior unit.
  return !unitpanel::HasAgentAbove(unit);
}

void CObjectivesPane::Show()
{
  CUnitViewBaseEntry::Show();
  // Hidden before Refresh, which shows it again where it applies; in the other order it would
  // never appear.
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
    // Frame 2 is the ticked picture and frame 1 the unticked one. The check state is set quietly
    // beside it, because a notified observer would run the toggle and undo the very state being
    // shown.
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
    // Without an agent the box is cleared and locked, whatever the plan itself allows.
    EnableCheckBox(window, "reorg_hq_checkbox", false);
  }
  EnableCheckBox(window, "automate_checkbox", CanToggleAutomation(*unit));
  // Objectives are the automated unit's: picking them is offered while an agent commands it.
  SetCheckQuietly(window, "paint_checkbox", m_ObjectiveMode);
  // The box stays usable while picking even if the automation ends meanwhile, so that the player
  // can still leave the mode.
  EnableCheckBox(window, "paint_checkbox", m_ObjectiveMode || IsAutomated(*unit));
  const CString names = ObjectiveNames(*unit);
  SetElementText(window, "objectives",
                 names.IsEmpty() ? CString("\xA7H") + unitpanel::Localised("NO_OBJECTIVES")
                                 : CString("\xA7H") + unitpanel::Localised("OBJECTIVES") + ": \xA7W" + names);
  CButton* pool = window->GetButton("movetopool");
  // Three cases: formations never show the button; a fleet or air unit away from base only has it
  // disabled, its visibility staying as it was (hidden since Show, or greyed if it was already
  // showing); all others get it shown and enabled, with frame 2 while in reserve.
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

// The element's name picks the texts. For a name not listed here the function returns early,
// leaving the result blank and its flag unset.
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
  // The agents belong to the player's country AI. CanToggleAutomation is not asked here; the pane
  // applies it by disabling its check box, and other callers have to apply it themselves.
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
  // The command carries the opposite of the plan's present setting, so the box follows only when a
  // Refresh finds the plan changed.
  if (unit != nullptr && session != nullptr)
    session->PostCommand(
        std::make_unique<CActivateUnitPlanCommand>(unit, true, !unit->GetPlan().IsHQReorganisationAllowed()));
}

void CObjectivesPane::OnMoveToPool()
{
  // Nothing moves yet: the controller takes ownership of the question.
  if (const CUnit* unit = m_Unit.Resolve())
    m_Controller.AddUpdateable(std::make_unique<CConfirmDemobilize>(&m_Controller, *unit));
}

void CObjectivesPane::ToggleObjectiveMode()
{
  CTorGraphicalMap* map = m_Controller.GetGraphicalMap();
  CUnit* unit = m_Unit.Resolve();
  // Ticking and unticking both arrive here, so m_ObjectiveMode, not the check box, decides between
  // entering and leaving.
  if (!m_ObjectiveMode)
  {
    if (unit == nullptr)
      return;
    if (map != nullptr)
    {
      CMapTools& tools = map->GetTools();
      tools.SetHighlightColor(CColor(0.7f, 0.7f, 0.7f, 1.0f));
      tools.SetClickMode(CMapTools::CLICK_HIGHLIGHT);
      tools.SetGranularity(CMapTools::GRANULARITY_PROVINCE);
      tools.SetFilter(0, m_Controller.GetPlayerTag());
      tools.SetHighlightAll(1);
      tools.SetTogglePicking(true);
      // Emptied before the tool goes active, since leaving the mode treats everything in this list
      // as a pick of this session.
      tools.ClearHighlightList();
      tools.SetActive(true);
    }
    m_Controller.DrawPlanArrows(unit);
    m_ObjectiveMode = true;
    if (!unit->GetPlan().GetObjectives().empty())
      DrawObjectiveArrows();
    return;
  }
  // The picks have to be read before ReleaseMapTool, which unhighlights them. If the unit has gone
  // they are dropped, but the tool is still released.
  if (unit != nullptr && map != nullptr)
    PostPickedObjectives(m_Controller, *unit, map->GetTools().GetHighlightList());
  ReleaseMapTool();
  m_ObjectiveMode = false;
}

void CObjectivesPane::PostPickedObjectives(const CInGameIdler& controller, const CUnit& unit,
                                           const std::vector<int32_t>& picked)
{
  CSession* session = controller.GetSession();
  if (session == nullptr || picked.empty())
    return;
  // Deletion must come first because the next command toggles. With objectives 10 and 12 and picks
  // 12 and 15, the plan ends as 12 and 15; without the deletion 12 would be switched off and 10
  // kept.
  session->PostCommand(std::make_unique<CDeletePlanObjectives>(&unit));
  for (const int32_t province : picked)
    session->PostCommand(std::make_unique<CTogglePlanObjectiveCommand>(&unit, province, OBJECTIVE_PRIORITY));
}

void CObjectivesPane::DrawObjectiveArrows()
{
  // Cleared before any early return, so arrows of an earlier plan never linger.
  m_ObjectiveArrows.clear();
  auto* screen = dynamic_cast<CInGameScreen*>(&m_Controller);
  const CUnit* unit = m_Unit.Resolve();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (screen == nullptr || unit == nullptr || state == nullptr)
    return;
  const CCountryTag player = m_Controller.GetPlayerTag();
  std::vector<CProvince*> land;
  for (const CObjective& objective : unit->GetPlan().GetObjectives())
    if (CProvince* province = state->GetProvince(objective.GetProvince());
        province != nullptr && province->GetTemplate()->IsLand() &&
        std::find(land.begin(), land.end(), province) == land.end())
      land.push_back(province);
  // Gives the province ids from start to goal, the start included, or an empty list when both are
  // the same or no path exists; the grouping uses that emptiness as its test of reachability.
  const auto route = [unit](CProvince* from, CProvince* to)
  {
    CList<int32_t> steps;
    std::vector<int32_t> path{from->GetId()};
    if (from == to || !CPathFind().FindPath(unit, from, to, steps))
      return std::vector<int32_t>();
    for (const int32_t step : steps)
      path.push_back(step);
    return path;
  };
  std::vector<CProvince*> grouped;
  for (CProvince* key : land)
  {
    // Only a province the player controls can start a group; others join one by being reachable
    // from it. Each province enters one group at most, so with A and C the player's, and B
    // reachable from both, B goes to whichever is listed first.
    if (key->GetController() != player || std::find(grouped.begin(), grouped.end(), key) != grouped.end())
      continue;
    std::vector<CProvince*> group{key};
    for (CProvince* other : land)
      if (other != key && std::find(grouped.begin(), grouped.end(), other) == grouped.end() &&
          !route(key, other).empty())
        group.push_back(other);
    // Recorded before the size test, so groups of one count as handled too, though they get no
    // arrow.
    grouped.insert(grouped.end(), group.begin(), group.end());
    if (group.size() < 2)
      continue;
    // The main arrow spans the group: from the first of its farthest pair to the second, in the group's order.
    CProvince* first = group[0];
    CProvince* second = group[1];
    // The strict comparison keeps the earlier pair on a tie: with distances 5 for 0-1, 9 for 0-2
    // and 9 for 1-2, the pair 0-2 stays.
    for (size_t a = 0; a < group.size(); ++a)
      for (size_t b = a + 1; b < group.size(); ++b)
        if (group[a]->GetDistanceTo(group[b]) > first->GetDistanceTo(second))
        {
          first = group[a];
          second = group[b];
        }
    // Members are known to be reachable from the group's key, not from each other, so this route
    // can be empty; then no start is found below and no branch is drawn.
    const std::vector<int32_t> main = route(first, second);
    screen->CreatePathArrow(main, "AutomationArrow", m_ObjectiveArrows);
    for (CProvince* member : group)
    {
      // A member the main arrow already passes through needs no branch.
      if (std::find(main.begin(), main.end(), member->GetId()) != main.end())
        continue;
      CProvince* from = nullptr;
      for (const int32_t id : main)
        if (CProvince* on = state->GetProvince(id);
            on != nullptr && (from == nullptr || on->GetDistanceTo(member) < from->GetDistanceTo(member)))
          from = on;
      if (from != nullptr)
        screen->CreatePathArrow(route(from, member), "OtherAutomationArrow", m_ObjectiveArrows);
    }
  }
}

void CObjectivesPane::ReleaseMapTool()
{
  m_ObjectiveArrows.clear();
  CTorGraphicalMap* map = m_Controller.GetGraphicalMap();
  if (map == nullptr)
    return;
  CMapTools& tools = map->GetTools();
  // The loop walks a copy, as unhighlighting changes the list being read.
  for (const int32_t province : std::vector<int32_t>(tools.GetHighlightList()))
    tools.UnhighlightProvince(province);
  tools.SetHighlightAll(0);
  tools.SetTogglePicking(false);
  tools.SetActive(false);
  map->RefreshMapColors(false);
}
