/*
 * Checks matrix, vector and plane operations against values worked out by hand, through both the
 * D3DX-named functions and the types' own members. Points are row vectors multiplied from the
 * left, so a translation sits in the fourth row and the left factor of a product acts first.
 * Several tests change single entries of a default-constructed Matrix4 and count on it being the
 * identity.
 */
#include "gfx/vectormath.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
constexpr float PI = std::numbers::pi_v<float>;

// Takes at most four rows of four values, since r and c index the matrix directly. Entries left
// out keep what the default constructor set.
Matrix4 Rows(std::initializer_list<std::initializer_list<float>> rows)
{
  Matrix4 m;
  int r = 0;
  for (const auto& row : rows)
  {
    int c = 0;
    for (float value : row)
      m.m[r][c++] = value;
    ++r;
  }
  return m;
}

void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-5f)
{
  // Comparing element by element lets a failure name its row and column; a tolerance of 0 demands
  // equality.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "row " << r << ", column " << c;
}

Matrix4 Translation(float x, float y, float z)
{
  Matrix4 m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

TEST(VectorMathTest, LookAtFromTheDefaultViewsEye)
{
  // Eye (5, 0, 5) on the origin: the view's z axis points from the eye to the origin.
  const float s = 1.0f / std::numbers::sqrt2_v<float>;
  const Vector3 eye{5.0f, 0.0f, 5.0f}, at{}, up{0.0f, 1.0f, 0.0f};
  Matrix4 view;
  ASSERT_EQ(D3DXMatrixLookAtLH(&view, &eye, &at, &up), &view);
  // The axes stand in the columns: z = (−s, 0, −s) and x = up × z = (−s, 0, s). The fourth row
  // holds minus the eye's dot product with each axis, so its last offset is −(−5s − 5s) = 10s.
  ExpectMatrixNear(view, Rows({{-s, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, -s, 0}, {0, 0, 10 * s, 1}}));
  Vector3 seen;
  D3DXVec3TransformCoord(&seen, &eye, &view);
  EXPECT_NEAR(Length(seen), 0.0f, 1e-5f) << "the eye sits at the view's origin";
}

TEST(VectorMathTest, PerspectiveMapsNearToDepthZeroAndFarToOne)
{
  Matrix4 projection;
  D3DXMatrixPerspectiveFovLH(&projection, PI / 2.0f, 2.0f, 1.0f, 101.0f);
  // The y scale is cot(45°) = 1 and the x scale is that over the aspect, 0.5. Depth uses 101 /
  // (101 − 1) = 1.01, and the 1 in the fourth column copies the view's z into w for the later
  // division.
  ExpectMatrixNear(projection, Rows({{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.01f, 1}, {0, 0, -1.01f, 0}}));
  const Vector3 nearPoint{2.0f, 1.0f, 1.0f}, farPoint{0.0f, 0.0f, 101.0f};
  Vector3 projected;
  D3DXVec3TransformCoord(&projected, &nearPoint, &projection);
  EXPECT_NEAR(projected.x, 1.0f, 1e-6f) << "the aspect's edge";
  EXPECT_NEAR(projected.y, 1.0f, 1e-6f) << "45 degrees up";
  EXPECT_NEAR(projected.z, 0.0f, 1e-6f);
  D3DXVec3TransformCoord(&projected, &farPoint, &projection);
  EXPECT_NEAR(projected.z, 1.0f, 1e-6f);
}

TEST(VectorMathTest, OrthographicProjectionsOfTheScreen)
{
  // The 2D pass: right-handed, the screen's size, depth 0 to 1 looking down −z.
  Matrix4 rh;
  D3DXMatrixOrthoRH(&rh, 1024.0f, 768.0f, 0.0f, 1.0f);
  ExpectMatrixNear(rh, Rows({{2.0f / 1024, 0, 0, 0}, {0, 2.0f / 768, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}), 0.0f);
  const Vector3 corner{512.0f, 384.0f, -1.0f};
  Vector3 projected;
  D3DXVec3TransformCoord(&projected, &corner, &rh);
  EXPECT_EQ(projected.x, 1.0f);
  EXPECT_EQ(projected.y, 1.0f);
  EXPECT_EQ(projected.z, 1.0f);

  Matrix4 lh;
  D3DXMatrixOrthoLH(&lh, 4.0f, 2.0f, 1.0f, 3.0f);
  // Depth scales by 1 / (3 − 1) = 0.5 and shifts by −0.5, so z = 1 lands on 0 and z = 3 on 1.
  ExpectMatrixNear(lh, Rows({{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, -0.5f, 1}}));

  // Pixels from the top left: (0, 0) is the top left corner, (W, H) the bottom right.
  Matrix4 pixels;
  // Passing bottom 100 and top 0 is what flips y: the scale is 2 / (0 − 100) = −0.02 with an
  // offset of 1, so y = 0 gives 1 and y = 100 gives −1.
  D3DXMatrixOrthoOffCenterLH(&pixels, 0.0f, 200.0f, 100.0f, 0.0f, 0.0f, 1.0f);
  const Vector3 topLeft{}, bottomRight{200.0f, 100.0f, 1.0f};
  D3DXVec3TransformCoord(&projected, &topLeft, &pixels);
  EXPECT_EQ(projected, (Vector3{-1.0f, 1.0f, 0.0f}));
  D3DXVec3TransformCoord(&projected, &bottomRight, &pixels);
  EXPECT_EQ(projected, (Vector3{1.0f, -1.0f, 1.0f}));
}

TEST(VectorMathTest, InverseOfAScaleAndTranslation)
{
  const Matrix4 m = Rows({{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 8, 0}, {1, 2, 3, 1}});
  Matrix4 inverse;
  float determinant = 0.0f;
  ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &m), &inverse);
  // The translation is undone after scaling: −1/2, −2/4 and −3/8. All these values are exact in
  // binary, which allows the zero tolerance.
  ExpectMatrixNear(inverse, Rows({{0.5f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 0.125f, 0}, {-0.5f, -0.5f, -0.375f, 1}}),
                   0.0f);
  EXPECT_EQ(determinant, 64.0f);

  // The 0.25 in the fourth column makes this matrix not affine, so an inverse that assumed (0, 0,
  // 0, 1) there would fail the product check.
  Matrix4 general = Rows({{2, 1, 0, 0}, {0, 1, -3, 0}, {0, 0.5f, 1, 0.25f}, {7, 0, 0, 1}});
  Matrix4 copy = general;
  ASSERT_TRUE(copy.Invert());
  ExpectMatrixNear(general * copy, Matrix4::Identity());

  Matrix4 singular;
  singular.m[2][2] = 0.0f;
  Matrix4 untouched = Translation(1, 2, 3);
  // A singular matrix is reported with null and leaves the output as it was; the determinant
  // pointer may be null.
  EXPECT_EQ(D3DXMatrixInverse(&untouched, nullptr, &singular), nullptr);
  EXPECT_FALSE(singular.Invert());
  EXPECT_EQ(untouched, Translation(1, 2, 3));
}

TEST(VectorMathTest, RowVectorsAndTheOrderOfProducts)
{
  Vector3 v{0.0f, 1.0f, 0.0f};
  v.TransformPoint(Matrix4::RotationX(PI / 2.0f));
  EXPECT_NEAR(v.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.y, 0.0f, 1e-6f);
  EXPECT_NEAR(v.z, 1.0f, 1e-6f);

  // T × R rotates the translation too; R × T does not.
  const Matrix4 t = Translation(1.0f, 0.0f, 0.0f), r = Matrix4::RotationZ(PI / 2.0f);
  Matrix4 tr, rt;
  Matrix4::Multiply(t, r, tr);
  D3DXMatrixMultiply(&rt, &r, &t);
  EXPECT_NEAR(tr.m[3][0], 0.0f, 1e-6f);
  EXPECT_NEAR(tr.m[3][1], 1.0f, 1e-6f);
  EXPECT_EQ(rt.m[3][0], 1.0f);
  EXPECT_EQ(rt.m[3][1], 0.0f);
  // The member form multiplies its argument on the right, so this is t × r again.
  Matrix4 inPlace = t;
  inPlace.Multiply(r);
  EXPECT_EQ(inPlace, tr);

  // TransformPoint ignores the fourth column: a projection is not divided through; the coordinate form is.
  Matrix4 half;
  // This makes w come out as 2 for a point, which only the coordinate form divides by.
  half.m[3][3] = 2.0f;
  Vector3 p{4.0f, 6.0f, 8.0f};
  p.TransformPoint(half);
  EXPECT_EQ(p, (Vector3{4.0f, 6.0f, 8.0f}));
  const Vector3 q{4.0f, 6.0f, 8.0f};
  D3DXVec3TransformCoord(&p, &q, &half);
  EXPECT_EQ(p, (Vector3{2.0f, 3.0f, 4.0f}));
  Vector4 full{1.0f, 2.0f, 3.0f, 1.0f};
  full.Transform(Translation(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(full, (Vector4{2.0f, 3.0f, 4.0f, 1.0f}));
  // A column vector meets the translation row only in the last component, so the offsets drop out.
  EXPECT_EQ(Translation(1, 2, 3).TransformColumn({0, 0, 0, 1}), (Vector4{0, 0, 0, 1})) << "row i dotted with v";
}

TEST(VectorMathTest, RotationsAndBlocks)
{
  // Yaw-pitch-roll applies roll, then pitch, then yaw.
  Matrix4 ypr;
  D3DXMatrixRotationYawPitchRoll(&ypr, 0.3f, -0.7f, 1.1f);
  ExpectMatrixNear(ypr, Matrix4::RotationZ(1.1f) * Matrix4::RotationX(-0.7f) * Matrix4::RotationY(0.3f));
  Vector3 forward{0.0f, 0.0f, 1.0f};
  D3DXMatrixRotationYawPitchRoll(&ypr, PI / 2.0f, 0.0f, 0.0f);
  forward.TransformPoint(ypr);
  EXPECT_NEAR(forward.x, 1.0f, 1e-6f) << "a quarter turn of yaw turns +z to +x";

  // The block rotations leave the translation alone.
  Matrix4 m = Translation(1, 2, 3);
  m.RotateBlockY(0.5f);
  Matrix4 expected = Matrix4::RotationY(0.5f);
  expected.SetTranslation({1, 2, 3});
  EXPECT_EQ(m, expected);
  Vector3 v{1.0f, 0.0f, 0.0f};
  v.Transform(Matrix3::RotationZ(PI / 2.0f));
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);

  Matrix4 scaled;
  Matrix4::Scale(Matrix4::Identity(), 3.0f, scaled);
  Matrix4 diagonal;
  diagonal.InitDiagonal(3.0f);
  // This shows only that the two ways agree, the fourth diagonal element included.
  EXPECT_EQ(scaled, diagonal);
  D3DXMatrixScaling(&scaled, 2.0f, 3.0f, 4.0f);
  EXPECT_EQ(scaled, Matrix4::FromRows({2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}));
}

TEST(VectorMathTest, PlanesAndNormals)
{
  // The edges are (1, 0, 0) and (0, 0, −1), whose cross product is (0, 1, 0); d is minus its dot
  // product with p1.
  const Vector3 p1{0, 2, 0}, p2{1, 2, 0}, p3{0, 2, -1};
  Plane plane;
  D3DXPlaneFromPoints(&plane, &p1, &p2, &p3);
  EXPECT_NEAR(plane.b, 1.0f, 1e-6f) << "(p2 − p1) × (p3 − p1) points up";
  EXPECT_NEAR(plane.d, -2.0f, 1e-6f);
  EXPECT_NEAR(plane.DotCoord({5, 2, 7}), 0.0f, 1e-6f);

  Plane unnormalised{0.0f, 3.0f, 4.0f, 10.0f};
  // The offset is divided by the normal's length too: 10 / 5 = 2.
  unnormalised.Normalize();
  EXPECT_NEAR(unnormalised.b, 0.6f, 1e-6f);
  EXPECT_NEAR(unnormalised.d, 2.0f, 1e-6f);

  const Vector3 zero{};
  Vector3 normal{1, 1, 1};
  D3DXVec3Normalize(&normal, &zero);
  EXPECT_EQ(normal, zero) << "no direction to keep";
}

TEST(VectorMathTest, UnprojectingUndoesTheViewportAndTheMatrices)
{
  // An orthographic view of x and y from 0 to 100, depth z from 0 to 20, on a viewport at (10, 20).
  const Matrix4 projection = Rows({{1 / 50.0f, 0, 0, 0}, {0, 1 / 50.0f, 0, 0}, {0, 0, 1 / 20.0f, 0}, {-1, -1, 0, 1}});
  const D3DVIEWPORT9 viewport{10, 20, 200, 100, 0.0f, 1.0f};
  const Matrix4 view, world = Translation(0, 0, 5);
  const Vector3 screen{60.0f, 45.0f, 0.5f};
  Vector3 point;
  // The screen point is undone in steps: x is (60 − 10) / 200 = 0.25, or −0.5 in clip space, hence
  // 25; y is (45 − 20) / 100 = 0.25, flipped to 0.5, hence 75.
  ASSERT_EQ(D3DXVec3Unproject(&point, &screen, &viewport, &projection, &view, &world), &point);
  EXPECT_NEAR(point.x, 25.0f, 1e-4f) << "a quarter across";
  EXPECT_NEAR(point.y, 75.0f, 1e-4f) << "screen y grows downwards";
  EXPECT_NEAR(point.z, 5.0f, 1e-4f) << "depth 10, less the world's shift";
  // A viewport without width or height gives nothing to divide by, so the call returns null.
  const D3DVIEWPORT9 empty{};
  EXPECT_EQ(D3DXVec3Unproject(&point, &screen, &empty, &projection, &view, &world), nullptr);
}
} // namespace
