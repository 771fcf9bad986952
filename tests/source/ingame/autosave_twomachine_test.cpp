// The automatic save of a network game, each machine in a process of its own: the clock owner's setting decides,
// only it writes, and both machines show the notice until the owner's closing command.
#include "config/settings.h"
#include "files/virtualfilesystem.h"
#include "ingame/ingameidler.h"
#include "posix/monotoniccounter.h"
#include "posix/systemlayer.h"
#include "source/state/headlessfixture.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The host plays WMA and saves weekly, the client LKL and never; the week's first day is 1936.1.5.
TEST_F(TwoMachineTest, TheHostsWeeklySaveIsWrittenByTheHostAloneWhileBothMachinesShowTheNotice)
{
  constexpr int32_t DAYS = 6;
  const auto play = [](int32_t interval)
  {
    return [interval](CHeadlessGame& game, SMachineReport& report)
    {
      // A save is renamed into place by the platform's file operations.
      static SystemLayer system(GetMonotonicCounter(), nullptr, nullptr);
      SetSystem(&system);
      GetSettings()->SetAutosaveInterval(interval);
      RecordDays(game, report, MachineLocalMembers(), DAYS);
      // The owner's two commands can reach a machine that lags within one frame, which then never draws the
      // notice: what every machine must show is that the owner's start reached it, and its end after it.
      std::string requests;
      game.SetAutosaveRequestHandler([&requests](bool start) { requests += start ? "start " : "end "; });
      for (int32_t hour = 1; hour <= DAYS * 24; ++hour)
      {
        if (!game.AdvanceTo(HoursAfterStart(hour)))
        {
          report.Fail("stopped at " + DateText(game));
          break;
        }
      }
      game.SetAutosaveRequestHandler(nullptr);
      const std::filesystem::path saves =
          std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetStdString()) / "save games";
      report.notes["written"] = std::filesystem::exists(saves / "autosave.vak") ? "yes" : "no";
      report.notes["requests"] = requests;
      report.notes["notice at the end"] = game.GetIdler().IsAutosaveNoticeShown() ? "yes" : "no";
      report.notes["request at the end"] = game.GetIdler().IsAutosaveRequested() ? "yes" : "no";
      GetSettings()->SetAutosaveInterval(AUTOSAVE_YEARLY);
      SetSystem(nullptr);
    };
  };
  const SRun run = RunTwoMachines(play(AUTOSAVE_WEEKLY), play(AUTOSAVE_NEVER));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "written"), "yes");
  EXPECT_EQ(Note(run.client, "written"), "no") << "only the clock's owner writes";
  EXPECT_EQ(Note(run.client, "requests"), "start end ") << "the client follows the owner's start and end";
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "notice at the end"), "no");
    EXPECT_EQ(Note(*report, "request at the end"), "no");
  }
}
