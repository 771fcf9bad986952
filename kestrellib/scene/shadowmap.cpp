/*
 * Renders the scene from its first light into a texture, then sets up a second pass that darkens
 * the visible scene where that texture says so. RenderShadow fills the map and puts the device's
 * targets and the states it changed back. RenderShadowToScene then opens an effect pass that the
 * caller draws the receiving objects in, and EndShadowToScene closes it. The texture and effect
 * are given up when the device is lost and made again after its reset, if they existed before.
 */
#include "scene/shadowmap.h"

#include "core/log.h"
#include "gfx/device.h"
#include "gfx/effect.h"
#include "gfx/graphicssettings.h"
#include "gfx/texturefile.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/light.h"
#include "scene/scene.h"

#include <iterator>
#include <string>

namespace
{
// Device values the rest of the program does not name.
constexpr auto FORMAT_X4R4G4B4 = static_cast<D3DFORMAT>(30);
constexpr auto FORMAT_R16F = static_cast<D3DFORMAT>(111);
constexpr auto FORMAT_R32F = static_cast<D3DFORMAT>(114);
} // namespace

CShadowMap::CShadowMap(CGraphics* graphics) : m_Graphics(graphics)
{
  if (m_Graphics == nullptr)
    return;
  m_Graphics->AddLostDeviceInterface(this);
  CGraphicsSettings* settings = m_Graphics->GetGraphicsSettings();
  // Resources are made only when the setting asks for them. If that fails, the setting itself is
  // turned off, so whatever else reads it sees shadows as off too.
  if (settings != nullptr && settings->HasShadows() && !CreateShadowResources())
  {
    KLOG(LOG_KERNEL_RELEASE) << "Shadows are not available on this device: the setting shadows is turned off"
                             << std::endl;
    settings->SetShadows(false);
  }
}

CShadowMap::~CShadowMap()
{
  // Unregistered first, so that no device callback can reach the object while it is being taken
  // apart.
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
  ReleaseShadowResources();
}

bool CShadowMap::IsOn() const
{
  const CGraphicsSettings* settings = m_Graphics != nullptr ? m_Graphics->GetGraphicsSettings() : nullptr;
  return m_Supported && settings != nullptr && settings->HasShadows();
}

// Copes with either pointer being null, so it can clean up after a creation that stopped halfway
// and can be called repeatedly.
void CShadowMap::ReleaseShadowResources()
{
  if (m_Texture != nullptr)
    m_Texture->Release();
  if (m_Effect != nullptr)
    m_Effect->Release();
  m_Texture = nullptr;
  m_Effect = nullptr;
}

bool CShadowMap::CreateShadowResources()
{
  ReleaseShadowResources();
  // Stays false on every early return and becomes true only once the texture and a validated
  // effect both exist.
  m_Supported = false;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  IDirect3D9* direct3d = m_Graphics != nullptr ? m_Graphics->GetDirect3D() : nullptr;
  if (device == nullptr || direct3d == nullptr)
    return false;
  const UINT size = static_cast<UINT>(m_Graphics->GetGraphicsSettings()->GetShadowSize());
  D3DDISPLAYMODE mode;
  device->GetDisplayMode(0, &mode);
  D3DCAPS9 caps;
  device->GetDeviceCaps(&caps);
  // The effect needs pixel shader 2.0 or better, so older hardware is turned down before anything
  // is allocated.
  if (caps.PixelShaderVersion < D3DPS_VERSION(2, 0))
    return false;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  // The small forms first; the device layer's own 32-bit forms last, as they are what it can make.
  for (const D3DFORMAT candidate :
       {D3DFMT_X1R5G5B5, FORMAT_X4R4G4B4, FORMAT_R16F, FORMAT_R32F, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8})
    if (SUCCEEDED(direct3d->CheckDeviceFormat(static_cast<UINT>(m_Graphics->GetAdapter()), D3DDEVTYPE_HAL, mode.Format,
                                              D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, candidate)))
    {
      // The first form the adapter accepts as a render target texture wins, so the order of the
      // list is the order of preference.
      format = candidate;
      break;
    }
  // The conditions run left to right and stop at the first failure, so the effect is compiled only
  // after the texture exists. Whatever was made by then is released below.
  if (format == D3DFMT_UNKNOWN ||
      FAILED(device->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &m_Texture, nullptr)) ||
      FAILED(D3DXCreateEffectFromFileA(device, EFFECT_FILE, nullptr, nullptr, 0, nullptr, &m_Effect, nullptr)) ||
      m_Effect == nullptr || FAILED(m_Effect->ValidateTechnique(m_Effect->GetCurrentTechnique())))
  {
    ReleaseShadowResources();
    return false;
  }
  m_Supported = true;
  return true;
}

// Direct3D 9 refuses to reset a device while textures of the default pool exist, so the map has to
// go first. The flag records whether OnResetDevice should build it again.
void CShadowMap::OnLostDevice()
{
  m_WasSupported = m_Supported;
  ReleaseShadowResources();
}

void CShadowMap::OnResetDevice()
{
  if (m_WasSupported)
    CreateShadowResources();
}

void CShadowMap::RenderShadow(CScene* scene, float zoom)
{
  if (!IsOn() || scene == nullptr || scene->GetLights().empty() || scene->GetLights().front() == nullptr)
    return;
  CLight* light = scene->GetLights().front();
  // Updated before the objects are drawn, since the light's shadow projection is read for them
  // further down.
  light->UpdateShadowProjection(zoom);
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  IDirect3DSurface9* previous = nullptr;
  IDirect3DSurface9* depth = nullptr;
  // Both getters add a reference to the surface they return, which is why the two are released at
  // the end.
  device->GetRenderTarget(0, &previous);
  device->GetDepthStencilSurface(&depth);
  IDirect3DSurface9* target = nullptr;
  if (SUCCEEDED(m_Texture->GetSurfaceLevel(0, &target)))
  {
    // The device keeps its own reference to the target, so the local one can go at once. The call
    // also sets the viewport to the whole map.
    device->SetRenderTarget(0, target);
    target->Release();
  }
  // Depth testing is off in this pass, so no depth surface is needed. One smaller than the map
  // would not be valid with it.
  device->SetDepthStencilSurface(nullptr);
  // The map draws its shadows inside the frame's scene, which is open already then.
  const bool ownScene = SUCCEEDED(device->BeginScene());
  {
    // The frame's own draws follow inside the same scene: they find the states as they left them.
    constexpr D3DRENDERSTATETYPE STATES[] = {D3DRS_ZWRITEENABLE, D3DRS_ZENABLE, D3DRS_ALPHATESTENABLE,
                                             D3DRS_ALPHABLENDENABLE, D3DRS_LIGHTING};
    DWORD saved[std::size(STATES)] = {};
    for (size_t index = 0; index < std::size(STATES); ++index)
    {
      device->GetRenderState(STATES[index], &saved[index]);
      device->SetRenderState(STATES[index], FALSE);
    }
    // Only the colour is cleared, to white; with no depth surface bound, asking for a depth clear
    // would make the call fail.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    m_Effect->SetTechnique("RenderShadow");
    UINT passes = 0;
    m_Effect->Begin(&passes, 0);
    m_Effect->BeginPass(0);
    m_Effect->CommitChanges();
    m_Graphics->RenderObjectList(scene, light->GetShadowView(), light->GetShadowProjection(), m_Effect, 0);
    m_Effect->CommitChanges();
    m_Effect->EndPass();
    m_Effect->End();
    // Ended only if it was begun here, otherwise the frame's own scene would be closed under its
    // remaining draws.
    if (ownScene)
      device->EndScene();
    // Put back after the effect's End, which restores the states Begin saved; these were saved
    // before Begin, so they are undone last.
    for (size_t index = 0; index < std::size(STATES); ++index)
      device->SetRenderState(STATES[index], saved[index]);
  }
  device->SetDepthStencilSurface(depth);
  device->SetRenderTarget(0, previous);
  if (depth != nullptr)
    depth->Release();
  if (previous != nullptr)
    previous->Release();
  WriteDumps();
}

// A single count of 3 saves on the third call. A series count of 3 saves on each of three calls,
// as Shadow_3.png, Shadow_2.png and Shadow_1.png. Calls of RenderShadow that return early do not
// count.
void CShadowMap::WriteDumps()
{
  if (s_SingleDump != 0 && --s_SingleDump == 0)
    SaveTexture("Shadow.png");
  if (s_SeriesDump > 0)
  {
    SaveTexture(("Shadow_" + std::to_string(s_SeriesDump) + ".png").c_str());
    --s_SeriesDump;
  }
}

// A default-pool target cannot be written to a file through a lock, so its pixels go through a
// system-memory surface of the same size. Each step runs only if the one before succeeded, while
// the releases run either way; a failure is logged and returned.
bool CShadowMap::SaveTexture(const char* path) const
{
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  IDirect3DSurface9* target = nullptr;
  IDirect3DSurface9* copy = nullptr;
  D3DSURFACE_DESC desc{};
  HRESULT result = m_Texture->GetSurfaceLevel(0, &target);
  if (SUCCEEDED(result))
    result = target->GetDesc(&desc);
  if (SUCCEEDED(result))
    result = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                                 nullptr);
  if (SUCCEEDED(result))
    result = device->GetRenderTargetData(target, copy);
  if (SUCCEEDED(result))
    result = D3DXSaveSurfaceToFileA(path, D3DXIFF_PNG, copy, nullptr, nullptr);
  if (copy != nullptr)
    copy->Release();
  if (target != nullptr)
    target->Release();
  if (FAILED(result))
    KLOG(LOG_KESTREL_ERROR) << "The shadow map could not be saved as " << path << ": " << DXGetErrorString(result)
                            << std::endl;
  return SUCCEEDED(result);
}

// Shadows are on only with the effect, so the receiving pass always runs through it.
bool CShadowMap::RenderShadowToScene(const CCamera& camera, const CLight& light)
{
  // On true the effect's pass is left open for the caller's draws, and EndShadowToScene must
  // follow. Both methods ask IsOn, so the setting must not change between them.
  if (!IsOn())
    return false;
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // The result is the picture × (1 − shader output): an output of 0 leaves a pixel alone, and 0.4
  // takes a value of 200 down to 120.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
  m_Effect->SetTechnique("RenderShadowToScene");
  UINT passes = 0;
  m_Effect->Begin(&passes, 0);
  m_Effect->BeginPass(0);
  // Values set inside an open pass reach the device only with CommitChanges, which is left to the
  // code that draws the receivers.
  m_Effect->SetTexture("ShadowTexture", m_Texture);
  m_Effect->SetMatrix("ProjectionMatrix", &camera.GetProjectionMatrix());
  // Works on a copy, so the camera keeps its matrix. The inverse view leads from camera space back
  // to the world, then the light's view and projection lead into the map.
  Matrix4 toLight = camera.GetViewMatrix();
  toLight.Invert();
  toLight.Multiply(light.GetShadowView());
  toLight.Multiply(light.GetShadowProjection());
  m_Effect->SetMatrix("ViewToLightProjectionMatrix", &toLight);
  return true;
}

void CShadowMap::EndShadowToScene()
{
  if (!IsOn())
    return;
  m_Effect->EndPass();
  m_Effect->End();
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  // These follow End because it restores the states found at Begin, which were the darkening ones.
  // Fixed values are set, not those from before the pass.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}
