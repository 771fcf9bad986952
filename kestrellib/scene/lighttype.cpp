/*
 * Collects the members of a light block as the script is read and later copies them into a new
 * CLight, so one type can make many lights, each with its own record.
 */
#include "scene/lighttype.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "scene/light.h"

// A member the block leaves out keeps its initial 0, so a light without a range gets range 0.
void CLightType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DIFFUSE:
    reader.ReadVector4(m_Diffuse);
    break;
  case KEYWORD_SPECULAR:
    reader.ReadVector4(m_Specular);
    break;
  case KEYWORD_AMBIENT:
    reader.ReadVector4(m_Ambient);
    break;
  case KEYWORD_POSITION:
    reader.ReadVector3(m_Position);
    break;
  case KEYWORD_DIRECTION:
    reader.ReadVector3(m_Direction);
    break;
  case KEYWORD_RANGE:
    reader.ReadFloat(m_Range);
    break;
  case KEYWORD_FALLOFF:
    reader.ReadFloat(m_Falloff);
    break;
  case KEYWORD_ATTENUATION:
    reader.ReadVector3(m_Attenuation);
    break;
  case KEYWORD_THETA:
    reader.ReadFloat(m_Theta);
    break;
  // The text is stored as read and compared only in CreateLight, so an unknown kind goes unnoticed
  // here.
  case KEYWORD_LIGHT:
    reader.ReadString(m_Kind);
    break;
  default:
    if (reader.GetKeyToken().GetString() == "phi")
      reader.ReadFloat(m_Phi);
    else
      CObjectType::ReadMember(reader, key);
    break;
  }
}

CLight* CLightType::CreateLight() const
{
  auto* light = new CLight;
  if (m_Kind == "SpotLight")
    light->SetLightType(D3DLIGHT_SPOT);
  else if (m_Kind == "DirectionalLight")
    light->SetLightType(D3DLIGHT_DIRECTIONAL);
  else if (m_Kind == "PointLight")
    light->SetLightType(D3DLIGHT_POINT);
  // The kind touches only the record's type field. The values below are copied whichever kind was
  // chosen, so a directional light also carries a position and cone angles.
  light->SetDiffuse(m_Diffuse[0], m_Diffuse[1], m_Diffuse[2], m_Diffuse[3]);
  light->SetSpecular(m_Specular[0], m_Specular[1], m_Specular[2], m_Specular[3]);
  light->SetAmbient(m_Ambient[0], m_Ambient[1], m_Ambient[2], m_Ambient[3]);
  light->SetLightPosition(m_Position[0], m_Position[1], m_Position[2]);
  light->SetDirection(m_Direction[0], m_Direction[1], m_Direction[2]);
  light->SetRange(m_Range);
  light->SetFalloff(m_Falloff);
  light->SetAttenuation(m_Attenuation[0], m_Attenuation[1], m_Attenuation[2]);
  light->SetTheta(m_Theta);
  light->SetPhi(m_Phi);
  return light;
}
