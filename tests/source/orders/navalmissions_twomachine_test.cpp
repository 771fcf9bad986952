// The client's fleet takes a naval mission a day in a network game, each machine in a process of its own: patrol,
// convoy raid, sortie and interception at the sea off its port, then a transport to the port. Both machines step
// every mission alike: their days stay equal and the fleet holds the same order at the same place each day (the
// lines are the client's; the days' checksums compare both).
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace
{
constexpr int32_t DAYS = 6;

CUnit* FindLklFleet()
{
  for (CUnit* unit : CCountryTag::Find("LKL").GetCountry()->GetUnits())
    if (unit->GetName() == "Lakelander 1 Fleet")
      return unit;
  return nullptr;
}

TEST_F(TwoMachineTest, AFleetOnEachNavalMissionInTurnRunsAlikeOnBothMachines)
{
  const MachineScript host = [](CHeadlessGame& game, SMachineReport& report) { PlayRecordedDays(game, report, DAYS); };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      CUnit* fleet = FindLklFleet();
      if (fleet == nullptr || fleet->GetBase() == nullptr || fleet->GetBase()->GetProvince() == nullptr)
        return report.Fail("the sample's fleet is not there");
      report.lines.push_back(std::to_string(day) + ": " + GetTokenName(fleet->GetOrderType()).GetStdString() + " at " +
                             std::to_string(fleet->GetLocation()->GetId()));
      const CProvince* port = fleet->GetBase()->GetProvince();
      const int32_t sea = port->GetTemplate()->GetLinkedProvinceId();
      constexpr std::array<int32_t, 5> MISSIONS = {KEYWORD_PATROL, KEYWORD_CONVOY_RAID, KEYWORD_SORTIE,
                                                   KEYWORD_INTERCEPT, KEYWORD_TRANSPORT};
      if (day < 1 || day > static_cast<int32_t>(MISSIONS.size()))
        return;
      const int32_t type = MISSIONS[static_cast<size_t>(day - 1)];
      const CTorDate today = game.GetGameState().GetCurrentDate();
      game.GetSession().PostCommand(std::make_unique<CSetOrderCommand>(
          fleet, type, type == KEYWORD_TRANSPORT ? port->GetId() : sea, today, today, CID(), CCountryTag()));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  ASSERT_EQ(run.client.lines.size(), static_cast<size_t>(DAYS));
  std::string lines;
  for (const std::string& line : run.client.lines)
    lines += line + "; ";
  // The sortie to its one waypoint out at sea has ended there and brought the fleet home by the next day.
  for (const char* held : {"2: patrol", "3: convoy_raid", "4: none", "5: intercept", "6: transport"})
    EXPECT_NE(lines.find(held), std::string::npos) << held << " in " << lines;
}
} // namespace
