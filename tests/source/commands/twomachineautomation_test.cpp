// The automation switch of the country screens between the two machines of a network game, each in a process of
// its own: a player hands an area of its own to the AI on every machine, and no other entry changes.
#include "commands/setupcommands.h"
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
}
} // namespace

TEST_F(TwoMachineTest, AClientsProductionGoesToTheAIInItsOwnEntryOnBothMachinesAndTheDaysStayEqual)
{
  constexpr int32_t DAYS = 3;
  const MachineScript host = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordDays(game, report, MachineLocalMembers(), DAYS);
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
    NoteAutomation(game, report);
  };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordDays(game, report, MachineLocalMembers(), DAYS, [&game](int32_t day)
    {
      if (day != 1)
        return;
      CSession& session = game.GetSession();
      session.PostCommand(
          std::make_unique<CSetAutomationCommand>(session.GetMachineId(), CPlayer::AUTOMATION_PRODUCTION, 1));
      // The host's entry is not this machine's to change: every machine refuses it.
      session.PostCommand(std::make_unique<CSetAutomationCommand>(HOST_MACHINE, CPlayer::AUTOMATION_PRODUCTION, 1));
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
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
  }
}
