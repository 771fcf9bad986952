/*
 * Runs CSdlSound on an opened output, with constant waves written into the test's folder for it to
 * load. The test's thread starts, fades and stops voices while SDL's audio thread mixes them, so
 * the end of a voice or a move of its position is awaited with WaitFor rather than checked at
 * once. The tests also cover music on the same output and devices that replace one another.
 */
#include "sdl/sdlsound.h"

#include "audio/sound.h"
#include "kestrellib/audio/wavebytes.h"
#include "platform/sdl/audiotestfolder.h"
#include "sdl/sdlmusic.h"

using namespace wavebytes;

namespace
{
class SdlSoundTest : public AudioDeviceTest
{
protected:
  void SetUp() override
  {
    m_Prefix = "sdlsound_test_";
    AudioDeviceTest::SetUp();
    // 40 ms and 4 s at 11,025 Hz.
    WriteFile(m_Root / "data" / "sound" / "short.wav", ConstantWave(11025, 441, 160));
    WriteFile(m_Root / "data" / "sound" / "long.wav", ConstantWave(11025, 44100, 160));
  }

  bool Logged(const std::string& line) const { return m_Log.Contains(line + "\n"); }
};
} // namespace

TEST_F(SdlSoundTest, OpensTheOutputAndPlaysSoundsToTheirEnd)
{
  CSdlSound sound;
  ASSERT_TRUE(sound.HasOutput());
  EXPECT_EQ(sound.GetOutputRate(), 44100);
  EXPECT_TRUE(Logged("Init DirectSound"));
  EXPECT_TRUE(Logged("Sound initialised with result 0"));
  EXPECT_TRUE(Logged("Sound Init Done"));

  ASSERT_TRUE(sound.LoadSound(0, "sound/short.wav", 1));
  ASSERT_TRUE(sound.LoadSound(1, "sound/long.wav", 0));
  sound.PlayDefault(0);
  sound.PlayLoop(1, 1);
  EXPECT_TRUE(sound.IsPlaying(0));
  // SDL's audio thread mixes the voices: the short one ends, the looping one goes on.
  EXPECT_TRUE(WaitFor([&] { return !sound.IsPlaying(0); }));
  EXPECT_TRUE(sound.IsPlaying(1));
  EXPECT_GT(sound.GetVoiceStatus(1, 0).position, 0.0);
  sound.Stop(1);
  EXPECT_FALSE(sound.IsPlaying(1));
}

TEST_F(SdlSoundTest, PlaysWhileTheMainThreadChangesTheVoices)
{
  CSdlSound sound;
  ASSERT_TRUE(sound.HasOutput());
  ASSERT_TRUE(sound.LoadSound(0, "sound/short.wav", 1));
  sound.UpdateFades(0.0f);
  for (int i = 0; i < 2000; ++i)
  {
    sound.PlayDefault(0);
    if (i % 7 == 0)
      sound.FadeOut(0);
    // The pan sweeps from -10000 to 9900 in steps of 100 and starts over every 200 rounds; at i =
    // 100 it is 0.
    sound.SetPan(0, (i % 200) * 100 - 10000);
    sound.UpdateFades(static_cast<float>(i) * 0.001f);
    // Forty loads fall between the plays, into sounds 1 to 40: i = 1950 gives 1 + 39.
    if (i % 50 == 0)
      sound.LoadSound(1 + i / 50, "sound/long.wav", i % 100 == 0);
  }
  sound.SetEnabled(false);
  EXPECT_FALSE(sound.IsPlaying(0));
}

TEST_F(SdlSoundTest, SoundAndMusicShareTheOutput)
{
  WriteFile(m_Root / "data" / "music" / "song.wav", ConstantWave(11025, 11025, 160));
  auto music = std::make_unique<CSdlMusic>();
  CSdlSound sound;
  ASSERT_TRUE(music->HasOutput());
  ASSERT_TRUE(sound.HasOutput());
  ASSERT_TRUE(sound.LoadSound(0, "sound/long.wav", 0));
  EXPECT_TRUE(music->Play("music/song.wav"));
  sound.PlayDefault(0);
  // Closing the music keeps the output open for the sound.
  music.reset();
  // Read once the music is gone, so growth from here on shows that the mixing went on without it.
  const double before = sound.GetVoiceStatus(0, 0).position;
  EXPECT_TRUE(WaitFor([&] { return sound.GetVoiceStatus(0, 0).position > before; }));
}

TEST_F(SdlSoundTest, DevicesCanBeMadeOneAfterAnother)
{
  for (int i = 0; i < 3; ++i)
  {
    // From the second round on, the new device is constructed while the former is still
    // registered, since the argument is evaluated before SetSoundDevice runs.
    SetSoundDevice(new CSdlSound);
    auto* sound = static_cast<CSdlSound*>(GetSoundDevice());
    ASSERT_TRUE(sound->HasOutput());
    ASSERT_TRUE(sound->LoadSound(0, "sound/short.wav", 1));
    sound->PlayDefault(0);
    EXPECT_TRUE(WaitFor([&] { return !sound->IsPlaying(0); }));
  }
  ClearSoundDevice();
}
