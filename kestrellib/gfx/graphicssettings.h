// CGraphicsSettings: the player's graphics options, the "graphics" block of settings.txt. The adapter
// detection and the resolution lists belong to the graphics device and come with it.
#pragma once

#include "script/persistent.h"

#include <cstdint>

class CGraphicsSettings : public CPersistent
{
public:
  static constexpr int32_t MIN_WIDTH = 1024;
  static constexpr int32_t MIN_HEIGHT = 768;
  // The ranges of the numbered choices the file holds: adapter index, samples per pixel, anisotropy level.
  static constexpr int32_t MAX_ADAPTER = 15;
  static constexpr int32_t MAX_MULTI_SAMPLING = 16;
  static constexpr int32_t MAX_ANISOTROPY = 16;

  // The desktop size, raised to at least 1024 × 768 (with a log line for each raise).
  CGraphicsSettings(int32_t desktopWidth = MIN_WIDTH, int32_t desktopHeight = MIN_HEIGHT);

  bool IsFullScreen() const { return fullScreen; }
  void SetFullScreen(bool value) { fullScreen = value; }
  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }
  void SetSize(int32_t newWidth, int32_t newHeight)
  {
    width = newWidth;
    height = newHeight;
  }
  int32_t GetRefreshRate() const { return refreshRate; }
  void SetRefreshRate(int32_t value) { refreshRate = value; }
  float GetGamma() const { return gamma; }
  void SetGamma(float value) { gamma = value; }
  bool HasShadows() const { return shadows; }
  int32_t GetShadowSize() const { return shadowSize; }
  int32_t GetMultiSampling() const { return multiSampling; }
  int32_t GetAnisotropicFiltering() const { return anisotropicFiltering; }
  int32_t GetAdapter() const { return adapter; }
  bool IsVSync() const { return vsync; }
  bool IsDebugMonitor() const { return debugmonitor; }

  void ReadMember(ScriptReader& reader, int32_t key) override;
  void WriteMembers(ScriptWriter& writer) const override;
  // Checks the options against the hardware once the settings are read; the graphics device's own
  // detection overrides it. Here it changes nothing.
  virtual void DetectAdapter() {}

  // What the adapter offers, as the detection finds it (never read from or written to the file): video
  // memory in MB and the pixel shader version as major × 256 + minor. Until the adapter is measured they
  // hold the least the game starts with.
  int32_t GetVideoMemory() const { return videoMemory; }
  int32_t GetPixelShaderVersion() const { return pixelShaderVersion; }
  void SetAdapterCapabilities(int32_t videoMemoryMegabytes, int32_t shaderVersion)
  {
    videoMemory = videoMemoryMegabytes;
    pixelShaderVersion = shaderVersion;
  }

private:
  // A size below 1024 × 768 is raised, with a log line for each side.
  void SetCheckedSize(int32_t newWidth, int32_t newHeight);

  bool vsync = true;
  bool debugmonitor = false;
  int32_t adapter = 0;
  int32_t width;
  int32_t height;
  int32_t refreshRate = 60;
  bool fullScreen = true;
  int32_t anisotropicFiltering = 0;
  int32_t multiSampling = 0;
  bool shadows = false;
  float gamma = 50.0f;
  int32_t shadowSize = 2048;
  int32_t videoMemory = 128;
  int32_t pixelShaderVersion = 0x200;
};
