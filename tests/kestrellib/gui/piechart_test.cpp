// A pie chart's slices: kept as given, or made shares of 100 that add up exactly.
#include "gui/piechart.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PieChartTest, SlicesAreKeptAsGivenOrMadeSharesOfAHundred)
{
  const struct
  {
    std::vector<float> values;
    bool normalise;
    std::vector<float> expected;
  } cases[] = {
      {{1.0f, 1.0f, 2.0f}, true, {25.0f, 25.0f, 50.0f}},
      {{0.3f, 5.0f, 5.0f}, true, {0.0f, 50.0f, 50.0f}},
      {{1.0f, 1.0f, 1.0f}, true, {100.0f / 3, 100.0f / 3, 100.0f - 2 * (100.0f / 3)}},
      {{0.2f, 0.3f}, true, {0.0f, 0.0f}},
      {{}, true, {}},
      {{0.3f, 1234.5f, 7.0f}, false, {0.3f, 1234.5f, 7.0f}},
  };
  for (const auto& c : cases)
  {
    std::vector<SChartSlice> entries;
    for (float value : c.values)
      entries.push_back({value, CColor(0.25f * static_cast<float>(entries.size()), 0.0f, 0.0f, 1.0f)});
    CPieChart chart;
    chart.SetSlices({{9.0f, CColor()}}, false);
    chart.SetSlices(entries, c.normalise);
    ASSERT_EQ(chart.GetSlices().size(), c.expected.size());
    float sum = 0.0f;
    for (size_t i = 0; i < c.expected.size(); ++i)
    {
      const CPieChart::SSlice& slice = chart.GetSlices()[i];
      EXPECT_FLOAT_EQ(slice.value, c.expected[i]) << i;
      EXPECT_EQ(slice.index, static_cast<int32_t>(i));
      EXPECT_EQ(slice.colour.GetPacked(), entries[i].colour.GetPacked());
      sum += slice.value;
    }
    if (c.normalise && sum != 0.0f)
    {
      EXPECT_EQ(sum, 100.0f) << "the last slice takes the rest exactly";
    }
  }
}

// The slice under a point: the angle from the right, counter-clockwise, against the running shares; a slice of no
// share is passed over, and a point in the circle where the shares have ended hits nothing.
TEST(PieChartTest, APointHitsTheSliceWhoseRunningShareFirstPassesItsAngle)
{
  CPieChart chart;
  // 0 to 20, nothing, 20 to 50, 50 to 90; 90 to 100 is empty.
  chart.SetSlices({{20.0f, CColor()}, {0.0f, CColor()}, {30.0f, CColor()}, {40.0f, CColor()}}, false);
  const struct
  {
    const char* where;
    float dx;
    float dy;
    int32_t index;
  } cases[] = {
      {"on the x axis, right: angle 0", 10.0f, 0.0f, 0},
      {"straight up: a quarter, past 20", 0.0f, 10.0f, 2},
      {"left: a half, the end of the third slice's 50 passed", -10.0f, 0.0f, 3},
      {"down: three quarters", 0.0f, -10.0f, 3},
      {"just below the right: 99 %, where no slice is", 10.0f, -0.5f, -1},
      {"outside the radius", 30.0f, 0.0f, -1},
      {"on the radius itself", 25.0f, 0.0f, -1},
  };
  for (const auto& c : cases)
  {
    int32_t index = -1;
    float value = -1.0f;
    const bool hit = chart.HitTest(c.dx, c.dy, 25.0f, index, value);
    EXPECT_EQ(hit, c.index >= 0) << c.where;
    if (c.index >= 0)
    {
      EXPECT_EQ(index, c.index) << c.where;
      EXPECT_EQ(value, chart.GetSlices()[static_cast<size_t>(c.index)].value) << c.where;
    }
  }
  int32_t index = 0;
  float value = 0.0f;
  EXPECT_FALSE(CPieChart().HitTest(1.0f, 1.0f, 25.0f, index, value)) << "no slices, no hit";
}
