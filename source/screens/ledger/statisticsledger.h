// CStatisticsLedger: the statistics ledger, a window over fifty numbered pages of statistics about the player's
// country and the world: five tab buttons that jump to the first page of their run, next and previous with
// wrap-around, the page number and the page's title. Each page change starts from a cleared window, and the
// page's builder fills it with a table or pies (ledgerpages.cpp). The pages read the game and change nothing;
// the page shown and the sorts chosen are this machine's view state.
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "gfx/color.h"
#include "gui/tableledgeritem.h"
#include "screens/divisiondesigner/designerwindow.h"
#include "screens/ledger/ledgercells.h"
#include "screens/ledger/ledgersort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CCanvas;
class CCountry;
class CEconomyBuilding;
class CEconomyBuildingTemplate;
class CEconomyGoodsTemplate;
class CFixedWindow;
class CGraphicalTableLedger;
class CGuiObject;
class CHistoricalModel;
class CIcon;
class CInGameScreen;
class CLedgerCell;
class CLedgerTable;
class CLineChart;
class CMinister;
class CPieChartLedgerGraphical;
class CProvince;
class CRegion;
class CSubUnit;
class CTextBox;
struct SLedgerPieSliceList;
struct SToolTipText;

// What the ledger's page kinds tell their window.
class TStatisticsLedger
{
public:
  // A table row's first cell was clicked.
  virtual void OnItemClicked(CTableLedgerItem item) = 0;
  // A page kind was shown.
  virtual void OnPageShown() = 0;
  // The player sorted the table by a column title.
  virtual void OnSortChosen(const CString& column, bool ascending) = 0;

protected:
  ~TStatisticsLedger() = default;
};

class CStatisticsLedger;
// The refresh of the line-chart page shown.
using LedgerChartRefresh = void (CStatisticsLedger::*)();

// The line-chart pages' state: the countries drawn, the window of time points shown, the loss kind and what the
// last refresh drew.
struct SLedgerChartState
{
  // Unset until the option panel is built.
  int32_t chartTemplate = -1;
  // Indices into the game state's countries, in the order chosen; one may stand twice.
  std::vector<int32_t> selected;
  int32_t selectedCount = 0;
  int32_t windowStart = 0;
  // Time points shown at once, and the countries a template picks.
  int32_t windowSpan = 8;
  LedgerChartRefresh refresh = nullptr;
  // Manpower first: the loss pages and their tooltip read it before either button was pressed.
  bool manpower = true;
  bool equipment = false;
  // The chart's marks stand this far from the places given from the screen's centre: the axes' corner's offset.
  int32_t originX = 0;
  int32_t originY = 0;
  std::vector<CCanvas*> axes;
  std::vector<CLineChart*> lines;
  std::vector<CIcon*> icons;
  std::vector<CTextBox*> texts;
};

// What the drawing operations of the charts are handed.
struct SLedgerChartScale
{
  CString textType;
  int32_t lowerBound = 0;
  int32_t maximum = 0;
  int32_t intervals = 0;
  int32_t height = 0;
  CColor colour;
};

struct SLedgerPointMarker
{
  // Pixels above the baseline.
  int32_t height = 0;
  CColor colour;
};

struct SLedgerMarkers
{
  CString textType;
  std::vector<SLedgerPointMarker> markers;
  // One per marker: what its tooltip shows; none at 0 or below.
  std::vector<int32_t> values;
  int32_t spacing = 0;
};

struct SLedgerTimeLabels
{
  CString textType;
  std::vector<CString> labels;
  int32_t spacing = 0;
  CColor colour;
};

class CStatisticsLedger : public TStatisticsLedger
{
public:
  static constexpr const char* WINDOW_TYPE = "ledger";
  static constexpr const char* TOP_COLOUR_TYPE = "topcolor_statistics";
  static constexpr const char* COUNTRY_SKIN_TYPE = "GFX_country_bg";
  static constexpr int32_t PAGE_COUNT = 50;
  // The first pages of the tabs' runs: overview, economy, misc, military, history.
  static constexpr std::array<int32_t, 5> TAB_PAGES = {0, 8, 17, 19, 38};

  struct SPage
  {
    const char* title;
    int32_t tab;
  };
  // The title key of every page and the tab whose run holds it.
  static const std::array<SPage, PAGE_COUNT> PAGES;
  static constexpr size_t PIE_SLOTS = 4;
  // The colours of the unit types' slices, in turn.
  static const std::array<CColor, 16> PALETTE;

  // The window made hidden under the controller's root with its top colour window, at the page; sorts are the
  // player's choices, kept by the owner from one opening to the next.
  CStatisticsLedger(CInGameScreen* controller, int32_t page, LedgerSorts& sorts);
  ~CStatisticsLedger();
  CStatisticsLedger(const CStatisticsLedger&) = delete;
  CStatisticsLedger& operator=(const CStatisticsLedger&) = delete;

  void OnItemClicked(CTableLedgerItem) override {}
  void OnPageShown() override {}
  void OnSortChosen(const CString& column, bool ascending) override;

  // Shown in front at the stored page.
  void Open();
  // The page built anew from the game, its table keeping the sort and the scroll position.
  void Refresh();
  // The window cleared and the page built: the number, the title; a page above 49 shows nothing.
  void ShowPage(int32_t page);
  void NextPage();
  void PreviousPage();
  void ShowOverviewTab() { ShowTab(0); }
  void ShowEconomyTab() { ShowTab(1); }
  void ShowMiscTab() { ShowTab(2); }
  void ShowMilitaryTab() { ShowTab(3); }
  void ShowHistoryTab() { ShowTab(4); }
  void NextGraph() { RebuildForGraph(); }
  void PreviousGraph() { RebuildForGraph(); }
  // Asks the owner to close the window at its next frame, remembering the page.
  void Close();
  bool IsCloseRequested() const { return m_CloseRequested; }
  // The localised "LEDGER_YES" or "LEDGER_NO".
  static CString GetYesNoText(bool flag);

  int32_t GetPage() const { return m_Page; }
  CFixedWindow* GetWindow() const { return m_Frame.Get(); }
  bool IsOpen() const { return m_Frame.IsOpen(); }
  CGraphicalTableLedger* GetTablePage() const { return m_TablePage; }
  const CLedgerTable* GetTable() const { return m_Table.get(); }
  CPieChartLedgerGraphical* GetPie(size_t slot) const { return m_Pies[slot]; }
  const SLedgerPieSliceList* GetSlices(size_t slot) const { return m_Slices[slot].get(); }

  // The pie of the slot from the layouts' "pie_UL", "pie_LR" and "pie_" + slot + "_offset", titled and shown; the
  // window keeps the slices. No pie without those points.
  void BuildPieChart(size_t slot, std::unique_ptr<SLedgerPieSliceList> slices, const CString& title);
  // The table sorted by the page's remembered column and direction, else by the default column ascending.
  void ApplySavedSort(CLedgerTable& table, const CString& defaultColumn) const;

  // The days of research the player's country still needs for every technology level the model has, and for
  // those the technologies need first; research under way counts to its expected day.
  int32_t EstimateModelResearchDays(const CHistoricalModel& model) const;

  // The government type allows the minister's ideology and the minister may take the position.
  static bool IsMinisterPossible(const CCountry& country, const CMinister& minister, int32_t position);
  // The regions holding a province the country owns, each once, in the order of its provinces.
  static std::vector<const CRegion*> GetOwnedRegions(const CCountry& country);

  // The first output of each economy building template that no pool holds, each kind once, in template order.
  static std::vector<const CEconomyGoodsTemplate*> GetProducedGoods();

  // --- The line-chart pages (ledgerlinecharts.cpp) ---
  // The chart templates' labels and indices, in list order.
  struct SChartTemplate
  {
    const char* key;
    int32_t index;
  };
  static const std::array<SChartTemplate, 5> CHART_TEMPLATES;
  SLedgerChartState& GetChartState() { return m_Chart; }
  const SLedgerChartState& GetChartState() const { return m_Chart; }
  // The option panel's lists built anew, its axes drawn, the selection emptied; the refresh goes to every entry.
  void BuildLineChartOptions(const CColor& colour, LedgerChartRefresh refresh);
  void ApplyChartTemplate();
  void SyncCountryChecks();
  void SortCountryList();
  void ResetTemplateButtons();
  void RunChartRefresh();
  void HistoryBack();
  void HistoryForward();
  void ShowManpowerLosses();
  void ShowEquipmentLosses();
  void DrawVerticalScale(const SLedgerChartScale& scale);
  void DrawPointMarkers(const SLedgerMarkers& markers);
  void DrawTimeLabels(const SLedgerTimeLabels& labels);
  // A month or year key's label (1936, 1936/5) joins the list unless it is there.
  static void AddTimeLabel(int32_t key, std::vector<CString>& labels);
  // The step between scale labels for the maximum and the number of intervals.
  static int32_t GetScaleStep(int32_t maximum, int32_t intervals);
  void RefreshCountryLossChart();
  void RefreshFactionLossChart();
  void RefreshMilVictoryChart();
  void RefreshEcoVictoryChart();
  void RefreshFactionVictoryChart();
  void RefreshNuclearWarheadsChart();
  void RefreshNuclearPLChart();
  void RefreshSpaceTechChart();
  CFixedWindow* GetChartOptions() const;

  // --- Tooltips (ledgertooltips.cpp) ---
  SToolTipText GetTooltip(const CGuiObject* element) const;

private:
  enum EForces : int32_t
  {
    FORCES_LAND,
    FORCES_AIR,
    FORCES_NAVAL,
  };

  void RebuildForGraph();
  void ShowTab(size_t tab);
  // "bg_countryskin" shows "gfx/interface/skins/country_bg_" + the player's tag + ".dds" when there is one.
  void SetSkinBackground() const;
  void HideChild(const char* name) const;
  // The page's table page and pies released, and everything its builder made.
  void ClearPageContent();
  void ShowTablePage() const;
  void BuildPage();
  // The table page over the table, in the layouts' "ledger_UL" to "ledger_LR" area, with the column rectangles;
  // with savedSort the page's remembered sort (else the default column) orders the rows first.
  // bodies: the first row's cells, when they are not the headers' spans.
  void ShowTable(std::unique_ptr<CLedgerTable> table, const CString& defaultColumn, const LedgerRects& headers,
                 bool savedSort, const LedgerRects* bodies = nullptr);
  // The page's title shown and its table made from the columns, named.
  std::unique_ptr<CLedgerTable> StartCellTable(const char* title, std::vector<CLedgerCell> columns, const char* name);
  // One row of the columns' present values.
  static void AddCellRow(CLedgerTable& table, const std::vector<CLedgerCell>& cells, const CString& key);
  // Pages 3 to 5: the player's and its bound countries' sub-units of each buildable type of the arm.
  void BuildForcesByTypePage(const char* title, EForces forces);
  void BuildSunkShipsPage();
  // Pages 20 and 21: each of the player's ships, or air wings, with its unit's place, base and order.
  void BuildShipOrPlanePage(bool ships);
  void BuildBrigadePage();
  // Pages 27 to 29: each of the player's sub-units of the arm with its model and its type's values.
  void BuildUnitStatsPage(EForces forces);
  // Page 22: the player's nuclear bombers, missile ships and loaded silos with their weapons.
  void BuildNuclearForcesPage();
  // Page 43: the strikes each of the player's provinces suffered and what they destroyed.
  void BuildNuclearLossesPage();
  // Pages 23 to 25: the player's models of each unit type of the arm, the days until each is available.
  void BuildModelsPage(const char* title, EForces forces);
  // The country's controlled provinces whose special (or else economy) building works or is being built, in order.
  static std::vector<std::pair<const CProvince*, const CEconomyBuilding*>> GetWorkingBuildings(const CCountry& country,
                                                                                             bool special);
  // The last of the country's queued constructions of the template in the province gives its completion date.
  static bool FindCompletionText(const CCountry& country, const CProvince& province, const CEconomyBuildingTemplate* kind,
                                 CString& text);
  void BuildSpecialBuildingsPage();
  void BuildFactoryPage();
  // Pages 30 to 32: the player's leaders of the arm.
  void BuildCommandersPage(const char* title, EForces forces);
  void BuildConvoysPage();
  void BuildPoliticiansPage();
  void BuildBuildingsPage();
  // Pages 10 and 11: the goods of the player's regions, or of every country's provinces, and their totals.
  void BuildResourcesPage(bool byRegion);
  void BuildLogisticsPage();
  // Page 13: every country with land, what it makes of each produced goods kind and what it asks of the market.
  void BuildGoodsPage();
  // Page 15: the player's and the world's market figures of each goods kind that no pool holds.
  void BuildWorldMarketPage();
  // Page 37: the goods the player's unit types use and their worth.
  void BuildUnitMaintenancePage();
  void HideGraphElements() const;
  void SetHeader(const char* key) const;
  void BuildNationalStatisticsPage();
  void BuildPopulationPage();
  void BuildProvincePointsPage();
  void BuildGreatBattlesPage();
  void BuildWarLossesPage();
  void BuildMonthlyLossesPage();
  void BuildFinancialPiePage();
  void BuildComplexModelsPage();
  // A point of a chart's series: its time key, its height in percent of the chart and what its marker shows.
  struct SChartPoint
  {
    int32_t key = 0;
    float percent = 0.0f;
    int32_t value = 0;
  };
  struct SChartSeries
  {
    CColor colour;
    std::vector<SChartPoint> points;
    // False: the icon is made and the labels taken, but no line and no markers.
    bool drawn = true;
  };
  void BuildLineChartPage(const char* title, const CColor& colour, LedgerChartRefresh refresh);
  // The previous drawing released, the series drawn, then the labels and the scale up to the maximum.
  void DrawChart(const std::vector<SChartSeries>& series, int32_t maximum);
  void ReleaseChartDrawing();
  void ReleaseChartAxes();
  void DrawRatingChart(size_t slot, bool thousandths, int32_t start);
  void DrawNuclearChart(size_t first, bool warheads);
  const CColor& GetFactionColour(int32_t icon) const;
  void BuildUnitKindPiePage(const char* title, EForces forces);
  void BuildAllForcesPiePage();
  void BuildVotingsPiePage();

  CInGameScreen* m_Controller;
  int32_t m_Page;
  LedgerSorts& m_Sorts;
  std::unique_ptr<CLedgerTable> m_Table;
  // Owned by the GUI manager once made; released at every page change.
  CGraphicalTableLedger* m_TablePage = nullptr;
  std::array<CPieChartLedgerGraphical*, PIE_SLOTS> m_Pies{};
  std::array<std::unique_ptr<SLedgerPieSliceList>, PIE_SLOTS> m_Slices;
  bool m_CloseRequested = false;
  SLedgerChartState m_Chart;
  CDesignerWindow m_Frame;
  CDesignerWindow m_TopColour;
  CButtonObserverGlue<CStatisticsLedger> m_NextObserver{this, &CStatisticsLedger::NextPage};
  CButtonObserverGlue<CStatisticsLedger> m_PreviousObserver{this, &CStatisticsLedger::PreviousPage};
  CButtonObserverGlue<CStatisticsLedger> m_CloseObserver{this, &CStatisticsLedger::Close};
  CButtonObserverGlue<CStatisticsLedger> m_PreviousGraphObserver{this, &CStatisticsLedger::PreviousGraph};
  CButtonObserverGlue<CStatisticsLedger> m_NextGraphObserver{this, &CStatisticsLedger::NextGraph};
  CButtonObserverGlue<CStatisticsLedger> m_OverviewObserver{this, &CStatisticsLedger::ShowOverviewTab};
  CButtonObserverGlue<CStatisticsLedger> m_EconomyObserver{this, &CStatisticsLedger::ShowEconomyTab};
  CButtonObserverGlue<CStatisticsLedger> m_MiscObserver{this, &CStatisticsLedger::ShowMiscTab};
  CButtonObserverGlue<CStatisticsLedger> m_MilitaryObserver{this, &CStatisticsLedger::ShowMilitaryTab};
  CButtonObserverGlue<CStatisticsLedger> m_HistoryObserver{this, &CStatisticsLedger::ShowHistoryTab};
  CButtonObserverGlue<CStatisticsLedger> m_ChartBackObserver{this, &CStatisticsLedger::HistoryBack};
  CButtonObserverGlue<CStatisticsLedger> m_ChartForwardObserver{this, &CStatisticsLedger::HistoryForward};
  CButtonObserverGlue<CStatisticsLedger> m_ManpowerObserver{this, &CStatisticsLedger::ShowManpowerLosses};
  CButtonObserverGlue<CStatisticsLedger> m_EquipmentObserver{this, &CStatisticsLedger::ShowEquipmentLosses};
};
