// A test fixture that writes a generated world of a given scale (tools/mapgen) into a data folder of its own
// and mounts it as the game mounts its data, with a write folder of its own; LoadWorld loads its map.
#pragma once

#include "application/localisation.h"
#include "config/directorysettings.h"
#include "core/byteblob.h"
#include "country/country.h"
#include "economy/building.h"
#include "files/virtualfilesystem.h"
#include "map/areas.h"
#include "map/map.h"
#include "state/currentgamestate.h"
#include "text/textdatabase.h"
#include "worldgen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class GeneratedWorldTest : public ::testing::Test
{
protected:
  // Writes the world and mounts it; call from the test (ASSERT inside).
  void MountWorld(int scale)
  {
    m_Root = std::filesystem::path(testing::TempDir()) / ("generatedworld_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Root);
    ASSERT_NO_THROW(WriteWorld(m_Root / "data", scale));
    std::filesystem::create_directories(m_Root / "user");
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data((m_Root / "data").string().c_str());
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString((m_Root / "user").string().c_str()), true));
    ASSERT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
    CCountryDataBase::GetInstance()->Clear();
    m_Mounted = true;
  }

  // Loads the mounted world's map; the map stays the test's until the next load or the end.
  CMap* LoadWorld()
  {
    m_Map.reset();
    SMapLoadResult result = LoadMap(nullptr);
    EXPECT_NE(result.map, nullptr) << result.error;
    m_Map.reset(result.map);
    return result.map;
  }

  void TearDown() override
  {
    m_Map.reset();
    if (!m_Mounted)
      return;
    COwnerArea::ClearAllAreas();
    CCountryDataBase::GetInstance()->Clear();
    CCurrentGameState::DestroyInstance();
    CreateTextDatabase(CByteBlob(), 1);
    CBuildingDataBase::GetInstance()->Clear();
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Root);
  }

  std::filesystem::path m_Root;
  std::unique_ptr<CMap> m_Map;
  bool m_Mounted = false;
};
