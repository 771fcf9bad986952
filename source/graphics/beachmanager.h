// CBeachManager: the animated waves along the coasts. It keeps, per terrain quad, the shore waves found while
// the quads were built or read back from the quad cache, in the order they came, and turns them into one vertex
// buffer a quad, drawn with one index buffer that all quads share.
#pragma once

#include "gfx/primitivescontainer.h"
#include "graphics/shore.h"
#include "scene/lostdevice.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CGraphics;
class CMapCamera;
class CProvinceManager;
class CRenderView;
struct IDirect3DVertexDeclaration9;

// A wave corner as the beach effect reads it: x and z in half pixels from the quad's centre, then the texture
// coordinates in hundredths.
struct SWaveVertex
{
  int16_t x;
  int16_t z;
  int16_t u;
  int16_t v;
  bool operator==(const SWaveVertex&) const = default;
};
static_assert(sizeof(SWaveVertex) == 8, "the wave layout is four shorts");

// The four corners of each wave of a quad whose centre is (centreX, centreZ), in list order. Every fourth wave
// from the first takes the shifted texture coordinates, so that neighbouring surf does not move in step. A type
// outside 0 to 51 gives a wave of four corners on its pixel.
void BuildWaveVertices(const std::vector<SShoreWave>& waves, int32_t centreX, int32_t centreZ,
                       std::vector<SWaveVertex>& vertices);

class CBeachManager : public CLostDeviceInterface
{
public:
  // Once a quad's list is longer than this, every wave added is logged.
  static constexpr size_t LONG_LIST = 5000;
  // The shared index buffer's waves: two triangles each.
  static constexpr int32_t SHARED_WAVES = 5000;

  // The map folder's shore textures (the mod's first), in the order they are loaded and reloaded.
  static constexpr const char* SHORE_TEXTURES[4] = {"terrain/shore.tga", "terrain/shore_alpha.tga",
                                                    "terrain/shore_alpha_gradient.tga",
                                                    "terrain/shore_alpha_outline.tga"};
  static constexpr const char* EFFECT_FILE = "FX/beach.fx";
  static constexpr const char* EFFECT_NAME = "BeachShader";
  // The surface height the effect places the surf at.
  static constexpr float WATER_HEIGHT = 0.31f;

  // With a device, makes the shared indices, loads the shore textures and the beach effect and makes the wave
  // layout; a layout the device refuses ends the program.
  CBeachManager(CGraphics* graphics, int32_t quadWidth, int32_t quadHeight, int32_t quadsAcross, int32_t quadsDown);
  ~CBeachManager();
  CBeachManager(const CBeachManager&) = delete;
  CBeachManager& operator=(const CBeachManager&) = delete;

  // Every buffer is in the managed pool and outlives a reset.
  void OnLostDevice() override {}
  void OnResetDevice() override {}

  // A quad index outside the grid is passed over; a wave whose shape is not one of the 52 is left out with an
  // Error line.
  void AddShoreWave(int32_t quad, const SShoreWave& wave);
  void ClearShoreWaves(int32_t quad);
  // Empty for a quad outside the grid.
  const std::vector<SShoreWave>& GetBeachRecords(int32_t quad) const;
  size_t GetLongestList() const { return m_Longest; }
  // One vertex buffer for each quad with waves, made once all of them are in; nothing without a device.
  void CreateWaves();
  // The quad's wave vertices; null for a quad without waves or outside the grid.
  const CPrimitivesContainer* GetWaveBuffer(int32_t quad) const;
  const CPrimitivesContainer& GetSharedIndices() const { return m_SharedIndices; }
  IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_Declaration; }
  // The texture handle of SHORE_TEXTURES[k]; -1 without one.
  int32_t GetShoreTexture(size_t k) const { return m_ShoreTextures[k]; }
  int32_t GetEffectHandle() const { return m_Effect; }

  // Draws the waves of the visible quads, in their order, each with its quad's matrices from the province
  // manager. Above a height of the map's texture sheets the surf takes its coloured technique and the outline
  // texture. Sets no render state; nothing without a device, an effect, a camera or a view. A quad past the
  // shared indices draws its first waves only.
  void DrawWaves(const CProvinceManager& manager, const CMapCamera* camera, const CRenderView* view,
                 const std::deque<int32_t>& visible) const;
  // The shore textures read again in place, then the effect compiled again.
  void ReloadEffect();

private:
  CGraphics* m_Graphics;
  int32_t m_QuadWidth;
  int32_t m_QuadHeight;
  int32_t m_QuadsAcross;
  int32_t m_QuadsDown;
  std::vector<std::vector<SShoreWave>> m_Waves;
  size_t m_Longest = 0;
  CPrimitivesContainer m_SharedIndices{true};
  std::unique_ptr<CPrimitivesContainer[]> m_Buffers;
  IDirect3DVertexDeclaration9* m_Declaration = nullptr;
  int32_t m_ShoreTextures[4] = {-1, -1, -1, -1};
  int32_t m_Effect = 0;
};
