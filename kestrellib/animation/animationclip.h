// Animation clips: key frames sampled at a fixed rate, stored only for the animated channels of each joint;
// the other channels keep the joint's rest pose. The last key frame lies at the clip's duration and blends
// towards the first, so playback loops.
#pragma once

#include "animation/animationmath.h"

#include <cstdint>
#include <vector>

// Which channels of a joint a clip animates.
enum : uint8_t
{
  CHANNEL_TRANSLATION = 1,
  CHANNEL_ROTATION = 2,
  CHANNEL_SCALE = 4,
};

struct CJointPose
{
  CQuaternion rotation;
  float translation[3];
  // Uniform.
  float scale;
};

// What a clip is made from; the clip copies what it keeps.
struct CAnimationClipDesc
{
  static constexpr int32_t NAME_SIZE = 64;

  int32_t jointCount = 0;
  int32_t sampleCount = 0;
  float framesPerSecond = 0.0f;
  // One per joint.
  std::vector<CJointPose> restPoses;
  std::vector<uint8_t> channelFlags;
  // For each key frame in order, one record for each joint with flags, in joint order; only the flagged
  // channels of a record are read.
  std::vector<CJointPose> samples;
  char name[NAME_SIZE] = {};
};

class CAnimationClip
{
public:
  int32_t GetJointCount() const { return m_JointCount; }
  int32_t GetSampleCount() const { return m_SampleCount; }
  float GetFramesPerSecond() const { return m_FramesPerSecond; }
  double GetFrameDuration() const { return m_FrameDuration; }
  // (sample count - 1) × frame duration: the time of the last key frame.
  double GetDuration() const { return (m_SampleCount - 1) * m_FrameDuration; }
  const CJointPose* GetRestPoses() const { return m_RestPoses.data(); }
  const uint8_t* GetChannelFlags() const { return m_ChannelFlags.data(); }
  // Per key frame, for each joint with flags: its translation (3), rotation (4) and scale (1), each only when
  // animated.
  const float* GetSamples() const { return m_Samples.data(); }
  int32_t GetFloatsPerFrame() const { return m_FloatsPerFrame; }
  const char* GetName() const { return m_Name; }

private:
  friend class CAnimationManager;
  CAnimationClip() = default;

  int32_t m_JointCount = 0;
  int32_t m_SampleCount = 0;
  float m_FramesPerSecond = 0.0f;
  double m_FrameDuration = 0.0;
  std::vector<CJointPose> m_RestPoses;
  std::vector<uint8_t> m_ChannelFlags;
  std::vector<float> m_Samples;
  int32_t m_FloatsPerFrame = 0;
  char m_Name[CAnimationClipDesc::NAME_SIZE] = {};
};

// The local matrix of each of the clip's joints (jointCount of them, the clip's own count) blended between
// key frames k and k2 by f: translation and scale linearly, rotation by SlerpQuaternion. The quaternion is
// used unnormalised and the scale multiplies the rotation's diagonal only.
void SamplePose(int32_t jointCount, CAnimationMatrix* matrices, const CAnimationClip& clip, int32_t k, int32_t k2,
                float f);
