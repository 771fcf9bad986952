// CBeachManager: the animated waves along the coasts. It keeps, per terrain quad, the shore waves found while
// the quads were built or read back from the quad cache, in the order they came, and turns them into one vertex
// buffer a quad, drawn with one index buffer that all quads share.
#pragma once

#include "gfx/primitivescontainer.h"
#include "graphics/shore.h"
#include "scene/lostdevice.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGraphics;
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

  // With a device, makes the shared indices and the wave layout; a layout the device refuses ends the program.
  CBeachManager(CGraphics* graphics, int32_t quadWidth, int32_t quadHeight, int32_t quadsAcross, int32_t quadsDown);
  ~CBeachManager();
  CBeachManager(const CBeachManager&) = delete;
  CBeachManager& operator=(const CBeachManager&) = delete;

  // Every buffer is in the managed pool and outlives a reset.
  void OnLostDevice() override {}
  void OnResetDevice() override {}

  // A quad index outside the grid is passed over.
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
};
