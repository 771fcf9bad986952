// CInGameIdler: the in-game screen controller as the world model sees it: the session it runs the game on, the
// game clock fed every frame, the pause, the dialogs it shows (the local player's requests among them), and what
// the map and the provinces ask of it: the player's selection, the render view, the map camera, the map view's
// scroll offset and the refresh requests. What reaches the map's graphics or the HUD is answered here by an
// inert body and by the in-game screen (screens/ingamescreen.h) for real.
#pragma once

#include "core/point.h"
#include "ingame/pendingselection.h"
#include "ingame/tordialog.h"
#include "ingame/toridler.h"
#include "map/selectable.h"
#include "scene/scene.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CClock;
class CCommand;
class CDiploMessageHandler;
class CEvent;
class CFixedWindow;
class CGui;
class CGuiObject;
class CMapCamera;
class CMessage;
class COrdersView;
class CRenderView;
class CUnitArrow;

class CInGameIdler : public CTorIdler
{
public:
  CInGameIdler();
  // On the session of the game (not owned).
  explicit CInGameIdler(CSession* session);
  // With the application and its graphics object (neither owned; null where the run has none).
  CInGameIdler(CSession* session, CTorApplication* application, CTorGraphics* graphics);
  CInGameIdler(const CInGameIdler&) = delete;
  CInGameIdler& operator=(const CInGameIdler&) = delete;
  ~CInGameIdler() override;

  // One frame: the real seconds since the previous frame, measured on the engine clock, go to UpdateFrame;
  // then the tooltip and the drawing. The session is pumped by whoever runs the frames.
  void Update(bool frame) override;
  // The game draws with the INGAME types: the FRONTEND ones go first. Then the tooltip box.
  void Start() override;
  // Alt+Enter switches between windowed and full screen.
  void HandleInput(CInputEvent& event) override;
  // The application's animation clock takes the seconds; the game state's clock takes them unless the game is
  // paused; then the AIs have their turn.
  void UpdateFrame(float seconds);

  // This machine's id in the session of the running game; a new session's own id while there is none.
  int32_t GetMachineId() const;

  bool IsPaused() const override { return m_Paused; }
  // The pause itself, without the pausing player's grace (the start of a game leaves it paused).
  void SetPaused(bool paused) { m_Paused = paused; }
  // A game of more than this machine: the flag set here, or a session of several machines.
  bool IsMultiplayer() const;
  // The flag goes to the game state (made when there is none) and stays here; answers the game state's.
  bool SetMultiplayer(bool multiplayer);
  // Value false pauses a running game or resumes a paused one, but neither while a hard pause holds, nor,
  // for another name than the pausing player's, within PAUSE_GRACE_SECONDS of real time after the pause.
  // Value true sets a hard pause (pausing the game) or lifts the one in force (resuming it).
  void TogglePause(bool value, const CString& playerName) override;
  bool IsHardPaused() const { return m_HardPause; }
  // The real seconds after a pause in which only its player may resume.
  static constexpr float PAUSE_GRACE_SECONDS = 30.0f;

  // Whether this machine's speed steps take effect: a local game's, or the network game's host.
  bool MaySteerTheClock() const;
  // A speed step, posted when the game is no network game or this machine owns the clock, with a click.
  void RequestSpeedUp() override;
  void RequestSlowDown() override;
  // In a network game a pause command in the local player's name (with onlyPause, one that leaves a paused
  // game paused); otherwise the pause here.
  void RequestPause(bool onlyPause = false) override;
  // --- Saving (ingame/saving.cpp) ---
  // Sets the automatic save's request; false also takes its notice off the screen.
  void RequestAutosave(bool start) override;
  bool IsAutosaveRequested() const { return m_AutosaveRequested; }
  // The notice "AUTOSAVING" is on the screen: set the frame after the request, the save written the frame
  // after that (on the clock owner; the other machines keep it until the owner's closing command).
  bool IsAutosaveNoticeShown() const { return m_AutosaveNotice; }
  void SetAutosaveNoticeShown(bool shown) { m_AutosaveNotice = shown; }
  // Each new day: an automatic save is requested when the "autosave" setting's interval falls on the date and
  // the AI runs. In a multiplayer game only the clock owner reads its setting, and posts the request for all.
  void OnDayPassed() override { CheckAutosaveDue(); }
  void CheckAutosaveDue();
  // Each frame: the notice, then the write into the rotation "autosave.vak", "oldautosave.vak",
  // "olderautosave.vak" of the save folder, the last two moved on only once the new save is whole.
  void AutoSave();
  // A name typed for a manual save: refused (one line) when it would leave the save folder, nothing for
  // blanks, the overwrite's confirmation when the save exists, else the save at once.
  void SaveUnderTypedName(const CString& typed);
  // Writes the game to the path with the busy cursor, then toggles the in-game menu; false after a failed
  // write (its "Error" line written).
  bool SaveGameToFile(const CString& path);
  // What a manual save does to the in-game menu once written; nothing where no menu is shown.
  virtual void ToggleMenuAfterSave() {}

  // A dialog that asks the local player to answer another country, with its icon kind and the asking country:
  // it waits behind an icon of the message row, and only when this machine's player entry lets popups show
  // (the flag that lets event windows open); any other dialog is deleted at once.
  void QueueRequestDialog(std::unique_ptr<CTorDialog> dialog, int32_t code, const CCountryTag& actor) override;
  // The row of the requests' icons; updated every frame with the dialogs.
  CDiploMessageHandler& GetDiploMessages() const { return *m_DiploMessages; }
  // A row shown in the container (null: a row without windows) in place of the one there, whose icons go with
  // their dialogs.
  void StartDiploMessages(CFixedWindow* container);
  // The frame clock's seconds at the start of this frame (0 before the first frame).
  double GetClockSeconds() const { return m_ClockSeconds; }
  // The top bar's doomsday clock: the frame of its picture, 18 - the value; 0 until the clock is first shown.
  void UpdateDoomsdayClock(int32_t value) { m_DoomsdayClockFrame = 18 - value; }
  int32_t GetDoomsdayClockFrame() const { return m_DoomsdayClockFrame; }
  // The events whose window is open: a window adds its event when it opens and removes it when it goes.
  void AddOpenEventWindow(const CEvent* event) { m_OpenEventWindows.push_back(event); }
  void RemoveOpenEventWindow(const CEvent* event);
  bool HasOpenEventWindow(const CEvent* event) const;
  // The tooltip of the GUI object under the cursor when it is an element of a message popup (named
  // "message_dialog"): that of the first updateable that owns it. The empty record otherwise.
  void GetDialogTooltip(SToolTipText& result, CGuiObject* object);
  // Deletes every updateable and request dialog.
  void Stop() override;

  // The GUI manager the controller's windows are built with; null without one.
  CGui* GetGui() const override;
  // The scene the map's objects will go into; empty so far.
  CScene* GetScene() override { return &m_Scene; }
  // The graphics object and the application it was made with.
  CTorGraphics* GetGraphics() const override { return m_Graphics; }
  CTorApplication* GetApplication() const override { return m_Application; }
  // The map's camera, made on the graphics object with the controller; the frames move it once the map takes
  // the input.
  CMapCamera* GetCamera() override { return m_Camera.get(); }
  CMapCamera* GetMapCamera() override { return m_Camera.get(); }
  // The clock of the frames; null before the first frame.
  CClock* GetTimer() override { return m_FrameClock.get(); }
  // What the GUI element under the mouse tells, 40 pixels right of and 20 below the cursor; the empty record
  // when no element is under it. Of the elements only those of the message popups tell anything so far.
  void GetMouseTooltip(SToolTipText& result) override;
  // Until the elements tell their own tooltips, what the message popups' dialogs tell.
  void GetElementTooltip(SToolTipText& result, CGuiObject* element) override { GetDialogTooltip(result, element); }
  // The local player's country; the null tag without a game.
  CCountryTag GetPlayerTag() const override;
  // The mouse cursor in screen pixels, as the mouse input last gave it.
  const CPoint<int32_t>& GetCursorPosition() const { return m_Cursor; }
  void SetCursorPosition(const CPoint<int32_t>& position) { m_Cursor = position; }
  // The back buffer's width and height; one set here wins (a headless game has no back buffer).
  CPoint<int32_t> GetScreenSize() const;
  void SetScreenSize(const CPoint<int32_t>& size) { m_ScreenSize = size; }

  // The message log's entries, owned; the oldest goes beyond MAX_MESSAGE_LOG_ENTRIES. The screen that shows the log
  // adds the entry's lines.
  static constexpr size_t MAX_MESSAGE_LOG_ENTRIES = 200;
  virtual void AddMessageLogEntry(std::unique_ptr<CMessage> message);
  const std::deque<std::unique_ptr<CMessage>>& GetMessageLog() const { return m_MessageLog; }

  // Until the map shows provinces, the province the map was last centred on is kept (null before any).
  void CenterOnProvince(CProvince* province) override { m_CenteredProvince = province; }
  CProvince* GetCenteredProvince() const { return m_CenteredProvince; }

  CSelection& GetSelection() { return m_Selection; }
  void ClearSelection() { m_Selection.Clear(); }
  // The unit joins the selection unless it is in it.
  void Select(CUnit* unit) override;
  // The unit leaves the selection; null deselects every selected object, first to last.
  void Deselect(CUnit* unit) override;
  // The one selected object when it is a province; null otherwise.
  CProvince* GetSelectedProvince() const override;
  // The first selected object when it is a navy or an air unit, or an army selected alone; null otherwise.
  CUnit* GetSelectedUnit() const override;
  bool IsSelected(const CSelectable* object) const override;
  // Some selected object is an army.
  bool HasSelectionKindZero() const override;
  int32_t GetSelectionCount() const override { return m_Selection.GetCount(); }
  // Queued for the frame's ApplyPendingSelection: the unit to leave the selection (null: every object selected
  // now), the object to join it.
  void AddPendingUnits(CUnit* unit) override;
  void AddPendingObject(CSelectable* object) override;
  void ApplyPendingSelection() { m_PendingSelection.Apply(m_Selection); }
  CPendingSelection& GetPendingSelection() { return m_PendingSelection; }

  // --- What the in-game screen does on the map; nothing here, where no map is shown ---
  // The objects put on the map for a while (arrows) go, all at once.
  virtual void ClearTemporaryMapObjects() {}
  // The movement arrow of a unit along a path of province ids, of the named object type; the caller owns it.
  // Null until the arrows' types exist, there and here.
  virtual CUnitArrow* CreateUnitArrow(CUnit* unit, const std::vector<int32_t>& path, const CString& type)
  {
    return nullptr;
  }
  // An arrow through the provinces, handed to the owner list; none until the arrows' types exist.
  virtual void CreatePathArrow(const std::vector<int32_t>& provinces, const CString& type,
                               std::vector<std::unique_ptr<CUnitArrow>>& owner)
  {
  }
  // Drops the armies, navies and air units from the selection.
  void ClearUnitSelection();
  // The decisions were read anew: the screens' lists of them are made again (the in-game screen's).
  virtual void OnDecisionsReloaded() {}

  // The panels close and the selection clears; then a message with the extra text "open_diplomacy" selects its
  // province and opens the diplomacy view, and "BUILDING_DONE" centres the map on its province (or the first, else
  // the second, country's acting capital). Always true (ingame/messagesubject.cpp).
  bool ShowMessageSubject(CMessage* message) override;
  // A country view by its number: 0 diplomacy, 1 production, 2 technology, 3 politics, 4 espionage, 5 economy;
  // none here, where the screen holds no views.
  virtual void ShowCountryView(int32_t index) {}

  // --- The order window, which the in-game screen holds; none here ---
  // For the unit and the clicked province: kind 0 naval, 1 air, 2 land. A window of that kind stays as it is.
  virtual void OpenOrdersView(CUnit* unit, CProvince* province, int32_t kind) {}
  virtual void CloseOrdersView() {}
  virtual COrdersView* GetOrdersView() const { return nullptr; }

  // --- The screen's panels ---
  // The panels registered with the screen; none until the screen builds them.
  int32_t GetPanelCount() const { return m_PanelCount; }
  void SetPanelCount(int32_t count) { m_PanelCount = count; }
  // While a blocking dialog runs, the panels are left alone.
  bool IsBlocking() const { return m_Blocking; }
  void SetBlocking(bool blocking) { m_Blocking = blocking; }
  // The sixth panel (the player's own territory) is redrawn on the next frame; counted until the panel exists.
  void FlagSixthPanel() { ++m_SixthPanelRefreshes; }
  int32_t GetSixthPanelRefreshes() const { return m_SixthPanelRefreshes; }

  // The view whose camera and viewport turn screen positions into map positions. Not owned; null until the
  // screen has one.
  CRenderView* GetRenderView() const override { return m_RenderView; }
  void SetRenderView(CRenderView* view) { m_RenderView = view; }
  // The map view's scroll offset in map pixels.
  const CPoint<float>& GetMapScrollOffset() const { return m_ScrollOffset; }
  void SetMapScrollOffset(const CPoint<float>& offset) { m_ScrollOffset = offset; }

protected:
  // The real seconds since the previous call on the frame clock, which the first call makes (0 then).
  float MeasureFrameSeconds();
  // A new frame clock, started now, in place of the one there.
  void RestartFrameClock();
  // A controller that reads the frame clock itself tells the seconds it read at the frame's start.
  void SetClockSeconds(double seconds) { m_ClockSeconds = seconds; }
  // The parts of a frame, which UpdateFrame runs in this order: the animations on real time, paused or not;
  // the updateables and the dialogs, then the local player's proposals; the game clock unless paused; the AIs.
  void AdvanceAnimations(float seconds);
  void UpdateDialogsAndProposals();
  void FeedClock(float seconds);
  void TickAIs();

private:
  void PostSpeedStep(std::unique_ptr<CCommand> step);
  // The updateables, then the requests' icons; those that answer false go after the pass.
  void UpdateDialogs();
  // The busy cursor (1) or the normal one (0), where the controller has a mouse.
  void SetCursor(int32_t index);

  CSelection m_Selection;
  CPendingSelection m_PendingSelection;
  CProvince* m_CenteredProvince = nullptr;
  int32_t m_PanelCount = 0;
  bool m_Blocking = false;
  int32_t m_SixthPanelRefreshes = 0;
  CRenderView* m_RenderView = nullptr;
  CPoint<float> m_ScrollOffset;
  bool m_Paused = false;
  bool m_HardPause = false;
  bool m_Multiplayer = false;
  // Who paused the game, and the real seconds left in which only that player may resume.
  CString m_PausedBy;
  float m_PauseCountdown = 0.0f;
  bool m_AutosaveRequested = false;
  bool m_AutosaveNotice = false;
  std::unique_ptr<CDiploMessageHandler> m_DiploMessages;
  std::vector<const CEvent*> m_OpenEventWindows;
  int32_t m_DoomsdayClockFrame = 0;
  CPoint<int32_t> m_Cursor;
  CPoint<int32_t> m_ScreenSize;
  std::deque<std::unique_ptr<CMessage>> m_MessageLog;
  CTorApplication* m_Application;
  CTorGraphics* m_Graphics;
  CScene m_Scene;
  std::unique_ptr<CMapCamera> m_Camera;
  // Made on the first frame; the time of the previous frame.
  std::unique_ptr<CClock> m_FrameClock;
  double m_LastFrameTime = 0.0;
  double m_ClockSeconds = 0.0;
};
