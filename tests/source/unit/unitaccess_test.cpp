/*
 * Checks where units may move, attack, retreat and drop, on the small map that the movement world
 * fixture sets up. In the cases below provinces 2, 3, 4, 5 and 6 lie in a row on land, 9 is sea
 * and 8 is the coast next to it. AAA owns the units under test, and BBB becomes the enemy once
 * StartWar is called and provinces are handed to it. Units come either from the fixture's Division
 * and Fleet or as locals filled by Held. Where a local unit is tied to a longer-lived one, the tie
 * is cut before the local goes away.
 */
#include "unit/unit.h"

#include "combat/combat.h"
#include "country/country.h"
#include "source/unit/movementworld.h"
#include "unit/subunit.h"
#include "unit/unitbase.h"
#include "support/inbattle.h"
#include "support/wars.h"

#include <memory>
#include <vector>

namespace
{
using UnitAccessTest = MovementWorldTest;
using Path = std::vector<int32_t>;

TEST_F(UnitAccessTest, AUnitMayMoveRetreatingOrInABattleThatLetsItButNotEmptyOrCarriedAtSeaOrInTheAir)
{
  // The battles and carriers are declared before the loop, so they outlive the units that join
  // them.
  CLandCombat land;
  CNavalCombat early;
  CNavalCombat late;
  land.SetProvince(Province(3));
  early.SetProvince(Province(9));
  late.SetProvince(Province(9));
  // Four rounds are enough for a fleet to leave its battle; early keeps the duration it starts
  // with, which is not.
  late.SetDuration(4);
  CNavy& fleet = Fleet(9);
  CAir group(CCountryTag::Find("AAA"));
  struct SCase
  {
    const char* name;
    CUnit::EKind kind;
    int32_t at;
    CCombat* battle;
    bool retreating;
    CUnit* carrier;
    bool mayMove;
  };
  const SCase cases[] = {
      {"an army standing", CUnit::KIND_DIVISION, 3, nullptr, false, nullptr, true},
      {"an army in a land battle", CUnit::KIND_DIVISION, 3, &land, false, nullptr, true},
      {"a fleet in its battle's first rounds", CUnit::KIND_NAVY, 9, &early, false, nullptr, false},
      {"a fleet retreating from them", CUnit::KIND_NAVY, 9, &early, true, nullptr, true},
      {"a fleet in its battle's fourth round", CUnit::KIND_NAVY, 9, &late, false, nullptr, true},
      {"an army aboard a fleet at sea", CUnit::KIND_DIVISION, 9, nullptr, false, &fleet, false},
      {"an army aboard an air group", CUnit::KIND_DIVISION, 3, nullptr, false, &group, false},
  };
  for (const SCase& c : cases)
  {
    std::unique_ptr<CUnit> unit = CreateUnit(c.kind, CCountryTag::Find("AAA"));
    unit->SetLocation(Province(c.at));
    unit->AddCombat(c.battle);
    unit->SetRetreating(c.retreating);
    if (c.carrier != nullptr)
      unit->SetTransportingUnit(c.carrier);
    EXPECT_EQ(unit->CanMove(), c.mayMove) << c.name;
    // The unit dies at the end of this pass while the carrier lives on, so the link between them
    // is cut first.
    unit->SetTransportingUnit(nullptr);
  }
  CArmy empty(CCountryTag::Find("AAA"));
  empty.SetSubUnitCount(0);
  EXPECT_FALSE(empty.CanMove()) << "no sub-units";
}

// Supplies and strength are asked for only when the move is an attack. That is why each refusal
// for province 4 is paired with a check that the army's own land in province 2 stays open.
TEST_F(UnitAccessTest, AnArmyAttacksOnlySuppliedAndStrongEnoughAndAtSeaLandsOnlyNextDoor)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  StartWar(CCountryTag::Find("AAA"), bbb);
  Province(4)->SetController(bbb);
  CArmy& armour = Division(3, {});
  EXPECT_TRUE(armour.CanMoveInto(Province(4))) << "into the enemy's land";
  armour.SetSupplies(CFixedPoint());
  EXPECT_TRUE(armour.CanMoveInto(Province(4))) << "armour uses no supplies";
  armour.SetSupplies(CFixedPoint::One());

  CArmy infantry(CCountryTag::Find("AAA"));
  Held(infantry, "infantry_brigade");
  infantry.SetLocation(Province(3));
  EXPECT_TRUE(infantry.CanMoveInto(Province(4)));
  infantry.SetSupplies(CFixedPoint());
  EXPECT_FALSE(infantry.CanMoveInto(Province(4))) << "no supplies to attack with";
  EXPECT_TRUE(infantry.CanMoveInto(Province(2))) << "its own land needs none";
  // Supplies are restored so that weakness is the only thing left that can stop the attack below.
  infantry.SetSupplies(CFixedPoint::One());
  // Raw values count thousandths, so 300 is 0.3 manpower, a tenth of the brigade's full strength.
  // The next check makes sure that this ratio, raw 100, really lies under the attack threshold, or
  // the refusal would prove nothing.
  infantry.GetSubUnits().front()->SetManpowerStrength(CFixedPoint::FromRaw(300));
  EXPECT_LT(CFixedPoint::FromRaw(100), infantry.GetAttackThreshold());
  EXPECT_FALSE(infantry.CanMoveInto(Province(4))) << "a tenth of its strength is too weak to attack";
  EXPECT_TRUE(infantry.CanMoveInto(Province(2)));

  CArmy& afloat = Division(9, {});
  EXPECT_TRUE(afloat.CanMoveInto(Province(8))) << "the coast next to it";
  EXPECT_FALSE(afloat.CanMoveInto(Province(7))) << "no landing beyond the coast";
}

TEST_F(UnitAccessTest, AFleetWhoseCargoStillMovesMayNotBeOrderedAnywhere)
{
  CNavy& fleet = Fleet(9);
  CArmy& army = Division(9, {});
  army.SetTransportingUnit(&fleet);
  EXPECT_TRUE(fleet.CanMoveInto(Province(9)));
  // Only the cargo's path changes between the two checks. The fleet is refused even its own
  // province as long as the army aboard has a path.
  ASSERT_TRUE(army.SetPath({8}, true));
  EXPECT_FALSE(fleet.CanMoveInto(Province(9)));
  army.SetTransportingUnit(nullptr);
}

// Each case hands provinces to BBB and asks a division in 4 for its retreat. With 2 in enemy
// hands, 3 borders an enemy and its score is halved, so 5 wins although it comes later. With 2 and
// 6 both taken the two scores are halved alike, and the tie goes to 3 again.
TEST_F(UnitAccessTest, ARetreatGoesToTheBestScoredNeighbourTheFirstOfEqualOnesAndEnemyNeighboursHalveAScore)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  StartWar(CCountryTag::Find("AAA"), bbb);
  struct SCase
  {
    const char* name;
    std::vector<int32_t> enemy;
    int32_t retreat;
  };
  // From 4 the neighbours are 3 (first in adjacency order) and 5, each with two land neighbours of AAA.
  const SCase cases[] = {
      {"equal scores keep the adjacency order", {}, 3},
      {"an enemy next to 3 halves its score", {2}, 5},
      {"both halved, the first again", {2, 6}, 3},
  };
  for (const SCase& c : cases)
  {
    for (const int32_t id : c.enemy)
      Province(id)->SetController(bbb);
    CArmy& army = Division(4, {});
    EXPECT_EQ(army.FindRetreatProvince(), Province(c.retreat)) << c.name;
    EXPECT_TRUE(army.CanRetreat()) << c.name;
    // Given back so that the enemy provinces of one case do not add to those of the next.
    for (const int32_t id : c.enemy)
      Province(id)->SetController(CCountryTag::Find("AAA"));
  }
  // Surrounded: 3 and 5 in enemy hands.
  Province(3)->SetController(bbb);
  Province(5)->SetController(bbb);
  CArmy& cut = Division(4, {});
  // With no neighbour left to fall back to, the search gives null, and CanRetreat answers no.
  EXPECT_EQ(cut.FindRetreatProvince(), nullptr);
  EXPECT_FALSE(cut.CanRetreat());
}

TEST_F(UnitAccessTest, AnAirGroupOnACarrierWithNowhereToGoFallsBackToTheCarrier)
{
  CNavy& fleet = Fleet(9);
  CAir group(CCountryTag::Find("AAA"));
  Held(group, "cag");
  group.SetLocation(Province(9));
  EXPECT_EQ(group.FindRetreatProvince(), nullptr) << "no land linked to these waters, no carrier";
  // The cast is not checked at run time, so it relies on the fleet's first sub-unit being a ship
  // with a carrier base.
  auto& ship = static_cast<CShip&>(*fleet.GetSubUnits().front());
  group.SetBase(&ship.GetCarrierBase());
  EXPECT_EQ(group.FindRetreatProvince(), Province(9));
  EXPECT_TRUE(group.CanRetreat());
  // The group is a local and goes away before the ship does, so it leaves its base first.
  group.SetBase(nullptr);
}

TEST_F(UnitAccessTest, EnemyLandTakesARetreatOnlyInGoodOrderAndNoneWhereAWholePointOfEnemyArmyStands)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  StartWar(CCountryTag::Find("AAA"), bbb);
  Province(4)->SetController(bbb);
  CArmy& army = Division(3, {});
  EXPECT_FALSE(army.CanRetreatInto(Province(5))) << "no neighbour";
  EXPECT_TRUE(army.CanRetreatInto(Province(2)));
  EXPECT_TRUE(army.CanRetreatInto(Province(4))) << "in good order";
  // Raw 500 is 0.5, too little organisation to fall back into enemy land. It stays this low to the
  // end, so the later checks also show that a disorganised army may still retreat into its own
  // province 2.
  army.GetSubUnits().front()->SetOrganisation(CFixedPoint::FromRaw(500));
  EXPECT_FALSE(army.CanRetreatInto(Province(4))) << "disorganised";

  CArmy enemy(bbb);
  Held(enemy, "hq_brigade");
  enemy.SetLocation(Province(2));
  // Raw 999 is 0.999, just short of one point. One more thousandth makes it whole, and the same
  // province is closed.
  enemy.GetSubUnits().front()->SetManpowerStrength(CFixedPoint::FromRaw(999));
  EXPECT_TRUE(army.CanRetreatInto(Province(2))) << "less than one whole point";
  enemy.GetSubUnits().front()->SetManpowerStrength(CFixedPoint::One());
  EXPECT_FALSE(army.CanRetreatInto(Province(2)));
}

// Runs the same load and drop at home in 2 and on enemy land in 4. The army leaves the aircraft
// both times, but only the drop in 4 marks it as paradropped and gives it an attack delay of at
// least 12.
TEST_F(UnitAccessTest, ADropIntoEnemyLandMarksTheArmiesAndDelaysThemAndOneAtHomeDoesNot)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  StartWar(CCountryTag::Find("AAA"), bbb);
  Province(4)->SetController(bbb);
  for (const int32_t at : {2, 4})
  {
    CAir group(CCountryTag::Find("AAA"));
    Held(group, "bomber");
    group.SetLocation(Province(at));
    CArmy& army = Division(at, {});
    group.LoadUnit(&army);
    group.ParadropAll();
    EXPECT_EQ(army.GetTransportingUnit(), nullptr) << at;
    EXPECT_FALSE(group.IsTransporting()) << at;
    EXPECT_EQ(army.WasParadropped(), at == 4) << at;
    EXPECT_EQ(army.GetAttackDelay() >= CFixedPoint(12), at == 4) << at;
  }
}

TEST_F(UnitAccessTest, AMoveOrderIsPossibleToTheOwnProvinceOverTheLandAndForAFleetWhereAPathLeads)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  CArmy& army = Division(3, {});
  EXPECT_TRUE(army.CanMoveTo(Province(3), false, false)) << "its own province";
  // Asked while the countries are still at peace, with the enemy check switched on by the last
  // argument.
  EXPECT_TRUE(army.CanMoveTo(Province(7), false, true)) << "the same owner area";
  StartWar(CCountryTag::Find("AAA"), bbb);
  Province(4)->SetController(bbb);
  EXPECT_TRUE(army.CanMoveTo(Province(4), false, false));
  // The same order passed one line earlier with the last argument false, so the enemy check alone
  // refuses it.
  EXPECT_FALSE(army.CanMoveTo(Province(4), false, true)) << "the enemy checked";
  // Retreating bars even a move within its own land.
  army.SetRetreating(true);
  EXPECT_FALSE(army.CanMoveTo(Province(2), false, false)) << "retreating";
  army.SetRetreating(false);

  // CanEnter is about land that is not the army's own: 4 is open to it and 2 is not, and a battle
  // closes 4 as well.
  EXPECT_TRUE(army.CanEnter(Province(4)));
  EXPECT_FALSE(army.CanEnter(Province(2))) << "its own";
  SetFighting(army, true);
  EXPECT_FALSE(army.CanEnter(Province(4))) << "in battle";
  SetFighting(army, false);
}

TEST_F(UnitAccessTest, TheSafePathStrengthIsTheSubUnitsStrengthRatiosTimesAHundred)
{
  CArmy army(CCountryTag::Find("AAA"));
  EXPECT_EQ(army.GetSafePathStrength(), CFixedPoint());
  Held(army, "armor_brigade");
  Held(army, "infantry_brigade");
  EXPECT_EQ(army.GetSafePathStrength(), CFixedPoint(200)) << "two whole sub-units";
  CSubUnit& weakened = *army.GetSubUnits().back();
  weakened.SetManpowerStrength(CFixedPoint::FromRaw(1500));
  // Makes sure the lost manpower shows in the ratio; if it stayed at one, the sum would still be
  // 200 and the last check would tell nothing new.
  ASSERT_LT(weakened.GetStrengthRatio(), CFixedPoint::One());
  EXPECT_EQ(army.GetSafePathStrength(), CFixedPoint(100) + weakened.GetStrengthRatio() * CFixedPoint(100));
}
} // namespace
