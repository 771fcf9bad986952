// Saving the running game: the automatic save's calendar and its rotation of three files, a write that fails,
// the manual save's names and its overwrite confirmation, on a headless game of the sample world.
#include "ingame/saving.h"

#include "application/headlessgame.h"
#include "config/settings.h"
#include "ingame/confirmsave.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "posix/monotoniccounter.h"
#include "posix/systemlayer.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "support/recordinglog.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class CCursorMouse : public CNullMouse
{
public:
  void SetCursor(int32_t index) override { cursors.push_back(index); }
  std::vector<int32_t> cursors;
};

class SavingTest : public HeadlessTest
{
protected:
  // The platform's file operations: a save is renamed into place.
  void SetUp() override
  {
    HeadlessTest::SetUp();
    SetSystem(&m_System);
  }
  void TearDown() override
  {
    SetSystem(nullptr);
    GetSettings()->SetAutosaveInterval(AUTOSAVE_YEARLY);
    HeadlessTest::TearDown();
  }

  // A game on the date, its controller with a mouse that notes the cursors.
  CHeadlessGame& StartOn(const char* date)
  {
    SHeadlessGameOptions options;
    options.startDate = CTorDate::FromText(date);
    CHeadlessGame& game = Start(std::move(options));
    game.GetIdler().Init(&m_Mouse, nullptr);
    return game;
  }

  fs::path SaveFolder() const { return m_Root / "write" / "save games"; }

  // The save folder's files with their dates as their heads give them ("" for a file that is no save).
  std::map<std::string, std::string> Saves() const
  {
    std::map<std::string, std::string> saves;
    if (!fs::exists(SaveFolder()))
      return saves;
    for (const fs::directory_entry& entry : fs::directory_iterator(SaveFolder()))
    {
      const std::string name = entry.path().filename().string();
      SSaveHead head;
      saves[name] = ReadSaveHead(GetSavePath(CString(name.c_str())), head) ? head.date.ToText().GetString() : "";
    }
    return saves;
  }

  void PutSave(const std::string& name, const std::string& bytes) const
  {
    fs::create_directories(SaveFolder());
    std::ofstream(SaveFolder() / name, std::ios::binary) << bytes;
  }

  // The frames until the day's automatic save is written: the notice's frame, then the write.
  static void RunTwoFrames(CHeadlessGame& game)
  {
    game.RunFrame(0.0f);
    game.RunFrame(0.0f);
  }

  SystemLayer m_System{GetMonotonicCounter(), nullptr, nullptr};
  CCursorMouse m_Mouse;
};

using Files = std::map<std::string, std::string>;
} // namespace

TEST_F(SavingTest, TheIntervalSettingDecidesTheDaysOfTheAutomaticSave)
{
  struct SCase
  {
    int32_t interval;
    const char* date;
    bool due;
  };
  // 1936.1.5 is the week's first day.
  const SCase cases[] = {
      {AUTOSAVE_NEVER, "1937.1.1", false},    {AUTOSAVE_WEEKLY, "1936.1.5", true},
      {AUTOSAVE_WEEKLY, "1936.1.6", false},   {AUTOSAVE_MONTHLY, "1936.3.1", true},
      {AUTOSAVE_MONTHLY, "1936.3.2", false},  {AUTOSAVE_HALFYEAR, "1936.7.1", true},
      {AUTOSAVE_HALFYEAR, "1936.4.1", false}, {AUTOSAVE_YEARLY, "1937.1.1", true},
      {AUTOSAVE_YEARLY, "1937.2.1", false},   {AUTOSAVE_FIVE_YEAR, "1940.1.1", true},
      {AUTOSAVE_FIVE_YEAR, "1941.1.1", false}, {6, "1937.1.1", false},
  };
  for (const SCase& test : cases)
    EXPECT_EQ(IsAutosaveDue(test.interval, CTorDate::FromText(test.date)), test.due)
        << test.interval << " on " << test.date;
}

// The default yearly save on the first new day that is 1 January; nothing while the setting says never or the AI
// is stopped.
TEST_F(SavingTest, TheYearlySaveComesOnTheFirstOfJanuaryAndNeverWhileOffOrWhileTheAIIsStopped)
{
  for (const auto& [interval, stopped, expected] :
       {std::tuple{AUTOSAVE_YEARLY, false, Files{{"autosave.vak", "1937.1.1.1"}}},
        std::tuple{AUTOSAVE_NEVER, false, Files{}}, std::tuple{AUTOSAVE_YEARLY, true, Files{}}})
  {
    fs::remove_all(SaveFolder());
    GetSettings()->SetAutosaveInterval(interval);
    CHeadlessGame& game = StartOn("1936.12.30.0");
    game.GetGameState().SetAIStopped(stopped);
    ASSERT_TRUE(game.AdvanceDays(1));
    RunTwoFrames(game);
    EXPECT_EQ(Saves(), Files{}) << "not on 31 December";
    ASSERT_TRUE(game.AdvanceDays(1));
    RunTwoFrames(game);
    EXPECT_EQ(Saves(), expected) << interval << (stopped ? " stopped" : "");
  }
}

// The notice is up for the frame before the write, with the busy cursor only around the write; each save moves the
// two before it on, the oldest one going.
TEST_F(SavingTest, TheAutomaticSavesRotateThroughThreeFilesAfterTheirNotice)
{
  GetSettings()->SetAutosaveInterval(AUTOSAVE_WEEKLY);
  // The day before the week's first.
  CHeadlessGame& game = StartOn("1936.1.4.0");
  CInGameIdler& idler = game.GetIdler();
  ASSERT_TRUE(game.AdvanceDays(1));
  EXPECT_TRUE(idler.IsAutosaveRequested());
  EXPECT_TRUE(idler.IsAutosaveNoticeShown()) << "the frame of the new day shows the notice";
  EXPECT_EQ(Saves(), Files{});
  EXPECT_TRUE(m_Mouse.cursors.empty());
  game.RunFrame(0.0f);
  EXPECT_FALSE(idler.IsAutosaveRequested());
  EXPECT_FALSE(idler.IsAutosaveNoticeShown());
  EXPECT_EQ(m_Mouse.cursors, (std::vector<int32_t>{1, 0}));
  // The hour the frame ran is in the save.
  EXPECT_EQ(Saves(), (Files{{"autosave.vak", "1936.1.5.1"}}));

  const std::vector<Files> after = {
      {{"autosave.vak", "1936.1.12.1"}, {"oldautosave.vak", "1936.1.5.1"}},
      {{"autosave.vak", "1936.1.19.1"}, {"oldautosave.vak", "1936.1.12.1"}, {"olderautosave.vak", "1936.1.5.1"}},
      {{"autosave.vak", "1936.1.26.1"}, {"oldautosave.vak", "1936.1.19.1"}, {"olderautosave.vak", "1936.1.12.1"}},
  };
  for (const Files& expected : after)
  {
    ASSERT_TRUE(game.AdvanceDays(7));
    RunTwoFrames(game);
    EXPECT_EQ(Saves(), expected);
  }
}

TEST_F(SavingTest, AnOldSaveWithoutTheLatestIsNotMovedAndAFailedWriteLeavesTheThreeAsTheyWere)
{
  GetSettings()->SetAutosaveInterval(AUTOSAVE_MONTHLY);
  PutSave("oldautosave.vak", "kept");
  CHeadlessGame& game = StartOn("1936.1.31.0");
  ASSERT_TRUE(game.AdvanceDays(1));
  RunTwoFrames(game);
  EXPECT_EQ(Saves(), (Files{{"autosave.vak", "1936.2.1.1"}, {"oldautosave.vak", ""}}));

  // Where the save is written first stands a folder: the write fails.
  PutSave("olderautosave.vak", "oldest");
  fs::create_directories(SaveFolder() / "autosave.vak.part");
  RecordingLog log({LOG_ERROR});
  m_Mouse.cursors.clear();
  ASSERT_TRUE(game.AdvanceDays(29));
  RunTwoFrames(game);
  ASSERT_EQ(log.TrimmedTexts().size(), 1u);
  EXPECT_EQ(log.TrimmedTexts()[0].rfind("Failed to write save file File exception: ", 0), 0u) << log.TrimmedTexts()[0];
  fs::remove(SaveFolder() / "autosave.vak.part");
  EXPECT_EQ(Saves(), (Files{{"autosave.vak", "1936.2.1.1"}, {"oldautosave.vak", ""}, {"olderautosave.vak", ""}}));
  EXPECT_EQ(m_Mouse.cursors, (std::vector<int32_t>{1, 0}));
  EXPECT_FALSE(game.GetIdler().IsAutosaveRequested());
  EXPECT_TRUE(game.AdvanceDays(1)) << "the game goes on";
}

TEST_F(SavingTest, ATypedNameIsTrimmedGivenItsExtensionAndRefusedWhenItWouldLeaveTheFolder)
{
  CHeadlessGame& game = StartOn("1936.5.4.7");
  struct SCase
  {
    std::string typed;
    // The file written; empty for none.
    std::string file;
    // The start of the one line logged, on the game's log or as an error; empty for none.
    std::string line;
  };
  const SCase cases[] = {
      {" Rome ", "Rome.vak", ""},
      {"\tBerlin.vak\n", "Berlin.vak", ""},
      {"Berlin.VAK", "Berlin.VAK.vak", ""},
      {".vak", "", "The save name .vak is refused"},
      {"   ", "", ""},
      {"../x", "", "The save name ../x is refused"},
      {"a/b", "", "The save name a/b is refused"},
      {"a\\b", "", "The save name a\\b is refused"},
      {"tab\x01name", "", "The save name tab\x01name is refused"},
      {".hidden", "", "The save name .hidden is refused"},
      {std::string(300, 'n'), "", "Failed to write save file File exception: "},
      {std::string(200, 'n'), std::string(200, 'n') + ".vak", ""},
  };
  for (const SCase& test : cases)
  {
    fs::remove_all(SaveFolder());
    RecordingLog log({LOG_KERNEL_RELEASE, LOG_ERROR});
    game.GetIdler().SaveUnderTypedName(CString(test.typed.c_str()));
    const Files expected = test.file.empty() ? Files{} : Files{{test.file, "1936.5.4.7"}};
    EXPECT_EQ(Saves(), expected) << test.typed;
    const std::vector<std::string> lines = log.TrimmedTexts();
    const std::vector<std::string> wanted = test.line.empty() ? std::vector<std::string>{} : std::vector{test.line};
    std::vector<std::string> starts;
    for (const std::string& line : lines)
      starts.push_back(line.substr(0, test.line.size()));
    EXPECT_EQ(starts, wanted) << test.typed << ": " << ::testing::PrintToString(lines);
    EXPECT_TRUE(game.GetIdler().GetUpdateables().empty()) << test.typed;
  }
}

// An existing save's name asks first: declining writes nothing, agreeing writes over it, a read-only save too.
TEST_F(SavingTest, AnExistingNameAsksBeforeTheSaveIsWrittenOverIt)
{
  CHeadlessGame& game = StartOn("1936.5.4.7");
  CInGameIdler& idler = game.GetIdler();
  PutSave("Rome.vak", "old");
  fs::permissions(SaveFolder() / "Rome.vak", fs::perms::owner_read);
  for (const bool agree : {false, true})
  {
    idler.SaveUnderTypedName(" Rome");
    ASSERT_EQ(idler.GetUpdateables().size(), 1u);
    auto* confirm = dynamic_cast<CConfirmSave*>(idler.GetUpdateables().front().get());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetFileName(), "Rome.vak");
    EXPECT_EQ(confirm->GetDescription(), "A save named Rome.vak exists already. Write over it?");
    if (agree)
      confirm->OnAgree();
    else
      confirm->OnDecline();
    EXPECT_FALSE(confirm->IsOpen());
    game.RunFrame(0.0f);
    EXPECT_TRUE(idler.GetUpdateables().empty());
    EXPECT_EQ(Saves(), (Files{{"Rome.vak", agree ? "1936.5.4.7" : ""}})) << agree;
  }
  EXPECT_NE(fs::status(SaveFolder() / "Rome.vak").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(SavingTest, TheProposedNameJoinsTheCountrysNameWithItsFirstBlankReplacedToTheDate)
{
  const CTorDate date = CTorDate::FromText("1936.1.1.0");
  EXPECT_EQ(ProposeSaveName("Aa Bb Cc", date, false), "Aa_Bb Cc1936_01_01_00");
  EXPECT_EQ(ProposeSaveName("Aa Bb Cc", date, true), "mp_Aa_Bb Cc1936_01_01_00");
  EXPECT_EQ(ProposeSaveName("Westmark", CTorDate::FromText("1941.11.30.23"), false), "Westmark1941_11_30_23");
}
