/*
 * Makes ScriptTokens from text and from numbers and checks their type, their text and their
 * conversions, mostly through tables of text and expected result. ToInt and ToFixedPoint return a
 * value directly and give 0 for text without a number. The checked conversions answer whether they
 * succeeded and on failure leave the output alone, except for the 16-bit one, which sets 0. The
 * long last test ties both kinds of token together: one that holds a number must answer as a token
 * made from that number's text.
 */
#include "script/scripttoken.h"

#include "script/keywords.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <new>
#include <string>
#include <vector>

TEST(ScriptToken, MakingTokens)
{
  // FromInt64 shares TOKEN_INTEGER with FromInt, so the type alone does not promise that a number
  // fits 32 bits. A float prints with six decimals. A 64-bit fixed-point token shows its raw
  // number, -49152 for -1.5, not the decimal.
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
  // Raw memory of the right size and alignment, so a token can be constructed on top of bytes the
  // test has chosen.
  alignas(ScriptToken) unsigned char storage[sizeof(ScriptToken)];
  // Covers an empty token, a short text, and a text given with a length smaller than its own.
  const std::function<ScriptToken*(void*)> makers[] = {
      [](void* at) { return new (at) ScriptToken(); },
      [](void* at) { return new (at) ScriptToken(TOKEN_STRING, "ab"); },
      [](void* at) { return new (at) ScriptToken(TOKEN_STRING, "abc", 1); },
  };
  for (const auto& make : makers)
  {
    // The fill byte is not zero, so a byte the constructor leaves unset shows up in the loop
    // below.
    std::memset(storage, 0xA5, sizeof storage);
    // The old bytes must not be optimised away as dead before the constructor runs.
    asm volatile("" : : "r"(storage) : "memory");
    const ScriptToken* token = make(storage);
    const char* text = token->GetText();
    // Runs up to and including MAX_TEXT, the place of the terminator in a text of full length.
    // Bytes below the length must be nonzero, and from the length on they must be zero.
    for (int i = 0; i <= ScriptToken::MAX_TEXT; ++i)
      ASSERT_EQ(i < token->GetLength() ? text[i] != 0 : text[i] == 0, true) << i;
    // Placement new leaves destruction to the caller, and the storage is filled again for the next
    // maker.
    token->~ScriptToken();
  }
}

// For -500 the whole part is 0 and can't carry the sign, so a print of whole part and remainder
// alone would lose the minus. INT_MIN is here because its positive counterpart does not fit 32
// bits.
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

// The front of the text is kept and the rest dropped, both for a CString and for a C string.
TEST(ScriptToken, TextsAreCutTo255Characters)
{
  const std::string longText(300, 'x');
  const ScriptToken token(TOKEN_STRING, CString(longText));
  EXPECT_EQ(token.GetLength(), 255);
  EXPECT_EQ(token.GetString().GetStdString(), longText.substr(0, 255));
  EXPECT_EQ(ScriptToken::FromString(longText.c_str()).GetLength(), 255);
}

// Leading blanks and a sign are taken, then decimal digits up to the first other character: "0x10"
// stops at the "x" and gives 0, unlike in the checked scans. Numbers too large or too small are
// held at the 32-bit limits instead of wrapping.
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
  // The 64-bit conversion goes past those 32-bit limits.
  EXPECT_EQ(ScriptToken(TOKEN_INTEGER, "-9000000000").ToInt64(), -9000000000LL);
}

TEST(ScriptToken, CheckedScans)
{
  int32_t i = 99;
  // The base follows the prefix, so "010" is 8 here but would be 10 through ToInt.
  EXPECT_TRUE(ScriptToken(0, "0x1F").ToIntChecked(i));
  EXPECT_EQ(i, 31);
  EXPECT_TRUE(ScriptToken(0, "010").ToIntChecked(i));
  EXPECT_EQ(i, 8);
  EXPECT_TRUE(ScriptToken(0, " -7").ToIntChecked(i));
  EXPECT_EQ(i, -7);
  // No range check: 4294967295 is 2^32 - 1 and comes out as -1 with the answer true. A true answer
  // means that a number was found, not that it fitted.
  EXPECT_TRUE(ScriptToken(0, "4294967295").ToIntChecked(i));
  EXPECT_EQ(i, -1);
  // Set back to 99, so the check after the two failures can tell an untouched output from a
  // written one.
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
  // A minus sign is accepted by the unsigned scan and wraps, so -1 becomes the largest 32-bit
  // number.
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
  // The low 16 bits are kept: 70000 - 65536 is 4464.
  EXPECT_TRUE(ScriptToken(0, "70000").ToUShortChecked(s));
  EXPECT_EQ(s, 70000 & 0xFFFF);
  s = 9;
  EXPECT_FALSE(ScriptToken(0, "x").ToUShortChecked(s));
  // Unlike its neighbours this conversion overwrites the output on failure, so a default set
  // beforehand is lost.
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
  // Text behind the number is ignored, as in "-2.5x", and a number too large for a float becomes
  // infinity with the answer true.
  for (const auto& form : forms)
  {
    EXPECT_TRUE(ScriptToken(0, form.text).ToFloat(f)) << form.text;
    EXPECT_EQ(f, form.value) << form.text;
  }
}

// The whole word has to match: "ye" and "yess" fail, and so does "1".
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
    // Starting from the opposite of the expected value also shows that a successful conversion
    // really wrote its output.
    bool value = !c.value; // stays untouched on failure
    const bool expectedUntouched = value;
    EXPECT_EQ(ScriptToken(TOKEN_STRING, c.text).ToBool(value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : expectedUntouched) << c.text;
  }
}

// Digits after the third decimal are cut, not rounded, and missing ones count as zeros: "3.1415"
// gives 3141 and "1.5" gives 1500. The zero in "1.05" has to keep its place, or the result would
// be 1500 instead of 1050.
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

// The whole part follows the prefix rules of the checked scans: "0x10" is 16 and gives 16000,
// "010" is 8 and gives 8000. "08" is octal and stops in front of the 8, which gives 0 and still
// counts as success.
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
    // Starts at 123, so the 0 expected for "08" is known to have been written.
    CFixedPoint value = CFixedPoint::FromRaw(123);
    EXPECT_TRUE(ScriptToken(TOKEN_INTEGER, c.text).ParseFixedPoint(value)) << c.text;
    EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
  }
  CFixedPoint untouched = CFixedPoint::FromRaw(123);
  EXPECT_FALSE(ScriptToken(TOKEN_STRING, "abc").ParseFixedPoint(untouched));
  EXPECT_EQ(untouched.GetRaw(), 123);
}

// The type decides how the text is read. Under TOKEN_FIXEDPOINT64 it is the raw number, so "12345"
// stays 12345; under the other types tested it is a decimal, multiplied by 32768, so "2" gives
// 65536.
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

// A token that holds its number answers every conversion as the token of its text does: the binary lexer's
// tokens read exactly as they read when the lexer still printed them.
TEST(ScriptToken, HeldNumbersConvertAsTheirText)
{
  std::vector<ScriptToken> held;
  // The numbers sit on and around the 16-, 32- and 64-bit limits, where a shortcut from the held
  // number would most easily differ from a scan of its text. 010 is an octal literal, so that
  // entry is 8.
  for (const int64_t value : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{7}, int64_t{010}, int64_t{INT32_MAX},
                              int64_t{INT32_MIN}, int64_t{UINT32_MAX}, int64_t{65537}, int64_t{-65537}, INT64_MAX,
                              INT64_MIN, int64_t{1} << 40})
    for (const int32_t type : {TOKEN_INTEGER, TOKEN_FIXEDPOINT64})
    {
      held.emplace_back();
      held.back().SetIntegerValue(type, value);
    }
  // Includes both zeros, values that round to few or no thousandths, steps around 16000, and
  // infinities and NaN, whose text is not made of digits.
  const float decimals[] = {0.0f, -0.0f, 0.0625f, -0.0625f, 0.0005f, -0.0004f, 0.1f, 2.5f, -2.5f, 1.0e-30f,
                            -1.0e-30f, 15999.999f, -15999.999f, 16000.0f, 16000.5f, 1.0e10f, -1.0e10f, 3.4e38f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()};
  for (const float value : decimals)
  {
    held.emplace_back();
    held.back().SetDecimalValue(value);
  }
  // The fixed seed gives the same generator output in each run, so a failure can be repeated.
  std::mt19937 random(5);
  for (int i = 0; i < 20000; ++i)
  {
    // Written values (thousandths), any bits, and plain values of the fast range.
    const uint32_t bits = random();
    float value;
    // The three kinds take turns. In the first, the unsigned subtraction may wrap, and the cast to
    // int32_t turns it into a negative number, giving -20000.000 to 19999.999 in steps of a
    // thousandth.
    if (i % 3 == 0)
      value = static_cast<float>(static_cast<double>(static_cast<int32_t>(bits % 40000000) - 20000000) / 1000.0);
    else if (i % 3 == 1)
      std::memcpy(&value, &bits, sizeof value);
    else
      value = std::uniform_real_distribution<float>(-17000.0f, 17000.0f)(random);
    held.emplace_back();
    held.back().SetDecimalValue(value);
  }
  for (const ScriptToken& token : held)
  {
    // Every conversion on a fresh copy: asking for the text makes the copy a text token.
    const ScriptToken shown(token.GetType(), ScriptToken(token).GetText());
    const std::string what = shown.GetText();
    EXPECT_EQ(ScriptToken(token).ToInt(), shown.ToInt()) << what;
    EXPECT_EQ(ScriptToken(token).ToInt64(), shown.ToInt64()) << what;
    // Both outputs start equal, so the comparison also covers failures: either both conversions
    // leave the 11 or both write the same value.
    int32_t i1 = 11, i2 = 11;
    EXPECT_EQ(ScriptToken(token).ToIntChecked(i1), shown.ToIntChecked(i2)) << what;
    EXPECT_EQ(i1, i2) << what;
    int64_t l1 = 11, l2 = 11;
    EXPECT_EQ(ScriptToken(token).ToInt64Checked(l1), shown.ToInt64Checked(l2)) << what;
    EXPECT_EQ(l1, l2) << what;
    uint32_t u1 = 11, u2 = 11;
    EXPECT_EQ(ScriptToken(token).ToUnsignedChecked(u1), shown.ToUnsignedChecked(u2)) << what;
    EXPECT_EQ(u1, u2) << what;
    EXPECT_EQ(ScriptToken(token).ToHexChecked(u1), shown.ToHexChecked(u2)) << what;
    EXPECT_EQ(u1, u2) << what;
    uint16_t s1 = 11, s2 = 11;
    EXPECT_EQ(ScriptToken(token).ToUShortChecked(s1), shown.ToUShortChecked(s2)) << what;
    EXPECT_EQ(s1, s2) << what;
    float f1 = 11.0f, f2 = 11.0f;
    EXPECT_EQ(ScriptToken(token).ToFloat(f1), shown.ToFloat(f2)) << what;
    uint32_t b1, b2;
    // Compared as bits, because NaN is unequal to itself and 0.0f == -0.0f would hide a lost sign.
    std::memcpy(&b1, &f1, 4);
    std::memcpy(&b2, &f2, 4);
    EXPECT_EQ(b1, b2) << what;
    bool y1 = false, y2 = false;
    EXPECT_EQ(ScriptToken(token).ToBool(y1), shown.ToBool(y2)) << what;
    EXPECT_EQ(ScriptToken(token).ToFixedPoint().GetRaw(), shown.ToFixedPoint().GetRaw()) << what;
    CFixedPoint p1, p2;
    EXPECT_EQ(ScriptToken(token).ParseFixedPoint(p1), shown.ParseFixedPoint(p2)) << what;
    EXPECT_EQ(p1.GetRaw(), p2.GetRaw()) << what;
    EXPECT_EQ(ScriptToken(token).ToFixedPoint64().GetRaw(), shown.ToFixedPoint64().GetRaw()) << what;
    // The length of a held number is asked for before its text and has to match the length of that
    // text.
    EXPECT_EQ(ScriptToken(token).GetLength(), shown.GetLength()) << what;
  }
  // A keyword shows its name.
  ScriptToken name;
  name.SetNameOfType(TOKEN_FIRST_KEYWORD);
  EXPECT_STREQ(name.GetText(), GetTokenName(TOKEN_FIRST_KEYWORD));
}
