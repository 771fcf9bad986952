/*
 * Owns the animation clips, keeps the lists of playback states and holds the clock they share. A
 * clip description is checked first and then packed into the float layout that SamplePose reads;
 * the clip stays alive until its manager is destroyed. States are listed on creation, and a second
 * list holds the active ones. The application's current manager and the active count are
 * file-wide, shared by all managers.
 */
#include "animation/animationmanager.h"

#include "animation/skeleton.h"
#include "core/log.h"

#include <algorithm>
#include <cstring>

namespace
{
// Refreshed only by AdvanceTime, so a state switched on or off shows up at the next advance; with
// several managers the last one advanced sets it.
int32_t s_AnimationObjectCount = 0;
CAnimationManager* s_ApplicationManager = nullptr;

// Why a description makes no clip; null when it makes one.
const char* RefusalOf(const CAnimationClipDesc& desc)
{
  // Written as a negation so that NaN is refused too.
  if (!(desc.framesPerSecond > 0.0f))
    return "its frame rate is not positive";
  if (desc.sampleCount < 1)
    return "it has no key frames";
  // Must come before the count below, which walks jointCount flags and would run past a shorter
  // array. The negative test comes first because the casts would turn a negative count into a huge
  // one.
  if (desc.jointCount < 0 || desc.restPoses.size() < static_cast<size_t>(desc.jointCount) ||
      desc.channelFlags.size() < static_cast<size_t>(desc.jointCount))
    return "it has fewer rest poses or channel flags than joints";
  const int64_t animated = std::count_if(desc.channelFlags.begin(), desc.channelFlags.begin() + desc.jointCount,
                                         [](uint8_t flags) { return flags != 0; });
  // Joints without flags have no records: flags 1, 0 and 6 over 10 key frames need 2 × 10 = 20
  // samples.
  if (static_cast<int64_t>(desc.samples.size()) < animated * desc.sampleCount)
    return "it has fewer samples than its key frames need";
  return nullptr;
}
}

CAnimationManager::~CAnimationManager()
{
  // Goes through the owned list, not the name map, because a clip whose name was reused is no
  // longer in the map.
  for (CAnimationClip* clip : m_OwnedClips)
    delete clip;
}

void CAnimationManager::AdvanceTime(double seconds)
{
  m_Time += seconds;
  s_AnimationObjectCount = static_cast<int32_t>(m_ActiveStates.size());
}

CAnimationClip* CAnimationManager::CreateClip(const CAnimationClipDesc& desc)
{
  // Takes at most 63 characters, so the copy into the zeroed m_Name below always leaves a
  // terminator.
  const std::string name(desc.name, strnlen(desc.name, CAnimationClipDesc::NAME_SIZE - 1));
  if (const char* refusal = RefusalOf(desc))
  {
    KLOG(LOG_KESTREL_ERROR) << "Animation clip " << name << " is not made: " << refusal << std::endl;
    return nullptr;
  }
  CAnimationClip* clip = new CAnimationClip;
  clip->m_JointCount = desc.jointCount;
  clip->m_SampleCount = desc.sampleCount;
  clip->m_FramesPerSecond = desc.framesPerSecond;
  clip->m_RestPoses.assign(desc.restPoses.begin(), desc.restPoses.begin() + desc.jointCount);
  clip->m_ChannelFlags.assign(desc.channelFlags.begin(), desc.channelFlags.begin() + desc.jointCount);
  for (uint8_t flags : clip->m_ChannelFlags)
    clip->m_FloatsPerFrame += (flags & CHANNEL_TRANSLATION ? 3 : 0) + (flags & CHANNEL_ROTATION ? 4 : 0) +
                              (flags & CHANNEL_SCALE ? 1 : 0);
  clip->m_Samples.reserve(static_cast<size_t>(clip->m_FloatsPerFrame) * desc.sampleCount);
  // Source records are whole poses while the clip stores only flagged channels, so the record
  // moves on once per flagged joint, however many floats were taken from it.
  const CJointPose* record = desc.samples.data();
  for (int32_t frame = 0; frame < desc.sampleCount; ++frame)
    for (uint8_t flags : clip->m_ChannelFlags)
    {
      if (flags == 0)
        continue;
      if (flags & CHANNEL_TRANSLATION)
        clip->m_Samples.insert(clip->m_Samples.end(), record->translation, record->translation + 3);
      if (flags & CHANNEL_ROTATION)
        clip->m_Samples.insert(clip->m_Samples.end(),
                               {record->rotation.x, record->rotation.y, record->rotation.z, record->rotation.w});
      if (flags & CHANNEL_SCALE)
        clip->m_Samples.push_back(record->scale);
      ++record;
    }
  std::memcpy(clip->m_Name, name.data(), name.size());
  clip->m_FrameDuration = 1.0 / desc.framesPerSecond;
  m_OwnedClips.push_back(clip);
  // A later clip of the same name replaces the earlier one for FindClip; pointers to the earlier
  // one stay valid, as m_OwnedClips still holds it.
  m_Clips[name] = clip;
  return clip;
}

CAnimationClip* CAnimationManager::FindClip(const char* name) const
{
  if (name == nullptr)
    return nullptr;
  const auto found = m_Clips.find(name);
  return found != m_Clips.end() ? found->second : nullptr;
}

CAnimationState* CAnimationManager::CreateState(CSkeleton* skeleton)
{
  if (skeleton == nullptr)
    return nullptr;
  CAnimationState* state = new CAnimationState(this, skeleton);
  m_States.push_back(state);
  return state;
}

void CAnimationManager::DestroyState(CAnimationState* state)
{
  if (state == nullptr)
    return;
  // The state is taken out of the lists of the manager that made it, which need not be the one
  // called. Both lists are cleared before the delete, so neither keeps a dangling pointer.
  CAnimationManager& owner = *state->m_Manager;
  const auto listed = std::find(owner.m_States.begin(), owner.m_States.end(), state);
  if (listed != owner.m_States.end())
    owner.m_States.erase(listed);
  if (state->IsActive())
    owner.SetActive(state, false);
  delete state;
}

// Call it only on a change: switching on appends without looking for an existing entry. Switching
// off moves the last entry into the gap, so order is not kept: A, B, C, D without B becomes A, D,
// C.
void CAnimationManager::SetActive(CAnimationState* state, bool active)
{
  if (active)
  {
    m_ActiveStates.push_back(state);
    return;
  }
  const auto found = std::find(m_ActiveStates.begin(), m_ActiveStates.end(), state);
  if (found == m_ActiveStates.end())
    return;
  *found = m_ActiveStates.back();
  m_ActiveStates.pop_back();
}

CAnimationManager* CreateAnimationManager() { return new CAnimationManager; }

void DestroyAnimationManager(CAnimationManager* manager)
{
  if (manager == nullptr)
    return;
  // Cleared first so that GetAnimationManager cannot return a deleted manager.
  if (s_ApplicationManager == manager)
    s_ApplicationManager = nullptr;
  delete manager;
}

int32_t GetAnimationObjectCount() { return s_AnimationObjectCount; }

// Takes no ownership: the manager set before is not deleted, and null is accepted.
void SetAnimationManager(CAnimationManager* manager) { s_ApplicationManager = manager; }

CAnimationManager* GetAnimationManager() { return s_ApplicationManager; }
