// Test helper: a fixture whose test gets a folder of its own under the test temp folder, mounted in the virtual file
// system.
#pragma once

#include "core/string.h"
#include "files/virtualfilesystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// The folder is "<prefix><process id>", made afresh by a Mount call from SetUp (under ASSERT_NO_FATAL_FAILURE when
// more set-up follows) and taken away by Unmount from TearDown.
class TempFoldersTest : public ::testing::Test
{
protected:
  // data/ is the only search-path folder and write/ the write folder.
  void MountDataAndWrite(const std::string& prefix)
  {
    MakeRoot(prefix);
    m_SearchFolder = m_Root / "data";
    std::filesystem::create_directories(m_SearchFolder);
    std::filesystem::create_directories(m_Root / "write");
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(m_SearchFolder.string());
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString((m_Root / "write").string()), false));
  }

  // The folder itself is the only search-path folder, and there is no write folder.
  void MountRoot(const std::string& prefix)
  {
    MakeRoot(prefix);
    m_SearchFolder = m_Root;
    std::filesystem::create_directories(m_Root);
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(m_SearchFolder.string());
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  }

  void Unmount()
  {
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Root);
  }

  // Writes a file below the search-path folder, making the folders on its way.
  void Put(const std::string& path, const std::string& bytes) const
  {
    const std::filesystem::path full = m_SearchFolder / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
  }

  // Copies a file of the sample world in data/ to the same path below the search-path folder.
  void PutSampleFile(const std::string& path) const
  {
    std::ifstream in(std::string(KESTREL_DATA_DIR) + "/" + path, std::ios::binary);
    Put(path, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }

  // What a file below the write folder holds.
  std::string Written(const std::string& path) const
  {
    std::ifstream in(m_Root / "write" / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path m_Root;

private:
  void MakeRoot(const std::string& prefix)
  {
    m_Root = std::filesystem::path(testing::TempDir()) / (prefix + std::to_string(getpid()));
    std::filesystem::remove_all(m_Root);
  }

  std::filesystem::path m_SearchFolder;
};
