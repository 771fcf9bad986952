/*
 * Checks the script conditions that read a country's war record: battles fought, losses in the
 * last battles, ships sunk and the impact of bombing. The fixture writes a small war straight into
 * the countries and the game state, without running any combat. One test then evaluates conditions
 * on either side of each threshold, and the other compares the descriptions, where a condition may
 * also be negated.
 */
#include "trigger/battletriggers.h"

#include "espionage/strategicwarfare.h"
#include "modifier/modifierdefinition.h"
#include "source/trigger/conditionworld_local.h"
#include "state/idcounters.h"
#include "support/unittypes.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// AAA fought 3 land, 1 air and no naval battle; the last land battle's winner lost 100 and its loser 250, the last
// naval battle's winner 7. BBB's destroyer sank two of AAA's destroyers, a third AAA ship sank with no sinker
// known. AAA has been bombed.
class BattleTriggerTest : public ForcesWorldTest
{
protected:
  // Ship() looks its type up by the key destroyer and dereferences the result, so the key has to
  // stay the same in both places.
  std::string UnitTypes() const override
  {
    return "destroyer = { type = naval max_strength = 10 }\n";
  }
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    Country("AAA").SetBattlesFought(0, 3);
    Country("AAA").SetBattlesFought(1, 1);
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    // Slots 0 and 1 hold the losses of the last land battle's winner and loser, slot 4 those of
    // the last naval battle's winner. The slots not written here read as zero, which the air
    // battle cases depend on.
    state.SetLastBattleLoss(0, 100);
    state.SetLastBattleLoss(1, 250);
    state.SetLastBattleLoss(4, 7);
    auto* fleet = new CNavy(Tag("BBB"));
    fleet->RegisterId(NewUnitId());
    fleet->AddSubUnit(Ship("BBB"));
    Country("BBB").AddUnit(fleet);
    // A plain pointer to the ship that the fleet holds. The sunk ships below refer to it, so the
    // fleet must outlive their use.
    const CSubUnit* sinker = fleet->GetSubUnits().front().get();
    for (int32_t sunk = 0; sunk < 3; ++sunk)
    {
      std::unique_ptr<CSubUnit> ship = Ship("AAA");
      ship->SetSunkBy(sunk < 2 ? sinker : nullptr);
      state.GetSunkShips().Append(ship.release());
    }
    Country("AAA").SetEconomyRating(CFixedPoint(1));
    Country("AAA").GetStrategicWarfare().AddBombing(CFixedPoint::FromRaw(1500), state.GetCurrentDate());
  }
  static std::unique_ptr<CSubUnit> Ship(const char* owner)
  {
    std::unique_ptr<CSubUnit> ship = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(CString("destroyer")));
    ship->RegisterId(NewUnitId());
    ship->SetOwnerTag(Tag(owner));
    return ship;
  }

};

TEST_F(BattleTriggerTest, EachConditionReadsTheWarRecord)
{
  // The threshold is taken from the computed impact instead of a fixed number. Three decimals show
  // the full precision of a fixed-point value, so the exact impact holds and one raw step more,
  // 0.001, fails.
  const CFixedPoint bombed = Country("AAA").GetStrategicWarfare().GetBombingImpact();
  ASSERT_GT(bombed, CFixedPoint());
  const std::string bombedText = CString(bombed, 3).GetCharPtr();
  const std::string aboveText = CString(bombed + CFixedPoint::FromRaw(1), 3).GetCharPtr();
  struct Case
  {
    const char* country;
    std::string condition;
    bool holds;
  };
  // Counts hold from the value upwards: 3 battles satisfy 3 but not 4. Conditions on the total_
  // counts drop the fraction first, so 0.9 becomes 0 and holds for a country with none. Losses
  // must be strictly greater: 100 passes 99 and fails 100, and a loss of 0 still passes -1.
  const Case cases[] = {
      {"AAA", "land_battles_fought = 3", true},
      {"AAA", "land_battles_fought = 4", false},
      {"BBB", "land_battles_fought = this", true},
      {"AAA", "air_battles_fought = 1", true},
      {"AAA", "naval_battles_fought = 1", false},
      // The last battles' losses must exceed the value, on any scope.
      {"BBB", "last_battle_winner_losses = 99", true},
      {"---", "last_battle_winner_losses = 100", false},
      {"AAA", "last_battle_loser_losses = 249", true},
      {"AAA", "last_air_battle_winner_losses = 0", false},
      {"AAA", "last_air_battle_loser_losses = -1", true},
      {"AAA", "last_naval_battle_winner_losses = 6", true},
      {"AAA", "last_naval_battle_loser_losses = 0", false},
      {"AAA", "total_sea_battles = 0", true},
      {"AAA", "total_offensives = 1", false},
      {"AAA", "total_defensives = 0.9", true},
      {"AAA", "total_we_bomb = 1", false},
      {"BBB", "total_sunk_by_us = 2", true},
      {"BBB", "total_sunk_by_us = 3", false},
      {"AAA", "total_sunk_by_us = 0.9", true},
      {"AAA", "total_of_ours_sunk = 3", true},
      {"AAA", "total_of_ours_sunk = 4", false},
      {"AAA", "strat_bomb_impact = " + bombedText, true},
      {"AAA", "strat_bomb_impact = " + aboveText, false},
      {"AAA", "strat_convoy_impact = 0", true},
      {"AAA", "strat_allies_impact = 0.001", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country)), c.holds) << c.country << ": " << c.condition;
}

TEST_F(BattleTriggerTest, DescriptionsShowTheValueAsTheConditionCountsIt)
{
  // The second field negates the condition, which switches the text from MORE to LESS and reverses
  // the outcome: losses of 100 are not above 100, so the negated line holds. A count of 2.5 is
  // shown as the 2 it is compared as, while the bombing value 9.45 is rounded to one decimal, 9.5.
  ExpectDescriptions({
      {"land_battles_fought = 3", false, HOLDS + "LAND_BATTLES_FOUGHT_MORE\xA7Y" "3\xA7W\n"},
      {"last_battle_winner_losses = 100", true, HOLDS + "LAST_BATTLE_WINNER_LOSSES_LESS\xA7Y" "100\xA7W\n"},
      {"total_offensives = 3", true, HOLDS + "TOTAL_LAND_OFFENSIVES_LESS\xA7Y" "3\xA7W\n"},
      {"total_of_ours_sunk = 2.5", false, HOLDS + "TOTAL_LOST_SHIPS_MORE\xA7Y" "2\xA7W\n"},
      {"strat_bomb_impact = 9.45", false, FAILS + "TOTAL_BOMB_IMPACT_MORE\xA7Y" "9.5\xA7W\n"},
  });
}
} // namespace
