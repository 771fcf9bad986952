// Animation sets of X file keys and the controller that plays them on tracks and writes the blended pose.
#include "gfx/animationcontroller.h"

#include "gfx/xfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
// "Arm" turns a quarter round y and moves 4 along x over one second (1200 ticks); "Leg" holds a matrix.
const char* const WAVE = R"(xof 0303txt 0032
AnimTicksPerSecond { 1200; }
Frame Arm { }
Frame Leg { }
AnimationSet wave {
 Animation { { Arm }
  AnimationKey { 0; 2; 0;4;1,0,0,0;;, 1200;4;0.70710678,0,0.70710678,0;;; }
  AnimationKey { 2; 2; 0;3;0,0,0;;, 1200;3;4,0,0;;; }
 }
 Animation { { Leg } AnimationKey { 4; 1; 0;16;2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;;; } }
}
AnimationSet still { Animation { { Arm } AnimationKey { 2; 1; 0;3;0,10,0;;; } } }
)";

class AnimationControllerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SXFileHierarchy hierarchy;
    std::string error;
    ASSERT_TRUE(ReadXFileHierarchy(WAVE, std::strlen(WAVE), hierarchy, error)) << error;
    ASSERT_EQ(hierarchy.animationSets.size(), 2u);
    ASSERT_EQ(CreateAnimationSetFromXFile(hierarchy.animationSets[0], hierarchy.ticksPerSecond, &m_Wave), D3D_OK);
    ASSERT_EQ(CreateAnimationSetFromXFile(hierarchy.animationSets[1], hierarchy.ticksPerSecond, &m_Still), D3D_OK);
    ASSERT_EQ(D3DXCreateAnimationController(2, 2, 2, 4, &m_Controller), D3D_OK);
    ASSERT_EQ(m_Controller->RegisterAnimationOutput("Arm", &m_Arm), D3D_OK);
    ASSERT_EQ(m_Controller->RegisterAnimationOutput("Leg", &m_Leg), D3D_OK);
    ASSERT_EQ(m_Controller->RegisterAnimationSet(m_Wave), D3D_OK);
    ASSERT_EQ(m_Controller->RegisterAnimationSet(m_Still), D3D_OK);
  }
  void TearDown() override
  {
    for (IUnknown* object : {static_cast<IUnknown*>(m_Controller), static_cast<IUnknown*>(m_Wave),
                             static_cast<IUnknown*>(m_Still)})
      if (object != nullptr)
        object->Release();
  }

  ID3DXAnimationSet* m_Wave = nullptr;
  ID3DXAnimationSet* m_Still = nullptr;
  ID3DXAnimationController* m_Controller = nullptr;
  Matrix4 m_Arm;
  Matrix4 m_Leg;
};
} // namespace

TEST_F(AnimationControllerTest, ATrackPlaysItsSetInterpolatedAndLoopsByThePeriod)
{
  EXPECT_STREQ(m_Wave->GetName(), "wave");
  EXPECT_DOUBLE_EQ(m_Wave->GetPeriod(), 1.0);
  EXPECT_DOUBLE_EQ(m_Wave->GetPeriodicPosition(2.25), 0.25);
  EXPECT_DOUBLE_EQ(m_Wave->GetPeriodicPosition(-0.25), 0.75);
  EXPECT_DOUBLE_EQ(m_Still->GetPeriodicPosition(3.0), 0.0) << "one key: no period";
  ASSERT_EQ(m_Controller->SetTrackAnimationSet(0, m_Wave), D3D_OK);
  ASSERT_EQ(m_Controller->SetTrackEnable(0, TRUE), D3D_OK);
  ASSERT_EQ(m_Controller->AdvanceTime(0.5, nullptr), D3D_OK);
  // Half way: an eighth of a turn about y, 2 along x.
  EXPECT_NEAR(m_Arm.m[0][0], std::cos(0.785398f), 1e-4f);
  EXPECT_NEAR(m_Arm.m[0][2], -std::sin(0.785398f), 1e-4f);
  EXPECT_NEAR(m_Arm.m[3][0], 2.0f, 1e-5f);
  EXPECT_EQ(m_Leg.m[0][0], 2.0f) << "a matrix key";
  // A second and a quarter later the loop stands at 0.75.
  m_Controller->AdvanceTime(1.25, nullptr);
  EXPECT_NEAR(m_Arm.m[3][0], 3.0f, 1e-4f);
  EXPECT_DOUBLE_EQ(m_Controller->GetTime(), 1.75);
  // A track at speed 2 moves twice as far; a disabled one moves nothing.
  m_Controller->SetTrackPosition(0, 0.0);
  m_Controller->SetTrackSpeed(0, 2.0f);
  m_Controller->AdvanceTime(0.25, nullptr);
  EXPECT_NEAR(m_Arm.m[3][0], 2.0f, 1e-4f);
  m_Controller->SetTrackEnable(0, FALSE);
  m_Arm = Matrix4();
  m_Controller->AdvanceTime(0.1, nullptr);
  EXPECT_EQ(m_Arm.m[3][0], 0.0f) << "no enabled track moves the output";
}

// The cross-fade of the mesh types: the old track's weight and speed fall to 0 over a second and it is switched
// off at its end, while the new one rises; between, the pose is the weighted blend of both.
TEST_F(AnimationControllerTest, KeyedEventsFadeOneTrackIntoAnotherAndAreBoundedByTheirMaximum)
{
  m_Controller->SetTrackAnimationSet(0, m_Wave);
  m_Controller->SetTrackEnable(0, TRUE);
  m_Controller->SetTrackSpeed(0, 0.0f);
  m_Controller->SetTrackAnimationSet(1, m_Still);
  m_Controller->SetTrackEnable(1, TRUE);
  m_Controller->SetTrackWeight(1, 0.0f);
  const double now = m_Controller->GetTime();
  ASSERT_EQ(m_Controller->KeyTrackEnable(0, FALSE, now + 1.0), D3D_OK);
  ASSERT_EQ(m_Controller->KeyTrackWeight(0, 0.0f, now, 1.0, D3DXTRANSITION_LINEAR), D3D_OK);
  ASSERT_EQ(m_Controller->KeyTrackWeight(1, 1.0f, now, 1.0, D3DXTRANSITION_LINEAR), D3D_OK);
  ASSERT_EQ(m_Controller->KeyTrackSpeed(1, 1.0f, now, 1.0, D3DXTRANSITION_LINEAR), D3D_OK);
  EXPECT_EQ(m_Controller->KeyTrackSpeed(1, 1.0f, now, 1.0, D3DXTRANSITION_LINEAR), D3DERR_INVALIDCALL)
      << "four events at most";
  m_Controller->AdvanceTime(0.5, nullptr);
  D3DXTRACK_DESC old;
  D3DXTRACK_DESC fresh;
  m_Controller->GetTrackDesc(0, &old);
  m_Controller->GetTrackDesc(1, &fresh);
  EXPECT_FLOAT_EQ(old.Weight, 0.5f);
  EXPECT_FLOAT_EQ(fresh.Weight, 0.5f);
  EXPECT_TRUE(old.Enable);
  // Half of "still" (y 10) and half of "wave" at its start (y 0).
  EXPECT_NEAR(m_Arm.m[3][1], 5.0f, 1e-4f);
  m_Controller->AdvanceTime(0.6, nullptr);
  m_Controller->GetTrackDesc(0, &old);
  m_Controller->GetTrackDesc(1, &fresh);
  EXPECT_FALSE(old.Enable);
  EXPECT_FLOAT_EQ(fresh.Weight, 1.0f);
  EXPECT_FLOAT_EQ(fresh.Speed, 1.0f);
  EXPECT_NEAR(m_Arm.m[3][1], 10.0f, 1e-4f);
  // Unkeying drops a track's pending events.
  m_Controller->KeyTrackWeight(1, 0.0f, m_Controller->GetTime() + 5.0, 1.0, D3DXTRANSITION_LINEAR);
  ASSERT_EQ(m_Controller->UnkeyAllTrackEvents(1), D3D_OK);
  m_Controller->AdvanceTime(10.0, nullptr);
  m_Controller->GetTrackDesc(1, &fresh);
  EXPECT_FLOAT_EQ(fresh.Weight, 1.0f);
}

// A cross-fade of a second from "wave" held at its start (y 0) to "still" (y 10): the weights follow the
// transition, an even pace or eased in and out (slow at both ends, half way at half the time), and the pose is
// their blend.
TEST_F(AnimationControllerTest, ACrossFadeBlendsTheTracksByItsTransitionOverTime)
{
  struct SCase
  {
    D3DXTRANSITION_TYPE transition;
    double elapsed;
    float fallingWeight;
  };
  const SCase cases[] = {
      {D3DXTRANSITION_LINEAR, 0.0, 1.0f},
      {D3DXTRANSITION_LINEAR, 0.25, 0.75f},
      {D3DXTRANSITION_LINEAR, 0.5, 0.5f},
      {D3DXTRANSITION_LINEAR, 0.75, 0.25f},
      {D3DXTRANSITION_LINEAR, 1.5, 0.0f},
      {D3DXTRANSITION_EASEINEASEOUT, 0.0, 1.0f},
      {D3DXTRANSITION_EASEINEASEOUT, 0.1, 0.972f},
      {D3DXTRANSITION_EASEINEASEOUT, 0.25, 0.84375f},
      {D3DXTRANSITION_EASEINEASEOUT, 0.5, 0.5f},
      {D3DXTRANSITION_EASEINEASEOUT, 0.75, 0.15625f},
      {D3DXTRANSITION_EASEINEASEOUT, 0.9, 0.028f},
      {D3DXTRANSITION_EASEINEASEOUT, 1.0, 0.0f},
      {D3DXTRANSITION_EASEINEASEOUT, 1.5, 0.0f},
  };
  for (const SCase& row : cases)
  {
    SCOPED_TRACE(testing::Message() << "transition " << row.transition << " after " << row.elapsed << " s");
    m_Controller->ResetTime();
    m_Controller->UnkeyAllTrackEvents(0);
    m_Controller->UnkeyAllTrackEvents(1);
    m_Controller->SetTrackAnimationSet(0, m_Wave);
    m_Controller->SetTrackEnable(0, TRUE);
    m_Controller->SetTrackSpeed(0, 0.0f);
    m_Controller->SetTrackPosition(0, 0.0);
    m_Controller->SetTrackWeight(0, 1.0f);
    m_Controller->SetTrackAnimationSet(1, m_Still);
    m_Controller->SetTrackEnable(1, TRUE);
    m_Controller->SetTrackWeight(1, 0.0f);
    const double now = m_Controller->GetTime();
    ASSERT_EQ(m_Controller->KeyTrackWeight(0, 0.0f, now, 1.0, row.transition), D3D_OK);
    ASSERT_EQ(m_Controller->KeyTrackWeight(1, 1.0f, now, 1.0, row.transition), D3D_OK);
    // In steps, as frames come: a transition depends on the time since its start, not on the steps.
    for (double step = 0.0; step < row.elapsed - 1e-9; step += 0.05)
      m_Controller->AdvanceTime(std::min(0.05, row.elapsed - step), nullptr);
    m_Controller->AdvanceTime(0.0, nullptr);
    D3DXTRACK_DESC falling;
    D3DXTRACK_DESC rising;
    m_Controller->GetTrackDesc(0, &falling);
    m_Controller->GetTrackDesc(1, &rising);
    EXPECT_NEAR(falling.Weight, row.fallingWeight, 1e-5f);
    EXPECT_NEAR(rising.Weight, 1.0f - row.fallingWeight, 1e-5f);
    EXPECT_NEAR(m_Arm.m[3][1], 10.0f * (1.0f - row.fallingWeight), 1e-4f);
  }
  EXPECT_EQ(m_Controller->KeyTrackSpeed(0, 1.0f, 0.0, 1.0, static_cast<D3DXTRANSITION_TYPE>(2)), D3DERR_INVALIDCALL)
      << "no such transition";
}

TEST_F(AnimationControllerTest, AControllerIsBoundedByItsMaximaAndACloneSharesItsSetsWithRoomForMore)
{
  Matrix4 extra;
  EXPECT_EQ(m_Controller->RegisterAnimationOutput("Hand", &extra), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_Controller->RegisterAnimationSet(m_Wave), D3DERR_INVALIDCALL) << "registered already";
  EXPECT_EQ(m_Controller->SetTrackEnable(2, TRUE), D3DERR_INVALIDCALL);
  m_Controller->SetTrackAnimationSet(0, m_Wave);
  m_Controller->SetTrackEnable(0, TRUE);
  m_Controller->AdvanceTime(0.25, nullptr);
  ID3DXAnimationController* clone = nullptr;
  EXPECT_EQ(m_Controller->CloneAnimationController(2, 1, 2, 4, &clone), D3DERR_INVALIDCALL) << "fewer sets";
  ASSERT_EQ(m_Controller->CloneAnimationController(2, 3, 2, 4, &clone), D3D_OK);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetNumAnimationSets(), 2u);
  EXPECT_EQ(clone->GetMaxNumAnimationSets(), 3u);
  ID3DXAnimationSet* shared = nullptr;
  ASSERT_EQ(clone->GetAnimationSet(0, &shared), D3D_OK);
  EXPECT_EQ(shared, m_Wave);
  shared->Release();
  EXPECT_DOUBLE_EQ(clone->GetTime(), 0.25);
  // The clone plays on by itself; the original's outputs are its too.
  clone->AdvanceTime(0.25, nullptr);
  EXPECT_NEAR(m_Arm.m[3][0], 2.0f, 1e-4f);
  D3DXTRACK_DESC desc;
  m_Controller->GetTrackDesc(0, &desc);
  EXPECT_DOUBLE_EQ(desc.Position, 0.25);
  clone->Release();
}
