// CTopBar: the strip that shows the player's country at a glance (flag, date, stocks with their trends, GDP,
// population, manpower, dissent, unity, influence, rank, DEFCON, the doomsday clock, research and production,
// the next election, the wars, speed and pause) and opens the country screens and the in-game menu. Rebuilt
// from its layout when the file that defines "topbar" is reloaded.
#pragma once

#include "app/reloadregistry.h"
#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/ledger/ledgersort.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CButton;
class CCountry;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;
class COutLiner;
class CStatisticsLedger;

class CTopBar : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW = "topbar";
  static constexpr const char* SCOPE = "topbar";
  // Stocks above this are shown in thousands.
  static constexpr int32_t LARGEST_PLAIN_STOCK = 99999000;

  // Builds the window at once; the screen is not owned and outlives the bar.
  explicit CTopBar(CInGameScreen& screen);
  ~CTopBar() override;

  // The window anew from its type, keeping whether it was shown; true.
  bool Reload();
  bool OnFileChanged() override { return Reload(); }
  // Nothing before the first window.
  void Show();
  void Hide();
  // Every element from the player's country; the date, the flag and the war list only when they change; then the
  // outliner while it is shown.
  void Update();
  // "doomsday_clock" at frame 18 - value, when the window has one.
  void UpdateDoomsdayClock(int32_t value);
  // "pause_bg": frame 1 while paused, else 2.
  void UpdatePauseButton();
  // The text of a goods stock: its trend's colour and the stock, in thousands with "K" above 99999; answers
  // the trend's frame (1 steady, 2 falling, 3 rising).
  int32_t FormatStockpile(const CCountry& country, int32_t goods, CString& text) const;

  // The map-view buttons' handler, view 0 to 5 ("button_viewprovinces", "button_viewarmy", "button_viewair",
  // "button_viewnaval", "button_viewcombat", "button_viewdeploy"): the view's side menu toggled, its button pressed or
  // let go, the others let go.
  void OnViewButton(int32_t view);
  // A map-view button's click: its view by the button's name.
  void OnViewClicked(CButton* button);

  // The tooltip of an element of the bar or of a war entry's flag (screens/topbartooltip.cpp): texts by key, and for
  // the bar's numbers what lies behind them; empty texts for an element without one. Changes nothing.
  SToolTipText GetTooltip(const CGuiObject* element) const;

  CFixedWindow* GetWindow() const { return m_Window; }
  // The statistics ledger opened at the page it was closed on, or closed ("topbarbutton_statistics"); while it is
  // open a single-player game stands still.
  void ToggleLedger();
  // The ledger open at the page, opened for it when it was closed.
  void ShowLedgerPage(int32_t page);
  // The open ledger; null while it is closed.
  CStatisticsLedger* GetLedger() const { return m_Ledger.get(); }
  // The outliner panel, made anew with each window; null without a window.
  COutLiner* GetOutLiner() const { return m_OutLiner.get(); }
  // The enemies the war list shows, in its order.
  const std::vector<int32_t>& GetWarEntries() const { return m_WarEntries; }

private:
  void SetText(const char* name, const CString& text) const;
  void SetFrame(const char* name, int32_t frame) const;
  void ShowElement(const char* name, bool show) const;
  void Attach(const char* name, CButtonObserverGlue<CTopBar>& observer);
  void DetachAll();
  void DropClosedLedger();
  void UpdateResearch(CCountry& country);
  void UpdateProduction(const CCountry& country);
  void UpdateElection(const CCountry& country);
  void UpdateWars(const CCountry& country);
  void UpdateOutLiner();

  void OnEconomy();
  void OnDiplomacy();
  void OnProduction();
  void OnTechnology();
  void OnPolitics();
  void OnIntelligence();
  void OnMainMenu();
  void OnStatistics();
  void OnSlower();
  void OnPause();
  void OnFaster();
  void OnOutliner();

  CInGameScreen& m_Screen;
  CFixedWindow* m_Window = nullptr;
  std::unique_ptr<COutLiner> m_OutLiner;
  std::unique_ptr<CStatisticsLedger> m_Ledger;
  // The ledger's page at its last closing.
  int32_t m_LedgerPage = 0;
  LedgerSorts m_LedgerSorts;
  // The ledger paused a running single-player game and resumes it when it closes.
  bool m_LedgerPaused = false;
  // Hidden while a country screen is shown.
  bool m_OutLinerCovered = false;
  CTorDate m_ShownDate;
  CCountryTag m_ShownTag;
  std::vector<int32_t> m_WarEntries;
  CButtonObserverGlue<CTopBar> m_Economy{this, &CTopBar::OnEconomy};
  CButtonObserverGlue<CTopBar> m_Diplomacy{this, &CTopBar::OnDiplomacy};
  CButtonObserverGlue<CTopBar> m_Production{this, &CTopBar::OnProduction};
  CButtonObserverGlue<CTopBar> m_Technology{this, &CTopBar::OnTechnology};
  CButtonObserverGlue<CTopBar> m_Politics{this, &CTopBar::OnPolitics};
  CButtonObserverGlue<CTopBar> m_Intelligence{this, &CTopBar::OnIntelligence};
  CButtonObserverGlue<CTopBar> m_MainMenu{this, &CTopBar::OnMainMenu};
  CButtonObserverGlue<CTopBar> m_Statistics{this, &CTopBar::OnStatistics};
  CButtonObserverGlue<CTopBar> m_Slower{this, &CTopBar::OnSlower};
  CButtonObserverGlue<CTopBar> m_Pause{this, &CTopBar::OnPause};
  CButtonObserverGlue<CTopBar> m_Faster{this, &CTopBar::OnFaster};
  CButtonObserverGlue<CTopBar> m_Outliner{this, &CTopBar::OnOutliner};
  CButtonObserverGlue<CTopBar> m_ViewButtons{this,    nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, &CTopBar::OnViewClicked};
  struct SAttached
  {
    CButton* button;
    CButtonObserver* observer;
  };
  std::vector<SAttached> m_Attached;
};
