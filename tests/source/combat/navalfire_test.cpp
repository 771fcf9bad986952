// A naval side's hour of fire: gunfire by its dice, missile salvoes and their approach, escorts guarding a
// carrier, the fleets closing in, and a battle of ten hours played alike from one seed.
#include "combat/combat.h"
#include "combat/combatant.h"
#include "script/keywords.h"
#include "source/combat/combatworld.h"
#include "support/golden.h"
#include "unit/shipweapons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class NavalFireTest : public CombatWorldTest
{
protected:
  std::string ExtraUnitTypes() const override
  {
    return "gunboat = { type = naval max_strength = 10 default_organisation = 20 hull = 2 sea_attack = 3 "
           "sea_defence = 2 maximum_speed = 4 distance = 3000 unit_money_cost = 8 build_cost_manpower = 2 }\n"
           "picket = { type = naval max_strength = 10 default_organisation = 20 hull = 2 sea_attack = 3 "
           "sea_defence = 2 maximum_speed = 4 distance = 0.02 unit_money_cost = 8 build_cost_manpower = 2 }\n"
           "carrier = { type = naval max_strength = 100 default_organisation = 20 hull = 4 carrier_size = 2 "
           "sea_defence = 2 maximum_speed = 4 distance = 3000 unit_money_cost = 8 build_cost_manpower = 2 }\n"
           "supercarrier = { type = naval max_strength = 10 hull = 4 }\n"
           "ssm4 = { type = naval weapon_category = naval ammo_store = 1 default_salvo = 4 range = 3000 "
           "sea_attack = 2 }\n"
           "ssm10 = { type = naval weapon_category = naval ammo_store = 1 default_salvo = 10 range = 3000 "
           "sea_attack = 2 }\n"
           "slow_ssm = { type = naval weapon_category = naval ammo_store = 1 default_salvo = 4 range = 3000 "
           "sea_attack = 2 maximum_speed = 800 }\n"
           "radar = { type = naval weapon_category = AEW }\n"
           "mr_aa_complex = { type = naval weapon_category = air_defence air_defence = 5 }\n";
  }
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    SetNightIn(*Province(9), false);
    // Every shot lands and no hit is critical: the damage follows the dice alone.
    SetMilitaryDefine(DEFINE_MILITARY_BASE_CHANCE_TO_AVOID_HIT, CFixedPoint());
    SetMilitaryDefine(DEFINE_MILITARY_CHANCE_TO_AVOID_HIT_AT_NO_DEF, CFixedPoint());
    SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE, CFixedPoint());
    // The info lines are written on the machine of a country that fights.
    State().SetLocalCountry(Tag("AAA"));
  }

  CUnit& Fleet(const char* owner, std::vector<const char*> types) { return Unit(CUnit::KIND_NAVY, 9, owner, types); }
  CSubUnit& Ship(CUnit& fleet, size_t index = 0) { return *fleet.GetSubUnits()[index]; }
  static CNavalCombatant& Side(CCombatant* side) { return static_cast<CNavalCombatant&>(*side); }
  // Both sides sure of their positions, each ship aimed at the enemy's first ship.
  CNavalCombat& Duel(CUnit& attacker, CUnit& defender, CFixedPoint distance)
  {
    CNavalCombat& battle = Battle<CNavalCombat>(9);
    battle.AddAttackingUnit(&attacker);
    battle.AddDefendingUnit(&defender);
    battle.SetDistance(distance);
    for (CCombatant* side : {battle.GetAttacker(), battle.GetDefender()})
      Side(side).SetPositioning(CFixedPoint::FromRaw(800));
    for (const auto& ship : attacker.GetSubUnits())
      ship->SetLinkedSubUnit(&Ship(defender));
    for (const auto& ship : defender.GetSubUnits())
      ship->SetLinkedSubUnit(&Ship(attacker));
    return battle;
  }
  static CSubUnit& Arm(CSubUnit& ship, const char* component, CFixedPoint ammunition)
  {
    ship.AddSlotComponent(*GetSubUnitDataBase()->GetSubUnit(component), nullptr, 0);
    ship.SetCurrentAmmunition(1, ammunition);
    return ship;
  }
  static int32_t CountLines(const CCombat& battle, const char* key)
  {
    int32_t count = 0;
    for (const CString& line : battle.GetInfoLines())
      count += std::string(line.GetCharPtr()).find(key) != std::string::npos ? 1 : 0;
    return count;
  }
};

TEST_F(NavalFireTest, GunfireDealsItsDiceByTheHullAndADieBelowOneCountsAsOne)
{
  // Three shots of a fire value of 3.000; an organisation die of size 0 rolls 1 as a die of 1 does.
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_ORG_DICE_SIZE, CFixedPoint());
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_STR_DICE_SIZE, CFixedPoint::One());
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_STR_DAMAGE_MODIFIER, CFixedPoint::FromRaw(500));
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_ORG_DAMAGE_MODIFIER, CFixedPoint::One());
  CUnit& own = Fleet("AAA", {"gunboat"});
  CUnit& enemy = Fleet("BBB", {"gunboat"});
  CNavalCombat& battle = Duel(own, enemy, CFixedPoint(20));
  CSubUnit& target = Ship(enemy);
  const CFixedPoint organisationBefore = target.GetPendingOrganisationDamage();
  battle.GetAttacker()->FireAt(*battle.GetDefender());
  // Each hit: a strength roll of 1 over a hull of 2, by 0.500; the money is 8 × 0.250 a hit.
  EXPECT_EQ(target.GetPendingEquipmentDamage(), CFixedPoint::FromRaw(750));
  EXPECT_GT(target.GetPendingOrganisationDamage(), organisationBefore);
  EXPECT_EQ(battle.GetLossRecord(Tag("BBB").GetIndex()).GetMoneyLost(), 6);
  EXPECT_EQ(battle.GetLossRecord(Tag("BBB").GetIndex()).GetManpowerLost(), 0) << "guns cost no men";
  EXPECT_EQ(static_cast<CShip&>(Ship(own)).GetAttackKind(), 1);
}

TEST_F(NavalFireTest, APrideSunkByGunfireGivesItsSinkerExperienceAndASalvoSinksWithout)
{
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_STR_DAMAGE_MODIFIER, CFixedPoint::One());
  for (const bool salvo : {false, true})
  {
    CUnit& own = Fleet("AAA", {"gunboat"});
    CUnit& enemy = Fleet("BBB", {"gunboat"});
    CNavalCombat& battle = Duel(own, enemy, CFixedPoint(20));
    if (salvo)
      Arm(Ship(own), "ssm4", CFixedPoint(8));
    CSubUnit& target = Ship(enemy);
    target.SetPride(true);
    target.SetEquipmentStrength(CFixedPoint::FromRaw(300));
    battle.GetAttacker()->FireAt(*battle.GetDefender());
    EXPECT_TRUE(target.IsDestroyedByPendingDamage()) << salvo;
    EXPECT_EQ(target.GetSunkBy(), &Ship(own)) << salvo;
    EXPECT_EQ(Ship(own).GetExperience(), salvo ? CFixedPoint() : CFixedPoint(5)) << salvo;
    EXPECT_EQ(CountLines(battle, "NAVALCOMBAT_SUNK"), salvo ? 1 : 0) << "a salvo's sinking is told";
  }
}

TEST_F(NavalFireTest, ASalvoHitsByFireOverDefenceAndGrowsWithTenHitsAndKnocksOutAComponentAboveThirty)
{
  struct SCase
  {
    const char* missile;
    int32_t seaAttack;
    int32_t damage; // thousandths
    int32_t knockedOut;
  };
  // Fire 3 over defence 2 is 1.500 a missile, by 1.800; fire 10 gives 9.000 a missile; ten hits count double.
  for (const SCase& c : {SCase{"ssm4", 3, 10800, 0}, SCase{"ssm4", 10, 36000, 1}, SCase{"ssm10", 1, 18000, 0}})
  {
    CUnit& own = Fleet("AAA", {"gunboat"});
    CUnit& enemy = Fleet("BBB", {"carrier"});
    CNavalCombat& battle = Duel(own, enemy, CFixedPoint(20));
    CSubUnit& shooter = Arm(Ship(own), c.missile, CFixedPoint(12));
    const_cast<CSubUnitDefinition&>(shooter.GetDefinition()).ReadFile(
        *MakeReader("sea_attack = " + std::to_string(c.seaAttack)));
    CSubUnit& target = Ship(enemy);
    target.AddSlotComponent(*GetSubUnitDataBase()->GetSubUnit("radar"), nullptr, 0);
    target.SetEquipmentStrength(CFixedPoint(100));
    battle.GetAttacker()->FireAt(*battle.GetDefender());
    const std::string label = std::string(c.missile) + " " + std::to_string(c.seaAttack);
    EXPECT_EQ(target.GetPendingEquipmentDamage(), CFixedPoint::FromRaw(c.damage)) << label;
    EXPECT_EQ(target.GetPendingManpowerDamage(), CFixedPoint::FromRaw(c.damage)) << label;
    EXPECT_EQ(target.GetSlotComponents()[0]->IsKnockedOut() ? 1 : 0, c.knockedOut) << label;
    EXPECT_EQ(static_cast<CShip&>(shooter).GetAttackKind(), 2) << label;
    const int32_t salvo = std::string(c.missile) == "ssm4" ? 4 : 10;
    EXPECT_EQ(shooter.GetCurrentAmmunition(1), CFixedPoint(12 - salvo)) << label;
    EXPECT_EQ(CountLines(battle, "NAVALCOMBAT_MISSILE"), 1) << label;
    EXPECT_TRUE(battle.GetDefender()->GetDamagedShips().Contains(&target)) << label;
    // Two units of men and eight of money per point of damage.
    EXPECT_EQ(battle.GetLossRecord(Tag("BBB").GetIndex()).GetManpowerLost(), 2 * c.damage) << label;
  }
}

TEST_F(NavalFireTest, ASlowMissileWaitsTwoHoursOutOfReachAndThenEndsTheSidesFireUntilInReach)
{
  // 2000 km at 800 km an hour: the first missile ship closes in for two hours, the side firing nothing more and
  // the fleets not nearing; in the third it fires out of reach and the second ship ends the fire; from the
  // fourth the first ship ends it.
  CUnit& own = Fleet("AAA", {"gunboat", "gunboat"});
  CUnit& enemy = Fleet("BBB", {"carrier"});
  CNavalCombat& battle = Duel(own, enemy, CFixedPoint(2000));
  Arm(Ship(own, 0), "slow_ssm", CFixedPoint(8));
  Arm(Ship(own, 1), "slow_ssm", CFixedPoint(8));
  CNavalCombatant& side = Side(battle.GetAttacker());
  CSubUnit& target = Ship(enemy);
  for (int32_t hour = 1; hour <= 4; ++hour)
  {
    side.FireAt(*battle.GetDefender());
    EXPECT_EQ(side.GetApproachHours(), hour < 3 ? 3 - hour : 2 - hour) << hour;
    EXPECT_EQ(battle.GetDistance(), CFixedPoint(2000)) << hour;
    EXPECT_EQ(Ship(own, 0).GetCurrentAmmunition(1), CFixedPoint(hour >= 3 ? 4 : 8)) << "one salvo, in hour 3";
    EXPECT_EQ(Ship(own, 1).GetCurrentAmmunition(1), CFixedPoint(8)) << hour;
    EXPECT_EQ(target.GetPendingEquipmentDamage() > CFixedPoint(), hour >= 3) << hour;
  }
}

TEST_F(NavalFireTest, EscortsWithAnAirDefenceComplexGuardTheirCarrierOnceAndPayInOrganisation)
{
  CUnit& own = Fleet("AAA", {"gunboat"});
  CUnit& enemy = Fleet("BBB", {"carrier", "gunboat", "gunboat"});
  CNavalCombat& battle = Duel(own, enemy, CFixedPoint(20));
  Arm(Ship(own), "ssm4", CFixedPoint(8));
  for (size_t escort : {1u, 2u})
    Ship(enemy, escort).AddSlotComponent(*GetSubUnitDataBase()->GetSubUnit("mr_aa_complex"), nullptr, 0);
  CNavalCombatant& guards = Side(battle.GetDefender());
  battle.GetAttacker()->FireAt(*battle.GetDefender());
  EXPECT_EQ(CountLines(battle, "NAVALCOMBAT_PROTECT"), 1);
  for (size_t escort : {1u, 2u})
  {
    EXPECT_EQ(guards.GetProtectedShip(Ship(enemy, escort)), &Ship(enemy)) << escort;
    EXPECT_GT(Ship(enemy, escort).GetPendingOrganisationDamage(), CFixedPoint()) << escort;
  }
  // A saved battle's escorts guard the same carrier once read back, and write the same bytes again.
  for (const bool binary : {false, true})
  {
    const std::string bytes = Write(battle, binary);
    CNavalCombat& read = Read<CNavalCombat>(bytes, binary);
    for (size_t escort : {1u, 2u})
      EXPECT_EQ(Side(read.GetDefender()).GetProtectedShip(Ship(enemy, escort)), &Ship(enemy)) << binary;
    EXPECT_EQ(Write(read, binary), bytes) << binary;
  }
  EXPECT_EQ(GetEscortAirDefence(Ship(enemy, 1)), CFixedPoint(5));
  EXPECT_EQ(GetEscortAirDefence(Ship(enemy)), CFixedPoint()) << "no complex of its own";
}

TEST_F(NavalFireTest, ABattleReadBackFightsOnAtTheDistanceItWasSavedAt)
{
  // The picket's guns reach 2 km: at the 5 km the fleets closed to, it finds nothing to fire at.
  CUnit& own = Fleet("AAA", {"picket"});
  CUnit& enemy = Fleet("BBB", {"gunboat"});
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  battle.AddAttackingUnit(&own);
  battle.AddDefendingUnit(&enemy);
  EXPECT_EQ(Write(battle, false).find("\ndistance"), std::string::npos) << "not sighted yet";
  battle.SetDistance(CFixedPoint(5));
  // Sure of its position: never confused.
  Side(battle.GetAttacker()).SetPositioning(CFixedPoint::FromRaw(800));
  for (const bool binary : {false, true})
  {
    const std::string bytes = Write(battle, binary);
    CNavalCombat& read = Read<CNavalCombat>(bytes, binary);
    EXPECT_EQ(read.GetDistance(), CFixedPoint(5)) << binary;
    EXPECT_EQ(Write(read, binary), bytes) << binary;
    read.GetAttacker()->FireAt(*read.GetDefender());
    EXPECT_EQ(Ship(own).GetLinkedSubUnit(), nullptr) << binary;
    EXPECT_EQ(Ship(enemy).GetPendingEquipmentDamage(), CFixedPoint()) << binary;
  }
  EXPECT_NE(Write(battle, false).find("\ndistance=5.000"), std::string::npos);
}

TEST_F(NavalFireTest, ThePositioningGrowsToItsCapAndEachFleetBringsTheSidesNearerDownToFiveKilometres)
{
  CUnit& first = Fleet("AAA", {"gunboat"});
  CUnit& second = Fleet("AAA", {"gunboat"});
  CUnit& enemy = Fleet("BBB", {"gunboat"});
  CNavalCombat& battle = Duel(first, enemy, CFixedPoint(20));
  battle.AddAttackingUnit(&second);
  CNavalCombatant& side = Side(battle.GetAttacker());
  side.SetPositioning(CFixedPoint::FromRaw(390));
  struct SHour
  {
    int32_t positioning;
    int32_t distance;
  };
  // The cap without a commander is 0.400; two fleets of speed 4 each take 4 km an hour.
  for (const SHour& hour : {SHour{410, 12000}, SHour{410, 5000}, SHour{410, 5000}})
  {
    side.FireAt(*battle.GetDefender());
    EXPECT_EQ(side.GetPositioning(), CFixedPoint::FromRaw(hour.positioning));
    EXPECT_EQ(battle.GetDistance(), CFixedPoint::FromRaw(hour.distance));
  }
}

TEST_F(NavalFireTest, TenHoursOfBattleFromOneSeedSinkAndLogTheSameOnEveryMachine)
{
  // Two fleets fight ten hours with the sample defines' dice; what each hour leaves is the golden record, and a
  // second machine playing the same seed makes the same record.
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE, CFixedPoint(10));
  const auto play = [this]
  {
    SetRandomSeed(77);
    RestoreRandomState();
    CUnit& own = Fleet("AAA", {"gunboat", "gunboat"});
    CUnit& enemy = Fleet("BBB", {"gunboat", "carrier"});
    Arm(Ship(own, 1), "ssm4", CFixedPoint(8));
    CNavalCombat& battle = Battle<CNavalCombat>(9);
    battle.AddAttackingUnit(&own);
    battle.AddDefendingUnit(&enemy);
    battle.Start();
    std::string record;
    for (int32_t hour = 1; hour <= 10; ++hour)
    {
      const bool over = battle.HourlyUpdate();
      record += "hour " + std::to_string(hour) + " distance " + std::to_string(battle.GetDistance().GetRaw());
      for (const CUnit* fleet : {&own, &enemy})
        for (const auto& ship : fleet->GetSubUnits())
          record += " " + std::to_string(ship->GetEquipmentStrength().GetRaw()) + "/" +
                    std::to_string(ship->GetOrganisation().GetRaw());
      record += "\n";
      if (over)
        break;
    }
    for (const CString& line : battle.GetInfoLines())
      record += std::string(line.GetCharPtr()) + "\n";
    for (const char* tag : {"AAA", "BBB"})
    {
      const CGreatBattle& losses = battle.GetLossRecord(Tag(tag).GetIndex());
      record += std::string(tag) + " men " + std::to_string(losses.GetManpowerLost()) + " money " +
                std::to_string(losses.GetMoneyLost()) + "\n";
    }
    return record;
  };
  const std::string first = play();
  EXPECT_EQ(play(), first);
  ExpectGolden("combat/naval_ten_hours.txt", first);
}
} // namespace
