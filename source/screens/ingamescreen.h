// CInGameScreen: the in-game screen controller the front end launches: the in-game controller with the map and
// the HUD. Its construction hands the history over, ties the game and the graphical map to it and starts the
// AI; its start brings the world to a playable state stage by stage behind the loading screen and builds the
// HUD (gamestart.cpp, hudsetup.cpp); its frames run the game and draw it (ingameframe.cpp, framerendering.cpp);
// Stop takes the HUD down and the destructor frees what the construction made. It opens and closes the country
// screens and the side menus, and selects the map modes.
#pragma once

#include "app/reloadregistry.h"
#include "core/list.h"
#include "core/string.h"
#include "gfx/vectormath.h"
#include "gui/inputevent.h"
#include "gui/observers.h"
#include "gui/torgui.h"
#include "ingame/ingameidler.h"
#include "ingame/localplayersetup.h"
#include "scene/lostdevice.h"
#include "screens/provincetester.h"
#include "script/id.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class C3dObject;
class CButton;
class CFrontLineRenderer;
class CHierarchyLines;
class CHistoricalModel;
class CCheckBox;
class CConstruction;
class CCountryView;
class CEditBox;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CIcon;
class CSideMenu;
class CMultiUnitPanel;
class CCombat;
class CCombatView;
class CPaintTools;
class CProvinceEditing;
class COrdersView;
class CReorgPanel;
class CSingleUnitPanel;
class CTextBox;
class CTopBar;
class CTorMinimap;
class CPainterBar;
class CResourceBar;
class CMessageLog;
class CMissionMapmodeWindow;
class CNuclearMapModeWindow;
class COOBBrowserView;
class CSpyCardUI;
class CTorGraphicalMap;
class CSubUnit;
class CUnit;
class CVictoryConditionsView;
class CBattlePlanWindow;
class ID3DXLine;

class CIngameLobby;
class CAlertManager;
class CInGameChat;
class CMultiplayerHandler;
class CGotoBox;
class CPauseNotice;
class CMessageSettingsPage;
class CIngameSettingsScreen;
class CTutorial;
struct STutorialRequest;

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
  // The map-mode buttons "mapmode_1" to "mapmode_16".
  static constexpr int32_t MAP_MODE_BUTTON_COUNT = 16;
  // The refreshes the start asks of the first frame: colours, fog of war and the terrain's pieces of every
  // province.
  static constexpr uint32_t START_REFRESH = 0x00B;
  // Bits of the map rendering options' layer mask that switch the debug overlays: the profiling report once to
  // the log, the profiling report on screen, the frame's figures on screen.
  static constexpr uint32_t LOG_PROFILING_BIT = 0x400000;
  static constexpr uint32_t SHOW_PROFILING_BIT = 0x800000;
  static constexpr uint32_t SHOW_DEBUG_INFO_BIT = 0x2000000;
  // Frames a notice stays on the screen, and frames of input dropped after the device came back.
  static constexpr int32_t NOTICE_FRAMES = 15;
  static constexpr int32_t HOLD_OFF_FRAMES = 10;
  // Frames of each timing the debug overlay keeps.
  static constexpr int32_t TIMING_HISTORY = 30;

  // Built by the front end once the game state is set up or loaded, before the application makes it current:
  // none of the pointers is owned; the session is the application's game session. Hands a new game the
  // history (a loaded one has it from its save), ties the game state and the graphical map to the screen,
  // gives the map its camera in map mode 0 and starts the AI, with a "Timing" line after each stage.
  CInGameScreen(CTorGraphics* graphics, CTorGui* gui, CTorApplication* application, bool multiplayer,
                const CLocalPlayerSetup& setup, CSession* session);
  // Takes back the reload registrations and the device registration, saves the settings, and unties the game
  // state, the map and the graphical map's camera where they still name the screen.
  ~CInGameScreen() override;

  // The staged start: each stage's text on the loading screen and its "Timing" line, the world brought to a
  // playable state (a loaded game skips what its save carries), then the HUD; the game is left paused.
  void Start() override { StartGame(); }
  void StartGame();
  // One frame: the frame's real time, the dialogs, the map's refreshes, the game clock unless paused, the AI,
  // the camera moved by the frame's key events, the keyboard and the mouse, the tooltip, the frame drawn.
  void Update(bool frame) override;
  // The refreshes the frame owes the map: the current map mode's colouring where its flag or the requests ask
  // for it, then the requested provinces' areas (the whole map for -1 or more than 100 of them).
  void RefreshMap() override;
  // The HUD's windows, the render view and the country screens go, then the base's stop; the game is no
  // longer started.
  void Stop() override;
  // Alt+Enter as the base takes it; every event is kept for the frame.
  void HandleInput(CInputEvent& event) override;
  // Either layout file read again: the menu bar, the chat list, the main-menu background and the minimap's frame
  // are made anew and the bar's buttons bound again; the in-game menu and the game's pause stay as they are.
  bool OnFileChanged() override;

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
  // A map mode chosen: a click unless it is the current one, the mode, its drawing options, its colouring on the
  // map, and its button lit. Mode 16 and any number outside 0 to 23 select mode 0.
  void SelectMapMode(int32_t mode);
  // The map mode left, remembered; and the last one remembered selected again (modes 14, 15, 16, 17 and 21, which
  // take arguments of their own, select mode 0). Nothing with none remembered.
  void PushMapMode() override;
  void PopMapMode() override;
  const std::vector<int32_t>& GetMapModeHistory() const { return m_MapModeHistory; }
  // "mapmode_<button>" of the menu bar shows frame 2, the other map-mode buttons frame 1.
  void HighlightMapModeButton(int32_t button);
  // The map mode a button of the menu bar selects, by its number from 1; -1 for none.
  static int32_t GetMapModeOfButton(int32_t button);
  // The number of the button that lights for the map mode; 0 for none.
  static int32_t GetButtonOfMapMode(int32_t mode);

  // --- The in-game menu ---
  // Opens "menu" on its main page, pausing a running single-player game; with the menu open, closes it.
  void ShowMainMenu();
  // From a page other than the main one, back to the main one; else the menu closes and a game the menu paused
  // runs again.
  void CloseMainMenu();
  void ReturnToMainMenuPanel();
  // The save page: the menu shown with every page hidden, the list "games" made anew from the save folder, the
  // proposed name in "game_name" with the focus, then the page shown (screens/savemenu.cpp).
  void OpenSaveMenu();
  // A save's box picked: the others cleared silently, its label (the save's name) in "game_name".
  void OnSaveEntryClicked(CCheckBox* box);
  // The page's "save": the manual save under the name in "game_name".
  void OnSaveButton();
  // After a manual save the page and the menu close.
  void ToggleMenuAfterSave() override;
  CFixedWindow* GetSaveMenu() const;
  // The menu's message settings page (screens/messagesettings/), made with the HUD.
  CMessageSettingsPage* GetMessageSettingsPage() const { return m_MessageSettingsPage.get(); }
  // The menu's settings screen (screens/settings/), made with the HUD and hidden; the options button shows it.
  CIngameSettingsScreen* GetSettingsScreen() const { return m_SettingsScreen.get(); }
  // The settings screen hidden and the menu's main page shown.
  void BackToGameMenu();
  CGuiListbox* GetSaveList() const;
  CEditBox* GetSaveNameBox() const;
  bool IsMainMenuOpen() const;
  // Leaving the game, carried out after the frame that asked: resign goes back to the front end with the world
  // at the start date, quit ends the program with status 0.
  void RequestLeaveGame() override { m_LeaveRequested = true; }
  // The game-end screen after the frame, as for a lost country.
  void EndGame() override { m_EndGameRequested = true; }
  // --- The in-game lobby of a network game: made by the start, closed by "startgame", gone with Stop ---
  CIngameLobby* GetIngameLobby() const { return m_IngameLobby.get(); }
  // "startgame" ran on this machine: the lobby finishes and its window goes.
  void StartMultiplayerHandler() override;
  // Once the lobby finished; always without a lobby (a game of this machine alone).
  bool IsLobbyPermitting() const override;
  // The AI runs unless the lobby holds the game back.
  bool IsLocalControlAllowed() const override;
  void RequestQuit() override { m_QuitRequested = true; }
  // What leaving needs from the folders above the screen: the world put back to its start, and the front end
  // that becomes the next controller. Without them resign only stops the music. The last gives the application a new
  // game session (it deletes the one it replaces): without it the in-game lobby keeps to the game's session.
  struct SLeaveHooks
  {
    std::function<void()> resetWorld;
    std::function<CIdler*()> createFrontEnd;
    std::function<void(CSession*)> setGameSession;
  };
  void SetLeaveHooks(SLeaveHooks hooks) { m_LeaveHooks = std::move(hooks); }

  // --- The HUD, which the start makes and Stop kills; null before, after, and where the layouts lack them ---
  CTopBar* GetTopBar() const override { return m_TopBar.get(); }
  // The open statistics ledger builds its page anew.
  void RefreshLedger() override;
  // Made hidden when the game starts; nothing shows it yet.
  CPainterBar* GetPainterBar() const override { return m_PainterBar.get(); }
  // Made hidden when the game starts; the console's "paintres" shows and hides it.
  CResourceBar* GetResourceBar() const override { return m_ResourceBar.get(); }
  // The row of alert icons over the map, made with the HUD and updated every frame (screens/alerts/).
  CAlertManager* GetAlertManager() const { return m_AlertManager.get(); }
  // An alert icon clicked: the side menus and the order window close, then the kind's screen or object is shown.
  void OnAlertClicked(int32_t kind) override;
  // Made hidden with the HUD; the section sign or the grave accent typed shows and hides it.
  CConsole* GetConsole() const override { return m_Console.get(); }
  // The province paint tools the console switches on (screens/editing/painttools.h); made with the HUD.
  CPaintTools* GetPaintTools() const { return m_PaintTools.get(); }
  // Made the first time the allied-mission mode is chosen; null before.
  CMissionMapmodeWindow* GetMissionWindow() const { return m_MissionWindow.get(); }
  // Made the first time the nuclear map mode is chosen; null before.
  CNuclearMapModeWindow* GetNuclearWindow() const { return m_NuclearWindow.get(); }
  // Made the first time the menu bar's spy button is pressed; null before.
  CSpyCardUI* GetSpyCardWindow() const { return m_SpyCardWindow.get(); }
  // The menu bar's spy button: the spy card window hidden when shown, else shown with no target.
  void ToggleSpyCardWindow();
  // The panel of the only selected unit, which every frame hands the selection.
  CSingleUnitPanel* GetSingleUnitPanel() const { return m_SingleUnitPanel.get(); }
  // The order-of-battle browser, made with the HUD; it opens beside the single-unit panel and moves it aside.
  COOBBrowser* GetOOBBrowser() const override;
  COOBBrowserView* GetOOBBrowserView() const { return m_OOBBrowser.get(); }
  void ToggleOOBBrowser();
  // The one order window (screens/orderwindows.cpp): the land window for kind 2; the naval and air windows are
  // not built, and a request for them opens nothing.
  void OpenOrdersView(CUnit* unit, CProvince* province, int32_t kind) override;
  void CloseOrdersView() override;
  COrdersView* GetOrdersView() const override { return m_OrdersView.get(); }
  // The one combat view (screens/combatwindow.cpp), refreshed every frame and closed when its battle is over.
  void ShowCombatView(CCombat* combat) override;
  CCombatView* GetCombatView() const override { return m_CombatView.get(); }
  void CloseCombatView(const CCombat* combat) override;
  void AddCombatLogLine(const CCombat* combat, const CString& line) override;
  // The province view (screens/provinceview/), made with the HUD and hidden; shown while the selection holds
  // provinces alone, for its first province, and updated every frame while shown.
  CProvinceView* GetProvinceView() const override { return m_ProvinceView.get(); }
  // The victory conditions view, made hidden with the HUD; "menubar_goals_button" toggles it.
  CVictoryConditionsView* GetVictoryConditionsView() const { return m_VictoryView.get(); }
  void ToggleVictoryConditionsView();
  // The battle plan window (screens/battleplan/), made hidden with the HUD; "menubar_mission" toggles it and
  // "menubar_plans_toggle" whether the plans show on the map while it is closed.
  CBattlePlanWindow* GetBattlePlanWindow() const { return m_BattlePlanWindow.get(); }
  bool IsBattlePlanWindowOpen() const;
  void ToggleBattlePlanWindow();
  void ToggleShowPlans();
  // The game finished: the player is asked whether to end it or go on, and the game pauses meanwhile.
  void ConfirmResign() override;
  void ShowProvinceView(CProvince* province) override;
  void ShowProvinceViewByIndex(int32_t index) override;
  void HideProvinceView() override;
  void ShowSelectedProvinceView() override;
  // The views of two or more selected units.
  CMultiUnitPanel* GetMultiUnitPanel() const { return m_MultiUnitPanel.get(); }
  CReorgPanel* GetReorgPanel() const { return m_ReorgPanel.get(); }
  // With exactly two objects selected the reorganisation panel opens for them, the first on the left; any other
  // count leaves it as it was.
  void RefreshReorgPanel();
  // The panel is refreshed at the end of this frame, after the frame's selection changes.
  void ShowReorganisation() override { m_ReorgRequested = true; }
  // The panel closes, disbanding a unit left without sub-units.
  void ApplyReorganisation() override;
  CFixedWindow* GetMenuBar() const { return m_MenuBar; }
  CFixedWindow* GetInGameMenu() const { return m_InGameMenu; }
  // The list of the chat lines shown over the map, which old lines leave.
  CGuiListbox* GetChatList() const { return m_ChatList; }
  // The chat of the game's buffer (screens/chat/), made with the HUD; "chat_window"'s group buttons set its targets.
  CInGameChat* GetChat() const { return m_Chat.get(); }
  // Tab in a network game: the chat window opens with an entry for each player, the message log hidden; closing
  // it brings the log back when it was open.
  void OpenChat();
  void CloseChat();
  // The notice of a network game's pause (screens/chat/), made with the HUD.
  CPauseNotice* GetPauseNotice() const { return m_PauseNotice.get(); }
  // The pause begun remembered, with its player, for the notice.
  void TogglePause(bool value, const CString& playerName) override;
  // The province search box (screens/gotobox/), made hidden with the HUD; "button_goto" opens it.
  CGotoBox* GetGotoBox() const { return m_GotoBox.get(); }
  // The handler of the session's lost players and lost host (screens/multiplayer/), made when the in-game lobby
  // starts a network game; null before and in a game of this machine alone.
  CMultiplayerHandler* GetMultiplayerHandler() const { return m_MultiplayerHandler.get(); }
  // The kept message's lines go into the menu bar's log (screens/messagelog).
  void AddMessageLogEntry(std::unique_ptr<CMessage> message) override;
  CMessageLog* GetMessageLogView() const { return m_MessageLogView.get(); }
  // "OPENbutton" and the log's "closebutton".
  void ToggleMessageLog();
  CTextBox* GetPauseText(int32_t index) const { return m_PauseTexts[static_cast<size_t>(index)]; }
  CGuiObject* GetMainMenuBackground() const { return m_MainMenuBackground; }
  CGuiObject* GetMinimapBackground() const { return m_MinimapBackground; }
  CGuiObject* GetMinimapOverlay() const { return m_MinimapOverlay; }
  CTorMinimap* GetMinimap() const { return m_Minimap; }
  CFixedWindow* GetDiplomaticIcons() const { return m_DiplomaticIcons; }
  // The line object the frame draws selection boxes with; null before the start and without a device.
  ID3DXLine* GetLineObject() const { return m_Line; }
  // The start's clock, from its supply stage on.
  CClock* GetStartTimer() const { return m_StartTimer.get(); }

  // --- The frame ---
  // The real seconds between the last two frames; 0 on the first and while input is held off.
  float GetFrameDelta() const { return m_FrameDelta; }
  // Cleared by the first frame of a lost device, set again when the device comes back.
  bool IsRenderingActive() const { return m_RenderingActive; }
  // The countries the local player's country is at war with, counted every frame.
  int32_t GetWarCount() const { return m_WarCount; }
  // The frames of input the device's return still holds off; one count for the program.
  static int32_t GetInputHoldOff() { return s_InputHoldOff; }
  // Set by the screenshot and map look code for the frame that took them.
  void SetScreenshotDone() { m_ScreenshotDone = true; }
  void SetMapLookDone() { m_MapLookDone = true; }
  // The overlays' last texts: the frame's figures ("DEBUG INFO") and the profiling report; empty while off.
  const CString& GetDebugText() const { return m_DebugText; }
  const CString& GetProfilingText() const { return m_ProfilingText; }
  // The four timings of the last frames in microseconds, the latest first: other time, the map's update, the 3D
  // and the 2D drawing. Kept for the program while the figures are shown.
  static const std::array<std::array<int32_t, TIMING_HISTORY>, 4>& GetTimingHistories();
  // The rendered frames the screenshot notice is still shown.
  static int32_t GetScreenshotNoticeFrames();
  // The frame timings, notices and the input hold-off of the program, as at its start (tests that start anew).
  static void ResetFrameStatics();
  // The music's current song, which the start sets to -1; one for the program. -2 once the frames stopped the
  // music, 0 after a song of the song list, else the index of the music folder's file playing.
  static int32_t GetCurrentSong() { return s_CurrentSong; }
  // The frame's music: stopped once at the start; while the volume is up and the device there, the next song
  // once the one playing has ended, from the song list for the player's country, else from the music folder.
  void UpdateMusic();
  // Picks the song list's next song for the player's country and plays it; the empty text when none.
  CString PlaySongForPlayer() override;

  // A new game's production item after the item recomputed its duration: a loaded duration of 0 or more is the
  // time still to go, a negative one the share built in percent.
  static void AdaptConstructionProgress(CConstruction& item);

  // --- The scripted tutorial ---
  // At most one runs: any running one goes; with start, a new one opens the chapter (its number; below 1 the
  // first).
  void StartTutorial(int32_t start, int32_t chapter) override;
  bool IsTutorialRunning() const override { return m_Tutorial != nullptr; }
  CTutorial* GetTutorial() const { return m_Tutorial.get(); }
  // The last tutorial ran to its end.
  bool HasTutorialFinished() const { return m_TutorialFinished; }
  // Once a frame: the tutorial's page, and its end.
  void UpdateTutorial();
  void ApplyTutorialAction(int32_t kind, int32_t subject, int32_t value) override;
  // The tutorial's questions about the screen, and its requests to it.
  bool QueryTutorialCondition(const STutorialRequest& request);
  void RunTutorialAction(const STutorialRequest& request);

  // --- Country screens and side menus ---
  // The country screen of the index opens and every other closes; the open one's index closes it and brings
  // the map back, as does an index without a screen.
  void ShowCountryView(int32_t index) override;
  // The mission map mode's window closes too.
  bool ShowMessageSubject(CMessage* message) override;
  // The six country screens made anew (the staged start's last stage): production's own, the others' windows
  // alone until their screens are built.
  void RebuildCountryScreens();
  // Once a frame: the current screen, when shown, refreshed whole when that was asked for, then updated.
  void UpdateCountryView();
  // Once a frame: the province view follows the selection.
  void UpdateProvinceView();
  // While shown, the victory view's daily refresh; the goals button's frame follows whether it is shown.
  void UpdateVictoryConditionsView();
  // The window made with the HUD, its toggle's frame set from the manager.
  void BuildBattlePlanWindow();
  // Each frame, after the GUI took its events: the drawing on the map and the menu bar's two frames.
  void UpdateBattlePlanWindow();
  // The current screen closes and opens again at the next frame.
  void RequestCountryViewRefresh();
  void RefreshCurrentCountryView(bool) override { RequestCountryViewRefresh(); }
  // The shown country screen answers first, then the dialogs.
  void GetElementTooltip(SToolTipText& result, CGuiObject* element) override;
  // Off every GUI element, the tooltip of the province under the pointer in the current map mode, once the
  // pointer rests (screens/maptooltip.cpp).
  void GetMouseTooltip(SToolTipText& result) override;
  // The tooltip without the debug lines that the switch puts in front.
  void FillMouseTooltip(SToolTipText& result);
  // The mouse tooltip's debug lines (the console's "debug tooltip"): one switch for the program's run, never saved.
  static bool IsTooltipDebugOn() { return s_TooltipDebug; }
  static void SetTooltipDebug(bool on) { s_TooltipDebug = on; }
  bool IsAnyCountryViewOpen() const;
  bool IsCountryViewOpen(int32_t index) const;
  // The index last asked for, also after its screen closed.
  int32_t GetCurrentCountryView() const { return m_CurrentCountryView; }
  // Null outside 0 to 5 and until the HUD makes the screen.
  CCountryView* GetCountryView(int32_t index) const;
  // The screen takes the index's place; the one there is deleted. An index outside 0 to 5 deletes the view.
  void SetCountryView(int32_t index, std::unique_ptr<CCountryView> view);
  // The diplomacy and politics screens list the decisions read anew.
  void OnDecisionsReloaded() override;
  bool IsAnySideMenuOpen() const;
  void CloseSideMenus();
  // Each open side menu hidden, shown again and brought to the front.
  void ReopenSideMenus();
  void AddSideMenu(std::unique_ptr<CSideMenu> menu);
  // Null outside the menus: 0 provinces, 1 army, 2 air, 3 naval, 4 battles, 5 deployment.
  CSideMenu* GetSideMenu(int32_t index) const;
  // The open side menus close, with the menus' background and the multi-unit panel; when the index's was among
  // them that is all. Otherwise the selection is cleared and the index's menu opens in front. An index without a
  // menu opens none.
  void ToggleSideMenu(int32_t index);

  // --- The map's input (screens/mapinput.cpp) ---
  // Once a frame: what lies under the mouse, then the frame's events in their order: the pause, selection by
  // click and drag box, orders by right click, the keys, the wheel and Escape.
  void HandleMapInput();
  // The left button went down on the map and the mouse has gone 2 map units or more from there.
  bool IsDragging() const;
  // The same for the mouse at the screen point.
  bool IsDraggingTo(const CPoint<float>& screen) const;
  // The box from the press to the mouse, in white, over the map.
  void DrawDragBox();
  // Once a frame after the map's input: the cursor that a drag, the target picking, or the selection and the
  // province under the mouse call for.
  void UpdateCursor();
  void CenterOnProvinceIndex(int32_t index) override;
  // The province under the mouse at the frame's input (null off the map).
  CProvince* GetHoveredProvince() const { return m_HoveredProvince; }
  // The group last recalled by its digit; -1 after a selection made on the map.
  int32_t GetLastControlGroup() const { return m_LastControlGroup; }
  // An F11 of the frame asks for a screenshot, which the frame takes after its drawing (the front end's form).
  bool IsScreenshotRequested() const { return m_ScreenshotRequested; }
  // An F12 of the frame asks for the map look, which the frame writes after the screenshot.
  bool IsMapLookRequested() const { return m_MapLookRequested; }
  // Ctrl+P: the province painter on, or off with the painted provinces named in a dialog.
  void ToggleProvincePainter();

  // --- Control groups: ten lists of units by id, this machine's own and never saved ---
  static constexpr int32_t CONTROL_GROUP_COUNT = 10;
  // With Ctrl the group becomes the selected units (nothing without a selection); without, the group's units that
  // still exist are selected, and with the group already recalled the map centres on its first unit.
  void UseControlGroup(int32_t group, bool control);
  // The first group that holds the unit; -1 for none.
  int32_t GetControlGroupOf(const CUnit* unit) const override;

  // --- Target picking: a click on a province that every tester accepts deploys each tester's unit there ---
  const std::vector<std::unique_ptr<CProvinceTester>>* GetTargetTesters() const override { return &m_TargetTesters; }
  // The testers replace those held, in their order.
  void SetTargetTesters(std::vector<std::unique_ptr<CProvinceTester>> testers);
  void ClearTargetTesters();
  // Map mode 15 with its rendering options and no colouring.
  void EnterTargetPickingMapMode() override;
  // With testers: the mode before remembered, the testers held instead of those before, map mode 14. With none: the
  // mode before back and the testers dropped, so that no later click deploys for a mode that has ended.
  void ShowHighlightMapMode(std::vector<std::unique_ptr<CProvinceTester>> testers);

  // --- Theatre editing in map mode 17: a box dragged over the player's provinces paints them into the theatre ---
  // With a unit: its theatre is edited in map mode 17, the mode before remembered. With null: that mode back, and
  // the provinces painted, when there are any, posted to the unit's theatre.
  void ShowTheatreMapMode(CUnit* unit);
  // Null when none is edited or the unit has gone.
  CUnit* GetTheatreEditingUnit() const;
  // The provinces the drag box painted since the last release, in their order.
  const std::vector<int32_t>& GetTheatrePaintList() const { return m_TheatrePaintList; }
  // Set by Ctrl+R, which started the editing.
  bool IsTheatreEditingStarted() const { return m_TheatreEditingStarted; }
  // The map refresh's first step: the editing Ctrl+R started ends once Alt is let go, any editing once the selection
  // holds no theatre; in another mode (a map-mode button left 17) the editing is forgotten.
  void RefreshTheatreEditing();

  // --- The right-click menus (screens/mapinputmenus.cpp), on the province right-clicked ---
  // The province's own menu, which holds nothing but its blank line and so stays hidden.
  void BuildProvinceRightClickMenu();
  // One line for each count of whole anti-aircraft sites, then radar stations, the province has, to take them back
  // into the deployment pool; hidden without any. Placed at the point either way.
  void BuildRedeployMenu(CPoint<int32_t> at);
  // One whole level of the province's building taken back into the player's deployment pool, by a command that
  // every machine runs; below one level nothing happens.
  void MoveBuildingToDeployment(CProvince* province, const CString& buildingKey);
  // The province the menu was last built for; 0 for none.
  int32_t GetRightClickedProvince() const { return m_RightClickedProvince; }

  // The unit's arrow along the provinces, its own first (graphics/unitarrowmaker.h); the caller owns it. Null
  // without a map, without the type or for fewer than two provinces.
  CUnitArrow* CreateUnitArrow(CUnit* unit, const std::vector<int32_t>& path, const CString& type) override;
  // The arrow through the provinces' centres and a quarter segment on, handed to the owner list; nothing without a
  // map, without the type or for fewer than two provinces.
  void CreatePathArrow(const std::vector<int32_t>& provinces, const CString& type,
                       std::vector<std::unique_ptr<CUnitArrow>>& owner) override;

  // The front lines of the player's selected units under an agent; drawn over the map each frame.
  CFrontLineRenderer* GetFrontLineRenderer() const override { return m_FrontLines.get(); }
  // Clears the plans' display (objective icons, automation arrows); then, for a unit of the player's under an
  // agent, shows every agent-commanded unit's front, objective icons (state 1 for the units not passed) and, for an
  // army of the player's, two automation arrows along its plan's axis. The objectives' floating labels are not
  // drawn (the map has no floating text objects yet).
  void DrawPlanArrows(CUnit* unit) override;
  const std::vector<std::unique_ptr<CUnitArrow>>& GetAutomationArrows() const { return m_AutomationArrows; }
  // The first selected unit's chain of command, drawn over the map while the hierarchy display is on.
  CHierarchyLines* GetHierarchyLines() const { return m_HierarchyLines.get(); }

  // The objects the screen put on the map for a while: the convoy arrows of the logistics and naval map modes.
  const std::vector<C3dObject*>& GetTemporaryMapObjects() const { return m_TemporaryMapObjects; }
  void ClearTemporaryMapObjects() override;
  // One arrow piece per convoy of the player's country along its sea path (more where it crosses the map's seam),
  // by how well its deliveries cover its destination, in place of the temporary objects; a convoy without a path
  // gets none and the convoys after it still do.
  void CreateConvoyArrows();
  // The convoy arrows made again at the next frame of a map mode that shows them.
  void RequestConvoyArrows() { m_ConvoyArrowsPending = true; }

  // After the game's day: the current map mode's objects refreshed, the debug counts shown, the autosave checked.
  void OnDayPassed() override;
  // After the game's month: the debug counts logged.
  void OnMonthPassed() override;

  // The HUD's own elements by name (message categories, speed buttons, traits, the menu bar's buttons, map modes,
  // zoom and the unit counters' parts); the dialogs' tooltip for "message_dialog" and the country screen's for the
  // rest. The texts are trimmed.
  SToolTipText GetHudElementTooltip(CGuiObject* element);
  // The statistics ledger's while it is open, else the shown country screen's; empty for none.
  SToolTipText GetCountryViewTooltip(CGuiObject* element);
  // A message popup's own elements: the election result's chart slice under the mouse and its ministers' rows.
  void GetMessageTooltip(SToolTipText& result, CGuiObject* object, CMessage* message,
                         CFixedWindow* window) const override;

  // The picture file of a sub-unit's model: the prefix's, the country's culture's, then the type's own; the
  // prefix's model 0 without a model; else the ship or the general empty picture.
  static CString GetModelPhotoPath(const CString& prefix, int32_t country, const CSubUnit& subUnit,
                                   const CHistoricalModel* model);
  void ShowModelPhoto(CIcon* element, const CString& prefix, int32_t country, CSubUnit* subUnit,
                      CHistoricalModel* model) override;
  // The country's best model of the sub-unit's type.
  void ShowSubUnitPhoto(CIcon* element, const CString& prefix, int32_t country, CSubUnit* subUnit) override;

private:
  // label + the seconds since the previous line + ">", on "Timing" as the controller's own lines.
  void LogTiming(const char* label);
  // The localised text of the key, with the words after it, on the loading screen.
  void ShowStage(const char* key, const CString& suffix = CString(), bool advance = false);
  // The start's stages, in their order.
  void StartAdaptingHistory(bool loaded);
  void StartAdaptingProvinces();
  void StartSettingCaches();
  void StartSettingSupply();
  void StartWarmingUp();
  void StartCommonPart();
  void StartSettingTheatres();
  // The HUD and the last settings of the start.
  void BuildHud(bool loaded);
  // The menu bar's own buttons with those of its log and chat; then those of the in-game menu's pages.
  void AttachButtons();
  void AttachWindowButtons();
  void DetachButtons();
  // The bindings of the menu bar's buttons taken back, before the bar goes.
  void DetachMenuBarButtons();
  // Each pause's one "Timing" line: the real seconds the game ran since it last left a pause.
  void LogPauseTiming(double now);
  // The menu bar's background shows the player's faction, changed when the faction's icon number changes; the
  // window toggles are shown again over it.
  void UpdateFactionBackground();
  // The frame's drawing with its timings, the overlays and the notices.
  void DrawDebugInfo();
  void BuildDebugText();
  void BuildProfilingText();
  // The mouse in the picture's pixels: where the event says it went down or up, else where it is now.
  CPoint<float> MapMousePosition(const CInputEvent* event) const;
  Vector3 MapPointAt(const CPoint<float>& screen) const;
  // The map point on the drag start's side of the map's seam.
  Vector3 DragPointAt(const CPoint<float>& screen) const;
  // The side menus closed and the selection emptied, before a new selection.
  void ClearMapSelection();
  // The player's units standing within 2 map units of the box join the selection.
  void SelectInBox(const Vector3& corner1, const Vector3& corner2);
  // A left click's deployment to the province, when target testers wait and every one accepts it; whether it was.
  bool DeployToTargetProvince();
  // Ctrl+R outside map mode 17: the selected theatre of the player's is edited.
  void StartTheatreEditing();
  // A release of the box in map mode 17: the painted provinces posted to the selected unit's theatre.
  void PostTheatrePainting();
  // The box's colour: white, or in map mode 17 the selected unit's theatre's, brightened.
  uint32_t DragBoxColor() const;
  // While the box is dragged in map mode 17, the player's provinces within it join the paint list in its colour,
  // those it left go back to their theatre's colour.
  // A key or click the editing modes take: its command posted; false when they take none.
  bool HandleEditingKey(const CInputEvent& event, bool ctrl);
  bool HandleEditingClick(bool shift, bool pick);
  void PaintTheatre(const Vector3& now, uint32_t colour);
  // The screenshot of the frame drawn, when asked for, at most one in 10 frames.
  void TakeScreenshot();
  // The keys the screen takes before the GUI: F11 and F12 as keys (the screenshot, the map look), Ctrl+P, Tab.
  void ProcessControllerKeys();
  // The political map of the world written as the next free map look, when asked for, at most one in 10 frames.
  void SaveMapLook();
  void OnMapModeButton(CButton* button);
  // "menubar_nuke": the nuclear map mode, or back to the terrain when it is shown (its targeting window is not built).
  void OnNuclearMapModeButton();
  // The zoom buttons; the handlers of the other buttons come with their screens, until then one line names the button.
  void OnZoomIn();
  void OnZoomOut();
  // "button_goto": the province search box shown.
  void OnGotoButton();
  void OnUnbuiltButton(CButton* button);
  // The binding of such a button.
  std::unique_ptr<CButtonObserverGlue<CInGameScreen>> MakeUnbuiltButtonGlue();
  // The menu page's buttons.
  void OnMenuClose() { CloseMainMenu(); }
  void OnMenuSave() { OpenSaveMenu(); }
  void OnSaveCancel() { ShowMainMenu(); }
  void OnMenuMessages();
  void OnMenuOptions();
  void OnChatAllies();
  void OnChatEnemies();
  void OnChatAll();
  void OnChatNone();
  // The menu's resign and quit, each asked again of the player.
  void OnMenuResign();
  void OnMenuQuit();
  // The frame's end: a leave or quit request carried out, once.
  void CheckLeaveGame();
  // A network game's session disconnected, its last commands run and a local session made the game's instead.
  void ResetNetworkSession();
  // The song list's pick for the player's country played, a name that names a file; the current song becomes 0.
  CString PickAndPlaySong();
  // The construction's hand-over of the history, the missing areas and a new game's war dates.
  void HandOverHistory();
  // The main-menu background shown over the map.
  void FitMainMenuBackground();
  void ShowMinimap(bool show);
  // The game state and the map, when they name the screen, name no controller.
  void UntieGame();

  CTorGui* m_Gui;
  CTorGraphicalMap* m_GraphicalMap = nullptr;
  // The units selected at the last frame, by id, for the sounds of those that join.
  std::vector<uint32_t> m_SoundedSelection;
  CLocalPlayerSetup m_LocalPlayerSetup;
  std::unique_ptr<CIngameLobby> m_IngameLobby;
  std::vector<CString> m_MusicFiles;
  int32_t m_MapMode = 0;
  // The map-mode history, its top last.
  std::vector<int32_t> m_MapModeHistory;
  std::array<std::unique_ptr<CCountryView>, COUNTRY_VIEW_COUNT> m_CountryViews;
  int32_t m_CurrentCountryView = 0;
  bool m_CountryViewRefreshPending = false;
  std::vector<std::unique_ptr<CSideMenu>> m_SideMenus;
  std::vector<C3dObject*> m_TemporaryMapObjects;
  bool m_ConvoyArrowsPending = false;
  // The number of the player's convoys when their arrows were made; -1 while none are shown.
  int32_t m_ConvoyArrowsMadeFor = -1;
  std::unique_ptr<CFrontLineRenderer> m_FrontLines;
  std::unique_ptr<CHierarchyLines> m_HierarchyLines;
  std::vector<std::unique_ptr<CUnitArrow>> m_AutomationArrows;
  CList<CInputEvent> m_InputEvents;
  // The map input's state: the press on the map and where it was, what the mouse is over.
  bool m_LeftButtonDown = false;
  bool m_PressPending = false;
  bool m_DragStartOnMap = false;
  Vector3 m_DragStart;
  CProvince* m_HoveredProvince = nullptr;
  int32_t m_RightClickedProvince = 0;
  int32_t m_LastControlGroup = -1;
  std::array<std::vector<CID>, CONTROL_GROUP_COUNT> m_ControlGroups;
  std::vector<std::unique_ptr<CProvinceTester>> m_TargetTesters;
  // The editing modes of a start scenario, made at the first map input (a developer's switch turns them on).
  std::unique_ptr<CProvinceEditing> m_Editing;
  std::unique_ptr<CPaintTools> m_PaintTools;
  // The theatre editing: its unit (by id, as it may die), the provinces painted, Ctrl+R's flag and the map point the
  // painting last looked from.
  CID m_TheatreEditingUnit;
  std::vector<int32_t> m_TheatrePaintList;
  bool m_TheatreEditingStarted = false;
  Vector3 m_LastPaintPoint;
  bool m_ScreenshotRequested = false;
  int32_t m_ScreenshotPause = 0;
  bool m_MapLookRequested = false;
  int32_t m_MapLookPause = 0;
  // The start-up clock's reading at the previous "Timing" line.
  double m_TimingStamp = 0.0;
  std::unique_ptr<CClock> m_StartUpClock;
  std::unique_ptr<CClock> m_StartTimer;
  ID3DXLine* m_Line = nullptr;
  // The HUD's windows, which the game's start makes; null until then and after Stop.
  CFixedWindow* m_MenuBar = nullptr;
  // The faction icon number the menu bar's background was last given for; none before the first frame.
  int32_t m_ShownFactionIcon = -1;
  bool m_FactionShown = false;
  CGuiListbox* m_ChatList = nullptr;
  CGuiObject* m_MainMenuBackground = nullptr;
  CGuiObject* m_MinimapBackground = nullptr;
  CTorMinimap* m_Minimap = nullptr;
  CGuiObject* m_MinimapOverlay = nullptr;
  CFixedWindow* m_InGameMenu = nullptr;
  std::unique_ptr<CTopBar> m_TopBar;
  std::unique_ptr<CPainterBar> m_PainterBar;
  std::unique_ptr<CResourceBar> m_ResourceBar;
  std::unique_ptr<CAlertManager> m_AlertManager;
  std::unique_ptr<CMessageSettingsPage> m_MessageSettingsPage;
  std::unique_ptr<CIngameSettingsScreen> m_SettingsScreen;
  std::unique_ptr<CTutorial> m_Tutorial;
  bool m_TutorialFinished = false;
  std::unique_ptr<CInGameChat> m_Chat;
  std::unique_ptr<CPauseNotice> m_PauseNotice;
  std::unique_ptr<CMultiplayerHandler> m_MultiplayerHandler;
  std::unique_ptr<CGotoBox> m_GotoBox;
  std::unique_ptr<CConsole> m_Console;
  std::unique_ptr<CMissionMapmodeWindow> m_MissionWindow;
  std::unique_ptr<CMessageLog> m_MessageLogView;
  std::unique_ptr<CNuclearMapModeWindow> m_NuclearWindow;
  std::unique_ptr<CSpyCardUI> m_SpyCardWindow;
  std::unique_ptr<CSingleUnitPanel> m_SingleUnitPanel;
  std::unique_ptr<COOBBrowserView> m_OOBBrowser;
  std::unique_ptr<COrdersView> m_OrdersView;
  std::unique_ptr<CCombatView> m_CombatView;
  std::unique_ptr<CProvinceView> m_ProvinceView;
  std::unique_ptr<CVictoryConditionsView> m_VictoryView;
  std::unique_ptr<CBattlePlanWindow> m_BattlePlanWindow;
  // The selection the province view was last shown for: its first province's id and its size.
  int32_t m_ShownProvinceId = 0;
  int32_t m_ShownProvinceCount = 0;
  std::unique_ptr<CMultiUnitPanel> m_MultiUnitPanel;
  std::unique_ptr<CReorgPanel> m_ReorgPanel;
  bool m_ReorgRequested = false;
  // Whether the game was paused already when the in-game menu opened.
  bool m_PausedBeforeMenu = false;
  bool m_LeaveRequested = false;
  bool m_EndGameRequested = false;
  SLeaveHooks m_LeaveHooks;
  bool m_QuitRequested = false;
  std::array<CTextBox*, 2> m_PauseTexts{};
  CFixedWindow* m_DiplomaticIcons = nullptr;
  CFixedWindow* m_RightClickMenu = nullptr;
  // The menu bar's buttons with their bindings, attached by the start and detached by Stop.
  struct SBinding
  {
    CButton* button = nullptr;
    std::unique_ptr<CButtonObserverGlue<CInGameScreen>> glue;
    // A button of the menu bar, which a reload rebuilds.
    bool onMenuBar = false;
  };
  std::vector<SBinding> m_Bindings;
  std::array<CButton*, MAP_MODE_BUTTON_COUNT> m_MapModeButtons{};
  // The frame's state: the timer's reading at the previous frame (-1 before the first), the frame's real
  // seconds, the timer's reading the game clock was last fed at.
  double m_LastFrameTime = -1.0;
  float m_FrameDelta = 0.0f;
  double m_LastClockTime = 0.0;
  bool m_RenderingActive = true;
  bool m_SavedCameraHold = false;
  int32_t m_WarCount = 0;
  bool m_ScreenshotDone = false;
  bool m_MapLookDone = false;
  // The save list's boxes tell the screen which one was picked.
  CCheckBoxObserverGlue<CInGameScreen> m_SaveEntryObserver{this, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                           &CInGameScreen::OnSaveEntryClicked};
  CString m_DebugText;
  CString m_ProfilingText;
  static inline int32_t s_InputHoldOff = 0;
  static inline bool s_MultiplayerAIStarted = false;
  static inline bool s_TooltipDebug = false;
  static inline int32_t s_CurrentSong = -1;
  // The controller timer's reading when the game last ran after a pause (0: not yet), and whether the pause now on
  // has written its "Timing" line; one for the program.
  static inline double s_PauseTimingStart = 0.0;
  static inline bool s_PauseLogged = false;
};
