// CPrimitivesContainer: one piece of geometry on the device: a vertex buffer, an optional 16- or 32-bit index
// buffer and an optional vertex declaration, with what it takes to draw them as a triangle list, strip or fan.
// Buffers in the default pool do not survive a device reset: their owner releases the container when the
// device is lost and builds it again after the reset. Also the small numeric helpers of buffer sizes.
#pragma once

#include "gfx/device.h"

#include <cstdint>

// The smallest power of two not below n (1 for 0 and 1); 0 when no 32-bit power of two is large enough.
uint32_t NextPowerOfTwo(uint32_t n);

class CPrimitivesContainer
{
public:
  enum EPrimitiveType : int32_t
  {
    PRIMITIVE_LIST = 0,
    PRIMITIVE_STRIP = 1,
    PRIMITIVE_FAN = 2,
  };

  explicit CPrimitivesContainer(bool managed = false, int32_t primitiveType = PRIMITIVE_LIST);
  CPrimitivesContainer(const CPrimitivesContainer&) = delete;
  CPrimitivesContainer& operator=(const CPrimitivesContainer&) = delete;
  // Releases what the container still holds.
  ~CPrimitivesContainer();

  // For the next creation: the managed pool, or the default one.
  void SetManaged(bool managed) { m_Managed = managed; }
  // For the next creation of indices and the next draw.
  void SetPrimitiveType(int32_t type) { m_PrimitiveType = type; }
  // Used by the draws from now on; the container holds a reference until it is replaced or released.
  void SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);

  // Write-only buffers, dynamic when asked, in the pool of the managed flag; a buffer held before is released
  // first. A failure (or a count, stride or size the device cannot take) is logged on "Kestrel Error", the
  // device's cooperative level is tested so that a lost device is noticed, and the container holds no
  // buffer of that kind. True when the buffer was made.
  bool CreateVertices(IDirect3DDevice9* device, int32_t vertexCount, int32_t stride, DWORD fvf, bool dynamic = false,
                      bool keepContents = false);
  bool CreateVerticesWithDeclaration(IDirect3DVertexDeclaration9* declaration, IDirect3DDevice9* device,
                                     int32_t vertexCount, int32_t stride, DWORD fvf, bool dynamic = false,
                                     bool keepContents = false);
  // The primitive count follows from the index count and the primitive type.
  bool CreateIndices(IDirect3DDevice9* device, int32_t indexCount, bool sixteenBit);

  // The whole buffer, or null without one. A dynamic buffer whose contents need not be kept is discarded.
  void* LockVertices();
  void UnlockVertices();
  void* LockIndices();
  void UnlockIndices();

  // Draws every primitive: with the indices when there are any. Nothing is drawn below one primitive.
  void Draw(IDirect3DDevice9* device) const;
  // A triangle list over this container's vertices with indexCount of the other container's indices from
  // startIndex on; a range outside the other's indices draws nothing.
  void DrawIndexed(IDirect3DDevice9* device, int32_t startIndex, int32_t indexCount,
                   const CPrimitivesContainer& indices) const;
  // The same with all of the other's indices and its primitive count.
  void DrawWithIndicesOf(IDirect3DDevice9* device, const CPrimitivesContainer& other) const;

  // Both buffers and the declaration go; the counts and the format become 0.
  void Release();

  int32_t GetVertexCount() const { return m_VertexCount; }
  int32_t GetIndexCount() const { return m_IndexCount; }
  int32_t GetPrimitiveCount() const { return m_PrimitiveCount; }
  int32_t GetStride() const { return m_Stride; }
  DWORD GetFVF() const { return m_FVF; }
  bool IsManaged() const { return m_Managed; }
  bool IsDynamic() const { return m_Dynamic; }
  IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_VertexBuffer; }
  IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_IndexBuffer; }

private:
  // The stream, the format or the declaration, for a draw.
  void BindVertices(IDirect3DDevice9* device) const;
  void ReleaseVertices();
  void ReleaseIndices();

  IDirect3DVertexBuffer9* m_VertexBuffer = nullptr;
  IDirect3DIndexBuffer9* m_IndexBuffer = nullptr;
  IDirect3DVertexDeclaration9* m_Declaration = nullptr;
  int32_t m_VertexCount = 0;
  int32_t m_IndexCount = 0;
  int32_t m_PrimitiveCount = 0;
  bool m_Managed;
  bool m_Dynamic = false;
  bool m_KeepContents = false;
  bool m_SixteenBit = false;
  int32_t m_Stride = 0;
  DWORD m_FVF = 0;
  int32_t m_PrimitiveType;
};
