#include "script/lexer.h"

#include "core/byteblob.h"
#include "files/memoryfile.h"
#include "script/keywords.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
std::string Write(const std::vector<ScriptToken>& tokens)
{
  CByteBlob blob;
  MemoryFile out(&blob, true, FileStream::TYPE_BINARY, false);
  for (const ScriptToken& t : tokens)
    WriteBinaryToken(out, t);
  return std::string(reinterpret_cast<const char*>(blob.GetData()), blob.GetSize());
}

MemoryFile* MemoryOf(const std::string& bytes)
{
  return new MemoryFile(new CByteBlob(bytes.data(), static_cast<uint32_t>(bytes.size())), false,
                        FileStream::TYPE_BINARY, true);
}

std::string Hex(const std::string& bytes)
{
  std::string out;
  char b[4];
  for (unsigned char c : bytes)
  {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  if (!out.empty())
    out.pop_back();
  return out;
}

struct SToken
{
  int32_t type;
  std::string text;
  bool operator==(const SToken&) const = default;
};

void PrintTo(const SToken& t, std::ostream* os) { *os << "{" << t.type << ", \"" << t.text << "\"}"; }

std::vector<SToken> Read(const std::string& bytes, bool* endedClean = nullptr)
{
  BinaryLexer lexer(MemoryOf(bytes), true);
  std::vector<SToken> out;
  while (lexer.NextToken())
    out.push_back({lexer.GetToken().GetType(), lexer.GetToken().GetText()});
  if (endedClean != nullptr)
    *endedClean = !lexer.IsBad() && lexer.GetToken().GetType() != TOKEN_END;
  return out;
}

const ScriptToken EQUALS(TOKEN_EQUALS, "=");
const ScriptToken NAME(KEYWORD_NAME, "name");
} // namespace

TEST(BinaryForm, MembersAreByteExact)
{
  EXPECT_EQ(Hex(Write({NAME, EQUALS, ScriptToken::FromString("abc")})), "19 00 01 00 0F 00 03 00 61 62 63");
  EXPECT_EQ(Hex(Write({NAME, EQUALS, ScriptToken::FromInt(1000)})), "19 00 01 00 0C 00 E8 03 00 00");
  EXPECT_EQ(Hex(Write({ScriptToken(TOKEN_CLOSE_BLOCK, "}")})), "04 00");
  EXPECT_EQ(Write({ScriptToken(TOKEN_NEWLINE, "\n"), ScriptToken(TOKEN_TAB, "\t"), ScriptToken(TOKEN_SPACE, " ")}), "");
  EXPECT_EQ(Hex(Write({ScriptToken(TOKEN_DECIMAL, "2.5")})), "0D 00 00 00 20 40");
  EXPECT_EQ(Hex(Write({ScriptToken::FromBool(true), ScriptToken::FromBool(false)})), "0E 00 01 0E 00 00");
  EXPECT_EQ(Hex(Write({ScriptToken::FromUnsigned(4000000000u)})), "14 00 00 28 6B EE");
  EXPECT_EQ(Hex(Write({ScriptToken::FromFixedPoint64(CFixedPoint64::FromRaw(-2))})), "AD 01 FE FF FF FF FF FF FF FF");
  // A type-12 token is written from its text: "1.5" becomes the integer 1.
  EXPECT_EQ(Hex(Write({ScriptToken(TOKEN_INTEGER, "1.5")})), "0C 00 01 00 00 00");
  const std::string bytes = Write({ScriptToken::FromString(std::string(255, 'x').c_str())});
  EXPECT_EQ(Hex(bytes.substr(0, 4)), "0F 00 FF 00");
  EXPECT_EQ(bytes.size(), 4u + 255u);
}

TEST(BinaryForm, ReadsBackAsTheFormSays)
{
  const int32_t dynamic = GetDynamicToken("binary_test_good", true);
  const std::vector<ScriptToken> written = {
      NAME,
      EQUALS,
      ScriptToken::FromString("abc"),
      ScriptToken(TOKEN_OPEN_BLOCK, "{"),
      ScriptToken::FromInt(-7),
      ScriptToken(TOKEN_DECIMAL, "2.5"),
      ScriptToken::FromFloat(1.234567f),
      ScriptToken::FromFixedPoint(CFixedPoint::FromRaw(-1500)),
      ScriptToken::FromBool(true),
      ScriptToken::FromBool(false),
      ScriptToken::FromUnsigned(4000000000u),
      ScriptToken::FromFixedPoint64(CFixedPoint64::FromRaw(-9000000000LL)),
      ScriptToken(KEYWORD_YES, "YES"),
      ScriptToken(dynamic, "binary_test_good"),
      ScriptToken(TOKEN_CLOSE_BLOCK, "}"),
  };
  const std::vector<SToken> expected = {
      {KEYWORD_NAME, "name"},
      {TOKEN_EQUALS, "="},
      {TOKEN_STRING, "abc"},
      {TOKEN_OPEN_BLOCK, "{"},
      {TOKEN_INTEGER, "-7"},
      {TOKEN_DECIMAL, "2.500"},
      {TOKEN_DECIMAL, "1.234"},  // a float keeps three decimals
      {TOKEN_DECIMAL, "-1.500"}, // a fixed-point value is exact
      {TOKEN_BOOL, "yes"},
      {TOKEN_BOOL, "no"},
      {TOKEN_INTEGER, "4000000000"}, // unsigned comes back as type 12
      {TOKEN_FIXEDPOINT64, "-9000000000"},
      {KEYWORD_YES, "yes"}, // keywords carry their id only; the text is the table's
      {dynamic, "binary_test_good"},
      {TOKEN_CLOSE_BLOCK, "}"},
  };
  bool clean = false;
  EXPECT_EQ(Read(Write(written), &clean), expected);
  EXPECT_TRUE(clean);
}

// Two processes that made their dynamic tokens in different orders read each other's streams alike: the token
// goes as its name (record 10, then the length and the text, as a string's value) and comes back as the
// reader's token of that name. A name the reader does not know reads as the text form reads an unknown word.
TEST(BinaryForm, ADynamicTokenTravelsByNameAndReadsAsTheReadersTokenOfThatName)
{
  ReleaseKeywordTable();
  const int32_t first = GetDynamicToken("binary_test_first", true);
  const int32_t second = GetDynamicToken("binary_test_second", true);
  const int32_t writersOnly = GetDynamicToken("binary_test_writers_only", true);
  const std::string bytes = Write({ScriptToken(second, "binary_test_second"), EQUALS, ScriptToken(first, "x"),
                                   ScriptToken(writersOnly, "binary_test_writers_only")});
  EXPECT_EQ(Hex(bytes.substr(0, 4)), "0A 00 12 00");
  EXPECT_EQ(bytes.substr(4, 18), "binary_test_second");
  // A key that the writer hands over as its id and name goes the same way.
  CByteBlob key;
  MemoryFile keyOut(&key, true, FileStream::TYPE_BINARY, false);
  WriteBinaryKey(keyOut, second, "binary_test_second");
  EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(key.GetData()), key.GetSize())), Hex(bytes.substr(0, 22)));

  // The reading process asked for the names the other way round, and never for the writer's last one.
  ReleaseKeywordTable();
  const int32_t secondHere = GetDynamicToken("binary_test_second", true);
  const int32_t firstHere = GetDynamicToken("binary_test_first", true);
  ASSERT_NE(firstHere, first);
  bool clean = false;
  EXPECT_EQ(Read(bytes, &clean), (std::vector<SToken>{{secondHere, "binary_test_second"},
                                                      {TOKEN_EQUALS, "="},
                                                      {firstHere, "binary_test_first"},
                                                      {TOKEN_STRING, "binary_test_writers_only"}}));
  EXPECT_TRUE(clean);
  ReleaseKeywordTable();
}

TEST(BinaryForm, YesNoTokensAlwaysWriteTheirValueByte)
{
  // Without the byte the next record would be read from the wrong place.
  const std::string bytes =
      Write({ScriptToken(TOKEN_BOOL, "maybe"), ScriptToken(TOKEN_BOOL, "YES"), ScriptToken::FromInt(5)});
  EXPECT_EQ(Hex(bytes), "0E 00 00 0E 00 01 0C 00 05 00 00 00");
  EXPECT_EQ(Read(bytes), (std::vector<SToken>{{TOKEN_BOOL, "no"}, {TOKEN_BOOL, "yes"}, {TOKEN_INTEGER, "5"}}));
}

TEST(BinaryForm, OddValuesAreReadSafely)
{
  // Any nonzero yes/no byte is yes.
  EXPECT_EQ(Read(std::string("\x0E\x00\x07", 3)), (std::vector<SToken>{{TOKEN_BOOL, "yes"}}));

  // A string longer than a token holds keeps its first 255 characters and the stream stays in step.
  std::string longString("\x0F\x00\x2C\x01", 4);
  longString += std::string(255, 'a') + std::string(45, 'b');
  longString += std::string("\x04\x00", 2);
  EXPECT_EQ(Read(longString), (std::vector<SToken>{{TOKEN_STRING, std::string(255, 'a')}, {TOKEN_CLOSE_BLOCK, "}"}}));

  // An empty stream and a single byte are the end.
  EXPECT_EQ(Read(""), std::vector<SToken>{});
  EXPECT_EQ(Read("\x04"), std::vector<SToken>{});
}

// A record of fixed length reads the same from the middle of a stream as at its end, where fewer bytes are left
// than the longest such record, and the next record starts right after it.
TEST(BinaryForm, AFixedRecordReadsAlikeWhereverItLies)
{
  const std::string records[] = {
      Write({ScriptToken::FromInt(-7)}),
      Write({ScriptToken::FromUnsigned(4000000000u)}),
      Write({ScriptToken(TOKEN_DECIMAL, "2.5")}),
      Write({ScriptToken::FromBool(false)}),
      std::string("\x0E\x00\x07", 3),
      Write({ScriptToken::FromFixedPoint64(CFixedPoint64::FromRaw(-9000000000LL))}),
      Write({ScriptToken(TOKEN_OPEN_BLOCK, "{")}),
      Write({ScriptToken(TOKEN_CLOSE_BLOCK, "}")}),
      Write({ScriptToken(KEYWORD_YES, "yes")}),
      Write({ScriptToken(TOKEN_FIXEDPOINT64, "long_float")}),
  };
  const std::string after = Write({ScriptToken::FromInt(1), ScriptToken::FromInt(2)});
  for (const std::string& record : records)
  {
    SCOPED_TRACE(Hex(record));
    std::vector<SToken> expected = Read(record);
    ASSERT_EQ(expected.size(), 1u);
    expected.push_back({TOKEN_INTEGER, "1"});
    expected.push_back({TOKEN_INTEGER, "2"});
    EXPECT_EQ(Read(record + after), expected);
    BinaryLexer alone(MemoryOf(record), true);
    BinaryLexer inside(MemoryOf(record + after), true);
    ASSERT_TRUE(inside.NextToken());
    alone.NextToken();
    EXPECT_EQ(inside.GetOpenBlockCount(), alone.GetOpenBlockCount());
  }
}

// An id no writer puts in a stream ends it there: the lexer is bad, and says so in one line. Without this
// an end id would end the object being read and hand the rest of its block to its parent.
TEST(BinaryForm, IdsThatNoWriterProducesEndTheInputAsBad)
{
  const int32_t dynamic = GetDynamicToken("binary_test_bad_ids", true);
  const int32_t unknown = GetNextFreeTokenId();
  const std::string before = Write({NAME, EQUALS});
  const std::string after = Write({ScriptToken::FromInt(1), ScriptToken(TOKEN_CLOSE_BLOCK, "}")});
  const struct
  {
    int32_t id;
    bool written;
  } cases[] = {
      {TOKEN_NONE, false},         {TOKEN_QUOTE, false},    {7, false},          {TOKEN_COMMENT, false},
      {TOKEN_NEWLINE, false},  {TOKEN_TAB, false},  {TOKEN_SPACE, false},
      {TOKEN_END, false},          {unknown, false},        {60000, false},      {65535, false},
      {TOKEN_EQUALS, true},        {TOKEN_OPEN_BLOCK, true}, {TOKEN_COMMA, true}, {KEYWORD_ID, true},
      {TOKEN_FIRST_KEYWORD, true}, {TOKEN_LAST_KEYWORD, true},
      // A dynamic token is written by its name: its bare id is another process's number.
      {dynamic, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.id);
    RecordingLog log({LOG_KESTREL_ERROR});
    const std::string id{static_cast<char>(c.id & 0xFF), static_cast<char>(c.id >> 8)};
    BinaryLexer lexer(MemoryOf(before + id + after), true);
    std::vector<int32_t> types;
    while (lexer.NextToken())
      types.push_back(lexer.GetToken().GetType());
    EXPECT_EQ(lexer.IsBad(), !c.written);
    if (c.written)
    {
      EXPECT_EQ(types, (std::vector<int32_t>{KEYWORD_NAME, TOKEN_EQUALS, c.id, TOKEN_INTEGER, TOKEN_CLOSE_BLOCK}));
      EXPECT_TRUE(log.Lines().empty());
      continue;
    }
    EXPECT_EQ(types, (std::vector<int32_t>{KEYWORD_NAME, TOKEN_EQUALS}));
    EXPECT_EQ(lexer.GetToken().GetType(), TOKEN_END);
    EXPECT_EQ(lexer.PeekToken().GetType(), TOKEN_END);
    EXPECT_FALSE(lexer.NextToken());
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"Malformed binary input: token id " + std::to_string(c.id) +
                                                           " at byte 4 of \"\""});
  }
}

TEST(BinaryForm, LineStaysAtItsStart)
{
  BinaryLexer lexer(MemoryOf(Write({NAME, EQUALS, ScriptToken::FromString("a\nb\nc")})), true);
  EXPECT_TRUE(lexer.IsBinary());
  while (lexer.NextToken())
    EXPECT_EQ(lexer.GetLine(), 1);
  EXPECT_EQ(lexer.PeekToken().GetType(), TOKEN_END);
}

TEST(BinaryForm, EveryTruncationEndsCleanly)
{
  const std::string full =
      Write({NAME, EQUALS, ScriptToken::FromString("abcdef"), ScriptToken::FromInt(1),
             ScriptToken(TOKEN_DECIMAL, "1.5"), ScriptToken::FromBool(true), ScriptToken::FromUnsigned(7),
             ScriptToken::FromFixedPoint64(CFixedPoint64::FromRaw(3)), ScriptToken(TOKEN_CLOSE_BLOCK, "}")});
  const std::vector<SToken> all = Read(full);
  // Where each record starts, and the end.
  const std::vector<size_t> starts = {0, 2, 4, 14, 20, 26, 29, 35, 45, 47};
  ASSERT_EQ(starts.back(), full.size());
  for (size_t cut = 0; cut < full.size(); ++cut)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    BinaryLexer lexer(MemoryOf(full.substr(0, cut)), true);
    size_t n = 0;
    while (lexer.NextToken())
    {
      ASSERT_LT(n, all.size());
      EXPECT_EQ((SToken{lexer.GetToken().GetType(), lexer.GetToken().GetText()}), all[n]) << "cut " << cut;
      ++n;
    }
    // A record cut inside ends the input as bad, with one line; nothing more is read.
    EXPECT_FALSE(lexer.NextToken());
    EXPECT_FALSE(lexer.NextToken());
    EXPECT_LT(n, all.size());
    const bool atRecord = std::find(starts.begin(), starts.end(), cut) != starts.end();
    EXPECT_EQ(lexer.IsBad(), !atRecord) << "cut " << cut;
    EXPECT_EQ(log.Lines().size(), atRecord ? 0u : 1u) << "cut " << cut;
  }
}

TEST(BinaryForm, CountsTheBlocksTheInputLeavesOpen)
{
  const ScriptToken open(TOKEN_OPEN_BLOCK, "{");
  const ScriptToken close(TOKEN_CLOSE_BLOCK, "}");
  const std::string whole = Write({NAME, EQUALS, open, NAME, EQUALS, open, close, close});
  // Cut at each record: after the first "{" one block is open, after the second two, and so on.
  const std::vector<int32_t> openAfter = {0, 0, 1, 1, 1, 2, 1, 0};
  for (size_t records = 0; records <= openAfter.size(); ++records)
  {
    BinaryLexer lexer(MemoryOf(whole.substr(0, records * 2)), true);
    while (lexer.NextToken())
    {
    }
    EXPECT_EQ(lexer.GetOpenBlockCount(), records == 0 ? 0 : openAfter[records - 1]) << records;
  }
  BinaryLexer stray(MemoryOf(Write({close, NAME, EQUALS, open})), true);
  while (stray.NextToken())
  {
  }
  EXPECT_EQ(stray.GetOpenBlockCount(), 1) << "a \"}\" that closes nothing is not counted";
}

TEST(BinaryForm, RandomBytesNeverReadOutOfBounds)
{
  // The sanitizers watch the reads; each token must come from inside the input.
  std::mt19937 random(20240611u);
  for (int round = 0; round < 2000; ++round)
  {
    std::string bytes(random() % 64, '\0');
    for (char& c : bytes)
    {
      // Mostly small ids, so literal records (and their lengths) come up often.
      const uint32_t r = random();
      c = static_cast<char>((r & 0x300) != 0 ? r % 24 : r & 0xFF);
    }
    BinaryLexer lexer(MemoryOf(bytes), true);
    size_t tokens = 0;
    while (lexer.NextToken())
    {
      ASSERT_LE(lexer.GetToken().GetLength(), ScriptToken::MAX_TEXT);
      ++tokens;
    }
    EXPECT_LE(tokens, bytes.size() / 2);
  }
}

// Whoever reads the records keeps spans of the file by its position (the headless game's token spans): after each
// token, taken at once or first peeked, the memory file stands right after its record, whether the record was read
// in place or, near the end, by the general path; a peek's second take moves nothing.
TEST(BinaryForm, TheFileStandsRightAfterEachRecordReadOrPeeked)
{
  const std::vector<ScriptToken> tokens = {
      NAME, EQUALS, ScriptToken::FromString("Iron"), ScriptToken(TOKEN_OPEN_BLOCK, "{"), ScriptToken::FromInt(-7),
      ScriptToken::FromUnsigned(4000000000u), ScriptToken(TOKEN_DECIMAL, "2.5"), ScriptToken::FromBool(true),
      ScriptToken::FromFixedPoint64(CFixedPoint64::FromRaw(-9000000000LL)), ScriptToken(KEYWORD_ID, "id"),
      ScriptToken(TOKEN_CLOSE_BLOCK, "}"), NAME, EQUALS, ScriptToken::FromInt(3), ScriptToken::FromBool(false)};
  // Each record alone is shorter than the longest fixed one: read by the general path, it tells what to expect.
  std::vector<SToken> expected;
  std::vector<size_t> ends;
  std::string bytes;
  for (const ScriptToken& token : tokens)
  {
    const std::string record = Write({token});
    const std::vector<SToken> alone = Read(record);
    ASSERT_EQ(alone.size(), 1u) << Hex(record);
    expected.push_back(alone[0]);
    bytes += record;
    ends.push_back(bytes.size());
  }
  for (const bool peekFirst : {false, true})
  {
    SCOPED_TRACE(peekFirst ? "peeked first" : "taken at once");
    MemoryFile* file = MemoryOf(bytes);
    BinaryLexer lexer(file, true);
    for (size_t i = 0; i < tokens.size(); ++i)
    {
      if (peekFirst)
      {
        EXPECT_EQ(lexer.PeekTokenType(), expected[i].type) << i;
        EXPECT_EQ(static_cast<size_t>(file->GetPosition()), ends[i]) << i;
      }
      ASSERT_TRUE(lexer.NextToken()) << i;
      EXPECT_EQ((SToken{lexer.GetToken().GetType(), lexer.GetToken().GetText()}), expected[i]) << i;
      EXPECT_EQ(static_cast<size_t>(file->GetPosition()), ends[i]) << i;
      EXPECT_EQ(lexer.GetOpenBlockCount(), i >= 3 && i < 10 ? 1 : 0) << i;
    }
    EXPECT_FALSE(lexer.NextToken());
    EXPECT_FALSE(lexer.IsBad());
    EXPECT_EQ(static_cast<size_t>(file->GetPosition()), bytes.size());
  }
}
