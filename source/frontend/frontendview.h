// CFrontEndView: one screen of the front end, which the front-end controller creates, switches to and from,
// and updates while it is current. CFrontEndState: the main menu, the first of them.
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "script/version.h"

#include <cstdint>

class CBookmark;
class CButton;
class CFixedWindow;
class CFrontEnd;
class CGuiObject;
class CProvince;

class CFrontEndView
{
public:
  // The controller is not owned.
  explicit CFrontEndView(CFrontEnd* frontEnd) : m_FrontEnd(frontEnd) {}
  CFrontEndView(const CFrontEndView&) = delete;
  CFrontEndView& operator=(const CFrontEndView&) = delete;
  virtual ~CFrontEndView() = default;

  // Becoming current: Activate, then Show; Hide when another view becomes current or a game is launched.
  virtual void Activate() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Once a frame while current and no launch is pending.
  virtual void Update() = 0;
  // A left click on the map hit a province with an owner.
  virtual void OnProvinceClicked(CProvince*) {}
  // The empty record.
  virtual SToolTipText GetToolTip(CGuiObject*) { return SToolTipText(); }
  virtual void SelectBookmark(CBookmark*) {}
  virtual CString GetStartName() const { return CString(); }
  virtual void ClearBookmark() {}
  virtual void OnNotify(int32_t) {}
  virtual void OnNotify() {}
  // Prepares the view for a new game.
  virtual void Reset() {}

  CFrontEnd* GetFrontEnd() const { return m_FrontEnd; }

private:
  CFrontEnd* m_FrontEnd;
};

// The front end's multiplayer mode: 0 single player, 1 multiplayer (the menu, or hosting), 2 joining as a
// client. Setting it also sets the game state's multiplayer byte to mode != 0.
void SetMultiplayerMode(int32_t mode);
int32_t GetMultiplayerMode();

// The engine's record, which holds the data checksum: machines whose data differ do not play together.
CVersion ApplicationVersion();
// Newlines, tabs and blanks at either end go (what a player typed into a box).
CString Trimmed(const CString& text);

class CFrontEndState : public CFrontEndView
{
public:
  static constexpr const char* BUTTONS[] = {"settings_button", "single_player_button", "multi_player_button",
                                            "nudge_button",    "exit_button",          "credits_button",
                                            "tutorial_button"};

  // Hooks the buttons of the window (the main window's "mainmenu_panel") that it has.
  CFrontEndState(CFrontEnd* frontEnd, CFixedWindow* window);
  // Unhooks them in the same order.
  ~CFrontEndState() override;

  void Activate() override {}
  void Show() override;
  void Hide() override;
  void Update() override {}

  CFixedWindow* GetWindow() const { return m_Window; }

private:
  void OnSettings();
  void OnSinglePlayer();
  void OnMultiPlayer();
  void OnNudge();
  void OnExit();
  void OnCredits();
  void OnTutorial();
  CButton* Button(int32_t index) const;

  CFixedWindow* m_Window;
  CButtonObserverGlue<CFrontEndState> m_Observers[7];
};

// The view a slot holds until its screen is built: it shows nothing and does nothing.
class CEmptyFrontEndView : public CFrontEndView
{
public:
  using CFrontEndView::CFrontEndView;
  void Activate() override {}
  void Show() override {}
  void Hide() override {}
  void Update() override {}
};
