/*
 * Fills a device light record and keeps the view and projection matrices of its shadow map, which
 * start as a fixed box seen straight down and are rebuilt from the light's direction by
 * UpdateShadowProjection.
 */
#include "scene/light.h"

#include <cmath>

CLight::CLight()
{
  m_Light.Type = D3DLIGHT_SPOT;
  const Vector3 eye{0.0f, 0.0f, 0.0f};
  const Vector3 target{0.0f, -1.0f, 0.0f};
  // Up is x because this view looks along -y, and a y up vector would be parallel to it.
  const Vector3 up{1.0f, 0.0f, 0.0f};
  D3DXMatrixLookAtLH(&m_ShadowView, &eye, &target, &up);
  D3DXMatrixOrthoOffCenterLH(&m_ShadowProjection, m_ShadowLeft, m_ShadowRight, m_ShadowBottom, m_ShadowTop,
                             m_ShadowNear, m_ShadowFar);
}

void CLight::SetAttenuation(float a0, float a1, float a2)
{
  m_Light.Attenuation0 = a0;
  m_Light.Attenuation1 = a1;
  m_Light.Attenuation2 = a2;
}

void CLight::UpdateShadowProjection(float zoom)
{
  const Vector3 d = GetDirection();
  const float lengthXY = std::sqrt(d.x * d.x + d.y * d.y);
  const float lengthZY = std::sqrt(d.z * d.z + d.y * d.y);
  if (lengthXY == 0.0f || lengthZY == 0.0f)
    return;
  // The cosine is taken of the normalised component itself, not of an angle: the box's shape depends on it.
  const float a = d.x / lengthXY;
  // Both ratios lie in -1 to 1, so the cosines stay between 0.54 and 1. Straight down at zoom 1
  // gives a box of 200 by 250, depth 50 to 200.
  const float b = d.z / lengthZY;
  D3DXMatrixOrthoLH(&m_ShadowProjection, std::cos(b) * (zoom * 158.0f + 42.0f), std::cos(a) * (zoom * 200.0f + 50.0f),
                    zoom * 40.0f + 10.0f, zoom * 120.0f + 80.0f);
  const Vector3 eye = GetShadowFocus() - d * 60.0f;
  const Vector3 target = eye + d;
  const Vector3 up{1.0f, 0.0f, 0.0f};
  D3DXMatrixLookAtLH(&m_ShadowView, &eye, &target, &up);
}
