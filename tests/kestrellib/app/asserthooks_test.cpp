/*
 * Checks how a failed assert is answered, depending on whether a full-screen device exists, and
 * what the abort hook does to the exiting flag. The fixture installs the hooks before a test and
 * clears both dialog and hooks afterwards, because the dialog is a local of the test that sets it.
 */
#include "app/asserthooks.h"

#include "app/exiting.h"
#include "core/assert.h"
#include "scene/graphics.h"
#include "support/recordingbackend.h"
#include "gfx/graphicssettings.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

namespace
{
class CountingDialog : public AssertDialog
{
public:
  bool IsAvailable() override { return true; }
  EAssertAnswer Ask(const std::string&, const std::string&) override
  {
    ++asked;
    return answer;
  }

  EAssertAnswer answer = EAssertAnswer::NONE;
  int asked = 0;
};

class AssertHooksTest : public ::testing::Test
{
protected:
  void SetUp() override { InstallAssertHooks(); }
  void TearDown() override
  {
    SetAssertDialog(nullptr);
    SetAssertHooks({});
  }

  RecordingLog log;
};
} // namespace

TEST_F(AssertHooksTest, AFullScreenDeviceKeepsTheBoxAway)
{
  CountingDialog dialog;
  SetAssertDialog(&dialog);
  CGraphicsSettings settings;
  bool ignore = false;
  bool debugBreak = false;
  EXPECT_FALSE(AssertFailed("x", "f.cpp", 1, &debugBreak, &ignore)); // no device yet
  EXPECT_EQ(dialog.asked, 1);
  {
    // The mode changes while the same graphics object lives: in full screen the count stays at 1,
    // and back in a window it rises to 2.
    settings.SetFullScreen(true);
    RecordingBackEnd backEnd;
    CGraphics graphics(nullptr, &settings);
    EXPECT_TRUE(AssertFailed("x", "f.cpp", 1, &debugBreak, &ignore));
    EXPECT_EQ(dialog.asked, 1);

    settings.SetFullScreen(false);
    EXPECT_FALSE(AssertFailed("x", "f.cpp", 1, &debugBreak, &ignore));
    EXPECT_EQ(dialog.asked, 2);
  }
}

TEST_F(AssertHooksTest, AbortSetsTheExitingFlag)
{
  ASSERT_NE(GetAssertHooks().onAbort, nullptr);
  GetAssertHooks().onAbort();
  EXPECT_TRUE(IsExiting());
  // The fixture does not reset this flag, so it is cleared here for later tests.
  SetExiting(false);
}
