/*
 * Tests arrays on the stack that carry a guard value on each side and report damage through the
 * assert system. A scripted dialog answers the asserts and a recording log keeps what was
 * reported, so a test can damage one byte and then read which guard complained. The fixture
 * installs both for each test, and the guards are examined when the scope that holds the array
 * ends.
 */
#include "core/assert.h"
#include "core/debugger.h"
#include "core/zoralloca.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

namespace
{
// Gives the queued answers in order, then IGNORE once the queue is empty, so an unexpected assert
// is counted without holding up the run.
class ScriptedDialog : public AssertDialog
{
public:
  bool IsAvailable() override { return true; }
  EAssertAnswer Ask(const std::string&, const std::string&) override
  {
    ++asked;
    EAssertAnswer answer = answers.empty() ? EAssertAnswer::IGNORE : answers.front();
    if (!answers.empty())
      answers.pop_front();
    return answer;
  }

  int asked = 0;
  std::deque<EAssertAnswer> answers;
};

bool NoDebugger() { return false; }

class StackAllocTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ResetAssertSites();
    SetDebuggerCheck(NoDebugger);
    SetAssertDialog(&dialog);
  }
  void TearDown() override
  {
    // The dialog is a member of the fixture, so it has to be unhooked before the fixture is
    // destroyed.
    SetAssertDialog(nullptr);
    SetDebuggerCheck(nullptr);
  }

  // Picks the assert reports out of the log and reduces each to 30 for the leading guard or 32 for
  // the trailing one. Any other text from the same assert gives 0, so it makes a comparison fail
  // instead of vanishing.
  std::vector<int> ReportedLines() const
  {
    std::vector<int> lines;
    for (const SLoggedLine& line : log.Lines())
      if (line.file == "assert" && line.line == 104)
        lines.push_back(line.text.find("zoralloca(30)") != std::string::npos   ? 30
                        : line.text.find("zoralloca(32)") != std::string::npos ? 32
                                                                                : 0);
    return lines;
  }

  ScriptedDialog dialog;
  RecordingLog log;
};

// Each test uses its own element type: ignore flags are per type and live for the process.
struct SEmpty
{
  uint32_t v;
};
struct SPastEnd
{
  uint16_t v;
};
struct SBefore
{
  uint16_t v;
};
struct SIgnored
{
  uint8_t v;
};
struct SWide
{
  double v;
};

// Damage is done bytewise: the guards lie outside the array the caller was given.
template <typename T>
void Damage(T* data, ptrdiff_t byteOffset)
{
  // Flipping every bit changes the byte whatever it held.
  reinterpret_cast<unsigned char*>(data)[byteOffset] ^= 0xFF;
}

template <typename T>
void UseBlock(int32_t count, ptrdiff_t damageAt, bool damage)
{
  // The array lives until this function returns, so reports are complete once the call is over.
  StackAlloc(T, block, count);
  std::memset(static_cast<void*>(block), 0, sizeof(T) * count);
  if (damage)
    Damage(block, damageAt);
}
} // namespace

TEST_F(StackAllocTest, EmptyBlockHasAdjacentIntactGuards)
{
  // With no elements the leading guard ends exactly where the trailing one begins, at block.
  StackAlloc(SEmpty, block, 0);
  uint32_t before;
  uint32_t after;
  std::memcpy(&before, reinterpret_cast<char*>(block) - 4, 4);
  std::memcpy(&after, reinterpret_cast<char*>(block), 4);
  EXPECT_EQ(before, 0xA110CA7Eu);
  EXPECT_EQ(after, 0xA110CA7Eu);
  EXPECT_TRUE(ReportedLines().empty());
}

TEST_F(StackAllocTest, IntactBlocksReportNothing)
{
  UseBlock<SPastEnd>(10, 0, false);
  UseBlock<SWide>(3, 0, false);
  EXPECT_EQ(dialog.asked, 0);
}

TEST_F(StackAllocTest, WritePastTheEndAssertsAtTheTrailingLine)
{
  // Byte 10 is the first one behind five two-byte elements.
  UseBlock<SPastEnd>(5, 5 * sizeof(SPastEnd), true);
  EXPECT_EQ(ReportedLines(), std::vector<int>{32});
}

TEST_F(StackAllocTest, WriteBeforeTheStartAssertsAtTheLeadingLine)
{
  UseBlock<SBefore>(5, -1, true);
  EXPECT_EQ(ReportedLines(), std::vector<int>{30});
}

TEST_F(StackAllocTest, AlwaysIgnoringTheTrailingCheckKeepsTheLeadingOne)
{
  dialog.answers = {EAssertAnswer::ALWAYS_IGNORE};
  UseBlock<SIgnored>(4, 4, true);
  EXPECT_TRUE(CStackAllocGuard<SIgnored>::IsTrailingIgnored());
  UseBlock<SIgnored>(8, 8, true); // not reported any more
  // The queue is empty by now, so this report is answered with IGNORE, which leaves the leading
  // flag unset.
  UseBlock<SIgnored>(8, -1, true);
  EXPECT_EQ(ReportedLines(), (std::vector<int>{32, 30}));
  EXPECT_FALSE(CStackAllocGuard<SIgnored>::IsLeadingIgnored());
}

TEST_F(StackAllocTest, ElementsAreAlignedForTheirType)
{
  StackAlloc(SWide, block, 3);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(SWide), 0u);
  block[2].v = 1.5;
  EXPECT_EQ(block[2].v, 1.5);
}

TEST_F(StackAllocTest, BadCountsAreRefused)
{
  // The refusal has to come before the memset in UseBlock, where -1 would turn into a huge size.
  EXPECT_THROW(UseBlock<SEmpty>(-1, 0, false), CException);
  EXPECT_THROW(CStackAllocGuard<uint8_t>::CheckedCount(size_t(STACK_ALLOC_MAX_BYTES)), CException);
  // Cut down to 32 bits this would be -1, so the check must see the full width.
  EXPECT_THROW(CStackAllocGuard<uint8_t>::CheckedCount(~size_t(0)), CException);
  EXPECT_EQ(CStackAllocGuard<uint8_t>::CheckedCount(512), 512);
}
