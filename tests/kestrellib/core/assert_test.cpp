/*
 * Checks what a failed assertion logs, shows and answers. A scripted dialog replaces the real one,
 * and its queued answers decide whether the site goes quiet, asks for a debugger break or ends the
 * program. Dialog, hooks and debugger check are global settings, so the fixture puts them back
 * after each test. Some tests go through KESTREL_ASSERT sites; others call AssertFailed directly
 * with flags of their own.
 */
#include "core/assert.h"
#include "core/debugger.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>

namespace
{
// Gives the queued answers in order and keeps what it was asked. Once the queue is empty it
// answers NONE, which leaves the site asking.
class ScriptedDialog : public AssertDialog
{
public:
  bool IsAvailable() override { return available; }
  EAssertAnswer Ask(const std::string& caption, const std::string& text) override
  {
    captions.push_back(caption);
    texts.push_back(text);
    EAssertAnswer answer = answers.empty() ? EAssertAnswer::NONE : answers.front();
    if (!answers.empty())
      answers.pop_front();
    return answer;
  }

  bool available = true;
  std::deque<EAssertAnswer> answers;
  std::vector<std::string> captions;
  std::vector<std::string> texts;
};

bool NoDebugger() { return false; }
bool Debugger() { return true; }

// Read through FullScreen, so a test can change the answer while the hooks stay installed.
bool s_FullScreen = false;
bool FullScreen() { return s_FullScreen; }
// Writes to stderr because the death test matches its pattern against the child's stderr.
void AnnounceAbort() { std::fputs("abort hook\n", stderr); }

class AssertTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A site's ignore flag outlives the call that set it; a site left silent would spoil a
    // repeated run.
    ResetAssertSites();
    // The log differs under a debugger, so the answer is fixed here and does not depend on how the
    // tests are run.
    SetDebuggerCheck(NoDebugger);
  }
  void TearDown() override
  {
    // The dialogs are locals of the tests and are gone by now, so the pointer must not stay behind
    // for a later assertion.
    SetAssertDialog(nullptr);
    SetAssertHooks({});
    SetDebuggerCheck(nullptr);
  }

  RecordingLog log;
};

// Each helper is one assertion site with its own ignore flag.
void SiteHeadless(int v) { KESTREL_ASSERT(v == 0); }
void SiteIgnore(int v) { KESTREL_ASSERT(v == 0); }
void SiteAlwaysIgnore(int v) { KESTREL_ASSERT(v == 0); }
void SiteWithDebugger(int v) { KESTREL_ASSERT(v == 0); }

// Counts by the line number 104 that goes with the assertion text. The call stack is logged with
// 107 and is left out, so one failure counts once.
int ReportedFailures(const RecordingLog& log)
{
  int count = 0;
  for (const SLoggedLine& line : log.Lines())
    count += line.line == 104 ? 1 : 0;
  return count;
}
} // namespace

TEST_F(AssertTest, HeadlessFailureLogsAndFallsSilent)
{
  SiteHeadless(0);
  EXPECT_TRUE(log.Lines().empty());

  SiteHeadless(1);
  ASSERT_EQ(log.Lines().size(), 2u);
  const SLoggedLine& text = log.Lines()[0];
  EXPECT_EQ(text.category, LOG_KESTREL_ERROR);
  EXPECT_EQ(text.file, "assert");
  EXPECT_EQ(text.line, 104);
  // rfind from position 0 tests for a prefix; the file path that follows depends on the build.
  EXPECT_EQ(text.text.rfind("Assertion:   v == 0\n\nFile:             ", 0), 0u);
  EXPECT_EQ(text.text.back(), '\n');
  EXPECT_EQ(log.Lines()[1].text, "CALL_STACK");
  EXPECT_EQ(log.Lines()[1].line, 107);
  EXPECT_EQ(log.Lines()[1].category, LOG_KESTREL_ERROR);

  // With no dialog to ask, the first failure has silenced the site, so the log stays at two
  // entries.
  SiteHeadless(1);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(AssertTest, WithDebuggerNoCallStackIsLogged)
{
  SetDebuggerCheck(Debugger);
  SiteWithDebugger(1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].line, 104);
}

TEST_F(AssertTest, IgnoreReportsTheNextFailureAgain)
{
  ScriptedDialog dialog;
  dialog.answers = {EAssertAnswer::IGNORE, EAssertAnswer::IGNORE};
  SetAssertDialog(&dialog);
  SiteIgnore(1);
  SiteIgnore(1);
  EXPECT_EQ(dialog.texts.size(), 2u);
  EXPECT_EQ(ReportedFailures(log), 2);
  EXPECT_EQ(dialog.captions[0], "Assertion failed.");
}

TEST_F(AssertTest, AlwaysIgnoreSilencesTheSite)
{
  ScriptedDialog dialog;
  // The second answer must stay unused: the site is silent after the first failure, so nothing is
  // asked or logged again.
  dialog.answers = {EAssertAnswer::ALWAYS_IGNORE, EAssertAnswer::IGNORE};
  SetAssertDialog(&dialog);
  SiteAlwaysIgnore(1);
  SiteAlwaysIgnore(1);
  EXPECT_EQ(dialog.texts.size(), 1u);
  EXPECT_EQ(ReportedFailures(log), 1);
}

TEST_F(AssertTest, AnswersGiveIgnoreFlagAndBreakRequest)
{
  struct SCase
  {
    EAssertAnswer answer;
    bool result;
    bool debugBreak;
  };
  // The result is the new ignore flag, true for ALWAYS_IGNORE alone. ABORT is missing because it
  // ends the process and needs the death test below.
  const SCase cases[] = {
      {EAssertAnswer::DEBUG, false, true},
      {EAssertAnswer::IGNORE, false, false},
      {EAssertAnswer::ALWAYS_IGNORE, true, false},
      {EAssertAnswer::NONE, false, false},
  };
  ScriptedDialog dialog;
  SetAssertDialog(&dialog);
  for (const SCase& c : cases)
  {
    dialog.answers = {c.answer};
    bool ignore = false;
    // Starts as the opposite of the expected value, so the check fails if AssertFailed leaves it
    // unwritten.
    bool debugBreak = !c.debugBreak;
    EXPECT_EQ(AssertFailed("x", "f.cpp", 1, &debugBreak, &ignore), c.result);
    EXPECT_EQ(debugBreak, c.debugBreak);
  }
}

TEST_F(AssertTest, FlagSetMeanwhileAsksNothing)
{
  ScriptedDialog dialog;
  SetAssertDialog(&dialog);
  bool ignore = true; // another thread answered while this one waited for the lock
  bool debugBreak = false;
  EXPECT_TRUE(AssertFailed("x", "f.cpp", 1, &debugBreak, &ignore));
  EXPECT_TRUE(dialog.texts.empty());
}

TEST_F(AssertTest, FullScreenOrNoDisplayShowsNothing)
{
  ScriptedDialog dialog;
  SetAssertDialog(&dialog);
  SAssertHooks hooks;
  hooks.isFullScreen = FullScreen;
  SetAssertHooks(hooks);
  bool ignore = false;
  bool debugBreak = false;

  // In full screen the failure is still logged, but no dialog appears and the answer is to ignore
  // the site from now on.
  s_FullScreen = true;
  EXPECT_TRUE(AssertFailed("x", "f.cpp", 1, &debugBreak, &ignore));
  EXPECT_TRUE(dialog.texts.empty());
  EXPECT_EQ(ReportedFailures(log), 1);

  s_FullScreen = false;
  // Asks although the call before answered true: AssertFailed returns the flag and leaves storing
  // it to the caller, so ignore is still false here.
  EXPECT_FALSE(AssertFailed("x", "f.cpp", 1, &debugBreak, &ignore));
  EXPECT_EQ(dialog.texts.size(), 1u);

  dialog.available = false;
  EXPECT_TRUE(AssertFailed("x", "f.cpp", 1, &debugBreak, &ignore));
  EXPECT_EQ(dialog.texts.size(), 1u);
}

TEST_F(AssertTest, TextsKeepPercentAndNewlinesUnchanged)
{
  ScriptedDialog dialog;
  SetAssertDialog(&dialog);
  bool ignore = false;
  bool debugBreak = false;
  testing::internal::CaptureStderr();
  // The expression holds %s and a newline; used as a format string, it would be garbled or read an
  // argument that is not there.
  AssertFailed(std::string("a %s\nb"), "dir/f.cpp", 7, &debugBreak, &ignore);
  const std::string debugger = testing::internal::GetCapturedStderr();

  EXPECT_EQ(debugger, "\n\n---------------------------------------------\nAssertion failed:\nAssertion:   a %s\nb\n"
                      "File:        dir/f.cpp(7).\n---------------------------------------------\n\n");
  ASSERT_EQ(dialog.texts.size(), 1u);
  // The dialog's layout differs from the debugger text: a blank line before File and wider
  // spacing. The log takes the dialog's text plus a newline.
  EXPECT_EQ(dialog.texts[0], "Assertion:   a %s\nb\n\nFile:             dir/f.cpp(7).");
  EXPECT_EQ(log.Lines()[0].text, dialog.texts[0] + "\n");
}

TEST_F(AssertTest, AbortCallsItsHookAndEndsWithFailure)
{
  // This style starts the test program afresh for the child instead of going on from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in the child process, so dialog and hooks are set up inside it and the parent's
  // settings stay untouched. Both the exit code and the hook's text on stderr must match.
  EXPECT_EXIT(
      {
        ScriptedDialog dialog;
        dialog.answers = {EAssertAnswer::ABORT};
        SetAssertDialog(&dialog);
        SAssertHooks hooks;
        hooks.onAbort = AnnounceAbort;
        SetAssertHooks(hooks);
        bool ignore = false;
        bool debugBreak = false;
        AssertFailed("x", "f.cpp", 1, &debugBreak, &ignore);
        std::exit(0); // not reached
      },
      ::testing::ExitedWithCode(ASSERT_ABORT_EXIT_CODE), "abort hook");
}
