// CStatisticsLedger: the statistics ledger, a window over fifty numbered pages of statistics about the player's
// country and the world: five tab buttons that jump to the first page of their run, next and previous with
// wrap-around, the page number and the page's title. Each page change starts from a cleared window. The pages
// read the game and change nothing; the page shown is this machine's view state.
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "gui/tableledgeritem.h"
#include "screens/divisiondesigner/designerwindow.h"

#include <array>
#include <cstdint>

class CFixedWindow;
class CInGameScreen;

// What the ledger's page kinds tell their window.
class TStatisticsLedger
{
public:
  // A table row's first cell was clicked.
  virtual void OnItemClicked(CTableLedgerItem item) = 0;
  // A page kind was shown.
  virtual void OnPageShown() = 0;

protected:
  ~TStatisticsLedger() = default;
};

class CStatisticsLedger : public TStatisticsLedger
{
public:
  static constexpr const char* WINDOW_TYPE = "ledger";
  static constexpr const char* TOP_COLOUR_TYPE = "topcolor_statistics";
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

  // The window made hidden under the controller's root with its top colour window, at the page.
  CStatisticsLedger(CInGameScreen* controller, int32_t page);
  ~CStatisticsLedger();
  CStatisticsLedger(const CStatisticsLedger&) = delete;
  CStatisticsLedger& operator=(const CStatisticsLedger&) = delete;

  void OnItemClicked(CTableLedgerItem) override {}
  void OnPageShown() override {}

  // Shown in front at the stored page.
  void Open();
  // The page built anew from the game.
  void Refresh();
  // The window cleared and the page built: the number, the title; a page above 49 shows nothing.
  void ShowPage(int32_t page);
  void NextPage();
  void PreviousPage();
  void ShowOverviewTab() { ShowPage(TAB_PAGES[0]); }
  void ShowEconomyTab() { ShowPage(TAB_PAGES[1]); }
  void ShowMiscTab() { ShowPage(TAB_PAGES[2]); }
  void ShowMilitaryTab() { ShowPage(TAB_PAGES[3]); }
  void ShowHistoryTab() { ShowPage(TAB_PAGES[4]); }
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

private:
  void RebuildForGraph();
  void HideChild(const char* name) const;

  CInGameScreen* m_Controller;
  int32_t m_Page;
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
