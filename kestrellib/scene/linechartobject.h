// CLineChartObject: a 2D screen object that draws a polyline through its points with the effect
// "gfx/FX/linechart.fx". A screen hands it sample records; each becomes one point whose three components are
// taken over and whose height is the sample's value over the chart's scale. A point is drawn at
// (c0 × width, height × height of the chart, c2) from the chart's lower-left corner, in the colour whose
// bits c1 holds.
#pragma once

#include "core/fixedpoint.h"
#include "gfx/effect.h"
#include "scene/sprite.h"

#include <cstdint>
#include <span>
#include <vector>

// The record a screen hands over: the value in its first word, the three components at bytes 12, 16 and 20.
template <typename TValue> struct TLineChartSample
{
  TValue value{};
  uint32_t reserved[2] = {};
  float c0 = 0.0f;
  float c1 = 0.0f;
  float c2 = 0.0f;
  uint32_t reserved2[2] = {};
};
static_assert(sizeof(TLineChartSample<int32_t>) == 32 && sizeof(TLineChartSample<CFixedPoint>) == 32 &&
              sizeof(TLineChartSample<float>) == 32);

// The colour of a point, as the bits of its c1.
float LineChartColour(D3DCOLOR colour);

struct SLineChartPoint
{
  float c0 = 0.0f;
  float c1 = 0.0f;
  float c2 = 0.0f;
  float height = 0.0f;
};

class CLineChartObject : public CSprite
{
public:
  // The chart has no sprite type: its width and height in pixels are the two integers.
  CLineChartObject(uint32_t packedScreenSize, int32_t width, int32_t height);

  // Finds "gfx/FX/linechart.fx" in the graphics object's effects; without it the chart draws nothing.
  bool LoadEffect(CGraphics* graphics);

  // As many points as samples, each the sample's components and its value over the scale.
  void SetPoints(std::span<const TLineChartSample<int32_t>> samples);
  void SetPoints(std::span<const TLineChartSample<CFixedPoint>> samples);
  void SetPoints(std::span<const TLineChartSample<float>> samples);
  // The value that maps to height 1.0.
  void SetScale(float scale) override { m_Scale = scale; }
  float GetScale() const override { return m_Scale; }
  const std::vector<SLineChartPoint>& GetPoints() const { return m_Points; }

  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // A chart is found by its place alone, at distance 0.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  uint32_t GetHighAmbient() const override { return m_Stored; }
  void SetHighAmbient(uint32_t value) override { m_Stored = value; }

  // Without a sprite type these keep to the 2D object.
  const CString& GetClickSound() const override;
  void SetTransparencyCheck(bool check) override {}
  void Show() override { C2dVisibleObject::Show(); }
  void Hide() override { C2dVisibleObject::Hide(); }
  void GetSize(uint16_t& width, uint16_t& height) const override;
  void SetCropStart(uint16_t x, uint16_t y) override {}
  void SetCropEnd(uint16_t x, uint16_t y) override {}
  void Update() override {}
  void RefreshType() override {}
  void UpdateTechnique() override {}

private:
  void Resize(size_t count);

  uint32_t m_Stored = 0;
  std::vector<SLineChartPoint> m_Points;
  int32_t m_Width;
  int32_t m_Height;
  float m_Scale = 100.0f;
  D3DXHANDLE m_MatrixParameter = nullptr;
  D3DXHANDLE m_SizeParameter = nullptr;
};
