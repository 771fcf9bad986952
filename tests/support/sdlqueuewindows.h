// Test helper: a window interface whose messages come out of SDL's event queue, turned into window messages by
// the platform's own translation and handed to the procedure of the main window the application made. The
// window itself is null, as the EGL back end draws without one; events pushed with SDL_PushEvent reach the
// application as a person's clicks and keys do.
#pragma once

#include "app/windowinterface.h"
#include "sdl/sdlmessages.h"

#include <SDL.h>

#include <deque>
#include <string>

class CSdlQueueWindows : public CNullWindowInterface
{
public:
  CSdlQueueWindows()
  {
    m_Started = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!m_Started)
      m_Error = SDL_GetError();
    else
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  ~CSdlQueueWindows() override
  {
    if (m_Started)
    {
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
  }
  CSdlQueueWindows(const CSdlQueueWindows&) = delete;
  CSdlQueueWindows& operator=(const CSdlQueueWindows&) = delete;

  bool IsStarted() const { return m_Started; }
  const std::string& GetError() const { return m_Error; }

  WindowHandle CreateMainWindow(const CString&, int32_t, int32_t, int32_t, int32_t, bool,
                                WindowProcedure procedure) override
  {
    m_Procedure = procedure;
    return nullptr;
  }
  void DestroyWindow(WindowHandle) override { m_Procedure = nullptr; }
  bool PeekMessage(SWindowMessage& message) override
  {
    if (m_Queue.empty() && m_Started)
    {
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0)
        TranslateSdlEvent(event, nullptr, KMOD_NONE, m_Queue);
    }
    if (m_Queue.empty())
      return CNullWindowInterface::PeekMessage(message);
    message = m_Queue.front();
    m_Queue.pop_front();
    return true;
  }
  void DropPresses() override
  {
    if (m_Started)
      DropSdlPresses(m_Queue);
  }
  int64_t DispatchMessage(const SWindowMessage& message) override
  {
    if (message.message == WM_QUIT || m_Procedure == nullptr)
      return 0;
    return m_Procedure(message.window, message.message, message.wParam, message.lParam);
  }

  // A left click at the point of the picture: the button down and up.
  static bool PushLeftClick(int32_t x, int32_t y) { return PushClick(x, y, SDL_BUTTON_LEFT); }
  // The same with the button given (SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT), as the click of that count.
  static bool PushClick(int32_t x, int32_t y, Uint8 button, Uint8 clicks = 1)
  {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    {
      SDL_Event event{};
      event.type = type;
      event.button.type = type;
      event.button.button = button;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = clicks;
      event.button.x = x;
      event.button.y = y;
      if (SDL_PushEvent(&event) != 1)
        return false;
    }
    return true;
  }

  // The left button alone going down (or up) at the point: a press held over frames, as a drag starts or ends.
  static bool PushLeftButton(int32_t x, int32_t y, bool down)
  {
    const Uint32 type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return SDL_PushEvent(&event) == 1;
  }

  // A left double click at the point: a click, then a second one that SDL counts as the second.
  static bool PushLeftDoubleClick(int32_t x, int32_t y)
  {
    return PushClick(x, y, SDL_BUTTON_LEFT) && PushClick(x, y, SDL_BUTTON_LEFT, 2);
  }

  // Text typed: the characters as SDL's text input hands them on.
  static bool PushText(const char* text)
  {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    return SDL_PushEvent(&event) == 1;
  }

  // A key pressed and let go.
  static bool PushKey(SDL_Scancode scancode)
  {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
      SDL_Event event{};
      event.type = type;
      event.key.type = type;
      event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.scancode = scancode;
      event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
      if (SDL_PushEvent(&event) != 1)
        return false;
    }
    return true;
  }

private:
  bool m_Started = false;
  std::string m_Error;
  WindowProcedure m_Procedure = nullptr;
  std::deque<SWindowMessage> m_Queue;
};
