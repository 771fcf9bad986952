// Units moving on the two machines of a network game, each in a process of its own, while one machine alone
// places its units again where they stand every hour, as a display refresh does.
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "support/movingunits.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int32_t UNITS = 50;
constexpr int32_t DAYS = 3;
// Ten units share each way, so that the provinces' lists hold several.
constexpr size_t LEGS = 5;
constexpr int32_t PATH_LENGTH = 40;

// Each province's units by id, in the order of its list (which decides which fleet an army boards).
std::string ListOrders(const std::vector<CUnit*>& units)
{
  std::string text;
  std::vector<const CProvince*> seen;
  for (const CUnit* unit : units)
  {
    const CProvince* province = unit->GetLocation();
    if (province == nullptr || std::find(seen.begin(), seen.end(), province) != seen.end())
      continue;
    seen.push_back(province);
    text += std::to_string(province->GetId()) + ":";
    for (const CUnit* standing : province->GetUnits())
      text += " " + std::to_string(standing->GetId().GetNumber());
    text += ";";
  }
  return text;
}

std::function<void(CHeadlessGame&, SMachineReport&)> Play(bool refreshes)
{
  return [refreshes](CHeadlessGame& game, SMachineReport& report)
  {
    const int32_t start = SHeadlessGameOptions().startDate.GetHours();
    const SChecksumExclusions exclusions = MachineLocalMembers();
    std::vector<CUnit*> units;
    int32_t steps = 0;
    game.SetHourEndHandler([&]
    {
      const int32_t hours = game.GetGameState().GetCurrentDate().GetHours() - start;
      if (units.empty())
        units = SendUnitsToAndFro("WMA", UNITS, LEGS, PATH_LENGTH);
      // Last first, so that placing them at the end of the lists again would turn each list round.
      if (refreshes)
        for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
          (*unit)->SetLocation((*unit)->GetLocation());
      const int32_t day = hours / 24;
      if (hours % 24 != 0 || day < 1 || day > DAYS)
        return;
      steps = 0;
      for (const CUnit* unit : units)
        steps += PATH_LENGTH - static_cast<int32_t>(unit->GetPath().size());
      report.notes["units"] = std::to_string(units.size());
      report.notes["steps on day " + std::to_string(day)] = std::to_string(steps);
      report.notes["lists on day " + std::to_string(day)] = ListOrders(units);
      report.days[day] = ComputeObjectChecksums(game.GetGameState(), exclusions);
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
  };
}
} // namespace

TEST_F(TwoMachineTest, UnitsMoveAlikeOnBothMachinesThoughOneRefreshesTheirPlacesEveryHour)
{
  const SRun run = RunTwoMachines(Play(false), Play(true));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(Note(run.host, "units"), std::to_string(UNITS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_NE(Note(run.host, "steps on day 1"), "0") << "the units moved";
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string key = "lists on day " + std::to_string(day);
    EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
  }
}
