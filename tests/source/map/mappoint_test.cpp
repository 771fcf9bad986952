/*
 * Checks how a map point is written, read back, converted and compared: points go to memory as x
 * and y lines with three decimals, and text in that form goes through a reader to show what
 * survives.
 */
#include "map/mappoint.h"

#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
std::string Written(const CMapPoint& point)
{
  MemoryWriter out(false);
  point.WriteMembers(out.Writer());
  return out.Bytes();
}

TEST(MapPointTest, WritesThousandthsRoundedInSinglePrecision)
{
  struct SCase
  {
    float x, y;
    const char* expected;
  };
  // The last row's y passes the largest 32-bit count of thousandths, so it stops at 2147483.647
  // instead of wrapping.
  const SCase cases[] = {
      {0.0004f, 12.3456f, "x=0.000\ny=12.346\n"},
      {-1.7f, 2.0006f, "x=-1.700\ny=2.001\n"},
      {-0.0006f, 1e12f, "x=-0.001\ny=2147483.647\n"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Written(CMapPoint(c.x, c.y)), c.expected) << c.x << " " << c.y;
}

TEST(MapPointTest, ReadsFloatsAndPassesOtherKeysToTheBase)
{
  RecordingLog log;
  CMapPoint point(5.0f, 6.0f);
  // The final brace closes the point's own block, whose opening brace the text leaves out.
  auto reader = MakeReader("x = 0.000 y = 12.346 z = { 1 2 } }");
  point.ReadFile(*reader);
  EXPECT_FLOAT_EQ(point.x, 0.0f);
  EXPECT_FLOAT_EQ(point.y, 12.346f);
  EXPECT_EQ(reader->GetTotalErrorCount(), 1) << "the unknown key is reported as unexpected";

  // What is written reads back to the written thousandths.
  CMapPoint back;
  auto again = MakeReader(Written(CMapPoint(0.0004f, 12.3456f)));
  back.ReadFile(*again);
  EXPECT_EQ(back, CMapPoint(0.0f, 12.346f));
}

TEST(MapPointTest, ConversionsAndEquality)
{
  // Fractions are cut toward zero: -1.7 gives -1, where rounding down would give -2.
  EXPECT_EQ(CMapPoint(2.3f, -1.7f).ToIntPoint(), (CPoint<int32_t>(2, -1)));
  // NaN has no integer value and becomes 0; -3e10 is clamped to the lowest int32_t.
  EXPECT_EQ(CMapPoint(std::numeric_limits<float>::quiet_NaN(), -3e10f).ToIntPoint(),
            (CPoint<int32_t>(0, std::numeric_limits<int32_t>::min())));
  EXPECT_EQ(CMapPoint(CPoint<int32_t>(7, -8)), CMapPoint(7.0f, -8.0f));
  // The map's y becomes the vector's z, and the vector's y is a fixed height.
  const Vector3 lifted = CMapPoint(3.0f, 4.0f).ToVector();
  EXPECT_EQ(lifted.x, 3.0f);
  EXPECT_EQ(lifted.y, 0.52f);
  EXPECT_EQ(lifted.z, 4.0f);
  // Equality is exact, finer than the written thousandths.
  EXPECT_FALSE(CMapPoint(1.0f, 2.0f) == CMapPoint(1.0f, 2.0001f));
  CMapPoint copy;
  copy.Assign(CMapPoint(9.5f, 1.5f));
  EXPECT_EQ(copy, CMapPoint(9.5f, 1.5f));
}
} // namespace
