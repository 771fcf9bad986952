// Units moving on the two machines of a network game, each in a process of its own, while one machine alone
// places its units again where they stand every hour, as a display refresh does.
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t UNITS = 50;
constexpr int32_t DAYS = 3;
// Ten units share each way, so that the provinces' lists hold several.
constexpr size_t LEGS = 5;

// Fifty armoured divisions of the country under the game's own unit counter (the same on both machines), each
// walking to and fro between one of five land provinces of the country and a land neighbour it also owns.
std::vector<CUnit*> SendUnits(const char* letters)
{
  CCountry& country = *CCountryTag::Find(letters).GetCountry();
  CGameState& state = *CCurrentGameState::GetInstance();
  std::vector<std::pair<int32_t, int32_t>> legs;
  for (const int32_t id : country.GetOwnedProvinces())
  {
    if (legs.size() == LEGS)
      break;
    const CProvinceTemplate* record = state.GetProvince(id)->GetTemplate();
    for (int32_t i = 0; record->IsLand() && i < record->GetAdjacencyCount(); ++i)
    {
      const CProvince* neighbour = state.GetProvince(record->GetAdjacency(i).neighbour);
      if (record->GetAdjacency(i).kind == ADJACENCY_PLAIN && neighbour != nullptr &&
          neighbour->GetTemplate()->IsLand() && neighbour->GetOwner().GetIndex() == country.GetCountryTag().GetIndex())
      {
        legs.emplace_back(id, neighbour->GetId());
        break;
      }
    }
  }
  std::vector<CUnit*> units;
  const CSubUnitDefinition* armour = GetSubUnitDataBase()->GetSubUnit("armor_brigade");
  if (legs.empty() || armour == nullptr)
    return units;
  for (int32_t k = 0; k < UNITS; ++k)
  {
    const auto& [home, away] = legs[static_cast<size_t>(k) % legs.size()];
    auto* army = new CArmy(country.GetCountryTag());
    army->RegisterId(NewUnitId());
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*armour);
    brigade->RegisterId(NewUnitId());
    army->AddSubUnit(std::move(brigade));
    army->SetLocation(state.GetProvince(home));
    country.AddUnit(army);
    std::vector<int32_t> path;
    for (int32_t step = 0; step < 40; ++step)
      path.push_back(step % 2 == 0 ? away : home);
    army->SetPath(path, true);
    units.push_back(army);
  }
  return units;
}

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
        units = SendUnits("WMA");
      // Last first, so that placing them at the end of the lists again would turn each list round.
      if (refreshes)
        for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
          (*unit)->SetLocation((*unit)->GetLocation());
      const int32_t day = hours / 24;
      if (hours % 24 != 0 || day < 1 || day > DAYS)
        return;
      steps = 0;
      for (const CUnit* unit : units)
        steps += 40 - static_cast<int32_t>(unit->GetPath().size());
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
