// The arctangent reduces its argument to one of five intervals around 0, 0.5, 1, 1.5 and infinity and
// evaluates an odd polynomial there; the constants split each reference angle into a high and a low part
// so the sum keeps double precision.
#include "core/trigonometry.h"

#include <cmath>

namespace
{
constexpr double ATAN_HIGH[] = {
    4.63647609000806093515e-01, // atan(0.5)
    7.85398163397448278999e-01, // atan(1)
    9.82793723247329054082e-01, // atan(1.5)
    1.57079632679489655800e+00, // atan(inf)
};
constexpr double ATAN_LOW[] = {
    2.26987774529616870924e-17,
    3.06161699786838301793e-17,
    1.39033110312309984516e-17,
    6.12323399573676603587e-17,
};
constexpr double ATAN_COEFFICIENTS[] = {
    3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
    -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
    6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
    -3.65315727442169155270e-02, 1.62858201153657823623e-02,
};
constexpr double PI = 3.1415926535897931160e+00;
constexpr double PI_LOW = 1.2246467991473531772e-16;
constexpr double TWO_POWER_66 = 73786976294838206464.0;
constexpr double TWO_POWER_MINUS_27 = 1.0 / 134217728.0;
constexpr double TWO_POWER_60 = 1152921504606846976.0;
} // namespace

double Atan(double x)
{
  if (x != x)
    return x;
  const bool negative = std::signbit(x);
  double a = negative ? -x : x;
  if (a >= TWO_POWER_66)
    return negative ? -(ATAN_HIGH[3] + ATAN_LOW[3]) : ATAN_HIGH[3] + ATAN_LOW[3];
  int interval = -1;
  if (a < 0.4375)
  {
    // atan(x) is x itself to double precision.
    if (a < TWO_POWER_MINUS_27)
      return x;
  }
  else if (a < 1.1875)
  {
    if (a < 0.6875)
    {
      interval = 0;
      a = (2.0 * a - 1.0) / (2.0 + a);
    }
    else
    {
      interval = 1;
      a = (a - 1.0) / (a + 1.0);
    }
  }
  else if (a < 2.4375)
  {
    interval = 2;
    a = (a - 1.5) / (1.0 + 1.5 * a);
  }
  else
  {
    interval = 3;
    a = -1.0 / a;
  }
  const double* c = ATAN_COEFFICIENTS;
  const double z = a * a;
  const double w = z * z;
  // Odd and even coefficients separately, which keeps the two chains short.
  const double s1 = z * (c[0] + w * (c[2] + w * (c[4] + w * (c[6] + w * (c[8] + w * c[10])))));
  const double s2 = w * (c[1] + w * (c[3] + w * (c[5] + w * (c[7] + w * c[9]))));
  if (interval < 0)
    return negative ? -(a - a * (s1 + s2)) : a - a * (s1 + s2);
  const double result = ATAN_HIGH[interval] - ((a * (s1 + s2) - ATAN_LOW[interval]) - a);
  return negative ? -result : result;
}

double Atan2(double y, double x)
{
  if (x != x || y != y)
    return x + y;
  if (x == 1.0)
    return Atan(y);
  const bool yNegative = std::signbit(y);
  const bool xNegative = std::signbit(x);
  if (y == 0.0)
    return !xNegative ? y : (yNegative ? -PI : PI);
  if (x == 0.0)
    return yNegative ? -PI / 2 : PI / 2;
  if (std::isinf(x))
  {
    if (std::isinf(y))
    {
      const double angle = xNegative ? 3.0 * PI / 4 : PI / 4;
      return yNegative ? -angle : angle;
    }
    if (!xNegative)
      return yNegative ? -0.0 : 0.0;
    return yNegative ? -PI : PI;
  }
  if (std::isinf(y))
    return yNegative ? -PI / 2 : PI / 2;

  const double ay = yNegative ? -y : y;
  const double ax = xNegative ? -x : x;
  double z;
  // Scaling by powers of two is exact, so these tests see the ratio without dividing.
  if (ay > ax * TWO_POWER_60)
    z = PI / 2 + 0.5 * PI_LOW;
  else if (xNegative && ay * TWO_POWER_60 < ax)
    z = 0.0;
  else
    z = Atan(ay / ax);
  if (!xNegative)
    return yNegative ? -z : z;
  return yNegative ? (z - PI_LOW) - PI : PI - (z - PI_LOW);
}

float Atan2f(float y, float x) { return static_cast<float>(Atan2(y, x)); }
