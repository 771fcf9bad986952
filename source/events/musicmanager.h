// The song list: the songs of the "music" folder's definition files, each with a chance weighed in a scope the
// in-game screen gives, and the pick of the next one to play, never one of the last six picked. The pick is the
// machine's own: its generator is no part of the synchronised game.
#pragma once

#include "core/random.h"
#include "core/string.h"
#include "events/meantimetohappen.h"
#include "script/persistent.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class ScriptReader;
struct CEventScope;

class CSong : public CPersistent
{
public:
  // "name", relative to the music folder, and "chance".
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CString& GetName() const { return m_Name; }
  const CMeanTimeToHappen& GetChance() const { return m_Chance; }
  // "music/" + the name.
  CString GetPath() const;

private:
  CString m_Name;
  CMeanTimeToHappen m_Chance;
};

class MusicManager
{
public:
  // At most this many of the latest picks are left out of a pick.
  static constexpr size_t RECENT_COUNT = 6;

  // The generator seeded from the clock.
  MusicManager();

  // Appends the file's "song" entries (other top-level keys are skipped) and logs the total. A fault of the
  // file is reported by the reader; the songs read before it stay.
  void ReadSongs(std::unique_ptr<ScriptReader> reader);
  // The path of the song to play next, or the empty text when no song outside the recent ones has a chance
  // above 0 in the scope; such a pick lets the oldest recent song be picked again.
  CString PickSong(const CEventScope& scope);

  const std::vector<std::unique_ptr<CSong>>& GetSongs() const { return m_Songs; }
  // A given start of the pick's generator (tests).
  void SeedPicks(int32_t seed) { m_Random.Seed(seed); }

private:
  std::vector<std::unique_ptr<CSong>> m_Songs;
  std::deque<const CSong*> m_Recent;
  CSimpleRandom m_Random;
};

// Created empty on first use.
MusicManager* GetMusicManager();
void DestroyMusicManager();
