// Test helper: a window interface of one main window whose messages the test queues; the default procedure's
// calls are recorded.
#pragma once

#include "app/windowinterface.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// Stands in for the window system and runs entirely on the caller's thread. Messages queued by
// Post leave through PeekMessage, and DispatchMessage passes them to the procedure given at
// creation; what that procedure hands on to DefWindowProc is recorded. Closing by default destroys
// the window, which calls the procedure again with WM_DESTROY. The public fields are the state
// itself, for tests to read or preset.
class FakeWindows : public WindowInterface
{
public:
  WindowHandle CreateMainWindow(const CString& title, int32_t x, int32_t y, int32_t width, int32_t height,
                                bool fullScreen, WindowProcedure procedure) override
  {
    // The application has one main window: a second one while the first exists would leak it.
    EXPECT_FALSE(exists) << "a second main window";
    ++created;
    this->title = title.GetString();
    this->x = x;
    this->y = y;
    this->width = width;
    this->height = height;
    this->fullScreen = fullScreen;
    this->procedure = procedure;
    exists = true;
    // The flag's address serves as the handle: it is non-null and stays the same for this object's
    // life, even across a second creation.
    return &exists;
  }
  void DestroyWindow(WindowHandle window) override
  {
    if (!exists)
      return;
    // The procedure is called directly, not through the queue, and while the window still counts
    // as existing.
    procedure(window, WM_DESTROY, 0, 0);
    exists = false;
  }
  void ShowWindow(WindowHandle) override { shown = true; }
  void SetWindowTitle(WindowHandle window, const CString& title) override
  {
    if (exists && window == &exists)
      this->title = title.GetString();
  }
  bool PeekMessage(SWindowMessage& message) override
  {
    if (!queue.empty())
    {
      message = queue.front();
      queue.pop_front();
      return true;
    }
    // Quit is reported only once the queue is empty, so messages posted before or after the
    // request are still delivered first.
    if (!quitPosted)
      return false;
    // Cleared so that one request yields one WM_QUIT.
    quitPosted = false;
    message = SWindowMessage{nullptr, WM_QUIT, 0, 0};
    return true;
  }
  int64_t DispatchMessage(const SWindowMessage& message) override
  {
    // Messages still queued when the window is destroyed are dropped here with result 0.
    return message.message == WM_QUIT || !exists ? 0
                                                : procedure(message.window, message.message, message.wParam,
                                                            message.lParam);
  }
  int64_t DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM) override
  {
    // Recorded before the close is acted on, so WM_CLOSE precedes anything the procedure passes on
    // while handling WM_DESTROY.
    defaults.push_back({message, wParam});
    if (message == WM_CLOSE)
      DestroyWindow(window);
    return 0;
  }
  void PostQuitMessage(int32_t) override { quitPosted = true; }
  // Returns the count after the change, as Windows does: from 0, hiding gives -1 and showing again
  // gives 0.
  int32_t ShowCursor(bool show) override { return cursorCount += show ? 1 : -1; }
  void ShowMessageBox(const CString&, const CString&) override {}

  void Post(uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0)
  {
    queue.push_back(SWindowMessage{&exists, message, wParam, lParam});
  }

  std::string title;
  int32_t created = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool fullScreen = false;
  WindowProcedure procedure = nullptr;
  bool exists = false;
  bool shown = false;
  bool quitPosted = false;
  int32_t cursorCount = 0;
  std::deque<SWindowMessage> queue;
  std::vector<std::pair<uint32_t, WPARAM>> defaults;
};
