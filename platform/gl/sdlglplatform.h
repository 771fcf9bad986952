// The OpenGL back end's platform on SDL: contexts on the program's SDL windows (or on a hidden window of
// their own), the display modes of display 0, and the renderer's facts from a hidden probe window. SDL's
// video part must be running (the window interface starts it).
#pragma once

#include "gl/glplatform.h"

class CSdlGLPlatform : public CGLPlatform
{
public:
  std::unique_ptr<CGLContext> CreateContext(HWND window, std::string& error) override;
  std::vector<D3DDISPLAYMODE> GetDisplayModes() override;
  D3DDISPLAYMODE GetCurrentDisplayMode() override;
  bool ProbeRenderer(SGLFacts& facts) override;
};

// The adapter detection's probe window: hidden, OpenGL-capable, never shown; null when none can be made.
HWND CreateSdlProbeWindow(const char* title, int32_t width, int32_t height);
void DestroySdlProbeWindow(HWND window);
// Moves the window: full screen, to the display's corner with that size; windowed, its client area to
// (x, y) with that size.
void MoveSdlWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool fullScreen);
