// CPossibleLawEntry, CPossibleNIdeaEntry and CPossibleGovPolicyEntry: a candidate of a law, idea or government policy
// selection window: its name with the cost of the change, green when the player's country can pay it and red
// otherwise, its effects, which of the two indicators shows it current, and a select button that opens the
// confirmation dialog when the country may take it.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "politics/politicschoice.h"
#include "screens/country/buttonbindings.h"

class CCountry;
class CGuiObject;
class CInGameIdler;
class CPoliticsView;

class CPossibleChoiceEntry : public CStandardlistboxItem
{
public:
  ~CPossibleChoiceEntry() override;

  // The confirmation dialog of the choice; the selection window stays open behind it.
  void Choose();
  // The law's encyclopedia page: there is none to open yet.
  // The law's or policy's encyclopedia page in the browser.
  void OnInfo();
  SToolTipText GetToolTip(const CGuiObject* element) const;
  // The row with only its indicator of the two shown.
  void Show() override;
  const CPoliticsChoice& GetChoice() const { return m_Choice; }
  bool IsSelectable() const { return m_Selectable; }

protected:
  CPossibleChoiceEntry(CPoliticsView& view, CInGameIdler* controller, const CPoliticsChoice& choice,
                       EPoliticsKind kind, const char* windowTemplate);

private:
  void ShowIndicator() const;

  CButtonObserverGlue<CPossibleChoiceEntry> m_Select{this, &CPossibleChoiceEntry::Choose};
  CButtonObserverGlue<CPossibleChoiceEntry> m_Info{this, &CPossibleChoiceEntry::OnInfo};
  CPoliticsView& m_View;
  const CPoliticsChoice& m_Choice;
  EPoliticsKind m_Kind;
  CInGameIdler* m_Controller;
  CButtonBindings m_Bindings;
  // What the select button's tooltip says, fixed with the entry.
  const char* m_SelectTipKey = nullptr;
  bool m_Selectable = false;
  bool m_Current = false;
};

class CPossibleLawEntry : public CPossibleChoiceEntry
{
public:
  static constexpr const char* TEMPLATE = "possible_law_entry";
  CPossibleLawEntry(CPoliticsView& view, CInGameIdler* controller, const CPoliticsChoice& law)
      : CPossibleChoiceEntry(view, controller, law, POLITICS_LAWS, TEMPLATE)
  {
  }
};

class CPossibleNIdeaEntry : public CPossibleChoiceEntry
{
public:
  static constexpr const char* TEMPLATE = "possible_idea_entry";
  CPossibleNIdeaEntry(CPoliticsView& view, CInGameIdler* controller, const CPoliticsChoice& idea)
      : CPossibleChoiceEntry(view, controller, idea, POLITICS_IDEAS, TEMPLATE)
  {
  }
};

class CPossibleGovPolicyEntry : public CPossibleChoiceEntry
{
public:
  static constexpr const char* TEMPLATE = "possible_gov_policy_entry";
  CPossibleGovPolicyEntry(CPoliticsView& view, CInGameIdler* controller, const CPoliticsChoice& policy)
      : CPossibleChoiceEntry(view, controller, policy, POLITICS_POLICIES, TEMPLATE)
  {
  }
};
