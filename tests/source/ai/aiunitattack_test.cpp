// The theatre agent's attack planning on the sample world: the odds estimate against the combat rules' defines and
// leaders, and the attacks, support attacks and call-offs it orders, read back by executing the posted commands.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "combat/combat.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "kestrellib/net/sessiontesting.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/ai/agentfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/infantrydivisions.h"
#include "support/militarydefines.h"
#include "support/orderabledivisions.h"
#include "support/recordinglog.h"
#include "support/wars.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }
CCountry& CountryOf(const char* letters) { return *Find(letters).GetCountry(); }
CProvince* Province(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }

// A division of the country of brigades of the type, standing in the province.
CUnit* MakeDivision(const char* letters, const char* type, int32_t brigades, int32_t province)
{
  auto* division = new CArmy(Find(letters));
  division->RegisterId(NewUnitId());
  for (int32_t i = 0; i < brigades; ++i)
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
    brigade->RegisterId(NewUnitId());
    division->AddSubUnit(std::move(brigade));
  }
  division->SetLocation(Province(province));
  CountryOf(letters).AddUnit(division);
  return division;
}

CList<CUnit*> ListOf(const std::vector<CUnit*>& units)
{
  CList<CUnit*> list;
  for (CUnit* unit : units)
    list.Append(unit);
  return list;
}

// Eastgate (6, 7, 8) fights Dunmere (9), which borders Eastgate (6) and Greywall (8). The agent commands an army of
// Eastgate's at Frosthold (7); its area of operations is Eastgate and Greywall.
class AIUnitAttackTest : public AgentTest
{
protected:
  void TearDown() override
  {
    Unlink();
    AgentTest::TearDown();
  }
  void Restart()
  {
    Unlink();
    AgentTest::Restart();
  }
  void Unlink()
  {
    for (const char* letters : {"EGT", "DUN"})
      for (CUnit* unit : CountryOf(letters).GetUnits())
        for (const std::unique_ptr<CAIUnit>& agent : m_Agents)
          if (unit->GetAIUnit() == agent.get())
            unit->SetAIUnit(nullptr);
  }
  CAIUnit& ArmyAgent(int32_t stance)
  {
    AIOf(Find("EGT")).SetFullControl(true);
    m_Army = new CArmy(Find("EGT"), CUnit::KIND_ARMY);
    m_Army->RegisterId(NewUnitId());
    m_Army->SetLocation(Province(7));
    CountryOf("EGT").AddUnit(m_Army);
    m_Army->GetPlan().SetStance(stance);
    CAIUnit& agent = NewAgent(Find("EGT"));
    agent.SetUnit(m_Army);
    m_Army->SetAIUnit(&agent);
    return agent;
  }
  CUnit* Division(int32_t brigades, int32_t province)
  {
    CUnit* division = MakeDivision("EGT", "infantry_brigade", brigades, province);
    division->SetParent(m_Army);
    return division;
  }
  // Dunmere's land units leave Dunmere for Amberton, far from the front.
  static void EmptyDunmere()
  {
    for (CUnit* unit : CountryOf("DUN").GetUnits())
      if (unit->IsArmy())
        unit->SetLocation(Province(3));
  }
  // The front worked out, the units sorted, the attacks planned; the commands posted executed in order.
  std::vector<std::string> Plan(CAIUnit& agent)
  {
    CList<CProvince*> area;
    for (const int32_t id : {6, 8})
      area.Append(Province(id));
    agent.SetOpsArea(area);
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    m_Ordered = agent.PlanAttacks(true);
    std::vector<std::string> kinds;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
    {
      if (dynamic_cast<CMoveCommand*>(command.get()) != nullptr)
        kinds.push_back("move");
      else if (dynamic_cast<CSetOrderCommand*>(command.get()) != nullptr)
        kinds.push_back("order");
      else if (dynamic_cast<CCancelMovementCommand*>(command.get()) != nullptr)
        kinds.push_back("cancel");
      command->Execute();
    }
    return kinds;
  }

  CArmy* m_Army = nullptr;
  bool m_Ordered = false;
};
} // namespace

// Odds of one militia division against one: none without attackers, 100 without defenders, 50 when the defenders
// deal nothing; a river crossing (Fenwick to Millford) costs odds that the plain way (Amberton to Millford) does
// not, unless the river penalty is 0; the militia's type has no river modifier of its own.
TEST_F(AIUnitAttackTest, TheOddsFollowTheCombatRulesDefines)
{
  CAIUnit& agent = ArmyAgent(3);
  CUnit* defender = MakeDivision("DUN", "militia_brigade", 1, 5);
  CUnit* acrossRiver = MakeDivision("EGT", "militia_brigade", 1, 4);
  CUnit* overPlain = MakeDivision("EGT", "militia_brigade", 1, 3);
  const auto odds = [&](CUnit* attacker, CUnit* against)
  {
    CAIUnit::SDefenders defenders;
    if (against != nullptr)
      defenders.units.Append(against);
    return agent.CalcCombatOdds(ListOf(attacker != nullptr ? std::vector<CUnit*>{attacker} : std::vector<CUnit*>{}),
                                defenders, Province(5), nullptr, true);
  };
  EXPECT_EQ(odds(nullptr, defender), 0.0f);
  EXPECT_EQ(odds(overPlain, nullptr), 100.0f);
  const float plain = odds(overPlain, defender);
  const float river = odds(acrossRiver, defender);
  EXPECT_GT(plain, 0.0f);
  EXPECT_LT(river, plain);
  const CFixedPoint penalty = GetDefine(DEFINE_MILITARY_RIVER_CROSSING_PENALTY);
  SetMilitaryDefine(DEFINE_MILITARY_RIVER_CROSSING_PENALTY, CFixedPoint());
  EXPECT_EQ(odds(acrossRiver, defender), plain);
  SetMilitaryDefine(DEFINE_MILITARY_RIVER_CROSSING_PENALTY, penalty);

  for (const auto& subUnit : defender->GetSubUnits())
    subUnit->SetOrganisation(CFixedPoint());
  EXPECT_EQ(odds(overPlain, defender), 50.0f) << "a defender without organisation deals nothing";
}

// A skilled leader raises the attack value by the leader impact define; a leader deleted since counts as none.
TEST_F(AIUnitAttackTest, TheLeaderImpactDefineRaisesASkilledLeadersAttackValue)
{
  CAIUnit& agent = ArmyAgent(3);
  CUnit* division = MakeDivision("EGT", "infantry_brigade", 2, 6);
  const float without = agent.GetUnitAttackValue(*division, Province(9), 2, 1);
  auto* leader = new CLeader(90001, 4, CFixedPoint());
  leader->SetRank(1);
  division->SetLeader(leader);
  const float skilled = agent.GetUnitAttackValue(*division, Province(9), 2, 1);
  const CFixedPoint impact = GetDefine(DEFINE_MILITARY_COMBAT_LEADER_IMPACT);
  SetMilitaryDefine(DEFINE_MILITARY_COMBAT_LEADER_IMPACT, impact * CFixedPoint(4));
  const float raised = agent.GetUnitAttackValue(*division, Province(9), 2, 1);
  SetMilitaryDefine(DEFINE_MILITARY_COMBAT_LEADER_IMPACT, impact);
  EXPECT_GT(skilled, without);
  EXPECT_GT(raised, skilled);
  delete leader;
  EXPECT_EQ(agent.GetUnitAttackValue(*division, Province(9), 2, 1), without);
}

// What the agent orders against Dunmere. "attack" rows expect a move of the division into Dunmere.
TEST_F(AIUnitAttackTest, AttacksGoWhereTheFrontIsAtWarTheTargetReachableAndTheOddsSuffice)
{
  const struct
  {
    const char* name;
    bool atWar;
    int32_t divisions;
    bool greywallToLakeland;
    bool dunmereHeld;
    bool ordered;
  } cases[] = {
      {"an empty Dunmere falls to the first division", true, 1, false, false, true},
      {"a front at peace orders nothing", false, 1, false, false, false},
      {"no line divisions, no orders", true, 0, false, false, false},
      {"reachable only through a computer ally's province: not scored", true, 1, true, false, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    SetWarBetween(Find("EGT"), Find("DUN"), c.atWar);
    EmptyDunmere();
    CAIUnit& agent = ArmyAgent(3);
    CUnit* division = c.divisions > 0 ? Division(2, 8) : nullptr;
    if (c.greywallToLakeland)
    {
      // Lakeland fights on Eastgate's side and holds Greywall and Eastgate.
      CWar* war = StartWar(Find("EGT"), Find("DUN"));
      war->AddAttacker(Find("LKL"));
      ASSERT_TRUE(CountryOf("EGT").IsAlliedOrCobelligerent(Find("LKL")));
      ASSERT_TRUE(CCurrentGameState::GetInstance()->IsAIControlled(Find("LKL")));
      for (const int32_t id : {6, 8})
        Province(id)->ChangeController(Find("LKL"), CCurrentGameState::GetInstance()->GetCurrentDate(), false, true,
                                       false);
    }
    CList<CProvince*> area;
    for (const int32_t id : {6, 8, 7})
      area.Append(Province(id));
    agent.SetOpsArea(area);
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    const bool ordered = agent.PlanAttacks(true);
    int32_t moves = 0;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
    {
      moves += dynamic_cast<CMoveCommand*>(command.get()) != nullptr ? 1 : 0;
      command->Execute();
    }
    EXPECT_EQ(ordered, c.ordered);
    EXPECT_EQ(moves, c.ordered ? 1 : 0);
    if (c.ordered)
      EXPECT_TRUE(IsBoundFor(*division, 9));
  }
}

// A division at Eastgate beside a second enemy province (Frosthold, given to Dunmere, with a Dunmeric division in
// it too strong to attack) leaves Eastgate open when it goes: it supports the attack from where it stands, while the division at Greywall
// moves in. A Dunmeric division of four brigades holds Dunmere; the divisions' size is picked so that the Greywall division
// alone falls short of the odds wanted and both together reach those needed.
TEST_F(AIUnitAttackTest, AnExposedAttackerSupportsTheAttackFromWhereItStands)
{
  const auto setUp = []
  {
    EmptyDunmere();
    Province(7)->ChangeController(Find("DUN"), CCurrentGameState::GetInstance()->GetCurrentDate(), false, true,
                                  false);
    MakeDivision("DUN", "infantry_brigade", 12, 7);
    MakeDivision("DUN", "infantry_brigade", 4, 9);
    // Eastgate's own divisions would cover Eastgate.
    for (CUnit* unit : CountryOf("EGT").GetUnits())
      if (unit->IsArmy())
        unit->SetLocation(Province(8));
  };
  setUp();
  int32_t brigades = 0;
  {
    CAIUnit& agent = ArmyAgent(3);
    for (int32_t n = 1; n <= 12 && brigades == 0; ++n)
    {
      CUnit* first = MakeDivision("EGT", "infantry_brigade", n, 8);
      CUnit* second = MakeDivision("EGT", "infantry_brigade", n, 6);
      const auto odds = [&](const std::vector<CUnit*>& attackers)
      {
        CAIUnit::SDefenders defenders;
        for (CUnit* unit : Province(9)->GetUnits())
          if (unit->IsArmy())
            defenders.units.Append(unit);
        return agent.CalcCombatOdds(ListOf(attackers), defenders, Province(9), nullptr, true);
      };
      const float alone = odds({first});
      const float both = odds({first, second});
      if (alone < 3.9f && both >= 1.6f && both >= alone)
        brigades = n;
    }
  }
  ASSERT_GT(brigades, 0) << "no division size gives the odds wanted";
  Restart();
  setUp();
  CAIUnit& agent = ArmyAgent(3);
  m_Army->SetLocation(Province(8));
  CUnit* exposed = Division(brigades, 6);
  CUnit* covered = Division(brigades, 8);
  Plan(agent);
  EXPECT_TRUE(m_Ordered);
  EXPECT_EQ(exposed->GetOrderType(), KEYWORD_SUPPORT_ATTACK);
  EXPECT_FALSE(IsBoundFor(*exposed, 9));
  EXPECT_TRUE(IsBoundFor(*covered, 9));
  EXPECT_EQ(AIOf(Find("EGT")).GetUnitRecord(*exposed).openThreats, 1.0f);
}

// Dunmeric divisions standing in Greywall on their way into Dunmere defend it: they are never ordered, and a
// strong one keeps a weak attacker home where an empty Dunmere would not.
TEST_F(AIUnitAttackTest, EnemiesInAFriendlyNeighbourCountAsDefendersEnteringTheTarget)
{
  for (const bool entering : {false, true})
  {
    SCOPED_TRACE(entering ? "a Dunmeric division on its way in" : "none");
    Restart();
    EmptyDunmere();
    CAIUnit& agent = ArmyAgent(3);
    CUnit* attacker = Division(1, 8);
    for (const auto& subUnit : attacker->GetSubUnits())
      subUnit->SetOrganisation(subUnit->GetMaxOrganisation() * CFixedPoint::FromRaw(300));
    CUnit* enemy = MakeDivision("DUN", "infantry_brigade", 6, 8);
    if (entering)
      ASSERT_TRUE(enemy->SetPath({9}, true));
    Plan(agent);
    EXPECT_EQ(m_Ordered, !entering);
    EXPECT_EQ(IsBoundFor(*attacker, 9), !entering);
    EXPECT_EQ(enemy->GetOrderType(), KEYWORD_NONE);
    EXPECT_EQ(enemy->GetPath().empty(), !entering) << "the enemy's own move is left as it was";
  }
}

// Under stance 2 an attack needs odds of 3; a target worth 500 or more is handled as in stance 4 and needs 1.1.
// Dunmere is worth that much when Amberton, across the strait and at war with Eastgate, is an objective of
// priority 1000. The attacker's size is picked so that its odds lie between the two bounds.
TEST_F(AIUnitAttackTest, ATargetWorthFiveHundredIsAttackedAsInStanceFour)
{
  int32_t brigades = 0;
  {
    CAIUnit& agent = ArmyAgent(2);
    CAIUnit::SDefenders defenders;
    for (CUnit* unit : Province(9)->GetUnits())
      if (unit->IsArmy())
        defenders.units.Append(unit);
    for (int32_t n = 1; n <= 12 && brigades == 0; ++n)
    {
      CUnit* probe = MakeDivision("EGT", "infantry_brigade", n, 8);
      defenders.valid = false;
      const float odds = agent.CalcCombatOdds(ListOf({probe}), defenders, Province(9), nullptr, true);
      if (odds >= 1.2f && odds < 2.9f)
        brigades = n;
    }
  }
  ASSERT_GT(brigades, 0) << "no division size gives odds between the bounds";
  for (const bool objective : {false, true})
  {
    SCOPED_TRACE(objective ? "Amberton an objective" : "no objective");
    Restart();
    StartWar(Find("EGT"), Find("LKL"));
    CAIUnit& agent = ArmyAgent(2);
    if (objective)
      m_Army->GetPlan().SetObjectives({CObjective(3, 1000, false, 0)});
    CUnit* attacker = Division(brigades, 8);
    Plan(agent);
    EXPECT_EQ(m_Ordered, objective);
    EXPECT_EQ(IsBoundFor(*attacker, 9), objective);
  }
}

// A division sent against Dunmere that is attacked at Greywall meanwhile: the sweep after the targets stops it when
// the attackers hold more than half the battle's strength, and leaves it attacking when they do not. Dunmere is
// empty, so its own target would be attacked again rather than called off.
TEST_F(AIUnitAttackTest, ADivisionDefendingALostBattleIsCalledOff)
{
  for (const int32_t attackers : {6, 1})
  {
    SCOPED_TRACE(std::to_string(attackers) + " Dunmeric brigades attacking");
    Restart();
    EmptyDunmere();
    CAIUnit& agent = ArmyAgent(3);
    CUnit* division = Division(2, 8);
    AIOf(Find("EGT")).SetAIDestination(*division, 9);
    CUnit* enemy = MakeDivision("DUN", "infantry_brigade", attackers, 8);
    CLandCombat battle;
    battle.CreateCombatants();
    battle.SetProvince(Province(8));
    battle.AddAttackingUnit(enemy);
    battle.AddDefendingUnit(division);
    const bool lost = battle.GetAttackerShare() > CFixedPoint::FromRaw(500);
    ASSERT_EQ(lost, attackers == 6);
    const std::vector<std::string> kinds = Plan(agent);
    for (CUnit* unit : {enemy, division})
      unit->RemoveCombat(&battle);
    EXPECT_EQ(AIOf(Find("EGT")).GetAIDestination(*division), lost ? 0 : 9);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "cancel"), lost ? 1 : 0);
  }
}

// A division ordered into Dunmere and deleted before the order runs: the agent's lists forget it at once, the next
// pass plans without it, and the move command is invalid without a line in the log.
TEST_F(AIUnitAttackTest, ADivisionDeletedAfterItsOrderIsForgottenAndItsMoveRefusedQuietly)
{
  EmptyDunmere();
  CAIUnit& agent = ArmyAgent(3);
  // Started and subscribed, as the country AI's agents are, so that it hears of deletions.
  agent.Init();
  CUnit* doomed = Division(2, 8);
  CUnit* other = Division(2, 6);
  CList<CProvince*> area;
  for (const int32_t id : {6, 8})
    area.Append(Province(id));
  agent.SetOpsArea(area);
  agent.SortUnits();
  TakeDueCommands(m_Game->GetSession());
  ASSERT_TRUE(agent.PlanAttacks(true));
  std::vector<std::unique_ptr<CCommand>> moves;
  for (std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
    if (dynamic_cast<CMoveCommand*>(command.get()) != nullptr)
      moves.push_back(std::move(command));
  ASSERT_EQ(moves.size(), 2u);
  RecordingLog log;
  CCurrentGameState::GetInstance()->DeleteUnit(doomed, false, 0);
  EXPECT_TRUE(agent.GetArmies().Contains(other->AsArmy()));
  EXPECT_EQ(agent.GetLineDivisions().GetSize(), 1);
  EXPECT_EQ(agent.GetArmies().GetSize(), 2) << "the other division and the army itself";
  EXPECT_NE(moves.front()->IsValid(), moves.back()->IsValid()) << "only the deleted division's move is refused";
  agent.PlanAttacks(true);
  TakeDueCommands(m_Game->GetSession());
  EXPECT_TRUE(log.Lines().empty());
}

// The units about to enter Dunmere (9) as Dunmere sees them: Eastgate's armies in its neighbours Eastgate (6) and
// Greywall (8) whose next step is Dunmere, at war only. An army stepping elsewhere adds nothing, nor does a
// neighbour emptied since it held one.
TEST_F(AIUnitAttackTest, TheUnitsEnteringAProvinceAreTheNeighboursArmiesSteppingIntoIt)
{
  EmptyDunmere();
  // The neighbours hold no armies but the test's: Greywall nothing else, Eastgate's port its fleet.
  for (const char* letters : {"EGT", "DUN"})
    for (CUnit* unit : CountryOf(letters).GetUnits())
      if (unit->IsArmy() && (unit->GetLocation() == Province(6) || unit->GetLocation() == Province(8)))
        unit->SetLocation(Province(3));
  ASSERT_EQ(Province(8)->GetNumberOfUnits(), 0);
  CAIUnit& agent = ArmyAgent(3);
  SetWarBetween(Find("EGT"), Find("DUN"), true);
  CUnit* fromGreywall = Division(1, 8);
  CUnit* fromEastgate = Division(1, 6);
  CUnit* elsewhere = Division(1, 6);
  ASSERT_TRUE(fromGreywall->SetPath({9}, true));
  ASSERT_TRUE(fromEastgate->SetPath({9}, true));
  ASSERT_TRUE(elsewhere->SetPath({7}, true));
  // As a set: the order is the neighbours' and then their lists'.
  const auto entering = [&agent]
  {
    CList<CUnit*> found;
    agent.FindEnemiesEntering(Province(9), found, Find("DUN"), true);
    std::vector<const CUnit*> units;
    for (const CUnit* unit : found)
      units.push_back(unit);
    std::sort(units.begin(), units.end());
    return units;
  };
  const auto sorted = [](std::vector<const CUnit*> units)
  {
    std::sort(units.begin(), units.end());
    return units;
  };
  EXPECT_EQ(entering(), sorted({fromGreywall, fromEastgate}));
  fromGreywall->SetLocation(Province(7));
  EXPECT_EQ(entering(), sorted({fromEastgate}));
  fromEastgate->SetLocation(Province(7));
  EXPECT_EQ(entering(), sorted({}));
  elsewhere->SetLocation(Province(8));
  ASSERT_TRUE(elsewhere->SetPath({9}, true));
  EXPECT_EQ(entering(), sorted({elsewhere}));
  SetWarBetween(Find("EGT"), Find("DUN"), false);
  EXPECT_EQ(entering(), sorted({}));
}
