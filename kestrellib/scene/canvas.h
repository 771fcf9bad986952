// CCanvas: a 2D object that draws a polyline of screen points (the line charts). It takes no part in picking,
// and it stays registered for device loss while it lives.
#pragma once

#include "gfx/color.h"
#include "gfx/vectormath.h"
#include "scene/2dobject.h"
#include "scene/lostdevice.h"

#include <cstdint>

class CGraphics;
class ID3DXLine;

class CCanvas : public C2dObject, public CLostDeviceInterface
{
public:
  static constexpr int32_t MAX_POINTS = 500;

  // The screen's size packed as 2D objects take it. Registers with the graphics object and makes the line on
  // its device (none without one).
  CCanvas(CGraphics* graphics, uint32_t packedScreenSize);
  CCanvas(const CCanvas&) = delete;
  CCanvas& operator=(const CCanvas&) = delete;
  ~CCanvas() override;

  // A point in screen pixels; beyond the 500th none is taken.
  void AddPoint(float x, float y);
  void ClearPoints() { m_PointCount = 0; }
  int32_t GetPointCount() const { return m_PointCount; }
  using C2dObject::SetColor;
  void SetColor(const CColor& colour) { m_LineColour = colour; }
  const CColor& GetLineColor() const { return m_LineColour; }
  void SetLineWidth(float width);
  float GetLineWidth() const { return m_LineWidth; }

  // The polyline, when there are points.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // Never hit.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override
  {
    return 0.0f;
  }

  void OnLostDevice() override;
  void OnResetDevice() override;

private:
  ID3DXLine* m_Line = nullptr;
  CGraphics* m_Graphics;
  Vector2 m_Points[MAX_POINTS];
  int32_t m_PointCount = 0;
  CColor m_LineColour;
  float m_LineWidth = 3.0f;
};
