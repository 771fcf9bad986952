#include "scene/camera.h"

#include <gtest/gtest.h>

namespace
{
CMatrix Translation(float x, float y, float z)
{
  CMatrix m;
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

TEST(CameraTest, AMatrixTimesItsInverseIsTheIdentity)
{
  CMatrix m;
  m.m[0][0] = 2.0f;
  m.m[0][1] = 1.0f;
  m.m[1][2] = -3.0f;
  m.m[2][1] = 0.5f;
  m.m[3][0] = 7.0f;
  m.m[2][3] = 0.25f;
  CMatrix inverse;
  ASSERT_TRUE(m.Invert(inverse));
  const CMatrix product = m * inverse;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_NEAR(product.m[row][column], row == column ? 1.0f : 0.0f, 1e-5f) << row << "," << column;

  CMatrix singular;
  singular.m[2][2] = 0.0f;
  CMatrix untouched = Translation(1, 2, 3);
  EXPECT_FALSE(singular.Invert(untouched));
  EXPECT_EQ(untouched.m[3][1], 2.0f);
}

TEST(CameraTest, PointsAreRowVectorsDividedByW)
{
  const CVector3 moved = Translation(1.0f, 2.0f, 3.0f).TransformCoord({1.0f, 1.0f, 1.0f});
  EXPECT_EQ(moved.x, 2.0f);
  EXPECT_EQ(moved.y, 3.0f);
  EXPECT_EQ(moved.z, 4.0f);
  CMatrix half;
  half.m[3][3] = 2.0f;
  EXPECT_EQ(half.TransformCoord({4.0f, 6.0f, 8.0f}).y, 3.0f);
}

TEST(CameraTest, UnprojectingUndoesTheViewportAndTheMatrices)
{
  // An orthographic view of x and y from 0 to 100, depth z from 0 to 20, on a viewport at (10, 20).
  CMatrix projection;
  projection.m[0][0] = 1.0f / 50.0f;
  projection.m[1][1] = 1.0f / 50.0f;
  projection.m[2][2] = 1.0f / 20.0f;
  projection.m[3][0] = -1.0f;
  projection.m[3][1] = -1.0f;
  const SViewport viewport{10, 20, 200, 100, 0.0f, 1.0f};
  CVector3 world;
  ASSERT_TRUE(UnprojectScreenPoint({60.0f, 45.0f, 0.5f}, viewport, projection, CMatrix(), Translation(0, 0, 5), world));
  EXPECT_NEAR(world.x, 25.0f, 1e-4f) << "a quarter across";
  EXPECT_NEAR(world.y, 75.0f, 1e-4f) << "screen y grows downwards";
  EXPECT_NEAR(world.z, 5.0f, 1e-4f) << "depth 10, less the world's shift";
  EXPECT_FALSE(UnprojectScreenPoint({0, 0, 0}, SViewport{}, projection, CMatrix(), CMatrix(), world));
}
} // namespace
