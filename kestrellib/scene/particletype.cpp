#include "scene/particletype.h"

#include "core/log.h"
#include "gfx/deviceinstancing.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/particleemitter.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr const char* EFFECT_FILE = "gfx/FX/particle.fx";
constexpr const char* EFFECT_NAME = "FullStreamedParticle";

struct SCorner
{
  float x, y, u, v;
};
constexpr SCorner CORNERS[4] = {{-0.1f, -0.1f, 0, 0}, {-0.1f, 0.1f, 0, 1}, {0.1f, 0.1f, 1, 1}, {0.1f, -0.1f, 1, 0}};
constexpr uint16_t INDICES[6] = {0, 1, 2, 0, 2, 3};

constexpr D3DVERTEXELEMENT9 ELEMENTS[] = {
    {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 8, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {1, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    {1, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
    {1, 24, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
    {1, 36, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 4},
    {1, 48, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 5},
    {1, 52, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 6},
    D3DDECL_END()};

// Shared by every particle type.
struct SShared
{
  IDirect3DVertexBuffer9* corners = nullptr;
  IDirect3DIndexBuffer9* indices = nullptr;
  IDirect3DVertexDeclaration9* declaration = nullptr;
  int32_t effect = -1;
  int32_t typeCounter = 0;
  // Indexed by type number; an entry exists once its type has registered an emitter.
  struct SEntry
  {
    CParticleType* type;
    CList<CParticleEmitter*> emitters;
  };
  std::vector<std::unique_ptr<SEntry>> registry;
};

SShared& Shared()
{
  static SShared shared;
  return shared;
}

template <class Resource> void ReleaseShared(Resource*& resource)
{
  if (resource != nullptr)
    resource->Release();
  resource = nullptr;
}

// The components of a colour or offset block: each known keyword followed by its float; other tokens are
// passed over.
class CComponentBlock final : public CPersistent
{
public:
  CComponentBlock(const int32_t* keys, float* values, int32_t count) : m_Keys(keys), m_Values(values), m_Count(count) {}
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    for (int32_t i = 0; i < m_Count; ++i)
      if (key == m_Keys[i])
      {
        reader.ReadFloat(m_Values[i]);
        return;
      }
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
  }

private:
  const int32_t* m_Keys;
  float* m_Values;
  int32_t m_Count;
};

// A value that is no block leaves the member as it was.
void ReadComponents(ScriptReader& reader, const int32_t* keys, float* values, int32_t count)
{
  if (!reader.HasUnreadBlock())
    return;
  float read[4];
  std::copy(values, values + count, read);
  CComponentBlock block(keys, read, count);
  reader.ReadObject(block);
  std::copy(read, read + count, values);
}

constexpr int32_t XYZ[3] = {KEYWORD_X, KEYWORD_Y, KEYWORD_Z};
constexpr int32_t RGBA[4] = {KEYWORD_R, KEYWORD_G, KEYWORD_B, KEYWORD_A};

void FillBuffer(auto* buffer, const void* bytes, UINT size)
{
  void* data = nullptr;
  if (buffer != nullptr && SUCCEEDED(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD)) && data != nullptr)
  {
    std::memcpy(data, bytes, size);
    buffer->Unlock();
  }
}
} // namespace

CParticleType::CParticleType(const CString& name, CGraphics* graphics)
    : m_Graphics(graphics), m_Index(Shared().typeCounter++)
{
  SetName(name);
}

CParticleType::~CParticleType()
{
  // The graphics object deletes its types without unloading them: the buffer must not outlive its type.
  ReleaseShared(m_InstanceBuffer);
  // The registry keeps no pointer to a type that is gone.
  SShared& shared = Shared();
  if (m_Index < static_cast<int32_t>(shared.registry.size()))
    shared.registry[static_cast<size_t>(m_Index)].reset();
}

void CParticleType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_PARTICLETYPE: reader.ReadString(m_TextureFile); return;
  case KEYWORD_DURATION: reader.ReadFloat(m_Duration); return;
  case KEYWORD_TIME: reader.ReadFloat(m_Time); return;
  case KEYWORD_EMITTYPE:
    switch (reader.GetValueToken().GetType())
    {
    case KEYWORD_SPHERE: m_EmitType = EMIT_SPHERE; break;
    case KEYWORD_HALF_SPHERE: m_EmitType = EMIT_HALF_SPHERE; break;
    case KEYWORD_FAN: m_EmitType = EMIT_FAN; break;
    case KEYWORD_CIRCLE: m_EmitType = EMIT_CIRCLE; break;
    default: m_EmitType = EMIT_NONE; break;
    }
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
    return;
  case KEYWORD_EMITSPEED: reader.ReadFloat(m_EmitSpeed); return;
  case KEYWORD_EMITYAW: reader.ReadFloat(m_EmitYaw); return;
  case KEYWORD_EMITPITCH: reader.ReadFloat(m_EmitPitch); return;
  case KEYWORD_EMITBONE: reader.ReadString(m_EmitBone); return;
  case KEYWORD_EMITOFFSET:
  {
    float offset[3] = {m_EmitOffset.x, m_EmitOffset.y, m_EmitOffset.z};
    ReadComponents(reader, XYZ, offset, 3);
    m_EmitOffset = {offset[0], offset[1], offset[2]};
    return;
  }
  case KEYWORD_EMITFANANGLE: reader.ReadFloat(m_FanAngle); return;
  case KEYWORD_PARTICLESTARTDISTANCE: reader.ReadFloat(m_StartDistance); return;
  case KEYWORD_PARTICLEMINSPEED: reader.ReadFloat(m_MinimumSpeed); return;
  case KEYWORD_PARTICLEINITIALSIZE: reader.ReadFloat(m_InitialSize); return;
  case KEYWORD_PARTICLEMIDDLESIZE: reader.ReadFloat(m_MiddleSize); return;
  case KEYWORD_PARTICLEMIDSIZETIME: reader.ReadFloat(m_MidSizeTime); return;
  case KEYWORD_PARTICLEFINALSIZE: reader.ReadFloat(m_FinalSize); return;
  case KEYWORD_PARTICLEDRAG: reader.ReadInt(m_EchoCount, 0, 1000); return;
  case KEYWORD_PARTICLEDRAGSIZE: reader.ReadFloat(m_DragSize); return;
  case KEYWORD_PARTICLEROTATIONVARIANCE: reader.ReadFloat(m_RotationVariance); return;
  case KEYWORD_PARTICLEINITIALSPEED: reader.ReadFloat(m_InitialSpeed); return;
  case KEYWORD_PARTICLESPEEDDECREASE: reader.ReadFloat(m_SpeedDecrease); return;
  case KEYWORD_PARTICLEGRAVITY: reader.ReadFloat(m_Gravity); return;
  case KEYWORD_PARTICLEINITIALCOLOR:
  case KEYWORD_PARTICLEFINALCOLOR:
  {
    Vector4& colour = key == KEYWORD_PARTICLEINITIALCOLOR ? m_InitialColor : m_FinalColor;
    float values[4] = {colour.x, colour.y, colour.z, colour.w};
    ReadComponents(reader, RGBA, values, 4);
    colour = {values[0], values[1], values[2], values[3]};
    return;
  }
  case KEYWORD_PARTICLELIFE: reader.ReadFloat(m_Life); return;
  case KEYWORD_RENDERTECHNIQUE: reader.ReadString(m_RenderTechnique); return;
  case KEYWORD_ONPARTICLEDEATH: reader.ReadString(m_DeathType); return;
  default: C3dObjectType::ReadMember(reader, key); return;
  }
}

uint32_t CParticleType::GetCapacity() const
{
  const double records = std::ceil(static_cast<double>(std::min(m_Duration, m_Life)) * m_EmitSpeed * (m_EchoCount + 1));
  // A negative or absurd figure (a bad file) makes no buffer rather than a huge one.
  return records > 0.0 && records < 1e7 ? static_cast<uint32_t>(records) : 0;
}

void CParticleType::Load(CGraphics* graphics)
{
  if (graphics != nullptr)
    m_Graphics = graphics;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  SShared& shared = Shared();
  const uint32_t capacity = GetCapacity();
  if (m_InstanceBuffer == nullptr && capacity > 0 &&
      FAILED(device->CreateVertexBuffer(capacity * sizeof(ParticleVertex), D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                        &m_InstanceBuffer, nullptr)))
    m_InstanceBuffer = nullptr;
  if (shared.indices == nullptr)
  {
    if (FAILED(device->CreateIndexBuffer(sizeof(INDICES), 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &shared.indices, nullptr)))
      shared.indices = nullptr;
    FillBuffer(shared.indices, INDICES, sizeof(INDICES));
  }
  if (shared.corners == nullptr)
  {
    if (FAILED(device->CreateVertexBuffer(sizeof(CORNERS), 0, 0, D3DPOOL_DEFAULT, &shared.corners, nullptr)))
      shared.corners = nullptr;
    FillBuffer(shared.corners, CORNERS, sizeof(CORNERS));
  }
  if (shared.declaration == nullptr && FAILED(device->CreateVertexDeclaration(ELEMENTS, &shared.declaration)))
    shared.declaration = nullptr;
  if (shared.effect < 0)
    shared.effect = m_Graphics->GetEffectHandler().Find(EFFECT_FILE, EFFECT_NAME, device);
  if (m_Texture < 0 && !m_TextureFile.IsEmpty())
    m_Texture = m_Graphics->GetTextureHandler().Find(m_TextureFile);
}

void CParticleType::Unload(CGraphics*) { ReleaseShared(m_InstanceBuffer); }

void CParticleType::OnLostDevice()
{
  SShared& shared = Shared();
  ReleaseShared(shared.corners);
  ReleaseShared(shared.indices);
  ReleaseShared(shared.declaration);
  Unload(m_Graphics);
}

void CParticleType::OnResetDevice()
{
  Load(m_Graphics);
  if (m_Graphics == nullptr)
    return;
  m_Graphics->GetEffectHandler().Reload(EFFECT_NAME, m_Graphics->GetDevice());
  if (m_Texture >= 0)
    m_Graphics->GetTextureHandler().LoadTexture(m_Texture, false);
}

C3dObject* CParticleType::CreateInstance() { return new CParticleEmitter(this); }

bool CParticleType::RegisterEmitter(CParticleEmitter* emitter)
{
  SShared& shared = Shared();
  const auto index = static_cast<size_t>(m_Index);
  if (shared.registry.size() <= index)
    shared.registry.resize(index + 1);
  if (!shared.registry[index])
    shared.registry[index] = std::make_unique<SShared::SEntry>(SShared::SEntry{this, {}});
  CList<CParticleEmitter*>& emitters = shared.registry[index]->emitters;
  for (CParticleEmitter* listed : emitters)
    if (listed == emitter)
      return false;
  emitters.Append(emitter);
  return true;
}

void CParticleType::UnregisterEmitter(CParticleEmitter* emitter)
{
  SShared& shared = Shared();
  const auto index = static_cast<size_t>(m_Index);
  if (index < shared.registry.size() && shared.registry[index])
    shared.registry[index]->emitters.Remove(emitter);
}

void ReleaseParticleShared()
{
  SShared& shared = Shared();
  ReleaseShared(shared.corners);
  ReleaseShared(shared.indices);
  ReleaseShared(shared.declaration);
  shared.effect = -1;
  ClearAllParticleEmitters();
}

void RenderAllParticles(CGraphics* graphics, IDirect3DDevice9* device, const CCamera& camera)
{
  SShared& shared = Shared();
  ID3DXEffect* effect = graphics != nullptr ? graphics->GetEffectHandler().GetEffect(shared.effect) : nullptr;
  IDirect3DDevice9Instancing* instancing = DeviceInstancing(device);
  // A frame without emitters leaves the device's state alone.
  if (effect == nullptr || instancing == nullptr || shared.declaration == nullptr || shared.indices == nullptr ||
      shared.corners == nullptr || CountAllParticleEmitters() == 0)
    return;
  device->SetVertexDeclaration(shared.declaration);
  device->SetIndices(shared.indices);
  device->SetStreamSource(0, shared.corners, 0, sizeof(SCorner));
  const Matrix4& view = camera.GetViewMatrix();
  const float right[3] = {view.m[0][0], view.m[1][0], view.m[2][0]};
  effect->SetFloatArray("_vCamRightDir", right, 3);
  const Vector3& eye = camera.GetEyePosition();
  const float position[3] = {eye.x, eye.y, eye.z};
  effect->SetFloatArray("_vCamPosition", position, 3);
  for (const std::unique_ptr<SShared::SEntry>& entry : shared.registry)
  {
    if (!entry || entry->emitters.GetSize() == 0)
      continue;
    const CParticleType& type = *entry->type;
    const int32_t texture = type.GetTexture();
    effect->SetTexture("tex0", texture >= 0 && texture <= 9999 ? graphics->GetTextureHandler().GetTexture(texture)
                                                                 : nullptr);
    const Vector4 sizes{type.GetInitialSize(), type.GetMiddleSize(), type.GetFinalSize(), type.GetMidSizeTime()};
    effect->SetVector("_vSizes", &sizes);
    const Vector4 motion{type.GetLife(), type.GetGravity(), type.GetRotationVariance(), type.GetDragSize()};
    effect->SetVector("_vTtlGRotDrag", &motion);
    effect->SetVector("_IColor", &type.GetInitialColor());
    effect->SetVector("_FColor", &type.GetFinalColor());
    effect->SetTechnique(type.GetRenderTechnique().GetBuffer());
    IDirect3DVertexBuffer9* buffer = type.GetInstanceBuffer();
    const uint32_t capacity = type.GetCapacity();
    for (CParticleEmitter* emitter : entry->emitters)
    {
      const std::vector<ParticleVertex>& particles = emitter->GetVertexData();
      if (emitter->GetParticleCount() == 0 || !emitter->IsDrawable() || buffer == nullptr || particles.empty())
        continue;
      effect->SetMatrix("WorldMatrix", &emitter->GetEmissionWorldMatrix());
      // The buffer holds what Load foresaw; particles beyond it (a frame's surplus) are not drawn.
      const auto count = static_cast<UINT>(std::min<size_t>(particles.size(), capacity));
      FillBuffer(buffer, particles.data(), count * static_cast<UINT>(sizeof(ParticleVertex)));
      device->SetStreamSource(1, buffer, 0, sizeof(ParticleVertex));
      instancing->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | count);
      instancing->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1);
      effect->CommitChanges();
      UINT passes = 0;
      if (FAILED(effect->Begin(&passes, 0)))
        continue;
      for (UINT pass = 0; pass < passes; ++pass)
      {
        effect->BeginPass(pass);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2);
        effect->EndPass();
      }
      effect->End();
    }
  }
  instancing->SetStreamSourceFreq(0, 1);
  instancing->SetStreamSourceFreq(1, 1);
}

void ClearAllParticleEmitters()
{
  for (const std::unique_ptr<SShared::SEntry>& entry : Shared().registry)
    if (entry)
      entry->emitters.RemoveAll();
}

int32_t CountAllParticles()
{
  int32_t count = 0;
  for (const std::unique_ptr<SShared::SEntry>& entry : Shared().registry)
    if (entry)
      for (CParticleEmitter* emitter : entry->emitters)
        count += emitter->GetParticleCount();
  return count;
}

int32_t CountAllParticleEmitters()
{
  int32_t count = 0;
  for (const std::unique_ptr<SShared::SEntry>& entry : Shared().registry)
    if (entry)
      count += entry->emitters.GetSize();
  return count;
}

IDirect3DVertexBuffer9* GetParticleCornerBuffer() { return Shared().corners; }
IDirect3DIndexBuffer9* GetParticleIndexBuffer() { return Shared().indices; }
IDirect3DVertexDeclaration9* GetParticleDeclaration() { return Shared().declaration; }
int32_t GetParticleEffectHandle() { return Shared().effect; }
