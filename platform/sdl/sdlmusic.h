// CSdlMusic: the music device on SDL_mixer. Music files are read whole through the virtual file system and
// decoded from memory, so files inside archives or other search-path folders play where they are.
#pragma once

#include "audio/music.h"

#include <cstdint>
#include <vector>

struct _Mix_Music;

class CSdlMusic : public CMusic
{
public:
  // Without an output every operation that needs one answers false.
  CSdlMusic();
  ~CSdlMusic() override;

  bool Play(CString file) override;
  bool Start() override;
  bool Stop() override;
  bool TogglePause() override;
  bool SetVolume(int32_t level) override;
  bool SetVolumeFraction(float fraction) override;
  int32_t GetVolume() override;
  bool SetBalance(int32_t balance) override;
  int32_t GetBalance() override;
  bool PollEvents() override;
  void PlayNext() override;
  void PlayFirst() override;
  bool IsPlaying() override;

  bool HasOutput() const { return m_Open; }

private:
  // What the player does, apart from the play state of the device.
  enum EPlayer
  {
    PLAYER_STOPPED,
    PLAYER_RUNNING,
    PLAYER_PAUSED,
  };

  bool RunPlayer();
  bool PausePlayer();
  void HaltPlayer();

  bool m_Open = false;
  _Mix_Music* m_Music = nullptr;
  // The file's bytes, read by the decoder while the music plays.
  std::vector<uint8_t> m_Bytes;
  EPlayer m_Player = PLAYER_STOPPED;
  // The player stopped at the end of the file: running it again ends at once.
  bool m_AtEnd = false;
  int32_t m_AppliedVolume = 0;
  int32_t m_Balance = 0;
};
