// CVictoryConditionsView: how the world stands towards victory: each faction's share of the world's strength as a
// bar and a percentage, the share of the countries in no faction, the player's country with its ratings and
// counts ranked among the countries that own land, and the five leading powers. It reads the game and changes
// nothing; it refreshes at most once a game day while shown. Made once for the game and rebuilt from its layout
// when the file that defines "vc_window" is reloaded.
#pragma once

#include "app/reloadregistry.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>
#include <memory>

class CButton;
class CCountry;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;
class CTriggeredModifiersView;

class CVictoryConditionsView : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW = "vc_window";

  // Builds the window at once, hidden; the screen is not owned and outlives the view.
  explicit CVictoryConditionsView(CInGameScreen& screen);
  ~CVictoryConditionsView() override;

  // The window anew from its type, shown or hidden as it was, the next update refreshing; true.
  bool Reload();
  bool OnFileChanged() override { return Reload(); }
  bool IsVisible() const;
  // Shown in front, then updated (the day's figures stay when they were made today).
  void Show();
  void Hide();
  // Every frame while shown: the figures made again on a new game day.
  void Update();
  // Asked first while the view is shown, it answers every element: empty for those outside its table.
  SToolTipText GetTooltip(const CGuiObject* element) const;

  CFixedWindow* GetWindow() const { return m_Window; }
  // The triggered modifiers view, shown beside this one; made with it.
  CTriggeredModifiersView* GetTriggeredModifiersView() const { return m_Modifiers.get(); }

  // A share (1.000 = all) as the whole percentage the view shows, rounded: 0.499 gives 50.
  static int32_t SharePercent(CFixedPoint share);
  // The share of the world's strength held by the faction's members; −0.001 with no strength in the world.
  static CFixedPoint FactionShare(const CString& factionKey);
  // The share of the world's strength held by countries in no faction; −0.001 likewise.
  static CFixedPoint NonAlignedShare();

private:
  void Release();
  void Refresh();

  CInGameScreen& m_Screen;
  CFixedWindow* m_Window = nullptr;
  // Day of the year of the last refresh; -1: the next update refreshes.
  int32_t m_LastDay = -1;
  CButtonObserverGlue<CVictoryConditionsView> m_CloseGlue{this, &CVictoryConditionsView::Hide};
  CButtonBindings m_Bindings;
  std::unique_ptr<CTriggeredModifiersView> m_Modifiers;
};
