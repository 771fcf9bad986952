// What every back end of the device layer shares: reference counting, the device's state with the
// interface's defaults and its Get* read-back, and resources that keep a copy of their bytes in memory so
// that locks work alike everywhere. A back end derives its device from CDeviceBase and its resources from
// the storage classes, and hears of changes through their hooks.
#pragma once

#include "gfx/device.h"
#include "gfx/deviceinstancing.h"
#include "gfx/pixelformat.h"
#include "gfx/vertexblend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CEffectBackEnd;

template <class Interface> class TRefCounted : public Interface
{
public:
  ULONG AddRef() override { return ++m_References; }
  ULONG Release() override
  {
    const ULONG left = --m_References;
    if (left == 0)
      delete this;
    return left;
  }

private:
  ULONG m_References = 1;
};

constexpr DWORD MAX_SAMPLERS = 16;

struct SDeviceLight
{
  D3DLIGHT9 light;
  bool enabled = false;
};

// The device's state as Set* leaves it and Get* answers it.
struct SDeviceState
{
  DWORD renderStates[RENDER_STATE_COUNT] = {};
  DWORD stageStates[MAX_TEXTURE_STAGES][TEXTURE_STAGE_STATE_COUNT] = {};
  DWORD samplerStates[MAX_SAMPLERS][SAMPLER_STATE_COUNT] = {};
  Matrix4 world;
  // World matrices 1 and up of the blend palette (0 is world).
  Matrix4 blendMatrices[MAX_WORLD_MATRICES - 1];
  Matrix4 view;
  Matrix4 projection;
  Matrix4 textureTransforms[8];
  D3DVIEWPORT9 viewport;
  D3DMATERIAL9 material;
  std::map<DWORD, SDeviceLight> lights;
  RECT scissor;
  DWORD fvf = 0;
  UINT streamOffset = 0;
  UINT streamStride = 0;
  // Stream 1, read by the declaration's elements of that stream (a mesh's skin).
  UINT secondStreamOffset = 0;
  UINT secondStreamStride = 0;
  UINT streamFrequency[2] = {1, 1};
  D3DGAMMARAMP gammaRamp;

  // The interface's defaults for a back buffer of that size, with or without a depth buffer.
  void SetDefaults(UINT width, UINT height, bool depthBuffer);
  const Matrix4& WorldMatrix(UINT index) const { return index == 0 ? world : blendMatrices[index - 1]; }
};

// A device whose state and read-back are kept here. Each Set* checks its arguments, stores the value and
// tells the back end through StateChanged; the back end implements the rest.
class CResourceLink;
class CTextureLevelSurface;

class CDeviceBase : public TRefCounted<IDirect3DDevice9>, public IDirect3DDevice9Instancing
{
public:
  enum class EState
  {
    Render,
    Stage,
    Sampler,
    Transform,
    Viewport,
    Material,
    Light,
    Scissor,
    Texture,
    Vertices,
    Indices,
  };

  HRESULT GetDirect3D(IDirect3D9** direct3d) override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
  void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;
  void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) override;

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
  // Only A8R8G8B8 and X8R8G8B8 in the system-memory or scratch pool.
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DSurface9** surface, HANDLE* shared) override;
  // Reads the picture through ReadFrontBuffer; D3DERR_INVALIDCALL for a surface that is no off-screen one of
  // this device or is smaller than the back buffer, or while locked.
  HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* surface) override;
  // Reads the level through ReadRenderTarget; D3DERR_INVALIDCALL for a source that is no render-target level
  // of this device, or a destination that is no unlocked off-screen surface of this device of its size.
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* surface) override;
  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
  HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
  // The texture level drawn into, or null while it is the back buffer.
  CTextureLevelSurface* GetTextureTarget() const { return m_TextureTarget; }
  bool IsDepthStencilDetached() const { return m_DepthStencilDetached; }
  HRESULT SetMaterial(const D3DMATERIAL9* material) override;
  HRESULT GetMaterial(D3DMATERIAL9* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
  HRESULT SetScissorRect(const RECT* rect) override;
  HRESULT GetScissorRect(RECT* rect) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT GetFVF(DWORD* fvf) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) override;
  HRESULT SetStreamSourceFreq(UINT stream, UINT setting) override;
  HRESULT GetStreamSourceFreq(UINT stream, UINT* setting) override;
  // How many times a DrawIndexedPrimitive now draws its geometry: the count of stream 0's indexed data, 1
  // without instancing.
  UINT GetInstanceCount() const;
  // Every how many instances stream 1 steps one vertex: 0 while it is read per vertex.
  UINT GetInstanceDivider() const;
  HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
  HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) override;
  // D3DERR_NOTAVAILABLE: a back end that draws with declarations makes them (CVertexDeclarationStorage).
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** declaration) override;
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
  HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;

  // What is bound: the resources' own classes of the back end, or null.
  CResourceLink* GetStageTexture(DWORD stage) const { return m_Textures[stage].link; }
  CResourceLink* GetStream() const { return m_Stream.link; }
  CResourceLink* GetSecondStream() const { return m_SecondStream.link; }
  CResourceLink* GetIndexBuffer() const { return m_Indices.link; }

  // Resources of the device come and go through these (CResourceLink does it).
  void Register(CResourceLink* resource);
  void Unregister(CResourceLink* resource);
  // Reset fails while one lives.
  bool HasDefaultPoolResources() const;
  // The resources of the device alive now.
  size_t GetResourceCount() const { return m_Resources.size(); }

  // The back end's part of one effect (gfx/effectbackend.h); null from a back end that builds no effects.
  virtual std::unique_ptr<CEffectBackEnd> CreateEffectBackEnd();

protected:
  // Holds a reference on the Direct3D object.
  CDeviceBase(IDirect3D9* direct3d, UINT adapter, D3DDEVTYPE deviceType, const D3DPRESENT_PARAMETERS& parameters);
  ~CDeviceBase() override;

  // Resources left are told the device is going (their back-end objects go first); bindings are dropped.
  // The back end's destructor calls it while it can still free what the resources hold.
  void OrphanResources();
  // Told after a Set* stored a value: the state, and the index (stage, sampler, light, transform) it changed.
  virtual void StateChanged(EState state, DWORD index) {}
  // The last presented picture, back-buffer width × height A8R8G8B8 pixels, rows from the top; an error
  // result when the back end cannot give it (the default: D3DERR_NOTAVAILABLE).
  virtual HRESULT ReadFrontBuffer(std::vector<uint32_t>& pixels) { return D3DERR_NOTAVAILABLE; }
  // What was drawn into the level (width × height texels) as A8R8G8B8 pixels, rows from the top. The default
  // gives the level's bytes in memory, for the 32-bit formats (else D3DERR_NOTAVAILABLE).
  virtual HRESULT ReadRenderTarget(const CTextureLevelSurface& level, UINT width, UINT height,
                                   std::vector<uint32_t>& pixels);
  // Told after the render target changed (the viewport's change is told first).
  virtual void RenderTargetChanged() {}
  // The size of the current render target.
  void GetTargetSize(UINT& width, UINT& height) const;
  // Back to the defaults with new present parameters; textures, stream and indices are let go.
  void ResetState(const D3DPRESENT_PARAMETERS& parameters);
  // Checks a draw's common conditions: inside a scene, a known type.
  HRESULT CheckDraw(D3DPRIMITIVETYPE type, UINT primitiveCount) const;
  // Fills in a back-buffer size of 0 from the window's; the back end knows it.
  static void ResolveBackBufferSize(D3DPRESENT_PARAMETERS& parameters, UINT windowWidth, UINT windowHeight);

  IDirect3D9* m_Direct3D;
  UINT m_Adapter;
  D3DDEVTYPE m_DeviceType;
  D3DPRESENT_PARAMETERS m_Parameters;
  SDeviceState m_State;
  bool m_InScene = false;

private:
  // A bound resource does not keep it alive: a resource that goes unbinds itself.
  template <class Interface> struct TBinding
  {
    Interface* object = nullptr;
    CResourceLink* link = nullptr;
  };
  template <class Interface> HRESULT Bind(TBinding<Interface>& binding, Interface* object);

  TBinding<IDirect3DBaseTexture9> m_Textures[MAX_SAMPLERS];
  TBinding<IDirect3DVertexBuffer9> m_Stream;
  TBinding<IDirect3DVertexBuffer9> m_SecondStream;
  TBinding<IDirect3DIndexBuffer9> m_Indices;
  // Held: a declaration is no resource of a pool, and nothing unbinds it when it goes.
  IDirect3DVertexDeclaration9* m_Declaration = nullptr;
  // Held while it is the target.
  CTextureLevelSurface* m_TextureTarget = nullptr;
  bool m_DepthStencilDetached = false;
  // Back to the back buffer as the target, without telling the back end.
  void DropTextureTarget();
  std::vector<CResourceLink*> m_Resources;
};

// A vertex declaration that keeps its elements; a back end derives its own from it.
class CVertexDeclarationStorage : public TRefCounted<IDirect3DVertexDeclaration9>
{
public:
  // The elements up to their end, which is kept too.
  CVertexDeclarationStorage(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements, UINT count);
  // The number of elements before D3DDECL_END(), or -1 when none comes within MAXD3DDECLLENGTH.
  static int32_t CountElements(const D3DVERTEXELEMENT9* elements);

  HRESULT GetDevice(IDirect3DDevice9** device) override;
  HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;

private:
  // Not held: the device holds the declarations set on it.
  IDirect3DDevice9* m_Device;
  std::vector<D3DVERTEXELEMENT9> m_Elements;
};

// The tie of a resource to its device. The device does not outlive its last reference for its resources'
// sake: when it goes first, the resources left are orphaned (their back-end objects freed, their bytes
// kept) and answer D3DERR_INVALIDCALL where they would need it.
class CResourceLink
{
public:
  CResourceLink(const CResourceLink&) = delete;
  CResourceLink& operator=(const CResourceLink&) = delete;
  CDeviceBase* GetOwner() const { return m_Owner; }
  // The device is going: free what belongs to it. The back end's resources override it and call this one.
  virtual void Orphan() { m_Owner = nullptr; }
  // Resources of the default pool must be gone before a reset.
  virtual bool IsDefaultPool() const = 0;

protected:
  explicit CResourceLink(CDeviceBase* owner) : m_Owner(owner) { m_Owner->Register(this); }
  virtual ~CResourceLink()
  {
    if (m_Owner != nullptr)
      m_Owner->Unregister(this);
  }

  CDeviceBase* m_Owner;

private:
  friend class CDeviceBase;
  // Where the owner's list holds the link, so that a world's thousands of buffers leave it one step each.
  size_t m_Slot = 0;
};

template <class Interface> class TDeviceResource : public TRefCounted<Interface>, public CResourceLink
{
public:
  HRESULT GetDevice(IDirect3DDevice9** device) override
  {
    if (device == nullptr || m_Owner == nullptr)
      return D3DERR_INVALIDCALL;
    m_Owner->AddRef();
    *device = m_Owner;
    return D3D_OK;
  }

protected:
  explicit TDeviceResource(CDeviceBase* device) : CResourceLink(device) {}
};

// The bytes of a buffer, locked in place. Locks may nest; the range written since the first lock is handed
// to Unlocked when the last one ends.
class CBufferBytes
{
public:
  explicit CBufferBytes(UINT size) : m_Bytes(size) {}
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
  // True, with the range written, when the last lock ended with a write.
  HRESULT Unlock(bool& written, UINT& begin, UINT& end);
  const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
  bool IsLocked() const { return m_Locks > 0; }

private:
  std::vector<uint8_t> m_Bytes;
  int m_Locks = 0;
  bool m_Written = false;
  UINT m_Begin = 0;
  UINT m_End = 0;
};

// A vertex or an index buffer: its description and its bytes.
template <class Interface, class Desc, D3DRESOURCETYPE type> class TBufferStorage : public TDeviceResource<Interface>
{
public:
  TBufferStorage(CDeviceBase* device, const Desc& desc)
      : TDeviceResource<Interface>(device), m_Desc(desc), m_Bytes(desc.Size)
  {
  }
  D3DRESOURCETYPE GetType() override { return type; }
  bool IsDefaultPool() const override { return m_Desc.Pool == D3DPOOL_DEFAULT; }
  HRESULT GetDesc(Desc* desc) override
  {
    if (desc == nullptr)
      return D3DERR_INVALIDCALL;
    *desc = m_Desc;
    return D3D_OK;
  }
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override
  {
    return m_Bytes.Lock(offset, size, data, flags);
  }
  HRESULT Unlock() override
  {
    bool written = false;
    UINT begin = 0, end = 0;
    const HRESULT result = m_Bytes.Unlock(written, begin, end);
    if (written)
      Unlocked(begin, end);
    return result;
  }
  const std::vector<uint8_t>& GetBytes() const { return m_Bytes.GetBytes(); }

protected:
  // The bytes from begin to end were written.
  virtual void Unlocked(UINT begin, UINT end) {}

  Desc m_Desc;
  CBufferBytes m_Bytes;
};

class CVertexBufferStorage
    : public TBufferStorage<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC, D3DRTYPE_VERTEXBUFFER>
{
public:
  using TBufferStorage::TBufferStorage;
};

class CIndexBufferStorage : public TBufferStorage<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC, D3DRTYPE_INDEXBUFFER>
{
public:
  using TBufferStorage::TBufferStorage;
  D3DFORMAT GetFormat() const { return m_Desc.Format; }
};

// One chain of levels in a texture format with the lock state of each: a cube face, or a volume's levels.
// Level k measures LevelSide(width, k) × LevelSide(height, k) × LevelSide(depth, k); DXT levels are rows of
// 4 × 4 blocks, slice after slice.
class CLevelChain
{
public:
  // levels 0 makes the full chain.
  CLevelChain(UINT width, UINT height, UINT depth, UINT levels, D3DFORMAT format);

  UINT GetLevelCount() const { return static_cast<UINT>(m_Levels.size()); }
  UINT GetWidth(UINT level) const { return LevelSide(m_Width, level); }
  UINT GetHeight(UINT level) const { return LevelSide(m_Height, level); }
  UINT GetDepth(UINT level) const { return LevelSide(m_Depth, level); }
  const std::vector<uint8_t>& GetBytes(UINT level) const { return m_Levels[level].bytes; }

  // The rectangle (null: all) of slice 0 of a level; block formats need rectangles on block bounds.
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags);
  // written: the lock was not read-only, so the level may have changed.
  HRESULT Unlock(UINT level, bool& written);

private:
  struct SLevel
  {
    std::vector<uint8_t> bytes;
    bool locked = false;
    bool readOnly = false;
  };
  // The byte offset of a corner within a level, or false when it is off the level or its blocks.
  bool Offset(UINT level, UINT left, UINT top, UINT front, size_t& offset) const;

  UINT m_Width;
  UINT m_Height;
  UINT m_Depth;
  D3DFORMAT m_Format;
  std::vector<SLevel> m_Levels;
};

// A 2D texture with its levels' bytes in its own format (DXT levels keep their blocks).
class CTextureStorage : public TDeviceResource<IDirect3DTexture9>
{
public:
  // levels 0 makes the full chain. Check the arguments with CheckTexture first.
  CTextureStorage(CDeviceBase* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                  D3DPOOL pool);
  static HRESULT CheckTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool);

  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  bool IsDefaultPool() const override { return m_Pool == D3DPOOL_DEFAULT; }
  DWORD GetLevelCount() override { return m_Chain.GetLevelCount(); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;

  UINT GetWidth() const { return m_Width; }
  UINT GetHeight() const { return m_Height; }
  D3DFORMAT GetFormat() const { return m_Format; }
  const std::vector<uint8_t>& GetLevelBytes(UINT level) const { return m_Chain.GetBytes(level); }

protected:
  // A level's bytes changed.
  virtual void Unlocked(UINT level) {}

  UINT m_Width;
  UINT m_Height;
  DWORD m_Usage;
  D3DFORMAT m_Format;
  D3DPOOL m_Pool;
  CLevelChain m_Chain;
};

// A surface of the swap chain: the back buffer (A8R8G8B8; a read-only lock reads its pixels) or the depth
// buffer (no locks).
class CSurfaceStorage : public TDeviceResource<IDirect3DSurface9>
{
public:
  CSurfaceStorage(CDeviceBase* device, const D3DSURFACE_DESC& desc) : TDeviceResource(device), m_Desc(desc) {}
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
  bool IsDefaultPool() const override { return true; }
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

protected:
  // Width × height A8R8G8B8 pixels, rows from the top; false when the surface cannot be read.
  virtual bool ReadPixels(std::vector<uint32_t>& pixels) { return false; }

  D3DSURFACE_DESC m_Desc;
  std::vector<uint32_t> m_Pixels;
  bool m_Locked = false;
};

// An off-screen plain surface: pixels kept here, locked for reading and writing.
class COffscreenSurface : public CSurfaceStorage
{
public:
  COffscreenSurface(CDeviceBase* device, const D3DSURFACE_DESC& desc);
  bool IsDefaultPool() const override { return false; }
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  bool IsLocked() const { return m_Locked; }
  // Copies width × height pixels, rows from the top, to its top-left corner.
  void CopyIn(const std::vector<uint32_t>& pixels, UINT width, UINT height);
};

// A level of a texture seen as a surface: what a render-target texture is drawn into. It holds a reference on
// its texture; the texture's pool is what counts at a reset.
class CTextureLevelSurface : public CSurfaceStorage
{
public:
  CTextureLevelSurface(CDeviceBase* device, CTextureStorage* texture, UINT level, const D3DSURFACE_DESC& desc);
  ~CTextureLevelSurface() override;
  CTextureLevelSurface(const CTextureLevelSurface&) = delete;
  CTextureLevelSurface& operator=(const CTextureLevelSurface&) = delete;
  bool IsDefaultPool() const override { return false; }
  CTextureStorage* GetTexture() const { return m_Texture; }
  UINT GetLevel() const { return m_Level; }
  bool IsRenderTarget() const { return (m_Desc.Usage & D3DUSAGE_RENDERTARGET) != 0; }

private:
  CTextureStorage* m_Texture;
  UINT m_Level;
};
