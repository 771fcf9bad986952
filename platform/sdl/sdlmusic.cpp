/*
 * Plays one music file at a time through SDL_mixer and tracks two states: PlayState() is what was
 * asked for, m_Player is what the player was last told to do. Play loads a file and runs it;
 * Start, Stop and TogglePause change PlayState() and drive the player through RunPlayer,
 * PausePlayer and HaltPlayer. The end of a file reaches the caller only through PollEvents, which
 * has to be called repeatedly. If the output did not open, m_Open stays false and playback
 * requests do not reach SDL_mixer.
 */
#include "sdl/sdlmusic.h"

#include "audio/comstartup.h"
#include "audio/volume.h"
#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "sdl/sdlaudiooutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>

namespace
{
// Set on SDL's audio thread when a file plays to its end; taken by PollEvents on the main thread.
std::atomic<bool> s_Finished{false};

void MusicFinished() { s_Finished = true; }

// Scales the gain to SDL_mixer's range of 0 to 128: a gain of 0.5 gives 64.
int MixVolume(int32_t level)
{
  return static_cast<int>(std::lround(AttenuationToGain(level) * MIX_MAX_VOLUME));
}
} // namespace

CSdlMusic::CSdlMusic()
{
  GetComStartup();
  KLOG(LOG_KERNEL_RELEASE) << "Init Music" << std::endl;
  m_Open = OpenSdlAudioOutput();
  KLOG(LOG_KERNEL_RELEASE) << "Music done " << (m_Open ? 0 : -1) << std::endl;
  if (!m_Open)
  {
    KLOG(LOG_KESTREL_ERROR) << "Failed to initialise music " << SDL_GetError() << std::endl;
    return;
  }
  Mix_HookMusicFinished(&MusicFinished);
}

CSdlMusic::~CSdlMusic()
{
  if (!m_Open)
    return;
  const int32_t state = PlayState();
  if (state == STATE_RUNNING || state == STATE_PAUSED)
    PlayState() = STATE_STOPPED;
  // Halting and freeing come before CloseSdlAudioOutput, while the mixer is still open.
  HaltPlayer();
  if (m_Music != nullptr)
    Mix_FreeMusic(m_Music);
  Mix_HookMusicFinished(nullptr);
  CloseSdlAudioOutput();
}

void CSdlMusic::HaltPlayer()
{
  // Halting calls the end hook at once on this thread; the end of a file that was halted is no event.
  Mix_HaltMusic();
  s_Finished = false;
  m_Player = PLAYER_STOPPED;
}

bool CSdlMusic::RunPlayer()
{
  if (!m_Open || m_Music == nullptr)
    return false;
  switch (m_Player)
  {
  case PLAYER_RUNNING:
    return true;
  case PLAYER_PAUSED:
    Mix_ResumeMusic();
    break;
  case PLAYER_STOPPED:
    // A file that has already ended is not started again; raising the flag makes the next
    // PollEvents report its end once more.
    if (m_AtEnd)
      s_Finished = true;
    else if (Mix_PlayMusic(m_Music, 1) != 0)
      return false;
    break;
  }
  m_Player = PLAYER_RUNNING;
  return true;
}

bool CSdlMusic::PausePlayer()
{
  if (!m_Open || m_Music == nullptr)
    return false;
  // A stopped player holds its place anyway: running it later starts from there.
  if (m_Player == PLAYER_RUNNING)
  {
    Mix_PauseMusic();
    m_Player = PLAYER_PAUSED;
  }
  return true;
}

bool CSdlMusic::Play(CString file)
{
  if (!m_Open)
    return false;
  file.ReplaceAll("\\", "/");
  std::vector<uint8_t> bytes;
  try
  {
    if (!VirtualFileSystem::Exists(file))
      return false;
    VirtualFile source(file, FileStream::TYPE_BINARY, false);
    CByteBlob blob;
    source.ReadAll(blob);
    bytes = std::move(blob.GetBytes());
  }
  catch (const CFileException&)
  {
    return false;
  }
  if (bytes.empty())
    return false;
  // SDL reads the bytes in place without copying them, so they must live as long as the music. The
  // final 1 lets SDL_mixer free the reader itself.
  Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  // A file that cannot be decoded leaves the previous one playing.
  if (music == nullptr)
  {
    KLOG(LOG_KESTREL_ERROR) << "Failed to play music " << file << ": " << Mix_GetError() << std::endl;
    return false;
  }
  HaltPlayer();
  if (m_Music != nullptr)
    Mix_FreeMusic(m_Music);
  m_Music = music;
  // Moving the vector hands over its buffer at the same address, so the new music's pointer stays
  // valid. The old bytes go only now, after the old music was freed.
  m_Bytes = std::move(bytes);
  // Cleared before RunPlayer, which would otherwise report an end instead of playing the new file.
  m_AtEnd = false;
  return RunPlayer();
}

bool CSdlMusic::Start()
{
  int32_t& state = PlayState();
  if (state == STATE_RUNNING)
    return true;
  const bool result = RunPlayer();
  // Applies the stored level again each time playback starts.
  SetVolume(StoredVolume());
  state = STATE_RUNNING;
  return result;
}

bool CSdlMusic::Stop()
{
  int32_t& state = PlayState();
  if (state == STATE_STOPPED)
    return true;
  // Set before the m_Open test, so the state reads stopped even without an output.
  state = STATE_STOPPED;
  if (!m_Open)
    return false;
  HaltPlayer();
  // Forgetting the end lets the next Start play the file from its beginning.
  m_AtEnd = false;
  return true;
}

bool CSdlMusic::TogglePause()
{
  int32_t& state = PlayState();
  if (state == STATE_RUNNING)
  {
    state = STATE_PAUSED;
    return PausePlayer();
  }
  // A stopped state also leads here, so toggling then starts the music.
  state = STATE_RUNNING;
  return RunPlayer();
}

bool CSdlMusic::SetVolume(int32_t level)
{
  if (!m_Open)
    return false;
  StoredVolume() = level;
  if (level < ATTENUATION_SILENT || level > ATTENUATION_FULL)
    return false;
  Mix_VolumeMusic(MixVolume(level));
  // GetVolume answers with this last applied level, not with the stored one.
  m_AppliedVolume = level;
  return true;
}

bool CSdlMusic::SetVolumeFraction(float fraction) { return SetVolume(MusicLevelFromFraction(fraction)); }

int32_t CSdlMusic::GetVolume() { return m_Open ? m_AppliedVolume : 0; }

bool CSdlMusic::SetBalance(int32_t balance)
{
  if (!m_Open || balance < PAN_LEFT || balance > PAN_RIGHT)
    return false;
  float left = 1.0f;
  float right = 1.0f;
  // Gains are scaled to 0-255 below: 1.0 becomes 255, and 0.5 becomes 128 after rounding 127.5.
  PanToGains(balance, left, right);
  // The post-mix channel carries the music only: the sound effects are added after it.
  if (Mix_SetPanning(MIX_CHANNEL_POST, static_cast<Uint8>(std::lround(left * 255)),
                     static_cast<Uint8>(std::lround(right * 255))) == 0)
    return false;
  m_Balance = balance;
  return true;
}

int32_t CSdlMusic::GetBalance() { return m_Open ? m_Balance : 0; }

bool CSdlMusic::PollEvents()
{
  // Tested before the flag is taken, so an end that arrives while paused stays pending until the
  // state is running again.
  if (PlayState() != STATE_RUNNING)
    return false;
  if (!s_Finished.exchange(false))
    return false;
  // The file ended by itself, so m_Player still says running; this resets it. m_AtEnd then keeps
  // RunPlayer from replaying the file until Play or Stop clears it.
  HaltPlayer();
  m_AtEnd = true;
  return true;
}

void CSdlMusic::PlayNext() { PlayNextInList(); }

void CSdlMusic::PlayFirst() { PlayFirstInList(); }

bool CSdlMusic::IsPlaying() { return PlayState() == STATE_RUNNING; }
