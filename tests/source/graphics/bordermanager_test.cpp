// The border manager: the cells of small drawn maps and of the sample world, the cache file, the water border
// quads, the point table and the updates of country sides and shading.
#include "graphics/bordermanager.h"

#include "country/country.h"
#include "gfx/primitivescontainer.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/mapcache.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/graphics/samplemap.h"
#include "source/map/mapfolder.h"
#include "state/currentgamestate.h"
#include "support/golden.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using PointLists = std::vector<std::vector<CPoint<int32_t>>>;

std::string Bytes(const std::vector<SBorderCell>& cells)
{
  return std::string(reinterpret_cast<const char*>(cells.data()), cells.size() * sizeof(SBorderCell));
}

// Per province id, every pixel with a neighbour of another id on one of its four sides.
PointLists BorderPixels(const CMap& map)
{
  PointLists lists(static_cast<size_t>(map.GetProvinceCount()));
  for (int32_t y = 0; y < map.GetHeight(); ++y)
    for (int32_t x = 0; x < map.GetWidth(); ++x)
    {
      const int32_t id = map.GetProvinceIdAt(x, y);
      const bool border = (x + 1 < map.GetWidth() && map.GetProvinceIdAt(x + 1, y) != id) ||
                          (x > 0 && map.GetProvinceIdAt(x - 1, y) != id) ||
                          (y + 1 < map.GetHeight() && map.GetProvinceIdAt(x, y + 1) != id) ||
                          (y > 0 && map.GetProvinceIdAt(x, y - 1) != id);
      if (border && id > 0 && id < map.GetProvinceCount())
        lists[static_cast<size_t>(id)].push_back({x, y});
    }
  return lists;
}

class BorderManagerTest : public SampleMapTest
{
protected:
  CMap* LoadSampleWithCache()
  {
    CMap* map = LoadSampleMap();
    if (map != nullptr && map->GetMapCache() == nullptr)
      map->MakeMapCache();
    return map;
  }
  fs::path CacheFile() const { return m_Root / "user" / "map" / "cache" / CBorderManager::CACHE_NAME; }
  std::string ReadCache() const { return ReadWholeFile(CacheFile()); }
  void WriteCache(const std::string& bytes) const { std::ofstream(CacheFile(), std::ios::binary) << bytes; }
  std::unique_ptr<CBorderManager> Make(CMap* map)
  {
    return std::make_unique<CBorderManager>(m_Graphics.get(), map, 50, 50, CProvinceManager::QuadsFor(map->GetWidth()),
                                            CProvinceManager::QuadsFor(map->GetHeight()));
  }
};

// A small map of its own, drawn as rows of ids, loaded with its map cache; the manager takes no graphics.
class DrawnBorderMapTest : public ::testing::Test
{
protected:
  void TearDown() override { Unmount(); }

  CMap* Load(const SMapFolder& folder)
  {
    Unmount();
    m_Root = fs::path(testing::TempDir()) / ("drawnbordermap_" + std::to_string(getpid()));
    fs::remove_all(m_Root);
    folder.Write(m_Root / "data");
    fs::create_directories(m_Root / "user");
    EXPECT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data((m_Root / "data").string());
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    EXPECT_TRUE(VirtualFileSystem::SetWriteFolder(CString((m_Root / "user").string()), true));
    EXPECT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
    m_Mounted = true;
    SMapLoadResult result = LoadMap(nullptr);
    EXPECT_NE(result.map, nullptr) << result.error;
    m_Map.reset(result.map);
    if (m_Map)
      m_Map->MakeMapCache();
    return m_Map.get();
  }

  void Unmount()
  {
    m_Map.reset();
    if (!m_Mounted)
      return;
    CreateTextDatabase(CByteBlob(), 1);
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
    fs::remove_all(m_Root);
    m_Mounted = false;
  }

  fs::path m_Root;
  std::unique_ptr<CMap> m_Map;
  bool m_Mounted = false;
};

SMapFolder Drawn(std::vector<std::string> rows, const std::string& seaStarts, const std::string& regions)
{
  SMapFolder folder;
  folder.rows = std::move(rows);
  folder.provinceCount = 3;
  folder.seaStarts = seaStarts;
  folder.continents = "westland = { 1 2 }\n";
  folder.regions = regions;
  folder.texts = {{"westland", "Westland"}, {"MAP_REGION_NAME", "Region of $NAME$"}};
  return folder;
}

struct SExpectedCell
{
  int32_t x, y;
  uint8_t border, corner;
};
} // namespace

// Province sides inside a region, region sides (16 added) across regions, sea-zone sides whatever their
// regions, none between land and sea; a diagonal step gets corner bytes; a 2 x 2 map keeps only the edge columns'
// bits, where the left edge's sides stay in its layer and the right edge's reach the border byte.
TEST_F(DrawnBorderMapTest, TheCellsOfSmallMapsCarryTheirSidesAndCorners)
{
  const std::vector<std::string> halves = {"111222", "111222", "111222", "111222"};
  const std::vector<std::string> staircase = {"111111", "111112", "111122", "111222", "112222", "122222"};
  struct SCase
  {
    const char* name;
    SMapFolder folder;
    std::vector<SExpectedCell> cells;
  };
  const SCase cases[] = {
      {"one region",
       Drawn(halves, "", "one_region = { 1 2 }\n"),
       {{2, 1, 1, 0}, {3, 1, 2, 0}, {2, 2, 1, 0}, {3, 2, 2, 0}}},
      {"two regions",
       Drawn(halves, "", "a_region = { 1 }\nb_region = { 2 }\n"),
       {{2, 1, 17, 0}, {3, 1, 18, 0}, {2, 2, 17, 0}, {3, 2, 18, 0}}},
      {"two sea zones",
       Drawn(halves, "1 2", "a_region = { 1 }\nb_region = { 2 }\n"),
       {{2, 1, 1, 0}, {3, 1, 2, 0}, {2, 2, 1, 0}, {3, 2, 2, 0}}},
      {"land and sea", Drawn(halves, "2", "one_region = { 1 2 }\n"), {{2, 1, 0, 0}, {3, 1, 0, 0}, {4, 1, 0, 0}}},
      // The step cell's sides are cut back, it draws the cut; the cells beside it take corner pieces.
      {"diagonal step", Drawn(staircase, "", "one_region = { 1 2 }\n"), {{4, 2, 0, 2}, {3, 2, 0, 6}, {4, 1, 1, 6}}},
      {"diagonal step across regions",
       Drawn(staircase, "", "a_region = { 1 }\nb_region = { 2 }\n"),
       {{4, 2, 0, 18}, {3, 2, 0, 22}, {4, 1, 17, 22}}},
      {"2 x 2", Drawn({"11", "22"}, "", "one_region = { 1 2 }\n"),
       {{0, 0, 0, 0}, {1, 0, 8, 0}, {2, 0, 0, 0}, {0, 1, 1, 0}, {1, 1, 6, 0}, {2, 1, 0, 0}, {0, 2, 0, 0}}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CMap* map = Load(c.folder);
    ASSERT_NE(map, nullptr);
    CBorderManager manager(nullptr, map, 50, 50, 1, 1);
    const int32_t columns = map->GetWidth() + 1;
    for (const SExpectedCell& e : c.cells)
    {
      const SBorderCell& cell = manager.GetBitmap()[static_cast<size_t>(e.y * columns + e.x)];
      EXPECT_EQ(int(cell.border), int(e.border)) << e.x << ", " << e.y;
      EXPECT_EQ(int(cell.corner), int(e.corner)) << e.x << ", " << e.y;
      EXPECT_EQ(int(cell.country), 0);
      EXPECT_EQ(int(manager.GetScaledBorderCode(e.x, e.y)), (e.border * 8) & 0xFF);
      EXPECT_EQ(int(manager.GetScaledCornerCode(e.x, e.y)), (e.corner * 8) & 0xFF);
    }
    // Column 0 carries 1 in rows 1 to H - 1, nothing in rows 0 and H.
    for (int32_t y = 0; y <= map->GetHeight(); ++y)
      EXPECT_EQ(int(manager.GetBitmap()[static_cast<size_t>(y * columns)].border),
                y >= 1 && y < map->GetHeight() ? 1 : 0)
          << "row " << y;
  }
}

// In a running game seen by a country, a province marked shaded darkens its own cells and its neighbours'.
TEST_F(DrawnBorderMapTest, InAGameShadedProvincesDarkenTheShading)
{
  SMapFolder folder = Drawn({"111111", "111111", "112111", "111111", "111111"}, "", "one_region = { 1 2 }\n");
  CMap* map = Load(folder);
  ASSERT_NE(map, nullptr);
  map->GetTemplate(2)->SetShaded(true);
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->SetGameRunning(true);
  state->SetLocalCountry(CCountryTag("WMA", 1));
  CBorderManager manager(nullptr, map, 50, 50, 1, 1);
  CCurrentGameState::DestroyInstance();
  const int32_t columns = map->GetWidth() + 1;
  auto shade = [&](int32_t x, int32_t y)
  { return int(manager.GetBitmap()[static_cast<size_t>(y * columns + x)].shade); };
  EXPECT_EQ(shade(2, 2), 40);
  EXPECT_EQ(shade(3, 2), 54);
  EXPECT_EQ(shade(2, 1), 54);
  EXPECT_EQ(shade(4, 3), 64);
  // The edge columns take the third column's shading.
  EXPECT_EQ(shade(0, 2), shade(3, 2));
  EXPECT_EQ(shade(5, 2), shade(3, 2));
}

// The sample world's cells are pinned byte for byte; outside a game every interior cell has shade 64.
TEST_F(BorderManagerTest, TheSampleWorldsCellsAreItsGoldenDump)
{
  CMap* map = LoadSampleWithCache();
  ASSERT_NE(map, nullptr);
  const auto manager = Make(map);
  ExpectGolden("map/border_bitmap_sample.bin", Bytes(manager->GetBitmap()));
  const int32_t columns = map->GetWidth() + 1;
  for (int32_t y = 1; y <= map->GetHeight() - 2; ++y)
    for (int32_t x = 1; x <= map->GetWidth() - 2; ++x)
      ASSERT_EQ(int(manager->GetBitmap()[static_cast<size_t>(y * columns + x)].shade), 64) << x << ", " << y;
  EXPECT_EQ(manager->GetTextureWidth(), 128);
  EXPECT_EQ(manager->GetTextureHeight(), 64);
}

// The first start writes the cache; a start with current caches reads it; stale caches, a cut file and another
// map's file are computed again (the last two with one Error line) and the file rewritten. Every start logs its
// timing line.
TEST_F(BorderManagerTest, TheCacheIsWrittenReadAndMadeAgainWhenStaleOrOfAnotherSize)
{
  CMap* map = LoadSampleWithCache();
  ASSERT_NE(map, nullptr);
  RecordingLog log({LOG_TIMING, LOG_ERROR});
  const std::string fresh = Bytes(Make(map)->GetBitmap());
  ASSERT_EQ(fresh.size(), size_t{4} * 129 * 65);
  EXPECT_EQ(ReadCache(), fresh);

  auto timingLines = [&log] {
    int lines = 0;
    for (const SLoggedLine& line : log.Lines())
      lines += line.category == LOG_TIMING && line.text.rfind("    CBorderManager::FillBitmap() <", 0) == 0;
    return lines;
  };
  auto errors = [&log] {
    std::vector<std::string> lines;
    for (const SLoggedLine& line : log.Lines())
      if (line.category == LOG_ERROR)
        lines.push_back(line.text);
    return lines;
  };
  EXPECT_EQ(timingLines(), 1);

  // A marked file read back shows the start read it rather than computed it.
  std::string marked = fresh;
  marked[4 * (129 * 10 + 10)] = 99;
  WriteCache(marked);
  map->WriteCacheVersion();
  EXPECT_EQ(Bytes(Make(map)->GetBitmap()), marked);
  EXPECT_EQ(timingLines(), 2);

  fs::remove(m_Root / "user" / "map" / "cache" / "time");
  ASSERT_TRUE(map->IsCacheOutOfDate());
  EXPECT_EQ(Bytes(Make(map)->GetBitmap()), fresh);
  EXPECT_EQ(ReadCache(), fresh);
  EXPECT_TRUE(errors().empty());

  map->WriteCacheVersion();
  const std::string path = CString(map->GetCacheFolder() + CBorderManager::CACHE_NAME).GetStdString();
  for (const std::string& wrong : {fresh.substr(0, fresh.size() / 2), std::string(4 * 3 * 3, '\x01')})
  {
    SCOPED_TRACE(wrong.size());
    log.Clear();
    WriteCache(wrong);
    EXPECT_EQ(Bytes(Make(map)->GetBitmap()), fresh);
    EXPECT_EQ(ReadCache(), fresh);
    EXPECT_EQ(errors(), std::vector<std::string>{"Border cache " + path + " holds " + std::to_string(wrong.size()) +
                                                 " bytes where the map needs " + std::to_string(fresh.size()) +
                                                 "; it is made again.\n"});
    EXPECT_EQ(timingLines(), 1);
  }
}

// Water cells with a border or corner inside a rectangle give one quad each, column by column; land and the
// first two columns and rows give none, and no buffers at all.
TEST_F(BorderManagerTest, WaterBorderQuadsCoverTheWaterCellsWithBorders)
{
  CMap* map = LoadSampleWithCache();
  ASSERT_NE(map, nullptr);
  const auto manager = Make(map);
  CPrimitivesContainer container;
  struct SEmpty
  {
    const char* name;
    int32_t x, y, width, height;
  };
  // Westmark's and Highmoor's land, and the ocean's columns 0 and 1.
  for (const SEmpty& c : {SEmpty{"land", 8, 8, 40, 16}, SEmpty{"columns 0 and 1", 0, 0, 2, 64},
                          SEmpty{"rows 0 and 1", 0, 0, 128, 2}})
  {
    SCOPED_TRACE(c.name);
    manager->BuildBorderQuads(c.x, c.y, c.width, c.height, container);
    EXPECT_EQ(container.GetVertexBuffer(), nullptr);
    EXPECT_EQ(container.GetIndexBuffer(), nullptr);
  }

  // The quad of the Middle Sea: x 50 to 99, y 0 to 49.
  const int32_t columns = map->GetWidth() + 1;
  std::vector<CPoint<int32_t>> qualifying;
  for (int32_t px = 50; px < 100; ++px)
    for (int32_t py = 2; py < 50; ++py)
    {
      const SBorderCell& cell = manager->GetBitmap()[static_cast<size_t>(py * columns + px)];
      if (map->IsWaterAt(px, py) && (cell.border != 0 || cell.corner != 0))
        qualifying.push_back({px, py});
    }
  ASSERT_FALSE(qualifying.empty());
  manager->BuildBorderQuads(50, 0, 50, 50, container);
  ASSERT_NE(container.GetVertexBuffer(), nullptr);
  EXPECT_EQ(container.GetVertexCount(), 4 * static_cast<int32_t>(qualifying.size()));
  EXPECT_EQ(container.GetIndexCount(), 6 * static_cast<int32_t>(qualifying.size()));
  EXPECT_EQ(container.GetStride(), 8);
  void* data = nullptr;
  ASSERT_EQ(container.GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  CBorderManager::SQuadVertex first[4];
  std::memcpy(first, data, sizeof first);
  container.GetVertexBuffer()->Unlock();
  const SBorderCell& cell = manager->GetBitmap()[static_cast<size_t>(qualifying[0].y * columns + qualifying[0].x)];
  // Relative to the centre (75, 25), the pixel's upper-left corner first, then down, right and up.
  const int16_t x1 = static_cast<int16_t>(qualifying[0].x - 75);
  const int16_t y1 = static_cast<int16_t>(qualifying[0].y - 25);
  const int16_t expected[4][4] = {{int16_t(x1 - 1), int16_t(y1 - 1), 0, 1},
                                  {int16_t(x1 - 1), y1, 0, 0},
                                  {x1, y1, 1, 0},
                                  {x1, int16_t(y1 - 1), 1, 1}};
  for (int k = 0; k < 4; ++k)
  {
    EXPECT_EQ(first[k].x, expected[k][0]) << k;
    EXPECT_EQ(first[k].y, expected[k][1]) << k;
    EXPECT_EQ(first[k].u, expected[k][2]) << k;
    EXPECT_EQ(first[k].v, expected[k][3]) << k;
    EXPECT_EQ(first[k].border, cell.border);
    EXPECT_EQ(first[k].corner, cell.corner);
  }
}

// A point given twice, or after it came in as a neighbour, is one on-border entry; rows 0 and H hold no
// on-border entry; points off the table have no cell; the dense cells go with the table.
TEST_F(BorderManagerTest, ThePointTableHoldsEachPointOnceWithItsNeighbours)
{
  CMap* map = LoadSampleWithCache();
  ASSERT_NE(map, nullptr);
  const auto manager = Make(map);
  const std::vector<SBorderCell> dense = manager->GetBitmap();
  EXPECT_EQ(manager->FindCell(10, 10), nullptr) << "no table yet";
  const int32_t H = map->GetHeight();
  manager->BuildPointTable({{{10, 10}, {10, 10}}, {{11, 10}}, {{5, 0}, {5, H}}});
  EXPECT_TRUE(manager->IsTableBuilt());
  EXPECT_TRUE(manager->GetBitmap().empty());
  // (10, 10) and its four, (11, 10) and its three new ones, (5, 0) and (5, H) with three neighbours each.
  EXPECT_EQ(manager->GetTableSize(), 5 + 3 + 4 + 4);
  EXPECT_TRUE(manager->IsOnBorder(10, 10));
  EXPECT_TRUE(manager->IsOnBorder(11, 10));
  EXPECT_FALSE(manager->IsOnBorder(9, 10));
  EXPECT_FALSE(manager->IsOnBorder(5, 0));
  EXPECT_FALSE(manager->IsOnBorder(5, H));
  const int32_t columns = map->GetWidth() + 1;
  for (const CPoint<int32_t>& p : std::vector<CPoint<int32_t>>{{10, 10}, {9, 10}, {10, 11}, {12, 10}, {5, H}})
  {
    const SBorderCell* cell = manager->FindCell(p.x, p.y);
    ASSERT_NE(cell, nullptr) << p.x << ", " << p.y;
    EXPECT_EQ(*cell, dense[static_cast<size_t>(p.y * columns + p.x)]);
  }
  for (const CPoint<int32_t>& p : std::vector<CPoint<int32_t>>{{13, 10}, {10, 12}, {0, 0}, {6, 1}, {5, -1}, {5, H + 1}})
    EXPECT_EQ(manager->FindCell(p.x, p.y), nullptr) << p.x << ", " << p.y;

  // Rows 0 and H are never updated.
  SBorderCell* top = manager->FindCell(5, 0);
  *top = {1, 2, 3, 4};
  manager->UpdateBorders(CBorderManager::UPDATE_COUNTRIES | CBorderManager::UPDATE_SHADE, {}, false);
  EXPECT_EQ(*manager->FindCell(5, 0), (SBorderCell{1, 2, 3, 4}));
}

class BorderUpdateTest : public BorderManagerTest
{
protected:
  void SetUp() override
  {
    BorderManagerTest::SetUp();
    m_World = LoadSampleWithCache();
    ASSERT_NE(m_World, nullptr);
    CCurrentGameState::GetInstance()->SetProvinces(*m_World);
    m_Westmarch = CCountryDataBase::GetInstance()->AddCountry("WMA")->GetCountryTag();
    m_Lakeland = CCountryDataBase::GetInstance()->AddCountry("LKL")->GetCountryTag();
    for (int32_t id : {1, 2})
      m_World->GetProvince(id)->SetOwner(m_Westmarch);
    for (int32_t id : {3, 4, 5})
      m_World->GetProvince(id)->SetOwner(m_Lakeland);
    m_Manager = Make(m_World);
    m_Points = BorderPixels(*m_World);
    m_Manager->BuildPointTable(m_Points);
  }
  void TearDown() override
  {
    m_Manager.reset();
    BorderManagerTest::TearDown();
  }

  std::vector<SBorderCell> Cells()
  {
    std::vector<SBorderCell> cells;
    for (const auto& list : m_Points)
      for (const CPoint<int32_t>& p : list)
        cells.push_back(*m_Manager->FindCell(p.x, p.y));
    return cells;
  }

  // How many of the province's border cells carry the country side that faces the other province.
  int32_t CountrySidesFacing(int32_t id, int32_t other)
  {
    int32_t sides = 0;
    for (const CPoint<int32_t>& p : m_Points[static_cast<size_t>(id)])
    {
      const uint8_t country = m_Manager->FindCell(p.x, p.y)->country;
      const struct
      {
        int32_t dx, dy;
        uint8_t bit;
      } neighbours[4] = {{1, 0, 1}, {-1, 0, 2}, {0, 1, 4}, {0, -1, 8}};
      for (const auto& n : neighbours)
        if (m_World->GetProvinceIdAt(p.x + n.dx, p.y + n.dy) == other && (country & n.bit) != 0)
          ++sides;
    }
    return sides;
  }

  CMap* m_World = nullptr;
  CCountryTag m_Westmarch;
  CCountryTag m_Lakeland;
  std::unique_ptr<CBorderManager> m_Manager;
  PointLists m_Points;
};

// Each flag recomputes its own bytes only: country sides without touching shading, shading without touching
// country sides or corners.
TEST_F(BorderUpdateTest, EachFlagChangesOnlyItsOwnBytes)
{
  const std::vector<SBorderCell> before = Cells();
  m_Manager->UpdateBorders(CBorderManager::UPDATE_COUNTRIES, {}, false);
  const std::vector<SBorderCell> countries = Cells();
  bool countryChanged = false;
  for (size_t k = 0; k < before.size(); ++k)
  {
    ASSERT_EQ(countries[k].shade, before[k].shade) << k;
    countryChanged |= countries[k].country != before[k].country;
  }
  EXPECT_TRUE(countryChanged);

  m_Manager->UpdateBorders(CBorderManager::UPDATE_SHADE, {}, false);
  const std::vector<SBorderCell> shaded = Cells();
  bool shadeChanged = false;
  for (size_t k = 0; k < before.size(); ++k)
  {
    ASSERT_EQ(shaded[k].country, countries[k].country) << k;
    ASSERT_EQ(shaded[k].corner, countries[k].corner) << k;
    shadeChanged |= shaded[k].shade != countries[k].shade;
  }
  // The points next to the map's first rows and columns miss neighbours under the fog of war.
  EXPECT_TRUE(shadeChanged);
}

// Country sides run where owners differ between land provinces, never along a coast, and follow an owner change.
TEST_F(BorderUpdateTest, CountrySidesFollowAnOwnerChange)
{
  m_Manager->UpdateBorders(CBorderManager::UPDATE_COUNTRIES, {}, false);
  EXPECT_GT(CountrySidesFacing(3, 2), 0) << "Amberton (Lakeland) and Highmoor (Westmarch)";
  EXPECT_EQ(CountrySidesFacing(3, 5), 0) << "Amberton and Millford, both Lakeland";
  EXPECT_EQ(CountrySidesFacing(5, 11), 0) << "Millford and the Middle Sea";

  m_World->GetProvince(3)->SetOwner(m_Westmarch);
  m_Manager->UpdateBorders(CBorderManager::UPDATE_COUNTRIES, {}, false);
  EXPECT_EQ(CountrySidesFacing(3, 2), 0);
  EXPECT_GT(CountrySidesFacing(3, 5), 0);
  EXPECT_GT(CountrySidesFacing(5, 3), 0);
}

// The texture is rewritten from the table on the first frame after a reset, and only then.
TEST_F(BorderManagerTest, AResetRewritesTheBorderTextureOnTheNextFrame)
{
  CMap* map = LoadSampleWithCache();
  ASSERT_NE(map, nullptr);
  const auto manager = Make(map);
  int32_t rewrites = 0;
  manager->SetBorderTextureRefresh([&rewrites] { ++rewrites; });
  manager->RefreshAfterReset();
  EXPECT_EQ(rewrites, 0);
  manager->OnLostDevice();
  manager->OnResetDevice();
  EXPECT_EQ(rewrites, 0);
  manager->RefreshAfterReset();
  EXPECT_EQ(rewrites, 1);
  manager->RefreshAfterReset();
  EXPECT_EQ(rewrites, 1);
}

// World creation builds the manager, a border mesh per quad and the point table.
TEST_F(BorderManagerTest, WorldCreationBuildsTheBordersMeshesAndTable)
{
  CMap* map = LoadSampleWithCache();
  ASSERT_NE(map, nullptr);
  CProvinceManager provinces(m_Graphics.get(), map, Layers());
  provinces.CreateWorld(nullptr);
  ASSERT_NE(provinces.GetBorderManager(), nullptr);
  EXPECT_TRUE(provinces.GetBorderManager()->IsTableBuilt());
  EXPECT_TRUE(fs::exists(CacheFile()));
  // The Middle Sea's quad has water borders.
  EXPECT_GT(provinces.GetBorderMesh(1).GetVertexCount(), 0);
}
