// A deficit covered on the two machines of a network game, each in a process of its own: the rule reads only the
// game, so both cut the same sliders whatever either machine shows.
#include "country/country.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The client's player's sliders, their Q15 shares joined.
std::string Shares(const CCountry& country)
{
  std::string text;
  for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
    text += std::to_string(country.GetSlider(static_cast<CDistributionSetting::EKind>(kind)).GetPercentage().GetRaw()) +
            " ";
  return text;
}
} // namespace

// The host plays WMA, the client LKL. On the first day LKL's budget is balanced by the game and it owes more than
// its sliders spend: the next day's update stops them in their order on both machines alike.
TEST_F(TwoMachineTest, ADeficitIsCoveredFromTheSlidersAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&report](int32_t day)
    {
      CCountry& country = *CCountryTag::Find("LKL").GetCountry();
      if (day == 1)
      {
        country.SetBudgetAutoBalanced(true);
        country.GetPool().Set(GOODS_MONEY, CFixedPoint(-1000));
      }
      report.notes["shares on day " + std::to_string(day)] = Shares(country);
    });
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string key = "shares on day " + std::to_string(day);
    EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
  }
  EXPECT_NE(Note(run.host, "shares on day 1"), Note(run.host, "shares on day 2")) << "the deficit was covered";
  // The budget's sliders stop, and the two paid among the fixed expenses (expenses, research) keep their shares.
  EXPECT_EQ(Note(run.host, "shares on day 2"), "0 0 0 0 4681 4681 0 ");
}
