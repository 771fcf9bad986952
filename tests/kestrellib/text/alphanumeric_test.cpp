/*
 * Tries IsAlphanumeric at both ends of its three ranges and on the characters just outside them,
 * such as '@' and '[' around A to Z, plus bytes from 0x80 up, which must not count as letters.
 */
#include "text/alphanumeric.h"

#include <gtest/gtest.h>

TEST(AlphanumericTest, OnlyAsciiDigitsAndLettersOfEitherCaseCount)
{
  const std::pair<char, bool> cases[] = {
      {'Q', true},  {'q', true},  {'a', true},  {'z', true},  {'A', true},  {'Z', true},
      {'0', true},  {'9', true},  {'_', false}, {' ', false}, {'-', false}, {'.', false},
      {'@', false}, {'[', false}, {'`', false}, {'{', false}, {'/', false}, {':', false},
      {'\0', false}, {static_cast<char>(0xE9), false}, {static_cast<char>(0xC9), false},
      {static_cast<char>(0xFF), false}, {static_cast<char>(0x80), false},
  };
  // Going through unsigned char prints a failing byte such as 0xE9 as 233, not as a negative
  // number.
  for (const auto& [c, expected] : cases)
    EXPECT_EQ(IsAlphanumeric(c), expected) << static_cast<int>(static_cast<unsigned char>(c));
}
