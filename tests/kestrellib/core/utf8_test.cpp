#include "core/utf8.h"

#include <gtest/gtest.h>

TEST(Utf8Test, Cp1252RoundTripsEveryByte)
{
  std::string all;
  for (int b = 1; b < 256; ++b)
    all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Utf8Test, ConvertsTheSpecialRowAndLatin1)
{
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");     // euro sign
  EXPECT_EQ(Cp1252ToUtf8("\x8A\xE9"), "\xC5\xA0\xC3\xA9"); // S caron, e acute
  EXPECT_EQ(Cp1252ToUtf8("\xA7Y"), "\xC2\xA7Y");
  EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC"), "\x80");
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");  // not in the code page
  EXPECT_EQ(Utf8ToCp1252("caf\xE9"), "caf\xE9"); // not UTF-8: taken as Latin-1
  EXPECT_EQ(Utf8ToCp1252("\xC3"), "\xC3");       // cut sequence
  EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "\xED\xA0\x80"); // surrogate halves are not UTF-8
}
