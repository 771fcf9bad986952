// A data folder and a write folder of their own for the audio device tests, with SDL's dummy audio driver.
#pragma once

#include "files/virtualfilesystem.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class AudioDeviceTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // ctest sets it; a program run by hand gets it here.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    m_Root = std::filesystem::path(testing::TempDir()) / (m_Prefix + std::to_string(getpid()));
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root / "data");
    std::filesystem::create_directories(m_Root / "write");
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data((m_Root / "data").string());
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString((m_Root / "write").string()), false));
  }

  void TearDown() override
  {
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Root);
  }

  // Polls until the condition holds or the time is up; answers the condition.
  static bool WaitFor(const std::function<bool()>& condition, int milliseconds = 3000)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
      if (condition())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
  }

  std::string m_Prefix = "audio_test_";
  std::filesystem::path m_Root;
  // Logged lines without their line ends.
  std::vector<std::string> LogTexts() const
  {
    std::vector<std::string> texts;
    for (const SLoggedLine& line : m_Log.Lines())
      texts.push_back(line.text.substr(0, line.text.find('\n')));
    return texts;
  }

  RecordingLog m_Log;
};
