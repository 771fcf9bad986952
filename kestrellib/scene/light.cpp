#include "scene/light.h"

CLight::CLight() { m_Light.Type = D3DLIGHT_SPOT; }

void CLight::SetAttenuation(float a0, float a1, float a2)
{
  m_Light.Attenuation0 = a0;
  m_Light.Attenuation1 = a1;
  m_Light.Attenuation2 = a2;
}
