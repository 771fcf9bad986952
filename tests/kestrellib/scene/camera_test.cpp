/*
 * Checks a camera's matrices, frustum planes and box answers against matrices built directly with
 * D3DX and points worked out by hand. The camera keeps a base eye and look-at point beside the
 * current ones: Zoom, Translate and SetViewAngles derive the current points from the base, and the
 * view matrix follows. The projection is rebuilt from stored fields only by some setters, so
 * several tests pin which call refreshes what. The combined view-projection matrix and the frustum
 * planes are not kept up to date by themselves: they need UpdateViewProjection and ComputeFrustum,
 * or planes handed in, before they are read.
 */
#include "scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr float PI = std::numbers::pi_v<float>;

// Meant for products with a computed inverse, where rounding leaves entries slightly off. Matrices
// that the test builds with the same D3DX call and arguments are compared exactly with EXPECT_EQ
// instead.
void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-5f)
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "row " << r << ", column " << c;
}

void ExpectVectorNear(const Vector3& actual, const Vector3& expected)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Exact comparison, so it suits planes that are stored and handed back or left at their defaults.
// Planes computed from a matrix need a tolerance.
bool SamePlane(const Plane& p, const Plane& q) { return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d; }

// The view is left-handed: an object in front of the eye has a positive view z.
Matrix4 LookAt(const Vector3& eye, const Vector3& at, const Vector3& up)
{
  Matrix4 m;
  D3DXMatrixLookAtLH(&m, &eye, &at, &up);
  return m;
}

Matrix4 Perspective(float fov, float aspect, float zn, float zf)
{
  Matrix4 m;
  D3DXMatrixPerspectiveFovLH(&m, fov, aspect, zn, zf);
  return m;
}

// Unlike the perspective helper this one is right-handed, and the camera's orthographic matrix
// must match it. D3DXMatrixOrthoRH maps view z to (z + zn) / (zn - zf), so swapping in the LH call
// would change the sign of the depth terms.
Matrix4 Orthographic(float width, float height, float zn, float zf)
{
  Matrix4 m;
  D3DXMatrixOrthoRH(&m, width, height, zn, zf);
  return m;
}

// Looks from (0, 0, -10) at the origin with a right angle of view: in view space the volume is |x| ≤ z,
// |y| ≤ z, 1 ≤ z ≤ 100, and view z = world z + 10.
class CRightAngleCamera : public CCamera
{
public:
  // Half the angle is 45 degrees, whose tangent is 1, so the half height of the view at depth z is
  // z itself. The aspect of 1 makes the half width the same.
  CRightAngleCamera() : CCamera(false, PI / 2.0f, 1.0f, 1.0f, 100.0f)
  {
    SetEyePosition({0.0f, 0.0f, -10.0f});
    SetLookAtPoint({0.0f, 0.0f, 0.0f});
  }
};

TEST(CameraTest, StartsAtItsBasePointsWithTheProjectionOfItsKind)
{
  // Both kinds start from the same points and view; only the meaning of the second and third
  // constructor arguments and the projection differ.
  for (const bool orthographic : {false, true})
  {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    const CCamera camera(orthographic, 1.2f, 0.75f, 2.0f, 300.0f);
    EXPECT_EQ(camera.GetEyePosition(), (Vector3{5.0f, 0.0f, 5.0f}));
    EXPECT_EQ(camera.GetLookAtPoint(), Vector3());
    EXPECT_EQ(camera.GetUpVector(), (Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(camera.IsOrthographic(), orthographic);
    EXPECT_EQ(camera.GetProjectionMatrix(),
              orthographic ? Orthographic(1.2f, 0.75f, 2.0f, 300.0f) : Perspective(1.2f, 0.75f, 2.0f, 300.0f))
        << "orthographic: field of view and aspect are width and height";
    EXPECT_EQ(camera.GetViewMatrix(), LookAt({5.0f, 0.0f, 5.0f}, {}, {0.0f, 1.0f, 0.0f}));
    ExpectMatrixNear(camera.GetInverseViewMatrix() * camera.GetViewMatrix(), Matrix4::Identity());
    // The constructor builds the view and the projection but not their product, so a reader that
    // skips UpdateViewProjection gets the identity.
    EXPECT_EQ(camera.GetViewProjectionMatrix(), Matrix4::Identity()) << "until UpdateViewProjection";
    EXPECT_EQ(camera.GetInverseViewProjectionMatrix(), Matrix4::Identity());
  }
}

TEST(CameraTest, ZoomSlidesTheEyeBetweenTheBasePoints)
{
  CCamera camera(false, PI / 4.0f, 1.0f, 0.1f, 1000.0f);
  camera.SetEyePosition({2.0f, 8.0f, -4.0f});
  camera.SetLookAtPoint({1.0f, 0.0f, 1.0f});
  struct SCase
  {
    float t;
    Vector3 eye;
  };
  // The eye is look-at + t * (base eye - look-at), with a difference of (1, 8, -5) here. For t =
  // 0.5 that gives (1 + 0.5, 0 + 4, 1 - 2.5) = (1.5, 4, -1.5). t is not clamped: 2 goes past the
  // base eye to (3, 16, -9).
  const SCase cases[] = {{1.0f, {2.0f, 8.0f, -4.0f}}, {0.0f, {1.0f, 0.0f, 1.0f}}, {0.5f, {1.5f, 4.0f, -1.5f}},
                         {2.0f, {3.0f, 16.0f, -9.0f}}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.t);
    // The cases run on one camera in turn. If Zoom scaled the current eye instead of the base, the
    // step after t = 0 could never leave the look-at point.
    camera.Zoom(c.t);
    ExpectVectorNear(camera.GetEyePosition(), c.eye);
    EXPECT_EQ(camera.GetLookAtPoint(), (Vector3{1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(camera.GetBaseEyePosition(), (Vector3{2.0f, 8.0f, -4.0f})) << "zooming keeps the base";
  }
  // The view matrix is checked at 0.5 and not inside the loop, because t = 0 puts the eye on the
  // look-at point and leaves no direction to look in.
  camera.Zoom(0.5f);
  EXPECT_EQ(camera.GetViewMatrix(), LookAt(camera.GetEyePosition(), {1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}));
}

TEST(CameraTest, TranslateMovesFromTheBasePointsSoCallsDoNotAddUp)
{
  CCamera camera(false, PI / 4.0f, 1.0f, 0.1f, 1000.0f);
  const Vector3 v{1.0f, 2.0f, 3.0f};
  camera.Translate(v);
  // The second call must change nothing: the eye is the base (5, 0, 5) plus v, which is (6, 2, 8),
  // and not (7, 4, 11).
  camera.Translate(v);
  EXPECT_EQ(camera.GetEyePosition(), (Vector3{6.0f, 2.0f, 8.0f}));
  EXPECT_EQ(camera.GetLookAtPoint(), v);
  EXPECT_EQ(camera.GetViewMatrix(), LookAt({6.0f, 2.0f, 8.0f}, v, {0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(camera.GetLocalMatrix(), Matrix4::Identity()) << "the camera moves its points, not its transform";

  // Setting the eye or the look-at point moves the base with it.
  camera.SetEyePosition({0.0f, 10.0f, 0.0f});
  // Both base points are now replaced, so the earlier translation by v is gone and the next
  // Translate starts from exactly these values.
  camera.SetLookAtPoint({0.0f, 0.0f, 10.0f});
  camera.Translate({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(camera.GetEyePosition(), (Vector3{1.0f, 10.0f, 0.0f}));
  EXPECT_EQ(camera.GetLookAtPoint(), (Vector3{1.0f, 0.0f, 10.0f}));

  // The up vector changes the view matrix at once and leaves the translated points alone.
  camera.SetUpVector({0.0f, 0.0f, 1.0f});
  EXPECT_EQ(camera.GetViewMatrix(), LookAt({1.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f}));
  ExpectMatrixNear(camera.GetInverseViewMatrix() * camera.GetViewMatrix(), Matrix4::Identity());
}

TEST(CameraTest, ProjectionModeAndPlanesRebuildFromTheStoredFields)
{
  CCamera camera(false, 0.8f, 1.25f, 1.0f, 200.0f);
  camera.SetProjectionMode(true, 800.0f, 600.0f);
  EXPECT_TRUE(camera.IsOrthographic());
  // In this mode the depth range is fixed at 40 to -40 and the stored planes 1 and 200 are not
  // used. View z = -40 maps to depth 0, z = 0 to 0.5 and z = 40 to 1, so things behind the eye are
  // in range too.
  EXPECT_EQ(camera.GetProjectionMatrix(), Orthographic(800.0f, 600.0f, 40.0f, -40.0f));
  EXPECT_EQ(camera.GetFieldOfView(), 0.8f) << "width and height are not stored";
  EXPECT_EQ(camera.GetAspectRatio(), 1.25f);

  // Setting a plane rebuilds the whole matrix from the stored fields. The 800 by 600 passed
  // earlier is lost, and the field of view and aspect, 0.8 and 1.25, serve as width and height.
  camera.SetNearPlane(2.0f);
  EXPECT_EQ(camera.GetProjectionMatrix(), Orthographic(0.8f, 1.25f, 2.0f, 200.0f)) << "not from 800 × 600";
  camera.SetFarPlane(50.0f);
  EXPECT_EQ(camera.GetProjectionMatrix(), Orthographic(0.8f, 1.25f, 2.0f, 50.0f));

  // Back in perspective the two sizes are ignored, and the planes set meanwhile, 2 and 50, are
  // used.
  camera.SetProjectionMode(false, 800.0f, 600.0f);
  EXPECT_FALSE(camera.IsOrthographic());
  EXPECT_EQ(camera.GetProjectionMatrix(), Perspective(0.8f, 1.25f, 2.0f, 50.0f));

  const Matrix4 before = camera.GetProjectionMatrix();
  // SetAspectRatio only stores its value, whereas SetFieldOfView stores and rebuilds. A caller
  // changing both must set the aspect first to see both in the matrix.
  camera.SetAspectRatio(2.0f);
  EXPECT_EQ(camera.GetProjectionMatrix(), before) << "the aspect waits for the next rebuild";
  camera.SetFieldOfView(1.0f);
  EXPECT_EQ(camera.GetProjectionMatrix(), Perspective(1.0f, 2.0f, 2.0f, 50.0f));
}

TEST(CameraTest, ViewAnglesTurnTheBaseLineOfSightFromTheCurrentEye)
{
  struct SCase
  {
    const char* name;
    float yaw;
    float pitch;
    Vector3 lookAt;
  };
  // Base line of sight (-5, 0, -5); the eye is translated to (6, 0, 5).
  const SCase cases[] = {
      {"none", 0.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
      {"a quarter turn of yaw", PI / 2.0f, 0.0f, {11.0f, 0.0f, 0.0f}},
      {"a half turn of yaw", PI, 0.0f, {11.0f, 0.0f, 10.0f}},
      // Rows of Rx: (1, 0, 0), (0, c, s), (0, -s, c) with s = 1.
      {"a quarter turn of pitch", 0.0f, PI / 2.0f, {1.0f, -5.0f, 5.0f}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A new camera for each case keeps one case's look-at point from reaching the next.
    CCamera camera(false, PI / 4.0f, 1.0f, 0.1f, 1000.0f);
    camera.Translate({1.0f, 0.0f, 0.0f});
    // The array holds yaw first, then pitch, both in radians.
    const float angles[2] = {c.yaw, c.pitch};
    camera.SetViewAngles(angles);
    ExpectVectorNear(camera.GetLookAtPoint(), c.lookAt);
    EXPECT_EQ(camera.GetEyePosition(), (Vector3{6.0f, 0.0f, 5.0f})) << "the eye stays";
    EXPECT_EQ(camera.GetViewMatrix(), LookAt({6.0f, 0.0f, 5.0f}, camera.GetLookAtPoint(), {0.0f, 1.0f, 0.0f}));
  }
}

TEST(CameraTest, ViewProjectionAndItsInverse)
{
  CRightAngleCamera camera;
  camera.UpdateViewProjection();
  // Row vectors are multiplied from the left, so the view comes first in the product. The reverse
  // order would project before moving into view space.
  EXPECT_EQ(camera.GetViewProjectionMatrix(), camera.GetViewMatrix() * camera.GetProjectionMatrix());
  ExpectMatrixNear(camera.GetInverseViewProjectionMatrix() * camera.GetViewProjectionMatrix(), Matrix4::Identity(),
                   1e-4f);
}

TEST(CameraTest, FrustumPlanesAreUnitNormalsPointingOut)
{
  CRightAngleCamera camera;
  // ComputeFrustum is enough by itself here; UpdateViewProjection has not been called.
  camera.ComputeFrustum();
  const Plane* planes = camera.GetFrustumPlanes();
  // Left, right, top, bottom, near, far; a point just outside each one is outside that one alone.
  const Vector3 outside[6] = {{-60.0f, 0.0f, 40.0f}, {60.0f, 0.0f, 40.0f},  {0.0f, 60.0f, 40.0f},
                              {0.0f, -60.0f, 40.0f}, {0.0f, 0.0f, -9.5f}, {0.0f, 0.0f, 95.0f}};
  for (int i = 0; i < 6; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_NEAR(std::sqrt(planes[i].a * planes[i].a + planes[i].b * planes[i].b + planes[i].c * planes[i].c), 1.0f,
                1e-5f);
    // The sign convention is negative inside and positive outside. ClassifyBox relies on it, so
    // planes with flipped normals would swap its answers.
    EXPECT_LT(planes[i].DotCoord({0.0f, 0.0f, 40.0f}), 0.0f) << "the inside is behind every plane";
    for (int j = 0; j < 6; ++j)
      EXPECT_EQ(planes[j].DotCoord(outside[i]) > 0.0f, i == j) << "plane " << j;
  }
  // The near plane passes one unit in front of the eye.
  EXPECT_NEAR(planes[4].DotCoord({3.0f, -2.0f, -9.0f}), 0.0f, 1e-4f);
}

TEST(CameraTest, ClassifyBoxAgainstTheCamerasPlanes)
{
  CRightAngleCamera camera;
  camera.ComputeFrustum();
  struct SCase
  {
    const char* name;
    Vector3 minimum;
    Vector3 maximum;
    int32_t answer;
  };
  // The answers are 0 for wholly inside, 1 for wholly outside some plane and 2 for cut. The last
  // two cases demand that every plane be looked at before 2 is given: a cut by one plane must not
  // hide that another has the box fully outside, whichever of them comes first.
  const SCase cases[] = {
      {"inside", {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, 0},
      {"across the near plane", {-1.0f, -1.0f, -10.0f}, {1.0f, 1.0f, -5.0f}, 2},
      {"behind the eye", {-1.0f, -1.0f, -30.0f}, {1.0f, 1.0f, -25.0f}, 1},
      // Straddles the left, right, top and bottom planes, which come first, and lies wholly beyond the far one.
      {"beyond the far plane, across the others", {-500.0f, -500.0f, 91.0f}, {500.0f, 500.0f, 200.0f}, 1},
      {"left of the left plane, across the near and far ones", {-400.0f, -1.0f, -12.0f}, {-300.0f, 1.0f, 150.0f}, 1},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(camera.ClassifyBox(c.minimum, c.maximum), c.answer) << c.name;
}

TEST(CameraTest, ClassifyBoxOnPlanesSetFromOutside)
{
  // The faces of the cube from -1 to 1, normals out.
  const Plane cube[6] = {{-1.0f, 0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f, -1.0f},  {0.0f, 1.0f, 0.0f, -1.0f},
                         {0.0f, -1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f, -1.0f}, {0.0f, 0.0f, 1.0f, -1.0f}};
  CCamera camera(false, PI / 4.0f, 1.0f, 0.1f, 1000.0f);
  // The planes are taken as given, and ClassifyBox then uses them without regard to the camera's
  // own view or projection.
  camera.SetFrustumPlanes(cube);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(SamePlane(camera.GetFrustumPlanes()[i], cube[i]));
  struct SCase
  {
    const char* name;
    Vector3 minimum;
    Vector3 maximum;
    int32_t answer;
  };
  // Both comparisons are strict. A box reaching x = 1 has its farthest corner at distance 1 * 1 -
  // 1 = 0 from the right face, which is not below zero, so it is not inside. One starting at x = 1
  // has its nearest corner at 0, which is not above zero, so it is not outside.
  const SCase cases[] = {
      {"inside", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0},
      {"touching a face from inside counts as cut", {0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.5f}, 2},
      {"touching a face from outside counts as cut", {1.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.5f}, 2},
      {"past the last plane, across all the others", {-3.0f, -3.0f, 1.5f}, {3.0f, 3.0f, 2.0f}, 1},
      {"enclosing the cube", {-2.0f, -2.0f, -2.0f}, {2.0f, 2.0f, 2.0f}, 2},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(camera.ClassifyBox(c.minimum, c.maximum), c.answer) << c.name;
}

TEST(CameraTest, CopyFromTakesPointsProjectionAndTransformsButNotTheFrustum)
{
  CCamera source(false, 0.9f, 1.5f, 3.0f, 400.0f);
  source.SetEyePosition({1.0f, 2.0f, 3.0f});
  source.SetLookAtPoint({4.0f, 0.0f, 6.0f});
  // The translation makes the current points differ from the base points, so a copy that mixed up
  // the two sets would be caught.
  source.Translate({1.0f, 1.0f, 1.0f});
  source.SetUpVector({0.0f, 0.0f, 1.0f});
  // The resulting matrix cannot be rebuilt from the stored 0.9, 1.5, 3 and 400, so the copy
  // matches only if the matrix itself is carried over.
  source.SetProjectionMode(true, 640.0f, 480.0f);
  source.SetLocalMatrix(Matrix4::RotationY(0.3f));
  source.SetWorldMatrix(Matrix4::RotationX(0.2f));
  source.ComputeFrustum();
  source.UpdateViewProjection();

  CCamera copy(false, PI / 4.0f, 1.0f, 0.1f, 1000.0f);
  copy.CopyFrom(source);
  EXPECT_EQ(copy.GetEyePosition(), source.GetEyePosition());
  EXPECT_EQ(copy.GetLookAtPoint(), source.GetLookAtPoint());
  EXPECT_EQ(copy.GetUpVector(), source.GetUpVector());
  EXPECT_EQ(copy.GetBaseEyePosition(), source.GetBaseEyePosition());
  EXPECT_EQ(copy.GetBaseLookAtPoint(), source.GetBaseLookAtPoint());
  EXPECT_EQ(copy.GetFieldOfView(), 0.9f);
  EXPECT_EQ(copy.GetAspectRatio(), 1.5f);
  EXPECT_EQ(copy.GetNearPlane(), 3.0f);
  EXPECT_EQ(copy.GetFarPlane(), 400.0f);
  EXPECT_TRUE(copy.IsOrthographic());
  EXPECT_EQ(copy.GetProjectionMatrix(), source.GetProjectionMatrix()) << "the matrix itself, not a rebuild";
  EXPECT_EQ(copy.GetViewMatrix(), source.GetViewMatrix());
  EXPECT_EQ(copy.GetInverseViewMatrix(), source.GetInverseViewMatrix());
  EXPECT_EQ(copy.GetLocalMatrix(), source.GetLocalMatrix());
  EXPECT_EQ(copy.GetWorldMatrix(), source.GetWorldMatrix());
  // The source has a real product and real planes by now, yet the copy keeps its initial ones.
  // Code that copies a camera must call UpdateViewProjection and ComputeFrustum on the copy before
  // using them.
  EXPECT_EQ(copy.GetViewProjectionMatrix(), Matrix4::Identity());
  EXPECT_TRUE(SamePlane(copy.GetFrustumPlanes()[0], Plane()));
}
} // namespace
