/*
 * Checks how terrain categories and terrain graphics are built from script text, first singly and
 * then through the map. Single objects read their block from a string whose opening brace counts
 * as already passed; a recording log made before the read catches warnings and errors. The map
 * tests feed a whole definition, in which a category must stand ahead of the entries that name it,
 * and follow palette indexes to entries, types and trees. The last test reads the sample world's
 * data through the virtual file system, which is set up first and shut down last.
 */
#include "map/terrain.h"

#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "script/lexer.h"
#include "source/map/maptestaccess.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The block is given without braces: reading starts as if just after the opening one, and the
// closing brace added here ends it. An empty block is thus still a complete one.
std::unique_ptr<CTerrain> ReadTerrain(const char* key, const std::string& block)
{
  auto terrain = std::make_unique<CTerrain>(key, 0);
  auto reader = MakeReader(block + " }");
  terrain->ReadFile(*reader);
  return terrain;
}

// A line counts only when its category and its whole text match; the newline that ends a logged
// line is added here, so callers leave it out.
int CountLines(const RecordingLog& log, uint32_t category, const std::string& text)
{
  int count = 0;
  for (const SLoggedLine& line : log.Lines())
    count += line.category == category && line.text == text + "\n";
  return count;
}

// The comparison is case-sensitive: "Plains" sets none of the five flags, and neither does
// "forest", which is an ordinary category key without a built-in kind.
TEST(TerrainTest, BuiltInKindsComeFromTheExactKey)
{
  struct SCase
  {
    const char* key;
    bool plains, mountain, urban, desert, arctic;
  };
  const SCase cases[] = {
      {"plains", true, false, false, false, false}, {"Plains", false, false, false, false, false},
      {"mountain", false, true, false, false, false}, {"urban", false, false, true, false, false},
      {"desert", false, false, false, true, false},   {"arctic", false, false, false, false, true},
      {"forest", false, false, false, false, false},
  };
  for (const SCase& c : cases)
  {
    const CTerrain terrain(c.key, 3);
    EXPECT_EQ(terrain.IsPlains(), c.plains) << c.key;
    EXPECT_EQ(terrain.IsMountain(), c.mountain) << c.key;
    EXPECT_EQ(terrain.IsUrban(), c.urban) << c.key;
    EXPECT_EQ(terrain.IsDesert(), c.desert) << c.key;
    EXPECT_EQ(terrain.IsArctic(), c.arctic) << c.key;
    EXPECT_EQ(terrain.GetIndex(), 3);
  }
}

// Costs are compared raw, in thousandths. The floor is 0.010 and that value itself still warns,
// while 0.011 passes; -1 is raised to 10. The empty block stays at 0 without a warning, so the
// floor belongs to reading the key and not to finishing the block.
TEST(TerrainTest, MovementCostHasAFloorWithAWarning)
{
  struct SCase
  {
    const char* block;
    int32_t raw;
    bool warned;
  };
  const SCase cases[] = {
      {"movement_cost = 0.010", 10, true},
      {"movement_cost = 0.011", 11, false},
      {"movement_cost = -1", 10, true},
      {"movement_cost = 1.5", 1500, false},
      {"", 0, false},
  };
  for (const SCase& c : cases)
  {
    // A new log for each case, made before the read, keeps a warning of one case out of the next
    // one's count.
    RecordingLog log;
    const auto terrain = ReadTerrain("hills", c.block);
    EXPECT_EQ(terrain->GetMovementCost().GetRaw(), c.raw) << c.block;
    EXPECT_EQ(CountLines(log, LOG_ERROR, "WARNING: Terrain with movement_cost < 0.01 "), c.warned ? 1 : 0) << c.block;
  }
}

// Both pairs of synonyms write one value, and the one read last stays: attack 0.2 then attacker
// 0.5 leaves 500, defender 0.1 then defence 0.3 leaves 300. The pairs stand in opposite order, so
// a fixed preference for either spelling would fail.
TEST(TerrainTest, ReadsEveryKeyAndTheLaterOfTwoSynonyms)
{
  RecordingLog log;
  const auto terrain = ReadTerrain("marsh", "color = { 255 0 0 } is_water = yes inland_sea = yes attack = 0.2 "
                                            "attacker = 0.5 defender = 0.1 defence = 0.3 temperature = -2.5 "
                                            "attrition = 0.25 humidity = 0.7 precipitation = 0.6");
  EXPECT_EQ(terrain->GetAttack().GetRaw(), 500);
  EXPECT_EQ(terrain->GetDefence().GetRaw(), 300);
  EXPECT_TRUE(terrain->IsWater());
  EXPECT_TRUE(terrain->IsInlandSea());
  EXPECT_EQ(terrain->GetTemperature().GetRaw(), -2500);
  EXPECT_EQ(terrain->GetAttrition().GetRaw(), 250);
  EXPECT_EQ(terrain->GetHumidity().GetRaw(), 700);
  EXPECT_EQ(terrain->GetPrecipitation().GetRaw(), 600);
  // Colour parts are read from 0 to 255 and kept from 0 to 1, so 255 gives 1.0. The block names
  // three parts and alpha still comes out as 1.
  EXPECT_EQ(terrain->GetColor().GetRed(), 1.0f);
  EXPECT_EQ(terrain->GetColor().GetGreen(), 0.0f);
  EXPECT_EQ(terrain->GetColor().GetAlpha(), 1.0f);
  EXPECT_FALSE(terrain->GetColor().IsOpaqueWhite());
  EXPECT_EQ(terrain->GetKey(), CString("marsh"));
  // An unknown key would be logged as an error, so a log without errors shows that the block's
  // keys were all recognised.
  for (const SLoggedLine& line : log.Lines())
    EXPECT_NE(line.category, LOG_ERROR) << line.text;
}

// The skipped value holds a nested block. Were the skip to stop at the first closing brace, the
// rest would be taken for the end of the terrain and attack would not reach 400.
TEST(TerrainTest, AnUnknownKeyIsLoggedAndItsValueSkippedWhole)
{
  RecordingLog log;
  const auto terrain = ReadTerrain("hills", "speed = { a = 1 b = { 2 } } attack = 0.4");
  EXPECT_EQ(terrain->GetAttack().GetRaw(), 400) << "the key after the skipped block is still read";
  EXPECT_EQ(CountLines(log, LOG_ERROR, "unknown key 'speed' in file test.txt"), 1);
}

TEST(TerrainTest, TheModifierTooltipHasALineForEachValueThatIsSet)
{
  const auto plain = ReadTerrain("plains", "movement_cost = 1.5");
  // The hex escape ends before Y and W because they are not hex digits; a letter from A to F in
  // that place would be swallowed by the escape. The zero attack, defence and attrition add no
  // line.
  EXPECT_EQ(plain->GetModifierTooltip(), CString("TERRAIN_MOVEMENT_COST\xA7Y1.50\xA7W\n"));

  // Values are shown with two decimals, and a half is rounded away from zero: -0.255 becomes
  // -0.26.
  const auto rough = ReadTerrain("rough", "movement_cost = 2 attack = -0.255 defence = 0.3 attrition = 0.1");
  EXPECT_EQ(rough->GetModifierTooltip(), CString("TERRAIN_MOVEMENT_COST\xA7Y2.00\xA7W\n"
                                                 "TERRAIN_ATTACK\xA7Y-0.26\xA7W\n"
                                                 "TERRAIN_DEFENCE\xA7Y0.30\xA7W\n"
                                                 "TERRAIN_ATTRITION\xA7Y0.10\xA7W\n"));
}

// Without a density of its own an entry gives 4 less the position of the index in its colour list,
// not below 0: index 12 is at position 0 and gives 4, 16 gives 0, and 17 would be -1 but stays at
// 0.
TEST(TerrainGraphicalTest, TreeDensityFallsWithThePositionOfThePaletteIndex)
{
  CTerrainGraphical entry("woods", 0);
  auto reader = MakeReader("color = { 12 13 14 15 16 17 } }");
  entry.ReadFile(*reader);
  const int32_t expected[] = {4, 3, 2, 1, 0, 0};
  for (int32_t i = 0; i < 6; ++i)
    EXPECT_EQ(entry.GetTreeDensity(12 + i), expected[i]) << 12 + i;

  CTerrainGraphical dense("dense", 1);
  auto second = MakeReader("color = { 12 13 } tree_density = 7 }");
  dense.ReadFile(*second);
  // Index 13 is at position 1 and would give 3; the entry's own tree_density replaces that
  // whatever the position.
  EXPECT_EQ(dense.GetTreeDensity(13), 7);
  EXPECT_EQ(CTerrainGraphical("bare", 2).GetTreeDensity(5), 4) << "an entry without colours";
}

TEST(TerrainGraphicalTest, ReadsItsMembers)
{
  RecordingLog log;
  CTerrainGraphical entry("woods", 4);
  auto reader = MakeReader("altitude = 1.5 has_texture = no tree = oak priority = 3 "
                           "objects = { pine = 0.5 rock = 2 } mystery = { 1 } }");
  entry.ReadFile(*reader);
  EXPECT_EQ(entry.GetAltitude(), 1.5f);
  EXPECT_FALSE(entry.HasTexture());
  EXPECT_EQ(entry.GetTree(), CString("oak"));
  EXPECT_EQ(entry.GetPriority(), 3);
  // The slot lies one below the entry's index: 4 gives 3 here, and the entry with index 0 further
  // down gives -1.
  EXPECT_EQ(entry.GetTextureSlot(), 3);
  // -1 stands for no tree_density in the block, which is what lets the density fall back on the
  // position.
  EXPECT_EQ(entry.GetOwnTreeDensity(), -1);
  // An assertion that ends the test, since the elements are indexed next. The objects keep the
  // order of the block.
  ASSERT_EQ(entry.GetObjects().size(), 2u);
  EXPECT_EQ(entry.GetObjects()[0].first, CString("pine"));
  EXPECT_EQ(entry.GetObjects()[0].second, 0.5f);
  EXPECT_EQ(entry.GetObjects()[1].first, CString("rock"));
  EXPECT_EQ(entry.GetObjects()[1].second, 2.0f);
  EXPECT_EQ(reader->GetTotalErrorCount(), 1) << "the unknown key goes to the base reader";
  EXPECT_EQ(entry.GetType(), nullptr);
  EXPECT_EQ(CTerrainGraphical("x", 0).GetTextureSlot(), -1);
}

// The allowed range is 0 to 255 with both ends included. A refused number is left out without
// ending the list, so the 0 after -1 is still taken.
TEST(TerrainGraphicalTest, APaletteIndexOutsideTheTableIsRefused)
{
  RecordingLog log;
  CTerrainGraphical entry("odd", 0);
  auto reader = MakeReader("color = { 255 256 -1 0 } }", false, "terrain.txt");
  entry.ReadFile(*reader);
  // The parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(entry.GetColors(), (std::vector<int32_t>{255, 0}));
  const std::string report = "Error: \"Malformed token: 256 (allowed 0 to 255), near line: 1\n"
                             "Malformed token: -1 (allowed 0 to 255), near line: 1\n\" in file: \"terrain.txt\" "
                             "near line: 1\n";
  // Both refusals arrive as one logged report, and it is there while the reader still exists, so
  // it does not wait for the reader's destruction.
  EXPECT_EQ(log.Texts(LOG_KESTREL_ERROR), std::vector<std::string>{report});
}

// The terrain definition file as the map reads it.
class TerrainDefinitionTest : public ::testing::Test
{
protected:
  // Here the text is a whole file, so no closing brace is added; the name given to the reader is
  // the one its error reports show.
  void Read(const std::string& text)
  {
    auto reader = MakeReader(text, false, "terrain.txt");
    m_Map.ReadTerrainDefinitions(*reader);
  }

  CMap m_Map;
  // Declared after the map, so it is constructed after it and destroyed before it.
  RecordingLog m_Log;
};

TEST_F(TerrainDefinitionTest, CategoriesAreIndexedInFileOrderAndEntriesNameThem)
{
  // The trees are numbered in the order added: oak 0, pine 1. The entries below name them by key.
  MapTestAccess::AddTree(m_Map, "oak");
  MapTestAccess::AddTree(m_Map, "pine");
  Read("early = { type = forest color = { 9 } }\n"
       "terrain = 3\n"
       "categories = { plains = { movement_cost = 1 } forest = { movement_cost = 1.5 } "
       "ocean = { is_water = yes } }\n"
       "woods = { type = forest color = { 10 11 } tree = pine }\n"
       "sea = { type = ocean color = { 15 } tree = palm }\n");
  EXPECT_EQ(m_Map.GetTerrainSheetCount(), 3);
  ASSERT_EQ(m_Map.GetTerrainCategoryCount(), 3);
  EXPECT_EQ(m_Map.FindTerrainCategory("forest")->GetIndex(), 1);
  EXPECT_EQ(m_Map.FindTerrainCategory("Forest"), nullptr);
  EXPECT_EQ(m_Map.FindTerrainGraphical("early")->GetType(), nullptr) << "read before the category it names";
  EXPECT_EQ(m_Map.FindTerrainGraphical("woods")->GetType(), m_Map.FindTerrainCategory("forest"));
  EXPECT_EQ(m_Map.GetTerrainGraphicalForIndex(11), m_Map.FindTerrainGraphical("woods"));
  // Index 10 leads to woods, woods to pine, and pine is tree 1. An unknown tree name and an index
  // without an entry both give -1.
  EXPECT_EQ(m_Map.GetTreeIndexForPaletteIndex(10), 1);
  EXPECT_EQ(m_Map.GetTreeIndexForPaletteIndex(15), -1) << "no tree of that name";
  EXPECT_EQ(m_Map.GetTreeIndexForPaletteIndex(12), -1);
  // Only graphical entries are numbered: early 0, woods 1, sea 2. The terrain and categories keys
  // between them take no number.
  EXPECT_EQ(m_Map.FindTerrainGraphical("sea")->GetIndex(), 2);
  EXPECT_TRUE(m_Log.Contains("Terrain #1 name = woods with 2 colors assigned.\n"));
}

// Index 5 is claimed twice: the clash is logged, yet the later entry gets it, and the first keeps
// index 4. An entry without colours is reported and still read.
TEST_F(TerrainDefinitionTest, ALaterEntryTakesAPaletteIndexOver)
{
  Read("categories = { plains = { } hills = { } }\n"
       "first = { type = plains color = { 4 5 } }\n"
       "second = { type = hills color = { 5 6 } }\n"
       "empty = { type = hills }\n");
  EXPECT_EQ(m_Map.GetTerrainGraphicalForIndex(4)->GetKey(), CString("first"));
  EXPECT_EQ(m_Map.GetTerrainGraphicalForIndex(5)->GetKey(), CString("second"));
  EXPECT_EQ(CountLines(m_Log, LOG_ERROR, "Terrain <second> attempts to use index (5), which is already used."), 1);
  EXPECT_EQ(CountLines(m_Log, LOG_ERROR, "Terrain <empty> has no colors assigned to it."), 1);
  EXPECT_EQ(m_Map.FindTerrainGraphical("first"), m_Map.GetTerrainGraphicalForIndex(4));

  // Entries are gathered by the palette indexes they hold, so "empty" is missing although it was
  // read.
  const CList<CTerrainGraphical*> used = m_Map.GetUsedTerrainGraphics();
  ASSERT_EQ(used.GetSize(), 2);
  EXPECT_EQ(used.GetHeadData()->GetKey(), CString("first"));
  EXPECT_EQ(used.GetTailData()->GetKey(), CString("second"));
}
} // namespace

namespace
{
// The sample world's terrain definition, read through the map folder of the data directory.
TEST(SampleTerrainTest, CategoriesAndTheColourMapOfTheSampleWorld)
{
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  {
    // The inner block destroys the reader, the map and the log before the file system is shut
    // down.
    RecordingLog log;
    CMap map;
    ScriptReader reader(new TextLexer(CString("map/default.map")), ScriptReader::FALLBACK_FILE_NAME, true);
    map.ReadDefinition(reader);
    map.LoadTerrainDefinitions();
    const char* const keys[] = {"plains", "forest", "hills", "mountain", "urban",
                                "desert", "arctic", "ocean", "fresh_water"};
    // Must hold before the loop, which dereferences the category at each index up to 8.
    ASSERT_EQ(map.GetTerrainCategoryCount(), 9);
    for (int32_t index = 0; index < 9; ++index)
      EXPECT_EQ(map.GetTerrainCategory(index)->GetKey(), CString(keys[index]));
    EXPECT_TRUE(map.FindTerrainCategory("plains")->IsPlains());
    EXPECT_TRUE(map.FindTerrainCategory("fresh_water")->IsInlandSea());
    EXPECT_EQ(map.FindTerrainCategory("mountain")->GetMovementCost().GetRaw(), 3000);
    EXPECT_EQ(map.GetTerrainGraphicalForIndex(12)->GetType(), map.FindTerrainCategory("forest"));
    EXPECT_EQ(map.GetTreeDensity(12), 2);
    EXPECT_EQ(map.GetTerrainGraphicalForIndex(15)->GetType(), map.FindTerrainCategory("ocean"));
    // Counts graphical entries that hold a palette index; it equals the number of categories only
    // in this data.
    EXPECT_EQ(map.GetUsedTerrainGraphics().GetSize(), 9);
    for (const SLoggedLine& line : log.Lines())
      EXPECT_NE(line.category, LOG_ERROR) << line.text;
  }
  VirtualFileSystem::Shutdown();
}
} // namespace
