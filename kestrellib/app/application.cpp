/*
 * Runs the main window, its message handling and the loop that drives the current idler. Messages
 * enter through ApplicationWindowProcedure, which finds the application by s_Application, and
 * input goes to the achievement overlay while that is active or else to the idler as events.
 * RunPass empties the message queue, applies volumes and mouse speed, updates the idler, and only
 * then makes a switch asked for through SetIdler. The application owns the window, the devices,
 * the overlay and both idlers; the pending idler may be the current one, so the two are compared
 * before either is deleted.
 */
#include "app/application.h"

#include "app/achievementoverlay.h"
#include "app/exiting.h"
#include "app/systemsettings.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "core/assert.h"
#include "scene/graphics.h"
#include "gui/commandkey.h"
#include "gui/inputevent.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include <bit>
#include <cstdlib>

namespace
{
// Set by CreateMainWindow and cleared by the destructor. The window procedure and the graphics
// hook are plain functions without an object, so they reach the application through this and must
// allow for null.
CApplication* s_Application = nullptr;

// The factor of every percentage, as the single-precision constant it was written as.
constexpr double PERCENT = static_cast<double>(0.01f);

struct SMouseButtonMessage
{
  uint32_t message;
  int32_t action;
  int32_t button;
  // The message's lParam holds the client position (the non-client forms give the screen's, the wheel none).
  bool placed;
};

// A left press on the window's frame has no entry, so it falls through to DefWindowProc, which
// needs it to move or size the window. The wheel is reported as a press of its own button.
constexpr SMouseButtonMessage MOUSE_BUTTON_MESSAGES[] = {
    {WM_LBUTTONUP, CInputEvent::ACTION_BUTTON_UP, CInputEvent::BUTTON_LEFT, true},
    {WM_NCLBUTTONUP, CInputEvent::ACTION_BUTTON_UP, CInputEvent::BUTTON_LEFT, false},
    {WM_LBUTTONDBLCLK, CInputEvent::ACTION_DOUBLE_CLICK, CInputEvent::BUTTON_LEFT, true},
    {WM_NCLBUTTONDBLCLK, CInputEvent::ACTION_DOUBLE_CLICK, CInputEvent::BUTTON_LEFT, false},
    {WM_LBUTTONDOWN, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT, true},
    {WM_RBUTTONDOWN, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_RIGHT, true},
    {WM_NCRBUTTONDOWN, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_RIGHT, false},
    {WM_RBUTTONUP, CInputEvent::ACTION_BUTTON_UP, CInputEvent::BUTTON_RIGHT, true},
    {WM_NCRBUTTONUP, CInputEvent::ACTION_BUTTON_UP, CInputEvent::BUTTON_RIGHT, false},
    {WM_RBUTTONDBLCLK, CInputEvent::ACTION_DOUBLE_CLICK, CInputEvent::BUTTON_RIGHT, true},
    {WM_NCRBUTTONDBLCLK, CInputEvent::ACTION_DOUBLE_CLICK, CInputEvent::BUTTON_RIGHT, false},
    {WM_MBUTTONDOWN, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_MIDDLE, true},
    {WM_NCMBUTTONDOWN, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_MIDDLE, false},
    {WM_MBUTTONUP, CInputEvent::ACTION_BUTTON_UP, CInputEvent::BUTTON_MIDDLE, true},
    {WM_NCMBUTTONUP, CInputEvent::ACTION_BUTTON_UP, CInputEvent::BUTTON_MIDDLE, false},
    {WM_MBUTTONDBLCLK, CInputEvent::ACTION_DOUBLE_CLICK, CInputEvent::BUTTON_MIDDLE, true},
    {WM_NCMBUTTONDBLCLK, CInputEvent::ACTION_DOUBLE_CLICK, CInputEvent::BUTTON_MIDDLE, false},
    {WM_MOUSEWHEEL, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_WHEEL, false},
};

const SMouseButtonMessage* FindMouseButtonMessage(uint32_t message)
{
  for (const SMouseButtonMessage& entry : MOUSE_BUTTON_MESSAGES)
    if (entry.message == message)
      return &entry;
  return nullptr;
}
} // namespace

CApplication* GetApplication() { return s_Application; }

int64_t ApplicationWindowProcedure(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
  // Messages may come while no application is registered; they get the default handling.
  if (s_Application == nullptr)
    return GetWindowInterface()->DefWindowProc(window, message, wParam, lParam);
  return s_Application->HandleWindowMessage(window, message, wParam, lParam);
}

// Picks one processor from the middle of the allowed set, as a mask with a single bit, or 0 when
// there is no choice to make. For mask 0xF the count is 4 and the wanted one is the third, giving
// 0x4; for 0x3 it is the second, giving 0x2. Gaps are handled because only set bits are counted:
// 0x15 has three, and the second is 0x4.
uint32_t ChooseMainProcessor(uint32_t processMask)
{
  const int count = std::popcount(processMask);
  if (count <= 1)
    return 0;
  const int wanted = count / 2 + 1;
  int seen = 0;
  for (int bit = 0; bit < 32; ++bit)
  {
    const uint32_t single = 1u << bit;
    if ((processMask & single) != 0 && ++seen == wanted)
      return single;
  }
  return 0;
}

// Effects and music are scaled by the master level already computed, so they are final values: a
// master of 50 and effects of 50 give about 0.25. Nothing is clamped, so percentages above 100
// give levels above 1.
SVolumeLevels ComputeVolumeLevels(float masterPercent, float effectsPercent, float musicPercent)
{
  SVolumeLevels levels;
  levels.master = static_cast<float>(static_cast<double>(masterPercent) * PERCENT);
  levels.effects =
      static_cast<float>(static_cast<double>(effectsPercent) * PERCENT * static_cast<double>(levels.master));
  levels.music = static_cast<float>(static_cast<double>(musicPercent) * PERCENT * static_cast<double>(levels.master));
  return levels;
}

int32_t ComputeMouseSpeed(float mouseSpeedPercent)
{
  // The cast cuts off the fraction, and PERCENT is slightly below 0.01, so the results fall just
  // under the whole numbers: 0 gives 1, but 100 gives 4.9999999 and thus 4. An exact 0.01 would
  // give 5 there.
  return static_cast<int32_t>(static_cast<double>(mouseSpeedPercent) * PERCENT * 4.0 + 1.0);
}

void CApplication::AfterRead()
{
  // A second window would leave the first one open, and the platform's boxes parented to it.
  if (m_Window != nullptr)
    GetWindowInterface()->SetWindowTitle(m_Window, m_Title);
  else
    CreateMainWindow();
}

// Null devices and a null idler stand in from the start, so messages that arrive while the window
// is being made have something to act on. InitDevices puts real devices in their place. The
// settings are needed at once, for the window's size and mode.
CApplication::CApplication(SystemInterface* system, CSystemSettings* settings, const CString& title,
                           const CString& buildText, const CVersion& dataVersion)
    : m_BuildVersion(buildText), m_DataVersion(buildText), m_InitDataVersion(dataVersion),
      m_CurrentIdler(new CNullIdler), m_Title(title),
      m_System(system != nullptr ? system : GetSystem()), m_Mouse(new CNullMouse), m_Keyboard(new CNullKeyboard), m_Settings(settings)
{
  KESTREL_ASSERT(settings != nullptr);
  // The graphics layer cannot see the application; the hook finds the overlay when it runs.
  GetGraphicsHooks().updateOverlay = []
  {
    if (s_Application != nullptr && s_Application->GetAchievementUI() != nullptr)
      s_Application->GetAchievementUI()->Update();
  };
  CreateMainWindow();
}

CApplication::~CApplication()
{
  if (m_Window != nullptr)
  {
    // The window goes first, while the mouse, keyboard and idler that its message handler uses
    // still exist. The member is cleared beforehand, so it does not name a window that is being
    // destroyed.
    WindowHandle window = m_Window;
    m_Window = nullptr;
    GetWindowInterface()->DestroyWindow(window);
  }
  DeleteAchievementUI();
  delete m_Keyboard;
  delete m_Mouse;
  // When a restart was asked for, both pointers name the same idler; it must be deleted once only.
  if (m_PendingIdler != m_CurrentIdler)
    delete m_PendingIdler;
  delete m_CurrentIdler;
  // Another application may have registered itself since; its pointer is left alone.
  if (s_Application == this)
    s_Application = nullptr;
}

// Drops a waiting idler without starting it, then stops and deletes the current one. RunPass and
// the input handlers use m_CurrentIdler without a null check, so no pass or input may follow until
// there is one again.
void CApplication::DestroyIdlers()
{
  if (m_PendingIdler != m_CurrentIdler)
    delete m_PendingIdler;
  m_PendingIdler = nullptr;
  m_SwitchPending = false;
  if (m_CurrentIdler != nullptr)
  {
    m_CurrentIdler->Stop();
    delete m_CurrentIdler;
    m_CurrentIdler = nullptr;
  }
}

void CApplication::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NAME)
    reader.ReadString(m_Title);
  else
    reader.SkipBlockTokens();
}

// Replaces the overlay. The old one goes before the new one is made, so a failure leaves no
// overlay at all. Callers then see a null pointer and need not ask for HasUI.
void CApplication::CreateAchievementUI(int32_t language, const char* folder)
{
  DeleteAchievementUI();
  auto* overlay = new CAchievementOverlay(folder, language, m_ChecksumReporter);
  if (overlay->HasUI())
    m_AchievementOverlay = overlay;
  else
    delete overlay;
}

void CApplication::DeleteAchievementUI()
{
  delete m_AchievementOverlay;
  m_AchievementOverlay = nullptr;
}

bool CApplication::IsOverlayVisible() const { return m_AchievementOverlay != nullptr && m_AchievementOverlay->IsActive(); }

CGraphicsSettings& CApplication::GetGraphicsSettings() const { return m_Settings->GetGraphics(); }
CLanguageSetting& CApplication::GetGuiSettings() const { return m_Settings->GetGui(); }

CPoint<int32_t> CApplication::GetScreenSize() const
{
  const CGraphicsSettings& graphics = GetGraphicsSettings();
  return {graphics.GetWidth(), graphics.GetHeight()};
}

bool CApplication::IsFullScreen() const { return GetGraphicsSettings().IsFullScreen(); }

void CApplication::CreateMainWindow()
{
  // Registered before the window exists, because creating a window already sends messages to its
  // procedure.
  s_Application = this;
  const CPoint<int32_t> size = GetScreenSize();
  WindowInterface* windows = GetWindowInterface();
  m_Window = windows->CreateMainWindow(m_Title, 30, 30, size.x, size.y, IsFullScreen(), ApplicationWindowProcedure);
  // The game shows its own cursors through the mouse device once they are loaded.
  windows->ShowCursor(false);
}

// A device that cannot be created leaves the present one in place, so m_Mouse and m_Keyboard are
// not null afterwards. The window must exist by now, as the mouse is bound to it.
void CApplication::InitDevices()
{
  GetWindowInterface()->ShowWindow(m_Window);
  if (CKeyboard* keyboard = m_System->CreateKeyboard(); keyboard != nullptr)
  {
    // The system may hand back the object already held; deleting it then would leave a dangling
    // pointer.
    if (keyboard != m_Keyboard)
      delete m_Keyboard;
    m_Keyboard = keyboard;
  }
  if (CMouse* mouse = m_System->CreateMouse(m_Window, IsFullScreen()); mouse != nullptr)
  {
    if (mouse != m_Mouse)
      delete m_Mouse;
    m_Mouse = mouse;
  }
  m_Mouse->SetPosition({0, 0});
  m_Mouse->SetLimits(GetScreenSize());
  // m_DataVersion was built from the build text; here it takes over the name and numbers given to
  // the constructor.
  m_DataVersion.SetName(m_InitDataVersion.GetName());
  m_DataVersion.SetExecutable(m_InitDataVersion.GetExecutable());
  m_DataVersion.SetData(m_InitDataVersion.GetData());
}

// Only notes the request; SwitchIdler carries it out at the end of a pass, so an idler can ask for
// its own replacement from inside Update without being deleted under its own feet. The application
// takes ownership. Passing the current idler restarts it, and of several requests before the
// switch the last one wins.
void CApplication::SetIdler(CIdler* idler)
{
  KESTREL_ASSERT(idler != nullptr);
  if (idler == nullptr)
    return;
  m_SwitchPending = true;
  // The waiting controller may be the current one asked to restart: that one stays.
  if (m_PendingIdler != nullptr && m_PendingIdler != idler && m_PendingIdler != m_CurrentIdler)
    delete m_PendingIdler;
  m_PendingIdler = idler;
}

// Does not return: std::exit ends the process without destroying the local objects of the callers.
void CApplication::Run()
{
  RunLoop();
  std::exit(0);
}

void CApplication::RunLoop()
{
  ChooseProcessor();
  PreRun();
  // PreRun may have left a message here; an old WM_QUIT would end the first pass at once.
  m_LastMessage = SWindowMessage();
  while (RunPass())
  {
  }
}

void CApplication::ChooseProcessor()
{
  const uint32_t processor = ChooseMainProcessor(m_System->GetProcessAffinityMask());
  // A mask of 0 means there was at most one processor to choose from, and the thread is left as it
  // is.
  if (processor != 0)
    m_System->SetThreadAffinityMask(processor);
}

// One turn of the loop; false ends it. The order matters: input is delivered before the idler's
// update, and an idler switch comes last, when nothing of the old idler is running.
bool CApplication::RunPass()
{
  if (m_Quit || m_LastMessage.message == WM_QUIT)
    return false;
  // A lost device keeps a minimised or hidden full-screen game from spinning.
  m_System->Sleep(g_Graphics != nullptr && !g_Graphics->IsDeviceAvailable() ? 100 : 0);
  WindowInterface* windows = GetWindowInterface();
  SWindowMessage message;
  while (windows->PeekMessage(message))
  {
    // Kept outside the loop, since the test for WM_QUIT comes after the queue is empty.
    m_LastMessage = message;
    windows->DispatchMessage(message);
  }
  if (m_LastMessage.message == WM_QUIT)
  {
    // Remembered, so that each later call returns false as well.
    m_Quit = true;
    return false;
  }
  ApplyVolumes();
  GetSoundDevice()->UpdateFades(GetTime());
  m_Mouse->SetSpeed(ComputeMouseSpeed(m_Settings->GetMouseSpeed()));
  m_CurrentIdler->Update(true);
  if (m_SwitchPending)
    SwitchIdler();
  return true;
}

// Compares the final levels with those applied last, so the devices are called only on a change.
// The master level needs no test of its own: lowering it from 100 to 50 with effects at 80 moves
// the effects level from about 0.8 to 0.4. This relies on the levels being computed exactly the
// same way each time.
void CApplication::ApplyVolumes()
{
  const SVolumeLevels levels = ComputeVolumeLevels(m_Settings->GetMasterVolume(), m_Settings->GetSoundEffectsVolume(),
                                                   m_Settings->GetMusicVolume());
  if (levels.effects != m_AppliedEffectsVolume)
    GetSoundDevice()->SetEffectsVolume(levels.effects);
  if (levels.music != m_AppliedMusicVolume)
    GetMusicDevice()->SetVolumeFraction(levels.music);
  m_AppliedEffectsVolume = levels.effects;
  m_AppliedMusicVolume = levels.music;
}

void CApplication::SwitchIdler()
{
  // The old idler is stopped before it is deleted, and also when it is only being restarted.
  m_CurrentIdler->Stop();
  CIdler* next = m_PendingIdler;
  // The request is cleared before the new idler starts. If Init, Start or AfterStart calls
  // SetIdler, that request then survives for the next pass.
  m_PendingIdler = nullptr;
  if (next != m_CurrentIdler)
    delete m_CurrentIdler;
  m_CurrentIdler = next;
  m_SwitchPending = false;
  // Init hands over the devices, so it must precede Start.
  m_CurrentIdler->Init(m_Mouse, m_Keyboard);
  m_CurrentIdler->Start();
  m_CurrentIdler->AfterStart();
}

void CApplication::SendKey(int32_t key, uint32_t message)
{
  CInputEvent event;
  event.InitKey(key, static_cast<int32_t>(message));
  m_CurrentIdler->HandleInput(event);
}

// A null client position makes an event without one; otherwise the position is converted from
// window to picture coordinates first.
void CApplication::SendMouseButton(int32_t action, int32_t button, const CPoint<int32_t>* client)
{
  CInputEvent event;
  if (client != nullptr)
    event.InitMouseButton(m_Mouse, action, button, m_Mouse->ClientToPicture(*client));
  else
    event.InitMouseButton(m_Mouse, action, button);
  m_CurrentIdler->HandleInput(event);
}

// Shares one key press between WM_KEYDOWN and the WM_CHAR that follows it, so that the idler gets
// it once. A plain "a" is passed on at WM_CHAR; Ctrl+A or a command key is passed on at WM_KEYDOWN
// and its character dropped.
int64_t CApplication::HandleKey(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
  const int32_t key = static_cast<int32_t>(wParam);
  // Shift and Control are read before the message reaches the keyboard object, so they are the
  // state from before this key.
  const bool control = m_Keyboard->IsCtrlDown();
  const bool command = IsGuiKey(CKeyEvent(key, static_cast<int32_t>(message)), m_Keyboard->IsShiftDown(), control);
  switch (message)
  {
  case WM_KEYDOWN:
    if (IsOverlayVisible())
    {
      m_AchievementOverlay->HandleKey(key);
      // The keyboard still sees keys that the overlay takes, so its record of them does not fall
      // behind.
      m_Keyboard->HandleMessage(message, wParam, lParam);
      return 0;
    }
    // Printable keys arrive again as WM_CHAR: without Control only command keys are key-down events.
    if (command || control)
    {
      SendKey(key, message);
      m_Keyboard->HandleMessage(message, wParam, lParam);
    }
    return 0;
  case WM_CHAR:
    // With Control the key went through WM_KEYDOWN; Tab did too.
    if (control)
      return 0;
    if (IsOverlayVisible())
    {
      m_AchievementOverlay->HandleCharacter(key);
      m_Keyboard->HandleMessage(message, wParam, lParam);
      return 0;
    }
    // The idler has had this key from WM_KEYDOWN.
    if (command)
      return 0;
    SendKey(key, message);
    m_Keyboard->HandleMessage(message, wParam, lParam);
    return 0;
  default: // WM_SYSKEYDOWN
    // Alt+Enter is passed on even when it is no command key. Other Alt combinations go to the
    // default handling, which gives Alt+F4 its usual effect.
    if (command || (key == VK_RETURN && (lParam & KF_ALTDOWN_LPARAM) != 0))
    {
      SendKey(key, message);
      m_Keyboard->HandleMessage(message, wParam, lParam);
      return 0;
    }
    return GetWindowInterface()->DefWindowProc(window, message, wParam, lParam);
  }
}

// While loading is on, HandleWindowMessage swallows presses. Turning it off also drops the presses
// still waiting, so that they do not act on whatever comes up after loading.
void CApplication::SetInputLoading(bool loading)
{
  m_InputLoading = loading;
  if (!loading)
    GetWindowInterface()->DropPresses();
}

int64_t CApplication::HandleWindowMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
  // Tested before everything else, so neither the overlay nor the idler gets a press during
  // loading; other messages, WM_DESTROY among them, still pass.
  if (m_InputLoading && IsPressMessage(message))
    return 0;
  switch (message)
  {
  case WM_DESTROY:
    SetExiting(true);
    // Puts WM_QUIT in the queue, which ends the loop in RunPass.
    GetWindowInterface()->PostQuitMessage(0);
    return 0;
  case WM_ACTIVATE:
    // A minimised window has a non-zero high word: the flag stays.
    if (wParam == 0)
      m_Active = false;
    else if (wParam == 1 || wParam == 2)
      m_Active = true;
    return GetWindowInterface()->DefWindowProc(window, message, wParam, lParam);
  case WM_ACTIVATEAPP:
  case WM_SETCURSOR:
    // Sets the current cursor again, since the system may have changed it; returning 0 skips the
    // default handling.
    m_Mouse->SetCursor(m_Mouse->GetCursorIndex());
    return 0;
  case WM_KEYDOWN:
  case WM_CHAR:
  case WM_SYSKEYDOWN:
    return HandleKey(window, message, wParam, lParam);
  case WM_MOUSEMOVE:
    if (IsOverlayVisible())
      m_AchievementOverlay->HandleMouseMove(static_cast<int16_t>(lParam & 0xFFFF),
                                            static_cast<int16_t>((lParam >> 16) & 0xFFFF));
    return 0;
  default:
    break;
  }
  if (const SMouseButtonMessage* button = FindMouseButtonMessage(message))
  {
    // The release over the frame counts too, so a press begun in the overlay still ends when the
    // pointer has left the client area.
    const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
    if (left && IsOverlayVisible())
    {
      m_AchievementOverlay->HandleMouseButton(message == WM_LBUTTONDOWN);
      m_Mouse->HandleMessage(message, wParam, lParam);
      return 0;
    }
    // The mouse object is brought up to date before the event is built from it in SendMouseButton.
    m_Mouse->HandleMessage(message, wParam, lParam);
    // Signed halves: a captured pointer released left of or above the window gives negative ones.
    const CPoint<int32_t> client(static_cast<int16_t>(LowWord(static_cast<uint64_t>(lParam))),
                                 static_cast<int16_t>(HighWord(static_cast<uint64_t>(lParam))));
    // For entries that are not placed, lParam holds no client position, so the halves computed
    // above are not used. For the others a half of 0xFFFB, for example, means -5.
    SendMouseButton(button->action, button->button, button->placed ? &client : nullptr);
    return 0;
  }
  return GetWindowInterface()->DefWindowProc(window, message, wParam, lParam);
}
