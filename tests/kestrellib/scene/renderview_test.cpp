/*
 * Checks a view's geometry without a device: its rectangle, its camera, the six frustum planes and
 * the tests and picking built on them. The constructors and the projection setters pass their
 * values to the camera and rebuild the frustum, which IsSphereInView then reads. Most cases use a
 * view with a right angle of view, where the numbers can be followed by hand. Perspective views
 * here are left-handed and orthographic ones right-handed, which decides on which side of the eye
 * their volume lies. The view lists the objects added to it but does not own them.
 */
#include "scene/renderview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr float PI = std::numbers::pi_v<float>;

// Compares component by component with an absolute tolerance, for values that have gone through
// trigonometry or a division.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Packs two 16-bit values the way the view's constructor takes its corner and its size: x or width
// in the low half, y or height in the high half. Packed(100, 50) is 50 * 65536 + 100 = 3276900.
// Both must stay below 65536, or the low one runs into the high one.
uint32_t Packed(uint32_t low, uint32_t high) { return high << 16 | low; }

// Looks from (0, 0, -10) at the origin with a right angle of view on a 200 × 200 viewport at (100, 50): in
// view space the volume is |x| ≤ z, |y| ≤ z, 1 ≤ z ≤ 100, and view z = world z + 10.
CRenderView RightAngleView()
{
  // For a perspective view the two numbers after the flag are the angle and the aspect ratio; for
  // an orthographic one they are the width and height of the box.
  return CRenderView({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, PI / 2.0f, 1.0f, 1.0f, 100.0f,
                     true, Packed(100, 50), Packed(200, 200));
}

TEST(RenderViewTest, TheDefaultViewLooksFromTheBaseEyeAtTheOrigin)
{
  const CRenderView view;
  EXPECT_EQ(view.GetViewportX(), 0u);
  EXPECT_EQ(view.GetViewportY(), 0u);
  EXPECT_EQ(view.GetWidth(), 1024u);
  EXPECT_EQ(view.GetHeight(), 768u);
  EXPECT_EQ(view.GetMinDepth(), 0.0f);
  EXPECT_EQ(view.GetMaxDepth(), 1.0f);
  EXPECT_TRUE(view.IsPickable());
  EXPECT_FALSE(view.IsOrthographic());
  EXPECT_TRUE(view.GetObjects().empty());
  const CCamera& camera = view.GetCamera();
  EXPECT_EQ(camera.GetEyePosition(), (Vector3{5.0f, 0.0f, 5.0f}));
  EXPECT_EQ(camera.GetLookAtPoint(), Vector3());
  EXPECT_EQ(camera.GetUpVector(), (Vector3{0.0f, 1.0f, 0.0f}));
  EXPECT_FALSE(camera.IsOrthographic());
  // A quarter of pi, that is, 45 degrees.
  EXPECT_EQ(camera.GetFieldOfView(), 0.7853982f);
  EXPECT_EQ(camera.GetAspectRatio(), 1.0f);
  EXPECT_EQ(camera.GetNearPlane(), 0.1f);
  EXPECT_EQ(camera.GetFarPlane(), 1000.0f);
  // The frustum is made: the look-at point lies inside it, the eye not.
  EXPECT_TRUE(view.IsSphereInView({}, 0.0f));
  // The eye is behind the near plane, which starts 0.1 ahead of it, so a point there is outside.
  // The origin is about 7.07 away, well between 0.1 and 1000.
  EXPECT_FALSE(view.IsSphereInView({5.0f, 0.0f, 5.0f}, 0.0f));

  // The short form changes the rectangle alone; the camera keeps its default angle.
  const CRenderView sized(640, 480);
  EXPECT_EQ(sized.GetWidth(), 640u);
  EXPECT_EQ(sized.GetHeight(), 480u);
  EXPECT_EQ(sized.GetCamera().GetFieldOfView(), 0.7853982f);
}

TEST(RenderViewTest, TheFullFormUnpacksItsRectangleAndPlacesTheCamera)
{
  // The third and fourth vectors' worth of numbers are 300 x 200 for the box and 2 to 50 for the
  // planes. Width and height of the box are independent of the 640 x 480 viewport.
  const CRenderView view({1.0f, 20.0f, -3.0f}, {4.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 1.0f}, true, 300.0f, 200.0f, 2.0f,
                         50.0f, false, Packed(12, 34), Packed(640, 480));
  EXPECT_EQ(view.GetViewportX(), 12u);
  EXPECT_EQ(view.GetViewportY(), 34u);
  EXPECT_EQ(view.GetWidth(), 640u);
  EXPECT_EQ(view.GetHeight(), 480u);
  const D3DVIEWPORT9 viewport = view.GetViewport();
  EXPECT_EQ(viewport.MinZ, 0.0f);
  EXPECT_EQ(viewport.MaxZ, 1.0f);
  EXPECT_FALSE(view.IsPickable());
  EXPECT_TRUE(view.IsOrthographic());
  const CCamera& camera = view.GetCamera();
  EXPECT_TRUE(camera.IsOrthographic());
  EXPECT_EQ(camera.GetEyePosition(), (Vector3{1.0f, 20.0f, -3.0f}));
  // The camera's base position and look-at point are set along with the current ones, so both
  // pairs agree from the start.
  EXPECT_EQ(camera.GetBaseEyePosition(), (Vector3{1.0f, 20.0f, -3.0f}));
  EXPECT_EQ(camera.GetLookAtPoint(), (Vector3{4.0f, 0.0f, 6.0f}));
  EXPECT_EQ(camera.GetBaseLookAtPoint(), (Vector3{4.0f, 0.0f, 6.0f}));
  EXPECT_EQ(camera.GetUpVector(), (Vector3{0.0f, 0.0f, 1.0f}));
  Matrix4 projection;
  // The expected matrix comes from D3DX with the same arguments in the same order, so the matrices
  // can be compared exactly.
  D3DXMatrixOrthoRH(&projection, 300.0f, 200.0f, 2.0f, 50.0f);
  EXPECT_EQ(camera.GetProjectionMatrix(), projection);

  CRenderView other;
  other.SetViewport(viewport);
  EXPECT_EQ(other.GetViewportY(), 34u);
  other.SetCamera(camera);
  EXPECT_EQ(other.GetCamera().GetViewMatrix(), camera.GetViewMatrix());
  EXPECT_FALSE(other.IsOrthographic()) << "the view's own flag comes only from SetProjectionMode";
}

TEST(RenderViewTest, FrustumPlanesPointIntoTheVolume)
{
  const CRenderView view = RightAngleView();
  const Plane* planes = view.GetFrustumPlanes();
  // Near, far, left, right, top, bottom; a point just outside each one is outside that one alone.
  const Vector3 outside[6] = {{0.0f, 0.0f, -9.5f}, {0.0f, 0.0f, 95.0f},  {-60.0f, 0.0f, 40.0f},
                              {60.0f, 0.0f, 40.0f}, {0.0f, 60.0f, 40.0f}, {0.0f, -60.0f, 40.0f}};
  // Traced for the left plane: (-60, 0, 40) has view z 50, and 60 is more than 50, while y and
  // depth are within bounds. The near point has view z 0.5 and the far one 105, against limits of
  // 1 and 100.
  for (int i = 0; i < 6; ++i)
  {
    SCOPED_TRACE(i);
    // The normals must have length 1, or DotCoord would not be a distance and could not be
    // compared with a sphere's radius.
    EXPECT_NEAR(std::sqrt(planes[i].a * planes[i].a + planes[i].b * planes[i].b + planes[i].c * planes[i].c), 1.0f,
                1e-5f);
    EXPECT_GT(planes[i].DotCoord({0.0f, 0.0f, 40.0f}), 0.0f);
    for (int j = 0; j < 6; ++j)
      EXPECT_EQ(planes[j].DotCoord(outside[i]) < 0.0f, i == j) << "plane " << j;
  }
  // The eye is at z -10, so the near plane is at world z -9 and the far one at 90. The points are
  // off the axis to show that the planes are square to it.
  EXPECT_NEAR(planes[0].DotCoord({3.0f, -2.0f, -9.0f}), 0.0f, 1e-4f) << "the near plane, one unit ahead";
  EXPECT_NEAR(planes[1].DotCoord({3.0f, -2.0f, 90.0f}), 0.0f, 1e-3f) << "the far plane, a hundred ahead";
}

TEST(RenderViewTest, AnOrthographicViewWithItsNearPlaneFirstStillHasItsNormalsIn)
{
  // Right-handed orthographic from near 1 to far 100 mirrors depth against the left-handed look-at.
  const CRenderView view({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, true, 40.0f, 30.0f, 1.0f, 100.0f,
                         true, 0, Packed(400, 300));
  // View z is -60 + 10 = -50, and this projection sees view z from -1 to -100, which is world z
  // from -11 to -110.
  EXPECT_TRUE(view.IsSphereInView({0.0f, 0.0f, -60.0f}, 0.0f)) << "between the planes, behind the eye";
  // The 40 x 30 box reaches 20 to the side and 15 up, so (19, 14) is in and an x of 21 is out.
  EXPECT_TRUE(view.IsSphereInView({19.0f, 14.0f, -60.0f}, 0.0f));
  EXPECT_FALSE(view.IsSphereInView({21.0f, 0.0f, -60.0f}, 0.0f));
  EXPECT_FALSE(view.IsSphereInView({0.0f, 0.0f, 0.0f}, 0.0f)) << "in front of the eye lies outside";
  for (int i = 0; i < 6; ++i)
    EXPECT_GT(view.GetFrustumPlanes()[i].DotCoord({0.0f, 0.0f, -60.0f}), 0.0f) << i;
}

TEST(RenderViewTest, ASphereTouchingAPlaneFromOutsideIsInView)
{
  const CRenderView view = RightAngleView();
  const Plane* planes = view.GetFrustumPlanes();
  const Vector3 centres[6] = {{0.0f, 0.0f, -12.0f}, {0.0f, 0.0f, 120.0f}, {-80.0f, 0.0f, 40.0f},
                              {80.0f, 0.0f, 40.0f}, {0.0f, 80.0f, 40.0f}, {0.0f, -80.0f, 40.0f}};
  for (int i = 0; i < 6; ++i)
  {
    SCOPED_TRACE(i);
    // Outside a plane DotCoord is negative, so its negation is the distance to it. For the first
    // centre, view z is -2 and the near plane is at 1, which gives 3.
    const float distance = -planes[i].DotCoord(centres[i]);
    ASSERT_GT(distance, 0.0f);
    EXPECT_TRUE(view.IsSphereInView(centres[i], distance)) << "distance equal to the radius";
    // A radius a thousandth shorter no longer reaches the plane: 2.997 against 3 in the first
    // case.
    EXPECT_FALSE(view.IsSphereInView(centres[i], distance * 0.999f));
  }
  EXPECT_TRUE(view.IsSphereInView({0.0f, 0.0f, 40.0f}, 0.0f));
  // The centre is far behind the eye, 491 from the near plane, but 1000 is more than that, so it
  // passes the plane tests.
  EXPECT_TRUE(view.IsSphereInView({0.0f, 0.0f, -500.0f}, 1000.0f)) << "a sphere around the whole volume";
}

TEST(RenderViewTest, ProjectionModeReachesTheCameraAndTheFrustum)
{
  CRenderView view = RightAngleView();
  // View z is 10 here, so x may reach 10 at most in the perspective volume.
  EXPECT_FALSE(view.IsSphereInView({30.0f, 0.0f, 0.0f}, 0.0f)) << "outside the perspective volume";
  view.SetProjectionMode(true, 80.0f, 60.0f);
  EXPECT_TRUE(view.IsOrthographic());
  Matrix4 projection;
  // Switching to orthographic puts the planes at 40 and -40 in place of 1 and 100, so the box
  // reaches 40 to both sides of the eye in depth. The origin, 10 ahead, is in it.
  D3DXMatrixOrthoRH(&projection, 80.0f, 60.0f, 40.0f, -40.0f);
  EXPECT_EQ(view.GetCamera().GetProjectionMatrix(), projection);
  EXPECT_TRUE(view.IsSphereInView({30.0f, 0.0f, 0.0f}, 0.0f)) << "inside the 80 × 60 box";
  EXPECT_FALSE(view.IsSphereInView({0.0f, 35.0f, 0.0f}, 0.0f));

  // Back in perspective the 80 and 60 are not taken as angle and aspect ratio: the matrix below
  // still has the right angle and 1 from the constructor.
  view.SetProjectionMode(false, 80.0f, 60.0f);
  EXPECT_FALSE(view.IsOrthographic());
  // The planes are set one after the other, and the projection has to follow both.
  view.SetNearPlane(2.0f);
  view.SetFarPlane(30.0f);
  Matrix4 perspective;
  D3DXMatrixPerspectiveFovLH(&perspective, PI / 2.0f, 1.0f, 2.0f, 30.0f);
  EXPECT_EQ(view.GetCamera().GetProjectionMatrix(), perspective);
}

TEST(RenderViewTest, ScreenToViewPlaneMapsTheViewportOntoAFixedPlane)
{
  const CRenderView view(800, 600);
  struct SCase
  {
    int16_t x, y;
    Vector3 expected;
  };
  // The 800 x 600 viewport maps onto a plane 4 wide and 3 high with y up. The last point lies off
  // the screen and is not held to the edge: x = -200 * 4 / 800 - 2 = -3 and y = 1.5 - 900 * 3 /
  // 600 = -3.
  const SCase cases[] = {{0, 0, {-2.0f, 1.5f, 0.0f}},
                         {800, 600, {2.0f, -1.5f, 0.0f}},
                         {400, 300, {0.0f, 0.0f, 0.0f}},
                         {-200, 900, {-3.0f, -3.0f, 0.0f}}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ExpectVectorNear(view.ScreenToViewPlane({c.x, c.y}), c.expected);
  }
}

TEST(RenderViewTest, PickingTakesTheRectangleWithItsEdgesAndAimsThroughThePoint)
{
  const CRenderView view = RightAngleView();
  struct SCase
  {
    int32_t x, y;
    bool inside;
  };
  // The rectangle runs from 100 to 300 and from 50 to 250, with both ends counted in. The last
  // case is negative and must be compared as signed, not wrapped to a large number.
  const SCase cases[] = {{100, 50, true},  {300, 250, true}, {200, 150, true}, {99, 50, false},
                         {100, 49, false}, {301, 250, false}, {300, 251, false}, {-100, -50, false}};
  for (const SCase& c : cases)
    EXPECT_EQ(view.ContainsPoint(c.x, c.y), c.inside) << c.x << ", " << c.y;

  // The screen coordinates themselves, not relative to the viewport's corner: with a right angle of view
  // P11 = P22 = 1.
  ExpectVectorNear(view.GetPickDirection(100.0f, 100.0f), {0.0f, 0.0f, 1.0f});
  // x is 2 * sx / 200 - 1 and y is 1 - 2 * sy / 200, so (150, 200) gives 0.5 and -1. The
  // viewport's corner at (100, 50) does not enter into it.
  ExpectVectorNear(view.GetPickDirection(0.0f, 0.0f), {-1.0f, 1.0f, 1.0f});
  ExpectVectorNear(view.GetPickDirection(150.0f, 200.0f), {0.5f, -1.0f, 1.0f});

  const CRenderView standard;
  const Vector3 centre = standard.GetPickDirection(512.0f, 384.0f);
  EXPECT_EQ(centre, (Vector3{0.0f, 0.0f, 1.0f})) << "through the centre of a perspective view: along +z";
  // At the corner the scaled coordinates are 1 and 1, so what is left is the division by the
  // projection's two scale factors.
  const Vector3 corner = standard.GetPickDirection(1024.0f, 0.0f);
  const Matrix4& projection = standard.GetCamera().GetProjectionMatrix();
  ExpectVectorNear(corner, {1.0f / projection.m[0][0], 1.0f / projection.m[1][1], 1.0f});
}

TEST(RenderViewTest, ObjectsAreListedNotOwned)
{
  // Both objects are on the stack and outlive the view in the inner scope. A view that deleted
  // what it lists would break here.
  C3dObject a;
  C3dObject b;
  {
    CRenderView view;
    view.AddObject(&a);
    view.AddObject(&b);
    view.AddObject(&a);
    // An object added twice is listed twice, in the order of adding.
    EXPECT_EQ(view.GetObjects(), (std::vector<CGraphicalObject*>{&a, &b, &a}));
  }
  // Adding to a view does not make the object its child.
  EXPECT_EQ(a.GetParent(), nullptr);
}
} // namespace
