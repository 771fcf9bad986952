// CFrontEnd: the screen controller that runs while no game is played: the main menu and the other front-end
// screens (its views) over the world map. It builds its windows from "interface/temp_frontend.gui" (again
// when that file is reloaded), switches and updates its views, draws the map and the GUI each frame and
// leaves by handing the application the next controller, or by quitting.
#pragma once

#include "app/reloadregistry.h"
#include "core/list.h"
#include "core/string.h"
#include "gui/inputevent.h"
#include "gui/observers.h"
#include "ingame/toridler.h"
#include "net/sessionconfiguration.h"
#include "scene/scene.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CFrontEndView;
class CSession;
class CGuiObject;
class CGuiListbox;
class CTextBox;

// The game to host or join, handed to the in-game controller at launch.
struct SPendingGame
{
  CString playerName;
  CSessionConfiguration configuration;
  bool host = false;
};

// What the front end asks of the application above it: the map made (once), the game's session, which it can
// replace (the application takes the new one and deletes the old), and the lobby's session.
struct SFrontEndHooks
{
  std::function<void()> initGraphicalMap;
  std::function<CSession*()> gameSession;
  std::function<void(CSession*)> setGameSession;
  std::function<CSession*()> secondSession;
  // The world put back to the scenario's start, the players gone (leaving the setup room).
  std::function<void()> resetWorld;
  // The lobby's session given to the application, which runs it every frame (not owned there); null clears it.
  std::function<void(CSession*)> setSecondSession;
  // The same, the players kept (a network room's "resetgame").
  std::function<void()> resetGame;
};

class CFrontEnd : public CTorIdler, public CReloadDispatcher
{
public:
  // The view slots; 1 is never filled.
  enum EView : int32_t
  {
    VIEW_MAIN_MENU = 0,
    VIEW_SETTINGS = 2,
    VIEW_GAME_SETUP = 3,
    VIEW_MULTIPLAYER = 4,
    VIEW_LOBBY_CLIENT = 5,
    VIEW_TUTORIAL = 6,
    VIEW_CREDITS = 7,
    VIEW_COUNT = 8,
  };
  static constexpr const char* LAYOUT_FILE = "interface/temp_frontend.gui";
  static constexpr const char* MAIN_WINDOW = "country_selection_panel";
  static constexpr const char* MAIN_MENU = "mainmenu_panel";
  static constexpr const char* LOBBY_WINDOW = "lobby";
  static constexpr const char* RIGHT_CLICK_MENU = "rightClickMenu";
  static constexpr const char* MENU_OPTIONS = "options";
  // The map rendering options the front end draws the map with.
  static constexpr uint32_t LAYER_MASK = 0xFF9A;
  static constexpr int32_t MAP_MODE = 2;

  // None of the three is owned. Registers for the layout file's reload; the camera over (2900, 1100) at
  // height 900 without wheel zoom; the game is not running and the message handler is off.
  CFrontEnd(CTorGraphics* graphics, CGui* gui, CTorApplication* application, SFrontEndHooks hooks);
  // Takes the reload registration and the base with it; the views went with Stop.
  ~CFrontEnd() override;

  // The staged entry: artwork, render view, the map, the windows and views, the map's look, the tooltip.
  void Start() override;
  // The render view, the windows and the views go, then the base's.
  void Stop() override;
  // One frame.
  void Update(bool frame) override;
  // The window's key and button events join the frame's events.
  void HandleInput(CInputEvent& event) override { AddInputEvent(event); }
  void AddInputEvent(const CInputEvent& event) { m_InputEvents.Append(event); }

  // Builds (again) every window and view and returns to the main menu.
  bool OnFileChanged() override;

  // The view of the index becomes current; an index without a view keeps the current one (logged). The
  // game setup room lets the player scroll the map.
  void SetView(int32_t index);
  // Prepares the view for a new game.
  void PrepareView(int32_t index);
  int32_t GetCurrentView() const { return m_CurrentView; }
  CFrontEndView* GetView(int32_t index) const;
  // The view takes the slot in place of the one there, which is deleted; a screen built apart plugs in here.
  void SetViewAt(int32_t index, std::unique_ptr<CFrontEndView> view);
  void RequestLaunch() { m_LaunchRequested = true; }
  bool IsLaunchRequested() const { return m_LaunchRequested; }
  void RequestNudgeTool();
  bool IsStartRequested() const { return m_StartRequested; }
  void StartGame() { m_StartRequested = true; }
  void LobbyStartGame() { m_StartRequested = true; }
  void OnLobbyStartGameCommand() override { LobbyStartGame(); }
  // The game session's machine.
  int32_t GetLocalMachineId() const override;
  // The application's reset of the world to the start date, players cleared; nothing without an application.
  void ResetWorld();
  // The same with the players kept unless clear is set.
  void ResetGame(bool clear);
  void SetPendingGame(const SPendingGame& game);
  // The application's game session, and the one that replaces it (null for none); without an application the
  // front end keeps it.
  CSession* GetGameSession() const;
  void SetGameSession(CSession* session);
  // The lobby's connection; null while there is none.
  CSession* GetSecondSession() const;
  void SetSecondSession(CSession* session);
  const SPendingGame& GetPendingGame() const { return m_PendingGame; }
  // The new lobby window replaces the old; Stop destroys it.
  void SetLobbyWindow(CFixedWindow* window);
  // The main window alone, the camera locked over (2950, 1550).
  void RestoreMenuScreen();
  // The main menu's buttons disabled, the music stopped, and the quit message posted (again each frame).
  void Quit();
  bool IsQuitting() const { return m_Quit; }
  // Frames the "SCREENSHOT_TAKEN" notice is still shown.
  int32_t GetNoticeFrames() const { return m_NoticeFrames; }
  CFixedWindow* GetMainWindow() const { return m_MainWindow; }
  CFixedWindow* GetLobbyWindow() const { return m_LobbyWindow; }
  CFixedWindow* GetRightClickMenu() const { return m_RightClickMenu; }

  CGui* GetGui() const override { return m_Gui; }
  CScene* GetScene() override { return &m_Scene; }
  CTorGraphics* GetGraphics() const override { return m_Graphics; }
  // The GUI element's under the mouse, else in the game setup room the province's under it.
  void GetMouseTooltip(SToolTipText& result) override;
  CClock* GetTimer() override { return m_FrameTimer.get(); }
  CRenderView* GetRenderView() const override { return m_RenderView; }
  CMapCamera* GetCamera() override { return m_Camera.get(); }
  CMapCamera* GetMapCamera() override { return m_Camera.get(); }
  CTorApplication* GetApplication() const override { return m_Application; }
  // The game setup room's elements (tag "gamesetup") answer through it; others give the empty record.
  void GetElementTooltip(SToolTipText& result, CGuiObject* element) override;
  // The front end has no player country.
  CCountryTag GetPlayerTag() const override { return m_PlayerTag; }
  bool IsFrontEnd() const override { return true; }
  void CenterOnProvince(CProvince* province) override;
  void RequestQuit() override { Quit(); }
  void SelectBookmark(CBookmark* bookmark) override;
  void ClearBookmark() override;
  void ForwardToSetupView(int32_t value) override;
  void RefreshSetupView() override;

  // The first free "Screenshots/Vak_<n>.png" for n from 1 to 9999; empty when all exist.
  static CString FindScreenshotName();

private:
  void LaunchGame();
  // A requested screenshot of the last presented frame, at most one every ten frames.
  void TakeScreenshot();
  void Render();
  // The "options" list of the menu emptied and filled for the hovered element; hidden below two lines.
  void BuildRightClickMenu();
  // At the mouse, moved left and up where it would leave the back buffer.
  void PlaceRightClickMenu();
  // Every line refreshed; a chosen one hides the menu.
  void UpdateRightClickMenu();
  CGuiListbox* GetMenuOptions() const;
  // The province under the mouse on the map, or under the point given (picture pixels), null for none.
  CProvince* PickProvince(const CPoint<int32_t>* at = nullptr);
  // A left click on a province with an owner goes to the current view: the province where the button went down.
  void ClickMap(const CInputEvent& click);
  void GetMapTooltip(SToolTipText& result);
  // The views, then the lobby window, the tooltip box and the main window.
  void DestroyScreens();
  void Activate(int32_t index);
  void LogTiming(const char* text);

  CFixedWindow* m_RightClickMenu = nullptr;
  CProvince* m_MenuProvince = nullptr;
  CGuiObject* m_HoveredElement = nullptr;
  SPendingGame m_PendingGame;
  CButtonObserverGlue<CFrontEnd> m_ExitObserver;
  CButton* m_ExitButton = nullptr;
  bool m_ScreenshotRequested = false;
  bool m_ScreenshotTaken = false;
  int32_t m_ScreenshotPause = 0;
  CCountryTag m_PlayerTag;
  CTextBox* m_TooltipBox = nullptr;
  CTorGraphics* m_Graphics;
  CTorApplication* m_Application;
  SFrontEndHooks m_Hooks;
  std::unique_ptr<CSession> m_OwnSession;
  CGui* m_Gui;
  CScene m_Scene;
  CRenderView* m_RenderView = nullptr;
  std::unique_ptr<CClock> m_FrameTimer;
  std::unique_ptr<CClock> m_RenderTimer;
  std::unique_ptr<CMapCamera> m_Camera;
  CList<CInputEvent> m_InputEvents;
  CFixedWindow* m_MainWindow = nullptr;
  CFixedWindow* m_LobbyWindow = nullptr;
  std::array<std::unique_ptr<CFrontEndView>, VIEW_COUNT> m_Views;
  int32_t m_CurrentView = VIEW_MAIN_MENU;
  bool m_StartRequested = false;
  bool m_LaunchRequested = false;
  bool m_NudgeRequested = false;
  double m_LastFrameTime = 0.0;
  bool m_DeviceAvailable = true;
  bool m_Quit = false;
  int32_t m_NoticeFrames = 0;
  float m_Stamp = 0.0f;
};
