// CTorSoundConfigurator: the game's reader of a sound definition. Its wave file is a file of the data kind
// "sound", so that a mod's file wins over the game's.
#pragma once

#include "audio/soundconfigurator.h"

#include <memory>

class CTorSoundConfigurator : public CSoundConfigurator
{
public:
  using CSoundConfigurator::CSoundConfigurator;

  // "file" is resolved with the directory settings; every other key is read as the engine reads it.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  static std::unique_ptr<CSoundConfigurator> Create(const CString& name);
};
