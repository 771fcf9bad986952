// TTorDirectSound: the game's sound device, a device of the platform whose definitions are read with the
// game's configurator. The game does not see the platform, so the program's start-up names the device:
// TTorDirectSound<CSdlSound> is the game's CTorDirectSound.
#pragma once

#include "sound/torsoundconfigurator.h"

template <class TDevice> class TTorDirectSound : public TDevice
{
public:
  using TDevice::TDevice;

  void ReadSounds(ScriptReader& reader) override { ReadSoundEntries(reader, &CTorSoundConfigurator::Create); }
};
