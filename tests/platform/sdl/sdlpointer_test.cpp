// The pointer as the GUI reads it: moved through the X server (as a person's mouse moves it) over the program's
// window, windowed and full screen, and read in the picture's pixels.
#include "app/windowinterface.h"
#include "sdl/sdlinput.h"
#include "sdl/sdlwindow.h"
#include "system/mouse.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/xdisplay.h"

namespace
{
constexpr int PICTURE_WIDTH = 1024;
constexpr int PICTURE_HEIGHT = 768;

void Pump(SdlWindowInterface& windows)
{
  SWindowMessage message;
  while (windows.PeekMessage(message))
    windows.DispatchMessage(message);
}

Window XWindowOf(WindowHandle handle)
{
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(handle), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return 0;
  return info.info.x11.window;
}
} // namespace

// The test runs' Xvfb has no window manager: a full-screen window stays as it was made, which is the case where
// SDL's idea of it was wrong.
TEST(SdlPointerTest, ThePointerOverTheWindowIsReadInThePicturesPixels)
{
  auto windows = std::make_unique<SdlWindowInterface>();
  if (!windows->IsStarted() || !windows->HasDisplay())
    GTEST_SKIP() << "no display";
  CXDisplay display;
  if (!display.IsUsable())
    GTEST_SKIP() << "no X display with the test extension";
  const int screenWidth = DisplayWidth(display.Get(), DefaultScreen(display.Get()));
  const int screenHeight = DisplayHeight(display.Get(), DefaultScreen(display.Get()));

  struct SCase
  {
    const char* name;
    bool fullScreen;
  };
  for (const SCase& c : {SCase{"windowed", false}, SCase{"full screen", true}})
  {
    WindowHandle handle = windows->CreateMainWindow("pointer test", 30, 30, PICTURE_WIDTH, PICTURE_HEIGHT,
                                                    c.fullScreen, nullptr);
    ASSERT_NE(handle, nullptr) << c.name;
    windows->ShowWindow(handle);
    const Window window = XWindowOf(handle);
    ASSERT_NE(window, 0u) << c.name;
    ASSERT_TRUE(WaitUntil([&] { Pump(*windows); return display.PlaceOf(window).viewable; })) << c.name;
    const SWindowPlace place = display.PlaceOf(window);
    if (c.fullScreen)
    {
      EXPECT_EQ(place.x, 0) << c.name;
      EXPECT_EQ(place.y, 0) << c.name;
      EXPECT_EQ(place.width, screenWidth) << c.name;
      EXPECT_EQ(place.height, screenHeight) << c.name;
    }
    CWindowsMouse mouse(handle, c.fullScreen, GetSdlCursors());
    mouse.SetLimits({PICTURE_WIDTH, PICTURE_HEIGHT});
    // A sweep across the window: each point differs from the one before in both directions.
    const struct
    {
      int x, y;
    } points[] = {{1, 1}, {3, 2}, {2, 3}, {7, 7}};
    for (const auto& point : points)
    {
      const int x = place.x + place.width * point.x / 8;
      const int y = place.y + place.height * point.y / 8;
      display.MovePointer(x, y);
      const CPoint<int32_t> expected((x - place.x) * PICTURE_WIDTH / place.width,
                                     (y - place.y) * PICTURE_HEIGHT / place.height);
      const bool reached = WaitUntil([&] { Pump(*windows); return mouse.GetPosition() == expected; },
                                     std::chrono::seconds(5));
      const CPoint<int32_t> read = mouse.GetPosition();
      EXPECT_TRUE(reached) << c.name << ": the pointer at (" << x << ", " << y << ") on a " << place.width << "x"
                           << place.height << " window at (" << place.x << ", " << place.y << ") reads (" << read.x
                           << ", " << read.y << "), not (" << expected.x << ", " << expected.y << ")";
    }
    windows->DestroyWindow(handle);
    Pump(*windows);
  }
}
