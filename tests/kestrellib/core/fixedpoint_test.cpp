/*
 * Pins down the arithmetic, conversions, texts and elementary functions of two fixed-point types:
 * a 32-bit one counting thousandths and a 64-bit one counting steps of 1/32768. Most tests feed
 * raw integers in and compare raw integers out, so a difference of a single step shows. Tables
 * hold the chosen edge cases, while two repeatable spreads of raw values drive the round trips
 * through text. Overflow, division by zero and arguments outside a function's domain have fixed
 * answers here, and a change to one of them is a change of behaviour.
 */
#include "core/fixedpoint.h"
#include "core/log.h"
#include "core/numberscan.h"
#include "core/string.h"

#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Sets the stored integer directly, past the rounding of the float constructors: Raw(1500) is 1.5.
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }
// Here one whole is 32768 steps, so Raw64(49152) is 1.5.
CFixedPoint64 Raw64(int64_t raw) { return CFixedPoint64::FromRaw(raw); }

// Raw values spread over the whole range, ends included.
std::vector<int32_t> SpreadOfRawValues()
{
  std::vector<int32_t> values = {
      INT32_MIN, INT32_MIN + 1, -1000001, -1500, -1000,   -999,    -500,          -1,       0, 1, 5, 50,
      999,       1000,          1001,     1500,  2147482, 2147483, INT32_MAX - 1, INT32_MAX};
  uint32_t x = 12345;
  for (int i = 0; i < 2000; ++i)
  {
    // The generator runs in unsigned arithmetic, where overflow wraps by definition, and starts
    // from a constant, so a failing value turns up again on the next run.
    x = x * 1664525u + 1013904223u;
    values.push_back(static_cast<int32_t>(x));
  }
  return values;
}

std::vector<int64_t> SpreadOfRaw64Values()
{
  std::vector<int64_t> values = {INT64_MIN, INT64_MIN + 1, -49152, -32768, -16384,        -1,       0,
                                 1,         16384,         32767,  32768,  INT64_MAX - 1, INT64_MAX};
  uint64_t x = 987654321;
  for (int i = 0; i < 2000; ++i)
  {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    values.push_back(static_cast<int64_t>(x));
    // Unshifted draws are nearly all huge. Shifting by 0 to 59 bits adds values of small and
    // middling size, with the sign kept.
    values.push_back(static_cast<int64_t>(x) >> (i % 60));
  }
  return values;
}
} // namespace

TEST(CFixedPointTest, ConversionsFromFloatsWorkInSinglePrecision)
{
  struct Case
  {
    float x;
    int32_t raw;
  };
  // Halves go up, towards positive infinity: 0.0015 is 1.5 thousandths and becomes 2, while
  // -0.0015 is -1.5 and becomes -1. The last case shows the single precision: 2147483000 is no
  // float, as floats of that size lie 128 apart, and the nearest one is 2147483008.
  const Case cases[] = {{0.1f, 100},    {0.0005f, 1},       {-0.0005f, 0},           {0.0015f, 2},
                        {-0.0015f, -1}, {-0.0004f, 0},      {-0.0006f, -1},          {1.0f, 1000},
                        {-2.5f, -2500}, {123.456f, 123456}, {2147483.0f, 2147483008}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(CFixedPoint(c.x).GetRaw(), c.raw);
    // A double gives the same raw value as the float, even for the last case, where arithmetic in
    // double would have kept 2147483000.
    EXPECT_EQ(CFixedPoint(static_cast<double>(c.x)).GetRaw(), c.raw);
  }
  EXPECT_EQ(CFixedPoint(0.0005).GetRaw(), 1);
  EXPECT_EQ(CFixedPoint(-0.0005).GetRaw(), 0);
  EXPECT_EQ(CFixedPoint(7).GetRaw(), 7000);
  EXPECT_EQ(CFixedPoint(-7).GetRaw(), -7000);
  // Out of range wraps as the integer arithmetic does; what is no number becomes 0.
  EXPECT_EQ(CFixedPoint(4294967.296f).GetRaw(), 0);
  EXPECT_EQ(CFixedPoint(1e300).GetRaw(), 0);
  EXPECT_EQ(CFixedPoint(std::nan("")).GetRaw(), 0);
  // 3000000 × 1000 is 3000000000, beyond the 32-bit end, so the raw value wraps to -1294967296.
  EXPECT_EQ(CFixedPoint(3000000).GetRaw(), static_cast<int32_t>(3000000000u));
}

TEST(CFixedPointTest, RoundingAndTruncation)
{
  // Truncation goes towards zero: -1.9 gives -1, where rounding down would give -2.
  EXPECT_EQ(Raw(-1900).GetTruncated(), -1);
  EXPECT_EQ(Raw(1900).GetTruncated(), 1);
  struct Case
  {
    int32_t raw;
    int32_t rounded;
  };
  // Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, with the negative side
  // mirrored. One thousandth past the half decides normally, so 2.501 gives 3.
  const Case cases[] = {{2500, 2}, {-2500, -2}, {3500, 4}, {500, 0},  {1500, 2},
                        {-500, 0}, {-1500, -2}, {1499, 1}, {2501, 3}, {-2501, -3}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(Raw(c.raw).GetRounded(), c.rounded);
  }
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(-3.5f), -4);
  // The largest float below one half. Adding 0.5 and cutting off the fraction would fail here,
  // because the sum rounds to 1.0 in single precision.
  EXPECT_EQ(RoundToInt(0.49999997f), 0);
  EXPECT_EQ(RoundToInt(std::nanf("")), 0);

  EXPECT_FLOAT_EQ(Raw(1500).Get(), 1.5f);
  // The whole part also drops the fraction towards zero, so -1.5 becomes -1 and not -2.
  EXPECT_EQ(Raw(-1500).GetWholePart().GetRaw(), -1000);
  EXPECT_EQ(Raw(1500).GetWholePartPlusOne().GetRaw(), 2000);
  EXPECT_EQ(CFixedPoint::One().GetRaw(), 1000);
}

TEST(CFixedPointTest, ArithmeticTable)
{
  struct Case
  {
    const char* name;
    CFixedPoint result;
    int32_t raw;
  };
  // Results too large for 32 bits keep their low 32 bits. Thus min / -0.001 is 2147483648000,
  // which is 500 × 2^32, and leaves 0. Dividing by the int 536870912 must not first turn it into
  // thousandths: 536870912000 is 125 × 2^32, would wrap to 0 and give the -1 of a zero divisor
  // instead of 0.
  const Case cases[] = {
      {"1.0 * 0.001", Raw(1000) * Raw(1), 1},
      {"0.5 * 0.001", Raw(500) * Raw(1), 0},
      {"-0.5 * 0.001", Raw(-500) * Raw(1), 0},
      {"50 * 50", Raw(50000) * Raw(50000), 2500000},
      {"46.341 * 46.341", Raw(46341) * Raw(46341), 2147488},
      {"1 / 3", Raw(1000) / Raw(3000), 333},
      {"-1 / 3", Raw(-1000) / Raw(3000), -333},
      {"2 / 0", Raw(2000) / Raw(0), -1},
      {"2000000 / 0.5 wraps", Raw(2000000000) / Raw(500), static_cast<int32_t>(4000000000u)},
      {"1.5 + 2", Raw(1500) + 2, 3500},
      {"2 + 1.5", 2 + Raw(1500), 3500},
      {"1.5 - 2", Raw(1500) - 2, -500},
      {"2 - 1.5", 2 - Raw(1500), 500},
      {"1.5 * 3", Raw(1500) * 3, 4500},
      {"3 * 1.5", 3 * Raw(1500), 4500},
      {"1 / 3 (int)", Raw(1000) / 3, 333},
      {"1 / 0 (int)", Raw(1000) / 0, -1},
      {"1 / 536870912 (int)", Raw(1000) / 536870912, 0},
      {"3 / 2.0", 3 / Raw(2000), 1500},
      {"1.5 * 0.5 (double)", Raw(1500) * 0.5, 750},
      {"0.5 * 1.5 (double)", 0.5 * Raw(1500), 750},
      {"1.5 - 0.25f", Raw(1500) - 0.25f, 1250},
      {"-x", -Raw(1500), -1500},
      {"abs", Raw(-1500).Abs(), 1500},
      {"max + 0.001 wraps", Raw(INT32_MAX) + Raw(1), INT32_MIN},
      {"min - 0.001 wraps", Raw(INT32_MIN) - Raw(1), INT32_MAX},
      {"-min wraps", -Raw(INT32_MIN), INT32_MIN},
      {"abs of min", Raw(INT32_MIN).Abs(), INT32_MIN},
      {"min / -0.001", Raw(INT32_MIN) / Raw(-1), 0},
      {"min * -1 (int)", Raw(INT32_MIN) * -1, INT32_MIN},
      {"max + max (int) wraps", Raw(INT32_MAX) + INT32_MAX, 2147482647},
      // A product with one is the value itself, to the ends of the range: a product of factors may leave them out.
      {"max * 1", Raw(INT32_MAX) * CFixedPoint::One(), INT32_MAX},
      {"min * 1", Raw(INT32_MIN) * CFixedPoint::One(), INT32_MIN},
      {"1 * -0.001", CFixedPoint::One() * Raw(-1), -1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result.GetRaw(), c.raw);
  }

  // A product with a whole number's fixed-point form is the product with the number itself, wrapping alike.
  for (const int32_t raw : {INT32_MIN, INT32_MIN + 1, -1000001, -1, 0, 1, 999, 715827883, INT32_MAX})
    for (const int n : {-7, 3, 5, 10})
      EXPECT_EQ((Raw(raw) * CFixedPoint(n)).GetRaw(), (Raw(raw) * n).GetRaw()) << raw << " by " << n;

  // The raw value runs 1500, 2000, 1750, then 1750 × 2000 / 1000 = 3500, and last 3500 × 1000 /
  // 500 = 7000.
  CFixedPoint v = Raw(1500);
  v += Raw(500);
  v -= Raw(250);
  v *= Raw(2000);
  v /= Raw(500);
  EXPECT_EQ(v.GetRaw(), 7000);
  // The decrement takes away one whole, 1000 raw, and not one thousandth.
  EXPECT_EQ((--v).GetRaw(), 6000);

  // With a float on the left the result stays a float: 1.5, 3, 2 and then 0.5.
  float f = 1.0f;
  f += Raw(500);
  EXPECT_FLOAT_EQ(f, 1.5f);
  f *= Raw(2000);
  EXPECT_FLOAT_EQ(f, 3.0f);
  f -= Raw(1000);
  f /= Raw(4000);
  EXPECT_FLOAT_EQ(f, 0.5f);
}

TEST(CFixedPointTest, ComparisonsWithWholeNumbersDoNotWrap)
{
  EXPECT_TRUE(Raw(1500) > Raw(1499));
  EXPECT_TRUE(Raw(1000) == 1);
  EXPECT_TRUE(1 == Raw(1000));
  EXPECT_TRUE(Raw(1500) >= 1);
  EXPECT_TRUE(2 > Raw(1500));
  EXPECT_TRUE(Raw(-1) < 0);
  // 2,147,484 × 1000 does not fit in 32 bits: compared in 64.
  EXPECT_TRUE(Raw(INT32_MAX) < 2147484);
  // -2147484 × 1000 is -2147484000, just under INT32_MIN. Wrapped to 32 bits it would be
  // 2147483296, a positive number, and the comparison would turn round.
  EXPECT_TRUE(Raw(INT32_MIN) > -2147484);
  EXPECT_TRUE(Raw(500) == 0.5);
  EXPECT_TRUE(Raw(500) < 0.6f);
  EXPECT_TRUE(0.4 < Raw(500));
}

TEST(CFixedPointTest, SixtyFourBitType)
{
  EXPECT_EQ(CFixedPoint64(1.5).GetRaw(), 49152);
  EXPECT_EQ(CFixedPoint64(-1.5).GetRaw(), -49152);
  // Half a step rounds away from zero on both sides, unlike in the 32-bit type, where -0.0005
  // becomes 0.
  EXPECT_EQ(CFixedPoint64(0.5 / 32768).GetRaw(), 1);
  EXPECT_EQ(CFixedPoint64(-0.5 / 32768).GetRaw(), -1);
  EXPECT_EQ(CFixedPoint64(std::nan("")).GetRaw(), 0);
  // The first argument is the low half and the second the high half.
  EXPECT_EQ(CFixedPoint64(0x12345678u, 0x9ABCDEF0u).GetRaw(), static_cast<int64_t>(0x9ABCDEF012345678ull));

  // Truncation rounds down in this type: -1.5 gives -2 and -0.5 gives -1, where the 32-bit type
  // goes towards zero.
  EXPECT_EQ(Raw64(-49152).GetTruncated(), -2);
  EXPECT_EQ(Raw64(-49152).GetRounded(), -2);
  EXPECT_EQ(Raw64(-16384).GetTruncated(), -1);
  EXPECT_EQ(Raw64(49152).GetTruncated(), 1);
  EXPECT_FLOAT_EQ(Raw64(49152).Get(), 1.5f);

  EXPECT_EQ(Raw64(1).ToFixedPoint().GetRaw(), 0);
  // The conversion rounds down as well: -1 × 1000 / 32768 is about -0.03 and becomes -1, while the
  // same amount above zero becomes 0.
  EXPECT_EQ(Raw64(-1).ToFixedPoint().GetRaw(), -1);
  EXPECT_EQ(Raw64(32768).ToFixedPoint().GetRaw(), 1000);
  EXPECT_EQ(Raw64(-49152).ToFixedPoint().GetRaw(), -1500);

  EXPECT_EQ((Raw64(49152) * Raw64(65536)).GetRaw(), 98304);
  EXPECT_EQ((Raw64(-49152) * Raw64(32768)).GetRaw(), -49152);
  // 32768 × 32768 / 98304 is 10922.67. Division cuts towards zero, so the negative quotient below
  // is -10922, though products and truncation round down.
  EXPECT_EQ((Raw64(32768) / Raw64(98304)).GetRaw(), 10922);
  EXPECT_EQ((Raw64(-32768) / Raw64(98304)).GetRaw(), -10922);
  EXPECT_EQ((Raw64(49152) + Raw64(16384)).GetRaw(), 65536);
  EXPECT_EQ((Raw64(49152) - Raw64(65536)).GetRaw(), -16384);
  EXPECT_TRUE(Raw64(-1) < Raw64(0));
  EXPECT_TRUE(Raw64(5) <= Raw64(5));
  EXPECT_TRUE(Raw64(5) >= Raw64(4));

  // Wrapping and the division cases that would trap: defined values, no signed overflow.
  EXPECT_EQ((Raw64(INT64_MAX) + Raw64(1)).GetRaw(), INT64_MIN);
  EXPECT_EQ((Raw64(INT64_MIN) - Raw64(1)).GetRaw(), INT64_MAX);
  // The low 64 bits of this square are 1, and scaling back by 32768 leaves 0.
  EXPECT_EQ((Raw64(INT64_MAX) * Raw64(INT64_MAX)).GetRaw(), 0);
  EXPECT_EQ((Raw64(32768) / Raw64(0)).GetRaw(), -1);
  EXPECT_EQ((Raw64(0) / Raw64(0)).GetRaw(), -1);
  // The dividend is scaled by 32768 before dividing, and INT64_MIN loses its one set bit in that
  // step. What is divided is 0, which is also why dividing it by raw 1 gives 0 below.
  EXPECT_EQ((Raw64(INT64_MIN) / Raw64(-1)).GetRaw(), 0);
  // Scaled by 2^15, -(2^48) becomes exactly INT64_MIN. Dividing that by -1 overflows in hardware,
  // so this pair needs its fixed answer, INT64_MIN.
  EXPECT_EQ((Raw64(-(int64_t{1} << 48)) / Raw64(-1)).GetRaw(), INT64_MIN);
  EXPECT_EQ((Raw64(INT64_MIN) / Raw64(1)).GetRaw(), 0);
  // The whole part is -(2^48), whose low 32 bits are 0.
  EXPECT_EQ(Raw64(INT64_MIN).GetTruncated(), 0);
}

// The compound forms change the value in place with the raw arithmetic of the binary operators, wrapping
// at 64 bits; unary minus negates the raw value.
TEST(CFixedPointTest, SixtyFourBitInPlaceOperations)
{
  const struct
  {
    char op;
    int64_t a;
    int64_t b;
    int64_t expected;
  } cases[] = {
      {'+', 49152, 16384, 65536},
      {'+', INT64_MAX, 1, INT64_MIN},
      {'-', 49152, 65536, -16384},
      {'-', INT64_MIN, 1, INT64_MAX},
      {'*', 49152, 65536, 98304},
      {'*', -49152, 32768, -49152},
      {'*', -1, 1, -1}, // the shift is arithmetic: -1/32768 squared stays one step below zero
      {'*', INT64_MAX, INT64_MAX, 0},
      {'n', 49152, 0, -49152},
      {'n', -1, 0, 1},
      {'n', INT64_MIN, 0, INT64_MIN},
      {'z', -49152, 0, 0},
  };
  for (const auto& c : cases)
  {
    CFixedPoint64 value = Raw64(c.a);
    // Starts at the value itself, so that the cases without a returned reference pass the identity
    // check at the end.
    CFixedPoint64* result = &value;
    switch (c.op)
    {
    case '+':
      result = &(value += Raw64(c.b));
      break;
    case '-':
      result = &(value -= Raw64(c.b));
      break;
    case '*':
      result = &(value *= Raw64(c.b));
      break;
    case 'n':
      value = -value;
      break;
    default:
      value.Zero();
      break;
    }
    EXPECT_EQ(value.GetRaw(), c.expected) << c.op << " " << c.a << " " << c.b;
    // A compound operator has to return the object it changed and not a copy, or chained
    // operations would be lost.
    EXPECT_EQ(result, &value);
  }
}

TEST(CFixedPointTest, ScriptTextOfThousandths)
{
  struct Case
  {
    int32_t raw;
    const char* text;
  };
  const Case cases[] = {{-500, "-0.500"},
                        {-1500, "-1.500"},
                        {2000, "2.000"},
                        {0, "0.000"},
                        {5, "0.005"},
                        {-5, "-0.005"},
                        {1234, "1.234"},
                        {INT32_MIN, "-2147483.648"},
                        {INT32_MAX, "2147483.647"}};
  for (const Case& c : cases)
    EXPECT_EQ(Raw(c.raw).ToScriptText().GetString(), c.text);
  // The digits written by hand match the formatted print of the same thousandths across the whole range.
  for (const int32_t raw : SpreadOfRawValues())
  {
    // Integer division drops the sign when the whole part is 0: -500 splits into 0 and -500. The
    // minus must then be written separately to get "-0.500", while -1500 has its sign in the whole
    // part, -1.
    const int32_t whole = raw / 1000;
    const int32_t fraction = raw % 1000;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%s%d.%03d", fraction < 0 && whole == 0 ? "-" : "", whole,
                  fraction < 0 ? -fraction : fraction);
    ASSERT_EQ(Raw(raw).ToScriptText().GetString(), expected) << raw;
  }
}

TEST(CFixedPointTest, ParsingDataFileNumbers)
{
  struct Case
  {
    const char* text;
    bool number;
    int32_t raw;
    const char* normalised;
  };
  // The whole part follows C integer notation: "010.5" is octal 8 plus 0.5, and "0x10" is 16. It
  // needs a digit in front of the point, so ".5" is no number. Decimals beyond the third are cut
  // and not rounded, and trailing text is ignored. The normalised text keeps the whole part as
  // written and pads the decimals to three, but adds no point to a plain "7".
  const Case cases[] = {
      {"-0.500", true, -500, "-0.500"},
      {"-1.5", true, -1500, "-1.500"},
      {"1.2349", true, 1234, "1.234"},
      {"010.5", true, 8500, "010.500"},
      {".5", false, 0, ""},
      {"abc", false, 0, ""},
      {"", false, 0, ""},
      {"-", false, 0, ""},
      {"7", true, 7000, "7"},
      {"-0.25", true, -250, "-0.250"},
      {"1.05", true, 1050, "1.050"},
      {"1.", true, 1000, "1.000"},
      {"0x10", true, 16000, "0x10"},
      {"+2.5", true, 2500, "+2.500"},
      {"1.5x", true, 1500, "1.500"},
      {"2147483.647", true, INT32_MAX, "2147483.647"},
      {"-2147483.648", true, INT32_MIN, "-2147483.648"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    // A value that no case yields, so a failed parse that wrote to its output would show.
    CFixedPoint value = Raw(42);
    CString normalised;
    EXPECT_EQ(CFixedPoint::ParseText(c.text, &value, &normalised), c.number);
    EXPECT_EQ(value.GetRaw(), c.number ? c.raw : 42);
    EXPECT_EQ(normalised.GetString(), c.normalised);
  }
}

TEST(CFixedPointTest, LenientConversionOfTokens)
{
  struct Case
  {
    const char* text;
    int32_t raw;
  };
  // This conversion reads the whole part as decimal, so "010.5" is 10.5 and not the 8.5 of
  // ParseText. It accepts ".5" and gives 0 for a text without a number, with no sign of failure.
  const Case cases[] = {{"1.5", 1500},    {"-1.5", -1500}, {"-0.5", -500}, {"1.05", 1050}, {"1.2349", 1234},
                        {"010.5", 10500}, {"abc", 0},      {".5", 500},    {"3", 3000},    {"-0.005", -5}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CFixedPoint::FromText(c.text).GetRaw(), c.raw);
  }
}

TEST(CFixedPointTest, MalformedValueIsReportedWithFileAndLine)
{
  RecordingLog log;
  CFixedPoint value = Raw(1250);
  EXPECT_FALSE(value.ReadText("abc", CString("common/test.txt"), 12));
  // A failed read leaves the earlier value in place, so a default set beforehand survives a
  // malformed token.
  EXPECT_EQ(value.GetRaw(), 1250);
  EXPECT_TRUE(value.ReadText("-0.25", CString("common/test.txt"), 13));
  EXPECT_EQ(value.GetRaw(), -250);
  const std::vector<SLoggedLine>& lines = log.Lines();
  // The good read in between must add no line of its own.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].category, LOG_KESTREL_ERROR);
  EXPECT_EQ(lines[0].text,
            "Error: \"Malformed token: abc, near line: 12\n\" in file: \"common/test.txt\" near line: 12\n");
}

TEST(CFixedPointTest, TextAndBinaryFormsKeepEveryValue)
{
  for (const int32_t raw : SpreadOfRawValues())
  {
    CFixedPoint back;
    // The round trip holds despite the octal reading in ParseText because the written whole part
    // has no leading zeros.
    ASSERT_TRUE(CFixedPoint::ParseText(Raw(raw).ToScriptText(), &back)) << raw;
    ASSERT_EQ(back.GetRaw(), raw);
    ASSERT_EQ(CFixedPoint::FromText(Raw(raw).ToScriptText()).GetRaw(), raw);
    // The binary form carries the raw thousandths as an integer token, read back with "%i".
    int32_t binary = 0;
    ASSERT_GT(ScanInteger(CString(raw), true, &binary), 0u);
    ASSERT_EQ(binary, raw);
  }
  for (const int64_t raw : SpreadOfRaw64Values())
  {
    // One step is about 0.00003, so five decimals tell neighbours apart and rounding to the
    // nearest step restores the raw value. Values near the ends use 63 bits, more than a double
    // holds, so a conversion through double would fail here.
    ASSERT_EQ(CFixedPoint64::FromText(Raw64(raw).ToScriptText()).GetRaw(), raw) << Raw64(raw).ToScriptText();
    int64_t binary = 0;
    ASSERT_GT(ScanInteger(std::to_string(raw).c_str(), false, &binary), 0u);
    ASSERT_EQ(binary, raw);
  }
}

TEST(CFixedPointTest, SixtyFourBitTexts)
{
  EXPECT_EQ(Raw64(-49152).ToScriptText().GetString(), "-1.50000");
  EXPECT_EQ(Raw64(0).ToScriptText().GetString(), "0.00000");
  EXPECT_EQ(Raw64(1).ToScriptText().GetString(), "0.00003");
  EXPECT_EQ(Raw64(INT64_MIN).ToScriptText().GetString(), "-281474976710656.00000");
  // The last decimal is rounded: 32767 / 32768 is 0.999969 and prints as .99997.
  EXPECT_EQ(Raw64(INT64_MAX).ToScriptText().GetString(), "281474976710655.99997");
  EXPECT_EQ(CFixedPoint64::FromText("-0.5").GetRaw(), -16384);
  EXPECT_EQ(CFixedPoint64::FromText("3").GetRaw(), 98304);
  // 0.1 × 32768 is 3276.8, which rounds to 3277.
  EXPECT_EQ(CFixedPoint64::FromText("0.1").GetRaw(), 3277);
  EXPECT_EQ(CFixedPoint64::FromText("abc").GetRaw(), 0);
}

TEST(CFixedPointTest, LogarithmAndExponential)
{
  struct Case
  {
    const char* name;
    CFixedPoint result;
    int32_t raw;
  };
  // These are the results of the approximations in thousandths, not the nearest true values: 2 to
  // the power 3 gives 7.985, and Sin 1.571 slightly exceeds 1. Code that needs a sine within -1 to
  // 1 cannot rely on it. Exp -5 is the reciprocal of Exp 5: 1000 × 1000 / 148295 gives 6. Tan
  // 1.571 is raw -1, the answer of a division by zero, as the cosine there is 0.
  const Case cases[] = {
      {"Log 1", Raw(1000).Log(), 0},
      {"Log 2.718", Raw(2718).Log(), 1000},
      {"Log 2", Raw(2000).Log(), 693},
      {"Log 10", Raw(10000).Log(), 2303},
      {"Log 1.5", Raw(1500).Log(), 406},
      {"Log 0.5", Raw(500).Log(), -690},
      {"Exp 0", Raw(0).Exp(), 1000},
      {"Exp 1", Raw(1000).Exp(), 2716},
      {"Exp -1", Raw(-1000).Exp(), 368},
      {"Exp 2", Raw(2000).Exp(), 7384},
      {"Exp 5", Raw(5000).Exp(), 148295},
      {"Exp 14.5", Raw(14500).Exp(), 1977081955},
      {"Exp -5 (reciprocal)", Raw(-5000).Exp(), 6},
      {"Log10 10", Raw(10000).Log10(), 1000},
      {"Log10 1000", Raw(1000000).Log10(), 3000},
      {"Pow 2 3", CFixedPoint::Pow(Raw(2000), Raw(3000)), 7985},
      {"Pow -2 3", CFixedPoint::Pow(Raw(-2000), Raw(3000)), -7985},
      {"Pow -2 2", CFixedPoint::Pow(Raw(-2000), Raw(2000)), 3994},
      {"Pow 9 0.5", CFixedPoint::Pow(Raw(9000), Raw(500)), 2997},
      {"Sin 0", Raw(0).Sin(), 0},
      {"Sin 1", Raw(1000).Sin(), 842},
      {"Sin 1.571", Raw(1571).Sin(), 1004},
      {"Sin -1", Raw(-1000).Sin(), -842},
      {"Cos 0", Raw(0).Cos(), 1004},
      {"Cos 1.571", Raw(1571).Cos(), 0},
      {"Tan 0.785", Raw(785).Tan(), 998},
      {"Tan 1.571", Raw(1571).Tan(), -1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result.GetRaw(), c.raw);
  }
}

TEST(CFixedPointTest, ElementaryFunctionsOutsideTheirDomain)
{
  // No logarithm of 0 or below: the value of the smallest positive number, never a hang.
  const int32_t smallest = Raw(1).Log().GetRaw();
  // The logarithm of 0.001 is about -6.908. The bounds leave room for the approximation, and the
  // checks that follow compare with the computed value.
  EXPECT_LT(smallest, -6000);
  EXPECT_GT(smallest, -7000);
  EXPECT_EQ(Raw(0).Log().GetRaw(), smallest);
  EXPECT_EQ(Raw(-5000).Log().GetRaw(), smallest);
  EXPECT_EQ(Raw(INT32_MIN).Log().GetRaw(), smallest);
  EXPECT_EQ(Raw(INT32_MAX).Log().GetRaw(), 14579);
  // The exponential ends at the largest value above the range and at 0 far below it.
  EXPECT_EQ(Raw(14600).Exp().GetRaw(), INT32_MAX);
  EXPECT_EQ(Raw(1000000).Exp().GetRaw(), INT32_MAX);
  EXPECT_EQ(Raw(INT32_MAX).Exp().GetRaw(), INT32_MAX);
  EXPECT_EQ(Raw(-30000).Exp().GetRaw(), 0);
  EXPECT_EQ(Raw(INT32_MIN).Exp().GetRaw(), 0);
  // Below about -2.2 the plain series drifts and below -4.9 it turns negative; the reciprocal does not.
  int32_t previous = 0;
  // A step of 7 does not divide 1000, so the walk meets many different fractions. It stops at 14.5
  // because the result reaches the largest value shortly after.
  for (int32_t raw = -20000; raw <= 14500; raw += 7)
  {
    const int32_t e = Raw(raw).Exp().GetRaw();
    // The curve must never fall as the argument rises, which also catches a jump where one method
    // of calculation hands over to another. Starting from 0 rules out negative results.
    ASSERT_GE(e, previous) << raw;
    // One per cent covers the large results. The extra 0.002 is for the small ones, where a single
    // thousandth is already more than one per cent.
    ASSERT_NEAR(e / 1000.0, std::exp(raw / 1000.0), std::exp(raw / 1000.0) * 0.01 + 0.002) << raw;
    previous = e;
  }
  EXPECT_EQ(Raw(0).Sqrt().GetRaw(), 0);
  EXPECT_EQ(Raw(-4000).Sqrt().GetRaw(), 0);
  // Zero has no logarithm to multiply, yet its power must be 0 and not a small positive remainder.
  EXPECT_EQ(CFixedPoint::Pow(Raw(0), Raw(2000)).GetRaw(), 0);
}

TEST(CFixedPointTest, SquareRootWithinAFewThousandths)
{
  EXPECT_EQ(Raw(4000).Sqrt().GetRaw(), 2000);
  EXPECT_EQ(Raw(1000000).Sqrt().GetRaw(), 31623);
  for (const int32_t raw : SpreadOfRawValues())
  {
    // Negative values have no root to compare with; their answer of 0 is checked in the domain
    // test.
    if (raw <= 0)
      continue;
    const double exact = std::sqrt(raw / 1000.0);
    ASSERT_NEAR(Raw(raw).Sqrt().GetRaw() / 1000.0, exact, 0.003) << raw;
  }
}

TEST(CFixedPointTest, RandomFractionKeepsTheSignOfTheDraw)
{
  EXPECT_EQ(CFixedPoint::RandomFraction(1234).GetRaw(), 234);
  EXPECT_EQ(CFixedPoint::RandomFraction(-1234).GetRaw(), -234);
  // The remainder takes the sign of the draw, so the fraction lies between -0.999 and 0.999.
  // INT32_MIN works without being negated, which would overflow: its last three digits give -648.
  EXPECT_EQ(CFixedPoint::RandomFraction(INT32_MIN).GetRaw(), -648);
  EXPECT_EQ(CFixedPoint::RandomFraction(999).GetRaw(), 999);
}

TEST(CFixedPointTest, WhatLuaSees)
{
  // A number on the left works in floating point and answers a number.
  EXPECT_DOUBLE_EQ(LuaAdd(1.25, Raw(1500)), 2.75);
  EXPECT_DOUBLE_EQ(LuaSub(1.0, Raw(1500)), -0.5);
  // The fixed-point value reaches Lua through single precision, and 0.001f widened to double is
  // not 0.001. The expected value has to take the same route.
  EXPECT_DOUBLE_EQ(LuaMul(0.5, Raw(1)), static_cast<double>(0.001f) * 0.5);
  EXPECT_DOUBLE_EQ(LuaDiv(3.0, Raw(2000)), 1.5);
  EXPECT_TRUE(LuaEq(1.5, Raw(1500)));
  EXPECT_TRUE(LuaLt(1.4, Raw(1500)));
  EXPECT_TRUE(LuaLe(1.5, Raw(1500)));
  // On the right, the number goes through the float rule: 0.0004 is 0.000, so 0.5 × 0.0004 is 0.
  EXPECT_EQ((Raw(500) * 0.0004).GetRaw(), 0);
  EXPECT_EQ(LuaToString(Raw(1500)), "1.5");
  // Numbers print with six significant digits, so 1234.567 loses its last decimal.
  EXPECT_EQ(LuaToString(Raw(1234567)), "1234.57");
  EXPECT_EQ(LuaToString(Raw(-1)), "-0.001");
  EXPECT_EQ(LuaToString(Raw64(49152)), "1.5");
  // 2^40 / 2^15 is 33554432, which has more than six digits and switches to exponent form.
  EXPECT_EQ(LuaToString(Raw64(int64_t{1} << 40)), "3.35544e+07");

  EXPECT_STREQ(GetFixedPointLuaClass().name, "CFixedPoint");
  EXPECT_STREQ(GetFixedPoint64LuaClass().name, "CFixedPoint64");
}
