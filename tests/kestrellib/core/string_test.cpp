/*
 * Pins down the exact results of the string class and its free helpers, mostly as small literal
 * inputs with the bytes expected back. The tests run from number formatting and parsing through
 * hashing, splitting, searching and slicing to in-place edits, and end with ordering and wide
 * text. Text is treated as single bytes in code page 1252, so many cases use bytes from 0x80 up,
 * where a signed char would go negative.
 */
#include "core/fixedpoint.h"
#include "core/string.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// Brackets around each piece make empty pieces visible: two empty ones give "[][]".
std::string Join(const std::vector<CString>& pieces)
{
  std::string out;
  for (const CString& p : pieces)
    out += "[" + p.GetString() + "]";
  return out;
}
} // namespace

TEST(CStringTest, FixedPointTexts)
{
  struct Case
  {
    int32_t raw;
    const char* plain;
    const char* d0;
    const char* d1;
    const char* d2;
    const char* d3;
  };
  // Raw values count thousandths. Ties round away from zero: 1050 gives 1.1 and -250 gives -0.3,
  // and a negative value that rounds to zero keeps its sign. Each text is rounded from the raw
  // value, so 1249 gives 1.2, not 1.3 by way of 1.25. INT32_MIN is here because its magnitude
  // doesn't fit in int32_t.
  const Case cases[] = {
      {1500, "1.5", "2", "1.5", "1.50", "1.500"},      {1050, "1.05", "1", "1.1", "1.05", "1.050"},
      {1005, "1.005", "1", "1.0", "1.01", "1.005"},    {1000, "1", "1", "1.0", "1.00", "1.000"},
      {1249, "1.249", "1", "1.2", "1.25", "1.249"},    {0, "0", "0", "0.0", "0.00", "0.000"},
      {-250, "-0.25", "-0", "-0.3", "-0.25", "-0.250"}, {-1250, "-1.25", "-1", "-1.3", "-1.25", "-1.250"},
      {INT32_MIN, "-2147483.648", "-2147484", "-2147483.6", "-2147483.65", "-2147483.648"},
  };
  for (const Case& c : cases)
  {
    const CFixedPoint v = CFixedPoint::FromRaw(c.raw);
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(CString(v).GetString(), c.plain);
    EXPECT_EQ(CString(v, 0).GetString(), c.d0);
    EXPECT_EQ(CString(v, 1).GetString(), c.d1);
    EXPECT_EQ(CString(v, 2).GetString(), c.d2);
    EXPECT_EQ(CString(v, 3).GetString(), c.d3);
    // Asking for more decimals than the three stored adds no zeros.
    EXPECT_EQ(CString(v, 5).GetString(), c.d3);
  }
}

TEST(CStringTest, OtherNumberTexts)
{
  EXPECT_EQ(CString(int32_t(-42)).GetString(), "-42");
  // The 64-bit type counts in steps of 1/32768, so 49152 is 1.5; its default text keeps trailing
  // zeros, unlike that of CFixedPoint.
  EXPECT_EQ(CString(CFixedPoint64::FromRaw(3 * 32768 / 2)).GetString(), "1.500");
  EXPECT_EQ(CString(CFixedPoint64::FromRaw(-32768), 0).GetString(), "-1");
  EXPECT_EQ(CString(0.125f).GetString(), "0.125");
  EXPECT_EQ(CString(2.5, 6).GetString(), "2.500000");
  EXPECT_EQ(ToString(wchar_t(65)).GetString(), "65");
  EXPECT_EQ(CString("  12abc").ToInt(), 12);
  EXPECT_EQ(CString("abc").ToInt(), 0);
  EXPECT_EQ(CString("99999999999").ToInt(), INT32_MAX);
  EXPECT_FLOAT_EQ(CString("1.25x").ToFloat(), 1.25f);
}

TEST(CStringTest, Hash)
{
  EXPECT_EQ(CString("").Hash(), 0u);
  EXPECT_EQ(CString("a").Hash(), 5917u);
  // Each step adds the byte and multiplies by 61: 97 gives 5917, then (5917 + 98) * 61 = 366915,
  // then (366915 + 99) * 61 = 22387854.
  EXPECT_EQ(CString("abc").Hash(), 22387854u);
  // The byte counts as signed: -23 * 61 = -1403, which wraps to this value in 32 bits.
  EXPECT_EQ(CString("\xE9").Hash(), 4294965893u);
}

TEST(CStringTest, Split)
{
  EXPECT_EQ(Join(CString(",a,,b,").Split(',')), "[][a][][b][]");
  EXPECT_EQ(CString(",a,,b,").Split(',').size(), 5u);
  EXPECT_EQ(Join(CString("").Split(',')), "[]");
  EXPECT_EQ(Join(CString("abc").Split(',')), "[abc]");
}

TEST(CStringTest, FindUnnestedAndSplitUnnested)
{
  const char* toggles = "$\x80";
  EXPECT_EQ(CString("$a~b$").FindUnnested(0, '~', toggles, toggles), -1);
  EXPECT_EQ(CString("$a$~b").FindUnnested(0, '~', toggles, toggles), 3);
  // A closer without an opener isn't ignored: the separator after it stays hidden.
  EXPECT_EQ(CString(")a~b").FindUnnested(0, '~', "(", ")"), -1);
  EXPECT_EQ(CString("(a~b)~c").FindUnnested(0, '~', "(", ")"), 5);
  EXPECT_EQ(Join(CString("a~$b~c$~d").SplitUnnested(toggles, toggles)), "[a][$b~c$][d]");
}

TEST(CStringTest, SearchEdges)
{
  const CString s("abcabc");
  EXPECT_EQ(s.Find('b', -1), -1);
  EXPECT_EQ(s.Find('b', 6), -1);
  EXPECT_EQ(s.Find('b', 2), 4);
  EXPECT_EQ(s.Find("", 3), 3);
  EXPECT_EQ(s.Find("", 6), 6);
  // An empty needle is found at any start up to the length, 6, but not beyond it.
  EXPECT_EQ(s.Find("", 7), -1);
  EXPECT_EQ(s.Find("ca", 0), 2);
  // The second argument is an exclusive upper bound, so 3 finds the 'a' at 0; a negative or too
  // large bound searches the whole string.
  EXPECT_EQ(s.ReverseFind('a', 0), -1);
  EXPECT_EQ(s.ReverseFind('a', 100), 3);
  EXPECT_EQ(s.ReverseFind('a', -1), 3);
  EXPECT_EQ(s.ReverseFind('a', 3), 0);
}

TEST(CStringTest, MidAndSubstring)
{
  const CString s("abcdef");
  EXPECT_EQ(s.Mid(2, 100).GetString(), "cdef");
  // Mid takes a begin and an exclusive end, and an end before the begin means the rest of the
  // string. The constructor below takes a begin and a count instead, with -1 for the rest.
  EXPECT_EQ(s.Mid(4, 1).GetString(), "ef");
  EXPECT_EQ(s.Mid(6, 6).GetString(), "");
  EXPECT_EQ(s.Mid(1, 3).GetString(), "bc");
  EXPECT_THROW(s.Mid(7, 8), std::out_of_range);
  EXPECT_EQ(CString(s, 2, -1).GetString(), "cdef");
  EXPECT_EQ(CString(s, 2, 2).GetString(), "cd");
  EXPECT_THROW(CString(s, 7, 1), std::out_of_range);
}

TEST(CStringTest, TrimAndBlanks)
{
  EXPECT_EQ(CString(" \t\n \n").Trim().GetString(), "");
  // Trim leaves a carriage return in place, while TrimBlanks below leaves newlines too.
  EXPECT_EQ(CString(" a b\r").Trim().GetString(), "a b\r");
  EXPECT_EQ(CString("\n a \t").TrimBlanks().GetString(), "\n a");
  EXPECT_TRUE(CString("").IsBlank());
  EXPECT_TRUE(CString("   ").IsBlank());
  EXPECT_FALSE(CString("\t").IsBlank());
  EXPECT_FALSE(CString("").HasHighCharacters());
  EXPECT_TRUE(CString("a\x80").HasHighCharacters());
  EXPECT_EQ(CString("a\nb\n").Indent(2).GetString(), "  a\n  b\n");
  // Empty lines get no indent.
  EXPECT_EQ(CString("a\n\nb").Indent(1).GetString(), " a\n\n b");
}

TEST(CStringTest, ReplaceOperations)
{
  CString s("aXbXc");
  EXPECT_TRUE(s.Replace("X", "--"));
  EXPECT_EQ(s.GetString(), "a--bXc");
  EXPECT_FALSE(s.Replace("Q", "x"));

  CString grow("aa");
  // The search must go on behind the inserted text, or the new "aa" would be matched again without
  // end.
  grow.ReplaceAll("a", "aa");
  EXPECT_EQ(grow.GetString(), "aaaa");

  CString same("abc");
  same.ReplaceAll("", "x");
  EXPECT_EQ(same.GetString(), "abc");
}

TEST(CStringTest, CaseFoldingCp1252)
{
  // The multiplication sign 0xD7, the division sign 0xF7 and the sharp s 0xDF have no case partner
  // here and must survive both directions; 0x9F pairs with 0xFF, far from the usual distance of
  // 0x20.
  CString upper("\xC0\xC9\xD6\xDE\x8A\x8C\x8E\x9F\xD7\xDF\xF7XYZ");
  upper.ToLower();
  EXPECT_EQ(upper.GetString(), "\xE0\xE9\xF6\xFE\x9A\x9C\x9E\xFF\xD7\xDF\xF7xyz");
  upper.ToUpper();
  EXPECT_EQ(upper.GetString(), "\xC0\xC9\xD6\xDE\x8A\x8C\x8E\x9F\xD7\xDF\xF7XYZ");

  CString first("\xC9tat");
  first.LowerFirst();
  EXPECT_EQ(first.GetString(), "\xE9tat");

  // Capitalisation changes ASCII letters only.
  CString words("\xE9t\xE9 the best");
  words.CapitalizeWords();
  EXPECT_EQ(words.GetString(), "\xE9t\xE9 The Best");
  CString one("abc");
  one.CapitalizeFirst();
  EXPECT_EQ(one.GetString(), "Abc");
}

TEST(CStringTest, AccentsAndHighCharacters)
{
  CString s("\xC5\xE9\xF1\xD7\xDF\xFF\xF7\xA7");
  s.FoldAccents();
  EXPECT_EQ(s.GetString(), "Aen\xD7sy\xF7\xA7");
  CString h("\xC5\xD7\xDE\xF7\xA7\xFD");
  h.ReplaceHighCharacters();
  EXPECT_EQ(h.GetString(), "Ax???y");
  EXPECT_EQ(CString::WithoutAccents("caf\xE9").GetString(), "cafe");
}

TEST(CStringTest, ColourCodes)
{
  EXPECT_EQ(CString("\xA7Yred\xA7!x").StripColourCodes().GetString(), "redx");
  EXPECT_EQ(CString("ab\xA7").StripColourCodes().GetString(), "ab");
  // The second 0xA7 is taken as the code of the first, which leaves the Y as plain text.
  EXPECT_EQ(CString("\xA7\xA7Y").StripColourCodes().GetString(), "Y");
  CString s("Y\xA7Yx\xA7Y");
  s.ReplaceColourCode('Y', 'G');
  EXPECT_EQ(s.GetString(), "Y\xA7Gx\xA7G");
}

TEST(CStringTest, ComparisonIsUnsignedBytewise)
{
  EXPECT_TRUE(CString("a") < CString("\xE9"));
  EXPECT_TRUE(CString("ab") < CString("abc"));
  EXPECT_TRUE(CString("b") > CString("abc"));
  EXPECT_TRUE(LessAsciiCaseFolded("Apple", "banana"));
  // Names equal after folding fall back to their raw bytes, so 'B' (66) comes before 'b' (98) and
  // the order stays strict.
  EXPECT_TRUE(LessAsciiCaseFolded("B", "b"));
  EXPECT_FALSE(LessAsciiCaseFolded("b", "B"));
}

TEST(CStringTest, WideConversions)
{
  // Truncation keeps the low byte, so 0x0141 becomes 0x41, 'A'; the conversion below writes '?'
  // for a character the code page lacks.
  EXPECT_EQ(TruncateWideString(L"A\x0141").GetString(), "AA");
  EXPECT_EQ(ConvertWideString(std::wstring(L"a\x00E9\x0141")).GetString(), "a\xE9?");
}
