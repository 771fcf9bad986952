// CMixerSound: the sound device's engine side. It loads wave files into slots, keeps up to 64 voices of a
// multi-voice sound, plays, stops, pauses and fades them, and mixes the playing voices into an output
// buffer. The platform's output calls Mix from its own thread; every other operation comes from the main
// thread. Both sides take the device's lock, so the voice tables never change under the mixer.
//
// Every operation takes a sound index and reaches the slot through the index table. A sound whose file did
// not load has no slot: it plays nothing, and the other sounds keep their own slots.
#pragma once

#include "audio/sound.h"
#include "audio/wavereader.h"
#include "core/criticalsection.h"
#include "core/list.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMixerSound : public CSound
{
public:
  static constexpr int32_t VOICES = 64;
  static constexpr int32_t NO_SLOT = -1;
  static constexpr int32_t MIN_FREQUENCY = 100;
  static constexpr int32_t MAX_FREQUENCY = 200000;

  // The recorded state of a voice: what the last operation did, not whether it is audible.
  enum EVoiceState : int32_t
  {
    STATE_STOPPED = 0,
    STATE_PLAYING = 1,
    STATE_FADING = 2,
    STATE_PAUSED = 3,
  };

  // outputRate: output frames per second; 0 when there is no output, so that every load fails.
  explicit CMixerSound(int32_t outputRate = 0);
  ~CMixerSound() override;

  bool LoadSound(int32_t index, CString file, int32_t multiVoice) override;
  void UnloadSound(int32_t index) override;
  void Play(int32_t index, int32_t loop, int32_t volume, int32_t extra) override;
  void Stop(int32_t index) override;
  void FadeOut(int32_t index) override;
  void Pause(int32_t index) override;
  void Resume(int32_t index) override;
  void SetFrequency(int32_t index, int32_t hertz) override;
  void SetPan(int32_t index, int32_t pan) override;
  void SetMasterVolumeFraction(float fraction) override;
  void SetMasterVolume(int32_t percent) override;
  void SetPlayingVolume(int32_t index, int32_t level) override;
  void SetEffectsVolume(float fraction) override;
  void SetVolumeScale(float scale, int32_t index) override;
  void SetSoundVolume(float percent, int32_t index) override;
  bool IsPlaying(int32_t index) override;
  bool IsFading(int32_t index) override;
  void SetEnabled(bool on) override;
  void UpdateFades(float time) override;

  // Adds the playing voices to frames of interleaved left and right samples and holds the sum to -1..1.
  // Voices that reach their end stop (a looping one starts over).
  void Mix(float* stereo, int32_t frames);

  // What one voice holds, for diagnostics.
  struct SVoiceStatus
  {
    bool exists = false;
    bool audible = false;
    bool loopingPlay = false;
    int32_t attenuation = 0;
    int32_t pan = 0;
    int32_t frequency = 0;
    double position = 0.0;
    int32_t state = STATE_STOPPED;
    bool looping = false;
    float effectiveFactor = 1.0f;
    float ownFactor = 1.0f;
    // The samples the voice plays; voices of slots loaded from one file share them.
    const SSampleData* samples = nullptr;
  };
  SVoiceStatus GetVoiceStatus(int32_t index, int32_t voice);
  // The slot of a sound index, or NO_SLOT.
  int32_t GetSlot(int32_t index);
  int32_t GetSlotCount();
  int32_t GetOutputRate();

protected:
  // The platform output tells the rate it got; 0 for none.
  void SetOutputRate(int32_t rate);

private:
  struct SVoice
  {
    // The voice's buffer: empty when the slot holds no sound.
    std::shared_ptr<const SSampleData> data;
    int32_t attenuation = 0;
    int32_t pan = 0;
    int32_t frequency = 0;
    double position = 0.0;
    bool audible = false;
    bool loopingPlay = false;
    // The recorded state.
    int32_t state = STATE_STOPPED;
    bool looping = false;
    float effectiveFactor = 1.0f;
    float ownFactor = 1.0f;
  };

  struct SSlot
  {
    CString file;
    // One voice, or VOICES for a multi-voice sound.
    std::vector<SVoice> voices;
  };

  // Under the lock, calls act(slot, its SSlot) when the slot of the index holds a sound.
  template <typename TAct> void WithLoadedSlot(int32_t index, TAct act);
  // Under the lock, gives every voice of an index's slot the value, if the slot holds a sound.
  template <typename T> void SetEveryVoice(int32_t index, T SVoice::*member, T value);

  // Everything below expects the lock to be held.
  int32_t SlotOf(int32_t index) const;
  SSlot* LoadedSlot(int32_t slot);
  bool IsSlotPlaying(int32_t slot);
  void StopSlot(int32_t slot);
  void SetSlotPlayingVolume(int32_t slot, int32_t level);
  void SetSlotVolumeScale(float scale, int32_t slot);
  void MixVoice(SVoice& voice, float* stereo, int32_t frames);

  CriticalSection m_Section;
  // Slots that are fading out; locked while UpdateFades walks it.
  CList<int32_t> m_FadeList;
  float m_LastFadeTime = 0.0f;
  int32_t m_OutputRate = 0;
  std::vector<SSlot> m_Slots;
  // The slot of each sound index; grows with the indexes loaded.
  std::vector<int32_t> m_IndexTable;
};

// Reads a wave file of the virtual file system into samples; null when it is missing (logged as
// "Couldn't load file: "), unreadable or not a wave file the device can play.
std::shared_ptr<const SSampleData> LoadWaveFile(const CString& path);
