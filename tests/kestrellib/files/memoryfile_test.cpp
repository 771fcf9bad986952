/*
 * Reads and writes a CByteBlob through the same calls as a file on disc. The constructor takes the
 * blob, whether to write, the form, and whether the file owns the blob; tests with a local blob
 * pass false for the last. Writes append to the blob and move the position in bytes. Reads that
 * cannot be met are refused with false or 0xFF, while a write without a blob throws.
 */
#include "files/memoryfile.h"

#include "core/byteblob.h"
#include "core/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Takes ints so that characters and values above 0x7F can share one list; each keeps its low 8
// bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
  std::vector<uint8_t> out;
  for (int v : values)
    out.push_back(static_cast<uint8_t>(v));
  return out;
}
} // namespace

TEST(MemoryFileTest, TypedWritesAppendLittleEndian)
{
  CByteBlob blob;
  MemoryFile file(&blob, true, FileStream::TYPE_BINARY, false);
  file.WriteLong(1);
  file.WriteByte(2);
  EXPECT_EQ(blob.GetBytes(), Bytes({1, 0, 0, 0, 2}));
  EXPECT_EQ(file.GetPosition(), 5);
  EXPECT_EQ(file.GetLength(), 5);
  file.WriteLong(-2);
  file.WriteData("xy", 2);
  file.WriteString("a\nb");
  // -2 is stored as FE FF FF FF, and the position is 5 + 4 + 2 + 3 = 14.
  EXPECT_EQ(blob.GetBytes(), Bytes({1, 0, 0, 0, 2, 0xFE, 0xFF, 0xFF, 0xFF, 'x', 'y', 'a', '\n', 'b'}));
  EXPECT_EQ(file.GetPosition(), 14);
}

TEST(MemoryFileTest, TextFormWritesBytesUnchanged)
{
  CByteBlob blob;
  MemoryFile file(&blob, true, FileStream::TYPE_TEXT, false);
  file.WriteString("a\r\nb\n");
  EXPECT_EQ(blob.GetBytes(), Bytes({'a', '\r', '\n', 'b', '\n'}));
  EXPECT_FALSE(file.IsBinary());
  EXPECT_FALSE(file.IsWide());
}

TEST(MemoryFileTest, WideFormWritesMarkAndSignedUnits)
{
  CByteBlob blob;
  MemoryFile file(&blob, true, FileStream::TYPE_WIDE, false);
  // The constructor writes the two-byte mark at once, which is why it throws below when there is
  // no blob.
  EXPECT_EQ(file.GetPosition(), 2);
  // Each character becomes two bytes, low byte first, with its sign extended: 0x80 gives 80 FF.
  file.WriteString("a\x80");
  EXPECT_EQ(blob.GetBytes(), Bytes({0xFE, 0xFF, 'a', 0, 0x80, 0xFF}));
  EXPECT_EQ(file.GetPosition(), 6);
  EXPECT_THROW(MemoryFile(nullptr, true, FileStream::TYPE_WIDE, false), CFileException);
}

TEST(MemoryFileTest, WideReadingFindsTheMark)
{
  // A mark in either byte order counts. Without a whole one the position stays at 0 and the file
  // reads as not wide, whatever form was asked for.
  const struct
  {
    std::vector<uint8_t> bytes;
    int32_t position;
    bool wide;
  } cases[] = {
      {Bytes({0xFF, 0xFE, 'a', 0}), 2, true},
      {Bytes({0xFE, 0xFF, 'a', 0}), 2, true},
      {Bytes({'a', 'b'}), 0, false},
      {Bytes({0xFE}), 0, false},
      {Bytes({}), 0, false},
  };
  for (const auto& c : cases)
  {
    CByteBlob blob(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
    MemoryFile file(&blob, false, FileStream::TYPE_WIDE, false);
    EXPECT_EQ(file.GetPosition(), c.position);
    EXPECT_EQ(file.IsWide(), c.wide);
  }
}

TEST(MemoryFileTest, NextCharCountsLinesAndHonoursPushBack)
{
  CByteBlob blob("x\ny", 3);
  MemoryFile file(&blob, false, FileStream::TYPE_BINARY, false);
  EXPECT_EQ(file.GetCurrent(), 0);
  EXPECT_EQ(file.NextChar(), 'x');
  EXPECT_EQ(file.NextChar(), '\n');
  // The count rises when the character after a line feed is read, not at the line feed itself.
  EXPECT_EQ(file.GetLine(), 1);
  file.PushBack();
  EXPECT_EQ(file.NextChar(), '\n'); // a pushed-back line feed counts again: the reader compensates
  EXPECT_EQ(file.GetLine(), 2);
  EXPECT_TRUE(file.IsGood());
  EXPECT_EQ(file.NextChar(), 'y');
  EXPECT_EQ(file.GetLine(), 3);
  // The file stops being good once its last byte is taken, before a read has failed.
  EXPECT_FALSE(file.IsGood());
  EXPECT_EQ(file.NextChar(), 0xFF);
  EXPECT_EQ(file.NextChar(), 0xFF);
  EXPECT_TRUE(file.Rewind());
  EXPECT_EQ(file.NextChar(), 'x');
}

TEST(MemoryFileTest, ReadIsExactOrRefused)
{
  CByteBlob blob("abcde", 5);
  MemoryFile file(&blob, false, FileStream::TYPE_BINARY, false);
  char buffer[4] = {};
  EXPECT_TRUE(file.Read(buffer, 2));
  EXPECT_EQ(std::string(buffer, 2), "ab");
  // Three bytes are left, so four are refused, and the position stays put for the next read.
  EXPECT_FALSE(file.Read(buffer, 4));
  EXPECT_EQ(file.GetPosition(), 2);
  EXPECT_FALSE(file.Read(buffer, -1));
  EXPECT_TRUE(file.Read(buffer, 3));
  EXPECT_EQ(std::string(buffer, 3), "cde");
  EXPECT_FALSE(file.Read(buffer, 1));
}

TEST(MemoryFileTest, ReadAllCopiesTheWholeBlob)
{
  CByteBlob blob("abc", 3);
  blob.SetText("text");
  MemoryFile file(&blob, false, FileStream::TYPE_BINARY, false);
  file.NextChar();
  CByteBlob target("old", 3);
  EXPECT_TRUE(file.ReadAll(target));
  EXPECT_EQ(target.GetBytes(), blob.GetBytes());
  EXPECT_EQ(target.GetText(), "text");
  EXPECT_EQ(file.GetPosition(), 4);
}

TEST(MemoryFileTest, WithoutBlob)
{
  MemoryFile file(nullptr, false, FileStream::TYPE_BINARY, false);
  CByteBlob target;
  char buffer[1];
  EXPECT_FALSE(file.ReadAll(target));
  EXPECT_FALSE(file.Read(buffer, 1));
  EXPECT_FALSE(file.IsGood());
  EXPECT_EQ(file.GetLength(), 0);
  EXPECT_EQ(file.NextChar(), 0xFF);
  EXPECT_THROW(file.WriteByte(1), CFileException);
}

TEST(MemoryFileTest, OwnedBlobIsDeletedWithTheFile)
{
  // The sanitizer reports a leak if it is not.
  auto* file = new MemoryFile(new CByteBlob("a", 1), false, FileStream::TYPE_TEXT, true);
  EXPECT_EQ(file->NextChar(), 'a');
  EXPECT_FALSE(file->Seek(0));
  EXPECT_FALSE(file->Flush());
  EXPECT_EQ(file->Checksum(-1), 0u);
  delete file;
}
