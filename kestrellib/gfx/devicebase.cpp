/*
 * Keeps the parts of a device that need no graphics API: the state block, the bound resources, and
 * the bytes behind buffers, textures and surfaces. Setters check their arguments, store the value
 * and in most cases report the change through StateChanged, which is how a back end learns what to
 * update. Textures and buffers are bound without a reference, so a resource must unregister before
 * it goes, which clears its bindings. The render target and the vertex declaration are held by
 * reference instead. Locks hand out pointers into system memory, and unlocking tells the caller
 * whether anything may have been written.
 */
#include "gfx/devicebase.h"

#include "gfx/effectbackend.h"
#include "gfx/pixelformat.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
// Render states are stored as DWORDs, so float states travel as their bit pattern: 1.0f is stored
// as 0x3F800000, not as 1.
DWORD FloatBits(float value) { return std::bit_cast<DWORD>(value); }

// Guards the array indexing in SetTransform and GetTransform, which take any state that is not
// matched earlier for a texture transform.
bool IsTransform(D3DTRANSFORMSTATETYPE state)
{
  return (state >= D3DTS_WORLD && state < D3DTS_WORLDMATRIX(MAX_WORLD_MATRICES)) || state == D3DTS_VIEW ||
         state == D3DTS_PROJECTION || (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7);
}
} // namespace

// Used for a new device and again by ResetState. It writes the state directly and sends no
// StateChanged, so a back end has to treat its whole copy as out of date afterwards. Resource
// bindings are not part of this state and are cleared separately.
void SDeviceState::SetDefaults(UINT width, UINT height, bool depthBuffer)
{
  // Everything not named below starts at 0, which also means off for the boolean states such as
  // alpha blending, fog and the stencil test.
  std::fill(std::begin(renderStates), std::end(renderStates), 0u);
  DWORD* rs = renderStates;
  rs[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = TRUE;
  rs[D3DRS_LASTPIXEL] = TRUE;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_FOGSTART] = FloatBits(0.0f);
  rs[D3DRS_FOGEND] = FloatBits(1.0f);
  rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  rs[D3DRS_STENCILFAIL] = 1;
  rs[D3DRS_STENCILZFAIL] = 1;
  rs[D3DRS_STENCILPASS] = 1;
  rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILMASK] = 0xFFFFFFFF;
  rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  rs[D3DRS_CLIPPING] = TRUE;
  rs[D3DRS_LIGHTING] = TRUE;
  rs[D3DRS_COLORVERTEX] = TRUE;
  rs[D3DRS_LOCALVIEWER] = TRUE;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
  rs[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
  rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
  rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
  rs[D3DRS_COLORWRITEENABLE] = 0xF;
  rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFF;
  rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
  rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;

  for (DWORD stage = 0; stage < MAX_TEXTURE_STAGES; ++stage)
  {
    DWORD* ts = stageStates[stage];
    std::fill(ts, ts + TEXTURE_STAGE_STATE_COUNT, 0u);
    // Only stage 0 is active at first. A disabled colour operation ends the chain of stages, so
    // stage 1 stops it until a program sets it.
    ts[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    ts[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage reads the texture coordinate set with its own number.
    ts[D3DTSS_TEXCOORDINDEX] = stage;
    ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }
  for (DWORD sampler = 0; sampler < MAX_SAMPLERS; ++sampler)
  {
    DWORD* ss = samplerStates[sampler];
    std::fill(ss, ss + SAMPLER_STATE_COUNT, 0u);
    ss[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    ss[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    ss[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    ss[D3DSAMP_MAXANISOTROPY] = 1;
  }
  world.SetIdentity();
  for (Matrix4& m : blendMatrices)
    m.SetIdentity();
  view.SetIdentity();
  projection.SetIdentity();
  for (Matrix4& m : textureTransforms)
    m.SetIdentity();
  viewport = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
  material = D3DMATERIAL9{};
  lights.clear();
  scissor = RECT{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  fvf = 0;
  streamOffset = 0;
  streamStride = 0;
  secondStreamOffset = 0;
  secondStreamStride = 0;
  streamFrequency[0] = streamFrequency[1] = 1;
  // An identity ramp. Multiplying by 257 spreads 0 to 255 over the full 16 bits: 1 becomes 257 and
  // 255 becomes 65535.
  for (int i = 0; i < 256; ++i)
    gammaRamp.red[i] = gammaRamp.green[i] = gammaRamp.blue[i] = static_cast<WORD>(i * 257);
}

CDeviceBase::CDeviceBase(IDirect3D9* direct3d, UINT adapter, D3DDEVTYPE deviceType,
                         const D3DPRESENT_PARAMETERS& parameters)
    : m_Direct3D(direct3d), m_Adapter(adapter), m_DeviceType(deviceType), m_Parameters(parameters)
{
  // The device calls its Direct3D object for caps and display modes, so it holds a reference that
  // the destructor gives back.
  m_Direct3D->AddRef();
  // The viewport and scissor rectangle take their size from these parameters, so a back buffer
  // size of 0 must be resolved before construction; ResolveBackBufferSize does that.
  m_State.SetDefaults(parameters.BackBufferWidth, parameters.BackBufferHeight, parameters.EnableAutoDepthStencil != 0);
}

CDeviceBase::~CDeviceBase()
{
  // Resources may outlive the device, so they are detached before it goes. This comes before the
  // release of the Direct3D object.
  OrphanResources();
  m_Direct3D->Release();
}

// The link remembers its own index, so Unregister finds it without a search. The order of the list
// therefore carries no meaning.
void CDeviceBase::Register(CResourceLink* resource)
{
  resource->m_Slot = m_Resources.size();
  m_Resources.push_back(resource);
}

void CDeviceBase::Unregister(CResourceLink* resource)
{
  const size_t slot = resource->m_Slot;
  // The check matters after OrphanResources has emptied the list: the link still carries its old
  // slot, which no longer refers to it. It also makes a second call harmless to the list.
  if (slot < m_Resources.size() && m_Resources[slot] == resource)
  {
    // The last link takes the place of the one that goes.
    m_Resources[slot] = m_Resources.back();
    // With links A, B and C in slots 0 to 2, removing A puts C in slot 0, and C must be told so or
    // its own removal would miss it. When the last link itself goes, this assigns it to its own
    // slot.
    m_Resources[slot]->m_Slot = slot;
    m_Resources.pop_back();
  }
  // Bindings hold no reference, so any that still name this resource would dangle. One texture can
  // be bound to several samplers, so the loop goes through them all. Each cleared binding is
  // reported, so the back end stops using the object too.
  for (DWORD stage = 0; stage < MAX_SAMPLERS; ++stage)
    if (m_Textures[stage].link == resource)
    {
      m_Textures[stage] = {};
      StateChanged(EState::Texture, stage);
    }
  if (m_Stream.link == resource)
  {
    m_Stream = {};
    StateChanged(EState::Vertices, 0);
  }
  if (m_SecondStream.link == resource)
  {
    m_SecondStream = {};
    StateChanged(EState::Vertices, 1);
  }
  if (m_Indices.link == resource)
  {
    m_Indices = {};
    StateChanged(EState::Indices, 0);
  }
}

// Direct3D 9 wants default-pool resources released before a Reset, and this tells whether any are
// still registered. With nothing registered the answer is false.
bool CDeviceBase::HasDefaultPoolResources() const
{
  return std::any_of(m_Resources.begin(), m_Resources.end(),
                     [](const CResourceLink* resource) { return resource->IsDefaultPool(); });
}

// The base offers no effect support; a back end that has it overrides this, and callers must
// expect null.
std::unique_ptr<CEffectBackEnd> CDeviceBase::CreateEffectBackEnd() { return nullptr; }

void CDeviceBase::OrphanResources()
{
  // The target is released while the resource list is still intact, because dropping the last
  // reference can destroy the surface and its texture, and these may unregister on the way.
  DropTextureTarget();
  // The qualified name calls the base version directly, with no virtual dispatch to a derived
  // class that may already be partly destroyed.
  CDeviceBase::SetVertexDeclaration(nullptr);
  for (TBinding<IDirect3DBaseTexture9>& texture : m_Textures)
    texture = {};
  m_Stream = {};
  m_SecondStream = {};
  m_Indices = {};
  // The list is moved out before the loop, so m_Resources is already empty while the links are
  // being orphaned and nothing that happens in Orphan can disturb the iteration.
  const std::vector<CResourceLink*> resources = std::move(m_Resources);
  m_Resources.clear();
  for (CResourceLink* resource : resources)
    resource->Orphan();
}

// Points a binding at an object of this device, or clears it when the object is null. The
// interface says nothing about ownership, so a cross cast finds the link that knows the owner. An
// object of another device, or one of a foreign class, is refused, and the old binding then stays
// as it was. No reference is taken; Unregister clears the binding when the object goes.
template <class Interface> HRESULT CDeviceBase::Bind(TBinding<Interface>& binding, Interface* object)
{
  CResourceLink* link = object != nullptr ? dynamic_cast<CResourceLink*>(object) : nullptr;
  if (object != nullptr && (link == nullptr || link->GetOwner() != this))
    return D3DERR_INVALIDCALL;
  binding.object = object;
  binding.link = link;
  return D3D_OK;
}

// Brings the device back to its defaults for new parameters. Registered resources stay registered
// and only their bindings are dropped. The target is dropped as well, so that drawing returns to
// the back buffer, whose size the fresh viewport takes.
void CDeviceBase::ResetState(const D3DPRESENT_PARAMETERS& parameters)
{
  m_Parameters = parameters;
  DropTextureTarget();
  m_DepthStencilDetached = false;
  for (TBinding<IDirect3DBaseTexture9>& texture : m_Textures)
    texture = {};
  m_Stream = {};
  m_SecondStream = {};
  m_Indices = {};
  CDeviceBase::SetVertexDeclaration(nullptr);
  // SetDefaults writes an identity ramp, so the program's own ramp is carried across the reset.
  const D3DGAMMARAMP gamma = m_State.gammaRamp;
  m_State.SetDefaults(parameters.BackBufferWidth, parameters.BackBufferHeight, parameters.EnableAutoDepthStencil != 0);
  m_State.gammaRamp = gamma;
  // A scene open at the reset does not survive it; draws are refused until the next one begins.
  m_InScene = false;
}

// Fills in what the caller left open, in place, so the caller can read back the values used. A
// window of size 0, as when minimised, still gives a back buffer of 1 × 1, since a later viewport
// of size 0 would be refused.
void CDeviceBase::ResolveBackBufferSize(D3DPRESENT_PARAMETERS& parameters, UINT windowWidth, UINT windowHeight)
{
  if (parameters.BackBufferWidth == 0)
    parameters.BackBufferWidth = std::max(1u, windowWidth);
  if (parameters.BackBufferHeight == 0)
    parameters.BackBufferHeight = std::max(1u, windowHeight);
  if (parameters.BackBufferFormat == D3DFMT_UNKNOWN)
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  if (parameters.BackBufferCount == 0)
    parameters.BackBufferCount = 1;
}

HRESULT CDeviceBase::CheckDraw(D3DPRIMITIVETYPE type, UINT primitiveCount) const
{
  // Asking for the vertices of a single primitive tests the type alone: each known type needs at
  // least one, and only an unknown type gives 0.
  if (!m_InScene || VertexCountOf(type, 1) == 0)
    return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT CDeviceBase::GetDirect3D(IDirect3D9** direct3d)
{
  if (direct3d == nullptr)
    return D3DERR_INVALIDCALL;
  // The caller gets its own reference and must release it. The other getters that hand out objects
  // work the same way.
  m_Direct3D->AddRef();
  *direct3d = m_Direct3D;
  return D3D_OK;
}

HRESULT CDeviceBase::GetDeviceCaps(D3DCAPS9* caps) { return m_Direct3D->GetDeviceCaps(m_Adapter, m_DeviceType, caps); }

HRESULT CDeviceBase::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode)
{
  // The device has a single swap chain, number 0.
  if (swapChain != 0)
    return D3DERR_INVALIDCALL;
  return m_Direct3D->GetAdapterDisplayMode(m_Adapter, mode);
}

// The ramp is only stored here, without a StateChanged, so a back end that applies it to the
// screen overrides this. A null ramp or another swap chain is ignored, as there is no result to
// report it with.
void CDeviceBase::SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp)
{
  if (swapChain == 0 && ramp != nullptr)
    m_State.gammaRamp = *ramp;
}

void CDeviceBase::GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp)
{
  if (swapChain == 0 && ramp != nullptr)
    *ramp = m_State.gammaRamp;
}

HRESULT CDeviceBase::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
  if (matrix == nullptr || !IsTransform(state))
    return D3DERR_INVALIDCALL;
  // The plain world matrix has its own member and the further ones start at index 0, hence the -
  // 1: D3DTS_WORLDMATRIX(1) goes to blendMatrices[0]. D3DTS_WORLD must be tested first, or the
  // same sum would give -1.
  Matrix4* target = state == D3DTS_WORLD        ? &m_State.world
                    : state > D3DTS_WORLD         ? &m_State.blendMatrices[state - D3DTS_WORLD - 1]
                    : state == D3DTS_VIEW       ? &m_State.view
                    : state == D3DTS_PROJECTION ? &m_State.projection
                                                : &m_State.textureTransforms[state - D3DTS_TEXTURE0];
  *target = *matrix;
  // The state goes along, so a back end can tell which matrix changed.
  StateChanged(EState::Transform, state);
  return D3D_OK;
}

HRESULT CDeviceBase::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
  if (matrix == nullptr || !IsTransform(state))
    return D3DERR_INVALIDCALL;
  *matrix = state >= D3DTS_WORLD        ? m_State.WorldMatrix(state - D3DTS_WORLD)
            : state == D3DTS_VIEW       ? m_State.view
            : state == D3DTS_PROJECTION ? m_State.projection
                                        : m_State.textureTransforms[state - D3DTS_TEXTURE0];
  return D3D_OK;
}

// Gives back the reference SetRenderTarget took. A null m_TextureTarget means that the back buffer
// is the target.
void CDeviceBase::DropTextureTarget()
{
  if (m_TextureTarget != nullptr)
    m_TextureTarget->Release();
  m_TextureTarget = nullptr;
}

void CDeviceBase::GetTargetSize(UINT& width, UINT& height) const
{
  width = m_Parameters.BackBufferWidth;
  height = m_Parameters.BackBufferHeight;
  // The back buffer's size stands unless a texture level is set and can describe itself.
  D3DSURFACE_DESC desc{};
  if (m_TextureTarget != nullptr && SUCCEEDED(m_TextureTarget->GetDesc(&desc)))
  {
    width = desc.Width;
    height = desc.Height;
  }
}

// Switches between the back buffer and a texture level. Level 0 of a 256 × 256 texture makes the
// viewport 256 × 256 whatever was set before, so a program that wants a smaller viewport sets it
// after the target.
HRESULT CDeviceBase::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
  if (index != 0 || surface == nullptr)
    return D3DERR_INVALIDCALL;
  // Null here means the surface is not a texture level, which selects the back buffer.
  auto* level = dynamic_cast<CTextureLevelSurface*>(surface);
  if (level != nullptr && (!level->IsRenderTarget() || level->GetOwner() != this))
    return D3DERR_INVALIDCALL;
  // The new reference comes before the old one is dropped. If the same surface is set again and
  // the device holds its last reference, the other order would destroy it first.
  if (level != nullptr)
    level->AddRef();
  DropTextureTarget();
  m_TextureTarget = level;
  UINT width = 0;
  UINT height = 0;
  // Reads m_TextureTarget, so it has to follow the assignment above.
  GetTargetSize(width, height);
  m_State.viewport = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
  StateChanged(EState::Viewport, 0);
  RenderTargetChanged();
  return D3D_OK;
}

HRESULT CDeviceBase::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
  if (index != 0 || surface == nullptr)
    return D3DERR_INVALIDCALL;
  // Without a texture target the back buffer comes from GetBackBuffer, which hands out the
  // reference itself.
  if (m_TextureTarget == nullptr)
    return GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, surface);
  m_TextureTarget->AddRef();
  *surface = m_TextureTarget;
  return D3D_OK;
}

HRESULT CDeviceBase::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
  // Only whether depth and stencil are detached is remembered. Any surface that is not null brings
  // the device's own back.
  m_DepthStencilDetached = surface == nullptr;
  RenderTargetChanged();
  return D3D_OK;
}

// The viewport must have an area and lie inside the current target. On an 800 pixel wide target, X
// = 400 with Width = 400 passes and Width = 401 is refused. A refusal leaves the old viewport in
// force.
HRESULT CDeviceBase::SetViewport(const D3DVIEWPORT9* viewport)
{
  UINT width = 0;
  UINT height = 0;
  GetTargetSize(width, height);
  if (viewport == nullptr || viewport->Width == 0 || viewport->Height == 0 || viewport->X + viewport->Width > width ||
      viewport->Y + viewport->Height > height)
    return D3DERR_INVALIDCALL;
  m_State.viewport = *viewport;
  StateChanged(EState::Viewport, 0);
  return D3D_OK;
}

HRESULT CDeviceBase::GetViewport(D3DVIEWPORT9* viewport)
{
  if (viewport == nullptr)
    return D3DERR_INVALIDCALL;
  *viewport = m_State.viewport;
  return D3D_OK;
}

HRESULT CDeviceBase::SetMaterial(const D3DMATERIAL9* material)
{
  if (material == nullptr)
    return D3DERR_INVALIDCALL;
  m_State.material = *material;
  StateChanged(EState::Material, 0);
  return D3D_OK;
}

HRESULT CDeviceBase::GetMaterial(D3DMATERIAL9* material)
{
  if (material == nullptr)
    return D3DERR_INVALIDCALL;
  *material = m_State.material;
  return D3D_OK;
}

HRESULT CDeviceBase::SetLight(DWORD index, const D3DLIGHT9* light)
{
  if (light == nullptr || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
    return D3DERR_INVALIDCALL;
  // Lights are kept by index in a map, so indices may be sparse. Only the description is replaced:
  // an enabled light that is set again stays enabled.
  m_State.lights[index].light = *light;
  StateChanged(EState::Light, index);
  return D3D_OK;
}

HRESULT CDeviceBase::GetLight(DWORD index, D3DLIGHT9* light)
{
  const auto found = m_State.lights.find(index);
  if (light == nullptr || found == m_State.lights.end())
    return D3DERR_INVALIDCALL;
  *light = found->second.light;
  return D3D_OK;
}

HRESULT CDeviceBase::LightEnable(DWORD index, BOOL enable)
{
  auto found = m_State.lights.find(index);
  if (found == m_State.lights.end())
  {
    // A light enabled before it was set is a white directional light along +z.
    SDeviceLight light;
    light.light.Type = D3DLIGHT_DIRECTIONAL;
    light.light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.light.Direction = {0.0f, 0.0f, 1.0f};
    found = m_State.lights.emplace(index, light).first;
  }
  // The limit is checked only when a light goes from off to on, so enabling one twice neither
  // counts it twice nor fails at the limit. Disabling is allowed at any time.
  if (enable != 0 && !found->second.enabled)
  {
    DWORD enabled = 0;
    for (const auto& entry : m_State.lights)
      enabled += entry.second.enabled ? 1 : 0;
    if (enabled >= MAX_ACTIVE_LIGHTS)
      return D3DERR_INVALIDCALL;
  }
  found->second.enabled = enable != 0;
  StateChanged(EState::Light, index);
  return D3D_OK;
}

HRESULT CDeviceBase::GetLightEnable(DWORD index, BOOL* enable)
{
  // A light that was neither set nor enabled has no entry, so asking about it is an error rather
  // than FALSE.
  const auto found = m_State.lights.find(index);
  if (enable == nullptr || found == m_State.lights.end())
    return D3DERR_INVALIDCALL;
  *enable = found->second.enabled ? TRUE : FALSE;
  return D3D_OK;
}

// Any value is stored as it comes; only the index is checked, because it addresses the array.
HRESULT CDeviceBase::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
  if (state >= RENDER_STATE_COUNT)
    return D3DERR_INVALIDCALL;
  m_State.renderStates[state] = value;
  StateChanged(EState::Render, state);
  return D3D_OK;
}

HRESULT CDeviceBase::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
  if (value == nullptr || state >= RENDER_STATE_COUNT)
    return D3DERR_INVALIDCALL;
  *value = m_State.renderStates[state];
  return D3D_OK;
}

HRESULT CDeviceBase::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
  if (stage >= MAX_TEXTURE_STAGES || type >= TEXTURE_STAGE_STATE_COUNT)
    return D3DERR_INVALIDCALL;
  m_State.stageStates[stage][type] = value;
  // The notification names the stage but not the type, so a back end has to look at the whole
  // stage again. Sampler states are reported the same way, by sampler.
  StateChanged(EState::Stage, stage);
  return D3D_OK;
}

HRESULT CDeviceBase::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
  if (value == nullptr || stage >= MAX_TEXTURE_STAGES || type >= TEXTURE_STAGE_STATE_COUNT)
    return D3DERR_INVALIDCALL;
  *value = m_State.stageStates[stage][type];
  return D3D_OK;
}

HRESULT CDeviceBase::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
  if (sampler >= MAX_SAMPLERS || type >= SAMPLER_STATE_COUNT)
    return D3DERR_INVALIDCALL;
  m_State.samplerStates[sampler][type] = value;
  StateChanged(EState::Sampler, sampler);
  return D3D_OK;
}

HRESULT CDeviceBase::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
  if (value == nullptr || sampler >= MAX_SAMPLERS || type >= SAMPLER_STATE_COUNT)
    return D3DERR_INVALIDCALL;
  *value = m_State.samplerStates[sampler][type];
  return D3D_OK;
}

HRESULT CDeviceBase::SetScissorRect(const RECT* rect)
{
  if (rect == nullptr)
    return D3DERR_INVALIDCALL;
  // Stored without a check against the target's size, and unlike the viewport it is left alone
  // when the render target changes.
  m_State.scissor = *rect;
  StateChanged(EState::Scissor, 0);
  return D3D_OK;
}

HRESULT CDeviceBase::GetScissorRect(RECT* rect)
{
  if (rect == nullptr)
    return D3DERR_INVALIDCALL;
  *rect = m_State.scissor;
  return D3D_OK;
}

HRESULT CDeviceBase::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
  // The stage is checked first, because m_Textures[stage] is already formed for the call to Bind.
  // A null texture clears the stage.
  if (stage >= MAX_SAMPLERS || FAILED(Bind(m_Textures[stage], texture)))
    return D3DERR_INVALIDCALL;
  StateChanged(EState::Texture, stage);
  return D3D_OK;
}

HRESULT CDeviceBase::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture)
{
  if (texture == nullptr || stage >= MAX_SAMPLERS)
    return D3DERR_INVALIDCALL;
  *texture = m_Textures[stage].object;
  if (*texture != nullptr)
    (*texture)->AddRef();
  return D3D_OK;
}

HRESULT CDeviceBase::SetFVF(DWORD fvf)
{
  m_State.fvf = fvf;
  StateChanged(EState::Vertices, 0);
  return D3D_OK;
}

HRESULT CDeviceBase::GetFVF(DWORD* fvf)
{
  if (fvf == nullptr)
    return D3DERR_INVALIDCALL;
  *fvf = m_State.fvf;
  return D3D_OK;
}

HRESULT CDeviceBase::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
  // Binding comes first, so a refused buffer leaves the offset and stride of the old one
  // untouched. Streams 0 and 1 are the only ones.
  if (stream > 1 || FAILED(Bind(stream == 0 ? m_Stream : m_SecondStream, buffer)))
    return D3DERR_INVALIDCALL;
  (stream == 0 ? m_State.streamOffset : m_State.secondStreamOffset) = offset;
  (stream == 0 ? m_State.streamStride : m_State.secondStreamStride) = stride;
  StateChanged(EState::Vertices, stream);
  return D3D_OK;
}

HRESULT CDeviceBase::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride)
{
  if (stream > 1 || buffer == nullptr || offset == nullptr || stride == nullptr)
    return D3DERR_INVALIDCALL;
  *buffer = (stream == 0 ? m_Stream : m_SecondStream).object;
  // An empty stream is answered with null and D3D_OK, so the caller has to test the pointer before
  // releasing it.
  if (*buffer != nullptr)
    (*buffer)->AddRef();
  *offset = stream == 0 ? m_State.streamOffset : m_State.secondStreamOffset;
  *stride = stream == 0 ? m_State.streamStride : m_State.secondStreamStride;
  return D3D_OK;
}

// Gives access to the instancing calls that the plain device interface lacks. Null when the device
// is not built on CDeviceBase, or is itself null.
IDirect3DDevice9Instancing* DeviceInstancing(IDirect3DDevice9* device)
{
  return dynamic_cast<CDeviceBase*>(device);
}

// The setting packs a flag into the top bits and a number below it. To draw 100 instances, stream
// 0 takes D3DSTREAMSOURCE_INDEXEDDATA | 100 and stream 1 takes D3DSTREAMSOURCE_INSTANCEDATA | 1.
// The number may not be 0, the two flags exclude each other, and stream 0 cannot carry the
// instance data. A plain 1 turns instancing off again.
HRESULT CDeviceBase::SetStreamSourceFreq(UINT stream, UINT setting)
{
  constexpr UINT FLAGS = D3DSTREAMSOURCE_INDEXEDDATA | D3DSTREAMSOURCE_INSTANCEDATA;
  const UINT flags = setting & FLAGS;
  const UINT count = setting & ~FLAGS;
  // A plain divider above 1 belongs to drawing without indices, which this layer does not repeat.
  const bool valid = stream <= 1 && count > 0 && flags != FLAGS &&
                     !(stream == 0 && flags == D3DSTREAMSOURCE_INSTANCEDATA) && (flags != 0 || count == 1);
  if (!valid)
    return D3DERR_INVALIDCALL;
  m_State.streamFrequency[stream] = setting;
  StateChanged(EState::Vertices, stream);
  return D3D_OK;
}

HRESULT CDeviceBase::GetStreamSourceFreq(UINT stream, UINT* setting)
{
  if (stream > 1 || setting == nullptr)
    return D3DERR_INVALIDCALL;
  *setting = m_State.streamFrequency[stream];
  return D3D_OK;
}

// Stream 0 alone decides: D3DSTREAMSOURCE_INDEXEDDATA | 100 gives 100, and a plain setting gives
// 1, which is an ordinary draw.
UINT CDeviceBase::GetInstanceCount() const
{
  const UINT setting = m_State.streamFrequency[0];
  return (setting & D3DSTREAMSOURCE_INDEXEDDATA) != 0 ? setting & ~D3DSTREAMSOURCE_INDEXEDDATA : 1;
}

// How many instances share one element of stream 1. 0 means that the stream is not read per
// instance, which is the case unless both streams carry their flag.
UINT CDeviceBase::GetInstanceDivider() const
{
  const UINT setting = m_State.streamFrequency[1];
  if ((m_State.streamFrequency[0] & D3DSTREAMSOURCE_INDEXEDDATA) == 0 || (setting & D3DSTREAMSOURCE_INSTANCEDATA) == 0)
    return 0;
  return setting & ~D3DSTREAMSOURCE_INSTANCEDATA;
}

HRESULT CDeviceBase::SetIndices(IDirect3DIndexBuffer9* buffer)
{
  if (FAILED(Bind(m_Indices, buffer)))
    return D3DERR_INVALIDCALL;
  StateChanged(EState::Indices, 0);
  return D3D_OK;
}

HRESULT CDeviceBase::GetIndices(IDirect3DIndexBuffer9** buffer)
{
  if (buffer == nullptr)
    return D3DERR_INVALIDCALL;
  *buffer = m_Indices.object;
  if (*buffer != nullptr)
    (*buffer)->AddRef();
  return D3D_OK;
}

HRESULT CDeviceBase::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                             IDirect3DVertexDeclaration9** declaration)
{
  // Declarations need support from the back end, which overrides this. The out pointer is not
  // written.
  return D3DERR_NOTAVAILABLE;
}

HRESULT CDeviceBase::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
  // Unlike textures and buffers, a declaration is held by reference. Taking the new one before
  // releasing the old keeps the object alive when the same one is set again. Null releases it and
  // leaves none set.
  if (declaration != nullptr)
    declaration->AddRef();
  if (m_Declaration != nullptr)
    m_Declaration->Release();
  m_Declaration = declaration;
  return D3D_OK;
}

HRESULT CDeviceBase::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration)
{
  if (declaration == nullptr)
    return D3DERR_INVALIDCALL;
  *declaration = m_Declaration;
  if (m_Declaration != nullptr)
    m_Declaration->AddRef();
  return D3D_OK;
}

CVertexDeclarationStorage::CVertexDeclarationStorage(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements,
                                                     UINT count)
    : m_Device(device), m_Elements(elements, elements + count)
{
  // The count excludes the end marker, as CountElements returns it, so the marker is added here
  // and the stored list is always terminated.
  m_Elements.push_back(D3DDECL_END());
}

// Counts the elements in front of the end marker, or gives -1 for null or a list with no marker in
// reach. The loop includes index MAXD3DDECLLENGTH, so a list of exactly that many elements still
// passes, and an unterminated one is not read further. A marker at the very start gives 0.
int32_t CVertexDeclarationStorage::CountElements(const D3DVERTEXELEMENT9* elements)
{
  if (elements == nullptr)
    return -1;
  for (UINT i = 0; i <= MAXD3DDECLLENGTH; ++i)
    if (elements[i].Stream == D3DDECL_END_STREAM)
      return static_cast<int32_t>(i);
  return -1;
}

HRESULT CVertexDeclarationStorage::GetDevice(IDirect3DDevice9** device)
{
  if (device == nullptr)
    return D3DERR_INVALIDCALL;
  *device = m_Device;
  m_Device->AddRef();
  return D3D_OK;
}

// The count includes the end marker: a declaration of 3 elements answers 4. Callers ask once with
// null elements to learn the size, then again with an array that has room for all of them.
HRESULT CVertexDeclarationStorage::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count)
{
  if (count == nullptr)
    return D3DERR_INVALIDCALL;
  *count = static_cast<UINT>(m_Elements.size());
  if (elements != nullptr)
    std::copy(m_Elements.begin(), m_Elements.end(), elements);
  return D3D_OK;
}

HRESULT CBufferBytes::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
  // The offset is checked before it is subtracted, so the unsigned difference cannot wrap.
  // Comparing the size with what is left, instead of adding it to the offset, avoids an overflow
  // for huge sizes.
  if (data == nullptr || offset > m_Bytes.size() || (size != 0 && size > m_Bytes.size() - offset))
    return D3DERR_INVALIDCALL;
  const UINT end = size == 0 ? static_cast<UINT>(m_Bytes.size()) : offset + size;
  if ((flags & D3DLOCK_READONLY) == 0)
  {
    // Locks may overlap in time, so the range to upload grows to cover every writing lock since
    // the last full unlock. Bytes 0 to 16 and then 64 to 80 give 0 to 80. Read-only locks leave it
    // alone.
    m_Begin = m_Written ? std::min(m_Begin, offset) : offset;
    m_End = m_Written ? std::max(m_End, end) : end;
    m_Written = true;
  }
  ++m_Locks;
  *data = m_Bytes.data() + offset;
  return D3D_OK;
}

// Only the call that closes the last open lock reports a range, and only if one of the locks could
// write. Otherwise begin and end stay untouched, so the caller must look at written first.
HRESULT CBufferBytes::Unlock(bool& written, UINT& begin, UINT& end)
{
  written = false;
  if (m_Locks == 0)
    return D3DERR_INVALIDCALL;
  if (--m_Locks == 0 && m_Written)
  {
    written = true;
    begin = m_Begin;
    end = m_End;
    m_Written = false;
  }
  return D3D_OK;
}

// Run before a texture is created: the sides must lie between 1 and MAX_TEXTURE_SIDE, the format
// must be one the layer can handle, and the scratch pool is refused.
HRESULT CTextureStorage::CheckTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool)
{
  if (width == 0 || height == 0 || width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE)
    return D3DERR_INVALIDCALL;
  if (!DescribeTextureFormat(format).supported)
    return D3DERR_INVALIDCALL;
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM)
    return D3DERR_INVALIDCALL;
  return D3D_OK;
}

CLevelChain::CLevelChain(UINT width, UINT height, UINT depth, UINT levels, D3DFORMAT format)
    : m_Width(width), m_Height(height), m_Depth(depth), m_Format(format)
{
  const UINT full = FullLevelCount(std::max(width, depth), height);
  // 0 asks for the full chain, and a request for more levels than the size allows is cut down to
  // it.
  m_Levels.resize(levels == 0 || levels > full ? full : levels);
  // Every level gets its bytes now, set to zero, and they are never resized here, so a pointer
  // from a lock stays valid. The product is taken in size_t, so that large volumes do not overflow
  // 32 bits.
  for (UINT level = 0; level < m_Levels.size(); ++level)
    m_Levels[level].bytes.resize(static_cast<size_t>(LevelPitch(format, GetWidth(level))) *
                                 LevelRows(format, GetHeight(level)) * GetDepth(level));
}

// Finds the byte where a texel's block starts. Compressed formats are addressed by whole blocks,
// so a corner inside a block is refused. With 4 × 4 blocks of 8 bytes and a pitch of 128, left 8
// and top 4 give 1 * 128 + 2 * 8 = 144.
bool CLevelChain::Offset(UINT level, UINT left, UINT top, UINT front, size_t& offset) const
{
  const UINT side = DescribeTextureFormat(m_Format).blockSide;
  if (left % side != 0 || top % side != 0)
    return false;
  const size_t pitch = LevelPitch(m_Format, GetWidth(level));
  const size_t slice = pitch * LevelRows(m_Format, GetHeight(level));
  offset = front * slice + top / side * pitch +
           static_cast<size_t>(left / side) * DescribeTextureFormat(m_Format).blockBytes;
  return true;
}

// Hands out a pointer into the level's own bytes. A level takes one lock at a time, and the
// read-only flag is kept for Unlock. A rectangle must be non-empty and lie inside the level.
// Nothing is marked as locked until all checks have passed, so a failed call needs no unlock.
HRESULT CLevelChain::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
  if (locked == nullptr || level >= m_Levels.size() || m_Levels[level].locked)
    return D3DERR_INVALIDCALL;
  size_t offset = 0;
  if (rect != nullptr)
  {
    // The signs are tested before the casts to unsigned below, where a negative corner would
    // become a huge offset.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        rect->right > static_cast<int32_t>(GetWidth(level)) || rect->bottom > static_cast<int32_t>(GetHeight(level)) ||
        !Offset(level, static_cast<UINT>(rect->left), static_cast<UINT>(rect->top), 0, offset))
      return D3DERR_INVALIDCALL;
  }
  m_Levels[level].locked = true;
  m_Levels[level].readOnly = (flags & D3DLOCK_READONLY) != 0;
  // The pitch is that of the whole level, even for a small rectangle, so the caller steps from row
  // to row with it and not with the rectangle's width.
  locked->Pitch = static_cast<int32_t>(LevelPitch(m_Format, GetWidth(level)));
  locked->pBits = m_Levels[level].bytes.data() + offset;
  return D3D_OK;
}

// The volume form of LockRect. The box's coordinates are unsigned, so no test for negative ones is
// needed. SlicePitch leads from one depth slice to the same place in the next.
HRESULT CLevelChain::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags)
{
  if (locked == nullptr || level >= m_Levels.size() || m_Levels[level].locked)
    return D3DERR_INVALIDCALL;
  size_t offset = 0;
  if (box != nullptr)
  {
    if (box->Left >= box->Right || box->Top >= box->Bottom || box->Front >= box->Back || box->Right > GetWidth(level) ||
        box->Bottom > GetHeight(level) || box->Back > GetDepth(level) ||
        !Offset(level, box->Left, box->Top, box->Front, offset))
      return D3DERR_INVALIDCALL;
  }
  m_Levels[level].locked = true;
  m_Levels[level].readOnly = (flags & D3DLOCK_READONLY) != 0;
  const UINT pitch = LevelPitch(m_Format, GetWidth(level));
  locked->RowPitch = static_cast<int32_t>(pitch);
  locked->SlicePitch = static_cast<int32_t>(pitch * LevelRows(m_Format, GetHeight(level)));
  locked->pBits = m_Levels[level].bytes.data() + offset;
  return D3D_OK;
}

HRESULT CLevelChain::Unlock(UINT level, bool& written)
{
  written = false;
  if (level >= m_Levels.size() || !m_Levels[level].locked)
    return D3DERR_INVALIDCALL;
  m_Levels[level].locked = false;
  // A lock without the read-only flag counts as written, whether or not the caller changed a byte.
  written = !m_Levels[level].readOnly;
  return D3D_OK;
}

// A 2D texture is a level chain with a depth of 1.
CTextureStorage::CTextureStorage(CDeviceBase* device, UINT width, UINT height, UINT levels, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool)
    : TDeviceResource(device), m_Width(width), m_Height(height), m_Usage(usage), m_Format(format), m_Pool(pool),
      m_Chain(width, height, 1, levels, format)
{
}

HRESULT CTextureStorage::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
  if (desc == nullptr || level >= m_Chain.GetLevelCount())
    return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{
      m_Format, D3DRTYPE_SURFACE, m_Usage, m_Pool, D3DMULTISAMPLE_NONE, 0, m_Chain.GetWidth(level),
      m_Chain.GetHeight(level)};
  return D3D_OK;
}

HRESULT CTextureStorage::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
  return m_Chain.LockRect(level, locked, rect, flags);
}

HRESULT CTextureStorage::UnlockRect(UINT level)
{
  bool written = false;
  const HRESULT result = m_Chain.Unlock(level, written);
  // Passes the level on to the Unlocked hook only after a lock that could write. A failed or
  // read-only unlock leaves written false, so nothing is uploaded needlessly.
  if (written)
    Unlocked(level);
  return result;
}

HRESULT CTextureStorage::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
  D3DSURFACE_DESC desc{};
  // An orphaned texture has no owner left, and a surface cannot be made without a device.
  if (surface == nullptr || m_Owner == nullptr || FAILED(GetLevelDesc(level, &desc)))
    return D3DERR_INVALIDCALL;
  *surface = new CTextureLevelSurface(m_Owner, this, level, desc);
  return D3D_OK;
}

CTextureLevelSurface::CTextureLevelSurface(CDeviceBase* device, CTextureStorage* texture, UINT level,
                                           const D3DSURFACE_DESC& desc)
    : CSurfaceStorage(device, desc), m_Texture(texture), m_Level(level)
{
  // The surface keeps its texture alive, so a program may release the texture and go on using the
  // level, for instance as a render target. The destructor gives the reference back.
  m_Texture->AddRef();
}

CTextureLevelSurface::~CTextureLevelSurface() { m_Texture->Release(); }

HRESULT CSurfaceStorage::GetDesc(D3DSURFACE_DESC* desc)
{
  if (desc == nullptr)
    return D3DERR_INVALIDCALL;
  *desc = m_Desc;
  return D3D_OK;
}

// Locks a copy: the pixels are read back afresh each time, four bytes per pixel with no padding
// between rows. Only the whole surface can be locked, and depth-stencil surfaces not at all.
// Changes made through the pointer go nowhere, since UnlockRect only clears the flag and the next
// lock fills the buffer again.
HRESULT CSurfaceStorage::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
  if (locked == nullptr || m_Locked || rect != nullptr || (m_Desc.Usage & D3DUSAGE_DEPTHSTENCIL) != 0)
    return D3DERR_INVALIDCALL;
  m_Pixels.assign(static_cast<size_t>(m_Desc.Width) * m_Desc.Height, 0);
  if (!ReadPixels(m_Pixels))
    return D3DERR_INVALIDCALL;
  m_Locked = true;
  locked->Pitch = static_cast<int32_t>(m_Desc.Width * 4);
  locked->pBits = m_Pixels.data();
  return D3D_OK;
}

HRESULT CSurfaceStorage::UnlockRect()
{
  if (!m_Locked)
    return D3DERR_INVALIDCALL;
  m_Locked = false;
  return D3D_OK;
}

COffscreenSurface::COffscreenSurface(CDeviceBase* device, const D3DSURFACE_DESC& desc) : CSurfaceStorage(device, desc)
{
  m_Pixels.assign(static_cast<size_t>(desc.Width) * desc.Height, 0);
}

// Unlike the base version this reads nothing back: the surface owns its pixels, so what CopyIn or
// the program wrote stays there from one lock to the next.
HRESULT COffscreenSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
  if (locked == nullptr || m_Locked || rect != nullptr)
    return D3DERR_INVALIDCALL;
  m_Locked = true;
  locked->Pitch = static_cast<int32_t>(m_Desc.Width * 4);
  locked->pBits = m_Pixels.data();
  return D3D_OK;
}

// Copies the top-left part that both pictures share. The rows have different lengths: from an 800
// wide picture into a 1024 wide surface, row 1 goes from index 800 to index 1024. Pixels outside
// the shared part keep their old values. The source must hold width * height pixels.
void COffscreenSurface::CopyIn(const std::vector<uint32_t>& pixels, UINT width, UINT height)
{
  for (UINT row = 0; row < height && row < m_Desc.Height; ++row)
    std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(row) * width, std::min(width, m_Desc.Width),
                m_Pixels.begin() + static_cast<ptrdiff_t>(row) * m_Desc.Width);
}

HRESULT CDeviceBase::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                 IDirect3DSurface9** surface, HANDLE* shared)
{
  // Only the two 32-bit formats are allowed, because the surface stores one uint32_t per pixel,
  // and only the pools outside the device's memory.
  if (surface == nullptr || width == 0 || height == 0 || shared != nullptr ||
      (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) ||
      (pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH))
    return D3DERR_INVALIDCALL;
  *surface = new COffscreenSurface(this, D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, 0, pool, D3DMULTISAMPLE_NONE,
                                                         0, width, height});
  return D3D_OK;
}

HRESULT CDeviceBase::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* surface)
{
  // The casts answer null for null or for another kind of surface, so one test below covers both.
  // The target may not be locked, as its pixels would change under the caller's pointer.
  auto* source = dynamic_cast<CTextureLevelSurface*>(renderTarget);
  auto* target = dynamic_cast<COffscreenSurface*>(surface);
  D3DSURFACE_DESC from{};
  D3DSURFACE_DESC to{};
  if (source == nullptr || target == nullptr || source->GetOwner() != this || target->GetOwner() != this ||
      !source->IsRenderTarget() || target->IsLocked() || source->GetDesc(&from) != D3D_OK ||
      target->GetDesc(&to) != D3D_OK || from.Width != to.Width || from.Height != to.Height)
    return D3DERR_INVALIDCALL;
  std::vector<uint32_t> pixels;
  const HRESULT result = ReadRenderTarget(*source, from.Width, from.Height, pixels);
  // Any result other than D3D_OK is passed on and the surface is left untouched.
  if (result != D3D_OK)
    return result;
  target->CopyIn(pixels, from.Width, from.Height);
  return D3D_OK;
}

// Reads the texture's bytes in system memory, which suits a device that draws nothing into them
// elsewhere. A back end whose targets live on the graphics card has to fetch the pixels itself.
HRESULT CDeviceBase::ReadRenderTarget(const CTextureLevelSurface& level, UINT width, UINT height,
                                      std::vector<uint32_t>& pixels)
{
  const D3DFORMAT format = level.GetTexture()->GetFormat();
  const std::vector<uint8_t>& bytes = level.GetTexture()->GetLevelBytes(level.GetLevel());
  const size_t count = static_cast<size_t>(width) * height;
  // Besides the format, the size is checked, so that the copy below cannot read past the level's
  // bytes.
  if ((format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) || bytes.size() < count * 4)
    return D3DERR_NOTAVAILABLE;
  pixels.resize(count);
  std::memcpy(pixels.data(), bytes.data(), count * 4);
  // The top byte of X8R8G8B8 is undefined, so it is set to opaque and the result is valid
  // A8R8G8B8: 0x00123456 becomes 0xFF123456.
  if (format == D3DFMT_X8R8G8B8)
    for (uint32_t& pixel : pixels)
      pixel |= 0xFF000000u;
  return D3D_OK;
}

HRESULT CDeviceBase::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* surface)
{
  auto* target = dynamic_cast<COffscreenSurface*>(surface);
  D3DSURFACE_DESC desc{};
  // The surface may be larger than the back buffer but not smaller, so the whole picture fits.
  if (swapChain != 0 || target == nullptr || target->GetOwner() != this || target->IsLocked() ||
      target->GetDesc(&desc) != D3D_OK || desc.Width < m_Parameters.BackBufferWidth ||
      desc.Height < m_Parameters.BackBufferHeight)
    return D3DERR_INVALIDCALL;
  std::vector<uint32_t> pixels;
  const HRESULT result = ReadFrontBuffer(pixels);
  if (result != D3D_OK)
    return result;
  // ReadFrontBuffer must deliver a full back buffer of pixels, because CopyIn steps through them
  // by that width.
  target->CopyIn(pixels, m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight);
  return D3D_OK;
}
