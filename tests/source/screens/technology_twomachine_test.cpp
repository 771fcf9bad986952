// The technology screen's abort dialog on two machines: the client's player stops a research through it, and a
// stop agreed to after the research ended is refused on both machines.
#include "commands/researchcommands.h"
#include "country/country.h"
#include "net/session.h"
#include "screens/technology/technologyabortdialog.h"
#include "source/state/headlessfixture.h"
#include "support/researchset.h"
#include "technology/technology.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
const CTechnology& Technology(const char* key) { return *CTechnologyDataBase::GetInstance()->GetTechnology(key); }

std::string ResearchOf(const char* letters) { return ResearchSetText(*CCountryTag::Find(letters).GetCountry()); }
} // namespace

// The client plays LKL: day 1 it starts radar research and textile production, day 2 it agrees to stop radar
// research, day 3 again, when nothing of it is left to stop.
TEST_F(TwoMachineTest, AClientsAbortDialogStopsItsResearchOnBothMachinesAndALateOneIsRefusedOnBoth)
{
  constexpr int32_t DAYS = 4;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        report.notes["day " + std::to_string(day)] = ResearchOf("LKL");
        if (host)
          return;
        const CCountryTag lkl = game.GetIdler().GetPlayerTag();
        if (day == 1)
          for (const char* key : {"radar_research", "textile_production"})
            game.GetSession().PostCommand(std::make_unique<CStartResearchCommand>(lkl, &Technology(key), 3));
        if (day == 2 || day == 3)
        {
          CTechnologyAbortDialog dialog(Technology("radar_research"), &game.GetIdler());
          dialog.OnAgree();
          report.notes["open after day " + std::to_string(day)] = dialog.IsOpen() ? "yes" : "no";
        }
      });
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 2; day <= DAYS; ++day)
  {
    const std::string name = "day " + std::to_string(day);
    EXPECT_EQ(Note(run.host, name), Note(run.client, name)) << day;
  }
  EXPECT_EQ(Note(run.host, "day 2"), "textile_production 3; radar_research 3; ");
  EXPECT_EQ(Note(run.host, "day 3"), "textile_production 3; ");
  EXPECT_EQ(Note(run.host, "day 4"), "textile_production 3; ") << "the late stop changes nothing";
  EXPECT_EQ(Note(run.client, "open after day 2"), "no");
  EXPECT_EQ(Note(run.client, "open after day 3"), "no");
}
