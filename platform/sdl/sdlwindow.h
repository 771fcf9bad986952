// SdlWindowInterface: the application's windows, message queue, cursor display and error boxes on SDL's
// video part. SDL events become window messages in sdlmessages.cpp; windows are OpenGL-capable.
#pragma once

#include "app/windowinterface.h"

#include <deque>
#include <string>
#include <vector>

struct SDL_Window;

class SdlWindowInterface : public WindowInterface
{
public:
  // Starts SDL's video part, with text input on. IsStarted tells whether it did.
  SdlWindowInterface();
  // Destroys the windows left (without WM_DESTROY); the video part stays up.
  ~SdlWindowInterface() override;
  SdlWindowInterface(const SdlWindowInterface&) = delete;
  SdlWindowInterface& operator=(const SdlWindowInterface&) = delete;

  bool IsStarted() const { return m_Started; }
  // SDL's reason when the video part did not start.
  const std::string& GetStartError() const { return m_StartError; }

  // Full screen covers the desktop at its own resolution.
  WindowHandle CreateMainWindow(const CString& title, int32_t x, int32_t y, int32_t width, int32_t height,
                                bool fullScreen, WindowProcedure procedure) override;
  void DestroyWindow(WindowHandle window) override;
  void ShowWindow(WindowHandle window) override;
  void SetWindowTitle(WindowHandle window, const CString& title) override;
  bool PeekMessage(SWindowMessage& message) override;
  void DropPresses() override;
  int64_t DispatchMessage(const SWindowMessage& message) override;
  int64_t DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) override;
  void PostQuitMessage(int32_t exitCode) override;
  int32_t ShowCursor(bool show) override;
  // An SDL box over the main window when boxes can be shown (CanShowBoxes); standard error otherwise, or when
  // the box cannot be shown.
  void ShowMessageBox(const CString& text, const CString& caption) override;

  // Whether boxes can be shown (CanShowBoxes).
  bool HasDisplay() const;

private:
  struct SWindow
  {
    SDL_Window* window;
    WindowProcedure procedure;
  };

  SWindow* Find(WindowHandle window);

  bool m_Started = false;
  std::string m_StartError;
  std::vector<SWindow> m_Windows;
  std::deque<SWindowMessage> m_Queue;
  bool m_QuitPosted = false;
  int32_t m_ExitCode = 0;
  int32_t m_CursorCount = 0;
};

// The message box of fatal errors for code that has no window interface at hand (the virtual file system's
// error box): an SDL box when there is a display, standard error otherwise.
void ShowSdlErrorBox(const char* text, const char* caption);
