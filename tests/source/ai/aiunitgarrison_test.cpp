// The theatre agent's moves outside the front distribution on the sample world: garrisons shared out over their
// targets, reserve divisions sent back to the rear, defenders pulled out of lost battles and marches mended, read
// back from the commands the country AI posts. Eastgate's area is Eastgate (6, its supply source), Frosthold (7)
// and Greywall (8); Frosthold and Greywall are 57 apart, Eastgate 81 and 80 from them.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "combat/combat.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "script/keywords.h"
#include "source/ai/landfixture.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace landtest;

namespace
{
class AIUnitGarrisonTest : public AIUnitLandTest
{
protected:
  // Garrison targets of the given weights, heaviest first, owned by the agent's list of candidates.
  std::vector<CFrontRecord*> Targets(CAIUnit& agent, const std::vector<SWeight>& weights)
  {
    std::vector<std::unique_ptr<CFrontRecord>>& values = agent.GetGarrisonValues();
    values.clear();
    std::vector<CFrontRecord*> targets;
    for (const SWeight& weight : weights)
    {
      values.push_back(std::make_unique<CFrontRecord>());
      values.back()->province = Province(weight.province);
      values.back()->weight = weight.weight;
      targets.push_back(values.back().get());
    }
    return targets;
  }
  static CList<CArmy*> ListOf(const std::vector<CUnit*>& units)
  {
    CList<CArmy*> list;
    for (CUnit* unit : units)
      list.Append(unit->AsArmy());
    return list;
  }
  // The commands posted meanwhile: the move commands as "division number>province"; the others as "order which>
  // province" and "cancel" into the kinds.
  std::map<uint32_t, int32_t> Posted(std::vector<std::string>* kinds = nullptr)
  {
    std::map<uint32_t, int32_t> moves;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
    {
      if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
        moves[move->GetUnitRef().GetId().GetNumber()] = move->GetProvince();
      else if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()); order && kinds)
        kinds->push_back("order " + std::to_string(order->GetWhich()) + ">" + std::to_string(order->GetProvince()));
      else if (dynamic_cast<const CCancelMovementCommand*>(command.get()) != nullptr && kinds)
        kinds->push_back("cancel");
    }
    return moves;
  }
};
} // namespace

// Five garrisons over three targets: the first two aim at two divisions each, the last at one. The five stand at
// Frosthold, the lightest target, which already holds them: two go to Eastgate, two to Greywall, one stays.
TEST_F(AIUnitGarrisonTest, GarrisonsAreSharedOutOverTheTargetsInTheirOrder)
{
  CAIUnit& agent = ArmyAgent();
  const std::vector<CUnit*> divisions = Divisions(5, 7);
  const std::vector<CFrontRecord*> targets = Targets(agent, {{6, 60.0f}, {8, 40.0f}, {7, 20.0f}});
  TakeDueCommands(m_Game->GetSession());
  EXPECT_TRUE(agent.ProcessGarrisonMovement(ListOf(divisions), targets, 5));
  EXPECT_EQ(CountByProvince(Posted()), (std::map<int32_t, int32_t>{{6, 2}, {8, 2}}));
  EXPECT_EQ(targets[0]->assigned, 2);
  EXPECT_EQ(targets[1]->assigned, 2);
  EXPECT_EQ(targets[2]->assigned, 1);
  EXPECT_EQ(targets[2]->present, 1);
}

// A division standing alone at a garrison target of its own stays there, unless the target asking for it is a
// supply source that has nobody yet. Nor does a division leave its owner area, stand on enemy ground, or leave a
// province that enemy landings threaten.
TEST_F(AIUnitGarrisonTest, AGarrisonLeavesItsPostOnlyForAnEmptySupplySourceAndNeverItsArea)
{
  const struct
  {
    const char* name;
    int32_t target;
    int32_t from;
    bool ownPost;
    bool threatened;
    bool sent;
  } cases[] = {
      {"alone at its post, for Greywall", 8, 7, true, false, false},
      {"alone at its post, for the supply source", 6, 7, true, false, true},
      {"off any post, for Greywall", 8, 7, false, false, true},
      {"from another owner area", 8, 3, false, false, false},
      {"from a province under threat", 8, 7, false, true, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare();
    CAIUnit& agent = ArmyAgent();
    CUnit* division = Division(c.from);
    std::vector<SWeight> weights = {{c.target, 50.0f}};
    if (c.ownPost)
      weights.push_back({c.from, 30.0f});
    if (c.threatened)
      agent.GetThreatenedProvinces().Append(Province(c.from));
    const std::vector<CFrontRecord*> targets = Targets(agent, weights);
    TakeDueCommands(m_Game->GetSession());
    EXPECT_EQ(agent.ProcessGarrisonMovement(ListOf({division}), targets, 1), c.sent);
    std::map<uint32_t, int32_t> expected;
    if (c.sent)
      expected[division->GetId().GetNumber()] = c.target;
    EXPECT_EQ(Posted(), expected);
  }
}

// Without front records every division garrisons: the phase marks the garrisons and sends them to the candidates
// after the front force found nothing to do.
TEST_F(AIUnitGarrisonTest, WithoutAFrontTheLandMovementSendsTheGarrisons)
{
  CAIUnit& agent = ArmyAgent();
  const std::vector<CUnit*> divisions = Divisions(2, 7);
  SetArea(agent, {6, 8});
  agent.SetFrontWeights({});
  Targets(agent, {{6, 60.0f}, {8, 40.0f}});
  const std::map<int32_t, int32_t> moves = CountByProvince(Move(agent));
  EXPECT_TRUE(m_Moved);
  EXPECT_EQ(moves, (std::map<int32_t, int32_t>{{6, 1}, {8, 1}}));
  for (const CUnit* division : divisions)
    EXPECT_TRUE(AIOf(Find("EGT")).GetUnitRecord(*division).garrison);
}

// Behind a front at Greywall lies Frosthold, a rear post for two divisions (infrastructure 0.2). A worn reserve
// division goes back there; one there already stays. A fit one facing Dunmere's four land units across plain land
// leaves only while at least two other divisions stay with it.
TEST_F(AIUnitGarrisonTest, TheReserveGoesBackToTheRearUnlessItMustHoldItsProvince)
{
  const struct
  {
    const char* name;
    int32_t from;
    int32_t strength;
    int32_t others;
    int32_t sent;
  } cases[] = {
      {"a worn division at the front", 8, 200, 0, 7},
      {"a worn division in the rear", 7, 200, 0, 0},
      {"a fit one alone", 8, 400, 0, 0},
      {"a fit one with one other", 8, 400, 1, 0},
      {"a fit one with two others", 8, 400, 2, 7},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare();
    CAIUnit& agent = ArmyAgent();
    CUnit* reserve = Division(c.from);
    SetCondition(*reserve, c.strength, 900);
    AIOf(Find("EGT")).GetUnitRecord(*reserve).reserve = true;
    if (c.others > 0)
      Divisions(c.others, c.from);
    SetArea(agent, {8});
    ASSERT_EQ(agent.GetRearProvinces().GetSize(), 1);
    const std::map<uint32_t, int32_t> moves = Move(agent);
    ASSERT_TRUE(agent.GetReserveDivisions().Contains(reserve->AsArmy()));
    std::map<uint32_t, int32_t> expected;
    if (c.sent != 0)
      expected[reserve->GetId().GetNumber()] = c.sent;
    EXPECT_EQ(moves, expected);
    EXPECT_EQ(m_Moved, c.sent != 0);
  }
}

// Dunmere attacks two of Eastgate's divisions at Greywall with ten times their brigades. After long enough (25
// days under stance 3 or 4, 12 below) the defenders fall back to Eastgate, Greywall's supplier, the last in the
// battle first, and a full pass follows; a division on its way into Greywall holds them there.
TEST_F(AIUnitGarrisonTest, DefendersFallBackFromABattleTheyHaveLostForLongEnough)
{
  const struct
  {
    const char* name;
    int32_t stance;
    int32_t day;
    bool arriving;
    bool withdrawn;
  } cases[] = {
      {"25 days under stance 3", 3, 25, false, true},
      {"24 days under stance 3", 3, 24, false, false},
      {"12 days under stance 2", 2, 12, false, true},
      {"11 days under stance 2", 2, 11, false, false},
      {"a division coming to help", 3, 25, true, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare();
    CAIUnit& agent = ArmyAgent();
    m_Army->GetPlan().SetStance(c.stance);
    const std::vector<CUnit*> defenders = Divisions(2, 8);
    if (c.arriving)
      AIOf(Find("EGT")).SetAIDestination(*Division(6), 8);
    CUnit* attacker = MakeInfantryDivisions("DUN", {40}, "Dun ").front();
    attacker->SetLocation(Province(9));
    SetArea(agent, {8});
    ASSERT_TRUE(agent.IsFrontAtWar());
    CLandCombat battle;
    battle.CreateCombatants();
    battle.SetProvince(Province(8));
    battle.AddAttackingUnit(attacker);
    for (CUnit* defender : defenders)
      battle.AddDefendingUnit(defender);
    battle.SetDay(c.day);
    battle.RegisterWithProvince();
    ASSERT_GT(battle.GetAttackerShare().GetRaw(), 700);
    agent.SetFullPass(false);
    TakeDueCommands(m_Game->GetSession());
    agent.WithdrawFromLostBattles();
    const std::map<uint32_t, int32_t> moves = Posted();
    battle.Detach();
    for (CUnit* unit : {attacker, defenders[0], defenders[1]})
      unit->RemoveCombat(&battle);
    std::map<uint32_t, int32_t> expected;
    if (c.withdrawn)
      for (const CUnit* defender : defenders)
        expected[defender->GetId().GetNumber()] = 6;
    EXPECT_EQ(moves, expected);
    EXPECT_EQ(agent.IsFullPassPending(), c.withdrawn);
  }
}

// Marches mended: a long one becomes a strategic redeployment; one through enemy ground is stopped for a
// headquarters, and left alone for a division while that ground is a small area (Dunmere is one province).
TEST_F(AIUnitGarrisonTest, MarchesThatRunLongOrThroughEnemyGroundAreMended)
{
  const struct
  {
    const char* name;
    bool headquarters;
    std::vector<int32_t> path;
    std::vector<std::string> kinds;
  } cases[] = {
      {"a division's long march", false, {6, 2, 1}, {"order " + std::to_string(KEYWORD_STRATEGIC_REDEPLOYMENT) + ">1"}},
      {"a division through Dunmere", false, {9, 6}, {}},
      {"a headquarters through Dunmere", true, {9, 6}, {"cancel"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare();
    CAIUnit& agent = ArmyAgent();
    CUnit* unit = c.headquarters ? m_Army : Division(8);
    m_Army->SetLocation(Province(8));
    SetArea(agent, {8});
    agent.SortUnits();
    ASSERT_TRUE(unit->SetPath(c.path, true));
    AIOf(Find("EGT")).SetAIDestination(*unit, c.path.back());
    TakeDueCommands(m_Game->GetSession());
    agent.ProcessMovementCorrection();
    std::vector<std::string> kinds;
    EXPECT_TRUE(Posted(&kinds).empty()) << "no move commands";
    EXPECT_EQ(kinds, c.kinds);
  }
}

// A headquarters below the agent's army, at Greywall, with divisions at Eastgate and Frosthold: both lie 40.5 from
// the two on average, but Eastgate borders Dunmere, so the headquarters goes to Frosthold. With its divisions all
// beside it, it stays behind the front (Frosthold), but at war it leaves the front (Greywall borders Dunmere) for
// the only other province of its area beside its divisions, Eastgate.
TEST_F(AIUnitGarrisonTest, ASubordinateHeadquartersGoesNextToItsDivisionsAwayFromForeignBorders)
{
  const struct
  {
    const char* name;
    int32_t standing;
    std::vector<int32_t> divisions;
    int32_t sent;
  } cases[] = {
      {"divisions at Eastgate and Frosthold", 8, {6, 7}, 7},
      {"divisions beside it behind the front", 7, {7, 7}, 0},
      {"divisions beside it at the front", 8, {8, 8}, 6},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare();
    CAIUnit& agent = ArmyAgent();
    auto* headquarters = new CArmy(Find("EGT"), CUnit::KIND_ARMY);
    headquarters->RegisterId(NewUnitId());
    headquarters->SetLocation(Province(c.standing));
    CountryOf("EGT").AddUnit(headquarters);
    headquarters->SetParent(m_Army);
    for (const int32_t province : c.divisions)
    {
      CUnit* division = Division(province);
      division->SetParent(headquarters);
    }
    ASSERT_EQ(headquarters->GetChildren().GetSize(), 2);
    SetArea(agent, {8});
    agent.SortUnits();
    ASSERT_TRUE(agent.GetSubHQs().Contains(headquarters));
    TakeDueCommands(m_Game->GetSession());
    agent.ProcessSubHQMovement();
    std::map<uint32_t, int32_t> expected;
    if (c.sent != 0)
      expected[headquarters->GetId().GetNumber()] = c.sent;
    EXPECT_EQ(Posted(), expected);
  }
}
