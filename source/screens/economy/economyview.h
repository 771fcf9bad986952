// CEconomyView: the economy country screen, "country_economy": the player's regions and their factories, the
// details of the chosen factory, and three tabs: the budget sliders with the day's income and expenses, the
// stockpile sliders and the automation and purchase switches; the world market's goods; the AI's focus and the
// buildings it ordered. A build panel lists the factories that can be ordered in a chosen region. Every change
// is posted as a command; the rows, sorts, selection and scroll are this machine's own.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "economy/economyviewobserver.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/country/countryview.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CCheckBox;
class CCountry;
class CEconomyBuilding;
class CEconomyBuildingTemplate;
class CEconomySlider;
class CFactoryInfoWindow;
class CGuiListbox;
class CRadioButtonGroup;
class CRegion;
class CRegionComparer;
class CBuildComparer;
class CSingleRegionEntryFactories;
class CSingleRegionEntryTitle;
class CStandardlistboxItem;

class CEconomyView : public CCountryView
{
public:
  static constexpr int32_t LIST_INDEX = 5;
  static constexpr int32_t AUTOMATION_AREA = 6;
  static constexpr int32_t TAB_SLIDERS = 0;
  static constexpr int32_t TAB_RESOURCES = 1;
  static constexpr int32_t TAB_AI = 2;
  // The supplies and fuel stockpile sliders' goods.
  static constexpr int32_t STOCK_SUPPLIES = 0;
  static constexpr int32_t STOCK_FUEL = 1;

  explicit CEconomyView(CInGameScreen* controller);
  ~CEconomyView() override;

  // --- The window, its tabs and its frame ---
  bool Reload() override;
  // The windows, then the selected tab.
  void Show() override;
  // The selected tab shown again.
  void RequestRefresh() override { ShowSelectedTab(); }
  // The sliders' positions posted once more.
  void OnLeave() override { CommitSliders(); }
  void Update() override;
  SToolTipText GetToolTip(CGuiObject* element) override;
  // The screen takes input whoever runs the economy: the switch hands the AI its investment focus alone.
  void ApplyAutomationLock() override {}
  void ShowSelectedTab();
  void OnCloseClicked();
  void OnCancelBuildClicked();
  void OpenBuildPanel(const CRegion* region);
  // The region list built anew and scrolled to the region's title row, when it has one.
  void ScrollToRegion(const CRegion& region);
  // The index of the region's title row in "regions_listbox"; -1 without one.
  int32_t FindRegionRow(const CRegion& region) const;
  int32_t GetCurrentTab() const { return m_CurrentTab; }
  CRadioButtonGroup* GetTabGroup() const { return m_TabGroup.get(); }
  CRadioButtonGroup* GetAIBuildingGroup() const { return m_AIBuildingGroup.get(); }
  CRadioButtonGroup* GetAIProductionGroup() const { return m_AIProductionGroup.get(); }
  CCountry* GetCountry() const;

  // --- Budget sliders, figures, stockpile, automation and purchases ---
  void FillSliderList();
  // Each slider from its setting (a locked one locked again), the level text and the figures.
  void RefreshSliders();
  // Each slider from its setting.
  void RefreshSlidersFromModel();
  // The shares posted as a change-investment command, unless production or the sliders are automated.
  void CommitSliders();
  CFixedPoint64 GetSettingShare(int32_t index) const;
  std::vector<CEconomySlider*> GetSliderItems() const;
  // The day's income and expenses, the budget and what the sliders leave of it.
  void UpdateSliderView();
  // The stockpile amount the slider of the goods stands for, in thousandths; its text refreshed.
  int32_t UpdateStockSlider(int32_t goods);
  void UpdateStockSliders();
  void ToggleStockAI(int32_t step);
  void OnStockAIClicked();
  void ShowSliderAutomation();
  // The next or previous slider automation level, by command; applied once this machine's player has it.
  void ChangeSliderAutomation(int32_t step);
  void OnSliderArrowLeft() { ChangeSliderAutomation(-1); }
  void OnSliderArrowRight() { ChangeSliderAutomation(1); }
  void OnAutomateClicked();
  void OnExtraMoneyClicked();
  void OnNukeBuyClicked();
  void OnSatBuyClicked();
  void RefreshFinanceToggles();
  bool HaveSlidersBeenSent() const { return m_SlidersSent; }

  // --- AI panel ---
  void RefreshAIOptions();
  void OnAIBuildingKindChanged();
  void OnAIProductionKindChanged();

  // --- Regions and factories ---
  void RebuildRegionList();
  void SortRegionList(const CRegionComparer& comparer);
  void FillRegionList(const std::vector<const CRegion*>& regions);
  void OnSortRegionsByName();
  void OnSortRegionsByDevelopment();
  void OnSortRegionsByPopulation();
  void OnSortRegionsByWorkers();
  void OnEmptyRegionsClicked();
  void SetSelectedFactory(const CEconomyBuilding* factory);
  const CEconomyBuilding* GetSelectedFactory() const { return m_SelectedFactory; }
  void QueueRegionItemRemoval(CSingleRegionEntryFactories* row);
  void QueueRegionItemInsert(CSingleRegionEntryTitle* title, CSingleRegionEntryFactories* row);
  void AddCollapsedRegion(const CRegion* region);
  void RemoveCollapsedRegion(const CRegion* region);
  bool IsCollapsed(const CRegion* region) const;
  void SetRegionsDirty() { m_RegionsDirty = true; }
  void SetNewFactoryListDirty() { m_NewFactoryListDirty = true; }
  bool AreEmptyRegionsShown() const { return m_ShowEmptyRegions; }
  CGuiListbox* GetRegionsListbox() const { return m_RegionsListbox; }
  CFactoryInfoWindow* GetFactoryInfo() const { return m_FactoryInfo.get(); }
  // The entries of every factories row of the region list, but the one given, cleared without notice.
  void ClearOtherFactorySelections(const CStandardlistboxItem* keep) const;
  // The factory of the province was torn down or its construction stopped by this player: the slots showing it
  // forget it (a new factory's slot shows the build picture), the selection and "economy_paper" go.
  void OnFactoryRemoved(int32_t province, bool showBuildImage);

  // --- Build panel ---
  void FillNewFactoryList();
  void SortNewFactoryList(const CBuildComparer& comparer);
  void ShowNewFactoryList(const std::vector<const CEconomyBuildingTemplate*>& templates);
  void OnSortNewFactoriesByName();
  void OnSortNewFactoriesByInput();
  void OnSortNewFactoriesByOutput();
  void OnSortNewFactoriesByWorkforce();
  void OnSortNewFactoriesByCost();
  void OnSortNewFactoriesByTime();
  void CloseBuildPanel();
  const CRegion* GetBuildRegion() const { return m_BuildRegion; }
  bool IsBuildPanelClosed() const { return m_BuildPanelClosed; }

  // --- Resources ---
  void BuildGroupedResourceList();
  void OnGroupsClicked();
  void SortResourcesByPrice();
  void SortResourcesByExport();
  void ShowPriceHistory(int32_t goods);
  void ScalePriceHistory(std::vector<float>& values) const;
  void ClearOtherResourceSelections();
  void SetSelectedGoods(int32_t goods) { m_SelectedGoods = goods; }
  int32_t GetSelectedGoods() const { return m_SelectedGoods; }
  CGuiListbox* GetResourcesListbox() const { return m_ResourcesListbox; }

private:
  // What the game code tells whichever economy screen is registered.
  class CGameLink : public CEconomyViewObserver
  {
  public:
    explicit CGameLink(CEconomyView& view) : m_View(view) {}
    void RequestRefresh() override;
    bool IsOpen() const override { return m_View.IsShown(); }
    void ShowRegion(const CRegion& region) override;
    void OnSlidersChanged(const CCountry& country) override;

  private:
    CEconomyView& m_View;
  };

  void BuildWindows();
  void UnbindElements();
  void ClearLists();
  void UpdateRegionList();
  void DropPendingRows();
  void UpdateFactoryDetails();
  void UpdateSliderTab();
  void UpdateFinanceBoxes();
  // The change-finance command with the box's switch (0 extra income, 1 nukes, 2 satellites) as checked and its
  // icon's frame.
  void PostFinance(const char* boxName, const char* iconName, int32_t which);
  void UpdateAIPanel();
  void ApplySliderAutomation(int32_t level);
  void SortResources(bool byExport);
  CCheckBox* FindBox(const char* window, const char* name) const;
  void ObserveBox(CCheckBox* box, CCheckBoxObserver& observer);
  void PostAIFocus(int32_t setting, int32_t focus) const;
  bool IsSliderViewShown() const;

  bool m_ShowEmptyRegions = false;
  int32_t m_SelectedGoods = 0;
  std::unique_ptr<CFactoryInfoWindow> m_FactoryInfo;
  const CRegion* m_BuildRegion = nullptr;
  std::vector<CSingleRegionEntryFactories*> m_PendingRemovals;
  std::map<CSingleRegionEntryTitle*, CSingleRegionEntryFactories*> m_PendingInsertions;
  std::vector<const CRegion*> m_CollapsedRegions;
  const CEconomyBuilding* m_SelectedFactory = nullptr;
  bool m_RegionsDirty = true;
  bool m_ResourcesDirty = true;
  bool m_NewFactoryListDirty = true;
  int64_t m_LastResourceDay = -1;
  bool m_RegionSortDescending = false;
  bool m_BuildSortDescending = false;
  bool m_ResourceSortDescending = false;
  CGuiListbox* m_RegionsListbox = nullptr;
  CGuiListbox* m_ResourcesListbox = nullptr;
  bool m_DetailsShown = true;
  bool m_BuildPanelClosed = true;
  CFixedWindow* m_DetailsWindow = nullptr;
  CFixedWindow* m_BuildWindow = nullptr;
  int32_t m_CurrentTab = TAB_SLIDERS;
  std::unique_ptr<CRadioButtonGroup> m_TabGroup;
  std::unique_ptr<CRadioButtonGroup> m_AIBuildingGroup;
  std::unique_ptr<CRadioButtonGroup> m_AIProductionGroup;
  // The first commit of the tab posts the shares untouched; the view lives as long as the game's screen.
  bool m_SlidersSent = false;
  // The slider automation level this view last applied, so that a level the command brought is applied once.
  int32_t m_AppliedSliderLevel = 0;
  CGameLink m_Link{*this};

  CButtonBindings m_Bindings;
  struct SObservedBox
  {
    CCheckBox* box;
    CCheckBoxObserver* observer;
  };
  std::vector<SObservedBox> m_ObservedBoxes;
  std::vector<CCheckBox*> m_GroupBoxes;
  CButtonObserverGlue<CEconomyView> m_CancelObserver{this, &CEconomyView::OnCancelBuildClicked};
  CButtonObserverGlue<CEconomyView> m_BuildSortObservers[6] = {
      {this, &CEconomyView::OnSortNewFactoriesByName},      {this, &CEconomyView::OnSortNewFactoriesByInput},
      {this, &CEconomyView::OnSortNewFactoriesByOutput},    {this, &CEconomyView::OnSortNewFactoriesByWorkforce},
      {this, &CEconomyView::OnSortNewFactoriesByCost},      {this, &CEconomyView::OnSortNewFactoriesByTime}};
  CButtonObserverGlue<CEconomyView> m_RegionSortObservers[4] = {{this, &CEconomyView::OnSortRegionsByName},
                                                                {this, &CEconomyView::OnSortRegionsByDevelopment},
                                                                {this, &CEconomyView::OnSortRegionsByPopulation},
                                                                {this, &CEconomyView::OnSortRegionsByWorkers}};
  CCheckBoxObserverGlue<CEconomyView> m_EmptyRegionsObserver{
      this, nullptr, &CEconomyView::OnEmptyRegionsClicked, &CEconomyView::OnEmptyRegionsClicked, nullptr, nullptr,
      nullptr};
  CButtonObserverGlue<CEconomyView> m_GroupsObserver{this, &CEconomyView::OnGroupsClicked};
  CButtonObserverGlue<CEconomyView> m_PriceObserver{this, &CEconomyView::SortResourcesByPrice};
  CButtonObserverGlue<CEconomyView> m_ExportObserver{this, &CEconomyView::SortResourcesByExport};
  CCheckBoxObserverGlue<CEconomyView> m_AutomateObserver{
      this, nullptr, &CEconomyView::OnAutomateClicked, &CEconomyView::OnAutomateClicked, nullptr, nullptr, nullptr};
  CRadioButtonGroupObserverGlue<CEconomyView> m_TabObserver{this, &CEconomyView::ShowSelectedTab};
  CCheckBoxObserverGlue<CEconomyView> m_ExtraMoneyObserver{
      this, nullptr, &CEconomyView::OnExtraMoneyClicked, &CEconomyView::OnExtraMoneyClicked, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CEconomyView> m_NukeBuyObserver{
      this, nullptr, &CEconomyView::OnNukeBuyClicked, &CEconomyView::OnNukeBuyClicked, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CEconomyView> m_SatBuyObserver{
      this, nullptr, &CEconomyView::OnSatBuyClicked, &CEconomyView::OnSatBuyClicked, nullptr, nullptr, nullptr};
  CButtonObserverGlue<CEconomyView> m_ArrowLeftObserver{this, &CEconomyView::OnSliderArrowLeft};
  CButtonObserverGlue<CEconomyView> m_ArrowRightObserver{this, &CEconomyView::OnSliderArrowRight};
  CCheckBoxObserverGlue<CEconomyView> m_StockAIObserver{
      this, nullptr, &CEconomyView::OnStockAIClicked, &CEconomyView::OnStockAIClicked, nullptr, nullptr, nullptr};
  CRadioButtonGroupObserverGlue<CEconomyView> m_AIBuildingObserver{this, &CEconomyView::OnAIBuildingKindChanged};
  CRadioButtonGroupObserverGlue<CEconomyView> m_AIProductionObserver{this, &CEconomyView::OnAIProductionKindChanged};
  CButtonObserverGlue<CEconomyView> m_CloseObserver{this, &CEconomyView::OnCloseClicked};
};

// The localised texts of a slider automation level and of an automation flag; empty outside them.
CString GetSliderAutomationText(int32_t level);
CString GetAutomateText(int32_t flag);
