// A data folder and a write folder of their own for the audio device tests, with SDL's dummy audio driver.
#pragma once

#include "files/virtualfilesystem.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class AudioDeviceTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // ctest sets it; a program run by hand gets it here.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MountDataAndWrite(m_Prefix);
  }

  void TearDown() override { Unmount(); }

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
  // Logged lines without their line ends.
  std::vector<std::string> LogTexts() const { return m_Log.FirstLines(); }

  RecordingLog m_Log;
};
