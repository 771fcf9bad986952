// CCustomDraw2dObject: a 2D object whose drawing is its owner's: it calls back with the owner's value and is hit
// on its rectangle (the plain 2D hit test of its fallback size).
#pragma once

#include "scene/2dobject.h"

#include <cstdint>

class CCustomDraw2dObject : public C2dObject
{
public:
  // The owner's drawing: its value, and the matrix the 2D pass draws the object with.
  using Callback = void (*)(void* user, const Matrix4* world);

  using C2dObject::C2dObject;

  void SetCallback(Callback callback, void* user)
  {
    m_Callback = callback;
    m_User = user;
  }
  void* GetUser() const { return m_User; }

  // Nothing without an owner's value.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;

private:
  Callback m_Callback = nullptr;
  void* m_User = nullptr;
};
