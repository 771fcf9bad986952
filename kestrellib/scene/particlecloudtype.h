// CParticleCloudType: the type of a "particleType" block among the object types, a self-contained cloud of small
// textured triangles drifting out from the origin and starting again, drawn additively. Its buffer lives in the
// default pool, so it follows the device's loss and reset. (The emitter particles of the map are other types.)
#pragma once

#include "core/string.h"
#include "scene/lostdevice.h"
#include "scene/objecttype.h"

#include <array>
#include <cstdint>
#include <vector>

class IDirect3DBaseTexture9;
class IDirect3DVertexBuffer9;

class CParticleCloudType : public C3dObjectType, public CLostDeviceInterface
{
public:
  static constexpr int32_t DRAWN = 100;
  static constexpr int32_t PARTICLES = 10000;
  static constexpr uint32_t POINT_BUFFER_BYTES = 120000;

  struct SCloudVertex
  {
    float x, y, z;
    uint32_t color;
    float u, v;
  };
  struct SDrawRecord
  {
    SCloudVertex vertices[3] = {};
    float width = 10.0f;
    float height = 10.0f;
    float centre[3] = {};
    double angle = 0.0;
  };
  struct SParticle
  {
    float position[3] = {};
    uint32_t color = 0;
    float velocity[3] = {};
  };

  // Registers with the graphics object's lost-device list (not owned; may be null).
  explicit CParticleCloudType(CGraphics* graphics);
  ~CParticleCloudType() override;

  // "textureFile"; the rest goes to the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The texture, the point buffer and every particle at the origin with a velocity of its own.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  // Moves the drawn particles on and draws a turning triangle at each, added to what is behind.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  float GetHeightAt(float, float) override { return -1.0f; }
  void OnLostDevice() override;
  void OnResetDevice() override;

  void UpdateParticles();
  void DrawParticleTriangle(SDrawRecord& record, IDirect3DDevice9* device);

  const std::vector<SParticle>& GetParticles() const { return m_Particles; }
  std::vector<SParticle>& GetParticles() { return m_Particles; }
  const std::array<SDrawRecord, DRAWN>& GetRecords() const { return m_Records; }
  IDirect3DVertexBuffer9* GetPointBuffer() const { return m_PointBuffer; }
  IDirect3DBaseTexture9* GetTexture() const { return m_Texture; }

private:
  void CreatePointBuffer();
  void ReleasePointBuffer();

  CGraphics* m_Graphics;
  CString m_TextureFile;
  IDirect3DBaseTexture9* m_Texture = nullptr;
  std::array<SDrawRecord, DRAWN> m_Records;
  IDirect3DVertexBuffer9* m_PointBuffer = nullptr;
  std::vector<SParticle> m_Particles = std::vector<SParticle>(PARTICLES);
};
