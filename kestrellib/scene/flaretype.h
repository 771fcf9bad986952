// CFlareType: the type of "flareType" and "gunSmoke" blocks. It holds up to 25 textures and a buffer of point
// positions, and draws particle records as point sprites spread over the textures in equal groups, so that a
// frame offset cycles each group through the textures. Its objects (CFlareEffect) fill the buffer from their
// particles and have it draw them.
#pragma once

#include "core/string.h"
#include "scene/lostdevice.h"
#include "scene/objecttype.h"

#include <array>
#include <cstdint>
#include <vector>

class IDirect3DBaseTexture9;
class IDirect3DVertexBuffer9;

struct FlareParticle
{
  float position[3] = {};
  float velocity[3] = {};
  float size = 0.0f;
};

class CFlareType : public C3dObjectType, public CLostDeviceInterface
{
public:
  static constexpr int32_t TEXTURE_SLOTS = 25;
  static constexpr int32_t OWN_RECORDS = 100;
  static constexpr uint32_t POINT_SIZE = 12;

  // Registers with the graphics object's lost-device list (not owned; may be null).
  explicit CFlareType(CGraphics* graphics);
  ~CFlareType() override;

  // "textureFile" (a list of names; those beyond the 25 slots are reported once and left out) and "nr"
  // (read, no effect); the rest goes to the object-type base. Every key forgets the last fill's count.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Loads texture file i into slot i; a file that cannot be loaded leaves its slot empty.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  // Moves the type's own records and draws them.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  void OnLostDevice() override;
  void OnResetDevice() override;
  C3dObject* CreateInstance() override;

  // The records as point sprites, group i (of records / textures points) with texture (offset + i) modulo
  // the texture count; the remainder is not drawn, nor anything without textures or a filled buffer.
  virtual void DrawPoints(IDirect3DDevice9* device, const std::vector<FlareParticle>& records, uint32_t frameOffset);
  // The records' positions into the buffer, grown when they do not fit. A failed creation or lock leaves the
  // buffer as it was.
  void FillVertexBuffer(const std::vector<FlareParticle>& records);
  // Smoke darkens what is behind it (inverse colour); flares add to it.
  void SetInverseColorBlending(bool inverse) { m_InverseColor = inverse; }
  bool IsInverseColorBlending() const { return m_InverseColor; }

  int32_t GetTextureCount() const { return m_TextureCount; }
  const std::vector<CString>& GetTextureFiles() const { return m_TextureFiles; }
  IDirect3DBaseTexture9* GetTexture(int32_t slot) const { return m_Textures[static_cast<size_t>(slot)]; }
  IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_VertexBuffer; }
  int32_t GetRecordCount() const { return m_RecordCount; }
  int32_t GetCapacity() const { return m_Capacity; }
  std::vector<FlareParticle>& GetOwnRecords() { return m_OwnRecords; }

private:
  void LoadTextures();
  void ReleaseTextures();
  void ReleaseVertexBuffer();

  CGraphics* m_Graphics;
  int32_t m_TextureCount = 0;
  std::vector<CString> m_TextureFiles;
  std::array<IDirect3DBaseTexture9*, TEXTURE_SLOTS> m_Textures = {};
  IDirect3DVertexBuffer9* m_VertexBuffer = nullptr;
  std::vector<FlareParticle> m_OwnRecords = std::vector<FlareParticle>(OWN_RECORDS);
  int32_t m_RecordCount = -1;
  bool m_InverseColor = false;
  int32_t m_Capacity = 0;
};
