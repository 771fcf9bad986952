#include "scene/renderview.h"

namespace
{
constexpr float QUARTER_PI = 0.7853982f;
constexpr float DEFAULT_NEAR = 0.1f;
constexpr float DEFAULT_FAR = 1000.0f;

uint32_t Low(uint32_t packed) { return packed & 0xFFFFu; }
uint32_t High(uint32_t packed) { return packed >> 16; }
} // namespace

CRenderView::CRenderView() : CRenderView(1024, 768) {}

CRenderView::CRenderView(uint32_t width, uint32_t height)
    : m_Viewport{0, 0, width, height, 0.0f, 1.0f}, m_Camera(false, QUARTER_PI, 1.0f, DEFAULT_NEAR, DEFAULT_FAR)
{
  UpdateFrustum();
}

CRenderView::CRenderView(const Vector3& eye, const Vector3& lookAt, const Vector3& up, bool orthographic,
                         float fieldOfView, float aspect, float nearPlane, float farPlane, bool pickable,
                         uint32_t packedPosition, uint32_t packedSize)
    : m_Viewport{Low(packedPosition), High(packedPosition), Low(packedSize), High(packedSize), 0.0f, 1.0f},
      m_Pickable(pickable), m_Camera(orthographic, fieldOfView, aspect, nearPlane, farPlane),
      m_Orthographic(orthographic)
{
  m_Camera.SetLookAtPoint(lookAt);
  m_Camera.SetEyePosition(eye);
  m_Camera.SetUpVector(up);
  UpdateFrustum();
}

void CRenderView::SetProjectionMode(bool orthographic, float width, float height)
{
  m_Orthographic = orthographic;
  m_Camera.SetProjectionMode(orthographic, width, height);
  UpdateFrustum();
}

Vector3 CRenderView::ScreenToViewPlane(const CPoint<int16_t>& point) const
{
  return {4.0f * point.x / static_cast<float>(m_Viewport.Width) - 2.0f,
          1.5f - 3.0f * point.y / static_cast<float>(m_Viewport.Height), 0.0f};
}

void CRenderView::UpdateFrustum()
{
  ComputeFrustumPlanes(m_Camera.GetViewMatrix() * m_Camera.GetProjectionMatrix(), m_Planes);
}

void ComputeFrustumPlanes(const Matrix4& viewProjection, Plane planes[CCamera::FRUSTUM_PLANES])
{
  // A matrix without an inverse leaves the identity: the planes then bound the clip volume itself.
  Matrix4 inverse;
  D3DXMatrixInverse(&inverse, nullptr, &viewProjection);
  Vector3 c[8];
  for (int i = 0; i < 8; ++i)
  {
    const Vector3 corner{(i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f, (i & 4) != 0 ? 1.0f : 0.0f};
    D3DXVec3TransformCoord(&c[i], &corner, &inverse);
  }
  // Wound so that the normals point into the volume as long as view × projection keeps the orientation, as
  // the left-handed perspective does.
  D3DXPlaneFromPoints(&planes[0], &c[0], &c[1], &c[2]); // near
  D3DXPlaneFromPoints(&planes[1], &c[6], &c[7], &c[5]); // far
  D3DXPlaneFromPoints(&planes[2], &c[2], &c[6], &c[4]); // left
  D3DXPlaneFromPoints(&planes[3], &c[7], &c[3], &c[5]); // right
  D3DXPlaneFromPoints(&planes[4], &c[2], &c[3], &c[6]); // top
  D3DXPlaneFromPoints(&planes[5], &c[1], &c[0], &c[4]); // bottom
  // A right-handed orthographic projection with its near plane before its far one mirrors depth, which
  // turns every normal outwards; turn them back, or nothing inside would count as in view.
  const Vector3 middle{0.0f, 0.0f, 0.5f};
  Vector3 centre;
  D3DXVec3TransformCoord(&centre, &middle, &inverse);
  if (planes[0].DotCoord(centre) < 0.0f)
    for (int i = 0; i < CCamera::FRUSTUM_PLANES; ++i)
      planes[i] = {-planes[i].a, -planes[i].b, -planes[i].c, -planes[i].d};
}

bool CRenderView::IsSphereInView(const Vector3& centre, float radius) const
{
  for (const Plane& plane : m_Planes)
    if (plane.DotCoord(centre) < -radius)
      return false;
  return true;
}

bool CRenderView::ContainsPoint(int32_t x, int32_t y) const
{
  const int64_t left = m_Viewport.X;
  const int64_t top = m_Viewport.Y;
  return x >= left && x <= left + m_Viewport.Width && y >= top && y <= top + m_Viewport.Height;
}

Vector3 CRenderView::GetPickDirection(float x, float y) const
{
  const Matrix4& projection = m_Camera.GetProjectionMatrix();
  return {(2.0f * x / static_cast<float>(m_Viewport.Width) - 1.0f) / projection.m[0][0],
          -(2.0f * y / static_cast<float>(m_Viewport.Height) - 1.0f) / projection.m[1][1], 1.0f};
}
