// Test helper: what building the sample world's flag atlas needs besides the OpenGL back end on the sample data —
// a write folder of the test's own for the atlas cache, and the sample countries (no organisation) in the
// country table. The destructor empties the table, stops the back end and the file system and removes the folder.
#pragma once

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "files/virtualfilesystem.h"
#include "gfx/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class SampleFlagsWorld
{
public:
  // Call under ASSERT_NO_FATAL_FAILURE, once the sample data is mounted.
  void Start(const std::string& name)
  {
    m_Folder = std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString(m_Folder.string()), true));
    CCountryDataBase& countries = *CCountryDataBase::GetInstance();
    countries.Clear();
    for (const char* tag : {"WMA", "LKL", "EGT", "DUN", "REB"})
      countries.AddCountry(tag);
    CDiplomaticOrganisationTable::Get()->Clear();
  }
  ~SampleFlagsWorld()
  {
    CCountryDataBase::GetInstance()->Clear();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
    if (!m_Folder.empty())
      std::filesystem::remove_all(m_Folder);
  }

private:
  std::filesystem::path m_Folder;
};
