/*
 * Compares the arctangent functions with those of the standard library, allowing a difference of
 * one unit in the last place. A grid, a repeatable pseudo-random sweep and chosen single values
 * cover ordinary arguments. Zeros, infinities and NaN get a test of their own, where the sign is
 * checked apart from the size.
 */
#include "core/trigonometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// Distance in units in the last place between two doubles of the same sign.
int64_t UlpDistance(double a, double b)
{
  int64_t ia = 0;
  int64_t ib = 0;
  std::memcpy(&ia, &a, sizeof a);
  std::memcpy(&ib, &b, sizeof b);
  // Bit patterns of negative doubles grow as the value falls. This mirrors them into one rising
  // scale, on which -0.0 and 0.0 both become 0.
  if (ia < 0)
    ia = std::numeric_limits<int64_t>::min() - ia;
  if (ib < 0)
    ib = std::numeric_limits<int64_t>::min() - ib;
  return ia > ib ? ia - ib : ib - ia;
}

TEST(TrigonometryTest, AgreesWithTheLibraryToOneUnitInTheLastPlace)
{
  // Every quadrant, the interval bounds of the reduction, and the integer steps the map's lines take.
  for (int y = -300; y <= 300; y += 7)
    for (int x = -300; x <= 300; x += 3)
    {
      const double dy = y;
      const double dx = x;
      EXPECT_LE(UlpDistance(Atan2(dy, dx), std::atan2(dy, dx)), 1) << y << "," << x;
    }
  uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i)
  {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // The top 53 bits fit a double exactly. Scaling puts a in [0, 1) times a power of two from
    // 2^-20 to 2^19, so both tiny and large ratios occur.
    const double a = std::ldexp(static_cast<double>(state >> 11), -53 + static_cast<int>(state % 40) - 20);
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double b = (state & 1 ? -1.0 : 1.0) * std::ldexp(static_cast<double>(state >> 11), -53);
    EXPECT_LE(UlpDistance(Atan(a), std::atan(a)), 1) << a;
    EXPECT_LE(UlpDistance(Atan2(b, a), std::atan2(b, a)), 1) << b << "," << a;
    EXPECT_LE(UlpDistance(Atan2(a, b), std::atan2(a, b)), 1) << a << "," << b;
  }
  for (const double x : {0.4375, 0.6875, 1.1875, 2.4375, 0.5, 1.5, 1.0, 1e-9, 1e30})
  {
    EXPECT_LE(UlpDistance(Atan(x), std::atan(x)), 1) << x;
    EXPECT_LE(UlpDistance(Atan(-x), std::atan(-x)), 1) << -x;
  }
}

TEST(TrigonometryTest, SpecialCasesFollowTheLibrary)
{
  const double inf = std::numeric_limits<double>::infinity();
  const struct
  {
    double y, x;
  } cases[] = {{0.0, 1.0},   {-0.0, 1.0},  {0.0, -1.0}, {-0.0, -1.0}, {0.0, 0.0},   {-0.0, -0.0}, {1.0, 0.0},
               {-1.0, -0.0}, {inf, inf},   {-inf, inf}, {inf, -inf},  {-inf, -inf}, {1.0, inf},   {-1.0, inf},
               {1.0, -inf},  {-1.0, -inf}, {inf, 5.0},  {-inf, -5.0}, {1e300, 1e-300}, {1e-300, -1e300}};
  for (const auto& c : cases)
  {
    const double ours = Atan2(c.y, c.x);
    const double theirs = std::atan2(c.y, c.x);
    // The distance treats both zeros as equal, so a lost sign on zero would show up here alone.
    EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << c.y << "," << c.x;
    EXPECT_LE(UlpDistance(std::fabs(ours), std::fabs(theirs)), 1) << c.y << "," << c.x;
  }
  EXPECT_TRUE(std::isnan(Atan2(std::nan(""), 1.0)));
  EXPECT_TRUE(std::isnan(Atan(std::nan(""))));
  EXPECT_EQ(Atan2f(1.0f, 1.0f), static_cast<float>(std::atan2(1.0, 1.0)));
}
} // namespace
