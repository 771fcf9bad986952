// Research goals of a computer country in a network game: only the host, which steers the country, walks them; the
// starts it posts reach both machines as commands.
#include "country/country.h"
#include "log/logcategories.h"
#include "source/state/headlessfixture.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/researchset.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <gtest/gtest.h>

#include <string>

// The host plays WMA, the client LKL; EGT, a computer country, wants radar research (which needs a second level
// of basic industry) and textile production (which the first level allows).
TEST_F(TwoMachineTest, OnlyTheHostWalksAComputerCountrysGoalsAndEachStartRunsOnceOnBothMachines)
{
  constexpr int32_t DAYS = 60;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    ScopedLogSettings debug("debug_log = yes");
    RecordingLog log({LOG_VAK_DEBUG});
    CCountry& egt = *CCountryTag::Find("EGT").GetCountry();
    const bool host = game.GetSession().IsServer();
    if (host)
    {
      egt.AddGoal("radar_research|3");
      egt.AddGoal("textile_production");
    }
    RecordDays(game, report, MachineLocalMembers(), DAYS, [&](int32_t day)
    {
      // The country's daily research step, which the AI does not take yet.
      if (host)
        egt.ResearchGoals(50.0f);
      report.notes["research on day " + std::to_string(day)] = ResearchSetText(egt);
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24 + 1)))
      report.Fail("stopped at " + DateText(game));
    int32_t started = 0;
    for (const std::string& line : log.TrimmedTexts(LOG_VAK_DEBUG))
      started += line.starts_with("**research started for ") ? 1 : 0;
    report.notes["starts"] = std::to_string(started);
    report.notes["goals"] = std::to_string(egt.GetTechGoals().size());
    const CResearchGoals goals(egt);
    report.notes["goal starts"] =
        std::to_string(goals.CountStarts(*CTechnologyDataBase::GetInstance()->GetTechnology("radar_research")) +
                       goals.CountStarts(*CTechnologyDataBase::GetInstance()->GetTechnology("textile_production")));
    report.notes["basic industry"] = std::to_string(
        egt.GetTechnologyStatus().GetLevel(CTechnologyDataBase::GetInstance()->GetTechnology("basic_industry")->GetIndex()));
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string name = "research on day " + std::to_string(day);
    EXPECT_EQ(Note(run.host, name), Note(run.client, name));
  }
  // The prerequisite and the goal that needs nothing more start on the first day's walk.
  EXPECT_NE(Note(run.host, "research on day 2").find("basic_industry 2"), std::string::npos)
      << Note(run.host, "research on day 2");
  EXPECT_NE(Note(run.host, "research on day 2").find("textile_production 2"), std::string::npos);
  EXPECT_EQ(Note(run.host, "goals"), "2");
  EXPECT_EQ(Note(run.client, "goals"), "0") << "the goals are the steering machine's plan";
  EXPECT_EQ(Note(run.client, "goal starts"), "0");
  EXPECT_NE(Note(run.host, "goal starts"), "0");
  EXPECT_NE(Note(run.host, "starts"), "0");
  EXPECT_EQ(Note(run.host, "starts"), Note(run.client, "starts")) << "each start executed once on each machine";
  EXPECT_EQ(Note(run.host, "basic industry"), Note(run.client, "basic industry"));
}
