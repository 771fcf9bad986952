// The theatre agent's fleets on the sample world: Eastgate's army agent with fleets at its naval base of
// Eastgate (6), at war with Dunmere unless a row says otherwise; what the naval pass posts, read back from the
// commands.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "nuclear/nuclearforces.h"
#include "orders/order.h"
#include "script/keywords.h"
#include "source/ai/landfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace landtest;

namespace
{
const std::map<int32_t, std::string> ORDER_NAMES = {
    {KEYWORD_NONE, "none"},     {KEYWORD_REBASE, "rebase"},       {KEYWORD_JOIN_FLEET, "join_fleet"},
    {KEYWORD_PATROL, "patrol"}, {KEYWORD_INTERCEPT, "intercept"}, {KEYWORD_CONVOY_RAID, "convoy_raid"},
};

class AIUnitNavalTest : public AIArmyTest
{
protected:
  AIUnitNavalTest() : AIArmyTest("Naval ") {}
  // A fresh world where Eastgate and Dunmere are at war with each other only.
  void RestartAtWar()
  {
    Restart();
    EndEveryWar();
    StartWar(Find("EGT"), Find("DUN"));
  }
  // A fleet of the ships based where it stands, under the agent's army; Dunmere's without an agent.
  CNavy* Fleet(CAIUnit* agent, const std::vector<const char*>& ships, int32_t province = 6, const char* owner = "EGT",
               int32_t base = 6)
  {
    auto* fleet = new CNavy(Find(owner));
    fleet->RegisterId(NewUnitId());
    for (const char* type : ships)
    {
      std::unique_ptr<CSubUnit> ship = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
      ship->RegisterId(NewUnitId());
      fleet->AddSubUnit(std::move(ship));
    }
    fleet->SetLocation(Province(province));
    CountryOf(owner).AddUnit(fleet);
    fleet->SetBase(&Province(base)->GetNavalBase());
    if (agent != nullptr)
    {
      fleet->SetParent(agent->GetUnit());
      fleet->SetAIUnit(agent);
    }
    return fleet;
  }
  // One pass after a sort, read back as PostedMoves gives it.
  std::vector<std::string> Run(CAIUnit& agent, bool full)
  {
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    m_Result = agent.ProcessNavalUnits(full);
    m_Taken.clear();
    return PostedMoves(agent, ORDER_NAMES, &m_Taken);
  }

  bool m_Result = false;
  // The order commands of the last run.
  std::vector<std::unique_ptr<CCommand>> m_Taken;
};
} // namespace

// Splitting and joining at the base where the AI plays alone: each class of ship to a fleet of its own size, a
// transport away from capital ships, submarines away from surface ships, and small fleets of a kind that goes
// together joined; outside a full run at peace nothing happens at all.
TEST_F(AIUnitNavalTest, FleetsAtTheirBaseAreSplitAndJoinedByTheirShipsClassesAndNothingMovesAtPeace)
{
  using Ships = std::vector<const char*>;
  const struct
  {
    const char* name;
    std::vector<Ships> fleets;
    bool atWar;
    bool full;
    std::vector<std::string> posted;
    bool result;
  } cases[] = {
      {"six capital ships keep four, two leave one by one",
       {{"carrier", "carrier", "carrier", "carrier", "carrier", "carrier"}},
       true,
       true,
       {"create", "create", "transfer", "transfer"},
       true},
      {"a transport leaves a carrier without an embarkation", {{"transport_ship", "carrier"}}, true, true,
       {"create", "transfer"}, true},
      {"five other ships: one leaves", {{"destroyer", "destroyer", "destroyer", "destroyer", "destroyer"}}, true, true,
       {"create", "transfer"}, true},
      {"submarines leave surface ships", {{"ballistic_missile_submarine", "destroyer"}}, true, true,
       {"create", "transfer"}, true},
      {"two fleets of other ships alone never join", {{"destroyer", "destroyer"}, {"destroyer"}}, true, false, {},
       false},
      {"a destroyer joins a carrier", {{"destroyer"}, {"carrier"}}, true, false, {"join_fleet@6"}, true},
      {"at peace outside a full run nothing at all", {{"transport_ship", "carrier"}}, false, false, {}, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    EndEveryWar();
    if (c.atWar)
      StartWar(Find("EGT"), Find("DUN"));
    CAIUnit& agent = ArmyAgent();
    for (const Ships& ships : c.fleets)
      Fleet(&agent, ships);
    EXPECT_EQ(Run(agent, c.full), c.posted);
    EXPECT_EQ(m_Result, c.result);
  }
}

// A fleet split in one pass still holds its ships until their transfers run: the passes in between make no
// second fleet for them, and once they have left, the fleet is whole again as split.
TEST_F(AIUnitNavalTest, AShipWaitingToLeaveItsFleetIsNotSplitOffASecondTime)
{
  EndEveryWar();
  StartWar(Find("EGT"), Find("DUN"));
  CAIUnit& agent = ArmyAgent();
  CNavy* fleet = Fleet(&agent, {"transport_ship", "carrier"});
  EXPECT_EQ(Run(agent, false), (std::vector<std::string>{"create", "transfer"}));
  ASSERT_EQ(agent.GetWingMoves().size(), 1U) << "the transfer has not run yet";
  EXPECT_EQ(Run(agent, false), std::vector<std::string>{});
  agent.MoveDetachedWings();
  for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
    command->Execute();
  agent.MoveDetachedWings();
  EXPECT_TRUE(agent.GetWingMoves().empty()) << "the ship is in its fleet";
  EXPECT_EQ(fleet->GetSubUnits().size(), 1U);
  EXPECT_EQ(Run(agent, false), std::vector<std::string>{});
}

// A fleet the agent would split keeps its ships while it is not the agent's to split: another agent took it since
// the sort, or troops went aboard, before or after the split was decided. Ships leaving would strand the troops on
// what stays, or take the lift from under an invasion.
TEST_F(AIUnitNavalTest, AFleetWithTroopsAboardOrTakenByAnotherAgentKeepsItsShips)
{
  EndEveryWar();
  StartWar(Find("EGT"), Find("DUN"));
  const struct
  {
    const char* name;
    bool takenAfterSort;
    bool loadedBefore;
    bool loadedAfterSplit;
  } cases[] = {
      {"troops aboard: no split", false, true, false},
      {"taken by another agent since the sort: no split", true, false, false},
      {"troops aboard once split: the ship stays", false, false, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    RestartAtWar();
    CAIUnit& agent = ArmyAgent();
    CNavy* fleet = Fleet(&agent, {"transport_ship", "carrier"});
    CUnit* division = Divisions(1, 6).front();
    if (c.loadedBefore)
      fleet->LoadUnit(division);
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    if (c.takenAfterSort)
      fleet->SetAIUnit(&NewAgent(Find("EGT")));
    agent.ProcessNavalUnits(false);
    if (c.loadedAfterSplit)
    {
      // The split was decided; the fleet is made, and the troops board before the ship's transfer is posted.
      bool made = false;
      for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
        if (dynamic_cast<const CCreateUnitCommand*>(command.get()) != nullptr)
        {
          command->Execute();
          made = true;
        }
      ASSERT_TRUE(made);
      fleet->LoadUnit(division);
    }
    std::vector<std::string> posted;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (dynamic_cast<const CCreateUnitCommand*>(command.get()) != nullptr)
        posted.push_back("create");
    agent.MoveDetachedWings();
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (dynamic_cast<const CTransferSubUnitCommand*>(command.get()) != nullptr)
        posted.push_back("transfer");
    EXPECT_EQ(posted, std::vector<std::string>{});
    EXPECT_TRUE(agent.GetWingMoves().empty());
    EXPECT_EQ(fleet->GetSubUnits().size(), 2U);
  }
}

// A full run at war with two free fleets of two destroyers at the base, Dunmere's own fleets without strength: a
// destroyer of Dunmere's at sea near the theatre's port is met by the nearest fleet, which alone brings twice its
// strength; one in port is left alone. The free strength, more than half the enemy's, patrols the sea by the port
// with the fleet left, or the sea zone where a convoy of the side was raided. Under naval stance 0 no fleet is
// sent.
TEST_F(AIUnitNavalTest, AFullRunInterceptsEnemyFleetsAtSeaPatrolsWithTheRestAndSendsNoneUnderStanceZero)
{
  const struct
  {
    const char* name;
    int32_t enemyAt;
    int32_t navalStance;
    std::vector<int32_t> raided;
    std::vector<std::string> posted;
  } cases[] = {
      {"at sea: one fleet intercepts, the other patrols", 13, 1, {}, {"intercept@13", "patrol@13"}},
      {"in port: no interception, a patrol by the port", 9, 1, {}, {"patrol@13"}},
      {"in port, a convoy raided further out: the patrol goes there", 9, 1, {11}, {"patrol@11"}},
      {"stance 0: nothing sent", 13, 0, {}, {}},
  };
  // Sea attack 3, sea defence 5, hull 1.
  constexpr float DESTROYER = 8.5f;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    RestartAtWar();
    for (CUnit* unit : CountryOf("DUN").GetUnits())
      if (unit->IsNavy())
        for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
          ship->SetEquipmentStrength(CFixedPoint());
    CAIUnit& agent = ArmyAgent();
    agent.GetUnit()->GetPlan().SetNavalStance(c.navalStance);
    agent.GetTargets().raidedZones = c.raided;
    Fleet(&agent, {"destroyer", "destroyer"});
    Fleet(&agent, {"destroyer", "destroyer"});
    Fleet(nullptr, {"destroyer"}, c.enemyAt, "DUN", 9);
    EXPECT_EQ(Run(agent, true), c.posted);
    EXPECT_FLOAT_EQ(agent.GetEnemyNavalStrength(), DESTROYER) << "the enemy fleet lies near the port";
    EXPECT_FLOAT_EQ(agent.GetOwnNavalStrength(), 4 * DESTROYER);
  }
}

// A missile submarine of Eastgate's at its base, Dunmere its target and one submarine counted in its nuclear forces;
// Eastgate's own fleets wait in port, Dunmere's lies in the sea by its port (11). In a full run the submarine is
// sent on a month's patrol against Dunmere to the one free sea province on its way there (13), where the AI then
// sees it heading; nothing else is given to it. Without a war being prepared or a player, with three ships, already
// on a patrol, or without missiles aboard (no position) it gets no patrol.
TEST_F(AIUnitNavalTest, AMissileSubmarineOnItsOwnPatrolsWithinReachOfTheWarTargetWhileWarIsPrepared)
{
  const struct
  {
    const char* name;
    bool warTarget;
    bool player;
    int32_t ships;
    bool armed;
    bool patrolling;
    std::vector<std::string> posted;
  } cases[] = {
      {"war prepared", true, false, 1, true, false, {"patrol@13"}},
      {"a player leads", false, true, 1, true, false, {"patrol@13"}},
      {"no war prepared", false, false, 1, true, false, {}},
      {"three ships", true, false, 3, true, false, {}},
      {"no missiles aboard", true, false, 1, false, false, {}},
      {"patrolling already", true, false, 1, true, true, {}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    EndEveryWar();
    CCountry& eastgate = CountryOf("EGT");
    if (c.warTarget)
      eastgate.GetAIStrategy().AddWarTarget(
          std::make_unique<CCountryWarTargetValue>(Find("DUN"), 1.0f, false, nullptr));
    if (c.player)
      m_Game->GetGameState().SetController(Find("EGT"), 2);
    for (CUnit* unit : eastgate.GetUnits())
      if (unit->IsNavy())
        unit->SetLocation(Province(6));
    CAIUnit& agent = ArmyAgent();
    CNavy* fleet =
        Fleet(&agent, std::vector<const char*>(static_cast<size_t>(c.ships), "ballistic_missile_submarine"));
    if (c.armed)
      for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
        ship->AddSlotComponent(*GetSubUnitDataBase()->GetSubUnit("slbm_complex"), nullptr, 0);
    const CTorDate today = CCurrentGameState::GetInstance()->GetCurrentDate();
    if (c.patrolling)
    {
      AIOf(Find("EGT")).IssueOrder(KEYWORD_PATROL, fleet, 13, CList<int32_t>(), today, today, CID());
      for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
        command->Execute();
    }
    eastgate.GetNuclearForces().AddBoomers(1);
    eastgate.GetNuclearForces().UpdateBoomerTargets();
    EXPECT_EQ(Run(agent, true), c.posted);
    if (c.posted.empty())
      continue;
    for (const std::unique_ptr<CCommand>& command : m_Taken)
      command->Execute();
    ASSERT_EQ(fleet->GetOrderType(), KEYWORD_PATROL);
    EXPECT_EQ(fleet->GetDeterrencePatrol(), Find("DUN").GetIndex());
    CTorDate end = today;
    end.AddMonths(1);
    EXPECT_EQ(fleet->GetOrder()->GetDeathDate(), end);
    EXPECT_EQ(AIOf(Find("EGT")).GetAIDestination(*fleet), 13);
  }
}

// A transport fleet under an order with no troops to load is called back to its base (Eastgate, 6) in every run:
// in port it is stopped there, at sea or in a port that is not its base it is given the base as its order and its
// destination, and no move is posted beside them.
TEST_F(AIUnitNavalTest, ATransportFleetWithNothingToLoadIsCalledBackToItsBase)
{
  const struct
  {
    const char* name;
    int32_t at;
    std::vector<std::string> posted;
  } cases[] = {
      {"in port at its base: stopped", 6, {"none@6", "none@6", "stop"}},
      {"at sea: the order alone", 13, {"none@6"}},
      {"in another port: the order alone", 9, {"none@6"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    RestartAtWar();
    CAIUnit& agent = ArmyAgent();
    CNavy* fleet = Fleet(&agent, {"transport_ship"}, c.at);
    CTorAI& ai = AIOf(Find("EGT"));
    const CTorDate today = CCurrentGameState::GetInstance()->GetCurrentDate();
    CList<int32_t> objectives;
    objectives.Append(9);
    ai.IssueOrder(KEYWORD_TRANSPORT, fleet, 9, objectives, today, today, CID());
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      command->Execute();
    ASSERT_EQ(fleet->GetOrderType(), KEYWORD_TRANSPORT);
    ASSERT_EQ(ai.GetAIDestination(*fleet), 9);
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    agent.ProcessNavalUnits(false);
    std::vector<std::string> posted;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
        posted.push_back((order->GetWhich() == KEYWORD_NONE ? "none@" : "order@") +
                         std::to_string(order->GetProvince()));
      else if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
        posted.push_back("move@" + std::to_string(move->GetProvince()));
      else if (dynamic_cast<const CCancelMovementCommand*>(command.get()) != nullptr)
        posted.push_back("stop");
    EXPECT_EQ(posted, c.posted);
    EXPECT_EQ(ai.GetAIDestination(*fleet), 6);
  }
}
