/*
 * Compares Power, NaturalExp and NaturalLog with the standard library over wide ranges, then pins
 * the edge cases where they give a plain finite answer.
 */
#include "core/power.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

TEST(PowerTest, AgreesWithTheLibraryToARelativeTenBillionth)
{
  // Bases from far below 1 to far above, exponents of both signs, fractional and whole.
  for (double base = 0.001; base < 5000.0; base *= 1.37)
    for (double exponent = -30.0; exponent <= 30.0; exponent += 0.73)
    {
      const double expected = std::pow(base, exponent);
      if (expected == 0.0 || expected > 1e300)
        continue;
      // Dividing makes the tolerance relative, which results as far apart as 1e-90 and 1e90 need;
      // the check above keeps a zero out of the divisor.
      EXPECT_NEAR(Power(base, exponent) / expected, 1.0, 1e-10) << base << "^" << exponent;
    }
  for (double x = -700.0; x <= 700.0; x += 3.1)
    EXPECT_NEAR(NaturalExp(x) / std::exp(x), 1.0, 1e-12) << x;
  // The logarithm nears 0 around x = 1, where a relative bound alone would leave no room, hence
  // the added 1e-15.
  for (double x = 1e-300; x < 1e300; x *= 1.0e7)
    EXPECT_NEAR(NaturalLog(x), std::log(x), 1e-12 * std::fabs(std::log(x)) + 1e-15) << x;
}

TEST(PowerTest, EdgesGiveExactOrNeutralAnswers)
{
  struct SCase
  {
    double base;
    double exponent;
    double expected;
  };
  const SCase cases[] = {
      {96.0, 0.0, 1.0},   {1.0, 123.4, 1.0},  {0.0, 2.0, 0.0},     {-4.0, 0.5, 0.0},
      {2.0, 10.0, 1024.0}, {4.0, 0.5, 2.0},   {1e10, 1e10, DBL_MAX}, {1e-10, 1e10, 0.0},
  };
  // The bound scales with the expected value, so the zeros must be exact, and an infinity in place
  // of DBL_MAX would fail.
  for (const SCase& c : cases)
    EXPECT_NEAR(Power(c.base, c.exponent), c.expected, c.expected * 1e-14) << c.base << "^" << c.exponent;
  EXPECT_EQ(NaturalLog(0.0), 0.0);
  EXPECT_EQ(NaturalLog(-1.0), 0.0);
  EXPECT_EQ(NaturalExp(0.0), 1.0);
  // The non-linear dissent's end: (96^0.01)^100 is 96 again to the last few places.
  EXPECT_NEAR(Power(Power(96.0, 0.01), 100.0), 96.0, 1e-11);
}
