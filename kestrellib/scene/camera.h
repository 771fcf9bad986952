// CCamera: the view and projection matrices and the viewport that picking on the map needs. Matrices follow
// the row-vector convention (a point is transformed as p × M), depth runs from 0 to 1 and screen y grows
// downwards. So far only what turning a screen position into a world position asks.
#pragma once

#include "gfx/vectormath.h"

class CCamera
{
public:
  const Matrix4& GetViewMatrix() const { return m_View; }
  const Matrix4& GetProjectionMatrix() const { return m_Projection; }
  const D3DVIEWPORT9& GetViewport() const { return m_Viewport; }
  void SetViewMatrix(const Matrix4& view) { m_View = view; }
  void SetProjectionMatrix(const Matrix4& projection) { m_Projection = projection; }
  void SetViewport(const D3DVIEWPORT9& viewport) { m_Viewport = viewport; }

private:
  Matrix4 m_View;
  Matrix4 m_Projection;
  D3DVIEWPORT9 m_Viewport;
};
