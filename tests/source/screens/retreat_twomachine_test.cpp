// The combat view's retreat on a client of a network game: one retreat command for the player's units, which
// leave the battle alike on both machines, each in a process of its own, while the other side's stay.
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combatmanager.h"
#include "commands/combatcommands.h"
#include "country/country.h"
#include "net/session.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t DAYS = 2;

CUnit* FirstDivision(const CCountryTag& owner)
{
  for (CUnit* unit : owner.GetCountry()->GetUnits())
    if (unit != nullptr && unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetSubUnitCount() > 0 &&
        unit->GetLocation() != nullptr)
      return unit;
  return nullptr;
}

// In a battle of that province.
bool IsFightingIn(const CUnit& unit, int32_t province)
{
  for (const CCombat* battle : unit.GetCombats())
    if (battle != nullptr && battle->GetProvince() != nullptr && battle->GetProvince()->GetId() == province)
      return true;
  return false;
}

// Both machines start the same battle in the first hour, an army of the client's country against the host's; the
// client's player retreats in the second hour.
std::function<void(CHeadlessGame&, SMachineReport&)> Play(bool retreats)
{
  return [retreats](CHeadlessGame& game, SMachineReport& report)
  {
    const int32_t start = SHeadlessGameOptions().startDate.GetHours();
    const SChecksumExclusions exclusions = MachineLocalMembers();
    const CCountryTag player = CCountryTag::Find("LKL");
    const CCountryTag enemy = CCountryTag::Find("WMA");
    CUnit* attacker = nullptr;
    CUnit* defender = nullptr;
    int32_t field = 0;
    game.SetHourEndHandler([&]
    {
      const int32_t hours = game.GetGameState().GetCurrentDate().GetHours() - start;
      if (hours == 1)
      {
        attacker = FirstDivision(player);
        defender = FirstDivision(enemy);
        CCombat* battle = attacker != nullptr && defender != nullptr
                              ? game.GetGameState().GetCombatManager().CreateCombat(defender->GetLocation(),
                                                                                    CCombat::KIND_LAND, attacker,
                                                                                    defender)
                              : nullptr;
        field = battle != nullptr ? battle->GetProvince()->GetId() : 0;
        report.notes["battle"] = std::to_string(field);
      }
      if (field == 0)
        return;
      if (hours == 2)
      {
        report.notes["attacker fighting before"] = IsFightingIn(*attacker, field) ? "yes" : "no";
        if (retreats)
          game.GetSession().PostCommand(std::make_unique<CRetreatCommand>(
              player, field, std::vector<const CUnit*>{attacker}));
      }
      // The client's retreat runs at the hour the host stamps on it, later the longer it travels (a host waits
      // for a lagging client a second an hour at most): both machines must name the same hour. Unretreated,
      // this battle goes on until hour 17.
      if (hours >= 3 && report.notes.count("attacker left at") == 0 && !IsFightingIn(*attacker, field))
        report.notes["attacker left at"] = std::to_string(hours);
      if (hours == 12)
      {
        report.notes["attacker fighting after"] = IsFightingIn(*attacker, field) ? "yes" : "no";
        report.notes["attacker in"] = std::to_string(attacker->GetLocation() != nullptr ? attacker->GetLocation()->GetId() : 0);
        report.notes["defender in"] = std::to_string(defender->GetLocation() != nullptr ? defender->GetLocation()->GetId() : 0);
      }
      if (hours % 24 == 0 && hours / 24 >= 1)
        report.days[hours / 24] = ComputeObjectChecksums(game.GetGameState(), exclusions);
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
  };
}
} // namespace

TEST_F(TwoMachineTest, ARetreatPostedOnAClientTakesItsArmyOutOfTheBattleAlikeOnBothMachines)
{
  const SRun run = RunTwoMachines(Play(false), Play(true));
  ASSERT_TRUE(BothRan(run));
  ASSERT_NE(Note(run.client, "battle"), "0");
  EXPECT_EQ(Note(run.host, "battle"), Note(run.client, "battle"));
  EXPECT_EQ(Note(run.client, "attacker fighting before"), "yes");
  for (const SMachineReport* machine : {&run.host, &run.client})
    EXPECT_EQ(Note(*machine, "attacker fighting after"), "no");
  EXPECT_NE(Note(run.host, "attacker left at"), "(none)");
  EXPECT_EQ(Note(run.host, "attacker left at"), Note(run.client, "attacker left at"));
  EXPECT_EQ(Note(run.host, "attacker in"), Note(run.client, "attacker in"));
  EXPECT_EQ(Note(run.host, "defender in"), Note(run.client, "defender in"));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
}
