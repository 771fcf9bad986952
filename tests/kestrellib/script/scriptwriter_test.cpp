/*
 * Checks a ScriptWriter by capturing its output in a MemoryWriter, whose constructor flag picks
 * the binary form (true) or the text form (false). The first tests compare the captured bytes with
 * exact text or hex, so spacing, line ends and token order all count. Later tests pass the bytes
 * to a reader or a lexer and compare the values that come back. The rest feed in values that a
 * form cannot hold and check what is written in their place and how many errors are counted. The
 * small CPersistent classes supply nested blocks for these tests, and CSample supplies a whole
 * object.
 */
#include "script/scriptwriter.h"

#include "sampleobject.h"
#include "script/scripttoken.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An object with the members x = 1 and y = { z = 2 }.
class CInner : public CPersistent
{
public:
  void WriteMembers(ScriptWriter& writer) const override { writer.WriteMember(KEYWORD_Z, 2); }
};

class COuter : public CPersistent
{
public:
  void WriteMembers(ScriptWriter& writer) const override
  {
    writer.WriteMember(KEYWORD_X, 1);
    writer.WriteMember(KEYWORD_Y, CInner());
  }
};

// An object written as an id's block alone.
class CIdAtTop : public CPersistent
{
public:
  // Overrides Write itself and not WriteMembers, so the id's block is the whole object and no
  // block of the object's own surrounds it.
  void Write(ScriptWriter& writer) const override { writer.WriteId(CID(12, 7)); }
};

class COneMember : public CPersistent
{
public:
  void WriteMembers(ScriptWriter& writer) const override { writer.WriteMember(KEYWORD_A, 1); }
};

std::string Hex(const std::string& bytes)
{
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned so that AD stays 173: the shift then gives 10 and the mask 13.
  // A negative char would index in front of the digits.
  for (const unsigned char c : bytes)
  {
    if (!out.empty())
      out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Writes the sample with WriteObject in one form and reads it back.
CSample RoundTrip(const CSample& sample, bool binary, std::string* bytes = nullptr)
{
  MemoryWriter out(binary);
  // A game state is written without its opening brace, which suits ReadFile below: it starts
  // directly at the members.
  out.Writer().WriteGameState(sample);
  EXPECT_TRUE(out.Writer().HasNoErrors()) << out.Writer().GetErrorText();
  if (bytes != nullptr)
    *bytes = out.Bytes();
  CSample read;
  auto reader = MakeReader(out.Bytes(), binary);
  read.ReadFile(*reader);
  // The count must be exactly 1, so a hook that is skipped or run twice fails here. Binary output
  // is not printable, so the failure message names the form instead of showing the bytes.
  EXPECT_EQ(read.afterReads, 1) << (binary ? "binary" : out.Bytes());
  return read;
}
} // namespace

TEST(ScriptWriter, TextMembers)
{
  const struct
  {
    // A lambda without captures converts to this plain function pointer, which lets one table hold
    // a different call in each row.
    void (*write)(ScriptWriter&);
    // CFixedPoint counts thousandths, so raw 1500 is 1.500. CFixedPoint64 counts 1/32768 steps, so
    // raw 49152 is 1.50000. The negative fractions check that the sign survives when the whole
    // part is zero: raw -250 must give -0.250.
    const char* expected;
  } cases[] = {
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, -3); }, "name=-3\n"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, 7u); }, "name=7\n"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, false); }, "name=no\n"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, 2.5f); }, "name=2.500000\n"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, CFixedPoint::FromRaw(1500)); }, "name=1.500\n"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, CFixedPoint::FromRaw(-250)); }, "name=-0.250\n"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, CFixedPoint64::FromRaw(49152)); }, "name=1.50000\n"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, CFixedPoint64::FromRaw(-16384)); }, "name=-0.50000\n"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, "abc"); }, "name=\"abc\"\n"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, CTorDate::Epoch()); }, "name=\"0.1.1.0\"\n"},
      {[](ScriptWriter& w) { w.WriteMemberToken(KEYWORD_NAME, KEYWORD_L_ENGLISH); }, "name=l_english\n"},
      {[](ScriptWriter& w) { w.WriteNamedFixedPoint("GER", CFixedPoint(2)); }, "GER=2.000\n"},
      {[](ScriptWriter& w) { w.WriteNamedToken("GER", KEYWORD_YES); }, "GER=yes\n"},
      {[](ScriptWriter& w) { w.WriteNamedString("my key", "my value"); }, "\"my key\"=\"my value\"\n"},
      {[](ScriptWriter& w) { w.WriteSize({3, 4}); }, "size=\n{\nx=3\ny=4\n}\n\n"},
  };
  for (const auto& c : cases)
  {
    // Each row gets a fresh writer, so neither bytes nor errors carry over from the row before.
    MemoryWriter out(false);
    c.write(out.Writer());
    EXPECT_EQ(out.Bytes(), c.expected);
    EXPECT_TRUE(out.Writer().HasNoErrors());
  }
}

TEST(ScriptWriter, BinaryMembers)
{
  const struct
  {
    void (*write)(ScriptWriter&);
    // Each token is a two-byte id, low byte first, followed by its value if it has one. Numbers
    // take four bytes, also low byte first: 1500 is 05DC hex and appears as DC 05 00 00. A bool
    // takes one byte, and a string takes a two-byte length and then its characters.
    const char* expected;
  } cases[] = {
      // "name" is 25 (19 00), "=" is 01 00.
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, CFixedPoint::FromRaw(1500)); }, "19 00 01 00 0C 00 DC 05 00 00"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, false); }, "19 00 01 00 0E 00 00"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, "ab"); }, "19 00 01 00 0F 00 02 00 61 62"},
      // All 64 bits: 3 × 2^32 + 5 raw.
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, CFixedPoint64(5, 3)); },
       "19 00 01 00 AD 01 05 00 00 00 03 00 00 00"},
      {[](ScriptWriter& w) { w.WriteId(CID(12, 7)); }, "03 00 0B 00 01 00 14 00 07 00 00 00 FE 00 01 00 14 00 0C 00 00 00 04 00"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, -3); }, "19 00 01 00 0C 00 FD FF FF FF"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, 4000000000u); }, "19 00 01 00 14 00 00 28 6B EE"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, true); }, "19 00 01 00 0E 00 01"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, CFixedPoint::FromRaw(-250)); },
       "19 00 01 00 0C 00 06 FF FF FF"},
      // "0.1.1.0"
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, CTorDate::Epoch()); },
       "19 00 01 00 0F 00 07 00 30 2E 31 2E 31 2E 30"},
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_NAME, CID(12, 7)); },
       "19 00 01 00 03 00 0B 00 01 00 14 00 07 00 00 00 FE 00 01 00 14 00 0C 00 00 00 04 00"},
      // a = { x = 1 y = { z = 2 } }
      {[](ScriptWriter& w) { w.WriteMember(KEYWORD_A, COuter()); },
       "25 00 01 00 03 00 1E 00 01 00 0C 00 01 00 00 00 1F 00 01 00 03 00 20 00 01 00 0C 00 02 00 00 00 04 00 04 00"},
      {[](ScriptWriter& w) { w.WriteMemberToken(KEYWORD_NAME, KEYWORD_YES); }, "19 00 01 00 05 02"},
      // The literal types' ids as keys or token values carry a value read from their names.
      {[](ScriptWriter& w) { w.WriteMember(TOKEN_FIXEDPOINT64, 5); },
       "AD 01 00 00 00 00 00 00 00 00 01 00 0C 00 05 00 00 00"},
      {[](ScriptWriter& w) { w.WriteMemberToken(KEYWORD_NAME, TOKEN_BOOL); }, "19 00 01 00 0E 00 00"},
      {[](ScriptWriter& w) { w.WriteMember(TOKEN_UNSIGNED, true); }, "14 00 00 00 00 00 01 00 0E 00 01"},
      // At the top of a game state an id's block has no opening brace.
      {[](ScriptWriter& w) { w.WriteGameState(CIdAtTop()); },
       "0B 00 01 00 14 00 07 00 00 00 FE 00 01 00 14 00 0C 00 00 00 04 00"},
  };
  for (const auto& c : cases)
  {
    MemoryWriter out(true);
    c.write(out.Writer());
    EXPECT_EQ(Hex(out.Bytes()), c.expected);
  }

  // A dynamic key or token travels by its name, whatever member it keys.
  const int32_t dynamic = GetDynamicToken("writer_test_dynamic", true);
  // The token 0A 00, the length 13 00 (19 characters) and then the letters of writer_test_dynamic.
  const std::string name = "0A 00 13 00 77 72 69 74 65 72 5F 74 65 73 74 5F 64 79 6E 61 6D 69 63";
  const struct
  {
    // The dynamic id is known only at run time, and a lambda that captured it would no longer
    // convert to a function pointer, so it comes in as a parameter.
    void (*write)(ScriptWriter&, int32_t);
    std::string expected;
  } dynamics[] = {
      {[](ScriptWriter& w, int32_t key) { w.WriteMember(key, 2); }, name + " 01 00 0C 00 02 00 00 00"},
      {[](ScriptWriter& w, int32_t key) { w.WriteMember(key, CID(12, 7)); },
       name + " 01 00 03 00 0B 00 01 00 14 00 07 00 00 00 FE 00 01 00 14 00 0C 00 00 00 04 00"},
      {[](ScriptWriter& w, int32_t token) { w.WriteMemberToken(KEYWORD_NAME, token); }, "19 00 01 00 " + name},
  };
  for (const auto& c : dynamics)
  {
    MemoryWriter out(true);
    c.write(out.Writer(), dynamic);
    EXPECT_EQ(Hex(out.Bytes()), c.expected);
  }
}

TEST(ScriptWriter, BlocksAreIndentedByDepth)
{
  MemoryWriter out(false);
  out.Writer().WriteMember(KEYWORD_A, COuter());
  // Members of the outermost block have no tab and those one block deeper have one, so x stands at
  // the margin and z behind a single tab.
  EXPECT_EQ(out.Bytes(), "a=\n{\nx=1\ny=\n{\n\tz=2\n}\n}\n");
  EXPECT_EQ(out.Writer().GetDepth(), 0);

  MemoryWriter id(false);
  COneMember scope; // depth 1, as inside an object's block
  id.Writer().BeginBlock();
  id.Writer().WriteId(CID(12, 7));
  id.Writer().EndBlock();
  // BeginBlock starts with a line break of its own, which is why an empty line appears where
  // WriteId opens its block directly after the outer brace.
  EXPECT_EQ(id.Bytes(), "\n{\n\n{\n\tid=7\n\ttype=12\n}\n}\n");
}

TEST(ScriptWriter, GameStateHasNoOpeningBrace)
{
  MemoryWriter out(false);
  out.Writer().WriteGameState(COneMember());
  // The closing brace is still written, and the depth must come back to 0 although no opening
  // brace went out.
  EXPECT_EQ(out.Bytes(), "a=1\n}\n");
  EXPECT_EQ(out.Writer().GetDepth(), 0);
}

TEST(ScriptWriter, BinaryFormHasNoLayout)
{
  MemoryWriter out(true);
  out.Writer().WriteMember(KEYWORD_A, COuter());
  // Indent and the space token are asked for explicitly here, and both must leave the binary
  // output unchanged.
  out.Writer().Indent(3);
  out.Writer().WriteToken(ScriptToken(TOKEN_SPACE, " "));
  // a = { x = 1 y = { z = 2 } }: fourteen tokens, two of them with 4-byte values, and no layout.
  EXPECT_EQ(out.Bytes().size(), 14u * 2 + 2 * 4);
  // Lexing the bytes again proves that they split into the expected tokens, which the size alone
  // (28 + 8 = 36) could not show.
  BinaryLexer lexer(new MemoryFile(new CByteBlob(out.Bytes().data(), static_cast<uint32_t>(out.Bytes().size())), false,
                                   FileStream::TYPE_BINARY, true),
                    true);
  int tokens = 0;
  while (lexer.NextToken())
  {
    ++tokens;
    const int32_t type = lexer.GetToken().GetType();
    EXPECT_TRUE(type != TOKEN_NEWLINE && type != TOKEN_TAB && type != TOKEN_SPACE);
  }
  EXPECT_EQ(tokens, 14);
}

TEST(ScriptWriter, RoundTripsEveryValueKindInBothForms)
{
  CSample sample;
  sample.a = -123456;
  sample.b = true;
  sample.value = CFixedPoint::FromRaw(-1500);
  // The product is 2,293,760,000, more than an int can hold, so the multiplication has to be done
  // in 64 bits.
  sample.amount = CFixedPoint64::FromRaw(int64_t{70000} * 32768 + 12345); // above 65,536
  sample.money = 12.25f;
  sample.id = CID(4713, 99);
  // Seven is odd, so the first 256 steps produce each byte value once. The 300 bytes make 400
  // Base64 characters, enough to need more than one piece in text.
  for (int i = 0; i < 300; ++i)
    sample.data.Append(static_cast<uint8_t>(i * 7));
  sample.name = "Wilhelmshaven";
  sample.date = CTorDate::FromHours(CTorDate::EPOCH_HOURS + 24 * 365 * 1936 + 37);
  sample.size = {1280, 1024};
  sample.children.push_back(std::make_unique<CSample>());
  sample.children[0]->a = 5;
  sample.children[0]->id = CID(1, 2);

  for (const bool binary : {false, true})
  {
    std::string bytes;
    const CSample read = RoundTrip(sample, binary, &bytes);
    EXPECT_EQ(read.a, sample.a);
    EXPECT_EQ(read.b, sample.b);
    EXPECT_EQ(read.value, sample.value);
    EXPECT_EQ(read.amount, sample.amount);
    EXPECT_EQ(read.money, sample.money);
    EXPECT_EQ(read.id, sample.id);
    EXPECT_EQ(read.data.GetBytes(), sample.data.GetBytes());
    EXPECT_EQ(read.name, sample.name);
    EXPECT_EQ(read.date, sample.date);
    EXPECT_EQ(read.size, sample.size);
    // This must stop the test on failure, because the next lines index the first child.
    ASSERT_EQ(read.children.size(), 1u);
    EXPECT_EQ(read.children[0]->a, 5);
    EXPECT_EQ(read.children[0]->id, CID(1, 2));
    EXPECT_EQ(read.children[0]->afterReads, 1);
    if (!binary)
    {
      // 12345 / 32768 is 0.3767395, rounded to 0.37674. One raw step is about 0.00003, so five
      // decimals are enough to find the same raw value again: 0.37674 × 32768 is 12345.02.
      EXPECT_NE(bytes.find("amount=70000.37674\n"), std::string::npos) << bytes;
    }
  }
}

TEST(ScriptWriter, LongBlobIsWrittenInPiecesThatTheReaderJoins)
{
  CByteBlob blob;
  for (int i = 0; i < 1000; ++i)
    blob.Append(static_cast<uint8_t>(i));
  MemoryWriter out(false);
  out.Writer().WriteMember(KEYWORD_DATA, blob);
  // 1,336 Base64 characters: five pieces of 254 and one of 66, each on a line of its own.
  const std::string text = out.Bytes();
  size_t lines = 0;
  // Stepping past each line break found is what ends the loop; searching again from the same
  // position would find the same one forever.
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at)
    ++lines;
  // Three lines for the key and the two braces, and six for the pieces.
  EXPECT_EQ(lines, 3u + 6u);
  // The second piece must stand alone between two line breaks, which shows that the split falls
  // exactly at character 254.
  EXPECT_NE(text.find("\n" + blob.ToBase64Text().GetString().substr(254, 254) + "\n"), std::string::npos);

  auto reader = MakeReader(text);
  // Moves the reader onto the key; ReadByteBlob then takes what follows it.
  reader->NextToken();
  CByteBlob read;
  EXPECT_TRUE(reader->ReadByteBlob(read));
  EXPECT_EQ(read.GetBytes(), blob.GetBytes());
}

TEST(ScriptWriter, FixedPointPairReadsBackInBothForms)
{
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    out.Writer().WriteFixedPointPair(KEYWORD_POSITION, {CFixedPoint::FromRaw(1500), CFixedPoint(-2)});
    out.Writer().WriteFloatPoint(KEYWORD_LOCATION, {1.5f, -0.25f});
    auto reader = MakeReader(out.Bytes(), binary);
    reader->NextToken();
    CPoint<CFixedPoint> pair;
    EXPECT_TRUE(reader->ReadFixedPointPair(pair));
    EXPECT_EQ(pair.x.GetRaw(), 1500);
    EXPECT_EQ(pair.y.GetRaw(), -2000);
    // This reaches the second key only if the read before it consumed its whole block, closing
    // brace included.
    reader->NextToken();
    CPoint<float> point;
    EXPECT_TRUE(reader->ReadFloatPoint(point));
    EXPECT_EQ(point, CPoint<float>(1.5f, -0.25f));
    EXPECT_TRUE(reader->HasNoErrors()) << reader->GetErrorText();
  }
}

// The text form has no escapes: what it cannot hold is refused and an empty string stands in its place.
TEST(ScriptWriter, StringsTheTextFormCannotHoldAreRefused)
{
  const CString quote("say \"hi\"");
  const CString lineBreak("one\ntwo");
  // With its two quotes, a string of 253 characters takes 255 in text; one more character is
  // refused.
  const CString longest(std::string(253, 'x'));
  const CString tooLong(std::string(254, 'x'));

  // Binary strings carry their length, so quotes and line breaks need no special treatment there.
  for (const CString& value : {quote, lineBreak, longest})
  {
    CSample sample;
    sample.name = value;
    EXPECT_EQ(RoundTrip(sample, true).name, value);
  }

  CSample sample;
  sample.name = longest;
  EXPECT_EQ(RoundTrip(sample, false).name, longest);

  for (const CString& value : {quote, lineBreak, tooLong})
  {
    // A new log for each value, set up before the write, so that exactly one line is expected
    // below.
    RecordingLog log;
    MemoryWriter out(false);
    out.Writer().WriteMember(KEYWORD_NAME, value);
    // A second member shows that the writer goes on after a refusal and that the output stays well
    // formed.
    out.Writer().WriteMember(KEYWORD_A, 1);
    EXPECT_EQ(out.Bytes(), "name=\"\"\na=1\n");
    EXPECT_EQ(out.Writer().GetErrorCount(), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].category, LOG_KESTREL_ERROR);
  }

  // Binary strings are records of up to 255 characters.
  MemoryWriter binary(true);
  // One character more than such a record can hold.
  binary.Writer().WriteMember(KEYWORD_NAME, CString(std::string(256, 'x')));
  EXPECT_EQ(binary.Writer().GetErrorCount(), 1);
}

TEST(ScriptWriter, FreeTextKeysMustBeOneWordInText)
{
  MemoryWriter out(false);
  // This key is written without quotes when it is accepted, so a space would split it into two
  // tokens. WriteNamedString quotes its key and therefore takes "my key". A refused key becomes a
  // pair of quotes, and its value is still written.
  out.Writer().WriteNamedFixedPoint("two words", CFixedPoint(1));
  out.Writer().WriteNamedFixedPoint("", CFixedPoint(1));
  EXPECT_EQ(out.Bytes(), "\"\"=1.000\n\"\"=1.000\n");
  EXPECT_EQ(out.Writer().GetErrorCount(), 2);

  MemoryWriter binary(true);
  // The same key causes no error in binary, where no space separates tokens.
  binary.Writer().WriteNamedFixedPoint("two words", CFixedPoint(1));
  EXPECT_TRUE(binary.Writer().HasNoErrors());
}
