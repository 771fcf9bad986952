/*
 * Answers questions about a single adapter, number 0, and makes OpenGL devices on it. The
 * renderer's facts come from a platform probe, run when a method first needs them and then kept;
 * display modes are fetched at each call, unless a list was injected. CreateDevice checks the
 * request, has the platform make a context, fills the gaps in the caller's present parameters and
 * gives both to a CGLDevice. The factory installed at the end makes a new object of this class,
 * with its own facts, per call.
 */
#include "gl/gldirect3d.h"

#include "core/log.h"
#include "gl/gldevice.h"

#include <algorithm>
#include <cstdio>

CGLDirect3D::CGLDirect3D(std::shared_ptr<CGLPlatform> platform) : m_Platform(std::move(platform)) {}

// From here on both the list and the current mode replace the platform's. An empty list counts as
// injected too: no modes are then offered.
void CGLDirect3D::InjectDisplayModes(std::vector<D3DDISPLAYMODE> modes, D3DDISPLAYMODE current)
{
  m_InjectedModes = std::move(modes);
  m_InjectedCurrent = current;
}

// A failed probe is remembered like a good one, since m_Facts is filled either way: later calls
// don't probe again, and the renderer is then named plainly "OpenGL".
const SGLFacts& CGLDirect3D::GetFacts()
{
  if (!m_Facts)
  {
    SGLFacts facts;
    m_ProbeFailed = !m_Platform->ProbeRenderer(facts);
    if (m_ProbeFailed)
      facts.renderer = "OpenGL";
    m_Facts = facts;
  }
  return *m_Facts;
}

std::vector<D3DDISPLAYMODE> CGLDirect3D::Modes(D3DFORMAT format)
{
  // Other formats get an empty list, so their mode count is 0 and enumerating them fails at any
  // index.
  if (format != D3DFMT_X8R8G8B8)
    return {};
  // A copy, so the corrections below leave the injected list as it was given.
  std::vector<D3DDISPLAYMODE> modes = m_InjectedModes ? *m_InjectedModes : m_Platform->GetDisplayModes();
  // Some displays (Xvfb) give no refresh rate: take the usual one.
  for (D3DDISPLAYMODE& mode : modes)
  {
    mode.Format = D3DFMT_X8R8G8B8;
    if (mode.RefreshRate == 0)
      mode.RefreshRate = 60;
  }
  return modes;
}

HRESULT CGLDirect3D::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier)
{
  if (adapter != 0 || identifier == nullptr)
    return D3DERR_INVALIDCALL;
  const SGLFacts& facts = GetFacts();
  *identifier = D3DADAPTER_IDENTIFIER9{};
  std::snprintf(identifier->Description, sizeof(identifier->Description), "%s", facts.renderer.c_str());
  std::snprintf(identifier->Driver, sizeof(identifier->Driver), "OpenGL %s", facts.version.c_str());
  std::snprintf(identifier->DeviceName, sizeof(identifier->DeviceName), "display 0");
  return D3D_OK;
}

UINT CGLDirect3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
  return adapter == 0 ? static_cast<UINT>(Modes(format).size()) : 0;
}

HRESULT CGLDirect3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode)
{
  if (adapter != 0 || displayMode == nullptr)
    return D3DERR_INVALIDCALL;
  // The list is built anew here, so the index is checked against the modes of this moment, not
  // those counted earlier.
  const std::vector<D3DDISPLAYMODE> modes = Modes(format);
  if (mode >= modes.size())
    return D3DERR_INVALIDCALL;
  *displayMode = modes[mode];
  return D3D_OK;
}

HRESULT CGLDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
  if (adapter != 0 || mode == nullptr)
    return D3DERR_INVALIDCALL;
  *mode = m_InjectedModes ? m_InjectedCurrent : m_Platform->GetCurrentDisplayMode();
  // The same corrections as in Modes, so that the current mode can equal an entry of the
  // enumerated list.
  mode->Format = D3DFMT_X8R8G8B8;
  if (mode->RefreshRate == 0)
    mode->RefreshRate = 60;
  return D3D_OK;
}

HRESULT CGLDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage,
                                       D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat)
{
  if (adapter != 0)
    return D3DERR_INVALIDCALL;
  // Must come before the resource type is tested: depth formats are usually asked about as
  // surfaces, which the next test refuses.
  if ((usage & D3DUSAGE_DEPTHSTENCIL) != 0)
    return checkFormat == D3DFMT_D24S8 ? D3D_OK : D3DERR_NOTAVAILABLE;
  if ((usage & D3DUSAGE_QUERY_VERTEXTEXTURE) != 0 || resourceType != D3DRTYPE_TEXTURE)
    return D3DERR_NOTAVAILABLE;
  // A texture drawn into is one level of the device's own colour form (CreateTexture makes no other).
  if ((usage & D3DUSAGE_RENDERTARGET) != 0)
    return checkFormat == D3DFMT_A8R8G8B8 ? D3D_OK : D3DERR_NOTAVAILABLE;
  switch (checkFormat)
  {
  case D3DFMT_A8R8G8B8:
  case D3DFMT_X8R8G8B8:
  case D3DFMT_A8B8G8R8:
  case D3DFMT_DXT1:
  case D3DFMT_DXT3:
  case D3DFMT_DXT5:
    return D3D_OK;
  default:
    return D3DERR_NOTAVAILABLE;
  }
}

HRESULT CGLDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                                                BOOL windowed, D3DMULTISAMPLE_TYPE type, DWORD* qualityLevels)
{
  if (adapter != 0)
    return D3DERR_INVALIDCALL;
  const DWORD samples = type;
  // Above none, only powers of two up to 16 and the renderer's limit pass: 4 & 3 is 0, so 4 is
  // offered, while 6 & 5 is 4, so 6 is not. A type of 1 fails the lower bound.
  const bool offered = samples == D3DMULTISAMPLE_NONE ||
                       (samples >= 2 && samples <= 16 && (samples & (samples - 1)) == 0 &&
                        static_cast<int>(samples) <= GetFacts().maxSamples);
  if (!offered)
    return D3DERR_NOTAVAILABLE;
  if (qualityLevels != nullptr)
    *qualityLevels = 1;
  return D3D_OK;
}

HRESULT CGLDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps)
{
  if (adapter != 0 || caps == nullptr)
    return D3DERR_INVALIDCALL;
  const SGLFacts& facts = GetFacts();
  *caps = D3DCAPS9{};
  caps->DeviceType = deviceType;
  caps->AdapterOrdinal = adapter;
  caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps->TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                            D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  if (facts.maxAnisotropy > 1)
    caps->TextureFilterCaps |= D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC;
  caps->MaxTextureWidth = caps->MaxTextureHeight = static_cast<DWORD>(std::min(facts.maxTextureSize, 16384));
  caps->MaxAnisotropy = static_cast<DWORD>(std::max(1, facts.maxAnisotropy));
  caps->MaxTextureBlendStages = caps->MaxSimultaneousTextures = FIXED_FUNCTION_STAGES;
  caps->MaxActiveLights = MAX_ACTIVE_LIGHTS;
  caps->MaxPointSize = 64.0f;
  caps->MaxPrimitiveCount = 0xFFFFF;
  caps->MaxVertexIndex = 0xFFFFFF;
  // Stream 0 and stream 1, the second read only through a vertex declaration.
  caps->MaxStreams = 2;
  caps->MaxVertexBlendMatrices = MAX_VERTEX_INFLUENCES;
  // The highest index, not a count, hence one less.
  caps->MaxVertexBlendMatrixIndex = MAX_WORLD_MATRICES - 1;
  caps->VertexShaderVersion = D3DVS_VERSION(3, 0);
  caps->PixelShaderVersion = D3DPS_VERSION(3, 0);
  caps->NumSimultaneousRTs = 1;
  return D3D_OK;
}

HRESULT CGLDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviourFlags,
                                  D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device)
{
  // Cleared before any check, so that the caller holds null after every failure.
  if (device != nullptr)
    *device = nullptr;
  if (adapter != 0 || parameters == nullptr || device == nullptr)
    return D3DERR_INVALIDCALL;
  if (parameters->MultiSampleType != D3DMULTISAMPLE_NONE &&
      FAILED(CheckDeviceMultiSampleType(adapter, deviceType, parameters->BackBufferFormat, parameters->Windowed,
                                        parameters->MultiSampleType, nullptr)))
    return D3DERR_INVALIDCALL;
  const SGLFacts facts = GetFacts();
  HWND window = parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : focusWindow;
  std::unique_ptr<CGLContext> context = m_Platform->CreateContext(window, m_LastError);
  if (!context)
  {
    KLOG(LOG_KERNEL_RELEASE) << "No OpenGL 3.3 context: " << m_LastError << std::endl;
    return D3DERR_NOTAVAILABLE;
  }
  // Comes before the size is read, so that a back buffer size left at 0 follows the window as it
  // is after the switch.
  if (parameters->Windowed == 0)
    context->SetFullScreen(true, parameters->BackBufferWidth, parameters->BackBufferHeight);
  UINT windowWidth = 0, windowHeight = 0;
  context->GetDrawableSize(windowWidth, windowHeight);
  // The filled-in values go into the caller's own structure, which thus tells the size really
  // used. A width of 0 in a window 800 pixels wide becomes 800; a drawable width of 0 becomes 1.
  if (parameters->BackBufferWidth == 0)
    parameters->BackBufferWidth = std::max(1u, windowWidth);
  if (parameters->BackBufferHeight == 0)
    parameters->BackBufferHeight = std::max(1u, windowHeight);
  if (parameters->BackBufferFormat == D3DFMT_UNKNOWN)
    parameters->BackBufferFormat = D3DFMT_X8R8G8B8;
  if (parameters->BackBufferCount == 0)
    parameters->BackBufferCount = 1;
  // The device takes over the context, so releasing it after a failed start below gives up the
  // context as well.
  auto* made = new CGLDevice(this, adapter, deviceType, *parameters, std::move(context), facts.maxAnisotropy);
  if (!made->Initialise(m_LastError))
  {
    KLOG(LOG_KERNEL_RELEASE) << "The OpenGL device could not start: " << m_LastError << std::endl;
    made->Release();
    return D3DERR_NOTAVAILABLE;
  }
  *device = made;
  return D3D_OK;
}

void InstallGLDirect3D(std::shared_ptr<CGLPlatform> platform)
{
  // The lambda keeps its own shared pointer, so the platform lives at least as long as the
  // installed factory. A caller built for another SDK version gets null.
  SetDirect3DFactory([platform](UINT sdkVersion) -> IDirect3D9* {
    if (sdkVersion != D3D_SDK_VERSION)
      return nullptr;
    return new CGLDirect3D(platform);
  });
}
