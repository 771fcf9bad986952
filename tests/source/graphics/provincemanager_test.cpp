// The province manager: its grid, its layers, world creation's steps, texture names, loading screens and log
// lines, and the end a map without vertex declarations comes to.
#include "graphics/provincemanager.h"

#include "application/localisation.h"
#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/byteblob.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "graphics/beachmanager.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "scene/renderview.h"
#include <algorithm>
#include <deque>
#include <functional>
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/map.h"
#include "scene/scene.h"
#include "script/keywords.h"
#include "source/map/maptestaccess.h"
#include "state/currentgamestate.h"
#include "source/graphics/samplemap.h"
#include "support/golden.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Records the names of the map textures asked for.
class CTextureRecordingManager : public CProvinceManager
{
public:
  using CProvinceManager::CProvinceManager;
  std::vector<std::string> names;

protected:
  int32_t LoadMapTexture(const CString& name) override
  {
    names.push_back(name.GetStdString());
    return -1;
  }
};

struct SFatalEnd
{
  int status;
};

class ProvinceManagerTest : public SampleMapTest
{
};

// The lines with every number made "#".
std::string Masked(const std::vector<SLoggedLine>& lines)
{
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?(e[-+]?[0-9]+)?");
  std::string text;
  for (const SLoggedLine& line : lines)
  {
    const char* category = line.category == LOG_SETUP ? "Setup" : line.category == LOG_TIMING ? "Timing" : "Memory";
    text += std::string(category) + ": " + std::regex_replace(line.text, number, "#");
  }
  return text;
}
} // namespace

TEST_F(ProvinceManagerTest, TheGridHasOneQuadMoreEachWayThanWholeQuadsFit)
{
  struct SCase
  {
    int32_t width, height, across, down;
  };
  for (const SCase& c : {SCase{128, 64, 3, 2}, SCase{5600, 2048, 113, 41}, SCase{3712, 1856, 75, 38}})
  {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    CProvinceManager manager(m_Graphics.get(), MakeBareMap(c.width, c.height), Layers());
    manager.CreateWorld(nullptr);
    EXPECT_EQ(manager.GetQuadsAcross(), c.across);
    EXPECT_EQ(manager.GetQuadsDown(), c.down);
  }
}

TEST_F(ProvinceManagerTest, TheLayersGoToTheirSlotsAndEachProvinceHasItsEntry)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  // Argument 1 is layer 12, which the manager keeps in slot 5; argument 3 is layer 5, in slot 1.
  EXPECT_EQ(manager.GetScene(5), m_Layers[1].get());
  EXPECT_EQ(manager.GetScene(1), m_Layers[3].get());
  EXPECT_EQ(manager.GetScene(18), m_Layers[18].get());
  ASSERT_EQ(manager.GetEntries().size(), 1u);
  EXPECT_EQ(manager.GetEntries()[0], nullptr);

  manager.CreateWorld(nullptr);
  EXPECT_EQ(manager.GetQuadsAcross(), 3);
  EXPECT_EQ(manager.GetQuadsDown(), 2);
  const std::vector<CProvinceGraphics*>& entries = manager.GetEntries();
  // Ids run from 1 to the count - 1.
  ASSERT_EQ(static_cast<int32_t>(entries.size()), map->GetProvinceCount());
  EXPECT_EQ(entries[0], nullptr);
  for (size_t id = 1; id < entries.size(); ++id)
  {
    ASSERT_NE(entries[id], nullptr);
    EXPECT_EQ(entries[id]->GetProvinceId(), static_cast<int32_t>(id));
  }
  EXPECT_EQ(manager.GetVertexDeclarationCount(), 6);
}

TEST_F(ProvinceManagerTest, WorldCreationLogsItsStepsAndShowsItsLoadingScreens)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  RecordingLog log({LOG_SETUP, LOG_TIMING, LOG_MEMORY, LOG_KERNEL_RELEASE});
  manager.CreateWorld(nullptr);
  std::vector<SLoggedLine> steps;
  std::vector<std::string> screens;
  for (const SLoggedLine& line : log.Lines())
    if (line.category != LOG_KERNEL_RELEASE)
      steps.push_back(line);
    else if (line.text.rfind("Load text  ", 0) == 0)
      screens.push_back(line.text.substr(11, line.text.size() - 12));
  ExpectGolden("graphics/worldcreation.log", Masked(steps));
  EXPECT_EQ(screens, (std::vector<std::string>{"Creating provinces...", "Creating borders...", "Creating texts...", "Creating rivers...",
                                               "Creating the world...", "Creating texture for Quad 0",
                                               "Creating texture for Quad 1", "Creating texture for Quad 2",
                                               "Creating waves...", "Map initialised."}));
  // Two advances of five pictures.
  EXPECT_EQ(m_Graphics->GetCurrentPicture(), 2);
  EXPECT_TRUE(manager.AreWavesEnabled());
}

TEST_F(ProvinceManagerTest, WithoutWavesThereIsNoWavesScreen)
{
  GetSettings()->GetMapRenderingOptions().SetWaves(false);
  CProvinceManager manager(m_Graphics.get(), MakeBareMap(128, 64), Layers());
  RecordingLog log({LOG_KERNEL_RELEASE, LOG_MEMORY});
  manager.CreateWorld(nullptr);
  for (const std::string& text : log.TrimmedTexts())
  {
    EXPECT_EQ(text.find("CREATE_WAVES"), std::string::npos);
    EXPECT_EQ(text.find("waves are created"), std::string::npos);
  }
  EXPECT_TRUE(log.Contains("Load text  MAP_PROPERLY_INIT\n") || log.Contains("Load text  Map initialised.\n"));
}

TEST_F(ProvinceManagerTest, TheTextureNamesFollowTheMapsHeightLists)
{
  struct SCase
  {
    std::vector<int32_t> sheets, borders;
    std::vector<std::string> names;
  };
  const std::vector<std::string> first = {"base.dds",    "colormap.dds",         "colormap_political.dds",
                                          "stripes.dds", "texturesheetbump.dds", "colormap_water.dds",
                                          "noise_test2.dds"};
  const std::vector<std::string> fixed = {"water_borders.dds", "water_diag_borders.dds", "sea_normal.dds",
                                          "map_overlay_tile.dds"};
  const SCase cases[] = {
      {{}, {}, {"texturesheet.tga", "borders.tga"}},
      {{500}, {500, 1100, 2000},
       {"texturesheet.tga", "texturesheet2.tga", "borders.tga", "borders2.tga", "borders3.tga", "borders4.tga"}},
  };
  for (const SCase& c : cases)
  {
    CMap* map = MakeBareMap(128, 64);
    MapTestAccess::SetRendererHeights(*map, c.sheets, c.borders);
    CTextureRecordingManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    std::vector<std::string> expected = first;
    expected.insert(expected.end(), c.names.begin(), c.names.end());
    expected.insert(expected.end(), fixed.begin(), fixed.end());
    EXPECT_EQ(manager.names, expected);
    EXPECT_EQ(manager.GetTextureSheets().size(), c.sheets.size() + 1);
    EXPECT_EQ(manager.GetBorderTextures().size(), c.borders.size() + 1);
  }
}

TEST_F(ProvinceManagerTest, AVertexDeclarationThatCannotBeMadeEndsTheProgramWithStatusOne)
{
  struct SCase
  {
    std::vector<HRESULT> results;
    std::string name;
  };
  // The waves' layout comes first, with the beach manager; then the quads' layouts in their order.
  const SCase cases[] = {
      {{D3D_OK, D3D_OK, D3D_OK, D3D_OK, D3DERR_OUTOFVIDEOMEMORY}, "BorderVertexDecl"},
      {{D3DERR_OUTOFVIDEOMEMORY}, "WavesVertexDecl"},
  };
  for (const SCase& c : cases)
  {
    SAdapterDetectionHooks saved = GetAdapterDetectionHooks();
    std::vector<std::string> boxes;
    GetAdapterDetectionHooks().showMessageBox = [&boxes](const CString& text, const CString& caption)
    { boxes.push_back(caption.GetStdString() + ": " + text.GetStdString()); };
    GetAdapterDetectionHooks().fatalExit = [](int status) { throw SFatalEnd{status}; };
    m_BackEnd.record->Clear();
    CProvinceManager manager(m_Graphics.get(), MakeBareMap(128, 64), Layers());
    SRecordingScript& script = static_cast<CRecordingDirect3D*>(m_Graphics->GetDirect3D())->GetScript();
    script.createVertexDeclaration.assign(c.results.begin(), c.results.end());
    RecordingLog log({LOG_ERROR});
    int status = 0;
    try
    {
      manager.CreateWorld(nullptr);
    }
    catch (const SFatalEnd& end)
    {
      status = end.status;
    }
    GetAdapterDetectionHooks() = saved;
    script.createVertexDeclaration.clear();
    EXPECT_EQ(status, 1) << c.name;
    EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), (std::vector<std::string>{"CreateVertexDeclaration failed!! (" + c.name + ")"}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"ERROR: CreateVertexDeclaration failed!! (" + c.name + ")"}));
  }
}

TEST_F(ProvinceManagerTest, AResetDeviceFreesTheLabelSlotsAndAsksForANewVisibleSet)
{
  CProvinceManager manager(m_Graphics.get(), MakeBareMap(128, 64), Layers());
  manager.UseLabelSlot(0, 128);
  manager.UseLabelSlot(249, 255);
  manager.SetLastCameraHeight(420.0f);
  m_Graphics->ResetDevice(CPoint<int32_t>(1024, 768), 60, true);
  EXPECT_FALSE(manager.IsLabelSlotInUse(0));
  EXPECT_FALSE(manager.IsLabelSlotInUse(249));
  EXPECT_EQ(manager.GetLastCameraHeight(), 0.0f);
}

// A coast pixel's shore waves reach the beach manager for the quad named, each on a water pixel beside it.
TEST_F(ProvinceManagerTest, ShoreWavesOfACoastPixelGoToTheBeachManager)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  manager.CreateWorld(nullptr);
  ASSERT_NE(manager.GetBeachManager(), nullptr);
  // Millford's port pixel, the Middle Sea to its right; quad 3 already holds the waves world creation found.
  const size_t before = manager.GetBeachManager()->GetBeachRecords(3).size();
  const size_t elsewhere = manager.GetBeachManager()->GetBeachRecords(0).size();
  manager.AddShoreWaves({47, 51}, 3);
  const std::vector<SShoreWave>& waves = manager.GetBeachManager()->GetBeachRecords(3);
  ASSERT_GT(waves.size(), before);
  EXPECT_EQ(waves[before].x, 48);
  EXPECT_EQ(waves[before].y, 51);
  for (size_t k = before; k < waves.size(); ++k)
    EXPECT_TRUE(map->IsWaterAt(waves[k].x, waves[k].y)) << waves[k].x << ", " << waves[k].y;
  EXPECT_EQ(manager.GetBeachManager()->GetBeachRecords(0).size(), elsewhere);
}

// Which quads a camera sees on a map 1,000 pixels wide (21 × 3 quads), 100 above it at y = 50: near one edge
// the quads at the other edge are drawn as their copies one map width over, placed relative to the camera; far
// quads are not drawn. The list is ascending and each drawn quad gets its matrices.
TEST_F(ProvinceManagerTest, TheVisibleQuadsWrapAroundTheMapAndAreCameraRelative)
{
  CProvinceManager manager(m_Graphics.get(), MakeBareMap(1000, 100), Layers());
  manager.CreateWorld(nullptr);
  CMapCamera camera(m_Graphics.get(), 1000, 100);
  CRenderView view;
  struct SCase
  {
    float x;
    // Quads drawn, each with the x of its place relative to the camera.
    std::vector<std::pair<int32_t, float>> drawn;
    std::vector<int32_t> notDrawn;
  };
  const SCase cases[] = {
      // Column 19's centre is 975: 965 to the right, drawn 35 to the left of the camera.
      {10.0f, {{19, -35.0f}, {18, -85.0f}, {22, 65.0f}}, {10, 31}},
      // Column 0's centre 25 is 965 to the left, drawn 35 to the right.
      {990.0f, {{0, 35.0f}, {21, 35.0f}}, {10, 31}},
      {500.0f, {{31, 25.0f}, {29, -75.0f}}, {0, 19, 21}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.x);
    camera.SetPosition(c.x, 50.0f);
    camera.SetHeight(100.0f);
    view.SetCamera(camera);
    manager.UpdateVisibleQuads(&camera, &view, false);
    const std::deque<int32_t>& visible = manager.GetVisibleQuads();
    EXPECT_TRUE(std::adjacent_find(visible.begin(), visible.end(), std::greater_equal<int32_t>()) == visible.end());
    EXPECT_EQ(manager.GetReadyQuadCount(), static_cast<int32_t>(visible.size()));
    for (const auto& [quad, x] : c.drawn)
    {
      EXPECT_NE(std::find(visible.begin(), visible.end(), quad), visible.end()) << quad;
      const CTerrainQuad& terrainQuad = manager.GetQuad(quad);
      EXPECT_FLOAT_EQ(terrainQuad.Offset.m[3][0], x) << quad;
      EXPECT_FLOAT_EQ(terrainQuad.Offset.m[3][2], static_cast<float>(quad / 21 * 50 + 25) - 50.0f) << quad;
      EXPECT_FLOAT_EQ(terrainQuad.OffsetInverse.m[3][0], -x) << quad;
      Matrix4 expected;
      Matrix4::Multiply(terrainQuad.Offset, view.GetCamera().GetViewMatrix() * view.GetCamera().GetProjectionMatrix(),
                        expected);
      EXPECT_EQ(terrainQuad.WorldViewProjection, expected) << quad;
    }
    for (int32_t quad : c.notDrawn)
      EXPECT_EQ(std::find(visible.begin(), visible.end(), quad), visible.end()) << quad;
  }
}

// On the sample world (3 × 2 quads): a quad that an object's land box reaches into is drawn once with the quad
// that asks for it, its own objects following its own test; a still camera recomputes nothing and places nothing
// again unless forced; a moved one does both.
TEST_F(ProvinceManagerTest, DrawnAlsoQuadsAndAStillCamera)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  manager.CreateWorld(nullptr);
  CMapCamera camera(m_Graphics.get(), map->GetWidth(), map->GetHeight());
  CRenderView view;
  camera.SetPosition(10.0f, 10.0f);
  camera.SetHeight(100.0f);
  manager.UpdateVisibleQuads(&camera, &view, false);
  // Quads 1 and 3 both ask for quad 0, quad 3 twice; quad 1 asks for quad 2, which its own test leaves out.
  EXPECT_EQ(manager.GetVisibleQuads(), (std::deque<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(manager.GetQuad(2).Visible);
  EXPECT_FALSE(manager.Get(7)->GetProvinceObject().IsVisible()) << "Frosthold, in quad 2";
  EXPECT_TRUE(manager.Get(6)->GetProvinceObject().IsVisible()) << "Eastgate, in quad 1";

  CProvinceCollisionObject& eastgate = manager.Get(6)->GetProvinceObject();
  const Matrix4 placed = eastgate.GetWorldMatrix();
  eastgate.Hide();
  eastgate.SetWorldMatrix(Matrix4());
  manager.UpdateVisibleQuads(&camera, &view, false);
  EXPECT_FALSE(eastgate.IsVisible());
  EXPECT_EQ(eastgate.GetWorldMatrix(), Matrix4());
  manager.UpdateVisibleQuads(&camera, &view, true);
  EXPECT_FALSE(eastgate.IsVisible()) << "forced, the quads are not looked at again";
  EXPECT_EQ(eastgate.GetWorldMatrix(), placed);

  eastgate.SetWorldMatrix(Matrix4());
  camera.SetHeight(101.0f);
  manager.UpdateVisibleQuads(&camera, &view, false);
  EXPECT_TRUE(eastgate.IsVisible());
  EXPECT_EQ(eastgate.GetWorldMatrix(), placed);
}

// A camera moving about the sample world (across the wrap at both edges, up and down, back to where it was): after
// every move the manager that followed it shows, hides and places everything as one that sees that camera first.
TEST_F(ProvinceManagerTest, AMovedCameraLeavesWhatAFirstLookAtItsPlaceWould)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager moved(m_Graphics.get(), map, Layers());
  moved.CreateWorld(nullptr);
  const auto width = static_cast<float>(map->GetWidth());
  struct SMove
  {
    float x;
    float y;
    float height;
  };
  const SMove moves[] = {{10.0f, 10.0f, 100.0f}, {width - 5.0f, 60.0f, 40.0f}, {width / 2.0f, 30.0f, 40.0f},
                         {3.0f, 80.0f, 20.0f},   {width - 1.0f, 5.0f, 300.0f}, {10.0f, 10.0f, 100.0f},
                         {width / 2.0f, 90.0f, 15.0f}};
  std::vector<std::deque<int32_t>> seen;
  for (const SMove& move : moves)
  {
    SCOPED_TRACE(testing::Message() << move.x << ", " << move.y << " at " << move.height);
    CMapCamera camera(m_Graphics.get(), map->GetWidth(), map->GetHeight());
    camera.SetPosition(move.x, move.y);
    camera.SetHeight(move.height);
    CRenderView view(1024, 768);
    view.SetCamera(camera);
    moved.UpdateVisibleQuads(&camera, &view, false);
    CProvinceManager first(m_Graphics.get(), map, Layers());
    first.CreateWorld(nullptr);
    first.UpdateVisibleQuads(&camera, &view, false);
    ASSERT_EQ(moved.GetVisibleQuads(), first.GetVisibleQuads());
    seen.push_back(moved.GetVisibleQuads());
    for (int32_t k = 0; k < moved.GetQuadCount(); ++k)
    {
      const CTerrainQuad& a = moved.GetQuad(k);
      const CTerrainQuad& b = first.GetQuad(k);
      EXPECT_EQ(a.Visible, b.Visible) << k;
      EXPECT_EQ(a.Offset, b.Offset) << k;
      EXPECT_EQ(a.OffsetInverse, b.OffsetInverse) << k;
      if (a.Visible)
        EXPECT_EQ(a.WorldViewProjection, b.WorldViewProjection) << k;
    }
    for (size_t id = 1; id < moved.GetEntries().size(); ++id)
    {
      CProvinceGraphics* a = moved.Get(static_cast<int32_t>(id));
      CProvinceGraphics* b = first.Get(static_cast<int32_t>(id));
      ASSERT_EQ(a == nullptr, b == nullptr) << id;
      if (a == nullptr)
        continue;
      EXPECT_EQ(a->GetProvinceObject().IsVisible(), b->GetProvinceObject().IsVisible()) << id;
      EXPECT_EQ(a->GetProvinceObject().GetWorldMatrix(), b->GetProvinceObject().GetWorldMatrix()) << id;
    }
  }
  // The moves see different parts of the map, so objects are shown and hidden again between them.
  EXPECT_GT(std::set<std::deque<int32_t>>(seen.begin(), seen.end()).size(), 3u);
}
