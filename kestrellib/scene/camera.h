// CCamera: a 3D object that looks from an eye point at a look-at point, with the projection and the matrices
// derived from them (view, inverse view, projection, view × projection and its inverse) and six frustum
// planes for culling boxes. Left-handed look-at and perspective, right-handed orthographic projection, row
// vectors. Moving, zooming and turning start from the base eye and base look-at points.
#pragma once

#include "gfx/vectormath.h"
#include "scene/3dobject.h"

#include <cstdint>

class CCamera : public C3dObject
{
public:
  static constexpr int FRUSTUM_PLANES = 6;

  // orthographic: fieldOfView is the view's width and aspect its height. Eye and look-at start at their
  // base points (5, 0, 5) and (0, 0, 0), up is (0, 1, 0).
  CCamera(bool orthographic, float fieldOfView, float aspect, float nearPlane, float farPlane);
  ~CCamera() override = default;

  // Eye := base eye + v, look-at := base look-at + v: two calls with v do not add up to 2v.
  void Translate(const Vector3& v) override;

  virtual const Matrix4& GetViewMatrix() const { return m_View; }
  virtual const Matrix4& GetInverseViewMatrix() const { return m_InverseView; }
  virtual const Matrix4& GetProjectionMatrix() const { return m_Projection; }
  // Orthographic: a projection width × height deep from 40 to -40, leaving the stored field of view and
  // aspect as they are (a later rebuild uses those again); else the perspective from the stored fields.
  virtual void SetProjectionMode(bool orthographic, float width, float height);
  // Sets the base eye as well.
  virtual void SetEyePosition(const Vector3& eye);
  // Sets the base look-at point as well.
  virtual void SetLookAtPoint(const Vector3& lookAt);
  virtual void SetUpVector(const Vector3& up);
  // Stored only: the projection keeps its old aspect until it is next rebuilt.
  virtual void SetAspectRatio(float aspect);
  // Eye := base look-at − (base look-at − base eye) × t: 1 is the base eye, 0 the base look-at point.
  virtual void Zoom(float t);
  // angles: yaw and pitch. Turns the base line of sight and looks along it from the current eye.
  virtual void SetViewAngles(const float* angles);

  // View := the look-at matrix of eye, look-at and up; inverse view := its inverse.
  void UpdateView();
  // View-projection := view × projection, and its inverse.
  void UpdateViewProjection();
  // The six planes of view × projection (left, right, top, bottom, near, far), normals out of the volume.
  void ComputeFrustum();
  // 0 inside the frustum planes, 1 wholly outside one of them, 2 cut by one.
  int32_t ClassifyBox(const Vector3& minimum, const Vector3& maximum) const;
  // Each stores its value and rebuilds the projection from the stored fields.
  void SetFieldOfView(float fieldOfView);
  void SetNearPlane(float nearPlane);
  void SetFarPlane(float farPlane);
  // Points, projection fields and matrices of another camera, its local and world matrix; then UpdateView.
  void CopyFrom(const CCamera& other);
  void SetFrustumPlanes(const Plane* planes);

  const Vector3& GetEyePosition() const { return m_Eye; }
  const Vector3& GetLookAtPoint() const { return m_LookAt; }
  const Vector3& GetUpVector() const { return m_Up; }
  const Vector3& GetBaseEyePosition() const { return m_BaseEye; }
  const Vector3& GetBaseLookAtPoint() const { return m_BaseLookAt; }
  float GetFieldOfView() const { return m_FieldOfView; }
  float GetAspectRatio() const { return m_Aspect; }
  float GetNearPlane() const { return m_Near; }
  float GetFarPlane() const { return m_Far; }
  bool IsOrthographic() const { return m_Orthographic; }
  const Matrix4& GetViewProjectionMatrix() const { return m_ViewProjection; }
  const Matrix4& GetInverseViewProjectionMatrix() const { return m_InverseViewProjection; }
  const Plane* GetFrustumPlanes() const { return m_Planes; }

private:
  // Orthographic flag set: right-handed orthographic of width = field of view, height = aspect; else the
  // left-handed perspective.
  void RebuildProjection();

  Vector3 m_Eye;
  Vector3 m_LookAt;
  Vector3 m_Up{0.0f, 1.0f, 0.0f};
  Vector3 m_BaseEye{5.0f, 0.0f, 5.0f};
  Vector3 m_BaseLookAt;
  float m_FieldOfView;
  float m_Aspect;
  float m_Near;
  float m_Far;
  bool m_Orthographic;
  Matrix4 m_Projection;
  Matrix4 m_ViewProjection;
  Matrix4 m_View;
  Matrix4 m_InverseView;
  Matrix4 m_InverseViewProjection;
  Plane m_Planes[FRUSTUM_PLANES];
};
