// Test helper for meshes and their materials: a graphics object on the recording back end, with the
// virtual file system searching a folder of the test's own (for files it writes), the fixtures and the
// sample data, in that order.
#pragma once

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class MeshFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    m_Folder = std::filesystem::path(testing::TempDir()) /
               ("mesh_test_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folders[3] = {CString(m_Folder.string()), CString(KESTREL_FIXTURES_DIR), CString(KESTREL_DATA_DIR)};
    VirtualFileSystem::SetSearchPath(folders, 3, nullptr, false, false);
    m_Settings.SetFullScreen(false);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    // Drawing happens inside a frame.
    Device()->BeginScene();
  }
  void TearDown() override
  {
    Device()->EndScene();
    m_Graphics.reset();
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Folder);
  }

  void Put(const std::string& name, const std::string& bytes)
  {
    const std::filesystem::path path = m_Folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << bytes;
  }
  // Recorded calls that start with the text.
  size_t Calls(const std::string& start) const
  {
    const std::vector<std::string>& lines = m_BackEnd.record->GetLines();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&start](const std::string& line) { return line.rfind(start, 0) == 0; }));
  }
  IDirect3DDevice9* Device() const { return m_Graphics->GetDevice(); }
  TextureHandler& Textures() const { return m_Graphics->GetTextureHandler(); }

  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log;
  std::filesystem::path m_Folder;
  CGraphicsSettings m_Settings{1280, 1024};
  std::unique_ptr<CGraphics> m_Graphics;
};
