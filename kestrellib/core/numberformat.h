// Numbers as the interface shows them: percentages, thousands groups, numbers shortened with K, M or G,
// and values coloured by whether they are good for the player: "§Y" neutral, "§G" good, "§R" bad, "§!"
// ending the colour. Flags named positiveIsGood make positive values green; clear, they make them red.
// Every function works on the whole range of its type, the most negative integer included.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>

// T(value × 100, decimals) + "%".
CString FormatPercent(CFixedPoint value, int decimals);
// 1234567 gives 1,234,567.
CString FormatThousands(int32_t value);
// Shortened with K, M or G and up to four decimals, truncated: 1999 with 1 decimal gives 1.9K.
CString FormatLargeNumber(int32_t value, int decimals);
CString FormatLargeUnsigned(uint32_t value, int decimals);
// In full below 1,000,000, else by thousands or millions with M or G and two decimals: 2500000 gives 2500.00M.
CString FormatMillions(int32_t value);
// In full below 100,000, else a whole number of thousands, millions or billions: 123456 gives 123K.
CString FormatShortNumber(int32_t value);
// With the decimals while the whole part is at most 999, else as FormatLargeNumber of the whole part.
CString FormatFixedPoint(CFixedPoint value, int decimals);
CString FormatFixedPoint64(CFixedPoint64 value, int decimals);

// colour, sign, the number shortened with two decimals, between, unit letter, "§!". With signColour the
// colour is "§R" for a negative value and "§G" otherwise instead of the given one.
CString FormatColouredValue(int32_t value, const CString& colour, const CString& between, bool signColour);
// Without sign; green replaces the given colour by "§G".
CString FormatColouredUnsigned(uint32_t value, const CString& colour, const CString& between, bool green);

// Zero is "§Y"; the signed forms write "+" before positive values and before a zero.
CString FormatColouredPercentSigned(CFixedPoint64 value, int decimals, bool positiveIsGood);
CString FormatColouredPercentSigned(CFixedPoint value, int decimals, bool positiveIsGood);
CString FormatColouredPercent(CFixedPoint64 value, int decimals, bool positiveIsGood);
CString FormatColouredPercent(CFixedPoint value, int decimals, bool positiveIsGood);
// The value is in percent already.
CString FormatColouredPercentValueSigned(CFixedPoint value, int decimals, bool positiveIsGood);
CString FormatColouredPercentValueSigned(int32_t value, bool positiveIsGood);
CString FormatColouredPercentValue(CFixedPoint value, int decimals, bool positiveIsGood);
CString FormatColouredPercentValue(int32_t value, bool positiveIsGood);
// The unit (may be null) follows a value other than zero.
CString FormatColouredSigned(CFixedPoint64 value, int decimals, bool positiveIsGood, const char* unit = nullptr);
CString FormatColouredSignedLarge(CFixedPoint64 value, int decimals, bool positiveIsGood);
CString FormatColouredSigned(CFixedPoint value, int decimals, bool positiveIsGood);
// Its zero has no "+": "§Y0§!".
CString FormatColouredSigned(int32_t value, bool positiveIsGood);
CString FormatColoured(CFixedPoint64 value, int decimals, bool positiveIsGood);
CString FormatColoured(CFixedPoint value, int decimals, bool positiveIsGood);
CString FormatColoured(int32_t value, bool positiveIsGood);

// A factor (1.000 unchanged) in percent: yellow at exactly 1.000, green above, red below.
CString FormatFactorPercent(CFixedPoint value, int decimals);
// A fraction done (1.000 complete) in percent: red at 0, green at 1.000, yellow between.
CString FormatProgressPercent(CFixedPoint value, int decimals);
// "(§G*text) " or "(§RXtext) ".
CString FormatTickOrCross(bool ok, const CString& text);
