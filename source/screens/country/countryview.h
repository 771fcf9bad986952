// CCountryView: the base of the six full-screen country screens (diplomacy, production, technology, politics,
// espionage, economy): the main window and its coloured top strip, the close button and the two mode arrows that
// hand the screen's area of government to the AI or back, the country skin and the headline by faction.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CCountry;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;
class CTextBox;

class CCountryView : public CReloadableInterface
{
public:
  // The localised names of the automation values 0 and 1.
  static constexpr const char* MODE_NORMAL = "OPT_NORMAL";
  static constexpr const char* MODE_AI = "OPT_AICONTROL";

  // Both windows made from their types under the screen and hidden; the controller is not owned and outlives the
  // view. A type the layouts lack leaves that window null, and every operation on it is skipped.
  CCountryView(CInGameScreen* controller, const CString& mainWindowType, const CString& topWindowType,
               int32_t automationArea);
  ~CCountryView() override;

  // Both windows made anew from their types; true. Derived screens bind their elements again after it.
  virtual bool Reload();
  bool OnFileChanged() override { return Reload(); }
  // The top strip, the headline's font by the player's faction, then the main window.
  virtual void Show();
  virtual void RequestRefresh() {}
  virtual void Hide();
  virtual void OnLeave() {}
  // Every frame while the screen is shown.
  virtual void Update() = 0;
  virtual bool IsShown() const;
  virtual void PrepareWindows();
  // The player's country skin over the layout's background, when the data holds one.
  virtual void SetSkin();
  // The tooltip of an element under the mouse; empty in the base.
  virtual SToolTipText GetToolTip(CGuiObject* element);
  virtual void OnModeChanged() {}
  // The arrows step the area's automation value through 0 and 1 (both toggle), by command, and reopen the screen.
  void NextMode();
  void PreviousMode();
  // The main window takes input unless the area is under the AI.
  virtual void ApplyAutomationLock();
  // The close button: back to the map when a country screen is shown.
  void CloseScreen();

  int32_t GetAutomationArea() const { return m_AutomationArea; }
  // The local player's automation value of the area; 0 without a game.
  int32_t GetAutomation() const;
  // The localised name of an automation value; empty for a value other than 0 and 1.
  static CString GetModeText(int32_t value);
  // "Jockey_30_glow_" + the colour of the faction: red for "comintern", blue for "allies", else green.
  static CString GetHeadlineFont(const CString& factionKey);
  // The headline in the font of the country's faction; nothing without either.
  static void SetHeadlineFont(CTextBox* headline, const CCountry* country);
  // The skin picture's path for a country tag.
  static CString GetSkinPath(const CString& tag);

  CFixedWindow* GetMainWindow() const { return m_MainWindow; }
  CFixedWindow* GetTopWindow() const { return m_TopWindow; }
  CInGameScreen* GetController() const { return m_Controller; }

protected:
  // The value posted for the local player's area, and the screen closed and opened again.
  void SetAutomation(int32_t value);

private:
  void CreateWindows();
  void BindBaseButtons();
  void ReleaseWindows();

  CButtonObserverGlue<CCountryView> m_LeftArrow{this, &CCountryView::NextMode};
  CButtonObserverGlue<CCountryView> m_RightArrow{this, &CCountryView::PreviousMode};
  int32_t m_AutomationArea;
  CButtonObserverGlue<CCountryView> m_Close{this, &CCountryView::CloseScreen};
  CFixedWindow* m_MainWindow = nullptr;
  CFixedWindow* m_TopWindow = nullptr;
  CInGameScreen* m_Controller;
  CString m_MainType;
  CString m_TopType;
  CButtonBindings m_Bindings;
};
