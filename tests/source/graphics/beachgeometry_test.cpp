// The beach strips: their items, their noisy widths, their geometry and the triangles that join neighbours.
#include "graphics/beachgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Water on the rows from 3 down, land above; outside the 6 x 5 picture is land.
bool WaterBelowRowTwo(int32_t x, int32_t y) { return x >= 0 && x < 6 && y >= 3 && y < 5; }
} // namespace

// The widths lie from 0 to 0.5, come out the same at the same point, and wander.
TEST(BeachGeometryTest, WidthsLieWithinHalfAPixelAndWander)
{
  std::vector<double> exponents;
  float smallest = 1.0f;
  float largest = 0.0f;
  for (int32_t i = 0; i < 400; ++i)
  {
    const float x = -25.0f + 0.37f * static_cast<float>(i % 40);
    const float y = -25.0f + 1.3f * static_cast<float>(i / 40);
    const float width = BeachNoise(x, y, exponents);
    ASSERT_GE(width, 0.0f) << x << ", " << y;
    ASSERT_LE(width, 0.5f) << x << ", " << y;
    EXPECT_EQ(BeachNoise(x, y, exponents), width);
    smallest = std::min(smallest, width);
    largest = std::max(largest, width);
  }
  EXPECT_EQ(exponents.size(), 6u);
  EXPECT_GT(largest - smallest, 0.1f);
}

// A pixel with water on the whole row below: one strip from the pixel's lower right corner to its lower left one,
// its outer edge up to half a pixel into the water, fanned around the middle; no neighbour closes its gap.
TEST(BeachGeometryTest, AStraightCoastPixelGetsOneFannedStrip)
{
  SBeachList list;
  AppendBeachItems(list, 2, 2, 5, 1, 0, 6, 5, WaterBelowRowTwo);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].kind, 3);
  EXPECT_EQ(list.vertexCount, 7);
  EXPECT_EQ(list.indexCount, 18);

  std::vector<double> exponents;
  std::vector<SBeachVertex> vertices;
  std::vector<uint16_t> indices;
  // The quad's centre at (25, 25): the pixel (2, 2) lies at (-22.5, -22.5).
  BuildBeachMesh(list, 25.0f, 25.0f, [](int32_t x, int32_t y) { return x == 3 && y == 2 ? 0x0102 : 0; }, exponents,
                 vertices, indices);
  ASSERT_EQ(vertices.size(), 7u);
  ASSERT_EQ(indices.size(), 18u);
  auto at = [&](size_t k, float x, float y)
  {
    EXPECT_FLOAT_EQ(vertices[k].x, x) << k;
    EXPECT_FLOAT_EQ(vertices[k].y, y) << k;
  };
  at(0, -22.5f, -22.5f);
  at(1, -23.5f, -22.5f);
  at(2, -23.0f, -22.5f);
  for (size_t k = 3; k < 7; ++k)
  {
    EXPECT_NEAR(vertices[k].x, -22.5f - static_cast<float>(k - 3) / 3.0f, 1e-5f) << k;
    EXPECT_GE(vertices[k].y, -22.5f) << k;
    EXPECT_LE(vertices[k].y, -22.0f) << k;
  }
  // The province to the right of the pixel, id 0x0102: 2 in the red byte, 1 in the green one.
  for (const SBeachVertex& vertex : vertices)
    EXPECT_EQ(vertex.colour, 0x00020100u);
  EXPECT_EQ(indices, (std::vector<uint16_t>{2, 0, 3, 3, 4, 2, 4, 5, 2, 5, 6, 2, 6, 1, 2, 0, 3, 3}));
}

// Along a coast the strip of a pixel joins the end of the strip beside it with one triangle.
TEST(BeachGeometryTest, NeighbouringStripsAreJoined)
{
  SBeachList list;
  AppendBeachItems(list, 2, 2, 5, 0, 0, 6, 5, WaterBelowRowTwo);
  AppendBeachItems(list, 1, 2, 5, 0, 0, 6, 5, WaterBelowRowTwo);
  ASSERT_EQ(list.items.size(), 2u);
  std::vector<double> exponents;
  std::vector<SBeachVertex> vertices;
  std::vector<uint16_t> indices;
  BuildBeachMesh(list, 0.0f, 0.0f, [](int32_t, int32_t) { return 1; }, exponents, vertices, indices);
  ASSERT_EQ(indices.size(), 36u);
  EXPECT_EQ(FindNearestBeachItem(list.items[1], list), 0);
  // The second strip, from the pixel (1, 2), starts where the first one ends: its triangle reaches the first's
  // last outer vertex.
  EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 33, indices.end()), (std::vector<uint16_t>{7, 10, 6}));
  // The first finds the second's centre 1.5 away, but their outer ends lie two pixels apart: an empty triangle.
  EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 30, indices.begin() + 33), (std::vector<uint16_t>{0, 3, 3}));
}
