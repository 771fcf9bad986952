// CSdlSound: the sound device on the SDL audio output. The voices are mixed by CMixerSound on SDL's audio
// thread, after the music.
#pragma once

#include "audio/mixersound.h"

#include <cstdint>

class CSdlSound : public CMixerSound
{
public:
  // Without an output the device stays silent: every load fails and nothing plays. It never throws.
  CSdlSound();
  ~CSdlSound() override;

  bool HasOutput() const { return m_Open; }

private:
  static void PostMix(void* user, uint8_t* stream, int length);

  bool m_Open = false;
};
