// The order-of-battle browser on two machines: the client's tick of "prio_checkbox", its drop of a division on a
// headquarters and of a brigade on another division are commands that both machines execute alike.
#include "country/country.h"
#include "screens/oob/oobbrowserview.h"
#include "screens/oob/oobunitentry.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "support/infantrydivisions.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitstandingflags.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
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

namespace
{
// The unit's sub-unit count and what it stands under, or "gone".
std::string Structure(const CID& id)
{
  const auto* unit = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
  if (unit == nullptr)
    return "gone";
  const CUnit* parent = unit->GetParent();
  return std::to_string(unit->GetSubUnits().size()) +
         (parent != nullptr ? " under " + std::string(parent->GetName().GetString()) : " free");
}
} // namespace

// Day 1 the client's browser drops a free division on an army's headquarters and a brigade of a two-brigade
// division on a third division, as its release over those rows does, and twice where nothing may go (a brigade on
// its own division, the army on itself). Both machines end with the division under the army and the brigade
// moved, the days' checksums equal.
TEST_F(TwoMachineTest, ABrowsersDropsAttachAndTransferAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      CUnit* army = MakeArmyHeadquarters("LKL", "Browser army");
      const std::vector<CUnit*> divisions = MakeInfantryDivisions("LKL", {1, 2, 1}, "Browser division ");
      army->SetLocation(divisions[0]->GetLocation());
      const CID armyId = army->GetId();
      const CID attached = divisions[0]->GetId();
      const CID giver = divisions[1]->GetId();
      const CID taker = divisions[2]->GetId();
      COOBBrowserView browser(game.GetIdler());
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        if (host || day != 1)
          return;
        const auto* target = dynamic_cast<const CUnit*>(IdRegistry::Find(armyId));
        const auto* dragged = dynamic_cast<const CUnit*>(IdRegistry::Find(attached));
        browser.DropOn(*target, dragged, nullptr);
        const auto* from = dynamic_cast<const CUnit*>(IdRegistry::Find(giver));
        const auto* into = dynamic_cast<const CUnit*>(IdRegistry::Find(taker));
        browser.DropOn(*into, nullptr, from->GetSubUnits().front().get());
        // Dropped where it stands, or a headquarters on its own division: nothing to post.
        browser.DropOn(*into, nullptr, into->GetSubUnits().front().get());
        browser.DropOn(*target, target, nullptr);
      });
      for (const auto& [name, id] : {std::pair{"army", armyId}, {"attached", attached}, {"giver", giver},
                                     {"taker", taker}})
        report.notes[name] = Structure(id);
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const char* note : {"army", "attached", "giver", "taker"})
    EXPECT_EQ(Note(run.host, note), Note(run.client, note)) << note;
  EXPECT_EQ(Note(run.host, "attached"), "1 under Browser army");
  EXPECT_EQ(Note(run.host, "giver"), "1 free");
  EXPECT_EQ(Note(run.host, "taker"), "2 free");
}
