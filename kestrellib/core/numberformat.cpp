/*
 * Turns integers and fixed point values into display text: grouped by commas, shortened with a
 * unit letter, shown as a percentage or wrapped in colour codes. The public functions mostly
 * choose flags and closing text and leave the work to a few helpers: Grouping finds how far to
 * shorten, while Coloured picks a colour from the sign. Integers are split into sign text and
 * unsigned magnitude first, so the most negative value takes the same path as the rest. Digits cut
 * off by shortening are dropped, not rounded.
 */
#include "core/numberformat.h"

#include <algorithm>
#include <string>

namespace
{
// The letter after the \xA7 byte selects the colour, and END closes it. A hex escape takes in
// every hex digit that follows, so a code letter from A to F could not be written directly after
// it like this.
const char* const YELLOW = "\xA7Y";
const char* const GREEN = "\xA7G";
const char* const RED = "\xA7R";
const char* const END = "\xA7!";
const char* const PERCENT_END = "%\xA7!";

// By number of thousands groups removed.
const char* const UNITS[] = {"", "K", "M", "G"};
const char* const MILLION_UNITS[] = {"", "M", "G"};

// Computed in unsigned arithmetic, so the most negative value has its magnitude too.
uint32_t Magnitude(int32_t value)
{
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}
const char* SignText(int32_t value) { return value < 0 ? "-" : ""; }

std::string Decimal(uint32_t value) { return std::to_string(value); }

std::string ZeroPadded(uint32_t value, size_t digits)
{
  // Keeps the zeros at the front of a remainder: the 7 left over from 1007 must read "007". Text
  // that is already long enough is unchanged.
  std::string text = Decimal(value);
  if (text.size() < digits)
    text.insert(0, digits - text.size(), '0');
  return text;
}

CFixedPoint Times100(CFixedPoint value)
{
  return CFixedPoint::FromRaw(CFixedPoint::Wrap(int64_t{value.GetRaw()} * 100));
}
// The factor is 100 as a raw value with 15 fraction bits.
CFixedPoint64 Times100(CFixedPoint64 value) { return value * CFixedPoint64::FromRaw(int64_t{100} << 15); }

// How many groups of three digits come off a magnitude to bring it under limit, and 1000 to their power.
struct SGrouping
{
  uint32_t divisor = 1;
  size_t groups = 0;
};

SGrouping Grouping(uint32_t magnitude, uint32_t limit)
{
  SGrouping grouping;
  // With limit 1000, 1234567 goes to 1234 and then 1, giving divisor 1000000 and 2 groups. Even
  // the largest 32-bit value stops at 3 groups, so the divisor still fits and UNITS has an entry
  // for it.
  for (uint32_t a = magnitude; a >= limit; a /= 1000)
  {
    grouping.divisor *= 1000;
    ++grouping.groups;
  }
  return grouping;
}

CString LargeNumber(const char* sign, uint32_t magnitude, int decimals)
{
  const auto [divisor, groups] = Grouping(magnitude, 1000);
  // Under 1000 nothing is shortened and decimals is ignored.
  if (divisor == 1)
    return CString(sign + Decimal(magnitude));
  std::string text = sign + Decimal(magnitude / divisor);
  // The decimals are the leading digits of the remainder: truncated, never rounded.
  const size_t shown = static_cast<size_t>(std::clamp(decimals, 0, 4));
  // 1234567 with 2 decimals leaves 234567 and gives "1.23M". One group has only three digits to
  // offer, so 1234 with 4 decimals gives "1.234K".
  if (shown > 0)
    text += "." + ZeroPadded(magnitude % divisor, 3 * groups).substr(0, shown);
  return CString(text + UNITS[groups]);
}

CString ColouredValue(const CString& colour, const char* sign, uint32_t magnitude, const CString& between)
{
  const auto [divisor, groups] = Grouping(magnitude, 1000);
  // Without a unit letter there is nothing to set apart from the number, so between is left out as
  // well.
  if (divisor == 1)
    return colour + sign + CString(Decimal(magnitude)) + END;
  // The divisor is at least 1000 here, so divisor / 100 is never zero. 1050 leaves 50, then 50 /
  // 10 = 5, padded to "05": "1.05K".
  const std::string number = Decimal(magnitude / divisor) + "." + ZeroPadded(magnitude % divisor / (divisor / 100), 2);
  return colour + sign + CString(number) + between + UNITS[groups] + END;
}

// sign is -1, 0 or 1; zeroNumber is the number text written for zero.
CString Coloured(int sign, bool positiveIsGood, bool plus, const CString& number, const CString& zeroNumber,
                 const char* closing)
{
  // Zero is neither good nor bad, so positiveIsGood has no effect; with plus it reads "+0".
  if (sign == 0)
    return YELLOW + CString(plus ? "+" : "") + zeroNumber + closing;
  // A negative value is green when positiveIsGood is false. Its minus sign is already in number,
  // so only the plus has to be added here.
  CString colour = (sign > 0) == positiveIsGood ? GREEN : RED;
  if (sign > 0 && plus)
    colour += "+";
  return colour + number + closing;
}

// Judged on the raw value, so a tiny value is still coloured as positive or negative however few
// decimals are shown.
template <typename T> int SignOf(T value) { return value.GetRaw() > 0 ? 1 : value.GetRaw() < 0 ? -1 : 0; }
int SignOf(int32_t value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

// The forms shared by both widths of fixed point.
template <typename T> CString FixedPointText(T value, int decimals)
{
  const int32_t whole = value.GetTruncated();
  // From 1000 up the fraction is lost and the decimals come from the whole part: 1234.5 with 1
  // decimal gives "1.2K".
  return Magnitude(whole) > 999 ? FormatLargeNumber(whole, decimals) : CString(value, decimals);
}

template <typename T>
CString ColouredFixedPoint(T value, int decimals, bool positiveIsGood, bool plus, const char* closing)
{
  const CString number(value, decimals);
  return Coloured(SignOf(value), positiveIsGood, plus, number, number, closing);
}

// The value times 100 with a percent sign; zero shows the value itself.
template <typename T> CString ColouredPercentOf(T value, int decimals, bool positiveIsGood, bool plus)
{
  return Coloured(SignOf(value), positiveIsGood, plus, CString(Times100(value), decimals), CString(value, decimals),
                  PERCENT_END);
}
} // namespace

CString FormatPercent(CFixedPoint value, int decimals) { return CString(Times100(value), decimals) + "%"; }

CString FormatThousands(int32_t value)
{
  uint32_t a = Magnitude(value);
  std::string groups;
  while (a > 999)
  {
    // Groups are put in front from the lowest up: 1002003 gives ",003", then ",002,003", and the 1
    // that is left goes before them.
    groups.insert(0, "," + ZeroPadded(a % 1000, 3));
    a /= 1000;
  }
  return CString(SignText(value) + Decimal(a) + groups);
}

CString FormatLargeNumber(int32_t value, int decimals)
{
  return LargeNumber(SignText(value), Magnitude(value), decimals);
}

CString FormatLargeUnsigned(uint32_t value, int decimals) { return LargeNumber("", value, decimals); }

CString FormatMillions(int32_t value)
{
  const uint32_t magnitude = Magnitude(value);
  const auto [divisor, groups] = Grouping(magnitude, 1000000);
  std::string text = SignText(value) + Decimal(magnitude / divisor);
  if (divisor != 1)
    text += "." + ZeroPadded(magnitude % divisor / (divisor / 100), 2) + MILLION_UNITS[groups];
  return CString(text);
}

CString FormatShortNumber(int32_t value)
{
  uint32_t a = Magnitude(value);
  size_t groups = 0;
  // Up to five digits stay in full: 99999 is unchanged, 123456 gives "123K" and 12345678 gives
  // "12345K".
  while (a >= 100000)
  {
    a /= 1000;
    ++groups;
  }
  return CString(SignText(value) + Decimal(a) + UNITS[groups]);
}

CString FormatFixedPoint(CFixedPoint value, int decimals) { return FixedPointText(value, decimals); }

CString FormatFixedPoint64(CFixedPoint64 value, int decimals) { return FixedPointText(value, decimals); }

CString FormatColouredValue(int32_t value, const CString& colour, const CString& between, bool signColour)
{
  // signColour overrides the colour passed in, and zero counts as green here, not yellow as in
  // Coloured.
  const CString chosen = signColour ? CString(value < 0 ? RED : GREEN) : colour;
  return ColouredValue(chosen, SignText(value), Magnitude(value), between);
}

CString FormatColouredUnsigned(uint32_t value, const CString& colour, const CString& between, bool green)
{
  return ColouredValue(green ? CString(GREEN) : colour, "", value, between);
}

CString FormatColouredPercentSigned(CFixedPoint64 value, int decimals, bool positiveIsGood)
{
  return ColouredPercentOf(value, decimals, positiveIsGood, true);
}

CString FormatColouredPercentSigned(CFixedPoint value, int decimals, bool positiveIsGood)
{
  return ColouredPercentOf(value, decimals, positiveIsGood, true);
}

CString FormatColouredPercent(CFixedPoint64 value, int decimals, bool positiveIsGood)
{
  return ColouredPercentOf(value, decimals, positiveIsGood, false);
}

CString FormatColouredPercent(CFixedPoint value, int decimals, bool positiveIsGood)
{
  return ColouredPercentOf(value, decimals, positiveIsGood, false);
}

CString FormatColouredPercentValueSigned(CFixedPoint value, int decimals, bool positiveIsGood)
{
  // The value is already a percentage and is not multiplied: 5 shows as 5 percent, where
  // FormatColouredPercentSigned would show 500.
  return ColouredFixedPoint(value, decimals, positiveIsGood, true, PERCENT_END);
}

CString FormatColouredPercentValueSigned(int32_t value, bool positiveIsGood)
{
  const CString number(value);
  return Coloured(SignOf(value), positiveIsGood, true, number, number, PERCENT_END);
}

CString FormatColouredPercentValue(CFixedPoint value, int decimals, bool positiveIsGood)
{
  return ColouredFixedPoint(value, decimals, positiveIsGood, false, PERCENT_END);
}

CString FormatColouredPercentValue(int32_t value, bool positiveIsGood)
{
  const CString number(value);
  return Coloured(SignOf(value), positiveIsGood, false, number, number, PERCENT_END);
}

CString FormatColouredSigned(CFixedPoint64 value, int decimals, bool positiveIsGood, const char* unit)
{
  const CString number(value, decimals);
  // unit may be null. It is attached only to the nonzero text, so zero appears without it.
  return Coloured(SignOf(value), positiveIsGood, true, number + (unit != nullptr ? unit : ""), number, END);
}

CString FormatColouredSignedLarge(CFixedPoint64 value, int decimals, bool positiveIsGood)
{
  // Only the nonzero text is shortened, so 1234.5 with 1 decimal shows "+1.2K" between the colour
  // codes.
  return Coloured(SignOf(value), positiveIsGood, true, FormatFixedPoint64(value, decimals), CString(value, decimals),
                  END);
}

CString FormatColouredSigned(CFixedPoint value, int decimals, bool positiveIsGood)
{
  return ColouredFixedPoint(value, decimals, positiveIsGood, true, END);
}

CString FormatColouredSigned(int32_t value, bool positiveIsGood)
{
  // The one signed form whose zero has no plus sign.
  if (value == 0)
    return CString(YELLOW) + "0" + END;
  const CString number(value);
  return Coloured(SignOf(value), positiveIsGood, true, number, number, END);
}

CString FormatColoured(CFixedPoint64 value, int decimals, bool positiveIsGood)
{
  return ColouredFixedPoint(value, decimals, positiveIsGood, false, END);
}

CString FormatColoured(CFixedPoint value, int decimals, bool positiveIsGood)
{
  return ColouredFixedPoint(value, decimals, positiveIsGood, false, END);
}

CString FormatColoured(int32_t value, bool positiveIsGood)
{
  const CString number(value);
  return Coloured(SignOf(value), positiveIsGood, false, number, number, END);
}

CString FormatFactorPercent(CFixedPoint value, int decimals)
{
  // Raw 1000 is the neutral factor. The test is exact: 1001 is green and 999 red, even if the
  // decimals shown hide the difference.
  const char* colour = value.GetRaw() == 1000 ? YELLOW : value.GetRaw() > 1000 ? GREEN : RED;
  return colour + CString(Times100(value), decimals) + "%" + END;
}

CString FormatProgressPercent(CFixedPoint value, int decimals)
{
  // Only exactly 0 is red and exactly 1000 green; everything else, including values below 0 or
  // above 1000, is yellow.
  const char* colour = value.GetRaw() == 0 ? RED : value.GetRaw() == 1000 ? GREEN : YELLOW;
  return colour + CString(Times100(value), decimals) + "%" + END;
}

// The mark stands directly before the text inside the brackets, and a space follows them, so
// several results can be joined as they are.
CString FormatTickOrCross(bool ok, const CString& text) { return (ok ? "(\xA7G*" : "(\xA7RX") + text + ") "; }
