// The in-game music: each frame, once the song that plays has ended, the next one from the song list for the
// player's country, or else a file of the music folder. The picks are this machine's own, never the game's.
#include "screens/ingamescreen.h"

#include "audio/music.h"
#include "config/settings.h"
#include "core/log.h"
#include "events/eventscope.h"
#include "events/musicmanager.h"
#include "log/logcategories.h"
#include "scene/graphics.h"
#include "system/clock.h"

namespace
{
bool IsGraphicsDeviceAvailable() { return g_Graphics != nullptr && g_Graphics->IsDeviceAvailable(); }

// A name of two characters or fewer names no file.
bool IsSongName(const CString& name) { return name.GetLength() > 2; }

void PlayFile(CMusic& music, const CString& file)
{
  music.Play(file);
  if (IsGraphicsDeviceAvailable())
    music.Start();
}
} // namespace

CString CInGameScreen::PickAndPlaySong()
{
  CEventScope scope;
  scope.country = GetPlayerTag();
  const CString name = GetMusicManager()->PickSong(scope);
  if (IsSongName(name))
    PlayFile(*GetMusicDevice(), name);
  s_CurrentSong = 0;
  return name;
}

CString CInGameScreen::PlaySongForPlayer() { return PickAndPlaySong(); }

void CInGameScreen::UpdateMusic()
{
  CMusic& music = *GetMusicDevice();
  if (s_CurrentSong == -1)
  {
    music.Stop();
    s_CurrentSong = -2;
  }
  const CSettings* settings = GetSettings();
  if (settings == nullptr || settings->GetMasterVolume() <= 0.0f || !IsGraphicsDeviceAvailable())
    return;
  if (music.IsPlaying() && !music.PollEvents())
    return;
  if (!GetMusicManager()->GetSongs().empty())
  {
    const CString name = PickAndPlaySong();
    if (IsSongName(name))
      KLOG(LOG_GAME) << "new song " << name << std::endl;
    return;
  }
  if (m_MusicFiles.empty())
    return;
  const auto count = static_cast<int32_t>(m_MusicFiles.size());
  CClock* timer = GetTimer();
  int32_t index = timer != nullptr ? static_cast<int32_t>(static_cast<int64_t>(timer->GetTime()) % count) : 0;
  // The timer does not move within the frame: a draw equal to the last file takes the one after it, so two
  // files or more never repeat one in a row, and a single file plays again.
  if (index == s_CurrentSong)
    index = (index + 1) % count;
  s_CurrentSong = index;
  PlayFile(music, m_MusicFiles[static_cast<size_t>(index)]);
}
