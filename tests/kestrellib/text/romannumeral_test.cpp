/*
 * Pins the numerals ToRomanNumeral builds from L, X, V and I: 99 is L, XL and IX, so "LXLIX", 100
 * is "LL", and zero or a negative number gives empty text.
 */
#include "text/romannumeral.h"

#include <gtest/gtest.h>

TEST(RomanNumeralTest, FoursAndNinesSubtractFortyStartsWithXLAndEachFiftyAddsAnL)
{
  const std::pair<int32_t, const char*> cases[] = {{1, "I"},     {3, "III"},      {4, "IV"},  {5, "V"},
                                                   {9, "IX"},    {14, "XIV"},     {39, "XXXIX"}, {40, "XL"},
                                                   {49, "XLIX"}, {50, "L"},       {99, "LXLIX"}, {100, "LL"},
                                                   {0, ""},      {-3, ""}};
  for (const auto& [number, text] : cases)
    EXPECT_EQ(ToRomanNumeral(number), text) << number;
}
