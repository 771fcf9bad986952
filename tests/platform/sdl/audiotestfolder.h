// A data folder and a write folder of their own for the audio device tests, with SDL's dummy audio driver.
#pragma once

#include "core/log.h"
#include "files/virtualfilesystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class AudioLogRecorder : public LogWriter
{
public:
  explicit AudioLogRecorder(std::vector<std::string>* lines) : m_Lines(lines) {}
  void Write(uint32_t, const std::string&, int, const std::string& text) override
  {
    std::string line = text;
    if (!line.empty() && line.back() == '\n')
      line.pop_back();
    m_Lines->push_back(line);
  }

private:
  std::vector<std::string>* m_Lines;
};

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
    SetLogWriter(new AudioLogRecorder(&m_Log));
  }

  void TearDown() override
  {
    SetLogWriter(new NullLogWriter);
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
  std::vector<std::string> m_Log;
};
