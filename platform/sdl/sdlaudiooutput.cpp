#include "sdl/sdlaudiooutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace
{
constexpr int OUTPUT_RATE = 44100;
constexpr Uint16 OUTPUT_FORMAT = AUDIO_F32SYS;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int OUTPUT_SAMPLES = 1024;
} // namespace

bool OpenSdlAudioOutput()
{
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return false;
  // No format changes allowed: SDL converts for the hardware, so the mix buffer is always stereo float.
  // A second open with the same format and channels only counts a user.
  if (Mix_OpenAudioDevice(OUTPUT_RATE, OUTPUT_FORMAT, OUTPUT_CHANNELS, OUTPUT_SAMPLES, nullptr, 0) != 0)
  {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void CloseSdlAudioOutput()
{
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int32_t GetSdlAudioOutputRate()
{
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != OUTPUT_FORMAT || channels != OUTPUT_CHANNELS)
    return 0;
  return rate;
}
