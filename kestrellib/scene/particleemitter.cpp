#include "scene/particleemitter.h"

#include "animation/animationstate.h"
#include "animation/skeleton.h"
#include "scene/emittergroup.h"
#include "scene/graphics.h"
#include "scene/renderview.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr double DEGREES = 0.017453292519943295;
constexpr int32_t BUDGET = 2000;

struct SPool
{
  CList<ParticleVertex*> spare;
  int32_t budget = BUDGET;
  CGraphics* graphics = nullptr;

  ~SPool() { FreeSpare(); }
  void FreeSpare()
  {
    for (ParticleVertex* record : spare)
      delete record;
    spare.RemoveAll();
  }
  // A spare record, else a new one when counted is false or the budget allows; null when neither.
  ParticleVertex* Take(bool counted)
  {
    if (!spare.IsEmpty())
    {
      ParticleVertex* record = spare.GetHeadData();
      spare.RemoveHead();
      return record;
    }
    if (counted)
    {
      if (budget < 1)
        return nullptr;
      --budget;
    }
    return new ParticleVertex();
  }
};

SPool& Pool()
{
  static SPool pool;
  return pool;
}

// A 15-bit generator of the effects' own: particles are drawn only and take no part in the game's randomness.
uint32_t s_Seed = 1;

double NextDraw()
{
  s_Seed = s_Seed * 1103515245u + 12345u;
  return static_cast<double>((s_Seed >> 16) & 0x7FFF) / 32767.0;
}
} // namespace

void InitParticlePool(CGraphics* graphics)
{
  Pool().spare.RemoveAll();
  Pool().graphics = graphics;
}

void ReleaseParticlePool()
{
  Pool().FreeSpare();
  Pool().graphics = nullptr;
}

int32_t GetParticleBudget() { return Pool().budget; }
int32_t GetSpareParticleCount() { return Pool().spare.GetSize(); }

void ResetParticlePoolForTests()
{
  Pool().FreeSpare();
  Pool().budget = BUDGET;
}

void SeedParticleDraws(uint32_t seed) { s_Seed = seed; }

CParticleEmitter::CParticleEmitter(CParticleType* type) : C3dVisibleObject(type), m_ParticleType(type) { Show(); }

CParticleEmitter::~CParticleEmitter()
{
  for (ParticleVertex* record : m_Particles)
    Pool().spare.Append(record);
  m_Particles.RemoveAll();
  for (const SEcho& echo : m_Echoes)
    Pool().spare.Append(echo.particle);
  m_Echoes.RemoveAll();
  if (m_ParticleType != nullptr)
    m_ParticleType->UnregisterEmitter(this);
}

bool CParticleEmitter::IsVisible() const
{
  return m_Group != nullptr ? m_Group->IsVisible() : C3dVisibleObject::IsVisible();
}

bool CParticleEmitter::IsDrawable() const
{
  return m_Group != nullptr ? m_Group->IsDrawable() : C3dVisibleObject::IsDrawable();
}

bool CParticleEmitter::IsInView(const CRenderView* view) const
{
  if (m_Group != nullptr)
    return m_Group->IsInView(view);
  if (view == nullptr)
    return true;
  const Matrix4& world = GetEmissionWorldMatrix();
  const Plane* planes = view->GetFrustumPlanes();
  for (int32_t i = 0; i < CCamera::FRUSTUM_PLANES; ++i)
    if (planes[i].a * world.m[3][0] + planes[i].b * world.m[3][1] + planes[i].c * world.m[3][2] + planes[i].d < -1.0f)
      return false;
  return true;
}

bool CParticleEmitter::SubmitToQueue() { return m_ParticleType != nullptr && m_ParticleType->RegisterEmitter(this); }

const Matrix4& CParticleEmitter::GetEmissionWorldMatrix() const
{
  return m_Group != nullptr ? m_Group->GetSourceWorldMatrix() : GetWorldMatrix();
}

const Matrix4& CParticleEmitter::GetEmissionLocalMatrix() const
{
  return m_Group != nullptr ? m_Group->GetSourceLocalMatrix() : GetLocalMatrix();
}

bool CParticleEmitter::Advance(float seconds)
{
  const CParticleType& type = *m_ParticleType;
  m_Age += seconds;
  AgeParticles(seconds);
  if (type.GetDuration() >= m_EmittedTime && (m_Group == nullptr || !m_Group->IsStopped()))
  {
    const float leftover = SpawnParticles();
    m_EmittedTime = m_Age - leftover;
  }
  EmitEchoes();
  if (m_EmittedTime >= type.GetDuration() && m_Particles.IsEmpty())
    return false;
  BuildVertexData();
  return true;
}

void CParticleEmitter::GetEmitSpread(int32_t emitType, float fanAngle, int32_t& yaw, int32_t& pitch)
{
  switch (emitType)
  {
  case CParticleType::EMIT_SPHERE: yaw = pitch = 360; return;
  case CParticleType::EMIT_HALF_SPHERE: yaw = pitch = 180; return;
  case CParticleType::EMIT_FAN:
    // A bad file's angle beyond any turn is held to one turn.
    yaw = pitch = static_cast<int32_t>(std::clamp(fanAngle, -360.0f, 360.0f));
    return;
  case CParticleType::EMIT_CIRCLE:
    yaw = 360;
    pitch = 0;
    return;
  default: yaw = pitch = 0; return;
  }
}

Vector3 CParticleEmitter::GetParticleEndPosition(const ParticleVertex& p, const CParticleType& type)
{
  const float life = type.GetLife();
  const float gravity[3] = {0.0f, type.GetGravity(), 0.0f};
  float end[3];
  for (int c = 0; c < 3; ++c)
    end[c] = p.position[c] + p.velocity[c] * life - 0.5f * (p.deceleration[c] + gravity[c]) * life * life;
  return {end[0], end[1], end[2]};
}

void CParticleEmitter::AgeParticles(float seconds)
{
  std::vector<CList<ParticleVertex*>::Node*> dead;
  for (auto it = m_Particles.begin(); it != m_Particles.end(); ++it)
  {
    ParticleVertex* particle = *it;
    const float rest = particle->life - seconds;
    if (rest <= 0.0f)
    {
      SpawnDeathObject(GetParticleEndPosition(*particle, *m_ParticleType));
      dead.push_back(it.GetNode());
    }
    else
      particle->life = rest;
  }
  for (CList<ParticleVertex*>::Node* node : dead)
  {
    Pool().spare.Append(node->value);
    m_Particles.RemoveAt(node);
  }
}

float CParticleEmitter::SpawnParticles()
{
  const CParticleType& type = *m_ParticleType;
  const float speed = type.GetEmitSpeed();
  // No rate spawns nothing; the emitter ends by its duration.
  if (speed <= 0.0f)
    return 0.0f;
  const float t = std::min(m_Age, type.GetDuration());
  const float c = (t - m_EmittedTime) * speed;
  const auto n = static_cast<int32_t>(std::floor(c));
  const float leftover = (c - static_cast<float>(n)) / speed;
  if (n <= 0)
    return leftover;
  std::vector<ParticleVertex*> held;
  held.reserve(static_cast<size_t>(n));
  while (static_cast<int32_t>(held.size()) < n)
  {
    ParticleVertex* record = Pool().Take(true);
    if (record == nullptr)
      break;
    held.push_back(record);
  }

  Vector3 joint;
  const CString& bone = type.GetEmitBone();
  if (m_Group != nullptr && !bone.IsEmpty())
    if (CAnimationState* state = m_Group->GetSourceAnimationState())
    {
      const int32_t index = CSkeleton::FindJoint(CAnimationState::GetSkeleton(state), bone.GetBuffer());
      int32_t count = 0;
      const CAnimationMatrix* bones = CAnimationState::GetBoneMatrices(state, count);
      if (index >= 0 && index < count && bones != nullptr)
        joint = {bones[index].m[3], bones[index].m[7], bones[index].m[11]};
    }
  const Matrix4& local = GetEmissionLocalMatrix();
  const Vector3 base =
      Vector3{local.m[3][0], local.m[3][1], local.m[3][2]} + type.GetEmitOffset() + m_EmissionOffset + joint;
  int32_t yawSpread = 0;
  int32_t pitchSpread = 0;
  GetEmitSpread(type.GetEmitType(), type.GetFanAngle(), yawSpread, pitchSpread);
  const float step = (t - m_EmittedTime) / static_cast<float>(n);
  const float variance = type.GetRotationVariance();
  auto i = static_cast<int32_t>(held.size());
  for (ParticleVertex* p : held)
  {
    double yaw = type.GetEmitYaw();
    if (yawSpread != 0)
      yaw += NextDraw() * yawSpread - (yawSpread / 2);
    double pitch = type.GetEmitPitch();
    if (pitchSpread != 0)
      pitch += NextDraw() * pitchSpread - (pitchSpread / 2);
    yaw *= DEGREES;
    pitch *= DEGREES;
    const float direction[3] = {static_cast<float>(std::cos(yaw) * std::cos(pitch)), static_cast<float>(std::sin(pitch)),
                                static_cast<float>(std::sin(yaw) * std::cos(pitch))};
    p->rotation = variance != 0.0f ? static_cast<float>((NextDraw() * 2.0 * variance - variance) * DEGREES) : 0.0f;
    const float basePosition[3] = {base.x, base.y, base.z};
    for (int k = 0; k < 3; ++k)
    {
      p->velocity[k] = type.GetInitialSpeed() * direction[k];
      p->deceleration[k] = type.GetSpeedDecrease() * direction[k];
      p->minimumVelocity[k] = type.GetMinimumSpeed() * direction[k];
      p->position[k] = basePosition[k] + type.GetStartDistance() * direction[k];
    }
    p->life = type.GetLife() - std::min(static_cast<float>(i) * step, type.GetLife());
    if (type.GetEchoCount() > 0)
    {
      ParticleVertex* copy = Pool().Take(false);
      *copy = *p;
      m_Echoes.Append({copy, type.GetEchoCount()});
    }
    --i;
  }
  for (ParticleVertex* p : held)
    m_Particles.Append(p);
  return leftover;
}

void CParticleEmitter::EmitEchoes()
{
  if (m_Echoes.IsEmpty())
    return;
  const float variance = m_ParticleType->GetRotationVariance();
  std::vector<ParticleVertex*> made;
  std::vector<CList<SEcho>::Node*> spent;
  for (auto it = m_Echoes.begin(); it != m_Echoes.end(); ++it)
  {
    SEcho& echo = *it;
    ParticleVertex* record = Pool().Take(false);
    *record = *echo.particle;
    if (variance != 0.0f)
      record->rotation = static_cast<float>((NextDraw() * 2.0 * variance - 0.5 * variance) * DEGREES);
    made.push_back(record);
    if (--echo.count <= 0)
      spent.push_back(it.GetNode());
  }
  for (CList<SEcho>::Node* node : spent)
  {
    Pool().spare.Append(node->value.particle);
    m_Echoes.RemoveAt(node);
  }
  for (ParticleVertex* record : made)
    m_Particles.Append(record);
}

void CParticleEmitter::BuildVertexData()
{
  m_VertexData.clear();
  m_VertexData.reserve(static_cast<size_t>(m_Particles.GetSize()));
  for (const ParticleVertex* record : m_Particles)
    m_VertexData.push_back(*record);
}

void CParticleEmitter::SpawnDeathObject(const Vector3& position)
{
  if (m_Group == nullptr || m_ParticleType->GetDeathType().IsEmpty() || Pool().graphics == nullptr)
    return;
  auto* type = dynamic_cast<CParticleType*>(Pool().graphics->FindObjectType(m_ParticleType->GetDeathType()));
  if (type == nullptr)
    return;
  auto* emitter = static_cast<CParticleEmitter*>(type->CreateInstance());
  emitter->Translate(position);
  emitter->SetGroup(m_Group);
  m_Group->AddParticle(emitter);
}
