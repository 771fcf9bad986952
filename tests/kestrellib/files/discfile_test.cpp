/*
 * Runs the two file classes against real files in a temporary folder and compares the bytes on
 * disc with what was written or read. DiscFile is tested in its text, binary and wide forms, both
 * writing and reading, along with seeking, checksums and errors. BufferedDiscFile is a read-only
 * counterpart that delivers its content through NextChar. Tests that write close the file by
 * ending its scope before they look at the result.
 */
#include "files/discfile.h"

#include "core/byteblob.h"
#include "core/exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Each test works in a fresh folder of its own, which becomes the current folder.
class DiscFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Previous = fs::current_path();
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the name, so leftovers are removed first.
    m_Folder = fs::path(testing::TempDir()) / ("discfile_test_" + std::to_string(getpid()));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    fs::current_path(m_Folder);
  }
  void TearDown() override
  {
    // Leave the folder before it is deleted, so the process isn't left with a current folder that
    // no longer exists.
    fs::current_path(m_Previous);
    fs::remove_all(m_Folder);
  }

  static std::string ReadFile(const fs::path& path)
  {
    // Binary mode keeps line ends as they are on disc.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteFile(const fs::path& path, const std::string& bytes)
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  fs::path m_Previous;
  fs::path m_Folder;
};

// count characters through NextChar, then checks that the end follows.
std::string ReadChars(FileStream& file, size_t count)
{
  std::string out;
  for (size_t i = 0; i < count; ++i)
    out += static_cast<char>(file.NextChar());
  // 0xFF is also a valid data byte, so the end is certain only together with IsGood, which turns
  // false once a read has gone past the last byte.
  EXPECT_EQ(file.NextChar(), 0xFF);
  EXPECT_FALSE(file.IsGood());
  return out;
}
} // namespace

TEST_F(DiscFileTest, TextFormWritesCrLfAndReadsItBack)
{
  {
    DiscFile file("t.txt", true);
    EXPECT_EQ(file.GetType(), FileStream::TYPE_TEXT);
    EXPECT_FALSE(file.IsBinary());
    file.WriteString("a\nb");
  }
  EXPECT_EQ(ReadFile("t.txt"), "a\r\nb");

  DiscFile file("t.txt", false);
  EXPECT_EQ(file.NextChar(), 'a');
  EXPECT_EQ(file.NextChar(), '\r');
  EXPECT_EQ(file.NextChar(), '\n');
  EXPECT_EQ(file.NextChar(), 'b');
  // Lines count from 1, and the one newline read so far makes it 2.
  EXPECT_EQ(file.GetLine(), 2);
  EXPECT_EQ(file.NextChar(), 0xFF);
  EXPECT_FALSE(file.IsGood());
}

TEST_F(DiscFileTest, TextFormNeverDoublesACarriageReturn)
{
  {
    DiscFile file("t.txt", FileStream::TYPE_TEXT, true);
    // The pair is split over two calls: the file has to remember the final '\r' so that the next
    // '\n' doesn't get another.
    file.WriteString("a\r\nb\r");
    file.WriteString("\nc\n\n");
    file.WriteString("");
  }
  EXPECT_EQ(ReadFile("t.txt"), "a\r\nb\r\nc\r\n\r\n");
}

TEST_F(DiscFileTest, BinaryFormWritesBytesUnchanged)
{
  {
    DiscFile file("b.bin", FileStream::TYPE_BINARY, true);
    EXPECT_TRUE(file.IsBinary());
    file.WriteString("a\nb");
    // The low byte goes out first, and no 0x0A, whether from a number or from text, gains a
    // carriage return.
    file.WriteLong(0x0A0B0C0D);
    file.WriteByte(0x0A);
    file.WriteData("\n", 1);
  }
  EXPECT_EQ(ReadFile("b.bin"), std::string("a\nb\x0D\x0C\x0B\x0A\x0A\n"));
}

TEST_F(DiscFileTest, WideFormWritesMarkAndUnits)
{
  {
    DiscFile file("w.txt", FileStream::TYPE_WIDE, true);
    EXPECT_TRUE(file.IsWide());
    file.WriteString("ab");
  }
  // The explicit length is needed because the text contains zero bytes.
  EXPECT_EQ(ReadFile("w.txt"), std::string("\xFE\xFF\x61\x00\x62\x00", 6));
  {
    DiscFile file("w.txt", FileStream::TYPE_WIDE, true);
    file.WriteString("\xE9\n");
  }
  // Each char is widened with its sign, so 0xE9 becomes 0xFFE9, stored low byte first; the newline
  // stays a single unit without a carriage return.
  EXPECT_EQ(ReadFile("w.txt"), std::string("\xFE\xFF\xE9\xFF\x0A\x00", 6));

  // Read back, the mark is skipped and the text gathered.
  DiscFile file("w.txt", FileStream::TYPE_WIDE, false);
  EXPECT_TRUE(file.IsWide());
  CByteBlob blob;
  EXPECT_TRUE(file.ReadText(blob));
  EXPECT_EQ(blob.GetText(), "\xE9");
}

TEST_F(DiscFileTest, WideReadingWithoutMarkReadsBytes)
{
  WriteFile("plain.txt", "ab");
  DiscFile file("plain.txt", FileStream::TYPE_WIDE, false);
  // The mark decides, not the type asked for: without it the file falls back to single bytes.
  EXPECT_FALSE(file.IsWide());
  EXPECT_EQ(ReadChars(file, 2), "ab");
}

TEST_F(DiscFileTest, ReadTextJoinsLines)
{
  WriteFile("lines.txt", "one\r\ntwo\nthree\r\n");
  DiscFile file("lines.txt", false);
  CByteBlob blob;
  EXPECT_TRUE(file.ReadText(blob));
  // Both kinds of line end become '\n', and the last one adds nothing to the text.
  EXPECT_EQ(blob.GetText(), "one\ntwo\nthree");
}

TEST_F(DiscFileTest, WritingCreatesTheFoldersOfThePath)
{
  { DiscFile("d1/d2/name.txt", true).WriteString("x"); }
  EXPECT_EQ(ReadFile("d1/d2/name.txt"), "x");
  { DiscFile("e1//e2\\name.txt", true).WriteString("y"); }
  // Doubled slashes and backslashes both work as folder separators.
  EXPECT_EQ(ReadFile("e1/e2/name.txt"), "y");
  const std::string absolute = (m_Folder / "f1" / "name.txt").string();
  { DiscFile(absolute.c_str(), true).WriteString("z"); }
  EXPECT_EQ(ReadFile(absolute), "z");
}

TEST_F(DiscFileTest, MissingFileThrows)
{
  try
  {
    DiscFile file("missing.txt", false);
    FAIL() << "no exception";
  }
  catch (const CFileException& e)
  {
    EXPECT_EQ(e.GetDescription(), "Could not open file: missing.txt");
    EXPECT_EQ(e.GetFile(), "discfile");
  }
  EXPECT_THROW(BufferedDiscFile("missing.txt"), CFileException);
}

TEST_F(DiscFileTest, ReadAnswersFalseAtTheEnd)
{
  WriteFile("r.bin", "abc");
  DiscFile file("r.bin", FileStream::TYPE_BINARY, false);
  char buffer[4] = {};
  EXPECT_TRUE(file.Read(buffer, 2));
  EXPECT_EQ(std::string(buffer, 2), "ab");
  // One byte is left where two are asked for. The failed read still uses it up, so the next read
  // of a single byte fails too.
  EXPECT_FALSE(file.Read(buffer, 2));
  EXPECT_FALSE(file.Read(buffer, 1));
  EXPECT_EQ(file.GetLength(), 3);
}

TEST_F(DiscFileTest, ReadAllFailsOnAShortRead)
{
  WriteFile("r.bin", "abc");
  DiscFile file("r.bin", FileStream::TYPE_BINARY, false);
  CByteBlob blob;
  EXPECT_TRUE(file.ReadAll(blob));
  EXPECT_EQ(std::string(blob.GetData(), blob.GetData() + blob.GetSize()), "abc");
  ASSERT_TRUE(file.Seek(1));
  // From position 1 two of the three bytes remain, and that counts as an error, not as a shorter
  // result.
  EXPECT_THROW(file.ReadAll(blob), CFileException);
}

TEST_F(DiscFileTest, ChecksumSumsFromTheCurrentPosition)
{
  WriteFile("abc.txt", "xabc");
  DiscFile file("abc.txt", FileStream::TYPE_BINARY, false);
  file.NextChar();
  // After the 'x' is skipped, s1 runs 97, 195, 294 and s2 runs 97, 292, 586; s1 goes into the high
  // half, giving 0x0126 and 0x024A.
  EXPECT_EQ(file.Checksum(-1), 0x0126024Au);
  EXPECT_TRUE(file.Rewind());
  EXPECT_EQ(file.Checksum(1), (120u << 16) | 120u);

  // Beyond one block of 1,024 bytes, and where s1 wraps: 258 bytes of 0xFF pass 65,535.
  WriteFile("big.bin", std::string(3000, '\xFF'));
  DiscFile big("big.bin", FileStream::TYPE_BINARY, false);
  // Computes the same sums byte by byte as a reference. A sum of exactly 65,535 stays, as after
  // 257 bytes; the 258th gives 65,790, which becomes 255.
  uint32_t s1 = 0, s2 = 0;
  for (int i = 0; i < 3000; ++i)
  {
    s1 += 0xFF;
    if (s1 > 65535)
      s1 -= 65535;
    s2 += s1;
    if (s2 > 65535)
      s2 -= 65535;
  }
  EXPECT_EQ(big.Checksum(-1), s1 * 65536 + s2);
}

TEST_F(DiscFileTest, SeekAndHandle)
{
  WriteFile("s.txt", "hello");
  DiscFile file("s.txt", FileStream::TYPE_BINARY, false);
  EXPECT_NE(file.GetHandle(), nullptr);
  EXPECT_TRUE(file.Seek(4));
  EXPECT_EQ(file.NextChar(), 'o');
  file.SeekToEnd();
  EXPECT_EQ(file.NextChar(), 0xFF);
  EXPECT_TRUE(file.Rewind());
  EXPECT_EQ(file.NextChar(), 'h');
}

TEST_F(DiscFileTest, BufferedFileDeliversEveryByteAcrossBlocks)
{
  std::string bytes;
  // The values stop at 250, so 0xFF can't occur in the data and be mistaken for the end.
  for (int i = 0; i < 2 * BufferedDiscFile::BLOCK_SIZE + 17; ++i)
    bytes += static_cast<char>(i % 251);
  WriteFile("long.bin", bytes);
  BufferedDiscFile file("long.bin", FileStream::TYPE_BINARY, "");
  // The type passed in doesn't show in IsBinary for this class.
  EXPECT_FALSE(file.IsBinary());
  EXPECT_FALSE(file.IsWrite());
  // Comparing inside EXPECT_TRUE keeps a failure from printing the whole content.
  EXPECT_TRUE(ReadChars(file, bytes.size()) == bytes);
}

TEST_F(DiscFileTest, BufferedFileEnds)
{
  WriteFile("empty.txt", "");
  BufferedDiscFile empty("empty.txt");
  // An empty file counts as good until a read finds nothing.
  EXPECT_TRUE(empty.IsGood());
  EXPECT_EQ(empty.NextChar(), 0xFF);
  EXPECT_FALSE(empty.IsGood());

  // The content ends exactly with a block, so the end shows up only when the next block is asked
  // for.
  WriteFile("block.bin", std::string(BufferedDiscFile::BLOCK_SIZE, 'k'));
  BufferedDiscFile block("block.bin");
  for (int i = 0; i < BufferedDiscFile::BLOCK_SIZE; ++i)
    ASSERT_EQ(block.NextChar(), 'k');
  EXPECT_EQ(block.NextChar(), 0xFF);
  EXPECT_FALSE(block.IsGood());
  EXPECT_EQ(block.NextChar(), 0xFF);
}

TEST_F(DiscFileTest, BufferedFileIgnoresWrites)
{
  WriteFile("ro.txt", "a\nb");
  BufferedDiscFile file("ro.txt");
  file.WriteString("zzz");
  file.WriteLong(1);
  CByteBlob blob;
  // ReadAll reports success but yields nothing, and it doesn't move the position: ReadChars below
  // still gets all three characters.
  EXPECT_TRUE(file.ReadAll(blob));
  EXPECT_EQ(blob.GetSize(), 0u);
  EXPECT_EQ(file.GetLength(), 0);
  EXPECT_EQ(file.Checksum(-1), 0u);
  EXPECT_EQ(ReadChars(file, 3), "a\nb");
  EXPECT_EQ(file.GetLine(), 2);
  EXPECT_EQ(ReadFile("ro.txt"), "a\nb");
}
