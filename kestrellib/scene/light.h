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

private:
  D3DLIGHT9 m_Light;
};
