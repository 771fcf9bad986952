/*
 * Reads song lists into the shared music manager and checks which paths it then picks. Songs from
 * several files add up in one list, and each pick depends on the songs' chances, on the picks made
 * before it and on the seed. The manager therefore has to be destroyed between tests, and inside a
 * test wherever a fresh start is needed.
 */
#include "events/musicmanager.h"

#include "country/country.h"
#include "events/eventscope.h"
#include "log/logcategories.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class MusicManagerTest : public ::testing::Test
{
protected:
  void TearDown() override { DestroyMusicManager(); }

  // Writes a song on one line with a closing newline, so the line number of an error can be
  // counted from the number of songs before it.
  static std::string Song(const std::string& name, const std::string& chance = "days = 1")
  {
    return "song = { name = \"" + name + "\" chance = { " + chance + " } }\n";
  }
  static void Read(const std::string& text, const char* file = "music/songs.txt")
  {
    GetMusicManager()->ReadSongs(MakeReader(text, false, file));
  }
  // Returns the picks in order, with an empty string where no song could be played. Every pick can
  // rule out later ones, so two calls in a row are not independent.
  static std::vector<std::string> Picks(int32_t count, const CEventScope& scope = CEventScope())
  {
    std::vector<std::string> picks;
    for (int32_t i = 0; i < count; ++i)
      picks.push_back(GetMusicManager()->PickSong(scope).GetString());
    return picks;
  }
};
} // namespace

TEST_F(MusicManagerTest, TheSongsOfEachFileAreAppendedAndCountedAndOtherKeysSkipped)
{
  RecordingLog log({LOG_SETUP});
  Read(Song("a.mp3") + "volume = 3\n" + Song("b.mp3"));
  Read(Song("c.mp3"), "music/more.txt");
  const auto& songs = GetMusicManager()->GetSongs();
  ASSERT_EQ(songs.size(), 3u);
  EXPECT_EQ(songs[0]->GetPath(), CString("music/a.mp3"));
  EXPECT_EQ(songs[2]->GetName(), CString("c.mp3"));
  EXPECT_EQ(songs[1]->GetChance().GetDays(), 1);
  // The second message counts the whole list, 2 + 1 = 3, not the songs of the second file.
  EXPECT_EQ(log.FirstLines(LOG_SETUP), (std::vector<std::string>{"Loaded 2 songs.", "Loaded 3 songs."}));
}

TEST_F(MusicManagerTest, AFileWithASyntaxErrorIsReportedWithFileAndLineAndKeepsTheSongsReadBefore)
{
  RecordingLog log({LOG_KESTREL_ERROR, LOG_SETUP});
  Read(Song("a.mp3") + Song("b.mp3") + "song = { name = \"c.mp3\"\n chance = 5 }\n", "music/broken.txt");
  const auto& songs = GetMusicManager()->GetSongs();
  // At least two, because the test leaves open whether the half-read third song stays in the list.
  ASSERT_GE(songs.size(), 2u);
  EXPECT_EQ(songs[0]->GetName(), CString("a.mp3"));
  EXPECT_EQ(songs[1]->GetName(), CString("b.mp3"));
  const std::vector<std::string> errors = log.Texts(LOG_KESTREL_ERROR);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("Malformed token: 5"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("in file: \"music/broken.txt\" near line: 4"), std::string::npos) << errors.front();
}

TEST_F(MusicManagerTest, NoPickRepeatsOneOfTheSixBeforeItAndAGivenSeedGivesAFixedSequence)
{
  std::string text;
  // Seven songs are the fewest that can meet the rule without a silent pick: with six ruled out,
  // exactly one is left.
  for (const char* name : {"1", "2", "3", "4", "5", "6", "7"})
    text += Song(name);
  Read(text);
  GetMusicManager()->SeedPicks(11);
  const std::vector<std::string> picks = Picks(40);
  for (size_t i = 0; i < picks.size(); ++i)
  {
    ASSERT_FALSE(picks[i].empty()) << i;
    for (size_t back = 1; back <= 6 && back <= i; ++back)
      EXPECT_NE(picks[i], picks[i - back]) << "pick " << i << " repeats the one " << back << " before";
  }
  // The same seed repeats the sequence only from the same start, so the songs and the recent picks
  // are dropped first.
  DestroyMusicManager();
  Read(text);
  GetMusicManager()->SeedPicks(11);
  EXPECT_EQ(Picks(40), picks) << "the same seed, the same picks";
  GetMusicManager()->SeedPicks(3);
  EXPECT_EQ(Picks(8), (std::vector<std::string>{"music/5", "music/6", "music/1", "music/3", "music/2", "music/4",
                                                "music/7", "music/5"}))
      << "the eighth pick has one song left outside the six before it";
}

TEST_F(MusicManagerTest, ASongIsNotPickedAgainWhileRecentOrWhenItsChanceIsNone)
{
  Read(Song("only.mp3"));
  EXPECT_EQ(Picks(4), (std::vector<std::string>{"music/only.mp3", "", "music/only.mp3", ""}))
      << "among the recent ones for one pick, then back: a short list does not fall silent for good";

  DestroyMusicManager();
  // A chance of 0 days keeps the song out of every pick, even when the other song is still recent.
  Read(Song("silent.mp3", "days = 0") + Song("heard.mp3"));
  const std::vector<std::string> picks = Picks(4);
  EXPECT_EQ(std::count(picks.begin(), picks.end(), "music/silent.mp3"), 0);
  EXPECT_EQ(picks[0], "music/heard.mp3");
}

TEST_F(MusicManagerTest, TheWarSongOfTheSampleKindPlaysOnlyForACountryAtWar)
{
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  table.Clear();
  CCountry& country = *table.AddCountry("AAA");
  // In peace the modifier holds and its factor of 0 removes the chance. At war it does not hold
  // and the chance of 2 stands.
  Read(Song("march.mp3", "days = 2 modifier = { factor = 0 war = no }"));
  CEventScope scope;
  scope.country = country.GetCountryTag();
  EXPECT_EQ(Picks(1, scope), std::vector<std::string>{""}) << "at peace";
  country.SetAtWar(true);
  EXPECT_EQ(Picks(1, scope), std::vector<std::string>{"music/march.mp3"});
  // The fixture's TearDown destroys only the music manager, so the country table made here is
  // removed here.
  CCountryDataBase::DestroyInstance();
}
