/*
 * Blends two quaternions by the angle between them and multiplies two matrices over the right
 * operand; neither function keeps state.
 */
#include "animation/animationmath.h"

#include <cmath>

CQuaternion SlerpQuaternion(const CQuaternion& q1, const CQuaternion& q2, float t)
{
  const float d = (q1.x * q2.x + q1.y * q2.y) + (q1.z * q2.z + q1.w * q2.w);
  float w1;
  float w2;
  if (std::fabs(d) >= 0.99999988f)
  {
    w1 = 1.0f - t;
    w2 = t;
  }
  else
  {
    const float theta = std::acos(std::fabs(d));
    // Not near zero, as the test above took the near-parallel keys.
    const float sinTheta = std::sin(theta);
    w1 = std::sin((1.0f - t) * theta) / sinTheta;
    w2 = std::sin(t * theta) / sinTheta;
    // q and -q are one rotation, so flipping q2's weight takes the shorter arc.
    if (d < 0.0f)
      w2 = -w2;
  }
  return {w1 * q1.x + w2 * q2.x, w1 * q1.y + w2 * q2.y, w1 * q1.z + w2 * q2.z, w1 * q1.w + w2 * q2.w};
}

CAnimationMatrix& MultiplyMatrices(const CAnimationMatrix& a, CAnimationMatrix& b)
{
  // Built aside, since later rows still read b's first row.
  CAnimationMatrix product;
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t column = 0; column < 4; ++column)
      product.At(row, column) = a.At(row, 0) * b.At(0, column) + a.At(row, 1) * b.At(1, column) +
                                a.At(row, 2) * b.At(2, column) + a.At(row, 3) * b.At(3, column);
  b = product;
  return b;
}
