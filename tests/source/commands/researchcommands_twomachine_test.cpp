// The research commands between the two machines of a network game, each in a process of its own.
#include "commands/researchcommands.h"
#include "country/country.h"
#include "source/state/headlessfixture.h"
#include "support/researchset.h"
#include "technology/researchaioptions.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Each command below takes its technology from here while its script runs, so a machine passes the
// pointer held by the database of its own process.
const CTechnology* Textiles() { return CTechnologyDataBase::GetInstance()->GetTechnology("textile_production"); }

// Dereferences the country without a check, so the letters must name a country of the running
// game. The text lists entries as key and amount, such as "textile_production 3; ", and is empty
// when nothing is researched.
std::string ResearchOf(const char* letters) { return ResearchSetText(*CCountryTag::Find(letters).GetCountry()); }
} // namespace

// The host plays WMA, the client LKL. The client starts, stops and starts again its own research, and tries to stop
// and change the host's.
TEST_F(TwoMachineTest, AClientsResearchStopsRunOnBothMachinesAndOnesForTheHostsCountryNowhere)
{
  // The last commands go out on day 3 and show in the notes of day 4, so five days cover every row
  // of the table.
  constexpr int32_t DAYS = 5;
  // Both machines write under the same keys, which lets one lookup such as "LKL on day 2" serve
  // for either report.
  const auto record = [](SMachineReport& report, int32_t day)
  {
    report.notes["LKL on day " + std::to_string(day)] = ResearchOf("LKL");
    report.notes["WMA on day " + std::to_string(day)] = ResearchOf("WMA");
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      // The note is taken before anything is posted, so a day's note shows the state left by
      // earlier days. The start posted on day 1 is expected first in the note of day 2.
      record(report, day);
      if (day == 1)
        game.GetSession().PostCommand(std::make_unique<CStartResearchCommand>(CCountryTag::Find("WMA"), Textiles(), 4));
    });
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    const CCountryTag lkl = CCountryTag::Find("LKL");
    const CCountryTag wma = CCountryTag::Find("WMA");
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      CSession& session = game.GetSession();
      if (day == 1)
        session.PostCommand(std::make_unique<CStartResearchCommand>(lkl, Textiles(), 3));
      if (day == 2)
      {
        // All three go out on the same day, but only the first names the client's own country. The
        // notes of day 3 must then show LKL without research and WMA still at 4.
        session.PostCommand(std::make_unique<CStopResearchCommand>(lkl, Textiles()));
        session.PostCommand(std::make_unique<CStopResearchCommand>(wma, Textiles()));
        session.PostCommand(std::make_unique<CChangeResearchInvestmentCommand>(wma, Textiles(), 0));
      }
      if (day == 3)
        session.PostCommand(std::make_unique<CStartResearchCommand>(lkl, Textiles(), 1));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  // An empty text means that no day differs. Agreement alone would also hold if both machines were
  // wrong in the same way, so the table below checks the values themselves.
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const struct
  {
    int32_t day;
    const char* lkl;
    const char* wma;
  } expected[] = {
      {2, "textile_production 3; ", "textile_production 4; "},
      {3, "", "textile_production 4; "},
      {4, "textile_production 1; ", "textile_production 4; "},
  };
  for (const auto& e : expected)
    for (const SMachineReport* report : {&run.host, &run.client})
    {
      const std::string day = " on day " + std::to_string(e.day);
      EXPECT_EQ(Note(*report, "LKL" + day), e.lkl) << e.day;
      EXPECT_EQ(Note(*report, "WMA" + day), e.wma) << e.day;
    }
}

namespace
{
// Goals are stored by technology index, so each is turned back into its key, giving entries such
// as "textile_production 2; ". A country without goals gives an empty text.
std::string GoalsOf(const char* letters)
{
  std::string text;
  for (const auto& [index, priority] : CCountryTag::Find(letters).GetCountry()->GetTechGoals())
    text += CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(index)->GetKey().GetString() + " " +
            std::to_string(priority) + "; ";
  return text;
}
} // namespace

// The client adds a goal for its country, changes its priority and drops it, and tries to give the host's country a
// goal; a drop with nothing started for the goal still takes it away on both machines.
TEST_F(TwoMachineTest, AClientsGoalCommandsRunOnBothMachinesAndOneForTheHostsCountryNowhere)
{
  constexpr int32_t DAYS = 4;
  const auto record = [](SMachineReport& report, int32_t day)
  {
    report.notes["LKL on day " + std::to_string(day)] = GoalsOf("LKL");
    report.notes["WMA on day " + std::to_string(day)] = GoalsOf("WMA");
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    // The host posts nothing here, so a goal command that changes WMA could only have come from
    // the client.
    PlayRecordedDays(game, report, DAYS, [&](int32_t day) { record(report, day); });
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    const CCountryTag lkl = CCountryTag::Find("LKL");
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      CSession& session = game.GetSession();
      if (day == 1)
        session.PostCommand(std::make_unique<CSetTechGoalCommand>(lkl, Textiles(), 2));
      if (day == 2)
      {
        // A second command for a technology that is already a goal must change its priority: the
        // note goes from 2 on day 2 to 4 on day 3.
        session.PostCommand(std::make_unique<CSetTechGoalCommand>(lkl, Textiles(), 4));
        session.PostCommand(std::make_unique<CSetTechGoalCommand>(CCountryTag::Find("WMA"), Textiles(), 3));
      }
      if (day == 3)
        session.PostCommand(std::make_unique<CSetTechGoalCommand>(lkl, Textiles(), CSetTechGoalCommand::DROP_GOAL));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  // WMA may have goals of its own from the start, so later days are compared with its first note
  // and not with a fixed text.
  const std::string wmaAtStart = Note(run.host, "WMA on day 1");
  const struct
  {
    int32_t day;
    const char* lkl;
  } expected[] = {{2, "textile_production 2; "}, {3, "textile_production 4; "}, {4, ""}};
  for (const auto& e : expected)
    for (const SMachineReport* report : {&run.host, &run.client})
    {
      const std::string day = " on day " + std::to_string(e.day);
      // The expected entry is searched for within the note, because the country may have other
      // goals beside it.
      EXPECT_NE(Note(*report, "LKL" + day).find(e.lkl), std::string::npos) << e.day << ": " << Note(*report, "LKL" + day);
      // An empty text is found in any string, so the search above proves nothing for day 4. The
      // dropped goal needs this check that the key is absent.
      if (*e.lkl == '\0')
      {
        EXPECT_EQ(Note(*report, "LKL" + day).find("textile_production"), std::string::npos) << e.day;
      }
      EXPECT_EQ(Note(*report, "WMA" + day), wmaAtStart) << e.day;
    }
}

namespace
{
// Joins the fund share with one word for each permission that is set: a share of 25 with only the
// speed permission gives "25.000 speed".
std::string AiOptionsOf(const char* letters)
{
  const CResearchAiOptions& options = CResearchAiOptions::Of(CCountryTag::Find(letters).GetCountry()->GetTechnologyStatus());
  return options.GetFundPercentage().ToScriptText().GetString() + (options.MayChangeSpeed() ? " speed" : "") +
         (options.MayResearchNonGoals() ? " nongoals" : "");
}
} // namespace

// The client sets its country's AI fund share and clears a permission, and tries the host's country's share.
TEST_F(TwoMachineTest, AClientsAiOptionsRunOnBothMachinesAndOnesForTheHostsCountryNowhere)
{
  // Everything is posted on day 1 and checked on day 2, and the third day only runs the comparison
  // of the two machines on.
  constexpr int32_t DAYS = 3;
  using Option = CSetResearchAiOptionCommand;
  const auto record = [](SMachineReport& report, int32_t day)
  {
    report.notes["LKL on day " + std::to_string(day)] = AiOptionsOf("LKL");
    report.notes["WMA on day " + std::to_string(day)] = AiOptionsOf("WMA");
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day) { record(report, day); });
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      if (day != 1)
        return;
      CSession& session = game.GetSession();
      const CCountryTag lkl = CCountryTag::Find("LKL");
      session.PostCommand(std::make_unique<Option>(lkl, Option::FUND_PERCENTAGE, CFixedPoint(25)));
      // A zero value clears the permission, so " nongoals" must be gone from the note of day 2
      // while " speed" stays.
      session.PostCommand(std::make_unique<Option>(lkl, Option::NON_GOALS, CFixedPoint()));
      session.PostCommand(std::make_unique<Option>(CCountryTag::Find("WMA"), Option::FUND_PERCENTAGE, CFixedPoint(80)));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "LKL on day 1"), "0.000 speed nongoals");
    EXPECT_EQ(Note(*report, "LKL on day 2"), "25.000 speed");
    // The client's 80 for the host's country must leave no trace on either machine, so WMA still
    // reads as LKL did on day 1.
    EXPECT_EQ(Note(*report, "WMA on day 2"), "0.000 speed nongoals");
  }
}
