/*
 * Keeps one row of the research list in step with the country and turns its clicks into a command
 * or a dialog. The constructor binds the buttons, looks up the goal parent and calls Update, which
 * reads the country afresh and leaves the speed step in m_Speed for CycleSpeed and the tooltip. No
 * click changes the research directly, so the row shows a change only on an Update after the
 * command has run. CResearchCompare orders technologies by the same cost and date figures the row
 * displays.
 */
#include "screens/technology/currentresearchentry.h"

#include "commands/researchcommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "modifier/flexiblemodifier.h"
#include "modifier/modifier.h"
#include "net/session.h"
#include "screens/elements.h"
#include "screens/technology/techitems.h"
#include "screens/technology/technologyabortdialog.h"
#include "screens/technology/technologyview.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString Number(int64_t value) { return CString(std::to_string(value).c_str()); }

// A return of 0 is ambiguous: the technology may be in the research set at step 0 or not in it at
// all. The researching flag tells the two apart.
int32_t SpeedOf(const CCountry& country, const CTechnology& technology, bool& researching)
{
  const auto found = country.GetResearch().find(technology.GetIndex());
  researching = found != country.GetResearch().end();
  return researching ? found->second : 0;
}
} // namespace

CString ResearchCompletionText(const CTorDate& completion, const CTorDate& today)
{
  if (completion.GetHours() == today.GetHours())
    return "-";
  // The day of the month counts from 0, so a stored 0 is printed as 1.
  return Number(completion.GetYear()) + " " + completion.GetMonthName(false).ToString(GetDisplayGrammar()) + " " +
         Number(completion.GetDayOfMonth() + 1);
}

CCurrentResearchEntry::CCurrentResearchEntry(CInGameIdler* controller, const CTechnology& technology,
                                             CTechnologyView* screen)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Technology(technology), m_Controller(controller), m_Screen(screen)
{
  // Without a window the row stays inert: no button is bound and no text is filled in.
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  m_Bindings.Attach(window, "bg_current_green", m_SelectObserver);
  m_Bindings.Attach(window, "bg_current_red", m_SelectObserver);
  m_Bindings.Attach(window, "speed_indicator", m_SpeedObserver);
  m_Bindings.Attach(window, "green_cancel", m_CancelObserver);
  m_Bindings.Attach(window, "red_cancel", m_CancelObserver);
  if (CGuiListbox* categories = window->GetListbox("input_box"))
    AddCategoryItems(*categories, controller, technology, true);
  if (const CCountry* country = GetCountry())
  {
    for (const auto& [goal, started] : country->GetTechnologyStatus().GetGoalStarts())
      if (started == technology.GetIndex())
      {
        m_GoalParent = CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(goal);
        break;
      }
  }
  Update();
}

// Runs while the observers and m_Bindings still exist, since members are destroyed only after this
// body.
CCurrentResearchEntry::~CCurrentResearchEntry() { ReleaseResearchRow(*this, m_Bindings); }

const CCountry* CCurrentResearchEntry::GetCountry() const { return GetControllerCountry(m_Controller); }

void CCurrentResearchEntry::Update()
{
  const CCountry* country = GetCountry();
  CFixedWindow* window = GetWindow();
  if (country == nullptr || window == nullptr)
    return;
  bool researching = false;
  const int32_t speed = SpeedOf(*country, m_Technology, researching);
  // Leaves before m_Speed is written, so the tooltip and CycleSpeed keep working from the last
  // step read.
  if (!researching)
    return;
  m_Speed = speed;
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  const int32_t index = m_Technology.GetIndex();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CTorDate today = state != nullptr ? state->GetCurrentDate() : CTorDate();
  SetElementText(window, "data", ResearchCompletionText(status.GetEstimatedCompletionDate(m_Technology), today));
  SetElementText(window, "funding", CString("$\xA7W") + CString(status.GetResearchTime(m_Technology, speed), 1));
  // Frames start at 1, so steps 0 to 4 use frames 1 to 5.
  if (CButton* indicator = window->GetButton("speed_indicator"))
    indicator->SetFrame(speed + 1);
  // The money the whole level takes, in thousandths; nothing to take shows no progress.
  const int64_t total = int64_t{status.GetTimeFactor(index).GetRaw()} * status.GetCostBasis(index).GetRaw() / 1000;
  // Both values are raw thousandths, so the ratio is too. A time factor of 30.000 and a cost basis
  // of 2.000 give a total of 30000 * 2000 / 1000 = 60000; progress of 15.000 gives 15000 * 1000 /
  // 60000 = 250, which becomes frame 25. The clamp below keeps the frame within 0 to 100 when
  // progress passes the total.
  const int64_t ratio = total > 0 ? int64_t{status.GetProgress(index).GetRaw()} * 1000 / total : 0;
  if (CIcon* progress = window->GetIcon("progress"))
    progress->SetFrame(static_cast<int32_t>(std::clamp<int64_t>(ratio * 100 / 1000, 0, 100)));
  // A hidden row has its date, money, speed frame and progress refreshed by now; the name and the
  // colours wait for an Update while it is visible.
  if (!window->IsVisible())
    return;
  CString name = m_Technology.GetName();
  // Shows the level being worked on, not the one reached: at level 2 the name ends in ": 3".
  if (m_Technology.IsMultilevel())
    name += CString(": ") + Number(status.GetLevel(index) + 1);
  SetElementText(window, "name", name);
  const bool running = speed > 0;
  ShowElement(window->GetButton("bg_current_green"), running);
  ShowElement(window->GetButton("green_cancel"), running);
  ShowElement(window->GetButton("bg_current_red"), !running);
  ShowElement(window->GetButton("red_cancel"), !running);
  // A research the goals started is theirs to stop.
  if (m_GoalParent != nullptr)
    EnableButton(window->GetButton(running ? "green_cancel" : "red_cancel"), false);
}

void CCurrentResearchEntry::SelectTechnology()
{
  if (m_Screen == nullptr)
    return;
  m_Screen->ShowFolder(m_Technology.GetFolder());
  m_Screen->ShowDetails(&m_Technology);
}

void CCurrentResearchEntry::CycleSpeed()
{
  // Counts from the step last read, which this method does not advance: two clicks at step 2
  // before the next Update both post 3. From 4 it wraps to 0, which keeps the row but turns it
  // red.
  const int32_t next = m_Speed >= MAX_SPEED ? 0 : m_Speed + 1;
  if (CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr)
    session->PostCommand(
        std::make_unique<CChangeResearchInvestmentCommand>(m_Controller->GetPlayerTag(), &m_Technology, next));
}

void CCurrentResearchEntry::ConfirmCancel()
{
  // The controller takes ownership of the dialog, so the row keeps no pointer to it.
  if (m_Controller != nullptr)
    m_Controller->AddUpdateable(std::make_unique<CTechnologyAbortDialog>(m_Technology, m_Controller));
}

SToolTipText CCurrentResearchEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return tip;
  const CString name = element != nullptr ? element->GetName() : CString();
  // The cancel buttons leave early, so they carry neither the technology header nor the speed
  // line.
  if (name == CString("green_cancel") || name == CString("red_cancel"))
  {
    tip.title = Localised("TECH_CANCEL");
    return tip;
  }
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  const CModifier& modifier = country->GetGlobalModifier();
  LocalisedText header = GetText(TEXT_TAG, m_Technology.IsMultilevel() ? "TECH_TREE_INFO" : "TECH_TREE_INFO1");
  header.SetArgument("NAME", m_Technology.GetName());
  header.SetArgument("LEVEL", Number(status.GetLevel(m_Technology.GetIndex()) + 1));
  tip.title = header.ToString(GetDisplayGrammar());
  // The date adds the base time and its breakdown; the money adds the cost modifier's text, but
  // only when that modifier is not zero.
  if (name == CString("data"))
  {
    tip.title += CString("\n") + Localised("BASE_TIME") + "\xA7Y" + CString(m_Technology.GetTime()) + "\xA7W " +
                 Localised("DAYS");
    tip.text += DescribeResearchTime(*country, m_Technology);
  }
  else if (name == CString("funding") && modifier.GetValue(m_Technology.GetCostKey()) != CFixedPoint())
    tip.text += CString("\n") + modifier.GetFlexibleModifier().GetKeyText(m_Technology.GetCostKey());
  // The step is part of the text key: at step 3 the text is TECH_SPEEDSTEP3.
  tip.title += Localised("TECH_SPEEDSTEP") + "\xA7Y" + Localised(CString("TECH_SPEEDSTEP") + Number(m_Speed)) + "\xA7W\n";
  if (m_GoalParent != nullptr)
  {
    LocalisedText parent = GetText(TEXT_TAG, "GOAL_PARENT");
    parent.SetArgument("NAME", m_GoalParent->GetName());
    tip.title += CString("\n") + parent.ToString(GetDisplayGrammar());
  }
  return tip;
}

int64_t CResearchCompare::GetKey(const CTechnology& technology) const
{
  const CTechnologyStatus& status = m_Country.GetTechnologyStatus();
  if (m_Key == DATE)
    return status.GetEstimatedCompletionDate(technology).GetHours();
  // A technology missing from the research set is priced at step 0, so the comparison works for it
  // as well.
  const auto found = m_Country.GetResearch().find(technology.GetIndex());
  const int32_t speed = found != m_Country.GetResearch().end() ? found->second : 0;
  return status.GetResearchTime(technology, speed).GetRaw();
}

bool CResearchCompare::operator()(const CTechnology& x, const CTechnology& y) const
{
  // Equal keys give false in both directions, as a strict ordering must.
  return m_Ascending ? GetKey(x) < GetKey(y) : GetKey(x) > GetKey(y);
}

void CResearchCompare::InsertSorted(std::list<const CTechnology*>& list, const CTechnology& technology) const
{
  // Expects a list already sorted by this same order. Ascending with keys 10, 20, 20, a new 20
  // stops at the first 20 and becomes the second element. The list stores only the address, so the
  // technology must outlive its entry.
  auto at = list.begin();
  while (at != list.end() && (*this)(**at, technology))
    ++at;
  list.insert(at, &technology);
}
