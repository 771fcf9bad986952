// CRenderView: what the graphics object draws into: a viewport rectangle, one camera, the objects it draws
// (not owned) and six frustum planes, normals in, for culling spheres. It also holds the per-view part of
// picking a screen point: whether the point falls in the view, and the ray's direction in view space.
#pragma once

#include "core/point.h"
#include "gfx/vectormath.h"
#include "scene/camera.h"

#include <cstdint>
#include <vector>

class CGraphicalObject;

class CRenderView
{
public:
  // 1024 × 768 at (0, 0), depths 0 to 1, pickable, a perspective camera with a field of view of pi / 4,
  // aspect 1, planes 0.1 and 1000.
  CRenderView();
  // The same with that size.
  CRenderView(uint32_t width, uint32_t height);
  // packedPosition and packedSize hold x or width in their low 16 bits and y or height in their high ones.
  // The camera takes the look-at point, then the eye, then the up vector.
  CRenderView(const Vector3& eye, const Vector3& lookAt, const Vector3& up, bool orthographic, float fieldOfView,
              float aspect, float nearPlane, float farPlane, bool pickable, uint32_t packedPosition,
              uint32_t packedSize);
  CRenderView(const CRenderView&) = delete;
  CRenderView& operator=(const CRenderView&) = delete;

  uint32_t GetViewportX() const { return m_Viewport.X; }
  uint32_t GetViewportY() const { return m_Viewport.Y; }
  uint32_t GetWidth() const { return m_Viewport.Width; }
  uint32_t GetHeight() const { return m_Viewport.Height; }
  float GetMinDepth() const { return m_Viewport.MinZ; }
  float GetMaxDepth() const { return m_Viewport.MaxZ; }
  D3DVIEWPORT9 GetViewport() const { return m_Viewport; }
  void SetViewport(const D3DVIEWPORT9& viewport) { m_Viewport = viewport; }
  bool IsPickable() const { return m_Pickable; }
  CCamera& GetCamera() { return m_Camera; }
  const CCamera& GetCamera() const { return m_Camera; }
  // The camera takes the other one's points, projection and matrices.
  void SetCamera(const CCamera& camera) { m_Camera.CopyFrom(camera); }
  bool IsOrthographic() const { return m_Orthographic; }
  // The camera's projection mode, then UpdateFrustum.
  void SetProjectionMode(bool orthographic, float width, float height);
  void SetNearPlane(float nearPlane) { m_Camera.SetNearPlane(nearPlane); }
  void SetFarPlane(float farPlane) { m_Camera.SetFarPlane(farPlane); }
  // The point on a fixed 4:3 plane, -2 to 2 across and 1.5 to -1.5 down: (4x / width − 2, 1.5 − 3y / height, 0).
  Vector3 ScreenToViewPlane(const CPoint<int16_t>& point) const;
  void AddObject(CGraphicalObject* object) { m_Objects.push_back(object); }
  const std::vector<CGraphicalObject*>& GetObjects() const { return m_Objects; }
  // The planes through the corners of the camera's clip volume, from view × projection.
  void UpdateFrustum();
  // False when the centre lies more than the radius behind one of the planes; touching counts as in view.
  bool IsSphereInView(const Vector3& centre, float radius) const;
  const Plane* GetFrustumPlanes() const { return m_Planes; }

  // Screen coordinates inside the viewport rectangle, edges included.
  bool ContainsPoint(int32_t x, int32_t y) const;
  // The direction in view space of the ray through the screen point (screen coordinates, not relative to the
  // viewport's corner): ((2x / width − 1) / P11, −(2y / height − 1) / P22, 1) with the projection's diagonal.
  Vector3 GetPickDirection(float x, float y) const;

private:
  D3DVIEWPORT9 m_Viewport;
  bool m_Pickable = true;
  CCamera m_Camera;
  bool m_Orthographic = false;
  std::vector<CGraphicalObject*> m_Objects;
  Plane m_Planes[CCamera::FRUSTUM_PLANES];
};

// The planes through the corners of the clip volume of view × projection, normals pointing in: near, far,
// left, right, top, bottom.
void ComputeFrustumPlanes(const Matrix4& viewProjection, Plane planes[CCamera::FRUSTUM_PLANES]);
