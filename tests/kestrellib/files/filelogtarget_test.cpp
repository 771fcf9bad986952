/*
 * Sends log lines to a file and compares the bytes that end up on disc. Two tests go from the log
 * macros through a LogRouter, which picks a target by category; the last one calls a target
 * directly. The log writer is global, so the fixture puts a null writer back after each test.
 */
#include "files/filelogtarget.h"

#include "files/discfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
class ThrowingFile : public DiscFile
{
public:
  explicit ThrowingFile(const std::string& path) : DiscFile(CString(path), true) {}
  void WriteString(const CString&) override { throw std::runtime_error("disc full"); }
};

std::string ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FileLogTargetTest : public ::testing::Test
{
protected:
  void TearDown() override { SetLogWriter(new NullLogWriter); }
};
} // namespace

TEST_F(FileLogTargetTest, WritesPositionAndTextAndSkipsCallStack)
{
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "log_test_file.log";
  {
    auto* router = new LogRouter;
    router->SetDefaultTarget(new NullLogWriter);
    FileLogTarget target(new DiscFile(CString(path.string()), FileStream::TYPE_TEXT, true));
    // The router keeps the address of a local here, so the writer is replaced before this block
    // ends and the target goes.
    router->BindCategory(3, &target);
    SetLogWriter(router);
    // The folder in "src/assert" is left out of the written line, and the text form turns the line
    // feed into CR LF.
    KLOG_AT("src/assert", 104, 3) << "failed" << std::endl;
    KLOG_AT("assert", 105, 3) << "CALL_STACK";
    EXPECT_EQ(ReadFile(path), "[assert:104]: failed\r\n"); // flushed at once
    SetLogWriter(new NullLogWriter);
  }
  EXPECT_EQ(ReadFile(path), "[assert:104]: failed\r\n");
}

TEST_F(FileLogTargetTest, FailingFileDoesNotEscapeTheLine)
{
  auto* router = new LogRouter;
  // Nothing is bound to category 3 here, so the line falls to the default target and its throwing
  // file.
  router->SetDefaultTarget(new FileLogTarget(new ThrowingFile(testing::TempDir() + "/throwing.log")));
  SetLogWriter(router);
  EXPECT_NO_THROW(KLOG(3) << "lost" << std::endl);
}

TEST_F(FileLogTargetTest, TheOpeningTargetWritesTheCallStackToStandardOutput)
{
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "log_test_opening.log";
  {
    OpeningFileLogTarget target(new DiscFile(CString(path.string()), FileStream::TYPE_TEXT, true));
    target.Write(3, "assert", 104, "failed\n");
    // No walker is installed here, so the walk says so.
    testing::internal::CaptureStdout();
    // Capturing starts after the first line, so only the output of the call stack is compared.
    target.Write(3, "assert", 107, "CALL_STACK");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "StackWalk not initialized.\n");
  }
  EXPECT_EQ(ReadFile(path), "[assert:104]: failed\r\n");
}
