// Picks of fired events in a running game: one waiting across a save, and the picks of two machines, each in a
// process of its own.
#include "events/eventcommands.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "events/eventwindow.h"
#include "events/pendingeventpicks.h"
#include "log/logcategories.h"
#include "messages/messagevalue.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using EventPickGameTest = HeadlessTest;

CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// The scope the test fires the sample's harvest (1001) in for the country: its first option fires the feast
// (1003), which marks the country "harvest_feast".
CEventScope HarvestScope(const char* letters, int32_t seed)
{
  CEventScope scope(seed);
  scope.country = Find(letters);
  return scope;
}

int32_t CountPending(const CCurrentGameState& state, uint32_t event, const char* letters)
{
  int32_t count = 0;
  for (const SPendingEventPick& pick : state.GetPendingEventPicks().GetPicks())
    count += pick.event == event && pick.country == Find(letters) ? 1 : 0;
  return count;
}

std::string Yes(bool value) { return value ? "yes" : "no"; }
} // namespace

TEST_F(EventPickGameTest, APickWaitingAtASaveRunsOnceInTheLoadedGame)
{
  CHeadlessGame& running = Start();
  CEventManager::GetInstance()->FireEvent(*CEvent::Find(1001), HarvestScope("EGT", 77));
  ASSERT_EQ(CountPending(running.GetGameState(), 1001, "EGT"), 1);
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);

  CHeadlessGame& loaded = Start();
  CCurrentGameState& state = loaded.GetGameState();
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
  }
  ASSERT_EQ(CountPending(state, 1001, "EGT"), 1);
  // The same pick twice: the second finds its firing taken.
  for (int copy = 0; copy < 2; ++copy)
    loaded.GetSession().PostCommand(
        std::make_unique<CSelectEventOptionCommand>(CEvent::Find(1001), HarvestScope("EGT", 77), 0));
  ASSERT_TRUE(loaded.AdvanceHours(2));
  EXPECT_EQ(CountPending(state, 1001, "EGT"), 0);
  EXPECT_TRUE(Find("EGT").GetCountry()->GetFlags().IsFlagSet("harvest_feast"));
  EXPECT_EQ(CountPending(state, 1003, "EGT"), 0) << "its follow-up is the computer's to pick at once";
  // The player's log tells of the computer's pick in the sample world's words.
  std::vector<std::string> told;
  for (const std::unique_ptr<CMessage>& message : loaded.GetIdler().GetMessageLog())
  {
    const std::string line = message->GetLogText(false).GetCharPtr();
    if (line.find("Harvest") != std::string::npos)
      told.push_back(line);
  }
  EXPECT_EQ(told, (std::vector<std::string>{
                      " 0:00, 1 January, 1936 Eastgate Union: A Good Harvest. They chose Hold a feast. (1001)",
                      " 0:00, 1 January, 1936 Eastgate Union: The Harvest Feast. (1003)"}))
      << "the option ran once";
}

// The host plays WMA, the client LKL; EGT is a computer country whose AI the host holds. On the first day both
// machines fire the harvest for the three. The client picks the first option in each of its windows at once; on
// day 3 it also forges the first option of WMA's harvest, which the host refuses; the host picks in its own
// windows from day 10 on. The host does not wait for the client, which may run days behind it.
TEST_F(TwoMachineTest, PicksOfTheHostsAITheClientsWindowAndAForgedOneKeepTwoMachinesInStep)
{
  constexpr int32_t DAYS = 60;
  constexpr int32_t HOST_PICKS_FROM = 10;
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      RecordingLog log({LOG_KESTREL_ERROR});
      CCurrentGameState& state = game.GetGameState();
      PlayRecordedDays(game, report, DAYS, [&game, &report, &state, host](int32_t day)
      {
        if (day == 1)
          for (const auto& [letters, seed] : {std::pair{"WMA", 11}, std::pair{"LKL", 12}, std::pair{"EGT", 13}})
            CEventManager::GetInstance()->FireEvent(*CEvent::Find(1001), HarvestScope(letters, seed));
        if (!host && day == 3)
          game.GetSession().PostCommand(
              std::make_unique<CSelectEventOptionCommand>(CEvent::Find(1001), HarvestScope("WMA", 11), 0));
        if (!host || day >= HOST_PICKS_FROM)
          for (const std::unique_ptr<CUpdateable>& updateable : game.GetIdler().GetUpdateables())
            if (auto* window = dynamic_cast<CEventWindow*>(updateable.get()))
              window->SelectOption(0);
        const std::string suffix = " on day " + std::to_string(day);
        for (const char* letters : {"WMA", "LKL", "EGT"})
          report.notes[std::string(letters) + " feast" + suffix] =
              Yes(Find(letters).GetCountry()->GetFlags().IsFlagSet("harvest_feast"));
        report.notes["WMA harvest waiting" + suffix] = std::to_string(CountPending(state, 1001, "WMA"));
      });
      report.notes["picks refused"] =
          std::to_string(CountLines(log, "COMMAND LOST! " + std::to_string(KEYWORD_SELECT_EVENT_OPTION) + ";"));
      report.notes["AI picks"] = std::to_string(CEventManager::GetInstance()->GetPostedPicks().size());
      int32_t waiting = 0;
      for (const char* letters : {"WMA", "LKL", "EGT"})
        waiting += CountPending(state, 1001, letters) + CountPending(state, 1003, letters);
      report.notes["harvests and feasts waiting"] = std::to_string(waiting);
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "picks refused"), "1") << "the forged pick, refused where it arrived";
  EXPECT_EQ(Note(run.client, "picks refused"), "0");
  EXPECT_NE(Note(run.host, "AI picks"), "0");
  EXPECT_EQ(Note(run.client, "AI picks"), "0") << "the host alone picks for the computer";
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    // The client's pick runs when the host has it, a day or more after the client made it if the host ran ahead.
    EXPECT_EQ(Note(*report, "LKL feast on day " + std::to_string(DAYS)), "yes") << machine << ": the client's pick";
    for (int32_t day = 1; day <= DAYS; ++day)
      EXPECT_EQ(Note(*report, "LKL feast on day " + std::to_string(day)),
                Note(run.host, "LKL feast on day " + std::to_string(day)))
          << machine << " on day " << day;
    EXPECT_EQ(Note(*report, "EGT feast on day 2"), Note(run.host, "EGT feast on day 2")) << machine;
    EXPECT_EQ(Note(*report, "EGT feast on day " + std::to_string(DAYS)), Note(run.host, "EGT feast on day 2"))
        << machine << ": the AI's one pick";
    EXPECT_EQ(Note(*report, "WMA harvest waiting on day 9"), "1") << machine << ": the forged pick ran nowhere";
    EXPECT_EQ(Note(*report, "WMA feast on day 9"), "no") << machine;
    EXPECT_EQ(Note(*report, "WMA feast on day 11"), "yes") << machine << ": the host's own pick";
    EXPECT_EQ(Note(*report, "harvests and feasts waiting"), "0") << machine;
  }
}
