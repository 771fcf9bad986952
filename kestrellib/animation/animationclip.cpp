/*
 * Turns two key frames of a clip into one local matrix per joint. Two cursors run in step through
 * the packed floats of both frames and move past a channel only when its flag is set, so the
 * reading order here must match the order in which CreateClip packs them. Channels without a flag
 * keep the rest pose.
 */
#include "animation/animationclip.h"

#include <cstring>

namespace
{
float Blend(float a, float b, float f) { return (1.0f - f) * a + f * b; }
}

void SamplePose(int32_t jointCount, CAnimationMatrix* matrices, const CAnimationClip& clip, int32_t k, int32_t k2,
                float f)
{
  // Widened to 64 bits before multiplying, so a long clip with many joints cannot overflow the
  // offset.
  const float* a = clip.GetSamples() + static_cast<int64_t>(k) * clip.GetFloatsPerFrame();
  const float* b = clip.GetSamples() + static_cast<int64_t>(k2) * clip.GetFloatsPerFrame();
  const uint8_t* flags = clip.GetChannelFlags();
  const CJointPose* rest = clip.GetRestPoses();
  for (int32_t i = 0; i < jointCount; ++i)
  {
    float t[3] = {rest[i].translation[0], rest[i].translation[1], rest[i].translation[2]};
    CQuaternion q = rest[i].rotation;
    float s = rest[i].scale;
    if (flags[i] & CHANNEL_TRANSLATION)
    {
      for (int32_t c = 0; c < 3; ++c)
        t[c] = Blend(a[c], b[c], f);
      a += 3;
      b += 3;
    }
    if (flags[i] & CHANNEL_ROTATION)
    {
      // Copied whole: four single stores read back as one block would stall the load.
      CQuaternion qa;
      CQuaternion qb;
      std::memcpy(&qa, a, sizeof(qa));
      std::memcpy(&qb, b, sizeof(qb));
      q = SlerpQuaternion(qa, qb, f);
      a += 4;
      b += 4;
    }
    if (flags[i] & CHANNEL_SCALE)
    {
      s = Blend(a[0], b[0], f);
      a += 1;
      b += 1;
    }
    // Doubled components give the usual quaternion matrix, stored by rows with the translation in
    // 3, 7 and 11. A half turn about z (z = 1, the rest 0) gives z2 = 2, so m[0] and m[5] become
    // -s and m[10] stays s.
    const float x2 = q.x + q.x;
    const float y2 = q.y + q.y;
    const float z2 = q.z + q.z;
    float* m = matrices[i].m;
    m[0] = (1.0f - (q.y * y2 + q.z * z2)) * s;
    m[1] = q.x * y2 - q.w * z2;
    m[2] = q.x * z2 + q.w * y2;
    m[3] = t[0];
    m[4] = q.x * y2 + q.w * z2;
    m[5] = (1.0f - (q.x * x2 + q.z * z2)) * s;
    m[6] = q.y * z2 - q.w * x2;
    m[7] = t[1];
    m[8] = q.x * z2 - q.w * y2;
    m[9] = q.y * z2 + q.w * x2;
    m[10] = (1.0f - (q.x * x2 + q.y * y2)) * s;
    m[11] = t[2];
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
  }
}
