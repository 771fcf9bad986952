// CGraphicsSettings: the player's graphics options (the "graphics" block of settings.txt). So far only the
// members the application frame and the assertion dialog read.
#pragma once

#include <cstdint>

class CGraphicsSettings
{
public:
  // The desktop size, raised to at least 1024 × 768.
  CGraphicsSettings(int32_t desktopWidth = 1024, int32_t desktopHeight = 768)
      : width(desktopWidth < 1024 ? 1024 : desktopWidth), height(desktopHeight < 768 ? 768 : desktopHeight)
  {
  }

  bool IsFullScreen() const { return fullScreen; }
  void SetFullScreen(bool value) { fullScreen = value; }
  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }
  void SetSize(int32_t newWidth, int32_t newHeight)
  {
    width = newWidth;
    height = newHeight;
  }

private:
  int32_t width;
  int32_t height;
  bool fullScreen = true;
};
