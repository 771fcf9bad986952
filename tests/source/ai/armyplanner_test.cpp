// The army theatre planner and its data: the value table's orders, the one theatre kind, the units' values and
// readiness, the groups' shares, and on the sample world (Eastgate: 6, 7, 8, at war with Dunmere: 9, which
// borders 6 and 8) the attacks, reinforcements, strikes and redeployments it posts.
#include "ai/armyplanner.h"

#include "ai/armytheatredata.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "support/infantrydivisions.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Checks the planner from its parts up to a whole run. The plain tests pin the ordering rules of
// the value table and the fixed shares; the fixture tests then place fresh divisions around
// province 9 and run either one step or the full pass. Many tests fill the planner's groups and
// score tables by hand, so that a single rule decides the outcome. Results are read from the
// commands waiting in the session, which no test here executes, so units stay where they were
// placed. Reading takes the commands out, so each check sees only what was posted since the last
// one.
TEST(SortedValueTableTest, OrdersFollowTheValuesStablyAndHoldAKeyOnceForEachSet)
{
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  CSortedValueTable<int*> table;
  table.Set(&a, 5);
  // With b at 3 and both a and c at 5, ties keep the order of entry in both directions, so the
  // descending order is a, c, b and not the ascending one turned round.
  table.Set(&b, 3);
  table.Set(&c, 5);
  EXPECT_EQ(table.GetAscending(), (std::vector<int*>{&b, &a, &c})) << "equals keep their order";
  EXPECT_EQ(table.GetDescending(), (std::vector<int*>{&a, &c, &b}));
  table.Set(&a, 1);
  EXPECT_EQ(table.GetAscending(), (std::vector<int*>{&a, &a, &b, &c})) << "set twice, there twice";
  EXPECT_EQ(table.GetDescending(), (std::vector<int*>{&c, &b, &a, &a}));
  table.Add(&d, 7);
  // Add changes the value and sorts again, but enters nothing in the orders. So b goes from 3 to 7
  // and passes c at 5, while d holds 7 and appears in neither order.
  table.Add(&b, 4);
  EXPECT_EQ(table.Get(&d), 7);
  EXPECT_EQ(table.GetDescending(), (std::vector<int*>{&b, &c, &a, &a})) << "an added key is not ordered; b is 7";
  EXPECT_FALSE(table.Contains(&e));
  // Reading a missing key gives 0 and enters it in the table but not in the orders, which still
  // hold four entries: a twice, b and c.
  EXPECT_EQ(table.Get(&e), 0);
  EXPECT_TRUE(table.Contains(&e)) << "read, it is entered";
  EXPECT_EQ(table.GetAscending().size(), 4u);

  // Each change sorts the orders as they stand: a tie made later keeps the order the last change left.
  CSortedValueTable<int*> resorted;
  resorted.Set(&a, 1);
  resorted.Set(&b, 2);
  // Here a becomes 3 against b's 2, giving b, a ascending and a, b descending. The next Add ties
  // both at 3, and each order then stays as it was, which sorting afresh from the order of entry
  // would not give.
  resorted.Add(&a, 2);
  resorted.Add(&b, 1);
  EXPECT_EQ(resorted.GetAscending(), (std::vector<int*>{&b, &a}));
  EXPECT_EQ(resorted.GetDescending(), (std::vector<int*>{&a, &b})) << "not the ascending order reversed";
}

// Raw values count thousandths, so the three shares 300, 500 and 200 add up to exactly one whole.
// A kind without an entry gives null, which a caller has to check before reading a share.
TEST(ArmyTheatreDataBaseTest, OnlyKindOneHasShares)
{
  const CArmyTheatreDataBase& database = CArmyTheatreDataBase::GetInstance();
  EXPECT_EQ(&database, &CArmyTheatreDataBase::GetInstance());
  const CArmyTheatreData* land = database.Get(1);
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->attackShare.GetRaw(), 300);
  EXPECT_EQ(land->defenceShare.GetRaw(), 500);
  EXPECT_EQ(land->reserveShare.GetRaw(), 200);
  EXPECT_EQ(land->attackSuperiority.GetRaw(), 1500);
  EXPECT_EQ(land->fifthFactor.GetRaw(), 1000);
  EXPECT_FALSE(land->flag);
  for (const int32_t kind : {0, 2, -1})
    EXPECT_EQ(database.Get(kind), nullptr) << kind;
}

class ArmyPlannerTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    Start();
    StartWar(Tag("EGT"), Tag("DUN"));
    // The sample's own land units stand far away.
    for (const char* letters : {"EGT", "DUN"})
      for (CUnit* unit : Country(letters).GetUnits())
        if (unit->IsArmy())
          unit->SetLocation(Province(3));
    // Drops whatever was posted during the set-up, so that the first Posted() of a test holds the
    // planner's commands alone.
    TakeDueCommands(m_Game->GetSession());
  }
  void TearDown() override
  {
    EndEveryWar();
    HeadlessTest::TearDown();
  }
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  static CProvince* Province(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }
  // Full-strength divisions of one brigade each, or of the given brigade counts.
  static std::vector<CUnit*> Divisions(const char* letters, int32_t province, const std::vector<int32_t>& brigades)
  {
    std::vector<CUnit*> made = MakeInfantryDivisions(letters, brigades, std::string(letters) + " planned ");
    for (CUnit* unit : made)
      unit->SetLocation(Province(province));
    return made;
  }
  // The theatre covers Eastgate's three provinces and the enemy's 9 as well. Only the units handed
  // in belong to it; other divisions on the map are not the planner's to order.
  static SArmyTheatreDescription Theatre(const std::vector<CUnit*>& units, int32_t kind = 1)
  {
    SArmyTheatreDescription theatre;
    theatre.kind = kind;
    theatre.units = units;
    for (const int32_t id : {6, 7, 8, 9})
      theatre.provinces.push_back(Province(id));
    return theatre;
  }
  // The entries of orders and orderProvinces run in parallel: the province at an index belongs to
  // the order at the same index.
  struct SPosted
  {
    std::vector<std::pair<const CUnit*, int32_t>> moves;
    std::vector<std::pair<const CUnit*, int32_t>> orders; // (unit, which) on the order's province
    std::vector<int32_t> orderProvinces;
  };
  // Takes the waiting commands out of the session and sorts them by type, keeping their posting
  // order. Every move must also carry the clear mode and neither of the other two; commands of
  // other types are dropped unseen.
  SPosted Posted()
  {
    SPosted posted;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
      {
        EXPECT_TRUE(move->IsClear());
        EXPECT_FALSE(move->IsSafe() || move->IsAvoid());
        posted.moves.emplace_back(move->GetUnitRef().Resolve(), move->GetProvince());
      }
      else if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
      {
        posted.orders.emplace_back(order->GetUnitRef().Resolve(), order->GetWhich());
        posted.orderProvinces.push_back(order->GetProvince());
      }
    return posted;
  }
};

TEST_F(ArmyPlannerTest, AUnitIsReadyFromAnAverageStrengthOfThreeTenthsAndValuesItsBrigadesAndCombatDefence)
{
  CUnit* division = Divisions("EGT", 6, {2}).front();
  const CSubUnit& brigade = *division->GetSubUnits().front();
  const CSubUnitDefinition& type = brigade.GetDefinition();
  // At full organisation the organisation scaling is 1.
  ASSERT_EQ(brigade.GetOrganisation(), brigade.GetMaxOrganisation());
  // Halved in raw whole numbers, soft and hard attack together, so an odd sum loses its last
  // thousandth. The attack value then adds toughness and the defence value defensiveness.
  const int32_t half = (type.GetSoftAttack().GetRaw() + type.GetHardAttack().GetRaw()) / 2;
  EXPECT_EQ(GetSubUnitAttackValue(brigade).GetRaw(), half + type.GetToughness().GetRaw());
  EXPECT_EQ(GetSubUnitDefenceValue(brigade).GetRaw(), half + type.GetDefensiveness().GetRaw());
  EXPECT_EQ(GetUnitAttackValue(division).GetRaw(), 2 * (half + type.GetToughness().GetRaw()));
  // The combat defence factor is added once for the unit, not once for each of its two brigades.
  // The modifier of 500 below therefore raises the total by 500, from 1000 to 1500 on top of the
  // brigades.
  EXPECT_EQ(GetUnitDefenceValue(division).GetRaw(), 2 * (half + type.GetDefensiveness().GetRaw()) + 1000)
      << "with the combat defence factor of 1.000 without modifiers";
  division->AddCombatModifier(0, CFixedPoint(), CFixedPoint::FromRaw(500));
  EXPECT_EQ(GetUnitDefenceValue(division).GetRaw(), 2 * (half + type.GetDefensiveness().GetRaw()) + 1500);
  EXPECT_EQ(GetProvinceArmyDefence(Province(6)), GetUnitDefenceValue(division).GetTruncated());
  division->SetRetreating(true);
  EXPECT_EQ(GetProvinceArmyDefence(Province(6)), 0) << "a retreating unit does not defend";
  division->SetRetreating(false);
  division->ClearCombatModifiers();

  struct SCase
  {
    int32_t manpower;
    int32_t equipment;
    bool ready;
  };
  // Manpower and equipment must each reach 300. A unit at 299 and 1000 is not ready, although the
  // mean of the two numbers is well above the limit.
  for (const SCase& c : {SCase{300, 300, true}, SCase{299, 1000, false}, SCase{1000, 299, false}})
  {
    for (const auto& subUnit : division->GetSubUnits())
    {
      subUnit->SetManpowerStrength(CFixedPoint::FromRaw(c.manpower));
      subUnit->SetEquipmentStrength(CFixedPoint::FromRaw(c.equipment));
    }
    EXPECT_EQ(IsUnitReady(division), c.ready) << c.manpower << " " << c.equipment;
    EXPECT_EQ(GetUnitAttackValue(division) != CFixedPoint(), c.ready) << "only a ready unit attacks";
    EXPECT_NE(GetUnitDefenceValue(division), CFixedPoint()) << "every unit defends";
  }
  EXPECT_FALSE(IsUnitReady(nullptr));
}

// Each share is rounded down and what is left over joins the defence. Of 7 units, 2.1 gives 2
// attackers, 3.5 gives 3 defenders and 1.4 gives 1 in reserve; the seventh makes the defence 4. Of
// 3 units, no attacker and no reserve come out, so all three defend.
TEST_F(ArmyPlannerTest, TheGroupsTakeTheirSharesAndTheRestGoesToTheDefence)
{
  struct SCase
  {
    int32_t units;
    int32_t attack;
    int32_t defence;
  };
  for (const SCase& c : {SCase{7, 2, 4}, SCase{10, 3, 5}, SCase{3, 0, 3}, SCase{1, 0, 1}, SCase{0, 0, 0}})
  {
    // Stronger the later: the attack group takes the last ones.
    std::vector<int32_t> brigades;
    for (int32_t n = 1; n <= c.units; ++n)
      brigades.push_back(n);
    const std::vector<CUnit*> units = Divisions("EGT", 7, brigades);
    CAIArmyTheatre planner(Tag("EGT"), Theatre(units));
    // Partition ranks the units by the values set here, so the two calls must come in this order.
    planner.ValueUnits();
    planner.Partition();
    ASSERT_EQ(planner.GetAttackGroup().GetCount(), c.attack) << c.units;
    ASSERT_EQ(planner.GetDefenceGroup().GetCount(), c.defence) << c.units;
    for (int32_t at = 0; at < c.units; ++at)
    {
      const CUnit* unit = units[static_cast<size_t>(at)];
      // The unit at index n has n + 1 brigades, so the strongest stand at the end: with 7 units
      // and 2 attackers, indexes 5 and 6 attack.
      const bool attacks = at >= c.units - c.attack;
      EXPECT_EQ(planner.GetAttackGroup().Contains(const_cast<CUnit*>(unit)), attacks) << c.units << " " << at;
      EXPECT_FALSE(attacks && planner.GetDefenceGroup().Contains(const_cast<CUnit*>(unit)));
    }
    for (CUnit* unit : units)
      CCurrentGameState::GetInstance()->DeleteUnitWithoutRefund(unit);
  }
}

TEST_F(ArmyPlannerTest, ATargetIsAttackedOnlyBelowOneAndAHalfTimesTheAttackGroupNextToItHalfMovingIn)
{
  const std::vector<CUnit*> units = Divisions("EGT", 6, {1, 1, 1, 1, 1});
  struct SCase
  {
    const char* name;
    int32_t attackers;
    int32_t defence;
    int32_t movers;
  };
  // Each attacker is worth 10. Two give 20, and 1.5 times that is 30, so a defence of 30 stops the
  // attack and 29 lets it through. Half the group moves in, rounded down: 1 of 2, 2 of 5. Movers
  // of -1 stand for no attack at all.
  for (const SCase& c : {SCase{"defence 30 = 1.5 x 20: none", 2, 30, -1}, SCase{"29: one moves, one supports", 2, 29, 1},
                         SCase{"five: two move in, three support", 5, 1, 2}})
  {
    std::vector<CUnit*> group(units.begin(), units.begin() + c.attackers);
    CAIArmyTheatre planner(Tag("EGT"), Theatre(group));
    planner.BuildFronts();
    ASSERT_TRUE(std::count(planner.GetBorderTargets().begin(), planner.GetBorderTargets().end(), Province(9)) == 1);
    for (CUnit* unit : group)
      planner.GetAttackGroup().Set(unit, 10);
    planner.GetTargetScore().Set(Province(9), 350);
    planner.GetTargetDefence().Set(Province(9), c.defence);
    planner.Update();
    const SPosted posted = Posted();
    if (c.movers < 0)
    {
      EXPECT_TRUE(posted.moves.empty() && posted.orders.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(posted.moves.size(), static_cast<size_t>(c.movers)) << c.name;
    ASSERT_EQ(posted.orders.size(), group.size() - static_cast<size_t>(c.movers)) << c.name;
    // All attackers have the same value, so they keep the order in which they were set: the first
    // ones move and the rest support.
    for (size_t at = 0; at < posted.moves.size(); ++at)
      EXPECT_EQ(posted.moves[at], std::make_pair(static_cast<const CUnit*>(group[at]), 9)) << c.name;
    for (size_t at = 0; at < posted.orders.size(); ++at)
    {
      EXPECT_EQ(posted.orders[at].first, group[static_cast<size_t>(c.movers) + at]) << c.name;
      EXPECT_EQ(posted.orders[at].second, KEYWORD_SUPPORT_ATTACK) << c.name;
      EXPECT_EQ(posted.orderProvinces[at], 9) << c.name;
    }
    // Supporting units count as committed too, not only those that move in.
    EXPECT_EQ(planner.GetCommitted().size(), group.size()) << c.name;
  }
}

TEST_F(ArmyPlannerTest, OneDefenderGoesToAThreatenedProvinceAndOneUnitStrikesIntoAFreeEnemyNeighbour)
{
  Divisions("DUN", 9, {3});
  const std::vector<CUnit*> defenders = Divisions("EGT", 7, {2, 2});
  {
    CAIArmyTheatre planner(Tag("EGT"), Theatre(defenders));
    planner.GetOwnImportance().Set(Province(6), 700);
    // Both defenders are worth 5, so the one set first is sent.
    for (CUnit* unit : defenders)
      planner.GetDefenceGroup().Set(unit, 5);
    planner.Update();
    const SPosted posted = Posted();
    ASSERT_EQ(posted.moves.size(), 1u) << "one per province and update";
    EXPECT_EQ(posted.moves[0], std::make_pair(static_cast<const CUnit*>(defenders[0]), 6));
    EXPECT_EQ(planner.GetUnitsMovingTo(Province(6)), (std::vector<CUnit*>{defenders[0]}));
  }

  // The Dunmere division still stands in 9. A neighbour is free for a strike when none of the
  // planner's own moves leads there, whether or not the enemy holds it with troops.
  const std::vector<CUnit*> strikers = Divisions("EGT", 6, {1, 2});
  CAIArmyTheatre planner(Tag("EGT"), Theatre(strikers));
  planner.ValueUnits();
  planner.StrikeAdjacent();
  const SPosted posted = Posted();
  ASSERT_EQ(posted.moves.size(), 1u) << "the second finds 9 taken";
  EXPECT_EQ(posted.moves[0], std::make_pair(static_cast<const CUnit*>(strikers[1]), 9)) << "the best attacker first";

  // An arrived unit's move is dropped, the other's stays.
  planner.IssueMove(strikers[0], 6);
  planner.ClearArrived();
  ASSERT_EQ(planner.GetMoves().size(), 1u);
  EXPECT_EQ(planner.GetMoves()[0].first, strikers[1]);
}

TEST_F(ArmyPlannerTest, AnAttackerAwayFromTheFrontGoesToTheLeastLoadedFrontProvinceNextToTheBestTarget)
{
  const std::vector<CUnit*> units = Divisions("EGT", 7, {1, 1});
  CAIArmyTheatre planner(Tag("EGT"), Theatre(units));
  planner.BuildFronts();
  const std::vector<CProvince*>& front = planner.GetFrontProvinces();
  ASSERT_TRUE(std::find(front.begin(), front.end(), Province(6)) != front.end());
  ASSERT_TRUE(std::find(front.begin(), front.end(), Province(8)) != front.end());
  // One stands away from the front, one on it.
  CProvince* away = nullptr;
  for (const int32_t id : {7, 3, 1, 2, 4, 5})
    if (away == nullptr && std::find(front.begin(), front.end(), Province(id)) == front.end())
      away = Province(id);
  ASSERT_NE(away, nullptr);
  units[0]->SetLocation(away);
  units[1]->SetLocation(Province(6));
  planner.GetAttackGroup().Set(units[0], 10);
  planner.GetAttackGroup().Set(units[1], 10);
  planner.GetTargetScore().Set(Province(9), 350);

  struct SCase
  {
    const char* name;
    int32_t load6;
    int32_t load8;
    int32_t chosen;
  };
  // In the chosen column a positive number is the expected province, -1 accepts either 6 or 8,
  // since the order of the front is not fixed here, and 0 expects no move.
  for (const SCase& c : {SCase{"the lighter", 50, 0, 8}, SCase{"the first of equals", 20, 20, -1},
                         SCase{"never from 99999 on", 99999, 99999, 0}})
  {
    // One planner serves all three cases, so the loads are cleared and set anew before each. The
    // move posted in one case does not keep the unit from being sent again in the next.
    planner.GetProvinceAttack().Clear();
    planner.GetProvinceAttack().Set(Province(6), c.load6);
    planner.GetProvinceAttack().Set(Province(8), c.load8);
    planner.RedeployAttackGroup();
    const SPosted posted = Posted();
    if (c.chosen == 0)
    {
      EXPECT_TRUE(posted.moves.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(posted.moves.size(), 1u) << c.name << ": only the one away from the front";
    EXPECT_EQ(posted.moves[0].first, units[0]) << c.name;
    if (c.chosen > 0)
      EXPECT_EQ(posted.moves[0].second, c.chosen) << c.name;
    else
      EXPECT_TRUE(posted.moves[0].second == 6 || posted.moves[0].second == 8) << c.name;
  }
}

TEST_F(ArmyPlannerTest, AKindWithoutDataGivesNoOrdersAndLogsOneLineWhileKindOneAttacks)
{
  Divisions("DUN", 9, {1});
  const std::vector<CUnit*> units = Divisions("EGT", 6, {4, 4, 4, 4});
  for (const int32_t kind : {2, 1})
  {
    RecordingLog log({LOG_AI});
    const ScopedLogSettings on("ai_log = yes");
    CAIArmyTheatre planner(Tag("EGT"), Theatre(units, kind));
    planner.Run();
    const SPosted posted = Posted();
    std::vector<std::string> lines = log.TrimmedTexts(LOG_AI);
    // Other parts of the AI may write to the same log, so only lines that begin with the theatre's
    // name are compared.
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("CAIArmyTheatre"); });
    if (kind == 2)
    {
      EXPECT_TRUE(posted.moves.empty() && posted.orders.empty());
      EXPECT_EQ(lines, std::vector<std::string>{"CAIArmyTheatre EGT: no theatre data for kind 2"});
    }
    else
    {
      EXPECT_TRUE(lines.empty());
      EXPECT_FALSE(posted.moves.empty()) << "four strong divisions next to one weak one";
      for (const auto& [unit, province] : posted.moves)
        EXPECT_EQ(province, 9);
    }
  }
}
} // namespace
