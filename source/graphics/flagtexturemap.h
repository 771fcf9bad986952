// CFlagTextureMap: every country's and organisation's flag in one texture, a cell of a regular grid each, built
// from the single flags of "flags/" and kept as a cache ("flags/flagfiles.tga" with its index "flagfiles.txt")
// that later starts load whole while no flag file changed.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <utility>
#include <vector>

class CCountryDataBase;
class CTorGraphics;
struct IDirect3DTexture9;

class CFlagTextureMap
{
public:
  static constexpr const char* INDEX_FILE = "flags/flagfiles.txt";
  static constexpr const char* ATLAS_FILE = "flags/flagfiles.tga";
  static constexpr const char* INDEX_HEADER = "PowerOf2";

  // The sides in pixels a cell has at least.
  CFlagTextureMap(int32_t cellWidth, int32_t cellHeight);
  ~CFlagTextureMap();
  CFlagTextureMap(const CFlagTextureMap&) = delete;
  CFlagTextureMap& operator=(const CFlagTextureMap&) = delete;

  // Builds the atlas from the single flags and writes the cache when NeedsRebuild says so, else loads the
  // cache; the loading screen shows which. Answers 0. Without a device only the cells are laid out.
  int32_t Load(const CCountryDataBase& countries, CTorGraphics* graphics);
  // True when the cache is missing, its index names other files than the countries and organisations
  // expect, or a flag file is newer than the index.
  bool NeedsRebuild() const;
  // Each country's (tag + ".tga", tags beginning with a letter) in table order, then each organisation's.
  std::vector<CString> GetExpectedNames() const;

  IDirect3DTexture9* GetTexture() const { return m_Texture; }
  // (columns, rows).
  std::pair<int32_t, int32_t> GetGridSize() const { return {m_Columns, m_Rows}; }
  // The top-left (u, v) of a country's cell by tag index, or of an organisation's by its id; any index that
  // names no used cell gives the first cell.
  std::pair<float, float> GetFlagUV(int32_t index, bool organisation) const;
  void Release();

  struct SLayout
  {
    int32_t rows = 1;
    int32_t columns = 1;
    int32_t width = 1;
    int32_t height = 1;
  };
  // The grid for total flag slots (the countries with the null one, and the organisations).
  static SLayout GetLayout(int32_t total, int32_t cellWidth, int32_t cellHeight);

private:
  IDirect3DTexture9* m_Texture = nullptr;
  std::vector<std::pair<float, float>> m_Cells;
  int32_t m_Rows = 0;
  int32_t m_Columns = 0;
  int32_t m_CellWidth;
  int32_t m_CellHeight;
  // Cells used: slots less the null country's.
  int32_t m_UsedCells = 0;
  int32_t m_CountryCount = 0;
};
