// CGraphicsSettings: the player's graphics options, the "graphics" block of settings.txt, with what the
// adapter detection finds out about the hardware at start-up and the usable resolutions.
#pragma once

#include "core/string.h"
#include "gfx/devicetypes.h"
#include "script/persistent.h"

#include <cstdint>
#include <functional>
#include <vector>

class IDirect3D9;

// One multisample level (2 to 16 samples): whether the detection found it and its highest quality.
struct SMultiSampleSupport
{
  D3DMULTISAMPLE_TYPE type;
  bool supported;
  DWORD highestQuality;
};
inline constexpr int MULTI_SAMPLE_LEVELS = 15;
extern SMultiSampleSupport g_MultiSampleSupport[MULTI_SAMPLE_LEVELS];
// All levels back to unsupported (before each detection).
void ResetMultiSampleSupport();

// A usable display size with its refresh rates in enumeration order.
struct SResolution
{
  int32_t width;
  int32_t height;
  std::vector<int32_t> refreshRates;
};

// What the detection needs of the layers above: a hidden probe window for the throw-away device (none
// means the back end makes its own), the cursor, the error box and the immediate end of the process.
struct SAdapterDetectionHooks
{
  std::function<HWND(const char* title, int32_t width, int32_t height)> createProbeWindow;
  std::function<void(HWND window)> destroyProbeWindow;
  std::function<void(bool show)> showCursor;
  std::function<void(const CString& text, const CString& caption)> showMessageBox;
  // Must not return; without one the process ends with the status given.
  std::function<void(int status)> fatalExit;
};
SAdapterDetectionHooks& GetAdapterDetectionHooks();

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
  // The configured level when it is 2 or more and supported, else 0.
  int32_t GetMultiSampling() const;
  // The level as configured (and lowered by the detection).
  int32_t GetConfiguredMultiSampling() const { return multiSampling; }
  void SetMultiSampling(int32_t level) { multiSampling = level; }
  int32_t GetAnisotropicFiltering() const { return anisotropicFiltering; }
  int32_t GetAdapter() const { return adapter; }
  bool IsVSync() const { return vsync; }
  bool IsDebugMonitor() const { return debugmonitor; }

  void ReadMember(ScriptReader& reader, int32_t key) override;
  void WriteMembers(ScriptWriter& writer) const override;
  // Examines the adapter with a throw-away device once the settings are read: corrects what the hardware
  // cannot honour and records what it offers; ends the process (status 1) when no device can be made.
  // Without a device back end installed (a run without graphics) nothing is examined.
  virtual void DetectAdapter();

  // Adapter 0's display modes in X8R8G8B8 of at least 1024 × 768 and 50 Hz, into resolutions.
  void BuildResolutionList(IDirect3D9* direct3d);
  // The usable size nearest the one asked for (1024 × 768, with an assertion, when none is near); sets the
  // refresh rate from the chosen entry.
  void ValidateResolution(int32_t& outWidth, int32_t& outHeight, int32_t requestedWidth, int32_t requestedHeight,
                          bool desktopFallback);
  // The entry's rate closest to the one given (the first of equals); the rate itself when none is listed.
  static int32_t PickClosestRefreshRate(const SResolution& entry, int32_t rate);
  // Full screen: a refresh rate of 0 becomes the smallest of the first entry of that height, else 60.
  void SelectRefreshRate();
  // No device can be made: the error box (with advice when there are 2 adapters or more), then the process
  // ends with status 1 through the fatal-exit hook.
  [[noreturn]] static void EndWithoutDevice(UINT adapterCount);
  const std::vector<SResolution>& GetResolutions() const { return resolutions; }
  void SetResolutions(std::vector<SResolution> list) { resolutions = std::move(list); }

  // What the adapter offers, as the detection finds it (never read from or written to the file): video
  // memory in MB and the pixel shader version as major × 256 + minor. Until the adapter is measured they
  // hold the least the game starts with.
  int32_t GetVideoMemory() const { return videoMemory; }
  int32_t GetPixelShaderVersion() const { return pixelShaderVersion; }
  int32_t GetVertexShaderVersion() const { return vertexShaderVersion; }
  DWORD GetVertexProcessing() const { return vertexProcessing; }
  bool HasHardwareTnL() const { return hardwareTnL; }
  int32_t GetMaxAnisotropy() const { return maxAnisotropy; }
  bool HasInstancing() const { return instancing; }
  void SetShadows(bool value) { shadows = value; }
  void SetAdapterCapabilities(int32_t videoMemoryMegabytes, int32_t shaderVersion)
  {
    videoMemory = videoMemoryMegabytes;
    pixelShaderVersion = shaderVersion;
  }

private:
  // A size below 1024 × 768 is raised, with a log line for each side.
  void SetCheckedSize(int32_t newWidth, int32_t newHeight);

  // The detection's steps over one Direct3D object; false when no device could be made.
  bool DetectWith(IDirect3D9* direct3d, HWND window);

  std::vector<SResolution> resolutions;
  DWORD vertexProcessing = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  bool hardwareTnL = false;
  int32_t maxAnisotropy = 0;
  int32_t vertexShaderVersion = 0;
  bool instancing = false;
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
