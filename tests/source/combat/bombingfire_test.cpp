// A bombing's fire: what the bombers' orders let them pick, the damage a wing's hit does to each kind of target,
// the strategic passes over the province, the anti-air that answers, and four hours played alike from one seed.
#include "combat/bombing.h"
#include "combat/battlemodifier.h"
#include "economy/goodspool.h"
#include "modifier/modifierdefinition.h"
#include "orders/order.h"
#include "script/keywords.h"
#include "source/combat/combatworld.h"
#include "support/golden.h"
#include "technology/technologystatus.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// A mission whose answers to the bombing's questions the test sets.
class CTestMission : public COrder
{
public:
  // The defaults say no to everything: the flags are false, -1 stands for no kind or category of
  // goods, and the building is null. A test that passes {} gets an order under which its bombers
  // have nothing to strike.
  struct SAnswers
  {
    bool support = false;
    bool land = false;
    bool sea = false;
    bool base = false;
    int32_t type = KEYWORD_GROUND_ATTACK;
    int32_t goodsKind = -1;
    int32_t goodsCategory = -1;
    const CBuilding* building = nullptr;
  };
  // The answers are copied into the order, so a caller may pass a temporary or the case of a loop.
  CTestMission(CUnit* unit, const SAnswers& answers) : COrder(unit, nullptr), m_Answers(answers) {}
  bool IsValid() const override { return true; }
  void Start() override {}
  bool Update() override { return true; }
  CString GetStatusText() const override { return CString(); }
  int32_t GetType() const override { return m_Answers.type; }
  // Ignores the province: one flag answers both this question and AttacksAtBase, so the two cannot
  // disagree.
  bool IsMissionTarget(const CProvince*) const override { return m_Answers.base; }
  bool IsMission() const override { return true; }
  bool EngagesAtSea() const override { return m_Answers.sea; }
  bool AttacksLandUnits() const override { return m_Answers.land; }
  bool AttacksAtBase() const override { return m_Answers.base; }
  bool SupportsGroundCombat() const override { return m_Answers.support; }
  bool IsTargetKind(int32_t kind) const override { return kind == m_Answers.goodsKind; }
  bool IsTargetCategory(int32_t category) const override { return category == m_Answers.goodsCategory; }
  // Without the null check, the default null answer would match a question about a null building.
  bool IsTargetBuilding(const CBuilding* building) const override
  {
    return building != nullptr && building == m_Answers.building;
  }

private:
  SAnswers m_Answers;
};

// Fixture for bombings at two places, the land province 3 and the sea province 9. AAA bombs, and
// BBB controls province 3 and owns the targets. With both chances to avoid a hit at zero, a test
// can work out damage and numbers of draws exactly.
class BombingFireTest : public CombatWorldTest
{
protected:
  // The attacks are small whole numbers so that shots can be counted: an attack of 1 is one shot,
  // and a strategic attack of 4 is four passes. The striker has no strategic attack, which makes
  // it the test of the one-pass minimum.
  std::string ExtraUnitTypes() const override
  {
    return "striker = { type = air max_strength = 10 default_organisation = 30 soft_attack = 1 hard_attack = 1 "
           "sea_attack = 1 }\n"
           "strategic = { type = air max_strength = 10 default_organisation = 30 strategic_attack = 4 }\n"
           "carrier_striker = { type = air is_cag = yes max_strength = 10 default_organisation = 30 sea_attack = 1 }\n"
           "gunboat = { type = naval max_strength = 10 default_organisation = 20 hull = 2 }\n"
           "flak = { type = land max_strength = 3 default_organisation = 30 air_attack = 2 }\n"
           "flak_ship = { type = naval max_strength = 10 default_organisation = 20 hull = 1 air_attack = 1 }\n";
  }
  // The base SetUp comes first because the calls after it work on its provinces, defines and
  // state.
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    SetNightIn(*Province(3), false);
    SetNightIn(*Province(9), false);
    // Every shot lands: the damage follows the dice alone.
    SetMilitaryDefine(DEFINE_MILITARY_BASE_CHANCE_TO_AVOID_HIT, CFixedPoint());
    SetMilitaryDefine(DEFINE_MILITARY_CHANCE_TO_AVOID_HIT_AT_NO_DEF, CFixedPoint());
    // Must be read before CreateAll: afterwards the count no longer tells whether the table was
    // empty. TearDown destroys the definitions only if this fixture found none.
    m_MadeKeys = CModifierDefinition::GetCount() == 0;
    CModifierDefinition::CreateAll();
    State().SetLocalCountry(Tag("AAA"));
    Province(3)->SetController(Tag("BBB"));
  }
  void TearDown() override
  {
    // The world goes before the definitions, the reverse of SetUp, because province modifiers in
    // it were filled with values made from those definitions.
    CombatWorldTest::TearDown();
    if (m_MadeKeys)
      CModifierDefinition::DestroyAll();
  }
  // Makes an air unit whose order is a CTestMission. The unit must exist before its order, which
  // takes a pointer to it, and the unit then owns the order. Joining a battle is left to the
  // caller.
  CUnit& Air(int32_t at, const char* owner, std::vector<const char*> wings, const CTestMission::SAnswers& answers)
  {
    CUnit& unit = Unit(CUnit::KIND_AIR, at, owner, std::move(wings));
    unit.SetOrder(std::make_unique<CTestMission>(&unit, answers));
    return unit;
  }
  // The cast is unchecked, so the battle passed in must be one whose attacker is a
  // CBomberCombatant, as in the three kinds of bombing used here.
  static CBomberCombatant& Bombers(CCombat& bombing) { return static_cast<CBomberCombatant&>(*bombing.GetAttacker()); }
  // Researched values add up; a factor of -1 takes them back.
  static void Research(const char* country, const std::string& values, CFixedPoint factor = CFixedPoint::One())
  {
    CTechStatistics researched;
    researched.ReadFile(*MakeReader(values));
    Country(country).GetTechnologyStatus().AddStatistics(researched, factor);
  }
  // The draws an action makes.
  template <typename TAction> static int32_t DrawsOf(TAction action)
  {
    // The difference of a running count, so whatever draws inside the action is counted, whoever
    // makes the draw. The seed does not matter to it.
    const int32_t before = GetRandomCount();
    action();
    return GetRandomCount() - before;
  }
  // Counts the lines that contain the key anywhere in their text; a line that holds it twice still
  // counts once.
  static int32_t CountLines(const CCombat& battle, const char* key)
  {
    int32_t count = 0;
    for (const CString& line : battle.GetInfoLines())
      count += std::string(line.GetCharPtr()).find(key) != std::string::npos ? 1 : 0;
    return count;
  }

  // True when this fixture created the modifier definitions and must destroy them again.
  bool m_MadeKeys = false;
};

// Fires one wing at one sub-unit under 400 seeds and gathers the distinct damages. With the hit
// certain, only the strength roll and the critical hit vary, so exactly six values can appear for
// each target.
TEST_F(BombingFireTest, EachKindOfTargetTakesTheWingsDiceByItsOwnFactors)
{
  struct SCase
  {
    const char* name;
    int32_t at;
    const char* wing;
    CTestMission::SAnswers answers;
    CUnit::EKind kind;
    const char* target;
    // Puts the target into a naval combat as well, the condition for the carrier wing's tripled
    // roll.
    bool targetInBattle;
    // The equipment damage of a strength roll of 1, before the critical hit's and the die's multiples.
    CFixedPoint perPoint;
  };
  CTestMission::SAnswers land;
  land.land = true;
  CTestMission::SAnswers sea;
  sea.sea = true;
  CTestMission::SAnswers base;
  base.base = true;
  // Two regiments crowd by 1.020, then 0.400; a hull of 2 halves the roll before the ships' 0.030, a carrier
  // wing against a fleet in battle triples it first; a wing at its base takes 0.500.
  const CFixedPoint crowding = CFixedPoint::FromRaw(1020);
  // Worked through for a roll of 1: the regiment takes 1.020 × 0.400 = 0.408, the ship 1 / 2 ×
  // 0.030 = 0.015, and the fighting ship three times that, 0.045. The regiment's largest hit is a
  // critical 3, 15 × 0.408 = 6.120.
  for (const SCase& c :
       {SCase{"a regiment", 3, "striker", land, CUnit::KIND_DIVISION, "infantry_brigade", false,
              crowding * CFixedPoint::FromRaw(400)},
        SCase{"a ship of hull 2", 9, "striker", sea, CUnit::KIND_NAVY, "gunboat", false, CFixedPoint::FromRaw(15)},
        SCase{"a fighting ship under a carrier wing", 9, "carrier_striker", sea, CUnit::KIND_NAVY, "gunboat", true,
              CFixedPoint::FromRaw(45)},
        SCase{"a wing at its base", 3, "striker", base, CUnit::KIND_AIR, "interceptor", false, CFixedPoint::FromRaw(500)}})
  {
    // The cast gives both branches the type CCombat&; the two bombing classes would not convert to
    // each other.
    CCombat& bombing = c.at == 9 ? static_cast<CCombat&>(Battle<CNavalBombing>(9)) : Battle<CLandBombing>(3);
    CUnit& bombers = Air(c.at, "AAA", {c.wing}, c.answers);
    bombing.AddAttackingUnit(&bombers);
    // Two sub-units, though only the first is fired at: the second is there for the crowding
    // factor of 1.020.
    CUnit& enemy = Unit(c.kind, c.at, "BBB", {c.target, c.target});
    bombing.AddDefendingUnit(&enemy);
    if (c.targetInBattle)
    {
      CNavalCombat& battle = Battle<CNavalCombat>(9);
      battle.AddAttackingUnit(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}));
      battle.AddDefendingUnit(&enemy);
    }
    CSubUnit& wing = *bombers.GetSubUnits()[0];
    CBomberCombatant& side = Bombers(bombing);
    std::set<int32_t> seen;
    CFixedPoint dealt;
    for (int32_t seed = 0; seed < 400; ++seed)
    {
      // Each round starts from its own seed, so its dice do not depend on how many draws the
      // rounds before it made.
      SetRandomSeed(seed);
      RestoreRandomState();
      for (const auto& sub : enemy.GetSubUnits())
      {
        // Last round's damage is applied before the strengths are refilled. The other way round,
        // it would come off the fresh 100, and if it stayed pending, this round's reading would
        // hold two hits.
        sub->ApplyPendingDamage();
        sub->SetEquipmentStrength(CFixedPoint(100));
        sub->SetManpowerStrength(CFixedPoint(100));
      }
      // The target list is filled by hand, past the order's own choice, so the target's draw has
      // one possible result.
      side.GetTargets().Clear();
      side.GetTargets().Add(enemy.GetSubUnits()[0].get());
      side.WingAttack(wing);
      const CFixedPoint damage = enemy.GetSubUnits()[0]->GetPendingEquipmentDamage();
      dealt = dealt + damage;
      seen.insert(damage.GetRaw());
    }
    // One shot of an attack of 1.000 each time: a strength roll of 1 to 3, five times on a critical hit.
    std::set<int32_t> expected;
    for (const int32_t roll : {1, 2, 3, 5, 10, 15})
    {
      expected.insert((CFixedPoint(roll) * c.perPoint).GetRaw());
    }
    // Equality of the sets asks for two things: no other damage ever appeared, and all six values
    // did turn up within the 400 seeds.
    EXPECT_EQ(seen, expected) << c.name;
    // The side's total is left to grow over all the seeds, so it is compared with the sum and not
    // with the last hit.
    EXPECT_EQ(side.GetStrengthDamage(), dealt) << c.name << ": the side counts every hit";
    EXPECT_GT(CountLines(bombing, "ATTACKING_CAG"), 0) << c.name;
    side.SetStrengthDamage(CFixedPoint());
  }
}

// Tells shots apart by counting draws: an attack costs two draws before any shot, and a shot adds
// five. The first half uses an order without an attack, the second a fire value below one.
TEST_F(BombingFireTest, AWingWithoutAnAttackOfItsOrdersFiresNothingAndAFractionFiresOnItsChance)
{
  CLandBombing& bombing = Battle<CLandBombing>(3);
  CUnit& idle = Air(3, "AAA", {"striker"}, {});
  bombing.AddAttackingUnit(&idle);
  CUnit& army = Army(3, "BBB");
  bombing.AddDefendingUnit(&army);
  CBomberCombatant& side = Bombers(bombing);
  CSubUnit& wing = *idle.GetSubUnits()[0];
  side.GetTargets().Add(army.GetSubUnits()[0].get());
  // The target's draw and the extra shot's draw, no shot.
  EXPECT_EQ(DrawsOf([&] { side.WingAttack(wing); }), 2);
  // The two draws are made even when the fire value is zero, so the damage has to be checked as
  // well.
  EXPECT_EQ(army.GetSubUnits()[0]->GetPendingEquipmentDamage(), CFixedPoint());
  side.GetTargets().Clear();
  EXPECT_EQ(DrawsOf([&] { side.WingAttack(wing); }), 0) << "no targets, no draw";

  // A fire value of 0.250 (an attack of 1.000 by a quarter) fires one shot on a quarter of the seeds.
  CTestMission::SAnswers land;
  land.land = true;
  // This unit is not added to the bombing; WingAttack is handed its wing directly.
  CUnit& weak = Air(3, "AAA", {"striker"}, land);
  CSubUnit& weakWing = *weak.GetSubUnits()[0];
  int32_t fired = 0;
  for (int32_t seed = 0; seed < 400; ++seed)
  {
    SetRandomSeed(seed);
    RestoreRandomState();
    // Cleared in each round so that the wing carries a single -0.750. It leaves 1.000 - 0.750 =
    // 0.250 of the attack.
    weakWing.ClearCombatModifiers();
    weakWing.AddCombatModifier(BM_DIFFICULTY, CFixedPoint::FromRaw(-750), CFixedPoint());
    side.GetTargets().Clear();
    side.GetTargets().Add(army.GetSubUnits()[0].get());
    const int32_t draws = DrawsOf([&] { side.WingAttack(weakWing); });
    // A shot is its two hit draws and three dice.
    EXPECT_TRUE(draws == 2 || draws == 7) << seed;
    fired += draws == 7 ? 1 : 0;
  }
  // 400 seeds at a quarter give about 100 shots, with a standard deviation near 8.7, so the bounds
  // lie more than three deviations away on both sides.
  EXPECT_GT(fired, 70);
  EXPECT_LT(fired, 130);
}

// Calls StrategicAttack directly and compares three things: the draws, what the province has left,
// and what the side recorded as damage.
TEST_F(BombingFireTest, TheStrategicPassesTakeWhatTheOrderTargetsUpToWhatIsThere)
{
  // Each define is larger than what it is aimed at: 3 against 2 metal, 10 against 5 energy and 10
  // against a level of 1.500. Even the lowest multiplier of 1 takes everything, so the expected
  // values do not depend on the dice.
  SetMilitaryDefine(DEFINE_MILITARY_BOMB_STRATEGIC_RESOURCES, CFixedPoint(3));
  SetMilitaryDefine(DEFINE_MILITARY_BOMB_STRATEGIC_PRODUCTION, CFixedPoint(10));
  SetMilitaryDefine(DEFINE_MILITARY_BOMB_STRATEGIC_BUILDINGS, CFixedPoint(10));
  // Index 0 is used again below, where the industry's entry is read from the side's building
  // damage.
  const CBuilding* industry = CBuildingDataBase::GetInstance()->GetBuildingFromIndex(0);
  struct SCase
  {
    const char* name;
    const char* wing;
    CTestMission::SAnswers answers;
    // One for each point of the wing's strategic attack, but at least one.
    int32_t passes;
  };
  CTestMission::SAnswers everything;
  // The metal is matched by its kind and the energy by its category, so both of the order's
  // questions about goods come into play.
  everything.goodsKind = GOODS_METAL;
  everything.goodsCategory = GOODS_ENERGY;
  everything.building = industry;
  for (const SCase& c : {SCase{"no strategic attack: one pass", "striker", everything, 1},
                         SCase{"a strategic attack of 4", "strategic", everything, 4},
                         SCase{"an order that targets nothing", "strategic", {}, 4}})
  {
    // The province is shared by the cases, so its goods and levels are set anew: a case that
    // targets them leaves them at zero.
    CProvince& province = *Province(3);
    province.GetPool().Set(GOODS_METAL, CFixedPoint(2));
    province.GetPool().Set(GOODS_CRUDE_OIL, CFixedPoint(150000));
    province.GetCurrentProducing().Set(GOODS_ENERGY, CFixedPoint(5));
    CProvinceBuilding& entry = *province.GetBuilding(industry);
    // The built level comes first, then the current one: 1.500 of 2.000 is standing. Bombing
    // lowers the second and leaves the first.
    entry.SetLevels(CFixedPoint(2), CFixedPoint::FromRaw(1500));
    CGroundBombing& bombing = Battle<CGroundBombing>(3);
    CUnit& bombers = Air(3, "AAA", {c.wing}, c.answers);
    bombing.AddAttackingUnit(&bombers);
    CBomberCombatant& side = Bombers(bombing);
    // A pass draws its multiplier of 1 to 3: it takes 3.000 to 9.000 of a resource define of 3.000.
    EXPECT_EQ(DrawsOf([&] { side.StrategicAttack(*bombers.GetSubUnits()[0]); }), c.passes) << c.name;
    // The three targets are set together or not at all, so the building alone can stand for them.
    const bool targeted = c.answers.building != nullptr;
    const CFixedPoint metal = targeted ? CFixedPoint(2) : CFixedPoint();
    EXPECT_EQ(side.GetStockpileDamage()[GOODS_METAL], metal) << c.name << ": 2.000 there, no more taken";
    EXPECT_EQ(province.GetPool().Get(GOODS_METAL), CFixedPoint(2) - metal) << c.name;
    EXPECT_EQ(side.GetProductionDamage()[GOODS_ENERGY], targeted ? CFixedPoint(5) : CFixedPoint()) << c.name;
    EXPECT_EQ(province.GetCurrentProducing().Get(GOODS_ENERGY), targeted ? CFixedPoint() : CFixedPoint(5)) << c.name;
    EXPECT_EQ(entry.GetCurrent(), targeted ? CFixedPoint() : CFixedPoint::FromRaw(1500)) << c.name;
    EXPECT_EQ(entry.GetMax(), CFixedPoint(2)) << c.name << ": the built level stays";
    // The record holds what was really lost, 1.500, and not the 10 or more that the pass could
    // have taken.
    EXPECT_EQ(side.GetBuildingDamage()[0], targeted ? CFixedPoint::FromRaw(1500) : CFixedPoint()) << c.name;
    EXPECT_EQ(province.GetPool().Get(GOODS_CRUDE_OIL), CFixedPoint(99999)) << c.name << ": the pools are clamped";
  }
}

// Calls CollectStrikeTargets directly and counts the targets it gathers from an enemy of three
// sub-units. A fixed count must hold on each of the 20 seeds, while a count left to chance is
// judged by its sum.
TEST_F(BombingFireTest, TheOrdersChooseTheTargetsAndEachShipIsTakenOnTheLeadersChance)
{
  CLeader skilled(4711, 10, CFixedPoint());
  struct SCase
  {
    const char* name;
    CTestMission::SAnswers answers;
    CUnit::EKind kind;
    const char* type;
    bool leader;
    bool atBase;
    int32_t expected; // targets of three sub-units, or -1 for a few by chance
  };
  CTestMission::SAnswers land;
  land.land = true;
  CTestMission::SAnswers sea;
  sea.sea = true;
  CTestMission::SAnswers raid;
  // The sea flag stays false here: the order's type alone makes the raid take the ships, without
  // the leader's chance.
  raid.type = KEYWORD_AIR_CONVOY_RAID;
  CTestMission::SAnswers base;
  base.base = true;
  for (const SCase& c : {SCase{"an army struck", land, CUnit::KIND_DIVISION, "infantry_brigade", false, false, 3},
                         SCase{"an army at sea's order", sea, CUnit::KIND_DIVISION, "infantry_brigade", false, false, 0},
                         SCase{"ships under a leader of skill 10", sea, CUnit::KIND_NAVY, "destroyer", true, false, 3},
                         SCase{"ships without a leader", sea, CUnit::KIND_NAVY, "destroyer", false, false, -1},
                         SCase{"a convoy raid takes every ship", raid, CUnit::KIND_NAVY, "destroyer", false, false, 3},
                         SCase{"wings at their base", base, CUnit::KIND_AIR, "interceptor", false, true, 3},
                         SCase{"wings away from their base", base, CUnit::KIND_AIR, "interceptor", false, false, 0}})
  {
    const int32_t at = c.kind == CUnit::KIND_NAVY ? 9 : 3;
    CCombat& bombing = at == 9 ? static_cast<CCombat&>(Battle<CNavalBombing>(9)) : Battle<CGroundBombing>(3);
    CUnit& bombers = Air(at, "AAA", {"striker"}, c.answers);
    if (c.leader)
      bombers.SetLeader(&skilled);
    bombing.AddAttackingUnit(&bombers);
    CUnit& enemy = Unit(c.kind, at, "BBB", {c.type, c.type, c.type});
    if (c.atBase)
      enemy.SetBase(&Province(3)->GetAirBase());
    bombing.AddDefendingUnit(&enemy);
    CBomberCombatant& side = Bombers(bombing);
    int32_t taken = 0;
    for (int32_t seed = 0; seed < 20; ++seed)
    {
      SetRandomSeed(seed);
      RestoreRandomState();
      // The list is not cleared between the seeds, so a count that stays at 3 also shows that
      // targets do not pile up from call to call.
      side.CollectStrikeTargets(bombers, *bombing.GetDefender());
      if (c.expected >= 0)
      {
        EXPECT_EQ(side.GetTargets().GetCount(), c.expected) << c.name;
      }
      taken += side.GetTargets().GetCount();
    }
    if (c.expected < 0)
    {
      // Three ships on 20 seeds make 60 draws, each with roughly one chance in a hundred, so fewer
      // than one ship is expected and 6 leaves wide room.
      EXPECT_LT(taken, 6) << c.name << ": a chance of 0 takes a ship only on a draw of 0";
    }
    enemy.SetBase(nullptr);
    // The leader is a local of this test and the unit is not, so the pointer is taken back before
    // the leader goes out of scope.
    bombers.SetLeader(nullptr);
  }
}

// Runs the whole choice through FireAt. The armies differ in size, so the number of targets tells
// which was picked: 2 for the front, 1 for the reserve, 3 for both.
TEST_F(BombingFireTest, SupportingBombersPickArmiesByTheirFocusOnTheFrontOrTheReserveAndElseStrike)
{
  struct SCase
  {
    const char* name;
    const char* focus;
    bool support;
    int32_t expected;
  };
  // The front army holds two regiments, the reserve army one; a support that finds none strikes at both.
  for (const SCase& c : {SCase{"the front always", "frontline_focus = 1 reserve_focus = -1", true, 2},
                         SCase{"the reserve always", "frontline_focus = -1 reserve_focus = 1", true, 1},
                         SCase{"neither: a strike instead", "frontline_focus = -1 reserve_focus = -1", true, 3},
                         SCase{"no support: a strike", "frontline_focus = 1 reserve_focus = 1", false, 3}})
  {
    Research("AAA", c.focus);
    CLandCombat& battle = LandBattle();
    battle.Start();
    CUnit& front = *battle.GetDefender()->GetUnits().GetHeadData();
    CUnit& reserve = Army(3, "BBB");
    // Added after Start, which leaves this army outside the front line.
    battle.AddDefendingUnit(&reserve);
    const auto& lines = static_cast<CLandCombatant&>(*battle.GetDefender());
    // Assertions that end the test: if the armies stood elsewhere, the counts below would mean
    // nothing.
    ASSERT_TRUE(lines.GetFront().Contains(&front));
    ASSERT_FALSE(lines.GetFront().Contains(&reserve));
    CLandBombing& bombing = Battle<CLandBombing>(3);
    CTestMission::SAnswers answers;
    answers.support = c.support;
    // Set in all the cases, because the strike that replaces a failed support needs an order that
    // attacks land units. Without it, the last two cases would find no targets.
    answers.land = true;
    CUnit& bombers = Air(3, "AAA", {"striker"}, answers);
    bombing.AddAttackingUnit(&bombers);
    bombing.AddDefendingUnit(&front);
    bombing.AddDefendingUnit(&reserve);
    bombing.GetAttacker()->FireAt(*bombing.GetDefender());
    EXPECT_EQ(Bombers(bombing).GetTargets().GetCount(), c.expected) << c.name;
    // Takes back what this case added. Otherwise the values would add up, and the second case
    // would start from a frontline focus of 1 - 1 = 0.
    Research("AAA", c.focus, -CFixedPoint::One());
  }
}

// Checks the number of shots through the number of draws. The fire values here are whole numbers,
// so the draw for the fraction adds no shot and the count is exact.
TEST_F(BombingFireTest, TheAntiAirFiresOnlyAtWingsAndCountsTheProvinceTheFriendsAndTheShips)
{
  struct SCase
  {
    const char* name;
    int32_t kind;
    bool wings;
    int32_t localAntiAir;
    std::vector<const char*> defenders;
    // Flak with an air attack of 2 lends the province 2 × 1.5 = 3 shots. In a ground bombing these
    // join the local 2 for 5; as the target of a land bombing the flak also fires its own 2, which
    // gives 3 + 2.
    int32_t shots;
  };
  // Each shot of the province's anti-air or a unit's: the wing's draw, the two hit draws and three dice.
  for (const SCase& c :
       {SCase{"a ground bombing's province", CCombat::KIND_GROUND_BOMBING, true, 2, {}, 2},
        SCase{"friendly flak weighs 1.5 by its air attack", CCombat::KIND_GROUND_BOMBING, true, 2, {"flak"}, 5},
        SCase{"no wings: nothing fires", CCombat::KIND_GROUND_BOMBING, false, 2, {"flak"}, 0},
        SCase{"a land target: the province and the unit", CCombat::KIND_LAND_BOMBING, true, 0, {"flak"}, 3 + 2},
        SCase{"a land target without wings", CCombat::KIND_LAND_BOMBING, false, 2, {"flak"}, 0},
        // A sea has no controller: its ships lend the sea zone no anti-air of the province's.
        SCase{"a naval target's ship", CCombat::KIND_NAVAL_BOMBING, true, 0, {"flak_ship"}, 1}})
  {
    const int32_t at = c.kind == CCombat::KIND_NAVAL_BOMBING ? 9 : 3;
    // Emptied first, so that the local anti-air set for this case is the province's only modifier.
    Province(at)->GetProvinceModifier().Clear();
    Province(at)->GetProvinceModifier().AddValue(
        {CFixedPoint(c.localAntiAir), CModifierDefinition::Get(MODIFIER_LOCAL_ANTI_AIR)});
    CCombat& bombing = c.kind == CCombat::KIND_GROUND_BOMBING ? static_cast<CCombat&>(Battle<CGroundBombing>(at))
                       : c.kind == CCombat::KIND_LAND_BOMBING ? static_cast<CCombat&>(Battle<CLandBombing>(at))
                                                              : static_cast<CCombat&>(Battle<CNavalBombing>(at));
    // Made even for the cases without wings, where the unit stays out of the battle and must come
    // through undamaged.
    CUnit& bombers = Air(at, "AAA", {"striker"}, {});
    if (c.wings)
      bombing.AddAttackingUnit(&bombers);
    std::vector<CUnit*> defenders;
    for (const char* type : c.defenders)
    {
      // The comparison goes through std::string because == on two char pointers would compare
      // addresses.
      CUnit& unit = Unit(type == std::string("flak_ship") ? CUnit::KIND_NAVY : CUnit::KIND_DIVISION, at, "BBB", {type});
      defenders.push_back(&unit);
      // In a ground bombing the flak merely stands in the province and counts as a friend there;
      // it does not join the battle.
      if (c.kind != CCombat::KIND_GROUND_BOMBING)
        bombing.AddDefendingUnit(&unit);
    }
    // The fraction's draw of each fire value: the province's, then each unit's (each ship's) on a unit target.
    const int32_t fireValues = !c.wings ? 0 : 1 + (c.kind == CCombat::KIND_GROUND_BOMBING ? 0 : 1);
    // For the land target this is 2 + 6 × 5 = 32 draws, for the friendly flak 1 + 6 × 5 = 31, and
    // for the ship 2 + 6 × 1 = 8.
    EXPECT_EQ(DrawsOf([&] { bombing.GetDefender()->FireAt(*bombing.GetAttacker()); }), fireValues + 6 * c.shots)
        << c.name;
    const CSubUnit& wing = *bombers.GetSubUnits()[0];
    EXPECT_EQ(wing.GetPendingEquipmentDamage() > CFixedPoint(), c.shots > 0) << c.name;
    Province(at)->GetProvinceModifier().Clear();
    for (CUnit* unit : defenders)
      unit->MoveTo(nullptr);
  }
}

// The same hit is played twice with a different local country. The ship's air attack of 1 gives
// one shot that cannot miss, so its owner BBB gets exactly one line and the wing's owner AAA none.
TEST_F(BombingFireTest, AShipHittingACarrierWingTellsItsOwnPlayerOnly)
{
  for (const auto& [local, lines] : {std::pair("BBB", 1), std::pair("AAA", 0)})
  {
    State().SetLocalCountry(Tag(local));
    CNavalBombing& bombing = Battle<CNavalBombing>(9);
    CUnit& bombers = Air(9, "AAA", {"carrier_striker"}, {});
    bombing.AddAttackingUnit(&bombers);
    bombing.AddDefendingUnit(&Unit(CUnit::KIND_NAVY, 9, "BBB", {"flak_ship"}));
    bombing.GetDefender()->FireAt(*bombing.GetAttacker());
    EXPECT_EQ(CountLines(bombing, "ATTACKED_CAG"), lines) << local;
  }
}
// Each kind of bombing is played twice in this process, the second play standing for the other
// machine. The two records must match, and the first goes into the golden file.
TEST_F(BombingFireTest, FourHoursOfBombingFromOneSeedDamageAndLogTheSameOnEveryMachine)
{
  // The sample defines' chances to avoid a hit; bombers against a province's industry and goods, against a
  // division under flak, and carrier wings against a fleet. What each hour leaves is the golden record, and a
  // second machine playing the same seed makes the same record.
  SetMilitaryDefine(DEFINE_MILITARY_BASE_CHANCE_TO_AVOID_HIT, CFixedPoint(40));
  SetMilitaryDefine(DEFINE_MILITARY_CHANCE_TO_AVOID_HIT_AT_NO_DEF, CFixedPoint(20));
  // Small defines, unlike in the strategic test: a pass takes 0.500 to 1.500 of the 40 metal, so
  // the stock does not hide the dice and the record depends on each draw.
  SetMilitaryDefine(DEFINE_MILITARY_BOMB_STRATEGIC_RESOURCES, CFixedPoint::FromRaw(500));
  SetMilitaryDefine(DEFINE_MILITARY_BOMB_STRATEGIC_PRODUCTION, CFixedPoint::FromRaw(250));
  SetMilitaryDefine(DEFINE_MILITARY_BOMB_STRATEGIC_BUILDINGS, CFixedPoint::FromRaw(100));
  const CBuilding* industry = CBuildingDataBase::GetInstance()->GetBuildingFromIndex(0);
  // Added once, outside the play: a second adding would make it 3.000, and the two plays would
  // differ. The half in 1.500 leaves a shot to chance.
  Province(3)->GetProvinceModifier().AddValue({CFixedPoint::FromRaw(1500), CModifierDefinition::Get(MODIFIER_LOCAL_ANTI_AIR)});
  // The carrier wings' leader takes each ship on a chance of 50 in 100.
  CLeader leader(4711, 5, CFixedPoint());
  // Plays one bombing from a fixed start and returns its record. It must set all that the fight
  // changes and clear up behind itself, since the next play uses the same world.
  const auto play = [&](int32_t kind)
  {
    SetRandomSeed(31);
    RestoreRandomState();
    CProvince& province = *Province(kind == CCombat::KIND_NAVAL_BOMBING ? 9 : 3);
    // The battle damages goods and industry, so each play begins by setting them to the same
    // amounts.
    province.GetPool().Set(GOODS_METAL, CFixedPoint(40));
    province.GetCurrentProducing().Set(GOODS_ENERGY, CFixedPoint(6));
    province.GetBuilding(industry)->SetLevels(CFixedPoint(5), CFixedPoint(5));
    CTestMission::SAnswers answers;
    std::vector<const char*> wings{"strategic", "striker", "striker"};
    std::vector<const char*> targets;
    CUnit::EKind targetKind = CUnit::KIND_DIVISION;
    CCombat* bombing = nullptr;
    switch (kind)
    {
    case CCombat::KIND_GROUND_BOMBING:
      answers.goodsKind = GOODS_METAL;
      answers.goodsCategory = GOODS_ENERGY;
      answers.building = industry;
      bombing = &Battle<CGroundBombing>(3);
      break;
    case CCombat::KIND_LAND_BOMBING:
      answers.land = true;
      targets = {"infantry_brigade", "armor_brigade", "flak"};
      bombing = &Battle<CLandBombing>(3);
      break;
    default:
      answers.sea = true;
      wings = {"carrier_striker", "carrier_striker"};
      targets = {"gunboat", "flak_ship", "destroyer"};
      targetKind = CUnit::KIND_NAVY;
      bombing = &Battle<CNavalBombing>(9);
      break;
    }
    // Listed: a beaten side retreats, and a unit without a way back is the game's to delete.
    CUnit& bombers = Listed(Air(province.GetId(), "AAA", wings, answers));
    if (kind == CCombat::KIND_NAVAL_BOMBING)
      bombers.SetLeader(&leader);
    bombing->AddAttackingUnit(&bombers);
    // A ground bombing has no defending unit here, so BBB is entered on the defending side by
    // name.
    bombing->GetDefender()->AddCountry(Tag("BBB"));
    CUnit* defenders = targets.empty() ? nullptr : &Listed(Unit(targetKind, province.GetId(), "BBB", targets));
    if (defenders != nullptr)
      bombing->AddDefendingUnit(defenders);
    // Ids are kept because a unit may be deleted during the hours. From here on each access looks
    // the unit up again, and a null result means that it is gone.
    std::vector<CID> units{bombers.GetId()};
    if (defenders != nullptr)
      units.push_back(defenders->GetId());
    // The units start with full organisation. This runs before the first hour, while all of them
    // still exist, so the result of the lookup is used unchecked.
    for (const CID& id : units)
      for (const auto& sub : dynamic_cast<CUnit*>(IdRegistry::Find(id))->GetSubUnits())
        sub->SetOrganisation(sub->GetMaxOrganisation());
    bombing->Start();
    std::string record;
    for (int32_t hour = 1; hour <= 4; ++hour)
    {
      // The last hour is written down too: the loop ends only after its strengths are in the
      // record.
      const bool over = bombing->HourlyUpdate();
      record += "hour " + std::to_string(hour);
      for (const CID& id : units)
      {
        const auto* unit = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
        record += unit == nullptr ? " gone" : " unit";
        if (unit == nullptr)
          continue;
        // Equipment, manpower and organisation are written as raw integers, in thousandths, so a
        // difference of 0.001 shows up and no rounding can hide it.
        for (const auto& sub : unit->GetSubUnits())
          record += " " + std::to_string(sub->GetEquipmentStrength().GetRaw()) + "/" +
                    std::to_string(sub->GetManpowerStrength().GetRaw()) + "/" +
                    std::to_string(sub->GetOrganisation().GetRaw());
      }
      record += over ? " over\n" : "\n";
      if (over)
        break;
    }
    const CBomberCombatant& side = Bombers(*bombing);
    record += "strength damage " + std::to_string(side.GetStrengthDamage().GetRaw()) + " metal " +
              std::to_string(side.GetStockpileDamage()[GOODS_METAL].GetRaw()) + " energy " +
              std::to_string(side.GetProductionDamage()[GOODS_ENERGY].GetRaw()) + " industry " +
              std::to_string(side.GetBuildingDamage()[0].GetRaw()) + " sunk " +
              std::to_string(side.GetSunkShips().GetSize()) + "\n";
    // The lines of the log belong to the record, so their text and their order must agree as well.
    for (const CString& line : bombing->GetInfoLines())
      record += std::string(line.GetCharPtr()) + "\n";
    province.GetPool().Clear();
    province.GetCurrentProducing().Clear();
    // The first id is the bombers'. The leader is a local of the test, so a unit that survived
    // must not keep a pointer to it.
    if (auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(units[0])))
      unit->SetLeader(nullptr);
    // The next play meets none of this play's units in the province, whose anti-air would count.
    for (const CID& id : units)
      if (auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id)))
        unit->MoveTo(nullptr);
    return record;
  };
  std::string all;
  for (const int32_t kind : {CCombat::KIND_GROUND_BOMBING, CCombat::KIND_LAND_BOMBING, CCombat::KIND_NAVAL_BOMBING})
  {
    const std::string first = play(kind);
    // A difference here means that the outcome depends on something besides the seed, such as
    // state that the first play left in the world.
    EXPECT_EQ(play(kind), first) << kind;
    all += "kind " + std::to_string(kind) + "\n" + first;
  }
  ExpectGolden("combat/bombing_four_hours.txt", all);
}
} // namespace
