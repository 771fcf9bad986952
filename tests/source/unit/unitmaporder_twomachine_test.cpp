// The player's order to the units selected on the map, given on a client of a network game: each unit's command
// runs alike on both machines, each in a process of its own.
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "support/orderabledivisions.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The game runs DAYS * 24 = 72 hours, with records taken at hours 24, 48 and 72.
constexpr int32_t DAYS = 3;

// Writes the location, a colon and the remaining steps, as in "12: 13 14"; a unit without a
// location starts with 0.
std::string PathText(const CUnit& unit)
{
  std::string text = std::to_string(unit.GetLocation() != nullptr ? unit.GetLocation()->GetId() : 0) + ":";
  for (const int32_t step : unit.GetPath())
    text += " " + std::to_string(step);
  return text;
}

// Builds one machine's script. Both machines record the same things, but only the one with orders
// set touches the selection, so the host can move the divisions only through the commands it
// receives.
std::function<void(CHeadlessGame&, SMachineReport&)> Play(bool orders)
{
  return [orders](CHeadlessGame& game, SMachineReport& report)
  {
    const int32_t start = SHeadlessGameOptions().startDate.GetHours();
    const SChecksumExclusions exclusions = MachineLocalMembers();
    // The handler refers to the locals above, which are still alive while AdvanceTo below runs the
    // hours.
    game.SetHourEndHandler([&]
    {
      const int32_t hours = game.GetGameState().GetCurrentDate().GetHours() - start;
      const std::vector<CUnit*> divisions = OrderableDivisions("LKL");
      // Equality with one hour makes the order go out once.
      if (orders && hours == 1)
      {
        CSelection& selection = game.GetIdler().GetSelection();
        for (CUnit* division : divisions)
          if (selection.CanAdd(*division))
            selection.Add(*division);
        // With fewer than two divisions there is no target: the note reads "0", no order is given,
        // and the test stops at its check of the target.
        CProvince* target = divisions.size() >= 2 ? CommonTarget(divisions) : nullptr;
        report.notes["selected"] = std::to_string(selection.GetCount());
        report.notes["target"] = std::to_string(target != nullptr ? target->GetId() : 0);
        if (target != nullptr)
          selection.GiveOrder(target, false, false);
      }
      const int32_t day = hours / 24;
      // Hour 0 divides evenly too but is day 0, so the lower bound drops it; hour 48 passes as day
      // 2.
      if (hours % 24 != 0 || day < 1 || day > DAYS)
        return;
      std::string paths;
      int32_t bound = 0;
      for (const CUnit* division : divisions)
      {
        // Asking contains first matters: indexing a missing note would yield an empty string, on
        // which stoi throws. The host has no such note and counts against 0, so the test reads
        // this count from the client only.
        paths += PathText(*division) + ";";
        // The host learns the target from the commands: it is where the divisions went or are going.
        const int32_t target = std::stoi(report.notes.contains("target") ? report.notes["target"] : "0");
        bound += IsBoundFor(*division, target) ? 1 : 0;
      }
      report.notes["paths on day " + std::to_string(day)] = paths;
      report.notes["bound for the target on day " + std::to_string(day)] = std::to_string(bound);
      report.days[day] = ComputeObjectChecksums(game.GetGameState(), exclusions);
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
  };
}
} // namespace

TEST_F(TwoMachineTest, TheOrderToTwoDivisionsSelectedOnAClientRunsAlikeOnBothMachines)
{
  // The host's script comes first and gives no orders; the client's gives them.
  const SRun run = RunTwoMachines(Play(false), Play(true));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(Note(run.client, "selected"), "2");
  ASSERT_NE(Note(run.client, "target"), "0");
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string key = "paths on day " + std::to_string(day);
    EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
  }
  // Both divisions were sent on their way.
  EXPECT_EQ(Note(run.client, "bound for the target on day 1"), "2") << Note(run.client, "paths on day 1");
}
