#include "state/gamestate.h"

#include "ai/ai.h"
#include "ai/aiagent.h"
#include "ai/aistrategy.h"
#include "commands/controlcommands.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/war.h"
#include "ingame/ingameidler.h"
#include "ingame/tordialog.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "support/aiobject.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace
{
using GameClockTest = HeadlessTest;

// The command an answered test action makes; counts its runs.
class CAnswerCommand : public CCommand
{
public:
  // Static, because the command that runs is made elsewhere and the test holds no pointer to it.
  // It outlives a test, so a test that reads it sets it to 0 first.
  static inline int s_Runs = 0;
  CAnswerCommand() : CCommand(KEYWORD_DIPLOMATICACTIONCOMMAND, false, 0, 0) {}
  int32_t GetType() const override { return KEYWORD_DIPLOMATICACTIONCOMMAND; }
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  bool IsValid() const override { return true; }
  void Execute() override { ++s_Runs; }
};

// Tells its answer state when it is deleted.
class CTestAction : public CDiplomaticAction
{
public:
  // The pointed-to variable has to outlive the action, since the destructor writes to it.
  CTestAction(bool requiresAnswer, EType* final) : m_RequiresAnswer(requiresAnswer), m_Final(final) {}
  // The test hands the action over and cannot look at it afterwards, so the state it had at its
  // end is passed out here. PROPOSE means it was deleted without an answer.
  ~CTestAction() override { *m_Final = GetType(); }
  bool RequiresAnswer() const override { return m_RequiresAnswer; }
  // No copy is offered, so these actions are fit just for paths that move the one object along.
  std::unique_ptr<CDiplomaticAction> Clone() const override { return nullptr; }
  std::unique_ptr<CCommand> CreateCommand() override { return std::make_unique<CAnswerCommand>(); }

private:
  bool m_RequiresAnswer;
  EType* m_Final;
};

CUnit* AddUnit(CGameState& state, int32_t countryIndex, int32_t provinceId)
{
  CCountry& country = *state.GetCountry(countryIndex);
  auto* unit = new CUnit(CUnit::KIND_ARMY, country.GetCountryTag());
  // The id has to be registered, as the deletion queue and the registry lookups in these tests
  // know a unit by its id and not by its pointer.
  unit->RegisterId(NewUnitId());
  unit->MoveTo(state.GetProvince(provinceId));
  // Puts the unit in its country's list as well as in the province, so a deletion has both places
  // to clear.
  country.AddUnit(unit);
  return unit;
}

// Year, month, day and hour, as in "1936.1.1.0" for midnight of the first day.
std::string DateText(const CGameState& state) { return state.GetCurrentDate().ToText().GetString(); }
} // namespace

TEST(GameClock, SpeedsAreClampedAndSetTheSecondsOfAnHour)
{
  struct SCase
  {
    int32_t asked;
    int32_t stored;
    float seconds;
  };
  // Speeds run from 0 to 4: -3 is stored as 0 and an hour lasts 5 seconds, 7 is stored as 4 and an
  // hour lasts a ten-thousandth of a second.
  const SCase cases[] = {{-3, 0, 5.0f}, {0, 0, 5.0f}, {1, 1, 2.0f}, {2, 2, 1.0f},
                         {3, 3, 0.5f},  {4, 4, 0.0001f}, {7, 4, 0.0001f}};
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const SCase& test : cases)
  {
    // SetSpeed returns the value it stored, not the one it was asked for.
    EXPECT_EQ(state.SetSpeed(test.asked), test.stored) << test.asked;
    EXPECT_EQ(state.GetSpeed(), test.stored);
    EXPECT_EQ(CGameState::GetSecondsPerHour(state.GetSpeed()), test.seconds) << test.asked;
  }
  // A step beyond either end stays there.
  EXPECT_EQ(state.SetSpeed(state.GetSpeed() + 1), 4);
  state.SetSpeed(0);
  EXPECT_EQ(state.SetSpeed(state.GetSpeed() - 1), 0);
  // This test has no fixture, so it removes the instance that GetInstance gave it; the next test
  // then starts with a fresh state and speed.
  CCurrentGameState::DestroyInstance();
}

TEST_F(GameClockTest, FramesPostOneTickWhenTheClockFillsAndNoneWhileOneIsPending)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const int32_t start = state.GetCurrentDate().GetHours();

  // 7 seconds at speed 0: one tick, the accumulator emptied, the 2 seconds over lost.
  game.RunFrame(7.0f);
  EXPECT_TRUE(state.IsTickPending());
  EXPECT_EQ(state.GetClockSeconds(), 0.0f);
  // Posting the tick does not move the date; the hour passes when the command runs.
  EXPECT_EQ(state.GetCurrentDate().GetHours(), start);
  game.RunFrame(4.9f);
  EXPECT_EQ(state.GetCurrentDate().GetHours(), start + 1) << "the tick ran in the next frame";
  EXPECT_FALSE(state.IsTickPending());
  EXPECT_FLOAT_EQ(state.GetClockSeconds(), 4.9f);
  // The sum reaches the limit exactly, so an hour is full at 5 seconds and not just beyond them.
  game.RunFrame(0.1f);
  EXPECT_TRUE(state.IsTickPending()) << "4.9 + 0.1 reach the 5 seconds of speed 0";

  // Speed 4: however long the frame, one tick.
  game.RunFrame(0.0f);
  state.SetSpeed(4);
  game.RunFrame(1000.0f);
  // At this speed 1000 seconds would hold ten million hours. The rest is dropped instead of being
  // paid back in later frames.
  EXPECT_EQ(state.GetClockSeconds(), 0.0f);
  // Runs that tick, and the frame's millisecond posts the next.
  game.RunFrame(0.001f);
  // Start + 2 before the long frame, plus the one tick it posted. The tick posted by this frame is
  // still waiting, which shows that a frame runs its commands before it feeds the clock.
  EXPECT_EQ(state.GetCurrentDate().GetHours(), start + 3);

  // While the last tick has not run, the clock posts none however much time it is fed.
  ASSERT_TRUE(state.IsTickPending());
  // Called directly, so time is added without any frame that could run the waiting tick. The
  // seconds pile up instead of being emptied.
  state.AdvanceClock(1.0f);
  state.AdvanceClock(1.0f);
  EXPECT_FLOAT_EQ(state.GetClockSeconds(), 2.0f);
  game.RunFrame(0.0f);
  EXPECT_EQ(state.GetCurrentDate().GetHours(), start + 4) << "one tick ran, not three";
}

TEST_F(GameClockTest, ASessionThatIsNotTheIssuerNeverPostsATick)
{
  SHeadlessGameOptions options;
  // A client session: it receives ticks but does not issue them, and nobody sends any in this
  // test.
  options.session = std::make_unique<CSession>("ClientSession", "NoAdress", SESSION_KIND_CLIENT, 666, 32, 0, 0,
                                               CVersion());
  CHeadlessGame& game = Start(std::move(options));
  CCurrentGameState& state = game.GetGameState();
  state.SetSpeed(4);
  // False says that the hour asked for did not pass.
  EXPECT_FALSE(game.AdvanceHours(1));
  EXPECT_EQ(DateText(state), "1936.1.1.0");
  EXPECT_FALSE(state.IsTickPending());
  EXPECT_GT(state.GetClockSeconds(), 0.0f) << "nobody empties the accumulator there";
}

TEST_F(GameClockTest, TwentyFourHoursFromMidnightMakeOneDay)
{
  CHeadlessGame& game = Start();
  // The ending "lyUpdate" fits the hourly, daily, monthly and yearly updates alike, and the class
  // prefix keeps out other objects' steps.
  StepRecorder steps(game.GetGameState(), [](const std::string& step) { return step.ends_with("lyUpdate") && step.starts_with("CGameState::"); });
  ASSERT_TRUE(game.AdvanceHours(24));
  EXPECT_EQ(DateText(game.GetGameState()), "1936.1.2.0");
  EXPECT_EQ(steps.Count("CGameState::HourlyUpdate"), 24);
  EXPECT_EQ(steps.Count("CGameState::DailyUpdate"), 1);
  EXPECT_EQ(steps.Count("CGameState::MonthlyUpdate"), 0);
  // The trace ends with the day's update, so it runs inside the 24th hour, after that hour's own
  // update, and does not wait for the 25th.
  EXPECT_EQ(steps.Steps().back(), "CGameState::DailyUpdate") << "the new day starts with the last hour";
}

TEST_F(GameClockTest, TheLastHourOfTheYearRunsEveryUpdateThenTheDeletionsThenTheHourHook)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  // One hour before the new year, so a single tick crosses the end of a day, a month and a year.
  state.SetCurrentDate(CTorDate::FromText("1936.12.31.23"));
  CUnit* leaving = AddUnit(state, 1, 1);
  CUnit* staying = AddUnit(state, 2, 6);
  const std::string leavingId = std::to_string(leaving->GetId().GetNumber());
  const std::string stayingId = std::to_string(staying->GetId().GetNumber());
  // Queued only: the unit takes part in the updates of this hour and goes after them.
  state.QueueUnitDeletion(leaving->GetId());
  const int32_t years = state.GetYearCounter();

  StepRecorder steps(state, [](const std::string& step)
  {
    // Keeps the steps whose order matters here. DeleteUnit is matched by its beginning because the
    // unit's number follows the name.
    return step.starts_with("CTorIdler::") || step.starts_with("CUnit::UpdateCounterStyle") ||
           step.starts_with("CGameState::DeleteUnit") || step == "CGameState::HourlyUpdate" ||
           step == "CGameState::DailyUpdate" || step == "CGameState::MonthlyUpdate" ||
           step == "CGameState::YearlyUpdate" || step.ends_with("ProvinceKnowledge");
  });
  // The state's own checksums are handed back to it, so the comparison finds no difference and no
  // report or pause disturbs the order.
  state.HourlyTick(std::vector<int32_t>(state.GetChecksums().begin(), state.GetChecksums().end()));
  // Each longer update follows the shorter one, with the idler's hook right behind it. The
  // deletion comes after the year's work and before the second pass over province knowledge and
  // the counters, so those no longer meet the deleted unit.
  const std::vector<std::string> expected = {
      "CGameState::HourlyUpdate",
      "CGameState::DailyUpdate",
      "CGameState::ExpireProvinceKnowledge",
      "CGameState::RecomputeProvinceKnowledge",
      "CTorIdler::OnDayPassed",
      "CGameState::MonthlyUpdate",
      "CTorIdler::OnMonthPassed",
      "CGameState::YearlyUpdate",
      "CTorIdler::OnYearPassed",
      "CGameState::DeleteUnit " + leavingId,
      "CGameState::ExpireProvinceKnowledge",
      "CGameState::UpdateProvinceKnowledge",
      "CUnit::UpdateCounterStyle " + stayingId,
      "CTorIdler::OnHourPassed",
  };
  // The two units of the test, not the sample world's own.
  std::vector<std::string> kept;
  for (const std::string& step : steps.Steps())
    if (!step.starts_with("CUnit::UpdateCounterStyle") || step.ends_with(" " + leavingId) ||
        step.ends_with(" " + stayingId))
      kept.push_back(step);
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(DateText(state), "1937.1.1.0");
  EXPECT_EQ(state.GetYearCounter(), years + 1);
  EXPECT_FALSE(state.IsHourInProgress());
}

TEST_F(GameClockTest, AUnitQueuedTwiceIsDeletedOnce)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  // The sample world's own units stand beside it in Highmoor, where none comes or goes in the hour (Westmark
  // takes in its fleet from the sea).
  const int32_t countryUnits = state.GetCountry(1)->GetUnits().GetSize();
  // Both counts are taken before the unit is added, so finding them again at the end proves that
  // it left the country's list and the province.
  const int32_t provinceUnits = state.GetProvince(2)->GetNumberOfUnits();
  CUnit* unit = AddUnit(state, 1, 2);
  // A copy of the id, since the pointer must not be used once the unit has been deleted.
  const CID id = unit->GetId();
  state.QueueUnitDeletion(id);
  state.QueueUnitDeletion(id);
  StepRecorder steps(state, [](const std::string& step) { return step.starts_with("CGameState::DeleteUnit"); });
  ASSERT_TRUE(game.AdvanceHours(1));
  // The second entry for the same id must pass without a step of its own, and without an attempt
  // to delete what is gone.
  EXPECT_EQ(steps.Steps(), std::vector<std::string>{"CGameState::DeleteUnit " + std::to_string(id.GetNumber())});
  EXPECT_EQ(IdRegistry::Find(id), nullptr);
  EXPECT_EQ(state.GetCountry(1)->GetUnits().GetSize(), countryUnits);
  EXPECT_EQ(state.GetProvince(2)->GetNumberOfUnits(), provinceUnits);
  // The repeated entry is used up too, and does not linger into the next hour.
  EXPECT_EQ(state.GetQueuedUnitDeletionCount(), 0);
}

TEST_F(GameClockTest, ATickWithOtherChecksumsIsReportedEveryHourButShownAndPausedOnce)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  // The first entry is the number of draws made from the game generator, the second its seed.
  ASSERT_EQ(state.GetChecksums(), (std::array<int32_t, 2>{0, 1}));
  RecordingLog log({LOG_ERROR});
  // The weather draws from the game generator every hour: the count this machine reports is written as "N".
  const auto drawsMasked = [&log]
  {
    std::vector<std::string> lines = log.FirstLines();
    for (std::string& line : lines)
      if (line.starts_with("Checksum: 0 "))
        line = "Checksum: 0 N" + line.substr(line.find(' ', 12));
    // "Checksum: 0 " is 12 characters long, so the search from there finds the space behind the
    // count: "Checksum: 0 37 : 5 *" becomes "Checksum: 0 N : 5 *".
    return lines;
  };

  // Neither 5 nor 6 agrees with this machine's values, so both lines of the report end in a star.
  game.GetSession().PostCommand(std::make_unique<CHourlyTickCommand>(std::vector<int32_t>{5, 6}));
  game.RunFrame(0.0f);
  EXPECT_EQ(drawsMasked(), (std::vector<std::string>{"Games out of sync:", "Checksum: 0 N : 5 *",
                                                     "Checksum: 1 1 : 6 *", "---"}));
  ASSERT_EQ(game.GetIdler().GetUpdateables().size(), 1u);
  // A cast to a reference throws when the object is of another class, so the test fails here
  // rather than read a null pointer.
  const auto& dialog = dynamic_cast<const CTorDialog&>(*game.GetIdler().GetUpdateables()[0]);
  EXPECT_EQ(dialog.GetWindowTemplate(), "DefaultInfoDialog");
  EXPECT_EQ(dialog.GetTitle(), GetText(TEXT_TAG, "OOS_TITLE").ToString(GetDisplayGrammar()));
  EXPECT_EQ(dialog.GetDescription(), GetText(TEXT_TAG, "OOS_DESC").ToString(GetDisplayGrammar()));
  // This machine's generator stays as it was, and its list is its own.
  EXPECT_EQ(GetRandomSeed(), 1);
  // The values from the tick are compared and reported but not taken over.
  EXPECT_NE(state.GetChecksums()[0], 5);
  EXPECT_EQ(state.GetChecksums()[1], 1);
  // The report posts the pause as a command, so the game is not yet paused within the frame that
  // found the difference.
  EXPECT_FALSE(game.GetIdler().IsPaused());
  game.RunFrame(0.0f);
  EXPECT_TRUE(game.GetIdler().IsPaused()) << "the pause runs in the next frame";

  log.Clear();
  // The same difference again: the log gets its four lines once more, but no second dialog and no
  // second pause follow.
  game.GetSession().PostCommand(std::make_unique<CHourlyTickCommand>(std::vector<int32_t>{5, 6}));
  game.RunFrame(0.0f);
  game.RunFrame(0.0f);
  EXPECT_EQ(drawsMasked(), (std::vector<std::string>{"Games out of sync:", "Checksum: 0 N : 5 *",
                                                     "Checksum: 1 1 : 6 *", "---"}));
  EXPECT_EQ(game.GetIdler().GetUpdateables().size(), 1u);
  EXPECT_EQ(game.GetSession().GetControlCommands().size(), 1u) << "one pause ran";
  EXPECT_TRUE(game.GetIdler().IsPaused());
  EXPECT_FALSE(game.AdvanceHours(1)) << "the game stays paused";

  // A shorter list lacks an entry: it differs there. The paused game runs no tick of its own, so its count is
  // the one it compares.
  log.Clear();
  // Sending this machine's own count makes the first entry agree, so its line has no star. The
  // second entry is absent from the tick and is written as "none" with a star.
  const int32_t drawn = state.GetChecksums()[0];
  game.GetSession().PostCommand(std::make_unique<CHourlyTickCommand>(std::vector<int32_t>{drawn}));
  game.RunFrame(0.0f);
  const std::string count = std::to_string(drawn);
  EXPECT_EQ(log.FirstLines(), (std::vector<std::string>{"Games out of sync:", "Checksum: 0 " + count + " : " + count,
                                                         "Checksum: 1 1 : none *", "---"}));
  EXPECT_EQ(GetRandomSeed(), 1);
}

TEST_F(GameClockTest, AfterAnOutOfSyncReportASaveOfThisMachineDrawsAsItsGeneratorDoes)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  ASSERT_TRUE(game.AdvanceHours(3));
  // Draws outside the hourly updates, so the generator is not where the ticks alone would have
  // left it.
  for (int i = 0; i < 3; ++i)
    NextRandom(KESTREL_RANDOM_LOCATION);
  const int32_t count = GetRandomCount();
  RecordingLog log({LOG_ERROR});
  // Wrong in both entries, to provoke the report before the game is saved.
  game.GetSession().PostCommand(std::make_unique<CHourlyTickCommand>(std::vector<int32_t>{count + 7, 6}));
  game.RunFrame(0.0f);
  ASSERT_FALSE(log.FirstLines().empty());
  ASSERT_EQ(log.FirstLines()[0], "Games out of sync:");
  // What this machine records is its own generator's position, taken before the hour's draws.
  EXPECT_EQ(GetRandomSeed(), 1);
  // The hour may draw further numbers after the count was recorded, so the generator can be ahead
  // of the checksum but not behind it.
  EXPECT_GE(GetRandomCount(), count);
  EXPECT_EQ(state.GetChecksums(), (std::array<int32_t, 2>{count, 1}));

  MemoryWriter save(false);
  save.Writer().WriteGameState(state);
  ASSERT_TRUE(save.Writer().HasNoErrors()) << save.Writer().GetErrorText();
  // Drawing moves the generator on, so the order below matters: save first, draw from the running
  // game, then load and draw again. The two lists agree only if the load puts the generator back
  // where it was at the save.
  const auto draws = []
  {
    std::vector<int32_t> values;
    for (int i = 0; i < 700; ++i)
      values.push_back(NextRandom(KESTREL_RANDOM_LOCATION));
    return values;
  };
  const std::vector<int32_t> running = draws();
  ASSERT_TRUE(state.LoadSaveGame(*MakeReader(save.Bytes(), false, "save")));
  EXPECT_EQ(draws(), running);
}

TEST_F(GameClockTest, EachAITicksOncePerGameHourAndNeverWhileStopped)
{
  for (const bool stopped : {false, true})
  {
    SCOPED_TRACE(stopped ? "stopped" : "running");
    CHeadlessGame& game = Start();
    CCurrentGameState& state = game.GetGameState();
    state.SetAIStopped(stopped);
    // The passes by country index, and whether the random module was told of the AI's work each time.
    std::map<int32_t, int> passes;
    // Becomes false at the first pass made with the flag off and stays so, whatever later passes
    // do.
    bool marked = true;
    state.SetUpdateTrace(
        [&passes, &marked](const char* step, int32_t object)
        {
          // Compared as text, because two char pointers with equal letters need not be equal.
          if (std::string(step) != "CTorAI::Tick")
            return;
          ++passes[object];
          marked = marked && GetRandomModeFlag();
        });
    const int32_t start = state.GetCurrentDate().GetHours();
    // Five frames to the hour at speed 0.
    for (int frame = 0; frame < 26; ++frame)
      game.RunFrame(1.0f);
    // The trace holds references to the locals of this round, so it is removed before they go out
    // of scope.
    state.SetUpdateTrace(nullptr);
    const int32_t hours = state.GetCurrentDate().GetHours() - start;
    // A tick posted in the fifth frame runs in the sixth, and the one posted in frame 25 runs in
    // frame 26. That is why five hours take 26 frames and not 25.
    ASSERT_EQ(hours, 5);
    // With an empty list the loop below would check nothing.
    ASSERT_GE(state.GetAIs().GetSize(), 2);
    for (const CTorAI* ai : state.GetAIs())
      EXPECT_EQ(passes[ai->GetCountryTag().GetIndex()], stopped ? 0 : hours + 1)
          << "once before the first hour, then once after each: " << ai->GetCountryTag().GetTag();
    EXPECT_TRUE(marked) << "the random module's mode flag is on during the passes";
    EXPECT_FALSE(GetRandomModeFlag()) << "and off after them";
  }
}

TEST_F(GameClockTest, WithTheAIStoppedTheIssuerAnswersPendingActionsOfAICountriesWithinTheHour)
{
  GetCommandPrototypeTable().Register(std::make_unique<CAnswerCommand>());
  // The counter lasts for the whole process, so it is set back before the answers are counted.
  CAnswerCommand::s_Runs = 0;
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  state.SetAIStopped(true);
  CCountry& ai = *state.GetCountry(1);
  CCountry& human = *state.GetCountry(2);
  // A controller makes country 2 a player's, while country 1 keeps none and counts as the
  // computer's.
  state.SetController(human.GetCountryTag(), 1);
  // The issuer holds the AI objects of the computer's countries.
  GiveAIObject(ai.GetCountryTag());
  // The three start at DECLINE, which is not expected of any of them, so an action that was not
  // deleted would show up as well as one with the wrong answer.
  CDiplomaticAction::EType answered = CDiplomaticAction::DECLINE;
  CDiplomaticAction::EType unanswered = CDiplomaticAction::DECLINE;
  CDiplomaticAction::EType humans = CDiplomaticAction::DECLINE;
  ai.AddPendingAction(std::make_unique<CTestAction>(true, &answered));
  ai.AddPendingAction(std::make_unique<CTestAction>(false, &unanswered));
  human.AddPendingAction(std::make_unique<CTestAction>(true, &humans));

  ASSERT_TRUE(game.AdvanceHours(1));
  EXPECT_TRUE(ai.GetPendingActions().IsEmpty());
  // With the AI stopped there is no minister to decide, and the issuer accepts in the country's
  // name.
  EXPECT_EQ(answered, CDiplomaticAction::ACCEPT);
  // An action that asks for no answer is removed from the list in the state it came in.
  EXPECT_EQ(unanswered, CDiplomaticAction::PROPOSE);
  // A player's country answers for itself: the screen asks the player each frame and empties its list.
  EXPECT_TRUE(human.GetPendingActions().IsEmpty());
  EXPECT_EQ(humans, CDiplomaticAction::PROPOSE) << "not answered by the hour";
  game.RunFrame(0.0f);
  // The accepted action's command needed one more frame to run. A count of 1 also shows that the
  // two unanswered actions led to no command.
  EXPECT_EQ(CAnswerCommand::s_Runs, 1);

  // With the AI running, the country's foreign minister answers at its pass, by the AI's roll.
  state.SetAIStopped(false);
  // Starts from PROPOSE this time, so the check below fails both when the action is still alive
  // and when it was deleted unanswered.
  answered = CDiplomaticAction::PROPOSE;
  ai.AddPendingAction(std::make_unique<CTestAction>(true, &answered));
  ASSERT_TRUE(game.AdvanceHours(1));
  EXPECT_TRUE(ai.GetPendingActions().IsEmpty());
  // The roll may go either way, so accepting and declining both pass.
  EXPECT_NE(answered, CDiplomaticAction::PROPOSE);
  // The actions tell their states into this scope when deleted.
  human.ClearPendingActions();
}

// The countries with AI objects in the list's order, "(player)" after one without full control.
std::string AIObjects(CGameState& state)
{
  std::string objects;
  for (const CTorAI* ai : state.GetAIs())
  {
    // Each entry ends in a space, the last one too, so an expected text does as well: "LKL(player)
    // ".
    objects += std::string(ai->GetCountryTag().GetTag()) + (ai->HasFullControl() ? " " : "(player) ");
    // The link must hold in both directions, from the object to its country and back.
    EXPECT_EQ(ai->GetCountryTag().GetCountry()->GetAI(), ai) << "the country names its object";
  }
  return objects;
}

CCountryTag Letters(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }

// Hears the pairs of the wars the AI is told of.
class CWarListener : public CAISubscriber
{
public:
  void OnWarStarted(CCountry* country, CCountry* opponent) override
  {
    // Country first, opponent second, joined as in "EGT-DUN", the form of the list the test builds
    // from the wars.
    pairs.push_back(std::string(country->GetCountryTag().GetTag()) + "-" + opponent->GetCountryTag().GetTag());
  }
  std::vector<std::string> pairs;
};

TEST_F(GameClockTest, TheIssuersAIStartsForEveryComputerCountryAndThePlayersAndHearsEveryWarsPairs)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  // Controller 1 is the local player and 2 a remote one, so the two countries take different paths
  // when the AI starts.
  state.SetController(Letters("WMA"), 1);
  state.SetController(Letters("LKL"), 2);
  std::vector<std::string> expected;
  // Every attacker is paired with every defender, attackers in the outer loop: two attackers A and
  // B against C and D give A-C, A-D, B-C, B-D. The order counts, as the lists are compared as they
  // stand.
  for (const CWar* war : state.GetActiveWars())
    for (const CCountryTag& attacker : war->GetAttackers())
      for (const CCountryTag& defender : war->GetDefenders())
        expected.push_back(std::string(attacker.GetTag()) + "-" + defender.GetTag());
  ASSERT_FALSE(expected.empty()) << "the history's wars";
  CWarListener listener;
  // Subscribed before StartAI, because the pairs are told during that call.
  listener.Subscribe(AI_WAR_STARTED);
  RecordingLog log({LOG_AI});
  // AI lines are written only while this setting is on, and it has to be on before StartAI logs
  // its first line.
  const ScopedLogSettings on("ai_log = yes");

  state.StartAI();
  EXPECT_EQ(AIObjects(state), "WMA(player) EGT DUN REB ") << "no object for the remote player's LKL";
  EXPECT_EQ(listener.pairs, expected);
  // Hearing the history's war, the sample foreign ministers of EGT and DUN set their spies on each other.
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Starting AI", "AI created for WMA", "AI created for EGT",
                                                          "AI created for DUN", "AI created for REB",
                                                          "CTorAI::Post 1452 1936_01_01_00", "CTorAI::Post EGT",
                                                          "CTorAI::Post 1452 1936_01_01_00", "CTorAI::Post DUN"}));

  log.Clear();
  // WMA loses its controller but keeps the object it has, still without full control, so the
  // "(player)" mark stays. No takeover line is logged for it.
  state.GiveCountryToAI(Letters("WMA"));
  EXPECT_EQ(state.GetController(Letters("WMA")), 0);
  EXPECT_EQ(AIObjects(state), "WMA(player) EGT DUN REB ") << "it had its object";
  // LKL had no object, so one with full control is made and appended to the list, and this is the
  // takeover that is logged.
  state.GiveCountryToAI(Letters("LKL"));
  EXPECT_EQ(state.GetController(Letters("LKL")), 0);
  EXPECT_EQ(AIObjects(state), "WMA(player) EGT DUN REB LKL ");
  EXPECT_EQ(log.TrimmedTexts(),
            std::vector<std::string>{"AI takes over control of " + Letters("LKL").GetName().GetString()});
  EXPECT_EQ(Letters("LKL").GetCountry()->GetAI()->GetMinisters().size(), 7u);
}

TEST_F(GameClockTest, TheMinistersStartDrawsAreTakenBackInALoadedGame)
{
  for (const bool loaded : {false, true})
  {
    CHeadlessGame& game = Start();
    CCurrentGameState& state = game.GetGameState();
    if (loaded)
      state.SetLoadedFromSave();
    // The AI has a generator of its own, apart from the game generator whose count goes into the
    // checksums.
    const uint32_t before = state.GetAIRandomGenerator().GetDrawCount();
    state.StartAI();
    // Every country but the null one is a computer country here, each with seven ministers drawing once.
    const auto drawn = static_cast<uint32_t>(7 * state.GetAIs().GetSize());
    // In a loaded game the ministers are made as well, but the count ends where it began, so the
    // generator goes on from its saved position.
    EXPECT_EQ(state.GetAIRandomGenerator().GetDrawCount(), loaded ? before : before + drawn) << loaded;
  }
}

TEST_F(GameClockTest, AClientsAIServesOnlyItsPlayersCountry)
{
  SHeadlessGameOptions options;
  options.session = std::make_unique<CSession>("ClientSession", "NoAdress", SESSION_KIND_CLIENT, 666, 32, 0, 0,
                                               CVersion());
  CHeadlessGame& game = Start(std::move(options));
  CCurrentGameState& state = game.GetGameState();
  // Controller 1 is this machine's player. DUN goes to another machine, so no object is expected
  // for it here.
  state.SetController(Letters("LKL"), 1);
  state.SetController(Letters("DUN"), 2);
  RecordingLog log({LOG_AI});
  state.StartAI();
  EXPECT_EQ(AIObjects(state), "LKL(player) ");
  state.GiveCountryToAI(Letters("DUN"));
  // The controller is cleared on a client too, so the machines agree on who plays the country even
  // where no AI object is made.
  EXPECT_EQ(state.GetController(Letters("DUN")), 0);
  EXPECT_EQ(AIObjects(state), "LKL(player) ") << "only the issuer makes objects";
  // No log settings are switched on in this test, so the start and the takeover leave no line.
  EXPECT_TRUE(log.Lines().empty()) << "the AI category is off";
}

TEST_F(GameClockTest, AMachineThatIsNotTheIssuerClearsPendingActionsWithoutAnswering)
{
  SHeadlessGameOptions options;
  options.session = std::make_unique<CSession>("ClientSession", "NoAdress", SESSION_KIND_CLIENT, 666, 32, 0, 0,
                                               CVersion());
  CHeadlessGame& game = Start(std::move(options));
  CCurrentGameState& state = game.GetGameState();
  state.SetAIStopped(true);
  // Neither answered nor left as proposed, so the check at the end can tell that the action was
  // really deleted.
  CDiplomaticAction::EType final = CDiplomaticAction::DECLINE;
  // With an AI object, so that the country keeps the action.
  GiveAIObject(state.GetCountry(1)->GetCountryTag());
  state.GetCountry(1)->AddPendingAction(std::make_unique<CTestAction>(true, &final));
  ASSERT_EQ(state.GetCountry(1)->GetPendingActions().GetSize(), 1);
  // Called directly, because a client posts no tick and AdvanceHours would not get anywhere.
  state.HourlyUpdate();
  EXPECT_TRUE(state.GetCountry(1)->GetPendingActions().IsEmpty());
  // The list is emptied all the same, so it does not grow on a machine that leaves the answers to
  // the issuer.
  EXPECT_EQ(final, CDiplomaticAction::PROPOSE);
}

TEST_F(GameClockTest, EveryHourPingsThePlayersEntryWithTheNewDate)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  // The entry carries this session's machine id, which is what makes it the local player's.
  state.AddPlayer(CPlayer("Ann", game.GetSession().GetMachineId()));
  ASSERT_TRUE(game.AdvanceHours(2));
  game.RunFrame(0.0f);
  // Two hours from midnight give hour 2, so the ping bears the date after the last tick and not
  // the one before it. One more frame is run before it is read.
  EXPECT_EQ(state.GetLocalPlayer().GetLastPing().ToText(), "1936.1.1.2");
}

TEST_F(GameClockTest, TwoRunsFromOneSeedCompareEqualDayByDay)
{
  // Each call starts a new game with the seed and returns its checksums day by day, so a
  // difference shows on which day two runs part.
  auto run = [this](int32_t seed)
  {
    SHeadlessGameOptions options;
    options.seed = seed;
    CHeadlessGame& game = Start(std::move(options));
    std::vector<std::array<int32_t, 2>> days;
    for (int day = 0; day < 30; ++day)
    {
      // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
      // has to return the list.
      EXPECT_TRUE(game.AdvanceDays(1));
      days.push_back(game.GetGameState().GetChecksums());
    }
    return days;
  };
  RecordingLog log({LOG_ERROR});
  const auto first = run(42);
  const auto second = run(42);
  EXPECT_EQ(first, second);
  // The second checksum is the seed itself, so the last day still names the seed the run began
  // with.
  EXPECT_EQ(first.back()[1], 42);
  // Guards against a comparison that would pass for any two runs.
  EXPECT_NE(run(43), first);
  // The log spans all three runs, so a machine that disagreed with its own ticks at any hour would
  // be noticed here.
  for (const std::string& line : log.FirstLines())
    EXPECT_NE(line, "Games out of sync:");
}
