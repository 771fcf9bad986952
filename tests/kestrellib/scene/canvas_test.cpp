/*
 * Follows one canvas through its life against a recording back end, reading the device calls it
 * makes as text. Points added to the canvas become line segments when it is rendered, and the
 * canvas is also listed with the graphics object so that it can follow a lost and reset device.
 * The fixture isolates the calls of a single Render, so two recordings can be compared directly.
 */
#include "scene/canvas.h"

#include "gfx/graphicssettings.h"
#include "scene/graphics.h"
#include "support/recordingbackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Height in the high 16 bits, width in the low ones.
constexpr uint32_t SCREEN = (768u << 16) | 1024u;

class CanvasTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Settings.SetFullScreen(false);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
  }
  // The calls of drawing the canvas once, inside a scene.
  std::vector<std::string> Drawn(CCanvas& canvas)
  {
    IDirect3DDevice9* device = m_Graphics->GetDevice();
    device->BeginScene();
    // Cleared after BeginScene and read before EndScene, so the scene's own calls do not count as
    // the canvas's.
    m_BackEnd.record->Clear();
    canvas.Render(m_Graphics.get(), device, nullptr, 0.0f, 0, 0);
    const std::vector<std::string> calls = m_BackEnd.record->GetLines();
    device->EndScene();
    return calls;
  }
  bool IsRegistered(const CCanvas& canvas) const
  {
    const std::vector<CLostDeviceInterface*>& holders = m_Graphics->GetLostDeviceInterfaces();
    // The list holds base class pointers; the comparison converts the canvas's address to that
    // base first.
    return std::find(holders.begin(), holders.end(), &canvas) != holders.end();
  }

  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  // Declared last and so destroyed first, while the settings it was given by pointer and the back
  // end still exist.
  std::unique_ptr<CGraphics> m_Graphics;
};
} // namespace

TEST_F(CanvasTest, APolylineOfUpTo500PointsDrawnAsOneQuadASegmentAndNeverPicked)
{
  auto canvas = std::make_unique<CCanvas>(m_Graphics.get(), SCREEN);
  EXPECT_TRUE(IsRegistered(*canvas));
  EXPECT_TRUE(canvas->GetLineColor().IsOpaqueWhite());
  EXPECT_FLOAT_EQ(canvas->GetLineWidth(), 3.0f);

  // Without a segment the line is not asked.
  EXPECT_TRUE(Drawn(*canvas).empty());
  canvas->AddPoint(10.0f, 10.0f);
  EXPECT_TRUE(Drawn(*canvas).empty());

  canvas->AddPoint(100.0f, 10.0f);
  // The repeated point makes a segment of length zero, which has no direction to widen. Four
  // points thus give three segments but two quads, or 4 triangles.
  canvas->AddPoint(100.0f, 10.0f);
  canvas->AddPoint(100.0f, 50.0f);
  const std::vector<std::string> calls = Drawn(*canvas);
  // Two segments of length: two quads; the one of no length is passed over.
  ASSERT_EQ(std::count(calls.begin(), calls.end(), "DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, 16)"), 1) << calls.size();
  // What Begin changed, End puts back: the last calls set the saved values again.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetFVF(0x42)"), 1);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetRenderState(D3DRS_ALPHABLENDENABLE, 1)"), calls.end());

  // Lost and reset, it draws the same.
  canvas->OnLostDevice();
  // Losing the device twice in a row must be harmless, and one reset must be enough to recover.
  canvas->OnLostDevice();
  canvas->OnResetDevice();
  EXPECT_EQ(Drawn(*canvas), calls);

  // Four points are already held, so these 600 run past the limit; the surplus is dropped without
  // an error.
  for (int i = 0; i < 600; ++i)
    canvas->AddPoint(static_cast<float>(i), 0.0f);
  EXPECT_EQ(canvas->GetPointCount(), CCanvas::MAX_POINTS);
  canvas->ClearPoints();
  EXPECT_EQ(canvas->GetPointCount(), 0);

  canvas->Show();
  canvas->SetFallbackSize(2000, 2000);
  // Shown and given a size that covers (10, 10), the canvas still answers 0, so neither being
  // hidden nor being too small explains the result.
  EXPECT_EQ(canvas->PickDistance(10.0f, 10.0f, nullptr, 0.0f, 0.0f, 0.0f, nullptr, false), 0.0f);
  EXPECT_FALSE(canvas->IsAlwaysPicked());

  // Converted to the base pointer while the canvas is alive. Afterwards it is only compared, never
  // followed, to show that destruction took the canvas off the list.
  const CLostDeviceInterface* held = canvas.get();
  canvas.reset();
  const std::vector<CLostDeviceInterface*>& holders = m_Graphics->GetLostDeviceInterfaces();
  EXPECT_EQ(std::find(holders.begin(), holders.end(), held), holders.end());
}
