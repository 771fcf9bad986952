/*
 * Runs the crash reporter against a fake platform, so frames, symbols, modules and memory are
 * fixed and no real crash is needed. The fixture hooks that platform and a temporary folder into
 * the reporter before each test and takes them out again afterwards. Tests then write reports,
 * rotate them, build crash folders, walk stacks or record allocations, and compare the resulting
 * files and counters. The reporter keeps its state outside the fixture, so the order of hook, init
 * and shutdown calls matters.
 */
#include "core/crashlog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// A walker over a fixed stack: 0x1010 has a symbol, a line and a module; 0 is a frame without an instruction;
// 0x2020 has a symbol whose name needs escaping and a module, no line; 0x3030 has nothing.
class FakePlatform : public CrashLogPlatform
{
public:
  // When false, InitCrashLog returns 1 and a stack walk writes only that it is not initialized.
  bool walker = true;
  bool lines = true;
  std::vector<uintptr_t> frames = {0x1010, 0, 0x2020, 0x3030};
  // Bytes that can be read before the region ends; a lower value makes ReadMemory return less than
  // was asked for.
  size_t readable = 1280;

  bool LoadStackWalker() override { return walker; }
  // The context is ignored, so callers that pass null get the same four frames.
  std::vector<uintptr_t> WalkStack(const SCrashContext*) override { return frames; }
  bool LookUpSymbol(uintptr_t address, SCrashSymbol& symbol) override
  {
    if (address == 0x1010)
      symbol = {"CUnit::Move", "CUnit::Move(int) const", 16};
    else if (address == 0x2020)
      symbol = {"Less<\"a\"&'b'>", "Less<\"a\"&'b'>()", 32};
    else
      return false;
    return true;
  }
  bool HasLineLookUp() const override { return lines; }
  bool LookUpLine(uintptr_t address, SCrashLine& line) override
  {
    if (address != 0x1010)
      return false;
    line = {"unit.cpp", 42, 3};
    return true;
  }
  bool LookUpModule(uintptr_t address, SCrashModule& module) override
  {
    if (address == 0x1010)
      module = {"/games/kestrel", "kestrel", 0x400000, 0x1000};
    else if (address == 0x2020)
      module = {"/games/libfx.so", "libfx.so", 0x7f0000, 0x1000};
    else
      return false;
    return true;
  }
  std::vector<SCrashModule> ListModules() override { return {}; }
  std::string GetExecutablePath() override { return "/games/kestrel"; }
  // Stands for a read that stops at the end of a region: asked for more than readable, it fills
  // and reports only that many bytes. The address plays no part, and 0xAB marks what was written.
  size_t ReadMemory(uintptr_t, void* buffer, size_t size) override
  {
    const size_t read = std::min(size, readable);
    std::memset(buffer, 0xAB, read);
    return read;
  }
  // Accepts the callback without keeping it, so no test can be entered through the filter.
  bool InstallFilter(void (*)(const SCrashRecord&)) override { return true; }
  void RemoveFilter() override {}
  // Throwing lets a test that gets here fail with an exception instead of ending the whole
  // process.
  void FatalExit(int) override { throw std::runtime_error("exit"); }
};

class CrashLogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id keeps test processes that run at the same time apart; the removal below
    // clears what an earlier process with the same id may have left.
    m_Root = fs::temp_directory_path() / ("crashlog" + std::to_string(getpid()));
    fs::remove_all(m_Root);
    fs::create_directories(m_Root / "logs");
    Hook(&m_Platform);
  }
  void TearDown() override
  {
    InstallCrashLog("", "Untitled Quillon Game", CRASH_LOG_PLAIN);
    ShutdownCrashLog();
    // The hooks hold a plain pointer to the platform member, so they are replaced here, while the
    // fixture still exists.
    SetCrashLogHooks(SCrashLogHooks());
    ClearAllocRecords();
    fs::remove_all(m_Root);
  }
  // Swaps the platform but keeps the write folder. The platform is held by pointer and must
  // outlive its use by the reporter.
  void Hook(CrashLogPlatform* platform)
  {
    SCrashLogHooks hooks;
    hooks.platform = platform;
    hooks.writeFolder = m_Root.string();
    SetCrashLogHooks(hooks);
  }

  static std::string Read(const fs::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The report with its date and time made fixed.
  std::string Report() const
  {
    // The group catches what stands between date and time, a blank in the text formats and the
    // attribute break in XML, and $1 puts it back. One pattern thus serves all three formats.
    static const std::regex stamp("[0-9]{2}/[0-9]{2}/[0-9]{2}(\" time=\"| )[0-9]{2}:[0-9]{2}:[0-9]{2}");
    return std::regex_replace(Read(m_Root / "logs/exceptions.log"), stamp, "DATE$1TIME");
  }
  // Access 1 is a write and 0 a read; with address 0 the report says "write attempt to address
  // 0x00000000".
  static SCrashRecord WriteToNull()
  {
    SCrashRecord record;
    record.code = CRASH_ACCESS_VIOLATION;
    record.address = 0x401234;
    record.access = 1;
    record.accessAddress = 0;
    return record;
  }

  fs::path m_Root;
  FakePlatform m_Platform;
};
} // namespace

TEST_F(CrashLogTest, EachFormatWritesItsReport)
{
  struct SCase
  {
    int32_t format;
    bool lines;
    const char* report;
  };
  // Plain reports list frames with a source line and the frame at 0, so 0x2020 and 0x3030 are
  // missing, and without line lookup 0x1010 goes too. The detailed format numbers all four frames,
  // even the last, which has no data. XML leaves that last one out and writes an empty srcfile,
  // without line attributes, for 0x2020.
  const SCase cases[] = {
      {CRASH_LOG_PLAIN, true,
       "######## EXCEPTION: 0xC0000005 at address: 0x00401234: ACCESS VIOLATION  write attempt to address 0x00000000 \n"
       "DATE TIME\n"
       "unit.cpp(42) +3 bytes (CUnit::Move)\n"
       "(-nosymbols- PC == 0)\n"
       "\n\n"},
      {CRASH_LOG_PLAIN, false,
       "######## EXCEPTION: 0xC0000005 at address: 0x00401234: ACCESS VIOLATION  write attempt to address 0x00000000 \n"
       "DATE TIME\n"
       "(-nosymbols- PC == 0)\n"
       "\n\n"},
      {CRASH_LOG_DETAILED, true,
       "######## EXCEPTION: 0xC0000005 at address: 0x00401234: ACCESS VIOLATION  write attempt to address 0x00000000 \n"
       "DATE TIME\n"
       "\n  0     CUnit::Move +16 bytes\n"
       "    Decl: CUnit::Move(int) const\n"
       "    Line: unit.cpp(42) +3 bytes\n"
       "    Mod:  kestrel, base: 00400000h\n"
       "\n  1   (-nosymbols- PC == 0)\n"
       "\n  2     Less<\"a\"&'b'> +32 bytes\n"
       "    Decl: Less<\"a\"&'b'>()\n"
       "    Mod:  libfx.so, base: 007f0000h\n"
       "\n  3\n"
       "SymGetModuleInfo): GetLastError = 0\n"
       "\n\n"},
      {CRASH_LOG_XML, true,
       "<EXCEPTION code=\"C0000005\" addr=\"00401234\" date=\"DATE\" time=\"TIME\" code_desc=\"ACCESS VIOLATION\" "
       "more_desc=\" write attempt to address 0x00000000 \">\n"
       "<STACKENTRY decl=\"CUnit::Move\" decl_offset=\"+16\" srcfile=\"unit.cpp\" line=\"42\" line_offset=\"+3\" "
       "module=\"kestrel\" base=\"00400000\" />\n"
       "<STACKENTRY decl=\"(-nosymbols- PC == 0)\"/>\n"
       "<STACKENTRY decl=\"Less&lt;&quot;a&quot;&amp;&apos;b&apos;&gt;\" decl_offset=\"+32\" srcfile=\"\" "
       "module=\"libfx.so\" base=\"007f0000\" />\n"
       "\n\n"
       "</EXCEPTION>\n"},
  };
  for (const SCase& c : cases)
  {
    m_Platform.lines = c.lines;
    // A second init without a shutdown returns 2 and keeps the old format, so each case has to
    // shut down first.
    ShutdownCrashLog();
    ASSERT_EQ(InitCrashLog(false, c.format), 0);
    // Reports are appended, so the file of the previous case must go before a whole-file
    // comparison.
    fs::remove(m_Root / "logs/exceptions.log");
    EXPECT_EQ(WriteExceptionLog(GetCrashLogReportPath(), WriteToNull()), 1);
    EXPECT_EQ(Report(), c.report) << "format " << c.format << (c.lines ? "" : " without lines");
  }
  EXPECT_EQ(XmlEscape("a\"b&c'd<e>f"), "a&quot;b&amp;c&apos;d&lt;e&gt;f");
}

TEST_F(CrashLogTest, CodesAreNamedAndOnlyAKnownAccessIsDetailed)
{
  EXPECT_STREQ(GetExceptionCodeName(CRASH_STACK_OVERFLOW), "STACK OVERFLOW");
  EXPECT_STREQ(GetExceptionCodeName(CRASH_INT_DIVIDE_BY_ZERO), "INT DIVIDE BY ZERO");
  // Names are compared to the letter, trailing blank included. A code that is not in the table
  // gets a fallback text, not null.
  EXPECT_STREQ(GetExceptionCodeName(CRASH_DBG_CONTROL_C), "DBG CONTROL C ");
  EXPECT_STREQ(GetExceptionCodeName(0x12345678), "<unkown exception>");
  SCrashRecord record = WriteToNull();
  record.access = 0;
  record.accessAddress = 0xDEADBEEF;
  EXPECT_STREQ(GetAccessViolationText(record), " read attempt to address 0xDEADBEEF ");
  // A kind of access that is neither read nor write gives an empty text instead of a guess.
  record.access = -1;
  EXPECT_STREQ(GetAccessViolationText(record), "");
  record = WriteToNull();
  // The access fields are still filled in here, yet the text stays empty because the code is not
  // an access violation.
  record.code = CRASH_STACK_OVERFLOW;
  EXPECT_STREQ(GetAccessViolationText(record), "");
}

TEST_F(CrashLogTest, AReportFileOfOneMebibyteIsRotatedBeforeTheNextReport)
{
  ASSERT_EQ(InitCrashLog(false, CRASH_LOG_PLAIN), 0);
  const fs::path path = m_Root / "logs/exceptions.log";
  // One byte either side of the limit: 1048575 is still appended to, while 1048576 = 1024 * 1024
  // is moved to ".old".
  for (const size_t size : {size_t{1048575}, size_t{1048576}})
  {
    fs::remove(path);
    fs::remove(path.string() + ".old");
    // The temporary stream closes at the end of the statement, so the full size is on disk before
    // the report is written.
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    WriteExceptionLog(path.string(), WriteToNull());
    if (size == 1048576)
    {
      EXPECT_EQ(fs::file_size(path.string() + ".old"), size);
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(Read(path).rfind("######## EXCEPTION", 0), 0u) << "the new file holds the report alone";
    }
    else
    {
      EXPECT_FALSE(fs::exists(path.string() + ".old"));
      EXPECT_GT(fs::file_size(path), size) << "appended";
    }
  }
}

TEST_F(CrashLogTest, TheCrashFolderHasNoColonAndTakesTheLogsOnce)
{
  InstallCrashLog(nullptr, "Kestrel: the\nwar", CRASH_LOG_PLAIN);
  struct tm time{};
  // Years count from 1900 and months from 0, so 126 and 11 mean December 2026.
  time.tm_year = 126;
  time.tm_mon = 11;
  time.tm_mday = 30;
  time.tm_hour = 2;
  time.tm_min = 5;
  time.tm_sec = 9;
  // Colons become underscores in the title and in the bracketed time, and the line break in the
  // title becomes a blank.
  EXPECT_EQ(MakeCrashFolderName(time, GetCrashLogTitle(), "Dec 30 2026", "02:05:11"),
            "/logs/Crash 2026_12_30 02_05_09 Kestrel_ the war(Dec 30 2026_02_05_11)");

  std::ofstream(m_Root / "logs/game.log") << "one";
  std::ofstream(m_Root / "logs/notes.txt") << "not a log";
  MakeCrashFolder(time);
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(m_Root / "logs"))
    if (entry.is_directory())
      folders.push_back(entry.path());
  // An assertion, since the lines below index the first folder.
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].filename().string().find(':'), std::string::npos);
  EXPECT_EQ(Read(folders[0] / "game.log"), "one");
  EXPECT_FALSE(fs::exists(folders[0] / "notes.txt"));

  std::ofstream(m_Root / "logs/later.log") << "two";
  // The same time gives the same folder name, so this call meets the folder made above.
  MakeCrashFolder(time);
  EXPECT_FALSE(fs::exists(folders[0] / "later.log")) << "a second crash in the same second copies nothing";
}

TEST_F(CrashLogTest, InstallersAndWalksWithoutAWalker)
{
  InstallCrashLog("/logs/mine.log", "Title", CRASH_LOG_XML);
  // A given path is joined to the write folder, not taken as absolute.
  EXPECT_EQ(GetCrashLogReportPath(), m_Root.string() + "/logs/mine.log");
  EXPECT_EQ(GetCrashLogLeakLogName(), "/games/kestrel.mem.xml-leaks");
  InstallCrashLog(nullptr, "Other", CRASH_LOG_PLAIN);
  EXPECT_EQ(GetCrashLogFormat(), CRASH_LOG_XML) << "the installed filter keeps its format";
  // InitCrashLog can still change the format that the second install left alone. It returns 0 on
  // success, 2 when already running and 1 when the walker cannot be loaded.
  EXPECT_EQ(InitCrashLog(false, CRASH_LOG_DETAILED), 0);
  EXPECT_EQ(InitCrashLog(false, CRASH_LOG_PLAIN), 2);
  EXPECT_EQ(GetCrashLogFormat(), CRASH_LOG_DETAILED);
  ShutdownCrashLog();

  FakePlatform none;
  none.walker = false;
  Hook(&none);
  EXPECT_EQ(InitCrashLog(false, CRASH_LOG_PLAIN), 1);
  const fs::path path = m_Root / "walk.txt";
  // Writing twice shows that the file is appended to, and that a failed walk still leaves a line.
  for (int i = 0; i < 2; ++i)
    WriteStackToFile(path.string(), std::this_thread::get_id(), nullptr);
  EXPECT_EQ(Read(path), "StackWalk not initialized.\nStackWalk not initialized.\n");

  // Puts the fixture's platform back before the local one goes out of scope. No InitCrashLog call
  // follows, yet the next walk must succeed.
  Hook(&m_Platform);
  fs::remove(path);
  std::thread other([&] { WriteStackToFile(path.string(), std::this_thread::get_id(), nullptr); });
  other.join();
  // Written from another thread naming itself: that is the calling thread, so it is walked.
  EXPECT_NE(Read(path).find("CUnit::Move"), std::string::npos);
  fs::remove(path);
  // After join the handle names no thread, so its id cannot equal the caller's and the walk is
  // refused.
  WriteStackToFile(path.string(), other.get_id(), nullptr);
  EXPECT_EQ(Read(path), "WriteThreadStack(): only the calling thread can be walked.\n");
}

TEST_F(CrashLogTest, AllocationRecordsChainInTheirBucket)
{
  SCrashContext context;
  context.instruction = 0x1000;
  context.frame = 0x2000;
  m_Platform.readable = 100;
  // Numbers a multiple of ALLOC_RECORD_BUCKETS apart share a bucket. Three land together and 6
  // stands alone, so chainedMax is 2: the first record of a bucket does not count as chained.
  for (const uint32_t number : {5u, 5u + ALLOC_RECORD_BUCKETS, 5u + 2 * ALLOC_RECORD_BUCKETS, 6u})
    AllocRecordInsert(number, number * 10, context);
  // Held by reference, so the checks at the end see the counters after the removals.
  const SAllocRecordCounts& counts = GetAllocRecordCounts();
  EXPECT_EQ(counts.made, 4u);
  EXPECT_EQ(counts.presentMax, 4u);
  EXPECT_EQ(counts.chainedMax, 2u);
  const SAllocRecord* record = FindAllocRecord(5u + ALLOC_RECORD_BUCKETS);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->value, (5u + ALLOC_RECORD_BUCKETS) * 10);
  EXPECT_EQ(record->stackSize, 100u) << "the stack up to the end of its region";
  EXPECT_EQ(record->code[3], 0xAB);

  // Removes the first record of the chain, the case where its followers could be lost.
  EXPECT_TRUE(AllocRecordRemove(5));
  EXPECT_EQ(FindAllocRecord(5), nullptr);
  EXPECT_NE(FindAllocRecord(5u + 2 * ALLOC_RECORD_BUCKETS), nullptr) << "the next record took the first place";
  EXPECT_NE(FindAllocRecord(5u + ALLOC_RECORD_BUCKETS), nullptr);
  EXPECT_TRUE(AllocRecordRemove(5u + ALLOC_RECORD_BUCKETS));
  EXPECT_TRUE(AllocRecordRemove(5u + 2 * ALLOC_RECORD_BUCKETS));
  // Removing a missing number returns false and is not counted: removed stays 3, and 4 - 3 = 1
  // record is left.
  EXPECT_FALSE(AllocRecordRemove(5u + 2 * ALLOC_RECORD_BUCKETS));
  EXPECT_EQ(counts.present, 1u);
  EXPECT_EQ(counts.chained, 0u);
  EXPECT_EQ(counts.removed, 3u);
}
