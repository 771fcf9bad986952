// The shore around a land pixel on small drawn pictures: its shore waves and the kinds of its beach strips.
#include "graphics/shore.h"

#include "graphics/beachmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Rows of '~' (water) and '#' (land); outside the picture is land.
WaterTest Picture(std::vector<std::string> rows)
{
  // The rows are captured by value, so the test outlives the list it was made from. y is checked
  // before x because the row it picks gives the length x is held against.
  return [rows](int32_t x, int32_t y)
  {
    return y >= 0 && y < static_cast<int32_t>(rows.size()) && x >= 0 &&
           x < static_cast<int32_t>(rows[static_cast<size_t>(y)].size()) &&
           rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '~';
  };
}

// The map size is fixed at 5 × 5, so pictures must have that size; the default pixel (2, 2) is
// their centre.
std::vector<SShoreWave> Waves(const std::vector<std::string>& rows, int32_t x = 2, int32_t y = 2)
{
  std::vector<SShoreWave> waves;
  AppendShoreWaves(x, y, 5, 5, Picture(rows), waves);
  return waves;
}
} // namespace

TEST(ShoreTest, AnIsolatedPixelHasTwelveWavesInTheirOrder)
{
  // A wave names the water pixel, its kind and two end points as offsets from the land pixel's
  // centre, with y growing downwards. The four straight neighbours give one wave each along a
  // whole edge, the four diagonal ones two each with both ends on the corner: 4 + 4 × 2 = 12. The
  // comparison is by position, so the order counts.
  const std::vector<SShoreWave> expected = {
      {2, 3, 9, -0.5f, 0.5f, 0.5f, 0.5f},     {2, 1, 2, -0.5f, -0.5f, 0.5f, -0.5f},
      {3, 2, 16, 0.5f, 0.5f, 0.5f, -0.5f},    {1, 2, 23, -0.5f, 0.5f, -0.5f, -0.5f},
      {1, 1, 35, -0.5f, -0.5f, -0.5f, -0.5f}, {1, 1, 37, -0.5f, -0.5f, -0.5f, -0.5f},
      {3, 1, 29, 0.5f, -0.5f, 0.5f, -0.5f},   {3, 1, 31, 0.5f, -0.5f, 0.5f, -0.5f},
      {1, 3, 47, -0.5f, 0.5f, -0.5f, 0.5f},   {1, 3, 49, -0.5f, 0.5f, -0.5f, 0.5f},
      {3, 3, 41, 0.5f, 0.5f, 0.5f, 0.5f},     {3, 3, 43, 0.5f, 0.5f, 0.5f, 0.5f},
  };
  EXPECT_EQ(Waves({"~~~~~", "~~~~~", "~~#~~", "~~~~~", "~~~~~"}), expected);
}

TEST(ShoreTest, CoastsGiveTheirWavesAndTheOuterRingNone)
{
  struct SCase
  {
    const char* name;
    std::vector<std::string> rows;
    int32_t x, y;
    std::vector<SShoreWave> waves;
  };
  // The wave of a straight coast starts and ends at (0, 0.5), the middle of the lower edge, where
  // the isolated pixel's spans that edge. The last two pixels have water beside them but lie on
  // the map's rim, where some neighbours would fall outside.
  const SCase cases[] = {
      {"a straight coast", {"#####", "#####", "#####", "~~~~~", "~~~~~"}, 2, 2, {{2, 3, 7, 0.0f, 0.5f, 0.0f, 0.5f}}},
      // Only the right one of the two pixels beside the water below is water too.
      {"a coast turning away",
       {"#####", "#####", "#####", "##~~#", "#####"},
       2,
       2,
       {{2, 3, 12, 0.0f, 0.5f, 0.0f, 0.5f}}},
      // Water on the diagonal alone, both straight neighbours beside it land.
      {"a corner of water", {"#####", "#####", "#####", "###~#", "#####"}, 2, 2, {{3, 3, 45, 0.5f, 0.5f, 0.5f, 0.5f}}},
      {"the first column", {"~~~~~", "~~~~~", "#~~~~", "~~~~~", "~~~~~"}, 0, 2, {}},
      {"the last row", {"~~~~~", "~~~~~", "~~~~~", "~~~~~", "~~#~~"}, 2, 4, {}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Waves(c.rows, c.x, c.y), c.waves);
  }
}

TEST(ShoreTest, BeachKindsFollowTheWaterAroundThePixel)
{
  struct SCase
  {
    const char* name;
    std::vector<std::string> rows;
    int32_t x, y;
    std::vector<int32_t> kinds;
  };
  // A pixel can have several kinds, compared in order: the notch above gives 15, and water to the
  // right adds the 12 it also gives alone.
  const SCase cases[] = {
      {"water on the whole row below", {"#####", "#####", "#####", "~~~~~", "~~~~~"}, 2, 2, {3}},
      {"water only to the right", {"#####", "#####", "###~#", "#####", "#####"}, 2, 2, {12}},
      // Without the notch above, the water below would give kind 11.
      {"a notch keeps the corner kinds away", {"#####", "##~##", "#####", "##~~#", "##~##"}, 2, 2, {15}},
      {"a notch with water to the right", {"#####", "##~##", "###~#", "#####", "#####"}, 2, 2, {15, 12}},
      {"kind 7 comes with kind 10", {"##~##", "##~~#", "###~#", "#####", "#####"}, 2, 2, {7, 10}},
      {"the first row", {"##~##", "~~~~~", "~~~~~", "~~~~~", "~~~~~"}, 2, 0, {}},
      {"the last column", {"~~~~~", "~~~~~", "~~~~#", "~~~~~", "~~~~~"}, 4, 2, {}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClassifyShorePixel(c.x, c.y, 5, 5, Picture(c.rows)), c.kinds);
  }
}

TEST(ShoreTest, TheBeachManagerKeepsEachQuadsWavesInOrder)
{
  // A grid of 2 × 1 quads has the indices 0 and 1, so the waves added to 2 and -1 are dropped
  // without a trace.
  CBeachManager beaches(nullptr, 50, 50, 2, 1);
  const SShoreWave first{1, 2, 3, 0.0f, 0.5f, 0.0f, 0.5f};
  const SShoreWave second{4, 5, 6, 0.5f, 0.0f, 0.5f, 0.0f};
  beaches.AddShoreWave(1, first);
  beaches.AddShoreWave(1, second);
  beaches.AddShoreWave(2, first);
  beaches.AddShoreWave(-1, first);
  EXPECT_TRUE(beaches.GetBeachRecords(0).empty());
  EXPECT_EQ(beaches.GetBeachRecords(1), (std::vector<SShoreWave>{first, second}));
  EXPECT_TRUE(beaches.GetBeachRecords(2).empty());
  EXPECT_EQ(beaches.GetLongestList(), 2u);
}
