// Test helpers: the presentation parameters of a windowed A8R8G8B8 back buffer that presents at once, with or
// without a D24S8 depth-stencil buffer; a device on the plainest windowed back buffer.
#pragma once

#include "gfx/device.h"

inline D3DPRESENT_PARAMETERS WindowedBackBuffer(UINT width, UINT height, bool depthStencil = true)
{
  D3DPRESENT_PARAMETERS parameters;
  parameters.BackBufferWidth = width;
  parameters.BackBufferHeight = height;
  parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.Windowed = TRUE;
  if (depthStencil)
  {
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  }
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return parameters;
}

// Creates a device with hardware vertex processing on a windowed width × height A8R8G8B8 back buffer, every
// other parameter at its default.
inline HRESULT CreatePlainDevice(IDirect3D9* direct3d, IDirect3DDevice9** device, UINT width = 64, UINT height = 64)
{
  D3DPRESENT_PARAMETERS parameters;
  parameters.BackBufferWidth = width;
  parameters.BackBufferHeight = height;
  parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
  parameters.Windowed = TRUE;
  return direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, device);
}
