// Test helper for the game's start-up: a data folder and a write folder of their own, a window interface,
// system object and devices that record what the start-up asks of them, and everything process-wide put
// back afterwards.
#pragma once

#include "app/application.h"
#include "app/exiting.h"
#include "app/systemsettings.h"
#include "application/databaseloading.h"
#include "application/localisation.h"
#include "application/torapplication.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "config/defines.h"
#include "config/directorysettings.h"
#include "core/byteblob.h"
#include "files/virtualfilesystem.h"
#include "lua/luainterface.h"
#include "map/map.h"
#include "modifier/modifierdefinition.h"
#include "support/recordinglog.h"
#include "support/scriptedclock.h"
#include "support/testfolders.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/systeminterface.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

class GameRecordingMouse : public CNullMouse
{
public:
  void SetCursor(int32_t index) override
  {
    m_CursorIndex = index;
    cursors.push_back(index);
  }
  void LoadCursors(const CList<CString>& names) override
  {
    for (const CString& name : names)
      files.push_back(name.GetString());
  }

  void SetPosition(CPoint<int32_t> point) override { position = point; }
  CPoint<int32_t> GetPosition() override { return position; }
  bool IsRightDown() override { return rightDown; }
  bool IsLeftDown() override { return leftDown; }
  int32_t GetWheel() override { return wheel; }

  std::vector<std::string> files;
  std::vector<int32_t> cursors;
  CPoint<int32_t> position;
  bool rightDown = false;
  bool leftDown = false;
  // The wheel's turn in the frame.
  int32_t wheel = 0;
};

class GameRecordingKeyboard : public CNullKeyboard
{
public:
  bool IsShiftDown() override { return shift; }
  bool IsCtrlDown() override { return ctrl; }
  bool IsAltDown() override { return alt; }
  bool IsKeyDown(int32_t key) override { return held.count(key) != 0; }
  // The virtual keys held.
  std::set<int32_t> held;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

class GameSystem : public CNullSystem
{
public:
  // With scripted set before the application starts, its clocks read the seconds of now; else they stand at 0.
  CClock* CreateClock() override { return scripted ? new ScriptedClock(&now) : CNullSystem::CreateClock(); }
  CKeyboard* CreateKeyboard() override { return new GameRecordingKeyboard; }
  CMouse* CreateMouse(void*, bool) override { return new GameRecordingMouse; }
  uint64_t GetMemoryInUse() override { return memory += 2048; }
  void Sleep(uint32_t) override {}

  uint64_t memory = 1024 * 1024;
  bool scripted = false;
  double now = 0.0;
};

class GameWindows : public CNullWindowInterface
{
public:
  int32_t ShowCursor(bool show) override { return cursorCount += show ? 1 : -1; }
  void ShowMessageBox(const CString& text, const CString& caption) override
  {
    boxes.emplace_back(caption.GetString(), text.GetString());
  }

  int32_t cursorCount = 0;
  std::vector<std::pair<std::string, std::string>> boxes;
};

// What the devices were asked, shared by the devices the start-up makes.
struct SDeviceJournal
{
  std::vector<float> effects;
  std::vector<float> music;
  std::vector<std::string> played;
  int starts = 0;
};

class GameRecordingSound : public CNullSound
{
public:
  explicit GameRecordingSound(SDeviceJournal* journal) : m_Journal(journal) {}
  void SetEffectsVolume(float fraction) override { m_Journal->effects.push_back(fraction); }

private:
  SDeviceJournal* m_Journal;
};

class GameRecordingMusic : public CNullMusic
{
public:
  explicit GameRecordingMusic(SDeviceJournal* journal) : m_Journal(journal) {}
  bool Play(CString file) override
  {
    m_Journal->played.push_back(file.GetString());
    return true;
  }
  bool Start() override
  {
    ++m_Journal->starts;
    return true;
  }
  bool SetVolumeFraction(float fraction) override
  {
    m_Journal->music.push_back(fraction);
    return true;
  }

private:
  SDeviceJournal* m_Journal;
};

class GameTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite(std::string("game_test_") +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_"));
    SetWindowInterface(&m_Windows);
    CreateDirectorySettings();
    m_Settings.GetGraphics().SetFullScreen(false);
    m_Devices.createSound = [this] { return new GameRecordingSound(&m_Journal); };
    m_Devices.createMusic = [this] { return new GameRecordingMusic(&m_Journal); };
    m_Devices.executable = "program.bin";
    Put("program.bin", "abc");
    Put("interface/sound.sfx", "click = { file = \"click.wav\" }\n");
    ResetAppliedVolumes();
  }

  // What Init loads: the sample world's databases, map, history and scripts. Its texts stay out, so that each test
  // names its own, and so do its sound effects.
  void CopySampleWorld()
  {
    for (const char* folder :
         {"common", "history", "interface", "map", "units", "technologies", "gfx/pictures", "events", "script",
          "tutorial"})
    {
      std::filesystem::create_directories((m_Root / "data" / folder).parent_path());
      std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / folder, m_Root / "data" / folder,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    }
  }

  // The sample world with its texts in force, for an Init without the start before it.
  void CopySampleWorldWithTexts()
  {
    CopySampleWorld();
    std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "localisation", m_Root / "data" / "localisation",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    ASSERT_TRUE(LoadLocalisation(*GetDirectorySettings(), 1));
    m_Log.Clear();
  }

  void TearDown() override
  {
    m_Application.reset();
    DestroyGameDatabases();
    CModifierDefinition::DestroyAll();
    SetWindowInterface(nullptr);
    ClearSoundDevice();
    ClearMusicDevice();
    ClearSoundIndex();
    DestroyDefines();
    ReleaseLuaAIState();
    DestroyDirectorySettings();
    CreateTextDatabase(CByteBlob(), 1);
    SetExiting(false);
    Unmount();
  }

  // The texts of the lines logged on a category, without their line ends.
  std::vector<std::string> Logged(uint32_t category) const { return m_Log.FirstLines(category); }

  CTorApplication& Make()
  {
    m_Application = std::make_unique<CTorApplication>(&m_System, &m_Settings, m_Devices);
    return *m_Application;
  }

  GameRecordingMouse& Mouse() { return *static_cast<GameRecordingMouse*>(m_Application->GetMouse()); }
  GameRecordingKeyboard& Keyboard() { return *static_cast<GameRecordingKeyboard*>(m_Application->GetKeyboard()); }

  RecordingLog m_Log;
  GameWindows m_Windows;
  GameSystem m_System;
  CSystemSettings m_Settings;
  SDeviceJournal m_Journal;
  SGameDevices m_Devices;
  std::unique_ptr<CTorApplication> m_Application;
};
