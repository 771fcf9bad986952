// CBorderManager: the border cells of the 3D map. While the world is built it holds one four-byte cell per map
// point (read from the map's cache "border_bitmap.bin", or computed and written there) and hands the renderer
// the water border quads and the cells' codes; then it keeps only the cells at and around the provinces'
// border points, where country borders and shading follow changes of owner.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "scene/lostdevice.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CGraphics;
class CMap;
class CPrimitivesContainer;
class CRegion;

// Side bits of the border, country and layer bytes: 1 right (x + 1), 2 left, 4 lower (y + 1), 8 upper; 16 added
// marks the side as a region border.
struct SBorderCell
{
  uint8_t border;
  uint8_t shade;
  uint8_t country;
  uint8_t corner;
  bool operator==(const SBorderCell&) const = default;
};
static_assert(sizeof(SBorderCell) == 4, "the cache file holds four bytes a cell");

class CBorderManager : public CLostDeviceInterface
{
public:
  static constexpr int32_t QUAD_VERTEX_LIMIT = 60000;
  static constexpr int32_t QUAD_INDEX_LIMIT = 90000;
  static constexpr const char* CACHE_NAME = "border_bitmap.bin";
  // The flags of UpdateBorders.
  static constexpr int32_t UPDATE_COUNTRIES = 1;
  static constexpr int32_t UPDATE_SHADE = 2;

  // A corner of a water border quad: position relative to the rectangle's centre, texture corner, the
  // cell's border and corner bytes.
  struct SQuadVertex
  {
    int16_t x;
    int16_t y;
    uint8_t u;
    uint8_t v;
    uint8_t border;
    uint8_t corner;
  };
  // A map area whose provinces changed.
  struct SDirtyRect
  {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const SDirtyRect&) const = default;
  };

  // Reads the cells from the cache when the map's caches are current and the file has the map's size, else
  // computes them and writes the file. Neither the graphics object nor the map is owned; the graphics object
  // may be null (no device: no quads are made).
  CBorderManager(CGraphics* graphics, CMap* map, int32_t quadWidth, int32_t quadHeight, int32_t quadsAcross,
                 int32_t quadsDown);
  ~CBorderManager();
  CBorderManager(const CBorderManager&) = delete;
  CBorderManager& operator=(const CBorderManager&) = delete;

  int32_t GetTextureWidth() const { return m_TextureWidth; }
  int32_t GetTextureHeight() const { return m_TextureHeight; }
  bool HasPixelShader() const { return m_PixelShader; }
  const CString& GetCachePath() const { return m_CachePath; }

  // The (W + 1) x (H + 1) cells row by row; empty once the point table is built.
  const std::vector<SBorderCell>& GetBitmap() const { return m_Bitmap; }
  // The cell's border or corner byte times 8, as a byte; 0 once the cells are gone or off the cells.
  uint8_t GetScaledBorderCode(int32_t x, int32_t y) const;
  uint8_t GetScaledCornerCode(int32_t x, int32_t y) const;

  // Replaces the container's buffers with the quads of the water cells with a border or a corner inside the
  // rectangle (none in columns and rows 0 and 1, at most a quarter of the vertex limit); no buffers when no
  // cell qualifies. While the cells are held.
  void BuildBorderQuads(int32_t x, int32_t y, int32_t width, int32_t height, CPrimitivesContainer& container);

  // Keeps the cells of every province's border points and of their four neighbours, and lets the rest go.
  // Points outside the cells are passed over.
  void BuildPointTable(const std::vector<std::vector<CPoint<int32_t>>>& borderPoints);
  bool IsTableBuilt() const { return m_TableBuilt; }
  // The point's cell in the table; null when the table does not hold it.
  SBorderCell* FindCell(int32_t x, int32_t y);
  // The table's cells, which stay where they are once it is built.
  const std::vector<SBorderCell>& GetCells() const { return m_Cells; }
  int32_t GetTableSize() const { return static_cast<int32_t>(m_Columns.size()); }
  // Whether the table holds the point as a province border point (rows 1 to H - 1 only).
  bool IsOnBorder(int32_t x, int32_t y) const;

  // Recomputes the country sides (UPDATE_COUNTRIES) and the shading (UPDATE_SHADE) of every border point of
  // the table; the rectangles and the last flag are taken for the renderer's call and not read.
  void UpdateBorders(int32_t flags, const std::deque<SDirtyRect>& dirty, bool immediate);

  void OnLostDevice() override {}
  // The border texture is rewritten from the table on the first frame drawn after the reset.
  void OnResetDevice() override;
  // Once a frame.
  void RefreshAfterReset();
  // What rewrites the renderer's border texture from the table.
  void SetBorderTextureRefresh(std::function<void()> refresh) { m_RefreshBorderTexture = std::move(refresh); }

private:
  // What the cells read of a province id.
  struct SIdInfo
  {
    bool exists = false;
    bool nonZero = false;
    bool land = false;
    bool shaded = false;
    const CRegion* region = nullptr;
  };
  // An on-border entry's point, whether the updates reach it (not in the last column and row of pixels), its
  // pixels' ids (-1 where the updates read none): centre, right, left, lower, upper; and the sides whose
  // neighbour point passes its coast mask.
  struct SNeighbourhood
  {
    int32_t x;
    int32_t y;
    bool updated;
    int32_t ids[5];
    uint8_t maskPasses;
  };

  void FillBitmap();
  void ReadIdInfo();
  const SIdInfo& Info(int32_t id) const;
  uint8_t CoastFlags(int32_t x, int32_t y) const;
  // Which of the sides right, left, lower, upper (side bits) of the point pass their coast masks.
  uint8_t MaskPasses(int32_t x, int32_t y) const;
  // The cell of the on-border entry's neighbour on the side (a side bit) in the table; null without one.
  SBorderCell* RowNeighbour(size_t borderEntry, int32_t side);
  void RecomputeCells(int32_t flags);
  void TrimCountryCorners(int32_t flags);
  void ResolveCountryCorners(int32_t flags);

  int32_t m_QuadWidth;
  int32_t m_QuadHeight;
  int32_t m_QuadsAcross;
  int32_t m_QuadsDown;
  int32_t m_TextureWidth = 0;
  int32_t m_TextureHeight = 0;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  CMap* m_Map;
  std::vector<SBorderCell> m_Bitmap;
  int32_t m_CellColumns = 0;
  int32_t m_CellRows = 0;
  std::vector<uint8_t> m_ByteGrid;
  CGraphics* m_Graphics;
  bool m_PixelShader = false;
  bool m_ResetPending = false;
  int32_t m_ResetCountdown = 0;
  CString m_CachePath;
  std::vector<uint8_t> m_ProvinceLayer;
  std::vector<uint8_t> m_RegionLayer;
  std::vector<SQuadVertex> m_QuadVertices;
  std::vector<uint16_t> m_QuadIndices;
  std::vector<SIdInfo> m_IdInfo;
  std::function<void()> m_RefreshBorderTexture;

  // The point table: entries row by row, ascending columns in a row.
  bool m_TableBuilt = false;
  std::vector<int32_t> m_RowStarts;
  std::vector<int32_t> m_Columns;
  std::vector<uint8_t> m_OnBorder;
  std::vector<SBorderCell> m_Cells;
  // Per on-border entry in table order: its entry index, the entry index of its column in the rows above and
  // below, and its neighbourhood.
  std::vector<int32_t> m_BorderEntries;
  std::vector<int32_t> m_UpperEntries;
  std::vector<int32_t> m_LowerEntries;
  std::vector<SNeighbourhood> m_Neighbourhoods;
};
