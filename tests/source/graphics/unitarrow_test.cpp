// The unit arrow's ribbon: the path's filtering, the strip's samples, edges, fade and lift, without a device.
#include "graphics/unitarrow.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
std::vector<Vector3> Straight(int32_t count, float spacing = 10.0f)
{
  std::vector<Vector3> points;
  for (int32_t i = 0; i < count; ++i)
    points.push_back({static_cast<float>(i) * spacing, 0.0f, 0.0f});
  return points;
}

// The centre line of sample k: the middle of its two edge vertices.
Vector3 Centre(const CUnitArrow& arrow, size_t sample)
{
  const auto& v = arrow.GetVertices();
  const auto& first = v[arrow.GetIndices()[2 * sample]];
  const auto& second = v[arrow.GetIndices()[2 * sample + 1]];
  return {(first.x + second.x) * 0.5f, 0.0f, (first.z + second.z) * 0.5f};
}
} // namespace

TEST(UnitArrowTest, AFourPointPathMakesOneSegmentOfTwentySamplesFromTheSecondPointAndShorterPathsNothing)
{
  const CUnitArrow arrow(nullptr, nullptr, nullptr, nullptr, Straight(4), false);
  ASSERT_EQ(arrow.GetIndices().size(), 40u);
  EXPECT_LE(arrow.GetVertices().size(), 40u);
  // From the second point to the sample at t = 0.95 of the segment towards the third, 2 units to each side.
  EXPECT_NEAR(Centre(arrow, 0).x, 10.0f, 1e-4f);
  EXPECT_NEAR(Centre(arrow, 19).x, 19.5f, 1e-4f);
  const auto& v = arrow.GetVertices();
  EXPECT_NEAR(v[arrow.GetIndices()[0]].z - v[arrow.GetIndices()[1]].z, 4.0f, 1e-4f);
  EXPECT_EQ(v[arrow.GetIndices()[0]].edge, 0.0f);
  EXPECT_EQ(v[arrow.GetIndices()[1]].edge, 0.5f);
  // s runs along the strip by pairs of indices.
  EXPECT_EQ(v[arrow.GetIndices()[0]].s, 0.0f);
  EXPECT_FLOAT_EQ(v[arrow.GetIndices()[39]].s, 19.0f / 20.0f);

  for (int32_t count : {0, 1, 2, 3})
  {
    const CUnitArrow shortArrow(nullptr, nullptr, nullptr, nullptr, Straight(count), false);
    EXPECT_TRUE(shortArrow.GetVertices().empty()) << count;
    EXPECT_TRUE(shortArrow.GetIndices().empty()) << count;
  }
}

TEST(UnitArrowTest, InteriorNeighboursWithinATenthBothGoAndALostLastPointShortensTheArrow)
{
  std::vector<Vector3> points = Straight(6);
  points.insert(points.begin() + 3, Vector3{20.05f, 0.0f, 0.05f});
  // Points 2 (20, 0) and 3 (20.05, 0.05) are within 0.1 on every axis: both go.
  const CUnitArrow arrow(nullptr, nullptr, nullptr, nullptr, points, false);
  ASSERT_EQ(arrow.GetPoints().size(), 5u);
  EXPECT_EQ(arrow.GetPoints()[2].x, 30.0f);
  EXPECT_EQ(arrow.GetIndices().size(), 2u * 2u * 20u) << "two segments";

  // The second of a near pair is the last point: the spline loses its last control point.
  std::vector<Vector3> ending = Straight(5);
  ending.push_back({40.05f, 0.0f, 0.0f});
  const CUnitArrow shorter(nullptr, nullptr, nullptr, nullptr, ending, false);
  ASSERT_EQ(shorter.GetPoints().size(), 4u);
  EXPECT_EQ(shorter.GetPoints().back().x, 30.0f);
  EXPECT_EQ(shorter.GetIndices().size(), 40u);

  // A neighbour a tenth away is not closer than a tenth: both stay.
  std::vector<Vector3> apart = Straight(4);
  apart.insert(apart.begin() + 2, Vector3{10.1f, 0.0f, 0.0f});
  EXPECT_EQ(CUnitArrow(nullptr, nullptr, nullptr, nullptr, apart, false).GetPoints().size(), 5u);
}

TEST(UnitArrowTest, TheNormalStyleFadesInOverItsLastFourUnitsAmongTheLastSamplesTheBoldIsOpaqueWithinFive)
{
  // Eight points a unit apart: five segments, 100 samples from x = 1 on, p[n-2] at x = 6.
  const CUnitArrow normal(nullptr, nullptr, nullptr, nullptr, Straight(8, 1.0f), false);
  const CUnitArrow bold(nullptr, nullptr, nullptr, nullptr, Straight(8, 1.0f), false, true);
  ASSERT_EQ(normal.GetIndices().size(), 200u);
  ASSERT_EQ(bold.GetIndices().size(), 200u);
  const auto opacity = [](const CUnitArrow& arrow, size_t sample)
  { return arrow.GetVertices()[arrow.GetIndices()[2 * sample]].opacity; };
  for (size_t sample = 0; sample < 100; ++sample)
  {
    const float distance = 6.0f - Centre(normal, sample).x;
    // Every sample number (from 1 × 20 on) is beyond (8 − 2) × 20 − 120 = 0: each one within 4 units fades.
    const float expected = distance <= 4.0f ? 0.5f + 0.5f * std::clamp(1.0f - distance / 4.0f, 0.0f, 1.0f) : 0.5f;
    EXPECT_NEAR(opacity(normal, sample), expected, 1e-4f) << sample;
    EXPECT_EQ(opacity(bold, sample), 6.0f - Centre(bold, sample).x <= 5.0f ? 1.0f : 0.5f) << sample;
  }
  EXPECT_EQ(opacity(normal, 0), 0.5f) << "5 units from the head";

  // Longer paths fade only among their last 119 samples: far from the head nothing changes.
  const CUnitArrow longer(nullptr, nullptr, nullptr, nullptr, Straight(12, 0.2f), false);
  ASSERT_EQ(longer.GetIndices().size(), 2u * 9u * 20u);
  EXPECT_EQ(opacity(longer, 0), 0.5f) << "within 4 units of the head, but not among the last 119 samples";
  EXPECT_GT(opacity(longer, 179), 0.9f);
}

TEST(UnitArrowTest, TheRibbonLiesOverTheGroundByItsStylesLift)
{
  const struct
  {
    const char* name;
    bool raised;
    bool bold;
    float lift;
  } cases[] = {
      {"normal", false, false, 0.05f},
      {"normal raised", true, false, 0.62f},
      {"bold", false, true, 2.62f},
      {"bold raised", true, true, 2.62f},
  };
  for (const auto& c : cases)
  {
    const CUnitArrow arrow(nullptr, nullptr, nullptr, nullptr, Straight(5), c.raised, c.bold);
    ASSERT_FALSE(arrow.GetVertices().empty()) << c.name;
    for (const auto& vertex : arrow.GetVertices())
      EXPECT_FLOAT_EQ(vertex.y, c.lift) << c.name;
    const float width = arrow.GetVertices()[0].z - arrow.GetVertices()[1].z;
    EXPECT_NEAR(width, c.bold ? 6.0f : 4.0f, 1e-4f) << c.name;
  }
}

TEST(UnitArrowTest, AnEdgePointWithinAThousandthOfThePreviousReusesItsVertex)
{
  // Points 0.15 apart: samples 0.0075 apart, closer than the merge distance (squared 0.001), so each edge makes a
  // new vertex only every fifth sample or so and the strip repeats the numbers in between.
  const CUnitArrow arrow(nullptr, nullptr, nullptr, nullptr, Straight(5, 0.15f), false);
  const auto& indices = arrow.GetIndices();
  const auto& vertices = arrow.GetVertices();
  ASSERT_EQ(indices.size(), 80u);
  EXPECT_LT(vertices.size(), 40u);
  EXPECT_GT(vertices.size(), 4u);
  int32_t repeated = 0;
  for (size_t k = 0; k < indices.size(); ++k)
  {
    ASSERT_LT(indices[k], vertices.size());
    EXPECT_EQ(vertices[indices[k]].edge, k % 2 == 0 ? 0.0f : 0.5f) << "each edge reuses its own vertices";
    repeated += k >= 2 && indices[k] == indices[k - 2] ? 1 : 0;
  }
  EXPECT_EQ(static_cast<size_t>(repeated), indices.size() - vertices.size());
}

TEST(UnitArrowTest, APointIsWrittenInAnglesWithTheStreamsNumberFormatAndNoLineEnd)
{
  std::ostringstream plain;
  WriteVector3(plain, Vector3{1.5f, -2.0f, 0.25f});
  EXPECT_EQ(plain.str(), "<1.5, -2, 0.25>");
  std::ostringstream fixed;
  fixed << std::fixed << std::setprecision(2);
  WriteVector3(fixed, Vector3{1.5f, -2.0f, 0.25f});
  fixed << "|";
  EXPECT_EQ(fixed.str(), "<1.50, -2.00, 0.25>|");
}
