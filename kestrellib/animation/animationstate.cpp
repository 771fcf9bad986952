/*
 * Plays clips on skeletons. Play and SetEnabled decide whether a state is active and tell the
 * manager when that changes; Update, and Play on a state without a clip, go on to Sample. Sample
 * turns the manager's clock into two neighbouring key frames and a fraction, has SamplePose fill
 * the joint matrices, and lets ComposeSkeleton bring them into model space in place. The bone
 * callbacks run after that because they are handed pointers into the same matrices.
 */
#include "animation/animationstate.h"

#include "animation/animationclip.h"
#include "animation/animationmanager.h"
#include "animation/skeleton.h"
#include "core/zoralloca.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr float LARGEST_FLOAT = 3.4028235e38f;

// Addresses are compared as integers because < on unrelated function pointers has no guaranteed
// order. The order has no meaning of its own; it brings the entries of one function together for
// RunBoneCallbacks.
bool CallsEarlier(const CBoneCallback& a, const CBoneCallback& b)
{
  return reinterpret_cast<uintptr_t>(a.callback) < reinterpret_cast<uintptr_t>(b.callback);
}
}

CAnimationState::CAnimationState(CAnimationManager* manager, CSkeleton* skeleton)
    : m_Manager(manager), m_Skeleton(skeleton), m_BoneMatrices(skeleton->GetJointCount()),
      m_SkinMatrices(skeleton->GetJointCount())
{
}

void CAnimationState::Play(CAnimationState* state, CAnimationClip* clip, const void* options)
{
  if (state == nullptr || options == nullptr)
    return;
  // IsActive depends on the clip, so its answer is taken before the change. The manager is told
  // only of a real switch, which keeps a replayed state from joining the active list twice.
  const bool wasActive = state->IsActive();
  if (clip != nullptr && clip->GetJointCount() == state->m_Skeleton->GetJointCount())
  {
    const bool hadNone = state->m_Clip == nullptr;
    state->m_Clip = clip;
    // Set before Sample, which then finds t = 0 and so key frame 0.
    state->m_StartTime = state->m_Manager->GetTime();
    if (hadNone)
      state->Sample(*state->m_Manager);
  }
  else
  {
    state->m_Clip = nullptr;
  }
  if (state->IsActive() != wasActive)
    state->m_Manager->SetActive(state, state->IsActive());
}

void CAnimationState::Update(CAnimationState* state, const CAnimationManager& manager)
{
  if (state != nullptr && state->m_Clip != nullptr)
    state->Sample(manager);
}

void CAnimationState::Sample(const CAnimationManager& manager)
{
  double t = (manager.GetTime() - m_StartTime) * m_Speed;
  if (m_Animate)
  {
    const int32_t samples = m_Clip->GetSampleCount();
    const double frame = m_Clip->GetFrameDuration();
    // Five samples 0.25 s apart span four intervals, 1 s. A t of -0.3 then wraps to 0.7, which is
    // 2.8 frames: k = 2, k2 = 3 and a fraction of 0.8.
    const double duration = (samples - 1) * frame;
    if (duration == 0.0)
      return;
    t = std::fmod(t, duration);
    if (t < 0.0)
      t += duration;
    const double fraction = std::clamp(std::fmod(t, frame) / frame, 0.0, 1.0);
    // A time that is no number must not index the key frames.
    const double frames = t / frame;
    int32_t k = frames >= 0.0 && frames < samples ? static_cast<int32_t>(frames) : 0;
    if (k == samples)
      k = 0;
    int32_t k2 = k + 1;
    // A tiny negative t can round up to the whole duration when wrapped; k is then the last key
    // and k + 1 would lie past the end.
    if (k2 == samples)
      k2 = 0;
    SamplePose(m_Skeleton->GetJointCount(), m_BoneMatrices.data(), *m_Clip, k, k2, static_cast<float>(fraction));
    // Works in place on the local matrices just sampled. Composing again without a new SamplePose
    // would apply the parents twice.
    ComposeSkeleton(*this);
  }
  RunBoneCallbacks();
}

void CAnimationState::RunBoneCallbacks()
{
  const int32_t count = static_cast<int32_t>(m_Callbacks.size());
  if (count == 0)
    return;
  StackAlloc(void*, userData, count);
  StackAlloc(const CAnimationMatrix*, matrices, count);
  BoneCallbackFn current = nullptr;
  int32_t run = 0;
  // Entries with the functions A, A, B give one call of A with 2 and one of B with 1, the last run
  // being sent after the loop. The two arrays are refilled for the next run, so a callback must
  // not keep them, nor change this state's entries while they are walked.
  for (const CBoneCallback& entry : m_Callbacks)
  {
    if (current != nullptr && entry.callback != current)
    {
      current(userData, matrices, run);
      run = 0;
    }
    current = entry.callback;
    userData[run] = entry.userDatum;
    matrices[run] = &m_BoneMatrices[entry.joint];
    ++run;
  }
  if (current != nullptr)
    current(userData, matrices, run);
}

double CAnimationState::GetClipTime(const CAnimationState* state, double& duration)
{
  if (state == nullptr || state->m_Clip == nullptr)
  {
    duration = 0.0;
    return 0.0;
  }
  duration = state->m_Clip->GetDuration();
  // A clip of one key frame has no time within it.
  if (duration == 0.0)
    return 0.0;
  // The same wrap as in Sample, so the time reported matches the pose of an Update on this clock.
  double t = std::fmod((state->m_Manager->GetTime() - state->m_StartTime) * state->m_Speed, duration);
  if (t < 0.0)
    t += duration;
  return t;
}

CAnimationClip* CAnimationState::GetClip(const CAnimationState* state)
{
  return state != nullptr ? state->m_Clip : nullptr;
}

CSkeleton* CAnimationState::GetSkeleton(const CAnimationState* state)
{
  return state != nullptr ? state->m_Skeleton : nullptr;
}

const CAnimationMatrix* CAnimationState::GetBoneMatrices(const CAnimationState* state, int32_t& count)
{
  count = state != nullptr ? static_cast<int32_t>(state->m_BoneMatrices.size()) : 0;
  return state != nullptr ? state->m_BoneMatrices.data() : nullptr;
}

const CAnimationMatrix* CAnimationState::GetSkinMatrices(const CAnimationState* state, int32_t& count)
{
  count = state != nullptr ? static_cast<int32_t>(state->m_SkinMatrices.size()) : 0;
  return state != nullptr ? state->m_SkinMatrices.data() : nullptr;
}

void CAnimationState::GetBounds(const CAnimationState* state, float min[3], float max[3])
{
  if (state == nullptr)
    return;
  std::copy(state->m_BoundsMin, state->m_BoundsMin + 3, min);
  std::copy(state->m_BoundsMax, state->m_BoundsMax + 3, max);
}

bool CAnimationState::IsEnabled(const CAnimationState* state) { return state != nullptr && state->m_Enabled; }

void CAnimationState::SetEnabled(CAnimationState* state, bool enabled)
{
  if (state == nullptr || state->m_Enabled == enabled)
    return;
  const bool wasActive = state->IsActive();
  state->m_Enabled = enabled;
  if (state->IsActive() != wasActive)
    state->m_Manager->SetActive(state, state->IsActive());
}

void CAnimationState::SetSpeed(CAnimationState* state, double speed)
{
  if (state != nullptr)
    state->m_Speed = speed;
}

void CAnimationState::RemoveBoneCallback(CAnimationState* state, const void* userDatum)
{
  if (state == nullptr)
    return;
  std::vector<CBoneCallback>& callbacks = state->m_Callbacks;
  for (size_t i = 0; i < callbacks.size(); ++i)
    if (callbacks[i].userDatum == userDatum)
    {
      // This can break the sorting until the next addition: taking the first A from A, A, B, B
      // leaves B, A, B, three runs instead of two.
      callbacks[i] = callbacks.back();
      callbacks.pop_back();
      return;
    }
}

void ComposeSkeleton(CAnimationState& state)
{
  const CSkeleton& skeleton = *state.m_Skeleton;
  // Inverted, so that the first position replaces both ends. With root joints alone they stay
  // inverted.
  std::fill(state.m_BoundsMin, state.m_BoundsMin + 3, LARGEST_FLOAT);
  std::fill(state.m_BoundsMax, state.m_BoundsMax + 3, -LARGEST_FLOAT);
  const CBindMatrix* binds = skeleton.GetBindMatrices();
  for (int32_t i = 0; i < skeleton.GetJointCount(); ++i)
  {
    CAnimationMatrix& bone = state.m_BoneMatrices[i];
    const uint8_t parent = skeleton.GetParent(i);
    if (parent != CSkeletonJoint::ROOT)
    {
      // Makes bone = parent · local, which needs the parent's matrix to be in model space already;
      // hence the joint order.
      MultiplyMatrices(state.m_BoneMatrices[parent], bone);
      const float position[3] = {bone.At(0, 3), bone.At(1, 3), bone.At(2, 3)};
      for (int32_t c = 0; c < 3; ++c)
      {
        state.m_BoundsMin[c] = std::min(state.m_BoundsMin[c], position[c]);
        state.m_BoundsMax[c] = std::max(state.m_BoundsMax[c], position[c]);
      }
    }
    CAnimationMatrix& skin = state.m_SkinMatrices[i];
    // The product lands in its right operand, so the bind matrix is first widened to four rows in
    // skin, which then becomes bone · bind.
    std::copy(binds[i].m, binds[i].m + 12, skin.m);
    skin.At(3, 0) = 0.0f;
    skin.At(3, 1) = 0.0f;
    skin.At(3, 2) = 0.0f;
    skin.At(3, 3) = 1.0f;
    MultiplyMatrices(bone, skin);
  }
}

// A missing name or state does not stop the loop: the other entries are registered even when the
// answer is false.
bool AddBoneCallbacks(int32_t count, void* const userData[], CAnimationState* const states[],
                      const char* const jointNames[], BoneCallbackFn callback)
{
  bool allFound = true;
  for (int32_t i = 0; i < count; ++i)
  {
    CAnimationState* state = states[i];
    const int32_t joint = state != nullptr ? CSkeleton::FindJoint(state->m_Skeleton, jointNames[i]) : -1;
    if (joint < 0)
    {
      allFound = false;
      continue;
    }
    state->m_Callbacks.push_back({joint, userData[i], callback});
    // Stable, so entries of one function keep the order in which they were added.
    std::stable_sort(state->m_Callbacks.begin(), state->m_Callbacks.end(), CallsEarlier);
  }
  return allFound;
}

void ClearBoneCallbacks(CAnimationState* const states[], int32_t count)
{
  for (int32_t i = 0; i < count; ++i)
    if (states[i] != nullptr)
      states[i]->m_Callbacks.clear();
}
