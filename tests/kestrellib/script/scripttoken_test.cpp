#include "script/scripttoken.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <string>

TEST(ScriptToken, MakingTokens)
{
  const struct
  {
    ScriptToken token;
    int32_t type;
    const char* text;
  } cases[] = {
      {ScriptToken::FromInt(-42), TOKEN_INTEGER, "-42"},
      {ScriptToken::FromInt64(-9000000000LL), TOKEN_INTEGER, "-9000000000"},
      {ScriptToken::FromUnsigned(4000000000u), TOKEN_UNSIGNED, "4000000000"},
      {ScriptToken::FromFloat(1.5f), TOKEN_DECIMAL, "1.500000"},
      {ScriptToken::FromBool(true), TOKEN_BOOL, "yes"},
      {ScriptToken::FromBool(false), TOKEN_BOOL, "no"},
      {ScriptToken::FromString(CString("a b")), TOKEN_STRING, "a b"},
      {ScriptToken::FromString("x"), TOKEN_STRING, "x"},
      {ScriptToken::FromFixedPoint64(CFixedPoint64::FromRaw(-49152)), TOKEN_FIXEDPOINT64, "-49152"},
      {ScriptToken(25, CString("name")), 25, "name"},
      {ScriptToken(), TOKEN_NONE, ""},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(c.token.GetType(), c.type) << c.text;
    EXPECT_STREQ(c.token.GetText(), c.text);
  }
}

// The readers copy a token's text in whole words past its terminator: every byte of a new token's text is
// set, whatever the memory held before.
TEST(ScriptToken, EveryByteOfTheTextIsInitialised)
{
  alignas(ScriptToken) unsigned char storage[sizeof(ScriptToken)];
  const std::function<ScriptToken*(void*)> makers[] = {
      [](void* at) { return new (at) ScriptToken(); },
      [](void* at) { return new (at) ScriptToken(TOKEN_STRING, "ab"); },
      [](void* at) { return new (at) ScriptToken(TOKEN_STRING, "abc", 1); },
  };
  for (const auto& make : makers)
  {
    std::memset(storage, 0xA5, sizeof storage);
    // The old bytes must not be optimised away as dead before the constructor runs.
    asm volatile("" : : "r"(storage) : "memory");
    const ScriptToken* token = make(storage);
    const char* text = token->GetText();
    for (int i = 0; i <= ScriptToken::MAX_TEXT; ++i)
      ASSERT_EQ(i < token->GetLength() ? text[i] != 0 : text[i] == 0, true) << i;
    token->~ScriptToken();
  }
}

TEST(ScriptToken, FixedPointTextKeepsTheSignOfSmallNegatives)
{
  const struct
  {
    int32_t raw;
    const char* text;
  } cases[] = {{1500, "1.500"},         {-1500, "-1.500"}, {-500, "-0.500"}, {7, "0.007"},
               {-1, "-0.001"},          {-1000, "-1.000"}, {0, "0.000"},     {INT_MIN, "-2147483.648"},
               {INT_MAX, "2147483.647"}};
  for (const auto& c : cases)
  {
    const ScriptToken token = ScriptToken::FromFixedPoint(CFixedPoint::FromRaw(c.raw));
    EXPECT_EQ(token.GetType(), TOKEN_DECIMAL);
    EXPECT_STREQ(token.GetText(), c.text) << c.raw;
  }
}

TEST(ScriptToken, TextsAreCutTo255Characters)
{
  const std::string longText(300, 'x');
  const ScriptToken token(TOKEN_STRING, CString(longText));
  EXPECT_EQ(token.GetLength(), 255);
  EXPECT_EQ(token.GetString().GetStdString(), longText.substr(0, 255));
  EXPECT_EQ(ScriptToken::FromString(longText.c_str()).GetLength(), 255);
}

TEST(ScriptToken, PlainDecimal)
{
  const struct
  {
    const char* text;
    int32_t value;
  } cases[] = {{"42", 42},
               {"  -12", -12},
               {"+7x", 7},
               {"12abc", 12},
               {"abc", 0},
               {"", 0},
               {"1.9", 1},
               {"0x10", 0},
               {"99999999999", INT_MAX},
               {"-99999999999", INT_MIN}};
  for (const auto& c : cases)
    EXPECT_EQ(ScriptToken(TOKEN_INTEGER, c.text).ToInt(), c.value) << c.text;
  EXPECT_EQ(ScriptToken(TOKEN_INTEGER, "-9000000000").ToInt64(), -9000000000LL);
}

TEST(ScriptToken, CheckedScans)
{
  int32_t i = 99;
  EXPECT_TRUE(ScriptToken(0, "0x1F").ToIntChecked(i));
  EXPECT_EQ(i, 31);
  EXPECT_TRUE(ScriptToken(0, "010").ToIntChecked(i));
  EXPECT_EQ(i, 8);
  EXPECT_TRUE(ScriptToken(0, " -7").ToIntChecked(i));
  EXPECT_EQ(i, -7);
  EXPECT_TRUE(ScriptToken(0, "4294967295").ToIntChecked(i));
  EXPECT_EQ(i, -1);
  i = 99;
  EXPECT_FALSE(ScriptToken(0, "abc").ToIntChecked(i));
  EXPECT_FALSE(ScriptToken(0, "").ToIntChecked(i));
  EXPECT_EQ(i, 99);

  int64_t l = 0;
  EXPECT_TRUE(ScriptToken(0, "-9000000000").ToInt64Checked(l));
  EXPECT_EQ(l, -9000000000LL);
  EXPECT_FALSE(ScriptToken(0, "x").ToInt64Checked(l));

  uint32_t u = 5;
  EXPECT_TRUE(ScriptToken(0, "4000000000").ToUnsignedChecked(u));
  EXPECT_EQ(u, 4000000000u);
  EXPECT_TRUE(ScriptToken(0, "-1").ToUnsignedChecked(u));
  EXPECT_EQ(u, 4294967295u);
  u = 5;
  EXPECT_FALSE(ScriptToken(0, "no").ToUnsignedChecked(u));
  EXPECT_EQ(u, 5u);

  EXPECT_TRUE(ScriptToken(0, "ff").ToHexChecked(u));
  EXPECT_EQ(u, 255u);
  EXPECT_TRUE(ScriptToken(0, "0x10").ToHexChecked(u));
  EXPECT_EQ(u, 16u);

  uint16_t s = 9;
  EXPECT_TRUE(ScriptToken(0, "70000").ToUShortChecked(s));
  EXPECT_EQ(s, 70000 & 0xFFFF);
  s = 9;
  EXPECT_FALSE(ScriptToken(0, "x").ToUShortChecked(s));
  EXPECT_EQ(s, 0);

  float f = 3.0f;
  EXPECT_TRUE(ScriptToken(0, "1.25").ToFloat(f));
  EXPECT_EQ(f, 1.25f);
  f = 3.0f;
  EXPECT_FALSE(ScriptToken(0, "yes").ToFloat(f));
  EXPECT_EQ(f, 3.0f);
  // The forms "%f" reads besides plain decimals.
  const struct
  {
    const char* text;
    float value;
  } forms[] = {{" +1.5", 1.5f}, {"-2.5x", -2.5f}, {"1e40", HUGE_VALF}, {"0x10", 16.0f}, {".5", 0.5f}};
  for (const auto& form : forms)
  {
    EXPECT_TRUE(ScriptToken(0, form.text).ToFloat(f)) << form.text;
    EXPECT_EQ(f, form.value) << form.text;
  }
}

TEST(ScriptToken, YesAndNoInAnyCase)
{
  const struct
  {
    const char* text;
    bool ok;
    bool value;
  } cases[] = {{"yes", true, true}, {"YES", true, true},    {"No", true, false},  {"no", true, false},
               {"1", false, false}, {"yess", false, false}, {"ye", false, false}, {"", false, false}};
  for (const auto& c : cases)
  {
    bool value = !c.value; // stays untouched on failure
    const bool expectedUntouched = value;
    EXPECT_EQ(ScriptToken(TOKEN_STRING, c.text).ToBool(value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : expectedUntouched) << c.text;
  }
}

TEST(ScriptToken, DecimalTextToThousandths)
{
  const struct
  {
    const char* text;
    int32_t raw;
  } cases[] = {{"2", 2000},    {"-0.5", -500},  {"1.", 1000},       {"3.1415", 3141}, {"1.5", 1500},
               {"1.05", 1050}, {"-1.5", -1500}, {"1.123456", 1123}, {"abc", 0},       {"0.007", 7},
               {"-0.001", -1}, {"1.5x", 1500},  {".5", 500}};
  for (const auto& c : cases)
    EXPECT_EQ(ScriptToken(TOKEN_INTEGER, c.text).ToFixedPoint().GetRaw(), c.raw) << c.text;
}

TEST(ScriptToken, ParseFixedPoint)
{
  const struct
  {
    const char* text;
    int32_t raw;
  } cases[] = {{"08", 0},       {"1.05", 1050}, {"-1.5", -1500}, {"-0.25", -250}, {"1.5", 1500},  {"1.23456", 1234},
               {"0x10", 16000}, {"010", 8000},  {"7", 7000},     {"2.", 2000},    {"1.005", 1005}};
  for (const auto& c : cases)
  {
    CFixedPoint value = CFixedPoint::FromRaw(123);
    EXPECT_TRUE(ScriptToken(TOKEN_INTEGER, c.text).ParseFixedPoint(value)) << c.text;
    EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
  }
  CFixedPoint untouched = CFixedPoint::FromRaw(123);
  EXPECT_FALSE(ScriptToken(TOKEN_STRING, "abc").ParseFixedPoint(untouched));
  EXPECT_EQ(untouched.GetRaw(), 123);
}

TEST(ScriptToken, FixedPoint64FromTextOrRaw)
{
  const struct
  {
    int32_t type;
    const char* text;
    int64_t raw;
  } cases[] = {{TOKEN_INTEGER, "1.5", 49152},
               {TOKEN_INTEGER, "-1.5", -49152},
               {TOKEN_INTEGER, "-0.5", -16384},
               {TOKEN_INTEGER, "2", 65536},
               {TOKEN_DECIMAL, "0.25", 8192},
               {TOKEN_FIXEDPOINT64, "12345", 12345},
               {TOKEN_FIXEDPOINT64, "-9000000000", -9000000000LL},
               {TOKEN_INTEGER, "1.5e999", 49152}}; // an exponent cannot push the conversion out of range
  for (const auto& c : cases)
    EXPECT_EQ(ScriptToken(c.type, c.text).ToFixedPoint64().GetRaw(), c.raw) << c.text;
}
