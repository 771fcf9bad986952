// CParticleEmitter: one running emission of a particle type inside an emitter group. While the type's
// duration lasts it spawns particles at the type's rate in random directions, ages them, emits their delayed
// copies (echoes), puts an object of the on-death type where each one dies, and keeps the live ones as instance
// records ready for RenderAllParticles. Records come from a process-wide pool with a budget of 2000 new ones.
// Particles are drawn only, so the directions come from a generator of the effects' own, never the game's.
#pragma once

#include "scene/3dobject.h"
#include "scene/particletype.h"

#include <cstdint>
#include <vector>

class CEmitterGroup;

class CParticleEmitter : public C3dVisibleObject
{
public:
  explicit CParticleEmitter(CParticleType* type);
  // Gives its records back to the pool and leaves the frame's batch.
  ~CParticleEmitter() override;

  // Particles are drawn by RenderAllParticles alone.
  void Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t) override {}
  bool IsVisible() const override;
  // Moves the emission point; the local matrix stays.
  void Translate(const Vector3& v) override { m_EmissionOffset = m_EmissionOffset + v; }
  // The group advances the emitter.
  void AddTime(float) override {}
  void Update() override {}
  bool IsDrawable() const override;
  bool IsInView(const CRenderView* view) const override;
  // Registers with its type for this frame's batch.
  bool SubmitToQueue() override;

  // One frame; false once the duration has been spent and the last particle has died.
  bool Advance(float seconds);
  // The group's placement (that of its host, else its own), or the emitter's own without a group.
  const Matrix4& GetEmissionWorldMatrix() const;
  const Matrix4& GetEmissionLocalMatrix() const;

  CParticleType* GetParticleType() const { return m_ParticleType; }
  CEmitterGroup* GetGroup() const { return m_Group; }
  void SetGroup(CEmitterGroup* group) { m_Group = group; }
  int32_t GetParticleCount() const { return m_Particles.GetSize(); }
  const CList<ParticleVertex*>& GetParticles() const { return m_Particles; }
  const std::vector<ParticleVertex>& GetVertexData() const { return m_VertexData; }
  float GetAge() const { return m_Age; }
  float GetEmittedTime() const { return m_EmittedTime; }
  int32_t GetEchoCount() const { return m_Echoes.GetSize(); }

  // The whole degrees a spawn direction varies by in yaw and pitch.
  static void GetEmitSpread(int32_t emitType, float fanAngle, int32_t& yaw, int32_t& pitch);
  // Where a particle of the type ends its life, by the type's life and gravity.
  static Vector3 GetParticleEndPosition(const ParticleVertex& particle, const CParticleType& type);

private:
  struct SEcho
  {
    ParticleVertex* particle;
    int32_t count;
  };

  void AgeParticles(float seconds);
  // Answers the seconds left over, carried to the next spawn.
  float SpawnParticles();
  void EmitEchoes();
  void BuildVertexData();
  void SpawnDeathObject(const Vector3& position);

  CParticleType* m_ParticleType;
  CEmitterGroup* m_Group = nullptr;
  CList<SEcho> m_Echoes;
  float m_Age = 0.0f;
  float m_EmittedTime = 0.0f;
  Vector3 m_EmissionOffset;
  CList<ParticleVertex*> m_Particles;
  std::vector<ParticleVertex> m_VertexData;
};

// The pool's graphics object looks up on-death types; the graphics object sets it when it loads its types.
void InitParticlePool(CGraphics* graphics);
// Frees the spare records and forgets the graphics object.
void ReleaseParticlePool();
// Records that spawning may still newly make, and the spare ones waiting for reuse.
int32_t GetParticleBudget();
int32_t GetSpareParticleCount();
// Tests start from a full budget and an empty pool.
void ResetParticlePoolForTests();
// The generator of spawn directions starts again from the seed.
void SeedParticleDraws(uint32_t seed);
