/*
 * Drives CProfileScope with a hand-moved counter and inspects the tree of records it builds. A
 * scope uses the record of its name under the scope around it and adds its ticks when it ends, so
 * the nested blocks in a test mirror the tree it expects. The tree is global, which is why the
 * fixture resets it before and after each test.
 */
#include "core/profile.h"

#include "support/countingassertdialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
// Not set back between tests; scopes measure differences, so the starting value does not matter.
uint64_t s_Now = 0;

class ProfileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ResetProfile();
    SetProfileCounterSource([] { return s_Now; });
  }
  void TearDown() override
  {
    SetProfileCounterSource(nullptr);
    ResetProfile();
  }

  // A section of the name that lasts the ticks.
  static void Run(const char* name, uint64_t ticks)
  {
    // Ends on return, after the counter has moved, so it measures exactly the given ticks.
    CProfileScope scope(name);
    s_Now += ticks;
  }
};
} // namespace

TEST_F(ProfileTest, RecordsFollowTheNestingByName)
{
  {
    CProfileScope frame("frame");
    Run("draw", 1);
    Run("draw", 1);
    Run("tick", 1);
  }
  {
    CProfileScope tick("tick");
    Run("draw", 1);
  }
  const CProfileRecord* root = GetProfileRoot();
  ASSERT_EQ(root->GetChildren().size(), 2u);
  const CProfileRecord& frame = root->GetChildren().front();
  ASSERT_EQ(frame.GetChildren().size(), 2u);
  EXPECT_EQ(frame.GetChildren().front().GetName(), "draw");
  EXPECT_EQ(frame.GetChildren().front().GetCount(), 2u) << "one name twice under one parent";
  EXPECT_EQ(frame.GetChildren().back().GetName(), "tick");
  EXPECT_EQ(frame.GetChildren().front().GetParent(), &frame);
  const CProfileRecord& tick = root->GetChildren().back();
  EXPECT_EQ(tick.GetName(), "tick");
  ASSERT_EQ(tick.GetChildren().size(), 1u) << "the same name under another parent is another record";
  EXPECT_EQ(tick.GetChildren().front().GetCount(), 1u);
}

TEST_F(ProfileTest, RunsKeepTheirShortestLongestAndTotal)
{
  for (const uint64_t ticks : {5u, 3u, 9u})
    Run("section", ticks);
  // This reference does not outlast the ResetProfile below, so the fresh record is fetched anew.
  const CProfileRecord& record = GetProfileRoot()->GetChildren().front();
  EXPECT_EQ(record.GetMinimum(), 3u);
  EXPECT_EQ(record.GetMaximum(), 9u);
  EXPECT_EQ(record.GetTotal(), 17u);
  EXPECT_EQ(record.GetCount(), 3u);
  // One tick is a nanosecond: 5 + 3 + 9 ticks are 17e-9 seconds.
  EXPECT_EQ(record.GetTotalSeconds(), 17e-9L);

  {
    CProfileScope open("open");
    // The record exists from the scope's start, with neither total nor count yet.
    EXPECT_TRUE(std::isnan(GetProfileRoot()->GetChildren().back().GetAverageSeconds())) << "0 / 0 before its end";
  }
  ResetProfile();
  EXPECT_TRUE(GetProfileRoot()->GetChildren().empty());
  EXPECT_EQ(GetProfileRoot()->GetName(), "");
  Run("section", 2);
  EXPECT_EQ(GetProfileRoot()->GetChildren().front().GetCount(), 1u) << "a fresh record";
}

TEST_F(ProfileTest, TheOverlayIndentsEachLevelAndGivesTheShareOfItsParent)
{
  {
    CProfileScope frame("frame");
    s_Now += 3000000;
    Run("draw", 1000000);
  }
  Run("frame", 4000000);
  // frame totals 3000000 + 1000000 + 4000000 ticks, 0.008 seconds over two runs; draw's 1000000 is
  // 12.5% of that, shown as 13%.
  EXPECT_EQ(FormatProfileTree(), "frame: 0.004 (100%, tot: 0.008)\n"
                                 "          draw: 0.001 (13%, tot: 0.001)\n");
}

TEST_F(ProfileTest, AScopeOnAnotherThreadIsAnAssertionAndTimesNothing)
{
  CountingAssertDialog dialog;
  SetAssertDialog(&dialog);
  // Joining first makes the thread's change to s_Now and its assertion visible to the checks.
  std::thread([] { Run("elsewhere", 1); }).join();
  SetAssertDialog(nullptr);
  ASSERT_EQ(dialog.texts.size(), 1u);
  EXPECT_NE(dialog.texts[0].find("s_MainThread"), std::string::npos) << dialog.texts[0];
  EXPECT_TRUE(GetProfileRoot()->GetChildren().empty());
}
