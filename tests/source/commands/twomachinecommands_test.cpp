// Commands between the two machines of a network game, each in a process of its own.
#include "source/commands/testkinds.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::string Runs(const char* letters) { return std::to_string(CCountryTestCommand::Runs()[letters]); }
} // namespace

TEST_F(TwoMachineTest, AClientsCommandForTheHostsCountryRunsNowhereAndOneForItsOwnRunsOnBoth)
{
  constexpr int32_t DAYS = 3;
  // Each process runs this before its game starts: the host's is forked from here, the client's runs it anew.
  GetCommandPrototypeTable().Register(std::make_unique<CCountryTestCommand>());
  const std::string lost = "COMMAND LOST! " + std::to_string(KEYWORD_DUMMY) + ";";
  const MachineScript host = [&lost](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    RecordDays(game, report, MachineLocalMembers(), DAYS);
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
    report.notes["refused"] = std::to_string(CountLines(log, lost));
    report.notes["runs for WMA"] = Runs("WMA");
    report.notes["runs for LKL"] = Runs("LKL");
  };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    // The host plays WMA, this machine LKL. Posted once the host's hours run, so that its log records the
    // refusal.
    RecordDays(game, report, MachineLocalMembers(), DAYS, [&game](int32_t day)
    {
      if (day != 1)
        return;
      for (const char* letters : {"WMA", "LKL"})
      {
        auto command = std::make_unique<CCountryTestCommand>();
        command->country = CCountryDataBase::GetInstance()->GetCountryByTag(letters);
        command->money = CFixedPoint::FromRaw(5000);
        game.GetSession().PostCommand(std::move(command));
      }
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
    report.notes["runs for WMA"] = Runs("WMA");
    report.notes["runs for LKL"] = Runs("LKL");
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(run.host.failure.empty() && run.client.failure.empty())
      << "host: " << run.host.failure << "; client: " << run.client.failure;
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "runs for WMA"), "0");
    EXPECT_EQ(Note(*report, "runs for LKL"), "1");
  }
  EXPECT_EQ(Note(run.host, "refused"), "1");
}
