// A test fixture holding the sample world of data/ loaded as the game loads it, with a write folder of its
// own; the countries and the game state start empty and are cleared afterwards.
#pragma once

#include "application/localisation.h"
#include "config/directorysettings.h"
#include "core/byteblob.h"
#include "country/country.h"
#include "economy/building.h"
#include "files/virtualfilesystem.h"
#include "map/areas.h"
#include "map/map.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class SampleWorldTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Write = std::filesystem::path(testing::TempDir()) / ("sampleworld_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_Write);
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(KESTREL_DATA_DIR);
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString(m_Write.string()), true));
    ASSERT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
    CCountryDataBase::GetInstance()->Clear();
    const SMapLoadResult result = LoadMap(nullptr);
    ASSERT_NE(result.map, nullptr) << result.error;
    m_Map = result.map;
    CCurrentGameState::GetInstance()->SetProvinces(*m_Map);
  }

  void TearDown() override
  {
    COwnerArea::ClearAllAreas();
    CCountryDataBase::GetInstance()->Clear();
    CCurrentGameState::DestroyInstance();
    delete GetMap();
    CreateTextDatabase(CByteBlob(), 1);
    CBuildingDataBase::GetInstance()->Clear();
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Write);
  }

  CProvince& Province(int32_t id) { return *m_Map->GetProvince(id); }
  CCountryTag AddCountry(const char* tag) { return CCountryDataBase::GetInstance()->AddCountry(tag)->GetCountryTag(); }
  // Owner and controller of the provinces, in the order given.
  void Give(const CCountryTag& tag, std::initializer_list<int32_t> ids)
  {
    for (const int32_t id : ids)
    {
      Province(id).SetOwner(tag);
      Province(id).SetController(tag);
    }
  }

  CMap* m_Map = nullptr;
  std::filesystem::path m_Write;
};
