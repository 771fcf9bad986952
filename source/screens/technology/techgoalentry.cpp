/*
 * Shows one research goal as a row with its open prerequisites, their cost and a priority that the
 * player cycles. Update recomputes everything from the goal's requirements and the country's
 * status. CyclePriority changes the row's own m_Priority first, posts it as a command and redraws,
 * so the row's value can run ahead of the country's goal table. Cancelling only opens a dialog,
 * which gets the screen and the number of starts counted for the goal.
 */
#include "screens/technology/techgoalentry.h"

#include "commands/researchcommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/elements.h"
#include "screens/technology/techitems.h"
#include "screens/technology/technologyabortdialog.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

#include <memory>
#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString Number(int64_t value) { return CString(std::to_string(value).c_str()); }

// "  <colour><name>§W: §Y<level> §W(<folder>)" and a line end.
CString PrerequisiteLine(const char* colour, const CTechnology& technology, int32_t level)
{
  const CString folder = technology.GetFolder() != nullptr ? technology.GetFolder()->GetName() : CString();
  return CString("  ") + colour + technology.GetName() + "\xA7W: \xA7Y" + Number(level) + " \xA7W(" + folder + ")\n";
}

// A multilevel technology is done only at its maximum level, whatever level the goal asks for; any
// other is done from level 1.
bool IsDone(const CTechnology& technology, int32_t level)
{
  return technology.IsMultilevel() ? level >= technology.GetMaxLevel() : level >= 1;
}
} // namespace

CTechGoalEntry::CTechGoalEntry(CInGameIdler* controller, const CTechnology& goal, CTechnologyView* screen,
                               int32_t priority)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Goal(goal),
      m_Controller(controller), m_Screen(screen), m_Priority(priority)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  m_Bindings.Attach(window, "priority_btn", m_PriorityObserver);
  m_Bindings.Attach(window, "green_cancel", m_CancelObserver);
  m_Bindings.Attach(window, "red_cancel", m_CancelObserver);
  SetElementText(window, "name", goal.GetName());
  if (CGuiListbox* categories = window->GetListbox("input_box"))
    AddCategoryItems(*categories, controller, goal, true);
  Update();
}

CTechGoalEntry::~CTechGoalEntry() { ReleaseResearchRow(*this, m_Bindings); }

const CCountry* CTechGoalEntry::GetCountry() const { return GetControllerCountry(m_Controller); }

void CTechGoalEntry::Update()
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = GetCountry();
  if (window == nullptr || country == nullptr)
    return;
  // Every refresh shows the row again, so hiding it from outside lasts only until the next Update.
  if (!window->IsVisible())
    window->Show();
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  CFixedPoint remaining;
  CFixedPoint total;
  int32_t open = 0;
  for (const auto& [technology, level] : m_Goal.GetRequirements())
  {
    // Not started yet, a technology has no cost basis: what its next level would cost a day.
    const CFixedPoint daily = ScaleBySpeed(status.GetNextCostBasis(*technology), m_Priority);
    total += daily;
    // The total takes in every prerequisite, the remaining sum only those not done. With daily
    // costs of 2, 3 and 5 and the first one done, the row shows 2 open and 8 / 10.
    if (!IsDone(*technology, status.GetLevel(technology->GetIndex())))
    {
      remaining += daily;
      ++open;
    }
  }
  SetElementText(window, "data", Number(open));
  SetElementText(window, "funding",
                 CString("\xA7G$") + CString(remaining) + "\xA7W / \xA7R$" + CString(total) + "\xA7W");
  // The table's priority once the command has run there; the row's own until then.
  int32_t priority = m_Priority;
  // Without an entry for this goal the row's own priority stands. The costs above use m_Priority
  // in either case, so they can differ from the button until the table catches up.
  for (const auto& [index, value] : country->GetTechGoals())
    if (index == m_Goal.GetIndex())
      priority = value;
  // Frames start at 1, so priority 0 is frame 1. Priority 0 also switches the row from the green
  // set of elements to the red one.
  if (CButton* button = window->GetButton("priority_btn"))
    button->SetFrame(priority + 1);
  ShowElement(window->GetButton("green_cancel"), priority > 0);
  ShowElement(window->GetIcon("goal_bg"), priority > 0);
  ShowElement(window->GetButton("red_cancel"), priority == 0);
  ShowElement(window->GetIcon("goal_bg_red"), priority == 0);
}

void CTechGoalEntry::CyclePriority()
{
  // The row's value advances at once, so quick clicks add up without waiting for the command: two
  // clicks from 0 post 1 and then 2, as long as MAX_PRIORITY allows it. At the maximum it wraps to
  // 0.
  m_Priority = m_Priority >= MAX_PRIORITY ? 0 : m_Priority + 1;
  if (CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr)
    session->PostCommand(std::make_unique<CSetTechGoalCommand>(m_Controller->GetPlayerTag(), &m_Goal, m_Priority));
  Update();
}

void CTechGoalEntry::ConfirmCancel()
{
  CCountry* country = GetControllerCountry(m_Controller);
  if (country == nullptr)
    return;
  // Counted when the dialog is made and passed by value, so the dialog's number does not follow
  // later changes.
  const int32_t count = CResearchGoals(*country).CountStarts(m_Goal);
  m_Controller->AddUpdateable(std::make_unique<CGoalAbortDialog>(m_Goal, m_Controller, m_Screen, count));
}

SToolTipText CTechGoalEntry::GetToolTip(const CGuiObject*) const
{
  SToolTipText tip;
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return tip;
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  // Both the country's status and the technology's own check for this country must agree.
  const auto available = [&](const CTechnology& technology)
  { return status.CanResearch(technology) && technology.CanResearch(country->GetCountryTag()); };
  CString text = Localised("PREREQ_TECH") + Localised("PREREQ_UNACCESS");
  for (const auto& [technology, level] : m_Goal.GetRequirements())
  {
    const int32_t reached = status.GetLevel(technology->GetIndex());
    // Red is below the required level and not available, white is at or above it. One that is
    // below but available gets no line here and appears in the green list instead: required 2,
    // reached 1 and available is green only.
    if (reached < level && !available(*technology))
      text += PrerequisiteLine("\xA7R", *technology, level);
    else if (reached >= level)
      text += PrerequisiteLine("\xA7W", *technology, level);
  }
  text += Localised("PREREQ_AVAIL");
  // Tests availability alone, so a technology that has reached its required level but can still be
  // researched appears here as well as in white.
  for (const auto& [technology, level] : m_Goal.GetRequirements())
    if (available(*technology))
      text += PrerequisiteLine("\xA7G", *technology, level);
  tip.title = text;
  return tip;
}
