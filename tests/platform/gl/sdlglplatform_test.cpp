/*
 * Runs the OpenGL back end on real SDL windows, once through the Direct3D interfaces directly and
 * once through CGraphics. Both tests create a window, install the platform, draw and read pixels
 * back with the window still open. The first checks what reaches the window's back buffer; the
 * second compares frames drawn before and after each device reset. The installed factory is
 * global, so each test clears it after its device is gone and before it destroys the window.
 */
#include "gl/sdlglplatform.h"

#include "gfx/graphicssettings.h"
#include "gl/gldirect3d.h"
#include "gl/glheaders.h"
#include "scene/graphics.h"
#include "sdl/sdlwindow.h"
#include "support/frameobjects.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Needs a display: Xvfb in the test runs.
TEST(SdlGLPlatformTest, ADeviceOnTheWindowPresentsAndShutsDown)
{
  auto windows = std::make_unique<SdlWindowInterface>();
  ASSERT_TRUE(windows->IsStarted()) << windows->GetStartError();
  WindowHandle window = windows->CreateMainWindow("device", 30, 30, 320, 200, false, nullptr);
  ASSERT_NE(window, nullptr);
  windows->ShowWindow(window);

  InstallGLDirect3D(std::make_shared<CSdlGLPlatform>());
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(direct3d, nullptr);
  D3DADAPTER_IDENTIFIER9 identifier;
  ASSERT_EQ(direct3d->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
  EXPECT_GT(std::strlen(identifier.Description), 0u);
  // The screen's modes, each with a refresh rate (Xvfb gives none: 60).
  ASSERT_GT(direct3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 0u);
  D3DDISPLAYMODE mode;
  ASSERT_EQ(direct3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 0, &mode), D3D_OK);
  EXPECT_GT(mode.RefreshRate, 0u);

  // The back buffer's width and height are not set here. CreateDevice writes the sizes it chose
  // back into this structure, where they are checked below.
  D3DPRESENT_PARAMETERS parameters;
  parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  parameters.hDeviceWindow = window;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                   &device),
            D3D_OK);
  EXPECT_EQ(parameters.BackBufferWidth, 320u) << "a size of 0 takes the window's";
  EXPECT_EQ(parameters.BackBufferHeight, 200u);
  // The gamma ramp is kept even where the display refuses it.
  D3DGAMMARAMP ramp;
  // The steepest entry is 255 * 200 = 51000, which still fits a 16-bit WORD.
  for (int i = 0; i < 256; ++i)
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(i * 200);
  device->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
  D3DGAMMARAMP read;
  device->GetGammaRamp(0, &read);
  EXPECT_EQ(read.red[255], ramp.red[255]);
  // Frames with a red top row band: the window shows them upright.
  const D3DVIEWPORT9 top{0, 0, 320, 10, 0.0f, 1.0f};
  for (int frame = 0; frame < 3; ++frame)
  {
    ASSERT_EQ(device->TestCooperativeLevel(), D3D_OK);
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0);
    device->SetViewport(&top);
    // A clear without rectangles is limited to the viewport, so the red reaches rows 0 to 9 and
    // leaves the blue below.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    device->EndScene();
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  // Mesa's software swap copies the back buffer to the window and leaves it as it was: read it there.
  uint32_t shown[2] = {};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // OpenGL counts rows from the bottom, so in a window 200 high y = 199 is the top row and y = 0
  // the bottom one. A picture shown upside down would swap the two colours.
  glReadPixels(5, 199, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &shown[0]);
  glReadPixels(5, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &shown[1]);
  EXPECT_EQ(shown[0] & 0xFFFFFF, 0xFF0000u) << "the window's top row";
  EXPECT_EQ(shown[1] & 0xFFFFFF, 0x336699u) << "its bottom row";
  // The device goes first, since a Direct3D device holds a reference to the object that created
  // it. Both counts must reach 0, which shows that nothing was left holding on.
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(direct3d->Release(), 0u);
  SetDirect3DFactory({});
  windows->DestroyWindow(window);
}

// The corner of the back buffer that the test's frame draws in.
constexpr uint32_t CORNER_WIDTH = 320;
constexpr uint32_t CORNER_HEIGHT = 200;

// Draws one frame and returns its corner. The pixels are read before Present, because a back
// buffer's contents cannot be relied on after a swap.
SImage DrawCorner(CGraphics& graphics)
{
  EXPECT_TRUE(graphics.CheckDevice());
  graphics.BeginScene(false);
  graphics.ClearToColor(0x20, 0x30, 0x40);
  graphics.RenderScene(false);
  graphics.Render2d(false);
  graphics.EndScene();
  SImage image = ReadBackBufferCorner(graphics.GetDevice(), CORNER_WIDTH, CORNER_HEIGHT);
  graphics.Present();
  return image;
}

// Needs a display: Xvfb in the test runs, whose screen (1280 × 1024) is the one mode listed.
TEST(SdlGLPlatformTest, TheGraphicsObjectDrawsTheSameFrameAfterSwitchingToFullScreenAndBack)
{
  auto windows = std::make_unique<SdlWindowInterface>();
  ASSERT_TRUE(windows->IsStarted()) << windows->GetStartError();
  WindowHandle window = windows->CreateMainWindow("reset", 0, 0, 1280, 1024, false, nullptr);
  ASSERT_NE(window, nullptr);
  windows->ShowWindow(window);
  InstallGLDirect3D(std::make_shared<CSdlGLPlatform>());
  CGraphicsSettings settings(1280, 1024);
  settings.SetFullScreen(false);
  {
    // The inner block destroys the graphics object and its rectangles before the factory is
    // cleared and the window destroyed.
    CGraphics graphics(window, &settings);
    ASSERT_NE(graphics.GetDevice(), nullptr);
    EXPECT_EQ(graphics.GetPresentParameters().BackBufferWidth, 1280u);
    const uint32_t screen = (1024u << 16) | 1280u;
    // The rectangles cover x 8 to 71, y 8 to 31 and x 40 to 103, y 20 to 43. Point (50, 25) lies
    // in both, and red is expected there because it was attached later.
    CTestRectangle yellow(screen, 8, 8, 64, 24, 0xFFE0C020);
    CTestRectangle red(screen, 40, 20, 64, 24, 0xFFC03030);
    yellow.AttachTo(graphics.GetRoot2d());
    red.AttachTo(graphics.GetRoot2d());
    const SImage before = DrawCorner(graphics);
    EXPECT_EQ(before.At(50, 25) & 0xFFFFFF, 0xC03030u);

    CPoint<int32_t> size;
    graphics.GetScreenSize(size);
    // Goes to full screen and then back, comparing each frame with the one drawn before any reset,
    // so differences cannot build up unseen.
    for (bool fullscreen : {true, false})
    {
      graphics.ResetDevice(size, settings.GetRefreshRate(), fullscreen);
      ASSERT_TRUE(graphics.WasDeviceReset()) << fullscreen;
      // Cleared by hand so that the next turn's check sees its own reset and not this one.
      graphics.SetDeviceReset(false);
      EXPECT_EQ(graphics.GetPresentParameters().BackBufferWidth, 1280u) << fullscreen;
      // SDL_WINDOW_FULLSCREEN_DESKTOP has more than one bit and shares one with
      // SDL_WINDOW_FULLSCREEN, so the masked value is compared with the whole flag instead of with
      // zero.
      const bool shownFullScreen =
          (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
          SDL_WINDOW_FULLSCREEN_DESKTOP;
      EXPECT_EQ(shownFullScreen, fullscreen);
      const SImage after = DrawCorner(graphics);
      SImage difference;
      EXPECT_EQ(CountDifferentPixels(after, before, 2, difference), 0u) << (fullscreen ? "full screen" : "windowed");
    }
  }
  SetDirect3DFactory({});
  windows->DestroyWindow(window);
}
} // namespace
