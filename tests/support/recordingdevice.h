// Test helper: a windowed 64 x 64 device of a recording Direct3D object, for tests that need one device to make
// buffers and meshes on.
#pragma once

#include "recording/recordingdirect3d.h"

inline HRESULT CreateRecordingDevice(IDirect3D9* direct3d, IDirect3DDevice9** device)
{
  D3DPRESENT_PARAMETERS parameters;
  parameters.BackBufferWidth = 64;
  parameters.BackBufferHeight = 64;
  parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
  parameters.Windowed = TRUE;
  return direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, device);
}
