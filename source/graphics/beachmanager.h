// CBeachManager: the animated waves along the coasts. It keeps, per terrain quad, the shore waves found while
// the quads were built or read back from the quad cache, in the order they came.
#pragma once

#include "graphics/shore.h"
#include "scene/lostdevice.h"

#include <cstdint>
#include <vector>

class CGraphics;

class CBeachManager : public CLostDeviceInterface
{
public:
  // A quad's list longer than this is logged once it grows past the longest so far.
  static constexpr size_t LONG_LIST = 5000;

  CBeachManager(CGraphics* graphics, int32_t quadWidth, int32_t quadHeight, int32_t quadsAcross, int32_t quadsDown);

  // A quad index outside the grid is passed over.
  void AddShoreWave(int32_t quad, const SShoreWave& wave);
  void ClearShoreWaves(int32_t quad);
  // Empty for a quad outside the grid.
  const std::vector<SShoreWave>& GetBeachRecords(int32_t quad) const;
  size_t GetLongestList() const { return m_Longest; }

private:
  CGraphics* m_Graphics;
  int32_t m_QuadWidth;
  int32_t m_QuadHeight;
  int32_t m_QuadsAcross;
  int32_t m_QuadsDown;
  std::vector<std::vector<SShoreWave>> m_Waves;
  size_t m_Longest = 0;
};
