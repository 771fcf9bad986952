/*
 * Keeps the songs read from script files and picks the next one to play. PickSong multiplies each
 * song's chance in the given scope by a random factor and takes the highest score, passing over
 * the songs in m_Recent. That queue holds plain pointers into m_Songs, whose entries are only ever
 * appended. One manager is shared through GetMusicManager until DestroyMusicManager drops it
 * together with its songs.
 */
#include "events/musicmanager.h"

#include "core/log.h"
#include "events/eventscope.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

#include <algorithm>

namespace
{
std::unique_ptr<MusicManager>& Manager()
{
  static std::unique_ptr<MusicManager> manager;
  return manager;
}
} // namespace

void CSong::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_CHANCE:
    // A chance has to be a block; a plain number is reported and the song keeps its default
    // chance.
    if (reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK))
      reader.ReadObject(m_Chance);
    else
      reader.ReportMalformed();
    return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

CString CSong::GetPath() const { return CString("music/") + m_Name; }

MusicManager::MusicManager() { m_Random.SeedFromTime(); }

void MusicManager::ReadSongs(std::unique_ptr<ScriptReader> reader)
{
  ReadFileMembers(*reader,
                  [this](ScriptReader& in, const ScriptToken& key)
                  {
                    if (key.GetType() != KEYWORD_SONG)
                    {
                      in.SkipValue();
                      return;
                    }
                    auto song = std::make_unique<CSong>();
                    in.ReadObject(*song);
                    m_Songs.push_back(std::move(song));
                  });
  KLOG(LOG_SETUP) << "Loaded " << m_Songs.size() << " songs." << std::endl;
}

CString MusicManager::PickSong(const CEventScope& scope)
{
  const CSong* best = nullptr;
  CFixedPoint bestScore;
  for (const auto& song : m_Songs)
  {
    if (std::find(m_Recent.begin(), m_Recent.end(), song.get()) != m_Recent.end())
      continue;
    // The remainder keeps the draw's sign: 1 to 9 in all, 5 to 9 for a draw that is not negative.
    const int32_t factor = 5 + m_Random.GetInteger() % 5;
    const CFixedPoint score = song->GetChance().Evaluate(scope) * CFixedPoint(factor);
    // A tie goes to the song read earlier. A chance of 2 with factor 5 scores 10 and loses to a
    // chance of 1.5 with factor 9, which scores 13.5.
    if (score > bestScore)
    {
      best = song.get();
      bestScore = score;
    }
  }
  // Done after the loop, so the song that leaves was still barred from this pick.
  if (m_Recent.size() >= RECENT_COUNT)
    m_Recent.pop_front();
  if (best == nullptr)
  {
    // With six songs or fewer every song could stay recent for good and the music fall silent: the oldest may
    // come again at a later pick.
    if (!m_Recent.empty())
      m_Recent.pop_front();
    return CString();
  }
  m_Recent.push_back(best);
  return best->GetPath();
}

MusicManager* GetMusicManager()
{
  if (!Manager())
    Manager() = std::make_unique<MusicManager>();
  return Manager().get();
}

void DestroyMusicManager() { Manager().reset(); }
