// C2dObjectType: the object type of flat screen objects, base of the sprite types. It answers what a
// C2dVisibleObject needs for its size and its hit test; the sprite types fill it from their texture.
#pragma once

#include "scene/objecttype.h"

#include <cstdint>

class C2dObject;

class C2dObjectType : public CObjectType
{
public:
  // The point (x, y) lies on the picture drawn at (left, top) with the scale.
  virtual bool IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const = 0;
  // The picture's width and height in pixels.
  virtual void GetSize(uint32_t& width, uint32_t& height) const = 0;
  // The point (x, y), relative to the picture's top-left corner, lets clicks through in the state; the
  // second form for types that check transparency (GetTransparencyCheck) and so account for the scale.
  virtual bool IsTransparent(int16_t x, int16_t y, int32_t state) const = 0;
  virtual bool IsTransparent(int16_t x, int16_t y, int32_t state, float scale) const = 0;
  virtual bool GetTransparencyCheck() const = 0;
  // A new 2D object of this type that the caller owns, or null for a type that makes none (this one).
  virtual C2dObject* CreateSprite(C2dObject* parent) { return nullptr; }
};
