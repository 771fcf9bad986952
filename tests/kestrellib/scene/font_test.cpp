// Measuring text with a font that has no glyphs of its own: every byte alike, colour codes nothing.
#include "scene/font.h"

#include <gtest/gtest.h>

TEST(FontTest, TheWidestLineCountsAndColourCodesTakeNoWidth)
{
  CFont font("ui_font");
  font.SetByteWidth(7);
  const struct
  {
    const char* text;
    int32_t length;
    int32_t width;
  } cases[] = {
      {"", -1, 0},
      {"abc", -1, 21},
      {"\xA7Yabc\xA7W", -1, 21},
      {"ab\ncdef\ng", -1, 28},
      {"abcdef", 2, 14},
      // A colour code cut off by the length measures nothing.
      {"ab\xA7Y", 3, 14},
      {"\xA7", -1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(font.GetTextWidth(c.text, c.length), c.width) << c.text << " " << c.length;
  EXPECT_EQ(font.GetTextWidth(nullptr, -1), 0);
}
