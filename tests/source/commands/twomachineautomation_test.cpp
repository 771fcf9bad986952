// The automation switch of the country screens between the two machines of a network game, each in a process of
// its own: a player hands an area of its own to the AI on every machine, no other entry changes, and the minister
// of that area starts on the player's own machine alone.
#include "ai/ai.h"
#include "commands/setupcommands.h"
#include "country/country.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Each player's production automation, by machine.
void NoteAutomation(CHeadlessGame& game, SMachineReport& report)
{
  const CCurrentGameState& state = game.GetGameState();
  for (const CPlayer& player : state.GetPlayers())
    report.notes["production of " + std::to_string(player.GetMachineId())] =
        std::to_string(player.GetAutomation(CPlayer::AUTOMATION_PRODUCTION));
  // Whether this machine's own country has its production minister.
  const CCountry* own = state.HasLocalPlayer() ? state.GetLocalPlayer().GetCountry().GetCountry() : nullptr;
  const CTorAI* ai = own != nullptr ? own->GetAI() : nullptr;
  report.notes["own ai"] = ai != nullptr ? "yes" : "no";
  report.notes["own production minister"] = ai != nullptr && ai->GetProductionMinister() != nullptr ? "yes" : "no";
}
} // namespace

TEST_F(TwoMachineTest, AClientsProductionGoesToTheAIInItsOwnEntryOnBothMachinesAndTheDaysStayEqual)
{
  constexpr int32_t DAYS = 3;
  const MachineScript host = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS);
    NoteAutomation(game, report);
  };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game](int32_t day)
    {
      if (day != 1)
        return;
      CSession& session = game.GetSession();
      session.PostCommand(
          std::make_unique<CSetAutomationCommand>(session.GetMachineId(), CPlayer::AUTOMATION_PRODUCTION, 1));
      // The host's entry is not this machine's to change: every machine refuses it.
      session.PostCommand(std::make_unique<CSetAutomationCommand>(HOST_MACHINE, CPlayer::AUTOMATION_PRODUCTION, 1));
    });
    report.notes["client"] = std::to_string(game.GetSession().GetMachineId());
    NoteAutomation(game, report);
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string clientMachine = Note(run.client, "client");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "production of " + clientMachine), "1");
    EXPECT_EQ(Note(*report, "production of " + std::to_string(HOST_MACHINE)), "0");
    EXPECT_EQ(Note(*report, "own ai"), "yes");
  }
  EXPECT_EQ(Note(run.client, "own production minister"), "yes") << "the client's country's, on the client";
  EXPECT_EQ(Note(run.host, "own production minister"), "no") << "the host's area stays the host's";
}
