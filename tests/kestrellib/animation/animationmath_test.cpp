/*
 * Checks quaternion blending and matrix multiplication against values worked out by hand. The
 * helpers build matrices row by row with the translation in the fourth column, and quaternions as
 * x, y, z, w.
 */
#include "animation/animationmath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
CAnimationMatrix Translation(float x, float y, float z)
{
  return {{1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1}};
}

// A quarter turn about z for column vectors: x goes to y.
CAnimationMatrix QuarterTurnZ() { return {{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// A quaternion holds the sine and cosine of half the angle, so a quarter turn has z and w both at
// about 0.7071.
CQuaternion AboutZ(float radians) { return {0.0f, 0.0f, std::sin(radians / 2), std::cos(radians / 2)}; }
} // namespace

TEST(SlerpQuaternionTest, BlendsAlongTheArcAndLinearlyWhenTheKeysAreParallel)
{
  const float quarter = 1.5707964f;
  const CQuaternion identity{0.0f, 0.0f, 0.0f, 1.0f};
  const CQuaternion turned = AboutZ(quarter);
  const CQuaternion opposite{-turned.x, -turned.y, -turned.z, -turned.w};
  struct SCase
  {
    const char* what;
    CQuaternion q1;
    CQuaternion q2;
    float t;
    CQuaternion expected;
  };
  // The second case has a dot product of about -0.71, so one key is negated and the blend ends at
  // an eighth of a turn. In the last the dot product is -1, which counts as parallel: the keys are
  // mixed as they are, 0.5 · 0.7071 - 0.5 · 0.7071 = 0.
  const SCase cases[] = {
      {"halfway along a quarter turn", identity, turned, 0.5f, AboutZ(quarter / 2)},
      {"the far key taken the short way round", identity, opposite, 0.5f, AboutZ(quarter / 2)},
      {"a key blended with itself", turned, turned, 0.25f, turned},
      {"opposite keys mixed linearly without a sign flip", turned, opposite, 0.5f, {0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const SCase& c : cases)
  {
    const CQuaternion q = SlerpQuaternion(c.q1, c.q2, c.t);
    EXPECT_NEAR(q.x, c.expected.x, 1e-6f) << c.what;
    EXPECT_NEAR(q.y, c.expected.y, 1e-6f) << c.what;
    EXPECT_NEAR(q.z, c.expected.z, 1e-6f) << c.what;
    EXPECT_NEAR(q.w, c.expected.w, 1e-6f) << c.what;
  }
  const CQuaternion zero = SlerpQuaternion(turned, opposite, 0.5f);
  EXPECT_EQ(zero.z, 0.0f);
  EXPECT_EQ(zero.w, 0.0f);
}

TEST(SlerpQuaternionTest, TheResultIsNotNormalised)
{
  // Two near-parallel keys of length 2 stay at length 2.
  const CQuaternion q = SlerpQuaternion({0.0f, 0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.0f, 2.0f}, 0.5f);
  // The dot product here is 4, outside the domain of acos; the linear mix gives 0.5 · 2 + 0.5 · 2
  // = 2.
  EXPECT_FLOAT_EQ(q.w, 2.0f);
}

TEST(MultiplyMatricesTest, TheProductIsForColumnVectorsAndReplacesTheSecondMatrix)
{
  // translation · turn: turn first, then move; the translation stays in the fourth column.
  CAnimationMatrix b = QuarterTurnZ();
  const CAnimationMatrix& result = MultiplyMatrices(Translation(1, 2, 3), b);
  EXPECT_EQ(&result, &b);
  const CAnimationMatrix expected = {{0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(b.m[i], expected.m[i]) << i;

  // turn · translation: the translation is turned.
  CAnimationMatrix moved = Translation(1, 0, 0);
  MultiplyMatrices(QuarterTurnZ(), moved);
  EXPECT_EQ(moved.At(0, 3), 0.0f);
  EXPECT_EQ(moved.At(1, 3), 1.0f);

  // A matrix times itself.
  CAnimationMatrix same = Translation(1, 2, 3);
  // Both operands and the result share storage, so no input element may be overwritten while it is
  // still needed.
  MultiplyMatrices(same, same);
  EXPECT_EQ(same.At(0, 3), 2.0f);
  EXPECT_EQ(same.At(1, 3), 4.0f);
  EXPECT_EQ(same.At(2, 3), 6.0f);
}
