// CEmitterGroup: the placed instance of an emitter type, a 3D object that starts the type's particle types as
// its sequence time passes each one's start time, owns the particle emitters it started, advances them, hands
// them to the particle batch when it is drawn, and ends once its sequence is over and its last emitter has
// ended. Synchronised to an animated mesh, its sequence repeats with the mesh's animation and never ends by
// itself. Every living group is filed in a process-wide registry by its type's running number, through which
// UpdateParticleEmitters advances and retires them once a frame.
#pragma once

#include "core/list.h"
#include "scene/3dobject.h"

#include <cstdint>

class CAnimationState;
class CEmitterType;
class CParticleEmitter;
class CZorMeshObject;

class CEmitterGroup : public C3dVisibleObject
{
public:
  // Files itself in the registry and shows itself.
  explicit CEmitterGroup(CEmitterType* type);
  // Deletes its emitters and leaves the registry.
  ~CEmitterGroup() override;

  // Update, then each emitter joins the frame's particle batch; the group itself draws nothing.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // Adds to the time the next Update applies; stops the group once its sequence has passed the type's longest
  // start time and no emitter is left. A synchronised or stopped group only adds.
  void Advance(float seconds);
  // Applies the pending time: the source's animation phase replaces it for a synchronised group; advances the
  // emitters (deleting those that ended) and starts the particle types whose start time the step passes.
  void Update() override;

  CList<CParticleEmitter*>::Node* AddParticle(CParticleEmitter* emitter);
  // False when the group was filed there already.
  bool RegisterAt(int32_t index);
  // False for an index beyond the registry, an empty slot, or a group not filed there.
  bool UnregisterAt(int32_t index);
  bool UnregisterSelf();
  // The source's placement when synchronised, else the group's own; its emitters emit from it.
  const Matrix4& GetSourceWorldMatrix() const;
  const Matrix4& GetSourceLocalMatrix() const;
  // The source's animation state (for emission at a joint), or null.
  CAnimationState* GetSourceAnimationState() const;
  void Stop() { m_Stopped = true; }
  bool IsStopped() const { return m_Stopped; }
  bool IsFinished() const { return m_Stopped && m_Particles.IsEmpty(); }
  // Deletes every emitter and restarts the sequence; stopped and pending time stay.
  void Reset();

  void SetSource(CZorMeshObject* source) { m_Source = source; }
  CZorMeshObject* GetSource() const { return m_Source; }
  CEmitterType* GetEmitterType() const { return m_EmitterType; }
  const CList<CParticleEmitter*>& GetParticles() const { return m_Particles; }
  float GetPendingTime() const { return m_PendingTime; }
  float GetSequenceTime() const { return m_SequenceTime; }

private:
  void DeleteParticles();

  CEmitterType* m_EmitterType;
  // The type's running number, kept: a group may outlive its type at the program's end.
  int32_t m_Index;
  float m_PendingTime = 0.0f;
  float m_SequenceTime = 0.0f;
  bool m_Stopped = false;
  CList<CParticleEmitter*> m_Particles;
  CZorMeshObject* m_Source = nullptr;
};

// Advances every registered group by the frame's seconds, then unregisters, takes out of its scene and deletes
// each one that has finished.
void UpdateParticleEmitters(float seconds);
// Groups filed in the registry.
int32_t CountEmitterGroups();
