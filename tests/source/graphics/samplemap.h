// A test fixture for the map renderer: the sample world's data with five loading pictures of its own, a write
// folder, the localisation, a graphics object on the recording back end, the sample map or a bare one, and
// the layers a province manager is handed.
#pragma once

#include "application/localisation.h"
#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/byteblob.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphics.h"
#include "map/areas.h"
#include "map/map.h"
#include "scene/scene.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "source/map/maptestaccess.h"
#include "state/currentgamestate.h"
#include "support/recordingbackend.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class SampleMapTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    m_SavedMask = GetSettings()->GetMapRenderingOptions().GetLayerMask();
    m_SavedCounterDistance = GetSettings()->GetMapRenderingOptions().GetCounterDistance();
    m_Root = std::filesystem::path(testing::TempDir()) / ("samplemap_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root / "user");
    std::filesystem::create_directories(m_Root / "pictures" / "gfx" / "loadingscreens");
    // Five pictures, so that every advance of world creation shows.
    for (int copy = 0; copy < 5; ++copy)
      std::filesystem::copy_file(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / "loadingscreens" / "loading_1.dds",
                                 m_Root / "pictures" / "gfx" / "loadingscreens" / ("p" + std::to_string(copy) + ".dds"));
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folders[2] = {CString(KESTREL_DATA_DIR), CString((m_Root / "pictures").string())};
    VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString((m_Root / "user").string().c_str()), true));
    ASSERT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
    CCountryDataBase::GetInstance()->Clear();
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    m_Graphics->SetQuoteSeed([] { return 1; });
    for (auto& scene : m_Layers)
      scene = std::make_unique<CScene>();
  }
  void TearDown() override
  {
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    options.SetWaves(true);
    options.SetAlwaysCounters(false);
    options.SetLayerMask(m_SavedMask);
    options.SetCounterDistance(m_SavedCounterDistance);
    m_Graphics.reset();
    m_Map.reset();
    COwnerArea::ClearAllAreas();
    CCountryDataBase::GetInstance()->Clear();
    CCurrentGameState::DestroyInstance();
    CreateTextDatabase(CByteBlob(), 1);
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Root);
  }
  std::array<CScene*, CProvinceManager::LAYER_COUNT> Layers() const
  {
    std::array<CScene*, CProvinceManager::LAYER_COUNT> layers{};
    for (size_t i = 0; i < layers.size(); ++i)
      layers[i] = m_Layers[i].get();
    return layers;
  }
  // The sample world's map description file (its light) read into the graphics object.
  void ReadMapGfx()
  {
    ScriptReader reader(new TextLexer("interface/map.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
  }
  CMap* LoadSampleMap()
  {
    SMapLoadResult result = LoadMap(nullptr);
    EXPECT_NE(result.map, nullptr) << result.error;
    m_Map.reset(result.map);
    return result.map;
  }
  // A map of that size with nothing on it.
  CMap* MakeBareMap(int32_t width, int32_t height)
  {
    m_Map = std::make_unique<CMap>();
    MapTestAccess::SetSize(*m_Map, width, height);
    return m_Map.get();
  }

  uint32_t m_SavedMask = 0;
  float m_SavedCounterDistance = 0.0f;
  std::filesystem::path m_Root;
  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
  std::unique_ptr<CMap> m_Map;
  std::array<std::unique_ptr<CScene>, CProvinceManager::LAYER_COUNT> m_Layers;
};

