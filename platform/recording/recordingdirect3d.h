// The recording back end of the device layer: every call of the Direct3D object, the device and its
// resources becomes one line of text in a call record, so tests can compare call orders without pixels.
// Adapters and results are scripted: a failing device creation, a lost device, a failing reset. Resources
// keep their bytes, so locks work. For benchmarks the record can only count.
#pragma once

#include "gfx/devicebase.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class CCallRecord
{
public:
  // Keeps the line, or only counts it in counting mode.
  void Add(std::string line);
  bool IsCounting() const { return m_Counting; }
  void SetCounting(bool counting) { m_Counting = counting; }
  const std::vector<std::string>& GetLines() const { return m_Lines; }
  // The lines, each ended by "\n".
  std::string GetText() const;
  // Calls since the last Clear, kept or counted.
  size_t GetCount() const { return m_Count; }
  void Clear();

private:
  std::vector<std::string> m_Lines;
  size_t m_Count = 0;
  bool m_Counting = false;
};

// How the record names a resource of a recording device: "#number", "null", or "foreign".
std::string RecordedName(const IUnknown* resource);

struct SRecordedAdapter
{
  D3DADAPTER_IDENTIFIER9 identifier;
  std::vector<D3DDISPLAYMODE> modes;
  D3DDISPLAYMODE currentMode;
  D3DCAPS9 caps;
  // Multisample types offered (2 to 16), with their quality level counts.
  std::vector<std::pair<D3DMULTISAMPLE_TYPE, DWORD>> multiSamples;
  // Formats CheckDeviceFormat accepts (A8R8G8B8, X8R8G8B8 and the DXT ones by default).
  std::vector<D3DFORMAT> textureFormats;
};

// Results the next calls answer, in order; D3D_OK once a queue is empty.
struct SRecordingScript
{
  std::deque<HRESULT> createDevice;
  std::deque<HRESULT> reset;
  // A failure scripted here makes no buffer.
  std::deque<HRESULT> createVertexBuffer;
  std::deque<HRESULT> createIndexBuffer;
  // A failure scripted here makes no declaration.
  std::deque<HRESULT> createVertexDeclaration;
  std::deque<HRESULT> getFrontBufferData;
  // Answers the next LockRect of any 2D texture; a failure locks nothing.
  std::deque<HRESULT> lockTexture;
};

class CRecordingDirect3D : public TRefCounted<IDirect3D9>
{
public:
  // An adapter described as "Recording adapter" with the modes 1024 × 768 and 1280 × 1024 at 60 Hz in
  // X8R8G8B8, 2 and 4 samples, hardware transform and lighting, shader version 3.0.
  static SRecordedAdapter MakeAdapter(const char* description = "Recording adapter");

  explicit CRecordingDirect3D(std::shared_ptr<CCallRecord> record,
                              std::vector<SRecordedAdapter> adapters = {MakeAdapter()});

  CCallRecord& GetRecord() { return *m_Record; }
  SRecordingScript& GetScript() { return m_Script; }
  std::vector<SRecordedAdapter>& GetAdapters() { return m_Adapters; }

  UINT GetAdapterCount() override;
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
  HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat, BOOL windowed,
                                     D3DMULTISAMPLE_TYPE type, DWORD* qualityLevels) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviourFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;

private:
  std::vector<D3DDISPLAYMODE> ModesOf(UINT adapter, D3DFORMAT format) const;

  std::shared_ptr<CCallRecord> m_Record;
  std::vector<SRecordedAdapter> m_Adapters;
  SRecordingScript m_Script;
};

// The device of the recording back end. Loss is simulated: after SimulateLoss, Present and
// TestCooperativeLevel answer D3DERR_DEVICELOST until AllowReset, then TestCooperativeLevel answers
// D3DERR_DEVICENOTRESET until a Reset succeeds. A Reset that fails on a device in use leaves it waiting
// for one too, as the driver does; EndLoss ends a loss without any reset.
class CRecordingDevice : public CDeviceBase
{
public:
  CRecordingDevice(CRecordingDirect3D* direct3d, UINT adapter, D3DDEVTYPE deviceType,
                   const D3DPRESENT_PARAMETERS& parameters, std::shared_ptr<CCallRecord> record);
  ~CRecordingDevice() override;

  void SimulateLoss();
  void AllowReset();
  void EndLoss() { m_Loss = ELoss::None; }
  CCallRecord& GetRecord() { return *m_Record; }
  SRecordingScript& GetScript();
  int NextResourceNumber() { return ++m_LastResource; }

  HRESULT TestCooperativeLevel() override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion) override;
  HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DSurface9** surface, HANDLE* shared) override;
  HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* surface) override;
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* surface) override;
  void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;

  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, HANDLE* shared) override;
  HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DCubeTexture9** texture, HANDLE* shared) override;
  HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE* shared) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                             HANDLE* shared) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                            HANDLE* shared) override;
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** declaration) override;

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL9* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT SetScissorRect(const RECT* rect) override;
  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
  // "SetStreamSourceFreq(0, INDEXEDDATA | 5)", "(1, INSTANCEDATA | 1)", "(1, 1)".
  HRESULT SetStreamSourceFreq(UINT stream, UINT setting) override;
  HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertex, UINT minIndex, UINT vertexCount,
                               UINT startIndex, UINT primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                                 const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                 UINT stride) override;

  // Accepts every program; the effect's calls join the record (recordingeffect.cpp).
  std::unique_ptr<CEffectBackEnd> CreateEffectBackEnd() override;

protected:
  // A black picture, or the scripted failure.
  HRESULT ReadFrontBuffer(std::vector<uint32_t>& pixels) override;

private:
  // The next scripted result of the queue, D3D_OK when it is empty.
  static HRESULT NextScripted(std::deque<HRESULT>& queue);

  enum class ELoss
  {
    None,
    Lost,
    Resettable,
  };

  std::shared_ptr<CCallRecord> m_Record;
  CRecordingDirect3D* m_RecordingDirect3D;
  ELoss m_Loss = ELoss::None;
  int m_LastResource = 0;
};
