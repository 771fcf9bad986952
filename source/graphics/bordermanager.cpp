/*
 * Works out which sides of each map cell carry a province, region, sea-zone or country border and
 * which corner piece goes with them. The constructor fills one bitmap of cells, from the cache
 * file or through FillBitmap, and the water geometry of the quads and the scaled codes are read
 * from it. BuildPointTable then copies the cells on and beside the border lines into sorted rows
 * and empties the bitmap, so whatever reads the bitmap has to come before it. After that,
 * UpdateBorders changes shades, country sides and country corner bits in the table in three
 * passes.
 */
#include "graphics/bordermanager.h"

#include "core/byteblob.h"
#include "core/log.h"
#include "gfx/graphicssettings.h"
#include "gfx/primitivescontainer.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/mapcache.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "state/currentgamestate.h"
#include "system/clock.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>

namespace
{
// A side bit names the neighbour it faces: RIGHT is x + 1 and LOWER is y + 1. REGION is added to
// the sides in the region layer, and the same 16 marks the region form of a corner code, as in 18
// for 2.
constexpr uint8_t RIGHT = 1;
constexpr uint8_t LEFT = 2;
constexpr uint8_t LOWER = 4;
constexpr uint8_t UPPER = 8;
constexpr uint8_t REGION = 16;

// The coast masks of the neighbour points, right, left, lower and upper: a side whose neighbour point has one
// of the mask's coast corner flags carries no border.
constexpr uint8_t RIGHT_MASK = 0xE;
constexpr uint8_t LEFT_MASK = 0xB;
constexpr uint8_t LOWER_MASK = 0xA;
constexpr uint8_t UPPER_MASK = 0xF;

constexpr uint8_t ORDINARY_SHADE = 64;
constexpr uint8_t SPARSE_SHADE = 255;

// Province layer values that a neighbour's extension leaves alone: the corners of a region and a province
// border in one cell.
bool IsLocked(uint8_t value)
{
  // Corner codes share the byte with the side bits, so the whole value is compared: 7 is a corner
  // code, and also what RIGHT, LEFT and LOWER add up to.
  switch (value)
  {
  case 3:
  case 7:
  case 11:
  case 12:
  case 13:
  case 14:
  case 15:
  case 19:
    return true;
  default:
    return false;
  }
}

double Now(CClock* clock) { return clock != nullptr ? clock->GetTime() : 0.0; }
} // namespace

// The cell grid has one column and one row more than the map has pixels, so a map of 100 by 50
// gets 101 by 51 cells. ReadIdInfo has to run before FillBitmap, which takes templates and regions
// from m_IdInfo, and the bitmap is sized before the cache or FillBitmap writes into it.
CBorderManager::CBorderManager(CGraphics* graphics, CMap* map, int32_t quadWidth, int32_t quadHeight,
                               int32_t quadsAcross, int32_t quadsDown)
    : m_QuadWidth(quadWidth), m_QuadHeight(quadHeight), m_QuadsAcross(quadsAcross), m_QuadsDown(quadsDown),
      m_Map(map), m_Graphics(graphics)
{
  m_Width = std::max(0, map->GetWidth());
  m_Height = std::max(0, map->GetHeight());
  m_ByteGrid.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), 0);
  if (m_Graphics != nullptr)
    m_Graphics->AddLostDeviceInterface(this);
  m_TextureWidth = static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(m_Width)));
  m_TextureHeight = static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(m_Height)));
  m_PixelShader = m_Graphics != nullptr && m_Graphics->GetGraphicsSettings() != nullptr &&
                  m_Graphics->GetGraphicsSettings()->GetPixelShaderVersion() >= 512;
  m_CellColumns = m_Width + 1;
  m_CellRows = m_Height + 1;
  ReadIdInfo();

  std::unique_ptr<CClock> clock(GetSystem() != nullptr ? GetSystem()->CreateClock() : nullptr);
  if (clock)
    clock->Start();
  const double start = Now(clock.get());
  m_CachePath = map->GetCacheFolder() + CACHE_NAME;
  const size_t cellCount = static_cast<size_t>(m_CellColumns) * static_cast<size_t>(m_CellRows);
  const size_t byteCount = cellCount * sizeof(SBorderCell);
  m_Bitmap.assign(cellCount, SBorderCell{});

  bool read = false;
  CByteBlob bytes;
  if (!map->IsCacheOutOfDate() && ReadCacheFile(m_CachePath, bytes))
  {
    // A file of another size belongs to another map, or was cut short: its cells would be wrong or missing.
    if (bytes.GetSize() == byteCount)
    {
      // The file is a plain memory image of the cells. The size test cannot notice a reordering of
      // SBorderCell's fields, so such a change needs a new cache name or a fresh cache.
      std::memcpy(m_Bitmap.data(), bytes.GetData(), byteCount);
      read = true;
    }
    else
      KLOG(LOG_ERROR) << "Border cache " << m_CachePath << " holds " << bytes.GetSize() << " bytes where the map needs "
                      << byteCount << "; it is made again." << std::endl;
  }
  if (!read)
  {
    m_ProvinceLayer.assign(cellCount, 0);
    m_RegionLayer.assign(cellCount, 0);
    FillBitmap();
    WriteCacheFile(m_CachePath, m_Bitmap.data(), byteCount);
    m_ProvinceLayer = {};
    m_RegionLayer = {};
  }
  KLOG(LOG_TIMING) << "    CBorderManager::FillBitmap() <" << Now(clock.get()) - start << ">" << std::endl;

  m_QuadVertices.assign(QUAD_VERTEX_LIMIT, SQuadVertex{});
  m_QuadIndices.assign(QUAD_INDEX_LIMIT, 0);
}

CBorderManager::~CBorderManager()
{
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
}

void CBorderManager::ReadIdInfo()
{
  // Every id a 16-bit pixel can hold, so that a pixel's id needs no range test.
  m_IdInfo.assign(65536, SIdInfo{});
  const int32_t count = std::min(m_Map->GetProvinceCount(), 65536);
  for (int32_t id = 0; id < count; ++id)
  {
    const CProvinceTemplate* provinceTemplate = m_Map->GetTemplate(id);
    if (provinceTemplate == nullptr)
      continue;
    SIdInfo& info = m_IdInfo[static_cast<size_t>(id)];
    info.exists = true;
    info.nonZero = provinceTemplate->GetId() != 0;
    info.land = provinceTemplate->IsLand();
    info.shaded = provinceTemplate->IsShaded();
    const CProvince* province = m_Map->GetProvince(id);
    // Null without a province or a region. FillBitmap numbers null as 0, so two provinces without
    // a region count as being in the same one.
    info.region = province != nullptr ? province->GetRegion() : nullptr;
  }
}

const CBorderManager::SIdInfo& CBorderManager::Info(int32_t id) const
{
  static const SIdInfo MISSING;
  return id >= 0 && id < static_cast<int32_t>(m_IdInfo.size()) ? m_IdInfo[static_cast<size_t>(id)] : MISSING;
}

// Answers 0, which callers read as no coast, for a point outside the grid and when the map cache
// has no grid of this map's size.
uint8_t CBorderManager::CoastFlags(int32_t x, int32_t y) const
{
  const CMapCache* cache = m_Map->GetMapCache();
  if (cache == nullptr || cache->GetGridWidth() != m_CellColumns || cache->GetGridHeight() != m_CellRows || x < 0 ||
      y < 0 || x >= m_CellColumns || y >= m_CellRows)
    return 0;
  return cache->GetGrid()[static_cast<size_t>(y) * static_cast<size_t>(m_CellColumns) + static_cast<size_t>(x)] &
         0x0F;
}

// A bit is set where the side may carry a border. With flag 1 on the point to the right, 1 & 0xE
// is 0 and RIGHT passes; with flag 2 the result is 2 and RIGHT stays out. BuildPointTable stores
// the result for the country updates.
uint8_t CBorderManager::MaskPasses(int32_t x, int32_t y) const
{
  uint8_t passes = 0;
  if ((CoastFlags(x + 1, y) & RIGHT_MASK) == 0)
    passes |= RIGHT;
  if ((CoastFlags(x - 1, y) & LEFT_MASK) == 0)
    passes |= LEFT;
  if ((CoastFlags(x, y + 1) & LOWER_MASK) == 0)
    passes |= LOWER;
  if ((CoastFlags(x, y - 1) & UPPER_MASK) == 0)
    passes |= UPPER;
  return passes;
}

// Province and sea-zone sides are gathered in m_ProvinceLayer and region sides in m_RegionLayer;
// steps 3 to 5 rewrite these layers in place, and step 6 joins them into the border byte. The scan
// runs row by row, so in step 4 a cell sees its upper and left neighbours already cut and its
// right and lower ones not yet. Merging or reordering the steps would change the result.
void CBorderManager::FillBitmap()
{
  const int32_t W = m_Width;
  const int32_t H = m_Height;
  const size_t w = static_cast<size_t>(W);
  const size_t N = static_cast<size_t>(m_CellColumns);
  const size_t pixelCount = w * static_cast<size_t>(H);

  // Per pixel: the id, what the passes read of its template, and its region as a number (0: none, or no
  // template), so that the passes compare small values instead of following pointers.
  enum : uint8_t
  {
    EXISTS = 1,
    NON_ZERO = 2,
    LAND = 4,
    SHADED = 8,
  };
  std::vector<uint8_t> kindOf(m_IdInfo.size(), 0);
  std::vector<uint16_t> regionOf(m_IdInfo.size(), 0);
  std::map<const CRegion*, uint16_t> regionNumbers;
  for (size_t id = 0; id < m_IdInfo.size(); ++id)
  {
    const SIdInfo& info = m_IdInfo[id];
    if (!info.exists)
      continue;
    kindOf[id] = static_cast<uint8_t>(EXISTS | (info.nonZero ? NON_ZERO : 0) | (info.land ? LAND : 0) |
                                      (info.shaded ? SHADED : 0));
    // Regions are numbered from 1 in the order met; emplace leaves a known region's number alone
    // and returns it, so all provinces of one region share it.
    if (info.region != nullptr)
      regionOf[id] = regionNumbers.emplace(info.region, static_cast<uint16_t>(regionNumbers.size() + 1)).first->second;
  }
  std::vector<uint16_t> ids(pixelCount);
  std::vector<uint8_t> kinds(pixelCount);
  std::vector<uint16_t> regions(pixelCount);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
    {
      const size_t i = static_cast<size_t>(y) * w + static_cast<size_t>(x);
      ids[i] = static_cast<uint16_t>(m_Map->GetProvinceIdAt(x, y));
      kinds[i] = kindOf[ids[i]];
      regions[i] = regionOf[ids[i]];
    }
  const CMapCache* cache = m_Map->GetMapCache();
  std::vector<uint8_t> noCoast;
  const uint8_t* coast = nullptr;
  if (cache != nullptr && cache->GetGridWidth() == m_CellColumns && cache->GetGridHeight() == m_CellRows)
    coast = cache->GetGrid().data();
  else
  {
    noCoast.assign(m_Bitmap.size(), 0);
    coast = noCoast.data();
  }
  auto flags = [coast](size_t cell) -> uint8_t { return coast[cell] & 0x0F; };
  // Pixels and cells have different row lengths, and an index of one kind must not be used for the
  // other: on a map 100 wide, (3, 2) is pixel 203 but cell 205.
  auto pixel = [w](int32_t x, int32_t y) { return static_cast<size_t>(y) * w + static_cast<size_t>(x); };
  auto at = [N](int32_t x, int32_t y) { return static_cast<size_t>(y) * N + static_cast<size_t>(x); };
  SBorderCell* cells = m_Bitmap.data();
  uint8_t* P = m_ProvinceLayer.data();
  uint8_t* G = m_RegionLayer.data();

  // 1. The edge columns.
  std::fill(m_Bitmap.begin(), m_Bitmap.end(), SBorderCell{});
  if (W >= 1)
    for (int32_t y = 1; y < H; ++y)
    {
      cells[at(0, y)].border |= RIGHT;
      cells[at(1, y)].border |= LEFT;
      auto isEdge = [&](int32_t x)
      {
        const size_t p = pixel(x, y - 1);
        const size_t q = pixel(x, y);
        return (kinds[p] & EXISTS) != 0 && (kinds[q] & EXISTS) != 0 && ids[p] != ids[q] &&
               (kinds[p] & LAND) == (kinds[q] & LAND);
      };
      if (isEdge(0))
      {
        // The left column writes to the layers, where steps 4 and 5 meet it as the left neighbour
        // of column 1; the right column goes straight into the cells.
        if (regions[pixel(0, y - 1)] == regions[pixel(0, y)])
          P[at(0, y)] |= UPPER | LOWER;
        else
          G[at(0, y)] |= (REGION | UPPER) | (REGION | LOWER);
      }
      if (isEdge(W - 1))
      {
        const bool sameRegion = regions[pixel(W - 1, y - 1)] == regions[pixel(W - 1, y)];
        cells[at(W - 1, y - 1)].border |= sameRegion ? UPPER : REGION | UPPER;
        cells[at(W - 1, y)].border |= sameRegion ? LOWER : REGION | LOWER;
      }
    }

  const bool inGame = []
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    return state != nullptr && state->IsGameRunning() && state->GetLocalCountry().GetIndex() != 0;
  }();
  static constexpr uint8_t SIDES[4] = {RIGHT, LEFT, LOWER, UPPER};
  static constexpr uint8_t MASKS[4] = {RIGHT_MASK, LEFT_MASK, LOWER_MASK, UPPER_MASK};
  // The side each neighbour of a cell lies on, as the offset of its pixel and of its cell.
  const ptrdiff_t pixelStep[4] = {1, -1, static_cast<ptrdiff_t>(w), -static_cast<ptrdiff_t>(w)};
  // SIDES, MASKS, pixelStep and cellStep are read with one index s and have to keep one order:
  // right, left, lower, upper.
  const ptrdiff_t cellStep[4] = {1, -1, static_cast<ptrdiff_t>(N), -static_cast<ptrdiff_t>(N)};

  // 2. Province, region and sea-zone sides.
  for (int32_t y = 1; y <= H - 2; ++y)
    for (int32_t x = 1; x <= W - 2; ++x)
    {
      const size_t i = pixel(x, y);
      const size_t ci = at(x, y);
      SBorderCell& cell = cells[ci];
      const uint8_t c = kinds[i];
      cell.shade = ORDINARY_SHADE;
      int32_t missing = (c & EXISTS) != 0 ? 0 : 1;
      for (int s = 0; s < 4; ++s)
        if ((kinds[i + pixelStep[s]] & EXISTS) == 0)
          ++missing;
      // The pixel itself and its four neighbours are counted, so at least three of the five must
      // exist. A skipped cell keeps the border step 1 may have given it.
      if (missing > 2)
      {
        cell.shade = SPARSE_SHADE;
        continue;
      }
      cell.border = 0;
      P[ci] = 0;
      G[ci] = 0;
      if ((c & NON_ZERO) != 0)
      {
        // Land borders land, sea borders sea.
        const uint8_t wanted = static_cast<uint8_t>(EXISTS | NON_ZERO | (c & LAND));
        for (int s = 0; s < 4; ++s)
        {
          const size_t n = i + pixelStep[s];
          if ((kinds[n] & (EXISTS | NON_ZERO | LAND)) != wanted || ids[n] == ids[i] ||
              (flags(ci + cellStep[s]) & MASKS[s]) != 0)
            continue;
          // Sea-zone sides go into the province layer whatever the regions. A land pixel with
          // another region to the right and another province of its own region below gets 17 in G
          // and 4 in P.
          if ((c & LAND) == 0 || regions[n] == regions[i])
            P[ci] |= SIDES[s];
          else
            G[ci] |= REGION | SIDES[s];
        }
      }
      if (inGame)
      {
        // Cannot fall below 0: a shaded pixel with four shaded neighbours gets 40 - 40, one with
        // two gets 20.
        int32_t shade = (c & SHADED) != 0 ? 40 : 64;
        for (int s = 0; s < 4; ++s)
          if ((kinds[i + pixelStep[s]] & SHADED) != 0)
            shade -= 10;
        cell.shade = static_cast<uint8_t>(std::min(255, shade));
      }
      cell.country = 0;
    }

  // 3. Corners where a region border and a province border meet.
  for (int32_t y = 1; y <= H - 2; ++y)
    for (int32_t x = 1; x <= W - 2; ++x)
    {
      const size_t i = pixel(x, y);
      uint8_t& p = P[at(x, y)];
      uint8_t& g = G[at(x, y)];
      if ((p | g) == 0)
        continue;
      const uint16_t rc = regions[i];
      const uint16_t rr = regions[i + 1];
      const uint16_t rl = regions[i - 1];
      const uint16_t rd = regions[i + w];
      const uint16_t ru = regions[i - w];
      // Acts when one of the two sides stands alone in one layer and the other side alone in the
      // other. The regions across them then pick the code: with 17 in G and 4 in P, the right
      // region differs, the lower one does not, and p becomes 3 with g cleared. No value written
      // here is a single side, so a later call leaves a resolved cell alone.
      auto resolve = [&](uint8_t a, uint8_t b, uint16_t first, uint16_t second, uint8_t firstCode,
                         uint8_t secondCode, uint8_t secondRegion)
      {
        if (!((p == a || g == (REGION | a)) && (p == b || g == (REGION | b))))
          return;
        if (rc != first && rc == second)
        {
          p = firstCode;
          g = 0;
        }
        else if (rc == first && rc != second)
        {
          p = secondCode;
          g = secondRegion;
        }
      };
      resolve(RIGHT, LOWER, rr, rd, 3, 7, 0);
      resolve(LEFT, LOWER, rl, rd, 12, 11, 0);
      resolve(UPPER, RIGHT, ru, rr, 13, 14, 0);
      // Here the regions are passed left first, so the first case is a region border on the left.
      // The second case clears p and puts 19, REGION with 3, into the region layer.
      resolve(UPPER, LEFT, rl, ru, 15, 0, 19);
    }

  // 4. Sides cut back at diagonal coasts, with the corner byte that draws the cut.
  for (int32_t y = 1; y <= H - 2; ++y)
    for (int32_t x = 1; x <= W - 2; ++x)
    {
      const size_t ci = at(x, y);
      SBorderCell& cell = cells[ci];
      uint8_t& p = P[ci];
      uint8_t& g = G[ci];
      if (cell.border != 0 || p != 0 || g != 0)
      {
        cell.corner = 0;
        const uint8_t f = flags(ci);
        // One cut: when the layer has one of the sides and the coast point the flag, the corner byte draws the
        // cut, and each of the two sides stays only where the neighbour beyond it has the side facing back
        // (above, not where that neighbour is the corner 13).
        struct SKeep
        {
          uint8_t side;
          ptrdiff_t step;
          uint8_t back;
          // Needed because 13 is 8 + 4 + 1 and so contains LOWER: without the test, that corner
          // code would pass as a side facing back.
          bool notThirteen;
        };
        // With P at RIGHT | LOWER, flag 1, UPPER in the cell below but no LEFT in the one to the
        // right, the corner becomes 2 and P shrinks from 5 to 4. A later call sees the sides an
        // earlier one left and overwrites its code, so for one flag the region cut wins over the
        // province cut.
        auto cut = [&](uint8_t* layer, uint8_t sides, uint8_t flag, uint8_t code, const SKeep& a, const SKeep& b)
        {
          uint8_t& value = layer[ci];
          if ((value & sides) == 0 || (f & flag) == 0)
            return;
          cell.corner = code;
          for (const SKeep& keep : {a, b})
          {
            const size_t n = ci + keep.step;
            if ((layer[n] & keep.back) == 0 || (keep.notThirteen && P[n] == 13))
              value &= static_cast<uint8_t>(~keep.side);
          }
        };
        if (f != 0)
        {
          const ptrdiff_t row = static_cast<ptrdiff_t>(N);
          const SKeep lower{LOWER, row, UPPER, false};
          const SKeep upper{UPPER, -row, LOWER, false};
          const SKeep upperPastThirteen{UPPER, -row, LOWER, true};
          const SKeep right{RIGHT, 1, LEFT, false};
          const SKeep left{LEFT, -1, RIGHT, false};
          cut(P, RIGHT | LOWER, 1, 2, lower, right);
          cut(G, RIGHT | LOWER, 1, 18, lower, right);
          cut(P, LEFT | UPPER, 2, 2, upperPastThirteen, left);
          cut(G, LEFT | UPPER, 2, 18, upperPastThirteen, left);
          cut(P, RIGHT | UPPER, 8, 1, upper, right);
          cut(G, RIGHT | UPPER, 8, 17, upper, right);
          cut(P, LEFT | LOWER, 4, 1, lower, left);
          cut(G, LEFT | LOWER, 4, 17, lower, left);
        }
      }
      // A cut can take the last side and leave the bare REGION bit, which would otherwise count as
      // a border in steps 5 and 6.
      if (g == REGION)
        g = 0;
    }

  // 5. Sides carried on into the neighbours of a cut, and corner pieces in the cells beside a coast step.
  // The side each neighbour gets is the opposite one.
  static constexpr uint8_t OPPOSITE[4] = {LEFT, RIGHT, UPPER, LOWER};
  struct SPiece
  {
    int side;
    uint8_t mask;
    int diagonal;
    uint8_t same;
  };
  // By the side of the neighbour point whose coast flags are tested; the diagonal pixels are upper left 0,
  // upper right 1, lower right 2 and lower left 3.
  static constexpr SPiece PIECES[8] = {{3, 1 | 2, 0, 4}, {3, 4 | 8, 1, 5}, {0, 1 | 2, 2, 6}, {0, 4 | 8, 1, 5},
                                       {1, 1 | 2, 0, 4}, {1, 4 | 8, 3, 3}, {2, 1 | 2, 2, 6}, {2, 4 | 8, 3, 3}};
  // Counted in pixels, w to a row, because these steps index regions and not cells.
  const ptrdiff_t diagonalStep[4] = {-static_cast<ptrdiff_t>(w) - 1, -static_cast<ptrdiff_t>(w) + 1,
                                     static_cast<ptrdiff_t>(w) + 1, static_cast<ptrdiff_t>(w) - 1};
  for (int32_t y = 1; y <= H - 2; ++y)
    for (int32_t x = 1; x <= W - 2; ++x)
    {
      const size_t ci = at(x, y);
      SBorderCell& cell = cells[ci];
      const uint8_t k = cell.corner;
      // A cut with LOWER gives the cell below UPPER, so that the line goes on past the diagonal.
      // Cells whose province layer holds a corner code are left alone in both layers, because an
      // added bit could turn the code into another: 3 with 4 added reads as 7.
      auto extend = [&](uint8_t* layer, uint8_t value, uint8_t extra)
      {
        for (int s = 0; s < 4; ++s)
          if ((value & SIDES[s]) != 0 && !IsLocked(P[ci + cellStep[s]]))
            layer[ci + cellStep[s]] |= OPPOSITE[s] | extra;
      };
      if ((k & (1 | 2 | 16)) != 0 && G[ci] != 0)
      {
        extend(G, G[ci], REGION);
        continue;
      }
      if ((k & (1 | 2)) != 0)
      {
        extend(P, P[ci], 0);
        continue;
      }
      const size_t i = pixel(x, y);
      // The first row that matches decides, so the order of PIECES matters. Cells with a cut code
      // never get here, since 1, 2, 17 and 18 all have bit 1 or 2. Flag 1 on the upper point and
      // another region at the upper left give 4 + 16 = 20.
      for (const SPiece& piece : PIECES)
        if ((flags(ci + cellStep[piece.side]) & piece.mask) != 0)
        {
          const bool same = regions[i] == regions[i + diagonalStep[piece.diagonal]];
          cell.corner = same ? piece.same : static_cast<uint8_t>(piece.same + REGION);
          break;
        }
    }

  // 6. Region and province sides that meet in a cell become its corner code; both layers go into the border.
  struct SMerge
  {
    uint8_t region, province, code;
  };
  static constexpr SMerge MERGES[8] = {{17, 4, 3},  {20, 1, 7},  {20, 2, 11}, {18, 4, 12},
                                       {24, 1, 13}, {17, 8, 14}, {18, 8, 15}, {24, 2, 3}};
  for (int32_t y = 1; y <= H - 2; ++y)
    for (int32_t x = 1; x <= W - 2; ++x)
    {
      const size_t ci = at(x, y);
      uint8_t& p = P[ci];
      uint8_t& g = G[ci];
      if ((p | g) == 0)
        continue;
      // Catches pairs that appear when steps 4 and 5 take sides away or add them. Only exact
      // values match: 17 with 4 becomes 3, while 17 with 5 goes on to the OR below and gives 21.
      // After a match g is 0, so no further row can fit.
      for (const SMerge& merge : MERGES)
        if (g == merge.region && p == merge.province)
        {
          g = 0;
          p = merge.code;
        }
      cells[ci].border |= static_cast<uint8_t>(p | g);
    }

  // 7. The edge columns take the shading of the third column in from their edge (a map narrower than three
  // pixels has no such column).
  if (W >= 3)
    for (int32_t y = 1; y < H; ++y)
    {
      cells[at(0, y)].shade = cells[at(1, y)].shade = cells[at(3, y)].shade;
      cells[at(W - 1, y)].shade = cells[at(W - 2, y)].shade = cells[at(W - 3, y)].shade;
    }
}

// The factor 8 fits the byte: the largest code FillBitmap can make, 31, becomes 248. Once
// BuildPointTable has emptied the bitmap, the answer is 0 everywhere.
uint8_t CBorderManager::GetScaledBorderCode(int32_t x, int32_t y) const
{
  if (m_Bitmap.empty() || x < 0 || y < 0 || x >= m_CellColumns || y >= m_CellRows)
    return 0;
  return static_cast<uint8_t>(
      m_Bitmap[static_cast<size_t>(y) * static_cast<size_t>(m_CellColumns) + static_cast<size_t>(x)].border * 8);
}

uint8_t CBorderManager::GetScaledCornerCode(int32_t x, int32_t y) const
{
  if (m_Bitmap.empty() || x < 0 || y < 0 || x >= m_CellColumns || y >= m_CellRows)
    return 0;
  return static_cast<uint8_t>(
      m_Bitmap[static_cast<size_t>(y) * static_cast<size_t>(m_CellColumns) + static_cast<size_t>(x)].corner * 8);
}

void CBorderManager::BuildBorderQuads(int32_t x, int32_t y, int32_t width, int32_t height,
                                      CPrimitivesContainer& container)
{
  // Released first, so that a quad without border pixels ends up empty and does not keep old
  // geometry.
  container.Release();
  if (m_Bitmap.empty())
    return;
  const float cx = static_cast<float>(x) + static_cast<float>(width) * 0.5f;
  const float cy = static_cast<float>(y) + static_cast<float>(height) * 0.5f;
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
  for (int32_t px = x; px < x + width; ++px)
    for (int32_t py = y; py < y + height; ++py)
    {
      // The first two columns and rows get no squares. A full scratch array drops the remaining
      // pixels of the quad; the indices have no test of their own, so QUAD_INDEX_LIMIT must be at
      // least one and a half times QUAD_VERTEX_LIMIT.
      if (px >= m_Width || py >= m_Height || px < 2 || py < 2 || vertexCount + 4 > QUAD_VERTEX_LIMIT)
        continue;
      const SBorderCell& cell =
          m_Bitmap[static_cast<size_t>(py) * static_cast<size_t>(m_CellColumns) + static_cast<size_t>(px)];
      if ((cell.border == 0 && cell.corner == 0) || !m_Map->IsWaterAt(px, py))
        continue;
      const auto n = static_cast<uint16_t>(vertexCount);
      for (const uint16_t index : {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n})
        m_QuadIndices[static_cast<size_t>(indexCount++)] = index;
      const float fx = static_cast<float>(px) - cx;
      const float fy = static_cast<float>(py) - cy;
      // The square reaches one pixel to the left and up from the pixel's position. In a quad at x
      // 256 with width 256 the centre is 384, so pixel 260 spans -125 to -124.
      const auto x0 = static_cast<int16_t>(fx - 1.0f);
      const auto x1 = static_cast<int16_t>(fx);
      const auto y0 = static_cast<int16_t>(fy - 1.0f);
      const auto y1 = static_cast<int16_t>(fy);
      for (const SQuadVertex& vertex : {SQuadVertex{x0, y0, 0, 1, cell.border, cell.corner},
                                        SQuadVertex{x0, y1, 0, 0, cell.border, cell.corner},
                                        SQuadVertex{x1, y1, 1, 0, cell.border, cell.corner},
                                        SQuadVertex{x1, y0, 1, 1, cell.border, cell.corner}})
        m_QuadVertices[static_cast<size_t>(vertexCount++)] = vertex;
    }
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (vertexCount == 0 || device == nullptr)
    return;
  // Dynamic only in the default pool, which the owner then empties before a reset.
  if (container.CreateVertices(device, vertexCount, static_cast<int32_t>(sizeof(SQuadVertex)), 0, !container.IsManaged()))
    if (void* vertices = container.LockVertices())
    {
      std::memcpy(vertices, m_QuadVertices.data(), static_cast<size_t>(vertexCount) * sizeof(SQuadVertex));
      container.UnlockVertices();
    }
  if (container.CreateIndices(device, indexCount, true))
    if (void* indices = container.LockIndices())
    {
      std::memcpy(indices, m_QuadIndices.data(), static_cast<size_t>(indexCount) * sizeof(uint16_t));
      container.UnlockIndices();
    }
}

// Keeps the cells of the border points and of their four neighbours for the later updates.
// m_Columns, m_Cells and m_OnBorder are filled in parallel, row by row; m_BorderEntries,
// m_UpperEntries, m_LowerEntries and m_Neighbourhoods share a second index, one per on-border
// entry. The bitmap is read and then emptied, so this can run only once, after the last quad is
// built.
void CBorderManager::BuildPointTable(const std::vector<std::vector<CPoint<int32_t>>>& borderPoints)
{
  struct SEntry
  {
    int32_t x;
    SBorderCell cell;
    bool onBorder;
  };
  const int32_t columns = m_CellColumns;
  const int32_t rows = m_CellRows;
  std::vector<std::vector<SEntry>> table(static_cast<size_t>(rows));
  // Where each point's entry stands in its row, -1 for none: the rows are sorted only at the end.
  std::vector<int32_t> slot(m_Bitmap.size(), -1);
  auto cellAt = [&](int32_t x, int32_t y) -> size_t
  { return static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x); };
  auto enter = [&](int32_t x, int32_t y, bool onBorder)
  {
    const size_t at = cellAt(x, y);
    std::vector<SEntry>& row = table[static_cast<size_t>(y)];
    // A point met twice keeps one entry. A border point raises an entry made for a neighbour to
    // on-border, and nothing lowers it again.
    if (slot[at] >= 0)
    {
      if (onBorder)
      {
        row[static_cast<size_t>(slot[at])].cell = m_Bitmap[at];
        row[static_cast<size_t>(slot[at])].onBorder = true;
      }
      return;
    }
    slot[at] = static_cast<int32_t>(row.size());
    row.push_back({x, m_Bitmap[at], onBorder});
  };
  for (const std::vector<CPoint<int32_t>>& points : borderPoints)
    for (const CPoint<int32_t>& point : points)
    {
      const int32_t x = point.x;
      const int32_t y = point.y;
      if (x < 0 || y < 0 || x >= columns || y >= rows)
        continue;
      enter(x, y, true);
      if (x + 1 < columns)
        enter(x + 1, y, false);
      if (y + 1 < rows)
        enter(x, y + 1, false);
      if (x - 1 >= 0)
        enter(x - 1, y, false);
      if (y - 1 >= 0)
        enter(x, y - 1, false);
    }

  // One start more than there are rows, so that row y is always the range from start y to start y
  // + 1. Rows of 3, 0 and 2 entries give 0, 3, 3, 5.
  m_RowStarts.assign(static_cast<size_t>(rows) + 1, 0);
  size_t total = 0;
  for (int32_t y = 0; y < rows; ++y)
  {
    std::vector<SEntry>& row = table[static_cast<size_t>(y)];
    std::stable_sort(row.begin(), row.end(), [](const SEntry& a, const SEntry& b) { return a.x < b.x; });
    m_RowStarts[static_cast<size_t>(y)] = static_cast<int32_t>(total);
    total += row.size();
  }
  m_RowStarts[static_cast<size_t>(rows)] = static_cast<int32_t>(total);
  m_Columns.clear();
  m_Columns.reserve(total);
  m_Cells.clear();
  m_Cells.reserve(total);
  m_OnBorder.clear();
  m_OnBorder.reserve(total);
  for (int32_t y = 0; y < rows; ++y)
    for (const SEntry& entry : table[static_cast<size_t>(y)])
    {
      m_Columns.push_back(entry.x);
      m_Cells.push_back(entry.cell);
      // The top and bottom rows of the grid never count as on the border, so each on-border entry
      // has a row above and one below.
      m_OnBorder.push_back(entry.onBorder && y >= 1 && y <= m_Height - 1 ? 1 : 0);
    }
  table = {};
  slot = {};

  // The same column in the rows above and below, for every on-border entry: the columns of a row ascend, so
  // the search in each neighbouring row goes on from where it stood for the entry before.
  m_BorderEntries.clear();
  m_UpperEntries.clear();
  m_LowerEntries.clear();
  m_Neighbourhoods.clear();
  for (int32_t y = 1; y < rows - 1; ++y)
  {
    int32_t above = m_RowStarts[static_cast<size_t>(y - 1)];
    int32_t below = m_RowStarts[static_cast<size_t>(y + 1)];
    const int32_t aboveEnd = m_RowStarts[static_cast<size_t>(y)];
    const int32_t belowEnd = m_RowStarts[static_cast<size_t>(y + 2)];
    for (int32_t k = m_RowStarts[static_cast<size_t>(y)]; k < m_RowStarts[static_cast<size_t>(y + 1)]; ++k)
    {
      if (m_OnBorder[static_cast<size_t>(k)] == 0)
        continue;
      const int32_t x = m_Columns[static_cast<size_t>(k)];
      while (above < aboveEnd && m_Columns[static_cast<size_t>(above)] < x)
        ++above;
      while (below < belowEnd && m_Columns[static_cast<size_t>(below)] < x)
        ++below;
      m_BorderEntries.push_back(k);
      m_UpperEntries.push_back(above < aboveEnd && m_Columns[static_cast<size_t>(above)] == x ? above : -1);
      m_LowerEntries.push_back(below < belowEnd && m_Columns[static_cast<size_t>(below)] == x ? below : -1);
      // The template ids the updates read, with the positions they leave out; they never change.
      SNeighbourhood hood{x, y, x < m_Width - 1 && y < m_Height - 1, {-1, -1, -1, -1, -1}, 0};
      // The order is the pixel itself, then right, left, lower, upper, so ids[i] goes with SIDES[i
      // - 1] in RecomputeCells. An id left at -1 counts as missing there; at x = 1 the left one
      // does, although column 0 exists.
      if (hood.updated)
      {
        hood.ids[0] = m_Map->GetProvinceIdAt(x, y);
        if (x + 2 < columns)
          hood.ids[1] = m_Map->GetProvinceIdAt(x + 1, y);
        if (x >= 2)
          hood.ids[2] = m_Map->GetProvinceIdAt(x - 1, y);
        if (y + 2 < rows)
          hood.ids[3] = m_Map->GetProvinceIdAt(x, y + 1);
        if (y >= 2)
          hood.ids[4] = m_Map->GetProvinceIdAt(x, y - 1);
        hood.maskPasses = MaskPasses(x, y);
      }
      m_Neighbourhoods.push_back(hood);
    }
  }

  m_Bitmap = {};
  m_ByteGrid = {};
  m_TableBuilt = true;
}

// Binary search in one row, which relies on ascending columns. Null before the table is built and
// for a cell that is neither a border point nor beside one. The pointer leads into m_Cells, so a
// write through it changes the table.
SBorderCell* CBorderManager::FindCell(int32_t x, int32_t y)
{
  if (!m_TableBuilt || y < 0 || y >= m_CellRows)
    return nullptr;
  const auto first = m_Columns.begin() + m_RowStarts[static_cast<size_t>(y)];
  const auto last = m_Columns.begin() + m_RowStarts[static_cast<size_t>(y) + 1];
  const auto found = std::lower_bound(first, last, x);
  if (found == last || *found != x)
    return nullptr;
  return &m_Cells[static_cast<size_t>(found - m_Columns.begin())];
}

bool CBorderManager::IsOnBorder(int32_t x, int32_t y) const
{
  auto* self = const_cast<CBorderManager*>(this);
  const SBorderCell* cell = self->FindCell(x, y);
  return cell != nullptr && m_OnBorder[static_cast<size_t>(cell - m_Cells.data())] != 0;
}

// Goes over the whole table each time; the dirty rectangles are not used. The order is fixed:
// trimming compares a cell with its neighbours' new country sides, and the last pass needs the
// corner bits that trimming sets.
void CBorderManager::UpdateBorders(int32_t flags, const std::deque<SDirtyRect>&, bool)
{
  if (!m_TableBuilt)
    return;
  RecomputeCells(flags);
  TrimCountryCorners(flags);
  ResolveCountryCorners(flags);
}

void CBorderManager::RecomputeCells(int32_t flags)
{
  const bool countries = (flags & UPDATE_COUNTRIES) != 0;
  const bool shade = (flags & UPDATE_SHADE) != 0;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const bool fog = state == nullptr || state->IsFogOfWar();
  // The owners' country indices by province id, read once for the pass.
  std::vector<int32_t> owners;
  if (countries)
  {
    owners.assign(static_cast<size_t>(std::max(0, m_Map->GetProvinceCount())), 0);
    for (size_t id = 0; id < owners.size(); ++id)
      if (const CProvince* province = m_Map->GetProvince(static_cast<int32_t>(id)))
        owners[id] = province->GetOwner().GetIndex();
  }
  auto owner = [&owners](int32_t id)
  { return id >= 0 && static_cast<size_t>(id) < owners.size() ? owners[static_cast<size_t>(id)] : 0; };
  static constexpr uint8_t SIDES[4] = {RIGHT, LEFT, LOWER, UPPER};

  for (size_t j = 0; j < m_BorderEntries.size(); ++j)
  {
    const SNeighbourhood& hood = m_Neighbourhoods[j];
    if (!hood.updated)
      continue;
    SBorderCell& cell = m_Cells[static_cast<size_t>(m_BorderEntries[j])];
    const SIdInfo* infos[5];
    int32_t missing = 0;
    for (int i = 0; i < 5; ++i)
    {
      infos[i] = hood.ids[i] >= 0 && Info(hood.ids[i]).exists ? &Info(hood.ids[i]) : nullptr;
      if (infos[i] == nullptr)
        ++missing;
    }
    if (shade)
      cell.shade = 20;
    if (missing > 2)
    {
      if (shade)
        cell.shade = SPARSE_SHADE;
      continue;
    }
    if (shade)
    {
      int32_t s = 64;
      if (fog)
      {
        // A missing pixel counts as shaded: a shaded cell with one shaded and one missing
        // neighbour gets 40 - 20 = 20. The lowest value is 0.
        s = infos[0] == nullptr || infos[0]->shaded ? 40 : 64;
        for (int i = 1; i < 5; ++i)
          if (infos[i] == nullptr || infos[i]->shaded)
            s -= 10;
      }
      cell.shade = static_cast<uint8_t>(std::min(255, s));
    }
    if (!countries)
      continue;
    cell.country = 0;
    const SIdInfo* c = infos[0];
    if (c == nullptr || !c->nonZero || !c->land)
      continue;
    const int32_t own = owner(hood.ids[0]);
    for (int i = 1; i < 5; ++i)
    {
      const SIdInfo* n = infos[i];
      // With owner 12 here and 30 to the right and below, both sides passing the coast mask,
      // country becomes 1 | 4 = 5.
      if (n != nullptr && n->nonZero && n->land && owner(hood.ids[i]) != own &&
          (hood.maskPasses & SIDES[i - 1]) != 0)
        cell.country |= SIDES[i - 1];
    }
  }
}

// Finds the cell next to border entry j on the side given by a single side bit. Left and right
// neighbours sit directly before or after it in the row, if their column is adjacent; upper and
// lower ones were looked up by BuildPointTable. Null when the table has no such cell.
SBorderCell* CBorderManager::RowNeighbour(size_t j, int32_t side)
{
  const int32_t k = m_BorderEntries[j];
  const SNeighbourhood& hood = m_Neighbourhoods[j];
  int32_t entry = -1;
  switch (side)
  {
  case RIGHT:
  case LEFT:
  {
    // Only an entry of the same row: the first and last entries of a row have no neighbour beyond the row.
    const int32_t other = side == RIGHT ? k + 1 : k - 1;
    if (other >= m_RowStarts[static_cast<size_t>(hood.y)] && other < m_RowStarts[static_cast<size_t>(hood.y) + 1] &&
        m_Columns[static_cast<size_t>(other)] == hood.x + (side == RIGHT ? 1 : -1))
      entry = other;
    break;
  }
  case LOWER:
    entry = m_LowerEntries[j];
    break;
  default:
    entry = m_UpperEntries[j];
    break;
  }
  return entry >= 0 ? &m_Cells[static_cast<size_t>(entry)] : nullptr;
}

// Does for country sides what step 4 of FillBitmap does for the other layers, with the same pairs
// of sides and coast flags. Bit 8 of the corner byte marks that the country border takes part in
// the corner.
void CBorderManager::TrimCountryCorners(int32_t flags)
{
  if ((flags & UPDATE_COUNTRIES) == 0)
    return;
  for (size_t j = 0; j < m_BorderEntries.size(); ++j)
  {
    const SNeighbourhood& hood = m_Neighbourhoods[j];
    if (!hood.updated)
      continue;
    SBorderCell& cell = m_Cells[static_cast<size_t>(m_BorderEntries[j])];
    if (cell.country == 0)
    {
      // Corner bytes last from one update to the next, so a country bit from an earlier border has
      // to be taken off here.
      cell.corner &= static_cast<uint8_t>(~8);
      continue;
    }
    if (cell.corner == 0)
      continue;
    const uint8_t f = CoastFlags(hood.x, hood.y);
    if (f == 0)
      continue;
    auto has = [this, j](int32_t side, uint8_t bit)
    {
      const SBorderCell* neighbour = RowNeighbour(j, side);
      return neighbour != nullptr && (neighbour->country & bit) != 0;
    };
    // With country RIGHT | LOWER, flag 1, corner 2, and UPPER below but no LEFT to the right, the
    // corner becomes 10 and country shrinks from 5 to 4. Entries are in row order, so the upper
    // and left neighbours have been trimmed already.
    auto trim = [&](uint8_t sides, uint8_t flag, uint8_t first, uint8_t firstOpposite, uint8_t second,
                    uint8_t secondOpposite)
    {
      if ((cell.country & sides) == 0 || (f & flag) == 0)
        return;
      cell.corner |= 8;
      if (!has(first, firstOpposite))
        cell.country &= static_cast<uint8_t>(~first);
      if (!has(second, secondOpposite))
        cell.country &= static_cast<uint8_t>(~second);
    };
    trim(RIGHT | LOWER, 1, LOWER, UPPER, RIGHT, LEFT);
    trim(LEFT | UPPER, 2, UPPER, LOWER, LEFT, RIGHT);
    trim(RIGHT | UPPER, 8, UPPER, LOWER, RIGHT, LEFT);
    trim(LEFT | LOWER, 4, LOWER, UPPER, LEFT, RIGHT);
  }
}

// The low three bits of the corner byte pick the case, so a region form such as 18 acts like 2.
// Cuts pass their country sides on to the neighbours; the corner pieces 3 to 6 take or lose bit 8
// by what the cells beside them hold.
void CBorderManager::ResolveCountryCorners(int32_t flags)
{
  if ((flags & UPDATE_COUNTRIES) == 0)
    return;
  for (size_t j = 0; j < m_BorderEntries.size(); ++j)
  {
    if (!m_Neighbourhoods[j].updated)
      continue;
    SBorderCell& cell = m_Cells[static_cast<size_t>(m_BorderEntries[j])];
    auto corner = [this, j](int32_t side)
    {
      const SBorderCell* neighbour = RowNeighbour(j, side);
      return neighbour != nullptr ? neighbour->corner : uint8_t(0);
    };
    // Both neighbours that could hold the cut are asked, a missing one counting as 0. The value is
    // a cut code with bit 8: pieces 3 and 5 lie beside coast flags 4 and 8, whose cut is 1, hence
    // 9; pieces 4 and 6 lie beside flags 1 and 2, whose cut is 2, hence 10.
    auto piece = [&](int32_t first, int32_t second, uint8_t value)
    {
      if (corner(first) == value || corner(second) == value)
        cell.corner |= 8;
      else
        cell.corner &= static_cast<uint8_t>(~8);
    };
    switch (cell.corner & 7)
    {
    case 1:
    case 2:
    {
      // Left comes before right here, unlike in the other side arrays; what counts is the pairing
      // with OPPOSITE.
      static constexpr uint8_t SIDES[4] = {LEFT, RIGHT, LOWER, UPPER};
      static constexpr uint8_t OPPOSITE[4] = {RIGHT, LEFT, UPPER, LOWER};
      for (int i = 0; i < 4; ++i)
        if ((cell.country & SIDES[i]) != 0)
          if (SBorderCell* neighbour = RowNeighbour(j, SIDES[i]))
            neighbour->country |= OPPOSITE[i];
      break;
    }
    case 3:
      piece(LEFT, LOWER, 9);
      break;
    case 4:
      piece(LEFT, UPPER, 10);
      break;
    case 5:
      piece(RIGHT, UPPER, 9);
      break;
    case 6:
      piece(RIGHT, LOWER, 10);
      break;
    default:
      break;
    }
  }
}

// The countdown starts at 2 and the call here takes the first step, so the texture is refreshed by
// the next call of RefreshAfterReset and not during the reset.
void CBorderManager::OnResetDevice()
{
  m_ResetPending = true;
  m_ResetCountdown = 2;
  RefreshAfterReset();
}

// Does nothing unless a reset is pending, so it can be called repeatedly. Another reset before the
// refresh starts the countdown again.
void CBorderManager::RefreshAfterReset()
{
  if (!m_ResetPending)
    return;
  if (--m_ResetCountdown > 0)
    return;
  if (m_RefreshBorderTexture)
    m_RefreshBorderTexture();
  m_ResetPending = false;
}
