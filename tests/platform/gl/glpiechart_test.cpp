// A pie chart control drawn on the OpenGL back end through its canvas: a 64-pixel disc of three slices.
#include "gl/gldevice.h"

#include "gfx/color.h"
#include "gfx/graphicssettings.h"
#include "gui/piecharttype.h"
#include "scene/graphics.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>

TEST_F(GLGraphicsTest, ThreeSlicesOfAPieChartFillA64PixelDisc)
{
  RegisterPieChartType(*m_Graphics);
  auto reader = MakeReader("objectTypes = { PieChartType = { name = \"pie\" size = 64 } }", false, "interface/pie.gfx");
  m_Graphics->ReadFile(*reader);
  auto* type = dynamic_cast<CPieChartType*>(m_Graphics->FindObjectType("pie"));
  ASSERT_NE(type, nullptr);

  // The control is owned here and not by the fixture, so it is destroyed at the end of the test
  // body, before the fixture is torn down.
  std::unique_ptr<CPieChartControl> control(type->CreateInstance(m_Graphics->GetRoot2d()));
  CPieChart chart;
  // The shares add up to 100, so the slices take half, 30 % and 20 % of the disc and close the
  // circle.
  chart.SetSlices({{50.0f, CColor(0.9f, 0.2f, 0.2f, 1.0f)},
                   {30.0f, CColor(0.2f, 0.8f, 0.3f, 1.0f)},
                   {20.0f, CColor(0.9f, 0.8f, 0.2f, 1.0f)}},
                  false);
  control->SetChart(chart);
  control->SetPosition(8, 8);
  control->Show();

  // The 64-pixel square starts at (8, 8) and ends at 71, so an 80 by 80 picture keeps a margin of
  // 8 pixels on every side.
  const SImage image = Draw2dLayerCorner(*m_Graphics, 80, 80);
  EXPECT_EQ(image.At(79, 79) & 0xFFFFFF, 0x203040u) << "the background past the disc";
  // The disc's centre is at (40, 40) and its radius is 32. This corner lies about 45 pixels from
  // the centre, so the background must show through.
  EXPECT_EQ(image.At(8, 8) & 0xFFFFFF, 0x203040u) << "the corner of the square outside the disc";
  ExpectGoldenImage("gui/piechart/slices.png", image);
}
