// The graphics object's device: presenting, losing and resetting it, the default states every reset puts
// back, and the small device queries kept beside them.
#include "scene/graphics.h"

#include "core/log.h"
#include "gfx/graphicssettings.h"

#include <algorithm>
#include <bit>

namespace
{
// The first look at a lost device waits this long: the user is usually still switching away.
constexpr uint32_t LOSS_WAIT_MILLISECONDS = 1000;
} // namespace

// Counts the frame even when there is no device to show it. A loss reported here clears
// m_DeviceAvailable, which stops further presents until CheckDevice finds or makes the device
// usable again.
void CGraphics::Present()
{
  ++m_FrameCount;
  if (!m_DeviceAvailable || m_Device == nullptr)
    return;
  if (m_Device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST)
    m_DeviceAvailable = false;
}

// Returns true only when the device can be drawn with now. Otherwise it moves the recovery on by
// one step per call: note the loss, wait until a reset is possible, then reset and rebuild.
bool CGraphics::CheckDevice()
{
  if (m_Device == nullptr)
    return false;
  const HRESULT result = m_Device->TestCooperativeLevel();
  if (result == D3D_OK)
  {
    m_DeviceAvailable = true;
    return true;
  }
  // The flag is still set, so this call is the first to notice the loss. It waits and gives up the
  // frame; the next call goes on to the reset test below.
  if (m_DeviceAvailable)
  {
    Wait(LOSS_WAIT_MILLISECONDS);
    m_DeviceAvailable = false;
    return false;
  }
  // D3DERR_DEVICELOST means that the device cannot be reset yet, and D3DERR_DEVICENOTRESET that it
  // can. Resetting earlier would fail.
  if (result != D3DERR_DEVICENOTRESET)
    return false;

  KLOG(LOG_KERNEL_RELEASE) << "Used video memory before alt tab: " << WriteResourceReport() << std::endl;
  // A failed reset leaves everything released; the next frame releases again and retries.
  ReleaseDeviceResources();
  if (FAILED(m_Device->Reset(&m_PresentParameters)))
    return false;
  RebuildDeviceResources();
  KLOG(LOG_KERNEL_RELEASE) << "Used video memory after alt tab: " << WriteResourceReport() << std::endl;
  // The frame that reset is not drawn.
  return false;
}

// Changes the display mode by resetting the device with edited parameters. They stay in
// m_PresentParameters, so a later reset in CheckDevice uses the same mode.
void CGraphics::ResetDevice(const CPoint<int32_t>& size, int32_t refreshRate, bool fullscreen)
{
  if (m_Device == nullptr)
    return;
  // Direct3D 9 refuses a reset while resources in the default pool or references to the back
  // buffer are still held.
  ReleaseDeviceResources();
  if (fullscreen)
  {
    m_PresentParameters.Windowed = FALSE;
    m_PresentParameters.BackBufferWidth = static_cast<UINT>(size.x);
    m_PresentParameters.BackBufferHeight = static_cast<UINT>(size.y);
    m_PresentParameters.FullScreen_RefreshRateInHz = static_cast<UINT>(refreshRate);
  }
  else
  {
    m_PresentParameters.Windowed = TRUE;
    // A windowed device must ask for rate 0, so the rate of an earlier fullscreen mode has to be
    // cleared.
    m_PresentParameters.FullScreen_RefreshRateInHz = 0;
  }
  m_PresentParameters.PresentationInterval =
      m_Settings->IsVSync() ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  const HRESULT result = m_Device->Reset(&m_PresentParameters);
  if (FAILED(result))
  {
    // The device now waits for a reset: CheckDevice takes it from here with these parameters.
    KLOG(LOG_KESTREL_ERROR) << "Reset failed.  HRESULT: " << static_cast<int32_t>(result) << "   "
                            << DXGetErrorString(result) << std::endl;
    return;
  }
  KLOG(LOG_KERNEL_RELEASE) << "Reset occurred." << std::endl;
  RebuildDeviceResources();
}

// Tells the holders to let go of what a reset would not survive. After a failed reset this runs
// again with no rebuild between, so an OnLostDevice hook must bear being called twice in a row.
void CGraphics::ReleaseDeviceResources()
{
  for (CFont* font : m_Fonts)
    font->OnLostDevice();
  m_EffectHandler.OnLostDevice();
  for (CObjectType* type : m_SpriteTypes)
    type->OnLostDevice();
  for (CObjectType* type : m_ObjectTypes)
    type->OnLostDevice();
  NotifyLostDeviceInterfaces(&CLostDeviceInterface::OnLostDevice);
  ReleaseBackBufferSurfaces();
}

// Undoes ReleaseDeviceResources after a successful reset. The surfaces come first and the default
// states are set before the object types and other holders rebuild, so those start from known
// states.
void CGraphics::RebuildDeviceResources()
{
  AcquireBackBufferSurfaces();
  for (CFont* font : m_Fonts)
    font->OnResetDevice();
  m_EffectHandler.OnResetDevice();
  SetDefaultStates();
  for (CObjectType* type : m_SpriteTypes)
    type->OnResetDevice();
  for (CObjectType* type : m_ObjectTypes)
    type->OnResetDevice();
  NotifyLostDeviceInterfaces(&CLostDeviceInterface::OnResetDevice);
  m_DeviceWasReset = true;
  m_DeviceAvailable = true;
  // Again: a holder's rebuild may have changed states.
  SetDefaultStates();
}

void CGraphics::NotifyLostDeviceInterfaces(void (CLostDeviceInterface::*hook)())
{
  // The count is taken before the calls, so a holder that registers during the pass is not called
  // in it. The second bound keeps the index valid when a hook removes holders.
  const size_t count = m_LostDeviceInterfaces.size();
  for (size_t i = 0; i < count && i < m_LostDeviceInterfaces.size(); ++i)
    (m_LostDeviceInterfaces[i]->*hook)();
}

void CGraphics::ReleaseBackBufferSurfaces()
{
  if (m_BackBuffer != nullptr)
    m_BackBuffer->Release();
  if (m_DepthStencil != nullptr)
    m_DepthStencil->Release();
  // Cleared so that a second release in a row finds nothing to give back.
  m_BackBuffer = m_DepthStencil = nullptr;
}

// Both calls add a reference, which ReleaseBackBufferSurfaces must return before the next reset.
// Needs a device.
void CGraphics::AcquireBackBufferSurfaces()
{
  m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_BackBuffer);
  m_Device->GetDepthStencilSurface(&m_DepthStencil);
}

// Takes out the first entry for the holder; an unknown one is ignored. A holder has to be removed
// before it is destroyed, or the next loss would call through a dangling pointer.
void CGraphics::RemoveLostDeviceInterface(CLostDeviceInterface* holder)
{
  const auto found = std::find(m_LostDeviceInterfaces.begin(), m_LostDeviceInterfaces.end(), holder);
  if (found != m_LostDeviceInterfaces.end())
    m_LostDeviceInterfaces.erase(found);
}

// A reset puts Direct3D's own defaults back, so the states the drawing code starts from are
// written anew. The device must exist: it is used unchecked.
void CGraphics::SetDefaultStates()
{
  IDirect3DDevice9* device = m_Device;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_DITHERENABLE, FALSE);
  // With the comparison below, a pixel of alpha 7 is dropped and one of alpha 8 is kept. Dropped
  // pixels write no depth either.
  device->SetRenderState(D3DRS_ALPHAREF, 8);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  // Blending is on, but these factors just overwrite the target until a drawer sets others.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  D3DMATERIAL9 material;
  material.Diffuse = material.Ambient = material.Specular = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
  material.Emissive = D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 1.0f};
  material.Power = 1.0f;
  device->SetMaterial(&material);
  // Taken from the stored flag, so wireframe outlives a reset.
  device->SetRenderState(D3DRS_FILLMODE, m_Wireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
  // In stage 0 D3DTA_CURRENT stands for the diffuse colour, so the texture is multiplied by the
  // vertex colour.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  for (DWORD stage = 0; stage < 4; ++stage)
  {
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
  }
  // Later stages get their arguments above but stay off, so a drawer that wants a second texture
  // has to set just the operations.
  for (DWORD stage = 1; stage < 4; ++stage)
  {
    device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  }
}

void CGraphics::SetWireframe(bool on)
{
  // Stored even without a device, for SetDefaultStates to apply later.
  m_Wireframe = on;
  if (m_Device != nullptr)
    m_Device->SetRenderState(D3DRS_FILLMODE, on ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
}

// Builds a straight ramp whose slope is gamma. At 1.0 the step is 65535 and entry 128 becomes
// 32896; at 1.9 the step is 124516, and entries from 135 up are capped at 65535.
void CGraphics::SetGamma(float gamma)
{
  gamma = std::clamp(gamma, 0.1f, 1.9f);
  // 64 bits leave ample room for the product with the index, and the clamp below keeps the result
  // within a WORD.
  const int64_t step = static_cast<int64_t>(gamma * 65535.0);
  D3DGAMMARAMP ramp;
  for (int64_t i = 0; i < 256; ++i)
  {
    const WORD value = static_cast<WORD>(std::clamp<int64_t>(i * step / 255, 0, 65535));
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
  }
  if (m_Device != nullptr)
    m_Device->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
}

// Support depends on the display mode in use, so the answer can change after a mode switch.
// Without a device, or when the mode cannot be read, it is no.
bool CGraphics::IsTextureFormatSupported(D3DFORMAT format) const
{
  if (m_Device == nullptr || m_Direct3D == nullptr)
    return false;
  D3DDISPLAYMODE mode;
  if (FAILED(m_Device->GetDisplayMode(0, &mode)))
    return false;
  return SUCCEEDED(m_Direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, 0, D3DRTYPE_TEXTURE, format));
}

bool CGraphics::SupportsVertexTextures() const
{
  if (m_Device == nullptr || m_Direct3D == nullptr)
    return false;
  D3DDISPLAYMODE mode;
  if (FAILED(m_Device->GetDisplayMode(0, &mode)))
    return false;
  // The answer is for D3DFMT_L8 alone; other formats are not asked about.
  return m_Direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, D3DUSAGE_QUERY_VERTEXTEXTURE, D3DRTYPE_TEXTURE,
                                       D3DFMT_L8) == D3D_OK;
}

// Linear fog reads start and end, while the other modes read density, so the arguments that do not
// belong to the mode are ignored.
void CGraphics::EnableFog(D3DCOLOR colour, bool rangeFog, float density, D3DFOGMODE mode, float start, float end)
{
  if (m_Device == nullptr)
    return;
  m_Device->SetRenderState(D3DRS_FOGENABLE, TRUE);
  m_Device->SetRenderState(D3DRS_FOGCOLOR, colour);
  m_Device->SetRenderState(D3DRS_FOGVERTEXMODE, mode);
  // Float states travel as their bits.
  if (mode == D3DFOG_LINEAR)
  {
    // SetRenderState takes a DWORD: 1.0f has to arrive as 0x3F800000, where a plain conversion
    // would send 1.
    m_Device->SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(start));
    m_Device->SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(end));
  }
  else
    m_Device->SetRenderState(D3DRS_FOGDENSITY, std::bit_cast<DWORD>(density));
  if (rangeFog)
    m_Device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
}

// The text is fixed, so the lines logged before and after a reset carry the same report.
CString CGraphics::WriteResourceReport() const
{
  return "\n\tNeed to select debug runtime to be able to see used memory.\n";
}
