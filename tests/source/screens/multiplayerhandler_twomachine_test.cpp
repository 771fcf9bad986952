// A client that leaves a game of two machines: the host's multiplayer handler takes its player out, frees its country,
// pauses and tells the chat; handing the country to the AI and continuing runs the game on with the country
// computer-run. Both machines agree on every day they both played.
#include "screens/multiplayer/multiplayerhandler.h"

#include "commands/chatmessage.h"
#include "country/country.h"
#include "gui/chatmessage.h"
#include "log/logcategories.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <string>

TEST_F(TwoMachineTest, AClientThatLeavesIsTakenOutAndItsCountryRunsOnUnderTheAI)
{
  constexpr int32_t LEAVE_DAY = 2;
  constexpr int32_t LAST_DAY = 5;
  const auto host = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_AI});
    CMultiplayerHandler handler(game.GetIdler(), nullptr);
    RecordDays(game, report, MachineLocalMembers(), LAST_DAY);
    const CTorDate end = HoursAfterStart(LAST_DAY * 24);
    // The client leaves after its second day; the handler's pause stops the hours.
    if (game.AdvanceTo(end))
    {
      report.Fail("the game ran on without a pause");
      return;
    }
    if (!game.RunFramesUntil([&] { return handler.IsShown() && game.GetIdler().IsPaused(); }))
    {
      report.Fail("no pause after the client left");
      return;
    }
    CCurrentGameState& state = game.GetGameState();
    const CCountryTag lkl = CCountryDataBase::GetInstance()->GetCountryByTag("LKL");
    report.notes["waiting"] = handler.GetAICountries().size() == 1 && handler.GetAICountries()[0] == lkl ? "LKL" : "?";
    report.notes["players"] = std::to_string(state.GetPlayers().GetSize());
    report.notes["freed"] = std::to_string(CountLines(log, "AI will control LKL"));
    const auto& chat = state.GetChatBuffer().GetItems();
    report.notes["chat"] = chat.empty() ? "" : chat.back()->text.GetStdString();
    handler.OnAIButton();
    handler.OnContinueButton();
    if (!game.RunFramesUntil([&] { return !game.GetIdler().IsPaused(); }) || !game.AdvanceTo(end))
    {
      report.Fail("the game did not run on: " + DateText(game));
      return;
    }
    report.notes["controller"] = std::to_string(state.GetController(lkl));
    report.notes["ai"] = lkl.GetCountry()->GetAI() != nullptr ? "yes" : "no";
    report.notes["end"] = DateText(game);
  };
  const auto client = [](CHeadlessGame& game, SMachineReport& report) { PlayRecordedDays(game, report, LEAVE_DAY); };
  SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  // The days the host played alone are its own.
  for (int32_t day = LEAVE_DAY + 1; day <= LAST_DAY; ++day)
    run.host.days.erase(day);
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(run.client.days.size(), static_cast<size_t>(LEAVE_DAY));
  EXPECT_EQ(Note(run.host, "waiting"), "LKL");
  EXPECT_EQ(Note(run.host, "players"), "1");
  EXPECT_EQ(Note(run.host, "freed"), "1");
  EXPECT_EQ(Note(run.host, "chat"), "Client left the game.");
  EXPECT_EQ(Note(run.host, "controller"), "0");
  EXPECT_EQ(Note(run.host, "ai"), "yes");
  EXPECT_EQ(Note(run.host, "end"), std::string(HoursAfterStart(LAST_DAY * 24).ToText().GetCharPtr()));
}
