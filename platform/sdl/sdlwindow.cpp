#include "sdl/sdlwindow.h"

#include "core/codepage.h"
#include "core/log.h"
#include "sdl/sdlboxes.h"
#include "sdl/sdlmessages.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

namespace
{
void ShowBox(const char* text, const char* caption, SDL_Window* window)
{
  const std::string utf8Text = Cp1252ToUtf8(text);
  const std::string utf8Caption = Cp1252ToUtf8(caption);
  if (CanShowBoxes())
  {
    // Boxes need the video part; one asked for before it runs starts it for the while.
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const bool shown = SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
                       SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, utf8Caption.c_str(), utf8Text.c_str(), window) == 0;
    if (started)
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (shown)
      return;
  }
  std::cerr << utf8Caption << ": " << utf8Text << std::endl;
}
} // namespace

void ShowSdlErrorBox(const char* text, const char* caption) { ShowBox(text, caption, nullptr); }

SdlWindowInterface::SdlWindowInterface()
{
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
  {
    m_StartError = SDL_GetError();
    return;
  }
  m_Started = true;
  SDL_StartTextInput();
}

SdlWindowInterface::~SdlWindowInterface()
{
  for (const SWindow& window : m_Windows)
    SDL_DestroyWindow(window.window);
  m_Windows.clear();
  // The video part stays up to the end of the process: the OpenGL library of a GL window, once loaded,
  // does not unload cleanly.
}

bool SdlWindowInterface::HasDisplay() const { return CanShowBoxes(); }

SdlWindowInterface::SWindow* SdlWindowInterface::Find(WindowHandle window)
{
  for (SWindow& entry : m_Windows)
    if (entry.window == window)
      return &entry;
  return nullptr;
}

WindowHandle SdlWindowInterface::CreateMainWindow(const CString& title, int32_t x, int32_t y, int32_t width,
                                                  int32_t height, bool fullScreen, WindowProcedure procedure)
{
  if (!m_Started)
    return nullptr;
  const std::string utf8Title = Cp1252ToUtf8(title.GetStdString());
  const Uint32 flags = SDL_WINDOW_OPENGL | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_HIDDEN);
  // A full-screen window is made over the whole display: where no window manager carries full screen out,
  // it stays as made, and SDL's idea of its place and size (which it sets to the display's) is then true.
  SDL_Rect bounds{x, y, width, height};
  if (fullScreen && SDL_GetDisplayBounds(0, &bounds) != 0)
    bounds = SDL_Rect{static_cast<int>(SDL_WINDOWPOS_UNDEFINED), static_cast<int>(SDL_WINDOWPOS_UNDEFINED), width, height};
  SDL_Window* window = SDL_CreateWindow(utf8Title.c_str(), bounds.x, bounds.y, bounds.w, bounds.h, flags);
  if (window == nullptr)
  {
    KLOG(LOG_KERNEL_RELEASE) << "Could not create the main window: " << SDL_GetError() << std::endl;
    return nullptr;
  }
  m_Windows.push_back(SWindow{window, procedure});
  return window;
}

void SdlWindowInterface::DestroyWindow(WindowHandle window)
{
  SWindow* entry = Find(window);
  if (entry == nullptr)
    return;
  const WindowProcedure procedure = entry->procedure;
  if (procedure != nullptr)
    procedure(window, WM_DESTROY, 0, 0);
  // The procedure may have destroyed the window itself.
  entry = Find(window);
  if (entry == nullptr)
    return;
  SDL_DestroyWindow(entry->window);
  m_Windows.erase(m_Windows.begin() + (entry - m_Windows.data()));
  std::erase_if(m_Queue, [window](const SWindowMessage& message) { return message.window == window; });
}

void SdlWindowInterface::ShowWindow(WindowHandle window)
{
  if (SWindow* entry = Find(window))
    SDL_ShowWindow(entry->window);
}

void SdlWindowInterface::SetWindowTitle(WindowHandle window, const CString& title)
{
  if (SWindow* entry = Find(window))
    SDL_SetWindowTitle(entry->window, Cp1252ToUtf8(title.GetStdString()).c_str());
}

bool SdlWindowInterface::PeekMessage(SWindowMessage& message)
{
  if (m_Queue.empty() && m_Started)
  {
    // Input goes to the main window: the program has only the one.
    WindowHandle main = m_Windows.empty() ? nullptr : m_Windows.front().window;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
      TranslateSdlEvent(event, main, SDL_GetModState(), m_Queue);
  }
  if (!m_Queue.empty())
  {
    message = m_Queue.front();
    m_Queue.pop_front();
    return true;
  }
  if (m_QuitPosted)
  {
    m_QuitPosted = false;
    message = SWindowMessage{nullptr, WM_QUIT, static_cast<WPARAM>(m_ExitCode), 0};
    return true;
  }
  return false;
}

void SdlWindowInterface::DropPresses()
{
  if (m_Started)
    DropSdlPresses(m_Queue);
}

int64_t SdlWindowInterface::DispatchMessage(const SWindowMessage& message)
{
  if (message.message == WM_QUIT)
    return 0;
  SWindow* entry = Find(message.window);
  if (entry == nullptr || entry->procedure == nullptr)
    return 0;
  return entry->procedure(message.window, message.message, message.wParam, message.lParam);
}

int64_t SdlWindowInterface::DefWindowProc(WindowHandle window, uint32_t message, WPARAM, LPARAM)
{
  if (message == WM_CLOSE)
    DestroyWindow(window);
  return 0;
}

void SdlWindowInterface::PostQuitMessage(int32_t exitCode)
{
  m_QuitPosted = true;
  m_ExitCode = exitCode;
}

int32_t SdlWindowInterface::ShowCursor(bool show)
{
  m_CursorCount += show ? 1 : -1;
  if (m_Started)
    SDL_ShowCursor(m_CursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return m_CursorCount;
}

void SdlWindowInterface::ShowMessageBox(const CString& text, const CString& caption)
{
  ShowBox(text, caption, m_Windows.empty() ? nullptr : m_Windows.front().window);
}
