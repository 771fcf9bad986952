/*
 * Turns operations on a sound index into changes of voice fields, which the mixing pass reads to
 * produce the output. An index leads through the index table to a slot, whose voices share one
 * decoded sample buffer. Slots are appended and stay until destruction, so a slot number in the
 * index table or the fade list remains valid after its sound is unloaded. The slot helpers expect
 * the lock that the public operations take. A level of 0 to 10000 is stored as an attenuation of
 * -10000 to 0.
 */
#include "audio/mixersound.h"

#include "audio/volume.h"
#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<const SSampleData> LoadWaveFile(const CString& path)
{
  if (path.IsEmpty() || !VirtualFileSystem::Exists(path))
  {
    KLOG(LOG_KESTREL_ERROR) << "Couldn't load file: " << path << std::endl;
    return nullptr;
  }
  CByteBlob bytes;
  // A file that exists can still fail to open or read; a CFileException then becomes null like the
  // other failures, so the caller has one result to test.
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    file.ReadAll(bytes);
  }
  catch (const CFileException&)
  {
    return nullptr;
  }
  SWaveFile wave;
  auto data = std::make_shared<SSampleData>();
  if (!ParseWave(bytes.GetData(), bytes.GetSize(), wave) || !DecodeWave(wave, *data))
    return nullptr;
  return data;
}

CMixerSound::CMixerSound(int32_t outputRate) : m_OutputRate(outputRate > 0 ? outputRate : 0) {}

CMixerSound::~CMixerSound()
{
  CriticalSectionLock lock(m_Section);
  m_FadeList.RemoveAll();
  m_Slots.clear();
}

void CMixerSound::SetOutputRate(int32_t rate)
{
  CriticalSectionLock lock(m_Section);
  m_OutputRate = rate > 0 ? rate : 0;
}

int32_t CMixerSound::GetOutputRate()
{
  CriticalSectionLock lock(m_Section);
  return m_OutputRate;
}

// Answers NO_SLOT for an index that was never loaded; LoadedSlot rejects it as negative, so
// callers chain the two without a test between.
int32_t CMixerSound::SlotOf(int32_t index) const
{
  if (index < 0 || static_cast<size_t>(index) >= m_IndexTable.size())
    return NO_SLOT;
  return m_IndexTable[static_cast<size_t>(index)];
}

// An unloaded slot keeps its voices but not their samples, so the samples decide. The first voice
// is enough, because loading and unloading treat all voices of a slot alike. The pointer holds
// only until m_Slots grows.
CMixerSound::SSlot* CMixerSound::LoadedSlot(int32_t slot)
{
  if (slot < 0 || static_cast<size_t>(slot) >= m_Slots.size())
    return nullptr;
  SSlot& s = m_Slots[static_cast<size_t>(slot)];
  return (!s.voices.empty() && s.voices[0].data) ? &s : nullptr;
}

template <typename TAct> void CMixerSound::WithLoadedSlot(int32_t index, TAct act)
{
  CriticalSectionLock lock(m_Section);
  const int32_t slot = SlotOf(index);
  if (SSlot* s = LoadedSlot(slot))
    act(slot, *s);
}

// Works in three steps: under the lock it clears the index and looks for a slot with the same
// file, without the lock it reads and decodes, and under the lock again it appends the slot. File
// reading therefore does not hold up the mixer.
bool CMixerSound::LoadSound(int32_t index, CString file, int32_t multiVoice)
{
  if (index < 0)
    return false;
  SVoice first;
  {
    CriticalSectionLock lock(m_Section);
    if (static_cast<size_t>(index) >= m_IndexTable.size())
      m_IndexTable.resize(static_cast<size_t>(index) + 1, NO_SLOT);
    // Until the load succeeds the index has no slot, so a failed load never plays another sound.
    m_IndexTable[static_cast<size_t>(index)] = NO_SLOT;
    // A file that an earlier slot holds is not read again: the new slot shares its samples and starts with
    // its first voice's settings.
    for (size_t i = 0; i < m_Slots.size(); ++i)
    {
      SSlot* loaded = LoadedSlot(static_cast<int32_t>(i));
      if (loaded != nullptr && loaded->file == file)
      {
        // The scale factors, position and state are not taken over: the new slot has factors of
        // 1.0, position 0 and the stopped state.
        const SVoice& source = loaded->voices[0];
        first.data = source.data;
        first.attenuation = source.attenuation;
        first.pan = source.pan;
        first.frequency = source.frequency;
        break;
      }
    }
  }
  if (!first.data)
  {
    std::shared_ptr<const SSampleData> data = LoadWaveFile(file);
    if (!data || GetOutputRate() == 0)
      return false;
    first.frequency = data->rate;
    first.data = std::move(data);
  }

  CriticalSectionLock lock(m_Section);
  const int32_t slot = static_cast<int32_t>(m_Slots.size());
  // Appending may move every slot in memory, so it needs the lock, and the search above copies
  // into first instead of keeping a pointer.
  SSlot& s = m_Slots.emplace_back();
  s.file = file;
  // Only 1 asks for the 64 voices; any other value gives one. The copies share the samples, so
  // more voices cost no more sample memory.
  s.voices.assign(multiVoice == 1 ? VOICES : 1, first);
  m_IndexTable[static_cast<size_t>(index)] = slot;
  return true;
}

void CMixerSound::UnloadSound(int32_t index)
{
  WithLoadedSlot(index, [this](int32_t slot, SSlot& s) {
    for (SVoice& voice : s.voices)
    {
      // The samples are freed only when no other voice, here or in a slot sharing the file, still
      // holds them.
      voice.data.reset();
      voice.audible = false;
    }
    m_FadeList.Remove(slot);
  });
}

void CMixerSound::Play(int32_t index, int32_t loop, int32_t volume, int32_t extra)
{
  WithLoadedSlot(index, [&](int32_t slot, SSlot& s) {
    if (!m_Enabled)
      return;
    // A fade has lowered all voices of the slot, so all are silenced before the new play, which
    // then finds the first voice free.
    if (s.voices[0].state == STATE_FADING)
      StopSlot(slot);
    // The first free voice; when all are busy the first one starts over.
    SVoice* voice = &s.voices[0];
    for (SVoice& v : s.voices)
    {
      if (!v.audible)
      {
        voice = &v;
        break;
      }
    }
    // A factor of 0.5 with volume 8000 gives 4000, stored as -6000. A product outside 0 to 10000
    // is logged, and the voice plays with the attenuation it had.
    const double level = static_cast<double>(voice->effectiveFactor) * volume;
    if (level >= 0.0 && level <= 10000.0)
      voice->attenuation = static_cast<int32_t>(level) - 10000;
    else
      KLOG(LOG_KESTREL_ERROR) << "Failed to set volume for sound " << slot << std::endl;
    voice->position = 0.0;
    voice->audible = true;
    // The mixer obeys loopingPlay; looping remembers the request so that Resume can bring it back.
    voice->loopingPlay = loop == 1;
    voice->looping = loop == 1;
    voice->state = STATE_PLAYING;
    // If the slot stayed in the fade list, the next UpdateFades would lower the new sound.
    m_FadeList.Remove(slot);
  });
}

void CMixerSound::StopSlot(int32_t slot)
{
  SSlot* s = LoadedSlot(slot);
  if (s == nullptr)
    return;
  for (SVoice& voice : s->voices)
    voice.audible = false;
  m_FadeList.Remove(slot);
}

void CMixerSound::Stop(int32_t index)
{
  CriticalSectionLock lock(m_Section);
  StopSlot(SlotOf(index));
}

void CMixerSound::FadeOut(int32_t index)
{
  WithLoadedSlot(index, [this](int32_t slot, SSlot& s) {
    m_FadeList.Append(slot);
    for (SVoice& voice : s.voices)
      voice.state = STATE_FADING;
  });
}

void CMixerSound::Pause(int32_t index)
{
  WithLoadedSlot(index, [this](int32_t slot, SSlot& s) {
    for (SVoice& voice : s.voices)
    {
      // Tells voices silenced here from those already silent, so that Resume of a multi-voice
      // sound wakes only the former.
      if (voice.audible)
      {
        voice.audible = false;
        voice.state = STATE_PAUSED;
      }
      else
      {
        voice.state = STATE_STOPPED;
      }
    }
    m_FadeList.Remove(slot);
  });
}

void CMixerSound::Resume(int32_t index)
{
  WithLoadedSlot(index, [](int32_t, SSlot& s) {
    if (s.voices.size() > 1)
    {
      for (SVoice& voice : s.voices)
      {
        if (voice.state == STATE_PAUSED)
        {
          voice.audible = true;
          voice.loopingPlay = voice.looping;
        }
      }
      return;
    }
    // A single voice goes on from its position whatever its state, but loops only when it was
    // paused: a looping sound that was stopped plays once to its end.
    SVoice& voice = s.voices[0];
    voice.audible = true;
    voice.loopingPlay = voice.looping && voice.state == STATE_PAUSED;
  });
}

template <typename T> void CMixerSound::SetEveryVoice(int32_t index, T SVoice::*member, T value)
{
  WithLoadedSlot(index, [&](int32_t, SSlot& s) {
    for (SVoice& voice : s.voices)
      voice.*member = value;
  });
}

void CMixerSound::SetFrequency(int32_t index, int32_t hertz)
{
  SetEveryVoice(index, &SVoice::frequency, std::clamp(hertz, MIN_FREQUENCY, MAX_FREQUENCY));
}

void CMixerSound::SetPan(int32_t index, int32_t pan)
{
  SetEveryVoice(index, &SVoice::pan, std::clamp(pan, PAN_LEFT, PAN_RIGHT));
}

void CMixerSound::SetMasterVolumeFraction(float fraction) { SetMasterVolume(MasterPercentFromFraction(fraction)); }

void CMixerSound::SetMasterVolume(int32_t percent)
{
  CriticalSectionLock lock(m_Section);
  // 40 percent gives level 4000, which the playing voices store as -6000. Sounds started later
  // take their level from Play instead.
  m_Volume = std::clamp(percent, 0, 100) * 100;
  for (int32_t slot = static_cast<int32_t>(m_Slots.size()) - 1; slot >= 0; --slot)
    SetSlotPlayingVolume(slot, m_Volume);
}

bool CMixerSound::IsSlotPlaying(int32_t slot)
{
  const SSlot* s = LoadedSlot(slot);
  if (s == nullptr)
    return false;
  return std::any_of(s->voices.begin(), s->voices.end(), [](const SVoice& v) { return v.audible; });
}

void CMixerSound::SetSlotPlayingVolume(int32_t slot, int32_t level)
{
  if (!IsSlotPlaying(slot))
    return;
  const int32_t attenuation = std::clamp(level, 0, 10000) - 10000;
  for (SVoice& voice : m_Slots[static_cast<size_t>(slot)].voices)
    voice.attenuation = attenuation;
}

void CMixerSound::SetPlayingVolume(int32_t index, int32_t level)
{
  CriticalSectionLock lock(m_Section);
  SetSlotPlayingVolume(SlotOf(index), level);
}

void CMixerSound::SetEffectsVolume(float fraction)
{
  CriticalSectionLock lock(m_Section);
  const float scale = EffectsScaleFromVolume(fraction);
  // Sounds that play keep their level until they are started again.
  for (int32_t slot = 0; slot < static_cast<int32_t>(m_Slots.size()); ++slot)
    if (!IsSlotPlaying(slot))
      SetSlotVolumeScale(scale, slot);
}

void CMixerSound::SetSlotVolumeScale(float scale, int32_t slot)
{
  SSlot* s = LoadedSlot(slot);
  if (s == nullptr)
    return;
  // Starts from the own factor each time, so repeated calls do not pile up: own 0.8 with scale 0.5
  // gives 0.4 however often it is set. It is heard from the next Play.
  for (SVoice& voice : s->voices)
    voice.effectiveFactor = voice.ownFactor * scale;
}

void CMixerSound::SetVolumeScale(float scale, int32_t index)
{
  CriticalSectionLock lock(m_Section);
  SetSlotVolumeScale(scale, SlotOf(index));
}

void CMixerSound::SetSoundVolume(float percent, int32_t index)
{
  // The effective factor that Play uses follows only at the next SetVolumeScale or
  // SetEffectsVolume.
  SetEveryVoice(index, &SVoice::ownFactor, percent * 0.01f);
}

bool CMixerSound::IsPlaying(int32_t index)
{
  CriticalSectionLock lock(m_Section);
  return IsSlotPlaying(SlotOf(index));
}

bool CMixerSound::IsFading(int32_t index)
{
  CriticalSectionLock lock(m_Section);
  const SSlot* s = LoadedSlot(SlotOf(index));
  return s != nullptr && s->voices[0].state == STATE_FADING;
}

void CMixerSound::SetEnabled(bool on)
{
  CriticalSectionLock lock(m_Section);
  m_Enabled = on;
  if (!on)
    for (int32_t slot = static_cast<int32_t>(m_Slots.size()) - 1; slot >= 0; --slot)
      StopSlot(slot);
}

void CMixerSound::UpdateFades(float time)
{
  CriticalSectionLock lock(m_Section);
  const int32_t step = FadeStep(time - m_LastFadeTime);
  // Kept up even when nothing fades; otherwise the first step of a new fade would span the idle
  // time before it.
  m_LastFadeTime = time;
  // Stopping a slot during the walk only flags its node; Unlock deletes the flagged ones.
  m_FadeList.Lock();
  for (auto* node = m_FadeList.GetHead(); node != nullptr; node = node->next)
  {
    if (node->removed)
      continue;
    const int32_t slot = node->value;
    const SSlot* s = LoadedSlot(slot);
    // The first voice speaks for the whole slot. With -3000 and a step of 500 the level is 6500,
    // stored as -3500 in every voice; at 0 or below the slot stops.
    const int32_t attenuation = s != nullptr ? s->voices[0].attenuation : ATTENUATION_SILENT;
    const int32_t level = attenuation + 10000 - step;
    if (level > 0)
      SetSlotPlayingVolume(slot, level);
    else
      StopSlot(slot);
  }
  m_FadeList.Unlock();
}

void CMixerSound::Mix(float* stereo, int32_t frames)
{
  if (stereo == nullptr || frames <= 0)
    return;
  CriticalSectionLock lock(m_Section);
  if (m_OutputRate > 0)
    for (SSlot& slot : m_Slots)
      for (SVoice& voice : slot.voices)
        if (voice.audible && voice.data)
          MixVoice(voice, stereo, frames);
  // Clamping waits until all voices are added, so voices of opposite sign can still cancel out.
  // What the buffer held before the call is part of the sum.
  for (int32_t i = 0; i < frames * 2; ++i)
    stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

void CMixerSound::MixVoice(SVoice& voice, float* stereo, int32_t frames)
{
  const SSampleData& data = *voice.data;
  const int64_t count = data.GetFrameCount();
  if (count <= 0)
  {
    voice.audible = false;
    return;
  }
  // Written as a negation so that a position that is not a number also goes back to 0.
  if (!(voice.position >= 0.0 && voice.position < static_cast<double>(count)))
    voice.position = 0.0;
  const float gain = AttenuationToGain(voice.attenuation);
  float left = 0.0f;
  float right = 0.0f;
  PanToGains(voice.pan, left, right);
  left *= gain;
  right *= gain;
  // Source frames per output frame: a 22050 Hz sound on a 44100 Hz output advances by 0.5, so
  // every second output frame lies halfway between two source frames.
  const double step = static_cast<double>(voice.frequency) / m_OutputRate;
  const float* samples = data.samples.data();
  const bool mono = data.channels == 1;
  for (int32_t i = 0; i < frames; ++i)
  {
    const int64_t at = static_cast<int64_t>(voice.position);
    int64_t next = at + 1;
    // At the last frame a looping voice blends into frame 0, and any other repeats the last frame,
    // so nothing is read past the end.
    if (next >= count)
      next = voice.loopingPlay ? 0 : at;
    const float t = static_cast<float>(voice.position - static_cast<double>(at));
    if (mono)
    {
      const float s = samples[at] + (samples[next] - samples[at]) * t;
      stereo[2 * i] += s * left;
      stereo[2 * i + 1] += s * right;
    }
    else
    {
      const float l = samples[2 * at] + (samples[2 * next] - samples[2 * at]) * t;
      const float r = samples[2 * at + 1] + (samples[2 * next + 1] - samples[2 * at + 1]) * t;
      stereo[2 * i] += l * left;
      stereo[2 * i + 1] += r * right;
    }
    voice.position += step;
    if (voice.position >= static_cast<double>(count))
    {
      if (!voice.loopingPlay)
      {
        // A sound that played to its end starts from the beginning when resumed.
        voice.audible = false;
        voice.position = 0.0;
        return;
      }
      // Keeps the overshoot: with 100 frames, 100.5 becomes 0.5. The remainder also holds when one
      // step is longer than the whole sound.
      voice.position = std::fmod(voice.position, static_cast<double>(count));
    }
  }
}

CMixerSound::SVoiceStatus CMixerSound::GetVoiceStatus(int32_t index, int32_t voice)
{
  CriticalSectionLock lock(m_Section);
  SVoiceStatus status;
  const SSlot* s = LoadedSlot(SlotOf(index));
  if (s == nullptr || voice < 0 || static_cast<size_t>(voice) >= s->voices.size())
    return status;
  const SVoice& v = s->voices[static_cast<size_t>(voice)];
  status.exists = true;
  status.audible = v.audible;
  status.loopingPlay = v.loopingPlay;
  status.attenuation = v.attenuation;
  status.pan = v.pan;
  status.frequency = v.frequency;
  status.position = v.position;
  status.state = v.state;
  status.looping = v.looping;
  status.effectiveFactor = v.effectiveFactor;
  status.ownFactor = v.ownFactor;
  // This plain pointer does not keep the samples alive; it is valid only while a voice holds them.
  status.samples = v.data.get();
  return status;
}

int32_t CMixerSound::GetSlot(int32_t index)
{
  CriticalSectionLock lock(m_Section);
  return SlotOf(index);
}

int32_t CMixerSound::GetSlotCount()
{
  CriticalSectionLock lock(m_Section);
  return static_cast<int32_t>(m_Slots.size());
}
