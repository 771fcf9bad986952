// Vectors, matrices and planes of the graphics layer, and the matrix library functions with the names and
// argument orders that the drawing code calls. Matrices are row-major and act on row vectors (p' = p × M):
// the translation is in the fourth row and A × B applies A first. Depth of projections runs from 0 to 1.
#pragma once

struct Matrix3;
struct Matrix4;

struct Vector2
{
  float x = 0.0f;
  float y = 0.0f;
};

struct Vector3
{
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vector3 operator+(const Vector3& other) const { return {x + other.x, y + other.y, z + other.z}; }
  Vector3 operator-(const Vector3& other) const { return {x - other.x, y - other.y, z - other.z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vector3&) const = default;

  // v := (x, y, z, 1) × M, keeping x, y, z: no division by w.
  void TransformPoint(const Matrix4& m);
  // v := v × R.
  void Transform(const Matrix3& r);
};

struct Vector4
{
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  bool operator==(const Vector4&) const = default;

  // (x, y, z, 0).
  static Vector4 FromVector3(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }
  // v := v × M with all four components.
  void Transform(const Matrix4& m);
  void Transform(const Matrix4& m, Vector4& out) const;
};

float Dot(const Vector3& a, const Vector3& b);
float Dot(const Vector4& a, const Vector4& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Length(const Vector3& v);

// The points p with a·x + b·y + c·z + d = 0.
struct Plane
{
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;

  // a, b, c and d divided by the length of (a, b, c); a plane without a normal stays as it is.
  void Normalize();
  float DotCoord(const Vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
};

// Three rows of three.
struct Matrix3
{
  float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

  void InitDiagonal(float s);
  // this := this × other.
  void Multiply(const Matrix3& other);
  static Matrix3 RotationX(float angle);
  static Matrix3 RotationY(float angle);
  static Matrix3 RotationZ(float angle);
};

// Four rows of four; identity when made.
struct Matrix4
{
  float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

  bool operator==(const Matrix4&) const = default;
  Matrix4 operator*(const Matrix4& other) const;

  static Matrix4 Identity() { return Matrix4(); }
  void SetIdentity() { *this = Matrix4(); }
  // s on the diagonal, 0 elsewhere.
  void InitDiagonal(float s);
  // The fourth row becomes (x, y, z, 1).
  void SetTranslation(const Vector3& v);
  // out := a × b; out may be a or b.
  static void Multiply(const Matrix4& a, const Matrix4& b, Matrix4& out);
  // this := this × other.
  void Multiply(const Matrix4& other);
  // Every element of m multiplied by s.
  static void Scale(const Matrix4& m, float s, Matrix4& out);
  static Matrix4 RotationX(float angle);
  static Matrix4 RotationY(float angle);
  static Matrix4 RotationZ(float angle);
  // The upper 3 × 3 block := that block × the rotation; the fourth row and column stay.
  void RotateBlockX(float angle);
  void RotateBlockY(float angle);
  void RotateBlockZ(float angle);
  // The inverse; false, and the matrix untouched, when there is none.
  bool Invert();
  static Matrix4 FromRows(const Vector4& r1, const Vector4& r2, const Vector4& r3, const Vector4& r4);
  // out(i) := row i dotted with v.
  Vector4 TransformColumn(const Vector4& v) const;
};

// The device's rectangle of drawing: pixels from the top left, depth range.
struct D3DVIEWPORT9
{
  unsigned int X = 0;
  unsigned int Y = 0;
  unsigned int Width = 0;
  unsigned int Height = 0;
  float MinZ = 0.0f;
  float MaxZ = 1.0f;
};

// The matrix library of the drawing code: each answers its output pointer (null where noted).
Matrix4* D3DXMatrixIdentity(Matrix4* out);
Matrix4* D3DXMatrixMultiply(Matrix4* out, const Matrix4* a, const Matrix4* b);
// Null, and out untouched, for a singular matrix; the determinant is written when asked for.
Matrix4* D3DXMatrixInverse(Matrix4* out, float* determinant, const Matrix4* m);
Matrix4* D3DXMatrixTranslation(Matrix4* out, float x, float y, float z);
Matrix4* D3DXMatrixScaling(Matrix4* out, float sx, float sy, float sz);
Matrix4* D3DXMatrixRotationX(Matrix4* out, float angle);
Matrix4* D3DXMatrixRotationY(Matrix4* out, float angle);
Matrix4* D3DXMatrixRotationZ(Matrix4* out, float angle);
// Roll about z first, then pitch about x, then yaw about y.
Matrix4* D3DXMatrixRotationYawPitchRoll(Matrix4* out, float yaw, float pitch, float roll);
Matrix4* D3DXMatrixPerspectiveFovLH(Matrix4* out, float fovY, float aspect, float zNear, float zFar);
Matrix4* D3DXMatrixOrthoLH(Matrix4* out, float width, float height, float zNear, float zFar);
Matrix4* D3DXMatrixOrthoRH(Matrix4* out, float width, float height, float zNear, float zFar);
Matrix4* D3DXMatrixOrthoOffCenterLH(Matrix4* out, float left, float right, float bottom, float top, float zNear,
                                    float zFar);
Matrix4* D3DXMatrixLookAtLH(Matrix4* out, const Vector3* eye, const Vector3* at, const Vector3* up);
// (v, 1) × M divided by its w (a w of 0 leaves the undivided point).
Vector3* D3DXVec3TransformCoord(Vector3* out, const Vector3* v, const Matrix4* m);
// A vector of length 0 gives (0, 0, 0).
Vector3* D3DXVec3Normalize(Vector3* out, const Vector3* v);
// Normal: the normalised cross product of (p2 − p1) and (p3 − p1); d puts p1 on the plane.
Plane* D3DXPlaneFromPoints(Plane* out, const Vector3* p1, const Vector3* p2, const Vector3* p3);
// The object-space point of a screen point (x, y in pixels from the viewport's top left, z its depth in
// the viewport's range) seen through world × view × projection. Null, and out untouched, when the product
// cannot be inverted or the viewport is empty.
Vector3* D3DXVec3Unproject(Vector3* out, const Vector3* v, const D3DVIEWPORT9* viewport, const Matrix4* projection,
                           const Matrix4* view, const Matrix4* world);
