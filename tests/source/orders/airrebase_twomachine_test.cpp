// The client's air group rebases to its ally's air base in a network game, each machine in a process of its own:
// both machines step the flight alike, their days stay equal, and the group ends standing at its new base with
// no order (the lines are the client's; the days' checksums compare both).
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "orders/airservice.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr int32_t DAYS = 4;

CUnit* FindLklAirGroup()
{
  for (CUnit* unit : CCountryTag::Find("LKL").GetCountry()->GetUnits())
    if (unit->IsAir() && unit->GetBase() != nullptr && unit->GetBase()->GetProvince() != nullptr)
      return unit;
  return nullptr;
}

// The first other air base the group may rebase to, by province id.
CProvince* FindRebaseTarget(CHeadlessGame& game, CUnit& group)
{
  for (CProvince* province : game.GetGameState().GetProvinces())
    if (province != nullptr && province != group.GetBase()->GetProvince() &&
        CRebaseAirOrder(&group, province).IsValid())
      return province;
  return nullptr;
}

TEST_F(TwoMachineTest, AnAirGroupRebasesToItsAllysAirBaseAlikeOnBothMachines)
{
  const MachineScript host = [](CHeadlessGame& game, SMachineReport& report) { PlayRecordedDays(game, report, DAYS); };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    int32_t target = 0;
    PlayRecordedDays(game, report, DAYS, [&game, &report, &target](int32_t day)
    {
      CUnit* group = FindLklAirGroup();
      if (group == nullptr)
        return report.Fail("the sample's air group is not there");
      report.lines.push_back(std::to_string(day) + ": " + GetTokenName(group->GetOrderType()).GetStdString() + " at " +
                             std::to_string(group->GetLocation()->GetId()) + " based " +
                             std::to_string(group->GetBase()->GetProvince()->GetId()));
      if (day != 1)
        return;
      const CProvince* province = FindRebaseTarget(game, *group);
      if (province == nullptr)
        return report.Fail("no air base to rebase to");
      target = province->GetId();
      report.lines.push_back("target " + std::to_string(target));
      const CTorDate today = game.GetGameState().GetCurrentDate();
      game.GetSession().PostCommand(
          std::make_unique<CSetOrderCommand>(group, KEYWORD_REBASE_AIR, target, today, today, CID(), CCountryTag()));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  ASSERT_EQ(run.client.lines.size(), static_cast<size_t>(DAYS) + 1);
  const std::string target = run.client.lines[1].substr(std::string("target ").size());
  std::string lines;
  for (const std::string& line : run.client.lines)
    lines += line + "; ";
  // The short flight is over by the next day: the group stands at its new base, its order done, and stays.
  for (int32_t day = 2; day <= DAYS; ++day)
    EXPECT_EQ(run.client.lines[static_cast<size_t>(day)], std::to_string(day) + ": none at " + target + " based " + target)
        << lines;
  EXPECT_EQ(run.client.lines[0].find("based " + target), std::string::npos) << "from another base: " << lines;
}
} // namespace
