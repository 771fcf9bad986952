/*
 * Creates, fills, binds and draws the vertex and index buffers of one piece of geometry. A
 * creation call releases the old buffer of its kind and records counts only on success, and the
 * draw calls test those counts and pointers before they touch the device. Filling goes through a
 * lock and unlock pair between creation and drawing. The declaration has its own lifetime: it
 * survives the creation of new buffers and goes only when replaced or when the whole container is
 * released.
 */
#include "gfx/primitivescontainer.h"

#include "core/log.h"

#include <limits>

uint32_t NextPowerOfTwo(uint32_t n)
{
  uint32_t power = 1;
  while (power < n)
  {
    // Another shift would drop the only set bit and leave 0, and the loop would never end.
    if (power == 0x80000000u)
      return 0;
    power <<= 1;
  }
  return power;
}

namespace
{
// The triangles of count vertices or indices drawn as the type; 0 for a type the container does not draw.
int32_t TrianglesOf(int32_t type, int32_t count)
{
  switch (type)
  {
  case CPrimitivesContainer::PRIMITIVE_LIST:
    return count / 3;
  case CPrimitivesContainer::PRIMITIVE_STRIP:
  case CPrimitivesContainer::PRIMITIVE_FAN:
    // May be zero or negative for fewer than three vertices; Draw rejects anything below 1.
    return count - 2;
  default:
    return 0;
  }
}

// An unknown type maps to a list, but Draw does not get that far with one, since TrianglesOf gives
// it 0 triangles.
D3DPRIMITIVETYPE DeviceTypeOf(int32_t type)
{
  switch (type)
  {
  case CPrimitivesContainer::PRIMITIVE_STRIP:
    return D3DPT_TRIANGLESTRIP;
  case CPrimitivesContainer::PRIMITIVE_FAN:
    return D3DPT_TRIANGLEFAN;
  default:
    return D3DPT_TRIANGLELIST;
  }
}

// count × size in bytes, or 0 when it is not a size a buffer can have.
UINT BufferBytes(int32_t count, int32_t size)
{
  if (count <= 0 || size <= 0)
    return 0;
  // The product is formed in 64 bits so that it cannot wrap: 70000 × 65536 = 4587520000 exceeds a
  // 32-bit UINT and yields 0 rather than a small, wrong size.
  const uint64_t bytes = static_cast<uint64_t>(count) * static_cast<uint64_t>(size);
  return bytes > std::numeric_limits<UINT>::max() ? 0 : static_cast<UINT>(bytes);
}

// Clearing the pointer makes a second release harmless, which Release and the destructor rely on
// when they run one after the other.
template <typename T> void ReleaseHeld(T*& held)
{
  if (held != nullptr)
    held->Release();
  held = nullptr;
}
} // namespace

CPrimitivesContainer::CPrimitivesContainer(bool managed, int32_t primitiveType)
    : m_Managed(managed), m_PrimitiveType(primitiveType)
{
}

CPrimitivesContainer::~CPrimitivesContainer() { Release(); }

void CPrimitivesContainer::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
  // The new reference is taken before the old one is dropped, so setting the declaration already
  // held cannot destroy it in between.
  if (declaration != nullptr)
    declaration->AddRef();
  ReleaseHeld(m_Declaration);
  m_Declaration = declaration;
}

bool CPrimitivesContainer::CreateVertices(IDirect3DDevice9* device, int32_t vertexCount, int32_t stride, DWORD fvf,
                                          bool dynamic, bool keepContents)
{
  // A default-pool buffer left behind would make every later reset of the device fail.
  ReleaseVertices();
  const DWORD usage = D3DUSAGE_WRITEONLY | (dynamic ? DWORD{D3DUSAGE_DYNAMIC} : DWORD{0});
  const UINT bytes = BufferBytes(vertexCount, stride);
  // Starts as a failure, so a bad size or a null device skips creation and still takes the error
  // path below.
  HRESULT result = D3DERR_INVALIDCALL;
  if (bytes != 0 && device != nullptr)
    result = device->CreateVertexBuffer(bytes, usage, fvf, m_Managed ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT,
                                        &m_VertexBuffer, nullptr);
  if (SUCCEEDED(result) && m_VertexBuffer != nullptr)
  {
    // Draws, locks and binding read these fields later, so they are stored only once the buffer
    // exists.
    m_VertexCount = vertexCount;
    m_Stride = stride;
    m_FVF = fvf;
    m_Dynamic = dynamic;
    m_KeepContents = keepContents;
    return true;
  }
  m_VertexBuffer = nullptr;
  KLOG(LOG_KESTREL_ERROR) << "Error create vertices " << result << " " << usage << " " << vertexCount << " "
                          << stride << " " << fvf << std::endl;
  if (m_Managed)
    KLOG(LOG_KESTREL_ERROR) << "managed" << std::endl;
  if (dynamic)
    KLOG(LOG_KESTREL_ERROR) << "dynamic" << result << " " << usage << std::endl;
  // The stride goes to 0 with the count, so the getters do not describe a buffer that was not
  // made.
  m_VertexCount = 0;
  m_Stride = 0;
  if (device != nullptr)
    device->TestCooperativeLevel();
  return false;
}

bool CPrimitivesContainer::CreateVerticesWithDeclaration(IDirect3DVertexDeclaration9* declaration,
                                                         IDirect3DDevice9* device, int32_t vertexCount, int32_t stride,
                                                         DWORD fvf, bool dynamic, bool keepContents)
{
  // CreateVertices leaves the declaration alone, so it can be set first; it also stays held when
  // the creation fails.
  SetVertexDeclaration(declaration);
  return CreateVertices(device, vertexCount, stride, fvf, dynamic, keepContents);
}

bool CPrimitivesContainer::CreateIndices(IDirect3DDevice9* device, int32_t indexCount, bool sixteenBit)
{
  ReleaseIndices();
  m_SixteenBit = sixteenBit;
  // The element size is 2 or 4 bytes, and the device format chosen below must agree with it.
  const UINT bytes = BufferBytes(indexCount, sixteenBit ? 2 : 4);
  HRESULT result = D3DERR_INVALIDCALL;
  if (bytes != 0 && device != nullptr)
    result = device->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, sixteenBit ? D3DFMT_INDEX16 : D3DFMT_INDEX32,
                                       m_Managed ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT, &m_IndexBuffer, nullptr);
  if (SUCCEEDED(result) && m_IndexBuffer != nullptr)
  {
    m_IndexCount = indexCount;
    // Worked out once, for the type held now: 12 indices make 4 triangles as a list and 10 as a
    // strip. Changing the type later does not update it, so the indices have to be created again.
    m_PrimitiveCount = TrianglesOf(m_PrimitiveType, indexCount);
    return true;
  }
  m_IndexBuffer = nullptr;
  KLOG(LOG_KESTREL_ERROR) << "HRESULT: " << result << std::endl;
  KLOG(LOG_KESTREL_ERROR) << "Error create indices " << indexCount << std::endl;
  if (m_Managed)
    KLOG(LOG_KESTREL_ERROR) << "managed" << std::endl;
  if (sixteenBit)
    KLOG(LOG_KESTREL_ERROR) << "shorts" << std::endl;
  if (device != nullptr)
    device->TestCooperativeLevel();
  return false;
}

void* CPrimitivesContainer::LockVertices()
{
  if (m_VertexBuffer == nullptr)
    return nullptr;
  void* data = nullptr;
  // Discarding hands out fresh memory instead of waiting for the device to finish with the old, so
  // the caller must rewrite everything it draws. Direct3D accepts the flag only on dynamic
  // buffers.
  const DWORD flags = m_Dynamic && !m_KeepContents ? DWORD{D3DLOCK_DISCARD} : DWORD{0};
  return SUCCEEDED(m_VertexBuffer->Lock(0, 0, &data, flags)) ? data : nullptr;
}

void CPrimitivesContainer::UnlockVertices()
{
  if (m_VertexBuffer != nullptr)
    m_VertexBuffer->Unlock();
}

void* CPrimitivesContainer::LockIndices()
{
  if (m_IndexBuffer == nullptr)
    return nullptr;
  void* data = nullptr;
  return SUCCEEDED(m_IndexBuffer->Lock(0, 0, &data, 0)) ? data : nullptr;
}

void CPrimitivesContainer::UnlockIndices()
{
  if (m_IndexBuffer != nullptr)
    m_IndexBuffer->Unlock();
}

// Callers have checked the device and the vertex buffer. In Direct3D 9 the format and the
// declaration replace each other, so with both present the declaration, set last, is the one in
// force. With neither, the device keeps whatever was set before.
void CPrimitivesContainer::BindVertices(IDirect3DDevice9* device) const
{
  if (m_FVF != 0)
    device->SetFVF(m_FVF);
  if (m_Declaration != nullptr)
    device->SetVertexDeclaration(m_Declaration);
  device->SetStreamSource(0, m_VertexBuffer, 0, static_cast<UINT>(m_Stride));
}

void CPrimitivesContainer::Draw(IDirect3DDevice9* device) const
{
  if (device == nullptr || m_VertexBuffer == nullptr || m_VertexCount == 0)
    return;
  const bool indexed = m_IndexBuffer != nullptr;
  // Without indices the count is derived at each draw, so a change of primitive type takes effect
  // at once.
  const int32_t triangles = indexed ? m_PrimitiveCount : TrianglesOf(m_PrimitiveType, m_VertexCount);
  if (triangles < 1)
    return;
  BindVertices(device);
  const D3DPRIMITIVETYPE type = DeviceTypeOf(m_PrimitiveType);
  if (indexed)
  {
    device->SetIndices(m_IndexBuffer);
    device->DrawIndexedPrimitive(type, 0, 0, static_cast<UINT>(m_VertexCount), 0, static_cast<UINT>(triangles));
  }
  else
    device->DrawPrimitive(type, 0, static_cast<UINT>(triangles));
}

void CPrimitivesContainer::DrawIndexed(IDirect3DDevice9* device, int32_t startIndex, int32_t indexCount,
                                       const CPrimitivesContainer& indices) const
{
  // Left-over indices are ignored: 10 give 3 triangles. A negative count fails the test below.
  const int32_t triangles = indexCount / 3;
  if (device == nullptr || m_VertexBuffer == nullptr || indices.m_IndexBuffer == nullptr || triangles < 1 ||
      startIndex < 0 || startIndex > indices.m_IndexCount || indexCount > indices.m_IndexCount - startIndex)
    return;
  BindVertices(device);
  device->SetIndices(indices.m_IndexBuffer);
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(m_VertexCount),
                               static_cast<UINT>(startIndex), static_cast<UINT>(triangles));
}

void CPrimitivesContainer::DrawWithIndicesOf(IDirect3DDevice9* device, const CPrimitivesContainer& other) const
{
  if (device == nullptr || m_VertexBuffer == nullptr || other.m_IndexBuffer == nullptr || other.m_PrimitiveCount < 1)
    return;
  BindVertices(device);
  device->SetIndices(other.m_IndexBuffer);
  // All vertices of this container are declared as the range the indices may reach, so the other's
  // indices must stay below m_VertexCount.
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(m_VertexCount), 0,
                               static_cast<UINT>(other.m_PrimitiveCount));
}

void CPrimitivesContainer::ReleaseVertices()
{
  ReleaseHeld(m_VertexBuffer);
  m_VertexCount = 0;
}

void CPrimitivesContainer::ReleaseIndices()
{
  ReleaseHeld(m_IndexBuffer);
  m_IndexCount = 0;
  m_PrimitiveCount = 0;
}

// The pool flag and the primitive type are kept, so the container can be built again after a
// device reset. The vertex format and the declaration are not, and have to be given anew.
void CPrimitivesContainer::Release()
{
  ReleaseVertices();
  ReleaseIndices();
  ReleaseHeld(m_Declaration);
  m_FVF = 0;
}
