/*
 * Provides OpenGL contexts, display modes and window helpers through SDL. Window handles are
 * SDL_Window pointers behind HWND. CreateContext sets the context attributes, makes a hidden
 * window when none is given, and hands both to a CSdlGLContext, which then behaves as if it had no
 * window. ProbeRenderer uses that same path for a short-lived context and afterwards puts back the
 * one that was current. Functions that need SDL's video part check for it and fail quietly when it
 * is not running.
 */
#include "gl/sdlglplatform.h"

#include "gl/glheaders.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace
{
// The attributes are global to SDL and are read when windows and contexts are created, so this
// must run before both.
void AskForCoreContext()
{
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// m_OwnsWindow also means "no visible window": sizes read 0 × 0, and swaps, gamma and full screen
// do nothing. A window passed in by the caller is never destroyed here.
class CSdlGLContext : public CGLContext
{
public:
  // Takes the hidden window when it made one of its own.
  CSdlGLContext(SDL_Window* window, SDL_GLContext context, bool ownsWindow)
      : m_Window(window), m_Context(context), m_OwnsWindow(ownsWindow)
  {
  }
  ~CSdlGLContext() override
  {
    // The context is released before it is deleted, and the window goes last because the context
    // was made on it. This leaves the calling thread with no current context, whichever one it
    // had.
    SDL_GL_MakeCurrent(m_Window, nullptr);
    SDL_GL_DeleteContext(m_Context);
    if (m_OwnsWindow)
      SDL_DestroyWindow(m_Window);
  }
  bool MakeCurrent() override { return SDL_GL_MakeCurrent(m_Window, m_Context) == 0; }
  void SwapBuffers() override
  {
    if (!m_OwnsWindow)
      SDL_GL_SwapWindow(m_Window);
  }
  void GetDrawableSize(UINT& width, UINT& height) override
  {
    width = height = 0;
    if (m_OwnsWindow)
      return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    width = static_cast<UINT>(w > 0 ? w : 0);
    height = static_cast<UINT>(h > 0 ? h : 0);
  }
  // SDL applies the interval to the current context, so MakeCurrent must come first.
  bool SetSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }
  bool SetGammaRamp(const D3DGAMMARAMP& ramp) override
  {
    return !m_OwnsWindow && SDL_SetWindowGammaRamp(m_Window, ramp.red, ramp.green, ramp.blue) == 0;
  }
  void SetFullScreen(bool fullScreen, UINT width, UINT height) override
  {
    if (m_OwnsWindow)
      return;
    // Over the whole display first, so that the window is where SDL takes it to be without a window
    // manager that carries full screen out.
    SDL_Rect bounds;
    // Only the change into full screen moves the window. SDL_WINDOW_FULLSCREEN_DESKTOP contains
    // the SDL_WINDOW_FULLSCREEN bit, so this test sees either kind.
    const bool toFullScreen = fullScreen && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) == 0;
    // SDL returns a negative index on failure; display 0 then stands in.
    if (toFullScreen && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(m_Window), 0), &bounds) == 0)
    {
      SDL_SetWindowPosition(m_Window, bounds.x, bounds.y);
      SDL_SetWindowSize(m_Window, bounds.w, bounds.h);
    }
    // Desktop full screen keeps the desktop's mode, so width and height count only for windowed
    // mode.
    SDL_SetWindowFullscreen(m_Window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The size is applied after full screen has ended; a zero width or height keeps the size SDL
    // restores.
    if (!fullScreen && width > 0 && height > 0)
      SDL_SetWindowSize(m_Window, static_cast<int>(width), static_cast<int>(height));
  }

private:
  SDL_Window* m_Window;
  SDL_GLContext m_Context;
  bool m_OwnsWindow;
};

SDL_Window* MakeHiddenWindow()
{
  return SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}
} // namespace

std::unique_ptr<CGLContext> CSdlGLPlatform::CreateContext(HWND window, std::string& error)
{
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
  {
    error = "the video system is not running";
    return nullptr;
  }
  AskForCoreContext();
  SDL_Window* target = static_cast<SDL_Window*>(window);
  const bool ownsWindow = target == nullptr;
  // The window is made only when none was given, and after the attributes are set.
  if (ownsWindow && (target = MakeHiddenWindow()) == nullptr)
  {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(target);
  if (context == nullptr || SDL_GL_MakeCurrent(target, context) != 0)
  {
    // The message is copied before the clean-up, whose SDL calls could replace it.
    error = SDL_GetError();
    if (context != nullptr)
      SDL_GL_DeleteContext(context);
    if (ownsWindow)
      SDL_DestroyWindow(target);
    return nullptr;
  }
  // From here the context object owns the GL context, current on this thread, and the hidden
  // window if there is one.
  return std::make_unique<CSdlGLContext>(target, context, ownsWindow);
}

std::vector<D3DDISPLAYMODE> CSdlGLPlatform::GetDisplayModes()
{
  std::vector<D3DDISPLAYMODE> modes;
  // SDL reports failure as a negative count, which the loop treats as no modes.
  const int count = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetNumDisplayModes(0) : 0;
  for (int i = 0; i < count; ++i)
  {
    SDL_DisplayMode mode;
    // Every mode is listed as X8R8G8B8, whatever pixel format SDL names; a mode that can't be read
    // is skipped.
    if (SDL_GetDisplayMode(0, i, &mode) == 0)
      modes.push_back({static_cast<UINT>(mode.w), static_cast<UINT>(mode.h), static_cast<UINT>(mode.refresh_rate),
                       D3DFMT_X8R8G8B8});
  }
  return modes;
}

D3DDISPLAYMODE CSdlGLPlatform::GetCurrentDisplayMode()
{
  SDL_DisplayMode mode;
  // Reads the desktop's mode, or returns all zeros on failure.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0)
    return {};
  return {static_cast<UINT>(mode.w), static_cast<UINT>(mode.h), static_cast<UINT>(mode.refresh_rate),
          D3DFMT_X8R8G8B8};
}

bool CSdlGLPlatform::ProbeRenderer(SGLFacts& facts)
{
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    return false;
  // Creating the probe makes its context current, so the caller's is remembered first.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  std::string error;
  bool probed = false;
  {
    // The inner block ends the probe before the old context returns; its destructor would
    // otherwise leave no context current.
    std::unique_ptr<CGLContext> probe = CreateContext(nullptr, error);
    if (probe)
    {
      facts = ReadGLFacts();
      probed = true;
    }
  }
  if (previousContext != nullptr)
    SDL_GL_MakeCurrent(previousWindow, previousContext);
  return probed;
}

HWND CreateSdlProbeWindow(const char* title, int32_t width, int32_t height)
{
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    return nullptr;
  return SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

void DestroySdlProbeWindow(HWND window)
{
  if (window != nullptr)
    SDL_DestroyWindow(static_cast<SDL_Window*>(window));
}

void MoveSdlWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool fullScreen)
{
  auto* sdlWindow = static_cast<SDL_Window*>(window);
  if (sdlWindow == nullptr)
    return;
  // SDL places and sizes the client area; the frame is the window manager's.
  SDL_SetWindowSize(sdlWindow, width, height);
  // In full screen x and y are ignored and only the size is applied.
  if (!fullScreen)
    SDL_SetWindowPosition(sdlWindow, x, y);
}
