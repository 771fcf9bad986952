// What the OpenGL back end of the device layer needs of the windowing system: OpenGL 3.3 core contexts on
// the device window (or on no window, for tests), the display modes of the one adapter, and a look at the
// renderer. SDL provides them for the program (sdlglplatform.h), EGL for tests.
#pragma once

#include "gfx/devicetypes.h"

#include <memory>
#include <string>
#include <vector>

class CGLContext
{
public:
  virtual ~CGLContext() = default;
  // Makes the context current on the calling thread.
  virtual bool MakeCurrent() = 0;
  // Shows the window's default framebuffer; nothing without a window.
  virtual void SwapBuffers() = 0;
  // The window's drawable size; 0 × 0 without a window.
  virtual void GetDrawableSize(UINT& width, UINT& height) = 0;
  // 0 immediate, 1 at each vertical blank. False when the system refuses (Xvfb does), which is ignored.
  virtual bool SetSwapInterval(int interval) = 0;
  // Values 0 to 65535 for 256 steps of each channel; false when the system refuses (Xvfb does).
  virtual bool SetGammaRamp(const D3DGAMMARAMP& ramp) = 0;
  // Full screen at the size given, or windowed; the window's business.
  virtual void SetFullScreen(bool fullScreen, UINT width, UINT height) = 0;
};

// What the renderer tells of itself; read once from a context.
struct SGLFacts
{
  std::string renderer;
  std::string vendor;
  std::string version;
  int maxSamples = 0;
  int maxTextureSize = 0;
  int maxAnisotropy = 0;
};

// Reads the facts from the current context.
SGLFacts ReadGLFacts();

class CGLPlatform
{
public:
  virtual ~CGLPlatform() = default;
  // An OpenGL 3.3 core context on the window (null: on no window), made current; null with the reason when
  // none can be made.
  virtual std::unique_ptr<CGLContext> CreateContext(HWND window, std::string& error) = 0;
  // The adapter's display modes and its current one (refresh rate 0 means unknown).
  virtual std::vector<D3DDISPLAYMODE> GetDisplayModes() = 0;
  virtual D3DDISPLAYMODE GetCurrentDisplayMode() = 0;
  // The renderer's facts, from a context of its own that it leaves behind; false when none can be made.
  virtual bool ProbeRenderer(SGLFacts& facts) = 0;
};
