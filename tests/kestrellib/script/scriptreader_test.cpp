/*
 * Feeds short script texts and binary token records to a ScriptReader and checks the tokens, the
 * converted values, the error text and where reading goes on. NextToken fills the key, equals and
 * value tokens of one member, and the typed reads then convert from these or take the block that
 * follows. Errors collect in the reader until ClearErrors, so many tests start a fresh reader for
 * each text. Where a read takes a block, the text often goes on with a member "next" or "bar":
 * finding that key afterwards shows that the read stopped exactly behind its closing brace.
 */
#include "script/scriptreader.h"

#include "core/byteblob.h"
#include "core/date.h"
#include "files/memoryfile.h"
#include "script/lexer.h"
#include "script/id.h"
#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Reads the first member of text and hands the reader over for a typed read.
std::unique_ptr<ScriptReader> AtFirstMember(const std::string& text, bool binary = false)
{
  // Each call makes a new reader, so the line count and the collected errors start afresh. The
  // answer of NextToken is dropped, because some texts begin with a bare block or end with their
  // first member.
  auto reader = MakeReader(text, binary);
  reader->NextToken();
  return reader;
}

// Copies the text into a string, so the result outlives the next NextToken, which replaces the
// tokens.
std::string Key(const ScriptReader& reader) { return reader.GetKeyToken().GetText(); }
std::string Value(const ScriptReader& reader) { return reader.GetValueToken().GetText(); }
} // namespace

// The key token carries the keyword's number as its type besides its text; ReadMember switches
// rely on that number.
TEST(ScriptReader, NextTokenReadsMembersAndAnswersFalseAtTheEnd)
{
  auto reader = MakeReader("a = 1 b = 2\n");
  ASSERT_TRUE(reader->NextToken());
  EXPECT_EQ(Key(*reader), "a");
  EXPECT_EQ(reader->GetKeyToken().GetType(), KEYWORD_A);
  EXPECT_EQ(Value(*reader), "1");
  ASSERT_TRUE(reader->NextToken());
  EXPECT_EQ(Key(*reader), "b");
  EXPECT_EQ(Value(*reader), "2");
  // The end of the input counts as a block end too, so a loop on AtBlockEnd also stops at the top
  // level.
  EXPECT_FALSE(reader->NextToken());
  EXPECT_TRUE(reader->AtBlockEnd());
}

// No blank or line feed follows the 5, so only the end of the input finishes the number. The
// answer of NextToken is left unchecked here; what counts is that the tokens are filled.
TEST(ScriptReader, ValueThatEndsTheInputIsKept)
{
  auto reader = MakeReader("size = 5");
  reader->NextToken();
  EXPECT_EQ(Key(*reader), "size");
  EXPECT_EQ(Value(*reader), "5");
  EXPECT_TRUE(reader->AtBlockEnd());
}

// The lexer delivers a one-character word that ends the input with false; as a key or a list element it
// is a member like any other.
TEST(ScriptReader, OneCharacterWordAtTheEndIsKeptInEveryPosition)
{
  const struct
  {
    const char* text;
    const char* members; // key or key=value, one after the other
  } cases[] = {
      {"p q r", "p q r"},
      {"p q r\n", "p q r"},
      {"pp qq rr", "pp qq rr"},
      {"a = 1 r", "a=1 r"},
      {"a = 1", "a=1"},
      {"x", "x"},
      {"a = { 1 } 7", "a={ 7"},
  };
  for (const auto& c : cases)
  {
    auto reader = MakeReader(c.text);
    std::string members;
    // The guard bounds the loop: a reader that never reaches the end fails the comparison below
    // instead of hanging the test.
    for (int guard = 0; guard < 20 && !reader->AtBlockEnd(); ++guard)
    {
      reader->NextToken();
      // Passes over the contents of a block, so that "a = { 1 } 7" leaves "a={" for the first
      // member and "7" for the second.
      if (reader->HasUnreadBlock())
        reader->SkipBlockTokens();
      members += (members.empty() ? "" : " ") + Key(*reader);
      if (reader->GetEqualsToken().IsType(TOKEN_EQUALS))
        members += "=" + Value(*reader);
    }
    EXPECT_EQ(members, c.members) << c.text;
    // Asking again at the end has to answer false, however the last word was delivered.
    EXPECT_FALSE(reader->NextToken()) << c.text;
  }
}

// With the value missing, the value token is TOKEN_END rather than a leftover, so the typed read
// fails and leaves the output at 7.
TEST(ScriptReader, KeyWithEqualsAtTheEndHasNoValue)
{
  auto reader = MakeReader("size =");
  EXPECT_FALSE(reader->NextToken());
  EXPECT_EQ(reader->GetValueToken().GetType(), TOKEN_END);
  int32_t value = 7;
  EXPECT_FALSE(reader->ReadInt(value));
  EXPECT_EQ(value, 7);
}

// Each element of a plain list is one member: a list of odd length leaves the closing brace to its block.
TEST(ScriptReader, PlainListElementsAreReadOneAtATime)
{
  auto reader = MakeReader("{ 1 2 3 } after = 4");
  // Advance moves by a single token, while NextToken would take a whole member.
  ASSERT_TRUE(reader->Advance()); // the list's "{"
  std::string elements;
  while (!reader->AtBlockEnd())
  {
    reader->NextToken();
    // An element stands in the key token and has no value, which tells it apart from "key =
    // value".
    EXPECT_EQ(reader->GetValueToken().GetType(), TOKEN_NONE);
    elements += Key(*reader);
  }
  EXPECT_EQ(elements, "123");
  // AtBlockEnd stopped the loop in front of the "}", which is still to be passed before the next
  // member can be read.
  reader->Advance();
  reader->NextToken();
  EXPECT_EQ(Key(*reader), "after");
}

// A list element after a member with a value shows no "=" and no value of that member, and the member after
// an element shows its own: the tokens are emptied and set again from one member to the next.
TEST(ScriptReader, MembersAndListElementsInTurnShowOnlyTheirOwnTokens)
{
  // In the first case "7" follows the finished member "a = 5" and has no "=" behind it, so it is
  // an element, and "b" then starts a member of its own. In the last, "y" is an element, but "2"
  // is a key because "=" follows it.
  const struct
  {
    const char* text;
    const char* members; // each member as key|equals|value
  } cases[] = {
      {"a = 5 7 b = x 8 9 c = 1", "a|=|5 7|| b|=|x 8|| 9|| c|=|1"},
      {"7 a = \"long text\" 8", "7|| a|=|long text 8||"},
      {"x = 1 y 2 = 3", "x|=|1 y|| 2|=|3"},
  };
  for (const auto& c : cases)
  {
    auto reader = MakeReader(c.text);
    std::string members;
    for (int guard = 0; guard < 20 && !reader->AtBlockEnd(); ++guard)
    {
      reader->NextToken();
      const ScriptToken& equals = reader->GetEqualsToken();
      const ScriptToken& value = reader->GetValueToken();
      // The type and the text of the equals token have to agree: "=" for TOKEN_EQUALS, empty for
      // TOKEN_NONE. The "?" turns another type into a mismatch.
      EXPECT_EQ(equals.IsType(TOKEN_EQUALS) ? "=" : equals.IsType(TOKEN_NONE) ? "" : "?",
                std::string(equals.GetText())) << c.text;
      EXPECT_EQ(value.IsType(TOKEN_NONE), std::string(value.GetText()).empty()) << c.text;
      members += (members.empty() ? "" : " ") + Key(*reader) + "|" + equals.GetText() + "|" + value.GetText();
    }
    EXPECT_EQ(members, c.members) << c.text;
  }
}

// With no value present, the typed reads convert the key token, so one set of reads serves both
// members and list elements.
TEST(ScriptReader, TypedReadsTakeListElementsThemselves)
{
  auto reader = MakeReader("list = { 1.5 abc { id = 3 type = 4 } 7 } next = 1\n");
  reader->NextToken();
  ASSERT_TRUE(reader->HasUnreadBlock()); // the lexer stands after the list's "{"
  CFixedPoint value;
  reader->NextToken();
  EXPECT_TRUE(reader->ReadFixedPoint(value));
  EXPECT_EQ(value.GetRaw(), 1500);
  reader->NextToken();
  // A failed read does not move the reader on: the error names the element, and the next NextToken
  // goes to the one after it.
  EXPECT_FALSE(reader->ReadFixedPoint(value));
  EXPECT_EQ(reader->GetErrorText(), CString("Malformed token: abc, near line: 1\n"));
  // This element is a block. ReadId takes it up to its closing brace, so the following NextToken
  // arrives at the 7.
  reader->NextToken();
  CID id;
  EXPECT_TRUE(reader->ReadId(id));
  // CID takes the type first and the id second, the reverse of the order in the text.
  EXPECT_EQ(id, CID(4, 3));
  reader->NextToken();
  int32_t number = 0;
  EXPECT_TRUE(reader->ReadInt(number));
  EXPECT_EQ(number, 7);
  reader->ClearErrors();
  // ReportMalformed answers false itself, so a caller can return its result directly. It names the
  // current element even though that one was just converted without trouble.
  EXPECT_FALSE(reader->ReportMalformed());
  EXPECT_EQ(reader->GetErrorText(), CString("Malformed token: 7, near line: 1\n"));
  EXPECT_TRUE(reader->AtBlockEnd());
  reader->Advance();
  reader->NextToken();
  EXPECT_EQ(Key(*reader), "next");
}

// The prefix picks the base: "0x1F" is hexadecimal and "010" is octal, so 8. The scan stops at the
// first character that does not fit, so "1.5" gives 1 and still counts as converted.
TEST(ScriptReader, IntegerReadsScanLikePercentI)
{
  const struct
  {
    const char* text;
    int32_t expected;
  } cases[] = {{"0x1F", 31}, {"010", 8}, {"1.5", 1}, {"-12", -12}};
  for (const auto& c : cases)
  {
    auto reader = AtFirstMember(std::string("v = ") + c.text + "\n");
    int32_t value = 0;
    EXPECT_TRUE(reader->ReadInt(value)) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
    EXPECT_TRUE(reader->HasNoErrors());
  }
}

// Indexes, ids and counts: a number outside the range names the key and leaves the output as it was, also
// when the text is wider than the output (a wrapped value could lie inside).
TEST(ScriptReader, BoundedReadsRefuseNumbersOutsideTheirRange)
{
  // Picks the read under test: ReadInt with bounds, ReadUInt with bounds, or ReadPlainInt.
  enum
  {
    SIGNED,
    UNSIGNED,
    PLAIN
  };
  // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, inside 0 to 100; 18446744073709551617
  // is 2^64 + 1 and would do the same in 64 bits. The plain read differs from the others: "010" is
  // decimal 10, "many" is 0 without an error, and its error shows the converted number, so the too
  // large text appears as 2147483647 and "-5x" as -5. A list element has no key, so its error
  // shows the number alone.
  const struct
  {
    const char* text;
    int kind;
    int64_t expected; // -1: refused, the output keeps 77
    const char* error;
  } cases[] = {
      {"count = 0", SIGNED, 0, ""},
      {"count = 100", SIGNED, 100, ""},
      {"count = 0x10", SIGNED, 16, ""},
      {"count = 101", SIGNED, -1, "Malformed token: count = 101 (allowed 0 to 100), near line: 1\n"},
      {"count = -1", SIGNED, -1, "Malformed token: count = -1 (allowed 0 to 100), near line: 1\n"},
      {"count = 4294967297", SIGNED, -1, "Malformed token: count = 4294967297 (allowed 0 to 100), near line: 1\n"},
      {"count = 18446744073709551617", SIGNED, -1,
       "Malformed token: count = 18446744073709551617 (allowed 0 to 100), near line: 1\n"},
      {"count = many", SIGNED, -1, "Malformed token: many, near line: 1\n"},
      {"count = 100", UNSIGNED, 100, ""},
      {"count = -1", UNSIGNED, -1, "Malformed token: count = -1 (allowed 0 to 100), near line: 1\n"},
      {"count = 4294967296", UNSIGNED, -1, "Malformed token: count = 4294967296 (allowed 0 to 100), near line: 1\n"},
      {"count = 010", PLAIN, 10, ""},
      {"count = many", PLAIN, 0, ""},
      {"count = 4294967297", PLAIN, -1, "Malformed token: count = 2147483647 (allowed 0 to 100), near line: 1\n"},
      {"count = -5x", PLAIN, -1, "Malformed token: count = -5 (allowed 0 to 100), near line: 1\n"},
      {"{ 3 101 }", SIGNED, -1, "Malformed token: 101 (allowed 0 to 100), near line: 1\n"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.text);
    auto reader = AtFirstMember(c.text);
    // Only the text that starts with "{" comes here, since its first member is the block itself.
    if (reader->HasUnreadBlock())
    {
      // A list element is its own key: the second element is read.
      reader->NextToken();
      reader->NextToken();
    }
    // 64 bits hold the result of the signed and the unsigned read alike. The 77 lies inside the
    // allowed range but is no case's expected number, so it can only come from an untouched
    // output.
    int64_t read = 77;
    bool converted = false;
    if (c.kind == UNSIGNED)
    {
      uint32_t value = 77;
      converted = reader->ReadUInt(value, 0, 100);
      read = value;
    }
    else
    {
      int32_t value = 77;
      converted = c.kind == SIGNED ? reader->ReadInt(value, 0, 100) : reader->ReadPlainInt(value, 0, 100);
      read = value;
    }
    EXPECT_EQ(converted, c.expected >= 0);
    EXPECT_EQ(read, c.expected >= 0 ? c.expected : 77);
    EXPECT_EQ(reader->GetErrorText(), CString(c.error));
  }
  // A number the caller converted itself.
  auto reader = AtFirstMember("province = 12");
  // Both bounds are inclusive: 12 passes 1 to 12 and fails 1 to 11. The number is the caller's;
  // the reader adds the member's tokens to the error text.
  EXPECT_TRUE(reader->CheckRange(12, 1, 12));
  EXPECT_FALSE(reader->CheckRange(12, 1, 11));
  EXPECT_EQ(reader->GetErrorText(), CString("Malformed token: province = 12 (allowed 1 to 11), near line: 1\n"));
}

// Case does not matter, but the word does: "Yes" is taken, "true" is malformed.
TEST(ScriptReader, BoolAcceptsYesAndNoOnly)
{
  auto reader = AtFirstMember("v = Yes\n");
  bool value = false;
  EXPECT_TRUE(reader->ReadBool(value));
  EXPECT_TRUE(value);

  reader = AtFirstMember("\n\nv = true\n");
  value = false;
  EXPECT_FALSE(reader->ReadBool(value));
  EXPECT_FALSE(value);
  EXPECT_EQ(reader->GetErrorText(), CString("Malformed token: true, near line: 3\n"));
}

// Seven reads try the same token, since a conversion does not use it up, and each failure adds one
// error. The outputs start at distinct nonzero values, so one that was overwritten shows.
TEST(ScriptReader, FailedConversionsKeepTheOutputExceptForTheirDefaults)
{
  auto reader = AtFirstMember("v = abc\n");
  int32_t i = 5;
  uint32_t u = 6;
  float f = 1.5f;
  uint16_t s = 9;
  CFixedPoint fixed = CFixedPoint::FromRaw(1);
  CFixedPoint64 fixed64 = CFixedPoint64::FromRaw(2);
  uint8_t digit = 3;
  EXPECT_FALSE(reader->ReadInt(i));
  EXPECT_FALSE(reader->ReadUInt(u));
  EXPECT_FALSE(reader->ReadFloat(f));
  EXPECT_FALSE(reader->ReadFixedPoint(fixed));
  EXPECT_FALSE(reader->ReadFixedPoint64(fixed64));
  EXPECT_FALSE(reader->ReadDigit(digit));
  EXPECT_FALSE(reader->ReadUShort(s));
  EXPECT_EQ(i, 5);
  EXPECT_EQ(u, 6u);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(fixed.GetRaw(), 1);
  EXPECT_EQ(fixed64.GetRaw(), 2);
  EXPECT_EQ(digit, 3);
  EXPECT_EQ(s, 0); // the 16-bit read sets 0
  EXPECT_EQ(reader->GetErrorCount(), 7);
}

TEST(ScriptReader, OtherScalarReads)
{
  auto reader = AtFirstMember("v = 65537\n");
  uint16_t s = 0;
  // Keeps the low 16 bits and still answers true: 65537 is 65536 + 1, which leaves 1. Code that
  // needs a range check has to use a wider read.
  EXPECT_TRUE(reader->ReadUShort(s));
  EXPECT_EQ(s, 1);
  uint32_t hex = 0;
  reader = AtFirstMember("v = ff\n");
  // Hexadecimal digits need no "0x" in front.
  EXPECT_TRUE(reader->ReadHex(hex));
  EXPECT_EQ(hex, 255u);
  uint8_t digit = 0;
  reader = AtFirstMember("v = 7\n");
  EXPECT_TRUE(reader->ReadDigit(digit));
  EXPECT_EQ(digit, 7);
  CTorDate date;
  reader = AtFirstMember("v = \"1936.2.3.12\"\n");
  EXPECT_TRUE(reader->ReadDate(date));
  EXPECT_EQ(date.ToText(), CString("1936.2.3.12"));
}

TEST(ScriptReader, FixedPointInTextAndBinary)
{
  auto reader = AtFirstMember("v = -0.25\n");
  CFixedPoint value;
  EXPECT_TRUE(reader->ReadFixedPoint(value));
  // The whole part is 0 here, so the minus sign has to be kept apart from it to reach -250.
  EXPECT_EQ(value.GetRaw(), -250);

  // Binary: the key "a" (37), "=", a TOKEN_INTEGER record of 1500.
  const std::string binary("\x25\x00\x01\x00\x0C\x00\xDC\x05\x00\x00", 10);
  // The string above is built with its length, 10, because it contains zero bytes that would
  // otherwise end it early. The integer in the record is already in thousandths: 1500 stays 1500
  // and is not multiplied by 1000.
  reader = AtFirstMember(binary, true);
  EXPECT_TRUE(reader->ReadFixedPoint(value));
  EXPECT_EQ(value.GetRaw(), 1500);
}

// A binary number is held as its value; the integer and thousandths reads must give what its text gives to the
// general conversion, as a member's value and as a list element, whatever kind of record brought it.
TEST(ScriptReader, BinaryNumbersReadAsTheirTextReads)
{
  // Covers a negative number, the lowest 32-bit one, one above the signed 32-bit range, one that
  // needs 64 bits, decimals of both signs, and a string of digits.
  const ScriptToken values[] = {
      ScriptToken::FromInt(-7),
      ScriptToken::FromInt(INT32_MIN),
      ScriptToken::FromUnsigned(4000000000u),
      ScriptToken::FromFixedPoint64(CFixedPoint64::FromRaw(-9000000001LL)),
      ScriptToken(TOKEN_DECIMAL, "2.5"),
      ScriptToken(TOKEN_DECIMAL, "-1.75"),
      ScriptToken::FromString("12"),
  };
  for (const ScriptToken& value : values)
    for (const bool member : {true, false})
    {
      SCOPED_TRACE(std::string(value.GetText()) + (member ? " as a member" : " as a list element"));
      CByteBlob bytes;
      {
        MemoryFile file(&bytes, true, FileStream::TYPE_BINARY, false);
        // Without a key and "=" in front, the value itself becomes the key token, as list elements
        // do.
        if (member)
        {
          WriteBinaryToken(file, ScriptToken(KEYWORD_NAME, "name"));
          WriteBinaryToken(file, ScriptToken(TOKEN_EQUALS, "="));
        }
        WriteBinaryToken(file, value);
        // Far from the end, as most records of a save lie.
        for (int i = 0; i < 4; ++i)
          WriteBinaryToken(file, ScriptToken(TOKEN_CLOSE_BLOCK, "}"));
      }
      // The file object is gone by now: the scope above ends it before its bytes are taken. The
      // length is passed on because the records may contain zero bytes.
      const std::string binary(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
      int32_t expected = 99;
      // Works out the expected answer from the token's text, through a token that has nothing but
      // text. It uses a reader of its own, because asking a token for its text turns a held number
      // into text; the reads below then start from tokens not yet asked. When the text does not
      // convert, the 99 stays and is expected of the outputs too.
      const bool converts = [&]
      {
        auto reader = AtFirstMember(binary, true);
        const ScriptToken& read = member ? reader->GetValueToken() : reader->GetKeyToken();
        return ScriptToken(TOKEN_STRING, read.GetText()).ToIntChecked(expected);
      }();
      int32_t integer = 99;
      EXPECT_EQ(AtFirstMember(binary, true)->ReadInt(integer), converts);
      EXPECT_EQ(integer, expected);
      // The same expected number is the raw value here: the integer -7 has to give raw -7, not
      // -7000.
      CFixedPoint thousandths = CFixedPoint::FromRaw(99);
      EXPECT_EQ(AtFirstMember(binary, true)->ReadFixedPoint(thousandths), converts);
      EXPECT_EQ(thousandths.GetRaw(), expected);
    }
}

// The unit is 1/32768: 1.5 * 32768 is 49152, and the quarter in 70000.25 is 8192. The product
// 70000 * 32768 is 2293760000, beyond a signed 32-bit integer, hence the int64_t in the
// expectation.
TEST(ScriptReader, FixedPoint64InText)
{
  CFixedPoint64 value;
  auto reader = AtFirstMember("v = 1.5\n");
  EXPECT_TRUE(reader->ReadFixedPoint64(value));
  EXPECT_EQ(value.GetRaw(), 49152);
  reader = AtFirstMember("v = 70000.25\n");
  EXPECT_TRUE(reader->ReadFixedPoint64(value));
  EXPECT_EQ(value.GetRaw(), int64_t{70000} * 32768 + 8192);
}

TEST(ScriptReader, StringsWithLineFeedsAreUnreadableUnlessAllowed)
{
  // Binary strings carry line feeds: a = "a\nb".
  const std::string binary("\x25\x00\x01\x00\x0F\x00\x03\x00" "a\nb", 11);
  // The literal above is split in front of the "a", because "\x00a" would be read as one longer
  // hexadecimal escape.
  auto reader = AtFirstMember(binary, true);
  CString text;
  EXPECT_FALSE(reader->ReadString(text));
  // A refused string does not leave the output alone: the caller gets this fixed text instead.
  EXPECT_EQ(text, CString("Unreadable String"));
  // The refused token is still the current one, so a second read that allows line feeds gets the
  // full text.
  EXPECT_TRUE(reader->ReadString(text, true));
  EXPECT_EQ(text, CString("a\nb"));
}

TEST(ScriptReader, IntPointReadsItsBlockAndReportsWrongKeys)
{
  auto reader = AtFirstMember("pos = { x = 3 y = 4 } next = 1\n");
  CPoint<int32_t> point;
  EXPECT_TRUE(reader->ReadIntPoint(point));
  EXPECT_EQ(point, CPoint<int32_t>(3, 4));
  reader->NextToken();
  EXPECT_EQ(Key(*reader), "next");

  reader = AtFirstMember("pos = { x = 3 z = 4 } next = 1\n");
  // Emptied first, so the 3 and the 4 below must come from this read. The second number is stored
  // although its key is "z": a wrong key is reported and makes the answer false, but does not stop
  // the read.
  point = {};
  EXPECT_FALSE(reader->ReadIntPoint(point));
  EXPECT_EQ(point, CPoint<int32_t>(3, 4));
  EXPECT_EQ(reader->GetErrorText(), CString("Malformed token: z, near line: 1\n"));
  reader->NextToken();
  EXPECT_EQ(Key(*reader), "next");
}

// A block with the wrong number of elements or a nested block makes the answer false, yet the
// first number is already stored by then. Callers therefore can't take an output that changed as a
// sign of success.
TEST(ScriptReader, BlockReadsNeverPassTheirClosingBrace)
{
  const char* texts[] = {
      "v = { 1 2 3 4 5 } next = 1\n", // too many numbers
      "v = { 1 } next = 1\n",         // too few
      "v = { 1 { 2 } 3 } next = 1\n", // a nested block
  };
  for (const char* text : texts)
  {
    auto reader = AtFirstMember(text);
    float vector[3] = {};
    EXPECT_FALSE(reader->ReadVector3(vector)) << text;
    EXPECT_EQ(vector[0], 1.0f) << text;
    // Even after a failure the reader stands behind the outer "}", so the caller goes on with the
    // following member without skipping anything.
    reader->NextToken();
    EXPECT_EQ(Key(*reader), "next") << text;
  }
  auto reader = AtFirstMember("v = { 1 2.5 -3 4 } next = 1\n");
  float vector[4] = {};
  EXPECT_TRUE(reader->ReadVector4(vector));
  EXPECT_EQ(vector[1], 2.5f);
  EXPECT_EQ(vector[3], 4.0f);
}

// Skipping by SkipValue leaves an error that names the key; SkipBlockTokens, tested below, passes
// a block without recording one.
TEST(ScriptReader, SkipValuePassesTheWholeBlockAndRecordsTheKey)
{
  auto reader = AtFirstMember("foo = { a = 1 b = { c = 2 } } bar = 3\n");
  reader->SkipValue();
  EXPECT_EQ(reader->GetErrorText(), CString("Unexpected token: foo, near line: 1\n"));
  reader->NextToken();
  EXPECT_EQ(Key(*reader), "bar");
}

TEST(ScriptReader, SkippingGoesByBraceDepth)
{
  // Plain lists of odd length, which a member-by-member skip would take for key = value pairs.
  auto reader = AtFirstMember("foo = { 1 2 3 list = { 4 5 6 } } bar = 3\n");
  reader->SkipBlockTokens();
  EXPECT_TRUE(reader->HasNoErrors());
  reader->NextToken();
  EXPECT_EQ(Key(*reader), "bar");

  // Two braces open and one closes, so the input ends at depth 1 and the skip answers false.
  reader = AtFirstMember("foo = { a = { b = 1 }");
  EXPECT_FALSE(reader->SkipBlockTokens());
  // The value is a plain word, so there is no block to pass; the answer is false and nothing is
  // taken, which leaves "bar" as the next member.
  reader = AtFirstMember("foo = 1 bar = 2");
  EXPECT_FALSE(reader->SkipBlockTokens());
  reader->NextToken();
  EXPECT_EQ(Key(*reader), "bar");
}

// The members may come in either order, and "type" and "idtype" both set the type. "machineid" is
// accepted without effect on the result, while "size" makes the answer false, though the type
// after it is still read. A type outside 16 bits is refused and stays 0 rather than wrapping:
// 70000 would otherwise become 4464.
TEST(ScriptReader, IdBlocks)
{
  const struct
  {
    const char* text;
    CID expected;
    bool good;
  } cases[] = {
      {"id = { id = 7 type = 12 } next = 1\n", CID(12, 7), true},
      {"id = { type = 12 id = 7 } next = 1\n", CID(12, 7), true},
      {"id = { id = 7 idtype = 65535 } next = 1\n", CID(65535, 7), true},
      {"id = { id = 7 idtype = 70000 } next = 1\n", CID(0, 7), false}, // no type: 16 bits wide
      {"id = { id = 7 type = -1 } next = 1\n", CID(0, 7), false},
      {"id = { id = 7 machineid = 3 type = 2 } next = 1\n", CID(2, 7), true},
      // One member only: the read stops at the block's brace instead of taking the next member.
      {"id = { id = 7 } next = 1\n", CID(0, 7), true},
      {"id = { } next = 1\n", CID(), true},
      {"id = { id = 7 size = 4 type = 1 } next = 1\n", CID(1, 7), false},
      {"id = { id = { 1 2 3 } type = 1 } next = 1\n", CID(1, 0), false},
  };
  for (const auto& c : cases)
  {
    auto reader = AtFirstMember(c.text);
    // Starts from an id that no case expects. As even the empty block gives CID(), the read resets
    // the output instead of keeping parts of the old id.
    CID id(99, 99);
    EXPECT_EQ(reader->ReadId(id), c.good) << c.text;
    EXPECT_EQ(id, c.expected) << c.text;
    reader->NextToken();
    EXPECT_EQ(Key(*reader), "next") << c.text;
  }
  auto reader = AtFirstMember("id = 7 next = 1\n");
  CID id(1, 2);
  // With a plain value there is no block to open, so here the output does keep its old id.
  EXPECT_FALSE(reader->ReadId(id));
  EXPECT_EQ(id, CID(1, 2));
}

TEST(ScriptReader, ByteBlobsJoinTheirPiecesAndReportBadText)
{
  CByteBlob blob;
  // The line feed splits the text into two list elements. Joined, their eight characters decode to
  // six bytes.
  auto reader = AtFirstMember("data = { QUJD\nREVG } next = 1\n");
  EXPECT_TRUE(reader->ReadByteBlob(blob));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.GetData()), blob.GetSize()), "ABCDEF");
  reader->NextToken();
  EXPECT_EQ(Key(*reader), "next");

  // Padding is read as "=" tokens and joined again.
  reader = AtFirstMember("data = { QUI= } next = 1\n");
  // Cleared so that the size below counts the bytes of this read alone: four characters, one of
  // them padding, give two.
  blob.Clear();
  EXPECT_TRUE(reader->ReadByteBlob(blob));
  EXPECT_EQ(blob.GetSize(), 2u);

  // The three faults are a length that is no multiple of four, a character outside the base64
  // alphabet, and a nested block. In each case the blob stays empty, an error is recorded and the
  // whole block is passed.
  const char* bad[] = {"data = { QUJ } next = 1\n", "data = { QU*D } next = 1\n", "data = { QU { JD } } next = 1\n"};
  for (const char* text : bad)
  {
    reader = AtFirstMember(text);
    blob.Clear();
    EXPECT_FALSE(reader->ReadByteBlob(blob)) << text;
    EXPECT_TRUE(blob.IsEmpty()) << text;
    EXPECT_FALSE(reader->HasNoErrors()) << text;
    reader->NextToken();
    EXPECT_EQ(Key(*reader), "next") << text;
  }
}

TEST(ScriptReader, ErrorTextHasOneLinePerErrorAndClears)
{
  auto reader = AtFirstMember("a = x\nb = y\n");
  int32_t value = 0;
  reader->ReadInt(value);
  reader->NextToken();
  reader->ReadInt(value);
  EXPECT_EQ(reader->GetErrorText(), CString("Malformed token: x, near line: 1\nMalformed token: y, near line: 2\n"));
  EXPECT_EQ(reader->GetErrorCount(), 2);
  reader->ClearErrors();
  EXPECT_TRUE(reader->HasNoErrors());
  // ClearErrors empties the text and the current count, but the total goes on counting over the
  // reader's whole life.
  EXPECT_EQ(reader->GetTotalErrorCount(), 2);
}

// The line is that of the member read last, 2, although the text still has a line feed behind it.
TEST(ScriptReader, NamesTheSourceAndItsLine)
{
  auto reader = MakeReader("a = 1\nb = 2\n", false, "common/test.txt");
  reader->NextToken();
  reader->NextToken();
  EXPECT_EQ(reader->GetFileName(), CString("common/test.txt"));
  EXPECT_EQ(reader->GetLocation(), CString(" file: common/test.txt line: 2"));
}
