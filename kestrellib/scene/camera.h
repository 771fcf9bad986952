// CCamera: the view and projection matrices and the viewport that picking on the map needs, with the
// vector and matrix types they are made of. Matrices follow the row-vector convention (a point is
// transformed as p × M), depth runs from 0 to 1 and screen y grows downwards. So far only what turning a
// screen position into a world position asks.
#pragma once

#include <cstdint>

struct CVector3
{
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct CMatrix
{
  // Row by row; the translation is in the last row.
  float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

  static CMatrix Identity() { return CMatrix(); }
  CMatrix operator*(const CMatrix& other) const;
  // False, and the result untouched, when the matrix has no inverse.
  bool Invert(CMatrix& result) const;
  // (p, 1) × M divided by its w; a w of 0 gives the undivided point.
  CVector3 TransformCoord(const CVector3& point) const;
};

struct SViewport
{
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

class CCamera
{
public:
  const CMatrix& GetViewMatrix() const { return m_View; }
  const CMatrix& GetProjectionMatrix() const { return m_Projection; }
  const SViewport& GetViewport() const { return m_Viewport; }
  void SetViewMatrix(const CMatrix& view) { m_View = view; }
  void SetProjectionMatrix(const CMatrix& projection) { m_Projection = projection; }
  void SetViewport(const SViewport& viewport) { m_Viewport = viewport; }

private:
  CMatrix m_View;
  CMatrix m_Projection;
  SViewport m_Viewport;
};

// The world position of a screen position (x, y in pixels, z the depth from 0 to 1) seen through the
// viewport and the world × view × projection matrices. False when they cannot be inverted or the viewport
// is empty.
bool UnprojectScreenPoint(const CVector3& screen, const SViewport& viewport, const CMatrix& projection,
                          const CMatrix& view, const CMatrix& world, CVector3& out);
