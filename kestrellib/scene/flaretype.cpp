/*
 * Holds what the effects of one flare type share: textures, a dynamic vertex buffer and the
 * blending choice. An effect calls FillVertexBuffer and then DrawPoints straight away, because the
 * next effect's fill replaces the buffer's contents. m_RecordCount links the two: it is -1 after a
 * member is read, and otherwise the size of the last fill, which limits what is drawn. On a lost
 * device both buffer and textures go; a reset reloads the textures, and the next fill makes the
 * buffer again.
 */
#include "scene/flaretype.h"

#include "core/log.h"
#include "gfx/device.h"
#include "gfx/texturehandler.h"
#include "scene/flareeffect.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

#include <cstring>

namespace
{
// SetRenderState takes a DWORD, so float states travel as their bit pattern: 1.0f becomes
// 0x3F800000, where a cast would give 1. memcpy does this without breaking the aliasing rules.
DWORD FloatBits(float value)
{
  DWORD bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
} // namespace

CFlareType::CFlareType(CGraphics* graphics) : m_Graphics(graphics)
{
  // The graphics object keeps a pointer to this type for device loss, so the destructor takes it
  // out again.
  if (m_Graphics != nullptr)
    m_Graphics->AddLostDeviceInterface(this);
}

CFlareType::~CFlareType()
{
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
  ReleaseTextures();
  ReleaseVertexBuffer();
}

void CFlareType::ReadMember(ScriptReader& reader, int32_t key)
{
  // Marks that nothing has been filled, which makes Render return early until the next
  // FillVertexBuffer.
  m_RecordCount = -1;
  switch (key)
  {
  case KEYWORD_TEXTUREFILE:
  {
    m_TextureFiles.clear();
    int32_t extra = 0;
    ReadListElements(reader, [this, &extra](ScriptReader& in, int32_t)
    {
      CString name;
      if (!in.ReadString(name))
        return;
      // The slots hold 25 textures: a further name would have none.
      if (m_TextureFiles.size() >= static_cast<size_t>(TEXTURE_SLOTS))
        ++extra;
      else
        m_TextureFiles.push_back(name);
    });
    if (extra > 0)
      KLOG(LOG_KESTREL_ERROR) << "The flare type " << GetName() << " names " << extra << " textures past its "
                              << TEXTURE_SLOTS << ", which are left out, in " << reader.GetFileName() << " # "
                              << reader.GetLine() << std::endl;
    m_TextureCount = static_cast<int32_t>(m_TextureFiles.size());
    break;
  }
  case KEYWORD_NR:
  {
    int32_t ignored = 0;
    // The number is not used, but it has to be read so that the reader moves past it.
    reader.ReadInt(ignored);
    break;
  }
  default:
    C3dObjectType::ReadMember(reader, key);
    break;
  }
}

void CFlareType::LoadTextures()
{
  if (m_Graphics == nullptr)
    return;
  for (int32_t i = 0; i < m_TextureCount; ++i)
  {
    IDirect3DBaseTexture9*& slot = m_Textures[static_cast<size_t>(i)];
    // A repeated load would otherwise lose the reference held in the slot. The index stays within
    // the slots because ReadMember caps the list at TEXTURE_SLOTS.
    if (slot != nullptr)
      slot->Release();
    slot = m_Graphics->GetTextureHandler().LoadFile(m_TextureFiles[static_cast<size_t>(i)], nullptr, nullptr, true, false);
  }
}

void CFlareType::ReleaseTextures()
{
  // Goes over the whole array, not just m_TextureCount, as a list read later may be shorter than
  // the one loaded.
  for (IDirect3DBaseTexture9*& slot : m_Textures)
  {
    if (slot != nullptr)
      slot->Release();
    slot = nullptr;
  }
}

void CFlareType::ReleaseVertexBuffer()
{
  if (m_VertexBuffer != nullptr)
    m_VertexBuffer->Release();
  m_VertexBuffer = nullptr;
  m_Capacity = 0;
}

void CFlareType::Load(CGraphics* graphics)
{
  if (graphics != nullptr)
    m_Graphics = graphics;
  LoadTextures();
}

void CFlareType::Unload(CGraphics*) { ReleaseTextures(); }

void CFlareType::OnLostDevice()
{
  // Direct3D 9 cannot reset a device while resources of the default pool, such as this buffer, are
  // still held.
  ReleaseVertexBuffer();
  ReleaseTextures();
}

void CFlareType::OnResetDevice() { LoadTextures(); }

C3dObject* CFlareType::CreateInstance() { return new CFlareEffect(this, m_Graphics); }

void CFlareType::FillVertexBuffer(const std::vector<FlareParticle>& records)
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  const auto count = static_cast<int32_t>(records.size());
  // The buffer only grows: after 10 records, 6 reuse it and 12 replace it.
  if (m_VertexBuffer != nullptr && m_Capacity < count)
    ReleaseVertexBuffer();
  m_RecordCount = count;
  if (count == 0)
    return;
  if (m_VertexBuffer == nullptr)
  {
    if (device == nullptr ||
        FAILED(device->CreateVertexBuffer(static_cast<UINT>(count) * POINT_SIZE,
                                          D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, D3DFVF_XYZ,
                                          D3DPOOL_DEFAULT, &m_VertexBuffer, nullptr)))
    {
      m_VertexBuffer = nullptr;
      return;
    }
    m_Capacity = count;
  }
  void* data = nullptr;
  // Discarding lets the driver hand out fresh memory while earlier draws still use the old
  // contents. What was there is lost, so the loop writes all count positions.
  if (FAILED(m_VertexBuffer->Lock(0, static_cast<UINT>(count) * POINT_SIZE, &data, D3DLOCK_DISCARD)))
    return;
  auto* out = static_cast<float*>(data);
  for (const FlareParticle& record : records)
  {
    std::memcpy(out, record.position, sizeof record.position);
    out += 3;
  }
  m_VertexBuffer->Unlock();
}

void CFlareType::DrawPoints(IDirect3DDevice9* device, const std::vector<FlareParticle>& records, uint32_t frameOffset)
{
  // Without textures there are no groups to spread the records over.
  if (device == nullptr || m_VertexBuffer == nullptr || m_TextureCount <= 0)
    return;
  // These three states are saved and put back at the end. The point sprite and point scale
  // switches are simply turned off afterwards.
  DWORD zWrite = 0;
  DWORD alphaBlend = 0;
  DWORD destination = 0;
  device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &alphaBlend);
  device->GetRenderState(D3DRS_DESTBLEND, &destination);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_DESTBLEND, m_InverseColor ? D3DBLEND_INVSRCCOLOR : D3DBLEND_ONE);
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
  // Point size is a device state here, not part of the vertex, so the first record's size applies
  // to the whole draw.
  device->SetRenderState(D3DRS_POINTSIZE, FloatBits(records.empty() ? 3.0f : records.front().size));
  device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(2.0f));
  device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(2.0f));
  device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(2.0f));
  // The buffer holds the last fill's points: no group reaches past them.
  const int32_t drawable = std::min(static_cast<int32_t>(records.size()), std::max(m_RecordCount, 0));
  // Integer division: 53 records over 25 textures give groups of 2, so 50 are drawn and the last 3
  // are not. With fewer records than textures per is 0 and the loop does not run.
  const int32_t per = drawable / m_TextureCount;
  device->SetStreamSource(0, m_VertexBuffer, 0, POINT_SIZE);
  device->SetFVF(D3DFVF_XYZ);
  for (int32_t i = 0; i < m_TextureCount && per > 0; ++i)
  {
    // The offset shifts which texture each group gets, which animates the points. With 5 textures
    // and offset 3, group 4 uses slot 2.
    const auto slot = static_cast<size_t>((frameOffset + static_cast<uint32_t>(i)) % static_cast<uint32_t>(m_TextureCount));
    device->SetTexture(0, m_Textures[slot]);
    device->DrawPrimitive(D3DPT_POINTLIST, static_cast<UINT>(i * per), static_cast<UINT>(per));
  }
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, alphaBlend);
  device->SetRenderState(D3DRS_DESTBLEND, destination);
}

void CFlareType::Render(CGraphics*, IDirect3DDevice9* device, const Matrix4*, float, uint16_t, int32_t)
{
  // Only the records of the last fill move, and never more than the type's own.
  const int32_t count = std::min(m_RecordCount, OWN_RECORDS);
  // A count of -1 means that no fill has happened since the last member was read.
  if (count < 0)
    return;
  std::vector<FlareParticle> records(m_OwnRecords.begin(), m_OwnRecords.begin() + count);
  for (FlareParticle& record : records)
  {
    for (int c = 0; c < 3; ++c)
      record.position[c] += record.velocity[c];
    record.size = 0.01f;
    const float* p = record.position;
    // Compares squared lengths, so a record more than 100 from the origin returns there; one at
    // (60, 80, 0) is exactly at the limit and stays.
    if (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] > 10000.0f)
      std::memset(record.position, 0, sizeof record.position);
  }
  std::copy(records.begin(), records.end(), m_OwnRecords.begin());
  // The buffer is not enlarged here, so the write must fit the capacity left by the last fill.
  if (m_VertexBuffer != nullptr && count > 0 && count <= m_Capacity)
  {
    void* data = nullptr;
    if (SUCCEEDED(m_VertexBuffer->Lock(0, static_cast<UINT>(count) * POINT_SIZE, &data, D3DLOCK_DISCARD)))
    {
      auto* out = static_cast<float*>(data);
      for (const FlareParticle& record : records)
      {
        std::memcpy(out, record.position, sizeof record.position);
        out += 3;
      }
      m_VertexBuffer->Unlock();
    }
  }
  DrawPoints(device, records, 0);
}
