/*
 * Keeps a viewpoint and lens settings and turns them into Direct3D view and projection matrices,
 * frustum planes and a box visibility test. Base eye and look-at points are stored beside the
 * current ones, and moving, zooming and turning start from the base, so repeated calls replace
 * each other instead of adding up. The view-projection matrix and the planes are not refreshed by
 * the setters: UpdateViewProjection and ComputeFrustum must be called after a change.
 */
#include "scene/camera.h"

#include <algorithm>

CCamera::CCamera(bool orthographic, float fieldOfView, float aspect, float nearPlane, float farPlane)
    : m_FieldOfView(fieldOfView), m_Aspect(aspect), m_Near(nearPlane), m_Far(farPlane), m_Orthographic(orthographic)
{
  RebuildProjection();
  CCamera::Translate({});
}

void CCamera::RebuildProjection()
{
  // In orthographic mode the field of view and aspect serve as the width and height of the visible
  // volume.
  if (m_Orthographic)
    D3DXMatrixOrthoRH(&m_Projection, m_FieldOfView, m_Aspect, m_Near, m_Far);
  else
    D3DXMatrixPerspectiveFovLH(&m_Projection, m_FieldOfView, m_Aspect, m_Near, m_Far);
}

void CCamera::Translate(const Vector3& v)
{
  m_Eye = m_BaseEye + v;
  m_LookAt = m_BaseLookAt + v;
  UpdateView();
}

void CCamera::SetProjectionMode(bool orthographic, float width, float height)
{
  m_Orthographic = orthographic;
  // The swapped signs make depth grow with view z, matching the left-handed view: z of -40, 0 and
  // 40 maps to 0, 0.5 and 1. Width and height are not stored, so a later RebuildProjection
  // replaces this matrix with one made from the fields.
  if (orthographic)
    D3DXMatrixOrthoRH(&m_Projection, width, height, 40.0f, -40.0f);
  else
    RebuildProjection();
}

void CCamera::SetEyePosition(const Vector3& eye)
{
  m_BaseEye = eye;
  m_Eye = eye;
  UpdateView();
}

void CCamera::SetLookAtPoint(const Vector3& lookAt)
{
  m_BaseLookAt = lookAt;
  m_LookAt = lookAt;
  UpdateView();
}

void CCamera::SetUpVector(const Vector3& up)
{
  m_Up = up;
  UpdateView();
}

void CCamera::SetAspectRatio(float aspect)
{
  m_Aspect = aspect;
  UpdateView();
}

void CCamera::Zoom(float t)
{
  // A t of 1 gives the base eye and 0.5 halfway to the target: from z -10 towards 0, the eye lands
  // at -5.
  m_Eye = m_BaseLookAt - (m_BaseLookAt - m_BaseEye) * t;
  UpdateView();
}

void CCamera::SetViewAngles(const float* angles)
{
  // Angles are yaw, then pitch, in radians. The eye stays put and the look-at point swings around
  // it at the base distance.
  const Vector3 sight = m_BaseLookAt - m_BaseEye;
  Matrix4 rotation;
  D3DXMatrixRotationYawPitchRoll(&rotation, angles[0], angles[1], 0.0f);
  // Each row of the rotation turns one component: the line of sight is turned by the transpose.
  const Vector4 turned = rotation.TransformColumn({sight.x, sight.y, sight.z, 1.0f});
  m_LookAt = m_Eye + Vector3{turned.x, turned.y, turned.z};
  UpdateView();
}

void CCamera::UpdateView()
{
  D3DXMatrixLookAtLH(&m_View, &m_Eye, &m_LookAt, &m_Up);
  D3DXMatrixInverse(&m_InverseView, nullptr, &m_View);
}

void CCamera::UpdateViewProjection()
{
  Matrix4::Multiply(m_View, m_Projection, m_ViewProjection);
  D3DXMatrixInverse(&m_InverseViewProjection, nullptr, &m_ViewProjection);
}

void CCamera::ComputeFrustum()
{
  const Matrix4 m = m_View * m_Projection;
  // Column c of m as a plane: rows 1 to 4 give a, b, c and d.
  const auto column = [&m](int c) { return Plane{m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]}; };
  const auto sum = [](const Plane& p, const Plane& q, float sign) {
    return Plane{p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d};
  };
  const Plane x = column(0), y = column(1), z = column(2), w = column(3);
  m_Planes[0] = sum(w, x, 1.0f);  // left
  m_Planes[1] = sum(w, x, -1.0f); // right
  m_Planes[2] = sum(w, y, -1.0f); // top
  m_Planes[3] = sum(w, y, 1.0f);  // bottom
  // Direct3D clip depth starts at 0 rather than -w, so the third column alone is the near plane.
  m_Planes[4] = z;                // near
  m_Planes[5] = sum(w, z, -1.0f); // far
  for (Plane& plane : m_Planes)
  {
    plane.Normalize();
    // The extraction points the normals inwards; the box test wants them out.
    plane = {-plane.a, -plane.b, -plane.c, -plane.d};
  }
}

// Returns 1 for outside, 2 for cut and 0 for inside. Against an outward plane at x = 10, a box
// from 12 to 15 is outside and one from 8 to 12 is cut. A box beyond a frustum corner can still
// count as cut.
int32_t CCamera::ClassifyBox(const Vector3& minimum, const Vector3& maximum) const
{
  bool cut = false;
  for (const Plane& plane : m_Planes)
  {
    const Vector3 nearCorner{plane.a >= 0.0f ? minimum.x : maximum.x, plane.b >= 0.0f ? minimum.y : maximum.y,
                             plane.c >= 0.0f ? minimum.z : maximum.z};
    const Vector3 farCorner{plane.a >= 0.0f ? maximum.x : minimum.x, plane.b >= 0.0f ? maximum.y : minimum.y,
                            plane.c >= 0.0f ? maximum.z : minimum.z};
    if (plane.DotCoord(nearCorner) > 0.0f)
      return 1;
    if (plane.DotCoord(farCorner) >= 0.0f)
      cut = true;
  }
  return cut ? 2 : 0;
}

void CCamera::SetFieldOfView(float fieldOfView)
{
  m_FieldOfView = fieldOfView;
  RebuildProjection();
}

void CCamera::SetNearPlane(float nearPlane)
{
  m_Near = nearPlane;
  RebuildProjection();
}

void CCamera::SetFarPlane(float farPlane)
{
  m_Far = farPlane;
  RebuildProjection();
}

void CCamera::CopyFrom(const CCamera& other)
{
  m_Eye = other.m_Eye;
  m_LookAt = other.m_LookAt;
  m_Up = other.m_Up;
  m_BaseEye = other.m_BaseEye;
  m_BaseLookAt = other.m_BaseLookAt;
  m_FieldOfView = other.m_FieldOfView;
  m_Aspect = other.m_Aspect;
  m_Near = other.m_Near;
  m_Far = other.m_Far;
  m_Orthographic = other.m_Orthographic;
  // Copied as a matrix because sizes given to SetProjectionMode can't be rebuilt from the fields.
  m_Projection = other.m_Projection;
  m_View = other.m_View;
  SetLocalMatrix(other.GetLocalMatrix());
  SetWorldMatrix(other.GetWorldMatrix());
  UpdateView();
}

// Expects FRUSTUM_PLANES planes with outward normals, as ClassifyBox needs.
void CCamera::SetFrustumPlanes(const Plane* planes) { std::copy(planes, planes + FRUSTUM_PLANES, m_Planes); }
