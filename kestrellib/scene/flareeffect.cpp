/*
 * Moves small clouds of particles by the clock and refills them according to the mode. SetMode
 * appends particles for puffs, clouds and bursts; Render calls Step and then hands them to the
 * flare type, which copies them into its vertex buffer and draws them. In those modes a particle
 * that leaves its bounds is parked and its index kept in m_Dead, until TriggerEffect (puffs,
 * clouds) or Render (bursts) respawns it and empties the set. The recycling modes send particles
 * back to the origin instead. Show and Hide pair the references on type and texture.
 */
#include "scene/flareeffect.h"

#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "system/systeminterface.h"

#include <cmath>

namespace
{
// Objects made so far: the seed of the next one's generator.
int32_t s_FlareEffects = 0;

// The effects' shared 15-bit generator, where their spawns take the runtime library's draws; drawn only, never
// part of game state.
uint32_t s_Shared = 1;

// Steps a linear congruential generator with unsigned wraparound and returns bits 16 to 30, giving
// 0 to 32767; the low bits of such a generator repeat quickly.
int32_t Shared15()
{
  s_Shared = s_Shared * 1103515245u + 12345u;
  return static_cast<int32_t>((s_Shared >> 16) & 0x7FFF);
}

float SharedFraction() { return static_cast<float>(Shared15()) / 32767.0f; }

// A velocity of a flash cloud: three shared draws after one passed over.
void CloudVelocity(FlareParticle& particle)
{
  Shared15();
  // The first axis is biased: it runs from -0.072 to 0.288, while the other two stay within 0.18
  // either way.
  particle.velocity[0] = (SharedFraction() - 0.2f) * 0.3f * 1.2f;
  particle.velocity[1] = (SharedFraction() - 0.5f) * 0.3f * 1.2f;
  particle.velocity[2] = (SharedFraction() - 0.5f) * 0.3f * 1.2f;
}
} // namespace

CFlareEffect::CFlareEffect(CFlareType* type, CGraphics* graphics)
    : C3dVisibleObject(type), m_LastTime(::GetTime()), m_FlareType(type), m_Graphics(graphics), m_StartTime(::GetTime())
{
  m_Random.Seed(++s_FlareEffects);
}

CFlareEffect::~CFlareEffect() { Hide(); }

float CFlareEffect::Draw01()
{
  // The mask clears the sign bit, so a negative integer also gives a fraction that is not
  // negative.
  return static_cast<float>(static_cast<uint32_t>(m_Random.GetInteger()) & 0x7FFFFFFFu) * (1.0f / 2147483648.0f);
}

// The returned reference holds only until the next append, which may move the vector's storage.
FlareParticle& CFlareEffect::Slot(int32_t index)
{
  if (index < 0 || static_cast<size_t>(index) >= m_Particles.size())
  {
    m_Particles.emplace_back();
    return m_Particles.back();
  }
  m_Particles[static_cast<size_t>(index)] = FlareParticle();
  return m_Particles[static_cast<size_t>(index)];
}

// The index must lie inside m_Particles, as it is not checked here. Parking twice is harmless
// because m_Dead is a set: a parked particle at -1000 fails the bounds test in Step again and is
// simply parked anew.
void CFlareEffect::Park(int32_t index)
{
  m_Dead.insert(index);
  FlareParticle& particle = m_Particles[static_cast<size_t>(index)];
  particle.position[0] = 0.0f;
  particle.position[1] = -1000.0f;
  particle.position[2] = 0.0f;
  particle.velocity[0] = particle.velocity[1] = particle.velocity[2] = 0.0f;
}

void CFlareEffect::SpawnPuff(int32_t index)
{
  // The value is dropped, but the draw moves the shared generator on, so a spawn here alters what
  // later clouds draw.
  Shared15();
  FlareParticle& particle = Slot(index);
  particle.size = 1.0f;
  // Separate statements fix the order of the draws, which keeps the result the same for a given
  // seed.
  const float u1 = Draw01();
  const float u2 = Draw01();
  const float u3 = Draw01();
  particle.velocity[0] = (u1 - 0.3f) * 2.2f;
  particle.velocity[1] = (u2 - 0.3f) * 0.3f;
  particle.velocity[2] = (u3 - 0.5f) * 0.3f;
}

void CFlareEffect::SpawnStreak(int32_t index)
{
  Shared15();
  FlareParticle& particle = Slot(index);
  particle.size = 1.0f;
  particle.velocity[0] = (Draw01() - 0.3f) * 2.2f;
}

// Index -1 appends, so a second call adds to the particles already there. The blending choice is
// stored on the type and thus applies to the other effects that share it. The recycling modes only
// store the mode here.
void CFlareEffect::SetMode(int32_t mode, int32_t count)
{
  m_Mode = mode;
  switch (mode)
  {
  case MODE_PUFF:
    for (int32_t i = 0; i < count; ++i)
    {
      m_FlareType->SetInverseColorBlending(true);
      SpawnPuff(-1);
    }
    m_Range = 1.5f;
    break;
  case MODE_CLOUD:
    for (int32_t i = 0; i < count; ++i)
    {
      FlareParticle& particle = Slot(-1);
      CloudVelocity(particle);
      particle.size = 2.0f;
      m_FlareType->SetInverseColorBlending(true);
      m_CycleLength = 1.6f;
    }
    m_Range = 1.0f;
    break;
  case MODE_BURST:
  case MODE_SHORT_BURST:
  {
    m_FlareType->SetInverseColorBlending(false);
    for (int32_t i = 0; i < count; ++i)
      SpawnStreak(-1);
    m_Range = 1.5f;
    m_StartTime = Draw01();
    const float u = Draw01();
    // The cycle lasts 0.9 to 1.1 for a burst and 0.6 to 0.8 for a short one.
    m_CycleLength = u * 0.2f + (mode == MODE_BURST ? 0.9f : 0.6f);
    break;
  }
  default:
    break;
  }
}

void CFlareEffect::SetIntensity(float intensity)
{
  intensity = std::min(intensity, 1.0f);
  const auto n = static_cast<float>(m_Particles.size());
  const auto from = static_cast<size_t>(std::max(std::floor(m_Intensity * n), 0.0f));
  // Brings back particles that the thinned mode had moved far down. With 8 particles, going from
  // 0.25 to 0.75 resets indices 2 to 5.
  for (size_t i = from; i < m_Particles.size() && static_cast<float>(i) < intensity * n; ++i)
    std::fill(std::begin(m_Particles[i].position), std::end(m_Particles[i].position), 0.0f);
  m_Intensity = intensity;
  // Full intensity gives a range of 4.4, and 0.5 gives 2.4. The recycling modes in Step need a
  // positive range, which the initial -10 is not.
  m_Range = (intensity * 2.0f + 0.2f) * 2.0f;
}

void CFlareEffect::Step()
{
  const float now = ::GetTime();
  // The first step covers the time since construction, as the constructor sets m_LastTime.
  const float dt = now - m_LastTime;
  m_LastTime = now;
  for (FlareParticle& particle : m_Particles)
    for (int c = 0; c < 3; ++c)
      particle.position[c] += particle.velocity[c] * dt;

  const auto count = static_cast<int32_t>(m_Particles.size());
  switch (m_Mode)
  {
  case MODE_PUFF:
    for (int32_t i = 0; i < count; ++i)
    {
      const float* p = m_Particles[static_cast<size_t>(i)].position;
      if (std::fabs(p[0]) > 2.0f || std::fabs(p[1]) > 0.8f || std::fabs(p[2]) > 0.5f)
        Park(i);
    }
    break;
  case MODE_BURST:
  case MODE_SHORT_BURST:
  case MODE_CLOUD:
  {
    const float bound = m_Mode == MODE_CLOUD ? m_Range : 0.3f;
    for (int32_t i = 0; i < count; ++i)
    {
      const float* p = m_Particles[static_cast<size_t>(i)].position;
      if (std::fabs(p[0]) > bound || std::fabs(p[1]) > bound || std::fabs(p[2]) > bound)
        Park(i);
    }
    break;
  }
  case MODE_RECYCLE:
  case MODE_RECYCLE_THINNED:
  {
    if (m_Range > 0.0f)
    {
      const bool thinned = m_Mode == MODE_RECYCLE_THINNED;
      const float across = m_Range * (thinned ? 0.02f : 0.05f);
      for (int32_t i = 0; i < count; ++i)
      {
        float* p = m_Particles[static_cast<size_t>(i)].position;
        const bool out = thinned ? std::fabs(p[0]) > across || std::fabs(p[1]) > m_Range || std::fabs(p[2]) > across
                                 : p[0] > across || p[1] > m_Range || p[2] > across;
        if (out)
          p[0] = p[1] = p[2] = 0.0f;
        // With 8 particles and intensity 0.5, indices 5 to 7 are moved out of sight. The next step
        // finds them out of range, returns them to the origin and moves them away again, so the
        // test must follow the reset.
        if (thinned && static_cast<float>(i) > m_Intensity * static_cast<float>(count))
          p[1] = -10000.0f;
      }
    }
    // Ten frames a second, wrapping after 2.5 seconds: 3.25 seconds gives 32, which becomes 7.
    m_FrameOffset = static_cast<uint32_t>(static_cast<int64_t>((::GetTime() - m_StartTime) * 10.0f) % 25);
    break;
  }
  default:
    break;
  }
}

void CFlareEffect::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float, uint16_t,
                          int32_t)
{
  PrepareRender();
  // Measured before Step and drawing, so the parking below takes effect in the next frame's
  // picture.
  const float elapsed = ::GetTime() - m_StartTime;
  Step();
  if (m_Particles.empty())
    return;
  m_FlareType->FillVertexBuffer(m_Particles);
  m_FlareType->DrawPoints(device, m_Particles, m_FrameOffset);
  if ((m_Mode != MODE_BURST && m_Mode != MODE_SHORT_BURST) || m_CycleLength <= 0.0f)
    return;
  // For a cycle of 1.0, the streaks are parked once 0.6 has passed and respawned after 1.0. The
  // new start lies up to 1.5 ahead, and elapsed is negative until then.
  if (elapsed > m_CycleLength * 0.6f)
    for (int32_t i = 0; i < static_cast<int32_t>(m_Particles.size()); ++i)
      Park(i);
  if (elapsed > m_CycleLength)
  {
    m_StartTime = ::GetTime() + Draw01() * 1.5f;
    // The test above has just parked the whole vector, so this respawns each streak. SpawnStreak
    // leaves m_Dead alone, which allows clearing it after the loop.
    for (const int32_t index : m_Dead)
      SpawnStreak(index);
    m_Dead.clear();
  }
}

void CFlareEffect::Draw(CGraphics* graphics, int32_t pass)
{
  PrepareRender();
  m_FlareType->Draw(graphics, pass);
}

void CFlareEffect::TriggerEffect()
{
  if (m_Mode == MODE_CLOUD)
  {
    for (const int32_t index : m_Dead)
    {
      FlareParticle& particle = Slot(index);
      CloudVelocity(particle);
      // A triggered cloud starts scattered within 0.2 of the origin on each axis, not at one
      // point.
      for (float& c : particle.position)
        c = (SharedFraction() - 0.5f) * 0.4f;
      particle.size = 2.0f;
    }
    m_Dead.clear();
  }
  else if (m_Mode == MODE_PUFF)
  {
    for (const int32_t index : m_Dead)
      SpawnPuff(index);
    m_Dead.clear();
  }
}

void CFlareEffect::Show()
{
  // Tested before the base class changes the flag, so showing twice takes one reference, and Hide
  // gives back one.
  if (!IsVisible())
  {
    m_FlareType->AddRef();
    LoadTexture();
  }
  C3dVisibleObject::Show();
}

void CFlareEffect::Hide()
{
  if (IsVisible())
  {
    m_FlareType->Release();
    ReleaseTexture();
  }
  C3dVisibleObject::Hide();
}

bool CFlareEffect::SetTextureName(const CString& name)
{
  // A shown object holds a reference on its texture, which Hide gives back: the new one is taken the same way.
  if (IsVisible())
  {
    // Must come before the name changes, because the release goes by m_TextureName.
    ReleaseTexture();
    m_TextureName = name;
    LoadTexture();
    return m_Texture != nullptr;
  }
  m_TextureName = name;
  m_Texture = m_Graphics != nullptr ? m_Graphics->GetTextureHandler().FindLoaded(name) : nullptr;
  return m_Texture != nullptr;
}

void CFlareEffect::LoadTexture()
{
  if (m_TextureName.IsEmpty() || m_Graphics == nullptr)
    return;
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  const int32_t index = textures.Find(m_TextureName, true, false);
  m_Texture = index >= 0 && index <= 9999 ? textures.GetTexture(index) : nullptr;
}

void CFlareEffect::ReleaseTexture()
{
  // A null texture means that no reference was obtained, so there is none to give back.
  if (m_TextureName.IsEmpty() || m_Texture == nullptr || m_Graphics == nullptr)
    return;
  m_Graphics->GetTextureHandler().ReleaseByName(m_TextureName);
  m_Texture = nullptr;
}
