/*
 * Follows a faction's victory conditions from the aims text through the choice, the daily test,
 * the save and the command. Reading fills the manager, choosing marks conditions, and handing over
 * the chosen names and dates builds the lists that the daily test counts. That test compares each
 * faction's fulfilled conditions with the number needed and reports a finish once. Conditions
 * depend on global flags in the shared game state, and the draw depends on the shared random
 * generator, so the fixture rebuilds the state and reseeds for each test.
 */
#include "events/victoryconditions.h"

#include "config/flags.h"
#include "commands/commandprototypes.h"
#include "core/random.h"
#include "events/victorycommand.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "net/session.h"
#include "state/currentgamestate.h"
#include "support/commandroundtrip.h"
#include "support/ideologies.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each ideology brings one faction whose tag equals its key. The aims in the tests refer to
// factions by these tags.
const char* const IDEOLOGIES = "west = { faction = { tag = west } }\n"
                               "east = { faction = { tag = east } }\n"
                               "south = { faction = { tag = south } }\n";

CTorDate Day(const char* text) { return CTorDate::FromText(text); }

// Puts the shared generator into the state that belongs to the seed, so the draws that follow can
// be repeated.
void Reseed(int32_t seed)
{
  SetRandomSeed(seed);
  RestoreRandomState();
}
// Computed during static initialisation, before any SetUp has run. Tests that should not reach the
// end of the game pass earlier days.
const CTorDate END = Day("1950.1.1.0");

class VictoryConditionsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Starts from new definitions whatever an earlier test left behind. The ideologies are loaded
    // after them, and the game state is made last.
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    CIdeologyDataBase::DestroyInstance();
    LoadIdeologies(IDEOLOGIES);
    // Called for its effect: the first call makes the state whose global flags the triggers read.
    CCurrentGameState::GetInstance();
    RegisterCommandPrototypes();
    Reseed(1234);
  }
  void TearDown() override
  {
    // Takes down what SetUp made in the reverse order.
    ClearCommandPrototypes();
    CCurrentGameState::DestroyInstance();
    CIdeologyDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
  }

  static const CFaction* Faction(const char* key) { return CIdeologyDataBase::GetInstance()->GetFactionByKey(key); }
  static void Read(CVictoryConditionManager& manager, const std::string& text)
  {
    // The file name given here is the one the error messages must repeat.
    manager.ReadFactionAims(*MakeReader(text, false, "faction_aims.txt"));
  }
  static void Flag(const char* name, bool set)
  {
    CFlags& flags = CCurrentGameState::GetInstance()->GetGlobalFlags();
    if (set)
      flags.SetFlag(CString(name));
    else
      flags.ClearFlag(CString(name));
  }
  // The chosen flags of a faction's conditions, by name in file order.
  static std::string ChosenNames(const CVictoryConditionManager& manager, size_t faction)
  {
    // Joins the names with single spaces and none at the ends, so the number of spaces is one less
    // than the number of names.
    std::string names;
    for (const auto& condition : manager.GetConditions(faction))
      if (condition->IsChosen())
        names += std::string(names.empty() ? "" : " ") + condition->GetName().GetCharPtr();
    return names;
  }
  // Every faction's chosen conditions as the command would carry them.
  static void SettleChoice(CVictoryConditionManager& manager)
  {
    // Choosing only marks the conditions. The lists behind the counts and the progress text are
    // filled by SetFactionConditions, so a test that needs them calls this after
    // ChooseConditions(). The texts carry the dates as well, so a condition already held keeps its
    // date.
    for (size_t faction = 0; faction < manager.GetFactions().size(); ++faction)
      manager.SetFactionConditions(manager.GetFactions()[faction], manager.GetChosenTexts(faction));
  }

  // The daily test; each day it finishes the game is a notice to the player.
  bool Update(CVictoryConditionManager& manager, const CTorDate& today, const CTorDate& end)
  {
    // Counts the days on which the update reports a finish, so a test can check that a finish is
    // not reported twice.
    const bool finished = manager.DailyUpdate(today, end);
    m_Notices += finished ? 1 : 0;
    return finished;
  }

  int32_t m_Notices = 0;
};

// Three flags per faction; "w1" and "e1" are the names of conditions that hold while their flags are set.
const char* const TWO_FACTIONS = "west = {\n"
                                 "  w1 = { trigger = { has_global_flag = w1 } }\n"
                                 "  w2 = { trigger = { has_global_flag = w2 } }\n"
                                 "}\n"
                                 "east = {\n"
                                 "  e1 = { trigger = { has_global_flag = e1 } }\n"
                                 "  e2 = { trigger = { has_global_flag = e2 } }\n"
                                 "}\n";

TEST_F(VictoryConditionsTest, PrimariesComeFirstInFileOrderAndTheRestAreDrawnAlikeFromTheSameGenerator)
{
  // One faction for each case: west has more primaries than the two to be chosen, east has fewer
  // conditions than that, and south has one primary and five free conditions for the one place
  // left.
  const std::string aims = "west = { p1 = { primary = yes } a = { } p2 = { primary = yes } p3 = { primary = yes } }\n"
                           "east = { only = { } }\n"
                           "south = { s1 = { } s2 = { primary = yes } s3 = { } s4 = { } s5 = { } s6 = { } }\n";
  CVictoryConditionManager first(2, 2);
  Read(first, aims);
  ASSERT_EQ(first.GetFactions().size(), 3U);
  // The count is compared as a difference, since the generator is shared and may have been used
  // before.
  const int32_t drawsBefore = GetRandomCount();
  first.ChooseConditions();
  EXPECT_EQ(ChosenNames(first, 0), "p1 p2") << "the first two primaries; the walk stops before p3";
  EXPECT_EQ(ChosenNames(first, 1), "only") << "fewer conditions than the number: all of them";
  // West is filled by its primaries and draws nothing; east and south draw once each.
  EXPECT_EQ(GetRandomCount() - drawsBefore, 2) << "east's one free condition and south's second";
  const std::string south = ChosenNames(first, 2);
  EXPECT_NE(south.find("s2"), std::string::npos);

  // The same generator state on another machine makes the same choice.
  Reseed(1234);
  CVictoryConditionManager second(2, 2);
  Read(second, aims);
  second.ChooseConditions();
  EXPECT_EQ(ChosenNames(second, 2), south);

  // Over many seeds the draw reaches every free condition of south, never a chosen one twice.
  std::vector<std::string> seen;
  // Seeding anew for each round makes the result independent of how many numbers earlier rounds
  // used up.
  for (int32_t seed = 1; seed <= 200; ++seed)
  {
    Reseed(seed);
    CVictoryConditionManager manager(2, 2);
    Read(manager, aims);
    manager.ChooseConditions();
    const std::string names = ChosenNames(manager, 2);
    // One space means two names. A condition drawn twice would be marked only once and leave a
    // single name.
    ASSERT_EQ(std::count(names.begin(), names.end(), ' '), 1) << names;
    if (std::find(seen.begin(), seen.end(), names) == seen.end())
      seen.push_back(names);
  }
  // The primary is fixed and one of five free conditions joins it. Names come in file order, so
  // each pair has only one spelling.
  EXPECT_EQ(seen.size(), 5U) << "s1, s3, s4, s5 or s6 beside s2";

  // The chosen lists follow the texts the commands carry, in file order; no date is set yet.
  SettleChoice(first);
  ASSERT_EQ(first.GetChosenCount(Faction("west")), 2);
  EXPECT_EQ((*first.GetChosenConditions(Faction("west")))[1]->GetName(), CString("p2"));
  EXPECT_EQ(first.GetChosenTexts(0), (std::vector<CString>{"p1", "1.1.1.0", "p2", "1.1.1.0"}));
  EXPECT_EQ(first.GetProgressText(Faction("west")), CString("0/2"));
}

TEST_F(VictoryConditionsTest, UnknownFactionsAndConditionsThatAreNoBlockAreReportedWithFileAndLineAndSkipped)
{
  RecordingLog log({LOG_ERROR});
  CVictoryConditionManager manager(4, 3);
  // Each wrong entry stands on a line of its own, so the reported numbers 1, 2 and 5 can be
  // checked. The valid condition after "broken" shows that reading goes on inside the same block.
  Read(manager, "nobody = { n1 = { } }\n"
                "east = 3\n"
                "west = {\n"
                "  w1 = { trigger = { has_global_flag = w1 } }\n"
                "  broken = 5\n"
                "  w2 = { }\n"
                "}\n");
  ASSERT_EQ(manager.GetFactions().size(), 1U) << "the null faction's conditions could finish the game";
  EXPECT_EQ(manager.GetFactions()[0], Faction("west"));
  ASSERT_EQ(manager.GetConditions(0).size(), 2U);
  EXPECT_EQ(manager.GetConditions(0)[1]->GetName(), CString("w2"));
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{
                "Faction aims: an unknown faction \"nobody\" skipped in faction_aims.txt line: 1",
                "Faction aims: a faction without a block \"east\" skipped in faction_aims.txt line: 2",
                "Faction aims: a condition without a block \"broken\" skipped in faction_aims.txt line: 5"}));
  // South is a real faction without aims in this text. Asking for it, or for a null faction, gives
  // zero and no list instead of failing.
  EXPECT_EQ(manager.GetChosenCount(Faction("south")), 0);
  EXPECT_EQ(manager.GetFulfilledCount(Faction("south")), 0);
  EXPECT_EQ(manager.GetChosenConditions(Faction("south")), nullptr);
  EXPECT_EQ(manager.GetChosenCount(nullptr), 0);
}

TEST_F(VictoryConditionsTest, EachChosenConditionRemembersSinceWhenItHoldsAndTheFirstFactionAtTheNumberFinishes)
{
  CVictoryConditionManager manager(2, 2);
  Read(manager, TWO_FACTIONS);
  manager.ChooseConditions();
  SettleChoice(manager);
  const CVictoryCondition& w1 = *manager.GetConditions(0)[0];
  // The days run in order on one manager, so each row builds on the one before. The two flags are
  // inputs; the rest is expected after that day's update.
  const struct
  {
    const char* day;
    bool w1Set;
    bool w2Set;
    bool fulfilled;
    const char* date;
    int32_t westCount;
    bool finishes;
  } days[] = {
      {"1936.1.1", false, false, false, "1.1.1.0", 0, false},
      {"1936.1.2", true, false, true, "1936.1.2.0", 1, false},
      {"1936.1.3", true, false, true, "1936.1.2.0", 1, false},   // still holds: the date stays
      {"1936.1.4", false, false, false, "1936.1.2.0", 0, false}, // stops: the date stays, not fulfilled
      {"1936.1.5", true, false, true, "1936.1.5.0", 1, false},   // holds again: a new date
      {"1936.1.6", true, true, true, "1936.1.5.0", 2, true},
      {"1936.1.7", true, true, true, "1936.1.5.0", 2, false},    // finished once
  };
  for (const auto& d : days)
  {
    // The flags are set before the update because the triggers are tested inside it.
    Flag("w1", d.w1Set);
    Flag("w2", d.w2Set);
    EXPECT_EQ(Update(manager, Day(d.day), END), d.finishes) << d.day;
    EXPECT_EQ(w1.IsFulfilled(), d.fulfilled) << d.day;
    EXPECT_EQ(w1.GetDate().ToText(), CString(d.date)) << d.day;
    EXPECT_EQ(manager.GetFulfilledCount(Faction("west")), d.westCount) << d.day;
  }
  EXPECT_TRUE(manager.IsFinished());
  EXPECT_EQ(m_Notices, 1);
  EXPECT_EQ(manager.GetProgressText(Faction("west")), CString("2/2"));

  // A state made before the defines were read wins with 0 conditions: not without a condition held.
  CVictoryConditionManager unset(0, 0);
  // Nothing is chosen for this manager, so its factions hold 0 conditions and need 0. A bare
  // comparison of the two numbers would end the game on the first day.
  Read(unset, TWO_FACTIONS);
  EXPECT_FALSE(Update(unset, Day("1936.1.1"), END));
  EXPECT_FALSE(unset.IsFinished());
}

TEST_F(VictoryConditionsTest, TwoFactionsOnOneDayFinishOnceAndTheEndDateFinishesOnceWithoutATestThatDay)
{
  CVictoryConditionManager manager(2, 2);
  Read(manager, TWO_FACTIONS);
  manager.ChooseConditions();
  SettleChoice(manager);
  // Both factions reach their two conditions in the same update.
  for (const char* flag : {"w1", "w2", "e1", "e2"})
    Flag(flag, true);
  EXPECT_TRUE(Update(manager, Day("1936.1.1"), END));
  EXPECT_EQ(m_Notices, 1) << "one notice for both factions";

  // The end date, a game that is not finished yet: finished, but nothing tested that day.
  manager.ClearFinished();
  // Hands the lists over again with the dates from the first day, so w1 enters the end date as
  // fulfilled.
  SettleChoice(manager);
  // With its flag gone, a test on the end date would turn w1 to unfulfilled. That it stays
  // fulfilled below shows that no test took place.
  Flag("w1", false);
  EXPECT_TRUE(Update(manager, END, END));
  EXPECT_EQ(m_Notices, 2);
  EXPECT_TRUE(manager.GetConditions(0)[0]->IsFulfilled()) << "no test on the end date";
  // East still holds both of its conditions on this day, yet the finished game reports nothing
  // more.
  EXPECT_FALSE(Update(manager, Day("1950.1.2"), END)) << "the end date finishes once";
  EXPECT_FALSE(manager.GetConditions(0)[0]->IsFulfilled()) << "tested again the day after";
  EXPECT_EQ(m_Notices, 2);
}

TEST_F(VictoryConditionsTest, TheSavedListAndTheFinishedFlagRoundTripInTextAndBinary)
{
  for (const bool binary : {false, true})
  {
    m_Notices = 0;
    CVictoryConditionManager saved(2, 2);
    Read(saved, TWO_FACTIONS);
    // Given against the file order, so the check after loading can tell the saved order from the
    // order of the aims.
    saved.SetFactionConditions(Faction("west"), {"w2", "1.1.1.0", "w1", "1936.5.6.7"});
    saved.SetFactionConditions(Faction("east"), {"e1", "2.1.1.0", "e2", "2.1.1.1", "e3"});
    EXPECT_EQ(saved.GetChosenTexts(1), (std::vector<CString>{"e1", "2.1.1.0", "e2", "2.1.1.1"}))
        << "the trailing text without a date is passed over";
    Flag("e1", true);
    Flag("e2", true);
    // The finish has to happen before saving, since the flag it leaves is part of what is saved.
    ASSERT_TRUE(Update(saved, Day("1940.1.1"), END)) << "east holds both";

    MemoryWriter out(binary);
    out.Writer().WriteGameState(saved);
    CVictoryConditionManager loaded(2, 2);
    // The aims are read before the save. A save names conditions by text, and those names must
    // already be there to be found.
    Read(loaded, TWO_FACTIONS);
    MakeReader(out.Bytes(), binary)->ReadObject(loaded);

    // A finish read from a save is kept apart from one reached in this game: the first blocks a
    // finish by number, while the end date can still bring one.
    EXPECT_FALSE(loaded.IsFinished());
    EXPECT_TRUE(loaded.IsLoadedFinished());
    const auto& west = *loaded.GetChosenConditions(Faction("west"));
    ASSERT_EQ(west.size(), 2U);
    EXPECT_EQ(west[0]->GetName(), CString("w2")) << "the saved order";
    EXPECT_FALSE(west[0]->IsFulfilled()) << "1.1.1: chosen, not fulfilled";
    EXPECT_TRUE(west[1]->IsFulfilled()) << "a date after 2.1.1";
    EXPECT_EQ(west[1]->GetDate().ToText(), CString("1936.5.6.7"));
    EXPECT_EQ(loaded.GetChosenTexts(1), saved.GetChosenTexts(1));
    EXPECT_EQ(loaded.GetFulfilledCount(Faction("east")), 2) << "fulfilled from their dates";

    // After the save was finished, the number no longer finishes the game; a second save keeps it so.
    EXPECT_FALSE(Update(loaded, Day("1940.1.2"), END));
    // Saves the loaded manager again, so the mark must be written from its loaded form too and not
    // only from a finish in the running game.
    MemoryWriter again(binary);
    again.Writer().WriteGameState(loaded);
    CVictoryConditionManager reloaded(2, 2);
    Read(reloaded, TWO_FACTIONS);
    MakeReader(again.Bytes(), binary)->ReadObject(reloaded);
    EXPECT_TRUE(reloaded.IsLoadedFinished());
    EXPECT_FALSE(Update(reloaded, Day("1940.1.3"), END));
    EXPECT_TRUE(Update(reloaded, END, END)) << "the end date still does";
    // One notice from the finish before the save and one from the end date.
    EXPECT_EQ(m_Notices, 2) << (binary ? "binary" : "text");
    // The global flags belong to the shared game state and would otherwise still be set for the
    // second format.
    Flag("e1", false);
    Flag("e2", false);
  }
}

TEST_F(VictoryConditionsTest, TheCommandCarriesTheTextsOnlyForARealFactionSentByTheHost)
{
  // The command is given no manager when it runs, so the test looks at the one inside the game
  // state, where the choice arrives.
  CVictoryConditionManager& manager = CCurrentGameState::GetInstance()->GetVictoryConditions();
  Read(manager, TWO_FACTIONS);
  ExpectRoundTrip(CChooseVictoryConditionsCommand(Faction("west"), {"w1", "1936.1.1.0"}));
  ExpectRoundTrip(CChooseVictoryConditionsCommand());
  // A faction that is not real and an empty list are left out of the text altogether, instead of
  // being written with an empty value.
  EXPECT_EQ(TextOf(CChooseVictoryConditionsCommand(Faction("nobody"), {})).find("faction"), std::string::npos);
  EXPECT_EQ(TextOf(CChooseVictoryConditionsCommand(Faction("west"), {})).find("\nvictory_conditions"),
            std::string::npos);

  const struct
  {
    const CFaction* faction;
    int32_t sender;
    bool valid;
  } cases[] = {
      {Faction("west"), CSession::FIRST_MACHINE_ID, true},
      {Faction("west"), CSession::FIRST_MACHINE_ID + 1, false},
      {Faction("nobody"), CSession::FIRST_MACHINE_ID, false},
      {nullptr, CSession::FIRST_MACHINE_ID, false},
  };
  for (const auto& c : cases)
  {
    CChooseVictoryConditionsCommand command(c.faction, {"w1", "1936.1.1.0"});
    // Validity depends on the sender, so the id is set before asking.
    command.SetSenderMachineId(c.sender);
    EXPECT_EQ(command.IsValid(), c.valid) << c.sender;
  }

  // The command goes through its text form before it runs, as it would when read from a stream.
  // East has "e2" but no "none", so one condition remains and keeps the date it was sent with.
  std::unique_ptr<CCommand> read =
      FromText(TextOf(CChooseVictoryConditionsCommand(Faction("east"), {"e2", "1937.2.3.0", "none", "1.1.1.0"})));
  ASSERT_NE(read, nullptr);
  read->Execute();
  ASSERT_EQ(manager.GetChosenCount(Faction("east")), 1) << "a name the faction does not have is passed over";
  EXPECT_EQ((*manager.GetChosenConditions(Faction("east")))[0]->GetDate().ToText(), CString("1937.2.3.0"));
  // Replaces the earlier choice instead of adding to it, so the count falls from 1 to 0.
  CChooseVictoryConditionsCommand(Faction("east"), {}).Execute();
  EXPECT_EQ(manager.GetChosenCount(Faction("east")), 0) << "an empty list chooses nothing";
}
} // namespace
