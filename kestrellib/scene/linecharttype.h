// CLineChartType: the 2D type of "LineChartType" blocks, a polyline chart drawn wholly by its effect. One
// buffer, shared by every line chart type, holds only the point indices and corner signs of 40 segments; the
// effect places each vertex from the chart's colours and heights. CLineChart is one chart on screen with its
// points (colour and height as a share of the chart's height) and its rectangle.
#pragma once

#include "core/string.h"
#include "gfx/effect.h"
#include "gfx/primitivescontainer.h"
#include "scene/2dobject.h"
#include "scene/2dobjecttype.h"

#include <cstdint>
#include <vector>

class CGraphics;

class CLineChartType : public C2dObjectType
{
public:
  // Points one chart can draw: the shared buffer holds 40 segments.
  static constexpr uint32_t MAX_POINTS = 41;

  explicit CLineChartType(CGraphics* graphics);
  // The last line chart type gone takes the shared buffer with it.
  ~CLineChartType() override;

  // "size", "effectFile", "linewidth" (its half is kept); the rest go to the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The effect "linechart", and the shared buffer when there is none.
  void Load(CGraphics* graphics) override;
  // Releases the shared buffer.
  void Unload(CGraphics* graphics) override;

  bool IsInside(uint16_t, uint16_t, int16_t, int16_t, float) const override { return false; }
  void GetSize(uint32_t& width, uint32_t& height) const override;
  bool IsTransparent(int16_t, int16_t, int32_t) const override { return true; }
  bool IsTransparent(int16_t, int16_t, int32_t, float) const override { return true; }
  bool GetTransparencyCheck() const override { return false; }
  // A new CLineChart of the type's size, maximum 100.
  C2dObject* CreateSprite(C2dObject* parent) override;

  CGraphics* GetGraphics() const { return m_Graphics; }
  float GetHalfLineWidth() const { return m_HalfLineWidth; }
  const CString& GetEffectFile() const { return m_EffectFile; }
  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }

  // The buffer every line chart type draws from; null between the first Unload and the next Load.
  static CPrimitivesContainer* GetSharedBuffer();
  static IDirect3DVertexDeclaration9* GetDeclaration();

private:
  CGraphics* m_Graphics;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  CString m_EffectFile{"gfx/FX/linechart.fx"};
  float m_HalfLineWidth = 0.5f;
};

// A chart point: red, green, blue and the height as a share of the chart's.
struct SLineChartValue
{
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  float height = 0.0f;
};

class CLineChart : public C2dVisibleObject
{
public:
  CLineChart(uint32_t packedScreenSize, CLineChartType* type);

  // The points from values, each height value / maximum, in the value's colour (A8R8G8B8). Only the first 41
  // are kept.
  void SetValues(const std::vector<float>& values, const std::vector<uint32_t>& colours);
  const std::vector<SLineChartValue>& GetValues() const { return m_Values; }
  void SetMaximum(float maximum) { m_Maximum = maximum; }
  float GetMaximum() const { return m_Maximum; }

  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // The polyline: 2 × points − 2 triangles; nothing below two points or without the effect.
  void Draw(CGraphics* graphics);
  // Triangles the points make: none below two.
  uint32_t GetTriangleCount() const;
  // A chart is never hit.
  float PickDistance(float, float, const Matrix4*, float, float, float, SPickRecord*, bool) override { return 0.0f; }
  void GetSize(uint16_t& width, uint16_t& height) const override;
  // Width in the low 16 bits, height in the high ones.
  void SetSize(uint32_t packedSize) override;
  C2dObjectType* GetSpriteType() const override { return nullptr; }

private:
  std::vector<SLineChartValue> m_Values;
  int16_t m_Width = 0;
  int16_t m_Height = 0;
  CLineChartType* m_Type;
  float m_Maximum = 100.0f;
};
