#include "combat/combatant.h"

#include "combat/combat.h"
#include "combat/combatevent.h"
#include "source/combat/combatworld.h"

#include <gtest/gtest.h>

namespace
{
class CombatantTest : public CombatWorldTest
{
protected:
  static CLandCombatant& Land(const CCombatant* side)
  {
    return *static_cast<CLandCombatant*>(const_cast<CCombatant*>(side));
  }
  static std::vector<const CUnit*> Units(const CList<CUnit*>& list)
  {
    std::vector<const CUnit*> units;
    for (const CUnit* unit : list)
      units.push_back(unit);
    return units;
  }
  // A battle in province 3 whose width is 10: an event of width 6 and the attackers' one direction.
  CLandCombat& WideBattle()
  {
    CCombatEventTable::Get().Load(MakeReader("wide = { combat_width = 6 }", false, "combat_events.txt"));
    CLandCombat& battle = Battle<CLandCombat>(3);
    battle.SetCombatEvent(CCombatEventTable::Get().GetByName("wide"), 5);
    return battle;
  }
};

TEST_F(CombatantTest, AUnitAddedTwiceIsOneEntryAndACountryLeavesWithItsLastUnit)
{
  CLandCombat& battle = Battle<CLandCombat>(3);
  CCombatant& side = *battle.GetAttacker();
  CUnit& first = Army(3, "AAA");
  CUnit& second = Army(3, "CCC");
  side.AddUnit(&first);
  side.AddUnit(&first);
  side.AddUnit(&second);
  EXPECT_EQ(side.GetUnits().GetSize(), 2);
  EXPECT_EQ(side.GetCountries().GetSize(), 2);
  EXPECT_EQ(battle.GetLosses().size(), 2u) << "a loss record per country";
  EXPECT_EQ(side.GetTypeSize()[1], CFixedPoint(600)) << "two regiments of 3 manpower, a hundredfold, each once";
  side.RemoveUnit(&second, false);
  EXPECT_EQ(side.GetCountries().GetSize(), 1);
  EXPECT_EQ(side.GetCountries().GetHeadData().GetIndex(), Tag("AAA").GetIndex());
}

TEST_F(CombatantTest, TheFrontTakesTheBestUnitsUntilItIsWiderThanTheBattle)
{
  CLandCombat& battle = WideBattle();
  CUnit& a = Army(2, "AAA");
  CUnit& b = Army(2, "AAA");
  CUnit& armour = Army(2, "AAA", {"armor_brigade"});
  CUnit& d = Army(2, "AAA");
  for (CUnit* unit : {&a, &b, &armour, &d})
    battle.AddAttackingUnit(unit);
  ASSERT_EQ(battle.GetCombatWidth(), CFixedPoint(10));
  CLandCombatant& side = Land(battle.GetAttacker());
  side.ArrangeFront();
  // Armour scores highest; the equal infantry keep their list order; 4, 8, then 12 > 10 stops the next.
  EXPECT_EQ(Units(side.GetFront()), (std::vector<const CUnit*>{&armour, &a, &b}));
  EXPECT_EQ(Units(side.GetReserves()), (std::vector<const CUnit*>{&d}));
  EXPECT_FALSE(side.HasFrontRoom());
  side.ArrangeFront();
  EXPECT_EQ(side.GetFront().GetSize(), 3) << "arranged once";
}

TEST_F(CombatantTest, AUnitJoiningAnArrangedSideWaitsInReserveOnlyWhileTheGameRuns)
{
  CLandCombat& battle = Battle<CLandCombat>(3);
  CLandCombatant& side = Land(battle.GetAttacker());
  battle.AddAttackingUnit(&Army(2, "AAA"));
  CUnit& early = Army(2, "AAA");
  side.AddUnit(&early);
  EXPECT_TRUE(side.GetReserves().IsEmpty()) << "not arranged yet";
  side.ArrangeFront();
  CUnit& late = Army(2, "AAA");
  side.AddUnit(&late);
  EXPECT_FALSE(side.GetReserves().Contains(&late)) << "the game is not running";
  CCurrentGameState::GetInstance()->SetActiveFlag(true);
  CUnit& later = Army(2, "AAA");
  side.AddUnit(&later);
  side.AddUnit(&later);
  EXPECT_EQ(side.GetReserves().GetSize(), 1);
  EXPECT_FALSE(side.GetFront().Contains(&later));
}

TEST_F(CombatantTest, ASideIsBeatenBelowATenthOfAThousandthOfManpower)
{
  struct SCase
  {
    int32_t manpower;
    bool beaten;
  };
  for (const SCase& c : {SCase{10, false}, SCase{9, true}})
  {
    CAirCombat& battle = Battle<CAirCombat>(4);
    CUnit& group = Unit(CUnit::KIND_AIR, 4, "AAA", {"interceptor"});
    group.GetSubUnits()[0]->SetManpowerStrength(CFixedPoint::FromRaw(c.manpower));
    battle.AddAttackingUnit(&group);
    EXPECT_EQ(battle.GetAttacker()->IsBeaten(), c.beaten) << c.manpower;
  }
  EXPECT_TRUE(Battle<CAirCombat>(4).GetAttacker()->IsBeaten()) << "no units";
}

TEST_F(CombatantTest, ANavalSideIsNotBeatenByOrganisationInItsFirstThreeHours)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"});
  fleet.GetSubUnits()[0]->SetOrganisation(CFixedPoint::FromRaw(500));
  battle.AddAttackingUnit(&fleet);
  EXPECT_EQ(battle.GetAttacker()->GetTypeSize()[3], CFixedPoint::One()) << "a ship counts once";
  for (const auto& [duration, beaten] : {std::pair{3, false}, std::pair{4, true}})
  {
    battle.SetDuration(duration);
    EXPECT_EQ(battle.GetAttacker()->IsBeaten(), beaten) << duration;
  }
}

TEST_F(CombatantTest, PositioningIsTheBaseAndTheDrawWithoutACommanderAndNeverBelowZero)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"});
  battle.AddAttackingUnit(&fleet);
  auto& side = *static_cast<CNavalCombatant*>(battle.GetAttacker());
  EXPECT_EQ(side.GetCommander(), nullptr);
  SetRandomSeed(3);
  RestoreRandomState();
  const int32_t draw = NextRandom(RandomLocation("test", 1));
  SetRandomSeed(3);
  RestoreRandomState();
  side.ComputePositioning();
  EXPECT_EQ(side.GetPositioning(), CFixedPoint::FromRaw(400 + 10 * (draw % 20)));
  // Hulls far past the stacking limit.
  for (int32_t i = 0; i < 40; ++i)
    battle.AddAttackingUnit(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}));
  side.ComputePositioning();
  EXPECT_EQ(side.GetPositioning(), CFixedPoint());
}

TEST_F(CombatantTest, ALandSideReadWithoutLinesIsArrangedAfterTheRead)
{
  CLandCombat& battle = Battle<CLandCombat>(3);
  CUnit& attacker = Army(2, "AAA");
  CUnit& defender = Army(3, "BBB");
  battle.AddAttackingUnit(&attacker);
  battle.AddDefendingUnit(&defender);
  std::string bytes = Write(battle, false);
  CLandCombat& read = Read<CLandCombat>(bytes, false);
  EXPECT_EQ(Units(Land(read.GetAttacker()).GetFront()), (std::vector<const CUnit*>{&attacker}));
  EXPECT_EQ(Units(Land(read.GetDefender()).GetFront()), (std::vector<const CUnit*>{&defender}));
  EXPECT_TRUE(Land(read.GetAttacker()).IsArranged());
}

TEST_F(CombatantTest, ASideReadWhileTheGameRunsPutsNoUnitInTwoLines)
{
  CUnit& unit = Army(2, "AAA");
  CCurrentGameState::GetInstance()->SetActiveFlag(true);
  const std::string id = "{ id = " + std::to_string(unit.GetId().GetNumber()) +
                         " type = " + std::to_string(unit.GetId().GetType()) + " }";
  CLandCombat& read = Read<CLandCombat>("attacker = { front = " + id + " unit = " + id + " reserves = " + id +
                                            " retreat = " + id + " }\n",
                                        false);
  const CLandCombatant& side = Land(read.GetAttacker());
  EXPECT_EQ(Units(side.GetFront()), (std::vector<const CUnit*>{&unit}));
  EXPECT_TRUE(side.GetReserves().IsEmpty());
  EXPECT_TRUE(side.GetRetreating().IsEmpty());
  EXPECT_TRUE(unit.GetCombats().Contains(&read));
}
} // namespace
