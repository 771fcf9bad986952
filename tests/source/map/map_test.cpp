/*
 * Checks CMap from its definition keys up to reloading and saving, partly on maps built in memory
 * and partly on files in a temporary data folder. The in-memory tests feed script text to
 * ReadDefinition or fill ids, colours and bitmaps through MapTestAccess, then query the map by
 * pixel, colour, id or name. The file tests write a default.map, read it through the virtual file
 * system and follow what Reload, CreateMap and SavePositions do with it. They share one piece of
 * global state, the map that GetMap returns: constructing a CMap sets it and destroying the map
 * clears it.
 */
#include "map/map.h"

#include "app/reloadregistry.h"
#include "config/directorysettings.h"
#include "core/exception.h"
#include "files/virtualfilesystem.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "source/map/maptestaccess.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/values.h"
#include "types/countrytag.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The part has to lie within the text of a single logged entry, in the given category; text spread
// over two entries is not found.
bool LoggedContaining(const RecordingLog& log, uint32_t category, const std::string& part)
{
  for (const SLoggedLine& line : log.Lines())
    if (line.category == category && line.text.find(part) != std::string::npos)
      return true;
  return false;
}

TEST(MapTest, ReadsTheKeysOfTheMapDefinition)
{
  RecordingLog log;
  CMap map;
  // Keys are separated by any whitespace, so several share a line. The last key is one the map
  // does not know: its block is skipped and only reported in the log.
  auto reader = MakeReader("max_provinces = 14\n"
                           "definitions = \"definition.csv\" provinces = \"provinces.bmp\" positions = \"positions.txt\"\n"
                           "terrain = \"terrain.bmp\" rivers = \"rivers.bmp\" climate = \"climate.bmp\"\n"
                           "terrain_definition = \"terrain.txt\" tree_definition = \"trees.txt\"\n"
                           "continent = \"continent.txt\" region = \"region.txt\" adjacencies = \"adjacencies.csv\"\n"
                           "sea_starts = { 10 11 12 13 } high_pressure_zones = { 2 9 }\n"
                           "low_pressure_zones = { 12 = 30 13 = 16 } tree = 300\n"
                           "border_heights = { 500 1100 2000 } terrain_sheet_heights = { 500 } border_cutoff = 250.5\n"
                           "colour_depth = { 32 }\n",
                           false, "default.map");
  map.ReadDefinition(*reader);
  const SMapDefinition& d = map.GetDefinition();
  EXPECT_EQ(map.GetProvinceCount(), 14);
  // The file gives bare names; the definition holds them with the map folder in front, so
  // "definition.csv" becomes "map/definition.csv".
  EXPECT_EQ(d.definitions, CString("map/definition.csv"));
  EXPECT_EQ(d.provinces, CString("map/provinces.bmp"));
  EXPECT_EQ(d.positions, CString("map/positions.txt"));
  EXPECT_EQ(d.terrain, CString("map/terrain.bmp"));
  EXPECT_EQ(d.rivers, CString("map/rivers.bmp"));
  EXPECT_EQ(d.climate, CString("map/climate.bmp"));
  EXPECT_EQ(d.terrainDefinition, CString("map/terrain.txt"));
  EXPECT_EQ(d.treeDefinition, CString("map/trees.txt"));
  EXPECT_EQ(d.continent, CString("map/continent.txt"));
  EXPECT_EQ(d.region, CString("map/region.txt"));
  EXPECT_EQ(d.adjacencies, CString("map/adjacencies.csv"));
  EXPECT_EQ(Values(d.seaStarts), (std::vector<int32_t>{10, 11, 12, 13}));
  EXPECT_EQ(Values(d.highPressureZones), (std::vector<int32_t>{2, 9}));
  // Each "id = value" in the block becomes one pair, kept in file order.
  EXPECT_EQ(d.lowPressureZones, (std::vector<std::pair<int32_t, int32_t>>{{12, 30}, {13, 16}}));
  EXPECT_EQ(map.GetTreeValue(), 300);
  EXPECT_EQ(d.borderHeights, (std::vector<int32_t>{500, 1100, 2000}));
  EXPECT_EQ(d.terrainSheetHeights, (std::vector<int32_t>{500}));
  // 250.5 has an exact float representation, so comparing for equality works here.
  EXPECT_EQ(map.GetBorderCutoff(), 250.5f);
  EXPECT_TRUE(log.Contains("Unknown field 'colour_depth' in mapfile\n"));
  // The answer comes from sea_starts alone, as no provinces have been created yet. Id 9 is listed
  // only as a high pressure zone, and -1 and 14 lie outside the 14 ids 0 to 13.
  EXPECT_TRUE(map.IsSeaProvince(12));
  EXPECT_FALSE(map.IsSeaProvince(9));
  EXPECT_FALSE(map.IsSeaProvince(-1));
  EXPECT_FALSE(map.IsSeaProvince(14));
}

TEST(MapTest, DefaultsAndTheProvinceCountsRange)
{
  RecordingLog log;
  CMap map;
  // The constructor alone registers the map, even one on the stack.
  EXPECT_EQ(GetMap(), &map);
  EXPECT_EQ(map.GetBorderCutoff(), 500.0f);
  EXPECT_EQ(map.GetTreeValue(), 400);
  EXPECT_EQ(map.GetViewCountry().GetTag(), CString("---"));
  map.SetViewCountry(CCountryTag("GER", 3));
  EXPECT_EQ(map.GetViewCountry(), CCountryTag("GER", 3));
  EXPECT_EQ(map.GetTreeIndexForPaletteIndex(0), -1);
  EXPECT_EQ(map.GetDefaultMapPath(), CString("map/default.map"));

  // Lenient integers: a leading number counts, text without one is 0; counts beyond 16-bit ids are refused.
  auto reader = MakeReader("max_provinces = \"12abc\" tree = xyz max_provinces = 70000 max_provinces = -3");
  map.ReadDefinition(*reader);
  // "12abc" reads as 12; 70000 and -3 fall outside 0 to 65536 and leave that 12 in place instead
  // of clamping or resetting it.
  EXPECT_EQ(map.GetProvinceCount(), 12);
  EXPECT_EQ(map.GetTreeValue(), 0);
  // Both refusals are expected in one string, so they have to arrive as a single log entry and in
  // the order of the keys.
  EXPECT_TRUE(LoggedContaining(log, LOG_KESTREL_ERROR,
                               "Malformed token: max_provinces = 70000 (allowed 0 to 65536), near line: 1\n"
                               "Malformed token: max_provinces = -3 (allowed 0 to 65536), near line: 1\n"));
}

// A map of 6 × 3 pixels and five provinces, the last two of them sea.
class MapLookupTest : public ::testing::Test
{
protected:
  // The size and sea ids come first, then colours and pixels, and CreateProvinces last. The count
  // of 5 covers ids 0 to 4, where id 0 stands for no province.
  void SetUp() override
  {
    MapTestAccess::Define(m_Map, 5, {3, 4});
    MapTestAccess::SetColour(m_Map, 1, 10, 20, 30);
    MapTestAccess::SetColour(m_Map, 2, 30, 20, 10); // the same colour sum as id 1
    MapTestAccess::SetColour(m_Map, 3, 0, 0, 200);
    MapTestAccess::SetColour(m_Map, 4, 0, 0, 200); // a colour given twice: the first id keeps it
    // One digit per pixel, the row of y 0 first: in the middle row "012243", x 0 has no province,
    // x 4 is id 4 and x 5 is id 3.
    MapTestAccess::SetProvinceIds(m_Map, {"112233", "012243", "444444"});
    m_Map.CreateProvinces();
  }

  CMap m_Map;
};

TEST_F(MapLookupTest, ProvincesByPixelAreZeroOutsideTheMap)
{
  EXPECT_EQ(m_Map.GetWidth(), 6);
  EXPECT_EQ(m_Map.GetHeight(), 3);
  EXPECT_EQ(m_Map.GetProvinceIdAt(5, 1), 3);
  EXPECT_EQ(m_Map.GetProvinceIdAt(0, 1), 0);
  // One probe just past each edge: left, right, below and above.
  for (const auto& [x, y] : {std::pair{-1, 0}, {6, 0}, {0, 3}, {0, -1}})
    EXPECT_EQ(m_Map.GetProvinceIdAt(x, y), 0) << x << "," << y;
  // Unlike GetTemplate, a lookup by pixel never gives null in these cases: a pixel without a
  // province and one outside the map both yield the template of id 0.
  EXPECT_EQ(m_Map.GetTemplateAt(4, 1)->GetId(), 4);
  EXPECT_EQ(m_Map.GetTemplateAt(0, 1)->GetId(), 0) << "no province reads the template of id 0";
  EXPECT_EQ(m_Map.GetTemplateAt(-5, 9)->GetId(), 0);
}

TEST_F(MapLookupTest, ColoursFindTheirProvince)
{
  uint32_t colour = 0;
  // The colour comes back packed as red, green, blue from the high byte down: 30, 20, 10 are 0x1E,
  // 0x14, 0x0A. Province 1 has the same three values in reverse, so a match on their sum of 60
  // would not be enough.
  EXPECT_EQ(m_Map.FindProvinceByColour(30, 20, 10, &colour), 2);
  EXPECT_EQ(colour, 0x1E140Au);
  EXPECT_EQ(m_Map.FindProvinceByColour(10, 20, 30), 1);
  EXPECT_EQ(m_Map.FindProvinceByColour(0, 0, 200), 3);
  EXPECT_EQ(m_Map.FindProvinceByColour(1, 2, 3, &colour), 0);
  EXPECT_EQ(colour, 0x010203u) << "an unknown colour gives id 0 with the colour value";
  EXPECT_EQ(m_Map.GetProvinceColour(2), 0x1E140Au);
  EXPECT_EQ(m_Map.GetProvinceColour(0), 0u);
  EXPECT_EQ(m_Map.GetProvinceColour(99), 0u);
}

TEST_F(MapLookupTest, TemplatesAndProvincesByIdAreRangeChecked)
{
  EXPECT_EQ(m_Map.GetTemplate(2)->GetId(), 2);
  // With five provinces the last valid id is 4; 5 is the first one refused.
  EXPECT_EQ(m_Map.GetTemplate(5), nullptr);
  EXPECT_EQ(m_Map.GetTemplate(-1), nullptr);
  // Province and template point at each other, so code can start from either side.
  EXPECT_EQ(m_Map.GetProvince(3)->GetTemplate(), m_Map.GetTemplate(3));
  EXPECT_EQ(m_Map.GetTemplate(3)->GetProvince(), m_Map.GetProvince(3));
  EXPECT_TRUE(m_Map.GetTemplate(2)->IsLand());
  EXPECT_FALSE(m_Map.GetTemplate(4)->IsLand());
  EXPECT_EQ(m_Map.GetTemplate(0)->GetName(), CString("ANY_ALL"));
  EXPECT_EQ(m_Map.GetProvince(2)->GetName(), CString("PROV2"));
  EXPECT_FALSE(m_Map.IsSeaProvince(-1));
  EXPECT_TRUE(m_Map.IsSeaProvince(4));

  CInGameIdler idler;
  // Setting the idler on the map passes it on to every province, id 0 included.
  m_Map.SetIdler(&idler);
  EXPECT_EQ(m_Map.GetIdler(), &idler);
  for (int32_t id = 0; id < 5; ++id)
    EXPECT_EQ(m_Map.GetProvince(id)->GetIdler(), &idler);
}

TEST_F(MapLookupTest, RegionsContinentsAndTreesByExactName)
{
  MapTestAccess::AddRegion(m_Map, "westmark_region");
  CRegion* lakeland = MapTestAccess::AddRegion(m_Map, "lakeland_region");
  MapTestAccess::AddContinent(m_Map, "westland");
  CContinent* lake = MapTestAccess::AddContinent(m_Map, "lake");
  MapTestAccess::AddTree(m_Map, "oak");
  MapTestAccess::AddTree(m_Map, "pine");

  EXPECT_EQ(m_Map.GetRegion("lakeland_region"), lakeland);
  EXPECT_EQ(m_Map.GetRegion("Lakeland_region"), nullptr);
  EXPECT_EQ(m_Map.GetRegion("nowhere"), nullptr);
  EXPECT_EQ(m_Map.GetContinent("lake"), lake);
  EXPECT_EQ(m_Map.GetContinent("Lake"), nullptr);
  EXPECT_FALSE(lake->IsNotLake());
  EXPECT_EQ(m_Map.GetContinentList().size(), 2u);
  // The index is the position in the order of adding, oak 0 and pine 1; -1 means no such tree.
  EXPECT_EQ(m_Map.FindTreeIndex("pine"), 1);
  EXPECT_EQ(m_Map.FindTreeIndex("palm"), -1);
  EXPECT_EQ(m_Map.GetTrees().size(), 2u);
}

TEST_F(MapLookupTest, TerrainRiversAndClimateByPixelUntilReleased)
{
  auto reader = MakeReader("categories = { plains = { } ocean = { is_water = yes } }\n"
                           "grass = { type = plains color = { 2 3 } }\n"
                           "water = { type = ocean color = { 15 } }\n");
  // Each entry claims terrain indices through its colours and gets its water flag through its
  // category: 2 and 3 are grass on plains, 15 is water on ocean, and 7 belongs to nobody.
  m_Map.ReadTerrainDefinitions(*reader);
  // The bitmaps are shorter than the map's three rows, two for terrain and one each for rivers and
  // climate, so that lookups below them can be tried.
  MapTestAccess::SetTerrainBitmap(m_Map, MapTestAccess::Bytes({{2, 3, 15, 15, 7, 2}, {2, 2, 2, 2, 2, 2}}));
  MapTestAccess::SetRiversBitmap(m_Map, MapTestAccess::Bytes({{255, 0, 255, 255, 255, 255}}));
  MapTestAccess::SetClimateBitmap(m_Map, MapTestAccess::Bytes({{70, 80, 90, 100, 110, 120}}));

  EXPECT_EQ(m_Map.GetTerrainIndexAt(1, 0), 3);
  EXPECT_EQ(m_Map.GetTerrainIndexAt(1, 2), 0) << "below the terrain bitmap";
  EXPECT_EQ(m_Map.GetTerrainGraphicalAt(0, 0)->GetKey(), CString("grass"));
  EXPECT_EQ(m_Map.GetTerrainGraphicalAt(4, 0), nullptr) << "an index no entry claims";
  // Pixel (2, 0) holds index 15, which leads to water and its category ocean. Index 7 at x 4 leads
  // to no entry and so counts as dry.
  EXPECT_TRUE(m_Map.IsWaterAt(2, 0));
  EXPECT_FALSE(m_Map.IsWaterAt(0, 0));
  EXPECT_FALSE(m_Map.IsWaterAt(4, 0));
  EXPECT_EQ(m_Map.GetRiverAt(1, 0), 0);
  // Outside its bitmap a river reads 255, whereas terrain reads 0; 0 is a real river value, as at
  // (1, 0).
  EXPECT_EQ(m_Map.GetRiverAt(1, 1), 255);
  EXPECT_EQ(m_Map.GetClimateAt(5, 0), 120);
  EXPECT_EQ(m_Map.GetTreeDensity(3), 3);
  EXPECT_EQ(m_Map.GetTreeDensity(7), 0);
  EXPECT_EQ(m_Map.GetTreeDensity(300), 0);

  // Gives the template a pixel, so that the empty list after the release proves something.
  m_Map.GetTemplate(1)->AddPixel({0, 0});
  m_Map.ReleaseBitmaps();
  EXPECT_FALSE(MapTestAccess::HasTerrainBitmaps(m_Map));
  EXPECT_TRUE(m_Map.GetTemplate(1)->GetPixels().empty());
  // After the release, lookups answer as they do outside a bitmap: 0 for terrain, 255 for rivers.
  EXPECT_EQ(m_Map.GetTerrainIndexAt(1, 0), 0);
  EXPECT_EQ(m_Map.GetRiverAt(1, 0), 255);
  EXPECT_EQ(m_Map.GetProvinceIdAt(5, 1), 3) << "the province ids stay";
}

// Maps read from files of a data folder of their own.
class MapFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id keeps test processes running at the same time out of each other's folder; a
    // leftover folder with the same id is removed first.
    m_Root = fs::path(testing::TempDir()) / ("map_test_" + std::to_string(getpid()));
    fs::remove_all(m_Root);
    fs::create_directories(m_Root / "map");
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folder(m_Root.string());
    // The search path and the write folder are the same directory, so what the map saves can be
    // read back from m_Root.
    VirtualFileSystem::SetSearchPath(&folder, 1, nullptr, false, false);
    VirtualFileSystem::SetWriteFolder(folder, false);
    CreateDirectorySettings();
  }

  void TearDown() override
  {
    // Frees the map a test left behind, while settings and file system still exist. If the test
    // deleted it already, GetMap is null and the delete does nothing.
    delete GetMap();
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
    fs::remove_all(m_Root);
  }

  // The stream is a temporary that replaces the old content and closes at the end of the
  // statement, so the text is on disk before the next read.
  void WriteMapFile(const std::string& text) { std::ofstream(m_Root / "map" / "default.map", std::ios::binary) << text; }

  // The keys of the folder's "default.map", as CreateMap reads them, without the loading.
  static CMap* ReadMapKeys()
  {
    // The caller may delete the map or leave it to TearDown, which finds it through GetMap.
    CMap* map = new CMap;
    ScriptReader reader(new TextLexer(map->GetDefaultMapPath()), ScriptReader::FALLBACK_FILE_NAME, true);
    map->ReadDefinition(reader);
    return map;
  }

  fs::path m_Root;
  RecordingLog m_Log;
};

TEST_F(MapFileTest, TheDefinitionIsReadThroughTheMapFolder)
{
  WriteMapFile("max_provinces = 3 sea_starts = { 2 } positions = \"positions.txt\"\n");
  CMap* map = ReadMapKeys();
  ASSERT_EQ(map, GetMap());
  EXPECT_EQ(map->GetProvinceCount(), 3);
  EXPECT_TRUE(map->IsSeaProvince(2));
  EXPECT_EQ(map->GetDefinition().positions, CString("map/positions.txt"));

  // The loading needs the files the definition does not name: CreateMap leaves no map behind.
  delete map;
  // Caught by hand because the description is checked as well as the type.
  try
  {
    CreateMap(nullptr);
    FAIL() << "a map without its definitions file was created";
  }
  catch (const CFileException& exception)
  {
    EXPECT_EQ(exception.GetDescription(), "default.map names no \"definitions\" file");
  }
  // The map CreateMap had begun must be gone after the exception, or GetMap would still return it.
  EXPECT_EQ(GetMap(), nullptr);
}

TEST_F(MapFileTest, AReloadAppliesOnlyWhatCanChangeWhileRunning)
{
  WriteMapFile("max_provinces = 3 sea_starts = { 2 } border_cutoff = 500.0 tree = 400 region = \"region.txt\"\n");
  CMap* map = ReadMapKeys();
  map->CreateProvinces();

  WriteMapFile("max_provinces = 3 sea_starts = { 2 } border_cutoff = 320.0 tree = 900 region = \"region.txt\"\n");
  // Drops what the first read logged, so the search for "restart" sees only the reload.
  m_Log.Clear();
  EXPECT_TRUE(map->Reload());
  EXPECT_EQ(map->GetBorderCutoff(), 320.0f);
  EXPECT_EQ(map->GetTreeValue(), 900);
  EXPECT_EQ(Values(map->GetDefinition().seaStarts), (std::vector<int32_t>{2})) << "the list is not appended to";
  EXPECT_FALSE(LoggedContaining(m_Log, LOG_ERROR, "restart"));
  EXPECT_FALSE(map->IsReloading());

  WriteMapFile("max_provinces = 9 sea_starts = { 2 5 } region = \"other.txt\" border_cutoff = 100\n");
  // Keys that need a restart do not fail the reload: it still returns true, keeps their old values
  // and applies border_cutoff from the same file.
  EXPECT_TRUE(map->Reload());
  EXPECT_EQ(map->GetProvinceCount(), 3);
  EXPECT_EQ(map->GetDefinition().region, CString("map/region.txt"));
  EXPECT_EQ(Values(map->GetDefinition().seaStarts), (std::vector<int32_t>{2}));
  EXPECT_EQ(map->GetBorderCutoff(), 100.0f);
  EXPECT_EQ(map->GetTreeValue(), 900) << "a key the file no longer holds keeps its value";
  // The line names just the keys whose values differ, with region before sea_starts although the
  // file has them the other way round.
  EXPECT_TRUE(m_Log.Contains("Reloaded default.map: a restart is needed to apply max_provinces region sea_starts\n"));
  EXPECT_NE(map->GetTemplate(2), nullptr);
  EXPECT_EQ(map->GetTemplate(3), nullptr);

  fs::remove(m_Root / "map" / "default.map");
  // A missing file makes the reload fail and leaves the values read earlier untouched.
  EXPECT_FALSE(map->Reload());
  EXPECT_EQ(map->GetProvinceCount(), 3);
}

TEST_F(MapFileTest, TheMapIsReloadedByTheNameOfItsFileWhileItLives)
{
  WriteMapFile("max_provinces = 3 border_cutoff = 500.0\n");
  CMap* map = ReadMapKeys();
  map->CreateProvinces();
  EXPECT_EQ(ReloadRegistry::GetCount("default.map"), 1);
  WriteMapFile("max_provinces = 3 border_cutoff = 250.0\n");
  // The map is found by the bare file name, without the map folder, and the result is that of its
  // reload.
  EXPECT_TRUE(ReloadChangedFile("default.map"));
  EXPECT_EQ(map->GetBorderCutoff(), 250.0f);
  fs::remove(m_Root / "map" / "default.map");
  EXPECT_FALSE(ReloadChangedFile("default.map"));
  // The destructor takes the map off the registry, so a later change of the file cannot reach a
  // deleted map.
  delete map;
  EXPECT_EQ(ReloadRegistry::GetCount("default.map"), 0);
}

TEST_F(MapFileTest, PositionsAreSavedToTheWriteFolder)
{
  WriteMapFile("max_provinces = 3 positions = \"positions.txt\"\n");
  CMap* map = ReadMapKeys();
  map->CreateProvinces();
  EXPECT_TRUE(map->SavePositions());
  std::ifstream in(m_Root / "map" / "positions.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("#PROV1"), std::string::npos) << text;
  EXPECT_NE(text.find("2 = "), std::string::npos) << text;
  // This is a plain substring search, which "10 = " would match too; it holds because the map has
  // only ids 0 to 2.
  EXPECT_EQ(text.find("0 = "), std::string::npos) << "id 0 is not written";
}
} // namespace
