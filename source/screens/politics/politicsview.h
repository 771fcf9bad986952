// CPoliticsView: the politics country screen, "country_politics": the player's country's name, government and
// faction, its laws, national ideas and government policies with their selection windows, the heads of state and
// government, and the puppet and liberation buttons. Every change to the game is posted as a command; the open
// selection window and the pending puppet or liberation are this machine's own.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/country/countryview.h"
#include "types/countrytag.h"

#include <cstdint>

class CCountry;
class CFixedWindow;
class CGuiListbox;
class CMinister;
class CGovernmentPosition;
class CPoliticsChoice;
class CPoliticsGroup;

class CPoliticsView : public CCountryView
{
public:
  static constexpr int32_t LIST_INDEX = 3;
  static constexpr int32_t AUTOMATION_AREA = 3;
  // The selection windows, at most one of them shown, in the order they are switched.
  static constexpr const char* SELECTION_WINDOWS[] = {"minister_select_win",          "liberate_select",
                                                      "puppet_select",                "gov_policy_selection_window",
                                                      "policy_selection_window",      "idea_selection_window",
                                                      "law_selection_window"};

  explicit CPoliticsView(CInGameScreen* controller);
  ~CPoliticsView() override;

  bool Reload() override;
  // The full refresh: texts, the law and idea lists, no selection window.
  void Show() override;
  // Every frame while shown: a list whose shown choice is no longer the country's is rebuilt, the ideas heading and
  // the puppet and liberation buttons follow the country.
  void Update() override;
  SToolTipText GetToolTip(CGuiObject* element) override;

  // The window of that name among the selection windows shown, every other one hidden; null shows the main panel.
  void ShowSelectionWindow(CFixedWindow* window);
  void CloseSelectionWindows() { ShowSelectionWindow(nullptr); }
  // The group's choices in the law or idea selection window, which is shown.
  void OpenLawSelection(const CPoliticsGroup& group);
  void OpenIdeaSelection(const CPoliticsGroup& group);
  void OpenGovPolicySelection(const CPoliticsGroup& group);
  // The countries the player's country may release as puppets, or liberate, in list order, in "puppet_select" or
  // "liberate_select", which is shown.
  void OpenPuppetSelection();
  void OpenLiberationSelection();
  // Why the liberation button is enabled or not: the governments in exile the country could liberate, one a line.
  CString GetLiberationText() const;
  // The country's ministers of an ideology its government allows, of its ruling party's ideology group, who may take
  // the position, in pool order (the holder among them), in "minister_select_win", which is shown.
  void OpenMinisterSelection(const CGovernmentPosition& position, const CMinister& current);
  // Posts the minister's appointment and closes the selection windows.
  void ChangeMinister(const CGovernmentPosition& position, const CMinister& minister);

  void RefreshMinisterEntries();
  // One row per ideology from the second on, in database order, in "political_legend".
  void BuildIdeologyLegend();
  // The party popularity as slices of "political_popularity_chart" when it adds up to more than 1, else none.
  void RefreshPopularityChart();
  // Each party's organisation as the bar "<ideology key>_org" of "org_chart", in whole points and its colour; a bar
  // the layout lacks is passed over.
  void RefreshOrgChart();
  void BuildLawList();
  void BuildIdeaList();
  // The current policy of each policy group from the second on, at most ten: odd groups in "policies_list1", even
  // ones in "policies_list2".
  void BuildGovPolicyLists();
  // Both lists built again once one of them shows a policy the country no longer holds; else each row's texts again.
  void RefreshGovPolicyLists();
  // The player's country's decisions but the international ones, those it may take first (the later before the
  // earlier), then the others potential for it in table order.
  void BuildDecisionList();
  void RefreshCountryInfo();
  // The allies', guerrilla and nuclear impacts in "strat_warfare", with 2 decimals.
  void RefreshStrategicWarfare();

  // A confirmed puppet creation or liberation, whose country is still to come: its button stays disabled until it
  // owns a province.
  void SetPendingPuppet(const CCountryTag& tag);
  void SetPendingLiberation(const CCountryTag& tag);
  const CCountryTag& GetPendingPuppet() const { return m_PendingPuppet; }
  const CCountryTag& GetPendingLiberation() const { return m_PendingLiberation; }

  CCountry* GetCountry() const;
  CFixedWindow* GetSelectionWindow(const char* name) const;
  CGuiListbox* GetList(const char* name) const;
  CGuiListbox* GetSelectionList(const char* window, const char* list) const;

private:
  void InitLayout();
  void DeleteEntries();
  void UpdateIdeasHeading();
  // A pending tag is dropped once its country owns a province; the button is enabled without one when the list
  // the player would pick from is not empty.
  void UpdatePendingButton(CCountryTag& pending, const char* button, bool canPick, bool mayStillRun);
  // The pending country's command, posted by the player now, would still be valid.
  template <class Command> bool MayStillRun(const CCountryTag& pending) const;
  // True when an entry of the list shows a choice the country no longer has in that group.
  bool IsListStale(const char* name) const;

  CButtonObserverGlue<CPoliticsView> m_CloseSelection{this, &CPoliticsView::CloseSelectionWindows};
  CButtonObserverGlue<CPoliticsView> m_OpenPuppets{this, &CPoliticsView::OpenPuppetSelection};
  CCountryTag m_PendingPuppet;
  CButtonObserverGlue<CPoliticsView> m_OpenLiberations{this, &CPoliticsView::OpenLiberationSelection};
  CCountryTag m_PendingLiberation;
  CButtonBindings m_Bindings;
};
