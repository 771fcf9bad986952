// The sample world's mission in a network game: every country with land is given it on the first day alike on both
// machines, the client's player gives up its country's mission by its command, which runs on both, and the days
// stay equal.
#include "commands/missioncommand.h"
#include "country/country.h"
#include "events/activemission.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The host plays WMA, the client LKL; the client cancels LKL's mission on day 3, the other countries carry theirs
// to its end.
TEST_F(TwoMachineTest, AMissionCancelledOnTheClientEndsOnBothMachinesAndTheDaysStayEqual)
{
  constexpr int32_t DAYS = 12;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    const bool host = game.GetSession().IsServer();
    const CCountryTag lakeland = CCountryTag::Find("LKL");
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      CCountry& country = *lakeland.GetCountry();
      report.notes["LKL on day " + std::to_string(day)] = country.GetActiveMission().GetKey().GetString();
      if (!host && day == 3)
        game.GetSession().PostCommand(std::make_unique<CCancelMissionCommand>(lakeland));
    });
    for (const char* letters : {"WMA", "LKL", "EGT"})
    {
      CCountry& country = *CCountryTag::Find(letters).GetCountry();
      report.notes[std::string(letters) + " done"] = country.GetFlags().IsFlagSet(CString("stood_firm")) ? "yes" : "no";
      report.notes[std::string(letters) + " cancelled"] = country.GetMissionText().GetString();
    }
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "LKL on day 2"), "stand_firm");
  EXPECT_EQ(Note(run.host, "LKL on day 5"), "no_mission") << "cancelled, and kept out for five years";
  EXPECT_EQ(Note(run.host, "LKL cancelled"), "stand_firm");
  EXPECT_EQ(Note(run.host, "LKL done"), "no");
  EXPECT_EQ(Note(run.host, "WMA done"), "yes");
  EXPECT_EQ(Note(run.host, "EGT done"), "yes");
  for (const auto& [name, value] : run.host.notes)
    EXPECT_EQ(Note(run.client, name), value) << name;
}
