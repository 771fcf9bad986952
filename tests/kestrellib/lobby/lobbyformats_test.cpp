// The value formats every lobby command shares, the query result's cells and written form, and the bzip2
// copies of files and buffers.
#include "lobby/lobbyformats.h"

#include "lobby/queryresult.h"
#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Reads the first member of the text with the function.
template <typename Read>
void ReadFirst(const std::string& text, Read read, int32_t* errors = nullptr, bool binary = false)
{
  // A member after it in the text form: the reader answers false for a value that ends the input.
  std::unique_ptr<ScriptReader> reader = MakeReader(binary ? text : text + "\nend = 0", binary);
  // A failed ASSERT returns from this helper only. The caller then carries on with its outputs and
  // error count as they were, so each caller checks them itself.
  ASSERT_TRUE(reader->NextToken());
  read(*reader);
  if (errors != nullptr)
    *errors = reader->GetTotalErrorCount();
}

class LobbyFormatsTest : public ::testing::Test
{
protected:
  void SetUp() override { BuildKeywordTable(); }
};
} // namespace

// Covers what the string list format does with an empty list, with an entry too long for one token
// and with an entry that holds a line break.
TEST_F(LobbyFormatsTest, StringListsAreCutEmptyOnesWriteNothingAndLineBreaksReadUnreadable)
{
  MemoryWriter writer(false);
  WriteLobbyStringList(writer.Writer(), KEYWORD_NAME, {});
  EXPECT_EQ(writer.Bytes(), "") << "not even the key";

  // Cut to a token of 255 characters: in the token form all of them the string's, in the text form two quotes.
  for (const bool binary : {true, false})
  {
    // The two quotes count towards the 255 characters of a text token, which leaves 255 - 2 = 253
    // for the string itself. The binary form has no quotes and keeps 255.
    const size_t kept = binary ? 255 : 253;
    MemoryWriter cut(binary);
    WriteLobbyStringList(cut.Writer(), KEYWORD_NAME, {CString(std::string(300, 'x')), CString("b")});
    // Searching the written bytes for one x more than may be kept shows that the cut happens on
    // writing. Checking only the list read back would also pass if the reader did the cutting.
    EXPECT_EQ(cut.Bytes().find(std::string(kept + 1, 'x')), std::string::npos) << binary;
    std::vector<CString> back;
    int32_t errors = 0;
    ReadFirst(cut.Bytes(), [&](ScriptReader& reader) { ReadLobbyStringList(reader, back); }, &errors, binary);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].GetString(), std::string(kept, 'x')) << binary;
    EXPECT_EQ(back[1].GetString(), "b");
    // A cut entry is an ordinary value to the reader, so the loss of its tail is not counted as an
    // error.
    EXPECT_EQ(errors, 0);
  }

  std::vector<CString> read;
  int32_t errors = 0;
  read.clear();
  // The entry with the line break must keep its place in the list: three entries come back, the
  // middle one replaced by UNREADABLE_STRING, and the one after it still reads as "c". The break
  // costs exactly one error.
  ReadFirst("name = { \"a\" \"two\nlines\" \"c\" }", [&](ScriptReader& reader) { ReadLobbyStringList(reader, read); },
            &errors);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1].GetString(), UNREADABLE_STRING);
  EXPECT_EQ(read[2].GetString(), "c");
  EXPECT_EQ(errors, 1);
}

// Runs three readers over one value and adds up their complaints. A reader that cannot use the
// text reports it and sets its result to zero or false.
TEST_F(LobbyFormatsTest, NumbersDigitsAndYesNoReadTheirTextOrReportAndReadZero)
{
  struct SCase
  {
    const char* text;
    int32_t number;
    uint8_t digit;
    bool yes;
    int32_t errors; // of the three reads together
  };
  // The digit reader looks at the first character only, so "42" gives 4 and "0x1F" gives 0 without
  // an error, while the number reader takes the whole text and understands hexadecimal (0x1F is
  // 31). "42" therefore has one error, from the yes/no read; "YES" has two, from the number and
  // the digit; "abc" has three.
  const SCase cases[] = {
      {"7", 7, 7, false, 1},  {"42", 42, 4, false, 1}, {"abc", 0, 0, false, 3},
      {"YES", 0, 0, true, 2}, {"no", 0, 0, false, 2},  {"0x1F", 31, 0, false, 1},
  };
  for (const SCase& c : cases)
  {
    // No case expects -1 or 99, so a reader that leaves its argument untouched on bad input fails
    // the check. The flag starts as true for the same reason: only the "YES" row expects that.
    int32_t number = -1;
    uint8_t digit = 99;
    bool yes = true;
    int32_t errors = 0;
    ReadFirst(std::string("value = ") + c.text,
              [&](ScriptReader& reader)
              {
                // All three reads look at the same token, with no NextToken between them, so the
                // error count of a case is the sum for one text.
                ReadLobbyNumber(reader, number);
                ReadLobbyDigit(reader, digit);
                ReadLobbyYesNo(reader, yes);
              },
              &errors);
    EXPECT_EQ(number, c.number) << c.text;
    EXPECT_EQ(digit, c.digit) << c.text;
    EXPECT_EQ(yes, c.yes) << c.text;
    EXPECT_EQ(errors, c.errors) << c.text;
  }
}

// Of the three fields only the handler id is written. The number is dropped, and the origin is
// filled in on the receiving side from the source name of the reader, not from the sender's
// "here".
TEST_F(LobbyFormatsTest, AHandlerReferenceCarriesOnlyItsIdAndReadsItsOrigin)
{
  CHandlerReference reference;
  reference.number = 9;
  reference.handlerId = CID(28, 29);
  reference.origin = "here";
  MemoryWriter writer(true);
  WriteHandlerReference(writer.Writer(), KEYWORD_HANDLER, reference);
  CHandlerReference read;
  // Starts at 5 so that the 0 expected below proves the read resets the number: neither the old 5
  // nor the sender's 9 may survive.
  read.number = 5;
  std::unique_ptr<ScriptReader> reader = MakeReader(writer.Bytes(), true, "from the wire");
  ASSERT_TRUE(reader->NextToken());
  ASSERT_TRUE(ReadHandlerReference(*reader, read));
  EXPECT_EQ(read.handlerId, CID(28, 29));
  EXPECT_EQ(read.number, 0);
  EXPECT_EQ(read.origin.GetString(), "from the wire");
}

// Covers cells asked for outside the result, the printed form, and the written form, which differs
// from the rows in memory in two ways: long cells are cut and rows without cells are left out.
TEST_F(LobbyFormatsTest, AResultReadsEmptyOutsideItsCellsAndWritesRowsCut)
{
  CQueryResult empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetRowCount(), 0);
  EXPECT_EQ(empty.GetCell(0, 0).GetString(), "");
  EXPECT_TRUE(empty.GetRow(0).empty());
  MemoryWriter none(false);
  none.Writer().WriteMember(KEYWORD_ROW, static_cast<const CPersistent&>(empty));
  // The result itself is written under the row key, so the search begins at offset 5, past that
  // key, and would find only a row nested inside.
  EXPECT_EQ(none.Bytes().find("row", 5), std::string::npos) << none.Bytes();

  CQueryResult result;
  result.AddRow({"1", "ann", "x y"});
  // A row without cells counts in memory, where it takes index 1 and pushes the long row to index
  // 2. It prints as a blank line but is not written.
  result.AddRow({});
  result.AddRow({CString(std::string(300, 'c'))});
  EXPECT_EQ(result.GetCell(0, 2).GetString(), "x y");
  EXPECT_EQ(result.GetCell(0, 3).GetString(), "");
  EXPECT_EQ(result.GetCell(1, 0).GetString(), "");
  EXPECT_EQ(result.GetCell(-1, 0).GetString(), "");
  // Three rows were added, so 3 is the first index past the end. Like the negative index above, it
  // gives an empty cell and no failure.
  EXPECT_EQ(result.GetCell(3, 0).GetString(), "");
  std::ostringstream printed;
  result.Print(printed);
  // Printing does not cut: the cell of 300 characters comes out whole, unlike in the written form
  // below.
  EXPECT_EQ(printed.str(), "1 ann x y\n\n" + std::string(300, 'c') + "\n");

  for (const bool binary : {false, true})
  {
    MemoryWriter writer(binary);
    result.WriteMembers(writer.Writer());
    CQueryResult read;
    read.ReadFile(*MakeReader(writer.Bytes(), binary));
    ASSERT_EQ(read.GetRowCount(), 2) << "the row without cells is not written";
    EXPECT_EQ(read.GetRow(0), (CQueryResult::Row{"1", "ann", "x y"}));
    // The long cell was in row 2 and is now in row 1, because the empty row between was not
    // written. Its length follows the token limit of each form.
    EXPECT_EQ(read.GetCell(1, 0).GetString(), std::string(binary ? 255 : 253, 'c'));
  }
}

TEST_F(LobbyFormatsTest, FilesAndBuffersGoThroughBzip2AndAnUpToDateCopyIsKept)
{
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // folder; remove_all clears what an earlier run with the same id may have left.
  const fs::path folder = fs::path(testing::TempDir()) / ("lobbybz2_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "game.sav";
  std::string bytes;
  for (int i = 0; i < 20000; ++i)
    bytes += "line " + std::to_string(i % 97) + "\n";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before it is compressed.
  std::ofstream(file, std::ios::binary) << bytes;

  ASSERT_TRUE(CompressFileBz2(9, file.c_str()));
  const fs::path compressed = folder / "game.sav.bz2";
  ASSERT_TRUE(fs::exists(compressed));
  EXPECT_LT(fs::file_size(compressed), bytes.size());
  // Unchanged: the copy is not written again.
  const auto written = fs::last_write_time(compressed) - std::chrono::hours(1);
  // The copy is dated one hour back and the file two, so the copy still counts as up to date. Had
  // it been written again it would carry the present time, and the comparison below would show it.
  fs::last_write_time(compressed, written);
  fs::last_write_time(file, written - std::chrono::hours(1));
  EXPECT_TRUE(CompressFileBz2(9, file.c_str()));
  EXPECT_EQ(fs::last_write_time(compressed), written);

  // With the original gone, the content checked below can only come from the compressed copy.
  // Decompressing takes the name without ".bz2" and removes the copy once done.
  fs::remove(file);
  ASSERT_TRUE(DecompressFileBz2(file.c_str()));
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
  EXPECT_FALSE(fs::exists(compressed));

  // The failures are reported on standard output, so it is captured around both calls. The capture
  // has to end before the text can be searched.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(CompressFileBz2(9, (folder / "missing").c_str()));
  EXPECT_FALSE(DecompressFileBz2(file.c_str())) << "its compressed copy is gone";
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("can't open [" + (folder / "missing").string() + "]"), std::string::npos) << printed;
  EXPECT_NE(printed.find("can't bz2openstream"), std::string::npos) << printed;

  std::vector<char> packed(bytes.size() + 1000);
  // The size goes in as the room available and comes back as the bytes used, which is why
  // packedSize and not packed.size() is handed to the decompression.
  uint32_t packedSize = static_cast<uint32_t>(packed.size());
  ASSERT_TRUE(CompressBufferBz2(packed.data(), packedSize, bytes.data(), static_cast<uint32_t>(bytes.size())));
  std::vector<char> unpacked(bytes.size());
  uint32_t unpackedSize = static_cast<uint32_t>(unpacked.size());
  ASSERT_TRUE(DecompressBufferBz2(unpacked.data(), unpackedSize, packed.data(), packedSize));
  EXPECT_EQ(std::string(unpacked.data(), unpackedSize), bytes);
  // Ten bytes cannot hold the text of more than 150000, and the call must fail then, not hand back
  // a shortened result.
  uint32_t tooSmall = 10;
  EXPECT_FALSE(DecompressBufferBz2(unpacked.data(), tooSmall, packed.data(), packedSize));
  fs::remove_all(folder);
}
