// Front-line geometry on small hand-made maps: the chains along the plan's provinces and their hostile neighbours,
// reversing and joining chains, the path's points, smoothing, corner cutting and the ribbon.
#include "graphics/frontline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace
{
// Provinces by id with their neighbours in stored order; the hostile ones; centres at (10 × id, id).
struct SSmallMap
{
  std::map<int32_t, std::vector<int32_t>> neighbours;
  std::set<int32_t> hostile;

  SFrontLineMap Map() const
  {
    SFrontLineMap map;
    map.neighbours = [this](int32_t id)
    {
      const auto found = neighbours.find(id);
      return found != neighbours.end() ? found->second : std::vector<int32_t>();
    };
    map.adjacent = [this](int32_t from, int32_t to)
    {
      const auto found = neighbours.find(from);
      return found != neighbours.end() &&
             std::find(found->second.begin(), found->second.end(), to) != found->second.end();
    };
    map.hostile = [this](int32_t id) { return hostile.count(id) != 0; };
    return map;
  }
};

Vector2 Centre(int32_t id) { return {10.0f * static_cast<float>(id), static_cast<float>(id)}; }
Vector2 Mid(int32_t a, int32_t b) { return {(Centre(a).x + Centre(b).x) / 2, (Centre(a).y + Centre(b).y) / 2}; }

void ExpectPoints(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected)
{
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
  {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << i;
  }
}
} // namespace

// No hostile land gives no chain; one hostile neighbour one point; two that touch one chain of one province;
// two provinces sharing an enemy one chain that passes through it once.
TEST(FrontLineTest, TheChainsRunThroughTheHostileNeighboursOfThePlansProvincesInOrder)
{
  SSmallMap quiet;
  quiet.neighbours = {{1, {2, 3}}, {2, {1}}, {3, {1}}};
  EXPECT_TRUE(BuildFrontChains({1}, quiet.Map()).empty()) << "neighbours that are not hostile";

  SSmallMap lone;
  lone.neighbours = {{1, {10}}, {10, {1}}};
  lone.hostile = {10};
  std::vector<FrontChain> chains = BuildFrontChains({1}, lone.Map());
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(FrontPathPoints(chains[0], Centre).size(), 1u) << "one point: too few for a mesh";

  SSmallMap pair;
  pair.neighbours = {{1, {10, 11}}, {10, {1, 11}}, {11, {1, 10}}};
  pair.hostile = {10, 11};
  chains = BuildFrontChains({1}, pair.Map());
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].provinces, std::vector<int32_t>({1}));
  EXPECT_EQ(chains[0].enemies, std::vector<int32_t>({10, 11}));
  EXPECT_EQ(chains[0].starts, std::vector<int32_t>({1, 2}));
  std::vector<Vector2> points = FrontPathPoints(chains[0], Centre);
  ExpectPoints(points, {Mid(1, 10), Mid(1, 11)});
  const std::vector<Vector2> unsmoothed = points;
  SmoothFrontPath(points);
  ExpectPoints(points, unsmoothed);
  ExpectPoints(SubdivideFrontPath(points), unsmoothed);

  SSmallMap shared;
  shared.neighbours = {{1, {9, 10, 2}}, {2, {1, 10}}, {9, {1, 10}}, {10, {9, 1, 2}}};
  shared.hostile = {9, 10};
  chains = BuildFrontChains({1, 2}, shared.Map());
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].provinces, std::vector<int32_t>({1, 2}));
  EXPECT_EQ(chains[0].enemies, std::vector<int32_t>({9, 10}));
  EXPECT_EQ(chains[0].starts, std::vector<int32_t>({1, 2, 2}));
  ExpectPoints(FrontPathPoints(chains[0], Centre), {Mid(1, 9), Mid(1, 10), Mid(2, 10)});

  chains[0].Reverse();
  EXPECT_EQ(chains[0].provinces, std::vector<int32_t>({2, 1}));
  EXPECT_EQ(chains[0].enemies, std::vector<int32_t>({10, 9}));
  EXPECT_EQ(chains[0].starts, std::vector<int32_t>({1, 1, 2}));
}

// A chain whose last province starts the other, with touching enemies there, takes the other in: the junction
// province once, the other's starts moved past this chain's enemies; the emptied chain goes.
TEST(FrontLineTest, ChainsThatMeetAreJoinedIntoOne)
{
  SSmallMap map;
  map.neighbours = {{1, {2}}, {2, {1, 3}}, {3, {2}}, {11, {12}}, {12, {11}}};
  std::vector<FrontChain> chains(2);
  chains[0] = {{1, 2}, {1, 1, 2}, {10, 11}};
  chains[1] = {{2, 3}, {1, 1, 2}, {12, 13}};
  EXPECT_TRUE(MergeFrontChains(chains, map.Map()));
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].provinces, std::vector<int32_t>({1, 2, 3}));
  EXPECT_EQ(chains[0].enemies, std::vector<int32_t>({10, 11, 12, 13}));
  EXPECT_EQ(chains[0].starts, std::vector<int32_t>({1, 1, 3, 4}));
  EXPECT_FALSE(MergeFrontChains(chains, map.Map())) << "nothing left to join";

  // Neighbouring last provinces that share their last enemy: the other turned round, the shared enemy once.
  std::vector<FrontChain> sharing(2);
  sharing[0] = {{1}, {1, 1}, {10}};
  sharing[1] = {{2}, {1, 2}, {11, 10}};
  EXPECT_TRUE(MergeFrontChains(sharing, map.Map()));
  ASSERT_EQ(sharing.size(), 1u);
  EXPECT_EQ(sharing[0].provinces, std::vector<int32_t>({1, 2}));
  EXPECT_EQ(sharing[0].enemies, std::vector<int32_t>({10, 11}));
}

// Smoothing moves only the points with two neighbours on either side, into their corners, at strength 1 and then
// 0.5; corner cutting keeps the ends and cuts each inner point in two at a quarter towards its neighbours.
TEST(FrontLineTest, SmoothingMovesTheInnerPointsIntoTheirCornersAndCuttingDoublesThem)
{
  std::vector<Vector2> zigzag = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}};
  SmoothFrontPath(zigzag);
  // Pass one: (2, 1 - √2); pass two half the turn of the new corner back.
  const float first = 1.0f - std::sqrt(2.0f);
  const float length = std::sqrt(1.0f + first * first);
  ExpectPoints(zigzag, {{0, 0}, {1, 0}, {2, first + 0.5f * (-2.0f * first / length)}, {3, 0}, {4, 0}});
  std::vector<Vector2> four = {{0, 0}, {1, 0}, {2, 1}, {3, 0}};
  SmoothFrontPath(four);
  ExpectPoints(four, {{0, 0}, {1, 0}, {2, 1}, {3, 0}});

  ExpectPoints(SubdivideFrontPath({{0, 0}, {4, 0}, {4, 4}}), {{0, 0}, {3, 0}, {4, 1}, {4, 4}});
}

// The ribbon: a vertex either side of each point, 3 map pixels out along the normal, the distance along the path
// in u and the edge in v; two triangles a segment.
TEST(FrontLineTest, TheRibbonLiesThreePixelsEitherSideWithTheDistanceAlongIt)
{
  std::vector<SFrontVertex> vertices;
  std::vector<uint16_t> indices;
  BuildFrontRibbon({{0, 0}, {10, 0}, {10, 10}}, vertices, indices);
  ASSERT_EQ(vertices.size(), 6u);
  const float corner = 3.0f / std::sqrt(2.0f);
  const SFrontVertex expected[] = {{0, -3, 0, 0},   {0, 3, 0, 1},    {10 + corner, -corner, 10, 0},
                                   {10 - corner, corner, 10, 1}, {13, 10, 20, 0}, {7, 10, 20, 1}};
  for (size_t i = 0; i < vertices.size(); ++i)
  {
    EXPECT_NEAR(vertices[i].x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(vertices[i].y, expected[i].y, 1e-4f) << i;
    EXPECT_EQ(vertices[i].u, expected[i].u) << i;
    EXPECT_EQ(vertices[i].v, expected[i].v) << i;
  }
  EXPECT_EQ(indices, std::vector<uint16_t>({0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
}
