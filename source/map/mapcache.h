// CMapCache: the renderer's map cache "map.bin" in the map's cache folder: the river points and the corner
// grid of the coasts and borders, built from the map and kept until one of its own source files changes.
#pragma once

#include "core/point.h"
#include "core/string.h"

#include <cstdint>
#include <vector>

class CMap;

class CMapCache
{
public:
  static constexpr char MAGIC[12] = {'M', 'A', 'P', '_', 'C', 'A', 'C', 'H', 'E', 0, 0, 0};
  static constexpr int32_t VERSION_A = 2;
  static constexpr int32_t VERSION_B = 3;
  // The corner codes of a grid cell's low four bits, and the neighbour bits above them.
  static constexpr uint8_t LOWER_RIGHT_CUT = 1;
  static constexpr uint8_t UPPER_LEFT_CUT = 2;
  static constexpr uint8_t LOWER_LEFT_CUT = 4;
  static constexpr uint8_t UPPER_RIGHT_CUT = 8;
  static constexpr uint8_t LEFT_HAS_RIGHT_CUT = 0x10;
  static constexpr uint8_t RIGHT_HAS_LEFT_CUT = 0x20;

  // Reads "map.bin" when it is newer than every one of its source files and whole; otherwise builds it from the
  // map (whose rivers bitmap must still be held) and writes it. Becomes the cache of GetMapCache.
  explicit CMapCache(const CMap& map);
  CMapCache(const CMapCache&) = delete;
  CMapCache& operator=(const CMapCache&) = delete;
  ~CMapCache();

  // The river points and the corner grid from the map.
  void Build();
  // False when the file is missing; a file whose header is not this kind's, or whose counts, points or cells
  // are not what a writer makes, logs one Error line and answers false. Nothing is kept from a failed read.
  bool Read();
  // False when the file could not be written.
  bool Write() const;

  const CString& GetPath() const { return m_Path; }
  // Every pixel whose rivers-bitmap value is 0, row by row.
  const std::vector<CPoint<int32_t>>& GetRiverPoints() const { return m_RiverPoints; }
  // (width + 1) × (height + 1) cells, cell (x, y) at x + y × (width + 1).
  const std::vector<uint8_t>& GetGrid() const { return m_Grid; }
  int32_t GetGridWidth() const { return m_Width + 1; }
  int32_t GetGridHeight() const { return m_Height + 1; }
  // Whether this start built the cache rather than read it.
  bool WasBuilt() const { return m_Built; }

private:
  const CMap& m_Map;
  int32_t m_Width;
  int32_t m_Height;
  CString m_Path;
  std::vector<CPoint<int32_t>> m_RiverPoints;
  std::vector<uint8_t> m_Grid;
  bool m_Built = false;
};

// The renderer's cache, null while none exists.
CMapCache* GetMapCache();

class CByteBlob;
// The whole cache file of a path below the write folder, when the write folder holds it: a file of the same
// name elsewhere on the search path (one shipped in a data directory) is not a cache of this machine. False
// when there is none.
bool ReadCacheFile(const CString& path, CByteBlob& bytes);
// A cache that cannot be written whole is not left on disc, and is made again on the next start: no message.
void WriteCacheFile(const CString& path, const void* data, size_t size);
