#include "sdl/sdlmusic.h"

#include "kestrellib/audio/wavebytes.h"
#include "platform/sdl/audiotestfolder.h"

#include <filesystem>

using namespace wavebytes;

namespace
{
class SdlMusicTest : public AudioDeviceTest
{
protected:
  void SetUp() override
  {
    m_Prefix = "sdlmusic_test_";
    AudioDeviceTest::SetUp();
    // Two clips of 0.1 s and a song of 5 s at 11,025 Hz.
    WriteFile(m_Root / "data" / "music" / "one.wav", ConstantWave(11025, 1102, 150));
    WriteFile(m_Root / "data" / "music" / "two.wav", ConstantWave(11025, 1102, 110));
    WriteFile(m_Root / "data" / "music" / "long.wav", ConstantWave(11025, 55125, 150));
  }

  void TearDown() override
  {
    ClearMusicDevice();
    GetMusicDevice()->SetFileList(CFileList());
    ClearMusicDevice();
    AudioDeviceTest::TearDown();
  }

  // Waits for the end of the clip; answers whether PollEvents reported it.
  static bool WaitForEnd(CMusic& music)
  {
    return WaitFor([&] { return music.PollEvents(); });
  }
};
} // namespace

TEST_F(SdlMusicTest, PlaysAListInOrderAndReportsEachEndOnce)
{
  auto* music = new CSdlMusic;
  SetMusicDevice(music);
  ASSERT_TRUE(music->HasOutput());
  CFileList list;
  list.SetFolder("music/");
  list.AddFile("one.wav");
  list.AddFile("two.wav");
  music->SetFileList(list);

  music->PlayFirst();
  EXPECT_FALSE(music->IsPlaying());
  // Ends are reported only while the state is running.
  EXPECT_TRUE(music->Start());
  EXPECT_TRUE(music->IsPlaying());
  ASSERT_TRUE(WaitForEnd(*music));
  EXPECT_FALSE(music->PollEvents());
  EXPECT_TRUE(music->IsPlaying());

  for (int i = 0; i < 2; ++i)
  {
    music->PlayNext();
    EXPECT_EQ(CMusic::GetFileList().GetPosition(), (i + 1) % 2);
    ASSERT_TRUE(WaitForEnd(*music)) << i;
    EXPECT_FALSE(music->PollEvents());
  }
  EXPECT_TRUE(music->Stop());
  EXPECT_FALSE(music->IsPlaying());
  // No copy of a played file lands in the write folder.
  EXPECT_TRUE(std::filesystem::is_empty(m_Root / "write"));
}

TEST_F(SdlMusicTest, PlayAnswersFalseForMissingOrUnreadableFiles)
{
  CSdlMusic music;
  ASSERT_TRUE(music.HasOutput());
  EXPECT_TRUE(music.Play("music/long.wav"));
  EXPECT_FALSE(music.Play("music/missing.ogg"));
  EXPECT_FALSE(music.Play(""));
  WriteFile(m_Root / "data" / "music" / "empty.ogg", {});
  EXPECT_FALSE(music.Play("music/empty.ogg"));
  WriteFile(m_Root / "data" / "music" / "noise.ogg", std::vector<uint8_t>(64, 7));
  m_Log.Clear();
  EXPECT_FALSE(music.Play("music/noise.ogg"));
  ASSERT_EQ(LogTexts().size(), 1u);
  EXPECT_EQ(LogTexts()[0].rfind("Failed to play music music/noise.ogg", 0), 0u);
  // The song that played goes on.
  EXPECT_TRUE(music.Start());
  EXPECT_FALSE(music.PollEvents());
  // Backslashes are path separators too.
  EXPECT_TRUE(music.Play("music\\one.wav"));
  EXPECT_TRUE(WaitForEnd(music));
}

TEST_F(SdlMusicTest, StartStopAndPauseFollowThePlayState)
{
  CSdlMusic music;
  ASSERT_TRUE(music.HasOutput());
  EXPECT_EQ(CMusic::GetPlayState(), CMusic::STATE_STOPPED);
  // Stopping a stopped device succeeds without doing anything.
  EXPECT_TRUE(music.Stop());
  ASSERT_TRUE(music.Play("music/long.wav"));
  EXPECT_EQ(CMusic::GetPlayState(), CMusic::STATE_STOPPED);
  EXPECT_TRUE(music.Start());
  EXPECT_EQ(CMusic::GetPlayState(), CMusic::STATE_RUNNING);

  EXPECT_TRUE(music.TogglePause());
  EXPECT_EQ(CMusic::GetPlayState(), CMusic::STATE_PAUSED);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(music.TogglePause());
  EXPECT_EQ(CMusic::GetPlayState(), CMusic::STATE_RUNNING);

  // Start while running leaves the volume alone; while paused it applies the stored one.
  ASSERT_TRUE(music.SetVolume(-1000));
  EXPECT_TRUE(music.Start());
  EXPECT_EQ(music.GetVolume(), -1000);
  music.TogglePause();
  ASSERT_TRUE(music.SetVolume(-2000));
  EXPECT_EQ(CMusic::GetStoredVolume(), -2000);
  EXPECT_TRUE(music.Start());
  EXPECT_EQ(music.GetVolume(), -2000);

  EXPECT_TRUE(music.Stop());
  EXPECT_EQ(CMusic::GetPlayState(), CMusic::STATE_STOPPED);
  EXPECT_FALSE(music.PollEvents());
  // From stopped, toggling runs the music.
  EXPECT_TRUE(music.TogglePause());
  EXPECT_EQ(CMusic::GetPlayState(), CMusic::STATE_RUNNING);
}

TEST_F(SdlMusicTest, AnEndedSongRunAgainEndsAtOnce)
{
  CSdlMusic music;
  ASSERT_TRUE(music.Play("music/one.wav"));
  ASSERT_TRUE(music.Start());
  ASSERT_TRUE(WaitForEnd(music));
  // Paused and run again, the player is still at the end of the file.
  EXPECT_TRUE(music.TogglePause());
  EXPECT_FALSE(music.PollEvents());
  EXPECT_TRUE(music.TogglePause());
  EXPECT_TRUE(music.PollEvents());
  // After a stop it starts from the beginning again.
  EXPECT_TRUE(music.Stop());
  EXPECT_TRUE(music.Start());
  EXPECT_FALSE(music.PollEvents());
  EXPECT_TRUE(WaitForEnd(music));
}

TEST_F(SdlMusicTest, VolumeAndBalance)
{
  CSdlMusic music;
  ASSERT_TRUE(music.HasOutput());
  EXPECT_EQ(music.GetVolume(), 0);
  EXPECT_TRUE(music.SetVolumeFraction(0.5f));
  EXPECT_EQ(music.GetVolume(), -829);
  EXPECT_TRUE(music.SetVolumeFraction(0.0f));
  EXPECT_EQ(music.GetVolume(), -10000);
  EXPECT_FALSE(music.SetVolume(-20000));
  EXPECT_EQ(music.GetVolume(), -10000);

  EXPECT_EQ(music.GetBalance(), 0);
  EXPECT_TRUE(music.SetBalance(-3000));
  EXPECT_EQ(music.GetBalance(), -3000);
  EXPECT_FALSE(music.SetBalance(10001));
  EXPECT_EQ(music.GetBalance(), -3000);
}

TEST_F(SdlMusicTest, TheSampleWorldsStartUpMusicPlays)
{
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  CSdlMusic music;
  ASSERT_TRUE(music.Play("music/ww3.mp3"));
  ASSERT_TRUE(music.Start());
  EXPECT_TRUE(WaitForEnd(music));
}
