/*
 * Reads and writes the graphics options, corrects them against the hardware and matches the wanted
 * size to the display's modes. DetectAdapter runs after the options are read: it probes Direct3D
 * through DetectWith, which lowers options the adapter cannot honour, fills g_MultiSampleSupport
 * and records the capabilities. GetMultiSampling later answers from that shared table, so before a
 * detection it gives 0. ValidateResolution and SelectRefreshRate work on the resolution list,
 * which BuildResolutionList or SetResolutions must fill first. The window, cursor, message box and
 * process end are reached through the detection hooks, which may be left unset.
 */
#include "gfx/graphicssettings.h"

#include "core/assert.h"
#include "core/log.h"
#include "gfx/device.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// Below 1 gives 256, above 4096 gives 4096, and the result is raised to a power of two.
int32_t CheckedShadowSize(int32_t size)
{
  if (size < 1)
    size = 256;
  if (size > 4096)
    size = 4096;
  // Doubles from 1 until the size is reached, so 1500 gives 2048 and an exact power such as 1024
  // stays. The cap above has to come first: it ends the doubling at 4096 at the latest, well
  // before the integer could overflow.
  int32_t power = 1;
  while (power < size)
    power *= 2;
  return power;
}
constexpr const char* PROBE_WINDOW = "VakDetectWindow";
constexpr int32_t PROBE_SIZE = 128;
// Packs the four letters with the first in the lowest byte, the layout Direct3D uses for FOURCC
// codes, so that the value can stand in for a D3DFORMAT.
constexpr DWORD FOURCC_INST = 'I' | ('N' << 8) | ('S' << 16) | (static_cast<DWORD>('T') << 24);
constexpr int32_t DETECTED_VIDEO_MEMORY = 1342;

// Direct3D marks the shader kind in the upper 16 bits; dropping them leaves major × 256 + minor.
// Vertex shader 3.0 arrives as 0xFFFE0300 and becomes 0x300, which is 768.
int32_t ShaderVersion(DWORD capability) { return static_cast<int32_t>(capability & 0xFFFF); }

std::string GuidText(const GUID& guid)
{
  // The text takes 38 characters with its braces and dashes, plus the terminator, so 64 bytes hold
  // it.
  char text[64];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

void LogShaderVersion(const char* kind, int32_t version)
{
  // Splits the number that ShaderVersion leaves: 0x300 prints as 3.0. A version of 0 means that
  // the device has no such shader.
  if (version > 0)
    KLOG(LOG_KERNEL_RELEASE) << kind << " Shader version: " << (version >> 8) << "." << (version & 0xFF)
                             << std::endl;
  else
    KLOG(LOG_KERNEL_RELEASE) << kind << " Shader not supported!" << std::endl;
}
} // namespace

// Entry i stands for i + 2 samples. DetectWith and GetMultiSampling both index with samples - 2,
// so the order and the length must stay in step with them.
SMultiSampleSupport g_MultiSampleSupport[MULTI_SAMPLE_LEVELS] = {
    {static_cast<D3DMULTISAMPLE_TYPE>(2), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(3), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(4), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(5), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(6), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(7), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(8), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(9), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(10), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(11), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(12), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(13), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(14), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(15), false, 0},
    {static_cast<D3DMULTISAMPLE_TYPE>(16), false, 0},
};

// DetectWith only ever turns entries on, so without this reset a level found by an earlier
// detection would still count as supported.
void ResetMultiSampleSupport()
{
  for (int i = 0; i < MULTI_SAMPLE_LEVELS; ++i)
    g_MultiSampleSupport[i] = {static_cast<D3DMULTISAMPLE_TYPE>(i + 2), false, 0};
}

// The one set of hooks, made on the first call and handed out by reference, so the layers above
// install their functions by assigning to its members.
SAdapterDetectionHooks& GetAdapterDetectionHooks()
{
  static SAdapterDetectionHooks hooks;
  return hooks;
}

CGraphicsSettings::CGraphicsSettings(int32_t desktopWidth, int32_t desktopHeight)
{
  SetCheckedSize(desktopWidth, desktopHeight);
}

// Each side is checked by itself, so 800 × 900 becomes 1024 × 900 and the proportions may change.
// SetSize skips this check.
void CGraphicsSettings::SetCheckedSize(int32_t newWidth, int32_t newHeight)
{
  width = newWidth;
  height = newHeight;
  if (width < MIN_WIDTH)
  {
    KLOG(LOG_KESTREL_ERROR) << "Resolution width to low. Setting it to 1024." << std::endl;
    width = MIN_WIDTH;
  }
  if (height < MIN_HEIGHT)
  {
    KLOG(LOG_KESTREL_ERROR) << "Resolution height to low. Setting it to 768." << std::endl;
    height = MIN_HEIGHT;
  }
}

void CGraphicsSettings::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_SIZE:
  {
    // Starts from the current size, so that a side the reader leaves alone keeps its value.
    CPoint<int32_t> size(width, height);
    reader.ReadIntPoint(size);
    SetCheckedSize(size.x, size.y);
    break;
  }
  case KEYWORD_REFRESHRATE:
    reader.ReadInt(refreshRate);
    break;
  case KEYWORD_FULLSCREEN:
    reader.ReadBool(fullScreen);
    break;
  case KEYWORD_SHADOWS:
    reader.ReadBool(shadows);
    break;
  case KEYWORD_SHADOWSIZE:
    // The size is rounded only after a successful read. Later code can therefore count on a power
    // of two from 1 to 4096 for a value that came from the file.
    if (reader.ReadInt(shadowSize))
      shadowSize = CheckedShadowSize(shadowSize);
    break;
  case KEYWORD_MULTI_SAMPLING:
    reader.ReadInt(multiSampling, 0, MAX_MULTI_SAMPLING);
    break;
  case KEYWORD_ANISOTROPIC_FILTERING:
    reader.ReadInt(anisotropicFiltering, 0, MAX_ANISOTROPY);
    break;
  case KEYWORD_GAMMA:
    reader.ReadFloat(gamma);
    break;
  case KEYWORD_ADAPTER:
    reader.ReadInt(adapter, 0, MAX_ADAPTER);
    break;
  case KEYWORD_VSYNC:
    reader.ReadBool(vsync);
    break;
  case KEYWORD_DEBUGMONITOR:
    reader.ReadBool(debugmonitor);
    break;
  // Options of earlier versions: read and forgotten.
  case KEYWORD_FIRSTRUN:
  case KEYWORD_ANTI_ALIAS_GEOMETRY:
  case KEYWORD_DYNAMIC_LIGHTS:
  {
    bool ignored = false;
    reader.ReadBool(ignored);
    break;
  }
  case KEYWORD_USERANISOTROPY:
  case KEYWORD_MULTISAMPLING:
  case KEYWORD_ANISOTROPICFILTERING:
  {
    int32_t ignored = 0;
    reader.ReadInt(ignored);
    break;
  }
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

// The adapter, vsync and debugmonitor lines are written only when they differ from the defaults 0,
// true and false. debugmonitor is also left out when another adapter is chosen, so that setting
// does not survive a save together with a nonzero adapter.
void CGraphicsSettings::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteSize(CPoint<int32_t>(width, height));
  writer.WriteMember(KEYWORD_REFRESHRATE, refreshRate);
  writer.WriteMember(KEYWORD_FULLSCREEN, fullScreen);
  writer.WriteMember(KEYWORD_SHADOWS, shadows);
  writer.WriteMember(KEYWORD_SHADOWSIZE, shadowSize);
  writer.WriteMember(KEYWORD_MULTI_SAMPLING, multiSampling);
  writer.WriteMember(KEYWORD_ANISOTROPIC_FILTERING, anisotropicFiltering);
  writer.WriteMember(KEYWORD_GAMMA, gamma);
  if (adapter != 0)
    writer.WriteMember(KEYWORD_ADAPTER, adapter);
  if (!vsync)
    writer.WriteMember(KEYWORD_VSYNC, false);
  if (debugmonitor && adapter == 0)
    writer.WriteMember(KEYWORD_DEBUGMONITOR, true);
}

int32_t CGraphicsSettings::GetMultiSampling() const
{
  // This guard also keeps the table index within 0 to 14: 2 samples read entry 0 and 16 samples
  // read entry 14. Levels 0 and 1 both mean no multisampling.
  if (multiSampling < 2 || multiSampling > 16)
    return 0;
  return g_MultiSampleSupport[multiSampling - 2].supported ? multiSampling : 0;
}

// Sets up the probe, lets DetectWith do the examination and cleans up before judging the result. A
// failed probe thus leaves neither the Direct3D object nor the window behind when the error box
// appears.
void CGraphicsSettings::DetectAdapter()
{
  // A run without graphics keeps what it has.
  if (!HasDirect3DFactory())
    return;
  ResetMultiSampleSupport();
  videoMemory = DETECTED_VIDEO_MEMORY;
  const SAdapterDetectionHooks& hooks = GetAdapterDetectionHooks();
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  // EndWithoutDevice never returns, so direct3d is not null below. The count of 0 leaves out the
  // advice about several adapters, since none could be counted.
  if (direct3d == nullptr)
    EndWithoutDevice(0);
  HWND window = hooks.createProbeWindow ? hooks.createProbeWindow(PROBE_WINDOW, PROBE_SIZE, PROBE_SIZE) : nullptr;
  if (hooks.showCursor)
    hooks.showCursor(false);
  // Counted here because the failure path needs the number after direct3d has been released.
  const UINT adapterCount = direct3d->GetAdapterCount();
  const bool made = DetectWith(direct3d, window);
  // DetectWith has released its device by now, so the order is device, Direct3D object, then the
  // window they were using.
  direct3d->Release();
  if (hooks.destroyProbeWindow && window != nullptr)
    hooks.destroyProbeWindow(window);
  if (!made)
    EndWithoutDevice(adapterCount);
}

// Works in a fixed order: the adapter index is corrected first, since the multisample queries and
// the device creation use it, and the device comes last because the capabilities are read from it.
// Returns false only when both attempts to create a device fail.
bool CGraphicsSettings::DetectWith(IDirect3D9* direct3d, HWND window)
{
  KLOG(LOG_KERNEL_RELEASE) << "Graphic Adapters: " << std::endl;
  const UINT adapterCount = direct3d->GetAdapterCount();
  for (UINT i = 0; i < adapterCount; ++i)
  {
    D3DADAPTER_IDENTIFIER9 identifier;
    direct3d->GetAdapterIdentifier(i, 0, &identifier);
    KLOG(LOG_KERNEL_RELEASE) << "\t" << i << ": " << identifier.Description << std::endl;
  }
  // Valid indices run from 0 to adapterCount - 1, so with 2 adapters a setting of 2 falls back to
  // 0.
  if (adapter >= static_cast<int32_t>(adapterCount))
  {
    KLOG(LOG_KERNEL_RELEASE) << "Error in settings.txt. \"adapter\" has an invalid value. Setting it to 0."
                             << std::endl;
    adapter = 0;
  }
  // debugmonitor overrides the adapter setting and examines adapter 1.
  const UINT examined = debugmonitor ? 1 : static_cast<UINT>(adapter);

  KLOG(LOG_KERNEL_RELEASE) << "Checking for multi-sampling support:" << std::endl;
  int32_t highestSupported = 0;
  for (int32_t samples = 2; samples <= 16; ++samples)
  {
    DWORD qualityLevels = 0;
    // Support can differ between windowed and full-screen use, so the query follows the fullScreen
    // option although the probe device itself is windowed.
    const HRESULT result = direct3d->CheckDeviceMultiSampleType(examined, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                                                fullScreen ? FALSE : TRUE,
                                                                static_cast<D3DMULTISAMPLE_TYPE>(samples),
                                                                &qualityLevels);
    SMultiSampleSupport& entry = g_MultiSampleSupport[samples - 2];
    if (SUCCEEDED(result))
    {
      entry.supported = true;
      // Direct3D reports how many quality levels exist, while the usable ones count from 0: 4
      // levels give a highest quality of 3. The test for 0 keeps the unsigned subtraction from
      // wrapping round.
      entry.highestQuality = qualityLevels > 0 ? qualityLevels - 1 : 0;
      highestSupported = samples;
      KLOG(LOG_KERNEL_RELEASE) << "\t" << samples << " samples supported." << std::endl;
    }
    else if (multiSampling == samples)
    {
      KLOG(LOG_KERNEL_RELEASE) << "\t" << samples << " samples NOT supported, yet set as option. Changing to 2 samples."
                               << std::endl;
      // The level drops straight to 2, not to the next lower supported one: with 8 configured and
      // only 2 and 4 supported, the result is 2.
      multiSampling = 2;
    }
  }
  // Catches the case where no level is supported: highestSupported is then 0, and a configured 2,
  // which the loop leaves at 2, becomes 0.
  if (multiSampling > highestSupported)
    multiSampling = highestSupported;

  KLOG(LOG_KERNEL_RELEASE) << "Using Adapter [" << examined << "]:" << std::endl;
  D3DPRESENT_PARAMETERS parameters;
  parameters.Windowed = TRUE;
  parameters.hDeviceWindow = window;
  // In windowed mode an unknown format makes Direct3D take the current display format, so the
  // probe need not pick one.
  parameters.BackBufferFormat = D3DFMT_UNKNOWN;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D16;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = nullptr;
  // CreateDevice may write into the parameters it is given. Each attempt therefore gets a fresh
  // copy, and the software attempt does not inherit changes from the failed hardware one.
  D3DPRESENT_PARAMETERS tried = parameters;
  if (SUCCEEDED(direct3d->CreateDevice(examined, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &tried,
                                       &device)))
  {
    KLOG(LOG_KERNEL_RELEASE) << "Succeeded to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING]." << std::endl;
    vertexProcessing = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  }
  else
  {
    KLOG(LOG_KERNEL_RELEASE) << "Failed to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING]... trying software."
                             << std::endl;
    tried = parameters;
    if (SUCCEEDED(direct3d->CreateDevice(examined, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                         &tried, &device)))
    {
      KLOG(LOG_KERNEL_RELEASE) << "Succeeded to create a device [D3DCREATE_SOFTWARE_VERTEXPROCESSING]." << std::endl;
      vertexProcessing = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    }
    else
    {
      KLOG(LOG_KERNEL_RELEASE) << "Failed to create a device." << std::endl;
      return false;
    }
  }

  D3DCAPS9 caps;
  device->GetDeviceCaps(&caps);
  D3DADAPTER_IDENTIFIER9 identifier;
  direct3d->GetAdapterIdentifier(0, 0, &identifier);
  // The driver version is one 64-bit number; both halves go to the log, and the low 16 bits of the
  // lower half are printed as the short version.
  const uint32_t lowPart = static_cast<uint32_t>(static_cast<uint64_t>(identifier.DriverVersion) & 0xFFFFFFFFu);
  const int32_t highPart = static_cast<int32_t>(identifier.DriverVersion >> 32);
  KLOG(LOG_KERNEL_RELEASE) << "Graphics device: " << identifier.Description << std::endl;
  KLOG(LOG_KERNEL_RELEASE) << "Graphics driver: " << identifier.Driver << " Driver version: " << (lowPart & 0xFFFF)
                           << std::endl;
  KLOG(LOG_KERNEL_RELEASE) << "\n\n\nDumping all gfx info:\n"
                           << "DeviceIdentifier:\t" << GuidText(identifier.DeviceIdentifier) << "\n"
                           << "VendorId:\t" << identifier.VendorId << "\n"
                           << "DeviceId:\t" << identifier.DeviceId << "\n"
                           << "SubSysId:\t" << identifier.SubSysId << "\n"
                           << "Revision:\t" << identifier.Revision << "\n"
                           << "DriverVersion.HighPart:\t" << highPart << "\n"
                           << "DriverVersion.LowPart:\t" << lowPart << "\n"
                           << "\n\n"
                           << std::endl;

  // Vertex shader 3.0 hardware is taken to have instancing; for older hardware the driver is asked
  // whether it knows the INST format code. The raw capability words are compared here, which works
  // because D3DVS_VERSION carries the same upper bits as the reported value.
  if (caps.VertexShaderVersion < D3DVS_VERSION(3, 0))
  {
    instancing = SUCCEEDED(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_SURFACE,
                                                       static_cast<D3DFORMAT>(FOURCC_INST)));
    if (instancing)
      device->SetRenderState(D3DRS_POINTSIZE, FOURCC_INST);
  }
  else
  {
    instancing = true;
  }
  if (instancing)
    KLOG(LOG_KERNEL_RELEASE) << "Instancing supported.\n" << std::endl;
  // This is the last use of the device. The code below reads only caps, which is a copy.
  device->Release();

  hardwareTnL = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
  maxAnisotropy = static_cast<int32_t>(caps.MaxAnisotropy);
  // Brings the option into 0 to maxAnisotropy: 16 configured on a device that offers 8 becomes 8.
  if (anisotropicFiltering > maxAnisotropy)
    anisotropicFiltering = maxAnisotropy;
  if (anisotropicFiltering < 0)
    anisotropicFiltering = 0;
  vertexShaderVersion = ShaderVersion(caps.VertexShaderVersion);
  pixelShaderVersion = ShaderVersion(caps.PixelShaderVersion);

  KLOG(LOG_KERNEL_RELEASE) << "Video memory amount: " << videoMemory << "MB" << std::endl;
  if (hardwareTnL)
    KLOG(LOG_KERNEL_RELEASE) << "Support for T&L found." << std::endl;
  else
    KLOG(LOG_KERNEL_RELEASE) << "No support for T&L!  This will have a huge impact on performance..." << std::endl;
  KLOG(LOG_KERNEL_RELEASE) << "MaxSimultaneousTextures: " << caps.MaxSimultaneousTextures << std::endl;
  KLOG(LOG_KERNEL_RELEASE) << "MaxVertexBlendMatrices: " << caps.MaxVertexBlendMatrices << std::endl;
  KLOG(LOG_KERNEL_RELEASE) << "MaxVertexBlendMatrixIndex: " << caps.MaxVertexBlendMatrixIndex << std::endl;
  KLOG(LOG_KERNEL_RELEASE) << "MaxSimultaneousTextures: " << caps.MaxSimultaneousTextures << std::endl;
  KLOG(LOG_KERNEL_RELEASE) << "MaxTextureBlendStages: " << caps.MaxTextureBlendStages << std::endl;
  KLOG(LOG_KERNEL_RELEASE) << "Support for Anisotropic filtering " << (maxAnisotropy > 0 ? "" : " not ") << "found."
                           << std::endl;
  if (maxAnisotropy > 0)
  {
    KLOG(LOG_KERNEL_RELEASE) << "\tMax Anisotropic filtering: " << maxAnisotropy << std::endl;
    KLOG(LOG_KERNEL_RELEASE) << "\tAnisotropic filtering set to: " << anisotropicFiltering << std::endl;
  }
  LogShaderVersion("Vertex", vertexShaderVersion);
  LogShaderVersion("Pixel", pixelShaderVersion);
  return true;
}

// Shows the message first and ends the process afterwards, since nothing runs after the exit. The
// advice goes both to the log and into the box, but only when there is a second adapter to try.
void CGraphicsSettings::EndWithoutDevice(UINT adapterCount)
{
  const SAdapterDetectionHooks& hooks = GetAdapterDetectionHooks();
  CString text = "Failed to create a graphics device.\nExiting.";
  if (adapterCount >= 2)
  {
    const char* advice =
        "This might be because you have more than one screen/graphics card.\nYou could try to write adapter=1 in "
        "the settings.txt file.";
    KLOG(LOG_KERNEL_RELEASE) << advice << std::endl;
    text = CString("Failed to create a graphics device.\n") + advice;
  }
  if (hooks.showMessageBox)
    hooks.showMessageBox(text, "Error");
  // Never 0: a start that failed must not report success.
  if (hooks.fatalExit)
    hooks.fatalExit(1);
  // Reached when no exit hook is set or the hook returns, which keeps the [[noreturn]] promise.
  // _Exit skips destructors and atexit handlers.
  std::_Exit(1);
}

void CGraphicsSettings::BuildResolutionList(IDirect3D9* direct3d)
{
  // Starts over, so pointers and references into the former list become invalid.
  resolutions.clear();
  const UINT count = direct3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
  for (UINT i = 0; i < count; ++i)
  {
    D3DDISPLAYMODE mode;
    if (FAILED(direct3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, i, &mode)))
      continue;
    // A mode that reports a rate of 0, the adapter's default, is dropped here too, so the lists
    // built below hold no rate under 50.
    if (mode.RefreshRate < 50 || mode.Width < static_cast<UINT>(MIN_WIDTH) || mode.Height < static_cast<UINT>(MIN_HEIGHT))
      continue;
    KLOG(LOG_KERNEL_RELEASE) << "Usable res: " << mode.Width << " " << mode.Height << " " << mode.RefreshRate
                             << std::endl;
    const int32_t w = static_cast<int32_t>(mode.Width);
    const int32_t h = static_cast<int32_t>(mode.Height);
    const int32_t rate = static_cast<int32_t>(mode.RefreshRate);
    bool added = false;
    // Modes of one size share an entry: 1920 × 1080 at 60 and at 75 Hz gives one entry with the
    // rates 60 and 75. A linear search is enough for so short a list.
    for (SResolution& entry : resolutions)
      if (entry.width == w && entry.height == h)
      {
        entry.refreshRates.push_back(rate);
        added = true;
        break;
      }
    if (!added)
      resolutions.push_back({w, h, {rate}});
  }
}

int32_t CGraphicsSettings::PickClosestRefreshRate(const SResolution& entry, int32_t rate)
{
  int32_t best = rate;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (int32_t listed : entry.refreshRates)
  {
    // Widened to 64 bits before subtracting, so that no pair of rates can overflow. With 60 and 70
    // listed and 65 asked for, both are 5 away, and the strict comparison below keeps the one
    // listed first.
    const int64_t distance = std::llabs(static_cast<int64_t>(listed) - rate);
    if (distance < bestDistance)
    {
      best = listed;
      bestDistance = distance;
    }
  }
  return best;
}

void CGraphicsSettings::ValidateResolution(int32_t& outWidth, int32_t& outHeight, int32_t requestedWidth,
                                           int32_t requestedHeight, bool desktopFallback)
{
  // Tries an exact match, then entries of the same height, then entries of the same width. chosen
  // points into resolutions, so the list must not change until the method is done.
  const SResolution* chosen = nullptr;
  for (const SResolution& entry : resolutions)
    if (entry.width == requestedWidth && entry.height == requestedHeight)
    {
      chosen = &entry;
      break;
    }
  // The closest other side among the entries that share one side.
  auto closest = [this, &chosen](bool sameHeight, int32_t side, int32_t other)
  {
    // Only entries whose fixed side equals the request are compared. If there are none, chosen
    // stays null and the next attempt runs.
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (const SResolution& entry : resolutions)
    {
      if ((sameHeight ? entry.height : entry.width) != side)
        continue;
      const int64_t distance = std::llabs(static_cast<int64_t>(sameHeight ? entry.width : entry.height) - other);
      if (distance < bestDistance)
      {
        chosen = &entry;
        bestDistance = distance;
      }
    }
  };
  // Height takes precedence: a request for 1600 × 1080 takes 1920 × 1080 even when 1600 × 1200 is
  // listed as well.
  if (chosen == nullptr)
    closest(true, requestedHeight, requestedWidth);
  if (chosen == nullptr)
    closest(false, requestedWidth, requestedHeight);
  if (chosen == nullptr)
  {
    const CString message = CString("The resolution \"") + std::to_string(requestedWidth) + "x" +
                            std::to_string(requestedHeight) +
                            "\" (or something similar) isn't supported by your screen. Please change resolution in "
                            "settings.txt.";
    // A screen that lists no such mode is no fault of the program: the smallest size serves.
    KLOG(LOG_KESTREL_ERROR) << message << std::endl;
    // This way out leaves refreshRate as it was, since there is no entry to take a rate from.
    outWidth = MIN_WIDTH;
    outHeight = MIN_HEIGHT;
    return;
  }
  outWidth = chosen->width;
  outHeight = chosen->height;
  // Without desktopFallback the player's rate moves to the nearest listed one, and 0 stays 0 so
  // that SelectRefreshRate can still decide. With it, the player's rate is discarded for the
  // lowest one listed.
  if (!desktopFallback)
  {
    if (refreshRate != 0)
      refreshRate = PickClosestRefreshRate(*chosen, refreshRate);
  }
  else if (chosen->refreshRates.empty())
  {
    // BuildResolutionList gives each entry a rate, but a list handed to SetResolutions may hold an
    // entry without one, and min_element must not be dereferenced on an empty range.
    refreshRate = 60;
  }
  else
  {
    refreshRate = *std::min_element(chosen->refreshRates.begin(), chosen->refreshRates.end());
  }
}

void CGraphicsSettings::SelectRefreshRate()
{
  // A rate that is already set is kept, even if no entry lists it.
  if (refreshRate != 0)
    return;
  refreshRate = 60;
  // Only the height is compared, so the first entry of that height decides, whatever its width.
  // The search ends there even if the entry has no rates, and 60 remains.
  for (const SResolution& entry : resolutions)
    if (entry.height == height)
    {
      if (!entry.refreshRates.empty())
        refreshRate = *std::min_element(entry.refreshRates.begin(), entry.refreshRates.end());
      break;
    }
  // A list from SetResolutions could contain a rate of 0; this makes sure that the method leaves a
  // nonzero rate.
  if (refreshRate == 0)
    refreshRate = 60;
}
