// A country conquered on a game of two machines: the host takes every province of the client's country on the first
// day; both machines agree on every day, and the game is over for the client's player alone.
#include "screens/gameend/backendidler.h"

#include "commands/provincecommands.h"
#include "country/country.h"
#include "net/session.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST_F(TwoMachineTest, TheConqueredCountrysPlayerAloneLosesTheGame)
{
  constexpr int32_t LAST_DAY = 4;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, LAST_DAY, [&](int32_t day)
      {
        const CCountryTag own = game.GetIdler().GetPlayerTag();
        const CCountry* country = own.GetCountry();
        report.notes["day " + std::to_string(day)] =
            std::to_string(country != nullptr ? country->GetNumberOfOwnedProvinces() : -1) + " " +
            (country != nullptr && country->IsSelectCountryPending() ? "offered" : "-") + " " +
            (CBackEndIdler::IsCountryLost(own) ? "lost" : "playing");
        if (!host || day != 1)
          return;
        const CCountryTag lkl = CCountryDataBase::GetInstance()->GetCountryByTag("LKL");
        std::vector<int32_t> provinces;
        for (const int32_t province : lkl.GetCountry()->GetOwnedProvinces())
          provinces.push_back(province);
        for (const int32_t province : provinces)
          game.GetSession().PostCommand(std::make_unique<CConquerProvinceCommand>(province, own));
      });
    };
  };
  SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.client, "day 1"), "3 - playing") << "the conquest comes with the host's first day";
  for (int32_t day = 2; day <= LAST_DAY; ++day)
  {
    EXPECT_EQ(Note(run.client, "day " + std::to_string(day)), "0 - lost") << day;
    EXPECT_EQ(Note(run.host, "day " + std::to_string(day)), "5 - playing") << day;
  }
}
