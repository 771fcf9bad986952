/*
 * Puts armies, fleets and aircraft into a small world and checks how a unit behaves around a
 * battle: whom it may engage, what joining and leaving change, and how damage is gathered and then
 * applied. Damage first waits on the sub-units and takes effect when the unit applies it, which is
 * also when men and officers are charged to the country. Units and battles point at one another,
 * so several tests check that both ends are cleared. Countries outlive a single case, and the
 * loops therefore undo their changes.
 */
#include "combat/combat.h"
#include "combat/combatant.h"
#include "source/combat/combatworld.h"
#include "technology/techstatistics.h"
#include "technology/technologystatus.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class UnitInCombatTest : public CombatWorldTest
{
protected:
  CUnit& Fleet(int32_t at, const char* owner) { return Unit(CUnit::KIND_NAVY, at, owner, {"destroyer"}); }
  CUnit& Air(int32_t at, const char* owner) { return Unit(CUnit::KIND_AIR, at, owner, {"interceptor"}); }
};

// Provinces 1 to 8 are land, 9 is sea.
TEST_F(UnitInCombatTest, TwoUnitsEngageWhenTheirCountriesAreAtWarAndTheirKindsMeetThere)
{
  CUnit& army = Army(3, "AAA");
  CUnit& enemy = Army(3, "BBB");
  CUnit& neutral = Army(3, "CCC");
  CUnit& ally = Army(3, "AAA");
  CUnit& rebels = Army(3, "REB");
  CUnit& fleet = Fleet(9, "AAA");
  CUnit& enemyFleet = Fleet(9, "BBB");
  CUnit& fleetInPort = Fleet(3, "AAA");
  CUnit& air = Air(3, "AAA");
  CUnit& enemyAir = Air(3, "BBB");
  CUnit& armyAtSea = Army(9, "AAA");
  CUnit& enemyAtSea = Army(9, "BBB");
  CUnit& carried = Army(3, "BBB");
  carried.SetTransportingUnit(&enemyFleet);
  struct SCase
  {
    const char* name;
    CUnit* own;
    CUnit* other;
    // Changes who can meet: the armies that fight on the ground do not engage in a strike, while
    // aircraft and an army do.
    bool airStrike;
    bool expected;
    // Called with true before the check and with false after it; empty where the case needs no
    // change.
    std::function<void(bool)> change;
  };
  const SCase cases[] = {
      {"armies at war", &army, &enemy, false, true, {}},
      {"the rebels", &army, &rebels, false, true, {}},
      {"at peace", &army, &neutral, false, false, {}},
      {"the same country", &army, &ally, false, false, {}},
      {"the unit itself", &army, &army, false, false, {}},
      {"the other retreating", &army, &enemy, false, false, [&](bool on) { enemy.SetRetreating(on); }},
      {"itself retreating", &army, &enemy, false, false, [&](bool on) { army.SetRetreating(on); }},
      {"the other displaced", &army, &enemy, false, false, [&](bool on) { enemy.SetDisplaced(on); }},
      {"an army and a fleet", &army, &enemyFleet, false, false, {}},
      {"fleets at sea", &fleet, &enemyFleet, false, true, {}},
      {"a fleet in port", &fleetInPort, &enemyFleet, false, false, {}},
      {"aircraft away from their bases", &air, &enemyAir, false, true, {}},
      {"armies both at sea", &armyAtSea, &enemyAtSea, false, false, {}},
      {"an army aboard a fleet", &army, &carried, false, false, {}},
      {"a strike at an army", &air, &enemy, true, true, {}},
      {"an army answering a strike", &enemy, &air, true, true, {}},
      {"armies in a strike", &army, &enemy, true, false, {}},
      {"aircraft striking aircraft away from their base", &air, &enemyAir, true, false, {}},
  };
  for (const SCase& c : cases)
  {
    // Calling an empty std::function throws, hence the test.
    if (c.change)
      c.change(true);
    // The place is the own unit's location, so a fleet in port in province 3 is judged there
    // although the enemy fleet is in 9.
    EXPECT_EQ(c.own->CanEngage(*c.other, c.airStrike, c.own->GetLocation()), c.expected) << c.name;
    // The units are shared by all cases; a retreat left on would make the later ones fail to
    // engage.
    if (c.change)
      c.change(false);
  }
  // Unties the army before the fixture lets go of both units.
  carried.SetTransportingUnit(nullptr);
}

// The same enemy is asked about before and after CCC joins, so the change of answer comes from the
// new unit on the side alone.
TEST_F(UnitInCombatTest, ASideCallsOnlyAUnitEveryOneOfItsUnitsCanEngageItsEnemy)
{
  CLandCombat& battle = Battle<CLandCombat>(3);
  battle.AddAttackingUnit(&Army(3, "AAA"));
  CUnit& enemy = Army(3, "BBB");
  EXPECT_TRUE(battle.GetAttacker()->IsEnemyOf(&enemy));
  EXPECT_FALSE(battle.GetAttacker()->IsEnemyOf(&Fleet(3, "BBB"))) << "a fleet does not fight armies";
  battle.AddAttackingUnit(&Army(3, "CCC"));
  EXPECT_FALSE(battle.GetAttacker()->IsEnemyOf(&enemy)) << "CCC is at peace with BBB";
}

TEST_F(UnitInCombatTest, EnteringABattleStartsBreakingOffAgain)
{
  CUnit& fleet = Fleet(9, "AAA");
  fleet.SetPossibleRetreat(4);
  EXPECT_EQ(fleet.GetDisengageCounter(), 1) << "the first province asked for starts the count";
  fleet.SetDisengageCounter(3);
  fleet.SetPossibleRetreat(5);
  // Asking for another province neither restarts the count nor moves it on.
  EXPECT_EQ(fleet.GetDisengageCounter(), 3);
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  battle.AddAttackingUnit(&fleet);
  EXPECT_EQ(fleet.GetDisengageCounter(), 0);
  // 0 stands for no province asked for, so the fleet has to ask again to break off.
  EXPECT_EQ(fleet.GetPossibleRetreat(), 0);
  EXPECT_TRUE(fleet.GetCombats().Contains(&battle));
}

TEST_F(UnitInCombatTest, AUnitLeavesBothSidesAndEveryBattleAndAUnitThatIsGoneLeavesItsSide)
{
  CLandCombat& battle = Battle<CLandCombat>(3);
  CLandCombat& other = Battle<CLandCombat>(4);
  CUnit& attacker = Army(3, "AAA");
  CUnit& defender = Army(3, "BBB");
  battle.AddAttackingUnit(&attacker);
  battle.AddDefendingUnit(&defender);
  // Joins a battle in province 4 while standing in 3: being added does not depend on where the
  // unit is.
  other.AddAttackingUnit(&attacker);
  // Fills the front, so that finding it empty below shows that the removal cleared it as well as
  // the list of units.
  static_cast<CLandCombatant*>(battle.GetAttacker())->ArrangeFront();

  battle.RemoveUnitFromBattle(&attacker, false, true);
  EXPECT_TRUE(battle.GetAttacker()->GetUnits().IsEmpty());
  EXPECT_TRUE(static_cast<CLandCombatant*>(battle.GetAttacker())->GetFront().IsEmpty());
  EXPECT_FALSE(attacker.GetCombats().Contains(&battle));
  EXPECT_TRUE(attacker.IsInCombat()) << "still in the other battle";

  attacker.LeaveAllCombats(true);
  EXPECT_FALSE(attacker.IsInCombat());
  EXPECT_TRUE(other.GetAttacker()->GetUnits().IsEmpty());

  // The defender's end takes it off its side.
  for (auto& unit : m_Units)
    if (unit.get() == &defender)
      unit.reset();
  // The entry in m_Units is now null and the reference to the defender dangles, so only the battle
  // may be asked.
  EXPECT_TRUE(battle.GetDefender()->GetUnits().IsEmpty());
}

TEST_F(UnitInCombatTest, PendingDamageIsAppliedWholeOrByTypeAndTheTransportsPassTheirsToTheArmiesAboard)
{
  CUnit& army = Army(3, "AAA", {"infantry_brigade", "armor_brigade"});
  CSubUnit& infantry = *army.GetSubUnits()[0];
  CSubUnit& armour = *army.GetSubUnits()[1];
  infantry.AddManpowerDamage(CFixedPoint(1));
  armour.AddManpowerDamage(CFixedPoint(1));
  EXPECT_FALSE(army.IsDestroyedByPendingDamage());
  // Applies the damage of the armoured type alone and answers with the loss; the infantry's stays
  // pending for the next full call.
  const CFixedPoint byType = army.ApplyPendingDamageOfType(armour.GetDefinition());
  EXPECT_GT(byType, CFixedPoint());
  EXPECT_EQ(infantry.GetPendingManpowerDamage(), CFixedPoint(1)) << "the other type's damage waits";
  EXPECT_EQ(armour.GetPendingManpowerDamage(), CFixedPoint());
  EXPECT_GT(army.ApplyPendingCombatDamage(), CFixedPoint()) << "the rest";
  EXPECT_EQ(infantry.GetPendingManpowerDamage(), CFixedPoint());
  // Applying clears what was pending, so a second call cannot charge the same damage twice.
  EXPECT_EQ(army.ApplyPendingCombatDamage(), CFixedPoint()) << "nothing is left pending";

  // Far more than either brigade's strength, so that the whole army counts as lost before anything
  // is applied.
  infantry.AddManpowerDamage(CFixedPoint(1000));
  armour.AddManpowerDamage(CFixedPoint(1000));
  EXPECT_TRUE(army.IsDestroyedByPendingDamage());
  army.ApplyPendingCombatDamage();

  CSubUnitDefinition transport("test_transport", 0);
  transport.ReadFile(*MakeReader("type = naval transport = yes max_strength = 10 default_organisation = 20"));
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {});
  fleet.AddSubUnit(CreateSubUnit(transport));
  CUnit& aboard = Army(9, "AAA", {"infantry_brigade", "infantry_brigade"});
  aboard.SetTransportingUnit(&fleet);
  CSubUnit& ship = *fleet.GetSubUnits()[0];
  ship.AddEquipmentDamage(CFixedPoint(2));
  ship.AddOrganisationDamage(CFixedPoint(4));
  // Read before the damage is applied, since applying clears it.
  const CFixedPoint organisation = ship.GetPendingOrganisationDamage();
  // The first regiment's figures serve for both, as the two are of one type and untouched so far.
  const CFixedPoint equipmentBefore = aboard.GetSubUnits()[0]->GetEquipmentStrength();
  const CFixedPoint organisationBefore = aboard.GetSubUnits()[0]->GetOrganisation();
  fleet.ApplyPendingCombatDamage();
  for (const auto& regiment : aboard.GetSubUnits())
  {
    EXPECT_EQ(regiment->GetEquipmentStrength(), equipmentBefore - CFixedPoint(1)) << "2 over two regiments";
    EXPECT_LT(regiment->GetOrganisation(), organisationBefore);
    EXPECT_EQ(regiment->GetPendingOrganisationDamage(), CFixedPoint()) << "applied at once";
  }
  // Makes sure that the ship had organisation damage to pass on at all.
  EXPECT_GT(organisation, CFixedPoint());
  aboard.SetTransportingUnit(nullptr);
}

TEST_F(UnitInCombatTest, AnArmysLossesReturnTheTrickleBackShareToThePoolAndCostOfficersTheFleetsNothing)
{
  // Two regiments of a type of strength 4 costing 2 men, with 10 officers each; each loses 1 strength point.
  SetMilitaryDefine(DEFINE_MILITARY_OFFICER_COMBAT_LOSS, CFixedPoint::One());
  CSubUnitDefinition rifles("test_rifles", 0);
  rifles.ReadFile(*MakeReader("type = land max_strength = 4 build_cost_manpower = 2 officers = 10 "
                              "default_organisation = 30"));
  struct SCase
  {
    const char* name;
    const char* researched;
    int32_t pool;     // thousandths, before
    bool byType;
    int32_t loss; // whole men
    // In thousandths, like the pool before. Half of the 100 men's cost brings back 50, so 1000
    // becomes 51000. By type one regiment costs 50 men and 25 return: 26000. With -50 the pool
    // would fall to -49 and is held at 0.
    int32_t poolAfter;
    int32_t officersLost;
  };
  // The loss answered is the men lost, 100 a regiment; two cost 2 × 200 / 4 = 100 men, and the army's 20
  // officers lose 200 × 20 / (100 × 2). By type the first regiment alone counts, and its whole loss in officers.
  const SCase cases[] = {
      {"no trickle-back", "", 1000, false, 200, 1000, 20000},
      {"half comes back", "casualty_trickleback = 50", 1000, false, 200, 51000, 20000},
      {"a negative share stops at an empty pool", "casualty_trickleback = -50", 1000, false, 200, 0, 20000},
      {"by type", "casualty_trickleback = 50", 1000, true, 100, 26000, 100000},
  };
  for (const SCase& c : cases)
  {
    CCountry& country = Country("AAA");
    CTechStatistics researched;
    researched.ReadFile(*MakeReader(c.researched));
    country.GetTechnologyStatus().AddStatistics(researched, CFixedPoint::One());
    country.SetManpower(CFixedPoint::FromRaw(c.pool));
    // Far above any loss here, so the officers lost can be read as the difference without reaching
    // zero.
    country.SetOfficers(CFixedPoint(1000000));
    CUnit& army = Unit(CUnit::KIND_DIVISION, 3, "AAA", {});
    for (int32_t k = 0; k < 2; ++k)
      army.AddSubUnit(CreateSubUnit(rifles));
    // Needed once the regiments are in, so that the army's totals cover them before the loss is
    // reckoned.
    army.RecalculateStats(false);
    for (const auto& regiment : army.GetSubUnits())
      regiment->AddManpowerDamage(CFixedPoint(1));
    const CFixedPoint loss = c.byType ? army.ApplyPendingDamageOfType(army.GetSubUnits()[0]->GetDefinition())
                                      : army.ApplyPendingCombatDamage();
    EXPECT_EQ(loss, CFixedPoint(c.loss)) << c.name;
    EXPECT_EQ(country.GetManpower().GetRaw(), c.poolAfter) << c.name;
    EXPECT_EQ((CFixedPoint(1000000) - country.GetOfficers()).GetRaw(), c.officersLost) << c.name;
    // Takes the bonus off again, as the country is the same in each case. Otherwise the 50 of the
    // second case would cancel the -50 of the third.
    country.GetTechnologyStatus().AddStatistics(researched, -CFixedPoint::One());
  }
  // A fleet's losses are not an army's.
  CCountry& country = Country("AAA");
  country.SetManpower(CFixedPoint(5));
  CUnit& fleet = Fleet(9, "AAA");
  fleet.GetSubUnits()[0]->AddManpowerDamage(CFixedPoint(1));
  fleet.ApplyPendingCombatDamage();
  EXPECT_EQ(country.GetManpower(), CFixedPoint(5));
}

TEST_F(UnitInCombatTest, AFleetOutOfAmmunitionHeadsHomeWhenItLeavesABattle)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& fleet = Fleet(9, "AAA");
  CUnit& armed = Fleet(9, "AAA");
  CSubUnit& ship = *fleet.GetSubUnits()[0];
  ship.SetAmmunitionCapacity(1, CFixedPoint(5));
  // Room for 5 and none left counts as out of ammunition; the other fleet still has 2 of 5 and
  // keeps its orders.
  ship.SetCurrentAmmunition(1, CFixedPoint());
  armed.GetSubUnits()[0]->SetAmmunitionCapacity(1, CFixedPoint(5));
  armed.GetSubUnits()[0]->SetCurrentAmmunition(1, CFixedPoint(2));
  for (CUnit* unit : {&fleet, &armed})
  {
    battle.AddAttackingUnit(unit);
    // Leaving is what triggers the check, so each fleet joins the battle and leaves it again at
    // once.
    unit->RemoveCombat(&battle);
  }
  EXPECT_EQ(fleet.GetOrderType(), KEYWORD_MOVE_ORDER);
  EXPECT_NE(armed.GetOrderType(), KEYWORD_MOVE_ORDER);

  // One that is gone leaves the battle without taking an order.
  battle.AddAttackingUnit(&fleet);
  for (auto& unit : m_Units)
    if (unit.get() == &fleet)
      unit.reset();
  // The fleet no longer exists here; its address serves only as the value to look for.
  EXPECT_FALSE(battle.GetAttacker()->GetUnits().Contains(&fleet));
}
} // namespace

namespace
{
TEST_F(UnitInCombatTest, TheFirepowerFactorIsTheManpowerFillInWholeTenthsAndAtLeastATenth)
{
  struct SCase
  {
    int32_t manpower; // of 3.000, thousandths
    int32_t factor;
  };
  // The fill is cut down to tenths, not rounded: 2250 of 3000 is 0.750 and gives 0.700. 150 of
  // 3000 is 0.050, which would be cut to 0 and is raised to 0.100.
  for (const SCase& c : {SCase{3000, 1000}, SCase{2250, 700}, SCase{150, 100}, SCase{0, 100}})
  {
    CUnit& army = Army(3, "AAA");
    army.GetSubUnits()[0]->SetManpowerStrength(CFixedPoint::FromRaw(c.manpower));
    EXPECT_EQ(army.GetFirepowerFactor().GetRaw(), c.factor) << c.manpower;
  }
  // With no sub-units there is no full strength to divide by, and the lowest factor is given.
  EXPECT_EQ(Unit(CUnit::KIND_DIVISION, 3, "AAA", {}).GetFirepowerFactor(), CFixedPoint::FromRaw(100)) << "no sub-units";
}

TEST_F(UnitInCombatTest, AFleetMayBreakOffAfterFiveStepsAndAReserveJoinsByItsOrganisation)
{
  CUnit& fleet = Fleet(9, "AAA");
  // One step short of the limit, to show that the fifth step itself is enough.
  fleet.SetDisengageCounter(4);
  EXPECT_FALSE(fleet.CanDisengage());
  fleet.SetDisengageCounter(5);
  EXPECT_TRUE(fleet.CanDisengage());
  // 0.010 without technology or modifiers, × an organisation of 30 / 100.
  CUnit& army = Army(3, "AAA");
  // All sub-units get the same organisation, so the army's figure is 30 however it is averaged.
  for (const auto& sub : army.GetSubUnits())
    sub->SetOrganisation(CFixedPoint(30));
  EXPECT_EQ(army.GetReinforceChance(true), CFixedPoint::FromRaw(3));
  // The strength ratio 1 × 0.010 × 30 × the infantry's soft attack of 2.
  EXPECT_EQ(army.GetReserveValue(), CFixedPoint::FromRaw(600));
}
} // namespace
