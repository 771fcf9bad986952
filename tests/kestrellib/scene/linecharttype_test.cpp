/*
 * Checks line chart sprites from their description text to the draw call, reading the calls back
 * from the graphics back end's record. The first test looks at the vertex buffer that the chart
 * types share: it holds no chart's data, only point indices and signs, so one buffer serves charts
 * of differing sizes and values. The other two give a chart its values and count the draws that
 * follow. Because the buffer is static to the type, unloading one type takes it from the others
 * until some type is loaded again.
 */
#include "scene/linecharttype.h"

#include "kestrellib/scene/spritefixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class LineChartTypeTest : public SpriteFixture
{
protected:
  CLineChartType* Chart(const char* name) const
  {
    // The cast gives null when the name belongs to another class of sprite type, and the tests use
    // the result unchecked.
    return dynamic_cast<CLineChartType*>(m_Graphics->FindSpriteType(name));
  }
  CLineChart* MakeChart(CLineChartType* type)
  {
    auto* chart = static_cast<CLineChart*>(type->CreateSprite(nullptr));
    m_Owned.push_back(chart);
    return chart;
  }
};

constexpr const char* CHARTS = "spriteTypes = {\n"
                               "LineChartType = { name = \"GFX_chart\" size = { x = 300 y = 120 } linewidth = 2.000 }\n"
                               "LineChartType = { name = \"GFX_thin\" }\n"
                               "}\n";
} // namespace

TEST_F(LineChartTypeTest, TheSharedBufferHoldsFortySegmentsOfIndicesAndSigns)
{
  ReadGfx(CHARTS);
  // Half of the 2.000 in the text; GFX_thin names no width and its 0.5 shows a default width of 1.
  EXPECT_FLOAT_EQ(Chart("GFX_chart")->GetHalfLineWidth(), 1.0f);
  EXPECT_FLOAT_EQ(Chart("GFX_thin")->GetHalfLineWidth(), 0.5f);
  CPrimitivesContainer* buffer = CLineChartType::GetSharedBuffer();
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->GetVertexCount(), 240);
  // Four 16-bit words a vertex, and 40 segments of six vertices make the 240.
  std::vector<int16_t> words(240 * 4);
  void* data = nullptr;
  ASSERT_TRUE(SUCCEEDED(buffer->GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY)));
  std::memcpy(words.data(), data, words.size() * sizeof(int16_t));
  buffer->GetVertexBuffer()->Unlock();
  // Segment 39's six vertices.
  const int16_t last[24] = {39, 1, 1, 0, 40, -1, 1, 0, 39, 1, -1, 0, 40, -1, 1, 0, 40, -1, -1, 0, 39, 1, 1, 0};
  EXPECT_EQ(std::vector<int16_t>(words.end() - 24, words.end()), std::vector<int16_t>(last, last + 24));
  // Word 4 opens the second vertex, which belongs to the far end of segment 0, point 1.
  EXPECT_EQ(words[4], 1);

  // The first Unload of any chart type releases it; the next Load makes it again.
  Chart("GFX_thin")->Unload(m_Graphics.get());
  EXPECT_EQ(CLineChartType::GetSharedBuffer(), nullptr);
  Chart("GFX_chart")->Load(m_Graphics.get());
  EXPECT_NE(CLineChartType::GetSharedBuffer(), nullptr);
}

TEST_F(LineChartTypeTest, AChartDrawsTwoTrianglesASegmentAndAtMostFortySegments)
{
  ReadGfx(CHARTS);
  CLineChart* chart = MakeChart(Chart("GFX_chart"));
  uint16_t width = 0;
  uint16_t height = 0;
  chart->GetSize(width, height);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 120);
  EXPECT_EQ(chart->PickDistance(10.0f, 10.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);
  struct SCase
  {
    size_t points;
    uint32_t triangles;
  };
  // n points make n - 1 segments of two triangles: 41 points give 40 segments and 80 triangles,
  // and 60 points stop at the same 80.
  const SCase cases[] = {{0, 0}, {1, 0}, {2, 2}, {41, 80}, {60, 80}};
  for (const SCase& c : cases)
  {
    chart->SetValues(std::vector<float>(c.points, 50.0f), std::vector<uint32_t>(c.points, 0xFF00FF00u));
    EXPECT_EQ(chart->GetTriangleCount(), c.triangles) << c.points;
    const std::string draw = "DrawPrimitive(D3DPT_TRIANGLELIST, 0, " + std::to_string(c.triangles) + ")";
    // The record keeps growing over the cases, and 41 and 60 points draw with the same text, so
    // only the difference counts.
    const size_t before = Calls(draw);
    chart->Draw(m_Graphics.get());
    EXPECT_EQ(Calls(draw), before + (c.triangles > 0 ? 1 : 0)) << c.points;
  }
  // Heights are the values over the maximum; colours by channel.
  chart->SetMaximum(200.0f);
  // 50 / 200 is 0.25. The green byte 0x80 is 128 / 255, about 0.502, hence the tolerance.
  chart->SetValues({50.0f, 200.0f}, {0xFFFF8000u, 0xFF0000FFu});
  ASSERT_EQ(chart->GetValues().size(), 2u);
  EXPECT_FLOAT_EQ(chart->GetValues()[0].height, 0.25f);
  EXPECT_FLOAT_EQ(chart->GetValues()[0].red, 1.0f);
  EXPECT_NEAR(chart->GetValues()[0].green, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(chart->GetValues()[1].height, 1.0f);
  EXPECT_FLOAT_EQ(chart->GetValues()[1].blue, 1.0f);
}

TEST_F(LineChartTypeTest, WithoutTheEffectNothingIsDrawn)
{
  ReadGfx("spriteTypes = { LineChartType = { name = \"GFX_no_effect\" effectFile = \"gfx/FX/missing.fx\" } }");
  CLineChart* chart = MakeChart(Chart("GFX_no_effect"));
  // Three points are enough for two segments, so it is not a lack of segments that keeps the draw
  // away.
  chart->SetValues({10.0f, 20.0f, 30.0f}, {});
  const size_t before = Calls("DrawPrimitive(");
  chart->Draw(m_Graphics.get());
  EXPECT_EQ(Calls("DrawPrimitive("), before);
}
