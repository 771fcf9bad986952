/*
 * Loads whole maps and compares what comes out, first from the sample world and then from small
 * folders that SMapFolder writes with a part changed or broken. LoadFolder writes such a folder,
 * lets the test edit it, mounts it, clears the log and loads, so m_Log then holds the lines of
 * that load. ErrorLines and LoadTranscript turn log and map into text that is compared as a whole.
 * Two outcomes of a fault are kept apart: a bad entry is logged and the map still comes out, while
 * an unreadable file gives a null map and an error. The last test skips the folder and hands lines
 * straight to ReadDefinitions.
 */
#include "map/map.h"

#include "application/localisation.h"
#include "config/directorysettings.h"
#include "core/byteblob.h"
#include "core/exception.h"
#include "economy/building.h"
#include "files/linereader.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "map/continent.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/terrain.h"
#include "map/tree.h"
#include "province/province.h"
#include "source/map/mapfolder.h"
#include "source/map/maptestaccess.h"
#include "source/map/mountedworldtest.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/values.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Keeps the order of logging and the line ends within the texts, so a comparison with a list also
// catches an extra, missing or reordered error.
std::vector<std::string> ErrorLines(const RecordingLog& log)
{
  std::vector<std::string> lines;
  for (const SLoggedLine& line : log.Lines())
    if (line.category == LOG_ERROR || line.category == LOG_KESTREL_ERROR)
      lines.push_back(line.text);
  return lines;
}

// A load as text: the setup lines it logged, then every province's terrain and its adjacency records in
// stored order (neighbour, kind, through, cost, direction).
std::string LoadTranscript(const RecordingLog& log, const CMap& map)
{
  // The setup lines bring their own line ends, so none is added to them. A province without a
  // terrain shows as "-" instead of being dereferenced.
  std::ostringstream text;
  for (const std::string& line : log.Texts(LOG_SETUP))
    text << line;
  for (int32_t id = 0; id < map.GetProvinceCount(); ++id)
  {
    const CProvinceTemplate& provinceTemplate = *map.GetTemplate(id);
    const CTerrain* terrain = provinceTemplate.GetTerrain();
    text << '#' << id << ' ' << (terrain != nullptr ? terrain->GetKey().GetBuffer() : "-") << ':';
    for (const CAdjacency& adjacency : provinceTemplate.GetAdjacencies())
      text << ' ' << adjacency.neighbour << '/' << adjacency.kind << '/' << adjacency.through << '/' << adjacency.cost
           << '/' << adjacency.direction;
    text << '\n';
  }
  return text.str();
}

// The mounted folder is either the sample world of data/ or one the test writes.
class MapLoadingTest : public MountedWorldTest
{
protected:
  MapLoadingTest() : MountedWorldTest("maploading_test") {}

  // The base runs first because m_Root is used right after it. Tests that loop over cases also
  // call this by hand, after TearDown.
  void SetUp() override
  {
    MountedWorldTest::SetUp();
    fs::create_directories(m_Root / "data");
  }

  // edit changes the written map folder before the loading.
  SMapLoadResult LoadFolder(const SMapFolder& folder, const std::function<void(const fs::path&)>& edit = {})
  {
    // The order matters: edit has to find the written files in order to replace them, and its
    // changes must be in place before the load reads them.
    folder.Write(m_Root / "data");
    if (edit)
      edit(m_Root / "data" / "map");
    Mount(m_Root / "data");
    // Drops what earlier loads and the mounting logged, so that the error lines belong to this
    // load.
    m_Log.Clear();
    return LoadMap(nullptr);
  }

  // One log for the whole test, kept even when a loop calls TearDown and SetUp by hand, so it is
  // cleared before each load.
  RecordingLog m_Log;
};

TEST_F(MapLoadingTest, TheSampleWorldLoadsWithoutAnError)
{
  Mount(KESTREL_DATA_DIR);
  m_Log.Clear();
  const SMapLoadResult result = LoadMap(nullptr);
  ASSERT_NE(result.map, nullptr) << result.error;
  EXPECT_EQ(ErrorLines(m_Log), std::vector<std::string>{});
  const CMap& map = *result.map;

  // The count includes id 0, which stands for no province; the real ones are 1 to 13.
  ASSERT_EQ(map.GetProvinceCount(), 14);
  EXPECT_EQ(map.GetWidth(), 128);
  EXPECT_EQ(map.GetHeight(), 64);
  int32_t seas = 0;
  for (int32_t id = 0; id < 14; ++id)
  {
    // Adds 1 for each sea province. The loop also covers id 0, which must have a terrain and a
    // template linked to its province like the others.
    seas += map.IsSeaProvince(id);
    const CProvinceTemplate& provinceTemplate = *map.GetTemplate(id);
    ASSERT_NE(provinceTemplate.GetTerrain(), nullptr) << id;
    EXPECT_EQ(provinceTemplate.GetTerrain()->IsWater(), !provinceTemplate.IsLand()) << id;
    EXPECT_EQ(provinceTemplate.GetProvince(), map.GetProvince(id));
    if (id != 0)
    {
      // A unit must stand on a pixel of its own province. Id 0 is left out of this check.
      const CPoint<int32_t>& unit = provinceTemplate.GetUnitPosition();
      EXPECT_EQ(map.GetProvinceIdAt(unit.x, unit.y), id);
    }
  }
  EXPECT_EQ(seas, 4);
  EXPECT_EQ(map.GetTemplate(1)->GetName(), CString("Westmark"));

  // The lake, the ports, the strait, the river, the impassable border and the ocean at both side edges.
  EXPECT_TRUE(map.GetTemplate(10)->IsLakeFlagSet());
  // The lake has a continent of its own, found by the key "lake".
  EXPECT_EQ(map.GetProvince(10)->GetContinent(), map.GetContinent("lake"));
  // Each country's port on the sea beside its naval base's pixel, numbered in the file's order.
  const struct
  {
    // The position in this table is the expected sea index: 1 gets 0, 5 gets 1, 6 gets 2 and 9
    // gets 3. Ports 5 and 9 share sea 11 and still have an index each.
    int32_t port, sea;
  } ports[] = {{1, 12}, {5, 11}, {6, 13}, {9, 11}};
  for (size_t index = 0; index < std::size(ports); ++index)
  {
    SCOPED_TRACE(ports[index].port);
    EXPECT_TRUE(map.GetProvince(ports[index].port)->HasPort());
    EXPECT_EQ(map.GetTemplate(ports[index].port)->GetLinkedProvinceId(), ports[index].sea);
    EXPECT_EQ(map.GetTemplate(ports[index].port)->GetSeaIndex(), static_cast<int32_t>(index));
  }
  EXPECT_FALSE(map.GetProvince(8)->HasPort()) << "on the ocean, but without a naval base's pixel";
  // Four ports and the seas 11, 12 and 13 make 7. The lake is not numbered, which the -1 below
  // shows.
  EXPECT_EQ(map.GetSeaIndexCount(), 7) << "the ports first, then the three open seas";
  EXPECT_EQ(map.GetTemplate(10)->GetSeaIndex(), -1);
  // FindAdjacency gives the position of a neighbour's record and GetAdjacency the record at it.
  // The strait joins 3 and 9 by a sea record; the river between 4 and 5 shows in the kind of
  // theirs.
  const CProvinceTemplate& amberton = *map.GetTemplate(3);
  EXPECT_EQ(amberton.GetAdjacency(amberton.FindAdjacency(9)).kind, ADJACENCY_SEA);
  EXPECT_EQ(map.GetTemplate(4)->GetAdjacency(map.GetTemplate(4)->FindAdjacency(5)).kind, ADJACENCY_RIVER);
  EXPECT_FALSE(map.GetTemplate(7)->IsAdjacentPassable(8));
  // The map is 128 pixels wide, so x 0 and x 127 are its two side edges, and both belong to ocean
  // 12.
  EXPECT_EQ(map.GetProvinceIdAt(0, 30), 12);
  EXPECT_EQ(map.GetProvinceIdAt(127, 30), 12);
  EXPECT_TRUE(map.GetTemplate(1)->IsAdjacentTo(12));

  // Regions, continents and trees in file order.
  ASSERT_EQ(map.GetRegionList().size(), 5u);
  // A region's id is its position in the list.
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(map.GetRegionList()[i]->GetID(), static_cast<int32_t>(i));
  const CRegion* lakeland = map.GetRegion("lakeland_region");
  ASSERT_NE(lakeland, nullptr);
  EXPECT_EQ(Values(lakeland->GetProvinces()), (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(lakeland->GetName(), CString("Lakeland"));
  EXPECT_EQ(map.GetProvince(4)->GetRegions(), std::vector<CRegion*>{map.GetRegion("lakeland_region")});
  EXPECT_EQ(map.GetContinentList().size(), 3u);
  EXPECT_EQ(map.GetProvince(9)->GetContinent()->GetName(), CString("Eastland"));
  EXPECT_EQ(map.GetTrees().size(), 3u);
  EXPECT_EQ(map.GetTrees()[1]->GetDensity(), 0.75f);
  // The sample world has no such region, and the answer is then null.
  EXPECT_EQ(map.GetMediterraneanRegion(), nullptr);

  // Frosthold's unit stands on climate 104 of the cold north: arctic -12.000 plus 4 × 0.150.
  EXPECT_EQ(map.GetTemplate(7)->GetTerrain()->GetKey(), CString("arctic"));
  // The raw value counts thousandths of a degree: -12000 + 4 × 150 = -11400.
  EXPECT_EQ(map.GetTemplate(7)->GetBaseTemperature().GetRaw(), -11400);

  // The measured seconds differ from run to run, so the text up to and including "> " is cut off
  // and the rest compared. The list pins the steps and their order.
  std::vector<std::string> timing;
  for (const SLoggedLine& line : m_Log.Lines())
    if (line.category == LOG_TIMING)
      timing.push_back(line.text.substr(line.text.find("> ") + 2));
  EXPECT_EQ(timing, (std::vector<std::string>{"seconds to generate colorspace.\n", "seconds to load mapfiles.\n",
                                              "seconds to generate provinces.\n",
                                              "seconds to generate bounding boxes.\n",
                                              "seconds to calculate paths.\n", "seconds to fix naval distances.\n",
                                              "in total to init map-logics.\n"}));

  // The loading writes nothing into the data folder.
  EXPECT_FALSE(fs::exists(fs::path(KESTREL_DATA_DIR) / "map" / "cache"));
}

// The sample world's load pinned byte for byte (tests/fixtures/map/README.md), and a second load in the same
// process gives the same bytes.
TEST_F(MapLoadingTest, TheSampleWorldLoadsAsItsGoldenFileSays)
{
  Mount(KESTREL_DATA_DIR);
  // Both transcripts are made in one process, so state left behind by the first load would show up
  // in the second.
  std::string transcripts[2];
  for (std::string& transcript : transcripts)
  {
    // Each load makes every cache, as a first start does.
    fs::remove_all(m_Root / "user" / "map" / "cache");
    m_Log.Clear();
    const SMapLoadResult result = LoadMap(nullptr);
    ASSERT_NE(result.map, nullptr) << result.error;
    transcript = LoadTranscript(m_Log, *result.map);
    // The test deletes the map itself, as the next load follows without a TearDown between them.
    delete result.map;
  }
  // The golden file is compared with the first transcript alone. The second is held against the
  // first, which tells a changed result from one that depends on an earlier load.
  ExpectGolden("map/sampleworld_load.txt", transcripts[0]);
  EXPECT_EQ(transcripts[1], transcripts[0]) << "the second load";

  // A load from the caches logs the same lines but the adjacencies' dump, which only a computation makes, and
  // holds the same terrains and records.
  m_Log.Clear();
  // The cache folder is not removed this time, so this load finds the caches the second one wrote.
  const SMapLoadResult cached = LoadMap(nullptr);
  ASSERT_NE(cached.map, nullptr) << cached.error;
  EXPECT_FALSE(cached.map->IsRebuildingCaches());
  std::string expected;
  // getline strips the line end, so it is put back on each line that is kept. Lines beginning with
  // "Adjacencies for " are dropped, and the rest must match in order.
  std::istringstream lines(transcripts[0]);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Adjacencies for ", 0) != 0)
      expected += line + "\n";
  EXPECT_EQ(LoadTranscript(m_Log, *cached.map), expected);
  EXPECT_TRUE(ErrorLines(m_Log).empty());
  delete cached.map;
}

TEST_F(MapLoadingTest, BrokenFilesGiveTheirErrorLinesAndTheLoadingGoesOn)
{
  // Each case changes one thing in a fresh SMapFolder and lists the full error texts in the order
  // they are logged. The change is a plain function pointer, so its lambdas cannot capture
  // anything.
  const struct
  {
    const char* what;
    void (*change)(SMapFolder&);
    std::vector<std::string> errors;
  } cases[] = {
      {"an id in two continents", [](SMapFolder& f) { f.continents = "westland = { 1 2 }\neastland = { 2 }\n"; },
       {"Province #2 assigned to multiple continents.\n"}},
      {"land without a continent", [](SMapFolder& f) { f.continents = "westland = { 1 }\n"; },
       {"Continent unassigned for #2\n"}},
      {"a province without a name", [](SMapFolder& f) { f.unnamed = {2, 4}; },
       {"Province #2 lacks a name.\n", "Province #4 lacks a name.\n",
        "There is a total of 2 provinces lacking names. ( land = 1 naval = 1 )\n"}},
      {"a province of 10002 pixels",
       [](SMapFolder& f)
       {
         // 10001 pixels of province 1 pass; the 10002 of province 2 do not.
         f.rows.assign(101, std::string(200, '3'));
         // Fills row by row: pixel i lies in row i / 200 and column i % 200, so province 2 begins
         // at pixel 10001, row 50, column 1. Of the 101 × 200 = 20200 pixels, 20003 are used and
         // the last 197 stay province 3.
         for (int32_t i = 0; i < 10001 + 10002; ++i)
           f.rows[static_cast<size_t>(i / 200)][static_cast<size_t>(i % 200)] = i < 10001 ? '1' : '2';
       },
       {"MAP error: Too large province 2\n"}},
      {"a palette index claimed twice",
       [](SMapFolder& f) { f.terrain += "more_grass = { type = plains color = { 3 } }\n"; },
       {"Terrain <more_grass> attempts to use index (3), which is already used.\n"}},
      {"an unknown key of default.map", [](SMapFolder& f) { f.extraMapKeys = "colour_depth = 32\n"; },
       {"Unknown field 'colour_depth' in mapfile\n",
        "Error: \"Unexpected token: colour_depth, near line: 4\n\" in file: \"map/default.map\" near line: 4\n"}},
      {"an unknown key of a region", [](SMapFolder& f) { f.regions = "north_region = {\n 1 2 size = 3 }\n"; },
       {"Error: \"Unexpected token: size, near line: 2\n\" in file: \"map/region.txt\" near line: 2\n"}},
      // Errors inside a list of "default.map" are the list's own: the map still loads once.
      {"a malformed element of a list of default.map",
       [](SMapFolder& f) { f.extraMapKeys = "border_heights = { 1 x = 2 }\n"; },
       {"Error: \"Malformed token: 2, near line: 4\n\" in file: \"map/default.map\" near line: 4\n"}},
      // Ids, indexes and counts outside their ranges name their key and are left out.
      {"an id beyond the bitmap's in default.map",
       [](SMapFolder& f) { f.extraMapKeys = "high_pressure_zones = { 1 70000 }\n"; },
       {"Error: \"Malformed token: 70000 (allowed 0 to 65535), near line: 4\n\" in file: \"map/default.map\" near "
        "line: 4\n"}},
      {"ids outside the map in a continent", [](SMapFolder& f) { f.continents = "westland = { 1 2 77 -1 }\n"; },
       {"Error: \"Malformed token: 77 (allowed 0 to 4), near line: 1\nMalformed token: -1 (allowed 0 to 4), near "
        "line: 1\n\" in file: \"map/continent.txt\" near line: 1\n"}},
      {"an id outside the map in a region",
       [](SMapFolder& f) { f.regions = "north_region = { 1 2 5 }\nsea_region = { 3 4 }\n"; },
       {"Error: \"Malformed token: 5 (allowed 0 to 4), near line: 1\n\" in file: \"map/region.txt\" near line: 1\n"}},
      {"a palette index outside the colour map",
       [](SMapFolder& f) { f.terrain += "rock = { type = plains color = { 4 256 } }\n"; },
       {"Error: \"Malformed token: 256 (allowed 0 to 255), near line: 10\n\" in file: \"map/terrain.txt\" near "
        "line: 10\n"}},
      {"a terrain sheet count beyond the slots",
       [](SMapFolder& f) { f.terrain.replace(0, f.terrain.find('\n'), "terrain = 257"); },
       {"Error: \"Malformed token: terrain = 257 (allowed 0 to 256), near line: 1\n\" in file: \"map/terrain.txt\" "
        "near line: 9\n"}},
      {"a positions entry of an id outside the map",
       [](SMapFolder& f) { f.positions = "9 = { unit = { x = 1 y = 1 } }\n"; },
       {"Error: \"Malformed token: 9 (allowed 1 to 4), near line: 1\n\" in file: \"map/positions.txt\" near line: "
        "1\n"}},
  };
  // The number of entries of a definition file: the lines that begin one ("name = {").
  auto entries = [](const std::string& text)
  {
    // Indented lines do not count, so the region text that breaks after "north_region = {" and
    // goes on with " 1 2 size = 3 }" is one entry.
    size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      count += !line.empty() && line[0] != ' ' && line[0] != '\t' && line.find("= {") != std::string::npos;
    return count;
  };
  for (const auto& c : cases)
  {
    SMapFolder folder;
    c.change(folder);
    const SMapLoadResult result = LoadFolder(folder);
    // Expects rather than asserts, so one failing case does not hide the ones after it; c.what
    // tells which it was.
    EXPECT_NE(result.map, nullptr) << c.what << ": " << result.error;
    EXPECT_EQ(ErrorLines(m_Log), c.errors) << c.what;
    // One set of every table the loading fills, whatever went wrong.
    if (result.map != nullptr)
    {
      // The sizes are compared with the changed texts, so a table filled twice after an error
      // would fail here: two continents in the file must give two, not four.
      const CMap& map = *result.map;
      EXPECT_EQ(map.GetTrees().size(), entries(folder.trees)) << c.what;
      EXPECT_EQ(map.GetContinentList().size(), entries(folder.continents)) << c.what;
      EXPECT_EQ(map.GetRegionList().size(), entries(folder.regions)) << c.what;
      EXPECT_EQ(map.GetTerrainCategoryCount(), 3) << c.what; // no case changes the categories
    }
    // Ends the case as the end of a test would, so the next one starts from a fresh fixture.
    TearDown();
    SetUp();
  }
}

TEST_F(MapLoadingTest, AFileThatCannotBeReadEndsTheLoadingWithAnErrorNamingIt)
{
  // Builds an edit that overwrites one file. The returned lambda outlives this call, so it copies
  // name and bytes instead of referring to them.
  auto replace = [](const char* name, const std::string& bytes)
  { return [=](const fs::path& map) { std::ofstream(map / name, std::ios::binary) << bytes; }; };
  // A case either leaves a file out through missing or spoils one through edit. An edit may
  // capture values here, hence std::function and not a plain pointer.
  const struct
  {
    const char* missing;
    std::function<void(const fs::path&)> edit;
    // The expected beginning of the message, after the common prefix. The bitmap case stops at
    // "(", so the decoder's own reason is not pinned.
    std::string error;
  } cases[] = {
      {"provinces.bmp", {}, "Could not open file: map/provinces.bmp"},
      {"definition.csv", {}, "Could not open file: map/definition.csv"},
      {"region.txt", {}, "Could not open file: map/region.txt"},
      {"", replace("terrain.bmp", "BM not a bitmap"), "Could not decode bitmap: map/terrain.bmp ("},
      {"",
       [](const fs::path& map) { fs::copy_file(map / "provinces.bmp", map / "rivers.bmp", fs::copy_options::overwrite_existing); },
       "Bitmap map/rivers.bmp has 24 bits per pixel, not 8"},
      {"", replace("default.map", "max_provinces = 5\n"), "default.map names no \"definitions\" file"},
  };
  for (const auto& c : cases)
  {
    SMapFolder folder;
    // An empty name means that every file is written and the fault comes from edit.
    if (*c.missing != 0)
      folder.missing = {c.missing};
    const SMapLoadResult result = LoadFolder(folder, c.edit);
    EXPECT_EQ(result.map, nullptr) << c.error;
    // A failed load must not leave a half-made map behind as the current one.
    EXPECT_EQ(GetMap(), nullptr) << c.error;
    const std::string error = result.error.GetBuffer();
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(error.rfind("The map cannot be loaded: " + c.error, 0), 0u) << error;
    // Asserted, because back() on an empty vector is undefined. Other errors may come before, but
    // the one that ended the loading must be the last.
    ASSERT_FALSE(ErrorLines(m_Log).empty());
    EXPECT_EQ(ErrorLines(m_Log).back(), error + "\n");
    // Needed between the cases: Write does not delete, so the "definition.csv" of the first case
    // would otherwise still be there for the second, which expects it to be missing.
    TearDown();
    SetUp();
  }
}

TEST_F(MapLoadingTest, BlackAndWhitePixelsBelongToNoProvince)
{
  SMapFolder folder;
  folder.rows = {"1W112222", "111K2222", "33334444", "33334444"};
  // Province 4 claims white, which still belongs to no province.
  for (int32_t id = 1; id <= 3; ++id)
  {
    // Any text in definitions replaces all the generated lines, so provinces 1 to 3 are written
    // out here with their usual colours.
    const uint32_t c = SMapFolder::ColourOf(id);
    folder.definitions += std::to_string(id) + ";" + std::to_string(c >> 16) + ";" + std::to_string((c >> 8) & 0xFF) +
                          ";" + std::to_string(c & 0xFF) + ";x\n";
  }
  folder.definitions += "4;255;255;255;x\n";
  // The lower right block becomes white, the colour province 4 claims. If the claim held, province
  // 4 would have eight pixels instead of none.
  folder.rows[2] = "3333WWWW";
  folder.rows[3] = "3333WWWW";
  const SMapLoadResult result = LoadFolder(folder);
  ASSERT_NE(result.map, nullptr) << result.error;
  EXPECT_EQ(ErrorLines(m_Log), std::vector<std::string>{});
  // One white and one black pixel inside land, then one from the white block: each answers id 0.
  EXPECT_EQ(result.map->GetProvinceIdAt(1, 0), 0);
  EXPECT_EQ(result.map->GetProvinceIdAt(3, 1), 0);
  EXPECT_EQ(result.map->GetProvinceIdAt(5, 3), 0);
  EXPECT_EQ(result.map->GetProvinceIdAt(0, 0), 1);
  // Province 1 has a 4 × 2 block less one white and one black pixel: 8 - 2 = 6.
  EXPECT_EQ(result.map->GetTemplate(1)->GetPixelCount(), 6);
  EXPECT_EQ(result.map->GetTemplate(4)->GetPixelCount(), 0);
}

TEST_F(MapLoadingTest, TerrainByVoteNeverWaterOnLandNeverNone)
{
  SMapFolder folder;
  folder.rows = {"11112222", "11112222", "33334444", "33334444", "55555555"};
  // Raised so that id 5 gets a definition line and a name. It is land, so it must also join a
  // continent or the load would log it as unassigned.
  folder.provinceCount = 6;
  folder.continents = "westland = { 1 2 5 }\n";
  // Palette indices: 2 grass (plains), 5 woods (forest), 7 water (ocean), 9 claimed by none.
  folder.terrainRows = {"22557777", "22557555", "77777777", "77977777", "99999999"};
  const SMapLoadResult result = LoadFolder(folder);
  ASSERT_NE(result.map, nullptr) << result.error;
  const CMap& map = *result.map;
  // Dereferences the terrain unchecked, which relies on the very rule under test that no province
  // is left without one.
  auto terrainOf = [&map](int32_t id) { return std::string(map.GetTemplate(id)->GetTerrain()->GetKey().GetBuffer()); };
  // Province 1 has four pixels of index 2 and four of index 5. Its unit point lies on woods, yet
  // it becomes plains, so the tie is not settled by that point.
  EXPECT_EQ(map.GetTerrainGraphicalAt(2, 1)->GetKey(), CString("woods")) << "the unit point stands on woods";
  EXPECT_EQ(terrainOf(1), "plains") << "four votes each: the type defined first";
  // Five pixels of water against three of woods. The replacement is the first dry type defined,
  // not the runner-up: forest has votes and plains has none.
  EXPECT_EQ(terrainOf(2), "plains") << "water wins the vote on land: the first type that is not water";
  EXPECT_EQ(terrainOf(3), "ocean") << "a sea zone on an index nobody claims";
  EXPECT_EQ(terrainOf(4), "ocean");
  EXPECT_EQ(terrainOf(5), "plains") << "land on indices nobody claims";
  EXPECT_EQ(terrainOf(0), "plains");
  // The second "Province 3" is the localised name. Its unit point lies on the single pixel of
  // index 9, and that alone brings the line, although its other seven pixels are water. Province 4
  // has no such pixel and logs nothing.
  EXPECT_EQ(ErrorLines(m_Log), (std::vector<std::string>{"Province #3 Province 3 has no terrain at (2,3); it takes ocean.\n",
                                                         "Province #5 Province 5 has no terrain at (4,4); it takes plains.\n"}));
  // Province 1 borders sea zone 3 along rows 1 and 2, so each is coastal from its own side.
  EXPECT_TRUE(map.GetTemplate(1)->IsCoastal());
  EXPECT_TRUE(map.GetTemplate(3)->IsCoastalSea());
  // Climate 100 adds nothing to the terrain's temperature.
  EXPECT_EQ(map.GetTemplate(1)->GetBaseTemperature().GetRaw(), 0);
}

TEST(MapDefinitionsTest, RecordsAreReadByCountFromTheFirstLine)
{
  RecordingLog log;
  CMap map;
  // Six provinces, ids 0 to 5, for a text of six lines with the header among them. Id 9 is
  // therefore out of range.
  MapTestAccess::Define(map, 6, {});
  const std::string text = "province;red;green;blue;name;x\r\n" // the header reads as id 0
                           "1;10;20;30;One;x\r\n"
                           "2;10;20;30;Same colour;x\n"           // the first id of a colour keeps it
                           "9;1;2;3;Out of range;x\n"
                           "3;300;0;0;Too red;x\n"
                           "3;40;50\n";                             // a short line; an id given twice takes its last
  CLineReader reader(std::vector<uint8_t>(text.begin(), text.end()));
  map.ReadDefinitions(reader);
  // The words of the header read as zeros, so it gives id 0 the colour 0 and does no harm.
  EXPECT_EQ(map.GetProvinceColour(0), 0u);
  EXPECT_EQ(map.GetProvinceColour(1), 0x0A141Eu);
  // Province 2 repeats this colour, but the lookup keeps the first owner.
  EXPECT_EQ(map.FindProvinceByColour(10, 20, 30), 1);
  // 40 is 0x28 and 50 is 0x32; the blue missing from the short line reads as 0. This line replaces
  // the earlier one with red 300.
  EXPECT_EQ(map.GetProvinceColour(3), 0x283200u);
  EXPECT_EQ(map.FindProvinceByColour(40, 50, 0), 3);
  EXPECT_EQ(map.GetProvinceColour(5), 0u) << "a record missing at the end of the file";
  // The bad colour is reported even though a later line for the same id replaces it. The name
  // after "in" is blank, as the reader was made from bytes and not from a file.
  EXPECT_TRUE(log.Contains("Province #3 has a colour outside 0 to 255 in \n"));
}
} // namespace
