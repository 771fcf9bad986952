// The library of X file animations: which files of a folder it loads, one controller a file name, and the
// handles of names without an animation.
#include "scene/animationlibrary.h"

#include "gfx/animationcontroller.h"
#include "kestrellib/scene/meshfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Animation(float height)
{
  return "xof 0303txt 0032\nFrame Arm { }\nAnimationSet move { Animation { { Arm } AnimationKey { 2; 2; 0;3;0,0,0;;, "
         "4800;3;0," +
         std::to_string(height) + ",0;;; } } }\n";
}

class AnimationLibraryTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    Put("anims/walk.x", Animation(1));
    Put("anims/walk_fast.x", Animation(2));
    Put("anims/run.x", Animation(3));
    Put("anims/upper.X", Animation(4));
    Put("anims/broken.x", "xof 0303txt 0032 Frame {");
    Put("other/walk.x", Animation(9));
    m_Library.SetDevice(Device(), 0);
  }
  CAnimationLibrary m_Library;
};
} // namespace

TEST_F(AnimationLibraryTest, AFilteredFolderLoadsOnlyItsXFilesOfThosePrefixesOnceEach)
{
  m_Library.LoadAnimations("anims", {"walk"});
  ASSERT_EQ(m_Library.GetCount(), 2);
  EXPECT_NE(m_Library.FindController("walk.x"), nullptr);
  EXPECT_NE(m_Library.FindController("walk_fast.x"), nullptr);
  EXPECT_EQ(m_Library.FindController("run.x"), nullptr);
  EXPECT_EQ(m_Library.GetHandle("run.x"), 0) << "asked for, entered with no animation";
  EXPECT_EQ(m_Library.GetAnimationName(2), "Animation doesn't exist");

  // Without a filter every ".x" file, but not ".X"; a damaged file gives 0 and adds nothing.
  m_Library.LoadAnimations("anims", {});
  EXPECT_EQ(m_Library.GetCount(), 3);
  EXPECT_EQ(m_Library.GetHandle("upper.X"), 0);
  EXPECT_EQ(m_Library.GetHandle("broken.x"), 0);
  // A second file of a loaded name is not loaded: the first keeps the key.
  const int32_t walk = m_Library.GetHandle("walk.x");
  EXPECT_EQ(m_Library.LoadAnimation("other/walk.x"), walk);
  EXPECT_EQ(m_Library.GetCount(), 3);
  EXPECT_EQ(m_Library.GetController(0), nullptr);
  EXPECT_EQ(m_Library.GetController(4), nullptr);

  // The controller kept is the file's: its set moves the frame.
  ID3DXAnimationController* controller = m_Library.GetController(walk);
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->GetNumAnimationSets(), 1u);
  ID3DXAnimationSet* set = nullptr;
  ASSERT_EQ(controller->GetAnimationSet(0, &set), D3D_OK);
  Matrix4 pose;
  ASSERT_EQ(set->GetTransform(0.5, 0, &pose), D3D_OK);
  EXPECT_NEAR(pose.m[3][1], 0.5f, 1e-5f);
  set->Release();
}
