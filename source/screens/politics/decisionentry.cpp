/*
 * Picks and orders the decisions to list for a scope, and runs one row per decision. A row keeps
 * its own copy of the scope and uses it for the button's state, the conditions' tooltip and the
 * execution, so all three speak of the same country. Refresh brings the button up to date after
 * construction.
 */
#include "screens/politics/decisionentry.h"

#include "events/decision.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "ingame/ingameidler.h"
#include "politics/politicstexts.h"
#include "screens/elements.h"
#include "trigger/grouptrigger.h"

#include <deque>
#include <memory>
#include <string>

std::vector<const CDecision*> GetListedDecisions(const CEventScope& scope, const char* leftOutCategory)
{
  // A deque, since allowed decisions go to the front and the others to the back. With A and C
  // allowed, B and D not, table order A, B, C, D becomes C, A, B, D.
  std::deque<const CDecision*> shown;
  for (const std::unique_ptr<CDecision>& decision : CDecisionTable::Get().GetDecisions())
  {
    if (decision->GetCategory() == leftOutCategory || !decision->IsPotential(scope))
      continue;
    if (decision->IsAllowed(scope))
      shown.push_front(decision.get());
    else
      shown.push_back(decision.get());
  }
  return {shown.begin(), shown.end()};
}

CDecisionEntry::CDecisionEntry(CInGameIdler* controller, const CDecision& decision, const CEventScope& scope,
                               const char* windowTemplate)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, windowTemplate),
      m_Decision(decision), m_Controller(controller), m_Scope(scope)
{
  // Changes the row's copy, not the caller's scope, and comes before the first check that uses it.
  m_Scope.MakeOwnRoot();
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  SetElementText(window, "name", GetPoliticsText(decision.GetKey()));
  m_Bindings.Attach(window, "select_button", m_Select);
  EnableButton(window->GetButton("select_button"), decision.IsAllowed(m_Scope));
}

CDecisionEntry::~CDecisionEntry()
{
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

void CDecisionEntry::Select() { CDecisionTable::Get().Execute(m_Decision, m_Scope); }

void CDecisionEntry::Refresh()
{
  // Both conditions are asked anew, as either may change while the row exists.
  if (CFixedWindow* window = GetWindow())
    EnableButton(window->GetButton("select_button"), m_Decision.IsAllowed(m_Scope) && m_Decision.IsPotential(m_Scope));
}

SToolTipText CDecisionEntry::GetToolTip(const CGuiObject* element)
{
  SToolTipText tip;
  // This call alters m_Scope, which is why the method is not const.
  m_Scope.MakeOwnRoot();
  const CString name = element != nullptr ? element->GetName() : CString();
  if (name == "name")
    tip.title = GetPoliticsText(m_Decision.GetKey() + "_desc");
  else if (name == "info_icon")
  {
    CString conditions;
    m_Decision.GetAllow().GetDescription(conditions, m_Scope);
    std::string text = conditions.GetString();
    // Trims white space at both ends: for "\n a b \n" first is 2 and last is 4, so three
    // characters, "a b", remain. Text with nothing but white space gives npos, which has to be
    // caught because substr would throw on it.
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    tip.title = first == std::string::npos ? CString() : CString(text.substr(first, last - first + 1).c_str());
  }
  return tip;
}
