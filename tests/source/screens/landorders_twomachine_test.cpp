// The land order window's accept on a client of a network game: one set-order command per selected army, and the
// armies' moves run alike on both machines, each in a process of its own.
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "screens/orders/landordersview.h"
#include "source/state/headlessfixture.h"
#include "support/orderabledivisions.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Sets the length of the run, the days reported and the days compared, so the three stay in step.
constexpr int32_t DAYS = 3;

// Builds the routine for one machine. Host and client run the same code and differ only in the
// flag, which is captured by value because Play has returned before the routine runs.
std::function<void(CHeadlessGame&, SMachineReport&)> Play(bool orders)
{
  return [orders](CHeadlessGame& game, SMachineReport& report)
  {
    const int32_t start = SHeadlessGameOptions().startDate.GetHours();
    const SChecksumExclusions exclusions = MachineLocalMembers();
    // Captures the locals by reference, which holds because AdvanceTo below drives the hours
    // before this function returns.
    game.SetHourEndHandler([&]
    {
      const int32_t hours = game.GetGameState().GetCurrentDate().GetHours() - start;
      // Looked up anew each hour, so no unit pointer is kept while the game advances.
      const std::vector<CUnit*> divisions = OrderableDivisions("LKL");
      if (orders && hours == 1)
      {
        CSelection& selection = game.GetIdler().GetSelection();
        for (CUnit* division : divisions)
          if (selection.CanAdd(*division))
            selection.Add(*division);
        // A common target needs at least two divisions; without one the note reads 0, which the
        // test rejects.
        CProvince* target = divisions.size() >= 2 ? CommonTarget(divisions, true) : nullptr;
        report.notes["target"] = std::to_string(target != nullptr ? target->GetId() : 0);
        if (target != nullptr)
        {
          // The window without a GUI: its rows are judged and move is preselected all the same.
          CLandOrdersView view(game.GetIdler(), divisions.front(), target);
          report.notes["selected row"] = view.GetSelectedKey().GetString();
          view.OnAccept();
          report.notes["open after accept"] = view.IsOpen() ? "yes" : "no";
        }
      }
      const int32_t day = hours / 24;
      // Reports once per whole day: hour 0 gives day 0 and is skipped, hour 25 is not a multiple
      // of 24, hour 48 reports day 2.
      if (hours % 24 != 0 || day < 1 || day > DAYS)
        return;
      int32_t bound = 0;
      std::string orderTypes;
      // The host never writes this note and falls back to 0, so its bound count is not compared.
      const int32_t target = std::stoi(report.notes.contains("target") ? report.notes["target"] : "0");
      for (const CUnit* division : divisions)
      {
        orderTypes += GetTokenName(division->GetOrder()->GetType()).GetString() + ";";
        bound += IsBoundFor(*division, target) ? 1 : 0;
      }
      report.notes["orders on day " + std::to_string(day)] = orderTypes;
      report.notes["bound for the target on day " + std::to_string(day)] = std::to_string(bound);
      report.days[day] = ComputeObjectChecksums(game.GetGameState(), exclusions);
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
  };
}
} // namespace

TEST_F(TwoMachineTest, TheLandWindowsAcceptOnAClientMovesItsArmiesAlikeOnBothMachines)
{
  // The host comes first and gives no orders, so its armies can only move through what the client
  // sent.
  const SRun run = RunTwoMachines(Play(false), Play(true));
  ASSERT_TRUE(BothRan(run));
  ASSERT_NE(Note(run.client, "target"), "0");
  EXPECT_EQ(Note(run.client, "selected row"), "move_order");
  EXPECT_EQ(Note(run.client, "open after accept"), "no");
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string key = "orders on day " + std::to_string(day);
    EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
  }
  // Both selected divisions must be heading for the target, which shows that accepting ordered
  // more than the front one.
  EXPECT_EQ(Note(run.client, "bound for the target on day 1"), "2") << Note(run.client, "orders on day 1");
}
