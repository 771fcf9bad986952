// CLightType: the type of a "lightType" block of a graphics description file, one device light described by
// name. The graphics object makes scene lights from it (CGraphics::CreateLight); the type holds no device
// resources.
#pragma once

#include "core/string.h"
#include "scene/objecttype.h"

class CLight;

class CLightType : public CObjectType
{
public:
  // The light's kind, colours, position, direction, range, falloff, attenuation and cone angles ("phi" by its
  // text: it is no keyword); the rest go to the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Load(CGraphics*) override {}
  void Unload(CGraphics*) override {}

  // A new light filled from the type, which the caller owns. "SpotLight", "DirectionalLight" and "PointLight"
  // (case included) set the kind; any other text leaves the light's own, the spot light.
  CLight* CreateLight() const;

private:
  float m_Diffuse[4] = {};
  float m_Specular[4] = {};
  float m_Ambient[4] = {};
  float m_Position[3] = {};
  float m_Direction[3] = {};
  float m_Attenuation[3] = {};
  float m_Falloff = 0.0f;
  float m_Range = 0.0f;
  float m_Theta = 0.0f;
  float m_Phi = 0.0f;
  CString m_Kind;
};
