// The events and the decisions read anew in a running game through the console's command: what the game held of
// the old ones names the new ones (the fired-once memory, the countries' candidates, the open event windows, the
// strategies' war targets), what went with a definition that is gone goes too, and the game saves and plays on
// as the game that read nothing.
#include "ai/aistrategy.h"
#include "commands/consolecommand.h"
#include "country/country.h"
#include "events/decision.h"
#include "events/event.h"
#include "events/eventcandidates.h"
#include "events/eventmanager.h"
#include "events/eventwindow.h"
#include "events/pendingeventpicks.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
class DataReloadTest : public TwoMachineTest
{
protected:
  // The line run for the country as the machine sends it.
  static void Run(const char* country, const char* line, int32_t sender)
  {
    CConsoleCommand command(CCountryTag::Find(country), CString(line));
    command.SetSenderMachineId(sender);
    command.Execute();
  }

  static std::string SampleFile(const std::string& path)
  {
    std::ifstream in(std::string(KESTREL_DATA_DIR) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static std::string Replaced(std::string text, const std::string& from, const std::string& to)
  {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
      text.replace(at, from.size(), to);
    return text;
  }

  // Each country's candidates by id.
  static std::map<std::string, std::vector<uint32_t>> CandidateIds(const CCurrentGameState& state)
  {
    std::map<std::string, std::vector<uint32_t>> ids;
    for (const CCountry* country : state.GetCountries())
      if (country != nullptr)
        for (const CEvent* event : country->GetEventCandidates().GetEvents())
          ids[country->GetCountryTag().GetTag()].push_back(event->GetId().GetNumber());
    return ids;
  }

  static CEventWindow* FindWindow(CHeadlessGame& game, uint32_t event)
  {
    for (const std::unique_ptr<CUpdateable>& updateable : game.GetIdler().GetUpdateables())
      if (auto* window = dynamic_cast<CEventWindow*>(updateable.get()))
        if (window->GetEvent() != nullptr && window->GetEvent()->GetId().GetNumber() == event)
          return window;
    return nullptr;
  }

  static void PlayWestmarch(CHeadlessGame& game)
  {
    game.RecordPlayers({SHeadlessPlayer{CString("Player"), game.GetSession().GetMachineId(), CString("WMA")}});
  }

  // The running game saved in both forms, each loaded into a fresh game of the same player, which saves the same
  // bytes again.
  void ExpectLoadedGamesOfThePlayerSaveTheSame()
  {
    const std::string text = SaveBody(false);
    const std::string binary = SaveBody(true);
    for (const bool fromBinary : {false, true})
    {
      SCOPED_TRACE(fromBinary ? "from binary" : "from text");
      PlayWestmarch(Start());
      ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
      EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
      EXPECT_TRUE(SaveBody(true) == binary);
    }
  }

  // The local player plays Westmarch; the harvest (1001) opens its window, the congress (1002, fired once)
  // fires for Egtvard, and the month's pass finds the candidates.
  CEventWindow* StartWithFiredEvents()
  {
    CHeadlessGame& game = Start();
    PlayWestmarch(game);
    CCurrentGameState& state = game.GetGameState();
    CEventManager& manager = *CEventManager::GetInstance();
    CEventScope congress(77);
    congress.country = CCountryTag::Find("EGT");
    manager.FireEvent(*CEvent::Find(1002), congress);
    manager.MonthlyUpdate();
    CEventScope harvest(4321);
    harvest.country = state.GetLocalCountry();
    manager.FireEvent(*CEvent::Find(1001), harvest);
    return FindWindow(game, 1001);
  }
};
} // namespace

TEST_F(DataReloadTest, EventsReadAgainKeepTheirFiredOnceMemoryCandidatesAndOpenWindows)
{
  ASSERT_NE(StartWithFiredEvents(), nullptr);
  CCurrentGameState& state = m_Game->GetGameState();
  ASSERT_TRUE(state.IsEventFired(CEvent::Find(1002)));
  const int32_t fired = state.GetFiredEventCount();
  const auto candidates = CandidateIds(state);
  ASSERT_FALSE(candidates.empty());
  const std::string before = SaveBody(false);

  // Another machine's line for the player's country is refused: the new title is not read.
  Put("events/sample.txt", Replaced(SampleFile("events/sample.txt"), "EVT_1001_NAME", "EVT_1001_READ_AGAIN"));
  Run("WMA", "reloadevents", m_Game->GetSession().GetMachineId() + 1);
  EXPECT_EQ(CEvent::Find(1001)->GetTitle(), CString("EVT_1001_NAME"));
  Run("WMA", "reloadevents", m_Game->GetSession().GetMachineId());
  ASSERT_NE(CEvent::Find(1001), nullptr);
  EXPECT_EQ(CEvent::Find(1001)->GetTitle(), CString("EVT_1001_READ_AGAIN")) << "read again";

  EXPECT_TRUE(state.IsEventFired(CEvent::Find(1002)));
  EXPECT_EQ(state.GetFiredEventCount(), fired);
  EXPECT_EQ(CandidateIds(state), candidates);
  EXPECT_EQ(FirstDifference(before, SaveBody(false)), "") << "the game holds what it held";
  CEventWindow* window = FindWindow(*m_Game, 1001);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetEvent(), CEvent::Find(1001));
  EXPECT_TRUE(m_Game->GetIdler().HasOpenEventWindow(CEvent::Find(1001)));

  // The next month's pass leaves the congress out, and the window's pick runs the new event's option.
  CTorDate month = state.GetCurrentDate();
  month.AddMonths(1);
  state.SetCurrentDate(month);
  CEventManager::GetInstance()->MonthlyUpdate();
  for (const auto& [country, ids] : CandidateIds(state))
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 1002u), 0) << country << " is offered the congress again";
  window->SelectOption(0);
  ASSERT_TRUE(m_Game->AdvanceHours(2));
  EXPECT_TRUE(state.GetLocalCountry().GetCountry()->GetFlags().IsFlagSet("harvest_feast"));
  ExpectLoadedGamesOfThePlayerSaveTheSame();
}

TEST_F(DataReloadTest, WhatNamedAnEventThatWentOrChangedItsOptionsGoesWithIt)
{
  struct SCase
  {
    const char* name;
    std::vector<std::pair<const char*, const char*>> changes;
    bool windowStays;
    bool congressFired;
  };
  const SCase cases[] = {
      {"as they were", {}, true, true},
      {"the harvest and the congress gone", {{"id = 1001\r\n", "id = 1901\r\n"}, {"id = 1002\r\n", "id = 1902\r\n"}},
       false, false},
      {"the congress gone", {{"id = 1002\r\n", "id = 1902\r\n"}}, true, false},
      {"a third option for the harvest",
       {{"option = { name = \"EVT_1001_B\"", "option = { name = \"EVT_1001_C\" }\r\n\toption = { name = \"EVT_1001_B\""}},
       false, true},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Put("events/sample.txt", SampleFile("events/sample.txt"));
    ASSERT_NE(StartWithFiredEvents(), nullptr);
    CCurrentGameState& state = m_Game->GetGameState();
    const int32_t fired = state.GetFiredEventCount();
    std::string events = SampleFile("events/sample.txt");
    for (const auto& [from, to] : c.changes)
      events = Replaced(events, from, to);
    Put("events/sample.txt", events);
    Run("WMA", "reloadevents", m_Game->GetSession().GetMachineId());

    EXPECT_EQ(FindWindow(*m_Game, 1001) != nullptr, c.windowStays);
    EXPECT_EQ(m_Game->GetIdler().HasOpenEventWindow(CEvent::Find(1001)), c.windowStays);
    ASSERT_TRUE(m_Game->AdvanceHours(2));
    EXPECT_EQ(FindWindow(*m_Game, 1001) != nullptr, c.windowStays);
    const bool harvest = CEvent::Find(1001) != nullptr;
    EXPECT_EQ(state.GetPendingEventPicks().Find(1001, state.GetLocalCountry(), 4321) >= 0, harvest)
        << "a closed window posts nothing; the pick of an event that went goes";
    EXPECT_EQ(state.IsEventFired(CEvent::Find(1002)), c.congressFired);
    EXPECT_EQ(state.GetFiredEventCount(), c.congressFired ? fired : fired - 1);
    for (const auto& [country, ids] : CandidateIds(state))
      for (const uint32_t id : ids)
        EXPECT_NE(CEvent::Find(id), nullptr) << country << " keeps the candidate " << id;
    ExpectLoadedGamesOfThePlayerSaveTheSame();
  }
}

TEST_F(DataReloadTest, DecisionsReadAgainKeepTheWarsPreparedByThemAndDropThoseWhoseDecisionWent)
{
  CHeadlessGame& game = Start();
  CDecisionTable& table = CDecisionTable::Get();
  CCountry& egtvard = *CCountryTag::Find("EGT").GetCountry();
  CAIStrategy& strategy = egtvard.GetAIStrategy();
  const CCountryTag westmarch = CCountryTag::Find("WMA");
  const CCountryTag lakeland = CCountryTag::Find("LKL");
  strategy.PrepareWarDecision(westmarch, 10.0f, table.FindDecision(CString("fortify_the_border")), false);
  strategy.PrepareWarDecision(lakeland, 5.0f, &table.Add(CString("not_in_the_files")), true);
  egtvard.GetEventStrategy().PrepareWarDecision(westmarch, 3.0f, table.FindDecision(CString("fortify_the_border")),
                                                true);
  ASSERT_EQ(strategy.GetWarTargets().size(), 2u);

  Run("EGT", "reloaddecisions", game.GetSession().GetMachineId() + 1);
  EXPECT_NE(strategy.GetWarTarget(lakeland), nullptr) << "another machine's line is refused";
  Run("EGT", "reloaddecisions", game.GetSession().GetMachineId());

  for (CAIStrategy* kept : {&strategy, &egtvard.GetEventStrategy()})
  {
    const CCountryWarTargetValue* target = kept->GetWarTarget(westmarch);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetDecision(), table.FindDecision(CString("fortify_the_border")));
  }
  EXPECT_EQ(strategy.GetWarTarget(lakeland), nullptr) << "its decision is not in the files";
  EXPECT_EQ(table.FindDecision(CString("not_in_the_files")), nullptr);
  ExpectLoadedGamesSaveTheSame();
}

// The console's reloads on day 33 of 45, after the month's pass found the candidates and the congress's date: each
// day ends as the game's without them.
TEST_F(DataReloadTest, AGameThatReadItsEventsAndDecisionsAgainPlaysOnAsTheGameThatDidNot)
{
  constexpr int32_t DAYS = 45;
  constexpr int32_t RELOAD = 33;
  const auto play = [this, RELOAD](bool reload)
  {
    CHeadlessGame& game = Start();
    SMachineReport report;
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      report.notes["title on day " + std::to_string(day)] = CEvent::Find(1001)->GetTitle().GetStdString();
      if (!reload || day != RELOAD)
        return;
      // A title the game does not keep shows that the files were read.
      Put("events/sample.txt", Replaced(SampleFile("events/sample.txt"), "EVT_1001_NAME", "EVT_1001_READ_AGAIN"));
      for (const char* word : {"reloadevents", "reloaddecisions"})
        game.GetSession().PostCommand(std::make_unique<CConsoleCommand>(CCountryTag::Find("WMA"), CString(word)));
    });
    EXPECT_EQ(report.failure, "");
    return report;
  };
  const SMachineReport kept = play(false);
  const SMachineReport reloaded = play(true);
  ASSERT_EQ(kept.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(Note(reloaded, "title on day " + std::to_string(RELOAD + 1)), "EVT_1001_READ_AGAIN");
  EXPECT_EQ(FirstDifferingDay(kept, reloaded), "");
}
