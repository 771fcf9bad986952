// The map's effects, textures and passes: the height levels, the handles looked up at world creation and after a
// reload, and one frame's recorded calls of the terrain, beach, border and water border passes.
#include "graphics/provincemanager.h"
#include "graphics/viewstexturemanager.h"

#include "config/settings.h"
#include "gfx/effect.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "scene/renderview.h"
#include "source/graphics/samplemap.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "log/logcategories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Holds the province manager, camera and view between calls, so that one test can build the world,
// move the camera, change the map mode and take several frames. The usual order is textures first,
// then Build, then Place or a mode change, then Frame.
class TerrainPassesTest : public SampleMapTest
{
protected:
  void TearDown() override
  {
    // The settings are reached through a global getter and outlive the test, so a mode set here
    // would leak into later tests. The manager and camera were made from the base fixture's
    // graphics object, so they go before the base tears down.
    GetSettings()->GetMapRenderingOptions().SetMode(m_SavedMode);
    m_Provinces.reset();
    m_Camera.reset();
    SampleMapTest::TearDown();
  }
  // Every map texture the passes bind, from one fixture picture each, so that the record names them.
  void AddTerrainTextures()
  {
    // Must run before Build, which looks the textures up while it creates the world. It works once
    // a test, since copy_file throws when the target already exists.
    const std::filesystem::path folder = m_Root / "terrain_first" / "map" / "terrain";
    std::filesystem::create_directories(folder);
    const std::filesystem::path pictures = std::filesystem::path(KESTREL_FIXTURES_DIR) / "gfx" / "textures" / "gfx";
    for (const char* name : {"base.dds", "colormap.dds", "colormap_political.dds", "stripes.dds",
                             "texturesheetbump.dds", "colormap_water.dds", "noise_test2.dds", "map_overlay_tile.dds",
                             "water_borders.dds", "water_diag_borders.dds", "sea_normal.dds"})
      std::filesystem::copy_file(pictures / "a.dds", folder / name);
    for (const char* name : {"texturesheet.tga", "texturesheet2.tga", "borders.tga", "borders2.tga", "borders3.tga",
                             "borders4.tga"})
      std::filesystem::copy_file(pictures / "a.tga", folder / name);
    // Before the sample world's own.
    const CString first((m_Root / "terrain_first").string().c_str());
    VirtualFileSystem::SetSearchPath(&first, 1, nullptr, false, true);
  }
  // The sample world without its terrain textures.
  void RemoveTerrainTextures()
  {
    // The deletion works on a copy under the test's own folder, so the shared sample data stays
    // whole. The file system is then started anew, which drops the search folders set up before,
    // or the original terrain folder would still be found. An ASSERT here leaves only this helper,
    // so the caller wraps it in ASSERT_NO_FATAL_FAILURE.
    const std::filesystem::path data(KESTREL_DATA_DIR);
    const std::filesystem::path copy = m_Root / "bare";
    std::filesystem::copy(data, copy, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(copy / "map" / "terrain");
    VirtualFileSystem::Shutdown();
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folders[2] = {CString(copy.string().c_str()), CString((m_Root / "pictures").string().c_str())};
    VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString((m_Root / "user").string().c_str()), true));
  }
  // The sample world built with its textures, its quads placed for a camera at the height.
  CProvinceManager& Build(float height)
  {
    // The first call reads the graphics definitions and loads the map. A later call finds m_Map
    // set and reuses both, so a second Build makes only a new manager and camera over the same
    // map.
    if (m_Map == nullptr)
      ReadMapGfx();
    CMap* map = m_Map != nullptr ? m_Map.get() : LoadSampleMap();
    // The old manager is destroyed before the new one is constructed. With the assignment alone,
    // make_unique would run first and two managers would exist over one map and one set of layers.
    m_Provinces.reset();
    m_Provinces = std::make_unique<CProvinceManager>(m_Graphics.get(), map, Layers());
    m_Provinces->CreateWorld(nullptr);
    m_Camera = std::make_unique<CMapCamera>(m_Graphics.get(), map->GetWidth(), map->GetHeight());
    Place(height);
    return *m_Provinces;
  }
  // Moves the camera of the existing world and chooses the visible quads again. SetHeight alone
  // would leave the quads of the previous height, so the update has to follow it.
  void Place(float height)
  {
    m_Camera->SetHeight(height);
    m_Provinces->UpdateVisibleQuads(m_Camera.get(), &m_View, true);
  }
  // The record of the four passes, with the effects named by their registered names.
  std::vector<std::string> Frame(std::initializer_list<const char*> prefixes)
  {
    // Drops everything recorded by world creation or an earlier frame, so that the result holds
    // just these four passes. Their order matters: tests compare whole sequences, and state bound
    // by one pass is still bound when the next begins.
    m_BackEnd.record->Clear();
    m_Graphics->GetDevice()->BeginScene();
    m_Provinces->DrawTerrain();
    m_Provinces->DrawBeaches();
    m_Provinces->DrawProvinceBorders();
    m_Provinces->DrawWaterBorders();
    m_Graphics->GetDevice()->EndScene();
    std::vector<std::string> lines = m_BackEnd.LinesStartingWith({""});
    // The record numbers the effects; their techniques tell which is which.
    std::vector<std::pair<std::string, std::string>> effects;
    for (const std::string& line : lines)
      if (line.rfind("SetTechnique(", 0) == 0)
      {
        // "SetTechnique(" is 13 characters long, so the id is the text from there to the comma:
        // "SetTechnique(#4, WaterBorderShader)" gives "#4", which becomes "#borders". Techniques
        // of another name, those for beaches and province borders included, count as "#terrain".
        // An effect that sets no technique in the frame keeps its number.
        const std::string id = line.substr(13, line.find(',') - 13);
        effects.emplace_back(id, line.find("WaterBorderShader") != std::string::npos ? "#borders" : "#terrain");
      }
    // An id is replaced only where a bracket or comma follows, so "#1" is not found inside "#12".
    // The search starts again after each replacement and ends because the new name no longer
    // contains the id. Effects listed twice do no harm, as the second round finds nothing.
    for (std::string& line : lines)
      for (const auto& [id, name] : effects)
        for (const char* after : {")", ","})
          for (size_t at = line.find(id + after); at != std::string::npos; at = line.find(id + after))
            line.replace(at, id.size(), name);
    std::vector<std::string> kept;
    // Keeps the recorded order, not the order of the prefixes. The break keeps a line once even if
    // two prefixes match it, and the empty prefix keeps every line.
    for (const std::string& line : lines)
      for (const char* prefix : prefixes)
        if (line.rfind(prefix, 0) == 0)
        {
          kept.push_back(line);
          break;
        }
    return kept;
  }
  std::string Name(int32_t texture) const { return RecordedName(m_Graphics->GetTextureHandler().GetTexture(texture)); }

  // Read when the fixture object is constructed, which GoogleTest does anew for each test, so it
  // is the mode from before the test body changes it.
  int32_t m_SavedMode = GetSettings()->GetMapRenderingOptions().GetMode();
  std::unique_ptr<CProvinceManager> m_Provinces;
  std::unique_ptr<CMapCamera> m_Camera;
  CRenderView m_View;
};

std::string Joined(const std::vector<std::string>& lines)
{
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

// The lines from the first that starts with `from` up to the next that starts with `to`, that one excluded.
std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& from, const std::string& to)
{
  std::vector<std::string> part;
  bool in = false;
  for (const std::string& line : lines)
  {
    // The end is tested before the start, so a `to` line ahead of the first `from` line is
    // ignored. Without a `from` line the result is empty, and without a later `to` line it runs to
    // the end of the record.
    if (in && line.rfind(to, 0) == 0)
      break;
    in = in || line.rfind(from, 0) == 0;
    if (in)
      part.push_back(line);
  }
  return part;
}
} // namespace

TEST(TerrainLevelTest, TheLevelCountsTheEntriesStrictlyBelowTheHeight)
{
  struct SCase
  {
    std::vector<int32_t> heights;
    float height;
    int32_t level;
  };
  // With the entries 500, 1100 and 2000, a height of 1100 has only 500 strictly below it and gives
  // level 1, while 1101 passes the second entry and gives 2. An empty list gives level 0 at any
  // height, and above the last entry the level equals the number of entries.
  const SCase cases[] = {
      {{}, 5000.0f, 0},        {{500}, 500.0f, 0},          {{500}, 500.5f, 1},
      {{500, 1100, 2000}, 60.0f, 0}, {{500, 1100, 2000}, 1100.0f, 1}, {{500, 1100, 2000}, 1101.0f, 2},
      {{500, 1100, 2000}, 2001.0f, 3},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CProvinceManager::LevelFor(c.heights, c.height), c.level) << c.height;
}

// One frame at height 330 in the graphical look: the passes in order with their techniques, render states,
// LOD biases set and reset, textures and each quad's parameters in order.
TEST_F(TerrainPassesTest, OneFrameOfTheFourPassesAsRecorded)
{
  AddTerrainTextures();
  Build(330.0f);
  // These checks keep an empty frame from being compared: without an effect or a visible quad the
  // record would differ from the golden file with no hint of the cause.
  ASSERT_NE(m_Provinces->GetTerrainEffect(), nullptr);
  ASSERT_NE(m_Provinces->GetBorderEffect(), nullptr);
  ASSERT_FALSE(m_Provinces->GetVisibleQuads().empty());
  ExpectGolden("graphics/terrain_frame_330.txt", Joined(Frame({""})));
}

// The technique and the LOD biases by map mode and sheet level; a height on a sheet entry stays below it.
TEST_F(TerrainPassesTest, TheTechniquesFollowTheModeAndTheSheetLevel)
{
  struct SCase
  {
    int32_t mode;
    float height;
    const char* terrain;
    const char* beach;
    const char* noise;
    bool stripes;
  };
  // The last two rows sit on both sides of a sheet entry: at 500 the general technique still uses
  // the noise texture, at 501 it turns to the low variant with the overlay tile. The graphical
  // rows keep their technique and texture at both heights.
  const SCase cases[] = {
      {0, 330.0f, "TerrainShader_Graphical", "BeachShader_Graphical", "noise_test2.dds", false},
      {0, 800.0f, "TerrainShader_Graphical", "BeachShader_Graphical", "noise_test2.dds", false},
      {2, 500.0f, "TerrainShader_General", "BeachShader_General", "noise_test2.dds", true},
      {2, 501.0f, "TerrainShader_General_Low", "BeachShader_General_Low", "map_overlay_tile.dds", true},
  };
  AddTerrainTextures();
  Build(330.0f);
  // Direct3D 9 takes sampler states as 32-bit integers, so a float bias is passed as its bit
  // pattern and recorded as an unsigned number. For example, -1.5 is 0xBFC00000, which is
  // 3217031168 in decimal.
  const std::string GRAPHICAL_BIAS = "3217031168"; // -1.5
  const std::string GENERAL_BIAS = "3223322624";   // -2.5
  const std::string BEACH_BIAS = "3218708890";     // -1.7
  for (const SCase& c : cases)
  {
    // The mode is changed without building the world again, so each row also shows that the passes
    // read it when the frame is drawn. Place is needed as well, because the row's height has to
    // reach the camera and the visible quads.
    GetSettings()->GetMapRenderingOptions().SetMode(c.mode);
    Place(c.height);
    const std::vector<std::string> lines =
        Frame({"SetTechnique", "SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS", "SetSamplerState(1, D3DSAMP_MIPMAPLODBIAS",
               "SetTexture(#terrain, tex5", "SetTexture(#terrain, tex7", "SetTexture(#terrain, tex8",
               "SetTexture(#terrain, tex4"});
    const bool graphical = c.mode == 0;
    const std::string bias = graphical ? GRAPHICAL_BIAS : GENERAL_BIAS;
    const std::string colours = Name(m_Provinces->GetMapTexture(graphical ? "colormap.dds" : "colormap_political.dds"));
    // The list is compared as a whole, so the order is part of the expectation: technique, both
    // biases, the colour map, then the noise or overlay texture. A reordering inside a pass fails
    // the test even if the picture stays the same.
    std::vector<std::string> expected = {std::string("SetTechnique(#terrain, ") + c.terrain + ")",
                                         "SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, " + bias + ")",
                                         "SetSamplerState(1, D3DSAMP_MIPMAPLODBIAS, " + bias + ")",
                                         "SetTexture(#terrain, tex4, " + colours + ")",
                                         "SetTexture(#terrain, tex5, " + Name(m_Provinces->GetMapTexture(c.noise)) + ")"};
    if (c.stripes)
      expected.insert(expected.end(),
                      {"SetTexture(#terrain, tex7, " + Name(m_Provinces->GetMapTexture("stripes.dds")) + ")",
                       // Our effect has no eighth sampler: the name it lacks is refused and nothing else changes.
                       "SetTexture(#terrain, tex8, " + Name(m_Provinces->GetMapTexture("texturesheetbump.dds")) +
                           ") -> D3DERR_INVALIDCALL"});
    // The terrain pass puts both biases back to 0 before the beaches start, as sampler states
    // belong to the device and would otherwise carry over. The beach pass sets and resets sampler
    // 0 alone. The province borders then bind the adjacency texture to the tex4 slot that held the
    // colour map.
    expected.insert(expected.end(), {"SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 0)",
                                     "SetSamplerState(1, D3DSAMP_MIPMAPLODBIAS, 0)",
                                     std::string("SetTechnique(#terrain, ") + c.beach + ")",
                                     "SetTexture(#terrain, tex4, " + colours + ")",
                                     "SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, " + (graphical ? BEACH_BIAS : GENERAL_BIAS) + ")",
                                     "SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 0)",
                                     "SetTechnique(#terrain, TerrainShader_Border)",
                                     "SetTexture(#terrain, tex4, " +
                                         RecordedName(m_Provinces->GetViewsTextureManager()->GetAdjacencyTexture()) + ")",
                                     "SetTechnique(#borders, WaterBorderShader)"});
    EXPECT_EQ(lines, expected) << c.mode << " at " << c.height;
  }
}

// A quad whose texture file cannot be read draws without it: no texture and no placement of its own, so the
// previous quad's stay bound; the program goes on with the line of that quad.
TEST_F(TerrainPassesTest, AQuadWithoutOffsetTextureKeepsThePreviousQuadsIndexParameters)
{
  AddTerrainTextures();
  Build(330.0f);
  const std::deque<int32_t> visible = m_Provinces->GetVisibleQuads();
  ASSERT_GE(visible.size(), 2u);
  ASSERT_NE(m_Provinces->GetQuad(visible[0]).Texture, nullptr);
  ASSERT_NE(m_Provinces->GetQuad(visible[1]).Texture, nullptr);
  // The second visible quad is damaged and not the first, so that a quad with its own texture
  // stands before it in the drawing order and leaves something bound.
  const int32_t damaged = visible[1];
  // The first Build left this quad's texture file in the user folder. Cut to 100 bytes it still
  // exists but cannot be read as a picture, so the second Build meets a failed read and not a
  // missing file.
  std::filesystem::resize_file(
      m_Root / "user" /
          CProvinceManager::GetQuadTexturePath(CProvinceManager::GetQuadTextureFolder(m_Map->GetCacheFolder()), damaged)
              .GetBuffer(),
      100);
  // Made after the first Build and before the second, so that the exact comparison below sees one
  // error line, that of the damaged quad.
  RecordingLog log({LOG_ERROR});
  Build(330.0f);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{"failed read quad tex for quad " + std::to_string(damaged)});
  // The ids picked before the damage are used to build the expected calls, so the second world
  // must show the same quads in the same order.
  ASSERT_EQ(m_Provinces->GetVisibleQuads(), visible);
  // The cut at the first EndPass after the first tex1 binding leaves out the later passes, whose
  // draws would otherwise be mixed with those of the terrain quads.
  const std::vector<std::string> terrain =
      Between(Frame({"SetTexture(#terrain, tex1", "SetFloat(#terrain, TerrainIndex", "SetMatrix(#terrain, World",
                     "DrawIndexedPrimitive", "EndPass"}),
              "SetTexture(#terrain, tex1", "EndPass");
  std::vector<std::string> expected;
  for (size_t k = 0; k < visible.size(); ++k)
  {
    const CTerrainQuad& quad = m_Provinces->GetQuad(visible[k]);
    // A quad whose first mesh has no indices is expected to leave no calls at all, neither
    // bindings nor a draw.
    if (quad.Meshes[0].GetIndexCount() == 0)
      continue;
    // A quad with its texture gives eight lines: the texture, four placement values, two matrices
    // and the draw. The damaged one gives just the last three, which shows that nothing is bound
    // in its place, not even null.
    if (quad.Texture != nullptr)
    {
      expected.push_back("SetTexture(#terrain, tex1, " + RecordedName(quad.Texture) + ")");
      for (const auto& [name, value] : {std::pair<const char*, int32_t>{"OffsetX", quad.TexturePlacement.offsetX},
                                        {"OffsetY", quad.TexturePlacement.offsetY},
                                        {"SizeX", quad.TexturePlacement.sizeX},
                                        {"SizeY", quad.TexturePlacement.sizeY}})
        expected.push_back(std::string("SetFloat(#terrain, TerrainIndex") + name + ", " + std::to_string(value) + ")");
    }
    expected.push_back("SetMatrix(#terrain, WorldViewProjectionMatrix");
    expected.push_back("SetMatrix(#terrain, WorldMatrix");
    expected.push_back("DrawIndexedPrimitive");
  }
  // The matrix values and draw arguments are cut off, since only the sequence matters here. The
  // texture and placement lines stay complete, so a value from the wrong quad would still be
  // noticed.
  std::vector<std::string> made = terrain;
  for (std::string& line : made)
    for (const char* cut : {"SetMatrix(#terrain, WorldViewProjectionMatrix", "SetMatrix(#terrain, WorldMatrix", "DrawIndexedPrimitive"})
      if (line.rfind(cut, 0) == 0)
        line = cut;
  EXPECT_EQ(made, expected);
  EXPECT_EQ(m_Provinces->GetQuad(damaged).Texture, nullptr);
}

// A reload reads the textures again in place, compiles the three effects again and looks their handles up in the
// new effects; the technique is still chosen by the frame's mode.
TEST_F(TerrainPassesTest, AReloadTakesTheNewEffectsAndKeepsTheFramesTechnique)
{
  AddTerrainTextures();
  Build(330.0f);
  EffectHandler& effects = m_Graphics->GetEffectHandler();
  // The old pointers are kept only to be compared with the new ones. After LoadShaders they must
  // not be used to reach an effect.
  ID3DXEffect* terrain = m_Provinces->GetTerrainEffect();
  ID3DXEffect* water = m_Provinces->GetWaterEffect();
  ID3DXEffect* borders = m_Provinces->GetBorderEffect();
  ASSERT_NE(water, nullptr);
  for (const char* handle : m_Provinces->GetWaterHandles())
    EXPECT_NE(handle, nullptr);
  // The terrain effect is found by its handle and the border effect by its name. The same two
  // lookups are repeated after the reload, where the manager's pointers must match what the
  // handler then returns.
  EXPECT_EQ(effects.GetEffect(m_Provinces->GetTerrainEffectHandle()), terrain);
  EXPECT_EQ(effects.FindLoaded(CProvinceManager::BORDER_EFFECT_NAME), borders);
  const std::string base = Name(m_Provinces->GetMapTexture("base.dds"));
  // Set before the reload, so that the frame below shows the general techniques come from the mode
  // and not from a technique left in the new effect.
  GetSettings()->GetMapRenderingOptions().SetMode(2);

  m_Provinces->LoadShaders();
  EXPECT_NE(m_Provinces->GetTerrainEffect(), terrain);
  EXPECT_NE(m_Provinces->GetWaterEffect(), water);
  EXPECT_NE(m_Provinces->GetBorderEffect(), borders);
  EXPECT_EQ(m_Provinces->GetTerrainEffect(), effects.GetEffect(m_Provinces->GetTerrainEffectHandle()));
  EXPECT_EQ(m_Provinces->GetWaterEffect(), effects.GetEffect(m_Provinces->GetWaterEffectHandle()));
  EXPECT_EQ(m_Provinces->GetBorderEffect(), effects.FindLoaded(CProvinceManager::BORDER_EFFECT_NAME));
  // A different recorded name that is not null shows a new texture behind the same file name, so a
  // texture pointer kept from before the reload would be out of date.
  const std::string reloaded = Name(m_Provinces->GetMapTexture("base.dds"));
  EXPECT_NE(reloaded, "null");
  EXPECT_NE(reloaded, base);
  EXPECT_EQ(m_Provinces->GetColorMapWidth(), 16);
  // Both the terrain and the beach pass must bind the reloaded texture. The border pass sets its
  // technique but binds nothing to tex0, so no texture line follows it.
  EXPECT_EQ(Frame({"SetTechnique(#terrain", "SetTexture(#terrain, tex0"}),
            (std::vector<std::string>{"SetTechnique(#terrain, TerrainShader_General)",
                                      "SetTexture(#terrain, tex0, " + reloaded + ")",
                                      "SetTechnique(#terrain, BeachShader_General)",
                                      "SetTexture(#terrain, tex0, " + reloaded + ")",
                                      "SetTechnique(#terrain, TerrainShader_Border)"}));
}

// Without the terrain textures the passes still draw, their stages bound empty.
TEST_F(TerrainPassesTest, MissingTexturesLeaveTheirStagesEmpty)
{
  ASSERT_NO_FATAL_FAILURE(RemoveTerrainTextures());
  // The log has to exist before Build, because the missing files are reported while the world is
  // created.
  RecordingLog log({LOG_KESTREL_ERROR});
  Build(330.0f);
  // Several textures are missing, so the test searches the messages for one of them and leaves the
  // number and order of the others open.
  bool named = false;
  for (const std::string& text : log.TrimmedTexts(LOG_KESTREL_ERROR))
    named = named || text.find("terrain/base.dds") != std::string::npos;
  EXPECT_TRUE(named);
  const std::vector<std::string> lines = Frame({"SetTexture(#terrain, tex0", "DrawIndexedPrimitive"});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "SetTexture(#terrain, tex0, null)");
  EXPECT_GT(lines.size(), 1u);
}

// Full below 0.3 T, then fading to trunc(0.125 × 255) at T, and nothing above it.
TEST(TreeAlphaTest, TheTreesFadeWithTheCameraHeight)
{
  struct SCase
  {
    float height;
    int32_t treeValue;
    int32_t alpha;
  };
  // The values fit a straight line from 1 at 0.3 T to 0.125 at T, cut to a whole number. For
  // height 300 and T = 400, the way from 120 to 400 is 180 / 280 done, so the factor is 1 - 0.875
  // × 0.643 = 0.4375, and 0.4375 × 255 = 111.56 gives 111.
  const SCase cases[] = {{10.0f, 400, 255},  {120.0f, 400, 255}, {121.0f, 400, 254}, {300.0f, 400, 111},
                         {400.0f, 400, 31},  {401.0f, 400, 0},   {60.0f, 100, 159}};
  for (const SCase& c : cases)
    EXPECT_EQ(CProvinceManager::TreeAlpha(c.height, c.treeValue), c.alpha) << c.height << " of " << c.treeValue;
}

// Close up, the visible quads with trees get a batch each, their trees grouped by tree kind; the pass draws each
// kind's trees of the visible batches with that kind's texture, six indices a tree from its batch's start; out of
// view a batch is not drawn, and a lost device frees every batch until they are made again.
TEST_F(TerrainPassesTest, TheTreePassDrawsTheVisibleQuadsBatchesByKind)
{
  CProvinceManager& provinces = Build(60.0f);
  ASSERT_TRUE(provinces.HaveTrees());
  ASSERT_EQ(provinces.GetTreeTextures().size(), 3u) << "oak, pine, palm";
  // RenderTrees takes no arguments, so the manager is given the view and the camera beforehand.
  provinces.SetView(&m_View);
  provinces.SetCamera(m_Camera.get());
  m_Camera->SetPosition(40.0f, -15.0f);
  // The camera has moved sideways since Build, so the visible quads are chosen again before the
  // batches are filled from them.
  Place(60.0f);
  provinces.FillTreeBatches();
  std::vector<int32_t> filled;
  for (const CProvinceManager::STreeBatch& batch : provinces.GetTreeBatches())
    if (batch.quad >= 0)
    {
      filled.push_back(batch.quad);
      EXPECT_TRUE(provinces.GetQuad(batch.quad).Visible);
      // Starts and counts are in vertices, four to a tree, and the kinds lie one after another
      // without gaps. With a first start of 0, counts of 8, 4 and 0 need starts of 0, 8 and 12.
      int32_t trees = 0;
      for (size_t t = 0; t < batch.counts.size(); ++t)
      {
        EXPECT_EQ(batch.starts[t] % 4, 0);
        EXPECT_EQ(batch.counts[t] % 4, 0);
        trees += batch.counts[t];
        if (t > 0)
          EXPECT_EQ(batch.starts[t], batch.starts[t - 1] + batch.counts[t - 1]);
      }
      EXPECT_GT(trees, 0) << "a quad without trees keeps no batch";
    }
  ASSERT_FALSE(filled.empty());

  // Clears the record first, so each call returns the tree pass of one scene alone and the results
  // can be compared with one another.
  const auto draws = [this, &provinces]
  {
    m_BackEnd.record->Clear();
    m_Graphics->GetDevice()->BeginScene();
    provinces.RenderTrees();
    m_Graphics->GetDevice()->EndScene();
    return m_BackEnd.LinesStartingWith({"SetTechnique", "SetTexture(#", "DrawIndexedPrimitive", "SetFloat"});
  };
  const std::vector<std::string> lines = draws();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("TreeShader"), std::string::npos) << lines.front();
  int32_t drawn = 0;
  int32_t textures = 0;
  for (const std::string& line : lines)
  {
    drawn += line.rfind("DrawIndexedPrimitive", 0) == 0;
    EXPECT_EQ(line.find("INVALIDCALL"), std::string::npos) << line;
    textures += line.rfind("SetTexture", 0) == 0 && line.find("tex0") != std::string::npos;
  }
  // One draw is expected for each kind that has trees in a batch in use. A kind with a count of 0
  // must not cause a draw.
  int32_t expected = 0;
  for (const CProvinceManager::STreeBatch& batch : provinces.GetTreeBatches())
    for (int32_t count : batch.counts)
      expected += batch.quad >= 0 && count > 0;
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(textures, 3) << "one texture switch a tree kind";

  // Place is not called, so the batches stay filled and the empty record is due to the height
  // alone. The height then goes back to 60, or the comparison after the reset would be between
  // different frames.
  m_Camera->SetHeight(401.0f);
  EXPECT_TRUE(draws().empty()) << "above the map's tree value";
  m_Camera->SetHeight(60.0f);

  provinces.OnLostDevice();
  for (const CProvinceManager::STreeBatch& batch : provinces.GetTreeBatches())
    EXPECT_EQ(batch.quad, -1);
  EXPECT_EQ(provinces.GetTreeBuffer(0).GetVertexBuffer(), nullptr);
  // The reset makes the vertex buffer again, and the batches are then filled once more before
  // drawing. The final comparison covers the draw arguments too, so the trees must land in the
  // same places of the buffer as before.
  provinces.OnResetDevice();
  EXPECT_EQ(provinces.GetTreeBuffer(0).GetVertexCount(), 16 * CProvinceManager::TREE_BATCH_SIZE);
  provinces.FillTreeBatches();
  EXPECT_EQ(Joined(draws()), Joined(lines)) << "the same trees again after the reset";
}
