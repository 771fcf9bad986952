// Test fixture: a data folder searched after a write folder of its own, as the game mounts them, under a
// temporary root of the test's own that is removed at the end; the map, the names and the building types
// the test loaded go with it.
#pragma once

#include "application/localisation.h"
#include "config/directorysettings.h"
#include "core/byteblob.h"
#include "economy/building.h"
#include "files/virtualfilesystem.h"
#include "map/map.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class MountedWorldTest : public ::testing::Test
{
protected:
  explicit MountedWorldTest(const std::string& name) : m_Name(name) {}

  void SetUp() override
  {
    m_Root = std::filesystem::path(testing::TempDir()) / (m_Name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root / "user");
  }

  void TearDown() override
  {
    delete GetMap();
    // Other tests read the names as their keys and put in their own building types.
    CreateTextDatabase(CByteBlob(), 1);
    CBuildingDataBase::GetInstance()->Clear();
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Root);
  }

  void Mount(const std::filesystem::path& data)
  {
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folder(data.string());
    VirtualFileSystem::SetSearchPath(&folder, 1, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString((m_Root / "user").string()), true));
    ASSERT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
  }

  std::filesystem::path m_Root;

private:
  std::string m_Name;
};
