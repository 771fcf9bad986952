/*
 * Exercises the two sides of a battle, CCombatant and its land, naval and air kinds, by building
 * small battles and comparing exact fixed-point results and, in places, the exact count of random
 * draws. A test makes units, adds them to a battle, arranges the front where lines matter, then
 * calls a step of the hour such as PrepareRound, FireAt, UpdateLines or Retreat on a side and
 * reads what it left on units, sub-units and the battle. PrepareRound clears the records of the
 * round before, so modifiers added by hand have to come after it. Defines, provinces, countries,
 * the date and the random sequence are shared global state, so tests set what they depend on, and
 * several put it back. The fixtures build on CombatantTest, and each adds the unit types or
 * defines its own group needs.
 */
#include "combat/combatant.h"

#include "combat/battlemodifier.h"
#include "combat/combat.h"
#include "combat/combatevent.h"
#include "economy/building.h"
#include "espionage/strategicwarfare.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "script/keywords.h"
#include "technology/techstatistics.h"
#include "technology/technologystatus.h"
#include "source/combat/combatworld.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "unit/unitcombatstate.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace
{
// Base of the other fixtures here. It adds to the shared world the access to a side's land lines
// and a battle of known width.
class CombatantTest : public CombatWorldTest
{
protected:
  // The static_cast is not checked at run time, so the side must come from a CLandCombat. Taking a
  // const pointer and dropping the const lets one helper serve sides that are only read and sides
  // that are arranged or fired.
  static CLandCombatant& Land(const CCombatant* side)
  {
    return *static_cast<CLandCombatant*>(const_cast<CCombatant*>(side));
  }
  // Copies the list into a vector so that one EXPECT_EQ checks both which units are in a line and
  // their order.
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
    // The event must be in the table before GetByName can find it. One attacking direction gives a
    // width of 4, so with the event's 6 the battle is 4 + 6 = 10 wide once the attackers come from
    // a single province.
    CCombatEventTable::Get().Load(MakeReader("wide = { combat_width = 6 }", false, "combat_events.txt"));
    CLandCombat& battle = Battle<CLandCombat>(3);
    battle.SetCombatEvent(CCombatEventTable::Get().GetByName("wide"), 5);
    return battle;
  }
};

// Adding a unit is idempotent, while countries follow the units: a country is listed once however
// many units it has, and goes when none is left.
TEST_F(CombatantTest, AUnitAddedTwiceIsOneEntryAndACountryLeavesWithItsLastUnit)
{
  CLandCombat& battle = Battle<CLandCombat>(3);
  CCombatant& side = *battle.GetAttacker();
  // Two owners, so that the side lists two countries and the battle keeps two loss records.
  CUnit& first = Army(3, "AAA");
  CUnit& second = Army(3, "CCC");
  side.AddUnit(&first);
  // The repeat must change nothing. If it counted, there would be three units and a type size of
  // 900 instead of 2 × 3 × 100 = 600.
  side.AddUnit(&first);
  side.AddUnit(&second);
  EXPECT_EQ(side.GetUnits().GetSize(), 2);
  EXPECT_EQ(side.GetCountries().GetSize(), 2);
  EXPECT_EQ(battle.GetLosses().size(), 2u) << "a loss record per country";
  EXPECT_EQ(side.GetTypeSize()[1], CFixedPoint(600)) << "two regiments of 3 manpower, a hundredfold, each once";
  // This was the only unit of CCC, so its country goes with it, while AAA still has one and stays
  // at the head of the list.
  side.RemoveUnit(&second, false);
  EXPECT_EQ(side.GetCountries().GetSize(), 1);
  EXPECT_EQ(side.GetCountries().GetHeadData().GetIndex(), Tag("AAA").GetIndex());
}

// The front is filled in order of score, and the width is tested before a unit is placed, not
// after. The last unit placed may therefore reach beyond the width.
TEST_F(CombatantTest, TheFrontTakesTheBestUnitsUntilItIsWiderThanTheBattle)
{
  CLandCombat& battle = WideBattle();
  CUnit& a = Army(2, "AAA");
  CUnit& b = Army(2, "AAA");
  // Added third on purpose: it ends up first in the front, which shows that the score and not the
  // order of joining decides.
  CUnit& armour = Army(2, "AAA", {"armor_brigade"});
  CUnit& d = Army(2, "AAA");
  for (CUnit* unit : {&a, &b, &armour, &d})
    battle.AddAttackingUnit(unit);
  // The split into three front units and one reserve holds for this width alone, so the test stops
  // here if the width is another.
  ASSERT_EQ(battle.GetCombatWidth(), CFixedPoint(10));
  CLandCombatant& side = Land(battle.GetAttacker());
  side.ArrangeFront();
  // Armour scores highest; the equal infantry keep their list order; 4, 8, then 12 > 10 stops the next.
  EXPECT_EQ(Units(side.GetFront()), (std::vector<const CUnit*>{&armour, &a, &b}));
  EXPECT_EQ(Units(side.GetReserves()), (std::vector<const CUnit*>{&d}));
  EXPECT_FALSE(side.HasFrontRoom());
  // A second call must leave the lines as they are. Filling again would put units in the front
  // twice or pull the reserve in.
  side.ArrangeFront();
  EXPECT_EQ(side.GetFront().GetSize(), 3) << "arranged once";
}

// Where a joining unit goes depends on two things: whether the side is arranged and whether the
// game is running. The three units added here cover not arranged, arranged but not running, and
// both.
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
  // The flag is global and is set only now, so the two units before it joined under the other
  // rule.
  CCurrentGameState::GetInstance()->SetActiveFlag(true);
  CUnit& later = Army(2, "AAA");
  side.AddUnit(&later);
  // The same unit joins twice, and the reserve must still hold it once.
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
  // A side without units counts as beaten, so a caller needs no separate test for an empty side.
  EXPECT_TRUE(Battle<CAirCombat>(4).GetAttacker()->IsBeaten()) << "no units";
}

// Organisation is left out of the judgement up to and including a duration of 3 and counts from 4
// on. Without this a fleet that arrives disorganised would lose at once.
TEST_F(CombatantTest, ANavalSideIsNotBeatenByOrganisationInItsFirstThreeHours)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"});
  // The ship keeps its full manpower and has 0.500 of organisation, so organisation alone can make
  // the side beaten.
  fleet.GetSubUnits()[0]->SetOrganisation(CFixedPoint::FromRaw(500));
  battle.AddAttackingUnit(&fleet);
  EXPECT_EQ(battle.GetAttacker()->GetTypeSize()[3], CFixedPoint::One()) << "a ship counts once";
  for (const auto& [duration, beaten] : {std::pair{3, false}, std::pair{4, true}})
  {
    battle.SetDuration(duration);
    EXPECT_EQ(battle.GetAttacker()->IsBeaten(), beaten) << duration;
  }
}

// Positioning is 0.400 plus 0.010 for each point of a draw from 0 to 19, so without other effects
// it lies between 0.400 and 0.590. A draw of 37, for instance, gives 37 % 20 = 17 and 0.570.
TEST_F(CombatantTest, PositioningIsTheBaseAndTheDrawWithoutACommanderAndNeverBelowZero)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"});
  battle.AddAttackingUnit(&fleet);
  auto& side = *static_cast<CNavalCombatant*>(battle.GetAttacker());
  EXPECT_EQ(side.GetCommander(), nullptr);
  // The sequence is started twice from the same seed: once to look at the first draw, and once so
  // that ComputePositioning meets that same draw.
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
  // Forty-one destroyers push the penalty past the base and the draw together, and the result is
  // held at 0 and does not turn negative.
  EXPECT_EQ(side.GetPositioning(), CFixedPoint());
}

// A land side whose saved text has no lines must not stay without a front. It is arranged when the
// read is over, since only then are all its units known.
TEST_F(CombatantTest, ALandSideReadWithoutLinesIsArrangedAfterTheRead)
{
  CLandCombat& battle = Battle<CLandCombat>(3);
  CUnit& attacker = Army(2, "AAA");
  CUnit& defender = Army(3, "BBB");
  battle.AddAttackingUnit(&attacker);
  battle.AddDefendingUnit(&defender);
  // ArrangeFront was never called on this battle, so neither side has a front to write.
  std::string bytes = Write(battle, false);
  CLandCombat& read = Read<CLandCombat>(bytes, false);
  // The front is compared by address: the read battle refers to the same unit objects that the
  // first battle uses, and makes no copies of them.
  EXPECT_EQ(Units(Land(read.GetAttacker()).GetFront()), (std::vector<const CUnit*>{&attacker}));
  EXPECT_EQ(Units(Land(read.GetDefender()).GetFront()), (std::vector<const CUnit*>{&defender}));
  EXPECT_TRUE(Land(read.GetAttacker()).IsArranged());
}

// The text names one unit under four keys. While the game runs, a unit joining an arranged side
// goes to the reserve, so a read that followed the keys blindly could list it in several lines.
// The front's entry wins and the others are dropped.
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
  // Reading links both ways: the side holds the unit and the unit knows the battle it is in.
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
  // The strength takes both products: (1 - 0.250) × (1 + 0.100) = 0.825, so 90 becomes 74.250.
  army.AddCombatModifier(1, CFixedPoint::FromRaw(-250), CFixedPoint::FromRaw(100));
  EXPECT_EQ(side.GetStrength(), base * CFixedPoint::FromRaw(825)) << "0.750 × 1.100";
  // A record on a land sub-unit itself is left out of the strength. The regiment uses the products
  // of its unit, so a land modifier has to be added to the unit to count.
  army.GetSubUnits()[0]->AddCombatModifier(1, CFixedPoint::FromRaw(-500), CFixedPoint());
  EXPECT_EQ(side.GetStrength(), base * CFixedPoint::FromRaw(825)) << "a regiment fights with its unit's products";

  CAirCombat& air = Battle<CAirCombat>(3);
  CUnit& wing = Unit(CUnit::KIND_AIR, 3, "AAA", {"interceptor"});
  air.AddAttackingUnit(&wing);
  const CFixedPoint wingBase = air.GetAttacker()->GetStrength();
  EXPECT_EQ(wingBase, CFixedPoint(150)) << "5 manpower and equipment, 30 organisation, before any round";
  // In the air it is the other way round: the record goes on the wing and counts there, 150 ×
  // 0.500 = 75.
  wing.GetSubUnits()[0]->AddCombatModifier(1, CFixedPoint::FromRaw(-500), CFixedPoint());
  EXPECT_EQ(air.GetAttacker()->GetStrength(), wingBase * CFixedPoint::FromRaw(500)) << "a wing its own";

  // The round starts afresh.
  army.GetSubUnits()[0]->SetDefencePointsUsed(2);
  // Set by hand as a leftover of an earlier round, like the used defence points above.
  // PrepareRound has to clear these along with the records of the unit and its sub-units.
  side.SetModifierApplied(4);
  side.PrepareRound(*battle.GetDefender(), false);
  // A lone infantry unit against an empty side earns no new record, so the strength is back at
  // exactly the base of 90.
  EXPECT_EQ(side.GetStrength(), base);
  EXPECT_TRUE(army.GetCombatModifiers().empty());
  EXPECT_EQ(army.GetSubUnits()[0]->GetDefencePointsUsed(), 0);
  EXPECT_FALSE(side.IsModifierApplied(4));
}

// The same type stands on both sides, and the results differ because the attacker adds its
// toughness of 3 and the defender its defensiveness of 1 to the two attacks of 8 and 4. That gives
// 90 × 1.5 = 135 and 90 × 1.3 = 117.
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

// Booking a round's losses turns pending damage into real losses and adds them to the side's
// total. What counts as a loss differs: men on land, whole ships at sea.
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
  // The pending damage must be back at zero, or the next round would book the same men again.
  EXPECT_EQ(army.GetSubUnits()[0]->GetPendingManpowerDamage(), CFixedPoint());

  CNavalCombat& naval = Battle<CNavalCombat>(9);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer", "destroyer"});
  naval.AddAttackingUnit(&fleet);
  // Damage of 100 sinks the first ship, while damage of 1 leaves the second afloat, so exactly one
  // ship may be counted.
  fleet.GetSubUnits()[0]->AddEquipmentDamage(CFixedPoint(100));
  fleet.GetSubUnits()[1]->AddEquipmentDamage(CFixedPoint(1));
  naval.GetAttacker()->AccountRoundLosses(total);
  // The variable still held the loss of the land battle before the call and is zero after it, so
  // the naval side sets the value and does not add to it.
  EXPECT_EQ(total, CFixedPoint());
  EXPECT_EQ(naval.GetAttacker()->GetTotalLosses(), CFixedPoint::One()) << "one ship sunk";
  // Losses by type are kept in a list indexed by the definition's index, which has to be looked up
  // because it depends on the types loaded.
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
  // The landing penalty is held at -0.990, so even a define of -1.500 leaves a product of 0.010
  // and not a negative one. A paradropped unit takes the paradrop record in place of the landing
  // record, and rebels take none from the sea.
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
    // The side's records start afresh, then the way in alone.
    battle.GetAttacker()->CCombatant::PrepareRound(*battle.GetDefender(), false);
    // The base class's PrepareRound is called by its qualified name just above, which bypasses the
    // land side's own version. Its other modifiers are therefore absent, and the records read
    // below come from this call alone.
    Land(battle.GetAttacker()).ApplyLandingPenalties(unit, *battle.GetDefender());
    std::vector<std::pair<int32_t, int32_t>> records;
    for (const SBattleModifier& record : unit.GetCombatModifiers())
    {
      records.emplace_back(record.kind, record.value.GetRaw());
      EXPECT_EQ(record.second, record.value) << c.name << ": the same number on both products";
      // Each record also raises a flag on the side, so the side can tell which kinds are in force
      // without going through its units.
      EXPECT_TRUE(battle.GetAttacker()->IsModifierApplied(record.kind)) << c.name;
    }
    EXPECT_EQ(records, c.records) << c.name;
    // Run after the landing penalties on the same unit, so the count of records must stay what the
    // way in left.
    battle.GetAttacker()->ApplyTerrainModifier(unit, *battle.GetDefender());
    EXPECT_EQ(unit.GetCombatModifiers().size(), c.records.size()) << c.name << ": no terrain, no terrain record";
  }
}
} // namespace

namespace
{
// Adds a submarine and a battleship that are built from text and held by the fixture, so that
// tests do not depend on such types being in the unit database.
class NavalModifierTest : public CombatantTest
{
protected:
  void SetUp() override
  {
    CombatantTest::SetUp();
    m_Submarine.ReadFile(*MakeReader("type = naval is_sub = yes max_strength = 10 default_organisation = 20"));
    m_Battleship.ReadFile(*MakeReader("type = naval capital = yes max_strength = 10 default_organisation = 20"));
  }
  // The fleet starts empty and is filled from definitions, because the two types above cannot be
  // asked for by name. The sub-units keep the order of the list.
  CUnit& Fleet(const char* owner, std::vector<const CSubUnitDefinition*> types)
  {
    CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, owner, {});
    for (const CSubUnitDefinition* type : types)
      fleet.AddSubUnit(CreateSubUnit(*type));
    return fleet;
  }
  // Gives one number for each record: that of the second product, or that of the first when the
  // second is zero. A record that touches a single product can thus be compared without saying
  // which, so the tests check the multipliers as well.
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

// The want of screens is judged for each fleet and not for the whole side. The side has two
// destroyers for two battleships, yet the record follows from the one destroyer that sails with
// them.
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
  // No record means a multiplier of exactly 1 and not 0, because the products start from 1.
  EXPECT_EQ(ship.GetOffenceMultiplier(), CFixedPoint::One());
  EXPECT_EQ(ship.GetDefenceMultiplier(), CFixedPoint::One());
  for (const auto& sub : heavy.GetSubUnits())
  {
    using List = std::vector<std::pair<int32_t, int32_t>>;
    // (1 - 1/2) / 3 is 0.1666, which fixed-point thousandths truncate to 0.166. The destroyer in
    // the same fleet is no capital ship and pays nothing.
    const List expected = sub->GetDefinition().IsCapital() ? List{{BM_POOR_SCREEN_PENALTY, -166}} : List{};
    EXPECT_EQ(Records(*sub), expected) << "one screen for two capital ships: (1 - 1/2) / 3 on the second product";
    EXPECT_EQ(sub->GetOffenceMultiplier(), CFixedPoint::One());
  }
}

// A ship whose attack kind is 2 fired salvoes in the hour before and escapes the night penalty.
// The kinds 0 and 1 both take the full -0.500.
TEST_F(NavalModifierTest, ByNightAShipThatFiredSalvoesTheHourBeforeTakesNoNightRecord)
{
  SetMilitaryDefine(DEFINE_MILITARY_BASE_NIGHT_PENALTY, CFixedPoint::FromRaw(-500));
  SetNightIn(*Province(9), true);
  const CSubUnitDefinition& destroyer = *GetSubUnitDataBase()->GetSubUnit("destroyer");
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& fleet = Fleet("AAA", {&destroyer, &destroyer, &destroyer});
  battle.AddAttackingUnit(&fleet);
  // One ship for each kind in the same fleet, so nothing but the kind can make their records
  // differ.
  const int32_t modes[] = {0, 1, 2};
  for (size_t k = 0; k < 3; ++k)
    static_cast<CShip&>(*fleet.GetSubUnits()[k]).SetAttackKind(modes[k]);
  battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
  using List = std::vector<std::pair<int32_t, int32_t>>;
  const List night = {{BM_NIGHT_MODIFIER, -500}};
  for (size_t k = 0; k < 3; ++k)
    EXPECT_EQ(Records(*fleet.GetSubUnits()[k]), modes[k] == 2 ? List() : night) << "weapon mode " << modes[k];
  // The time of day is global, so it is set back to day for whatever runs next.
  SetNightIn(*Province(9), false);
}

// Surprise is drawn once, for the attacker, and is then a state of the side that each PrepareRound
// turns into a fresh record until the battle's day reaches the number of rounds. It has to be
// saved, or a loaded battle would lose it.
TEST_F(NavalModifierTest, SubmarineSurpriseHoldsFromHourToHourThroughASaveUntilItsRoundsAreOver)
{
  // A chance of 100 makes the draw certain, so the result does not hang on the random sequence.
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_CHANCE, CFixedPoint(100));
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_ROUNDS, CFixedPoint(3));
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_BONUS, CFixedPoint::FromRaw(500));
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& wolves = Fleet("AAA", {&m_Submarine});
  battle.AddAttackingUnit(&wolves);
  battle.AddDefendingUnit(&Fleet("BBB", {&m_Submarine}));
  EXPECT_EQ(Write(battle, false).find("modifier"), std::string::npos) << "no surprise, no key";

  battle.SetDay(0);
  // The defender has a submarine as well and the chance is certain, so a missing flag shows that
  // its side of the battle is the reason.
  battle.GetDefender()->PrepareRound(*battle.GetAttacker(), false);
  EXPECT_FALSE(battle.GetDefender()->IsModifierApplied(BM_SURPRISE_BONUS)) << "the defender draws none";
  battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
  const CSubUnit& submarine = *wolves.GetSubUnits()[0];
  EXPECT_EQ(Records(submarine), (std::vector<std::pair<int32_t, int32_t>>{{BM_SURPRISE_BONUS, 500}}));
  EXPECT_EQ(submarine.GetDefenceMultiplier(), CFixedPoint::One()) << "value only";

  // From here on a new draw could not succeed, so any surprise seen below must have been kept and
  // not drawn again.
  SetMilitaryDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_CHANCE, CFixedPoint());
  for (const bool binary : {false, true})
  {
    CNavalCombat& read = Read<CNavalCombat>(Write(battle, binary), binary);
    EXPECT_TRUE(read.GetAttacker()->IsModifierApplied(BM_SURPRISE_BONUS)) << binary;
    // Writing the read battle must give the same bytes as writing the first one, in text and in
    // binary form, so nothing is lost or added on the way.
    EXPECT_EQ(Write(read, binary), Write(battle, binary));
  }
  battle.SetDay(1);
  battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
  EXPECT_EQ(Records(submarine).size(), 1u) << "kept in the second hour without a draw";
  // Three rounds cover the days 0, 1 and 2. On day 3 the record goes and, as checked below, its
  // key leaves the save too.
  battle.SetDay(3);
  battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
  EXPECT_TRUE(submarine.GetCombatModifiers().empty()) << "over once the day reaches the rounds";
  EXPECT_EQ(Write(battle, false).find("modifier"), std::string::npos);
}
} // namespace

namespace
{
using Records = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

// Keeps the kind and both numbers of each record, in the list's order, so a test can tell a record
// on one product from a record on both.
Records RecordsOf(const std::vector<SBattleModifier>& list)
{
  Records records;
  for (const SBattleModifier& record : list)
    records.emplace_back(record.kind, record.value.GetRaw(), record.second.GetRaw());
  return records;
}


// Sets each define behind a land modifier to a known value, so the records a test expects can be
// worked out by hand and do not follow the sample world's balance.
class LandModifierTest : public CombatantTest
{
protected:
  void SetUp() override
  {
    CombatantTest::SetUp();
    SetMilitaryDefine(DEFINE_MILITARY_ENVELOPMENT_PENALTY, CFixedPoint::FromRaw(100));
    SetMilitaryDefine(DEFINE_MILITARY_MULTIPLE_COMBATS_PENALTY, CFixedPoint::FromRaw(500));
    SetMilitaryDefine(DEFINE_MILITARY_COMBAT_DISSENT_IMPACT, CFixedPoint::FromRaw(10));
    SetMilitaryDefine(DEFINE_MILITARY_COMBAT_SUPPLY_LACK_IMPACT, CFixedPoint::FromRaw(400));
    SetMilitaryDefine(DEFINE_MILITARY_COMBAT_DIFFICULTY_IMPACT, CFixedPoint::FromRaw(100));
    SetMilitaryDefine(DEFINE_MILITARY_BASE_NIGHT_PENALTY, CFixedPoint::FromRaw(-500));
    SetMilitaryDefine(DEFINE_MILITARY_BASE_STACKING_PENALTY, CFixedPoint::FromRaw(-20));
    SetMilitaryDefine(DEFINE_MILITARY_LAND_DIMISHING_RETURN, CFixedPoint::FromRaw(30));
    // With a penalty of zero a paradropped unit gets no record for the drop, so the paradropped
    // case shows the effect on the supply record alone.
    SetMilitaryDefine(DEFINE_MILITARY_PARADROP_PENALTY, CFixedPoint());
    SetMilitaryDefine(DEFINE_MILITARY_ENCIRCLED_PENALTY, CFixedPoint::FromRaw(300));
  }
  // Fog and the global time outlive a test. They are put back before the base class takes the
  // world down.
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->SetFogOfWar(true);
    CProvince::SetGlobalTime(-1, -1);
    CombatantTest::TearDown();
  }
  void SetNight(bool night) { SetNightIn(*Province(3), night); }
  // The battle province alone in an owner area without a port, a day out of supply.
  void Encircle()
  {
    // Encirclement takes both halves: an area that holds no port, and a day without supply. The
    // last case of the table below keeps the area and clears the day, and the penalty is gone.
    Province(3)->SetOwnerArea(&m_Area);
    m_Area.UpdatePortFlags();
    Province(3)->SetOutOfSupplyDays(1);
  }

  // Outlives the provinces that name it.
  COwnerArea m_Area;
};

// The battle is in province 3; the attackers come from 2 unless a case says otherwise.
TEST_F(LandModifierTest, EachConditionOfTheHourGivesItsOwnRecordOnItsSide)
{
  // 0.100 × 2 × 0.250 = 0.050, as a penalty. It is computed with the fixed-point type itself so
  // that its rounding matches.
  const CFixedPoint envelopment = -(CFixedPoint::FromRaw(100) * CFixedPoint(2) * CFixedPoint::FromRaw(250));
  const CFixedPoint digIn = CFixedPoint(2) * GetDefine(DEFINE_MILITARY_DIG_IN_FACTOR);
  // A factor of zero would give no record at all and the dug-in case would expect the wrong list,
  // so the test stops here in that case.
  ASSERT_NE(digIn, CFixedPoint());
  const auto dugIn = [](CUnit& unit, CLandCombat&) { unit.GetCombatState().SetDigIn(CFixedPoint(2)); };
  // One condition and the exact records it must leave. The set function runs when both sides are
  // in the battle and before the round is prepared, since PrepareRound is what looks at the
  // conditions.
  struct SCase
  {
    const char* name;
    bool attacking; // whose records are read
    std::vector<int32_t> from; // one attacking army from each
    std::function<void(CUnit& unit, CLandCombat& battle)> set;
    Records records;
  };
  // Conditions that hurt one side alone come in pairs: the same state is read once on the defender
  // and once on the attacker, and one of the two must stay without a record. Dissent of 20 gives
  // 20 × 0.010 / 100 = 0.002. Weather and night touch the first product and leave the second at
  // zero.
  const SCase cases[] = {
      {"plain attacker", true, {2}, [](CUnit&, CLandCombat&) {}, {}},
      {"plain defender", false, {2}, [](CUnit&, CLandCombat&) {}, {}},
      {"defender from two directions", false, {2, 4}, [](CUnit&, CLandCombat&) {}, {}},
      {"defender from four directions on an island", false, {1, 2, 4, 5}, [](CUnit&, CLandCombat&) {}, {}},
      {"defender from four directions", false, {1, 2, 4, 5},
       [this](CUnit&, CLandCombat&)
       {
         // The added neighbour makes the province more than an island. It is not taken back at the
         // end of the loop, so the island case has to stand ahead of this one.
         CAdjacency land;
         land.neighbour = 4;
         Province(3)->GetTemplate()->AddAdjacency(land);
       },
       {{BM_ENVELOPMENT_PENALTY, envelopment.GetRaw(), envelopment.GetRaw()}}},
      {"attacker from four directions", true, {1, 2, 4, 5}, [](CUnit&, CLandCombat&) {}, {}},
      {"defender in two battles", false, {2},
       [this](CUnit& unit, CLandCombat&) { Battle<CLandCombat>(4).AddDefendingUnit(&unit); }, {{BM_MULTIPLE, -500, -500}}},
      {"attacker in two battles", true, {2},
       [this](CUnit& unit, CLandCombat&) { Battle<CLandCombat>(4).AddDefendingUnit(&unit); }, {}},
      {"dissent of 20", true, {2}, [](CUnit&, CLandCombat&) { Country("AAA").SetDissent(CFixedPoint(20)); },
       {{BM_DISSENT, -2, -2}}},
      {"half supplied", true, {2}, [](CUnit& unit, CLandCombat&) { unit.SetSupplies(CFixedPoint::FromRaw(500)); },
       {{BM_LACK_OF_SUPPLIES, -50, -50}}},
      {"half supplied, paradropped", true, {2},
       [](CUnit& unit, CLandCombat&)
       {
         unit.SetSupplies(CFixedPoint::FromRaw(500));
         unit.SetParadropped(true);
       },
       {}},
      {"weather", false, {2},
       [this](CUnit&, CLandCombat&) { Province(3)->GetWeather().SetTemperature(CFixedPoint(-15)); },
       {{BM_WEATHER, -200, 0}}},
      {"a player at the hard setting", true, {2},
       [](CUnit&, CLandCombat&)
       {
         CCurrentGameState::GetInstance()->SetController(Tag("AAA"), 1);
         CCurrentGameState::GetInstance()->GetGamePlaySettings().SetValues({3});
       },
       {{BM_DIFFICULTY, -100, -100}}},
      {"by night", true, {2}, [this](CUnit&, CLandCombat&) { SetNight(true); }, {{BM_NIGHT_MODIFIER, -500, 0}}},
      {"by day", false, {2}, [this](CUnit&, CLandCombat&) { SetNight(false); }, {}},
      {"defender encircled", false, {2}, [this](CUnit&, CLandCombat&) { Encircle(); },
       {{BM_ENCIRCLEMENT_PENALTY, -300, -300}}},
      {"attacker into an encircled province", true, {2}, [this](CUnit&, CLandCombat&) { Encircle(); }, {}},
      {"defender dug in for two days", false, {2}, dugIn, {{BM_DUGIN_MODIFIER, digIn.GetRaw(), digIn.GetRaw()}}},
      {"attacker dug in", true, {2}, dugIn, {}},
      {"defender in a portless area still supplied", false, {2},
       [this](CUnit&, CLandCombat&)
       {
         Encircle();
         Province(3)->SetOutOfSupplyDays(0);
       },
       {}},
  };
  for (const SCase& c : cases)
  {
    CLandCombat& battle = Battle<CLandCombat>(3);
    CUnit* first = nullptr;
    for (const int32_t from : c.from)
    {
      CUnit& attacker = Army(from, "AAA");
      battle.AddAttackingUnit(&attacker);
      // The first army is the one whose records are read in an attacker's case. The others are
      // there to add directions.
      first = first != nullptr ? first : &attacker;
    }
    CUnit& defender = Army(3, "BBB");
    battle.AddDefendingUnit(&defender);
    CUnit& unit = c.attacking ? *first : defender;
    // Some cases put the unit into a second battle or change its supplies, so this has to follow
    // the joining of this battle and precede PrepareRound.
    c.set(unit, battle);
    CCombatant& side = c.attacking ? *battle.GetAttacker() : *battle.GetDefender();
    side.PrepareRound(c.attacking ? *battle.GetDefender() : *battle.GetAttacker(), false);
    EXPECT_EQ(RecordsOf(unit.GetCombatModifiers()), c.records) << c.name;
    // Rebuilds the first product from the records: it starts at 1 and is multiplied by 1 + value
    // for each. With -0.500 alone it is 0.500, and with no record it stays 1.
    CFixedPoint product = CFixedPoint::One();
    for (const SBattleModifier& record : unit.GetCombatModifiers())
    {
      product = product * (CFixedPoint::One() + record.value);
      EXPECT_TRUE(side.IsModifierApplied(record.kind)) << c.name;
    }
    EXPECT_EQ(unit.GetOffenceMultiplier(), product) << c.name;

    // Country, weather, controller, settings, hour and supply are shared by all cases, so each is
    // put back or the next case would show records of this one.
    Country("AAA").SetDissent(CFixedPoint());
    Province(3)->GetWeather().Reset();
    CCurrentGameState::GetInstance()->SetController(Tag("AAA"), 0);
    CCurrentGameState::GetInstance()->GetGamePlaySettings().SetValues({CGamePlaySettings::DIFFICULTY_NORMAL});
    SetNight(false);
    Province(3)->SetOutOfSupplyDays(0);
  }
}

// One direction bears four front units without cost: six give 2 × 0.020 = 0.040 and seven give 3 ×
// 0.020 = 0.060. Two directions bear the six. The last case would come out far above 1 and is held
// at 1.000, so the penalty cannot exceed the whole.
TEST_F(LandModifierTest, StackingCostsAStepForEachFrontUnitBeyondThreeADirection)
{
  struct SCase
  {
    int32_t penalty; // BASE_STACKING_PENALTY, thousandths
    int32_t front;
    int32_t directions;
    int32_t factor;
  };
  for (const SCase& c : {SCase{-20, 6, 1, 40}, SCase{-20, 4, 1, 0}, SCase{-20, 3, 1, 0}, SCase{-20, 6, 2, 0},
                         SCase{-20, 7, 1, 60}, SCase{-500, 200, 0, 1000}})
  {
    SetMilitaryDefine(DEFINE_MILITARY_BASE_STACKING_PENALTY, CFixedPoint::FromRaw(c.penalty));
    // The front stops filling when it is wider than the battle. A width of 1000 has room for even
    // the 200 armies, so the front's size is the number the case asks for.
    CCombatEventTable::Get().Load(MakeReader("wide = { combat_width = 1000 }", false, "combat_events.txt"));
    CLandCombat& battle = Battle<CLandCombat>(3);
    battle.SetCombatEvent(CCombatEventTable::Get().GetByName("wide"), 5);
    for (int32_t i = 0; i < c.front; ++i)
      battle.AddAttackingUnit(&Army(2, "AAA"));
    // The factor counts the units in the front and not those of the side, so the front has to be
    // arranged first.
    Land(battle.GetAttacker()).ArrangeFront();
    ASSERT_EQ(Land(battle.GetAttacker()).GetFront().GetSize(), c.front);
    EXPECT_EQ(Land(battle.GetAttacker()).GetStackingFactor(c.directions).GetRaw(), c.factor)
        << c.penalty << " " << c.front << " " << c.directions;
  }
  // Six front units from one direction: 0.040 of stacking and 5 × 0.030 beyond the first unit.
  SetMilitaryDefine(DEFINE_MILITARY_BASE_STACKING_PENALTY, CFixedPoint::FromRaw(-20));
  // The event is still in the table from the last case, but it belongs to a battle, so the new
  // battle has to be given it again.
  CLandCombat& battle = Battle<CLandCombat>(3);
  battle.SetCombatEvent(CCombatEventTable::Get().GetByName("wide"), 5);
  for (int32_t i = 0; i < 6; ++i)
    battle.AddAttackingUnit(&Army(2, "AAA"));
  battle.AddDefendingUnit(&Army(3, "BBB"));
  Land(battle.GetAttacker()).ArrangeFront();
  battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
  // Stacking and the diminishing return are added and entered as one record, 0.040 + 0.150 = 0.190
  // on both products. Two records would multiply and give another number.
  for (const CUnit* unit : battle.GetAttacker()->GetUnits())
    EXPECT_EQ(RecordsOf(unit->GetCombatModifiers()), (Records{{BM_DIVISION_PENALTY, -190, -190}}));
}

// Uses the plain fixture and not the one with set defines, because the sample world's own values
// are what is judged. It heaps up penalties on both sides: night, full dissent, no supplies,
// attacks from five provinces and the sea, fifteen units a side, and a second battle for each
// defender.
TEST_F(CombatantTest, TheSampleWorldsDefinesKeepEveryProductOfAFullFrontAboveZero)
{
  SetNightIn(*Province(3), true);
  Country("AAA").SetDissent(CFixedPoint(100));
  CLandCombat& battle = Battle<CLandCombat>(3);
  for (const int32_t from : {1, 2, 4, 5, 9})
    for (int32_t i = 0; i < 3; ++i)
    {
      CUnit& unit = Army(from, "AAA");
      unit.SetSupplies(CFixedPoint());
      battle.AddAttackingUnit(&unit);
    }
  for (int32_t i = 0; i < 15; ++i)
  {
    CUnit& unit = Army(3, "BBB");
    // Each defender also stands in another battle in province 4, which brings in the penalty for
    // fighting in several.
    Battle<CLandCombat>(4).AddDefendingUnit(&unit);
    battle.AddDefendingUnit(&unit);
  }
  for (CCombatant* side : {battle.GetAttacker(), battle.GetDefender()})
    Land(side).ArrangeFront();
  battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
  battle.GetDefender()->PrepareRound(*battle.GetAttacker(), false);
  for (const CCombatant* side : {battle.GetAttacker(), battle.GetDefender()})
    for (const CUnit* unit : side->GetUnits())
    {
      // Without any record the multipliers would be 1 and the checks below would pass without
      // showing anything.
      EXPECT_FALSE(unit->GetCombatModifiers().empty());
      // A product at or below zero would wipe out or turn round a unit's strength, whatever its
      // size.
      EXPECT_GT(unit->GetOffenceMultiplier(), CFixedPoint()) << side->IsAttacker();
      EXPECT_GT(unit->GetDefenceMultiplier(), CFixedPoint()) << side->IsAttacker();
    }
  Country("AAA").SetDissent(CFixedPoint());
  CProvince::SetGlobalTime(-1, -1);
}
} // namespace

namespace
{
// Sets the air defines to round numbers, links the provinces into a short chain and makes sure the
// modifier definitions exist, which the radar levels need.
class AirModifierTest : public CombatantTest
{
protected:
  void SetUp() override
  {
    CombatantTest::SetUp();
    SetMilitaryDefine(DEFINE_MILITARY_RADAR_COMBAT_IMPACT, CFixedPoint::FromRaw(100));
    SetMilitaryDefine(DEFINE_MILITARY_AWACS_BONUS, CFixedPoint::FromRaw(500));
    SetMilitaryDefine(DEFINE_MILITARY_AIR_INTELLIGENCE_EFFICIENCY, CFixedPoint());
    SetMilitaryDefine(DEFINE_MILITARY_AIR_STACKING_PENALTY, CFixedPoint::FromRaw(-60));
    // The count is asked before the definitions are made. If they exist already, someone else owns
    // them and this fixture must not destroy them.
    m_MadeKeys = CModifierDefinition::GetCount() == 0;
    CModifierDefinition::CreateAll();
    // Gives 2, 3 and 4 a link to the province on either side. Province 3 thus has 2 and 4 as
    // neighbours, while 5 is two steps away.
    for (const int32_t id : {2, 3, 4})
    {
      CAdjacency next;
      next.neighbour = id + 1;
      Province(id)->GetTemplate()->AddAdjacency(next);
      next.neighbour = id - 1;
      Province(id)->GetTemplate()->AddAdjacency(next);
    }
  }
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->SetFogOfWar(true);
    CombatantTest::TearDown();
    // After the base class has taken the world down, because the provinces' modifiers point to
    // these definitions.
    if (m_MadeKeys)
      CModifierDefinition::DestroyAll();
  }
  // Also hands the province to the controller, since a radar counts only for its own side. The
  // level is added to the modifier and not set, so a test that calls this for several cases has to
  // clear it in between.
  void SetRadar(int32_t id, const char* controller, int32_t level)
  {
    Province(id)->SetController(Tag(controller));
    Province(id)->GetProvinceModifier().AddValue({CFixedPoint(level), CModifierDefinition::Get(MODIFIER_RADAR_LEVEL)});
  }
  // One unit with the given number of interceptors. The parentheses choose the vector's
  // constructor of count and value.
  CUnit& Wings(const char* owner, int32_t count)
  {
    return Unit(CUnit::KIND_AIR, 3, owner, std::vector<const char*>(static_cast<size_t>(count), "interceptor"));
  }
  // Gives the first product's value of the first record of the kind, or zero when there is none. A
  // zero therefore does not tell a missing record from one without a first value.
  static CFixedPoint ValueOf(const CSubUnit& wing, int32_t kind)
  {
    for (const SBattleModifier& record : wing.GetCombatModifiers())
      if (record.kind == kind)
        return record.value;
    return CFixedPoint();
  }

  bool m_MadeKeys = false;
};

// 4 × 0.500 = 2, and a hundredth of it is 0.020, raw 20. The wing that is not based on the carrier
// gets nothing, so the component helps its own ship's wings and not the whole side.
TEST_F(AirModifierTest, AWingOnACarrierWithAnIntactEarlyWarningComponentGetsAFurtherAwacsRecord)
{
  // Its air detection of 4 by the bonus of 0.500, a hundredth of it; none once the component is knocked out.
  CSubUnitDefinition radar("test_aew", 0);
  radar.ReadFile(*MakeReader("type = naval weapon_category = AEW air_detection = 4"));
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 3, "AAA", {"destroyer"});
  auto& carrier = static_cast<CShip&>(*fleet.GetSubUnits()[0]);
  CSubUnit& component = *carrier.AddSlotComponent(radar, nullptr, 0);
  for (const bool intact : {true, false})
  {
    component.SetKnockedOut(!intact);
    CAirCombat& battle = Battle<CAirCombat>(3);
    CUnit& own = Wings("AAA", 1);
    // The carrier itself is not in the battle. The link from the wing to its base is enough for
    // the component to be found.
    own.SetBase(&carrier.GetCarrierBase());
    CUnit& landBased = Wings("AAA", 1);
    battle.AddAttackingUnit(&own);
    battle.AddAttackingUnit(&landBased);
    battle.AddDefendingUnit(&Wings("BBB", 1));
    battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
    EXPECT_EQ(ValueOf(*own.GetSubUnits()[0], BM_AWACS).GetRaw(), intact ? 20 : 0) << intact;
    EXPECT_EQ(ValueOf(*landBased.GetSubUnits()[0], BM_AWACS).GetRaw(), 0) << intact;
    // The same carrier serves the second pass, so the wing of this pass leaves it before another
    // is based there.
    own.SetBase(nullptr);
  }
}

// The level is a maximum and not a sum: 1 at home and 3 next door give 3.
TEST_F(AirModifierTest, TheRadarIsTheBestOfTheProvinceAndItsFriendlyNeighbours)
{
  struct SCase
  {
    std::vector<std::tuple<int32_t, const char*, int32_t>> radars;
    int32_t level;
  };
  // An enemy radar gives nothing, not even in the battle's own province or with a higher level. In
  // the last case the level of 6 in province 5 is ignored because that province does not touch the
  // battle's, so 2 from province 4 is the best.
  const SCase cases[] = {
      {{}, 0},
      {{{3, "AAA", 1}}, 1},
      {{{3, "BBB", 4}}, 0},
      {{{3, "AAA", 1}, {2, "AAA", 3}, {4, "BBB", 5}}, 3},
      {{{3, "BBB", 4}, {4, "AAA", 2}, {5, "AAA", 6}}, 2},
  };
  for (const SCase& c : cases)
  {
    for (const auto& [id, controller, level] : c.radars)
      SetRadar(id, controller, level);
    CAirCombat& battle = Battle<CAirCombat>(3);
    CUnit& own = Wings("AAA", 1);
    battle.AddAttackingUnit(&own);
    battle.AddDefendingUnit(&Wings("BBB", 1));
    auto& side = *static_cast<CAirCombatant*>(battle.GetAttacker());
    EXPECT_EQ(side.GetRadarLevel(), c.level) << c.level;
    side.PrepareRound(*battle.GetDefender(), false);
    // The record is the level times the define: 3 × 0.100 = 0.300. Level 0 must read as zero.
    EXPECT_EQ(ValueOf(*own.GetSubUnits()[0], BM_RADAR_STATION), CFixedPoint(c.level) * CFixedPoint::FromRaw(100));
    // Levels add up on the province, so they are cleared or the next case would see the sum.
    for (const int32_t id : {2, 3, 4, 5})
      Province(id)->GetProvinceModifier().Clear();
  }
}

TEST_F(AirModifierTest, AnIntelligenceLeadGivesAwacsOnlyAboveEightUnderTheFogAndOutnumberingCostsValueOnly)
{
  struct SCase
  {
    bool fog;
    int32_t own;
    int32_t enemy;
    int32_t awacs;
  };
  // A level of 9 against 2 is a lead of 7, which gives 7 × 0.500 / 100 = 0.035. A level of 8 is
  // not enough even with a lead of 8, and equal levels of 10 give no lead. The last case has the
  // fog off.
  for (const SCase& c : {SCase{true, 9, 2, 35}, SCase{true, 8, 0, 0}, SCase{true, 10, 10, 0}, SCase{false, 3, 0, 0}})
  {
    CCurrentGameState::GetInstance()->SetFogOfWar(c.fog);
    Province(3)->SetIntelLevel(Tag("AAA"), c.own);
    Province(3)->SetIntelLevel(Tag("BBB"), c.enemy);
    CAirCombat& battle = Battle<CAirCombat>(3);
    CUnit& own = Wings("AAA", 3);
    battle.AddAttackingUnit(&own);
    battle.AddDefendingUnit(&Wings("BBB", 1));
    battle.GetAttacker()->PrepareRound(*battle.GetDefender(), false);
    battle.GetDefender()->PrepareRound(*battle.GetAttacker(), false);
    for (const auto& wing : own.GetSubUnits())
    {
      EXPECT_EQ(ValueOf(*wing, BM_AWACS).GetRaw(), c.awacs) << c.fog << " " << c.own << " " << c.enemy;
      // -0.060 × (3 - 1) / 3 on the first product only.
      EXPECT_EQ(ValueOf(*wing, BM_DIVISION_PENALTY).GetRaw(), -40);
      // Outnumbering the enemy lowers the first product and leaves this one at 1.
      EXPECT_EQ(wing->GetDefenceMultiplier(), CFixedPoint::One());
    }
    EXPECT_FALSE(battle.GetDefender()->IsModifierApplied(BM_DIVISION_PENALTY)) << "the fewer wings pay nothing";
  }
}
} // namespace

namespace
{
// Supplies unit types made for the targeting and firing rules, and helpers to restart the random
// sequence and to read a side's list of targets.
class TargetingTest : public CombatantTest
{
protected:
  // The world loads these along with its own types. The numbers are chosen for easy sums: a
  // distance of 0.8 is a firing range of 80 km, the three priced ships have the priorities 3, 3
  // and 2 or none, and the flattop's missing priority makes its score zero.
  std::string ExtraUnitTypes() const override
  {
    return "fighter = { type = air air_attack = 2 air_defence = 1 max_strength = 50 default_organisation = 30 "
           "priority = 1 }\n"
           "carrier_wing = { type = air is_cag = yes max_strength = 50 default_organisation = 30 priority = 1 }\n"
           "bomber = { type = air is_bomber = yes max_strength = 50 default_organisation = 30 priority = 1 }\n"
           "cruiser = { type = naval distance = 0.8 maximum_speed = 30 max_strength = 10 priority = 3 "
           "sub_detection = 20 default_organisation = 20 }\n"
           "hunter = { type = naval distance = 0.8 maximum_speed = 30 max_strength = 10 sub_attack = 1 "
           "sub_detection = 10 default_organisation = 20 }\n"
           "uboat = { type = naval is_sub = yes distance = 0.5 maximum_speed = 10 max_strength = 10 priority = 2 "
           "default_organisation = 20 }\n"
           "flattop = { type = naval carrier_size = 2 maximum_speed = 30 max_strength = 10 default_organisation = 20 }\n"
           "short_gun = { type = naval weapon_category = naval range = 20 }\n"
           "gun = { type = naval weapon_category = naval range = 30 }\n"
           "depth_charge = { type = naval weapon_category = ASW range = 10 }\n"
           "missiles = { type = naval weapon_category = naval range = 50 default_salvo = 2 ammo_store = 1 }\n";
  }
  // Restarts the sequence. Calling it twice with one seed lets a test look at the first draw and
  // then have the code under test meet that same draw.
  static void Reseed(int32_t seed)
  {
    SetRandomSeed(seed);
    RestoreRandomState();
  }
  // The unit's sub-units of the type, in the unit's order.
  static std::vector<CSubUnit*> OfType(const CUnit& unit, const char* type)
  {
    std::vector<CSubUnit*> found;
    for (const auto& sub : unit.GetSubUnits())
      if (sub->GetDefinition().GetKey() == type)
        found.push_back(sub.get());
    return found;
  }
  // Copies the side's target list, which each collecting call fills anew, so that it can be
  // compared as a whole.
  static std::vector<const CSubUnit*> Targets(CCombatant& side)
  {
    std::vector<const CSubUnit*> targets;
    for (int32_t i = 0; i < side.GetTargets().GetCount(); ++i)
      targets.push_back(side.GetTargets().Get(i));
    return targets;
  }
};

// The list holds at most 1024 targets, kept in the order of the enemy's units.
TEST_F(TargetingTest, TheLiveTargetsAreTheFirst1024EnemySubUnitsNotDestroyedByTheirPendingDamage)
{
  CAirCombat& battle = Battle<CAirCombat>(3);
  battle.AddAttackingUnit(&Unit(CUnit::KIND_AIR, 3, "AAA", {"fighter"}));
  CUnit& many = Unit(CUnit::KIND_AIR, 3, "BBB", std::vector<const char*>(1025, "interceptor"));
  CUnit& doomed = Unit(CUnit::KIND_AIR, 3, "BBB", {"interceptor"});
  // The damage is still pending and would destroy the wing. It stands first in the list, so it
  // would be the first target if pending damage were ignored, and it would push out one of the
  // others.
  doomed.GetSubUnits()[0]->AddEquipmentDamage(CFixedPoint(100));
  battle.AddDefendingUnit(&doomed);
  battle.AddDefendingUnit(&many);
  CCombatant& side = *battle.GetAttacker();
  side.CollectLiveTargets(*battle.GetDefender());
  const std::vector<const CSubUnit*> targets = Targets(side);
  ASSERT_EQ(targets.size(), 1024u);
  for (size_t i = 0; i < targets.size(); ++i)
    ASSERT_EQ(targets[i], many.GetSubUnits()[i].get()) << i;
}

// The limit counts the ships that pass the checks and not those looked at.
TEST_F(TargetingTest, AShipKeepsTheFirst1024EnemiesItMayFireAtInListOrder)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& own = Unit(CUnit::KIND_NAVY, 9, "AAA", {"cruiser"});
  // A sunk ship ahead of the fleet does not count against the limit.
  CUnit& wreck = Unit(CUnit::KIND_NAVY, 9, "BBB", {"cruiser"});
  // At a manpower of 0.099 this ship counts as sunk. It joins first, so it would take the first
  // place if it were collected.
  wreck.GetSubUnits()[0]->SetManpowerStrength(CFixedPoint::FromRaw(99));
  CUnit& many = Unit(CUnit::KIND_NAVY, 9, "BBB", std::vector<const char*>(1025, "cruiser"));
  battle.AddAttackingUnit(&own);
  battle.AddDefendingUnit(&wreck);
  battle.AddDefendingUnit(&many);
  // Well inside the cruiser's 80 km, so range shuts out none of the 1025 ships.
  battle.SetDistance(CFixedPoint(10));
  auto& side = static_cast<CNavalCombatant&>(*battle.GetAttacker());
  side.CollectTargets(*battle.GetDefender(), *own.GetSubUnits()[0]);
  const std::vector<const CSubUnit*> targets = Targets(side);
  ASSERT_EQ(targets.size(), 1024u);
  for (size_t i = 0; i < targets.size(); ++i)
    ASSERT_EQ(targets[i], many.GetSubUnits()[i].get()) << i;
}

// A ship has to pass the range test, and a submarine also needs a firing ship with sub attack and
// has to be seen. Being seen is the part that can cost a draw.
TEST_F(TargetingTest, AShipCollectsTheEnemiesInItsFiringRangeAndASubmarineOnlyWithSubAttack)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& cruisers = Unit(CUnit::KIND_NAVY, 9, "AAA", {"cruiser", "hunter"});
  CUnit& enemies = Unit(CUnit::KIND_NAVY, 9, "BBB", {"cruiser", "uboat", "cruiser"});
  battle.AddAttackingUnit(&cruisers);
  battle.AddDefendingUnit(&enemies);
  auto& side = static_cast<CNavalCombatant&>(*battle.GetAttacker());
  CSubUnit& cruiser = *OfType(cruisers, "cruiser")[0];
  CSubUnit& hunter = *OfType(cruisers, "hunter")[0];
  CSubUnit& uboat = *OfType(enemies, "uboat")[0];
  std::vector<const CSubUnit*> all;
  std::vector<const CSubUnit*> surface;
  for (const auto& sub : enemies.GetSubUnits())
  {
    all.push_back(sub.get());
    if (sub.get() != &uboat)
      surface.push_back(sub.get());
  }
  // A submarine firing at something is always seen: no draw.
  uboat.SetLinkedSubUnit(&cruiser);
  // Exactly the firing range of 80 km, which still counts as within it. One thousandth of a
  // kilometre more, further down, leaves no target.
  battle.SetDistance(CFixedPoint(80));
  side.CollectTargets(*battle.GetDefender(), cruiser);
  EXPECT_EQ(Targets(side), surface) << "no submarine without sub attack";
  side.CollectTargets(*battle.GetDefender(), hunter);
  EXPECT_EQ(Targets(side), all);
  battle.SetDistance(CFixedPoint::FromRaw(80001));
  side.CollectTargets(*battle.GetDefender(), hunter);
  EXPECT_TRUE(Targets(side).empty()) << "all beyond its firing range of 80 km";

  // A submarine without a target is seen on a draw below five times the sub detection.
  battle.SetDistance(CFixedPoint(10));
  uboat.SetLinkedSubUnit(nullptr);
  // Counts how often the submarine was missed and seen, so the test can show at the end that both
  // cases came up.
  int32_t outcomes[2] = {0, 0};
  for (int32_t seed = 1; seed < 30; ++seed)
  {
    Reseed(seed);
    // Five times the hunter's sub detection of 10 is 50, and a draw of exactly 50 still sees the
    // submarine.
    const bool seen = static_cast<int32_t>(NextRandom(RandomLocation("test", 1)) % 100) <= 50;
    Reseed(seed);
    side.CollectTargets(*battle.GetDefender(), hunter);
    // The two cruisers need no draw, so the submarine's is the only one. An extra draw would shift
    // each result that follows it in the sequence.
    EXPECT_EQ(GetRandomCount(), 1);
    EXPECT_EQ(Targets(side).size(), seen ? 3u : 2u) << seed;
    ++outcomes[seen ? 1 : 0];
  }
  EXPECT_GT(outcomes[0], 0);
  EXPECT_GT(outcomes[1], 0);
}

// Once a ship has weapon components, their ranges replace its own firing range: guns for surface
// ships and depth charges for submarines.
TEST_F(TargetingTest, AShipWithComponentsIsJudgedByTheirRangesAndHasASalvoOnlyWithAMissileInStore)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& own = Unit(CUnit::KIND_NAVY, 9, "AAA", {"hunter"});
  CUnit& enemies = Unit(CUnit::KIND_NAVY, 9, "BBB", {"cruiser", "uboat"});
  battle.AddAttackingUnit(&own);
  battle.AddDefendingUnit(&enemies);
  auto& side = static_cast<CNavalCombatant&>(*battle.GetAttacker());
  CSubUnit& hunter = *own.GetSubUnits()[0];
  CSubUnit& cruiser = *OfType(enemies, "cruiser")[0];
  CSubUnit& uboat = *OfType(enemies, "uboat")[0];
  // Its firing range is 80 km; its guns reach 30 km and its depth charges 10 km, the longer of two guns counting.
  for (const char* module : {"short_gun", "gun", "depth_charge"})
    hunter.AddSlotComponent(*GetSubUnitDataBase()->GetSubUnit(module), nullptr, 0);
  EXPECT_EQ(hunter.GetWeaponRange(KEYWORD_NAVAL), CFixedPoint(30));
  EXPECT_EQ(hunter.GetWeaponRange(KEYWORD_ASW), CFixedPoint(10));
  uboat.SetLinkedSubUnit(&cruiser);
  struct SCase
  {
    int32_t distance;
    std::vector<const CSubUnit*> targets;
  };
  // Each pair of distances straddles a limit: at 10 km the depth charges still reach the submarine
  // and at 11 they do not, at 30 the guns still reach the cruiser and at 31 they do not, although
  // the ship's own range is 80.
  for (const SCase& c : {SCase{10, {&cruiser, &uboat}}, SCase{11, {&cruiser}}, SCase{30, {&cruiser}}, SCase{31, {}}})
  {
    battle.SetDistance(CFixedPoint(c.distance));
    side.CollectTargets(*battle.GetDefender(), hunter);
    EXPECT_EQ(Targets(side), c.targets) << c.distance << " km";
  }
  // A salvo reaches 50 km while a whole missile is in its store; guns alone fire none.
  EXPECT_FALSE(hunter.HasSalvoInRange(CFixedPoint(10)));
  hunter.AddSlotComponent(*GetSubUnitDataBase()->GetSubUnit("missiles"), nullptr, 0);
  // Just under one missile. The store has to hold a whole one, but not a full salvo: below, a
  // single missile is enough although the type's default salvo is 2.
  hunter.SetCurrentAmmunition(1, CFixedPoint::FromRaw(999));
  EXPECT_FALSE(hunter.HasSalvoInRange(CFixedPoint(50))) << "less than a missile";
  hunter.SetCurrentAmmunition(1, CFixedPoint::One());
  EXPECT_TRUE(hunter.HasSalvoInRange(CFixedPoint(50)));
  EXPECT_FALSE(hunter.HasSalvoInRange(CFixedPoint::FromRaw(50001)));
}

// The score is (0.01 × equipment lost + 0.25) × priority. A full-strength cruiser scores 0.75 and
// the submarine 0.50.
TEST_F(TargetingTest, TheBestTargetScoresItsLostEquipmentByPriorityAndTheFirstWinsATie)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& own = Unit(CUnit::KIND_NAVY, 9, "AAA", {"cruiser"});
  CUnit& enemies = Unit(CUnit::KIND_NAVY, 9, "BBB", {"flattop", "cruiser", "cruiser", "uboat"});
  battle.AddAttackingUnit(&own);
  battle.AddDefendingUnit(&enemies);
  CSubUnit* carrier = OfType(enemies, "flattop")[0];
  CSubUnit* first = OfType(enemies, "cruiser")[0];
  CSubUnit* second = OfType(enemies, "cruiser")[1];
  CSubUnit* uboat = OfType(enemies, "uboat")[0];
  CCombatant& side = *battle.GetAttacker();
  side.CollectLiveTargets(*battle.GetDefender());
  // 0.25 × 3 for each cruiser, 0.25 × 2 for the submarine, nothing for priority 0.
  EXPECT_EQ(side.PickBestTarget(), first) << "the first of two equal scores";
  // Five of the ten points are gone, so this cruiser scores (0.05 + 0.25) × 3 = 0.90 and beats the
  // 0.75 of the one listed before it. Damaged ships draw further fire.
  second->SetEquipmentStrength(CFixedPoint(5));
  EXPECT_EQ(side.PickBestTarget(), second) << "(0.01 × 5 + 0.25) × 3";
  EXPECT_EQ(uboat->GetDefinition().GetPriority(), 2);

  // Both picks give null on an empty list, so a caller has to expect no target.
  side.GetTargets().Clear();
  EXPECT_EQ(side.PickBestTarget(), nullptr);
  EXPECT_EQ(side.PickRandomTarget(), nullptr);
  // A target with priority 0 scores 0, and a score has to be above 0 to be picked. Alone in the
  // list it still gives null.
  side.GetTargets().Add(carrier);
  EXPECT_EQ(side.PickBestTarget(), nullptr) << "no score above 0";
  side.GetTargets().Add(first);
  // The same ship twice in the list makes a tie with itself and does no harm.
  side.GetTargets().Add(first);
  EXPECT_EQ(side.PickBestTarget(), first);
}

// Researched targeting acts as a factor on the score, one for bombers and one for all other wings.
TEST_F(TargetingTest, AWingWeighsBombersAndOtherWingsByItsCountrysTwoTargetingModifiers)
{
  CAirCombat& battle = Battle<CAirCombat>(3);
  CUnit& fighters = Unit(CUnit::KIND_AIR, 3, "AAA", {"fighter"});
  CUnit& enemy = Unit(CUnit::KIND_AIR, 3, "BBB", {"fighter", "bomber"});
  battle.AddAttackingUnit(&fighters);
  battle.AddDefendingUnit(&enemy);
  CCombatant& side = *battle.GetAttacker();
  side.CollectLiveTargets(*battle.GetDefender());
  const CSubUnit& wing = *fighters.GetSubUnits()[0];
  struct SCase
  {
    const char* researched; // added to AAA's statistics before the pick
    size_t best;            // the enemy sub-unit picked
  };
  // Both score 0.25 × priority 1; bombers × 1.5, then others × 2.
  for (const SCase& c : {SCase{"", 0}, SCase{"bomber_targeting = 0.5", 1}, SCase{"fighter_targeting = 1", 0}})
  {
    CTechStatistics researched;
    researched.ReadFile(*MakeReader(c.researched));
    // The statistics stay with the country from case to case, so the order matters. In the second
    // case the bomber's 0.25 × 1.5 = 0.375 beats 0.25, and in the third the fighter's 0.25 × 2 =
    // 0.5 beats that 0.375.
    Country("AAA").GetTechnologyStatus().AddStatistics(researched, CFixedPoint::One());
    EXPECT_EQ(side.PickBestAirTarget(wing), enemy.GetSubUnits()[c.best].get()) << c.researched;
  }
}

// The number of shots is the attack times the wing's first product: 2 × 1.2 = 2.4, which means two
// shots and a third on a draw below 40.
TEST_F(TargetingTest, AWingFiresItsAttackTimesItsProductInShotsAndAKeptTargetCostsNoDraw)
{
  // These defines take chance out of the result: without defence each shot hits, there is no
  // critical hit, and dice of size 1 have a single outcome. What varies is the number of shots.
  SetMilitaryDefine(DEFINE_MILITARY_CHANCE_TO_AVOID_HIT_AT_NO_DEF, CFixedPoint());
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_STR_DAMAGE_MODIFIER, CFixedPoint::FromRaw(100));
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_ORG_DAMAGE_MODIFIER, CFixedPoint::FromRaw(100));
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE, CFixedPoint());
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_STR_DICE_SIZE, CFixedPoint(1));
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_ORG_DICE_SIZE, CFixedPoint(1));
  int32_t seen[2] = {0, 0};
  // Tries seeds until both two and three shots have come up, at most 39 of them.
  for (int32_t seed = 1; seed < 40 && (seen[0] == 0 || seen[1] == 0); ++seed)
  {
    CAirCombat& battle = Battle<CAirCombat>(3);
    CUnit& fighters = Unit(CUnit::KIND_AIR, 3, "AAA", {"fighter"});
    CUnit& enemy = Unit(CUnit::KIND_AIR, 3, "BBB", {"interceptor"});
    battle.AddAttackingUnit(&fighters);
    battle.AddDefendingUnit(&enemy);
    CSubUnit& wing = *fighters.GetSubUnits()[0];
    CSubUnit& target = *enemy.GetSubUnits()[0];
    // The target is held from before, so the wing has no need to choose and spends no draw on it.
    wing.SetLinkedSubUnit(&target);
    // Added by hand and followed by FireAt without a PrepareRound, which would clear it.
    wing.AddCombatModifier(BM_EXPERIENCE, CFixedPoint::FromRaw(200), CFixedPoint());
    Reseed(seed);
    const bool third = NextRandom(RandomLocation("test", 1)) % 100 < 40;
    Reseed(seed);
    battle.GetAttacker()->FireAt(*battle.GetDefender());
    const int32_t shots = third ? 3 : 2;
    // The fraction's draw, then per shot the two draws of the wing's hit test, the two dice and the critical hit.
    EXPECT_EQ(GetRandomCount(), 1 + 5 * shots) << seed;
    // Each shot does 0.100, so the damage is 0.200 or 0.300 and also counts the shots.
    EXPECT_EQ(target.GetPendingEquipmentDamage(), CFixedPoint::FromRaw(100 * shots)) << seed;
    ++seen[third ? 1 : 0];
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

// The strength damage of a shot is 0.100, times 3 for a critical hit, times 0.500 when the target
// is a carrier wing: 0.100, 0.300, 0.050 and 0.150 for the four cases.
TEST_F(TargetingTest, ACriticalHitMultipliesTheStrengthDiceAndACarrierWingTakesItsOwnFactors)
{
  SetMilitaryDefine(DEFINE_MILITARY_CHANCE_TO_AVOID_HIT_AT_NO_DEF, CFixedPoint());
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_STR_DAMAGE_MODIFIER, CFixedPoint::FromRaw(100));
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_STR_DICE_SIZE, CFixedPoint(1));
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_ORG_DICE_SIZE, CFixedPoint(1));
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_CRITICAL_HIT_DAMAGE_MUL, CFixedPoint(3));
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_CAG_STR_DAMAGE_MOD, CFixedPoint::FromRaw(500));
  struct SCase
  {
    const char* target;
    int32_t criticalChance;
    int32_t damage; // per shot, thousandths
  };
  for (const SCase& c : {SCase{"interceptor", 0, 100}, SCase{"interceptor", 100, 300}, SCase{"carrier_wing", 0, 50},
                         SCase{"carrier_wing", 100, 150}})
  {
    SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE, CFixedPoint(c.criticalChance));
    CAirCombat& battle = Battle<CAirCombat>(3);
    CUnit& fighters = Unit(CUnit::KIND_AIR, 3, "AAA", {"fighter"});
    CUnit& enemy = Unit(CUnit::KIND_AIR, 3, "BBB", {c.target});
    battle.AddAttackingUnit(&fighters);
    battle.AddDefendingUnit(&enemy);
    // No seed is set: the hits are certain and the critical chance is 0 or 100, so the draws do
    // not change the result.
    battle.GetAttacker()->FireAt(*battle.GetDefender());
    EXPECT_EQ(fighters.GetSubUnits()[0]->GetLinkedSubUnit(), enemy.GetSubUnits()[0].get()) << "the only target";
    // The fighter's attack of 2 without any modifier means exactly two shots, with no fraction to
    // draw for.
    EXPECT_EQ(enemy.GetSubUnits()[0]->GetPendingEquipmentDamage(), CFixedPoint::FromRaw(2 * c.damage))
        << c.target << " " << c.criticalChance;
  }
}

// A size of 0.500 has no whole side to roll, so 1 takes its place.
TEST_F(TargetingTest, ADiceDefineBelowOneCountsAsOneAndIsReportedOnce)
{
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_STR_DICE_SIZE, CFixedPoint(4));
  EXPECT_EQ(CCombatant::GetDiceSize(DEFINE_MILITARY_AIR_COMBAT_STR_DICE_SIZE), 4);
  RecordingLog log({LOG_ERROR});
  SetMilitaryDefine(DEFINE_MILITARY_AIR_COMBAT_STR_DICE_SIZE, CFixedPoint::FromRaw(500));
  CAirCombat& battle = Battle<CAirCombat>(3);
  battle.AddAttackingUnit(&Unit(CUnit::KIND_AIR, 3, "AAA", {"fighter"}));
  battle.AddDefendingUnit(&Unit(CUnit::KIND_AIR, 3, "BBB", {"interceptor"}));
  for (int32_t hour = 0; hour < 3; ++hour)
    battle.GetAttacker()->FireAt(*battle.GetDefender());
  EXPECT_EQ(CCombatant::GetDiceSize(DEFINE_MILITARY_AIR_COMBAT_STR_DICE_SIZE), 1);
  // Three hours of fire and the direct call above all met the bad value, and a single line may
  // come of it, so a wrong define does not flood the log.
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            std::vector<std::string>{"The dice define AIR_COMBAT_STR_DICE_SIZE is below 1; 1 is used"});
}

// Manoeuvre gives back the speed used and moves the ship's own distance by it, which is separate
// from the distance of the battle. The own part of the speed and the gain from a faster enemy are
// worked out apart.
TEST_F(TargetingTest, AShipClosesBySpeedUnlessWithinHalfItsRangeAndAFasterEnemyAddsTheDifference)
{
  struct SCase
  {
    const char* type;
    bool target;
    int32_t distance;  // km
    int32_t enemies;   // enemy cruisers
    int32_t ownSpeed;  // km/h
    int32_t speed;     // thousandths
    int32_t after;     // thousandths
  };
  // Half of the cruiser's range of 80 km is 40, so at 30 km it adds no speed of its own and at 50
  // it does. The third row is 30 / 2 = 15, halved to 7.5, and 50 - 7.5 = 42.5. In the fifth row 20
  // - 30 would be negative and the distance is held at 1 km.
  const SCase cases[] = {
      {"cruiser", true, 30, 1, 30, 0, 30000},       // within half of 80 km: no own speed
      {"cruiser", true, 30, 1, 20, 10000, 20000},   // the faster enemy's 10 km/h
      {"cruiser", true, 50, 1, 30, 7500, 42500},    // half speed, halved
      {"cruiser", false, 50, 1, 30, 30000, 20000},  // half speed, doubled
      {"cruiser", false, 20, 1, 30, 30000, 1000},   // never closer than 1 km
      {"flattop", false, 50, 1, 10, 20000, 30000},  // a carrier's fleet only gains the difference
  };
  for (const SCase& c : cases)
  {
    CNavalCombat& battle = Battle<CNavalCombat>(9);
    CUnit& own = Unit(CUnit::KIND_NAVY, 9, "AAA", {c.type});
    battle.AddAttackingUnit(&own);
    battle.AddDefendingUnit(&Unit(CUnit::KIND_NAVY, 9, "BBB", std::vector<const char*>(c.enemies, "cruiser")));
    CSubUnit& ship = *own.GetSubUnits()[0];
    ship.SetCurrentDistance(CFixedPoint(c.distance));
    // A null target is a valid argument and means the ship is still closing without having chosen
    // one.
    const CSubUnit* target = c.target ? battle.GetDefender()->GetUnits().GetHeadData()->GetSubUnits()[0].get() : nullptr;
    auto& side = static_cast<CNavalCombatant&>(*battle.GetAttacker());
    EXPECT_EQ(side.Manoeuvre(ship, *battle.GetDefender(), target, CFixedPoint(c.ownSpeed)).GetRaw(), c.speed)
        << c.type << " " << c.target << " " << c.distance;
    EXPECT_EQ(ship.GetCurrentDistance().GetRaw(), c.after) << c.type << " " << c.target << " " << c.distance;
  }
  // Breaking off: the ship falls back by the enemy's speed and answers none.
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& own = Unit(CUnit::KIND_NAVY, 9, "AAA", {"cruiser"});
  battle.AddAttackingUnit(&own);
  battle.AddDefendingUnit(&Unit(CUnit::KIND_NAVY, 9, "BBB", {"cruiser"}));
  // A running counter means the fleet is breaking off: the distance grows by the enemy's 30 km/h,
  // from 5 to 35, and the speed given back is zero.
  own.SetDisengageCounter(1);
  own.GetSubUnits()[0]->SetCurrentDistance(CFixedPoint(5));
  auto& side = static_cast<CNavalCombatant&>(*battle.GetAttacker());
  EXPECT_EQ(side.Manoeuvre(*own.GetSubUnits()[0], *battle.GetDefender(), nullptr, CFixedPoint(30)), CFixedPoint());
  EXPECT_EQ(own.GetSubUnits()[0]->GetCurrentDistance(), CFixedPoint(35));
  // Against a target firing salvoes it falls back by half the enemy's speed; firing them itself, it closes at half.
  auto& enemyShip = static_cast<CShip&>(*battle.GetDefender()->GetUnits().GetHeadData()->GetSubUnits()[0]);
  enemyShip.SetAttackKind(2);
  side.Manoeuvre(*own.GetSubUnits()[0], *battle.GetDefender(), &enemyShip, CFixedPoint(30));
  // 35 + 30 / 2 = 50. The calls build on each other, so this distance is also where the last one
  // starts.
  EXPECT_EQ(own.GetSubUnits()[0]->GetCurrentDistance(), CFixedPoint(50));
  // No longer breaking off. At 50 km the ship is outside half its range, so it closes again: 30 /
  // 2 = 15, then 7.5, then 3.75.
  own.SetDisengageCounter(0);
  enemyShip.SetAttackKind(0);
  static_cast<CShip&>(*own.GetSubUnits()[0]).SetAttackKind(2);
  EXPECT_EQ(side.Manoeuvre(*own.GetSubUnits()[0], *battle.GetDefender(), &enemyShip, CFixedPoint(30)).GetRaw(), 3750)
      << "half speed, halved for the target, halved again for the salvoes";
}

// The pick goes in two steps, a front unit and then a ready sub-unit of it. It has to end even
// when a drawn unit has none that is ready.
TEST_F(TargetingTest, ALandFireTargetIsAReadySubUnitOfAFrontUnitOrNone)
{
  CLandCombat& battle = Battle<CLandCombat>(3);
  battle.AddAttackingUnit(&Army(2, "AAA"));
  CUnit& first = Army(3, "BBB");
  CUnit& second = Army(3, "BBB", {"infantry_brigade", "armor_brigade"});
  battle.AddDefendingUnit(&first);
  battle.AddDefendingUnit(&second);
  SQuickRandom generator;
  // Before the front is arranged there is nobody to shoot at, and the pick gives null.
  EXPECT_EQ(CLandCombatant::PickRandomUnitTarget(*battle.GetDefender(), generator), nullptr) << "no front yet";
  Land(battle.GetDefender()).ArrangeFront();
  first.GetSubUnits()[0]->SetReady(false);
  second.GetSubUnits()[1]->SetReady(false);
  // One sub-unit is ready, and it belongs to the second unit. Repeating the pick makes it likely
  // that the first unit is drawn too, which must lead on to the ready one and not to null.
  for (int32_t i = 0; i < 10; ++i)
    EXPECT_EQ(CLandCombatant::PickRandomUnitTarget(*battle.GetDefender(), generator), second.GetSubUnits()[0].get());
  // Now the front has units but none of their sub-units is ready. A pick that tried again until it
  // found one would never return here.
  second.GetSubUnits()[0]->SetReady(false);
  EXPECT_EQ(CLandCombatant::PickRandomUnitTarget(*battle.GetDefender(), generator), nullptr) << "and no endless draw";
  EXPECT_EQ(CLandCombatant::PickRandomSubUnit(first), nullptr);
}
} // namespace

namespace
{
// A held target is checked against the enemy side each time. It must not be kept once its unit is
// gone from there, since the link alone says nothing about that.
TEST_F(TargetingTest, AHeldTargetIsKeptByASkilledShipUntilItsUnitLeavesTheEnemySideAndAWingKeepsItsOwn)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& own = Unit(CUnit::KIND_NAVY, 9, "AAA", {"cruiser"});
  CUnit& near = Unit(CUnit::KIND_NAVY, 9, "BBB", {"cruiser"});
  CUnit& far = Unit(CUnit::KIND_NAVY, 9, "BBB", {"uboat"});
  battle.AddAttackingUnit(&own);
  battle.AddDefendingUnit(&near);
  battle.AddDefendingUnit(&far);
  battle.SetDistance(CFixedPoint(10));
  auto& side = static_cast<CNavalCombatant&>(*battle.GetAttacker());
  // A skill of 100 is never lost by the draw of 50 nor confused by the draw of 80.
  side.SetPositioning(CFixedPoint::One());
  CSubUnit& ship = *own.GetSubUnits()[0];
  CSubUnit* held = far.GetSubUnits()[0].get();
  // The held ship belongs to the second enemy unit, so keeping it cannot be mistaken for picking
  // the first of the list.
  ship.SetLinkedSubUnit(held);
  Reseed(3);
  EXPECT_EQ(side.CheckTarget(*battle.GetDefender(), ship), held);
  EXPECT_EQ(GetRandomCount(), 1) << "by day only the skill's draw";
  battle.RemoveUnitFromBattle(&far, false, true);
  EXPECT_EQ(side.CheckTarget(*battle.GetDefender(), ship), near.GetSubUnits()[0].get()) << "the only enemy left";
  // The new choice is stored on the ship, so the next hour starts from it.
  EXPECT_EQ(ship.GetLinkedSubUnit(), near.GetSubUnits()[0].get());

  CAirCombat& air = Battle<CAirCombat>(3);
  CUnit& fighters = Unit(CUnit::KIND_AIR, 3, "AAA", {"fighter"});
  CUnit& enemy = Unit(CUnit::KIND_AIR, 3, "BBB", {"interceptor", "interceptor"});
  air.AddAttackingUnit(&fighters);
  air.AddDefendingUnit(&enemy);
  CSubUnit& wing = *fighters.GetSubUnits()[0];
  // The second of two equal wings: a fresh choice between equal scores would fall on the first, so
  // this result means the link was kept.
  wing.SetLinkedSubUnit(enemy.GetSubUnits()[1].get());
  Reseed(3);
  EXPECT_EQ(static_cast<CAirCombatant&>(*air.GetAttacker()).ChooseTarget(*air.GetDefender(), wing),
            enemy.GetSubUnits()[1].get());
  // Keeping a target costs a wing no draw, where the ship above spent one on its skill.
  EXPECT_EQ(GetRandomCount(), 0);
}
} // namespace

namespace
{
// Helpers for units that leave the lines: one to break a unit, one to count the buildings standing
// in a province.
class LinesTest : public CombatantTest
{
protected:
  // Takes all organisation from every sub-unit, so the unit can no longer hold its place in the
  // front.
  static void Break(CUnit& unit)
  {
    for (const auto& sub : unit.GetSubUnits())
      sub->SetOrganisation(CFixedPoint());
  }
  // Outlives the provinces that name it.
  COwnerArea m_Area;
  // The pushback makes one draw for each of these, so the count is also the number of draws to
  // expect.
  static int32_t Built(const CProvince& province)
  {
    int32_t built = 0;
    for (const auto& building : province.GetBuildings())
      built += building->IsBuilt() ? 1 : 0;
    return built;
  }
};

// UpdateLines sends broken front units away. An attacker that stands outside the battle's province
// leaves and stays where it is, while a broken defender has to leave the province or is lost.
TEST_F(LinesTest, ABrokenFrontUnitRetreatsBeforeItsSideFiresAndADefendersRetreatRollsThePushback)
{
  // With no chance of damage the rolls are still made but change no building, so they can be
  // counted on their own.
  SetMilitaryDefine(DEFINE_MILITARY_COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE, CFixedPoint());
  CLandCombat& battle = Battle<CLandCombat>(3);
  CUnit& attacker = Army(2, "AAA");
  CUnit& steady = Army(2, "AAA");
  // The battle deletes this unit during the test, which the world has to be told. After the
  // defender's UpdateLines below, the reference must not be used.
  CUnit& defender = Deletable(Army(3, "BBB"));
  battle.AddAttackingUnit(&attacker);
  // Keeps its organisation, so it shows that only the broken unit leaves the front.
  battle.AddAttackingUnit(&steady);
  battle.AddDefendingUnit(&defender);
  for (CCombatant* side : {battle.GetAttacker(), battle.GetDefender()})
    Land(side).ArrangeFront();
  Province(3)->GetBuildings()[0]->SetLevels(CFixedPoint(2), CFixedPoint(2));
  ASSERT_EQ(Built(*Province(3)), 1);

  Break(attacker);
  Land(battle.GetAttacker()).UpdateLines();
  // Outside the battle province it falls back where it stands.
  EXPECT_EQ(Units(Land(battle.GetAttacker()).GetFront()), std::vector<const CUnit*>{&steady});
  // The link has to go at both ends: the side forgets the unit here, and the unit forgets the
  // battle on the next line.
  EXPECT_FALSE(battle.GetAttacker()->GetUnits().Contains(&attacker));
  EXPECT_FALSE(attacker.GetCombats().Contains(&battle));
  EXPECT_TRUE(attacker.IsRetreating());
  EXPECT_EQ(attacker.GetLocation(), Province(2));
  EXPECT_TRUE(attacker.GetPath().empty()) << "halted";
  EXPECT_EQ(attacker.GetOrderType(), KEYWORD_NONE);

  // A defender with nowhere to go is deleted, and the province's one built building rolls the pushback.
  Break(defender);
  SetRandomSeed(5);
  RestoreRandomState();
  Land(battle.GetDefender()).UpdateLines();
  // One building is built, so one draw is expected. The attacker's retreat came before the seed
  // was set and is not counted.
  EXPECT_EQ(GetRandomCount(), Built(*Province(3)));
  EXPECT_TRUE(battle.GetDefender()->GetUnits().IsEmpty());
  EXPECT_TRUE(Land(battle.GetDefender()).GetFront().IsEmpty());
}

// When a battle narrows, the front shrinks by at most one unit an hour and not to size at once.
TEST_F(LinesTest, AFrontWiderThanTheBattleGivesOneUnitBackAnHour)
{
  CLandCombat& battle = Battle<CLandCombat>(3);
  std::vector<CUnit*> units;
  for (int32_t i = 0; i < 4; ++i)
  {
    units.push_back(&Army(2, "AAA"));
    battle.AddAttackingUnit(units.back());
  }
  battle.AddDefendingUnit(&Army(3, "BBB"));
  // With the event the width is 10 + 4 = 14. Three armies of width 4 make 12, which is not beyond
  // it, so the fourth is placed as well.
  CCombatEventTable::Get().Load(MakeReader("wide = { combat_width = 10 }", false, "combat_events.txt"));
  battle.SetCombatEvent(CCombatEventTable::Get().GetByName("wide"), 5);
  CLandCombatant& side = Land(battle.GetAttacker());
  side.ArrangeFront();
  ASSERT_EQ(side.GetFront().GetSize(), 4) << "16 of width fill a width of 14";
  battle.SetCombatEvent(nullptr, 0);
  // Width 4 now: the front of 16 gives back its last unit, one each hour, while the others still exceed it.
  for (const int32_t left : {3, 2, 2})
  {
    // A unit goes back while the rest alone would still be wider than 4. The rest is 12 in the
    // first hour and 8 in the second. In the third it is 4, which is not beyond the width, so two
    // units stay.
    side.UpdateLines();
    EXPECT_EQ(side.GetFront().GetSize(), left);
  }
  EXPECT_EQ(Units(side.GetReserves()), (std::vector<const CUnit*>{units[3], units[2]})) << "last first";
}

// A reserve coming from a direction that is already full counts with a thousandth of its value. It
// is not shut out, so a strong enough one still wins.
TEST_F(LinesTest, AReserveOfAFullDirectionWinsOnlyAgainstAThousandthOfItsValue)
{
  CTechStatistics researched;
  // Every reserve's join draw passes.
  researched.ReadFile(*MakeReader("reinforce_chance = 200"));
  // The country keeps the statistics, so one call covers both cases.
  Country("AAA").GetTechnologyStatus().AddStatistics(researched, CFixedPoint::One());
  struct SCase
  {
    int32_t brigades; // of the reserve from the full direction
    bool fullWins;
  };
  // n brigades' ratios × 0.01 × 30 × their summed attack 2n, a thousandth of it against the other's
  // 0.01 × 1 × 2 = 0.020: 0.015 for five, 0.021 for six.
  for (const SCase& c : {SCase{5, false}, SCase{6, true}})
  {
    CLandCombat& battle = Battle<CLandCombat>(3);
    CUnit& front = Army(2, "AAA");
    // This one army stands for direction 2 and fills it, which makes the next army from there the
    // one that is marked down.
    battle.AddAttackingUnit(&front);
    battle.AddDefendingUnit(&Army(3, "BBB"));
    Land(battle.GetAttacker()).ArrangeFront();
    // While the flag is set, units that join the arranged side go to the reserve. It is switched
    // on for these two alone, after the front has been arranged.
    CCurrentGameState::GetInstance()->SetActiveFlag(true);
    CUnit& full = Army(2, "AAA", std::vector<const char*>(static_cast<size_t>(c.brigades), "infantry_brigade"));
    CUnit& other = Army(4, "AAA");
    // With an organisation of 1 in place of 30 this reserve is worth just 0.020, close enough to
    // the marked-down value for one brigade to tip the choice.
    for (const auto& sub : other.GetSubUnits())
      sub->SetOrganisation(CFixedPoint::One());
    battle.AddAttackingUnit(&full);
    battle.AddAttackingUnit(&other);
    CCurrentGameState::GetInstance()->SetActiveFlag(false);
    ASSERT_EQ(Units(Land(battle.GetAttacker()).GetReserves()), (std::vector<const CUnit*>{&full, &other}));
    EXPECT_EQ(Land(battle.GetAttacker()).PickReinforcement(), c.fullWins ? &full : &other) << c.brigades;
  }
}
} // namespace

namespace
{
// Follows one defending army through its whole retreat: the way out, the dates, the order, the
// head start on the road and the burnt buildings.
TEST_F(LinesTest, AnArmyFallsBackAlongAPathWithTheOrderNoneAShareOfTheDefendersProgressAndScorchedEarth)
{
  SetMilitaryDefine(DEFINE_MILITARY_RETREAT_PROGRESS, CFixedPoint::FromRaw(500));
  // Both ways between 3, 4 and 5, so there is a road from the battle's province and one that leads
  // on.
  for (const auto& [from, to] : {std::pair{3, 4}, std::pair{4, 3}, std::pair{4, 5}, std::pair{5, 4}})
  {
    CAdjacency next;
    next.neighbour = to;
    next.cost = 4000;
    Province(from)->GetTemplate()->AddAdjacency(next);
  }
  // Paths are searched in a graph built from the neighbours, so it has to be built again after
  // links were added.
  m_Map->RebuildSearchGraph();
  // The army's own country holds the three provinces, which makes the next one along a place to
  // fall back to.
  for (const int32_t id : {3, 4, 5})
  {
    Province(id)->SetController(Tag("BBB"));
    Province(id)->SetOwnerArea(&m_Area);
  }
  CLandCombat& battle = Battle<CLandCombat>(3);
  battle.AddAttackingUnit(&Army(2, "AAA"));
  CUnit& leaving = Army(3, "BBB");
  CUnit& marching = Army(3, "BBB");
  battle.AddDefendingUnit(&leaving);
  battle.AddDefendingUnit(&marching);
  // The second army is already on the move. Its progress of 600 is the highest among the defenders
  // and is the one the share is taken from.
  ASSERT_TRUE(marching.SetPath({4, 5}, true));
  marching.SetMovementProgress(600);
  leaving.SetScorchedEarth(true);
  // The levels have to be above zero before the retreat, or the zeros checked at the end would
  // mean nothing.
  for (const auto& building : Province(3)->GetBuildings())
    building->SetLevels(CFixedPoint(2), CFixedPoint(1));
  ASSERT_EQ(leaving.FindRetreatProvince(), Province(4));
  // A fixed date, so the start of the march can be compared exactly.
  const CTorDate today = CTorDate::FromText("1938.5.6.7");
  CCurrentGameState::GetInstance()->SetCurrentDate(today);

  // Without a session, a posted command would be dropped with an Error line.
  RecordingLog log({LOG_ERROR});
  EXPECT_TRUE(battle.GetDefender()->Retreat(&leaving));
  EXPECT_TRUE(log.TrimmedTexts(LOG_ERROR).empty()) << "the buildings are burnt in place, no command posted";
  EXPECT_EQ(leaving.GetPath(), std::vector<int32_t>{4});
  EXPECT_EQ(leaving.GetStartDate(), today);
  EXPECT_EQ(leaving.GetEndDate(), leaving.GetEstimatedArrivalDate());
  EXPECT_EQ(leaving.GetOrderType(), KEYWORD_NONE);
  EXPECT_TRUE(leaving.IsRetreating());
  // 600 × 0.500 = 300. The leaving army had no progress of its own.
  EXPECT_EQ(leaving.GetMovementProgress(), 300) << "half the highest defender's 600";
  EXPECT_FALSE(leaving.GetCombats().Contains(&battle));
  EXPECT_FALSE(battle.GetDefender()->GetUnits().Contains(&leaving));
  // Scorched earth takes each building down to nothing, its maximum as well as its current level.
  for (const auto& building : Province(3)->GetBuildings())
  {
    EXPECT_EQ(building->GetMax(), CFixedPoint());
    EXPECT_EQ(building->GetCurrent(), CFixedPoint());
  }
}
} // namespace

namespace
{
// A fleet in two battles leaves the one it retreats from and stays in the other. With the counter
// at 0 it keeps the province to fall back to, here 8 where it stands, and with a running counter
// it keeps none.
TEST_F(LinesTest, AFleetHeldInAnotherBattleOnlyRemembersWhereToFallBackUntilItMayBreakOff)
{
  // Supplies the message for as long as the object lives. The fleet's name takes the place of the
  // $UNIT$ mark, as the last check shows.
  const ScopedTexts texts("NAVALCOMBAT_RETREAT;$UNIT$ falls back;\n");
  CCurrentGameState::GetInstance()->SetLocalCountry(Tag("AAA"));
  for (const int32_t counter : {0, 5})
  {
    CNavalCombat& battle = Battle<CNavalCombat>(9);
    CNavalCombat& other = Battle<CNavalCombat>(9);
    CUnit& fleet = Unit(CUnit::KIND_NAVY, 8, "AAA", {"destroyer"});
    fleet.SetName("Home Fleet");
    battle.AddAttackingUnit(&fleet);
    // A second fleet of AAA stays behind. The local country thus still has a unit in the battle
    // and gets the line about the retreat.
    battle.AddAttackingUnit(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}));
    battle.AddDefendingUnit(&Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer"}));
    other.AddAttackingUnit(&fleet);
    fleet.SetDisengageCounter(counter);
    EXPECT_TRUE(battle.GetAttacker()->Retreat(&fleet));
    EXPECT_FALSE(battle.GetAttacker()->GetUnits().Contains(&fleet));
    // The retreat is from one battle only, so the other side list must be untouched.
    EXPECT_TRUE(other.GetAttacker()->GetUnits().Contains(&fleet));
    EXPECT_TRUE(fleet.IsRetreating());
    EXPECT_EQ(fleet.GetPossibleRetreat(), counter == 0 ? 8 : 0) << counter;
    ASSERT_FALSE(battle.GetInfoLines().IsEmpty()) << "AAA still fights there";
    EXPECT_EQ(battle.GetInfoLines().GetTailData(), CString("          Home Fleet falls back"));
  }
}
} // namespace

namespace
{
// Sets up fights between one shooter and one target whose damage can be worked out by hand.
class LandFireTest : public CombatantTest
{
protected:
  // Softness decides what counts: how much of the soft and of the hard attack is used, and which
  // dice are rolled. The types therefore differ mainly in softness and in their two attacks.
  std::string ExtraUnitTypes() const override
  {
    return "rifles = { type = land max_strength = 3 soft_attack = 3 hard_attack = 1 softness = 1 "
           "default_organisation = 30 combat_width = 1 }\n"
           "soft_target = { type = land max_strength = 3 softness = 0.8 default_organisation = 30 unit_money_cost = 2 "
           "combat_width = 1 }\n"
           "hard_rifles = { type = land max_strength = 3 soft_attack = 1 softness = 0.4 default_organisation = 30 }\n"
           "half_target = { type = land max_strength = 3 softness = 0.5 default_organisation = 30 }\n"
           "mixed_target = { type = land max_strength = 3 softness = 0.6 default_organisation = 30 }\n"
           "fractional_rifles = { type = land max_strength = 3 soft_attack = 3.4 hard_attack = 1 softness = 1 "
           "default_organisation = 30 }\n"
           "guns = { type = land max_strength = 3 soft_attack = 1 hard_attack = 3 softness = 0.2 "
           "default_organisation = 30 }\n";
  }
  // Takes chance out of the damage: an undefended target is always hit, the loss scales are 1 for
  // men and equipment and 0 for organisation, and dice of size 1 have a single outcome. What is
  // left is the attack, the target's state and the factor of 0.050.
  void SetUp() override
  {
    CombatantTest::SetUp();
    SetMilitaryDefine(DEFINE_MILITARY_CHANCE_TO_AVOID_HIT_AT_NO_DEF, CFixedPoint());
    SetMilitaryDefine(DEFINE_MILITARY_MP_LOSS_SCALE, CFixedPoint::One());
    SetMilitaryDefine(DEFINE_MILITARY_EQP_LOSS_SCALE, CFixedPoint::One());
    SetMilitaryDefine(DEFINE_MILITARY_ORG_LOSS_SCALE, CFixedPoint());
    SetMilitaryDefine(DEFINE_MILITARY_LAND_COMBAT_STR_DAMAGE_MODIFIER, CFixedPoint::FromRaw(50));
    SetMilitaryDefine(DEFINE_MILITARY_LAND_COMBAT_STR_DICE_SIZE, CFixedPoint::One());
    SetMilitaryDefine(DEFINE_MILITARY_LAND_COMBAT_ORG_DICE_SIZE, CFixedPoint::One());
  }
  // AAA's shooter attacks from 2 into BBB's target in 3; both fronts arranged.
  CLandCombat& Fight(const char* shooter, const char* target)
  {
    CLandCombat& battle = Battle<CLandCombat>(3);
    // The two pointers name the units of the latest fight, so a test has to read a fight's results
    // before it asks for the next.
    m_Shooter = &Army(2, "AAA", {shooter});
    m_Target = &Army(3, "BBB", {target});
    battle.AddAttackingUnit(m_Shooter);
    battle.AddDefendingUnit(m_Target);
    // A shooter looks for its target in the enemy's front, so both fronts must be arranged before
    // any fire.
    for (CCombatant* side : {battle.GetAttacker(), battle.GetDefender()})
      Land(side).ArrangeFront();
    return battle;
  }

  CUnit* m_Shooter = nullptr;
  CUnit* m_Target = nullptr;
  // Outlives the provinces that name it.
  COwnerArea m_Area;
};

// Predicts the shots from a copy of the generator and then compares the damage and the booked
// losses with the worked numbers.
TEST_F(LandFireTest, AWorkedShotRollsItsFractionalShotAndBooksItsLosses)
{
  int32_t seen[2] = {0, 0};
  for (uint32_t seed = 1; seed < 60 && (seen[0] == 0 || seen[1] == 0); ++seed)
  {
    CLandCombat& battle = Fight("fractional_rifles", "soft_target");
    CSubUnit& target = *m_Target->GetSubUnits()[0];
    // Half of its men, and still more than the most that can be lost: four shots take 4 × 0.340 =
    // 1.360 of 1.500. The target is not destroyed, which would end the fire early.
    target.SetManpowerStrength(CFixedPoint::FromRaw(1500));
    SQuickRandom generator;
    generator.state = seed;
    // Copied before anything is drawn, so the copy runs through the same numbers that FireUnit
    // will get.
    SQuickRandom predicted = generator;
    NextQuickRandom(predicted); // the front unit
    // d = 0.8 + 0.2 / 0.5 is held at 1, A = 3.4 × 1 + 1 × 0: three shots, a fourth below 40.
    const int32_t shots = NextQuickRandom(predicted) % 100 < 40 ? 4 : 3;
    // Called directly and not through FireAt, so the lines are not updated first and the handed-in
    // generator is used.
    Land(battle.GetAttacker()).FireUnit(*battle.GetDefender(), *m_Shooter, generator);
    // M = 3.4 and a strength roll of 0, × (1 + the full unit's 1.0), × 0.050: 0.340 a shot; E = 0.
    EXPECT_EQ(target.GetPendingManpowerDamage(), CFixedPoint::FromRaw(340 * shots)) << seed;
    EXPECT_EQ(target.GetPendingEquipmentDamage(), CFixedPoint()) << seed;
    // 0.340 / 3 × 100 men a shot, truncated.
    EXPECT_EQ(battle.GetLosses().at(Tag("BBB").GetIndex()).GetManpowerLost(), 11 * shots) << seed;
    // Three shots count in the first slot and four in the second. Both have to come up before the
    // loop may end.
    ++seen[shots - 3];
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

// Runs a hard and a soft shooter against a target in several states of loss. Whatever the mix,
// damage must not be negative, since that would heal the target, and must stay under a limit that
// does not depend on the state.
TEST_F(LandFireTest, AWeakenedTargetNeverTakesNegativeDamageNorMoreThanTheShootersBestAttackGives)
{
  struct SCase
  {
    const char* state;
    int32_t manpower; // thousandths of the target's maximum of 3
    int32_t equipment;
  };
  const SCase cases[] = {{"full", 3000, 3000},        {"men lost", 1500, 3000}, {"most men lost", 600, 3000},
                         {"equipment lost", 3000, 1500}, {"both lost", 1000, 2000}, {"no equipment", 3000, 0}};
  // The guns are hard and the target soft: their strength rolls add nothing either.
  SetMilitaryDefine(DEFINE_MILITARY_LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE, CFixedPoint::One());
  SetMilitaryDefine(DEFINE_MILITARY_LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE, CFixedPoint::One());
  // The two shooters mirror each other with attacks of 3 and 1, so their best attack is 3 in both
  // cases and one limit serves both.
  for (const char* shooter : {"rifles", "guns"})
    for (const SCase& c : cases)
    {
      CLandCombat& battle = Fight(shooter, "soft_target");
      CSubUnit& target = *m_Target->GetSubUnits()[0];
      target.SetManpowerStrength(CFixedPoint::FromRaw(c.manpower));
      target.SetEquipmentStrength(CFixedPoint::FromRaw(c.equipment));
      SQuickRandom generator;
      generator.state = 7;
      Land(battle.GetAttacker()).FireUnit(*battle.GetDefender(), *m_Shooter, generator);
      const CFixedPoint men = target.GetPendingManpowerDamage();
      const CFixedPoint equipment = target.GetPendingEquipmentDamage();
      EXPECT_GE(men, CFixedPoint()) << shooter << ", " << c.state;
      EXPECT_GE(equipment, CFixedPoint()) << shooter << ", " << c.state;
      // Both shooters' best attack is 3: at most three shots, each of at most 3 × 2.0 × 0.050 between the two
      // damages.
      EXPECT_LE(men + equipment, CFixedPoint::FromRaw(900)) << shooter << ", " << c.state;
      if (std::string(c.state) == "full")
      {
        // The full target's softness is 1: only the soft attack counts, as before.
        const CFixedPoint soft = m_Shooter->GetSubUnits()[0]->GetDefinition().GetSoftAttack();
        // The soft attack counts twice, as the number of shots and as the force of each. Rifles: 3
        // shots × 3 × 2 × 0.050 = 0.900. Guns: 1 shot × 1 × 2 × 0.050 = 0.100.
        EXPECT_EQ(men, CFixedPoint::FromRaw(100) * soft * soft) << shooter;
        EXPECT_EQ(equipment, CFixedPoint()) << shooter;
      }
    }
}

// FireAt updates the lines before it lets the front fire, so a broken unit is gone before its
// turn. In the other order it would still get its shots in.
TEST_F(LandFireTest, ABrokenFrontUnitLeavesAtItsSidesFireBeforeAnyFrontUnitFires)
{
  for (const bool broken : {false, true})
  {
    CLandCombat& battle = Fight("rifles", "soft_target");
    if (broken)
      for (const auto& sub : m_Shooter->GetSubUnits())
        sub->SetOrganisation(CFixedPoint());
    battle.GetAttacker()->FireAt(*battle.GetDefender());
    // Every shot of the rifles would hit: no damage means the broken unit never fired.
    EXPECT_EQ(m_Target->GetSubUnits()[0]->GetPendingManpowerDamage() > CFixedPoint(), !broken) << broken;
    EXPECT_EQ(battle.GetAttacker()->GetUnits().Contains(m_Shooter), !broken) << broken;
    EXPECT_EQ(m_Shooter->IsRetreating(), broken) << broken;
  }
}

// The log serves as a probe. The armour dice are given a bad size, so an error line tells that
// they were rolled.
TEST_F(LandFireTest, OnlyAHardShooterAgainstASoftTargetRollsTheArmourOnSoftDice)
{
  RecordingLog log({LOG_ERROR});
  struct SCase
  {
    const char* shooter;
    const char* target;
    bool armour;
  };
  // The shooter's softness must be below one half and the target's above it. 0.4 against 0.6
  // qualifies, a target of exactly 0.5 does not, and rifles with a softness of 1 are not hard.
  for (const SCase& c : {SCase{"hard_rifles", "mixed_target", true}, SCase{"hard_rifles", "half_target", false},
                         SCase{"rifles", "mixed_target", false}})
  {
    // A dice define below 1 is reported when it is rolled.
    SetMilitaryDefine(DEFINE_MILITARY_LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE, CFixedPoint::One());
    CCombatant::GetDiceSize(DEFINE_MILITARY_LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE);
    SetMilitaryDefine(DEFINE_MILITARY_LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE, CFixedPoint::FromRaw(500));
    // Setting up the dice may have written lines of its own, so the log is emptied just before the
    // fight.
    log.Clear();
    CLandCombat& battle = Fight(c.shooter, c.target);
    SQuickRandom generator;
    Land(battle.GetAttacker()).FireUnit(*battle.GetDefender(), *m_Shooter, generator);
    EXPECT_EQ(log.TrimmedTexts(LOG_ERROR).size(), c.armour ? 1u : 0u) << c.shooter << " " << c.target;
  }
}

// Two rules of the firing loop: it ends as soon as the pending damage would destroy the target,
// and it makes a loss record when the target's country has none.
TEST_F(LandFireTest, FireStopsAtATargetDestroyedByItsPendingDamageAndAMissingRecordIsMadeWithAnErrorLine)
{
  RecordingLog log({LOG_ERROR});
  CLandCombat& battle = Fight("rifles", "soft_target");
  CSubUnit& target = *m_Target->GetSubUnits()[0];
  // Three shots of 0.300 men, a hundredth of which the first one takes.
  target.SetManpowerStrength(CFixedPoint::FromRaw(3));
  target.SetEquipmentStrength(CFixedPoint::FromRaw(3));
  // The target's owner left the records: a shot makes its record again.
  const_cast<std::map<int32_t, CGreatBattle>&>(battle.GetLosses()).erase(Tag("BBB").GetIndex());
  SetRandomSeed(3);
  RestoreRandomState();
  SQuickRandom generator;
  Land(battle.GetAttacker()).FireUnit(*battle.GetDefender(), *m_Shooter, generator);
  // All three shots would have cost 1 + 3 × 2 = 7 draws, so a count of 3 shows that the fire ended
  // after the first.
  EXPECT_EQ(GetRandomCount(), 1 + 2) << "the sub-unit's pick and one shot's hit test";
  EXPECT_TRUE(target.IsDestroyedByPendingDamage());
  // The at function throws when the key is missing, so this line also shows that the erased record
  // was made again.
  const CGreatBattle& record = battle.GetLosses().at(Tag("BBB").GetIndex());
  EXPECT_EQ(record.GetRegimentsDestroyed(), 1);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            std::vector<std::string>{"CLandCombatant::FireAt BATTLE_OF " + std::string(Province(3)->GetName().GetCharPtr()) +
                                     " using bad index: " + std::to_string(Tag("BBB").GetIndex())});
}

// Several conditions have to meet: the first hour of the day, a battle in the area of the capital,
// and war allies on the same side. The test begins with all but the hour and then takes the others
// away.
TEST_F(LandFireTest, TheAlliesHelpIsBookedInTheDaysFirstHourOnlyInTheCapitalsAreaWithAlliesFightingBeside)
{
  CLandCombat& battle = Fight("rifles", "soft_target");
  // BBB defends its capital's area with CCC fighting beside it; AAA's unit is no one's help.
  Province(3)->SetOwner(Tag("BBB"));
  Province(3)->SetController(Tag("BBB"));
  Province(3)->SetOwnerArea(&m_Area);
  Province(7)->SetOwner(Tag("CCC"));
  Country("BBB").SetActingCapitalId(3);
  // Both countries need the relation, so it is set in each direction.
  for (const auto& [a, b] : {std::pair{"BBB", "CCC"}, std::pair{"CCC", "BBB"}})
    Country(a).GetRelation(Tag(b)).SetFightingWarTogether(true);
  // The list of war allies is kept apart from the relations, so it has to be refreshed after each
  // change to them.
  Country("BBB").RefreshKnowledge();
  ASSERT_TRUE(Country("BBB").GetWarAllies().Contains(Tag("CCC")));
  CUnit& ally = Army(3, "CCC", {"soft_target", "soft_target"});
  battle.AddDefendingUnit(&ally);
  battle.AddDefendingUnit(&Army(3, "AAA", {"soft_target"}));
  // A rating of 100 weighs each event by 1.
  Country("BBB").SetEconomyRating(CFixedPoint(100));
  // A reference and not a copy, so it shows the entries that later calls add.
  const std::vector<CStrategicWarfare::SEntry>& entries =
      Country("BBB").GetStrategicWarfare().GetEntries(CStrategicWarfare::ALLIES);
  CTorDate today = CTorDate::FromText("1938.5.6.1");
  CCurrentGameState::GetInstance()->SetCurrentDate(today);
  battle.GetDefender()->FireAt(*battle.GetAttacker());
  EXPECT_TRUE(entries.empty()) << "not in the day's first hour";
  // The last number of the date is the hour: 0 here, where it was 1 before.
  today = CTorDate::FromText("1938.5.7.0");
  CCurrentGameState::GetInstance()->SetCurrentDate(today);
  // One own sub-unit costs 0.100 and two allied ones bring 0.200, in this order. The AAA unit on
  // this side adds to neither.
  battle.GetDefender()->FireAt(*battle.GetAttacker());
  // BBB's own unit as the penalty, CCC's two sub-units as help; once for the side.
  EXPECT_EQ(entries, (std::vector<CStrategicWarfare::SEntry>{{today, CFixedPoint::FromRaw(-100)},
                                                             {today, CFixedPoint::FromRaw(200)}}));
  // Nothing outside the capital's area, and nothing without allies beside.
  Country("BBB").SetActingCapitalId(5);
  // Calls the booking directly and still in the first hour, so that the missing condition is the
  // only thing that can stop it.
  Land(battle.GetDefender()).BookAlliesHelp(today);
  EXPECT_EQ(entries.size(), 2u) << "outside the capital's area";
  Country("BBB").SetActingCapitalId(3);
  for (const auto& [a, b] : {std::pair{"BBB", "CCC"}, std::pair{"CCC", "BBB"}})
    Country(a).GetRelation(Tag(b)).SetFightingWarTogether(false);
  Country("BBB").RefreshKnowledge();
  Land(battle.GetDefender()).BookAlliesHelp(today);
  EXPECT_EQ(entries.size(), 2u);
}
} // namespace

namespace
{
// Covers two ways for a unit to be lost. A fleet barred from retreating is deleted and the result
// stays true, while an army with nowhere to go is deleted and makes it false.
TEST_F(LinesTest, RetreatingAllIsFalseOnlyForAUnitThatCouldNotRetreatAndAHeldOneIsDeletedAllTheSame)
{
  struct SCase
  {
    bool navy;
    bool held;
    bool all;
  };
  for (const SCase& c : {SCase{true, true, true}, SCase{false, false, false}})
  {
    CCombat& battle = c.navy ? static_cast<CCombat&>(Battle<CNavalCombat>(9)) : Battle<CLandCombat>(3);
    // Either unit is deleted by RetreatAll, so afterwards only the side may be looked at.
    CUnit& unit = Deletable(c.navy ? Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer"}) : Army(3, "BBB"));
    battle.AddAttackingUnit(c.navy ? &Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}) : &Army(2, "AAA"));
    battle.AddDefendingUnit(&unit);
    unit.SetNoRetreat(c.held);
    EXPECT_EQ(battle.GetDefender()->RetreatAll(), c.all) << c.navy;
    EXPECT_TRUE(battle.GetDefender()->GetUnits().IsEmpty()) << "deleted, and gone from the side";
  }
}
} // namespace

namespace
{
// The target is saved as a reference and found again among the living sub-units, so the read ship
// points to the very same enemy object.
TEST_F(TargetingTest, AShipKeepsItsTargetThroughASaveAndOneWithoutWritesNone)
{
  CUnit& own = Unit(CUnit::KIND_NAVY, 9, "AAA", {"cruiser"});
  CUnit& enemy = Unit(CUnit::KIND_NAVY, 9, "BBB", {"cruiser"});
  CSubUnit& ship = *own.GetSubUnits()[0];
  for (const bool aiming : {false, true})
    for (const bool binary : {false, true})
    {
      ship.SetLinkedSubUnit(aiming ? enemy.GetSubUnits()[0].get() : nullptr);
      MemoryWriter out(binary);
      ship.WriteMembers(out.Writer());
      if (!binary)
      {
        // Checked in the text form only, where the key stands as a readable word.
        EXPECT_EQ(out.Bytes().find("target") != std::string::npos, aiming);
      }
      // A new ship of the same type starts the read, so a link found afterwards can only have come
      // from the saved bytes.
      std::unique_ptr<CSubUnit> read = CreateSubUnit(ship.GetDefinition());
      read->ReadFile(*MakeReader(out.Bytes(), binary, "save.txt"));
      EXPECT_EQ(read->GetLinkedSubUnit(), aiming ? enemy.GetSubUnits()[0].get() : nullptr) << binary;
    }
}
} // namespace
