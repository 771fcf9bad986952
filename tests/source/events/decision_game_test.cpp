// Decisions taken in a running game: on the two machines of a network game, each in a process of its own, and
// across a save.
#include "country/country.h"
#include "events/decision.h"
#include "source/state/headlessfixture.h"
#include "support/takendecisions.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// Allowed once the country holds the flag; each taking adds one to a variable.
const char* const DECISIONS = R"(
diplomatic_decisions = {
  open_the_archives = {
    allow = { has_country_flag = archives_ready }
    effect = { change_variable = { which = archives value = 1 } }
  }
}
)";

bool IsOffered(const char* decision, const char* country)
{
  const CDecision* found = CDecisionTable::Get().FindDecision(CString(decision));
  CEventScope scope;
  scope.country = Find(country);
  return found != nullptr && found->IsPotential(scope) && found->IsAllowed(scope);
}

void Take(const char* decision, const char* country)
{
  CEventScope scope(17);
  scope.country = Find(country);
  CDecisionTable::Get().Execute(*CDecisionTable::Get().FindDecision(CString(decision)), scope);
}

std::string ArchivesOf(const char* country)
{
  return CString(Find(country).GetCountry()->GetVariables().GetVariable(CString("archives")), 3).GetCharPtr();
}

// The client's player (LKL) takes the decision on the first day, before it is allowed, and on the third and
// fourth; both machines give LKL the flag on the second day.
TEST_F(TwoMachineTest, ADecisionRunsOnBothMachinesFromTheDayItIsAllowedAndAgainWhileItHolds)
{
  constexpr int32_t DAYS = 5;
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      CDecisionTable::Get().Read(*MakeReader(DECISIONS));
      PlayRecordedDays(game, report, DAYS, [&report, host](int32_t day)
      {
        if (day == 2)
          Find("LKL").GetCountry()->GetFlags().SetFlag(CString("archives_ready"));
        const std::string suffix = " on day " + std::to_string(day);
        report.notes["offered" + suffix] = IsOffered("open_the_archives", "LKL") ? "yes" : "no";
        report.notes["archives" + suffix] = ArchivesOf("LKL");
        report.notes["taken" + suffix] =
            std::to_string(CountTakenDecisions(*Find("LKL").GetCountry(), "open_the_archives"));
        if (!host && (day == 1 || day == 3 || day == 4))
          Take("open_the_archives", "LKL");
      });
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    EXPECT_EQ(Note(*report, "offered on day 1"), "no") << machine;
    EXPECT_EQ(Note(*report, "offered on day 2"), "yes") << machine << ": from the day it is allowed";
    EXPECT_EQ(Note(*report, "archives on day 3"), "0.000") << machine << ": the early one was skipped";
    EXPECT_EQ(Note(*report, "taken on day 3"), "0") << machine;
    EXPECT_EQ(Note(*report, "archives on day 5"), "2.000") << machine << ": taken twice";
    EXPECT_EQ(Note(*report, "taken on day 5"), "2") << machine;
    EXPECT_EQ(Note(*report, "offered on day 5"), "yes") << machine << ": still on offer";
  }
  ExpectTheClientNotedAsTheHost(run.host, run.client);
}

using DecisionGameTest = HeadlessTest;

// What a decision made and its history entry are saved: the loaded game saves the same bytes.
TEST_F(DecisionGameTest, AGameAfterADecisionLoadedSavesTheSameBytes)
{
  CHeadlessGame& running = Start();
  CDecisionTable::Get().Read(*MakeReader(DECISIONS));
  ASSERT_TRUE(running.AdvanceHours(1));
  Find("EGT").GetCountry()->GetFlags().SetFlag(CString("archives_ready"));
  Take("open_the_archives", "EGT");
  ASSERT_TRUE(running.AdvanceHours(3));
  ASSERT_EQ(ArchivesOf("EGT"), "1.000");
  ASSERT_EQ(CountTakenDecisions(*Find("EGT").GetCountry(), "open_the_archives"), 1);
  ExpectLoadedGamesSaveTheSame(
      [] { EXPECT_EQ(CountTakenDecisions(*Find("EGT").GetCountry(), "open_the_archives"), 1); });
}
} // namespace
