// Battle plans drawn by the host's player (WMA) in a network game reach the client (LKL) through the send pass,
// each at its position, and a deletion removes the plan on both, each machine in a process of its own.
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "orders/battleplan.h"
#include "orders/battleplanmanager.h"
#include "source/state/headlessfixture.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int32_t DAYS = 5;

// Every plan of WMA's list, name and drawings, as the plan members write them, on one line (a note is one).
std::string PlansText(CHeadlessGame& game)
{
  std::string text;
  for (const CBattlePlan* plan : GetBattlePlanManager(game.GetIdler()).GetCountryPlans(CCountryTag::Find("WMA")))
  {
    MemoryWriter out(false);
    plan->WriteMembers(out.Writer(), true);
    text += out.Bytes();
  }
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

int32_t Count(const std::string& text, const std::string& piece)
{
  int32_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

void Draw(CBattlePlan& plan, float x, int32_t colour)
{
  plan.GetArrowRecords().push_back({{{x, 0.0f}, {x, 0.0f}, {x + 40.0f, 12.0f}}, CString("ba_1"), colour, 3.0f, 4.0f,
                                    CString("East"), -1});
  plan.SetChanged(true);
}

} // namespace

TEST_F(TwoMachineTest, APlanSentByItsOwnerStandsAtTheSamePositionOnBothMachinesAndADeletionMovesTheRestDown)
{
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, DAYS, [&game, &report, host](int32_t day)
      {
        CBattlePlanManager& manager = GetBattlePlanManager(game.GetIdler());
        if (host && day == 1)
          for (const int32_t colour : {1, 2, 3})
            Draw(*manager.NewPlan(), static_cast<float>(colour * 10), colour);
        if (host && day == 3)
        {
          manager.RequestDeletePlan(manager.GetCountryPlans(CCountryTag::Find("WMA"))[0]);
          // Drawn on after the deletion was asked for: sent with the position it will have.
          Draw(*manager.GetCountryPlans(CCountryTag::Find("WMA"))[2], 99.0f, 7);
        }
        report.notes["plans on day " + std::to_string(day)] = PlansText(game);
      });
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string two = Note(run.host, "plans on day 2");
  EXPECT_EQ(Count(two, "title="), 3) << two;
  EXPECT_EQ(Note(run.client, "plans on day 2"), two);
  const std::string last = Note(run.host, "plans on day " + std::to_string(DAYS));
  EXPECT_EQ(Note(run.client, "plans on day " + std::to_string(DAYS)), last);
  EXPECT_EQ(Count(last, "title="), 2) << last;
  EXPECT_EQ(last.find("color={ 1 }"), std::string::npos) << "the first plan went";
  EXPECT_NE(last.find("color={ 3 7 }"), std::string::npos) << "the third plan's drawing arrived at its new position";
}
