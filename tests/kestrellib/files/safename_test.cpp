/*
 * Compares the two name checks with expected answers: a file name is one part without slashes,
 * colons, ".." or control characters, while a relative path may join several parts with either
 * slash, none of them empty or "..".
 */
#include "files/safename.h"

#include <gtest/gtest.h>

TEST(SafeNameTest, FileNames)
{
  // The name holding a nul needs its length given, as a plain literal would end at "nul".
  const struct
  {
    CString name;
    bool safe;
  } cases[] = {
      {"My Save 1936.eug", true},
      {"caf\xE9", true},
      {"a.b.c", true},
      {"", false},
      {".", false},
      {"..", false},
      {"a..b", false},
      {"../x", false},
      {"a/b", false},
      {"a\\b", false},
      {"/etc", false},
      {"C:x", false},
      {"tab\there", false},
      {"nl\n", false},
      {"del\x7F", false},
      {CString("nul\0x", 5), false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name.GetString());
    EXPECT_EQ(IsSafeFileName(c.name), c.safe);
  }
}

TEST(SafeNameTest, RelativePaths)
{
  EXPECT_TRUE(IsSafeRelativePath("save games/a.eug"));
  EXPECT_TRUE(IsSafeRelativePath("map\\cache\\time"));
  EXPECT_TRUE(IsSafeRelativePath("one"));
  EXPECT_FALSE(IsSafeRelativePath(""));
  EXPECT_FALSE(IsSafeRelativePath("/abs/path"));
  EXPECT_FALSE(IsSafeRelativePath("a//b"));
  EXPECT_FALSE(IsSafeRelativePath("a/"));
  EXPECT_FALSE(IsSafeRelativePath("a/../../b"));
  EXPECT_FALSE(IsSafeRelativePath("..\\b"));
}
