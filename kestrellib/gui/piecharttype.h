// CPieChartType: the graphics object type of a "PieChartType" block, which makes pie chart controls of its
// size. CPieChartControl: a circle of the pixels of its size cut into the coloured slices of its chart, drawn
// as a filled disc through a canvas, the first slice from the top going clockwise.
#pragma once

#include "gui/piechart.h"
#include "scene/2dobject.h"
#include "scene/canvas.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <memory>

class CGraphics;
class CPieChartType;

class CPieChartControl : public C2dObject
{
public:
  // Attached to the parent when there is one; the owner and the type are not owned.
  CPieChartControl(C2dObject* parent, CGraphics* owner, CPieChartType* type);

  void SetChart(const CPieChart& chart) { m_Chart = chart; }
  const CPieChart& GetChart() const { return m_Chart; }
  CPieChartType* GetPieChartType() const { return m_PieChartType; }
  CGraphics* GetOwner2d() const { return m_Owner; }

  // Width in the low, height in the high 16 bits.
  void SetSize(uint32_t packedSize) override { m_Size = packedSize; }
  void GetSize(uint16_t& width, uint16_t& height) const override;
  uint32_t GetPackedSize() const { return m_Size; }

  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;

private:
  CGraphics* m_Owner;
  CPieChartType* m_PieChartType;
  uint32_t m_Size = 0;
  CPieChart m_Chart;
  std::unique_ptr<CCanvas> m_Canvas;
};

class CPieChartType : public CObjectType
{
public:
  static constexpr int32_t MAX_SIZE = 32767;

  explicit CPieChartType(CGraphics* owner) : m_Owner(owner) {}

  // "size" as "%i"; a size outside 0 to 32,767 is reported with its file and line and clamped, so that a
  // negative one cannot become a very large control.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Load(CGraphics*) override {}
  void Unload(CGraphics*) override {}
  // A control of size × size; the caller owns it.
  CPieChartControl* CreateInstance(C2dObject* parent);

  int32_t GetSize() const { return m_Size; }
  CGraphics* GetOwner() const { return m_Owner; }

private:
  CGraphics* m_Owner;
  int32_t m_Size = 0;
};

// The graphics object makes a CPieChartType for each "PieChartType" block from then on.
void RegisterPieChartType(CGraphics& graphics);
