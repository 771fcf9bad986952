/*
 * Reads and writes tables of text whose fields end at a ';' or a line end. The reader moves
 * forwards through the bytes, and a read consumes the field together with the mark that ended it,
 * so the next call starts on the next field. A read answers true when a mark ended the field and
 * false when the text ran out. The writer passes its fields to a FileStream and answers false when
 * that stream throws.
 */
#include "files/linereader.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "files/filestream.h"
#include "files/memoryfile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CLineReader Table(const std::string& text) { return CLineReader(std::vector<uint8_t>(text.begin(), text.end())); }

TEST(LineReaderTest, FieldsEndAtSeparatorsAndLineEnds)
{
  // The literal is split because the hex escape would otherwise take in the 'e' of "end" as a
  // digit.
  CLineReader reader = Table("12;abc\r\n-3x;;\n\xFF" "end");
  int32_t number = 0;
  EXPECT_TRUE(reader.ReadInt(number));
  EXPECT_EQ(number, 12);
  CString field;
  EXPECT_TRUE(reader.ReadField(field));
  EXPECT_EQ(field, CString("abc")) << "the CR of a CR LF is not part of the field";
  // The number stops at the 'x', and the rest of that field is dropped.
  EXPECT_TRUE(reader.ReadInt(number));
  EXPECT_EQ(number, -3);
  EXPECT_TRUE(reader.ReadInt(number));
  EXPECT_EQ(number, 0) << "an empty field";
  EXPECT_TRUE(reader.SkipRestOfLine()) << "the field ended its line: nothing to skip";
  EXPECT_FALSE(reader.ReadField(field)) << "the last field, without a line end";
  EXPECT_EQ(field, CString("\xFF" "end")) << "0xFF is a character like any other";
  EXPECT_TRUE(reader.IsAtEnd());
}

TEST(LineReaderTest, SkippingLinesAndTheRestOfARecord)
{
  CLineReader reader = Table("header;x\nfirst;second;third\nnext\n");
  EXPECT_TRUE(reader.SkipLines(1));
  CString field;
  reader.ReadField(field);
  // Passes "second;third" and its line feed, so the next field read is "next".
  EXPECT_TRUE(reader.SkipRestOfLine());
  reader.ReadField(field);
  EXPECT_EQ(field, CString("next"));
  EXPECT_FALSE(reader.SkipLines(1)) << "no line end is left";
}

TEST(LineReaderTest, ReadsAWholeFile)
{
  auto* blob = new CByteBlob("1;2\n", 4);
  // The file owns the blob by its last argument, and the reader is handed the file, so the test
  // deletes neither.
  CLineReader reader(new MemoryFile(blob, false, FileStream::TYPE_TEXT, true));
  int32_t number = 0;
  reader.ReadInt(number);
  reader.ReadInt(number);
  EXPECT_EQ(number, 2);
  EXPECT_TRUE(reader.IsAtEnd());
}
} // namespace

TEST(LineReaderTest, SkippingFieldsPassesSeparatorsAndLineEndsAlike)
{
  // A skip of 2 passes "a;" and "b\n" and leaves "c" next. A skip of 4 takes in "d" as well, which
  // is ended by the end of the text and not by a mark, so the answer is false.
  const struct
  {
    int32_t skip;
    bool more;
    const char* next;
  } cases[] = {
      {0, true, "a"}, {1, true, "b"}, {2, true, "c"}, {3, true, "d"}, {4, false, ""}, {9, false, ""},
  };
  for (const auto& c : cases)
  {
    CLineReader reader = Table("a;b\nc;d");
    EXPECT_EQ(reader.SkipFields(c.skip), c.more) << c.skip;
    CString field;
    reader.ReadField(field);
    EXPECT_EQ(field, CString(c.next)) << c.skip;
  }
  CLineReader reader = Table("a;b\nc;d\n");
  ASSERT_TRUE(reader.SkipFields(2));
  EXPECT_TRUE(reader.HasLineEnded()) << "the second field ended its line";
  ASSERT_TRUE(reader.SkipFields(1));
  EXPECT_FALSE(reader.HasLineEnded());
  // Only "d" is left, so asking for three fields runs out of text.
  EXPECT_FALSE(reader.SkipFields(3));
  EXPECT_TRUE(reader.HasLineEnded()) << "the end of the file ends the record";
  EXPECT_TRUE(reader.SkipRestOfLine());
}

namespace
{
// A file whose every write fails as a full disc's does.
class FullFile : public FileStream
{
public:
  FullFile() : FileStream(TYPE_BINARY, true, "full") {}
  uint8_t NextChar() override { return 0xFF; }
  bool ReadAll(CByteBlob&) override { return false; }
  bool Read(void*, int32_t) override { return false; }
  void WriteString(const CString&) override { Fail(); }
  void WriteLong(int32_t) override { Fail(); }
  void WriteByte(uint8_t) override { Fail(); }
  void WriteData(const void*, int32_t) override { Fail(); }
  bool IsGood() override { return false; }
  int32_t GetLength() override { return 0; }

private:
  // The write overrides all end in a CFileException, which CLineWriter has to catch and turn into
  // false.
  static void Fail() { throw CFileException(__LINE__, __FILE__, "Error while writing string"); }
};
} // namespace

TEST(LineReaderTest, WrittenTablesReadBackAndWriteErrorsAreAnswered)
{
  CByteBlob blob;
  {
    // The blob is a local, so the file must not own it. The block ends the writer before the bytes
    // are compared.
    CLineWriter writer(new MemoryFile(&blob, true, FileStream::TYPE_BINARY, false));
    EXPECT_TRUE(writer.WriteField("Eastgate"));
    EXPECT_TRUE(writer.WriteSeparator());
    EXPECT_TRUE(writer.WriteInt(-42));
    EXPECT_TRUE(writer.WriteLineEnd());
    EXPECT_TRUE(writer.WriteInt(7));
    EXPECT_TRUE(writer.WriteLineEnd());
  }
  EXPECT_EQ(std::string(blob.GetBytes().begin(), blob.GetBytes().end()), "Eastgate;-42\n7\n");
  CLineReader reader(blob.GetBytes());
  CString name;
  int32_t first = 0;
  int32_t second = 0;
  EXPECT_TRUE(reader.ReadField(name));
  EXPECT_TRUE(reader.ReadInt(first));
  EXPECT_TRUE(reader.ReadInt(second));
  EXPECT_EQ(name, CString("Eastgate"));
  EXPECT_EQ(first, -42);
  EXPECT_EQ(second, 7);

  CLineWriter full(new FullFile);
  EXPECT_FALSE(full.WriteField("x"));
  EXPECT_FALSE(full.WriteInt(1));
  EXPECT_FALSE(full.WriteSeparator());
  EXPECT_FALSE(full.WriteLineEnd());
}
