/*
 * Runs particle effects in two steps: Advance gathers time and decides when a group stops, and
 * Update, which Render calls, spends that time on moving, ending and starting emitters. Groups are
 * filed by their type's number in one shared registry, which UpdateParticleEmitters walks to
 * advance them before it deletes the finished ones. Sequence time moves forward in Update alone,
 * so a group that is not updated does not reach its end by itself.
 */
#include "scene/emittergroup.h"

#include "animation/animationstate.h"
#include "scene/emittertype.h"
#include "scene/particleemitter.h"
#include "scene/particletype.h"
#include "scene/scene.h"
#include "scene/zormeshobject.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
struct SEntry
{
  CEmitterType* type;
  CList<CEmitterGroup*> groups;
};

std::vector<std::unique_ptr<SEntry>>& Registry()
{
  // A function-local static is built on first use, so a group made during static initialisation
  // finds it ready.
  static std::vector<std::unique_ptr<SEntry>> registry;
  return registry;
}
} // namespace

CEmitterGroup::CEmitterGroup(CEmitterType* type)
    : C3dVisibleObject(type), m_EmitterType(type), m_Index(type->GetRunningNumber())
{
  RegisterAt(m_Index);
  Show();
}

CEmitterGroup::~CEmitterGroup()
{
  DeleteParticles();
  // An owner may delete a group that never finished: the registry must not keep it.
  UnregisterSelf();
}

void CEmitterGroup::DeleteParticles()
{
  for (CParticleEmitter* emitter : m_Particles)
    delete emitter;
  m_Particles.RemoveAll();
}

void CEmitterGroup::Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t)
{
  Update();
  for (CParticleEmitter* emitter : m_Particles)
    emitter->SubmitToQueue();
}

void CEmitterGroup::Advance(float seconds)
{
  m_PendingTime += seconds;
  if (m_Stopped || m_Source != nullptr)
    return;
  // The comparison is strict because a particle type that starts exactly at the longest time is
  // still to be started by the Update that begins there. Pending time does not count here.
  if (m_SequenceTime > m_EmitterType->GetLongestTime() && m_Particles.IsEmpty())
    Stop();
}

void CEmitterGroup::Update()
{
  if (m_Source != nullptr && !m_Stopped)
  {
    double period = 0.0;
    double phase = CAnimationState::GetClipTime(m_Source->GetAnimationState(), period);
    // A clip of one key frame has no loop to follow: the time Advance gathered applies.
    if (period > 0.0)
    {
      // fmod keeps the sign of its first argument: a phase of -0.5 in a period of 2 becomes 1.5.
      phase = std::fmod(phase, period);
      if (phase < 0.0)
        phase += period;
      // With a period of 2, sequence time 1.9 and phase 0.1, the phase becomes 2.1 and the step
      // 0.2. The next call finds 2.1 past the period, restarts at 0 and steps by the whole phase,
      // so types with early start times start again.
      if (period < m_SequenceTime)
        m_SequenceTime = 0.0f;
      if (phase < m_SequenceTime)
        phase += period;
      m_PendingTime = static_cast<float>(phase - m_SequenceTime);
    }
  }
  // Ended nodes are gathered first, so that removing them does not disturb the list while it is
  // walked.
  std::vector<CList<CParticleEmitter*>::Node*> ended;
  for (auto it = m_Particles.begin(); it != m_Particles.end(); ++it)
    if (!(*it)->Advance(m_PendingTime))
      ended.push_back(it.GetNode());
  for (CList<CParticleEmitter*>::Node* node : ended)
  {
    delete node->value;
    m_Particles.RemoveAt(node);
  }
  if (!m_Stopped && m_EmitterType->GetLongestTime() >= m_SequenceTime)
    for (CParticleType* type : m_EmitterType->GetParticleTypes())
    {
      const float start = type->GetStartTime();
      // The window is half open, so two adjoining steps do not both start a type. With sequence
      // time 0.4, step 0.2 and start 0.5, the new emitter begins 0.1 seconds old. It joins the
      // list after the advancing loop, which would otherwise apply the step to it again.
      if (m_SequenceTime <= start && start < m_SequenceTime + m_PendingTime)
      {
        auto* emitter = static_cast<CParticleEmitter*>(type->CreateInstance());
        emitter->SetGroup(this);
        emitter->Advance(m_PendingTime + m_SequenceTime - start);
        m_Particles.Append(emitter);
      }
    }
  m_SequenceTime += m_PendingTime;
  m_PendingTime = 0.0f;
}

CList<CParticleEmitter*>::Node* CEmitterGroup::AddParticle(CParticleEmitter* emitter) { return m_Particles.Append(emitter); }

bool CEmitterGroup::RegisterAt(int32_t index)
{
  if (index < 0)
    return false;
  auto& registry = Registry();
  const auto slot = static_cast<size_t>(index);
  // Growing leaves null slots: filing at 5 in an empty registry makes six slots with 0 to 4 null,
  // hence the null tests wherever the registry is walked.
  if (registry.size() <= slot)
    registry.resize(slot + 1);
  if (!registry[slot])
    registry[slot] = std::make_unique<SEntry>(SEntry{m_EmitterType, {}});
  if (registry[slot]->groups.Contains(this))
    return false;
  registry[slot]->groups.Append(this);
  return true;
}

bool CEmitterGroup::UnregisterAt(int32_t index)
{
  auto& registry = Registry();
  if (index < 0 || static_cast<size_t>(index) >= registry.size() || !registry[static_cast<size_t>(index)])
    return false;
  return registry[static_cast<size_t>(index)]->groups.Remove(this);
}

bool CEmitterGroup::UnregisterSelf() { return UnregisterAt(m_Index); }

const Matrix4& CEmitterGroup::GetSourceWorldMatrix() const
{
  return m_Source != nullptr ? m_Source->GetWorldMatrix() : GetWorldMatrix();
}

const Matrix4& CEmitterGroup::GetSourceLocalMatrix() const
{
  return m_Source != nullptr ? m_Source->GetLocalMatrix() : GetLocalMatrix();
}

CAnimationState* CEmitterGroup::GetSourceAnimationState() const
{
  return m_Source != nullptr ? m_Source->GetAnimationState() : nullptr;
}

void CEmitterGroup::Reset()
{
  DeleteParticles();
  m_SequenceTime = 0.0f;
}

void UpdateParticleEmitters(float seconds)
{
  // Deleting a group changes the list it is filed in, so finished groups wait here until the walk
  // is over.
  std::vector<CEmitterGroup*> finished;
  for (const std::unique_ptr<SEntry>& entry : Registry())
    if (entry)
      for (CEmitterGroup* group : entry->groups)
      {
        group->Advance(seconds);
        if (group->IsFinished())
          finished.push_back(group);
      }
  for (CEmitterGroup* group : finished)
  {
    group->UnregisterSelf();
    if (CScene* scene = group->GetOwner())
      scene->RemoveObject(group);
    delete group;
  }
}

int32_t CountEmitterGroups()
{
  int32_t count = 0;
  for (const std::unique_ptr<SEntry>& entry : Registry())
    if (entry)
      count += entry->groups.GetSize();
  return count;
}
