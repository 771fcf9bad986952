// The province priority command between the two machines of a network game, each in a process of its own.
#include "commands/provincecommands.h"
#include "country/country.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The first province the country controls.
int32_t FirstControlled(const char* letters)
{
  return CCountryTag::Find(letters).GetCountry()->GetControlledProvinces().GetHeadData();
}

std::string PriorityOf(int32_t province)
{
  return CCurrentGameState::GetInstance()->GetProvince(province)->IsPriority() ? "yes" : "no";
}
} // namespace

// The host plays WMA, the client LKL. The client sets the priority of its own province, clears it again, and tries
// to set one of the host's.
TEST_F(TwoMachineTest, AClientsProvincePriorityRunsOnBothMachinesAndOneForTheHostsProvinceNowhere)
{
  constexpr int32_t DAYS = 4;
  const auto record = [](SMachineReport& report, int32_t day)
  {
    report.notes["LKL on day " + std::to_string(day)] = PriorityOf(FirstControlled("LKL"));
    report.notes["WMA on day " + std::to_string(day)] = PriorityOf(FirstControlled("WMA"));
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day) { record(report, day); });
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    const CCountryTag lkl = CCountryTag::Find("LKL");
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      CSession& session = game.GetSession();
      if (day == 1)
      {
        session.PostCommand(std::make_unique<CSetProvincePriorityCommand>(lkl, FirstControlled("LKL"), true));
        session.PostCommand(std::make_unique<CSetProvincePriorityCommand>(lkl, FirstControlled("WMA"), true));
      }
      if (day == 2)
        session.PostCommand(std::make_unique<CSetProvincePriorityCommand>(lkl, FirstControlled("LKL"), false));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const struct
  {
    int32_t day;
    const char* lkl;
  } expected[] = {{1, "no"}, {2, "yes"}, {3, "no"}};
  for (const auto& e : expected)
    for (const SMachineReport* report : {&run.host, &run.client})
    {
      const std::string day = " on day " + std::to_string(e.day);
      EXPECT_EQ(Note(*report, "LKL" + day), e.lkl) << e.day;
      EXPECT_EQ(Note(*report, "WMA" + day), "no") << e.day;
    }
}
