// The economy screen's commands on two machines: the client's player moves a budget slider, sets the AI's
// investment focus and the slider automation level as the screen posts them; both machines hold the same shares,
// focus and level, and the client's level for the host's player is refused on both.
#include "commands/economyautomationcommands.h"
#include "commands/economycommands.h"
#include "country/country.h"
#include "economy/distributionsetting.h"
#include "net/session.h"
#include "screens/economy/economyslider.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::string EconomyOf(const CCountry& country)
{
  std::string text;
  for (int32_t index = 0; index < CDistributionSetting::KIND_COUNT; ++index)
    text += std::to_string(country.GetSlider(static_cast<CDistributionSetting::EKind>(index)).GetPercentage().GetRaw()) + " ";
  return text + "focus " + std::to_string(country.GetSlider(CDistributionSetting::INVESTMENT).GetAIFocus());
}

std::string LevelsOf(const CCurrentGameState& state)
{
  std::string text;
  for (const CPlayer& player : state.GetPlayers())
    text += std::to_string(player.GetMachineId()) + ":" + std::to_string(player.GetSlidersAutomation()) + " ";
  return text;
}
} // namespace

TEST_F(TwoMachineTest, TheClientsSliderFocusAndAutomationLevelAreEqualOnBothMachines)
{
  constexpr int32_t DAYS = 4;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        const CCountryTag tag = game.GetIdler().GetPlayerTag();
        const CCurrentGameState& state = *CCurrentGameState::GetInstance();
        report.notes["day " + std::to_string(day)] = EconomyOf(*CCountryTag::Find("LKL").GetCountry()) + "; " +
                                                     LevelsOf(state);
        if (host)
          return;
        const int32_t machine = game.GetIdler().GetLocalMachineId();
        if (day == 1)
        {
          // The shares as the screen sends them: a slider at 0.35 of a maximum of 1, the others at 0.
          std::vector<CFixedPoint64> shares(CDistributionSetting::KIND_COUNT);
          shares[CDistributionSetting::INFRASTRUCTURE] =
              CFixedPoint64::FromRaw(ShareOfFloat(0.35f).GetRaw() * 32768 / ShareOfFloat(1.0f).GetRaw());
          game.GetSession().PostCommand(std::make_unique<CChangeInvestmentCommand>(tag, shares));
          game.GetSession().PostCommand(std::make_unique<CSetAIFocusCommand>(tag, CDistributionSetting::INVESTMENT, 3));
          game.GetSession().PostCommand(
              std::make_unique<CSetEconomyAutomationCommand>(machine, CSetEconomyAutomationCommand::SLIDERS, 2));
        }
        if (day == 2)
          for (const CPlayer& player : state.GetPlayers())
            if (player.GetMachineId() != machine)
              game.GetSession().PostCommand(std::make_unique<CSetEconomyAutomationCommand>(
                  player.GetMachineId(), CSetEconomyAutomationCommand::SLIDERS, 3));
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
  const std::string after = Note(run.host, "day 2");
  EXPECT_EQ(after.rfind("11469 ", 0), 0u) << after;
  EXPECT_NE(after.find("focus 3"), std::string::npos) << after;
  EXPECT_NE(after.find(":2 "), std::string::npos) << after;
  EXPECT_EQ(Note(run.host, "day 3").find(":3 "), std::string::npos) << "another machine's player is not the client's";
}
