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

class CFixedWindow;
class CGraphicalTableLedger;
class CInGameScreen;
class CLedgerTable;
class CPieChartLedgerGraphical;
class CSubUnit;
struct SLedgerPieSliceList;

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
  void ShowTable(std::unique_ptr<CLedgerTable> table, const CString& defaultColumn, const LedgerRects& headers,
                 bool savedSort);
  void HideGraphElements() const;
  void SetHeader(const char* key) const;
  void BuildNationalStatisticsPage();
  void BuildPopulationPage();
  void BuildProvincePointsPage();
  void BuildGreatBattlesPage();
  void BuildWarLossesPage();
  void BuildMonthlyLossesPage();
  void BuildFinancialPiePage();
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
};
