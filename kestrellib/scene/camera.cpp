#include "scene/camera.h"

#include <cmath>
#include <utility>

CMatrix CMatrix::operator*(const CMatrix& other) const
{
  CMatrix result;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
    {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k)
        sum += m[row][k] * other.m[k][column];
      result.m[row][column] = sum;
    }
  return result;
}

bool CMatrix::Invert(CMatrix& result) const
{
  // Gauss-Jordan elimination with partial pivoting, in double precision.
  double a[4][8];
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
    {
      a[row][column] = m[row][column];
      a[row][column + 4] = row == column ? 1.0 : 0.0;
    }
  for (int column = 0; column < 4; ++column)
  {
    int pivot = column;
    for (int row = column + 1; row < 4; ++row)
      if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
        pivot = row;
    if (std::fabs(a[pivot][column]) < 1e-12)
      return false;
    if (pivot != column)
      for (int k = 0; k < 8; ++k)
        std::swap(a[pivot][k], a[column][k]);
    const double divisor = a[column][column];
    for (int k = 0; k < 8; ++k)
      a[column][k] /= divisor;
    for (int row = 0; row < 4; ++row)
    {
      if (row == column || a[row][column] == 0.0)
        continue;
      const double factor = a[row][column];
      for (int k = 0; k < 8; ++k)
        a[row][k] -= factor * a[column][k];
    }
  }
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      result.m[row][column] = static_cast<float>(a[row][column + 4]);
  return true;
}

CVector3 CMatrix::TransformCoord(const CVector3& p) const
{
  const float x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
  const float y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
  const float z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
  const float w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
  if (w == 0.0f)
    return {x, y, z};
  return {x / w, y / w, z / w};
}

bool UnprojectScreenPoint(const CVector3& screen, const SViewport& viewport, const CMatrix& projection,
                          const CMatrix& view, const CMatrix& world, CVector3& out)
{
  if (viewport.width <= 0 || viewport.height <= 0 || viewport.maxZ == viewport.minZ)
    return false;
  CMatrix inverse;
  if (!(world * view * projection).Invert(inverse))
    return false;
  const CVector3 clip{2.0f * (screen.x - static_cast<float>(viewport.x)) / static_cast<float>(viewport.width) - 1.0f,
                      1.0f - 2.0f * (screen.y - static_cast<float>(viewport.y)) / static_cast<float>(viewport.height),
                      (screen.z - viewport.minZ) / (viewport.maxZ - viewport.minZ)};
  out = inverse.TransformCoord(clip);
  return true;
}
