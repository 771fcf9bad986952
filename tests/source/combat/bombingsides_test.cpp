// The two sides of a bombing: the bombers' records of the hour (stacking, radar, surprise at sea, their air
// battles elsewhere), the bombed side's (screens, forts, crowding), the bombers' damage kept through a save, and
// a target that is never beaten.
#include "combat/bombing.h"
#include "combat/battlemodifier.h"
#include "modifier/modifierdefinition.h"
#include "source/combat/combatworld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Fixture for bombings over province 3, on land, and province 9, at sea. Tests of the hour's
// records fill both sides, call PrepareRound on one of them and then read what it left on that
// side's sub-units through ValueOf.
class BombingSidesTest : public CombatWorldTest
{
protected:
  std::string ExtraUnitTypes() const override
  {
    // The flags carry the tests: is_cag makes a wing stack lighter at sea, and capital makes a
    // ship need screens, which the screen test reads back through IsCapital.
    return "carrier_wing = { type = air is_cag = yes max_strength = 5 default_organisation = 30 }\n"
           "battleship = { type = naval capital = yes max_strength = 10 default_organisation = 20 }\n";
  }
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    SetNightIn(*Province(3), false);
    SetNightIn(*Province(9), false);
    // Remembers whether the definitions were missing before this fixture, so that TearDown
    // destroys them only if they were made here and leaves a table that was already there.
    m_MadeKeys = CModifierDefinition::GetCount() == 0;
    CModifierDefinition::CreateAll();
  }
  void TearDown() override
  {
    // The world goes first: the modifiers of its provinces are keyed by the definitions, which
    // therefore have to outlive it.
    CombatWorldTest::TearDown();
    if (m_MadeKeys)
      CModifierDefinition::DestroyAll();
  }
  // Gives the first record of the kind, its second product on request. A missing record reads as
  // zero, so an expected 0 holds both for no record and for a record of 0.
  static CFixedPoint ValueOf(const CSubUnit& sub, int32_t kind, bool second = false)
  {
    for (const SBattleModifier& record : sub.GetCombatModifiers())
      if (record.kind == kind)
        return second ? record.second : record.value;
    return CFixedPoint();
  }
  CUnit& Air(int32_t at, const char* owner, std::vector<const char*> wings)
  {
    return Unit(CUnit::KIND_AIR, at, owner, std::move(wings));
  }

  bool m_MadeKeys = false;
};

TEST_F(BombingSidesTest, StackingCountsACarrierWingAQuarterAtSeaAndRadarWeighsEachFurtherWingOnceMore)
{
  // Raw values are thousandths: -100 is -0.100 for a wing and 500 is 0.500 for a radar level.
  SetMilitaryDefine(DEFINE_MILITARY_AIR_STACKING_PENALTY, CFixedPoint::FromRaw(-100));
  SetMilitaryDefine(DEFINE_MILITARY_RADAR_COMBAT_IMPACT, CFixedPoint::FromRaw(500));
  struct SCase
  {
    int32_t at;
    // Raw penalty expected on all three wings alike. At sea the carrier wings weigh 0.25 each, so
    // 0.25 + 0.25 + 1 = 1.5 wings, times -0.100 gives -150; over land 3 wings give -300.
    int32_t stacking;
  };
  // Two carrier wings and a land-based one: 1.500 wings at sea, 3.000 over land, by -0.100.
  for (const SCase& c : {SCase{9, -150}, SCase{3, -300}})
  {
    Province(c.at)->SetController(Tag("AAA"));
    Province(c.at)->GetProvinceModifier().AddValue({CFixedPoint(2), CModifierDefinition::Get(MODIFIER_RADAR_LEVEL)});
    // Both branches are cast to the common base because the conditional operator can't find a
    // common type for two sibling classes by itself.
    CBombing& bombing = c.at == 9 ? static_cast<CBombing&>(Battle<CNavalBombing>(c.at))
                                  : static_cast<CBombing&>(Battle<CLandBombing>(c.at));
    // The order of the wings matters for the radar, which halves from one sub-unit to the next: 2
    // * 0.500 = 1.000, then 0.500, then 0.250.
    CUnit& bombers = Air(c.at, "AAA", {"carrier_wing", "carrier_wing", "interceptor"});
    bombing.AddAttackingUnit(&bombers);
    bombing.AddDefendingUnit(c.at == 9 ? &Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer"}) : &Army(3, "BBB"));
    bombing.GetAttacker()->PrepareRound(*bombing.GetDefender(), true);
    // A radar level of 2 by 0.500 for the first wing, by 0.500 again for the second, and so on.
    const int32_t radar[] = {1000, 500, 250};
    for (size_t k = 0; k < 3; ++k)
    {
      const CSubUnit& wing = *bombers.GetSubUnits()[k];
      EXPECT_EQ(ValueOf(wing, BM_DIVISION_PENALTY).GetRaw(), c.stacking) << c.at;
      EXPECT_EQ(ValueOf(wing, BM_RADAR_STATION).GetRaw(), radar[k]) << c.at << " wing " << k;
    }
    Province(c.at)->GetProvinceModifier().Clear();
  }
}

TEST_F(BombingSidesTest, ASurpriseAtSeaLastsItsRoundsAndABomberInAnAirBattleWeighsItsStrengths)
{
  // A chance of 100 makes the surprise certain, so the test needs no fixed seed.
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_NAV_SURPRISE_CHANCE, CFixedPoint(100));
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_NAV_SURPRISE_BONUS, CFixedPoint::FromRaw(300));
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_NAV_SURPRISE_ROUNDS, CFixedPoint(2));
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_ON_BOMBING, CFixedPoint::FromRaw(100));
  CNavalBombing& bombing = Battle<CNavalBombing>(9);
  CUnit& bombers = Air(9, "AAA", {"interceptor"});
  bombing.AddAttackingUnit(&bombers);
  bombing.AddDefendingUnit(&Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer"}));
  CSubUnit& wing = *bombers.GetSubUnits()[0];
  // A sure roll in the first hour; kept while the day is below 2 rounds.
  for (const auto& [day, bonus] : {std::pair(0, 300), std::pair(1, 300), std::pair(2, 0)})
  {
    bombing.SetDay(day);
    bombing.GetAttacker()->PrepareRound(*bombing.GetDefender(), false);
    EXPECT_EQ(ValueOf(wing, BM_SURPRISE_BONUS).GetRaw(), bonus) << day;
  }
  // The same sure chance applies here, so a zero bonus comes from the target being on land and not
  // from a failed roll.
  CLandBombing& overLand = Battle<CLandBombing>(3);
  CUnit& landBombers = Air(3, "AAA", {"interceptor"});
  overLand.AddAttackingUnit(&landBombers);
  overLand.AddDefendingUnit(&Army(3, "BBB"));
  overLand.SetDay(0);
  overLand.GetAttacker()->PrepareRound(*overLand.GetDefender(), false);
  EXPECT_EQ(ValueOf(*landBombers.GetSubUnits()[0], BM_SURPRISE_BONUS), CFixedPoint()) << "only over ships";
  EXPECT_EQ(ValueOf(*landBombers.GetSubUnits()[0], BM_AIRCOMBAT), CFixedPoint()) << "in no air battle";

  // In an air battle of its two wings against one: the strength of 2 wings over that of 1, by 0.100.
  CAirCombat& air = Battle<CAirCombat>(3);
  CUnit& escorts = Air(3, "AAA", {"interceptor", "interceptor"});
  // The bombers stand in two battles at once. The bombing takes its air battle record from this
  // second one, where their own wing counts beside the two escorts: 3 wings against 1, times
  // 0.100, is 0.300.
  air.AddAttackingUnit(&landBombers);
  air.AddAttackingUnit(&escorts);
  air.AddDefendingUnit(&Air(3, "BBB", {"interceptor"}));
  overLand.GetAttacker()->PrepareRound(*overLand.GetDefender(), false);
  EXPECT_EQ(ValueOf(*landBombers.GetSubUnits()[0], BM_AIRCOMBAT).GetRaw(), 300) << "three wings against one";
}

TEST_F(BombingSidesTest, TheBombedShipsShortOfScreensTheFortsAndTheCrowdingGiveTheirRecordsAndTheTargetIsNeverBeaten)
{
  struct SCase
  {
    int32_t at;
    std::vector<const char*> types;
    // In the first case one screen serves two capital ships: 0.5 / 3 is 0.1666, cut to -166 in raw
    // thousandths. In the second the one capital ship has its screen and nothing is taken off. The
    // destroyer expects 0 in both.
    int32_t screenPenalty; // on each capital ship's second product
  };
  // Two capital ships and a screen: -(1 - 1/2) / 3; a fort level of 2: 0.200; 101 sub-units crowd by 1.010.
  for (const SCase& c : {SCase{9, {"battleship", "battleship", "destroyer"}, -166}, SCase{9, {"battleship", "destroyer"}, 0}})
  {
    CNavalBombing& bombing = Battle<CNavalBombing>(c.at);
    bombing.AddAttackingUnit(&Air(c.at, "AAA", {"interceptor"}));
    CUnit& fleet = Unit(CUnit::KIND_NAVY, c.at, "BBB", c.types);
    bombing.AddDefendingUnit(&fleet);
    bombing.GetDefender()->PrepareRound(*bombing.GetAttacker(), false);
    for (const auto& ship : fleet.GetSubUnits())
      EXPECT_EQ(ValueOf(*ship, BM_POOR_SCREEN_PENALTY, true).GetRaw(),
                ship->GetDefinition().IsCapital() ? c.screenPenalty : 0)
          << c.types.size();
    EXPECT_FALSE(bombing.GetDefender()->IsBeaten());
  }
  Province(3)->GetProvinceModifier().AddValue({CFixedPoint(2), CModifierDefinition::Get(MODIFIER_FORT_LEVEL)});
  CGroundBombing& ground = Battle<CGroundBombing>(3);
  ground.AddAttackingUnit(&Air(3, "AAA", {"interceptor"}));
  // With 101 regiments the crowding reaches -1.010, which also shows that the penalty doesn't stop
  // at -1.000.
  CUnit& army = Army(3, "BBB", std::vector<const char*>(101, "infantry_brigade"));
  ground.AddDefendingUnit(&army);
  ground.GetDefender()->PrepareRound(*ground.GetAttacker(), false);
  const CSubUnit& regiment = *army.GetSubUnits()[0];
  EXPECT_EQ(ValueOf(regiment, BM_FORT_MODIFIER, true).GetRaw(), 200);
  EXPECT_EQ(ValueOf(regiment, BM_DIVISION_PENALTY).GetRaw(), -1010);
  // Taking the men from all regiments leaves a side without strength, and the bombed side must
  // still not count as beaten.
  for (const auto& sub : army.GetSubUnits())
    sub->SetManpowerStrength(CFixedPoint());
  EXPECT_FALSE(ground.GetDefender()->IsBeaten()) << "without men";
  EXPECT_FALSE(ground.GetDefender()->IsNavalTarget());
  Province(3)->GetProvinceModifier().Clear();
}

TEST_F(BombingSidesTest, TheBombersDamageIsReadBackExactlyAndTheBombingKeepsItsKind)
{
  CNavalBombing& bombing = Battle<CNavalBombing>(9);
  bombing.AddAttackingUnit(&Air(9, "AAA", {"interceptor"}));
  bombing.AddDefendingUnit(&Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer"}));
  // The static cast relies on a bombing's attacker being a CBomberCombatant. For the battle read
  // back, the dynamic cast below checks it and throws if the loaded side is of another type.
  auto& bombers = static_cast<CBomberCombatant&>(*bombing.GetAttacker());
  bombers.SetStrengthDamage(CFixedPoint::FromRaw(1234));
  // The values go into the last slot, slot 3 and slot 10, so a list that shifted or lost its tail
  // in the save would show; the -25 checks that the sign survives too.
  bombers.GetBuildingDamage().back() = CFixedPoint::FromRaw(5);
  bombers.GetStockpileDamage()[3] = CFixedPoint(7);
  bombers.GetProductionDamage()[10] = CFixedPoint::FromRaw(-25);
  for (const bool binary : {false, true})
  {
    const std::string bytes = Write(bombing, binary);
    CNavalBombing& read = Read<CNavalBombing>(bytes, binary);
    const auto& back = dynamic_cast<const CBomberCombatant&>(*read.GetAttacker());
    EXPECT_EQ(back.GetStrengthDamage(), bombers.GetStrengthDamage()) << binary;
    EXPECT_EQ(back.GetBuildingDamage(), bombers.GetBuildingDamage()) << binary;
    EXPECT_EQ(back.GetStockpileDamage(), bombers.GetStockpileDamage()) << binary;
    EXPECT_EQ(back.GetProductionDamage(), bombers.GetProductionDamage()) << binary;
    EXPECT_TRUE(read.GetDefender()->IsNavalTarget()) << binary;
    // Writing the loaded battle again must give the same bytes, which covers the saved fields that
    // have no comparison of their own above.
    EXPECT_EQ(Write(read, binary), bytes) << binary;
  }
}
} // namespace
