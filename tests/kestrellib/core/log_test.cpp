/*
 * Logs through the KLOG macros into recording writers and checks what arrives: category, file,
 * line and text. SetLogWriter swaps the writer the macros reach, and a LogRouter in that place
 * passes each message on to the target bound to its category or to a default target.
 */
#include "core/log.h"

#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class LogTest : public ::testing::Test
{
protected:
  // Recording writers point at vectors local to a test body, which are gone by now, so a later
  // message must find another writer.
  void TearDown() override { SetLogWriter(new NullLogWriter); }
};
} // namespace

TEST_F(LogTest, LinesBeforeAnyWriterAreDropped)
{
  SetLogWriter(nullptr);
  KLOG(LOG_KERNEL_RELEASE) << "nobody listens" << std::endl;
  EXPECT_NE(dynamic_cast<NullLogWriter*>(GetLogWriter()), nullptr);
}

TEST_F(LogTest, OneMessagePerLineWithItsPosition)
{
  std::vector<SLoggedLine> lines;
  SetLogWriter(new RecordingLogWriter(&lines));
  // The next line counts back from its own __LINE__ to this statement, so the two must stay
  // adjacent.
  KLOG(LOG_KERNEL_RELEASE) << "count " << 3 << std::endl;
  const int expectedLine = __LINE__ - 1;
  KLOG_AT("assert", 104, LOG_KESTREL_ERROR);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].category, LOG_KERNEL_RELEASE);
  EXPECT_EQ(lines[0].file, "log_test");
  EXPECT_EQ(lines[0].line, expectedLine);
  EXPECT_EQ(lines[0].text, "count 3\n");
  EXPECT_EQ(lines[1].text, "");
}

TEST_F(LogTest, CategoriesAndRouting)
{
  ASSERT_NE(FindLogCategory(LOG_KESTREL_ERROR), nullptr);
  EXPECT_EQ(FindLogCategory(LOG_KESTREL_ERROR)->GetName(), "Kestrel Error");
  static LogCategory first(900001, "First");
  static LogCategory second(900001, "Second");
  EXPECT_EQ(FindLogCategory(900001)->GetName(), "Second");

  std::vector<SLoggedLine> byDefault, bound, rebound;
  auto* router = new LogRouter;
  router->SetDefaultTarget(new RecordingLogWriter(&byDefault));
  RecordingLogWriter boundTarget(&bound), reboundTarget(&rebound);
  router->BindCategory(65538, &boundTarget);
  router->BindCategory(65538 + 511, &boundTarget); // same bucket, other id
  // Binding an id again replaces its earlier target, so category 65538 reaches rebound alone.
  router->BindCategory(65538, &reboundTarget);
  SetLogWriter(router);

  KLOG(65538) << "game" << std::endl;
  KLOG(65538 + 511) << "same bucket" << std::endl;
  KLOG(3) << "default" << std::endl;
  EXPECT_EQ(rebound.size(), 1u);
  EXPECT_EQ(bound.size(), 1u);
  EXPECT_EQ(byDefault.size(), 1u);
}

TEST_F(LogTest, DebuggerFormat)
{
  EXPECT_EQ(DebuggerLogTarget::Format(LOG_KESTREL_ERROR, "a/b/assert", 7, "x\n"), "Kestrel Error[assert:7]: x\n\n");
  // A backslash does not end the folder part, so a\b stays whole, and the newline is added even to
  // an empty text.
  EXPECT_EQ(DebuggerLogTarget::Format(123456, "a\\b", 1, ""), "UNKNOWN CATEGORY: 123456  [a\\b:1]: \n");
}
