// CFlareEffect: the object of a flare or gun-smoke type, a small cloud of point-sprite particles moved on the
// CPU with the clock's time between frames, respawned or parked by its mode, and drawn by its type. Animated
// objects pin them to locators for muzzle flashes and smoke. Drawn only: nothing here reaches game state.
#pragma once

#include "core/random.h"
#include "core/string.h"
#include "scene/3dobject.h"
#include "scene/flaretype.h"

#include <cstdint>
#include <set>
#include <vector>

class CFlareEffect : public C3dVisibleObject
{
public:
  // The modes: a smoke puff (1), a flash cloud (2), two recycling clouds (3, 4) and two bursts of streaks that
  // repeat after a pause (5, 6); 0 does nothing.
  enum EMode : int32_t
  {
    MODE_NONE = 0,
    MODE_PUFF = 1,
    MODE_CLOUD = 2,
    MODE_RECYCLE = 3,
    MODE_RECYCLE_THINNED = 4,
    MODE_BURST = 5,
    MODE_SHORT_BURST = 6,
  };

  // Seeded with the count of these objects made so far, this one included.
  CFlareEffect(CFlareType* type, CGraphics* graphics);
  ~CFlareEffect() override;

  // Steps the particles, then has the type draw them; bursts park and restart on their cycle.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  void Draw(CGraphics* graphics, int32_t pass) override;
  // A reference on the type and the texture while shown.
  void Show() override;
  void Hide() override;
  void SetTime(float time) override { m_Time = time; }
  float GetTime() const override { return m_Time; }
  void PrepareRender() override {}
  // The texture of that name if it is loaded already; a shown object takes a reference on it, as Show does.
  bool SetTextureName(const CString& name) override;
  const CString& GetTextureName() const override { return m_TextureName; }
  void SetPlayOnce(bool) override { m_PlayOnce = true; }
  // Re-emits the parked particles of a puff or a cloud.
  void TriggerEffect() override;

  void SetMode(int32_t mode, int32_t count);
  // The share of the particles shown in mode 4 (at most 1); those past the old share return to the origin.
  void SetIntensity(float intensity);
  // A negative index appends a particle; any other overwrites that one (an index past the end appends too).
  void SpawnPuff(int32_t index);
  void SpawnStreak(int32_t index);
  void Step();

  int32_t GetMode() const { return m_Mode; }
  float GetIntensity() const { return m_Intensity; }
  float GetRange() const { return m_Range; }
  uint32_t GetFrameOffset() const { return m_FrameOffset; }
  float GetStartTime() const { return m_StartTime; }
  float GetCycleLength() const { return m_CycleLength; }
  const std::vector<FlareParticle>& GetParticles() const { return m_Particles; }
  std::vector<FlareParticle>& GetParticles() { return m_Particles; }
  const std::set<int32_t>& GetDeadSet() const { return m_Dead; }
  int32_t GetSeed() const { return m_Random.GetSeed(); }
  // Where the cycle of a burst starts; the tests set it.
  void SetStartTime(float start) { m_StartTime = start; }
  void SetCycleLength(float length) { m_CycleLength = length; }

private:
  // A fraction in [0, 1) of the object's generator.
  float Draw01();
  FlareParticle& Slot(int32_t index);
  void Park(int32_t index);
  void LoadTexture();
  void ReleaseTexture();

  float m_Intensity = 1.0f;
  uint32_t m_FrameOffset = 0;
  int32_t m_Mode = MODE_NONE;
  float m_Range = -10.0f;
  float m_LastTime = 0.0f;
  CFlareType* m_FlareType;
  CGraphics* m_Graphics;
  float m_Time = 0.0f;
  bool m_PlayOnce = false;
  IDirect3DBaseTexture9* m_Texture = nullptr;
  CString m_TextureName;
  std::vector<FlareParticle> m_Particles;
  float m_StartTime = 0.0f;
  float m_CycleLength = -1.6f;
  std::set<int32_t> m_Dead;
  CSimpleRandom m_Random;
};
