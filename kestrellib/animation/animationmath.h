// The matrices and quaternions of the skeletal animation. A matrix is 16 floats row by row used with column
// vectors (a point p becomes M·p, the translation in the fourth column): the transpose of the row-vector form
// the renderer uses.
#pragma once

#include <cstdint>

struct CAnimationMatrix
{
  float m[16];

  float& At(int32_t row, int32_t column) { return m[row * 4 + column]; }
  float At(int32_t row, int32_t column) const { return m[row * 4 + column]; }
};

struct CQuaternion
{
  float x;
  float y;
  float z;
  float w;
};

// The blend of two rotations at t, unnormalised: near-parallel keys (|dot| at 0.9999999 or above) are mixed
// linearly without regard to the dot's sign, so opposite keys at 0.5 give the zero quaternion.
CQuaternion SlerpQuaternion(const CQuaternion& q1, const CQuaternion& q2, float t);

// b := a·b; answers b. a and b may be the same matrix.
CAnimationMatrix& MultiplyMatrices(const CAnimationMatrix& a, CAnimationMatrix& b);
