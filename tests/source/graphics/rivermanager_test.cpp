// The rivers' walks through small rivers bitmaps drawn in the test, and the strips built along them.
#include "graphics/rivermanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// One character a pixel: '.' no river, 'S' a source, 'J' a junction, '2' to '9' a river of that value, 'W' a river
// pixel (value 2) whose terrain is water, 'M' a river pixel of value 12 (mouth style 0) whose terrain is water.
struct SDrawnRivers
{
  std::vector<std::string> rows;
  SRiverBitmap Bitmap() const
  {
    SRiverBitmap bitmap;
    bitmap.height = static_cast<int32_t>(rows.size());
    bitmap.width = static_cast<int32_t>(rows[0].size());
    bitmap.value = [this](int32_t x, int32_t y)
    {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      return c == 'S' ? 0 : c == 'J' ? 1 : c == 'W' ? 2 : c == 'M' ? 12 : c >= '2' && c <= '9' ? c - '0' : 255;
    };
    bitmap.water = [this](int32_t x, int32_t y)
    {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      return c == 'W' || c == 'M';
    };
    return bitmap;
  }
  std::vector<CPoint<int32_t>> Sources() const
  {
    std::vector<CPoint<int32_t>> sources;
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x)
        if (rows[y][x] == 'S')
          sources.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    return sources;
  }
};

std::string Text(const CRiver& river)
{
  std::string text;
  for (const SRiverPoint& p : river)
    text += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
  return text;
}
} // namespace

TEST(RiverManagerTest, EachSourcesWalkFollowsItsRiverToWaterAJunctionOrItsEnd)
{
  struct SCase
  {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> rivers;
    std::vector<int32_t> mouths;
  };
  const SCase cases[] = {
      {"a source beside nothing makes no river", {"S..", "..."}, {}, {}},
      {"across then down: the corner is cut, and the end goes one further",
       {"S22.", "..2.", "..2.", "...."},
       {"(0,0)(1,0)(2,1)(2,2)(2,3)"},
       {-1}},
      {"down then across keeps the corner", {"S..", "2..", "222"}, {"(0,0)(0,1)(0,2)(1,2)(2,2)(3,2)"}, {-1}},
      {"no corner is cut where the step goes into water", {"S2.", ".W."}, {"(0,0)(1,0)(1,1)(1,2)"}, {-1}},
      {"a mouth: the last two points go, then one further", {"S22M"}, {"(0,0)(1,0)(2,0)"}, {0}},
      {"a junction: its pixel and the one beyond, nothing further", {"S22J2"}, {"(0,0)(1,0)(2,0)(3,0)(4,0)"}, {-1}},
      {"a junction taken by an earlier river is not taken again",
       {"S2J", "..2", "..S"},
       {"(0,0)(1,0)(2,0)(3,0)", "(2,2)(2,1)(2,0)"},
       {-1, -1}},
      {"a loop of river pixels ends where the walk has been",
       {"S222", ".2.2", ".222"},
       {"(0,0)(1,0)(2,0)(3,1)(3,2)(2,2)(1,1)(1,0)"},
       {-1}},
      {"river pixels on the bitmap's edge: nothing is read beyond it", {"2S", "2."}, {"(1,0)(0,1)(0,2)"}, {-1}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    const SDrawnRivers drawn{c.rows};
    std::deque<CRiver> rivers;
    std::vector<int32_t> mouths;
    FindRivers(drawn.Bitmap(), drawn.Sources(), rivers, mouths);
    std::vector<std::string> texts;
    for (const CRiver& river : rivers)
      texts.push_back(Text(river));
    EXPECT_EQ(texts, c.rivers);
    EXPECT_EQ(mouths, c.mouths);
  }
}

// The strip has six vertices a segment, lies 0.4 above the surface (an edge over the sea raised to its centre over
// land), is as wide as the width class says with its jitter, the same every time for the same seed; a mouth adds a
// quad of its texture cell, and the rectangle covers the points.
TEST(RiverManagerTest, TheStripFollowsThePointsAtTheirWidthsOnTheSurface)
{
  const CRiver vertical = {{10, 5, 1, 1}, {10, 6, 4, 0}, {10, 7, 4, 0}, {10, 8, 4, 0}, {10, 9, 4, 0}};
  // Land under the river's centre and its left edge (the height is sampled a pixel up and to the left), sea under
  // its right edge.
  const auto height = [](float x, float) { return x < 9.05f ? 0.02f : 0.0f; };
  CSimpleRandom random;
  random.Seed(42);
  const SRiverGeometry first = BuildRiverGeometry(vertical, -1, 0.25f, height, random);
  ASSERT_EQ(first.body.size(), 24u);
  EXPECT_TRUE(first.mouth.empty());
  EXPECT_EQ(first.bounds, (SRiverBounds{10, 5, 1, 4}));
  const auto width = [](const SRiverVertex& a, const SRiverVertex& b) { return std::hypot(a.x - b.x, a.z - b.z); };
  // The source's cross-section: width class 1.
  EXPECT_GE(width(first.body[0], first.body[1]), 0.25f - 1e-4f);
  EXPECT_LE(width(first.body[0], first.body[1]), 0.35f + 1e-4f);
  for (const SRiverVertex& v : first.body)
    EXPECT_NEAR(v.y, 0.42f, 1e-5f) << "the centre lies over land (" << v.x << ", " << v.z << ")";
  random.Seed(42);
  const SRiverGeometry again = BuildRiverGeometry(vertical, -1, 0.25f, height, random);
  for (size_t i = 0; i < first.body.size(); ++i)
    EXPECT_EQ(width(first.body[i], first.body[i ^ 1u]), width(again.body[i], again.body[i ^ 1u]));

  const CRiver across = {{0, 0, 1, 1}, {4, 0, 1, 0}};
  const SRiverGeometry mouthed = BuildRiverGeometry(across, 2, 0.25f, [](float, float) { return 0.0f; }, random);
  ASSERT_EQ(mouthed.body.size(), 6u);
  ASSERT_EQ(mouthed.mouth.size(), 4u);
  EXPECT_FLOAT_EQ(mouthed.mouth[1].u0, 0.5f);
  EXPECT_FLOAT_EQ(mouthed.mouth[0].u0, 0.75f);
  // Three pixels on along the river's last direction, twice the last cross-section wide.
  EXPECT_NEAR(mouthed.mouth[2].x - mouthed.mouth[0].x, 3.0f, 1e-4f);
  EXPECT_NEAR(width(mouthed.mouth[0], mouthed.mouth[1]), 2.0f * width(mouthed.body[4], mouthed.body[5]), 1e-4f);
}

TEST(RiverManagerTest, ARiverIsInViewWhenItsRectangleMeetsTheCamerasOne)
{
  const SRiverBounds river{100, 50, 10, 20};
  struct SCase
  {
    float x;
    float y;
    bool seen;
  };
  // A view 40 wide and 30 high: from (x - 20, y - 15).
  for (const SCase& c : {SCase{105, 60, true}, SCase{70, 60, false}, SCase{80, 60, true}, SCase{130, 60, true},
                         SCase{131, 60, false}, SCase{105, 20, false}, SCase{105, 85, true}, SCase{105, 86, false}})
    EXPECT_EQ(CRiverManager::IsInView(river, c.x, c.y, 40, 30), c.seen) << c.x << ", " << c.y;
}
