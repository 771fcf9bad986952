// Animation states: one per animated mesh instance. A state plays one clip of its skeleton from a start time
// on its manager's clock; sampling gives the model-space bone matrices, the skin matrices (bone × bind) and
// the bounds of the joints, and hands bone matrices to the objects attached to joints through callbacks.
// Every operation takes its state as a handle and does nothing (or answers none, 0 or false) for none.
#pragma once

#include "animation/animationmath.h"

#include <cstdint>
#include <vector>

class CAnimationClip;
class CAnimationManager;
class CSkeleton;

// Called with the user data and the bone matrices of a run of entries sharing the function.
using BoneCallbackFn = void (*)(void* const* userData, const CAnimationMatrix* const* boneMatrices, int32_t count);

struct CBoneCallback
{
  int32_t joint;
  void* userDatum;
  BoneCallbackFn callback;
};

class CAnimationState
{
public:
  // Gives the state the clip, or takes its clip away when the clip is none or made for another number of
  // joints. A state that had no clip samples key frame 0 at once; one that had a clip keeps its pose and only
  // starts the new clip's time. options must be present; what it points to is not read.
  static void Play(CAnimationState* state, CAnimationClip* clip, const void* options);
  // Samples the clip at the manager's time and runs the bone callbacks; a clip of one key frame changes
  // nothing and calls nothing. Nothing without a clip.
  static void Update(CAnimationState* state, const CAnimationManager& manager);
  // The time within the clip on the state's own manager's clock, and the clip's duration; 0 and 0 without a
  // clip, 0 for a clip of one key frame.
  static double GetClipTime(const CAnimationState* state, double& duration);
  static CAnimationClip* GetClip(const CAnimationState* state);
  static CSkeleton* GetSkeleton(const CAnimationState* state);
  // One per joint of the skeleton, with count set to their number (0 for none).
  static const CAnimationMatrix* GetBoneMatrices(const CAnimationState* state, int32_t& count);
  static const CAnimationMatrix* GetSkinMatrices(const CAnimationState* state, int32_t& count);
  // Leaves the outputs alone for none.
  static void GetBounds(const CAnimationState* state, float min[3], float max[3]);
  static bool IsEnabled(const CAnimationState* state);
  // A state is active while enabled with a clip; switching it off keeps its pose.
  static void SetEnabled(CAnimationState* state, bool enabled);
  // The playback factor; negative plays backwards.
  static void SetSpeed(CAnimationState* state, double speed);
  // The first entry with the datum; the last entry takes its place.
  static void RemoveBoneCallback(CAnimationState* state, const void* userDatum);

  const std::vector<CBoneCallback>& GetBoneCallbacks() const { return m_Callbacks; }

private:
  friend class CAnimationManager;
  friend void ComposeSkeleton(CAnimationState& state);
  friend bool AddBoneCallbacks(int32_t count, void* const userData[], CAnimationState* const states[],
                               const char* const jointNames[], BoneCallbackFn callback);
  friend void ClearBoneCallbacks(CAnimationState* const states[], int32_t count);

  CAnimationState(CAnimationManager* manager, CSkeleton* skeleton);
  bool IsActive() const { return m_Enabled && m_Clip != nullptr; }
  void Sample(const CAnimationManager& manager);
  void RunBoneCallbacks();

  CAnimationManager* m_Manager;
  CSkeleton* m_Skeleton;
  CAnimationClip* m_Clip = nullptr;
  std::vector<CAnimationMatrix> m_BoneMatrices;
  std::vector<CAnimationMatrix> m_SkinMatrices;
  float m_BoundsMin[3] = {};
  float m_BoundsMax[3] = {};
  double m_StartTime = 0.0;
  double m_Speed = 1.0;
  // Poses are sampled only while set; nothing clears it.
  bool m_Animate = true;
  bool m_Enabled = true;
  // Sorted by function address after every addition.
  std::vector<CBoneCallback> m_Callbacks;
};

// Composes the local bone matrices into model space in joint order (a parent's is composed first), makes the
// skin matrices and the bounds of the non-root joints' positions.
void ComposeSkeleton(CAnimationState& state);

// For each i, registers callback for the joint named jointNames[i] in the skeleton of states[i], with
// userData[i]; a name not in the skeleton registers nothing. True when every name was found.
bool AddBoneCallbacks(int32_t count, void* const userData[], CAnimationState* const states[],
                      const char* const jointNames[], BoneCallbackFn callback);
// Empties the callbacks of each state.
void ClearBoneCallbacks(CAnimationState* const states[], int32_t count);
