/*
 * Moves a cloud of particles and draws each record as a triangle with a turning texture, blended
 * additively. Load fetches the texture and seeds the velocities; each Render then moves the
 * particles one step, copies them into draw records and draws those. The point buffer lives in the
 * default pool, so the object registers with the graphics object and drops and recreates the
 * buffer around a device reset.
 */
#include "scene/particlecloudtype.h"

#include "gfx/device.h"
#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <cmath>
#include <cstring>

namespace
{
// The clouds' seeding draws: a 15-bit generator of their own, since a cloud is drawn only.
uint32_t s_Seed = 1;

float Draw15()
{
  // From seed 1 the state becomes 1103527590; its upper bits give 16838, so the first draw is
  // about 0.514. The unsigned arithmetic wraps by design of the language, and the result spans 0
  // to 1, both included.
  s_Seed = s_Seed * 1103515245u + 12345u;
  return static_cast<float>((s_Seed >> 16) & 0x7FFF) / 32767.0f;
}

// Render states take a DWORD, and Direct3D expects float-valued ones as the raw bit pattern; a
// numeric cast would turn 1.0 into the integer 1.
DWORD FloatBits(float value)
{
  DWORD bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

constexpr uint32_t CLOUD_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr uint32_t TRIANGLE_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Three directions 120 degrees apart, in which the texture corners lie.
constexpr double CORNERS[3] = {1.5707964, 3.6651925783789157, 5.759588786251545};
} // namespace

CParticleCloudType::CParticleCloudType(CGraphics* graphics) : m_Graphics(graphics)
{
  if (m_Graphics != nullptr)
    m_Graphics->AddLostDeviceInterface(this);
}

CParticleCloudType::~CParticleCloudType()
{
  // Unregistering comes first, so no device notice can reach a half-destroyed object.
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
  ReleasePointBuffer();
  if (m_Texture != nullptr)
    m_Texture->Release();
}

void CParticleCloudType::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_TEXTUREFILE)
  {
    reader.ReadString(m_TextureFile);
    return;
  }
  C3dObjectType::ReadMember(reader, key);
}

void CParticleCloudType::CreatePointBuffer()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  // An existing buffer is kept, which makes repeated calls from Load and OnResetDevice harmless to
  // it.
  if (device == nullptr || m_PointBuffer != nullptr)
    return;
  if (FAILED(device->CreateVertexBuffer(POINT_BUFFER_BYTES, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS,
                                        CLOUD_FORMAT, D3DPOOL_DEFAULT, &m_PointBuffer, nullptr)))
    m_PointBuffer = nullptr;
}

void CParticleCloudType::ReleasePointBuffer()
{
  if (m_PointBuffer != nullptr)
    m_PointBuffer->Release();
  // The null pointer allows a second release and tells CreatePointBuffer that a new buffer is
  // needed.
  m_PointBuffer = nullptr;
}

void CParticleCloudType::Load(CGraphics* graphics)
{
  if (graphics != nullptr)
    m_Graphics = graphics;
  if (m_Texture != nullptr)
    m_Texture->Release();
  m_Texture = nullptr;
  if (m_Graphics != nullptr && !m_TextureFile.IsEmpty())
    m_Texture = m_Graphics->GetTextureHandler().LoadFile(m_TextureFile, nullptr, nullptr, true, false);
  CreatePointBuffer();
  for (SParticle& particle : m_Particles)
  {
    particle = SParticle();
    particle.color = 0xFF7F7F66;
    // Sideways speeds lie between -0.05 and 0.05 and the upward one between 0 and 0.1, so the
    // cloud drifts up. The seed runs on between loads, so a reload gives other velocities.
    particle.velocity[0] = Draw15() * 0.1f - 0.05f;
    particle.velocity[1] = Draw15() * 0.1f;
    particle.velocity[2] = Draw15() * 0.1f - 0.05f;
  }
}

void CParticleCloudType::Unload(CGraphics*)
{
  if (m_Texture != nullptr)
    m_Texture->Release();
  m_Texture = nullptr;
  ReleasePointBuffer();
}

// Direct3D 9 refuses a device reset while default-pool resources are still held.
void CParticleCloudType::OnLostDevice() { ReleasePointBuffer(); }

void CParticleCloudType::OnResetDevice() { CreatePointBuffer(); }

void CParticleCloudType::UpdateParticles()
{
  for (int32_t i = 0; i < DRAWN; ++i)
  {
    SParticle& particle = m_Particles[static_cast<size_t>(i)];
    float* p = particle.position;
    for (int c = 0; c < 3; ++c)
      p[c] += particle.velocity[c];
    // The squared length is compared, so the limit is 10 units: (6, 8, 1) gives 101 and returns to
    // the origin. The velocity is kept, so the particle repeats its path.
    if (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] > 100.0f)
      p[0] = p[1] = p[2] = 0.0f;
    SDrawRecord& record = m_Records[static_cast<size_t>(i)];
    std::memcpy(record.centre, p, sizeof record.centre);
    record.width = 10.0f;
    record.height = 10.0f;
  }
}

void CParticleCloudType::DrawParticleTriangle(SDrawRecord& record, IDirect3DDevice9* device)
{
  // The angle turns the texture, not the triangle, by 0.01 radians a draw, whatever time has
  // passed.
  record.angle += 0.01;
  // A triangle of the record's extent around its centre, upright in the x-y plane.
  const float offsets[3][2] = {{0.0f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
  for (int k = 0; k < 3; ++k)
  {
    SCloudVertex& vertex = record.vertices[k];
    vertex.x = record.centre[0] + offsets[k][0] * record.width;
    vertex.y = record.centre[1] + offsets[k][1] * record.height;
    vertex.z = record.centre[2];
    vertex.color = 0xFF7F7F66;
    // Maps the circle from -1..1 to 0..1. At angle 0 the first corner, at 90 degrees, gets (0.5,
    // 1) and the second, at 210 degrees, about (0.067, 0.25).
    vertex.u = static_cast<float>((std::cos(record.angle + CORNERS[k]) + 1.0) / 2.0);
    vertex.v = static_cast<float>((std::sin(record.angle + CORNERS[k]) + 1.0) / 2.0);
  }
  device->SetFVF(TRIANGLE_FORMAT);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 1, record.vertices, sizeof(SCloudVertex));
}

void CParticleCloudType::Render(CGraphics*, IDirect3DDevice9* device, const Matrix4*, float, uint16_t, int32_t)
{
  // Runs before the device check, so the particles move on even without a device; speed follows
  // the number of Render calls.
  UpdateParticles();
  if (device == nullptr)
    return;
  device->SetTexture(0, m_Texture);
  // Particles leave the depth buffer unwritten so that they do not hide one another; writing is
  // switched on again at the end.
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
  device->SetRenderState(D3DRS_POINTSIZE, FloatBits(10.08f));
  device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1.0f));
  for (SDrawRecord& record : m_Records)
    DrawParticleTriangle(record, device);
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}
