#include "map/mapcache.h"

#include "application/localisation.h"
#include "config/directorysettings.h"
#include "core/byteblob.h"
#include "economy/building.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "source/map/generatedworld.h"
#include "source/map/mapfolder.h"
#include "source/map/maptestaccess.h"
#include "source/map/mountedworldtest.h"
#include "support/recordinglog.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::vector<std::string> ErrorLines(const RecordingLog& log)
{
  std::vector<std::string> lines;
  for (const SLoggedLine& line : log.Lines())
    if (line.category == LOG_ERROR || line.category == LOG_KESTREL_ERROR)
      lines.push_back(line.text);
  return lines;
}

// FNV-1a over the values, for the big tables.
struct SHash
{
  uint64_t value = 1469598103934665603ull;
  void Add(int64_t v)
  {
    for (int i = 0; i < 8; ++i)
    {
      value ^= static_cast<uint8_t>(v >> (8 * i));
      value *= 1099511628211ull;
    }
  }
};

// What a load leaves in the map that its caches hold or feed: the province ids of every pixel, every
// template's pixels, box, centre, passage flag, base temperature and adjacency records, the naval table and
// the renderer's cache.
std::string Snapshot(const CMap& map)
{
  std::ostringstream text;
  SHash pixels;
  for (int32_t y = 0; y < map.GetHeight(); ++y)
    for (int32_t x = 0; x < map.GetWidth(); ++x)
      pixels.Add(map.GetProvinceIdAt(x, y));
  text << map.GetWidth() << 'x' << map.GetHeight() << " ids " << pixels.value << '\n';
  for (int32_t id = 0; id < map.GetProvinceCount(); ++id)
  {
    const CProvinceTemplate& t = *map.GetTemplate(id);
    const int32_t* box = t.GetBoundingBox();
    text << '#' << id << " pixels " << t.GetPixelCount() << " box " << box[0] << ',' << box[1] << ',' << box[2] << ','
         << box[3] << " centre " << t.GetCenterX() << ',' << t.GetCenterY() << " passage " << t.IsPassage()
         << " temperature " << t.GetBaseTemperature().GetRaw() << ':';
    for (const CAdjacency& a : t.GetAdjacencies())
      text << ' ' << a.neighbour << '/' << a.kind << '/' << a.through << '/' << a.cost << '/' << a.direction;
    text << '\n';
  }
  SHash naval;
  for (const uint16_t entry : map.GetNavalDistanceTable())
    naval.Add(entry);
  text << "naval " << map.GetNavalDistanceTable().size() << ' ' << naval.value << '\n';
  if (const CMapCache* cache = map.GetMapCache())
  {
    SHash grid;
    for (const CPoint<int32_t>& point : cache->GetRiverPoints())
      grid.Add(int64_t{point.x} << 32 | point.y);
    for (const uint8_t cell : cache->GetGrid())
      grid.Add(cell);
    text << "map cache " << cache->GetRiverPoints().size() << ' ' << cache->GetGrid().size() << ' ' << grid.value
         << '\n';
  }
  return text.str();
}

std::vector<uint8_t> ReadBytes(const fs::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes)
{
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class MapCacheTest : public MountedWorldTest
{
protected:
  MapCacheTest() : MountedWorldTest("mapcache_test") {}

  // Loads the map (deleting the one before) and answers its snapshot; empty when it could not be loaded.
  std::string Load()
  {
    delete GetMap();
    m_Log.Clear();
    const SMapLoadResult result = LoadMap(nullptr);
    EXPECT_NE(result.map, nullptr) << result.error;
    return result.map != nullptr ? Snapshot(*result.map) : std::string();
  }

  fs::path Cache(const char* name) const { return m_Root / "user" / "map" / "cache" / name; }

  RecordingLog m_Log;
};

// The files "default.map" names, and the stamp, as written by SMapFolder.
const char* const SOURCE_FILES[] = {"default.map",   "positions.txt",   "terrain.txt",   "provinces.bmp",
                                    "terrain.bmp",   "definition.csv",  "adjacencies.csv"};
} // namespace

TEST_F(MapCacheTest, ASecondStartReadsEveryCacheAndWritesNone)
{
  Mount(KESTREL_DATA_DIR);
  const std::string computed = Load();
  ASSERT_TRUE(GetMap()->IsRebuildingCaches()) << "no stamp yet";
  for (const char* name : {"time", "provincecache.bin", "adjacencies.bin", "navaldist.bin", "climate.bin", "map.bin"})
    EXPECT_TRUE(fs::exists(Cache(name))) << name;
  EXPECT_EQ(ReadBytes(Cache("time")), (std::vector<uint8_t>{17, 0, 0, 0}));
  ASSERT_TRUE(GetMapCache()->WasBuilt());

  // Nothing is written again: the caches keep their times, apart from the stamp.
  const auto before = fs::last_write_time(Cache("adjacencies.bin"));
  const std::string cached = Load();
  EXPECT_FALSE(GetMap()->IsRebuildingCaches());
  EXPECT_FALSE(GetMapCache()->WasBuilt());
  EXPECT_TRUE(ErrorLines(m_Log).empty());
  EXPECT_EQ(fs::last_write_time(Cache("adjacencies.bin")), before);
  EXPECT_EQ(cached, computed);
}

TEST_F(MapCacheTest, ANewerSourceFileRebuildsEveryCacheTheClimateBitmapNone)
{
  SMapFolder folder;
  folder.Write(m_Root / "data");
  Mount(m_Root / "data");
  ASSERT_FALSE(Load().empty());
  // Every start writes the stamp anew, so "newer" is measured from the stamp standing now, however slowly the
  // starts run.
  auto touch = [&](const char* name)
  {
    const auto stamp = fs::last_write_time(Cache("time"));
    fs::last_write_time(m_Root / "data" / "map" / name, stamp + std::chrono::seconds(5));
    return stamp;
  };

  for (const char* name : SOURCE_FILES)
  {
    ASSERT_TRUE(fs::exists(m_Root / "data" / "map" / name)) << name;
    const auto stamp = touch(name);
    Load();
    EXPECT_TRUE(GetMap()->IsRebuildingCaches()) << name;
    // The stamp of that start is newer than the touched file again.
    fs::last_write_time(Cache("time"), stamp + std::chrono::seconds(10));
    fs::last_write_time(m_Root / "data" / "map" / name, stamp);
    Load();
    EXPECT_FALSE(GetMap()->IsRebuildingCaches()) << name;
  }
  touch("climate.bmp");
  Load();
  EXPECT_FALSE(GetMap()->IsRebuildingCaches()) << "the climate bitmap is no source of the stamp";

  fs::remove(Cache("time"));
  Load();
  EXPECT_TRUE(GetMap()->IsRebuildingCaches()) << "without a stamp";
}

// A damaged cache gives one Error line and is made again: the map is the one a clean load gives, and the
// next start reads the rewritten cache without a word.
TEST_F(MapCacheTest, DamagedCachesAreLoggedAndMadeAgain)
{
  Mount(KESTREL_DATA_DIR);
  const std::string clean = Load();
  const int32_t count = GetMap()->GetProvinceCount();
  struct SCase
  {
    const char* file;
    const char* damage;
    std::function<void(std::vector<uint8_t>&)> change;
  };
  auto cut = [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() / 2 + 1); };
  auto lengthen = [](std::vector<uint8_t>& bytes) { bytes.insert(bytes.end(), 7, 0); };
  auto random = [](std::vector<uint8_t>& bytes)
  {
    std::mt19937 generator(7);
    for (uint8_t& byte : bytes)
      byte = static_cast<uint8_t>(generator());
  };
  std::vector<SCase> cases;
  for (const char* file : {"provincecache.bin", "adjacencies.bin", "navaldist.bin", "climate.bin", "map.bin"})
  {
    cases.push_back({file, "cut short", cut});
    cases.push_back({file, "lengthened", lengthen});
    cases.push_back({file, "random bytes", random});
  }
  // The first record of the first province with one: its neighbour past the province count.
  cases.push_back({"adjacencies.bin", "a neighbour past the province count", [count](std::vector<uint8_t>& bytes)
                   {
                     size_t offset = 0;
                     while (bytes[offset] == 0 && bytes[offset + 1] == 0)
                       offset += 4;
                     const int32_t past = count + 3;
                     std::memcpy(&bytes[offset + 8], &past, 4);
                   }});
  for (const SCase& c : cases)
  {
    std::vector<uint8_t> bytes = ReadBytes(Cache(c.file));
    ASSERT_FALSE(bytes.empty()) << c.file;
    c.change(bytes);
    WriteBytes(Cache(c.file), bytes);
    const std::string damaged = Load();
    const std::vector<std::string> errors = ErrorLines(m_Log);
    ASSERT_EQ(errors.size(), 1u) << c.file << ", " << c.damage;
    EXPECT_NE(errors[0].find(std::string("map/cache/") + c.file), std::string::npos) << errors[0];
    EXPECT_EQ(damaged, clean) << c.file << ", " << c.damage;
    EXPECT_EQ(Load(), clean) << c.file << ", " << c.damage << ": the rewritten cache";
    EXPECT_TRUE(ErrorLines(m_Log).empty()) << c.file << ", " << c.damage << ": the rewritten cache";
  }

  // A missing adjacency or naval cache is the file system's exception.
  fs::remove(Cache("navaldist.bin"));
  EXPECT_EQ(Load(), clean);
  EXPECT_EQ(ErrorLines(m_Log), (std::vector<std::string>{"File exception:\nCould not open file: map/cache/navaldist.bin\n"}));
}

// The same map whether its caches were read or computed, on a generated world of many sea zones and ports.
TEST_F(GeneratedWorldTest, ALoadFromTheCachesEqualsTheComputedOne)
{
  MountWorld(4);
  CMap* map = LoadWorld();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->IsRebuildingCaches());
  map->MakeMapCache();
  map->WriteCacheVersion();
  const std::string computed = Snapshot(*map);
  map = LoadWorld();
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->IsRebuildingCaches());
  map->MakeMapCache();
  EXPECT_FALSE(map->GetMapCache()->WasBuilt());
  EXPECT_EQ(Snapshot(*map), computed);
}

// The corner grid on a map drawn in the test, of land provinces 1 and 2: an upper right cut where 1 leaves a
// step under 2, a lower left cut where 1 steps down under 2's corner, each with its neighbour's bit.
TEST(MapCacheGridTest, CornerCodesAndNeighbourBits)
{
  CMap map;
  MapTestAccess::Build(map, 3, {},
                       {"222222", //
                        "122222", //
                        "111222", //
                        "222222"});
  const CMapCache cache(map);
  ASSERT_EQ(cache.GetGridWidth(), 7);
  ASSERT_EQ(cache.GetGridHeight(), 5);
  std::vector<uint8_t> expected(35, 0);
  expected[1 + 1 * 7] = CMapCache::LOWER_LEFT_CUT;
  expected[0 + 1 * 7] = CMapCache::RIGHT_HAS_LEFT_CUT;
  expected[2 + 2 * 7] = CMapCache::UPPER_RIGHT_CUT;
  expected[3 + 2 * 7] = CMapCache::LEFT_HAS_RIGHT_CUT;
  EXPECT_EQ(cache.GetGrid(), expected);
  EXPECT_TRUE(cache.GetRiverPoints().empty()) << "no rivers bitmap";
}

// An upper left cut; a sea province beside land cuts nothing.
TEST(MapCacheGridTest, UpperLeftCutOnlyBetweenLikeKinds)
{
  CMap map;
  MapTestAccess::Build(map, 4, {3},
                       {"111333", //
                        "122233", //
                        "222222"});
  const CMapCache cache(map);
  std::vector<uint8_t> expected(static_cast<size_t>(cache.GetGridWidth() * cache.GetGridHeight()), 0);
  expected[1 + 1 * 7] = CMapCache::UPPER_LEFT_CUT;
  expected[0 + 1 * 7] = CMapCache::RIGHT_HAS_LEFT_CUT;
  EXPECT_EQ(cache.GetGrid(), expected);
}
