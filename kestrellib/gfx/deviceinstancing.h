// Instanced drawing: the stream frequencies of a device. Every device of the layer offers this second
// interface beside IDirect3DDevice9 (reached through DeviceInstancing), so the device interface itself, which
// most of the program includes, stays as it is.
#pragma once

#include "gfx/device.h"

// A stream's frequency, or-ed with a count: stream 0 with INDEXEDDATA | n draws its indexed geometry n times;
// stream 1 with INSTANCEDATA | k steps one of its vertices every k instances. 1, the default, is plain drawing.
constexpr UINT D3DSTREAMSOURCE_INDEXEDDATA = 1u << 30;
constexpr UINT D3DSTREAMSOURCE_INSTANCEDATA = 2u << 30;

class IDirect3DDevice9Instancing
{
public:
  // Only DrawIndexedPrimitive repeats its geometry. A count of 0, both flags, instance data on stream 0, a
  // plain divider above 1 (drawing without indices is never repeated) or a stream beyond 1 is
  // D3DERR_INVALIDCALL and keeps the setting. A reset sets both streams back to 1.
  virtual HRESULT SetStreamSourceFreq(UINT stream, UINT setting) = 0;
  virtual HRESULT GetStreamSourceFreq(UINT stream, UINT* setting) = 0;

protected:
  virtual ~IDirect3DDevice9Instancing() = default;
};

// The device's instancing, or null for a null device or one from outside the layer.
IDirect3DDevice9Instancing* DeviceInstancing(IDirect3DDevice9* device);
