/*
 * Does the arithmetic of the vectors, planes and matrices, and builds the D3DX functions on top of
 * it. Products are gathered in locals before they are stored, so a result may overwrite an
 * operand. Most matrix builders start from the identity and set the elements that differ. Invert
 * and D3DXVec3Unproject share one elimination routine, D3DXMatrixInverse, and pass its failure on.
 * Nothing is kept between calls.
 */
#include "gfx/vectormath.h"

#include <cmath>
#include <utility>

namespace
{
// Single-precision angles, single-precision results.
void SinCos(float angle, float& s, float& c)
{
  s = std::sin(angle);
  c = std::cos(angle);
}
} // namespace

void Vector3::TransformPoint(const Matrix4& m)
{
  // The old vector is copied because y and z still need the old x after x has been overwritten.
  const Vector3 v = *this;
  x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
  y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
  z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2];
}

// With no fourth row there is no translation, which suits directions and normals under a rotation.
void Vector3::Transform(const Matrix3& r)
{
  const Vector3 v = *this;
  x = v.x * r.m[0][0] + v.y * r.m[1][0] + v.z * r.m[2][0];
  y = v.x * r.m[0][1] + v.y * r.m[1][1] + v.z * r.m[2][1];
  z = v.x * r.m[0][2] + v.y * r.m[1][2] + v.z * r.m[2][2];
}

void Vector4::Transform(const Matrix4& m) { Transform(m, *this); }

void Vector4::Transform(const Matrix4& m, Vector4& out) const
{
  const Vector4 v = *this;
  // The sums wait in r until all four are done, and v is a copy, so out may be this vector, as the
  // one-argument form has it.
  float r[4];
  for (int c = 0; c < 4; ++c)
    r[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + v.w * m.m[3][c];
  out = {r[0], r[1], r[2], r[3]};
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Vector3 Cross(const Vector3& a, const Vector3& b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }

void Plane::Normalize()
{
  const float length = std::sqrt(a * a + b * b + c * c);
  if (length == 0.0f)
    return;
  // d shrinks with the normal so that the plane keeps its points: (0, 0, 2, -6) becomes (0, 0, 1,
  // -3), both z = 3.
  a /= length;
  b /= length;
  c /= length;
  d /= length;
}

void Matrix3::InitDiagonal(float s)
{
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      m[r][c] = r == c ? s : 0.0f;
}

void Matrix3::Multiply(const Matrix3& other)
{
  // Each element reads a whole row of this matrix, so writing in place would spoil the elements
  // still to come.
  Matrix3 result;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      result.m[r][c] = m[r][0] * other.m[0][c] + m[r][1] * other.m[1][c] + m[r][2] * other.m[2][c];
  *this = result;
}

// The angle is in radians. The elements not set here keep the identity values of a new Matrix3. A
// quarter turn takes (0, 1, 0) to row 1, which is (0, 0, 1).
Matrix3 Matrix3::RotationX(float angle)
{
  float s, c;
  SinCos(angle, s, c);
  Matrix3 r;
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

// The minus sign sits in the upper row here, unlike in the x and z rotations: a quarter turn takes
// (0, 0, 1) to (1, 0, 0).
Matrix3 Matrix3::RotationY(float angle)
{
  float s, c;
  SinCos(angle, s, c);
  Matrix3 r;
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

// A quarter turn takes (1, 0, 0) to (0, 1, 0).
Matrix3 Matrix3::RotationZ(float angle)
{
  float s, c;
  SinCos(angle, s, c);
  Matrix3 r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& other) const
{
  Matrix4 result;
  Multiply(*this, other, result);
  return result;
}

void Matrix4::InitDiagonal(float s)
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m[r][c] = r == c ? s : 0.0f;
}

// The other three rows stay, so a rotation or scale already in the matrix is kept.
void Matrix4::SetTranslation(const Vector3& v)
{
  m[3][0] = v.x;
  m[3][1] = v.y;
  m[3][2] = v.z;
  m[3][3] = 1.0f;
}

void Matrix4::Multiply(const Matrix4& a, const Matrix4& b, Matrix4& out)
{
  Matrix4 result;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      result.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
  out = result;
}

void Matrix4::Multiply(const Matrix4& other) { Multiply(*this, other, *this); }

// The fourth column is scaled too, so for a nonzero s the division by w in D3DXVec3TransformCoord
// cancels the factor. Elements are handled one by one, so out may be m.
void Matrix4::Scale(const Matrix4& m, float s, Matrix4& out)
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      out.m[r][c] = m.m[r][c] * s;
}

Matrix4 Matrix4::RotationX(float angle)
{
  Matrix4 r;
  D3DXMatrixRotationX(&r, angle);
  return r;
}

Matrix4 Matrix4::RotationY(float angle)
{
  Matrix4 r;
  D3DXMatrixRotationY(&r, angle);
  return r;
}

Matrix4 Matrix4::RotationZ(float angle)
{
  Matrix4 r;
  D3DXMatrixRotationZ(&r, angle);
  return r;
}

namespace
{
// The rotation is multiplied from the right and so acts after what the block already does. The
// translation row is left out, so the object turns about its own origin; a full 4 × 4 product
// would swing its position round as well.
void RotateBlock(Matrix4& m, const Matrix3& rotation)
{
  Matrix3 block;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      block.m[r][c] = m.m[r][c];
  block.Multiply(rotation);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      m.m[r][c] = block.m[r][c];
}
} // namespace

void Matrix4::RotateBlockX(float angle) { RotateBlock(*this, Matrix3::RotationX(angle)); }

void Matrix4::RotateBlockY(float angle) { RotateBlock(*this, Matrix3::RotationY(angle)); }

void Matrix4::RotateBlockZ(float angle) { RotateBlock(*this, Matrix3::RotationZ(angle)); }

// Working in place is possible because D3DXMatrixInverse copies its input before it writes the
// output.
bool Matrix4::Invert() { return D3DXMatrixInverse(this, nullptr, this) != nullptr; }

Matrix4 Matrix4::FromRows(const Vector4& r1, const Vector4& r2, const Vector4& r3, const Vector4& r4)
{
  Matrix4 result;
  const Vector4* rows[4] = {&r1, &r2, &r3, &r4};
  for (int r = 0; r < 4; ++r)
  {
    result.m[r][0] = rows[r]->x;
    result.m[r][1] = rows[r]->y;
    result.m[r][2] = rows[r]->z;
    result.m[r][3] = rows[r]->w;
  }
  return result;
}

// This is M × v with v as a column, the transpose of Vector4::Transform. A translation in the
// fourth row therefore reaches w and not x, y or z: with an x offset of 5, (1, 0, 0, 1) gives (1,
// 0, 0, 6).
Vector4 Matrix4::TransformColumn(const Vector4& v) const
{
  float r[4];
  for (int i = 0; i < 4; ++i)
    r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z + m[i][3] * v.w;
  return {r[0], r[1], r[2], r[3]};
}

Matrix4* D3DXMatrixIdentity(Matrix4* out)
{
  out->SetIdentity();
  return out;
}

Matrix4* D3DXMatrixMultiply(Matrix4* out, const Matrix4* a, const Matrix4* b)
{
  Matrix4::Multiply(*a, *b, *out);
  return out;
}

Matrix4* D3DXMatrixInverse(Matrix4* out, float* determinant, const Matrix4* m)
{
  // Gauss-Jordan elimination with partial pivoting, in double precision.
  double a[4][8];
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
    {
      // The left half holds the matrix and the right half the identity. The row steps that turn
      // the left half into the identity turn the right half into the inverse.
      a[row][column] = m->m[row][column];
      a[row][column + 4] = row == column ? 1.0 : 0.0;
    }
  // Gathers the product of the pivots, with its sign flipped for each row swap.
  double det = 1.0;
  for (int column = 0; column < 4; ++column)
  {
    // Taking the largest remaining element of the column avoids dividing by a 0 on the diagonal
    // and keeps rounding errors small.
    int pivot = column;
    for (int row = column + 1; row < 4; ++row)
      if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
        pivot = row;
    // The bound is absolute, not relative to the matrix's scale: a diagonal of 1e-13 counts as
    // singular. Neither out nor the determinant has been written yet.
    if (std::fabs(a[pivot][column]) < 1e-12)
      return nullptr;
    if (pivot != column)
    {
      for (int k = 0; k < 8; ++k)
        std::swap(a[pivot][k], a[column][k]);
      det = -det;
    }
    // Kept in a local because the loop below turns this very element into 1 at k = column.
    const double divisor = a[column][column];
    det *= divisor;
    for (int k = 0; k < 8; ++k)
      a[column][k] /= divisor;
    // Rows above the pivot are cleared as well as those below, so no back substitution is needed
    // afterwards.
    for (int row = 0; row < 4; ++row)
    {
      if (row == column || a[row][column] == 0.0)
        continue;
      // Also saved first, since the subtraction makes this element 0 at k = column.
      const double factor = a[row][column];
      for (int k = 0; k < 8; ++k)
        a[row][k] -= factor * a[column][k];
    }
  }
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      out->m[row][column] = static_cast<float>(a[row][column + 4]);
  if (determinant != nullptr)
    *determinant = static_cast<float>(det);
  return out;
}

Matrix4* D3DXMatrixTranslation(Matrix4* out, float x, float y, float z)
{
  out->SetIdentity();
  out->SetTranslation({x, y, z});
  return out;
}

Matrix4* D3DXMatrixScaling(Matrix4* out, float sx, float sy, float sz)
{
  out->SetIdentity();
  out->m[0][0] = sx;
  out->m[1][1] = sy;
  out->m[2][2] = sz;
  return out;
}

Matrix4* D3DXMatrixRotationX(Matrix4* out, float angle)
{
  float s, c;
  SinCos(angle, s, c);
  out->SetIdentity();
  out->m[1][1] = c;
  out->m[1][2] = s;
  out->m[2][1] = -s;
  out->m[2][2] = c;
  return out;
}

Matrix4* D3DXMatrixRotationY(Matrix4* out, float angle)
{
  float s, c;
  SinCos(angle, s, c);
  out->SetIdentity();
  out->m[0][0] = c;
  out->m[0][2] = -s;
  out->m[2][0] = s;
  out->m[2][2] = c;
  return out;
}

Matrix4* D3DXMatrixRotationZ(Matrix4* out, float angle)
{
  float s, c;
  SinCos(angle, s, c);
  out->SetIdentity();
  out->m[0][0] = c;
  out->m[0][1] = s;
  out->m[1][0] = -s;
  out->m[1][1] = c;
  return out;
}

Matrix4* D3DXMatrixRotationYawPitchRoll(Matrix4* out, float yaw, float pitch, float roll)
{
  *out = Matrix4::RotationZ(roll) * Matrix4::RotationX(pitch) * Matrix4::RotationY(yaw);
  return out;
}

Matrix4* D3DXMatrixPerspectiveFovLH(Matrix4* out, float fovY, float aspect, float zNear, float zFar)
{
  // fovY is the full vertical angle in radians: a quarter turn gives yScale 1, and an aspect of 2
  // then gives xScale 0.5.
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  const float xScale = yScale / aspect;
  // Starts from zeros, not the identity: a 1 left in m[3][3] would be added to w, which has to
  // equal the view depth.
  out->InitDiagonal(0.0f);
  out->m[0][0] = xScale;
  out->m[1][1] = yScale;
  // Together with m[3][2] this maps zNear to 0 and zFar to 1 after the division by w. For 1 and 5
  // the terms are 1.25 and -1.25: depth 5 gives (6.25 - 1.25) / 5 = 1. Equal planes would divide
  // by 0.
  out->m[2][2] = zFar / (zFar - zNear);
  out->m[2][3] = 1.0f;
  out->m[3][2] = -zNear * zFar / (zFar - zNear);
  return out;
}

Matrix4* D3DXMatrixOrthoLH(Matrix4* out, float width, float height, float zNear, float zFar)
{
  out->SetIdentity();
  out->m[0][0] = 2.0f / width;
  out->m[1][1] = 2.0f / height;
  // w stays 1, so depth is linear: for 1 and 5, z × 0.25 - 0.25 runs from 0 to 1.
  out->m[2][2] = 1.0f / (zFar - zNear);
  out->m[3][2] = zNear / (zNear - zFar);
  return out;
}

Matrix4* D3DXMatrixOrthoRH(Matrix4* out, float width, float height, float zNear, float zFar)
{
  out->SetIdentity();
  out->m[0][0] = 2.0f / width;
  out->m[1][1] = 2.0f / height;
  // The view looks along negative z, so the scale is negative: for 1 and 5, z = -1 gives 0 and z =
  // -5 gives 1.
  out->m[2][2] = 1.0f / (zNear - zFar);
  out->m[3][2] = zNear / (zNear - zFar);
  return out;
}

Matrix4* D3DXMatrixOrthoOffCenterLH(Matrix4* out, float left, float right, float bottom, float top, float zNear,
                                    float zFar)
{
  out->SetIdentity();
  out->m[0][0] = 2.0f / (right - left);
  out->m[1][1] = 2.0f / (top - bottom);
  out->m[2][2] = 1.0f / (zFar - zNear);
  // Moves the middle of the range to 0. Left 0 and right 800 give x × 0.0025 - 1; bottom 600 and
  // top 0 flip y, so pixel row 0 lands at 1 and row 600 at -1.
  out->m[3][0] = (left + right) / (left - right);
  out->m[3][1] = (top + bottom) / (bottom - top);
  out->m[3][2] = zNear / (zNear - zFar);
  return out;
}

Matrix4* D3DXMatrixLookAtLH(Matrix4* out, const Vector3* eye, const Vector3* at, const Vector3* up)
{
  Vector3 zAxis = *at - *eye;
  D3DXVec3Normalize(&zAxis, &zAxis);
  // up need not be perpendicular to the sight line. When the two are parallel, as in looking
  // straight along y with up (0, 1, 0), the cross product is 0, so the x and y axes vanish and the
  // matrix has no inverse.
  Vector3 xAxis = Cross(*up, zAxis);
  D3DXVec3Normalize(&xAxis, &xAxis);
  // Needs no normalising, being the cross product of two perpendicular unit vectors.
  const Vector3 yAxis = Cross(zAxis, xAxis);
  const Vector3 axes[3] = {xAxis, yAxis, zAxis};
  out->SetIdentity();
  for (int c = 0; c < 3; ++c)
  {
    // The axes go into columns, which makes each result component a dot product with one axis. The
    // fourth row then brings the eye to the origin: from (0, 0, -5) looking at the origin, m[3][2]
    // is 5.
    out->m[0][c] = axes[c].x;
    out->m[1][c] = axes[c].y;
    out->m[2][c] = axes[c].z;
    out->m[3][c] = -Dot(axes[c], *eye);
  }
  return out;
}

Vector3* D3DXVec3TransformCoord(Vector3* out, const Vector3* v, const Matrix4* m)
{
  Vector4 p{v->x, v->y, v->z, 1.0f};
  p.Transform(*m);
  if (p.w == 0.0f)
    *out = {p.x, p.y, p.z};
  else
    *out = {p.x / p.w, p.y / p.w, p.z / p.w};
  return out;
}

Vector3* D3DXVec3Normalize(Vector3* out, const Vector3* v)
{
  const float length = Length(*v);
  *out = length == 0.0f ? Vector3{} : *v * (1.0f / length);
  return out;
}

Plane* D3DXPlaneFromPoints(Plane* out, const Vector3* p1, const Vector3* p2, const Vector3* p3)
{
  // The order of the points picks the side the normal faces; swapping p2 and p3 reverses it.
  // Points on one line give a zero normal and d = 0, a plane whose DotCoord is 0 everywhere.
  Vector3 normal = Cross(*p2 - *p1, *p3 - *p1);
  D3DXVec3Normalize(&normal, &normal);
  *out = {normal.x, normal.y, normal.z, -Dot(normal, *p1)};
  return out;
}

Vector3* D3DXVec3Unproject(Vector3* out, const Vector3* v, const D3DVIEWPORT9* viewport, const Matrix4* projection,
                           const Matrix4* view, const Matrix4* world)
{
  // These are the three divisors used below.
  if (viewport->Width == 0 || viewport->Height == 0 || viewport->MaxZ == viewport->MinZ)
    return nullptr;
  const Matrix4 product = *world * *view * *projection;
  Matrix4 inverse;
  if (D3DXMatrixInverse(&inverse, nullptr, &product) == nullptr)
    return nullptr;
  // Undoes the viewport: pixels become -1 to 1 and depth becomes 0 to 1. y is flipped because
  // screen rows grow downwards. In an 800 × 600 viewport at (0, 0), pixel (400, 0) becomes (0, 1).
  const Vector3 clip{2.0f * (v->x - static_cast<float>(viewport->X)) / static_cast<float>(viewport->Width) - 1.0f,
                     1.0f - 2.0f * (v->y - static_cast<float>(viewport->Y)) / static_cast<float>(viewport->Height),
                     (v->z - viewport->MinZ) / (viewport->MaxZ - viewport->MinZ)};
  // The division by w in here is what undoes the perspective.
  return D3DXVec3TransformCoord(out, &clip, &inverse);
}
