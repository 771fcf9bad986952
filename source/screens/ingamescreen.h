// CInGameScreen: the in-game screen controller the front end launches: the in-game controller with the map and
// the HUD. Its construction hands the history over, ties the game and the graphical map to it and starts the
// AI; its frames move the map's camera; Stop takes the HUD down and the destructor frees what the construction
// made. It opens and closes the country screens and the side menus.
#pragma once

#include "app/reloadregistry.h"
#include "core/list.h"
#include "core/string.h"
#include "gui/inputevent.h"
#include "gui/torgui.h"
#include "ingame/ingameidler.h"
#include "ingame/localplayersetup.h"
#include "scene/lostdevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class C3dObject;
class CCountryView;
class CFixedWindow;
class CGuiObject;
class CSideMenu;
class CTorGraphicalMap;

class CInGameScreen : public CInGameIdler, public CLostDeviceInterface, public CReloadDispatcher
{
public:
  // The layout files whose change rebuilds the screen's windows.
  static constexpr const char* MENU_BAR_FILE = "interface/menubar.gui";
  static constexpr const char* UNIT_PANEL_FILE = "interface/unitpanel.gui";
  static constexpr const char* RIGHT_CLICK_MENU = "rightClickMenu";
  static constexpr const char* MUSIC_FOLDER = "music";
  // The country screens by index: diplomacy, production, technology, politics, espionage, economy.
  static constexpr int32_t COUNTRY_VIEW_COUNT = 6;
  // The map layers drawn until the HUD selects a map mode.
  static constexpr uint32_t START_LAYER_MASK = 0xFFFF;

  // Built by the front end once the game state is set up or loaded, before the application makes it current:
  // none of the pointers is owned; the session is the application's game session. Hands a new game the
  // history (a loaded one has it from its save), ties the game state and the graphical map to the screen,
  // gives the map its camera in map mode 0 and starts the AI, with a "Timing" line after each stage.
  CInGameScreen(CTorGraphics* graphics, CTorGui* gui, CTorApplication* application, bool multiplayer,
                const CLocalPlayerSetup& setup, CSession* session);
  // Takes back the reload registrations and the device registration, saves the settings, and unties the game
  // state, the map and the graphical map's camera where they still name the screen.
  ~CInGameScreen() override;

  // One frame: the game's, then the map camera moved by the frame's key events, the keyboard and the mouse.
  void Update(bool frame) override;
  // The HUD's windows, the render view and the country screens go, then the base's stop; the game is no
  // longer started.
  void Stop() override;
  // Alt+Enter as the base takes it; every event is kept for the frame.
  void HandleInput(CInputEvent& event) override;
  // The menu bar and the unit panels are rebuilt from their changed files once they exist.
  bool OnFileChanged() override { return true; }

  CTorGui* GetGui() const override { return m_Gui; }
  // The graphical map the construction gave its camera to.
  CTorGraphicalMap* GetGraphicalMap() const override { return m_GraphicalMap; }
  const CLocalPlayerSetup& GetLocalPlayerSetup() const { return m_LocalPlayerSetup; }
  // "music/" + the name of each ".mp3" file of the "music" folder, in listing order.
  const std::vector<CString>& GetMusicFiles() const { return m_MusicFiles; }
  CFixedWindow* GetRightClickMenu() const { return m_RightClickMenu; }

  int32_t GetMapMode() const override { return m_MapMode; }
  // The map mode the screen and the map model show.
  void SetMapMode(int32_t mode);

  // --- Country screens and side menus ---
  // The country screen of the index opens and every other closes; the open one's index closes it and brings
  // the map back, as does an index without a screen.
  void ShowCountryView(int32_t index);
  bool IsAnyCountryViewOpen() const;
  bool IsCountryViewOpen(int32_t index) const;
  // The index last asked for, also after its screen closed.
  int32_t GetCurrentCountryView() const { return m_CurrentCountryView; }
  // Null outside 0 to 5 and until the HUD makes the screen.
  CCountryView* GetCountryView(int32_t index) const;
  // The screen takes the index's place; the one there is deleted. An index outside 0 to 5 deletes the view.
  void SetCountryView(int32_t index, std::unique_ptr<CCountryView> view);
  bool IsAnySideMenuOpen() const;
  void CloseSideMenus();
  // Each open side menu hidden, shown again and brought to the front.
  void ReopenSideMenus();
  void AddSideMenu(std::unique_ptr<CSideMenu> menu);

  // The objects the screen put on the map for a while; none are put there yet.
  const std::vector<C3dObject*>& GetTemporaryMapObjects() const { return m_TemporaryMapObjects; }
  void ClearTemporaryMapObjects() override;

private:
  // label + the seconds since the previous line + ">", on "Timing" as the controller's own lines.
  void LogTiming(const char* label);
  // The construction's hand-over of the history, the missing areas and a new game's war dates.
  void HandOverHistory();
  // The main-menu background shown over the map.
  void FitMainMenuBackground();
  void ShowMinimap(bool show);
  // The game state and the map, when they name the screen, name no controller.
  void UntieGame();

  CTorGui* m_Gui;
  CTorGraphicalMap* m_GraphicalMap = nullptr;
  CLocalPlayerSetup m_LocalPlayerSetup;
  std::vector<CString> m_MusicFiles;
  int32_t m_MapMode = 0;
  std::array<std::unique_ptr<CCountryView>, COUNTRY_VIEW_COUNT> m_CountryViews;
  int32_t m_CurrentCountryView = 0;
  std::vector<std::unique_ptr<CSideMenu>> m_SideMenus;
  std::vector<C3dObject*> m_TemporaryMapObjects;
  CList<CInputEvent> m_InputEvents;
  // The start-up clock's reading at the previous "Timing" line.
  double m_TimingStamp = 0.0;
  std::unique_ptr<CClock> m_StartUpClock;
  // The HUD's windows, which the game's start makes; null until then and after Stop.
  CFixedWindow* m_MenuBar = nullptr;
  CGuiObject* m_ChatList = nullptr;
  CGuiObject* m_MainMenuBackground = nullptr;
  CGuiObject* m_MinimapBackground = nullptr;
  CGuiObject* m_Minimap = nullptr;
  CGuiObject* m_MinimapOverlay = nullptr;
  CGuiObject* m_InGameMenu = nullptr;
  std::array<CGuiObject*, 2> m_PauseTexts{};
  CFixedWindow* m_RightClickMenu = nullptr;
};
