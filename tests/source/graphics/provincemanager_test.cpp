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
    std::vector<std::string> expected = c.names;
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
  manager.UseLabelSlot(0, 0.5f);
  manager.UseLabelSlot(249, 1.0f);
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
