// CEspionageView: the espionage country screen, "country_espionage": what the player's country knows of one foreign
// country, the selected one. The general tab ("country_info") shows its header, the public figures, and the
// intelligence figures while the player has surveillance of it; the external relations show its diplomacy as text
// or as a list of its relation towards each country, sortable. The screen reads game state only; the selection, the
// tab, the country list's filter and the sorts are this machine's own.
#pragma once

#include "core/list.h"
#include "core/random.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "politics/politicschoice.h"
#include "screens/country/buttonbindings.h"
#include "screens/country/countryview.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CContinent;
class CFaction;
class CFixedWindow;
class CGuiListbox;
class CInGameIdler;

class CEspionageView : public CCountryView
{
public:
  static constexpr int32_t LIST_INDEX = 4;
  static constexpr int32_t AUTOMATION_AREA = 4;

  // Selects the existing foreign country the player feels most threatened by, the earlier one on ties.
  explicit CEspionageView(CInGameScreen* controller);
  ~CEspionageView() override;

  bool Reload() override;
  void Show() override;
  // Every frame while shown; the public figures are rewritten once a game hour, and at once after a show, a tab
  // switch or a new selection.
  void Update() override;
  SToolTipText GetToolTip(CGuiObject* element) override;

  // Ignored for the player's own country.
  void SelectCountry(const CCountryTag& tag);
  void ShowGeneralTab();
  void ShowPoliticsTab();
  void ShowCountryHeader();
  void ShowPublicInfo();
  // The entries of the politics tab read the selected country again.
  void RefreshPoliticsTab();
  // The figures the player may not know read "NOT_AVAILABLE_SHORT".
  void ShowNoIntel();
  void ShowIntel();
  // The chart of the selected country's party popularity, each party's share blurred by a draw of the generator
  // as far as the player's political intelligence falls short.
  void RefreshPopularityChart(CSimpleRandom& generator);
  // One row per unit type of the selected country's units (its first sub-unit's type), counting mobilized and
  // reserve units; the mobilized counts shown are estimates.
  void RefreshUnitsList();
  // The estimate of a true value at a place of the units list: kept while the value and the player's whole
  // surveillance of the selected country stay as they were, else drawn again.
  int32_t GetEstimate(int32_t value, int32_t position);
  // The script "IntelInfoRandomize" gives the spread s for the surveillance level; the estimate lies in
  // [value - s, value + s - 1]. A failed script shows the value.
  int32_t RandomizeIntelValue(int32_t level, int32_t value);
  void ToggleExternalView();
  void RefreshExternalRelations();
  // One row of "spy_activity_list" per card at work of every existing country, in table and card order, that is
  // the player's own or works against the player's country.
  void RefreshSpyActivity();
  // The relation list in the shown countries' order of name or of relation towards the selected country; each
  // click reverses the last one's direction.
  void OnExtSortByName();
  void OnExtSortByRelation();

  const CCountryTag& GetSelectedCountry() const { return m_Selected; }
  bool IsIntelHidden() const { return m_IntelHidden; }
  bool IsExternalTextMode() const { return m_ExternalTextMode; }
  // The left list's filters: each keeps existing countries only, remembers itself (or its faction or continent)
  // for the next show and ends by running the last sort.
  void FilterAll();
  // The first and the second faction of the game; nothing changes without a valid one.
  void FilterNato();
  void FilterWP();
  // What this button should list is not settled: it changes nothing.
  void FilterNonAligned() {}
  void FilterMajors();
  void FilterNeighbours();
  // Countries in no faction, the selected one left out.
  void FilterUnaligned();
  void FilterEurope();
  void FilterAsia();
  void FilterAfrica();
  void FilterNorthAmerica();
  void FilterSouthAmerica();
  void FilterOceania();
  void FilterByFaction(const CFaction* faction);
  // The countries whose capital lies on the continent.
  void FilterByContinent(const CContinent* continent);
  // The stored filter again, or the stored faction's or continent's.
  void ReapplyFilter();
  // The sorts refill the list; every run reverses the direction the next one uses, so a second press reverses the
  // order. The spy priority sort always lists the highest first.
  void SortByName();
  void SortByRelation();
  void SortByThreat();
  void SortBySpyPriority();
  void SortBySpyDuration();
  // The main window takes input; the rows' priority controls only while the area is not under the AI.
  void ApplyAutomationLock() override;

  // A row of the left list: flag, name, the player's surveillance days left and relation towards the country; a
  // click on the flag or the button selects the country.
  class CCountrylistItem : public CStandardlistboxItem
  {
  public:
    static constexpr const char* TEMPLATE = "espionage_country_entry";

    CCountrylistItem(CInGameIdler* controller, const CCountryTag& tag, CEspionageView& view);
    ~CCountrylistItem() override;
    void Refresh() override;
    const CCountryTag& GetCountry() const { return m_Tag; }

  private:
    void OnClick();

    CInGameIdler* m_Controller;
    CCountryTag m_Tag;
    CEspionageView& m_View;
    CButtonObserverGlue<CCountrylistItem> m_Glue{this, &CCountrylistItem::OnClick};
    CButtonBindings m_Bindings;
  };

  // The countries the last filter admitted, in the order it produced; the left list shows them sorted.
  const CList<CCountryTag>& GetShownCountries() const { return m_ShownCountries; }
  bool GetSortDescending() const { return m_SortDescending; }
  CGuiListbox* GetCountryList() const;
  // A list of the politics tab ("laws_listbox", "ideas_listbox", ...).
  CGuiListbox* GetPoliticsList(const char* name) const;
  CFixedWindow* GetInfoWindow() const;
  CFixedWindow* GetRelationWindow() const;

private:
  using THandler = void (CEspionageView::*)();

  void BindButtons();
  // Forgets the other filters and the shown countries.
  void ResetFilter(THandler handler, const CFaction* faction, const CContinent* continent);
  void FilterByContinentName(const char* name);
  template <typename Comparer>
  void FillCountryList(THandler handler, const Comparer& order);
  void RefreshCountryList();
  void ShowSpyActivity();
  // The selected country's current law or idea of every group from index 1, the ideas' "title" group left out.
  void BuildLawList();
  void BuildIdeaList();
  void BuildChoiceList(const char* name, EPoliticsKind kind);
  // The selected country's policies of groups 1 to 10: odd groups in "policies_list1", even ones in "policies_list2".
  void BuildGovPolicyLists();
  // The selected country's head of state in "minister_list1" and head of government in "minister_list2".
  void BuildMinisterEntries();
  // The general tab's legend: the selected country's party of every ideology from index 1.
  void BuildPoliticalLegend();
  // One row per technology folder with the selected country's researched levels and the folder's levels; the
  // folders of no technology ("noFolder", "combined_doctrine1_folder") have none.
  void RefreshResearchList();
  bool IsChoiceListStale(const char* name) const;
  void RefreshPublicPanel();
  // One relation row per tag that exists and is not the selected country, in the list's order.
  void FillRelationList(const CList<CCountryTag>& tags);
  int32_t CurrentHour() const;

  // The estimates last drawn for one country's units list, by place in the list.
  struct SIntelEstimates
  {
    CCountryTag tag;
    std::vector<int32_t> values;
    std::vector<int32_t> estimates;
    int32_t level = 0;
    bool stale = true;
  };

  CCountryTag m_Selected;
  std::vector<SIntelEstimates> m_Estimates;
  // The estimates' draws: the screen's own, seeded from the clock at each units list; nothing of the game reads
  // them.
  CSimpleRandom m_EstimateRandom;
  int32_t m_LastHour = 0;
  bool m_IntelHidden = false;
  bool m_ExternalTextMode = true;
  bool m_ExternalDescending = true;
  CList<CCountryTag> m_ShownCountries;
  THandler m_SortHandler = &CEspionageView::SortByName;
  THandler m_Filter = &CEspionageView::FilterAll;
  const CFaction* m_FilterFaction = nullptr;
  const CContinent* m_FilterContinent = nullptr;
  bool m_SortDescending = true;
  CButtonObserverGlue<CEspionageView> m_General{this, &CEspionageView::ShowGeneralTab};
  CButtonObserverGlue<CEspionageView> m_Politics{this, &CEspionageView::ShowPoliticsTab};
  CButtonObserverGlue<CEspionageView> m_ExtSortByName{this, &CEspionageView::OnExtSortByName};
  CButtonObserverGlue<CEspionageView> m_ExtSortByRelation{this, &CEspionageView::OnExtSortByRelation};
  CButtonObserverGlue<CEspionageView> m_ExternalSwitch{this, &CEspionageView::ToggleExternalView};
  CButtonBindings m_Bindings;
  CButtonBindings m_SwitchBinding;
  std::vector<std::unique_ptr<CButtonObserverGlue<CEspionageView>>> m_ListButtons;
};
