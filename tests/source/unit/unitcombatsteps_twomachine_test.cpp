// Digging in on the two machines of a network game: at war, the armies that stand still dig in day by day, alike
// on both machines, and both play on alike.
#include "country/country.h"
#include "source/state/headlessfixture.h"
#include "support/wars.h"
#include "unit/unit.h"
#include "unit/unitcombatstate.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t DAYS = 3;

// The dig-in of the country's land units, summed, and how many have any.
std::string DigInOf(const CCountry& country)
{
  CFixedPoint sum;
  int32_t dug = 0;
  for (const CUnit* unit : country.GetUnits())
    if (unit->IsArmy() && unit->GetCombatState().GetDigIn() > CFixedPoint())
    {
      sum = sum + unit->GetCombatState().GetDigIn();
      ++dug;
    }
  return std::to_string(sum.GetRaw()) + " in " + std::to_string(dug);
}
} // namespace

TEST_F(TwoMachineTest, ArmiesAtWarDigInAlikeOnBothMachines)
{
  const MachineScript script = [](CHeadlessGame& game, SMachineReport& report)
  {
    StartWar(CCountryTag::Find("LKL"), CCountryTag::Find("DUN"));
    PlayRecordedDays(game, report, DAYS,
                     [&](int32_t day)
                     {
                       for (const char* tag : {"LKL", "DUN"})
                         report.notes[std::string(tag) + " on day " + std::to_string(day)] =
                             DigInOf(*CCountryTag::Find(tag).GetCountry());
                     });
  };
  const SRun run = RunTwoMachines(script, script);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const char* tag : {"LKL", "DUN"})
  {
    SCOPED_TRACE(tag);
    const std::string last = std::string(tag) + " on day " + std::to_string(DAYS);
    EXPECT_EQ(Note(run.host, last), Note(run.client, last));
    EXPECT_NE(Note(run.host, last), "0 in 0") << "some armies dug in";
  }
}
