// CTorIdler: the base of the game's screen controllers: the application's devices, the session of the
// running game, the per-frame updateables, the pause, and the hooks the game state calls after every game
// hour, day, month and year.
#pragma once

#include "app/idler.h"
#include "core/string.h"
#include "ingame/tordialog.h"

#include <memory>
#include <vector>

class CClock;
class CGui;
class CRenderView;
class CScene;
class CSession;
class CTextBox;

class CTorIdler : public CIdler
{
public:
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

  // What a controller shows the tooltip with, and for what; none and the empty record in the base.
  virtual CGui* GetGui() const { return nullptr; }
  virtual CRenderView* GetRenderView() const { return nullptr; }
  virtual CClock* GetTimer() { return nullptr; }
  virtual void GetMouseTooltip(SToolTipText& result) { result = SToolTipText(); }

  CMouse* GetMouse() const { return m_Mouse; }
  CKeyboard* GetKeyboard() const { return m_Keyboard; }

  // The session of the running game; not owned, null while there is none.
  CSession* GetSession() const { return m_Session; }
  void SetSession(CSession* session) { m_Session = session; }

  // Only a controller that runs a game pauses it; the others are never paused.
  virtual bool IsPaused() const { return false; }
  // In the player's name: with value false a running game pauses and a paused one resumes.
  virtual void TogglePause(bool value, const CString& playerName) {}
  // The speed keys and the pause key of a controller that runs a game, and the clock owner's answers to a
  // lagging player; onlyPause leaves a paused game paused.
  virtual void RequestSpeedUp() {}
  virtual void RequestSlowDown() {}
  virtual void RequestPause(bool onlyPause = false) {}
  // Whether an automatic save is asked for; false also disarms it.
  virtual void SetAutosaveRequest(bool start) {}

  // Told by the game state after each game hour, day, month and year (after the updates of that time).
  virtual void OnHourPassed() {}
  virtual void OnDayPassed() {}
  virtual void OnMonthPassed() {}
  virtual void OnYearPassed() {}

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
  CSession* m_Session = nullptr;
  std::vector<std::unique_ptr<CUpdateable>> m_Updateables;
  CTextBox* m_TooltipBox = nullptr;
  CString m_LastTooltipText;
};
