// ID3DXLine: draws polylines of screen points as quads of the line's width, shaped like the D3DX 9 line the
// drawing code is written against. It draws from memory and holds no device resource.
#pragma once

#include "gfx/device.h"
#include "gfx/vectormath.h"

class ID3DXLine : public IUnknown
{
public:
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  // Saves the device states, transforms, texture and vertex format that drawing changes, then draws
  // untextured, alpha-blended, without depth, in pixels from the top left of the viewport.
  virtual HRESULT Begin() = 0;
  // One quad of the width centred on each segment between consecutive points (count ≥ 2); Begin is implied
  // when it was not called.
  virtual HRESULT Draw(const Vector2* points, DWORD count, D3DCOLOR colour) = 0;
  // Puts back what Begin saved.
  virtual HRESULT End() = 0;
  virtual HRESULT SetWidth(float width) = 0;
  virtual float GetWidth() = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;
};

// Width 1.
HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line);
