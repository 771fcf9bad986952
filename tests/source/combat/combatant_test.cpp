#include "combat/combatant.h"

#include "combat/battlemodifier.h"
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

namespace
{
// Infantry of 3 manpower, 3 equipment and 30 organisation: a base value of 90.
TEST_F(CombatantTest, TheStrengthWeighsEachSubUnitByItsBattleModifiers)
{
  CLandCombat& battle = Battle<CLandCombat>(3);
  CUnit& army = Army(3, "AAA");
  battle.AddAttackingUnit(&army);
  CCombatant& side = *battle.GetAttacker();
  const CFixedPoint base = side.GetStrength();
  EXPECT_EQ(base, CFixedPoint(90));
  army.AddCombatModifier(1, CFixedPoint::FromRaw(-250), CFixedPoint::FromRaw(100));
  EXPECT_EQ(side.GetStrength(), base * CFixedPoint::FromRaw(825)) << "0.750 × 1.100";
  army.GetSubUnits()[0]->AddCombatModifier(1, CFixedPoint::FromRaw(-500), CFixedPoint());
  EXPECT_EQ(side.GetStrength(), base * CFixedPoint::FromRaw(825)) << "a regiment fights with its unit's products";

  CAirCombat& air = Battle<CAirCombat>(3);
  CUnit& wing = Unit(CUnit::KIND_AIR, 3, "AAA", {"interceptor"});
  air.AddAttackingUnit(&wing);
  const CFixedPoint wingBase = air.GetAttacker()->GetStrength();
  EXPECT_EQ(wingBase, CFixedPoint(150)) << "5 manpower and equipment, 30 organisation, before any round";
  wing.GetSubUnits()[0]->AddCombatModifier(1, CFixedPoint::FromRaw(-500), CFixedPoint());
  EXPECT_EQ(air.GetAttacker()->GetStrength(), wingBase * CFixedPoint::FromRaw(500)) << "a wing its own";

  // The round starts afresh.
  army.GetSubUnits()[0]->SetDefencePointsUsed(2);
  side.SetModifierApplied(4);
  side.PrepareRound(*battle.GetDefender(), false);
  EXPECT_EQ(side.GetStrength(), base);
  EXPECT_TRUE(army.GetCombatModifiers().empty());
  EXPECT_EQ(army.GetSubUnits()[0]->GetDefencePointsUsed(), 0);
  EXPECT_FALSE(side.IsModifierApplied(4));
}

TEST_F(CombatantTest, AUnitTypeOfStrongAttackCountsMoreOnceItsValuesExceedTen)
{
  LoadUnitTypes({"heavy = { type = land max_strength = 3 default_organisation = 30 soft_attack = 8 hard_attack = 4 "
                 "defensiveness = 1 toughness = 3 combat_width = 4 }"});
  CLandCombat& battle = Battle<CLandCombat>(3);
  CUnit& attacker = Army(3, "AAA", {"heavy"});
  CUnit& defender = Army(3, "BBB", {"heavy"});
  battle.AddAttackingUnit(&attacker);
  battle.AddDefendingUnit(&defender);
  EXPECT_EQ(battle.GetAttacker()->GetStrength(), CFixedPoint(90) * CFixedPoint::FromRaw(1500)) << "(8 + 4 + 3) / 10";
  EXPECT_EQ(battle.GetDefender()->GetStrength(), CFixedPoint(90) * CFixedPoint::FromRaw(1300)) << "(8 + 4 + 1) / 10";
}

TEST_F(CombatantTest, TheRoundsLossesAreTheMenLostOnLandAndTheShipsSunkAtSea)
{
  CLandCombat& land = Battle<CLandCombat>(3);
  CUnit& army = Army(3, "AAA");
  land.AddAttackingUnit(&army);
  army.GetSubUnits()[0]->AddManpowerDamage(CFixedPoint(1));
  CFixedPoint total;
  land.GetAttacker()->AccountRoundLosses(total);
  EXPECT_GT(total, CFixedPoint());
  EXPECT_EQ(land.GetAttacker()->GetTotalLosses(), total);
  EXPECT_EQ(army.GetSubUnits()[0]->GetPendingManpowerDamage(), CFixedPoint());

  CNavalCombat& naval = Battle<CNavalCombat>(9);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer", "destroyer"});
  naval.AddAttackingUnit(&fleet);
  fleet.GetSubUnits()[0]->AddEquipmentDamage(CFixedPoint(100));
  fleet.GetSubUnits()[1]->AddEquipmentDamage(CFixedPoint(1));
  naval.GetAttacker()->AccountRoundLosses(total);
  EXPECT_EQ(total, CFixedPoint());
  EXPECT_EQ(naval.GetAttacker()->GetTotalLosses(), CFixedPoint::One()) << "one ship sunk";
  const int32_t destroyer = GetSubUnitDataBase()->GetSubUnit("destroyer")->GetIndex();
  EXPECT_EQ(naval.GetAttacker()->GetTypeLosses()[static_cast<size_t>(destroyer)], CFixedPoint::One());
}
} // namespace

namespace
{
// Provinces 1 to 8 are land, 9 is sea; the battle is in 3.
TEST_F(CombatantTest, AnAttackersWayInGivesItsOwnRecordsOnly)
{
  SetMilitaryDefine(DEFINE_MILITARY_PARADROP_PENALTY, CFixedPoint::FromRaw(-300));
  struct SCase
  {
    const char* name;
    int32_t from;
    const char* owner;
    bool paradropped;
    int32_t landingPenalty;
    std::vector<std::pair<int32_t, int32_t>> records;
  };
  const SCase cases[] = {
      {"overland", 2, "AAA", false, -400, {}},
      {"from the sea", 9, "AAA", false, -400, {{BM_AMPH_PENALTY, -400}}},
      {"from the sea, at most -0.99", 9, "AAA", false, -1500, {{BM_AMPH_PENALTY, -990}}},
      {"rebels from the sea", 9, "REB", false, -400, {}},
      {"paradropped from the sea", 9, "AAA", true, -400, {{BM_PARATROOP_PENALTY, -300}}},
  };
  for (const SCase& c : cases)
  {
    SetMilitaryDefine(DEFINE_MILITARY_AMPHIBIOUS_LANDING_PENALTY, CFixedPoint::FromRaw(c.landingPenalty));
    CLandCombat& battle = Battle<CLandCombat>(3);
    CUnit& unit = Army(c.from, c.owner);
    unit.SetParadropped(c.paradropped);
    battle.AddAttackingUnit(&unit);
    battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
    Land(battle.GetAttacker()).ApplyLandingPenalties(unit, *battle.GetDefender());
    std::vector<std::pair<int32_t, int32_t>> records;
    for (const SBattleModifier& record : unit.GetCombatModifiers())
    {
      records.emplace_back(record.kind, record.value.GetRaw());
      EXPECT_EQ(record.second, record.value) << c.name << ": the same number on both products";
      EXPECT_TRUE(battle.GetAttacker()->IsModifierApplied(record.kind)) << c.name;
    }
    EXPECT_EQ(records, c.records) << c.name;
    battle.GetAttacker()->ApplyTerrainModifier(unit, *battle.GetDefender());
    EXPECT_EQ(unit.GetCombatModifiers().size(), c.records.size()) << c.name << ": no terrain, no terrain record";
  }
}
} // namespace

namespace
{
class NavalModifierTest : public CombatantTest
{
protected:
  void SetUp() override
  {
    CombatantTest::SetUp();
    m_Submarine.ReadFile(*MakeReader("type = naval is_sub = yes max_strength = 10 default_organisation = 20"));
    m_Battleship.ReadFile(*MakeReader("type = naval capital = yes max_strength = 10 default_organisation = 20"));
  }
  CUnit& Fleet(const char* owner, std::vector<const CSubUnitDefinition*> types)
  {
    CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, owner, {});
    for (const CSubUnitDefinition* type : types)
      fleet.AddSubUnit(CreateSubUnit(*type));
    return fleet;
  }
  static std::vector<std::pair<int32_t, int32_t>> Records(const CSubUnit& sub)
  {
    std::vector<std::pair<int32_t, int32_t>> records;
    for (const SBattleModifier& record : sub.GetCombatModifiers())
      records.emplace_back(record.kind, record.second == CFixedPoint() ? record.value.GetRaw() : record.second.GetRaw());
    return records;
  }

  CSubUnitDefinition m_Submarine{"test_submarine", 0};
  CSubUnitDefinition m_Battleship{"test_battleship", 0};
};

TEST_F(NavalModifierTest, AShipWithoutLeaderExperienceOrWantGetsNoRecordAndCapitalShipsShortOfScreensDo)
{
  const CSubUnitDefinition& destroyer = *GetSubUnitDataBase()->GetSubUnit("destroyer");
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& plain = Fleet("AAA", {&destroyer});
  CUnit& heavy = Fleet("AAA", {&m_Battleship, &m_Battleship, &destroyer});
  battle.AddAttackingUnit(&plain);
  battle.AddAttackingUnit(&heavy);
  battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
  const CSubUnit& ship = *plain.GetSubUnits()[0];
  EXPECT_TRUE(ship.GetCombatModifiers().empty());
  EXPECT_EQ(ship.GetOffenceMultiplier(), CFixedPoint::One());
  EXPECT_EQ(ship.GetDefenceMultiplier(), CFixedPoint::One());
  for (const auto& sub : heavy.GetSubUnits())
  {
    using List = std::vector<std::pair<int32_t, int32_t>>;
    const List expected = sub->GetDefinition().IsCapital() ? List{{BM_POOR_SCREEN_PENALTY, -166}} : List{};
    EXPECT_EQ(Records(*sub), expected) << "one screen for two capital ships: (1 - 1/2) / 3 on the second product";
    EXPECT_EQ(sub->GetOffenceMultiplier(), CFixedPoint::One());
  }
}

TEST_F(NavalModifierTest, SubmarineSurpriseHoldsFromHourToHourThroughASaveUntilItsRoundsAreOver)
{
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_CHANCE, CFixedPoint(100));
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_ROUNDS, CFixedPoint(3));
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_BONUS, CFixedPoint::FromRaw(500));
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& wolves = Fleet("AAA", {&m_Submarine});
  battle.AddAttackingUnit(&wolves);
  battle.AddDefendingUnit(&Fleet("BBB", {&m_Submarine}));
  EXPECT_EQ(Write(battle, false).find("modifier"), std::string::npos) << "no surprise, no key";

  battle.SetDay(0);
  battle.GetDefender()->PrepareRound(*battle.GetAttacker(), false);
  EXPECT_FALSE(battle.GetDefender()->IsModifierApplied(BM_SURPRISE_BONUS)) << "the defender draws none";
  battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
  const CSubUnit& submarine = *wolves.GetSubUnits()[0];
  EXPECT_EQ(Records(submarine), (std::vector<std::pair<int32_t, int32_t>>{{BM_SURPRISE_BONUS, 500}}));
  EXPECT_EQ(submarine.GetDefenceMultiplier(), CFixedPoint::One()) << "value only";

  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_CHANCE, CFixedPoint());
  for (const bool binary : {false, true})
  {
    CNavalCombat& read = Read<CNavalCombat>(Write(battle, binary), binary);
    EXPECT_TRUE(read.GetAttacker()->IsModifierApplied(BM_SURPRISE_BONUS)) << binary;
    EXPECT_EQ(Write(read, binary), Write(battle, binary));
  }
  battle.SetDay(1);
  battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
  EXPECT_EQ(Records(submarine).size(), 1u) << "kept in the second hour without a draw";
  battle.SetDay(3);
  battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
  EXPECT_TRUE(submarine.GetCombatModifiers().empty()) << "over once the day reaches the rounds";
  EXPECT_EQ(Write(battle, false).find("modifier"), std::string::npos);
}
} // namespace
