#include "core/codepage.h"

#include <gtest/gtest.h>

TEST(CodePageTest, EveryByteRoundTripsThroughUtf8)
{
  std::string all;
  for (int i = 1; i < 256; ++i)
    all += static_cast<char>(i);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)).GetStdString(), all);
}

TEST(CodePageTest, KnownCharacters)
{
  EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");          // é
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");      // €
  EXPECT_EQ(Cp1252ToUtf8("\xA7"), "\xC2\xA7");          // the colour sign
  EXPECT_EQ(Utf8ToCp1252("\xC5\xA0"), "\x8A");          // Š
  EXPECT_EQ(Utf8ToCp1252("\xD0\x96"), "?");             // Cyrillic: not in the code page
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");               // cut short
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");            // overlong
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80x"), "?x");   // outside the basic plane
}
