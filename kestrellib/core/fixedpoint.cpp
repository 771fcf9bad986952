/*
 * Converts fixed-point values from and to floating point and text, computes their elementary
 * functions, and describes both types to Lua. Floating-point input is scaled, rounded and wrapped
 * to the raw width; from there the elementary functions stay in integers, built on DivideRaw,
 * MultiplyRaw and Wrap. Log10 and Pow build on Log, Pow also on Exp, and Cos and Tan on Sin, so a
 * change in one of these shifts the results of the others. The functions keep no state between
 * calls and need no set order.
 */
#include "core/fixedpoint.h"

#include "core/log.h"
#include "core/numberscan.h"
#include "core/string.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

namespace
{
// Raw values in thousandths, each rounded on its own: twice RAW_PI is 6284, not RAW_TWO_PI.
constexpr int32_t RAW_E = 2718;
constexpr int32_t RAW_LN10 = 2303;
constexpr int32_t RAW_PI = 3142;
constexpr int32_t RAW_TWO_PI = 6283;
constexpr int32_t RAW_HALF_PI = 1571;

// An integral double to 32 bits as two's complement would hold it; NaN and infinities give 0.
int32_t WrapIntegral32(double value)
{
  if (!std::isfinite(value))
    return 0;
  if (value >= -2147483648.0 && value < 2147483648.0)
    return static_cast<int32_t>(value);
  // A direct cast of an out-of-range double is undefined. The remainder lies within 2^32 of zero,
  // so it fits int64_t, and the unsigned casts keep its low 32 bits: 2147483648.0 becomes
  // -2147483648.
  const double rest = std::fmod(value, 4294967296.0);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(rest))));
}

int64_t WrapIntegral64(double value)
{
  // Both bounds are powers of two and exact as doubles. INT64_MAX is not: it would round up to
  // 2^63, which is why the upper test is a strict "less than".
  constexpr double TWO_63 = 9223372036854775808.0;
  constexpr double TWO_64 = 18446744073709551616.0;
  if (!std::isfinite(value))
    return 0;
  double rest = (value >= -TWO_63 && value < TWO_63) ? value : std::fmod(value, TWO_64);
  // The remainder can still be almost 2^64 either way, so one shift by 2^64 brings it into the
  // signed range: 2^63 becomes -2^63.
  if (rest >= TWO_63)
    rest -= TWO_64;
  else if (rest < -TWO_63)
    rest += TWO_64;
  return static_cast<int64_t>(rest);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A text's sign as a reader sees it: the first character after leading white space.
bool StartsNegative(const char* text)
{
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\v' || *text == '\f' || *text == '\r')
    ++text;
  return *text == '-';
}
} // namespace

int32_t RoundToInt(float x)
{
  if (std::isnan(x))
    return 0;
  const float below = std::floor(x);
  // For an infinity this is NaN, both comparisons below fail, and WrapIntegral32 turns the
  // infinity into 0.
  const float fraction = x - below;
  float result = below;
  // A half goes up only from an odd floor: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The test is
  // "not 0" because fmod of a negative odd number is -1.
  if (fraction > 0.5f || (fraction == 0.5f && std::fmod(below, 2.0f) != 0.0f))
    result = below + 1.0f;
  return WrapIntegral32(result);
}

CFixedPoint::CFixedPoint(float x)
{
  // Adding half a thousandth before the floor rounds to the nearest thousandth for negative values
  // too: -1.5 becomes about -1499.5 and floors to -1500. The float variables hold each step to
  // single precision; in double some inputs would land on a neighbouring thousandth.
  const float sum = x + 0.0005f;
  const float product = sum * 1000.0f;
  m_Raw = WrapIntegral32(std::floor(product));
}

namespace
{
float NarrowToFloat(double x)
{
  // Casting a double beyond the float range is undefined, so such values become infinities, which
  // the float constructor turns into 0. NaN fails both tests and ends as 0 as well.
  constexpr double LARGEST = std::numeric_limits<float>::max();
  if (x > LARGEST)
    return std::numeric_limits<float>::infinity();
  if (x < -LARGEST)
    return -std::numeric_limits<float>::infinity();
  return static_cast<float>(x);
}
} // namespace

CFixedPoint::CFixedPoint(double x) : CFixedPoint(NarrowToFloat(x)) {}

// The division is done in double because a float holds whole numbers exactly only up to 2^24; this
// way the value is rounded to single precision once.
float CFixedPoint::Get() const { return static_cast<float>(m_Raw / 1000.0); }

int32_t CFixedPoint::GetRounded() const { return RoundToInt(Get()); }

float& operator+=(float& x, CFixedPoint a)
{
  x = static_cast<float>(static_cast<double>(x) + static_cast<double>(a.Get()));
  return x;
}

float& operator-=(float& x, CFixedPoint a)
{
  x = static_cast<float>(static_cast<double>(x) - static_cast<double>(a.Get()));
  return x;
}

float& operator*=(float& x, CFixedPoint a)
{
  x = static_cast<float>(static_cast<double>(x) * static_cast<double>(a.Get()));
  return x;
}

float& operator/=(float& x, CFixedPoint a)
{
  // A zero divisor has no special answer here: the result is an infinity, or NaN for 0 / 0, not
  // the -0.001 of fixed-point division.
  x = static_cast<float>(static_cast<double>(x) / static_cast<double>(a.Get()));
  return x;
}

// The series of ln(1 + y) after dividing by e until the value lies below 2. The series only converges for
// positive values: zero and negative values are answered as the logarithm of the smallest positive value.
CFixedPoint CFixedPoint::Log() const
{
  int32_t a = m_Raw;
  if (a == 1000)
    return CFixedPoint();
  if (a <= 0)
    a = 1;
  int32_t wholes = 0;
  // Each division by e takes one whole off the logarithm: 5.000 becomes 1.839 with wholes = 1.
  // Afterwards y lies between -999 and 999, so the powers of y shrink and the loop below ends.
  while (a >= 2000)
  {
    a = DivideRaw(a, RAW_E);
    ++wholes;
  }
  const int32_t y = a - 1000;
  int32_t sum = y;
  int32_t term = y;
  int64_t n = 1000;
  for (;;)
  {
    // term holds the next power of y with its sign, and n the matching divisor in thousandths. For
    // 1.5 the steps are 500 - 125 + 41 - 15 + 6 - 2 + 1, which gives 0.406.
    term = Wrap(-int64_t{MultiplyRaw(term, y)});
    n += 1000;
    const int32_t step = DivideRaw(term, n);
    sum = Wrap(int64_t{sum} + step);
    if (step == 0)
      break;
  }
  return FromRaw(Wrap(int64_t{wholes} * 1000 + sum));
}

CFixedPoint CFixedPoint::Log10() const { return FromRaw(DivideRaw(Log().m_Raw, RAW_LN10)); }

namespace
{
// The power series of e^a for a ≥ 0, term by term. Where the 32-bit sum would leave the range (arguments
// above about 14.5) the answer is the largest value instead of what wrapping would leave.
int32_t ExpSeries(int32_t a)
{
  int64_t sum = 1000;
  int32_t term = 1000;
  int64_t n = 1000;
  for (;;)
  {
    // Each term is the previous one times a / k. For a = 1000 the sum is 1000 + 1000 + 500 + 166 +
    // 41 + 8 + 1 = 2716.
    const int32_t q = CFixedPoint::DivideRaw(a, n);
    const int64_t next = int64_t{q} * term / 1000;
    sum += next;
    // This test must come before the narrowing below: no term is negative, so a sum within 32 bits
    // proves that next fits as well.
    if (sum > INT32_MAX)
      return INT32_MAX;
    term = static_cast<int32_t>(next);
    n += 1000;
    if (term == 0)
      return static_cast<int32_t>(sum);
  }
}
} // namespace

// For a negative argument the series alternates with terms far larger than its result, and the truncation
// of every term leaves noise: below about -2.2 it drifts, below -4.9 it even turns negative. A negative
// argument is therefore answered as the reciprocal of the series of its magnitude.
CFixedPoint CFixedPoint::Exp() const
{
  if (m_Raw >= 0)
    return FromRaw(ExpSeries(m_Raw));
  // INT32_MIN has no positive counterpart in 32 bits, so the largest value stands in for its
  // magnitude.
  const int32_t magnitude = m_Raw == INT32_MIN ? INT32_MAX : -m_Raw;
  // The series is at least 1000, so the divisor is never 0. Exp of -1 is 1000000 / 2716 = 368, and
  // a series held at INT32_MAX gives 0.
  return FromRaw(DivideRaw(1000, ExpSeries(magnitude)));
}

// Newton's iteration from half the argument, on x squared in millionths and in 64 bits, so that neither
// the truncation of small squares nor the range of large ones stops it early; it ends when a step rounds
// to nothing, within a thousandth of the root.
CFixedPoint CFixedPoint::Sqrt() const
{
  if (m_Raw <= 0)
    return CFixedPoint();
  // With x in thousandths, x squared is in millionths, so the target is scaled to match. For 9.000
  // x runs 4500, 3250, 3010, 3001 and stops there.
  const int64_t target = int64_t{m_Raw} * 1000;
  int64_t x = DivideRaw(m_Raw, 2000);
  for (int i = 0; i < 100; ++i)
  {
    // A raw value of 1 starts from x = 0, where the quotient would divide by zero; the step of -1
    // moves x to 1 and the iteration goes on to 32.
    const int64_t step = x == 0 ? -1 : (x * x - target) / (2 * x);
    if (step == 0)
      break;
    x -= step;
  }
  return FromRaw(Wrap(x));
}

CFixedPoint CFixedPoint::Sin() const
{
  // The remainder keeps the sign of m_Raw, so a negative one is moved up by a full turn. The folds
  // below then bring the angle into 0 to RAW_HALF_PI, where three terms of the series are enough.
  int32_t d = m_Raw % RAW_TWO_PI;
  if (d < 0)
    d += RAW_TWO_PI;
  const bool negative = d > RAW_PI;
  if (negative)
    d -= RAW_PI;
  if (d > RAW_HALF_PI)
    d = RAW_HALF_PI - (d - RAW_HALF_PI);
  int32_t s = DivideRaw(d, 1000);
  // The divisors 6000 and 120000 are 3! and 5! in thousandths. An angle of 1.000 gives 1000 - 166
  // + 8 = 842; at RAW_HALF_PI the sum is 1571 - 646 + 79 = 1004, so results can pass 1.000
  // slightly.
  int32_t c = MultiplyRaw(MultiplyRaw(d, d), d);
  s -= DivideRaw(c, 6000);
  c = MultiplyRaw(MultiplyRaw(c, d), d);
  s += DivideRaw(c, 120000);
  return FromRaw(negative ? -s : s);
}

CFixedPoint CFixedPoint::Cos() const { return (*this + FromRaw(RAW_HALF_PI)).Sin(); }

CFixedPoint CFixedPoint::Tan() const
{
  const CFixedPoint c = Cos();
  // The same answer that DivideRaw gives for a divisor of 0.
  if (c.m_Raw == 0)
    return FromRaw(-1);
  return FromRaw(DivideRaw(Sin().m_Raw, c.m_Raw));
}

CFixedPoint CFixedPoint::Pow(CFixedPoint base, CFixedPoint exponent)
{
  // The logarithm is taken of the magnitude, and a base of 0 counts as 0.001 there. The sign
  // returns only for an odd whole exponent, so a negative base with a fractional exponent gives a
  // positive result.
  const CFixedPoint logarithm = base.Abs().Log();
  const CFixedPoint power = FromRaw(MultiplyRaw(logarithm.m_Raw, exponent.m_Raw)).Exp();
  const bool oddWhole = exponent.m_Raw % 1000 == 0 && (exponent.m_Raw / 1000) % 2 != 0;
  return base.m_Raw < 0 && oddWhole ? -power : power;
}

CString CFixedPoint::ToScriptText() const
{
  // Written often (every saved number): digits by hand, not through the formatted-print machinery.
  const int32_t q = m_Raw / 1000;
  const int32_t r = m_Raw % 1000;
  char buffer[32];
  char* end = buffer;
  // A whole part of 0 prints without a sign, so -500 needs its minus written here to become
  // "-0.500"; for -1500 to_chars writes it.
  if (r < 0 && q == 0)
    *end++ = '-';
  end = std::to_chars(end, buffer + sizeof(buffer), q).ptr;
  const int32_t fraction = r < 0 ? -r : r;
  *end++ = '.';
  *end++ = static_cast<char>('0' + fraction / 100);
  *end++ = static_cast<char>('0' + fraction / 10 % 10);
  *end++ = static_cast<char>('0' + fraction % 10);
  // The buffer has no terminating zero, so the length must be passed.
  return CString(buffer, static_cast<size_t>(end - buffer));
}

// The decimals are taken as a field of three digits filled up with zeros; a character that is no digit
// ends the field, so "1.5x" reads as 1.5.
bool CFixedPoint::ParseText(const char* text, CFixedPoint* value, CString* normalised)
{
  int32_t whole = 0;
  // On this return neither value nor normalised has been written; ReadText relies on that to keep
  // its old value.
  if (text == nullptr || ScanInteger(text, true, &whole) == 0)
    return false;
  const char* point = std::strchr(text, '.');
  int32_t raw = 0;
  if (point == nullptr)
    raw = Wrap(int64_t{whole} * 1000);
  else
  {
    char field[4] = {'0', '0', '0', '\0'};
    for (int i = 0; i < 3 && IsDigit(point[1 + i]); ++i)
      field[i] = point[1 + i];
    const int32_t fraction = (field[0] - '0') * 100 + (field[1] - '0') * 10 + (field[2] - '0');
    raw = Wrap(int64_t{whole} * 1000 + (whole < 0 ? -fraction : fraction));
    if (normalised != nullptr)
      *normalised = CString(text, static_cast<size_t>(point - text) + 1) + field;
  }
  // "-0.5" scans as a whole part of 0, which has lost the minus, so the sign is read from the text
  // again and 500 becomes -500.
  if (whole == 0 && StartsNegative(text))
    raw = Wrap(-int64_t{raw});
  if (point == nullptr && normalised != nullptr)
    *normalised = CString(text);
  *value = FromRaw(raw);
  return true;
}

bool CFixedPoint::ReadText(const char* text, const CString& fileName, int line)
{
  if (ParseText(text, this))
    return true;
  // A null text is replaced because streaming a null character pointer is undefined.
  KLOG(LOG_KESTREL_ERROR) << "Error: \"Malformed token: " << (text != nullptr ? text : "") << ", near line: " << line
                          << "\n\" in file: \"" << fileName << "\" near line: " << line << std::endl;
  return false;
}

CFixedPoint CFixedPoint::FromText(const char* text)
{
  if (text == nullptr)
    return CFixedPoint();
  const int32_t whole = ToInt32(text);
  int32_t fraction = 0;
  if (const char* point = std::strchr(text, '.'))
  {
    int digits = 0;
    for (; digits < 3 && IsDigit(point[1 + digits]); ++digits)
      fraction = fraction * 10 + (point[1 + digits] - '0');
    // Fills one or two digits up to thousandths: "1.5" goes 5, 50, 500. Without digits the
    // fraction is already 0.
    for (int i = digits; i > 0 && i < 3; ++i)
      fraction *= 10;
  }
  if (whole < 0 || (whole == 0 && StartsNegative(text)))
    fraction = -fraction;
  return FromRaw(Wrap(int64_t{whole} * 1000 + fraction));
}

CFixedPoint64::CFixedPoint64(double x)
{
  const double scaled = x * 32768.0;
  // trunc cuts toward zero, so the added half must carry the value's sign.
  m_Raw = WrapIntegral64(std::trunc(scaled < 0 ? scaled - 0.5 : scaled + 0.5));
}

// Converting the raw value itself rounds once; going through a double first could round twice.
float CFixedPoint64::Get() const { return static_cast<float>(m_Raw) * (1.0f / 32768.0f); }

CString CFixedPoint64::ToScriptText() const
{
  // Negating in unsigned arithmetic gives even INT64_MIN a magnitude.
  const uint64_t magnitude = m_Raw < 0 ? 0 - static_cast<uint64_t>(m_Raw) : static_cast<uint64_t>(m_Raw);
  char fraction[32];
  std::snprintf(fraction, sizeof(fraction), "%.5f", static_cast<double>(magnitude & 0x7fff) / 32768.0);
  std::string text = m_Raw < 0 ? "-" : "";
  text += std::to_string(magnitude >> 15);
  // Skips the "0" before the point. The largest fraction, 32767 / 32768, prints as 0.99997, so it
  // never rounds up to a whole that would be lost here.
  text += fraction + 1;
  return CString(std::move(text));
}

CFixedPoint64 CFixedPoint64::FromText(const char* text)
{
  if (text == nullptr)
    return CFixedPoint64();
  int64_t whole = 0;
  ScanInteger(text, false, &whole);
  uint64_t raw = static_cast<uint64_t>(whole) * 32768u;
  if (const char* point = std::strchr(text, '.'))
  {
    // Digits beyond a double's precision change nothing.
    char decimal[48] = "0.";
    size_t length = 2;
    // The bound keeps one place free for the terminating zero.
    for (const char* p = point + 1; IsDigit(*p) && length + 1 < sizeof(decimal); ++p)
      decimal[length++] = *p;
    decimal[length] = '\0';
    const double scaled = std::strtod(decimal, nullptr) * 32768.0;
    // The fraction may round up to 32768 and then carries into the whole part: "1.99999" becomes
    // 2.
    uint64_t fraction = static_cast<uint64_t>(scaled + 0.5);
    if (StartsNegative(text))
      fraction = 0 - fraction;
    raw += fraction;
  }
  return FromRaw(static_cast<int64_t>(raw));
}

double LuaAdd(double x, CFixedPoint a) { return x + static_cast<double>(a.Get()); }
double LuaSub(double x, CFixedPoint a) { return x - static_cast<double>(a.Get()); }
double LuaMul(double x, CFixedPoint a) { return x * static_cast<double>(a.Get()); }
double LuaDiv(double x, CFixedPoint a) { return x / static_cast<double>(a.Get()); }
// Compares with the float value exactly: 0.5 equals a CFixedPoint of 0.5, but 0.1 does not equal
// one of 0.1, because the float nearest to 0.1 differs from the double. With the number on the
// right, it is first rounded to thousandths and the two are equal.
bool LuaEq(double x, CFixedPoint a) { return x == static_cast<double>(a.Get()); }
bool LuaLt(double x, CFixedPoint a) { return x < static_cast<double>(a.Get()); }
bool LuaLe(double x, CFixedPoint a) { return x <= static_cast<double>(a.Get()); }

std::string LuaToString(CFixedPoint a)
{
  std::ostringstream stream;
  // Six significant digits can drop decimals: 12345.678 is written as 12345.7.
  stream << a.Get();
  return stream.str();
}

std::string LuaToString(CFixedPoint64 a)
{
  std::ostringstream stream;
  stream << static_cast<double>(a.GetRaw()) / 32768.0;
  return stream.str();
}

namespace
{
// The entries are plain text that the compiler does not check against the functions they name, so
// a renamed or changed operator must be updated here by hand.
const SLuaMember FIXED_POINT_LUA_MEMBERS[] = {
    {"CFixedPoint", "()", "0.000"},
    {"CFixedPoint", "(number)", "CFixedPoint(double): the float rule"},
    {"Get", "(self)", "CFixedPoint::Get"},
    {"GetTruncated", "(self)", "CFixedPoint::GetTruncated"},
    {"Log", "(self)", "CFixedPoint::Log"},
    {"Exp", "(self)", "CFixedPoint::Exp"},
    {"__add", "(CFixedPoint, CFixedPoint)", "operator+"},
    {"__sub", "(CFixedPoint, CFixedPoint)", "operator-"},
    {"__mul", "(CFixedPoint, CFixedPoint)", "operator*"},
    {"__div", "(CFixedPoint, CFixedPoint)", "operator/"},
    {"__eq", "(CFixedPoint, CFixedPoint)", "operator=="},
    {"__lt", "(CFixedPoint, CFixedPoint)", "operator<"},
    {"__le", "(CFixedPoint, CFixedPoint)", "operator<="},
    {"__add", "(CFixedPoint, number)", "operator+(CFixedPoint, double): the number by the float rule first"},
    {"__sub", "(CFixedPoint, number)", "operator-(CFixedPoint, double)"},
    {"__mul", "(CFixedPoint, number)", "operator*(CFixedPoint, double)"},
    {"__div", "(CFixedPoint, number)", "operator/(CFixedPoint, double)"},
    {"__eq", "(CFixedPoint, number)", "operator==(CFixedPoint, double)"},
    {"__lt", "(CFixedPoint, number)", "operator<(CFixedPoint, double)"},
    {"__le", "(CFixedPoint, number)", "operator<=(CFixedPoint, double)"},
    {"__add", "(number, CFixedPoint)", "LuaAdd: in floating point, answers a number"},
    {"__sub", "(number, CFixedPoint)", "LuaSub"},
    {"__mul", "(number, CFixedPoint)", "LuaMul"},
    {"__div", "(number, CFixedPoint)", "LuaDiv"},
    {"__eq", "(number, CFixedPoint)", "LuaEq"},
    {"__lt", "(number, CFixedPoint)", "LuaLt"},
    {"__le", "(number, CFixedPoint)", "LuaLe"},
    {"__tostring", "(self)", "LuaToString(CFixedPoint)"},
};

// Operators are listed only between two CFixedPoint64 values; there are no forms with a plain
// number.
const SLuaMember FIXED_POINT_64_LUA_MEMBERS[] = {
    {"CFixedPoint64", "()", "0"},
    {"CFixedPoint64", "(number)", "CFixedPoint64(double)"},
    {"Get", "(self)", "CFixedPoint64::Get"},
    {"GetTruncated", "(self)", "CFixedPoint64::GetTruncated"},
    {"GetRounded", "(self)", "CFixedPoint64::GetRounded"},
    {"__add", "(CFixedPoint64, CFixedPoint64)", "operator+"},
    {"__sub", "(CFixedPoint64, CFixedPoint64)", "operator-"},
    {"__mul", "(CFixedPoint64, CFixedPoint64)", "operator*"},
    {"__div", "(CFixedPoint64, CFixedPoint64)", "operator/"},
    {"__eq", "(CFixedPoint64, CFixedPoint64)", "operator=="},
    {"__lt", "(CFixedPoint64, CFixedPoint64)", "operator<"},
    {"__le", "(CFixedPoint64, CFixedPoint64)", "operator<="},
    {"__tostring", "(self)", "LuaToString(CFixedPoint64)"},
};
} // namespace

const SLuaClass& GetFixedPointLuaClass()
{
  // A local static, so the returned reference stays valid between calls; std::size keeps the count
  // in step with the table.
  static const SLuaClass luaClass = {"CFixedPoint", FIXED_POINT_LUA_MEMBERS, std::size(FIXED_POINT_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetFixedPoint64LuaClass()
{
  static const SLuaClass luaClass = {"CFixedPoint64", FIXED_POINT_64_LUA_MEMBERS,
                                     std::size(FIXED_POINT_64_LUA_MEMBERS)};
  return luaClass;
}
