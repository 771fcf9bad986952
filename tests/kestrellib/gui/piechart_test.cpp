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
