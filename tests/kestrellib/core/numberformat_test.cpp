/*
 * Checks the text made from numbers for display: thousands separators, K, M and G suffixes,
 * percentages, and the colour codes around them. The tests pair a formatter's result with the
 * exact expected string, and coloured results first pass through Shown so that the one-byte colour
 * sign can be compared with readable literals. Depending on the formatter, the colour follows the
 * caller, the sign of the value together with a flag, or a reference value.
 */
#include "core/numberformat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// The colour sign written as "§" so expectations read as the player sees them.
std::string Shown(const CString& text)
{
  // The sign is one byte in the text but two in a UTF-8 literal, so it is replaced as a string
  // rather than as a char.
  std::string shown;
  for (char c : text.GetStdString())
    shown += c == COLOUR_SIGN ? std::string("§") : std::string(1, c);
  return shown;
}

// Raw units are thousandths: Fix(123) is 0.123 and Fix(12500) is 12.5.
CFixedPoint Fix(int32_t thousandths) { return CFixedPoint::FromRaw(thousandths); }
CFixedPoint64 Fix64(double value) { return CFixedPoint64(value); }
} // namespace

// The formatters shorten at different sizes: FormatLargeNumber from 1000, FormatShortNumber from
// 100000, and FormatMillions from 1000000, where the value is divided by 1000 and marked M, so
// 1234567 is 1234.56M.
TEST(NumberFormatTest, PlainNumbers)
{
  struct Case
  {
    CString text;
    const char* expected;
  };
  // FormatLargeNumber cuts digits off instead of rounding: 1999 with one decimal is 1.9K, and
  // -1999 with none is -1K. Decimals are held between 0 and 4, and K has three at the most to
  // give, so 1050 with 4 asked is 1.050K while 1234567 with 7 asked is 1.2345M. INT32_MIN is tried
  // on the signed integer formatters because its magnitude does not fit an int32_t.
  const Case cases[] = {
      {FormatThousands(0), "0"},
      {FormatThousands(999), "999"},
      {FormatThousands(1000), "1,000"},
      {FormatThousands(1234567), "1,234,567"},
      {FormatThousands(-5), "-5"},
      {FormatThousands(-1000000), "-1,000,000"},
      {FormatThousands(1000001), "1,000,001"},
      {FormatThousands(INT32_MAX), "2,147,483,647"},
      {FormatThousands(INT32_MIN), "-2,147,483,648"},

      {FormatLargeNumber(999, 2), "999"},
      {FormatLargeNumber(-999, 2), "-999"},
      {FormatLargeNumber(1000, 2), "1.00K"},
      {FormatLargeNumber(1234567, 2), "1.23M"},
      {FormatLargeNumber(-1999, 0), "-1K"},
      {FormatLargeNumber(1999, 1), "1.9K"},
      {FormatLargeNumber(999999, 3), "999.999K"},
      {FormatLargeNumber(1050, 4), "1.050K"},
      {FormatLargeNumber(1000050, 4), "1.0000M"},
      {FormatLargeNumber(2000000000, 4), "2.0000G"},
      {FormatLargeNumber(1234567, 7), "1.2345M"},
      {FormatLargeNumber(1234567, -1), "1M"},
      {FormatLargeNumber(INT32_MIN, 2), "-2.14G"},
      {FormatLargeUnsigned(4294967295u, 3), "4.294G"},
      {FormatLargeUnsigned(999, 3), "999"},

      {FormatMillions(999999), "999999"},
      {FormatMillions(-999999), "-999999"},
      {FormatMillions(1000000), "1000.00M"},
      {FormatMillions(2500000), "2500.00M"},
      {FormatMillions(1234567), "1234.56M"},
      {FormatMillions(1500000000), "1500.00G"},
      {FormatMillions(INT32_MIN), "-2147.48G"},

      {FormatShortNumber(99999), "99999"},
      {FormatShortNumber(100000), "100K"},
      {FormatShortNumber(123456), "123K"},
      {FormatShortNumber(-250000), "-250K"},
      {FormatShortNumber(123456789), "123M"},
      {FormatShortNumber(INT32_MIN), "-2147M"},

      {FormatPercent(Fix(123), 1), "12.3%"},
      {FormatPercent(Fix(-50), 0), "-5%"},
      {FormatFixedPoint(Fix(999999), 2), "1000.00"},
      {FormatFixedPoint(Fix(1000500), 2), "1.00K"},
      {FormatFixedPoint(Fix(-1234567), 1), "-1.2K"},
      {FormatFixedPoint(Fix(12345), 1), "12.3"},
      {FormatFixedPoint64(Fix64(1000.5), 2), "1.00K"},
      {FormatFixedPoint64(Fix64(-2.5), 1), "-2.5"},
      {FormatFixedPoint64(CFixedPoint64::FromRaw(int64_t{INT32_MIN} * 32768), 1), "-2.1G"},
  };
  // For fixed-point input the suffix is chosen from the value before rounding: 999.999 with two
  // decimals becomes 1000.00 and gets no K, while 1000.5 becomes 1.00K. The last case is built
  // from raw units, 32768 to the whole, and stands for -2147483648.
  for (const Case& c : cases)
    EXPECT_EQ(c.text.GetString(), c.expected);
}

// The arguments are the value, the number's colour, the unit's colour, and whether the sign picks
// the colour. With the flag set, green or red replaces the caller's colour: -1234567 with §Y comes
// out as §R-1.23M.
TEST(NumberFormatTest, ColouredValuesWithUnits)
{
  // A hex escape takes in every hex digit that follows it. The characters !, G, R, W and Y end it,
  // but a colour letter from A to F would need a split literal.
  EXPECT_EQ(Shown(FormatColouredValue(1234567, "", "\xA7!", false)), "1.23§!M§!");
  EXPECT_EQ(Shown(FormatColouredValue(1234567, "", "\xA7!", true)), "§G1.23§!M§!");
  EXPECT_EQ(Shown(FormatColouredValue(-1234567, "\xA7Y", "", true)), "§R-1.23M§!");
  EXPECT_EQ(Shown(FormatColouredValue(-1234567, "\xA7Y", "", false)), "§Y-1.23M§!");
  // Below 1000 no unit letter follows, and the text closes right after the digits.
  EXPECT_EQ(Shown(FormatColouredValue(999, "\xA7Y", "", false)), "§Y999§!");
  EXPECT_EQ(Shown(FormatColouredValue(INT32_MIN, "", "", true)), "§R-2.14G§!");
  EXPECT_EQ(Shown(FormatColouredUnsigned(4294967295u, "\xA7Y", "", false)), "§Y4.29G§!");
  EXPECT_EQ(Shown(FormatColouredUnsigned(1500, "\xA7Y", "\xA7W", true)), "§G1.50§WK§!");
  // Long caller texts are kept whole.
  const CString colour(std::string(40, 'c'));
  // 40 characters of colour, the digit 5, and the two bytes of the closing reset; the colour sign
  // is still a single byte here.
  EXPECT_EQ(FormatColouredValue(5, colour, "", false).GetLength(), 40 + 1 + 2);
}

// The flag says whether a positive value is good. When it is set, positive is green and negative
// red; when it is clear, the two swap, so -5% is green. Zero is yellow either way.
TEST(NumberFormatTest, ColouredBySignAndFlag)
{
  struct Case
  {
    CString text;
    const char* expected;
  };
  // The Percent forms take a fraction and multiply by 100, so Fix(123) shows 12.3%; the
  // PercentValue forms take percent already, so Fix(12500) shows 12.5%. A zero drops its suffix
  // text: with " days" it is +0.0 alone. A null suffix adds nothing. The integer
  // FormatColouredSigned writes zero without a plus, unlike the fixed-point overloads.
  const Case cases[] = {
      {FormatColouredPercentSigned(Fix(123), 1, true), "§G+12.3%§!"},
      {FormatColouredPercentSigned(Fix(-50), 1, false), "§G-5.0%§!"},
      {FormatColouredPercentSigned(Fix(-50), 0, false), "§G-5%§!"},
      {FormatColouredPercentSigned(Fix(50), 0, false), "§R+5%§!"},
      {FormatColouredPercentSigned(Fix(0), 1, true), "§Y+0.0%§!"},
      {FormatColouredPercentSigned(Fix64(0.125), 1, true), "§G+12.5%§!"},
      {FormatColouredPercentSigned(Fix64(-0.5), 0, true), "§R-50%§!"},
      {FormatColouredPercentSigned(Fix64(0), 0, true), "§Y+0%§!"},
      {FormatColouredPercent(Fix(250), 0, true), "§G25%§!"},
      {FormatColouredPercent(Fix(250), 0, false), "§R25%§!"},
      {FormatColouredPercent(Fix(0), 2, false), "§Y0.00%§!"},
      {FormatColouredPercent(Fix64(-0.25), 0, false), "§G-25%§!"},
      {FormatColouredPercentValueSigned(Fix(12500), 1, true), "§G+12.5%§!"},
      {FormatColouredPercentValueSigned(Fix(0), 1, true), "§Y+0.0%§!"},
      {FormatColouredPercentValueSigned(7, false), "§R+7%§!"},
      {FormatColouredPercentValueSigned(0, false), "§Y+0%§!"},
      {FormatColouredPercentValue(Fix(-12500), 1, true), "§R-12.5%§!"},
      {FormatColouredPercentValue(-7, true), "§R-7%§!"},
      {FormatColouredPercentValue(0, true), "§Y0%§!"},
      {FormatColouredSigned(Fix64(2.5), 1, true, " days"), "§G+2.5 days§!"},
      {FormatColouredSigned(Fix64(-2.5), 1, true, nullptr), "§R-2.5§!"},
      {FormatColouredSigned(Fix64(0), 1, true, " days"), "§Y+0.0§!"},
      {FormatColouredSignedLarge(Fix64(1500), 1, false), "§R+1.5K§!"},
      {FormatColouredSignedLarge(Fix64(-15), 1, false), "§G-15.0§!"},
      {FormatColouredSignedLarge(Fix64(0), 1, false), "§Y+0.0§!"},
      {FormatColouredSigned(Fix(0), 0, true), "§Y+0§!"},
      {FormatColouredSigned(Fix(1500), 1, true), "§G+1.5§!"},
      {FormatColouredSigned(0, true), "§Y0§!"},
      {FormatColouredSigned(3, true), "§G+3§!"},
      {FormatColouredSigned(INT32_MIN, true), "§R-2147483648§!"},
      {FormatColoured(Fix64(1.5), 1, true), "§G1.5§!"},
      {FormatColoured(Fix(-1500), 1, true), "§R-1.5§!"},
      {FormatColoured(Fix(0), 0, true), "§Y0§!"},
      {FormatColoured(4, false), "§R4§!"},
      {FormatColoured(0, false), "§Y0§!"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Shown(c.text), c.expected);
}

TEST(NumberFormatTest, ColouredAgainstAReference)
{
  // The reference is 1, raw 1000: equal is yellow, and one thousandth either way already turns
  // green or red.
  EXPECT_EQ(Shown(FormatFactorPercent(Fix(1000), 0)), "§Y100%§!");
  EXPECT_EQ(Shown(FormatFactorPercent(Fix(1001), 1)), "§G100.1%§!");
  EXPECT_EQ(Shown(FormatFactorPercent(Fix(999), 1)), "§R99.9%§!");
  // The two ends are special: 0 is red and 1 is green. Half is yellow, and so is 1.2, past the
  // end.
  EXPECT_EQ(Shown(FormatProgressPercent(Fix(500), 0)), "§Y50%§!");
  EXPECT_EQ(Shown(FormatProgressPercent(Fix(0), 0)), "§R0%§!");
  EXPECT_EQ(Shown(FormatProgressPercent(Fix(1000), 0)), "§G100%§!");
  EXPECT_EQ(Shown(FormatProgressPercent(Fix(1200), 0)), "§Y120%§!");
  // The colour stays open here: no reset follows the name, and the closing bracket and the space
  // belong to the text.
  EXPECT_EQ(Shown(FormatTickOrCross(true, "Ready")), "(§G*Ready) ");
  EXPECT_EQ(Shown(FormatTickOrCross(false, "Ready")), "(§RXReady) ");
}
