// CStrip: a triangle strip in a managed vertex buffer (it survives a device reset), one point a vertex, with its
// vertex layout and world matrix, and for textured strips the texture handler's slots of up to two textures.
// Drawn as one triangle-strip call of vertex count - 2 triangles. The record owns the buffer.
#pragma once

#include "gfx/device.h"
#include "gfx/vectormath.h"

#include <cstdint>

class CStrip
{
public:
  // Takes over the buffer's reference.
  CStrip(IDirect3DDevice9* device, IDirect3DVertexBuffer9* buffer, uint16_t stride, uint16_t vertexCount,
         DWORD format, const Matrix4& world, int32_t firstTexture = -1, int32_t secondTexture = -1)
      : m_Device(device), m_Buffer(buffer), m_Stride(stride), m_VertexCount(vertexCount), m_Format(format),
        m_World(world), m_FirstTexture(firstTexture), m_SecondTexture(secondTexture)
  {
  }
  CStrip(const CStrip&) = delete;
  CStrip& operator=(const CStrip&) = delete;
  ~CStrip()
  {
    if (m_Buffer != nullptr)
      m_Buffer->Release();
  }

  IDirect3DDevice9* GetDevice() const { return m_Device; }
  IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_Buffer; }
  // The buffer with its reference, for a holder that draws and releases it itself.
  IDirect3DVertexBuffer9* TakeVertexBuffer()
  {
    IDirect3DVertexBuffer9* buffer = m_Buffer;
    m_Buffer = nullptr;
    return buffer;
  }
  uint16_t GetStride() const { return m_Stride; }
  uint16_t GetVertexCount() const { return m_VertexCount; }
  uint32_t GetTriangleCount() const { return m_VertexCount < 3 ? 0 : m_VertexCount - 2u; }
  DWORD GetFormat() const { return m_Format; }
  const Matrix4& GetWorldMatrix() const { return m_World; }
  // -1 where no texture was named.
  int32_t GetFirstTexture() const { return m_FirstTexture; }
  int32_t GetSecondTexture() const { return m_SecondTexture; }

private:
  IDirect3DDevice9* m_Device;
  IDirect3DVertexBuffer9* m_Buffer;
  uint16_t m_Stride;
  uint16_t m_VertexCount;
  DWORD m_Format;
  Matrix4 m_World;
  int32_t m_FirstTexture;
  int32_t m_SecondTexture;
};
