// CSoundConfigurator: reads one entry of the sound effects file ("file", "pitch", "pan", "voicetype" and
// "volume" in the entry's block) and registers the sound with the current device once the block is read.
#pragma once

#include "audio/sound.h"
#include "script/persistent.h"

#include <memory>

class CSoundConfigurator : public CPersistent
{
public:
  explicit CSoundConfigurator(const CString& name);

  // Registers the sound even when a member of the block was reported: every entry keeps its sound index,
  // a bad member its default.
  void ReadFile(ScriptReader& reader) override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void AfterRead() override;

  const SSoundDefinition& GetDefinition() const { return m_Definition; }

protected:
  SSoundDefinition m_Definition;
};

// Reads the entries of a sound effects file to the end of the input: each entry's name, then its block,
// read by a configurator that create makes for the name. A member that is no block is reported and makes
// no sound.
void ReadSoundEntries(ScriptReader& reader, std::unique_ptr<CSoundConfigurator> (*create)(const CString& name));
