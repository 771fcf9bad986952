// The order-of-battle row's standing flag on two machines: the client's tick of "prio_checkbox" is one command that
// both machines execute alike.
#include "country/country.h"
#include "screens/oob/oobbrowserview.h"
#include "screens/oob/oobunitentry.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "support/infantrydivisions.h"
#include "unit/unit.h"
#include "unit/unitstandingflags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Day 1 the client ticks a division's priority box in its browser, day 2 again: both machines see the flag set
// on day 2 and cleared on day 3, the days' checksums equal.
TEST_F(TwoMachineTest, ABrowserRowsPriorityBoxTogglesTheFlagAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      const std::vector<CUnit*> divisions = MakeInfantryDivisions("LKL", {1}, "Browser division ");
      const CID id = divisions[0]->GetId();
      COOBBrowserView browser(game.GetIdler());
      COOBUnitEntry row(game.GetIdler(), browser);
      row.SetUnit(divisions[0], 0);
      std::vector<std::string> flags;
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        const auto* unit = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
        flags.push_back(unit != nullptr && unit->GetStandingFlags().IsPrioritized() ? "prio" : "-");
        if (!host && (day == 1 || day == 2))
          row.OnPrioritize();
      });
      std::string text;
      for (const std::string& flag : flags)
        text += flag + " ";
      report.notes["flags"] = text;
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "flags"), Note(run.client, "flags"));
  EXPECT_EQ(Note(run.host, "flags"), "- prio - ") << "set by the first day's tick, cleared by the second's";
}
