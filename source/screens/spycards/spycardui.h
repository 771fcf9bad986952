// CSpyCardUI: the spy card window ("spycard_window"): one plate per spy card of the player, a "buy" button that
// recruits a random card by command (enabled while the spies stock pays the next card's price and the cards stay
// below the maximum) and "cancel". The in-game screen makes it when the menu bar's spy button is first pressed,
// toggles it with that button and runs its Update every frame.
#pragma once

#include "app/reloadregistry.h"
#include "core/fixedpoint.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "types/countrytag.h"

#include <cstdint>

class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameScreen;
class CRegion;
class CSpyAction;

class CSpyCardUI : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW = "spycard_window";
  static constexpr const char* SCOPE = "spycard";

  explicit CSpyCardUI(CInGameScreen& screen);
  ~CSpyCardUI() override;

  // Hidden, then the window anew with its buttons; true.
  bool Reload();
  bool OnFileChanged() override { return Reload(); }
  // Centred on the plate, shown, the card list filled anew.
  void Show();
  void Hide();
  bool IsVisible() const;
  // The card list again when the number of cards changed, every plate refreshed, the buy button by its rule.
  void Update();
  SToolTipText GetTooltip(const CGuiObject* element) const;

  void OnBuy();
  void OnCancel();
  void RebuildCardList();
  void BuildSatelliteList();
  CGuiListbox* GetSatelliteList() const;

  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetCardList() const;
  CInGameScreen& GetScreen() const { return m_Screen; }
  // The price of the next card (thousandths) and the most cards a country holds.
  static CFixedPoint GetNextCardCost(int32_t cards);
  static int32_t GetMaximumCards();

  // The action being set up and its target, written by the action entries and the target pick, read by the
  // confirm dialog; the card by id, the province by id (0 for none).
  CCountryTag m_TargetCountry;
  bool m_SelectingTarget = false;
  int32_t m_TargetProvince = 0;
  const CRegion* m_TargetRegion = nullptr;
  const CSpyAction* m_Action = nullptr;
  int32_t m_Card = -1;
  int32_t m_Satellite = 0;

private:
  void Build();
  // The bindings and the window go, its rows first; nothing when the GUI no longer knows the window.
  void TakeDownWindow();
  // The target the map painted for the action being set up, then its confirmation; or back to the window when
  // the painting ended without one.
  void TakeTargetPick();
  void FillCardList(bool show);
  void ClearCardList();
  void ClearSatelliteList();

  CInGameScreen& m_Screen;
  CFixedWindow* m_Window = nullptr;
  CButtonObserverGlue<CSpyCardUI> m_CancelObserver;
  CButtonObserverGlue<CSpyCardUI> m_BuyObserver;
  CButtonBindings m_Bindings;
};
