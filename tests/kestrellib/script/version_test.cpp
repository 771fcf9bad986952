/*
 * Tests CVersion, which combines a name, an executable number, a data number and a minimum value.
 * The checksum methods read files, add each result to the data number and, except for the disc
 * pattern search, append a quoted line per file to a checksum log. The other tests cover the
 * four-letter text made from the two numbers, comparison, and writing and reading as script
 * members. Tests that need files use the VersionTest fixture, which mounts folders before each
 * test and unmounts them afterwards.
 */
#include "script/version.h"

#include "files/virtualfilesystem.h"
#include "posix/monotoniccounter.h"
#include "posix/systemlayer.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// A data folder and a write folder of their own.
class VersionTest : public TempFoldersTest
{
protected:
  // The mount has to come before any Put or checksum call, since these work on the mounted
  // folders.
  void SetUp() override { MountDataAndWrite("version_test_"); }
  void TearDown() override { Unmount(); }

  std::string ChecksumLog() const { return Written(CHECKSUM_LOG); }

  RecordingLog m_Log;
};
} // namespace

TEST_F(VersionTest, FileChecksumsFollowTheTwoRunningSums)
{
  struct SCase
  {
    const char* name;
    std::string bytes;
    // The high half is the sum of the bytes and the low half the sum of the running totals. For
    // abc they are 97 + 98 + 99 = 294 (0126 hex) and 97 + 195 + 294 = 586 (024A hex), together
    // 0126024A hex or 19268170. Both wrap at 65535, so 258 bytes of FF give the same checksum as
    // one.
    int32_t checksum;
  };
  const SCase cases[] = {
      {"empty", "", 0},
      {"one", "\xFF", 16711935},
      {"abc", "abc", 19268170},
      // Both sums reach 0xFFFF and stay there: -1.
      {"ff257", std::string(257, '\xFF'), -1},
      {"ff258", std::string(258, '\xFF'), 0x00FF00FF},
  };
  for (const SCase& c : cases)
  {
    Put(c.name, c.bytes);
    EXPECT_EQ(FileChecksum(c.name), c.checksum) << c.name;
  }
  // An empty name and a missing file give 0, the same as an empty file.
  EXPECT_EQ(FileChecksum(""), 0);
  EXPECT_EQ(FileChecksum("missing.txt"), 0);
}

TEST(VersionText, FourLettersFromTheSumOfBothNumbers)
{
  struct SCase
  {
    int32_t executable;
    int32_t data;
    // The sum is shifted right by 0, 4, 8 and 12 bits, and the size of each remainder by 26 picks
    // a letter from A. For 12345678 the shifted values are 12345678, 771604, 48225 and 3014, with
    // remainders 20, 2, 21 and 24: UCVY.
    const char* text;
  };
  const SCase cases[] = {
      {0, 0, "build (AAAA)"},
      {0, 12345678, "build (UCVY)"},
      {12345678, 0, "build (UCVY)"},
      {0, -1, "build (BBBB)"},
      {-2, 1, "build (BBBB)"},
      // Shifts keep the sign and remainders are truncated toward zero: -27 gives -1, -2, -1, -1.
      {0, -27, "build (BCBB)"},
  };
  for (const SCase& c : cases)
  {
    CVersion version("build");
    version.SetExecutable(c.executable);
    version.SetData(c.data);
    EXPECT_EQ(version.ToString().GetString(), c.text) << c.executable << " " << c.data;
  }
  // The sum wraps instead of overflowing.
  CVersion wrapped("w");
  wrapped.SetExecutable(INT32_MAX);
  // INT32_MAX + 1 has to come out as INT32_MIN, which is what the second version holds directly.
  wrapped.SetData(1);
  CVersion same("w");
  same.SetData(INT32_MIN);
  EXPECT_EQ(wrapped.ToString(), same.ToString());
}

TEST(VersionCompare, NumbersAndTheExactNameCountTheMinimumDoesNot)
{
  CVersion a("Vak 1.0");
  a.SetExecutable(668);
  a.SetData(667);
  // Each copy below differs from a in a single field, so a failure points at the field
  // responsible.
  CVersion b = a;
  b.SetMinValue(CFixedPoint::FromRaw(1010));
  EXPECT_TRUE(a == b);
  CVersion c = a;
  c.SetName("vak 1.0");
  EXPECT_FALSE(a == c);
  CVersion d = a;
  d.SetData(666);
  EXPECT_FALSE(a == d);
  CVersion e = a;
  e.SetExecutable(0);
  EXPECT_FALSE(a == e);
}

TEST(VersionPersistence, WritesTheMinimumOnlyWhenAboveZeroAndReadsItBack)
{
  CVersion version("Vak 1.0");
  version.SetExecutable(668);
  version.SetData(-5);
  {
    MemoryWriter writer(false);
    version.WriteMembers(writer.Writer());
    // WriteMembers is called directly, so no braces surround the members.
    EXPECT_EQ(writer.Bytes(), "executable=668\ndata=-5\nname=\"Vak 1.0\"\n");
  }
  version.SetMinValue(CFixedPoint::FromRaw(1010));
  MemoryWriter writer(false);
  version.WriteMembers(writer.Writer());
  EXPECT_EQ(writer.Bytes(), "executable=668\ndata=-5\nname=\"Vak 1.0\"\nminValue=1.010\n");

  CVersion read;
  read.ReadFile(*MakeReader(writer.Bytes()));
  EXPECT_TRUE(read == version);
  // Comparison ignores the minimum, so it has to be checked separately.
  EXPECT_EQ(read.GetMinValue().GetRaw(), 1010);

  CVersion negative("n");
  // Raw -1 is -0.001, the nearest value below zero; it is left out just as zero is.
  negative.SetMinValue(CFixedPoint::FromRaw(-1));
  MemoryWriter none(false);
  negative.WriteMembers(none.Writer());
  EXPECT_EQ(none.Bytes().find("minValue"), std::string::npos);
}

TEST(VersionPersistence, NumbersReadInDecimalHexadecimalAndOctal)
{
  RecordingLog log;
  CVersion version("v");
  // The prefix decides the base: 0x1F is 16 + 15 = 31, and the leading zero makes 010 octal, which
  // is 8.
  version.ReadFile(*MakeReader("executable = 0x1F data = 010 name = \"x\""));
  EXPECT_EQ(version.GetExecutable(), 31);
  EXPECT_EQ(version.GetData(), 8);
  EXPECT_EQ(version.GetName().GetString(), "x");

  // A value that does not convert keeps the member; an unknown key is skipped.
  CVersion kept("v");
  kept.SetData(7);
  // The reader has a name here because its error count is needed after the read. The name member
  // comes last to show that the whole colour block was skipped.
  auto reader = MakeReader("data = abc executable = 3 colour = { 1 2 } name = \"y\"");
  kept.ReadFile(*reader);
  EXPECT_EQ(kept.GetData(), 7);
  EXPECT_EQ(kept.GetExecutable(), 3);
  EXPECT_EQ(kept.GetName().GetString(), "y");
  // One error for the value that does not convert and one for the unknown key.
  EXPECT_GE(reader->GetTotalErrorCount(), 2);
}

TEST_F(VersionTest, DataTreeLogsEachFileFirstThenSubFoldersDepthFirst)
{
  Put("common/b.txt", "abc");
  Put("common/A.txt", "\xFF");
  Put("common/notes.lua", "xyz");
  Put("common/sub/c.txt", "");
  Put("common/sub/deeper/d.txt", "abc");
  Put("common/zz/e.txt", "\xFF");
  Put("common/.svn/hidden.txt", "abc");
  Put("common/.svn.txt", "abc");

  CVersion version("v");
  // Starting at 5 shows that the walk adds to the data number and does not replace it.
  version.SetData(5);
  version.ChecksumDataTree("common", ".txt", true);
  // A folder named .svn is left out, but the file .svn.txt is an ordinary match. The empty file is
  // logged with 0, and notes.lua fails the extension filter.
  EXPECT_EQ(ChecksumLog(), "\"common/.svn.txt: 19268170\"\r\n"
                           "\"common/A.txt: 16711935\"\r\n"
                           "\"common/b.txt: 19268170\"\r\n"
                           "\"common/sub/c.txt: 0\"\r\n"
                           "\"common/sub/deeper/d.txt: 19268170\"\r\n"
                           "\"common/zz/e.txt: 16711935\"\r\n");
  EXPECT_EQ(version.GetData(), 5 + 3 * 19268170 + 2 * 16711935);
}

TEST_F(VersionTest, WithoutRecurseOnlyTheFolderItselfAndEveryFileWithoutExtension)
{
  Put("units/a.txt", "abc");
  Put("units/b.lua", "\xFF");
  // Here .svn is a file and not a folder, and the name alone is enough to leave it out.
  Put("units/.svn", "abc");
  Put("units/models/m.txt", "abc");

  CVersion version("v");
  // A null extension lets every extension through, so the .lua file is included.
  version.ChecksumDataTree("units", nullptr, false);
  EXPECT_EQ(ChecksumLog(), "\"units/a.txt: 19268170\"\r\n\"units/b.lua: 16711935\"\r\n");

  // The walks append; a folder name in capitals is no ".svn".
  Put("units/.SVN/x.txt", "abc");
  version.ChecksumFolder("units", true);
  EXPECT_EQ(ChecksumLog(), "\"units/a.txt: 19268170\"\r\n\"units/b.lua: 16711935\"\r\n"
                           "\"units/a.txt: 19268170\"\r\n\"units/b.lua: 16711935\"\r\n"
                           "\"units/.SVN/x.txt: 19268170\"\r\n"
                           "\"units/models/m.txt: 19268170\"\r\n");
}

TEST_F(VersionTest, SingleFilesAreLoggedEvenWhenMissingAndTheSumWraps)
{
  Put("map/default.map", std::string(257, '\xFF'));
  CVersion version("v");
  version.SetData(INT32_MIN);
  version.AddFileChecksum("map/default.map").AddFileChecksum("map/cache/time");
  EXPECT_EQ(ChecksumLog(), "\"map/default.map: -1\"\r\n\"map/cache/time: 0\"\r\n");
  // INT32_MIN + (-1) + 0 wraps round to INT32_MAX. The missing file adds nothing but still gets
  // its line.
  EXPECT_EQ(version.GetData(), INT32_MAX);
}

TEST_F(VersionTest, ALineLongerThanAQuotedValueIsCutWithItsClosingQuote)
{
  const std::string path = std::string(120, 'a') + "/" + std::string(120, 'b') + "/abc.txt";
  Put(path, "abc");
  CVersion version("v");
  version.AddFileChecksum(path.c_str()).AddFileChecksum("short.txt");
  const std::string line = path + ": 19268170";
  ASSERT_GT(line.size(), 253u);
  EXPECT_EQ(ChecksumLog(), "\"" + line.substr(0, 253) + "\"\r\n\"short.txt: 0\"\r\n");
  // Only the log line is cut; the full checksum still goes into the data number.
  EXPECT_EQ(version.GetData(), 19268170);
}

TEST_F(VersionTest, DiscPatternAddsTheFilesItFindsOnTheDiscWithoutLogging)
{
  // The disc search works from the working folder, as the file system's paths do.
  const fs::path previous = fs::current_path();
  // The working folder belongs to the whole process, so the old one is kept and put back at the
  // end.
  fs::current_path(m_Root / "data");
  SystemLayer layer(GetMonotonicCounter(), nullptr, nullptr);
  // The layer is a local variable, so it must be unset again before the test returns, or the
  // system pointer would outlive it.
  SetSystem(&layer);
  const CString current(".");
  VirtualFileSystem::SetSearchPath(&current, 1, nullptr, false, true);
  Put("saves/a.vak", "abc");
  Put("saves/Game/b.vak", "\xFF");
  Put("saves/Game/deep/c.vak", "abc");
  Put("saves/.svn/d.vak", "abc");
  Put("saves/.SVN/e.vak", "abc");

  CVersion flat("v");
  flat.ChecksumDiscPattern("saves/*.*", false);
  // Without recursion only saves/a.vak counts.
  EXPECT_EQ(flat.GetData(), 19268170);

  CVersion deep("v");
  deep.ChecksumDiscPattern("saves/*.*", true);
  // Adds a.vak, Game/b.vak and Game/deep/c.vak. Both .svn and .SVN are skipped here, while the
  // folder walks skip the lower-case name alone.
  EXPECT_EQ(deep.GetData(), 2 * 19268170 + 16711935);

  CVersion filtered("v");
  // The pattern is in capitals and still matches b.vak, so case does not matter in the disc
  // search.
  filtered.ChecksumDiscPattern("saves/Game/*.VAK", false);
  EXPECT_EQ(filtered.GetData(), 16711935);

  CVersion none("v");
  none.ChecksumDiscPattern("nothing/*.*", true);
  EXPECT_EQ(none.GetData(), 0);
  EXPECT_EQ(ChecksumLog(), "");

  VirtualFileSystem::Shutdown();
  SetSystem(nullptr);
  fs::current_path(previous);
}
