#include "core/power.h"

#include <cfloat>

namespace
{
constexpr double LN2 = 0.693147180559945309417232121458176568;
} // namespace

double NaturalLog(double x)
{
  if (!(x > 0.0) || x > DBL_MAX)
    return 0.0;
  // x = m * 2^e with m in [sqrt(1/2), sqrt(2)): halving and doubling are exact.
  int exponent = 0;
  while (x >= 1.4142135623730951)
  {
    x *= 0.5;
    ++exponent;
  }
  while (x < 0.7071067811865476)
  {
    x *= 2.0;
    --exponent;
  }
  // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172: the odd series converges fast.
  const double s = (x - 1.0) / (x + 1.0);
  const double s2 = s * s;
  double term = s;
  double sum = 0.0;
  for (int n = 1; n < 60; n += 2)
  {
    const double step = term / n;
    const double next = sum + step;
    if (next == sum)
      break;
    sum = next;
    term *= s2;
  }
  return 2.0 * sum + exponent * LN2;
}

double NaturalExp(double x)
{
  if (x != x)
    return x;
  if (x > 709.0)
    return DBL_MAX;
  if (x < -745.0)
    return 0.0;
  // x = n ln 2 + r with |r| <= ln 2 / 2; the series of e^r, then n exact doublings or halvings.
  int n = static_cast<int>(x / LN2 + (x < 0.0 ? -0.5 : 0.5));
  const double r = x - n * LN2;
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 40; ++k)
  {
    term = term * r / k;
    const double next = sum + term;
    if (next == sum)
      break;
    sum = next;
  }
  for (; n > 0; --n)
    sum *= 2.0;
  for (; n < 0; ++n)
    sum *= 0.5;
  return sum;
}

double Power(double base, double exponent)
{
  if (exponent == 0.0 || base == 1.0)
    return 1.0;
  if (!(base > 0.0))
    return 0.0;
  return NaturalExp(exponent * NaturalLog(base));
}
