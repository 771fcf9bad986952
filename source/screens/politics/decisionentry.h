// CDecisionEntry: one line of a decision list: the decision's name and the button that takes it for the scope's
// country, enabled while the decision is potential and allowed there. The conditions' tooltip comes with the
// decision texts.
#pragma once

#include "events/eventscope.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <vector>

class CDecision;
class CGuiObject;
class CInGameIdler;

// What a decision list shows for the scope: the potential decisions but those of the category left out, the allowed
// ones first (the later before the earlier), then the others in the table's order.
std::vector<const CDecision*> GetListedDecisions(const CEventScope& scope, const char* leftOutCategory);

class CDecisionEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "diplomatic_internal_decision_entry";

  CDecisionEntry(CInGameIdler* controller, const CDecision& decision, const CEventScope& scope,
                 const char* windowTemplate);
  ~CDecisionEntry() override;

  // Posts the decision's command for the scope.
  void Select();
  void Refresh() override;
  // The decision's description over "name", its allow conditions over "info_icon"; the effects' description is not
  // kept yet, so nothing over "select_button".
  SToolTipText GetToolTip(const CGuiObject* element);
  const CDecision& GetDecision() const { return m_Decision; }

private:
  CButtonObserverGlue<CDecisionEntry> m_Select{this, &CDecisionEntry::Select};
  const CDecision& m_Decision;
  CInGameIdler* m_Controller;
  CEventScope m_Scope;
  CButtonBindings m_Bindings;
};
