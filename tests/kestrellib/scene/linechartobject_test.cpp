/*
 * Checks how a line chart turns samples into points and what it answers as a screen object.
 * Samples() builds lists of int, fixed-point or float values, SetPoints divides each value by the
 * chart's scale to get a height, and the three coordinates are carried over unchanged. The last
 * test covers the stored ambient value, picking, size and visibility.
 */
#include "scene/linechartobject.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Two 16-bit sizes in one value: 768 in the upper half and 1024 in the lower.
constexpr uint32_t SCREEN = 768u << 16 | 1024u;

// The coordinates follow the sample's position: c0 counts up from 0, c1 stays 7 and c2 is the
// negative of c0, so swapped or reordered fields are noticed.
template <typename TValue> std::vector<TLineChartSample<TValue>> Samples(std::initializer_list<TValue> values)
{
  std::vector<TLineChartSample<TValue>> samples;
  float x = 0.0f;
  for (const TValue value : values)
  {
    TLineChartSample<TValue> sample;
    sample.value = value;
    sample.c0 = x;
    sample.c1 = 7.0f;
    sample.c2 = -x;
    x += 1.0f;
    samples.push_back(sample);
  }
  return samples;
}
} // namespace

TEST(LineChartObjectTest, SamplesBecomePointsAtTheirValueOverTheScale)
{
  struct SCase
  {
    const char* what;
    float scale;
    float height;
    void (*set)(CLineChartObject&);
  };
  // Heights are value / scale, so 50 / 100 = 0.5. Fixed-point counts thousandths: scale 0.0004 is
  // 0.4 of one and rounds to 0, and dividing by that must give -0.001 instead of failing. The last
  // row, 3 / 0.5 = 6, shows that an int value does not cut the scale down to an int.
  const SCase cases[] = {
      {"an int of 50", 100.0f, 0.5f, [](CLineChartObject& c) { c.SetPoints(Samples<int32_t>({50})); }},
      {"a fixed-point 50.000", 100.0f, 0.5f,
       [](CLineChartObject& c) { c.SetPoints(Samples<CFixedPoint>({CFixedPoint::FromRaw(50000)})); }},
      {"a float of 50", 100.0f, 0.5f, [](CLineChartObject& c) { c.SetPoints(Samples<float>({50.0f})); }},
      {"a fixed-point over a scale that rounds to 0", 0.0004f, -0.001f,
       [](CLineChartObject& c) { c.SetPoints(Samples<CFixedPoint>({CFixedPoint::FromRaw(50000)})); }},
      {"an int over scale 0.5", 0.5f, 6.0f, [](CLineChartObject& c) { c.SetPoints(Samples<int32_t>({3})); }},
  };
  for (const SCase& c : cases)
  {
    CLineChartObject chart(SCREEN, 200, 100);
    EXPECT_EQ(chart.GetScale(), 100.0f);
    chart.SetScale(c.scale);
    c.set(chart);
    ASSERT_EQ(chart.GetPoints().size(), 1u) << c.what;
    EXPECT_FLOAT_EQ(chart.GetPoints()[0].height, c.height) << c.what;
    EXPECT_EQ(chart.GetPoints()[0].c1, 7.0f) << c.what;
  }
}

TEST(LineChartObjectTest, ANewListReplacesThePointsWhole)
{
  CLineChartObject chart(SCREEN, 200, 100);
  chart.SetPoints(Samples<int32_t>({}));
  EXPECT_TRUE(chart.GetPoints().empty());
  chart.SetPoints(Samples<int32_t>({10, 20, 30, 40, 50}));
  ASSERT_EQ(chart.GetPoints().size(), 5u);
  // Three samples after five must leave exactly three points, even though the value type changes
  // from int to float.
  chart.SetPoints(Samples<float>({90.0f, 80.0f, 70.0f}));
  ASSERT_EQ(chart.GetPoints().size(), 3u);
  for (size_t i = 0; i < 3; ++i)
  {
    EXPECT_FLOAT_EQ(chart.GetPoints()[i].height, 0.9f - 0.1f * static_cast<float>(i));
    EXPECT_EQ(chart.GetPoints()[i].c0, static_cast<float>(i));
    EXPECT_EQ(chart.GetPoints()[i].c2, -static_cast<float>(i));
  }
}

TEST(LineChartObjectTest, TheChartKeepsItsValueAndIsPickedAtDistanceZero)
{
  CLineChartObject chart(SCREEN, 200, 100);
  EXPECT_EQ(chart.GetHighAmbient(), 0u);
  chart.SetHighAmbient(0xDEADBEEF);
  EXPECT_EQ(chart.GetHighAmbient(), 0xDEADBEEFu);
  // The position lies far outside the 200 by 100 chart and even the screen, and the distance is
  // still 0.
  EXPECT_EQ(chart.PickDistance(5000.0f, 5000.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);
  uint16_t width = 0, height = 0;
  chart.GetSize(width, height);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 100);
  chart.Show();
  EXPECT_TRUE(chart.IsVisible());
  chart.Hide();
}
