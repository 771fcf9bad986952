// Where a map object's place falls on the 1024 × 768 screen of the in-game screen tests, in pixels.
#pragma once

#include "gfx/vectormath.h"
#include "scene/renderview.h"

struct SMapScreenPoint
{
  float x;
  float y;
};

// The translation of world seen through the view's camera.
inline SMapScreenPoint ProjectToScreen(const CRenderView& view, const Matrix4& world)
{
  Matrix4 viewProjection;
  Matrix4::Multiply(view.GetCamera().GetViewMatrix(), view.GetCamera().GetProjectionMatrix(), viewProjection);
  const Vector3 position{world.m[3][0], world.m[3][1], world.m[3][2]};
  Vector3 projected;
  D3DXVec3TransformCoord(&projected, &position, &viewProjection);
  return {(projected.x + 1.0f) * 0.5f * 1024.0f, (1.0f - projected.y) * 0.5f * 768.0f};
}
