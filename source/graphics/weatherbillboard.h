// CWeatherBillboardType: the weather over the map ("weatherBillboardType" blocks), a billboard type with a list
// of textures: the first drawn on an upper quad, the second (or, from three textures on, the one the billboard
// shows) on a lower quad that may scroll with time. Its billboards queue in a list of their own, drawn each
// time the scene is rendered after the engine's billboards.
#pragma once

#include "core/string.h"
#include "gfx/primitivescontainer.h"
#include "scene/billboard.h"

#include <cstdint>
#include <memory>
#include <vector>

class CWeatherBillboardType : public CBillboardType
{
public:
  explicit CWeatherBillboardType(CGraphics* graphics);
  ~CWeatherBillboardType() override;

  // "textureFile" (each one appends a texture), "animation", "simple"; the rest go to the billboard type.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Unloads first; the textures, the effect, the declaration; the upper quad from the first texture, the lower
  // one from the second, 2 × scale − 0.3 lower.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  // The effect compiled again and each texture read again into its slot.
  void ReloadResources();

  // One billboard: the lower layer (the second texture with time, or from three textures the shown one without
  // time), then the upper layer.
  void Render(int32_t textureIndex, CGraphics* graphics, IDirect3DDevice9* device, const Matrix4& world, float time,
              int32_t frame, bool flip);
  void DrawBillboard(int32_t animationFrame, CGraphics* graphics, IDirect3DDevice9* device, const Matrix4& world,
                     float time, int32_t highlight, int32_t reserved, int32_t column, bool flip, float rotation,
                     const CColor& colour, float scale) override;
  bool HitTest(float, float, const Matrix4&, int32_t, float) override { return false; }
  bool IsTexelTransparent(int16_t, int16_t, int32_t) override { return false; }
  int32_t GetAnimationFrameCount() const override { return GetTextureCount(); }
  int32_t GetTextureCount() const { return static_cast<int32_t>(m_TextureFiles.size()); }
  void BeginBillboards(CGraphics* graphics) override;
  void EndBillboards() override {}
  // Into the weather queue.
  void QueueBillboard(CBillboardObject* object) override;

  const std::vector<CString>& GetTextureFiles() const { return m_TextureFiles; }
  const std::vector<int32_t>& GetTextureIndices() const { return m_TextureIndices; }
  const CPrimitivesContainer* GetUpperQuad() const { return m_Upper.get(); }
  const CPrimitivesContainer* GetLowerQuad() const { return m_Lower.get(); }
  float GetFrameWidth() const { return m_FrameWidth; }
  float GetAnimation() const { return m_Animation; }
  bool IsSimple() const { return m_Simple; }

  static std::vector<CBillboardObject*>& GetWeatherQueue();

private:
  void ReleaseTextures();

  std::vector<CString> m_TextureFiles;
  std::vector<int32_t> m_TextureIndices;
  IDirect3DVertexDeclaration9* m_WeatherDeclaration = nullptr;
  int32_t m_WeatherEffect = 0;
  float m_FrameWidth = 0.0f;
  std::unique_ptr<CPrimitivesContainer> m_Upper;
  std::unique_ptr<CPrimitivesContainer> m_Lower;
  float m_Animation = 1.0f;
  bool m_Simple = false;
};

// The weather billboards queued in the frame, drawn with the engine's batch and the queue emptied.
void DrawWeatherBillboards(CGraphics* graphics);
