// CLight: a 3D object that carries one device light record. Scenes switch their lights on while they are
// drawn; light types of the graphics description files create and fill them.
#pragma once

#include "gfx/devicetypes.h"
#include "scene/3dobject.h"

#include <cstdint>

class CLight : public C3dObject
{
public:
  // A spot light with every other field 0.
  CLight();

  // The kind: 1 point, 2 spot, 3 directional.
  void SetLightType(int32_t type) { m_Light.Type = static_cast<D3DLIGHTTYPE>(type); }
  void SetDiffuse(float r, float g, float b, float a) { m_Light.Diffuse = {r, g, b, a}; }
  void SetSpecular(float r, float g, float b, float a) { m_Light.Specular = {r, g, b, a}; }
  void SetAmbient(float r, float g, float b, float a) { m_Light.Ambient = {r, g, b, a}; }
  void SetLightPosition(float x, float y, float z) { m_Light.Position = {x, y, z}; }
  void SetDirection(float x, float y, float z) { m_Light.Direction = {x, y, z}; }
  void SetAttenuation(float a0, float a1, float a2);
  // Inner and outer cone angles in radians.
  void SetTheta(float theta) { m_Light.Theta = theta; }
  void SetPhi(float phi) { m_Light.Phi = phi; }
  void SetRange(float range) { m_Light.Range = range; }
  void SetFalloff(float falloff) { m_Light.Falloff = falloff; }

  D3DLIGHT9 GetLightRecord() const { return m_Light; }
  Vector3 GetDirection() const { return {m_Light.Direction.x, m_Light.Direction.y, m_Light.Direction.z}; }

  // Points the shadow map's camera along the light at the shadow focus point, its box growing with the zoom.
  // A direction without a part in the x-y or z-y plane has no angle to size the box by: the matrices stay.
  void UpdateShadowProjection(float zoom);
  const Matrix4& GetShadowView() const { return m_ShadowView; }
  const Matrix4& GetShadowProjection() const { return m_ShadowProjection; }

  // The point every shadow map is centred on.
  static Vector3 GetShadowFocus() { return {0.0f, 0.0f, 30.0f}; }

private:
  D3DLIGHT9 m_Light;
  Matrix4 m_ShadowView;
  Matrix4 m_ShadowProjection;
  float m_ShadowLeft = -10.0f;
  float m_ShadowRight = 10.0f;
  float m_ShadowBottom = -10.0f;
  float m_ShadowTop = 10.0f;
  float m_ShadowNear = 1.0f;
  float m_ShadowFar = 50.0f;
};
