/*
 * Runs the virtual file system against real folders on disc. Look-ups go through the folders of a
 * search path in order and the first that holds the file wins, while writes, renames and deletes
 * work in the one write folder. VirtualFileSystem keeps this state for the whole process, so the
 * fixture resets it, the environment and the current folder around each test. VirtualFile and
 * VirtualFileHandle open names through it: the first throws CFileException on failure, the second
 * answers with false or a count. Opening needs Init or StartUp first.
 */
#include "files/virtualfilesystem.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "support/recordinglog.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Reads straight from disc, past the file system under test, so a test can tell which folder
// really holds the bytes. Binary mode keeps each CR visible, and a missing file gives an empty
// string.
std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
  // A bare name, as used for files in the current folder, has no parent, and there would be only
  // an empty path to create.
  if (path.has_parent_path())
    fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Opens through the search path, so the answer shows which copy of a file wins. A missing file
// throws out of here.
std::string ReadVirtual(const CString& path)
{
  VirtualFile file(path, FileStream::TYPE_BINARY, false);
  CByteBlob blob;
  file.ReadAll(blob);
  return std::string(blob.GetData(), blob.GetData() + blob.GetSize());
}

std::vector<std::string> Names(const CArray<CString>& list)
{
  std::vector<std::string> out;
  for (const CString& name : list)
    out.push_back(name.GetString());
  return out;
}

// No value means the variable is removed, which is not the same as setting it to an empty string.
void SetEnv(const char* name, const std::optional<std::string>& value)
{
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

std::optional<std::string> GetEnv(const char* name)
{
  const char* value = std::getenv(name);
  // The text is copied because a later setenv or unsetenv may overwrite what getenv points to.
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Every test gets a folder of its own: "data" (a search-path folder), "write" (the write folder), "home"
// (XDG_DATA_HOME) and "current" (the current folder). The library is stopped after each test.
class VirtualFileSystemTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The old folder and variables are saved before anything is changed, so that TearDown can put
    // them back.
    m_PreviousFolder = fs::current_path();
    m_PreviousDataHome = GetEnv("XDG_DATA_HOME");
    m_PreviousHome = GetEnv("HOME");
    // The process id keeps test programs that run side by side apart. What an earlier run with the
    // same id left behind is removed first.
    m_Root = fs::path(testing::TempDir()) / ("vfs_test_" + std::to_string(getpid()));
    fs::remove_all(m_Root);
    for (const char* folder : {"data", "write", "home", "current"})
      fs::create_directories(m_Root / folder);
    setenv("XDG_DATA_HOME", (m_Root / "home").c_str(), 1);
    fs::current_path(m_Root / "current");
    // Adds a level between the data folder and the program's own: "Program" becomes
    // home/Studio/Program.
    SetUserFolderRoot("Studio");
  }

  void TearDown() override
  {
    SetUserFolderRoot("");
    // The library is stopped before its folders are removed. Tests that have already stopped it,
    // or never started it, pass through here too, so a second stop has to be harmless.
    VirtualFileSystem::Shutdown();
    // The current folder lies inside m_Root, so the process has to leave it before the tree is
    // deleted.
    fs::current_path(m_PreviousFolder);
    SetEnv("XDG_DATA_HOME", m_PreviousDataHome);
    SetEnv("HOME", m_PreviousHome);
    fs::remove_all(m_Root);
  }

  // data is searched first, then write; writes go to write.
  void StartPlain()
  {
    // Init without a sub-folder leaves no folder to write to, which is why one is set below. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data((m_Root / "data").string());
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString((m_Root / "write").string()), false));
  }

  fs::path m_Root;
  fs::path m_PreviousFolder;
  std::optional<std::string> m_PreviousDataHome;
  std::optional<std::string> m_PreviousHome;
  // The error lines logged so far.
  std::vector<std::string> Errors() const { return m_Log.Texts(); }

  // Built with the fixture, before SetUp runs, so errors logged while the library starts are
  // recorded as well.
  RecordingLog m_Log{LOG_KESTREL_ERROR};
};
} // namespace

TEST_F(VirtualFileSystemTest, StartUpSearchesUserThenCurrentThenProgramFolder)
{
  ASSERT_TRUE(VirtualFileSystem::StartUp(nullptr, "Program"));
  const fs::path user = m_Root / "home" / "Studio" / "Program";
  EXPECT_TRUE(fs::is_directory(user));
  EXPECT_EQ(VirtualFileSystem::GetWriteFolder(), CString(user.string()));
  const std::vector<std::string> searchPath = Names(VirtualFileSystem::GetSearchPath());
  ASSERT_EQ(searchPath.size(), 3u);
  EXPECT_EQ(searchPath[0], user.string());
  EXPECT_EQ(searchPath[1], ".");
  const fs::path program = searchPath[2];
  // Compares the folders themselves and not their spelling, which may differ through links or a
  // trailing slash.
  EXPECT_TRUE(fs::equivalent(program, fs::canonical("/proc/self/exe").parent_path()));

  // The program folder is the build folder, shared with other tests: one file of a name of our own.
  const std::string name = "vfs_order_" + std::to_string(getpid()) + ".txt";
  // Removes the file even if the test is left early by an exception; TearDown would miss it, since
  // the program folder is not under m_Root.
  struct SRemove
  {
    fs::path path;
    ~SRemove() { fs::remove(path); }
  } cleanup{program / name};
  // Copies are added from the last searched folder to the first, so each new one must hide the one
  // before: "program", then "current", then "written".
  WriteFile(program / name, "program");
  EXPECT_EQ(ReadVirtual(name.c_str()), "program");
  WriteFile(name, "current");
  EXPECT_EQ(ReadVirtual(name.c_str()), "current");
  {
    // The write goes to the user folder, which is also searched first, so it is read back at once
    // while the two other copies keep their text.
    VirtualFile file(name.c_str(), FileStream::TYPE_TEXT, true);
    file.WriteString("written");
  }
  EXPECT_EQ(ReadVirtual(name.c_str()), "written");
  EXPECT_EQ(ReadFile(user / name), "written");
  EXPECT_EQ(ReadFile(name), "current");
  EXPECT_EQ(ReadFile(program / name), "program");
}

TEST_F(VirtualFileSystemTest, InitWithSubFolderWritesToTheUserFolder)
{
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, "Saves"));
  const fs::path user = m_Root / "home" / "Studio" / "Saves";
  EXPECT_EQ(VirtualFileSystem::GetWriteFolder(), CString(user.string()));
  // SetSearchPath answers with the resulting list: the user folder of Init stays in front, and
  // "Other" is placed beside it under the same root.
  const std::vector<std::string> searchPath =
      Names(VirtualFileSystem::SetSearchPath(nullptr, 0, "Other", false, false));
  EXPECT_EQ(searchPath, (std::vector<std::string>{user.string(), (m_Root / "home" / "Studio" / "Other").string()}));
}

TEST_F(VirtualFileSystemTest, UserFolderFallsBackToTheHomeFolder)
{
  std::string path;
  ASSERT_TRUE(UserDocumentsFolder("Program", path));
  EXPECT_EQ(path, (m_Root / "home" / "Studio" / "Program").string());

  setenv("HOME", (m_Root / "h").c_str(), 1);
  // A relative XDG_DATA_HOME does not count, so the path is built from HOME with .local/share
  // added.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(UserDocumentsFolder("x"), CString((m_Root / "h" / ".local" / "share" / "Studio" / "x").string()));
  EXPECT_TRUE(fs::is_directory(m_Root / "h" / ".local" / "share" / "Studio" / "x"));
  // With an empty root the extra level is gone: .local/share/y instead of .local/share/Studio/y.
  SetUserFolderRoot("");
  EXPECT_EQ(UserDocumentsFolder("y"), CString((m_Root / "h" / ".local" / "share" / "y").string()));

  // With neither variable set there is nothing to build on: one form answers false, the other an
  // empty string.
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_FALSE(UserDocumentsFolder("x", path));
  EXPECT_TRUE(UserDocumentsFolder("x").IsEmpty());
}

TEST_F(VirtualFileSystemTest, WritesCreateTheirFoldersInTheWriteFolderOnly)
{
  StartPlain();
  {
    // Both kinds of slash split the path, and the two missing folders are created on opening.
    VirtualFile file("logs\\deep/game.log", FileStream::TYPE_TEXT, true);
    file.WriteString("a\nb");
    EXPECT_TRUE(file.Flush());
    // Three characters were written, but the line feed became CR LF, so the length is 4.
    EXPECT_EQ(file.GetLength(), 4);
  }
  EXPECT_EQ(ReadFile(m_Root / "write" / "logs" / "deep" / "game.log"), "a\r\nb");
  EXPECT_FALSE(fs::exists(m_Root / "data" / "logs"));
  EXPECT_FALSE(fs::exists(m_Root / "current" / "logs"));

  // Nothing climbs out of the write folder.
  EXPECT_THROW(VirtualFile("../escape.txt", FileStream::TYPE_TEXT, true), CFileException);
  // This path starts inside the write folder and climbs out only by its second "..", so a check of
  // the first part alone would let it through.
  EXPECT_THROW(VirtualFile("logs/../../escape.txt", FileStream::TYPE_TEXT, true), CFileException);
  // This is where both paths would have landed, one level above the write folder.
  EXPECT_FALSE(fs::exists(m_Root / "escape.txt"));
}

TEST_F(VirtualFileSystemTest, MissingFileThrowsAndIsLoggedUnlessALog)
{
  StartPlain();
  try
  {
    VirtualFile file("missing.txt", FileStream::TYPE_BINARY, false);
    FAIL() << "no exception";
  }
  catch (const CFileException& e)
  {
    EXPECT_EQ(e.GetDescription(), "Could not open file: missing.txt");
    EXPECT_EQ(e.GetFile(), "virtualfilesystem");
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{"Could not open file: missing.txt\n"});
  // A missing file whose name ends in .log still throws but logs nothing, so the number of error
  // lines stays at 1.
  EXPECT_THROW(VirtualFile("missing.log", FileStream::TYPE_TEXT, false), CFileException);
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_THROW(VirtualFile("", FileStream::TYPE_TEXT, false), CFileException);
}

TEST_F(VirtualFileSystemTest, WriteFailureCarriesTheLibraryError)
{
  // No write folder is set, so opening for writing has to fail inside the library.
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  try
  {
    VirtualFile file("out.txt", FileStream::TYPE_TEXT, true);
    FAIL() << "no exception";
  }
  catch (const CFileException& e)
  {
    // Searching backwards from position 0 can match only at the start. The library's own wording
    // after the prefix is not fixed here, only that there is some.
    EXPECT_EQ(e.GetDescription().rfind("Could not open file: out.txt, error: ", 0), 0u) << e.GetDescription();
    EXPECT_GT(e.GetDescription().size(), std::string("Could not open file: out.txt, error: ").size());
  }
  ASSERT_EQ(Errors().size(), 1u);
}

TEST_F(VirtualFileSystemTest, LookUpIgnoresLetterCaseAndBackslashes)
{
  StartPlain();
  WriteFile(m_Root / "data" / "Map" / "Sub" / "File.TXT", "found");
  // The four spellings lead to the one file: case and the kind of slash do not matter, and a
  // leading or doubled slash is passed over.
  for (const char* path : {"Map/Sub/File.TXT", "map/sub/file.txt", "MAP\\SUB\\FILE.txt", "/map//Sub/file.txt"})
  {
    SCOPED_TRACE(path);
    EXPECT_TRUE(VirtualFileSystem::Exists(path));
    EXPECT_EQ(ReadVirtual(path), "found");
  }
  EXPECT_FALSE(VirtualFileSystem::Exists("map/sub/other.txt"));
  EXPECT_FALSE(VirtualFileSystem::Exists(""));
  EXPECT_FALSE(VirtualFileSystem::Exists(static_cast<const char*>(nullptr)));

  // A new file goes into the folder as it is already spelt.
  {
    // Opening alone creates the file. The write folder has no such folder yet, so the spelling
    // "Map" comes from the one in data.
    VirtualFile file("MAP/new.txt", FileStream::TYPE_BINARY, true);
  }
  EXPECT_TRUE(fs::exists(m_Root / "write" / "Map" / "new.txt"));
}

TEST_F(VirtualFileSystemTest, ACaseInsensitiveLookUpListsAFolderOnceUntilTheSearchPathOrAWriteChanges)
{
  StartPlain();
  WriteFile(m_Root / "data" / "Pics" / "Known.bmp", "known");
  // This failed look-up is what gets the folder listed and the listing kept; the checks on
  // Late.bmp below depend on it.
  EXPECT_FALSE(VirtualFileSystem::Exists("pics/missing.bmp"));

  // A file put on disc behind the file system's back is found in its exact case, which needs no listing, but
  // not in another case: the folder's listing is kept from the look-up before.
  WriteFile(m_Root / "data" / "Pics" / "Late.bmp", "late");
  EXPECT_TRUE(VirtualFileSystem::Exists("Pics/Late.bmp"));
  EXPECT_FALSE(VirtualFileSystem::Exists("pics/late.bmp"));
  EXPECT_TRUE(VirtualFileSystem::Exists("pics/KNOWN.bmp"));

  // A change of the search path drops the listings.
  VirtualFileSystem::SetSearchPath(nullptr, 0, nullptr, false, false);
  EXPECT_TRUE(VirtualFileSystem::Exists("pics/late.bmp"));

  // So does a write through the file system: what it adds is found at once.
  EXPECT_FALSE(VirtualFileSystem::Exists("pics/written.bmp"));
  {
    // The look-up just before filled the listing again, without this file. Finding it afterwards
    // in another case shows that the write dropped that listing.
    VirtualFile file("Pics/Written.bmp", FileStream::TYPE_BINARY, true);
  }
  EXPECT_TRUE(VirtualFileSystem::Exists("pics/written.bmp"));
  // Delete takes the name in another case and drops the listing too, or the file would still seem
  // to be there.
  ASSERT_TRUE(VirtualFileSystem::Delete("pics/written.bmp"));
  EXPECT_FALSE(VirtualFileSystem::Exists("pics/written.bmp"));
  EXPECT_FALSE(VirtualFileSystem::Exists("PICS/WRITTEN.BMP"));
}

TEST_F(VirtualFileSystemTest, ListingsAreMergedFilteredAndSorted)
{
  StartPlain();
  const fs::path data = m_Root / "data" / "folder";
  for (const char* name : {"B.txt", "a.txt", "c.TXT", "a.txt.bak", "notes.lua", "\xC3\xA9.txt"})
    WriteFile(data / name, "x");
  // A folder with a file's ending, to show that the file list goes by kind and not by name.
  fs::create_directories(data / "d.txt");
  fs::create_directories(data / "Sub");
  fs::create_directories(data / "\xC3\xA9t\xC3\xA9");
  WriteFile(m_Root / "write" / "folder" / "B.txt", "y");
  WriteFile(m_Root / "write" / "folder" / "0.txt", "y");
  fs::create_directories(m_Root / "write" / "folder" / "abc");

  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles("folder", names, ".txt");
  // B.txt is in both folders but listed once. The ending is compared with its case, which leaves
  // out c.TXT, while the sorting ignores case and puts "a" before "B".
  EXPECT_EQ(Names(names), (std::vector<std::string>{"0.txt", "a.txt", "B.txt"}));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid filename found: \xC3\xA9.txt\n"});

  VirtualFileSystem::EnumerateFiles("FOLDER", names);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"0.txt", "a.txt", "a.txt.bak", "B.txt", "c.TXT", "notes.lua"}));
  // The last argument is text the name must contain: "txt." occurs only in a.txt.bak. Given
  // together with an ending, as in the next call, both must hold.
  VirtualFileSystem::EnumerateFiles("folder", names, nullptr, "txt.");
  EXPECT_EQ(Names(names), (std::vector<std::string>{"a.txt.bak"}));
  VirtualFileSystem::EnumerateFiles("folder", names, ".txt", "B");
  EXPECT_EQ(Names(names), (std::vector<std::string>{"B.txt"}));

  // The listings above have logged the rejected file name, so the log is emptied before the folder
  // message is checked.
  m_Log.Clear();
  VirtualFileSystem::EnumerateDirectories("folder", names);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"abc", "d.txt", "Sub"}));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid directoryname found: \xC3\xA9t\xC3\xA9\n"});

  // The list still holds three names from the call before; a folder that is not found must empty
  // it.
  VirtualFileSystem::EnumerateFiles("no such folder", names);
  EXPECT_TRUE(names.empty());
}

TEST_F(VirtualFileSystemTest, ChecksumRewindsFirst)
{
  StartPlain();
  WriteFile(m_Root / "data" / "abc.txt", "abc");
  WriteFile(m_Root / "data" / "empty.txt", "");
  VirtualFile file("abc.txt", FileStream::TYPE_BINARY, false);
  // The high half is the sum of the bytes, 97 + 98 + 99 = 294 = 0x126. The low half adds up the
  // running sums, 97 + 195 + 294 = 586 = 0x24A. A count of -1 takes in the whole file.
  EXPECT_EQ(file.Checksum(-1), 0x0126024Au);
  file.NextChar();
  file.NextChar();
  // Two characters have been read by now, yet the value is the same, so the sum starts from the
  // beginning of the file.
  EXPECT_EQ(file.Checksum(-1), 0x0126024Au);
  // With a count of 1 only the 'a' is summed, so both halves are 97.
  EXPECT_EQ(file.Checksum(1), (97u << 16) | 97u);
  VirtualFile empty("empty.txt", FileStream::TYPE_BINARY, false);
  // Both sums start at 0, so an empty file gives 0.
  EXPECT_EQ(empty.Checksum(-1), 0u);
}

TEST_F(VirtualFileSystemTest, TextAndBinaryWrites)
{
  StartPlain();
  {
    VirtualFile text("t.txt", FileStream::TYPE_TEXT, true);
    text.WriteString("a\nb");
    text.WriteString("");
    // A line feed that already has its CR gets no second one. This string ends in a CR and the
    // next begins with the line feed, so the file must remember the last character from one write
    // to the next.
    text.WriteString("\r\nc\r");
    text.WriteString("\n");
    VirtualFile wide("w.txt", FileStream::TYPE_WIDE, true);
    // On disc the wide form comes out as the text form does, without a mark and with one byte per
    // character, unlike in a MemoryFile.
    wide.WriteString("a\nb");
    VirtualFile binary("b.bin", FileStream::TYPE_BINARY, true);
    binary.WriteString("a\nb");
    // Stored low byte first, as 04 03 02 01. The 0x0A after it stays a single byte, since the
    // binary form adds no CR.
    binary.WriteLong(0x01020304);
    binary.WriteByte(0x0A);
    binary.WriteData("zz", 2);
  }
  EXPECT_EQ(ReadFile(m_Root / "write" / "t.txt"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(ReadFile(m_Root / "write" / "w.txt"), "a\r\nb");
  EXPECT_EQ(ReadFile(m_Root / "write" / "b.bin"), "a\nb\x04\x03\x02\x01\x0Azz");
}

TEST_F(VirtualFileSystemTest, AppendOrEmpty)
{
  StartPlain();
  WriteFile(m_Root / "write" / "logs" / "checksum.log", "old\r\n");
  {
    // The "+" makes the file append; without it, as below, opening for writing is enough to empty
    // the file.
    VirtualFile file("logs/checksum.log", FileStream::TYPE_TEXT, true, "+");
    file.WriteString("new\n");
  }
  EXPECT_EQ(ReadFile(m_Root / "write" / "logs" / "checksum.log"), "old\r\nnew\r\n");
  {
    VirtualFile file("logs/checksum.log", FileStream::TYPE_TEXT, true);
  }
  EXPECT_EQ(ReadFile(m_Root / "write" / "logs" / "checksum.log"), "");
}

TEST_F(VirtualFileSystemTest, NextCharCountsLinesAndEnds)
{
  StartPlain();
  WriteFile(m_Root / "data" / "empty.txt", "");
  WriteFile(m_Root / "data" / "xy.txt", "x\ny");
  VirtualFile empty("empty.txt", FileStream::TYPE_BINARY, false);
  EXPECT_EQ(empty.NextChar(), 0xFF);
  EXPECT_FALSE(empty.IsGood());
  // Running into the end does not count as a new line.
  EXPECT_EQ(empty.GetLine(), 1);

  VirtualFile file("xy.txt", FileStream::TYPE_BINARY, false);
  EXPECT_EQ(file.NextChar(), 'x');
  EXPECT_EQ(file.NextChar(), '\n');
  EXPECT_EQ(file.GetLine(), 1);
  EXPECT_EQ(file.NextChar(), 'y');
  EXPECT_EQ(file.GetLine(), 2);
  // The last byte has been read but the file is still good: it ends only when a read finds
  // nothing, while a MemoryFile ends with its last byte.
  EXPECT_TRUE(file.IsGood());
  EXPECT_EQ(file.NextChar(), 0xFF);
  EXPECT_FALSE(file.IsGood());
  EXPECT_TRUE(file.Rewind());
  EXPECT_TRUE(file.IsGood());
  EXPECT_EQ(file.NextChar(), 'x');
  // Positions count from 0, so 2 is the 'y' after "x\n".
  EXPECT_TRUE(file.Seek(2));
  EXPECT_EQ(file.NextChar(), 'y');
}

TEST_F(VirtualFileSystemTest, ReadsAreExact)
{
  StartPlain();
  WriteFile(m_Root / "data" / "r.bin", "abcd");
  VirtualFile file("r.bin", FileStream::TYPE_BINARY, false);
  CByteBlob blob;
  EXPECT_TRUE(file.ReadAll(blob));
  EXPECT_EQ(std::string(blob.GetData(), blob.GetData() + blob.GetSize()), "abcd");
  EXPECT_TRUE(file.ReadText(blob));

  ASSERT_TRUE(file.Rewind());
  char buffer[8] = {};
  EXPECT_TRUE(file.Read(buffer, 3));
  EXPECT_EQ(std::string(buffer, 3), "abc");
  // Only "d" is left of the two bytes asked for, so the read throws; a MemoryFile would answer
  // false.
  EXPECT_THROW(file.Read(buffer, 2), CFileException);

  // A file read from a position past its start is a short read: refused, not half-filled.
  ASSERT_TRUE(file.Seek(1));
  EXPECT_THROW(file.ReadAll(blob), CFileException);
  EXPECT_THROW(file.Read(buffer, -1), CFileException);
}

namespace
{
// Does the rename on disc and records both paths, so a test can see what reached the system and
// also that nothing did. It answers 0 for success and -1 for failure.
class RenamingSystem : public CNullSystem
{
public:
  int32_t Rename(const CString& from, const CString& to) override
  {
    calls.emplace_back(from.GetString(), to.GetString());
    std::error_code error;
    fs::rename(from.GetString(), to.GetString(), error);
    return error ? -1 : 0;
  }

  std::vector<std::pair<std::string, std::string>> calls;
};
} // namespace

TEST_F(VirtualFileSystemTest, RenameStaysInTheRealFolder)
{
  StartPlain();
  WriteFile(m_Root / "write" / "save games" / "old.sav", "save");
  RenamingSystem system;
  // The global system now points at a local, so it must be set back to null before the test ends.
  SetSystem(&system);

  EXPECT_TRUE(VirtualFileSystem::Rename("Save Games/old.sav", "new.sav"));
  const std::string folder = (m_Root / "write" / "save games").string();
  ASSERT_EQ(system.calls.size(), 1u);
  // The system gets full paths with the folder as it is spelt on disc, "save games" and not "Save
  // Games". The new name replaces only the last part.
  EXPECT_EQ(system.calls[0].first, folder + "/old.sav");
  EXPECT_EQ(system.calls[0].second, folder + "/new.sav");
  EXPECT_EQ(ReadVirtual("save games/new.sav"), "save");

  // More parts than the full path has: nothing happens. A missing file: nothing happens.
  std::string tooLong = "x";
  for (int i = 0; i < 64; ++i)
    tooLong += "/x";
  EXPECT_FALSE(VirtualFileSystem::Rename("save games/new.sav", tooLong.c_str()));
  EXPECT_FALSE(VirtualFileSystem::Rename("save games/missing.sav", "a.sav"));
  // A new name that could leave the folder is refused before the system is asked.
  for (const char* name : {"../escaped.sav", "..", "sub/new.sav", "sub\\new.sav", "/tmp/new.sav", "c:new.sav", "",
                           "new\x01.sav"})
    EXPECT_FALSE(VirtualFileSystem::Rename("save games/new.sav", name)) << name;
  // Still the one call from the first rename: the refused names and the missing file never got as
  // far as the system.
  EXPECT_EQ(system.calls.size(), 1u);
  EXPECT_EQ(ReadVirtual("save games/new.sav"), "save");
  SetSystem(nullptr);
}

TEST_F(VirtualFileSystemTest, DeleteAndModificationTime)
{
  StartPlain();
  WriteFile(m_Root / "write" / "gone.txt", "x");
  WriteFile(m_Root / "data" / "kept.txt", "x");
  EXPECT_GT(VirtualFileSystem::GetLastModTime("kept.txt"), 0);
  // -1 stands for a file that is not found.
  EXPECT_EQ(VirtualFileSystem::GetLastModTime("missing.txt"), -1);
  EXPECT_TRUE(VirtualFileSystem::Delete("GONE.txt"));
  EXPECT_FALSE(fs::exists(m_Root / "write" / "gone.txt"));
  // Only the write folder is ever changed.
  EXPECT_FALSE(VirtualFileSystem::Delete("kept.txt"));
  // The file can be found through the search path, but it lies outside the write folder and so
  // stays.
  EXPECT_TRUE(fs::exists(m_Root / "data" / "kept.txt"));
}

TEST_F(VirtualFileSystemTest, MakeDirectoriesCreatesEveryFolderBeforeASlash)
{
  StartPlain();
  // No slash follows "three", so it is taken as a file name and not created.
  VirtualFileSystem::MakeDirectories("one/two/three");
  EXPECT_TRUE(fs::is_directory(m_Root / "write" / "one" / "two"));
  EXPECT_FALSE(fs::exists(m_Root / "write" / "one" / "two" / "three"));
}

TEST_F(VirtualFileSystemTest, ReadFolderFromFile)
{
  StartPlain();
  const fs::path made = m_Root / "made";
  // The white space around the path, here a tab, a space, a CR and line feeds, has to be trimmed
  // before the folder is created.
  WriteFile(m_Root / "data" / "folder.txt", "\t " + made.string() + "\r\n\n");
  WriteFile(m_Root / "data" / "blank.txt", " \n\t");
  EXPECT_EQ(VirtualFileSystem::ReadFolderFromFile("folder.txt"), CString(made.string()));
  EXPECT_TRUE(fs::is_directory(made));
  // Already present: the same answer.
  EXPECT_EQ(VirtualFileSystem::ReadFolderFromFile("folder.txt"), CString(made.string()));
  EXPECT_TRUE(VirtualFileSystem::ReadFolderFromFile("blank.txt").IsEmpty());
  // A missing file gives an empty answer here, where opening it as a VirtualFile would throw.
  EXPECT_TRUE(VirtualFileSystem::ReadFolderFromFile("missing.txt").IsEmpty());
  EXPECT_TRUE(VirtualFileSystem::ReadFolderFromFile("").IsEmpty());
}

TEST_F(VirtualFileSystemTest, FolderWithoutParentEndsTheProgram)
{
  const std::string folder = (m_Root / "no" / "parent").string();
  // The exit happens in a child process, so the test program goes on. The folder "no" does not
  // exist, and only the last folder of a path is created, so the call has to give up.
  EXPECT_EXIT(VirtualFileSystem::CreateFolderOrExit(folder.c_str()), testing::ExitedWithCode(1),
              "Could not create or read directory: .*no/parent");
}

TEST_F(VirtualFileSystemTest, HandleReadsWritesAndSeeks)
{
  StartPlain();
  {
    VirtualFileHandle handle;
    ASSERT_TRUE(handle.Open(VirtualFileHandle::MODE_WRITE, "assets/x.bin"));
    // The answer is 1 for the whole block and not the 6 bytes written; a failed write answers 0.
    EXPECT_EQ(handle.Write("abcdef", 6), 1);
    EXPECT_EQ(handle.Tell(), 6);
  }
  {
    VirtualFileHandle handle;
    ASSERT_TRUE(handle.Open(VirtualFileHandle::MODE_APPEND, "assets/x.bin"));
    EXPECT_EQ(handle.Write("gh", 2), 1);
  }
  VirtualFileHandle handle;
  // 7 is not one of the modes, so the file is not opened although it exists.
  EXPECT_FALSE(handle.Open(7, "assets/x.bin"));
  EXPECT_FALSE(handle.Open(VirtualFileHandle::MODE_READ, "assets/missing.bin"));
  ASSERT_TRUE(handle.Open(VirtualFileHandle::MODE_READ, "assets/x.bin"));
  char buffer[8] = {};
  // Asks for 2 objects of 3 bytes each and gets the number of whole objects back, not the bytes.
  EXPECT_EQ(handle.Read(buffer, 3, 2), 2);
  EXPECT_EQ(std::string(buffer, 6), "abcdef");
  EXPECT_EQ(handle.Read(buffer, 3, 2), 0); // only 2 bytes left: no whole object
  handle.SeekOrigin(VirtualFileHandle::ORIGIN_START);
  EXPECT_EQ(handle.Tell(), 0);
  handle.SeekOrigin(VirtualFileHandle::ORIGIN_END);
  // The end is at 8: six bytes from the first write and two appended.
  EXPECT_EQ(handle.Tell(), 8);
  handle.Close();
  EXPECT_FALSE(handle.IsOpen());
}

TEST_F(VirtualFileSystemTest, FilesOutlivingTheLibraryAreHarmless)
{
  StartPlain();
  // Made with new so that it can be deleted after the library has stopped, which has to work
  // without the library.
  auto* file = new VirtualFile("late.txt", FileStream::TYPE_TEXT, true);
  VirtualFileHandle handle;
  ASSERT_TRUE(handle.Open(VirtualFileHandle::MODE_WRITE, "late.bin"));
  VirtualFileSystem::Shutdown();
  EXPECT_EQ(file->GetLength(), 0);
  EXPECT_FALSE(file->Flush());
  // The object still exists but has no open file behind it: the questions above get 0 or false,
  // while a write throws.
  EXPECT_THROW(file->WriteString("x"), CFileException);
  delete file;
  EXPECT_EQ(handle.Write("x", 1), 0);
}

TEST_F(VirtualFileSystemTest, BeforeTheStartEverythingFailsCleanly)
{
  CArray<CString> names;
  EXPECT_FALSE(VirtualFileSystem::Exists("a.txt"));
  VirtualFileSystem::EnumerateFiles("", names);
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(VirtualFileSystem::GetWriteFolder().IsEmpty());
  EXPECT_FALSE(VirtualFileSystem::SetWriteFolder(".", true));
  EXPECT_THROW(VirtualFile("a.txt", FileStream::TYPE_TEXT, true), CFileException);
  EXPECT_THROW(VirtualFile("a.txt", FileStream::TYPE_TEXT, false), CFileException);
  VirtualFileHandle handle;
  EXPECT_FALSE(handle.Open(VirtualFileHandle::MODE_WRITE, "a.bin"));
  // Stopping what was never started answers false and does nothing more.
  EXPECT_FALSE(VirtualFileSystem::Shutdown());
}

TEST_F(VirtualFileSystemTest, RealPathIsTheFirstFolderHoldingTheFile)
{
  StartPlain();
  WriteFile(m_Root / "write" / "mod" / "both.mod", "write");
  WriteFile(m_Root / "data" / "mod" / "both.mod", "data");
  WriteFile(m_Root / "write" / "mod" / "only.mod", "write");
  // Both folders hold the file, and data comes first on the search path.
  EXPECT_EQ(VirtualFileSystem::GetRealPath("mod/both.mod"), CString((m_Root / "data" / "mod" / "both.mod").string()));
  // The answer uses the names as spelt on disc, not as asked for.
  EXPECT_EQ(VirtualFileSystem::GetRealPath("MOD/Only.mod"), CString((m_Root / "write" / "mod" / "only.mod").string()));
  EXPECT_TRUE(VirtualFileSystem::GetRealPath("mod/missing.mod").IsEmpty());
  EXPECT_TRUE(VirtualFileSystem::GetRealPath("").IsEmpty());
}
