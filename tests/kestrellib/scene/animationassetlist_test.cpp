/*
 * Writes small one-joint clip files into a temporary folder, feeds lists of them to
 * CAnimationAssetList as text, and asks the manager which clips it then knows. A list is given
 * only the handler; the manager reaches the code under test through SetAnimationManager, so that
 * call must come before any loading. Unknown keys are checked through a RecordingLog that has to
 * be alive while the list is read.
 */
#include "scene/animationassetlist.h"

#include "animation/animationmanager.h"
#include "scene/animationhandler.h"
#include "scene/assetnode.h"
#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class AnimationAssetListTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("animationlist"));
    SetAnimationManager(&m_Manager);
  }
  void TearDown() override
  {
    // The manager is a member of the fixture and dies with it, so the pointer set in SetUp is
    // withdrawn first.
    SetAnimationManager(nullptr);
    Unmount();
  }

  // An animation file of one joint moving through samples key frames.
  static void WriteClip(const char* path, int32_t samples)
  {
    CAssetNode root;
    CAssetNode* info = root.AddChild("info");
    const float rate = 10.0f;
    const int32_t joints = 1;
    info->AddFloats("fps", 1, &rate);
    info->AddInts("sa", 1, &samples);
    info->AddInts("j", 1, &joints);
    CAssetNode* joint = info->AddChild("root");
    const char* channels = "t";
    // One array serves three properties: its three zeros for "t", all four values for "q", and its
    // last value, 1, for "s".
    const float zero[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    joint->AddStrings("sa", 1, &channels);
    joint->AddFloats("t", 3, zero);
    joint->AddFloats("q", 4, zero);
    joint->AddFloats("s", 1, &zero[3]);
    // Three floats a sample, so 4 samples give 12 values.
    std::vector<float> moves(static_cast<size_t>(samples) * 3, 1.0f);
    root.AddChild("samples")->AddFloats("t", static_cast<int32_t>(moves.size()), moves.data());
    // A failed assertion returns from this helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_TRUE(root.WriteFile(path, true));
  }

  void ReadList(const std::string& text)
  {
    // The list is gone when this returns, yet the tests still find its clips in m_Manager.
    CAnimationAssetList list(&m_Handler);
    list.ReadFile(*MakeReader(text, false, "gfx/dbg/test.asset"));
  }

  CAnimationManager m_Manager;
  AnimationHandler m_Handler;
};
} // namespace

TEST_F(AnimationAssetListTest, EachEntryWhoseFileExistsBecomesAClipUnderItsName)
{
  ASSERT_NO_FATAL_FAILURE(WriteClip("gfx/anims/walk.zor", 4));
  ASSERT_NO_FATAL_FAILURE(WriteClip("gfx/anims/run.zor", 6));
  RecordingLog log;
  ReadList("animation = { file = \"gfx/anims/walk.zor\" name = \"walk\" }\n"
           "animation = { file = \"gfx/anims/gone.zor\" name = \"gone\" }\n"
           "animation = { name = \"nameless\" }\n"
           "animation = { file = \"gfx/anims/run.zor\" name = \"move\" }\n"
           "animation = { file = \"gfx/anims/walk.zor\" name = \"move\" }\n");
  ASSERT_NE(m_Manager.FindClip("walk"), nullptr);
  EXPECT_EQ(m_Manager.FindClip("walk")->GetSampleCount(), 4);
  EXPECT_EQ(m_Manager.FindClip("gone"), nullptr);
  EXPECT_EQ(m_Manager.FindClip("nameless"), nullptr);
  ASSERT_NE(m_Manager.FindClip("move"), nullptr);
  // "move" is listed with run.zor (6 samples) and then walk.zor (4), so the count tells which file
  // was kept.
  EXPECT_EQ(m_Manager.FindClip("move")->GetSampleCount(), 4) << "the later entry of a name wins";
  EXPECT_TRUE(log.Lines().empty()) << "a missing file is passed over silently";

  // One unknown key stands at the top level and one inside an entry; both are logged, and the
  // entry holding "speed" still yields its clip.
  ReadList("sound = { file = \"gfx/anims/run.zor\" }\nanimation = { file = \"gfx/anims/run.zor\" name = \"run\" "
           "speed = 2 }\n");
  std::string logged;
  for (const std::string& line : log.TrimmedTexts())
    logged += line + "\n";
  EXPECT_NE(logged.find("Unexpected token: sound"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Unexpected token: speed"), std::string::npos) << logged;
  EXPECT_NE(m_Manager.FindClip("run"), nullptr);
}

TEST_F(AnimationAssetListTest, WithoutAManagerNothingLoads)
{
  ASSERT_NO_FATAL_FAILURE(WriteClip("gfx/anims/walk.zor", 4));
  SetAnimationManager(nullptr);
  // The file exists, so only the absent manager can make this false; the same call succeeds once
  // the manager is back.
  EXPECT_FALSE(m_Handler.LoadAnimation("gfx/anims/walk.zor", "walk"));
  SetAnimationManager(&m_Manager);
  EXPECT_TRUE(m_Handler.LoadAnimation("gfx/anims/walk.zor", "walk"));
  EXPECT_FALSE(m_Handler.LoadAnimation("gfx/anims/missing.zor", "missing"));
}
