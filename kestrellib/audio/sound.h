// CSound: the one sound device every effect of the program goes through, its null device and holder, the
// sound definitions of the sound effects file and the index from sound names to sound indexes.
// Sound indexes are dense numbers in definition order, from 0; -1 stands for "no sound".
#pragma once

#include "core/string.h"

#include <cstdint>

class ScriptReader;

class CSound
{
public:
  CSound() = default;
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;
  virtual ~CSound() = default;

  // Reads the sound definitions, one entry after another up to the end of the input, each with a
  // CSoundConfigurator that registers it with the current device.
  virtual void ReadSounds(ScriptReader& reader);
  // Loads the file for the sound index; false when it could not be loaded. A multi-voice sound can be
  // heard several times at once.
  virtual bool LoadSound(int32_t index, CString file, int32_t multiVoice) = 0;
  virtual void UnloadSound(int32_t index) = 0;
  // Starts the sound from its beginning at volume (0 to 10000), looping when loop is 1. Nothing while the
  // device is disabled or for a negative index. Every caller passes 128 as extra, which no device uses.
  virtual void Play(int32_t index, int32_t loop, int32_t volume, int32_t extra) = 0;
  // Plays one of the sounds, chosen by the sound generator (DrawSoundRandom).
  virtual void PlayOneOf5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
  virtual void PlayOneOf4(int32_t a, int32_t b, int32_t c, int32_t d);
  virtual void PlayOneOf3(int32_t a, int32_t b, int32_t c);
  virtual void PlayOneOf2(int32_t a, int32_t b);
  // Play at the device volume, once.
  virtual void PlayDefault(int32_t index);
  virtual void PlayLoop(int32_t index, int32_t loop);
  // Once at the device volume, placed by pan (-10000 left to 10000 right).
  virtual void PlayPanned(int32_t index, int32_t pan);
  virtual void Stop(int32_t index) = 0;
  // Lowers a playing sound to silence over three seconds of UpdateFades time, then stops it.
  virtual void FadeOut(int32_t index) = 0;
  virtual void Pause(int32_t index) = 0;
  virtual void Resume(int32_t index) = 0;
  virtual void SetFrequency(int32_t index, int32_t hertz) = 0;
  // -10000 (left) to 10000 (right).
  virtual void SetPan(int32_t index, int32_t pan) = 0;
  // A linear fraction 0 to 1; the square root of it, in percent, goes to SetMasterVolume.
  virtual void SetMasterVolumeFraction(float fraction) = 0;
  virtual void SetMasterVolume(int32_t percent);
  // Level 0 to 10000, applied at once to a sound that is playing.
  virtual void SetPlayingVolume(int32_t index, int32_t level) = 0;
  // The effects volume of the settings, 0 to 1.
  virtual void SetEffectsVolume(float fraction) = 0;
  virtual void SetVolumeScale(float scale, int32_t index) = 0;
  // The definition's own volume in percent.
  virtual void SetSoundVolume(float percent, int32_t index) = 0;
  // Plays the named sound unless it is playing already.
  virtual void PlayByName(const CString& name);
  virtual void PlayIfIdle(int32_t index);
  virtual bool IsPlaying(int32_t index) = 0;
  virtual bool IsFading(int32_t index) = 0;
  virtual void SetEnabled(bool on) { m_Enabled = on; }
  // Once per main-loop pass, with the engine clock's time in seconds.
  virtual void UpdateFades(float time) = 0;

  // Plays even when the sound is playing already.
  void PlayDefaultByName(const CString& name);
  bool IsPlayingByName(const CString& name);

  int32_t GetVolume() const { return m_Volume; }
  bool IsEnabled() const { return m_Enabled; }

protected:
  // 0 to 10000; the play operations pass it to Play.
  int32_t m_Volume = 10000;
  bool m_Enabled = true;
};

// The device installed when no real device is wanted or available: plays nothing, fails every load, and
// still lets the definitions fill the sound index.
class CNullSound : public CSound
{
public:
  bool LoadSound(int32_t, CString, int32_t) override { return false; }
  void UnloadSound(int32_t) override {}
  void Play(int32_t, int32_t, int32_t, int32_t) override {}
  void PlayDefault(int32_t) override {}
  void Stop(int32_t) override {}
  void FadeOut(int32_t) override {}
  void Pause(int32_t) override {}
  void Resume(int32_t) override {}
  void SetFrequency(int32_t, int32_t) override {}
  void SetPan(int32_t, int32_t) override {}
  void SetMasterVolumeFraction(float) override {}
  void SetMasterVolume(int32_t) override {}
  void SetPlayingVolume(int32_t, int32_t) override {}
  void SetEffectsVolume(float) override {}
  void SetVolumeScale(float, int32_t) override {}
  void SetSoundVolume(float, int32_t) override {}
  bool IsPlaying(int32_t) override { return false; }
  bool IsFading(int32_t) override { return false; }
  void UpdateFades(float) override {}
};

// The current device; installs a CNullSound when none is.
CSound* GetSoundDevice();
// Takes ownership; a different current device is deleted.
void SetSoundDevice(CSound* device);
// Deletes the current device and empties the holder.
void ClearSoundDevice();

// The sound index of a name (letter case does not matter), or -1. An unknown name is logged when warn is
// set.
int32_t GetSoundIndex(const CString& name, bool warn);
// Adds the name unless the index holds it already (that is logged as a duplicate); true when added. An
// empty name is never added.
bool RegisterSoundName(const CString& name, int32_t index);
// The number of definitions registered so far: the sound index the next definition gets.
int32_t GetSoundDefinitionCount();
// Forgets every name and restarts the count at 0. The program never does: a second reading of the
// definitions gives new indexes after the old ones. Tests start from a clean index with it.
void ClearSoundIndex();

// One entry of the sound effects file.
struct SSoundDefinition
{
  CString name;
  // Path of the wave file in the virtual file system.
  CString file;
  // Playback frequency in Hz; -1 keeps the file's own rate.
  int32_t pitch = -1;
  // -10000 (left) to 10000 (right); 0 keeps the centre.
  int32_t pan = 0;
  // 0 for the voice type "single".
  int32_t multiVoice = 1;
  // The sound's own volume in percent.
  int32_t volume = 100;
};

// Gives the definition the next sound index and registers it with the current device: loads its file,
// registers its name, sets its volume, pitch and pan. The index is used up whether or not the file loaded
// and whether or not the name was a duplicate.
void RegisterSoundDefinition(const SSoundDefinition& definition);
// The voice type of a definition: 0 for exactly "single", else 1.
int32_t VoiceTypeFromText(const CString& text);
// The "%i" conversion of the volume and pan values: decimal, hexadecimal after "0x", octal after a leading
// "0", with an optional sign; the leading number counts. False when no number starts the text. Values
// beyond 32 bits are held at the nearest limit.
bool ParseSoundInteger(const CString& text, int32_t& value);

// The generator behind the PlayOneOf operations: its own seedable 15-bit sequence (0 to 32767), never the
// game's synchronised generator.
void SeedSoundRandom(uint32_t seed);
int32_t DrawSoundRandom();
