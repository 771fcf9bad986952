// A line chart drawn on the OpenGL back end through the 2D pass and its effect: fifty points of a wave whose
// colour turns from red to yellow along the chart.
#include "gl/gldevice.h"

#include "gfx/graphicssettings.h"
#include "scene/graphics.h"
#include "scene/linechartobject.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr uint32_t WIDTH = 256;
constexpr uint32_t HEIGHT = 128;
} // namespace

TEST_F(GLGraphicsTest, FiftyPointsOfALineChartDrawOneLineThroughTheChart)
{
  std::vector<TLineChartSample<int32_t>> samples(50);
  for (size_t i = 0; i < samples.size(); ++i)
  {
    const float along = static_cast<float>(i) / 49.0f;
    samples[i].value = static_cast<int32_t>(50.0f + 40.0f * std::sin(along * 12.0f));
    samples[i].c0 = along;
    samples[i].c1 = LineChartColour(0xFF000000u | 0xFF0000u | static_cast<uint32_t>(along * 255.0f) << 8);
  }
  auto chart = std::make_unique<CLineChartObject>(768u << 16 | 1024u, 232, 104);
  ASSERT_TRUE(chart->LoadEffect(m_Graphics.get()));
  chart->SetPoints(samples);
  chart->AttachTo(m_Graphics->GetRoot2d());
  chart->SetPosition(12, 12);
  chart->Show();

  const SImage image = Draw2dLayerCorner(*m_Graphics, WIDTH, HEIGHT);
  EXPECT_EQ(image.At(WIDTH - 1, HEIGHT - 1) & 0xFFFFFF, 0x203040u) << "the background past the chart";
  ExpectGoldenImage("gfx/linechart/wave.png", image);
}
