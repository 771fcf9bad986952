// CParticleType: one kind of particle of an emitter type's block: how its emitters spawn (rate, duration,
// spread, speed, offset, joint) and how the particles look over their life (sizes, colours, rotation, gravity,
// drag, texture, technique). All particles of all types are drawn once a frame in one instanced batch,
// RenderAllParticles: a particle is one instance of a shared four-corner quad, its record (ParticleVertex) the
// instance data; each emitter drawn in the frame registers with its type first.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "scene/lostdevice.h"
#include "scene/objecttype.h"

#include <cstdint>

class CCamera;
class CParticleEmitter;
class IDirect3DIndexBuffer9;
class IDirect3DVertexBuffer9;
class IDirect3DVertexDeclaration9;

// One particle: its birth values, which the effect draws it from, and the life it has left.
struct ParticleVertex
{
  float position[3];
  float velocity[3];
  float deceleration[3];
  float minimumVelocity[3];
  float rotation;
  float life;
};
static_assert(sizeof(ParticleVertex) == 56);

class CParticleType : public C3dObjectType, public CLostDeviceInterface
{
public:
  enum EEmitType : int32_t
  {
    EMIT_SPHERE = 0,
    EMIT_HALF_SPHERE = 1,
    EMIT_FAN = 2,
    EMIT_CIRCLE = 3,
    EMIT_NONE = 4,
  };

  // Takes the next type number (never reused), which indexes the emitter registry.
  CParticleType(const CString& name, CGraphics* graphics);
  // Releases its instance buffer; the shared objects stay for the other types.
  ~CParticleType() override;

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // What is missing: the instance buffer, the shared indices, corners and declaration, the effect, the texture.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  // Releases the shared buffers and declaration too; the next Load makes them again.
  void OnLostDevice() override;
  void OnResetDevice() override;
  // A new emitter of this type.
  C3dObject* CreateInstance() override;
  // Files the emitter for this frame's batch; false when it is filed already.
  bool RegisterEmitter(CParticleEmitter* emitter);
  // An emitter that goes leaves this frame's batch.
  void UnregisterEmitter(CParticleEmitter* emitter);

  int32_t GetIndex() const { return m_Index; }
  float GetStartTime() const { return m_Time; }
  float GetDuration() const { return m_Duration; }
  int32_t GetEmitType() const { return m_EmitType; }
  float GetEmitSpeed() const { return m_EmitSpeed; }
  float GetEmitYaw() const { return m_EmitYaw; }
  float GetEmitPitch() const { return m_EmitPitch; }
  const CString& GetEmitBone() const { return m_EmitBone; }
  const Vector3& GetEmitOffset() const { return m_EmitOffset; }
  float GetFanAngle() const { return m_FanAngle; }
  float GetStartDistance() const { return m_StartDistance; }
  float GetInitialSize() const { return m_InitialSize; }
  float GetMiddleSize() const { return m_MiddleSize; }
  float GetFinalSize() const { return m_FinalSize; }
  float GetMidSizeTime() const { return m_MidSizeTime; }
  float GetRotationVariance() const { return m_RotationVariance; }
  int32_t GetEchoCount() const { return m_EchoCount; }
  float GetDragSize() const { return m_DragSize; }
  const Vector4& GetInitialColor() const { return m_InitialColor; }
  const Vector4& GetFinalColor() const { return m_FinalColor; }
  float GetInitialSpeed() const { return m_InitialSpeed; }
  float GetMinimumSpeed() const { return m_MinimumSpeed; }
  float GetSpeedDecrease() const { return m_SpeedDecrease; }
  float GetGravity() const { return m_Gravity; }
  float GetLife() const { return m_Life; }
  const CString& GetTextureFile() const { return m_TextureFile; }
  const CString& GetRenderTechnique() const { return m_RenderTechnique; }
  const CString& GetDeathType() const { return m_DeathType; }
  int32_t GetTexture() const { return m_Texture; }
  IDirect3DVertexBuffer9* GetInstanceBuffer() const { return m_InstanceBuffer; }
  // Records the instance buffer holds: the ceiling of min(duration, life) × emit speed × (echo count + 1).
  uint32_t GetCapacity() const;

private:
  CGraphics* m_Graphics;
  int32_t m_Index;
  float m_Time = 0.0f;
  float m_Duration = 0.0f;
  int32_t m_EmitType = EMIT_NONE;
  float m_EmitSpeed = 0.0f;
  float m_EmitYaw = 0.0f;
  float m_EmitPitch = 0.0f;
  CString m_EmitBone;
  Vector3 m_EmitOffset;
  float m_FanAngle = 0.0f;
  IDirect3DVertexBuffer9* m_InstanceBuffer = nullptr;
  int32_t m_Texture = -1;
  CString m_TextureFile;
  CString m_RenderTechnique;
  float m_StartDistance = 0.0f;
  float m_InitialSize = 1.0f;
  float m_MiddleSize = 1.0f;
  float m_FinalSize = 1.0f;
  float m_MidSizeTime = -1.0f;
  float m_RotationVariance = 0.0f;
  int32_t m_EchoCount = 0;
  float m_DragSize = 1.0f;
  Vector4 m_InitialColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vector4 m_FinalColor{1.0f, 1.0f, 1.0f, 1.0f};
  float m_InitialSpeed = 0.0f;
  float m_MinimumSpeed = -1232323200.0f;
  float m_SpeedDecrease = 0.0f;
  float m_Gravity = 0.0f;
  float m_Life = 0.0f;
  CString m_DeathType;
};

// Draws every emitter registered this frame, type by type in number order; nothing (no device call) when no type
// has loaded or no emitter is registered.
void RenderAllParticles(CGraphics* graphics, IDirect3DDevice9* device, const CCamera& camera);
// Empties every type's list (the emitters are not touched): only emitters registered again are drawn.
void ClearAllParticleEmitters();
int32_t CountAllParticles();
int32_t CountAllParticleEmitters();
// Releases the shared buffers and declaration and forgets the effect: the graphics object that made them ends.
void ReleaseParticleShared();
// The shared corner buffer, index buffer, declaration and effect handle, for tests of their sharing.
IDirect3DVertexBuffer9* GetParticleCornerBuffer();
IDirect3DIndexBuffer9* GetParticleIndexBuffer();
IDirect3DVertexDeclaration9* GetParticleDeclaration();
int32_t GetParticleEffectHandle();
