/*
 * Drives CMixerSound with small generated wave files and reads the result back through
 * GetVoiceStatus, the error log or the mixed floats. Callers address a sound by index, while a
 * slot inside the mixer holds its samples and its voices: one voice or 64, depending on the last
 * argument of LoadSound. Time does not pass by itself: positions advance when frames are mixed,
 * and fades advance when UpdateFades receives a later time. Started sounds get the level factor x
 * master volume - 10000, so 0 is full level and -10000 is silence. The sound index and the
 * installed device live outside the fixture, which therefore clears both around each test.
 */
#include "audio/mixersound.h"

#include "audio/sound.h"
#include "files/virtualfilesystem.h"
#include "kestrellib/audio/wavebytes.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wavebytes;

namespace
{
constexpr int32_t RATE = 8000;

// Wave files go to a data folder that is the only search-path folder. Each file is 8-bit mono at the
// output rate, so one output frame plays one sample.
class MixerSoundTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // A fatal failure in a helper only leaves the helper, so the macro is needed to end SetUp when
    // the mount fails.
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("mixersound_test_"));
    ClearSoundIndex();
    ClearSoundDevice();
  }

  void TearDown() override
  {
    ClearSoundDevice();
    ClearSoundIndex();
    Unmount();
  }

  // The default byte 192 decodes to (192 - 128) / 128 = 0.5, which gives the mixing checks a level
  // they can predict. The path is relative to the mounted data folder.
  void AddWave(const std::string& path, uint32_t frames, uint8_t value = 192)
  {
    WriteFile(m_Root / "data" / path, ConstantWave(RATE, frames, value));
  }

  // Mixes frames into a silent buffer and answers the buffer.
  static std::vector<float> MixFrames(CMixerSound& sound, int32_t frames)
  {
    // There are two floats per frame, left then right. Mix adds to what the buffer holds, so each
    // call needs a fresh zeroed one, while voice positions carry on from the previous call.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    sound.Mix(out.data(), frames);
    return out;
  }

  // The error lines logged so far, without their line ends.
  std::vector<std::string> Errors() const { return m_Log.FirstLines(LOG_KESTREL_ERROR); }

  // The log lives as long as the fixture object, and each test gets a new one. Errors() therefore
  // accumulates within a test and starts empty in the next.
  RecordingLog m_Log;
};
} // namespace

TEST_F(MixerSoundTest, LoadsAndPlaysByIndex)
{
  AddWave("a.wav", 100);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 1));
  EXPECT_EQ(sound.GetSlot(0), 0);
  EXPECT_EQ(sound.GetSlotCount(), 1);
  const CMixerSound::SVoiceStatus loaded = sound.GetVoiceStatus(0, 0);
  EXPECT_TRUE(loaded.exists);
  EXPECT_EQ(loaded.frequency, RATE);
  // Voice numbers run from 0 to 63 here, so 63 is the last that exists and 64 is the first past
  // the end.
  EXPECT_TRUE(sound.GetVoiceStatus(0, 63).exists);
  EXPECT_FALSE(sound.GetVoiceStatus(0, 64).exists);
  EXPECT_FALSE(sound.IsPlaying(0));

  sound.PlayDefault(0);
  EXPECT_TRUE(sound.IsPlaying(0));
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).state, CMixerSound::STATE_PLAYING);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MixerSoundTest, TwoDefinitionsOfOneFileShareTheSamples)
{
  AddWave("a.wav", 100);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 0));
  // Changed before the second load, so that the copied setting can be told apart from the file's
  // own rate of 8000.
  sound.SetFrequency(0, 11025);
  // Deleting the file proves that the second load does not read it again.
  fs::remove(m_Root / "data" / "a.wav");
  // The voice count comes from this call and not from the first definition: index 0 has one voice,
  // index 1 gets 64, and they all point at the same samples.
  ASSERT_TRUE(sound.LoadSound(1, "a.wav", 1));
  EXPECT_EQ(sound.GetSlot(1), 1);
  EXPECT_EQ(sound.GetVoiceStatus(1, 0).samples, sound.GetVoiceStatus(0, 0).samples);
  EXPECT_EQ(sound.GetVoiceStatus(1, 63).samples, sound.GetVoiceStatus(0, 0).samples);
  // The copy starts with the settings of the first.
  EXPECT_EQ(sound.GetVoiceStatus(1, 0).frequency, 11025);
  // This check has to come before the next load, because a file that cannot be found logs an
  // error.
  EXPECT_TRUE(Errors().empty());
  // Byte-for-byte names only: another spelling is another file.
  EXPECT_FALSE(sound.LoadSound(2, "A.wav", 1));
}

TEST_F(MixerSoundTest, AMissingFileIsLoggedAndLeavesItsIndexWithoutASlot)
{
  AddWave("a.wav", 100);
  AddWave("b.wav", 100, 64);
  auto* sound = new CMixerSound(RATE);
  // The device must be installed before the definitions are registered, since registering is what
  // loads their files through it.
  SetSoundDevice(sound);
  SSoundDefinition a;
  a.name = "a";
  a.file = "a.wav";
  SSoundDefinition gone;
  gone.name = "gone";
  gone.file = "sound/missing.wav";
  gone.pan = 3000;
  SSoundDefinition b;
  b.name = "b";
  b.file = "b.wav";
  b.pan = -4000;
  RegisterSoundDefinition(a);
  RegisterSoundDefinition(gone);
  RegisterSoundDefinition(b);

  EXPECT_EQ(Errors(), std::vector<std::string>{"Couldn't load file: sound/missing.wav"});
  EXPECT_EQ(sound->GetSlot(1), CMixerSound::NO_SLOT);
  // The next load took the slot the failed one would have had.
  EXPECT_EQ(sound->GetSlot(2), 1);
  EXPECT_EQ(sound->GetSlotCount(), 2);
  // The failed definition's pan reached no other sound.
  EXPECT_EQ(sound->GetVoiceStatus(0, 0).pan, 0);
  EXPECT_EQ(sound->GetVoiceStatus(2, 0).pan, -4000);

  // The failed sound plays nothing; later sounds play by their own index.
  sound->PlayDefault(GetSoundIndex("gone", true));
  EXPECT_FALSE(sound->IsPlaying(0));
  EXPECT_FALSE(sound->IsPlaying(1));
  EXPECT_FALSE(sound->IsPlaying(2));
  sound->PlayDefaultByName("b");
  EXPECT_TRUE(sound->IsPlaying(2));
  EXPECT_FALSE(sound->IsPlaying(0));
  // Index 1 has no slot, but slot 1 belongs to "b". Stopping index 1 must not silence index 2.
  sound->Stop(1);
  EXPECT_TRUE(sound->IsPlaying(2));
  sound->Stop(2);
  EXPECT_FALSE(sound->IsPlaying(2));
}

TEST_F(MixerSoundTest, IndexTablesGrowPastTheirFirstSize)
{
  AddWave("a.wav", 10);
  CMixerSound sound(RATE);
  // Each index gets its own slot although the 600 definitions name one file, so both the index
  // table and the slot table have to grow.
  for (int32_t i = 0; i < 600; ++i)
    ASSERT_TRUE(sound.LoadSound(i, "a.wav", 0));
  EXPECT_EQ(sound.GetSlot(599), 599);
  sound.PlayDefault(599);
  EXPECT_TRUE(sound.IsPlaying(599));
  EXPECT_FALSE(sound.IsPlaying(598));
}

TEST_F(MixerSoundTest, LoadFailsWithoutOutputOrIndex)
{
  AddWave("a.wav", 10);
  // An output rate of 0 makes a device without output, which refuses to load and uses up no slot.
  CMixerSound silent(0);
  EXPECT_FALSE(silent.LoadSound(0, "a.wav", 1));
  EXPECT_EQ(silent.GetSlotCount(), 0);
  CMixerSound sound(RATE);
  EXPECT_FALSE(sound.LoadSound(-1, "a.wav", 1));
  EXPECT_FALSE(sound.LoadSound(0, "", 1));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Couldn't load file: "});
  // A file that is no wave is refused without a message.
  WriteFile(m_Root / "data" / "bad.wav", {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E'});
  // The file stops right after its 12-byte RIFF header, whose size field claims 0xFFFFFFFF bytes.
  // The loader must neither believe that size nor go looking for chunks beyond the end.
  EXPECT_FALSE(sound.LoadSound(0, "bad.wav", 1));
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(MixerSoundTest, ASingleVoiceSoundRestarts)
{
  AddWave("a.wav", 100);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 0));
  EXPECT_FALSE(sound.GetVoiceStatus(0, 1).exists);
  sound.PlayDefault(0);
  // Moves the voice away from 0, so that the restart below is visible as a jump from 30 back to 0.
  MixFrames(sound, 30);
  EXPECT_DOUBLE_EQ(sound.GetVoiceStatus(0, 0).position, 30.0);
  sound.PlayDefault(0);
  EXPECT_DOUBLE_EQ(sound.GetVoiceStatus(0, 0).position, 0.0);
  EXPECT_TRUE(sound.IsPlaying(0));
}

// A start takes the next idle voice, and once none is idle it goes back to voice 0 and cuts off
// what that one was playing.
TEST_F(MixerSoundTest, AMultiVoiceSoundUses64VoicesThenRestartsTheFirst)
{
  AddWave("a.wav", 1000);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 1));
  for (int i = 0; i < 64; ++i)
  {
    sound.PlayDefault(0);
    // One frame between starts gives each voice its own age. Voice v starts in pass v and hears 64
    // - v frames: voice 0 ends at 64, voice 63 at 1.
    MixFrames(sound, 1);
  }
  for (int32_t v = 0; v < 64; ++v)
  {
    EXPECT_TRUE(sound.GetVoiceStatus(0, v).audible) << v;
    EXPECT_DOUBLE_EQ(sound.GetVoiceStatus(0, v).position, 64.0 - v) << v;
  }
  sound.PlayDefault(0);
  EXPECT_DOUBLE_EQ(sound.GetVoiceStatus(0, 0).position, 0.0);
  // Voice 1 keeps its 63, so the 65th start disturbed voice 0 and not its neighbour.
  EXPECT_DOUBLE_EQ(sound.GetVoiceStatus(0, 1).position, 63.0);
}

TEST_F(MixerSoundTest, VolumesFollowTheDeviceAndEffectsScales)
{
  AddWave("a.wav", 1000);
  AddWave("b.wav", 1000);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 1));
  ASSERT_TRUE(sound.LoadSound(1, "b.wav", 0));
  sound.SetSoundVolume(50.0f, 0);
  // The own factor counts only after the next scale.
  EXPECT_FLOAT_EQ(sound.GetVoiceStatus(0, 5).ownFactor, 0.5f);
  EXPECT_FLOAT_EQ(sound.GetVoiceStatus(0, 5).effectiveFactor, 1.0f);

  // Expected levels for one effects volume. Sound 0 has an own factor of 0.5 and sound 1 has 1.
  // With scale 0.6 they get 0.5 x 0.6 x 10000 - 10000 = -7000 and 0.6 x 10000 - 10000 = -4000.
  struct SCase
  {
    float effects;
    int32_t attenuationA;
    int32_t attenuationB;
  };
  const SCase cases[] = {
      {1.0f, -5000, 0},          // scale 1
      {0.2f, -7000, -4000},      // scale 0.6
      {0.0f, -10000, -10000},    // silence
      {-1.0f, -10000, -10000},   // below 0 is silence too
      {3.0f, -5000, 0},          // held to 1
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.effects);
    // Without this stop, sound 0 would start its next idle voice in each round, and voice 0 would
    // still show the level of the first case.
    sound.Stop(0);
    sound.Stop(1);
    sound.SetEffectsVolume(c.effects);
    sound.PlayDefault(0);
    sound.PlayDefault(1);
    EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, c.attenuationA);
    EXPECT_EQ(sound.GetVoiceStatus(1, 0).attenuation, c.attenuationB);
  }

  // A playing sound keeps its factor until it is started again.
  sound.SetEffectsVolume(1.0f);
  sound.SetEffectsVolume(0.0f);
  // Sound 1 is still playing from the last case, because nothing was mixed that could have ended
  // it. Its factor of 1 therefore survives the drop to 0.
  EXPECT_FLOAT_EQ(sound.GetVoiceStatus(1, 0).effectiveFactor, 1.0f);
}

TEST_F(MixerSoundTest, MasterVolumeSetsPlayingSoundsIgnoringTheirFactors)
{
  AddWave("a.wav", 1000);
  AddWave("b.wav", 1000);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 1));
  ASSERT_TRUE(sound.LoadSound(1, "b.wav", 1));
  sound.SetSoundVolume(50.0f, 0);
  sound.SetSoundVolume(50.0f, 1);
  // This call turns the 50 percent settings into effective factors. Without it sound 1 would later
  // start at 1 x 5000 - 10000 = -5000 instead of -7500.
  sound.SetEffectsVolume(1.0f);
  sound.PlayDefault(0);
  sound.SetMasterVolume(50);
  EXPECT_EQ(sound.GetVolume(), 5000);
  // The level is 5000 - 10000 = -5000. Had the factor of 0.5 been applied, it would be -7500.
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, -5000);
  // Voice 1 was never started, yet it changes too: a sound counts as playing as a whole, and the
  // new level goes to its idle voices as well.
  EXPECT_EQ(sound.GetVoiceStatus(0, 1).attenuation, -5000);
  // A silent sound is left alone; started afterwards it plays at factor x 5000 - 10000.
  EXPECT_EQ(sound.GetVoiceStatus(1, 0).attenuation, 0);
  sound.PlayDefault(1);
  EXPECT_EQ(sound.GetVoiceStatus(1, 0).attenuation, -7500);

  // The fraction is not linear: 0.25 is expected to give 5000, not 2500.
  sound.SetMasterVolumeFraction(0.25f);
  EXPECT_EQ(sound.GetVolume(), 5000);
  sound.SetMasterVolumeFraction(1.0f);
  EXPECT_EQ(sound.GetVolume(), 10000);
  sound.SetMasterVolumeFraction(0.0f);
  EXPECT_EQ(sound.GetVolume(), 0);

  // The value is held to 0..10000 and then written as value - 10000. The master volume, 0 at this
  // point, plays no part in it.
  sound.SetPlayingVolume(0, 12000);
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, 0);
  sound.SetPlayingVolume(0, -5);
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, -10000);
}

TEST_F(MixerSoundTest, AVolumeOutOfRangeIsLoggedAndTheSoundStillStarts)
{
  AddWave("a.wav", 1000);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 0));
  sound.SetSoundVolume(150.0f, 0);
  sound.SetVolumeScale(1.0f, 0);
  // The sound is not playing yet, so this must not leave a level of 3000 - 10000 = -7000 behind;
  // the last check expects 0.
  sound.SetPlayingVolume(0, 3000);
  // The own factor is now 1.5, which gives 1.5 x 10000 - 10000 = 5000, above the highest level of
  // 0. The level is refused with a log line, but the start goes ahead.
  sound.PlayDefault(0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Failed to set volume for sound 0"});
  EXPECT_TRUE(sound.IsPlaying(0));
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, 0);
}

TEST_F(MixerSoundTest, FadesLowerTheLevelOverThreeSeconds)
{
  AddWave("a.wav", 100000);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 1));
  // FadeOut takes no time argument. A fade counts from the time of the latest UpdateFades, so this
  // pass sets the clock to 10 first.
  sound.UpdateFades(10.0f);
  sound.PlayDefault(0);
  sound.PlayDefault(0);
  sound.FadeOut(0);
  EXPECT_TRUE(sound.IsFading(0));
  // Fading is recorded for the whole sound, including voices that were never started.
  EXPECT_EQ(sound.GetVoiceStatus(0, 63).state, CMixerSound::STATE_FADING);

  sound.UpdateFades(10.0f);
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, 0);
  // After 1.5 of 3 seconds half the level is left: 10000 x 0.5 - 10000 = -5000.
  sound.UpdateFades(11.5f);
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, -5000);
  EXPECT_EQ(sound.GetVoiceStatus(0, 1).attenuation, -5000);
  // The same time twice changes nothing.
  sound.UpdateFades(11.5f);
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, -5000);
  EXPECT_TRUE(sound.IsPlaying(0));
  // Three seconds have passed since 10.0, so this pass stops the sound. It writes no final level,
  // which is why the last check still finds -5000.
  sound.UpdateFades(13.0f);
  EXPECT_FALSE(sound.IsPlaying(0));
  // Stopping leaves the recorded state.
  EXPECT_TRUE(sound.IsFading(0));

  // Off the list, later passes touch nothing.
  sound.UpdateFades(20.0f);
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, -5000);
}

TEST_F(MixerSoundTest, PlayingAFadingSoundStopsTheFade)
{
  AddWave("a.wav", 100000);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 1));
  sound.UpdateFades(0.0f);
  sound.PlayDefault(0);
  sound.FadeOut(0);
  sound.UpdateFades(1.5f);
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, -5000);
  // Starting the sound again cancels the fade for the whole sound and brings voice 0 back from
  // -5000 to full level.
  sound.PlayDefault(0);
  EXPECT_FALSE(sound.IsFading(0));
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, 0);
  // The cancelled fade would have ended at exactly this time. A fade entry left on the list would
  // stop the sound here.
  sound.UpdateFades(3.0f);
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).attenuation, 0);
  EXPECT_TRUE(sound.IsPlaying(0));
}

TEST_F(MixerSoundTest, FrequencyAndPanAreHeldToTheirRanges)
{
  AddWave("a.wav", 10);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 1));
  // Pairs of requested and stored values. Out-of-range input is moved to the nearest limit, 100 or
  // 200000, and is not rejected.
  const int32_t frequencies[][2] = {{50, 100}, {300000, 200000}, {22050, 22050}};
  for (const auto& f : frequencies)
  {
    sound.SetFrequency(0, f[0]);
    EXPECT_EQ(sound.GetVoiceStatus(0, 0).frequency, f[1]);
    EXPECT_EQ(sound.GetVoiceStatus(0, 63).frequency, f[1]);
  }
  const int32_t pans[][2] = {{-20000, -10000}, {20000, 10000}, {-300, -300}};
  for (const auto& p : pans)
  {
    sound.SetPan(0, p[0]);
    EXPECT_EQ(sound.GetVoiceStatus(0, 0).pan, p[1]);
    EXPECT_EQ(sound.GetVoiceStatus(0, 17).pan, p[1]);
  }
}

TEST_F(MixerSoundTest, DisablingStopsEverythingAndBlocksPlay)
{
  AddWave("a.wav", 1000);
  AddWave("b.wav", 1000);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 1));
  ASSERT_TRUE(sound.LoadSound(1, "b.wav", 0));
  sound.PlayDefault(0);
  sound.PlayLoop(1, 1);
  sound.SetEnabled(false);
  EXPECT_FALSE(sound.IsEnabled());
  EXPECT_FALSE(sound.IsPlaying(0));
  EXPECT_FALSE(sound.IsPlaying(1));
  sound.PlayDefault(0);
  EXPECT_FALSE(sound.IsPlaying(0));
  sound.SetEnabled(true);
  sound.PlayDefault(0);
  EXPECT_TRUE(sound.IsPlaying(0));
  // An index that is negative or was never loaded is a valid question, and the answer is false.
  EXPECT_FALSE(sound.IsPlaying(-1));
  EXPECT_FALSE(sound.IsPlaying(7));
}

TEST_F(MixerSoundTest, PauseAndResume)
{
  AddWave("a.wav", 1000);
  AddWave("b.wav", 1000);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 1));
  ASSERT_TRUE(sound.LoadSound(1, "b.wav", 0));

  sound.PlayLoop(0, 1);
  // The loop holds voice 0, so this start takes voice 1. The sound now has a looping voice, a
  // plain one and 62 idle ones.
  sound.PlayDefault(0);
  MixFrames(sound, 10);
  sound.Pause(0);
  EXPECT_FALSE(sound.IsPlaying(0));
  EXPECT_EQ(sound.GetVoiceStatus(0, 0).state, CMixerSound::STATE_PAUSED);
  EXPECT_EQ(sound.GetVoiceStatus(0, 1).state, CMixerSound::STATE_PAUSED);
  // Pause keeps a state per voice. An idle voice is recorded as stopped, and this is what keeps
  // Resume from starting it.
  EXPECT_EQ(sound.GetVoiceStatus(0, 2).state, CMixerSound::STATE_STOPPED);
  sound.Resume(0);
  EXPECT_TRUE(sound.GetVoiceStatus(0, 0).audible);
  EXPECT_TRUE(sound.GetVoiceStatus(0, 0).loopingPlay);
  EXPECT_TRUE(sound.GetVoiceStatus(0, 1).audible);
  EXPECT_FALSE(sound.GetVoiceStatus(0, 1).loopingPlay);
  EXPECT_FALSE(sound.GetVoiceStatus(0, 2).audible);
  EXPECT_DOUBLE_EQ(sound.GetVoiceStatus(0, 0).position, 10.0);

  // A single voice resumes from where it is; it loops only when it was paused while looping.
  sound.PlayLoop(1, 1);
  MixFrames(sound, 5);
  // Stop does not rewind, so the voice stays at 5. Resume also works on a stopped single voice,
  // but the loop is lost because no pause recorded it.
  sound.Stop(1);
  sound.Resume(1);
  EXPECT_TRUE(sound.IsPlaying(1));
  EXPECT_FALSE(sound.GetVoiceStatus(1, 0).loopingPlay);
  EXPECT_DOUBLE_EQ(sound.GetVoiceStatus(1, 0).position, 5.0);
  sound.Pause(1);
  // The first Pause silenced the voice. The second finds it silent and overwrites the paused
  // record.
  sound.Pause(1);
  // Pausing a silent voice records it as stopped.
  EXPECT_EQ(sound.GetVoiceStatus(1, 0).state, CMixerSound::STATE_STOPPED);
}

TEST_F(MixerSoundTest, UnloadedSoundsAreGone)
{
  AddWave("a.wav", 1000);
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 1));
  sound.PlayDefault(0);
  sound.FadeOut(0);
  sound.UnloadSound(0);
  EXPECT_FALSE(sound.IsPlaying(0));
  EXPECT_FALSE(sound.IsFading(0));
  sound.PlayDefault(0);
  EXPECT_FALSE(sound.IsPlaying(0));
  // The sound was unloaded in the middle of its fade, so this pass must cope with a fade whose
  // sound is gone.
  sound.UpdateFades(1.0f);
  // The file loads again into a new slot.
  ASSERT_TRUE(sound.LoadSound(1, "a.wav", 1));
  // The slot of the unloaded sound is not handed out again; the new sound gets the next one.
  EXPECT_EQ(sound.GetSlot(1), 1);
}

TEST_F(MixerSoundTest, MixingAppliesLevelPanAndFrequency)
{
  AddWave("a.wav", 100, 192); // 0.5
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "a.wav", 0));

  sound.PlayDefault(0);
  std::vector<float> out = MixFrames(sound, 4);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);

  // 8000 - 10000 = -2000 hundredths of a decibel, which is a gain of 0.1, so 0.5 becomes 0.05.
  sound.SetPlayingVolume(0, 8000); // -20 dB
  out = MixFrames(sound, 1);
  EXPECT_NEAR(out[0], 0.05f, 1e-6);

  // Pan uses the same scale and lowers the opposite side only: 10000 silences the left, while
  // -2000 takes 20 dB off the right and leaves the left at 0.5.
  sound.SetPan(0, 10000);
  sound.SetPlayingVolume(0, 10000);
  out = MixFrames(sound, 1);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
  sound.SetPan(0, -2000);
  out = MixFrames(sound, 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_NEAR(out[1], 0.05f, 1e-6);

  // Frames are added to what the buffer holds and the sum is held to -1..1.
  std::vector<float> loud(2, 0.9f);
  sound.SetPan(0, 0);
  // 0.9 + 0.5 = 1.4, which is cut to 1.
  sound.Mix(loud.data(), 1);
  EXPECT_FLOAT_EQ(loud[0], 1.0f);

  // Twice the rate plays through in half the frames; a sound that ends stops.
  sound.SetFrequency(0, 2 * RATE);
  sound.PlayDefault(0);
  // Each output frame now steps two samples. After 49 frames the position is 98 of 100, and one
  // more frame reaches the end.
  MixFrames(sound, 49);
  EXPECT_TRUE(sound.IsPlaying(0));
  MixFrames(sound, 1);
  EXPECT_FALSE(sound.IsPlaying(0));

  // A looping sound goes on.
  sound.PlayLoop(0, 1);
  // 1000 frames at two samples each run through the 100 samples 20 times.
  MixFrames(sound, 1000);
  EXPECT_TRUE(sound.IsPlaying(0));
  sound.Stop(0);
  out = MixFrames(sound, 2);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST_F(MixerSoundTest, StereoFilesKeepTheirChannels)
{
  SFormat format;
  format.channels = 2;
  // One byte for each of the two channels. The bytes alternate left and right, so 64 gives -0.5 on
  // the left and 192 gives 0.5 on the right.
  format.blockAlign = 2;
  format.rate = RATE;
  WriteFile(m_Root / "data" / "stereo.wav", Wave(format, {64, 192, 64, 192}));
  CMixerSound sound(RATE);
  ASSERT_TRUE(sound.LoadSound(0, "stereo.wav", 0));
  sound.PlayDefault(0);
  const std::vector<float> out = MixFrames(sound, 1);
  EXPECT_FLOAT_EQ(out[0], -0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
}

// Runs without the fixture, so it sets up and shuts down the file system itself and reads the real
// sample data.
TEST(SampleWorldSoundTest, EveryWaveOfTheSampleWorldLoads)
{
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles("sound", names, ".wav");
  EXPECT_EQ(names.size(), 3u);
  CMixerSound sound(44100);
  int32_t index = 0;
  for (const CString& name : names)
  {
    // The enumerated names come without their folder, so it is put back in front for loading.
    EXPECT_TRUE(sound.LoadSound(index, "sound/" + name, 1)) << name;
    const CMixerSound::SVoiceStatus status = sound.GetVoiceStatus(index, 0);
    // Has to be an ASSERT, because the frame count below is read through this pointer.
    ASSERT_NE(status.samples, nullptr);
    EXPECT_EQ(status.frequency, 11025);
    // Tiny: no sample sound is longer than a fifth of a second.
    EXPECT_LE(status.samples->GetFrameCount(), 11025 / 5) << name;
    ++index;
  }
  std::shared_ptr<const SSampleData> music = LoadWaveFile("music/ww3.mp3");
  // The name ends in .mp3, but LoadWaveFile must still return samples, so the extension does not
  // decide whether a file is read as a wave.
  ASSERT_NE(music, nullptr);
  EXPECT_LE(music->GetFrameCount(), 11025);
  VirtualFileSystem::Shutdown();
}
