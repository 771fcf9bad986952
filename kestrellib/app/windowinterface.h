// WindowInterface: what the application frame asks of the windowing system, in the shape of the window
// functions it was written against: one main window with a window procedure, a queue of Windows-shaped
// messages, the default handling of messages the procedure leaves, the cursor's display count and modal
// error boxes. The platform installs its own (platform/sdl); until then a null one answers.
#pragma once

#include "core/string.h"
#include "system/windowmessages.h"

#include <cstdint>

// An opaque window of the platform.
using WindowHandle = void*;
// Called for each message of a window, from DispatchMessage and from the platform's own sends.
using WindowProcedure = int64_t (*)(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

struct SWindowMessage
{
  WindowHandle window = nullptr;
  uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class WindowInterface
{
public:
  virtual ~WindowInterface() = default;

  // An OpenGL-capable window whose client area is width × height. Windowed, it is placed at (x, y) and
  // stays hidden until ShowWindow; full screen, it is visible at once. It cannot be resized. Null when the
  // window could not be made.
  virtual WindowHandle CreateMainWindow(const CString& title, int32_t x, int32_t y, int32_t width, int32_t height,
                                        bool fullScreen, WindowProcedure procedure) = 0;
  // Sends WM_DESTROY to the window's procedure, then destroys it. A window that is gone is ignored.
  virtual void DestroyWindow(WindowHandle window) = 0;
  virtual void ShowWindow(WindowHandle window) = 0;
  // A window that is gone is ignored.
  virtual void SetWindowTitle(WindowHandle window, const CString& title) = 0;
  // Takes the next message: the platform's input turned into window messages (characters included, as
  // after TranslateMessage), then WM_QUIT once after PostQuitMessage. False when none is waiting.
  virtual bool PeekMessage(SWindowMessage& message) = 0;
  // Hands the message to its window's procedure; 0 for WM_QUIT and for a window that is gone.
  virtual int64_t DispatchMessage(const SWindowMessage& message) = 0;
  // What a window does with a message its procedure does not handle: WM_CLOSE destroys the window.
  virtual int64_t DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
  virtual void PostQuitMessage(int32_t exitCode) = 0;
  // Counts the cursor's display up or down and answers the new count; the cursor shows while it is 0 or more.
  virtual int32_t ShowCursor(bool show) = 0;
  // A modal error box with one button (Windows-1252 texts); standard error when nothing can be shown.
  virtual void ShowMessageBox(const CString& text, const CString& caption) = 0;
  // Forgets the presses not yet taken (IsPressMessage), those queued and those the window system still holds.
  // Releases stay, so that no key or button is left held down.
  virtual void DropPresses() {}
};

// A key going down, a character, a button going down or clicked twice, a wheel turn or a move: what a player
// does, as against a release.
inline bool IsPressMessage(uint32_t message)
{
  switch (message)
  {
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_CHAR:
  case WM_SYSCHAR:
  case WM_MOUSEMOVE:
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDOWN:
  case WM_MBUTTONDBLCLK:
  case WM_MOUSEWHEEL:
  case WM_NCLBUTTONDOWN:
  case WM_NCLBUTTONDBLCLK:
  case WM_NCRBUTTONDOWN:
  case WM_NCRBUTTONDBLCLK:
  case WM_NCMBUTTONDOWN:
  case WM_NCMBUTTONDBLCLK:
  case WM_NCMOUSEMOVE: return true;
  default: return false;
  }
}

// No windows and no input: windows are refused, the queue holds only posted quits, boxes go to standard
// error.
class CNullWindowInterface : public WindowInterface
{
public:
  WindowHandle CreateMainWindow(const CString&, int32_t, int32_t, int32_t, int32_t, bool, WindowProcedure) override
  {
    return nullptr;
  }
  void DestroyWindow(WindowHandle) override {}
  void ShowWindow(WindowHandle) override {}
  void SetWindowTitle(WindowHandle, const CString&) override {}
  bool PeekMessage(SWindowMessage& message) override;
  int64_t DispatchMessage(const SWindowMessage&) override { return 0; }
  int64_t DefWindowProc(WindowHandle, uint32_t, WPARAM, LPARAM) override { return 0; }
  void PostQuitMessage(int32_t exitCode) override;
  int32_t ShowCursor(bool show) override { return m_CursorCount += show ? 1 : -1; }
  void ShowMessageBox(const CString& text, const CString& caption) override;

private:
  bool m_QuitPosted = false;
  int32_t m_ExitCode = 0;
  int32_t m_CursorCount = 0;
};

// The installed interface (not owned); a CNullWindowInterface until SetWindowInterface installs one.
WindowInterface* GetWindowInterface();
// Null restores the null interface.
void SetWindowInterface(WindowInterface* windows);
