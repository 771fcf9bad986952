// CLawEntry and CNIdeaEntry: a row of the politics screen's "laws_listbox" or "ideas_listbox": the law or national
// idea the player's country holds in one group, and the group's name; its select button opens the group's
// selection window.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/politicsentries.h"
#include "ingame/tooltiptext.h"
#include "politics/politicschoice.h"
#include "screens/country/buttonbindings.h"

class CGuiObject;
class CInGameIdler;
class CPoliticsView;

class CCurrentChoiceEntry : public CStandardlistboxItem
{
public:
  ~CCurrentChoiceEntry() override;

  // The selection window of the choice's group.
  void Choose();
  SToolTipText GetToolTip(const CGuiObject* element) const;
  const CPoliticsChoice& GetChoice() const { return m_Choice; }
  // The group the choice belongs to; null for a choice of no group of its kind.
  const CPoliticsGroup* GetGroup() const { return m_Group; }
  EPoliticsKind GetKind() const { return m_Kind; }

protected:
  CCurrentChoiceEntry(CPoliticsView& view, CInGameIdler* controller, const CPoliticsChoice& choice,
                      EPoliticsKind kind, const char* windowTemplate);

private:
  CButtonObserverGlue<CCurrentChoiceEntry> m_Select{this, &CCurrentChoiceEntry::Choose};
  CPoliticsView& m_View;
  const CPoliticsChoice& m_Choice;
  EPoliticsKind m_Kind;
  const CPoliticsGroup* m_Group;
  CInGameIdler* m_Controller;
  CButtonBindings m_Bindings;
};

class CLawEntry : public CCurrentChoiceEntry
{
public:
  static constexpr const char* TEMPLATE = "current_law_entry";
  CLawEntry(CPoliticsView& view, CInGameIdler* controller, const CPoliticsChoice& law)
      : CCurrentChoiceEntry(view, controller, law, POLITICS_LAWS, TEMPLATE)
  {
  }
};

class CNIdeaEntry : public CCurrentChoiceEntry
{
public:
  static constexpr const char* TEMPLATE = "current_idea_entry";
  CNIdeaEntry(CPoliticsView& view, CInGameIdler* controller, const CPoliticsChoice& idea)
      : CCurrentChoiceEntry(view, controller, idea, POLITICS_IDEAS, TEMPLATE)
  {
  }
};

// The politics screen's row of a government policy, in replace mode: its select button and picture open the
// policy group's selection window; its info button has no encyclopedia page to open yet.
class CCurrentGovPolicyEntry : public CGovPolicyEntry
{
public:
  static constexpr const char* TEMPLATE = "current_gov_policy_entry";
  CCurrentGovPolicyEntry(CPoliticsView& view, CInGameIdler* controller, const CPoliticsChoice& policy);
  ~CCurrentGovPolicyEntry() override;

  void Choose();
  // The law's or policy's encyclopedia page in the browser.
  void OnInfo();
  const CPoliticsGroup* GetGroup() const { return m_Group; }

private:
  CButtonObserverGlue<CCurrentGovPolicyEntry> m_Select{this, &CCurrentGovPolicyEntry::Choose};
  CButtonObserverGlue<CCurrentGovPolicyEntry> m_Info{this, &CCurrentGovPolicyEntry::OnInfo};
  CPoliticsView& m_View;
  const CPoliticsGroup* m_Group;
  CButtonBindings m_Bindings;
};
