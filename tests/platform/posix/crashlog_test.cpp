/*
 * Makes child processes crash with the crash log installed, then reads from the parent what they
 * left on disk. The fixture gives each test a folder named after it, which both processes work out
 * alike. Install runs in the child alone; Report and CrashFolders run in the parent once the child
 * has ended. The last test needs no crash and checks the signal codes and the shortening of
 * function names directly.
 */
#include "posix/crashlog.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <unistd.h>

// The null store is the fault itself, not one for the sanitizer to stop first.
[[gnu::noinline, gnu::no_sanitize("undefined")]] void CrashLogTestWriteThroughNull(int* target) { *static_cast<volatile int*>(target) = 7; }

// Starts at 0 and counts upwards, so the exit for negative depths is not reached before the stack
// runs out. Each call takes at least 4096 bytes, so a stack of 8 MiB lasts for about 2000 calls.
// Adding block[0] after the call keeps the compiler from turning the recursion into a loop.
[[gnu::noinline]] int CrashLogTestRecurse(int depth)
{
  volatile char block[4096];
  block[depth % sizeof(block)] = static_cast<char>(depth);
  if (depth < 0)
    return 0;
  return CrashLogTestRecurse(depth + 1) + block[0];
}

namespace
{
namespace fs = std::filesystem;

// Read by the hook when the fault happens, not when the hook is installed. A test can therefore
// set it after Install, and setting it in the child leaves the parent's copy false.
bool s_Exiting = false;

class PosixCrashLogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // In this style the child starts the test program afresh and runs the test up to its death
    // statement, so SetUp runs in the child too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Named after the test, not the process: the child that faults is a process of its own.
    m_Root = fs::current_path() / ("posixcrash_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The parent alone removes what an earlier run left. The child finds the folder already
    // prepared and just writes the same game.log again.
    if (!testing::internal::InDeathTestChild())
      fs::remove_all(m_Root);
    fs::create_directories(m_Root / "logs");
    std::ofstream(m_Root / "logs/game.log") << "before the fault\n";
  }
  void TearDown() override { fs::remove_all(m_Root); }

  // In the child: the crash log installed over the test's write folder.
  void Install(int32_t format) const
  {
    SCrashLogHooks hooks;
    hooks.platform = GetPosixCrashLog();
    hooks.writeFolder = m_Root.string();
    hooks.isExiting = [] { return s_Exiting; };
    SetCrashLogHooks(hooks);
    InstallCrashLog(nullptr, "Crash test", format);
  }
  std::string Report() const
  {
    std::ifstream in(m_Root / "logs/exceptions.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Lists the folders directly under logs and skips plain files such as game.log and
  // exceptions.log.
  std::vector<fs::path> CrashFolders() const
  {
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Root / "logs"))
      if (entry.is_directory())
        folders.push_back(entry.path());
    return folders;
  }

  fs::path m_Root;
};
} // namespace

TEST_F(PosixCrashLogTest, AWriteThroughNullIsReportedWithItsStackAndTheLogsAreKept)
{
  EXPECT_EXIT(
      {
        Install(CRASH_LOG_DETAILED);
        CrashLogTestWriteThroughNull(nullptr);
      },
      ::testing::ExitedWithCode(1), "");
  const std::string report = Report();
  // The first line is cut out because regex_match has to cover its whole input. With no line break
  // in the report, substr returns all of it.
  const std::string first = report.substr(0, report.find('\n'));
  EXPECT_TRUE(std::regex_match(first, std::regex("######## EXCEPTION: 0xC0000005 at address: 0x[0-9A-F]{8,16}: "
                                                 "ACCESS VIOLATION  write attempt to address 0x00000000 ")))
      << first;
  EXPECT_TRUE(std::regex_search(report, std::regex("\n[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\n")))
      << "the walk header";
  EXPECT_NE(report.find("\n  0     CrashLogTestWriteThroughNull +"), std::string::npos)
      << "the faulting function first\n" << report;
  const std::vector<fs::path> folders = CrashFolders();
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_TRUE(fs::exists(folders[0] / "game.log"));
  // The handler's stack once ran over the data below it, the title among them.
  EXPECT_NE(folders[0].filename().string().find(" Crash test("), std::string::npos) << folders[0];
}

TEST_F(PosixCrashLogTest, ThePlainReportNamesEachFrameByItsSourceLineWhereTheBuildCarriesLines)
{
  PosixCrashLog& platform = *GetPosixCrashLog();
  ASSERT_TRUE(platform.LoadStackWalker());
  SCrashLine line;
  // Asks in the parent whether this build carries source lines. The answer decides what the report
  // must contain, so the test holds for builds with and without them.
  const bool lines =
      platform.LookUpLine(reinterpret_cast<uintptr_t>(&CrashLogTestWriteThroughNull) + 1, line) && line.line > 0;
  EXPECT_EXIT(
      {
        Install(CRASH_LOG_PLAIN);
        CrashLogTestWriteThroughNull(nullptr);
      },
      ::testing::ExitedWithCode(1), "");
  const std::string report = Report();
  const bool named = std::regex_search(report, std::regex(R"(\(CrashLogTestWriteThroughNull\)\n)"));
  EXPECT_EQ(named, lines) << "a frame without its line writes nothing in the plain form\n" << report;
  if (lines)
  {
    const std::regex frame(R"(crashlog_test\.cpp\([0-9]+\) \+[0-9]+ bytes \(CrashLogTestWriteThroughNull\)\n)");
    EXPECT_TRUE(std::regex_search(report, frame)) << report;
  }
}

// A handler running on the overflowed stack would have no room left, so a report here shows that
// it ran on another one.
TEST_F(PosixCrashLogTest, AStackOverflowIsReportedFromTheSpareStack)
{
  EXPECT_EXIT(
      {
        Install(CRASH_LOG_PLAIN);
        CrashLogTestRecurse(0);
      },
      ::testing::ExitedWithCode(1), "");
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // report begins with the text.
  EXPECT_EQ(Report().rfind("######## EXCEPTION: 0xC00000FD at address: 0x", 0), 0u) << Report();
  EXPECT_NE(Report().find(": STACK OVERFLOW \n"), std::string::npos);
}

// The exit code is 0 here, where the reported faults end with 1, and no report may be written.
TEST_F(PosixCrashLogTest, AFaultWhileExitingEndsQuietly)
{
  EXPECT_EXIT(
      {
        Install(CRASH_LOG_PLAIN);
        s_Exiting = true;
        std::raise(SIGABRT);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(fs::exists(m_Root / "logs/exceptions.log"));
}

TEST(PosixCrashLogCodes, SignalsMapToTheReportsCodesAndNamesLoseTheirParameters)
{
  struct SCase
  {
    int signal;
    int code;
    bool overflow;
    uint32_t expected;
  };
  // The first two cases differ only in the overflow flag, which turns the same SIGSEGV from an
  // access violation into a stack overflow.
  const SCase cases[] = {
      {SIGSEGV, SEGV_MAPERR, false, CRASH_ACCESS_VIOLATION}, {SIGSEGV, SEGV_MAPERR, true, CRASH_STACK_OVERFLOW},
      {SIGFPE, FPE_INTDIV, false, CRASH_INT_DIVIDE_BY_ZERO}, {SIGFPE, FPE_FLTDIV, false, CRASH_FLT_DIVIDE_BY_ZERO},
      {SIGILL, ILL_ILLOPC, false, CRASH_ILLEGAL_INSTRUCTION}, {SIGBUS, BUS_ADRALN, false, CRASH_DATATYPE_MISALIGNMENT},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(GetSignalExceptionCode(c.signal, c.code, c.overflow), c.expected) << c.signal << " " << c.code;
  EXPECT_STREQ(GetExceptionCodeName(GetSignalExceptionCode(SIGABRT, 0, false)), "<unkown exception>");
  EXPECT_EQ(GetNameOnly("CFoo::Bar(int) const"), "CFoo::Bar");
  // Cutting at the first parenthesis would leave nothing of this name and would break the next one
  // inside its template argument. Only the parameter list at the end may go.
  EXPECT_EQ(GetNameOnly("(anonymous namespace)::Walk(std::vector<int, std::allocator<int> > const&)"),
            "(anonymous namespace)::Walk");
  EXPECT_EQ(GetNameOnly("TList<bool (*)(int)>::Find(int)"), "TList<bool (*)(int)>::Find");
  EXPECT_EQ(GetNameOnly("main"), "main");
}
