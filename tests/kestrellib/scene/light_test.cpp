/*
 * Checks a light's Direct3D record and its shadow camera. The record is compared as a whole after
 * the setters have run. The shadow matrices are tested by sending world points through view and
 * projection and comparing where they land: x and y reach 1 at the edges of the box, and depth
 * runs from 0 at the near plane to 1 at the far one. UpdateShadowProjection works from the
 * direction set before it, so the tests always set the direction first.
 */
#include "scene/light.h"

#include <gtest/gtest.h>

#include <cmath>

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

// Nearly every number is different, so a setter that writes to a neighbouring field or swaps two
// components breaks the comparison.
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
// Where a world point lands after the view and then the projection (orthographic: w stays 1).
Vector3 ThroughShadowCamera(const CLight& light, Vector3 point)
{
  // TransformPoint changes the vector in place; the point is passed by value, so the caller's copy
  // stays as it was.
  point.TransformPoint(light.GetShadowView());
  point.TransformPoint(light.GetShadowProjection());
  return point;
}

// The label names the probed point, because a failure is reported at these lines and not at the
// caller's.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Depth is (d - 1) / 49 for a point d below the origin, so 1 gives 0 and 50 gives 1.
TEST(LightTest, ANewLightsShadowCameraLooksDownAtABoxTenEachWayFromOneToFifty)
{
  CLight light;
  // Looking down -y from the origin with x up: the box's corners and planes are the construction bounds.
  ExpectNear(ThroughShadowCamera(light, {0.0f, -1.0f, 0.0f}), {0.0f, 0.0f, 0.0f}, "near plane centre");
  ExpectNear(ThroughShadowCamera(light, {0.0f, -50.0f, 0.0f}), {0.0f, 0.0f, 1.0f}, "far plane centre");
  ExpectNear(ThroughShadowCamera(light, {10.0f, -1.0f, 0.0f}), {0.0f, 1.0f, 0.0f}, "up is +x");
  const Vector3 side = ThroughShadowCamera(light, {0.0f, -1.0f, 10.0f});
  // Only the size of x is checked, so the test does not fix which side +z falls on.
  EXPECT_NEAR(std::fabs(side.x), 1.0f, 1e-4f) << "z spans the box's width";
}

TEST(LightTest, TheShadowBoxFollowsTheZoomAndLooksAtTheFocusFromSixtyBack)
{
  struct Case
  {
    float zoom;
    float width, height, zNear, zFar;
  };
  // Straight down, both angles are 0: width zoom*158+42, height zoom*200+50, planes zoom*40+10 and zoom*120+80.
  const Case cases[] = {{0.0f, 42.0f, 50.0f, 10.0f, 80.0f}, {1.0f, 200.0f, 250.0f, 50.0f, 200.0f},
                        {0.5f, 121.0f, 150.0f, 30.0f, 140.0f}};
  // For zoom 0.5 the width is 79 + 42 = 121, the height 100 + 50 = 150, and the planes lie at 20 +
  // 10 = 30 and 60 + 80 = 140.
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.zoom);
    CLight light;
    light.SetDirection(0.0f, -1.0f, 0.0f);
    light.UpdateShadowProjection(c.zoom);
    // The eye is 60 above the focus (0, 0, 30): a point d below the eye lies at depth d.
    const float eyeY = 60.0f;
    ExpectNear(ThroughShadowCamera(light, {0.0f, eyeY - c.zNear, 30.0f}), {0.0f, 0.0f, 0.0f}, "near plane");
    ExpectNear(ThroughShadowCamera(light, {0.0f, eyeY - c.zFar, 30.0f}), {0.0f, 0.0f, 1.0f}, "far plane");
    ExpectNear(ThroughShadowCamera(light, {c.height / 2.0f, eyeY - c.zNear, 30.0f}), {0.0f, 1.0f, 0.0f},
               "height along x");
    const Vector3 side = ThroughShadowCamera(light, {0.0f, eyeY - c.zNear, 30.0f + c.width / 2.0f});
    EXPECT_NEAR(std::fabs(side.x), 1.0f, 1e-4f) << "width along z";
  }
}

TEST(LightTest, ASlantedLightNarrowsTheBoxByTheCosineOfItsNormalisedComponent)
{
  CLight light;
  light.SetDirection(0.6f, -0.8f, 0.0f);
  // Zoom 0 leaves the base box of 42 by 50 with the near plane at 10, which is why the probe sits
  // 10 along the axis from the eye.
  light.UpdateShadowProjection(0.0f);
  // a = 0.6 (x of (0.6, -0.8)), b = 0: height cos(0.6) * 50, width 42.
  const Vector3 eye = CLight::GetShadowFocus() - Vector3{0.6f, -0.8f, 0.0f} * 60.0f;
  Vector3 probe = eye + Vector3{0.6f, -0.8f, 0.0f} * 10.0f;
  ExpectNear(ThroughShadowCamera(light, probe), {0.0f, 0.0f, 0.0f}, "near plane on the light's axis");
  // Up (1, 0, 0) made orthogonal to the direction: (0.8, 0.6, 0).
  const float halfHeight = std::cos(0.6f) * 25.0f;
  probe = probe + Vector3{0.8f, 0.6f, 0.0f} * halfHeight;
  ExpectNear(ThroughShadowCamera(light, probe), {0.0f, 1.0f, 0.0f}, "top of the box");
}

// The angles come from the direction's x-y and y-z parts. (0, 0, 1) has no x-y part, (1, 0, 0) no
// y-z part and the zero vector neither, so there is nothing to normalise and the old matrices must
// stay.
TEST(LightTest, ADirectionWithNoPartInOneOfThePlanesKeepsTheShadowMatrices)
{
  const Vector3 directions[] = {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  for (const Vector3& d : directions)
  {
    SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
    CLight light;
    light.SetDirection(0.0f, -1.0f, 0.0f);
    light.UpdateShadowProjection(1.0f);
    const Matrix4 view = light.GetShadowView();
    const Matrix4 projection = light.GetShadowProjection();
    light.SetDirection(d.x, d.y, d.z);
    // The zoom changes from 1 to 0 as well, so a recalculation would show: the width alone would
    // drop from 200 to 42.
    light.UpdateShadowProjection(0.0f);
    EXPECT_EQ(light.GetShadowView(), view);
    EXPECT_EQ(light.GetShadowProjection(), projection);
  }
}
} // namespace
