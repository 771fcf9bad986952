/*
 * Checks how clips are made from descriptors, how they are found by name, how the clock adds up,
 * and how the application-wide manager pointer is cleared. Description builds a valid three-joint
 * descriptor out of Pose values; CreateClip packs its animated channels into one run of floats, or
 * returns null and logs a line when the descriptor does not fit together. Each test makes its own
 * manager, so no clip or time carries over from one to the next.
 */
#include "animation/animationmanager.h"

#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Every component gets a different offset from the value, so a swapped or misplaced channel shows
// up as a wrong number.
CJointPose Pose(float value)
{
  CJointPose pose{};
  pose.rotation = {value + 0.1f, value + 0.2f, value + 0.3f, value + 0.4f};
  pose.translation[0] = value;
  pose.translation[1] = value + 0.5f;
  pose.translation[2] = value + 0.6f;
  pose.scale = value + 0.7f;
  return pose;
}

CAnimationClipDesc Description(const char* name)
{
  CAnimationClipDesc desc;
  desc.jointCount = 3;
  desc.sampleCount = 2;
  desc.framesPerSecond = 8.0f;
  desc.restPoses = {Pose(-1), Pose(-2), Pose(-3)};
  // The first joint moves, the second rests, the third turns and grows.
  desc.channelFlags = {CHANNEL_TRANSLATION, 0, CHANNEL_ROTATION | CHANNEL_SCALE};
  // Samples go frame by frame and leave out joints without flags: 1 and 3 are the first and third
  // joint in frame 0, 11 and 13 the same two in frame 1.
  desc.samples = {Pose(1), Pose(3), Pose(11), Pose(13)};
  std::strncpy(desc.name, name, sizeof(desc.name) - 1);
  return desc;
}
} // namespace

TEST(AnimationManagerTest, AClipKeepsOnlyTheAnimatedChannelsFrameByFrame)
{
  CAnimationManager manager;
  const CAnimationClip* clip = manager.CreateClip(Description("wave"));
  ASSERT_NE(clip, nullptr);
  // The first joint gives 3 floats of translation, the second none, the third 4 of rotation and 1
  // of scale: 8 a frame, with a frame lasting 1 / 8 s.
  EXPECT_EQ(clip->GetFloatsPerFrame(), 8);
  EXPECT_EQ(clip->GetFrameDuration(), 0.125);
  const std::vector<float> samples(clip->GetSamples(), clip->GetSamples() + 16);
  std::vector<float> expected;
  for (float frame : {0.0f, 10.0f})
  {
    const CJointPose moved = Pose(1 + frame);
    const CJointPose turned = Pose(3 + frame);
    expected.insert(expected.end(), moved.translation, moved.translation + 3);
    expected.insert(expected.end(), {turned.rotation.x, turned.rotation.y, turned.rotation.z, turned.rotation.w,
                                     turned.scale});
  }
  EXPECT_EQ(samples, expected);
  EXPECT_EQ(clip->GetRestPoses()[1].translation[0], -2.0f);
  EXPECT_EQ(clip->GetChannelFlags()[2], CHANNEL_ROTATION | CHANNEL_SCALE);
}

TEST(AnimationManagerTest, ClipsAreFoundByTheirExactNameCutTo63Characters)
{
  CAnimationManager manager;
  CAnimationClip* first = manager.CreateClip(Description("wave"));
  EXPECT_EQ(manager.FindClip("wave"), first);
  EXPECT_EQ(manager.FindClip("Wave"), nullptr);
  EXPECT_EQ(manager.FindClip(nullptr), nullptr);

  // A second clip of the name takes its place; the first stays whole for the states that play it.
  CAnimationClipDesc again = Description("wave");
  again.sampleCount = 1;
  CAnimationClip* second = manager.CreateClip(again);
  EXPECT_EQ(manager.FindClip("wave"), second);
  EXPECT_EQ(first->GetSampleCount(), 2);
  // Index 8 opens frame 1, the x of Pose(11). The replacement has a single frame, so this value
  // can come only from the first clip's own data.
  EXPECT_EQ(first->GetSamples()[8], 11.0f);

  const std::string longName(70, 'n');
  CAnimationClip* cut = manager.CreateClip(Description(longName.c_str()));
  EXPECT_EQ(std::string(cut->GetName()), longName.substr(0, 63));
  // The lookup does not shorten the name it is asked for, so the full 70 characters miss the clip
  // stored under 63.
  EXPECT_EQ(manager.FindClip(longName.c_str()), nullptr);
  EXPECT_EQ(manager.FindClip(longName.substr(0, 63).c_str()), cut);
}

TEST(AnimationManagerTest, ADescriptionThatCannotBePlayedMakesNoClip)
{
  struct SCase
  {
    const char* what;
    void (*spoil)(CAnimationClipDesc&);
  };
  const SCase cases[] = {
      {"no frame rate", [](CAnimationClipDesc& d) { d.framesPerSecond = 0.0f; }},
      {"a negative frame rate", [](CAnimationClipDesc& d) { d.framesPerSecond = -4.0f; }},
      {"a frame rate that is no number",
       [](CAnimationClipDesc& d) { d.framesPerSecond = std::numeric_limits<float>::quiet_NaN(); }},
      {"no key frames", [](CAnimationClipDesc& d) { d.sampleCount = 0; }},
      {"fewer rest poses than joints", [](CAnimationClipDesc& d) { d.restPoses.pop_back(); }},
      {"fewer flags than joints", [](CAnimationClipDesc& d) { d.channelFlags.pop_back(); }},
      {"a key frame short of samples", [](CAnimationClipDesc& d) { d.samples.pop_back(); }},
      {"a negative joint count", [](CAnimationClipDesc& d) { d.jointCount = -1; }},
  };
  for (const SCase& c : cases)
  {
    RecordingLog log;
    CAnimationManager manager;
    CAnimationClipDesc desc = Description("broken");
    // Each case damages one thing in a fresh, otherwise valid descriptor, so the null result and
    // the single log line belong to that damage alone.
    c.spoil(desc);
    EXPECT_EQ(manager.CreateClip(desc), nullptr) << c.what;
    EXPECT_EQ(manager.FindClip("broken"), nullptr) << c.what;
    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_NE(log.Lines()[0].text.find("broken"), std::string::npos) << log.Lines()[0].text;
  }
}

TEST(AnimationManagerTest, TheClockAddsTheSecondsOfEachAdvance)
{
  CAnimationManager manager;
  EXPECT_EQ(manager.GetTime(), 0.0);
  manager.AdvanceTime(0.25);
  manager.AdvanceTime(0.5);
  EXPECT_EQ(manager.GetTime(), 0.75);
  EXPECT_EQ(GetAnimationObjectCount(), 0);
}

TEST(AnimationManagerTest, TheApplicationsManagerIsForgottenWhenDestroyed)
{
  CAnimationManager* manager = CreateAnimationManager();
  SetAnimationManager(manager);
  EXPECT_EQ(GetAnimationManager(), manager);
  // Destroying the registered manager must also reset the global pointer, which would otherwise
  // dangle; a null manager is accepted.
  DestroyAnimationManager(manager);
  EXPECT_EQ(GetAnimationManager(), nullptr);
  DestroyAnimationManager(nullptr);
}
