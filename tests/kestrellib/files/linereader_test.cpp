#include "files/linereader.h"

#include "core/byteblob.h"
#include "files/memoryfile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CLineReader Table(const std::string& text) { return CLineReader(std::vector<uint8_t>(text.begin(), text.end())); }

TEST(LineReaderTest, FieldsEndAtSeparatorsAndLineEnds)
{
  CLineReader reader = Table("12;abc\r\n-3x;;\n\xFF" "end");
  int32_t number = 0;
  EXPECT_TRUE(reader.ReadInt(number));
  EXPECT_EQ(number, 12);
  CString field;
  EXPECT_TRUE(reader.ReadField(field));
  EXPECT_EQ(field, CString("abc")) << "the CR of a CR LF is not part of the field";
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
  EXPECT_TRUE(reader.SkipRestOfLine());
  reader.ReadField(field);
  EXPECT_EQ(field, CString("next"));
  EXPECT_FALSE(reader.SkipLines(1)) << "no line end is left";
}

TEST(LineReaderTest, ReadsAWholeFile)
{
  auto* blob = new CByteBlob("1;2\n", 4);
  CLineReader reader(new MemoryFile(blob, false, FileStream::TYPE_TEXT, true));
  int32_t number = 0;
  reader.ReadInt(number);
  reader.ReadInt(number);
  EXPECT_EQ(number, 2);
  EXPECT_TRUE(reader.IsAtEnd());
}
} // namespace
