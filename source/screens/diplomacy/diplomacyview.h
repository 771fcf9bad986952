// CDiplomacyView: the diplomacy country screen, "country_diplomacy": the countries that own a province in a list, a
// selected country with what the player's country may do towards it, the three tabs (diplomacy, factions,
// organisation), the surrender bar of the selected country and the bias counts of the faction lists. The selection,
// the list and the tab are this machine's own; the game changes only through commands.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/point.h"
#include "core/string.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/country/countryview.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CButton;
class CCheckBox;
class CContinent;
class CCountryTagComparer;
class CCountry;
class CDiplomaticAction;
class CFixedWindow;
class CGuiListbox;

class CDiplomacyView : public CCountryView
{
public:
  // What the surrender bar shows of a level (thousandths): the whole percent, truncated, and the percent rounded.
  struct SSurrenderBar
  {
    int32_t frame;
    CString text;
  };
  static SSurrenderBar GetSurrenderBar(CFixedPoint level);

  static constexpr int32_t LIST_INDEX = 0;
  static constexpr int32_t AUTOMATION_AREA = 0;
  enum ETab : int32_t
  {
    TAB_DIPLOMACY = 0,
    TAB_FACTIONS = 1,
    TAB_ORGANISATION = 2,
  };
  // The tabs' check boxes in "alignment", in tab order.
  static constexpr const char* TAB_BOXES[] = {"big_diplomacy_button", "big_factions_button", "big_un_button"};

  explicit CDiplomacyView(CInGameScreen* controller);
  ~CDiplomacyView() override;

  bool Reload() override;
  // The owner of the one selected province becomes the selected country, the last selected unit is remembered, and
  // the screen is filled.
  void Show() override;
  // Every frame while shown: a vanished selected country gives way to the player's, the factions tab follows the
  // player's faction, rows of countries without a province leave the list, the surrender bar and the bias counts.
  void Update() override;
  // The view's own elements (tabs, the selected country's labels, the vote buttons) explain themselves; any other
  // element is explained by the action row or the entry of the country list that holds it.
  SToolTipText GetToolTip(CGuiObject* element) override;
  // The window stays enabled; with the automation flag set only the decisions and the actions are locked.
  void ApplyAutomationLock() override;

  void SelectCountry(const CCountryTag& tag);
  void SelectOrganisation(int32_t id);
  // The diplomacy tab's rows of the actions the player's country may take towards the country, in their fixed
  // order: none towards the player's own.
  void BuildActionList(const CCountryTag& tag);
  void EnableActionList();
  // The list's rows made anew from the country set for the tab.
  void RebuildCountryList();

  // The country set in the sorter's order (an ordered insertion, equal keys in their old order); the sort flag
  // flips, so a second press of a sort button reverses the order.
  void SortCountries(const CCountryTagComparer& sorter);
  void OnSortByName();
  void OnSortByRelations();
  void OnSortByReputation();
  void OnSortByAgreements();
  void OnSortByAlliances();
  void OnSortByOrganisations();
  void OnSortByFactionAlignment();
  void OnSortByVoting();
  void OnSortByBias();
  void OnSortByBiases();
  // Each filter highlights its button, makes the set of the countries it takes that own a province, in index
  // order, and sorts it by name with the sort flag cleared first.
  void OnMajorsFilter();
  void OnNeighboursFilter();
  void OnUnalignedFilter();
  void OnSelfFilter();
  void OnAllFilter();
  // The countries whose capital lies on the continent.
  void FilterByContinent(const CContinent& continent);
  // The filter button lit, every other (the continents' too) dark.
  void HighlightFilterButton(const CButton* button) const;
  bool GetSortFlag() const { return m_SortFlag; }
  // The alignment filters' buttons, then one per continent.
  const std::vector<CButton*>& GetFilterButtons() const { return m_FilterButtons; }

  // The status panel's relation list of the selected country towards every other country that owns a province,
  // by name or by value; toggle inverts the order's own direction first (the headers' clicks).
  void FillRelationListByName(bool toggle);
  void FillRelationListByValue(bool toggle);
  // Between the relation list (filled by value) and the diplomatic status lines.
  void ToggleRelationList();

  // The status panel's header for the selected country, or the faction's or organisation's name for the header
  // entry; false without the panel.
  bool RefreshCountryInfo();
  // The lower panel's decisions: the player's potential ones but the national, the allowed first.
  void BuildDecisionList();
  static constexpr const char* DECISION_TEMPLATE = "diplomatic_decision_entry";
  // The panel's values: faction, ruling ideology, threats both ways, neutralities, the highest threat (kept as the
  // stamp the refresh compares) and the diplomatic status lines.
  void RebuildStatusPanel();
  CFixedPoint GetThreatStamp() const { return m_ThreatStamp; }
  // The diplomacy state of a country changed: the actions towards the selected country are built again.
  void OnCountryChanged(const CCountryTag& tag);
  // The dialog of the action's kind, placed at the request position (the peace offer: OpenPeaceDialog), shown and
  // handed to the controller; the action stays the caller's. Kinds without a dialog of their own yet log one line;
  // the others do nothing.
  void OpenRequestDialog(const CDiplomaticAction& action);
  // The organisation action of the definition id proposed for the selected country: its creating command posted
  // from the player's country at once, or, for an action that goes to a vote, the dialog that confirms it. An id
  // outside the table does nothing.
  void RequestOrganisationAction(int32_t definition);
  // The selected organisation's action rows: those of its definitions that act for all members, or the others.
  void AddOrganisationActions(bool forAll);
  // "diplo_request_pos" of the layout, from the centre of the screen (the centre itself without it).
  CPoint<int32_t> GetRequestPosition() const;
  // The peace offer at the screen's bottom left, over the map: this screen closes.
  void OpenPeaceDialog(const CDiplomaticAction& action);

  const CCountryTag& GetSelectedCountry() const { return m_SelectedCountry; }
  int32_t GetSelectedOrganisation() const { return m_SelectedOrganisation; }
  // The header entry (the faction or organisation itself) is selected rather than a country.
  bool IsHeaderChosen() const { return m_HeaderChosen; }
  int32_t GetCurrentTab() const { return m_CurrentTab; }
  bool AreFactionsAvailable() const { return m_FactionsAvailable; }
  const CList<CCountryTag>& GetCountrySet() const { return m_CountrySet; }
  // The unit selected on the map when the screen was last shown: its id and name.
  const CID& GetSelectedUnitId() const { return m_SelectedUnitId; }
  const CString& GetSelectedUnitName() const { return m_SelectedUnitName; }
  // Country index to the number of listed countries biased towards it.
  const std::map<int32_t, int32_t>& GetBiasCounts() const { return m_BiasCounts; }

  CGuiListbox* GetList(const char* name) const;
  CFixedWindow* GetCountryInfo() const;
  CCheckBox* GetTabBox(int32_t tab) const;
  CCheckBox* GetAutomateBox() const;

private:
  // True when the element is one of the view's own, with its tooltip (possibly empty) in tip.
  bool GetElementToolTip(const CGuiObject* element, SToolTipText& tip) const;
  void BindWidgets();
  void DeleteEntries();
  void DetachBoxes();
  // Checks the tab's box alone, quietly.
  void MarkTab(int32_t tab) const;
  void OnTabChanged(int32_t tab);
  void OnDiplomacyTab() { OnTabChanged(TAB_DIPLOMACY); }
  void OnFactionsTab() { OnTabChanged(TAB_FACTIONS); }
  void OnOrganisationTab() { OnTabChanged(TAB_ORGANISATION); }
  void OnAutomateChecked();
  // The player's vote in the selected organisation's running voting, carried by its command.
  void CastVote(int32_t vote) const;
  void OnVoteYes() { CastVote(2); }
  void OnVoteNo() { CastVote(1); }
  void OnVoteAbstain() { CastVote(4); }
  void OnVoteVeto() { CastVote(3); }
  // On the organisation tab, while the selected organisation votes on another country than the player's, which
  // is a member that has not voted yet.
  bool MayPlayerVote() const;
  // The organisation named by the player's faction's key; 0 for none.
  int32_t GetPlayerFactionOrganisation() const;
  void ShowSortButtons() const;
  void UpdateCountryRows();
  void UpdateSurrenderBar() const;
  void UpdateBiasCounts();

  // One continent's filter button.
  class CContinentButtonContainer
  {
  public:
    CContinentButtonContainer(const CContinent& continent, CButton* button, CDiplomacyView& view);
    void OnClick();
    CButtonObserverGlue<CContinentButtonContainer>& GetGlue() { return m_Glue; }

  private:
    const CContinent& m_Continent;
    CButtonObserverGlue<CContinentButtonContainer> m_Glue{this, &CContinentButtonContainer::OnClick};
    CButton* m_Button;
    CDiplomacyView& m_View;
  };

  // The filter, sort and relation list buttons observed, and the continent buttons made anew.
  void BindSortingWidgets();
  // The decisions on the diplomacy tab, the selected organisation's voting and vote buttons on the others.
  void UpdateLowerPanel();
  void RefreshDecisions();
  void BuildContinentButtons();
  CCountryTag GetPlayerTagOrNull() const;
  // The filter's countries that own a province, then sorted by name.
  template <typename Take> void FilterCountries(const char* button, Take take);
  void FillRelationList(const CCountryTagComparer& order);

  int32_t m_SelectedOrganisation = 0;
  bool m_HeaderChosen = false;
  int32_t m_CurrentTab = TAB_DIPLOMACY;
  CList<CCountryTag> m_CountrySet;
  bool m_SortFlag = false;
  CFixedPoint m_ThreatStamp;
  int32_t m_VotingTextHash = 0;
  bool m_RelationNameFlag = false;
  bool m_RelationValueFlag = true;
  std::vector<CButton*> m_FilterButtons;
  std::vector<std::unique_ptr<CContinentButtonContainer>> m_ContinentButtons;
  CButtonObserverGlue<CDiplomacyView> m_FilterGlues[5] = {{this, &CDiplomacyView::OnMajorsFilter},
                                                           {this, &CDiplomacyView::OnNeighboursFilter},
                                                           {this, &CDiplomacyView::OnUnalignedFilter},
                                                           {this, &CDiplomacyView::OnSelfFilter},
                                                           {this, &CDiplomacyView::OnAllFilter}};
  CButtonObserverGlue<CDiplomacyView> m_SortGlues[10] = {{this, &CDiplomacyView::OnSortByName},
                                                          {this, &CDiplomacyView::OnSortByRelations},
                                                          {this, &CDiplomacyView::OnSortByReputation},
                                                          {this, &CDiplomacyView::OnSortByAgreements},
                                                          {this, &CDiplomacyView::OnSortByAlliances},
                                                          {this, &CDiplomacyView::OnSortByOrganisations},
                                                          {this, &CDiplomacyView::OnSortByFactionAlignment},
                                                          {this, &CDiplomacyView::OnSortByVoting},
                                                          {this, &CDiplomacyView::OnSortByBias},
                                                          {this, &CDiplomacyView::OnSortByBiases}};
  CButtonObserverGlue<CDiplomacyView> m_RelationGlues[3] = {
      {this, &CDiplomacyView::OnRelationNameHeader},
      {this, &CDiplomacyView::OnRelationValueHeader},
      {this, &CDiplomacyView::ToggleRelationList}};
  void OnRelationNameHeader() { FillRelationListByName(true); }
  void OnRelationValueHeader() { FillRelationListByValue(true); }
  CCountryTag m_SelectedCountry;
  std::map<int32_t, int32_t> m_BiasCounts;
  std::map<int32_t, int32_t> m_CountryBias;
  bool m_FactionsAvailable = false;
  CID m_SelectedUnitId;
  CString m_SelectedUnitName;
  CCheckBoxObserverGlue<CDiplomacyView> m_TabGlues[3] = {
      {this, nullptr, &CDiplomacyView::OnDiplomacyTab, nullptr, nullptr, nullptr, nullptr},
      {this, nullptr, &CDiplomacyView::OnFactionsTab, nullptr, nullptr, nullptr, nullptr},
      {this, nullptr, &CDiplomacyView::OnOrganisationTab, nullptr, nullptr, nullptr, nullptr}};
  CCheckBoxObserverGlue<CDiplomacyView> m_AutomateGlue{this,    nullptr, &CDiplomacyView::OnAutomateChecked,
                                                       &CDiplomacyView::OnAutomateChecked, nullptr, nullptr,
                                                       nullptr};
  CButtonObserverGlue<CDiplomacyView> m_VoteGlues[4] = {{this, &CDiplomacyView::OnVoteYes},
                                                         {this, &CDiplomacyView::OnVoteNo},
                                                         {this, &CDiplomacyView::OnVoteAbstain},
                                                         {this, &CDiplomacyView::OnVoteVeto}};
  CCheckBox* m_AttachedBoxes[4] = {};
  CButtonBindings m_Bindings;
};
