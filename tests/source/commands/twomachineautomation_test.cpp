// The automation switch of the country screens between the two machines of a network game, each in a process of
// its own: a player hands an area of its own (production, foreign policy) to the AI on every machine, no other entry
// changes, and the minister of that area starts on the player's own machine alone.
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
// Each player's automation of the area, by machine, and whether this machine's own country has the area's minister.
void NoteAutomation(CHeadlessGame& game, SMachineReport& report, int32_t area)
{
  const CCurrentGameState& state = game.GetGameState();
  for (const CPlayer& player : state.GetPlayers())
    report.notes["area of " + std::to_string(player.GetMachineId())] = std::to_string(player.GetAutomation(area));
  const CCountry* own = state.HasLocalPlayer() ? state.GetLocalPlayer().GetCountry().GetCountry() : nullptr;
  const CTorAI* ai = own != nullptr ? own->GetAI() : nullptr;
  report.notes["own ai"] = ai != nullptr ? "yes" : "no";
  const bool minister = ai != nullptr && (area == CPlayer::AUTOMATION_PRODUCTION ? ai->GetProductionMinister() != nullptr
                                                                                : ai->GetForeignMinister() != nullptr);
  report.notes["own minister"] = minister ? "yes" : "no";
}
} // namespace

// Production, and foreign policy (the area the diplomacy screen's box hands over).
TEST_F(TwoMachineTest, AClientsAreaGoesToTheAIInItsOwnEntryOnBothMachinesAndTheDaysStayEqual)
{
  constexpr int32_t DAYS = 3;
  for (const int32_t area : {int32_t{CPlayer::AUTOMATION_PRODUCTION}, int32_t{CPlayer::AUTOMATION_FOREIGN_POLICY}})
  {
    SCOPED_TRACE("area " + std::to_string(area));
    const MachineScript host = [area](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, DAYS);
      NoteAutomation(game, report, area);
    };
    const MachineScript client = [area](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, DAYS, [&game, area](int32_t day)
      {
        if (day != 1)
          return;
        CSession& session = game.GetSession();
        session.PostCommand(std::make_unique<CSetAutomationCommand>(session.GetMachineId(), area, 1));
        // The host's entry is not this machine's to change: every machine refuses it.
        session.PostCommand(std::make_unique<CSetAutomationCommand>(HOST_MACHINE, area, 1));
      });
      report.notes["client"] = std::to_string(game.GetSession().GetMachineId());
      NoteAutomation(game, report, area);
    };
    const SRun run = RunTwoMachines(host, client);
    ASSERT_TRUE(BothRan(run));
    EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
    const std::string clientMachine = Note(run.client, "client");
    for (const SMachineReport* report : {&run.host, &run.client})
    {
      EXPECT_EQ(Note(*report, "area of " + clientMachine), "1");
      EXPECT_EQ(Note(*report, "area of " + std::to_string(HOST_MACHINE)), "0");
      EXPECT_EQ(Note(*report, "own ai"), "yes");
    }
    EXPECT_EQ(Note(run.client, "own minister"), "yes") << "the client's country's, on the client";
    EXPECT_EQ(Note(run.host, "own minister"), "no") << "the host's area stays the host's";
  }
}
