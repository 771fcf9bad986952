#include "sdl/sdlsound.h"

#include "audio/comstartup.h"
#include "core/log.h"
#include "sdl/sdlaudiooutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

namespace
{
// SDL_mixer has one post-mix hook: the device that set it last owns it.
std::atomic<CSdlSound*> s_Mixing{nullptr};
} // namespace

CSdlSound::CSdlSound()
{
  KLOG(LOG_KERNEL_RELEASE) << "Init DirectSound" << std::endl;
  GetComStartup();
  m_Open = OpenSdlAudioOutput();
  int32_t rate = 0;
  if (m_Open)
  {
    rate = GetSdlAudioOutputRate();
    if (rate == 0)
    {
      SDL_SetError("the audio output is not stereo float");
      CloseSdlAudioOutput();
      m_Open = false;
    }
  }
  KLOG(LOG_KERNEL_RELEASE) << "Sound initialised with result " << (m_Open ? 0 : -1) << std::endl;
  if (!m_Open)
  {
    KLOG(LOG_KESTREL_ERROR) << "Failed to initialise sound " << SDL_GetError() << std::endl;
  }
  else
  {
    SetOutputRate(rate);
    s_Mixing = this;
    Mix_SetPostMix(&CSdlSound::PostMix, this);
  }
  KLOG(LOG_KERNEL_RELEASE) << "Sound Init Done" << std::endl;
}

CSdlSound::~CSdlSound()
{
  if (!m_Open)
    return;
  // Setting the hook waits for a mix in progress, so no mix reaches this device afterwards.
  CSdlSound* self = this;
  if (s_Mixing.compare_exchange_strong(self, nullptr))
    Mix_SetPostMix(nullptr, nullptr);
  CloseSdlAudioOutput();
}

void CSdlSound::PostMix(void* user, uint8_t* stream, int length)
{
  static_cast<CSdlSound*>(user)->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}
