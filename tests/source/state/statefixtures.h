// Test fixtures of the game state: a folder of one's own mounted before the sample world's data, so that a
// test can lay files over the sample world's; the sample world's countries and map loaded as the game loads
// them; and everything process-wide put back afterwards.
#pragma once

#include "application/localisation.h"
#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/byteblob.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "economy/building.h"
#include "files/virtualfilesystem.h"
#include "map/areas.h"
#include "map/map.h"
#include "modifier/modifierdefinition.h"
#include "politics/ideology.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "support/samplepolitics.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

class StateTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A parameterised test's name holds a "/": one folder, so that the tear-down removes all of it.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    m_Root = std::filesystem::path(testing::TempDir()) / ("state_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root / "over");
    std::filesystem::create_directories(m_Root / "write");
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folders[] = {CString((m_Root / "over").string()), CString(KESTREL_DATA_DIR)};
    VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString((m_Root / "write").string()), true));
    ASSERT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
  }

  void TearDown() override
  {
    CCurrentGameState::DestroyInstance();
    COwnerArea::ClearAllAreas();
    delete GetMap();
    CCountryDataBase::DestroyInstance();
    CDiplomaticOrganisationTable::Destroy();
    // A faction read outside a game's start registers its susceptibility key.
    DestroySamplePolitics();
    CBuildingDataBase::GetInstance()->Clear();
    GetSettings()->SetModName(CString());
    CreateTextDatabase(CByteBlob(), 1);
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Root);
  }

  // A data folder mounted in place of the sample world's, under the test's own folders.
  void MountWorldFolder(const std::filesystem::path& world)
  {
    ASSERT_TRUE(VirtualFileSystem::Shutdown());
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folders[] = {CString((m_Root / "over").string()), CString(world.string())};
    VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString((m_Root / "write").string()), true));
    DestroyDirectorySettings();
    ASSERT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
  }

  // Writes a file into the folder searched before the sample world's.
  void Put(const std::string& path, const std::string& bytes) const
  {
    const std::filesystem::path full = m_Root / "over" / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
  }

  // The sample world's countries with their colours, after the ideologies and seats their ministers name.
  static void ReadSampleCountries()
  {
    ReadSamplePolitics();
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    table.ReadCountries(*std::make_unique<ScriptReader>(new TextLexer(CString("common/countries.txt")),
                                                        CString(ScriptReader::FALLBACK_FILE_NAME), true));
    table.ReadColors(*std::make_unique<ScriptReader>(new TextLexer(CString("common/country_colors.txt")),
                                                     CString(ScriptReader::FALLBACK_FILE_NAME), true));
  }

  // The sample world's map, as the start-up loads it.
  CMap* LoadSampleMap()
  {
    const SMapLoadResult result = LoadMap(nullptr);
    EXPECT_NE(result.map, nullptr) << result.error;
    return result.map;
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

  std::filesystem::path m_Root;
};
