/*
 * Keeps the process's one sound device and the table from names to sound indexes, and builds the
 * simpler play calls on the device's virtual Play. ReadSounds gives each entry to a configurator,
 * whose AfterRead calls RegisterSoundDefinition to number the sound, load it and enter its name.
 * Calls by name go through GetSoundIndex, so an unknown name reaches the device as -1. Definitions
 * go only to the device that is current when they are read; SetSoundDevice does not replay them,
 * so the device has to be installed first.
 */
#include "audio/sound.h"

#include "audio/soundconfigurator.h"
#include "core/log.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace
{
std::unique_ptr<CSound>& Holder()
{
  // Built on first use, so code running during static initialisation can already reach it.
  static std::unique_ptr<CSound> device;
  return device;
}

// Keys are folded the way the keyword trees fold them: A-Z only, so the index does not depend on a code
// page.
std::string FoldName(const CString& name)
{
  std::string key = name.GetStdString();
  for (char& c : key)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return key;
}

struct SSoundIndex
{
  std::map<std::string, int32_t> names;
  // Kept apart from names.size(): a duplicate or empty name uses up an index without adding an
  // entry.
  int32_t count = 0;
};

SSoundIndex& Index()
{
  static SSoundIndex index;
  return index;
}

std::unique_ptr<CSoundConfigurator> CreateConfigurator(const CString& name)
{
  return std::make_unique<CSoundConfigurator>(name);
}

uint32_t& RandomState()
{
  static uint32_t state = 1;
  return state;
}
} // namespace

void CSound::ReadSounds(ScriptReader& reader) { ReadSoundEntries(reader, &CreateConfigurator); }

void CSound::PlayOneOf5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
{
  const int32_t choices[5] = {a, b, c, d, e};
  // The draw is never negative, so the remainder is a valid subscript: a draw of 41 gives 1 and
  // plays b. Passing an index twice doubles its chance.
  PlayDefault(choices[DrawSoundRandom() % 5]);
}

void CSound::PlayOneOf4(int32_t a, int32_t b, int32_t c, int32_t d)
{
  const int32_t choices[4] = {a, b, c, d};
  PlayDefault(choices[DrawSoundRandom() % 4]);
}

void CSound::PlayOneOf3(int32_t a, int32_t b, int32_t c)
{
  const int32_t choices[3] = {a, b, c};
  PlayDefault(choices[DrawSoundRandom() % 3]);
}

void CSound::PlayOneOf2(int32_t a, int32_t b)
{
  const int32_t choices[2] = {a, b};
  PlayDefault(choices[DrawSoundRandom() % 2]);
}

// The PlayOneOf calls, PlayIfIdle and PlayDefaultByName all come through here, so a device that
// overrides this changes them too; PlayLoop and PlayPanned call Play directly.
void CSound::PlayDefault(int32_t index) { Play(index, 0, m_Volume, 128); }

void CSound::PlayLoop(int32_t index, int32_t loop) { Play(index, loop, m_Volume, 128); }

void CSound::PlayPanned(int32_t index, int32_t pan)
{
  Play(index, 0, m_Volume, 128);
  SetPan(index, pan);
}

void CSound::SetMasterVolume(int32_t percent) { m_Volume = percent; }

void CSound::PlayByName(const CString& name) { PlayIfIdle(GetSoundIndex(name, true)); }

void CSound::PlayIfIdle(int32_t index)
{
  if (!IsPlaying(index))
    PlayDefault(index);
}

void CSound::PlayDefaultByName(const CString& name) { PlayDefault(GetSoundIndex(name, true)); }

bool CSound::IsPlayingByName(const CString& name) { return IsPlaying(GetSoundIndex(name, true)); }

CSound* GetSoundDevice()
{
  std::unique_ptr<CSound>& holder = Holder();
  if (!holder)
    holder = std::make_unique<CNullSound>();
  return holder.get();
}

void SetSoundDevice(CSound* device)
{
  std::unique_ptr<CSound>& holder = Holder();
  // Resetting the holder to the pointer it already owns would delete the device and leave the
  // holder dangling.
  if (holder.get() == device)
    return;
  holder.reset(device);
}

void ClearSoundDevice() { Holder().reset(); }

int32_t GetSoundIndex(const CString& name, bool warn)
{
  const SSoundIndex& index = Index();
  if (!name.IsEmpty())
  {
    const auto found = index.names.find(FoldName(name));
    if (found != index.names.end())
      return found->second;
  }
  if (warn)
    KLOG(LOG_KESTREL_ERROR) << "Sound " << name << " not found." << std::endl;
  return -1;
}

bool RegisterSoundName(const CString& name, int32_t value)
{
  SSoundIndex& index = Index();
  // As in the keyword trees, an empty name is never entered: it could not be found.
  if (name.IsEmpty())
    return false;
  // emplace leaves an existing entry alone, so the first definition keeps the name: after "Door",
  // "door" is refused and its sound can be reached by index only.
  if (!index.names.emplace(FoldName(name), value).second)
  {
    KLOG(LOG_KESTREL_ERROR) << "Duplicate sound: " << name << std::endl;
    return false;
  }
  return true;
}

int32_t GetSoundDefinitionCount() { return Index().count; }

void ClearSoundIndex()
{
  Index().names.clear();
  Index().count = 0;
}

void RegisterSoundDefinition(const SSoundDefinition& definition)
{
  SSoundIndex& index = Index();
  const int32_t i = index.count;
  CSound* device = GetSoundDevice();
  device->LoadSound(i, definition.file, definition.multiVoice);
  RegisterSoundName(definition.name, i);
  device->SetSoundVolume(static_cast<float>(definition.volume), i);
  if (definition.pitch != -1)
    device->SetFrequency(i, definition.pitch);
  if (definition.pan != 0)
    device->SetPan(i, definition.pan);
  // Raised before the log line, so the sound with index 0 is logged as number 1.
  ++index.count;
  KLOG(LOG_KERNEL_DEBUG) << "Loaded sound " << definition.file << " " << index.count << " " << definition.volume
                         << std::endl;
}

int32_t VoiceTypeFromText(const CString& text) { return text == "single" ? 0 : 1; }

bool ParseSoundInteger(const CString& text, int32_t& value)
{
  const char* start = text.GetCharPtr();
  char* end = nullptr;
  // Base 0 picks the radix from the prefix: "0x10" gives 16, "010" gives 8. strtoll itself stops
  // at the 64-bit limits, so even longer numbers still end in the clamps below.
  const long long parsed = std::strtoll(start, &end, 0);
  if (end == start)
    return false;
  if (parsed > INT32_MAX)
    value = INT32_MAX;
  else if (parsed < INT32_MIN)
    value = INT32_MIN;
  else
    value = static_cast<int32_t>(parsed);
  return true;
}

void SeedSoundRandom(uint32_t seed) { RandomState() = seed; }

int32_t DrawSoundRandom()
{
  uint32_t& state = RandomState();
  // Unsigned arithmetic wraps modulo 2^32 by definition, which the sequence relies on. From state
  // 1 the new state is 2745024, and its upper bits give 41.
  state = state * 214013u + 2531011u;
  return static_cast<int32_t>((state >> 16) & 0x7FFFu);
}
