/*
 * Checks how the settings are loaded, partly reset after a faulty entry, and saved. The fixture
 * mounts a data folder and a write folder and puts a fixed machine in place of the real one, so
 * the logged machine lines are predictable. A typical test puts text into settings.txt, loads it
 * into a CSystemSettings and looks at the getters, the log or the saved bytes. Loading lays the
 * values of the file over the defaults, and saving writes to the write folder, from which a later
 * load can read them back.
 */
#include "app/systemsettings.h"

#include "files/virtualfilesystem.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"
#include "system/systeminformation.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A machine of its own, measured at once.
class DescribedSystem : public CNullSystem
{
public:
  bool GetSystemInformation(SSystemInformation& information) override
  {
    // 1000 MB is not a multiple of 16, so the logged figure shows the rounding: it comes out as
    // 1008.
    information.totalMemory = uint64_t{1000} << 20;
    information.processorCount = 8;
    information.architecture = SSystemInformation::ARCHITECTURE_X64;
    information.hasOperatingSystem = true;
    information.operatingSystem = "Linux";
    information.operatingSystemRelease = "6.1.0";
    information.build = 0x10001;
    return true;
  }
  uint32_t MeasureCpuSpeed() override { return 2400; }
};

// Reads in binary mode so that comparisons cover line endings too. A file that cannot be opened
// gives an empty string.
std::string ReadBytes(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A data folder on the search path and a write folder, and the platform's answers replaced.
class SystemSettingsTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("systemsettings_test_"));
    SetSystem(&m_System);
  }

  void TearDown() override
  {
    // Must come before the fixture is destroyed, because the system is one of its members.
    SetSystem(nullptr); // the next GetSystem makes a null system again
    Unmount();
  }

  void WriteSettings(const std::string& text) { Put("settings.txt", text); }

  // Covers the values that come back after a faulty entry as well as those of a fresh object, so
  // it serves both kinds of test.
  static void ExpectDefaults(const CSystemSettings& settings)
  {
    EXPECT_EQ(settings.GetMasterVolume(), 100.0f);
    EXPECT_EQ(settings.GetSoundEffectsVolume(), 100.0f);
    EXPECT_EQ(settings.GetMusicVolume(), 100.0f);
    EXPECT_EQ(settings.GetScrollSpeed(), 50.0f);
    EXPECT_EQ(settings.GetCameraRotationSpeed(), 50.0f);
    EXPECT_EQ(settings.GetZoomSpeed(), 50.0f);
    EXPECT_EQ(settings.GetMouseSpeed(), 50.0f);
    EXPECT_TRUE(settings.IsPauseOnEvent());
  }

  DescribedSystem m_System;
};
} // namespace

TEST_F(SystemSettingsTest, WithoutAFileTheDefaultsStay)
{
  CSystemSettings settings;
  EXPECT_EQ(settings.GetWindowCorner(), CPoint<int32_t>(1024, 768));
  settings.Load("settings.txt");
  ExpectDefaults(settings);
  EXPECT_TRUE(settings.IsImportantAssert());
  EXPECT_FALSE(settings.IsCombatLog() || settings.IsDebugLog() || settings.IsIncomeLog() ||
               settings.IsLogisticsLog() || settings.IsAiLog() || settings.IsRevoltLog());
  EXPECT_EQ(settings.GetGui().GetLanguage(), CLanguageSetting::ENGLISH);
  EXPECT_FALSE(settings.GetGui().HasSetLanguage());
  EXPECT_TRUE(settings.IsLoaded());
  // Loading shifts the corner by 30 both ways even when there is no file: 1024 + 30 = 1054 and 768
  // + 30 = 798.
  EXPECT_EQ(settings.GetWindowCorner(), CPoint<int32_t>(1054, 798));

  CSystemSettings empty;
  empty.Load("");
  ExpectDefaults(empty);
}

// A read error resets only what SetDefaults covers; the other switches keep what was read.
TEST_F(SystemSettingsTest, MalformedEntryRestoresPartOfTheDefaults)
{
  WriteSettings("master_volume=40.0\nai_log=yes\nmouse_speed=fast\nrevolt_log=yes\ncombat_log=yes\n"
                "gui={ language=l_german }\n");
  RecordingLog log;
  CSystemSettings settings;
  settings.Load("settings.txt");
  ExpectDefaults(settings);
  EXPECT_TRUE(settings.IsAiLog());
  // This entry stands after the fault, so reading goes on past a bad value.
  EXPECT_TRUE(settings.IsRevoltLog());
  EXPECT_FALSE(settings.IsCombatLog());
  // On in a fresh object and not named in the file, so it is the reset that turns it off.
  EXPECT_FALSE(settings.IsImportantAssert());
  EXPECT_EQ(settings.GetGui().GetLanguage(), 3);
  // The two line numbers differ: 3 is where the bad token stands, 6 is the last line, where
  // reading ended.
  EXPECT_TRUE(log.Contains("Error: \"Malformed token: fast, near line: 3\n\" in file: \"settings.txt\" near line: 6\n"));
}

// The numbered choices of the graphics: a number outside its range is one Malformed line naming the key,
// and the choice keeps its default.
TEST_F(SystemSettingsTest, ChoicesOutsideTheirRangeNameTheirKey)
{
  // The getter is a member pointer so that one loop can check different settings. The value
  // 4294967312 is 2^32 + 16, which would become an allowed 16 if cut to 32 bits, so the range must
  // be checked on the whole number, and the message must show it whole.
  const struct
  {
    const char* member;
    int32_t (CGraphicsSettings::*get)() const;
    int32_t kept;
    const char* shown;
  } cases[] = {
      {"adapter=16", &CGraphicsSettings::GetAdapter, 0, "adapter = 16 (allowed 0 to 15)"},
      {"adapter=-1", &CGraphicsSettings::GetAdapter, 0, "adapter = -1 (allowed 0 to 15)"},
      {"multi_sampling=17", &CGraphicsSettings::GetConfiguredMultiSampling, 0, "multi_sampling = 17 (allowed 0 to 16)"},
      {"anisotropic_filtering=4294967312", &CGraphicsSettings::GetAnisotropicFiltering, 0,
       "anisotropic_filtering = 4294967312 (allowed 0 to 16)"},
  };
  for (const auto& c : cases)
  {
    WriteSettings(std::string("graphics=\n{\n") + c.member + "\n}\n");
    // Limited to errors, because loading also logs the machine, and those lines would upset the
    // exact comparison below.
    RecordingLog log{LOG_KESTREL_ERROR};
    CSystemSettings settings;
    settings.Load("settings.txt");
    EXPECT_EQ((settings.GetGraphics().*c.get)(), c.kept) << c.member;
    EXPECT_EQ(log.Texts(), std::vector<std::string>{std::string("Error: \"Malformed token: ") + c.shown +
                                                    ", near line: 3\n\" in file: \"settings.txt\" near line: 4\n"})
        << c.member;
  }
}

TEST_F(SystemSettingsTest, UnknownKeysArePassedOverWithoutAnError)
{
  // The unknown block holds a nested one. It must be skipped up to its own closing brace, or
  // music_volume after it would not be read.
  WriteSettings("master_volume=40.0\nold_key=12\nold_block={ a = { 1 2 3 } b = 4 }\nmusic_volume=30.0\n");
  RecordingLog log;
  CSystemSettings settings;
  settings.Load("settings.txt");
  EXPECT_EQ(settings.GetMasterVolume(), 40.0f);
  EXPECT_EQ(settings.GetMusicVolume(), 30.0f);
  // Other lines are expected, such as those about the machine, so only the error category is ruled
  // out.
  for (const SLoggedLine& line : log.Lines())
    EXPECT_NE(line.category, LOG_KESTREL_ERROR) << line.text;
}

TEST_F(SystemSettingsTest, LogsTheMachine)
{
  RecordingLog log;
  CSystemSettings settings;
  settings.Load("settings.txt");
  std::string lines;
  // Joins the lines of one category in the order they were logged, so the comparison also fixes
  // their order.
  for (const SLoggedLine& line : log.Lines())
    if (line.category == LOG_KERNEL_RELEASE)
      lines += line.text;
  EXPECT_EQ(lines, "System memory:   1008MB\nCPU speed:       2400MHz\nNumber of processors: 8\nCPU type: x64\n"
                   "OS: Linux 6.1.0    Build: 1\n");
}

TEST(SystemSettingsMemory, RoundsUpToSixteenMegabytes)
{
  // 2048 is already a multiple of 16 and stays. 1000 / 16 is 62.5, which goes up to 63 * 16 =
  // 1008. One byte short of 4 GB still gives the full 4096.
  EXPECT_EQ(CSystemSettings::GetMemoryMegabytes(uint64_t{2048} << 20), 2048u);
  EXPECT_EQ(CSystemSettings::GetMemoryMegabytes(uint64_t{1000} << 20), 1008u);
  EXPECT_EQ(CSystemSettings::GetMemoryMegabytes((uint64_t{4} << 30) - 1), 4096u);
}

TEST(SystemSettingsSpeeds, ZoomAndScrollHaveFloors)
{
  CSystemSettings settings;
  // A value below the floor is raised to it, not refused: 0.5 becomes 1 for zoom and 3 becomes 5
  // for scrolling, while 70 passes unchanged.
  settings.SetZoomSpeed(0.5f);
  EXPECT_EQ(settings.GetZoomSpeed(), 1.0f);
  settings.SetScrollSpeed(3.0f);
  EXPECT_EQ(settings.GetScrollSpeed(), 5.0f);
  settings.SetScrollSpeed(70.0f);
  EXPECT_EQ(settings.GetScrollSpeed(), 70.0f);
}

TEST_F(SystemSettingsTest, SavedFileMatchesTheGoldenAndReadsBack)
{
  // The values differ from the defaults where the defaults are known, so an entry lost in saving
  // would show up when read back. Music volume 0 is among them: it must be kept as a real value
  // and not fall back to 100.
  WriteSettings("gui={ language=l_french has_set_language=yes }\n"
                "graphics={ size={ x=1920 y=1080 } fullScreen=no shadows=yes shadowSize=1000 gamma=45.5 "
                "refreshRate=75 multi_sampling=4 anisotropic_filtering=8 vsync=no }\n"
                "master_volume=40.0\nsound_fx_volume=55.5\nmusic_volume=0\nscroll_speed=20\n"
                "camera_rotation_speed=30\nzoom_speed=60\nmouse_speed=70\npause_on_event=no\n"
                "debug_log=yes\nlogistics_log=yes\nimportant_assert=no\n");
  CSystemSettings settings;
  settings.Load("settings.txt");
  settings.Save();
  const std::string written = ReadBytes(m_Root / "write" / "settings.txt");
  EXPECT_EQ(written, ReadBytes(fs::path(KESTREL_FIXTURES_DIR) / "system" / "settings.txt"));

  // With the source file gone, the second object can only get these values from the saved copy.
  fs::remove(m_Root / "data" / "settings.txt");
  CSystemSettings read;
  read.Load("settings.txt");
  EXPECT_EQ(read.GetGui().GetLanguage(), 2);
  EXPECT_TRUE(read.GetGui().HasSetLanguage());
  const CGraphicsSettings& graphics = read.GetGraphics();
  EXPECT_EQ(graphics.GetWidth(), 1920);
  EXPECT_EQ(graphics.GetHeight(), 1080);
  EXPECT_FALSE(graphics.IsFullScreen());
  EXPECT_TRUE(graphics.HasShadows());
  // The file asked for 1000. The size comes back as 1024, the next power of two.
  EXPECT_EQ(graphics.GetShadowSize(), 1024);
  EXPECT_EQ(graphics.GetGamma(), 45.5f);
  EXPECT_EQ(graphics.GetRefreshRate(), 75);
  EXPECT_EQ(graphics.GetConfiguredMultiSampling(), 4);
  EXPECT_EQ(graphics.GetAnisotropicFiltering(), 8);
  EXPECT_FALSE(graphics.IsVSync());
  EXPECT_EQ(read.GetMasterVolume(), 40.0f);
  EXPECT_EQ(read.GetSoundEffectsVolume(), 55.5f);
  EXPECT_EQ(read.GetMusicVolume(), 0.0f);
  EXPECT_EQ(read.GetScrollSpeed(), 20.0f);
  EXPECT_EQ(read.GetCameraRotationSpeed(), 30.0f);
  EXPECT_EQ(read.GetZoomSpeed(), 60.0f);
  EXPECT_EQ(read.GetMouseSpeed(), 70.0f);
  EXPECT_FALSE(read.IsPauseOnEvent());
  EXPECT_TRUE(read.IsDebugLog());
  EXPECT_TRUE(read.IsLogisticsLog());
  EXPECT_FALSE(read.IsImportantAssert());
  // Not named in the source file, so it must still be off after the round trip.
  EXPECT_FALSE(read.IsAiLog());

  // Saved again, nothing changes.
  read.Save();
  // Adjusted values such as the shadow size must settle after the first pass, or repeated saves
  // would keep changing the file.
  EXPECT_EQ(ReadBytes(m_Root / "write" / "settings.txt"), written);
}

TEST_F(SystemSettingsTest, PauseOnEventIsWrittenOnlyWhenOff)
{
  CSystemSettings settings;
  settings.Load("settings.txt");
  settings.Save();
  // Pausing is on by default, so the key is left out. The round trip above covers the other case,
  // where no is written and read back.
  EXPECT_EQ(ReadBytes(m_Root / "write" / "settings.txt").find("pause_on_event"), std::string::npos);
}
