// CEmitterType: the type of an "emitterType" block, which groups particle types into one effect that can be
// placed on the map. A particle type named in the block that the graphics object does not know yet is defined
// by the block that follows the name; a known one is only added again. Its instances are emitter groups.
#pragma once

#include "core/list.h"
#include "scene/lostdevice.h"
#include "scene/objecttype.h"

#include <cstdint>

class CParticleType;

class CEmitterType : public C3dObjectType, public CLostDeviceInterface
{
public:
  // Takes the next running number (the first emitter type gets 0).
  explicit CEmitterType(CGraphics* graphics);

  // A string key names a particle type; other keys go to the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The type holds no device resources.
  void Load(CGraphics*) override {}
  void Unload(CGraphics*) override {}
  void OnLostDevice() override {}
  void OnResetDevice() override {}
  // A new emitter group of this type.
  C3dObject* CreateInstance() override;

  int32_t GetRunningNumber() const { return m_RunningNumber; }
  // The largest start time of the particle types this type defined.
  float GetLongestTime() const { return m_LongestTime; }
  // In block order; the graphics object's type table owns them.
  const CList<CParticleType*>& GetParticleTypes() const { return m_ParticleTypes; }

private:
  CGraphics* m_Graphics;
  int32_t m_RunningNumber;
  float m_LongestTime = 0.0f;
  CList<CParticleType*> m_ParticleTypes;
};
