/*
 * Runs ScanInteger over a table of texts, checking the characters consumed, the value and the
 * overflow flag, then tries 32-bit targets and ToInt32.
 */
#include "core/numberscan.h"

#include <gtest/gtest.h>

TEST(NumberScanTest, FormattedIntegerConversions)
{
  struct Case
  {
    const char* text;
    bool detectBase;
    size_t used;
    int64_t value;
    bool outOfRange = false;
  };
  // Overflow wraps modulo 2^64 while all digits are still consumed: 18446744073709551617 is 2^64 +
  // 1 and gives 1. With base detection, 08 stops after the 0 because 8 is no octal digit, and 0x
  // without a hex digit counts as the lone 0.
  const Case cases[] = {
      {"42", true, 2, 42},
      {"  -17abc", true, 5, -17},
      {"+8", true, 2, 8},
      {"0x1F", true, 4, 31},
      {"0X1f", true, 4, 31},
      {"0x", true, 1, 0},
      {"0xg", true, 1, 0},
      {"010", true, 3, 8},
      {"08", true, 1, 0},
      {"010", false, 3, 10},
      {"0x1F", false, 1, 0},
      {"-", true, 0, -1},
      {"", true, 0, -1},
      {"abc", false, 0, -1},
      {".5", true, 0, -1},
      {"\t\n 7", false, 4, 7},
      {"- 7", false, 0, -1},
      {"9223372036854775807", false, 19, INT64_MAX},
      {"-9223372036854775808", false, 20, INT64_MIN},
      {"18446744073709551617", false, 20, 1, true},
      {"9223372036854775808", false, 19, INT64_MIN, true},
      {"-9223372036854775809", false, 20, INT64_MAX, true},
      {"0x7FFFFFFFFFFFFFFF", true, 18, INT64_MAX},
      {"-0x8000000000000000", true, 19, INT64_MIN},
      {"0x10000000000000000", true, 19, 0, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    int64_t value = -1;
    // Starts as the opposite of the expected flag, so a scan that does not set it fails.
    bool outOfRange = !c.outOfRange;
    EXPECT_EQ(ScanInteger(c.text, c.detectBase, &value, &outOfRange), c.used);
    EXPECT_EQ(value, c.value);
    // With nothing consumed, value must keep its -1, but the flag is left unchecked.
    if (c.used > 0)
      EXPECT_EQ(outOfRange, c.outOfRange);
  }
  int32_t narrow = 0;
  // 2^32 + 1 keeps its low 32 bits, which are 1.
  EXPECT_EQ(ScanInteger("4294967297", false, &narrow), 10u);
  EXPECT_EQ(narrow, 1);
  EXPECT_EQ(ScanInteger("-2147483648", true, &narrow), 11u);
  EXPECT_EQ(narrow, INT32_MIN);
  EXPECT_EQ(ToInt32("12x"), 12);
  EXPECT_EQ(ToInt32("x12"), 0);
  EXPECT_EQ(ToInt32(nullptr), 0);
}
