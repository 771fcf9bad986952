// CAreaCircleObject: a flat disc on the map (the ranges of radar stations, units and nuclear weapons): a square of
// twice the radius in the map plane, covered by a quarter-disc picture ("map/Sector.dds") mirrored into its four
// quadrants and drawn by the "circle" technique of "FX/circle.fx" with the red of the object's colour as strength.
#pragma once

#include "gfx/color.h"
#include "scene/3dobject.h"

#include <array>
#include <cstdint>

class CGraphics;

class CAreaCircleObject : public C3dVisibleObject
{
public:
  struct SVertex
  {
    float x, y, z;
    float u, v;
  };
  static constexpr std::array<uint16_t, 24> INDICES = {3, 2, 1, 3, 1, 0, 0, 1, 8, 0, 8, 7,
                                                       4, 3, 0, 4, 0, 5, 5, 0, 7, 5, 7, 6};

  // The picture and the effect from the graphics object (none without one); radius 0.
  CAreaCircleObject(CGraphics* graphics, C3dObjectType* type);

  // The radius: the vertices follow when it changes.
  void SetScale(float radius) override;
  float GetScale() const override { return m_Radius; }
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // Drawn even while its province's object is hidden, when always visible.
  bool IsVisible() const override;
  bool IsDrawable() const override { return IsVisible(); }
  void SetAlwaysVisible(bool always) { m_AlwaysVisible = always; }
  // The circle's own colour (the placement's tint of province objects leaves it alone): red is the strength.
  void SetCircleColor(const CColor& colour) { m_Colour = colour; }
  const CColor& GetCircleColor() const { return m_Colour; }
  bool IsAlwaysVisible() const { return m_AlwaysVisible; }

  const std::array<SVertex, 9>& GetVertices() const { return m_Vertices; }
  // How often the vertices were made, for the check that an unchanged radius makes none.
  int32_t GetBuildCount() const { return m_BuildCount; }

private:
  void BuildVertices();

  float m_Radius = -1.0f;
  CGraphics* m_Graphics;
  int32_t m_SectorTexture = -1;
  int32_t m_Effect = 0;
  CColor m_Colour;
  std::array<SVertex, 9> m_Vertices{};
  int32_t m_BuildCount = 0;
  bool m_AlwaysVisible = false;
};
