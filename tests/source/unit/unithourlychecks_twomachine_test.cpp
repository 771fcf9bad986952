// The hour's second pass on the two machines of a network game: an empty fleet is disbanded by a command of the
// machine that may give its owner orders (the client for its player's country, the host for a computer country),
// and both machines play on alike.
#include "country/country.h"
#include "source/state/headlessfixture.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t DAYS = 2;

CUnit* FirstFleet(const CCountry& country)
{
  for (CUnit* unit : country.GetUnits())
    if (unit->IsNavy() && !unit->GetSubUnits().empty())
      return unit;
  return nullptr;
}
} // namespace

TEST_F(TwoMachineTest, AnEmptyFleetIsDisbandedByItsOwnersMachineAndBothPlayOnAlike)
{
  const MachineScript script = [](CHeadlessGame& game, SMachineReport& report)
  {
    std::vector<std::pair<std::string, CID>> emptied;
    PlayRecordedDays(game, report, DAYS,
                     [&](int32_t day)
                     {
                       for (const auto& [tag, id] : emptied)
                         report.notes[tag + " on day " + std::to_string(day)] =
                             IdRegistry::Find(id) != nullptr ? "kept" : "gone";
                       if (day != 1)
                         return;
                       // Both machines empty the same fleets at the same hour.
                       for (const char* tag : {"DUN", "LKL"})
                       {
                         CUnit* fleet = FirstFleet(*CCountryTag::Find(tag).GetCountry());
                         if (fleet == nullptr)
                         {
                           report.Fail(std::string("no fleet of ") + tag);
                           continue;
                         }
                         while (!fleet->GetSubUnits().empty())
                           game.GetGameState().AddSunkShip(fleet->RemoveSubUnit(fleet->GetSubUnits().front().get()));
                         emptied.emplace_back(tag, fleet->GetId());
                       }
                     });
  };
  const SRun run = RunTwoMachines(script, script);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const char* tag : {"DUN", "LKL"})
  {
    SCOPED_TRACE(tag);
    EXPECT_EQ(Note(run.host, std::string(tag) + " on day 2"), "gone") << "a computer country's by the host, a "
                                                                         "player's by the player's machine";
    EXPECT_EQ(Note(run.client, std::string(tag) + " on day 2"), "gone");
  }
}
