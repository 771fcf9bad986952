/*
 * Reads sound definition scripts through the current sound device and checks what each definition
 * becomes: an index by its order in the script, a slot in the device when its file loads, and
 * voices with their own settings. The device and the name index are shared by the whole process,
 * so the fixture clears both around each test, and a test must set its device before it reads a
 * script. Two tests run the real mixer. The last swaps in a device that records the paths it is
 * asked for, which shows how a mod's folder changes the search.
 */
#include "sound/tordirectsound.h"

#include "audio/mixersound.h"
#include "config/directorysettings.h"
#include "files/discfile.h"
#include "files/virtualfilesystem.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "source/config/directorysettingsaccess.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using CMixerTorSound = TTorDirectSound<CMixerSound>;

constexpr int32_t OUTPUT_RATE = 44100;

// Records the files it is asked to load.
class CFileRecorder : public CNullSound
{
public:
  // Returning false reports a failed load, so nothing is decoded and the files on disk need not
  // hold wave data. The test cares about the path alone.
  bool LoadSound(int32_t, CString file, int32_t) override
  {
    m_Files.push_back(file.GetString());
    return false;
  }

  // Paths in the order of the calls, kept over several reads of a script.
  std::vector<std::string> m_Files;
};

class TorDirectSoundTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // An index left by an earlier test would shift the numbers these tests compare, since they
    // expect the first definition at 0.
    ClearSoundDevice();
    ClearSoundIndex();
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    Mount(KESTREL_DATA_DIR);
  }

  void TearDown() override
  {
    ClearSoundDevice();
    ClearSoundIndex();
    // Also runs for tests that made no settings, and for the mod test after it has destroyed its
    // own.
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
  }

  static void Mount(const std::string& folder)
  {
    const CString data(folder);
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  }

  // As the application reads the definitions: a reader on the file, handed to the current device.
  static void ReadSounds(FileStream* file)
  {
    ScriptReader reader(new TextLexer(file, true), ScriptReader::FALLBACK_FILE_NAME, true);
    // The device must be set by now, as it is used without a check for null.
    GetSoundDevice()->ReadSounds(reader);
  }

  // The lines of a category that begin with prefix, without their line ends.
  std::vector<std::string> Texts(uint32_t category, const std::string& prefix = "") const
  {
    // An empty prefix matches each line of the category. A text without a line end is kept whole,
    // because find then gives npos and substr takes the rest.
    std::vector<std::string> texts;
    for (const SLoggedLine& line : m_Log.Lines())
      if (line.category == category && line.text.compare(0, prefix.size(), prefix) == 0)
        texts.push_back(line.text.substr(0, line.text.find('\n')));
    return texts;
  }

  // Being a member, the log records from before SetUp to after TearDown, so errors at reading are
  // caught without further setup.
  RecordingLog m_Log;
};
} // namespace

TEST_F(TorDirectSoundTest, ReadsTheSampleWorldsSounds)
{
  auto* device = new CMixerTorSound(OUTPUT_RATE);
  SetSoundDevice(device);
  ReadSounds(new VirtualFile("interface/sound.sfx", FileStream::TYPE_TEXT, false));

  EXPECT_TRUE(Texts(LOG_KESTREL_ERROR).empty());
  ASSERT_EQ(GetSoundDefinitionCount(), 27);
  const char* names[] = {"click",           "hint",          "diplomaticsuccess", "diplomaticfailure", "army_selected",
                         "diplomaticoffer", "army_move",     "navy_move",         "air_move",          "error",
                         "navy_selected",   "air_selected",  "land_combat_1",     "land_combat_2",     "land_combat_3",
                         "land_combat_4",   "land_combat_5", "land_combat_6",     "naval_combat_1",    "naval_combat_2",
                         "naval_combat_3",  "air_combat_1",  "air_combat_2",      "bomb_1",            "bomb_2",
                         "bomb_3",          "message"};
  for (int32_t index = 0; index < 27; ++index)
  {
    // With no failed load, slots are handed out in step with the indexes, so both equal the place
    // in the list. The log lines below count from one: "click" has index 0 and is logged with 1.
    EXPECT_EQ(GetSoundIndex(names[index], true), index);
    EXPECT_EQ(device->GetSlot(index), index) << names[index];
  }
  // Every file is a file of the sound folder.
  const std::vector<std::string> loaded = {
      "Loaded sound sound/click.wav 1 80", "Loaded sound sound/chime.wav 2 100", "Loaded sound sound/chime.wav 3 100",
      "Loaded sound sound/buzz.wav 4 70",  "Loaded sound sound/click.wav 5 100", "Loaded sound sound/chime.wav 6 100",
      "Loaded sound sound/click.wav 7 100", "Loaded sound sound/chime.wav 8 100", "Loaded sound sound/chime.wav 9 100",
      "Loaded sound sound/buzz.wav 10 100", "Loaded sound sound/chime.wav 11 100", "Loaded sound sound/chime.wav 12 100",
      "Loaded sound sound/buzz.wav 13 40",
      "Loaded sound sound/buzz.wav 14 40",
      "Loaded sound sound/buzz.wav 15 40",
      "Loaded sound sound/buzz.wav 16 40",
      "Loaded sound sound/buzz.wav 17 40",
      "Loaded sound sound/buzz.wav 18 40",
      "Loaded sound sound/chime.wav 19 40",
      "Loaded sound sound/chime.wav 20 40",
      "Loaded sound sound/chime.wav 21 40",
      "Loaded sound sound/click.wav 22 40",
      "Loaded sound sound/click.wav 23 40",
      "Loaded sound sound/buzz.wav 24 40",
      "Loaded sound sound/buzz.wav 25 40",
      "Loaded sound sound/buzz.wav 26 40",
      "Loaded sound sound/chime.wav 27 100",
  };
  EXPECT_EQ(Texts(LOG_KERNEL_DEBUG, "Loaded sound "), loaded);

  EXPECT_TRUE(device->GetVoiceStatus(0, CMixerSound::VOICES - 1).exists);
  EXPECT_FALSE(device->GetVoiceStatus(1, 1).exists); // "single"
  // Indexes 2 and 5 both load chime.wav yet differ in frequency, so the value belongs to the
  // definition's voices and not to the file.
  EXPECT_EQ(device->GetVoiceStatus(2, 0).frequency, 16000);
  EXPECT_EQ(device->GetVoiceStatus(5, 0).frequency, 20000);
  EXPECT_EQ(device->GetVoiceStatus(4, 0).pan, -2000);
  // Two definitions that name one file share its samples: "hint" and "diplomaticsuccess" both use
  // chime.wav.
  EXPECT_EQ(device->GetVoiceStatus(2, 0).samples, device->GetVoiceStatus(1, 0).samples);
  EXPECT_NE(device->GetVoiceStatus(3, 0).samples, device->GetVoiceStatus(0, 0).samples);
}

TEST_F(TorDirectSoundTest, BrokenDefinitionsKeepTheLaterIndexes)
{
  auto* device = new CMixerTorSound(OUTPUT_RATE);
  SetSoundDevice(device);
  ReadSounds(
      new DiscFile(CString(std::string(KESTREL_FIXTURES_DIR) + "/sound/broken.sfx"), FileStream::TYPE_TEXT, false));

  const std::vector<std::string> errors = {"Duplicate sound: CLICK", "Couldn't load file: sound/missing.wav"};
  EXPECT_EQ(Texts(LOG_KESTREL_ERROR), errors);
  EXPECT_EQ(GetSoundDefinitionCount(), 4);
  // The name still finds the first definition, although the repeated one takes index 1. "lost"
  // therefore stands at 2 and "buzz" at 3.
  EXPECT_EQ(GetSoundIndex("click", true), 0);
  EXPECT_EQ(GetSoundIndex("lost", true), 2);
  EXPECT_EQ(GetSoundIndex("buzz", true), 3);
  // The repeated name's file loaded under its own index; the missing one has no slot.
  EXPECT_NE(device->GetSlot(1), CMixerSound::NO_SLOT);
  EXPECT_EQ(device->GetSlot(2), CMixerSound::NO_SLOT);
  // Without a slot there would be no voice to ask about below. After a failed load the slot need
  // not equal the index, so its number is not compared.
  ASSERT_NE(device->GetSlot(3), CMixerSound::NO_SLOT);

  // Playing an index without a slot must do nothing, rather than start the sound of some other
  // definition.
  device->PlayDefault(GetSoundIndex("lost", true));
  EXPECT_FALSE(device->IsPlaying(2));
  device->PlayDefault(GetSoundIndex("buzz", true));
  EXPECT_TRUE(device->IsPlaying(3));
  EXPECT_FALSE(device->IsPlaying(0));
  EXPECT_NE(device->GetVoiceStatus(3, 0).samples, device->GetVoiceStatus(0, 0).samples);
}

TEST_F(TorDirectSoundTest, AModsWaveFileWins)
{
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const fs::path root = fs::path(testing::TempDir()) / ("torsound_test_" + std::to_string(getpid()));
  fs::remove_all(root);
  // The mod brings click.wav but no buzz.wav, so one name can be found in both folders and the
  // other just in the game's.
  for (const char* path : {"sound/click.wav", "sound/buzz.wav", "mod/m/sound/click.wav", "mod/m.mod"})
  {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << "x";
  }
  Mount(root.string());
  CDirectorySettings* settings = CreateDirectorySettings();
  // The mod extends the sound folder instead of replacing it, which is why buzz.wav is still found
  // in the game's own.
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*settings, "m", {{"extend", "sound"}}));

  auto* device = new TTorDirectSound<CFileRecorder>();
  SetSoundDevice(device);
  const std::string text = "click = { file = \"click.wav\" }\nbuzz = { file = \"buzz.wav\" }\n";
  std::ofstream(root / "sounds.sfx") << text;
  ReadSounds(new DiscFile(CString((root / "sounds.sfx").string()), FileStream::TYPE_TEXT, false));
  const std::vector<std::string> expected = {"mod/m/sound/click.wav", "sound/buzz.wav"};
  EXPECT_EQ(device->m_Files, expected);

  // Without directory settings the game's own folder holds the files.
  DestroyDirectorySettings();
  ReadSounds(new DiscFile(CString((root / "sounds.sfx").string()), FileStream::TYPE_TEXT, false));
  // The recorder still holds the two paths of the first read, so the second read is checked from
  // the end of the list.
  EXPECT_EQ(device->m_Files.back(), "sound/buzz.wav");
  EXPECT_EQ(device->m_Files[device->m_Files.size() - 2], "sound/click.wav");
  fs::remove_all(root);
}
