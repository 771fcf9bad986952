// A mission in a network game: both machines read the same mission, every country with land is given it on the
// first day alike, the client's player gives up its country's mission by its command, which runs on both, and
// the days stay equal.
#include "commands/missioncommand.h"
#include "country/country.h"
#include "events/activemission.h"
#include "events/mission.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// About its holder, done from 20 January 1936 with the flag "stood_firm".
constexpr const char* STAND_FIRM = R"(
stand_firm = {
	chance = { days = 1 }
	allow = { NOT = { has_country_flag = stood_firm } }
	success = { date = 1936.1.20 }
	effect = { set_country_flag = stood_firm }
}
)";
} // namespace

// The host plays WMA, the client LKL; the client cancels LKL's mission on day 3, the other countries carry theirs
// to its end.
TEST_F(TwoMachineTest, AMissionCancelledOnTheClientEndsOnBothMachinesAndTheDaysStayEqual)
{
  constexpr int32_t DAYS = 22;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    CMissionTable::Get().Read(*MakeReader(STAND_FIRM));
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
