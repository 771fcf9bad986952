// CTorIdler: the base of the game's screen controllers: the application's devices, the session of the
// running game, the per-frame updateables, the pause, and the hooks the game state calls after every game
// hour, day, month and year.
#pragma once

#include "app/idler.h"
#include "core/string.h"
#include "ingame/tordialog.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CBookmark;
class CClock;
class CCombat;
class CCombatView;
class CCountry;
class CConsole;
class CDiplomaticAction;
class CEvent;
class CFixedWindow;
class CFrontLineRenderer;
class CGui;
class CGuiObject;
class CHistoricalModel;
class CIcon;
class CMapCamera;
class CMessage;
class COOBBrowser;
class CPainterBar;
class CProvince;
class CProvinceTester;
class CProvinceView;
class CRenderView;
class CResourceBar;
class CScene;
class CSelectable;
class CSession;
class CSubUnit;
class CTextBox;
class CTopBar;
class CTorApplication;
class CTorGraphicalMap;
class CTorGraphics;
class CUnit;

class CTorIdler : public CIdler
{
public:
  // A refresh the screen owes: what to refresh (bits) and the province or country it concerns (0 for none,
  // -1 for all).
  struct SUpdateRequest
  {
    uint32_t kinds;
    int32_t provinceId;
  };

  CTorIdler() = default;
  CTorIdler(const CTorIdler&) = delete;
  CTorIdler& operator=(const CTorIdler&) = delete;
  // Updateables that Stop did not delete go here.
  ~CTorIdler() override;

  // Keeps the devices.
  void Init(CMouse* mouse, CKeyboard* keyboard) override;
  // The "ToolTip" text box of the GUI, when it has that type, drawn over every window and hidden.
  void Start() override;
  // Kills the tooltip box, then deletes every updateable, in the order they were added.
  void Stop() override;
  // One frame: the updateables. The proposals received by the local player stay in their list until they can
  // present themselves.
  void Update(bool frame) override { UpdateUpdateables(); }

  // Updated every frame from now on, owned; deleted after the first frame's pass in which it answers false, or
  // when the controller stops.
  void AddUpdateable(std::unique_ptr<CUpdateable> updateable);
  const std::vector<std::unique_ptr<CUpdateable>>& GetUpdateables() const { return m_Updateables; }

  // The tooltip of one frame for what lies under the mouse: the first text at once, the second and third once
  // the mouse has rested for more than a second; wrapped into the box and kept inside the render view.
  void UpdateTooltip();
  // Null until Start finds the type, and after Stop.
  CTextBox* GetTooltipBox() const { return m_TooltipBox; }
  const CString& GetLastTooltipText() const { return m_LastTooltipText; }
  // The mouse position and the second it last moved, which the tooltip keeps across controllers, forgotten.
  static void ForgetTooltipMouse();

  // What each controller gives of its own: the GUI, its scene and graphics, what the tooltip shows and with
  // which timer, its render view, its map camera and the application. Null where a screen has none.
  virtual CGui* GetGui() const = 0;
  virtual CScene* GetScene() = 0;
  virtual CTorGraphics* GetGraphics() const = 0;
  virtual void GetMouseTooltip(SToolTipText& result) = 0;
  virtual CClock* GetTimer() = 0;
  // The application's map layer, which every screen shows; null until the application makes it.
  virtual CTorGraphicalMap* GetGraphicalMap() const { return s_GraphicalMap; }
  virtual CRenderView* GetRenderView() const = 0;
  // Both name the one camera of the map.
  virtual CMapCamera* GetCamera() = 0;
  virtual CMapCamera* GetMapCamera() = 0;
  virtual CTorApplication* GetApplication() const = 0;
  // The local player's country; "---" on a screen without one.
  virtual CCountryTag GetPlayerTag() const { return CCountryTag(); }
  // The tooltip of a GUI element under the mouse.
  virtual void GetElementTooltip(SToolTipText& result, CGuiObject* element) = 0;

  // Set by the application when it makes or destroys its map layer.
  static void SetGraphicalMap(CTorGraphicalMap* map) { s_GraphicalMap = map; }

  CMouse* GetMouse() const { return m_Mouse; }
  CKeyboard* GetKeyboard() const { return m_Keyboard; }

  // The map's modes, numbered 0 to 23; each has a flag asking that its colouring be redone.
  static constexpr int32_t MAP_MODE_COUNT = 24;
  // Raises the mode's flag. A number outside 0 to 23 is refused with an assertion.
  void FlagCountryRefresh(int32_t mapMode);
  // Whether the mode's flag is raised; false, with an assertion, for a number outside 0 to 23.
  bool IsMapModeFlagged(int32_t mapMode) const;
  // The map refresh that redid the colourings lowers every flag.
  void ClearMapModeFlags() { m_MapModeFlags.fill(0); }

  // Queues a refresh for the next frame; one already queued is not queued twice. Every controller takes
  // them, the front end's included. At most this many provinces are queued: the kinds of a later one are kept
  // without it, and so many provinces redraw the whole map anyway.
  static constexpr int32_t MAX_QUEUED_PROVINCES = 110;
  void RequestUpdate(uint32_t kinds, int32_t provinceId);
  const std::vector<SUpdateRequest>& GetUpdateRequests() const { return m_Requests; }
  // The frame that did the refreshes forgets them.
  void ClearUpdateRequests() { m_Requests.clear(); }

  // The session of the running game; not owned, null while there is none.
  CSession* GetSession() const { return m_Session; }
  void SetSession(CSession* session) { m_Session = session; }

  // Set while a game's start warms up its intelligence and supply: a country that sets up a convoy then gives
  // it its desired transports at once.
  bool IsStartingUp() const { return m_StartingUp; }
  void SetStartingUp(bool startingUp) { m_StartingUp = startingUp; }

  // Only a controller that runs a game pauses it; the others are never paused.
  virtual bool IsPaused() const { return false; }
  // In the player's name: with value false a running game pauses and a paused one resumes.
  virtual void TogglePause(bool value, const CString& playerName) {}
  // The speed keys and the pause key of a controller that runs a game, and the clock owner's answers to a
  // lagging player; onlyPause leaves a paused game paused.
  virtual void RequestSpeedUp() {}
  virtual void RequestSlowDown() {}
  virtual void RequestPause(bool onlyPause = false) {}
  // Whether an automatic save is asked for; false also takes its notice away.
  virtual void RequestAutosave(bool start) {}

  // Told by the game state after each game hour, day, month and year (after the updates of that time).
  virtual void OnHourPassed() {}
  virtual void OnDayPassed() {}
  virtual void OnMonthPassed() {}
  virtual void OnYearPassed() {}

  // --- What game code asks of whichever controller runs; the base does nothing and answers as a screen
  // without a map, units or panels would. ---
  virtual void ShowProvinceViewByIndex(int32_t index) {}
  virtual void ShowProvinceView(CProvince* province) {}
  virtual void HideProvinceView() {}
  virtual void ShowSelectedProvinceView() {}
  // The country's budget sliders were moved by the game (a deficit covered): an economy view showing them
  // refreshes its sliders.
  virtual void UpdateSliderView(const CCountry& country) {}
  // A dialog that asks the local player to answer another country, with its kind's code and the asking
  // country; a controller that shows none lets it go.
  virtual void QueueRequestDialog(std::unique_ptr<CTorDialog> dialog, int32_t code, const CCountryTag& actor) {}
  virtual bool IsPlacementTool() const { return false; }
  virtual void DrawPlanArrows(CUnit* unit) {}
  // The music title picked for the player's country; none in the base.
  virtual CString PlaySongForPlayer() { return CString(); }
  virtual void AddUnitView(CUnit* unit) {}
  virtual void RemoveUnitView(CUnit* unit) {}
  // The tooltip of an element of a message popup (its message and window given); the empty record.
  virtual void GetMessageTooltip(SToolTipText& result, CGuiObject* object, CMessage* message,
                                 CFixedWindow* window) const
  {
    result = SToolTipText();
  }
  // The callback of messages whose subject the in-game screen shows; true keeps the popup open.
  virtual bool ShowMessageSubject(CMessage* message) { return true; }
  virtual void Select(CUnit* unit) {}
  virtual CProvince* GetSelectedProvince() const { return nullptr; }
  virtual CUnit* GetSelectedUnit() const { return nullptr; }
  virtual bool IsSelected(const CSelectable* object) const { return true; }
  virtual bool HasSelectionKindZero() const { return false; }
  virtual void AddPendingUnits(CUnit* unit) {}
  virtual void AddPendingObject(CSelectable* object) {}
  virtual void Deselect(CUnit* unit) {}
  virtual void CloseTransientPanels() {}
  virtual void CenterOnProvinceIndex(int32_t index) {}
  virtual void CenterOnProvince(CProvince* province) {}
  virtual void ShowReorganisation() {}
  virtual void ApplyReorganisation() {}
  // −1: no selection to count.
  virtual int32_t GetSelectionCount() const { return -1; }
  // Whether the AI may run this frame.
  virtual bool IsLocalControlAllowed() const { return true; }
  // The view of the battle in place of the one shown; null closes it.
  virtual void ShowCombatView(CCombat* combat) {}
  virtual CCombatView* GetCombatView() const { return nullptr; }
  // Closes the view when it shows the battle, which is deselected or going.
  virtual void CloseCombatView(const CCombat* combat) {}
  // A naval battle's new log line, for its view when that is open.
  virtual void AddCombatLogLine(const CCombat* combat, const CString& line) {}
  virtual void RefreshLedger() {}
  virtual bool IsEventOpen(const CEvent* event) const { return false; }
  virtual void AddOpenEvent(CEvent* event) {}
  virtual void RemoveOpenEvent(CEvent* event) {}
  virtual CTopBar* GetTopBar() const { return nullptr; }
  virtual CPainterBar* GetPainterBar() const { return nullptr; }
  virtual CResourceBar* GetResourceBar() const { return nullptr; }
  virtual void StartMultiplayerHandler() {}
  virtual void StartGameFromLobby() {}
  virtual bool IsLobbyPermitting() const { return false; }
  virtual void RequestUnpause() {}
  virtual bool IsUnpauseRequested() const { return false; }
  virtual void RequestQuit() {}
  virtual void RequestLeaveGame() {}
  // The game ends for the local player: the game-end screen follows.
  virtual void EndGame() {}
  virtual void ConfirmResign() {}
  // The photo of a sub-unit's model (the second: of its country's best model) shown in the picture element.
  virtual void ShowModelPhoto(CIcon* element, const CString& prefix, int32_t country, CSubUnit* subUnit,
                              CHistoricalModel* model)
  {
  }
  virtual void ShowSubUnitPhoto(CIcon* element, const CString& prefix, int32_t country, CSubUnit* subUnit) {}
  // Whether the screen the message points to was opened.
  virtual bool OpenMessageTarget(CMessage* message) { return true; }
  virtual void OnAlertClicked(int32_t kind) {}
  // One action of the scripted tutorial: its kind, the tutorial subject and a province id.
  virtual void ApplyTutorialAction(int32_t kind, int32_t subject, int32_t value) {}
  virtual CProvinceView* GetProvinceView() const { return nullptr; }
  // Map and province code skip their screen updates under the front end.
  virtual bool IsFrontEnd() const { return false; }
  virtual void SelectBookmark(CBookmark* bookmark) {}
  virtual void ClearBookmark() {}
  // The lobby's start of play ("lobby_startgame"): the front end raises its start request.
  virtual void OnLobbyStartGameCommand() {}
  // This machine's id in the game's session; the first machine's while there is none.
  virtual int32_t GetLocalMachineId() const;
  // The screen controller the application runs, else the game state's in-game controller; null for none.
  static CTorIdler* GetCurrent();
  virtual void ForwardToSetupView(int32_t value) {}
  virtual void RefreshSetupView() {}
  virtual int32_t GetMapMode() const { return 1; }
  virtual void StartTutorial(int32_t first, int32_t second) {}
  virtual bool IsTutorialRunning() const { return false; }
  // The number 0 to 9 of the unit's control group.
  virtual int32_t GetControlGroupOf(const CUnit* unit) const { return 0; }
  virtual void CloseScreensAndMainMenu() {}
  virtual void RefreshCurrentCountryView(bool value) {}
  // The map's display of every province after a change of many owners at once; the in-game screen's map does it.
  virtual void RefreshMap() {}
  // The unit of the click being handled; null between clicks.
  virtual CUnit* GetHoveredObject() const { return nullptr; }
  virtual CConsole* GetConsole() const { return nullptr; }
  virtual void PushMapMode() {}
  virtual void PopMapMode() {}
  virtual void EnterTargetPickingMapMode() {}
  virtual void ShowDiplomacyRequest(CDiplomaticAction* request) {}
  virtual void ToggleOrderOfBattle() {}
  virtual COOBBrowser* GetOOBBrowser() const { return nullptr; }
  virtual bool IsEditingTheatre() const { return false; }
  virtual void SetTheatreEditing(bool editing) {}
  virtual CFrontLineRenderer* GetFrontLineRenderer() const { return nullptr; }
  // The testers a click on the map must pass to deploy there; null where the screen picks no targets.
  virtual const std::vector<std::unique_ptr<CProvinceTester>>* GetTargetTesters() const { return nullptr; }

protected:
  // One frame on the graphics object, when there is one and its device is ready: the scene begun, cleared
  // to black (front end) or to the colour (in game), each view with the scene it shows, the two 2D layers,
  // the scene ended and presented, then the timed objects advanced. The first frame after a device reset puts
  // the mouse's cursor back first.
  void DrawFrame(bool inGame, CRenderView* view, CScene* scene, int32_t red = 0, int32_t green = 0,
                 int32_t blue = 0);
  // Each updateable once, in the order they were added; those that answered false are then deleted in that
  // order. Updateables added during the pass wait for the next frame.
  void UpdateUpdateables();
  // The first updateable that owns the GUI object fills the tooltip; the empty record when none does.
  void GetUpdateableTooltip(SToolTipText& result, CGuiObject* object);

  CMouse* m_Mouse = nullptr;
  CKeyboard* m_Keyboard = nullptr;

private:
  static inline CTorGraphicalMap* s_GraphicalMap = nullptr;
  CSession* m_Session = nullptr;
  std::vector<std::unique_ptr<CUpdateable>> m_Updateables;
  std::vector<SUpdateRequest> m_Requests;
  std::array<int32_t, MAP_MODE_COUNT> m_MapModeFlags{};
  bool m_StartingUp = false;
  CTextBox* m_TooltipBox = nullptr;
  CString m_LastTooltipText;
};
