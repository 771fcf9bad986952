/*
 * Builds, fills and tears down the graphics object around the Direct3D 9 device. The constructor
 * makes the two 2D roots, registers a maker for each type keyword, then creates the device and
 * presents one black frame. Description files come in through ReadMember, whose blocks get their
 * entries from CreateElement and so from those makers. The types are loaded later by phase, with a
 * loaded flag on each type guarding against a second load. Shutdown takes everything down in
 * dependency order. The tint functions change device state that all drawing shares, so
 * SetColorBlendStates needs a later RestoreBlendStates.
 */
#include "scene/graphics.h"

#include "core/log.h"
#include "gfx/effect.h"
#include "gfx/graphicssettings.h"
#include "scene/2dobject.h"
#include "scene/animatedmaptexttype.h"
#include "scene/animatedmeshtype.h"
#include "scene/animatedtype.h"
#include "scene/battlearrow.h"
#include "scene/billboard.h"
#include "scene/bitmapfont.h"
#include "scene/corneredtilesprite.h"
#include "scene/emittertype.h"
#include "scene/flaretype.h"
#include "scene/light.h"
#include "scene/lighttype.h"
#include "scene/linecharttype.h"
#include "scene/mapinfo.h"
#include "scene/primitiveobject.h"
#include "scene/panel.h"
#include "scene/progressbar.h"
#include "scene/progressbar3d.h"
#include "scene/resizeablesprite.h"
#include "scene/scrollingsprite.h"
#include "scene/meshtype.h"
#include "scene/particleemitter.h"
#include "scene/particlecloudtype.h"
#include "scene/renderview.h"
#include "scene/spritetype.h"
#include "scene/textspritetype.h"
#include "scene/truetypefont.h"
#include "scene/tilespritetype.h"
#include "scene/treeedits_local.h"
#include "scene/zormeshtype.h"
#include "script/keywords.h"
#include "script/objectblock.h"
#include "system/clock.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>
#include <utility>

CGraphics* g_Graphics = nullptr;

namespace
{
constexpr int32_t WINDOW_CORNER = 30;
constexpr uint32_t RETRY_WAIT_MILLISECONDS = 100;
constexpr D3DCOLOR OPAQUE_BLACK = 0xFF000000;
constexpr D3DCOLOR OPAQUE_WHITE = 0xFFFFFFFF;

// Width goes in the low 16 bits and height in the high 16: 1024 by 768 gives 0x03000400. The mask
// keeps a width beyond 16 bits from spilling into the height; height bits beyond 16 are shifted
// out.
uint32_t PackSize(int32_t width, int32_t height)
{
  return (static_cast<uint32_t>(width) & 0xFFFF) | (static_cast<uint32_t>(height) << 16);
}
} // namespace

SGraphicsHooks& GetGraphicsHooks()
{
  // Built on the first call, so the hooks can be set before any graphics object exists, whatever
  // the order of static initialisation. All callers share this one instance.
  static SGraphicsHooks hooks;
  return hooks;
}

void UpdateGraphicsOverlay()
{
  const SGraphicsHooks& hooks = GetGraphicsHooks();
  // Calling an empty std::function throws, so an unset hook has to be tested for first.
  if (hooks.updateOverlay)
    hooks.updateOverlay();
}

// The settings must not be null, since the initialisers read them. They go through the parameter
// and not m_Settings because members are initialised in declaration order, and m_Settings is
// declared after the screen size and the full-screen flag.
CGraphics::CGraphics(HWND window, CGraphicsSettings* settings)
    : m_Fonts(NAME_TABLE_BUCKETS), m_BitmapFonts(NAME_TABLE_BUCKETS), m_SpriteTypes(NAME_TABLE_BUCKETS),
      m_LightTypes(NAME_TABLE_BUCKETS), m_ScreenWidth(settings->GetWidth()), m_ScreenHeight(settings->GetHeight()),
      m_Fullscreen(settings->IsFullScreen()), m_Settings(settings), m_ObjectTypes(NAME_TABLE_BUCKETS)
{
  m_DrawList2d.reserve(LIST_RESERVE_2D);
  m_PickCandidates2d.reserve(LIST_RESERVE_2D);
  m_Drawn2dObjects.reserve(LIST_RESERVE_2D);
  m_Root2d = new C2dObject(PackSize(m_ScreenWidth, m_ScreenHeight));
  m_OverlayRoot2d = new C2dObject(PackSize(m_ScreenWidth, m_ScreenHeight));
  m_Root2d->Show();
  m_OverlayRoot2d->Show();
  treeedits::Watch(this, m_Root2d, m_OverlayRoot2d);
  m_DeviceAvailable = true;
  // The makers only run when a description file names their keyword, so registering them before
  // the device exists is fine. Two keywords may share a class, as KEYWORD_FLARETYPE and
  // KEYWORD_GUNSMOKE do; the keyword CreateElement stores in the entry then tells them apart.
  RegisterElement(KEYWORD_MESHTYPE, [this] { return new CMeshType(&m_EffectHandler); });
  RegisterElement(KEYWORD_ZORMESH, [this] { return new CZorMeshType(this); });
  RegisterElement(KEYWORD_SPRITETYPE, [this] { return new CSpriteType(this); });
  RegisterElement(KEYWORD_FRAMEANIMATEDSPRITETYPE, [this] { return new CSpriteType(this); });
  RegisterElement(KEYWORD_TEXTSPRITETYPE, [this] { return new CTextSpriteType(this); });
  RegisterElement(KEYWORD_CORNEREDTILESPRITETYPE, [this] { return new CCorneredTileSpriteType(this); });
  RegisterElement(KEYWORD_TILESPRITETYPE, [this] { return new CTileSpriteType(this); });
  RegisterElement(KEYWORD_RESIZEABLESPRITETYPE, [this] { return new CResizeableSpriteType(this); });
  RegisterElement(KEYWORD_SCROLLINGSPRITE, [this] { return new CScrollingSpriteType(this); });
  RegisterElement(KEYWORD_PROGRESSBARTYPE, [this] { return new CProgressBarType(this); });
  RegisterElement(KEYWORD_PROGRESSBAR3DTYPE, [this] { return new CProgressBar3dType(this); });
  RegisterElement(KEYWORD_BILLBOARDTYPE, [this] { return new CBillboardType(this); });
  RegisterElement(KEYWORD_PANELTYPE, [this] { return new CPanelType(this); });
  RegisterElement(KEYWORD_LINECHARTTYPE, [this] { return new CLineChartType(this); });
  RegisterElement(KEYWORD_FONT, [this] { return new CTrueTypeFont(this); });
  RegisterElement(KEYWORD_BITMAPFONT, [this] { return new CBitmapFont(this); });
  RegisterElement(KEYWORD_ANIMATEDMAPTEXT, [] { return new CAnimatedMapTextType; });
  RegisterElement(KEYWORD_LIGHTTYPE, [] { return new CLightType; });
  RegisterElement(KEYWORD_ANIMATEDTYPE, [this] { return new CAnimatedType(this, &m_EffectHandler); });
  RegisterElement(KEYWORD_FLARETYPE, [this] { return new CFlareType(this); });
  RegisterElement(KEYWORD_BATTLEARROW, [this] { return new CBattleArrowType(this); });
  RegisterElement(KEYWORD_MAPINFO, [this] { return new CMapInfoType(this); });
  RegisterElement(KEYWORD_PRIMITIVETYPE, [this] { return new CPrimitiveType(this); });
  RegisterElement(KEYWORD_GUNSMOKE, [this] { return new CFlareType(this); });
  RegisterElement(KEYWORD_PARTICLETYPE, [this] { return new CParticleCloudType(this); });
  RegisterElement(KEYWORD_EMITTERTYPE, [this] { return new CEmitterType(this); });
  RegisterElement(KEYWORD_ANIMATEDMESHTYPE, [this]
                  { return new CAnimatedMeshType(&m_EffectHandler, &m_TextureHandler, this, &GetMeshAnimationLibrary()); });

  g_Graphics = this;
  m_Window = window;

  m_Direct3D = Direct3DCreate9(D3D_SDK_VERSION);
  KLOG(LOG_KERNEL_RELEASE) << "Direct3D Created" << std::endl;
  m_Clock = GetSystem()->CreateClock();
  if (m_Clock != nullptr)
    m_Clock->Start();
  // No device layer at all ends like a device that cannot be made; what was made goes first.
  if (m_Direct3D != nullptr)
    CreateDevice();
  // The rest of the constructor uses m_Device without a test, so it relies on EndWithoutDevice not
  // returning.
  if (m_Device == nullptr)
  {
    // Counted before Shutdown, which releases m_Direct3D and sets it to null.
    const UINT adapterCount = m_Direct3D != nullptr ? m_Direct3D->GetAdapterCount() : 0;
    Shutdown();
    CGraphicsSettings::EndWithoutDevice(adapterCount);
  }

  IDirect3DDevice9* device = m_Device;
  AcquireBackBufferSurfaces();
  m_TextureHandler.SetDevice(device);
  m_AnimationHandler.SetDevice(device, m_Settings);
  SetDefaultStates();

  // These bits describe the display mode of the chosen adapter, not the back buffer. If the query
  // fails they keep their initial zeros.
  D3DDISPLAYMODE mode;
  if (SUCCEEDED(m_Direct3D->GetAdapterDisplayMode(static_cast<UINT>(m_Adapter), &mode)))
    SetFormatBits(mode.Format);
  device->GetDeviceCaps(&m_Caps);
  D3DXCreateEffectPool(&m_EffectPool);
  std::fill(std::begin(m_AmbientColor), std::end(m_AmbientColor), 0.0f);

  // Shadows are created with the shadow maps; until then the player's setting is left as it is.

  SetGamma(m_Settings->GetGamma() / 50.0f);

  // The default view supplies the first projection and viewport, so it must exist before the
  // transforms are set. It is deleted separately in Shutdown.
  m_DefaultView = new CRenderView(static_cast<uint32_t>(m_ScreenWidth), static_cast<uint32_t>(m_ScreenHeight));
  const Matrix4 identity = Matrix4::Identity();
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  device->SetTransform(D3DTS_PROJECTION, &m_DefaultView->GetCamera().GetProjectionMatrix());
  const D3DVIEWPORT9 viewport = m_DefaultView->GetViewport();
  device->SetViewport(&viewport);

  // One cleared frame is presented at once, so the window shows black while the description files
  // and types are still to be loaded.
  device->BeginScene();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, OPAQUE_BLACK, 1.0f, 0);
  device->EndScene();
  Present();
  m_ClipRect = RECT{};
}

// Needs a non-null m_Direct3D. Success is reported only through m_Device, which the constructor
// tests afterwards. The steps are ordered: settle the resolution, fill the present parameters from
// it, add multisampling, then try the adapters.
void CGraphics::CreateDevice()
{
  CGraphicsSettings& settings = *m_Settings;
  D3DDISPLAYMODE desktop;
  // The desktop size serves only the full-screen retry further down; when it cannot be read, the
  // smallest size the settings allow stands in for it.
  if (FAILED(m_Direct3D->GetAdapterDisplayMode(0, &desktop)))
    desktop = {static_cast<UINT>(CGraphicsSettings::MIN_WIDTH), static_cast<UINT>(CGraphicsSettings::MIN_HEIGHT), 0,
               D3DFMT_X8R8G8B8};
  const int32_t desktopWidth = static_cast<int32_t>(desktop.Width);
  const int32_t desktopHeight = static_cast<int32_t>(desktop.Height);

  settings.BuildResolutionList(m_Direct3D);
  settings.ValidateResolution(m_ScreenWidth, m_ScreenHeight, settings.GetWidth(), settings.GetHeight(), false);
  // The constructor copied both sizes from the settings, so a difference here means the validation
  // chose another resolution. The settings and the window then have to follow it.
  if (m_ScreenWidth != settings.GetWidth() || m_ScreenHeight != settings.GetHeight())
  {
    settings.SetSize(m_ScreenWidth, m_ScreenHeight);
    const SGraphicsHooks& hooks = GetGraphicsHooks();
    if (hooks.moveWindow)
    {
      if (m_Fullscreen)
        hooks.moveWindow(m_Window, 0, 0, m_ScreenWidth, m_ScreenHeight, true);
      else
        hooks.moveWindow(m_Window, WINDOW_CORNER, WINDOW_CORNER, m_ScreenWidth, m_ScreenHeight, false);
    }
  }

  // Must come after the validation, because full screen copies m_ScreenWidth and m_ScreenHeight,
  // and before the multisampling fields are set, because it zeroes the whole structure.
  BuildPresentParameters();

  const int32_t samples = settings.GetMultiSampling();
  // The Direct3D enumerators from 2 up equal their sample count, so 4 becomes
  // D3DMULTISAMPLE_4_SAMPLES. The value 1 means the non-maskable mode and not one sample, so
  // anything below 2 leaves the zeroed D3DMULTISAMPLE_NONE.
  if (samples >= 2)
  {
    m_PresentParameters.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(samples);
    KLOG(LOG_KERNEL_RELEASE) << "Using multisampling: " << samples << std::endl;
  }
  else
  {
    KLOG(LOG_KERNEL_RELEASE) << "Not using multisampling." << std::endl;
  }
  m_PresentParameters.MultiSampleQuality = 0;

  m_Adapter = settings.GetAdapter();
  {
    std::ostringstream line;
    line << (settings.GetVertexProcessing() == D3DCREATE_HARDWARE_VERTEXPROCESSING
                 ? "Creating device with: D3DCREATE_HARDWARE_VERTEXPROCESSING\n"
                 : "Creating device with: D3DCREATE_SOFTWARE_VERTEXPROCESSING\n");
    if (m_Fullscreen)
      line << "\tFullscreen=yes\n"
           << "\tRefreshRate=" << m_PresentParameters.FullScreen_RefreshRateInHz << "\n";
    else
      line << "\tFullscreen=no\n";
    line << "\tResolution=" << m_ScreenWidth << "x" << m_ScreenHeight << "\n";
    KLOG(LOG_KERNEL_RELEASE) << line.str() << std::endl;
  }

  bool referenceDevice = false;
  const UINT adapterCount = m_Direct3D->GetAdapterCount();
  // The first adapter whose description contains "PerfHUD" replaces the one from the settings and
  // ends the search. If the device cannot be made there, neither branch below is tried and
  // m_Device stays null. Adapters that cannot be identified are passed over.
  for (UINT i = 0; i < adapterCount && !referenceDevice; ++i)
  {
    D3DADAPTER_IDENTIFIER9 identifier;
    if (FAILED(m_Direct3D->GetAdapterIdentifier(i, 0, &identifier)) ||
        std::strstr(identifier.Description, "PerfHUD") == nullptr)
      continue;
    referenceDevice = true;
    KLOG(LOG_KERNEL_RELEASE) << "NVIDIA NVPerfHUD found... Using D3DDEVTYPE_REF." << std::endl;
    m_Adapter = static_cast<int32_t>(i);
    const HRESULT result = m_Direct3D->CreateDevice(i, D3DDEVTYPE_REF, m_Window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                    &m_PresentParameters, &m_Device);
    KLOG(LOG_KERNEL_RELEASE) << "hr: " << static_cast<int32_t>(result) << std::endl;
  }
  if (referenceDevice)
  {
    // The reference device is all there is to try.
  }
  else if (settings.IsDebugMonitor())
  {
    // The debug monitor is the second adapter, index 1, whatever adapter the settings name. There
    // is no retry on this path.
    m_Adapter = 1;
    m_Direct3D->CreateDevice(1, D3DDEVTYPE_HAL, m_Window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &m_PresentParameters,
                             &m_Device);
  }
  else
  {
    const DWORD flags = settings.GetVertexProcessing();
    // CreateDevice may write back into the parameters it is given, such as the back buffer's size
    // and count. Working on a copy keeps the requested values intact for the retry, and
    // m_PresentParameters takes the copy only on success.
    D3DPRESENT_PARAMETERS parameters = m_PresentParameters;
    HRESULT result =
        m_Direct3D->CreateDevice(static_cast<UINT>(m_Adapter), D3DDEVTYPE_HAL, m_Window, flags, &parameters, &m_Device);
    if (SUCCEEDED(result))
      m_PresentParameters = parameters;
    else if (m_Fullscreen)
    {
      // Only full screen gets a second try, since a window does not depend on a display mode. The
      // desktop's size is a mode the monitor is known to accept.
      KLOG(LOG_KERNEL_RELEASE) << "Failed!  Trying desktop resolution: " << desktopWidth << "x" << desktopHeight
                               << "  and default refresh." << std::endl;
      KLOG(LOG_KESTREL_ERROR) << "Failed!  Trying desktop resolution and default refresh!" << std::endl;
      Wait(RETRY_WAIT_MILLISECONDS);
      settings.ValidateResolution(m_ScreenWidth, m_ScreenHeight, desktopWidth, desktopHeight, true);
      settings.SetSize(m_ScreenWidth, m_ScreenHeight);
      // BuildPresentParameters is not run again, so size and refresh rate are patched by hand;
      // multisampling and the presentation interval stay as first requested.
      m_PresentParameters.BackBufferWidth = static_cast<UINT>(m_ScreenWidth);
      m_PresentParameters.BackBufferHeight = static_cast<UINT>(m_ScreenHeight);
      m_PresentParameters.FullScreen_RefreshRateInHz = static_cast<UINT>(settings.GetRefreshRate());
      parameters = m_PresentParameters;
      if (SUCCEEDED(m_Direct3D->CreateDevice(static_cast<UINT>(m_Adapter), D3DDEVTYPE_HAL, m_Window, flags,
                                             &parameters, &m_Device)))
        m_PresentParameters = parameters;
    }
  }

  if (m_Device != nullptr)
  {
    KLOG(LOG_KERNEL_RELEASE) << "Done creating device.\n" << std::endl;
    // A windowed device has a rate of 0 here. Skipping it keeps the player's stored full-screen
    // rate, say 60, from being overwritten with 0.
    if (m_PresentParameters.FullScreen_RefreshRateInHz != 0)
      settings.SetRefreshRate(static_cast<int32_t>(m_PresentParameters.FullScreen_RefreshRateInHz));
  }
}

// Turns the settings and the current screen size into present parameters for one back buffer with
// an automatic depth-stencil surface. The caller adds multisampling afterwards.
void CGraphics::BuildPresentParameters()
{
  m_PresentParameters = D3DPRESENT_PARAMETERS{};
  m_PresentParameters.hDeviceWindow = m_Window;
  if (m_Fullscreen)
  {
    m_PresentParameters.Windowed = FALSE;
    m_PresentParameters.BackBufferWidth = static_cast<UINT>(m_ScreenWidth);
    m_PresentParameters.BackBufferHeight = static_cast<UINT>(m_ScreenHeight);
    // Must run before GetRefreshRate, so that the rate read next is the selected one.
    m_Settings->SelectRefreshRate();
    m_PresentParameters.FullScreen_RefreshRateInHz = static_cast<UINT>(m_Settings->GetRefreshRate());
  }
  else
  {
    // Width and height stay 0 in windowed mode, which makes Direct3D take the size of the window's
    // client area. The window therefore has to have its final size before the device is made.
    m_PresentParameters.Windowed = TRUE;
  }
  m_PresentParameters.BackBufferFormat = D3DFMT_A8R8G8B8;
  m_PresentParameters.BackBufferCount = 1;
  // Direct3D allows multisampling only with this swap effect. It also leaves the back buffer
  // undefined after each present, so a frame cannot build on the pixels of the one before.
  m_PresentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  m_PresentParameters.PresentationInterval =
      m_Settings->IsVSync() ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  m_PresentParameters.EnableAutoDepthStencil = TRUE;
  // The eight stencil bits are needed by the clears that pass D3DCLEAR_STENCIL, which fail on a
  // depth format without stencil.
  m_PresentParameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  // Lets the driver drop depth and stencil contents after a present, so each frame must clear them
  // before relying on them.
  m_PresentParameters.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
}

// Looks up the channel widths and the pixel size of a display format. D3DFMT_X8R8G8B8 gives 8, 8,
// 8 and no alpha, yet 4 bytes, because the unused bits still take up room.
void CGraphics::SetFormatBits(D3DFORMAT format)
{
  struct SBits
  {
    D3DFORMAT format;
    int32_t red, green, blue, alpha, bytes;
  };
  static constexpr SBits TABLE[] = {
      {D3DFMT_A8R8G8B8, 8, 8, 8, 8, 4},   {D3DFMT_X8R8G8B8, 8, 8, 8, 0, 4},       {D3DFMT_R5G6B5, 5, 6, 5, 0, 2},
      {D3DFMT_X1R5G5B5, 5, 5, 5, 0, 2},   {D3DFMT_A1R5G5B5, 5, 5, 5, 1, 2},       {D3DFMT_A2R10G10B10, 10, 10, 10, 2, 4},
  };
  // Zeroed first, so a format missing from the table leaves all five at 0 and not at the values of
  // an earlier call.
  m_RedBits = m_GreenBits = m_BlueBits = m_AlphaBits = m_BytesPerPixel = 0;
  for (const SBits& bits : TABLE)
    if (bits.format == format)
    {
      m_RedBits = bits.red;
      m_GreenBits = bits.green;
      m_BlueBits = bits.blue;
      m_AlphaBits = bits.alpha;
      m_BytesPerPixel = bits.bytes;
    }
}

void CGraphics::Wait(uint32_t milliseconds)
{
  const SGraphicsHooks& hooks = GetGraphicsHooks();
  if (hooks.sleep)
    hooks.sleep(milliseconds);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

CGraphics::~CGraphics() { Shutdown(); }

void CGraphics::Shutdown()
{
  // Shutdown can run explicitly and again from the destructor. The flag is set before any work, so
  // a second or nested call returns at once and nothing is deleted twice.
  if (m_ShutDown)
    return;
  m_ShutDown = true;
  delete m_Clock;
  m_Clock = nullptr;
  for (CLight* light : m_Lights)
    delete light;
  m_Lights.RemoveAll();
  for (C2dObject* object : m_Owned2dObjects)
    delete object;
  // Those waiting for the next pick, which will not come.
  DeleteDeferred();
  m_TimedObjects.RemoveAll();
  // Only the debug strips' buffers are the graphics object's.
  std::vector<SStripRecord> debugStrips;
  // The predicate also collects: it copies each keyed record, from key 0 up, before having it
  // erased. Records with the default key of -1 stay in m_Strips, since their buffers belong to
  // others.
  std::erase_if(m_Strips,
                [&debugStrips](const SStripRecord& strip)
                {
                  if (strip.key < 0)
                    return false;
                  debugStrips.push_back(strip);
                  return true;
                });
  ReleaseStripVertexBuffers(debugStrips);

  // The tables own their entries. Types go after the lights and 2D objects made from them, and
  // before the textures and the device.
  m_Fonts.DeleteAll();
  m_Fonts.Clear();
  m_BitmapFonts.DeleteAll();
  m_BitmapFonts.Clear();
  m_SpriteTypes.DeleteAll();
  m_SpriteTypes.Clear();
  m_ObjectTypes.DeleteAll();
  m_ObjectTypes.Clear();
  // The particle types are gone: so is what they shared on this device.
  ReleaseParticleShared();
  ReleaseParticlePool();
  m_LightTypes.DeleteAll();
  m_LightTypes.Clear();
  m_Owned2dObjects.clear();

  // The views made here and never deleted go too, not only their entries.
  for (CRenderView* view : m_RenderViews)
    if (view != m_DefaultView)
      delete view;
  m_RenderViews.RemoveAll();
  // The loop above skips this view whether or not it is listed, so it is deleted exactly once.
  delete m_DefaultView;
  m_DefaultView = nullptr;
  m_CurrentView = nullptr;
  m_Collision2d.clear();
  m_Collision2dIndex.clear();
  m_Collision3d.RemoveAll();
  m_PickResults.clear();

  // Reported after the objects and types are gone but before ReleaseAll, so the list shows
  // textures that outlived their users.
  KLOG(LOG_APPLICATION_DEBUG) << "Textures still loaded when Graphics exists:\n" << std::endl;
  m_TextureHandler.WriteReport();
  m_TextureHandler.ReleaseAll();

  // Surfaces and pool go before the device, and the device before the Direct3D object that made
  // it. Release only gives up this object's reference, so a resource still held elsewhere can keep
  // the device alive.
  ReleaseBackBufferSurfaces();
  if (m_EffectPool != nullptr)
    m_EffectPool->Release();
  m_EffectPool = nullptr;
  if (m_Device != nullptr)
    m_Device->Release();
  m_Device = nullptr;
  if (m_Direct3D != nullptr)
    m_Direct3D->Release();
  m_Direct3D = nullptr;
  // A graphics object made later would have put itself into the global, and must not be cleared
  // out by this one.
  if (g_Graphics == this)
    g_Graphics = nullptr;

  m_LostDeviceInterfaces.clear();
  // Pairs with Watch in the constructor, which was handed both roots, so it has to come before
  // they are deleted.
  treeedits::Unwatch(this);
  delete m_Root2d;
  delete m_OverlayRoot2d;
  m_Root2d = m_OverlayRoot2d = nullptr;
  // These lists only borrow their objects, so they are emptied without deleting anything.
  m_DrawList2d.clear();
  m_PickCandidates2d.clear();
  m_Drawn2dObjects.clear();
}

CPersistent* CGraphics::CreateElement(ScriptReader& reader, int32_t key)
{
  const auto maker = m_ElementMakers.find(key);
  // A keyword registered with an empty maker is treated like an unknown one, because calling an
  // empty std::function would throw.
  if (maker == m_ElementMakers.end() || !maker->second)
    return CFactory::CreateElement(reader, key);
  CPersistent* element = maker->second();
  if (element != nullptr)
    element->SetKeyword(key);
  return element;
}

void CGraphics::RegisterElement(int32_t keyword, ElementMaker maker) { m_ElementMakers[keyword] = std::move(maker); }

// Each block is read with this object as the factory, so its entries come back through
// CreateElement. That call is not told which table is being filled; the keyword alone decides the
// class.
void CGraphics::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FONTS:
    ReadObjectBlockMember(reader, m_Fonts, *this);
    break;
  case KEYWORD_BITMAPFONTS:
    ReadObjectBlockMember(reader, m_BitmapFonts, *this);
    break;
  case KEYWORD_SPRITETYPES:
    ReadObjectBlockMember(reader, m_SpriteTypes, *this);
    break;
  case KEYWORD_OBJECTTYPES:
    ReadObjectBlockMember(reader, m_ObjectTypes, *this);
    break;
  case KEYWORD_LIGHTTYPES:
    ReadObjectBlockMember(reader, m_LightTypes, *this);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

namespace
{
// Shared by the load functions, which test the phase and the loaded flag beforehand. A null
// meshParts means that no parts are collected, as for sprite types.
void LoadType(CGraphics& graphics, CObjectType* type, CPartList* meshParts)
{
  // Set before Load, so that a Load leading back into one of the loading loops finds this type
  // already marked and does not load it again.
  type->SetLoaded(true);
  type->Load(&graphics);
  if (meshParts == nullptr)
    return;
  // The object table can also hold types that are not 3D; for those the cast gives null and no
  // parts are added.
  if (auto* type3d = dynamic_cast<C3dObjectType*>(type))
    type3d->AddParts(*meshParts);
}
} // namespace

void CGraphics::LoadAllObjectTypes()
{
  // The pool is made afresh before any type loads. A repeated call therefore rebuilds the pool,
  // but loads only types that are not yet marked as loaded.
  ReleaseParticlePool();
  InitParticlePool(this);
  for (CObjectType* type : m_ObjectTypes)
    if (type->GetLoadPhase() == CObjectType::LOAD_ANY && !type->IsLoaded())
      LoadType(*this, type, &m_MeshPartTypes);
  for (CObjectType* type : m_SpriteTypes)
    if (type->GetLoadPhase() == CObjectType::LOAD_ANY && !type->IsLoaded())
      LoadType(*this, type, nullptr);
}

void CGraphics::LoadObjectTypes(int32_t loadType)
{
  // Types without a load type belong to the start-up; BACKEND types to their instances.
  if (loadType == CObjectType::LOAD_ANY || loadType == CObjectType::LOAD_BACKEND)
    return;
  // Sprite types go first here, the reverse of LoadAllObjectTypes. Types already loaded are
  // skipped, so asking for the same load type twice does no further work.
  for (CObjectType* type : m_SpriteTypes)
    if (type->GetLoadPhase() == loadType && !type->IsLoaded())
      LoadType(*this, type, nullptr);
  for (CObjectType* type : m_ObjectTypes)
    if (type->GetLoadPhase() == loadType && !type->IsLoaded())
      LoadType(*this, type, &m_MeshPartTypes);
}

void CGraphics::UnloadObjectTypes(int32_t loadType)
{
  // Start-up types stay loaded until Shutdown. Unlike LoadObjectTypes, this accepts LOAD_BACKEND
  // and unloads the loaded types of that phase.
  if (loadType == CObjectType::LOAD_ANY)
    return;
  for (StringHashTable<CObjectType>* table : {&m_SpriteTypes, &m_ObjectTypes})
    for (CObjectType* type : *table)
      if (type->GetLoadPhase() == loadType && type->IsLoaded())
      {
        type->SetLoaded(false);
        type->Unload(this);
      }
}

// Load is not called here, so the parts are taken from the type in the state the caller hands it
// over. Shutdown deletes it with the rest of the table.
void CGraphics::AddObjectType(C3dObjectType* type)
{
  type->AddParts(m_MeshPartTypes);
  m_ObjectTypes.Insert(type);
}

void CGraphics::RefreshTypes()
{
  for (CObjectType* type : m_ObjectTypes)
    type->Refresh();
  for (CObjectType* type : m_SpriteTypes)
    type->Refresh();
}

void CGraphics::RemoveLightTypes(const std::vector<CString>& names)
{
  for (const CString& name : names)
    if (CObjectType* type = m_LightTypes.Find(name))
    {
      // Taken out of the table before the delete, so the table never holds a pointer to a deleted
      // type. Names without a light type are skipped.
      m_LightTypes.Remove(name);
      delete type;
    }
}

// Find loads a texture it does not yet have, and that side effect is the whole purpose here; the
// slot index is dropped.
void CGraphics::LoadTexture(const CString& fileName) { m_TextureHandler.Find(fileName); }

IDirect3DTexture9* CGraphics::GetTexture(const CString& fileName, CPoint<int32_t>& size)
{
  const int32_t index = m_TextureHandler.Find(fileName);
  if (index < 0 || index >= TextureHandler::SLOT_COUNT)
  {
    size.x = 0;
    size.y = 0;
    return nullptr;
  }
  uint32_t width = 0;
  uint32_t height = 0;
  m_TextureHandler.GetTextureSize(index, width, height);
  size.x = static_cast<int32_t>(width);
  size.y = static_cast<int32_t>(height);
  // The cast gives null for a cube or volume texture, so callers should test the pointer and not
  // just the size.
  return dynamic_cast<IDirect3DTexture9*>(m_TextureHandler.GetTexture(index));
}

void CGraphics::GetScreenSize(CPoint<int32_t>& size) const
{
  size.x = m_ScreenWidth;
  size.y = m_ScreenHeight;
}

CFont* CGraphics::FindFont(const CString& name) const
{
  if (CFont* font = m_Fonts.Find(name))
    return font;
  return m_BitmapFonts.Find(name);
}

// Puts the tint into the texture factor and combines it with the drawn colour. With a texture,
// stage 0 mixes texel and vertex colour and stage 1 applies the tint; without one, stage 0 applies
// the tint directly. A tint red of 128 on a red of 200 gives about 100 when multiplied, and a
// clamped 255 when added.
void CGraphics::SetColorBlendStates(D3DCOLOR color, bool multiply, bool textured)
{
  IDirect3DDevice9* device = m_Device;
  device->SetRenderState(D3DRS_TEXTUREFACTOR, color);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  if (textured)
  {
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // At stage 0 D3DTA_CURRENT stands for the vertex's diffuse colour, as no earlier stage has
    // produced a result.
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // Alpha takes the tint here already, because the alpha operation of stage 1 is disabled.
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  }
  else
  {
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  }
  if (multiply)
  {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }
  else
  {
    // Only the stage that applies the tint switches to adding. The other operations of stage 0
    // stay as they were, normally the modulation that RestoreBlendStates leaves, so with a texture
    // the texel is still multiplied by the vertex colour first.
    device->SetTextureStageState(textured ? 1 : 0, D3DTSS_COLOROP, D3DTOP_ADD);
  }
}

void CGraphics::SetModulatingFirstStage()
{
  IDirect3DDevice9* device = m_Device;
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}

// Undoes the tint: a white factor is neutral when multiplied, stage 0 modulates again, and
// disabling stage 1 ends the chain there. Alpha blending, which SetColorBlendStates switches on,
// is left on.
void CGraphics::RestoreBlendStates()
{
  IDirect3DDevice9* device = m_Device;
  device->SetRenderState(D3DRS_TEXTUREFACTOR, OPAQUE_WHITE);
  SetModulatingFirstStage();
  device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// Only stores the colour, in the order red, green, blue, alpha, for GetAmbientColor to hand out;
// no device state changes here.
void CGraphics::SetAmbientColor(float r, float g, float b, float a)
{
  m_AmbientColor[0] = r;
  m_AmbientColor[1] = g;
  m_AmbientColor[2] = b;
  m_AmbientColor[3] = a;
}
