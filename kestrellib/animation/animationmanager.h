// CAnimationManager: the animation clock, the clips by name and the lists of states. The in-game frames
// advance the clock; states are sampled only when played or updated by their callers.
#pragma once

#include "animation/animationclip.h"
#include "animation/animationstate.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CSkeleton;

class CAnimationManager
{
public:
  CAnimationManager() = default;
  CAnimationManager(const CAnimationManager&) = delete;
  CAnimationManager& operator=(const CAnimationManager&) = delete;
  // The clips go with it; the states are their callers' to destroy first.
  ~CAnimationManager();

  // Adds to the clock and stores the number of active states as the animation object count.
  void AdvanceTime(double seconds);
  double GetTime() const { return m_Time; }

  // Registers the clip under its name (cut to 63 characters), in place of an earlier clip of that name,
  // which stays valid for the states playing it. None, with one logged line naming the clip, for a frame
  // rate that is not positive, no key frames, or arrays shorter than the counts say.
  CAnimationClip* CreateClip(const CAnimationClipDesc& desc);
  // Exact, case included; none when no clip has the name.
  CAnimationClip* FindClip(const char* name) const;

  // A state of the skeleton without a clip, enabled and inactive; none without a skeleton.
  CAnimationState* CreateState(CSkeleton* skeleton);
  // None does nothing.
  void DestroyState(CAnimationState* state);

  const std::vector<CAnimationState*>& GetStates() const { return m_States; }
  // In no meaningful order.
  const std::vector<CAnimationState*>& GetActiveStates() const { return m_ActiveStates; }

private:
  friend class CAnimationState;
  // The state joins the active list, or leaves it with the last entry taking its place.
  void SetActive(CAnimationState* state, bool active);

  std::vector<CAnimationState*> m_States;
  std::vector<CAnimationState*> m_ActiveStates;
  double m_Time = 0.0;
  std::unordered_map<std::string, CAnimationClip*> m_Clips;
  // Every clip made, a replaced one included.
  std::vector<CAnimationClip*> m_OwnedClips;
};

CAnimationManager* CreateAnimationManager();
// None does nothing.
void DestroyAnimationManager(CAnimationManager* manager);

// The number of active states at the last AdvanceTime of any manager.
int32_t GetAnimationObjectCount();

// The application's manager, which the in-game frames advance and the mesh objects take their states from:
// installed by the application when it makes its manager and taken away before it destroys it. Null while
// there is none.
void SetAnimationManager(CAnimationManager* manager);
CAnimationManager* GetAnimationManager();
