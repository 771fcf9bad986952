#include "scene/light.h"

#include <gtest/gtest.h>

namespace
{
TEST(LightTest, ANewLightIsASpotLightWithAllElseZero)
{
  CLight light;
  D3DLIGHT9 expected;
  expected.Type = D3DLIGHT_SPOT;
  EXPECT_EQ(light.GetLightRecord(), expected);
  EXPECT_EQ(light.GetDirection(), Vector3());
  EXPECT_FALSE(light.IsVisible());
}

TEST(LightTest, EachSetterFillsItsPartOfTheRecord)
{
  CLight light;
  light.SetLightType(D3DLIGHT_POINT);
  light.SetDiffuse(0.1f, 0.2f, 0.3f, 0.4f);
  light.SetSpecular(0.5f, 0.6f, 0.7f, 0.8f);
  light.SetAmbient(0.9f, 1.0f, 1.1f, 1.2f);
  light.SetLightPosition(1.0f, 2.0f, 3.0f);
  light.SetDirection(4.0f, 5.0f, 6.0f);
  light.SetAttenuation(7.0f, 8.0f, 9.0f);
  light.SetTheta(0.25f);
  light.SetPhi(0.5f);
  light.SetRange(100.0f);
  light.SetFalloff(2.0f);

  D3DLIGHT9 expected;
  expected.Type = D3DLIGHT_POINT;
  expected.Diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
  expected.Specular = {0.5f, 0.6f, 0.7f, 0.8f};
  expected.Ambient = {0.9f, 1.0f, 1.1f, 1.2f};
  expected.Position = {1.0f, 2.0f, 3.0f};
  expected.Direction = {4.0f, 5.0f, 6.0f};
  expected.Attenuation0 = 7.0f;
  expected.Attenuation1 = 8.0f;
  expected.Attenuation2 = 9.0f;
  expected.Theta = 0.25f;
  expected.Phi = 0.5f;
  expected.Range = 100.0f;
  expected.Falloff = 2.0f;
  EXPECT_EQ(light.GetLightRecord(), expected);
  EXPECT_EQ(light.GetDirection(), (Vector3{4.0f, 5.0f, 6.0f}));
  EXPECT_EQ(light.GetLocalMatrix(), Matrix4::Identity()) << "the record is not the object's transform";
}
} // namespace
