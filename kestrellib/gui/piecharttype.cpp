/*
 * Draws a pie chart as fans of thick lines from the centre and registers the script type that
 * makes such controls. The type reads one side length, clamps it and gives each new control a
 * square of that side. At every Render the control recomputes the sweeps from its chart and sends
 * one canvas batch per slice.
 */
#include "gui/piecharttype.h"

#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Spokes close enough that a line two pixels wide fills the disc between them; a canvas takes 250.
constexpr float SPOKE_STEP = 1.5f * std::numbers::pi_v<float> / 180.0f;
constexpr float SPOKE_WIDTH = 2.0f;

// The graphics object's screen, packed as 2D objects take it.
uint32_t ScreenOf(const CGraphics* graphics)
{
  const C2dObject* root = graphics != nullptr ? graphics->GetRoot2d() : nullptr;
  return root != nullptr ? static_cast<uint32_t>(root->GetScreenHeight()) << 16 | root->GetScreenWidth() : 0u;
}
} // namespace

CPieChartControl::CPieChartControl(C2dObject* parent, CGraphics* owner, CPieChartType* type)
    : C2dObject(ScreenOf(owner)), m_Owner(owner), m_PieChartType(type)
{
  StoreType(type);
  if (parent != nullptr)
    AttachTo(parent);
  m_Canvas = std::make_unique<CCanvas>(owner, ScreenOf(owner));
  m_Canvas->SetLineWidth(SPOKE_WIDTH);
}

void CPieChartControl::GetSize(uint16_t& width, uint16_t& height) const
{
  width = static_cast<uint16_t>(m_Size & 0xFFFF);
  height = static_cast<uint16_t>(m_Size >> 16);
}

void CPieChartControl::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                              uint16_t frame, int32_t reserved)
{
  // Sweeps are taken against the sum of the positive values, so the chart need not be normalised:
  // 1 and 3 give a quarter and three quarters.
  float sum = 0.0f;
  for (const CPieChart::SSlice& slice : m_Chart.GetSlices())
    sum += std::max(slice.value, 0.0f);
  uint16_t width = 0, height = 0;
  GetSize(width, height);
  if (sum <= 0.0f || width == 0 || height == 0)
    return;
  float left = 0.0f, top = 0.0f;
  GetPosition(left, top);
  // Half a line's width is kept free at the rim: a control of 100 by 60 has a radius of 30 - 1 =
  // 29.
  const float radius = static_cast<float>(std::min(width, height)) / 2.0f - SPOKE_WIDTH / 2.0f;
  const float centreX = left + static_cast<float>(width) / 2.0f;
  const float centreY = top + static_cast<float>(height) / 2.0f;
  // Each slice a fan of spokes from the centre, from the top clockwise (y grows down the screen).
  float start = 0.0f;
  for (const CPieChart::SSlice& slice : m_Chart.GetSlices())
  {
    const float sweep = std::max(slice.value, 0.0f) / sum * 2.0f * std::numbers::pi_v<float>;
    if (sweep <= 0.0f)
      continue;
    // A quarter, 90 degrees at 1.5 a step, takes about 61 spokes and a full circle about 241,
    // within the canvas's 250. The minimum of 2 keeps the division by spokes - 1 below from being
    // one by zero.
    const int32_t spokes = std::max(2, static_cast<int32_t>(std::ceil(sweep / SPOKE_STEP)) + 1);
    // One canvas serves all slices, so each slice clears the points of the one before and is
    // rendered before the next.
    m_Canvas->ClearPoints();
    m_Canvas->SetColor(slice.colour);
    for (int32_t i = 0; i < spokes; ++i)
    {
      // The first spoke lies on start and the last on start + sweep, so neighbouring slices share
      // an edge and leave no gap.
      const float angle = start + sweep * static_cast<float>(i) / static_cast<float>(spokes - 1);
      m_Canvas->AddPoint(centreX, centreY);
      m_Canvas->AddPoint(centreX + radius * std::sin(angle), centreY - radius * std::cos(angle));
    }
    m_Canvas->Render(graphics, device, world, time, frame, reserved);
    start += sweep;
  }
}

void CPieChartType::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_SIZE)
  {
    CObjectType::ReadMember(reader, key);
    return;
  }
  int32_t size = 0;
  // An unreadable number leaves the earlier size in place.
  if (!reader.ReadInt(size))
    return;
  if (!reader.CheckRange(size, 0, MAX_SIZE))
    size = std::clamp(size, 0, MAX_SIZE);
  m_Size = size;
}

CPieChartControl* CPieChartType::CreateInstance(C2dObject* parent)
{
  auto* control = new CPieChartControl(parent, m_Owner, this);
  // The clamp in ReadMember keeps the side within 16 bits, so the same number fits both halves.
  const auto side = static_cast<uint32_t>(static_cast<uint16_t>(m_Size));
  control->SetSize(side << 16 | side);
  return control;
}

void RegisterPieChartType(CGraphics& graphics)
{
  graphics.RegisterElement(KEYWORD_PIECHARTTYPE, [&graphics] { return new CPieChartType(&graphics); });
}
