// The theatre agent's sea transport and embarkation on the sample world: Westmark (1, 2; port 1) at war with
// Dunmere (9, a port beyond the sea). A Westmark agent working from its plan, whose objective lies in Dunmere,
// gives its divisions Dunmere as their transport target and sets the plan's embark and debark provinces; the
// divisions walk to the port and board, the fleet sails once all are aboard, and fleets in the port merge; the
// brigades' fitness for landings and garrisons; the ports it picks.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "commands/hqcommands.h"
#include "commands/plancommands.h"
#include "commands/structurecommands.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "map/areas.h"
#include "script/keywords.h"
#include "source/ai/egtaifixture.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitlist.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class AIUnitTransportTest : public EgtAITest
{
protected:
  // Westmark is the computer's here: the host may act for it.
  void SetUp() override
  {
    EgtAITest::SetUp();
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    state.RemovePlayer(state.FindPlayerByMachine(7));
    state.SetController(Tag("WMA"), 0);
  }
  void TearDown() override
  {
    for (CUnit* fleet : m_Aside)
      Wma().AddUnit(fleet);
    for (CUnit* unit : Wma().GetUnits())
      if (m_Agent != nullptr && unit->GetAIUnit() == m_Agent)
        unit->SetAIUnit(nullptr);
    if (m_Westmark != nullptr)
      DeleteAIObject(m_Westmark);
    SetWarBetween(Tag("WMA"), Tag("DUN"), false);
    EgtAITest::TearDown();
  }
  static CCountry& Wma() { return *Tag("WMA").GetCountry(); }
  // Westmark's AI at war with Dunmere, and its agent commanding a headquarters at Highmoor (2) with the
  // divisions and fleets the test gives it; the plan's one objective is Dunmere.
  CAIUnit& Agent()
  {
    SetWarBetween(Tag("WMA"), Tag("DUN"), true);
    m_Westmark = GiveAIObject(Tag("WMA"));
    // Westmark's own units stand aside: only the test's are under the agent.
    for (CUnit* unit : Wma().GetUnits())
      if (unit->IsNavy())
        m_Aside.push_back(unit);
    for (CUnit* fleet : m_Aside)
      Wma().RemoveUnit(fleet);
    m_Headquarters = MakeUnit(Wma(), CUnit::KIND_ARMY, {"hq_brigade"}, 2, "Headquarters");
    m_Headquarters->GetPlan().AddObjective(CObjective(9, 1, false, 0));
    m_Agent = m_Westmark->CreateUnitAI(nullptr);
    m_Agent->SetUnit(m_Headquarters);
    m_Headquarters->SetAIUnit(m_Agent);
    Posted();
    return *m_Agent;
  }
  CUnit* Under(CUnit* unit)
  {
    unit->SetParent(m_Headquarters);
    return unit;
  }
  CUnit* Division(int32_t province, std::vector<const char*> brigades = {"infantry_brigade", "infantry_brigade"})
  {
    return Under(MakeUnit(Wma(), CUnit::KIND_DIVISION, brigades, province, "Division"));
  }
  CUnit* Transports(int32_t province)
  {
    CUnit* fleet = Under(MakeUnit(Wma(), CUnit::KIND_NAVY, {"transport_ship"}, province, "Fleet"));
    fleet->SetBase(&Province(province)->GetNavalBase());
    return fleet;
  }
  // What was posted since, in order: "target <province>" per army (executed), "transport <embark> <debark>" (executed),
  // "move <province>", "load", "merge" and "order <type keyword> <province>".
  std::vector<std::string> Asked()
  {
    std::vector<std::string> asked;
    for (const std::unique_ptr<CCommand>& command : Posted())
      if (const auto* param = dynamic_cast<const CSetAIParamCommand*>(command.get()))
      {
        command->Execute();
        const CUnit* army = param->GetUnitRef().Resolve();
        asked.push_back("target " + std::to_string(army != nullptr ? army->AsArmy()->GetTargetProvince() : -1));
      }
      else if (dynamic_cast<const CSetPlanTransportStateCommand*>(command.get()) != nullptr)
      {
        command->Execute();
        asked.push_back("transport " + std::to_string(m_Headquarters->GetPlan().GetEmbark()) + " " +
                        std::to_string(m_Headquarters->GetPlan().GetDebark()));
      }
      else if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
        asked.push_back("move " + std::to_string(move->GetProvince()));
      else if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
        asked.push_back("order " + std::to_string(order->GetWhich()) + " " + std::to_string(order->GetProvince()));
      else if (dynamic_cast<const CLoadArmyCommand*>(command.get()) != nullptr)
      {
        command->Execute();
        asked.push_back("load");
      }
      else if (dynamic_cast<const CMergeCommand*>(command.get()) != nullptr)
        asked.push_back("merge");
    return asked;
  }
  static std::string Order(int32_t type, int32_t province)
  {
    return "order " + std::to_string(type) + " " + std::to_string(province);
  }
  // The phase after a sort, and what it posted.
  std::vector<std::string> Transport(CAIUnit& agent, bool forced, bool* result = nullptr)
  {
    agent.SortUnits();
    Posted();
    const bool ordered = agent.ProcessTransportation(forced);
    if (result != nullptr)
      *result = ordered;
    return Asked();
  }

  CTorAI* m_Westmark = nullptr;
  CAIUnit* m_Agent = nullptr;
  CUnit* m_Headquarters = nullptr;
  std::vector<CUnit*> m_Aside;
};
} // namespace

// Dunmere lies beyond the sea: the agent's two divisions get its port as their target, wait for ships, and the
// plan embarks at Westmark's port for Dunmere. Without transports, or with nothing changed and no daily call, the
// phase does nothing.
TEST_F(AIUnitTransportTest, DivisionsForAnObjectiveBeyondTheSeaWaitForShipsFromTheNearestPort)
{
  CAIUnit& agent = Agent();
  Division(2);
  Division(2);
  bool ordered = true;
  EXPECT_TRUE(Transport(agent, true, &ordered).empty());
  EXPECT_FALSE(ordered);

  Transports(1);
  // The headquarters follows its divisions, which set out for the port.
  EXPECT_EQ(Transport(agent, true, &ordered),
            (std::vector<std::string>{"target 9", "target 9", "target 9", "transport 1 9", "move 1", "move 1"}));
  EXPECT_TRUE(ordered);
  EXPECT_GT(agent.GetTransportWeightNeeded(), 0);
  EXPECT_EQ(agent.GetHomePort(), Province(1));
  for (CUnit* unit : Wma().GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetParent() == m_Headquarters)
      EXPECT_TRUE(agent.IsCommittedToTransport(unit)) << unit->GetName();

  // Nothing changed since: only the daily call runs it, which keeps the divisions' targets and the plan; the
  // headquarters cannot land on enemy ground and gives its target up.
  EXPECT_TRUE(Transport(agent, false, &ordered).empty());
  EXPECT_FALSE(ordered);
  EXPECT_EQ(Transport(agent, true), std::vector<std::string>{"target 0"});
  EXPECT_EQ(m_Headquarters->GetPlan().GetDebark(), 9);
}

// An objective moved home: the divisions' targets in Dunmere are no longer considered and go; with nobody on the
// way, the plan's transport state is reset.
TEST_F(AIUnitTransportTest, TargetsInAnAreaNoLongerConsideredAreClearedAndThePlanForgetsItsTransport)
{
  CAIUnit& agent = Agent();
  CUnit* division = Division(2);
  Transports(1);
  // The army changes only by the command, which every machine runs; this machine's pass reads what it posted.
  agent.SortUnits();
  Posted();
  ASSERT_TRUE(agent.ProcessTransportation(true));
  EXPECT_EQ(division->AsArmy()->GetTargetProvince(), 0);
  EXPECT_EQ(agent.GetTransportTarget(*division), 9);
  ASSERT_EQ(Asked(), (std::vector<std::string>{"target 9", "target 9", "transport 1 9", "move 1"}));
  m_Headquarters->GetPlan().ClearObjectives();
  m_Headquarters->GetPlan().AddObjective(CObjective(2, 1, false, 0));
  EXPECT_EQ(Transport(agent, true), (std::vector<std::string>{"target 0", "target 0", "transport 0 0"}));
  EXPECT_EQ(agent.GetTransportWeightNeeded(), 0);
  EXPECT_EQ(agent.GetHomePort(), nullptr);
}

// The brigades' types and strength: marines and infantry land best, police and militia hold a post best; fewer
// brigades or weaker ones change both within their bounds.
TEST_F(AIUnitTransportTest, LandingAndGarrisonFitnessFollowTheBrigadesTypesAndStrength)
{
  CAIUnit& agent = Agent();
  const struct
  {
    std::vector<const char*> brigades;
    int32_t strength;
    float invasion;
    float garrison;
  } cases[] = {
      {{"infantry_brigade", "infantry_brigade"}, 1000, 25.0f, 20.0f},
      {{"infantry_brigade", "infantry_brigade"}, 500, 12.5f, 30.0f},
      {{"militia_brigade"}, 1000, 0.25f, 100.0f},
      {{"infantry_brigade", "hq_brigade"}, 1000, 12.75f, 10.5f},
      {{}, 1000, 0.0f, 0.0f},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.brigades.size()) + " brigades at " + std::to_string(c.strength));
    CUnit* division = Division(2, c.brigades);
    for (const std::unique_ptr<CSubUnit>& brigade : division->GetSubUnits())
    {
      brigade->SetManpowerStrength(brigade->GetMaxManpowerStrength() * CFixedPoint::FromRaw(c.strength));
      brigade->SetEquipmentStrength(brigade->GetMaxEquipmentStrength() * CFixedPoint::FromRaw(c.strength));
    }
    EXPECT_FLOAT_EQ(agent.GetInvasionSuitability(division), c.invasion);
    EXPECT_FLOAT_EQ(agent.GetGarrisonSuitability(division), c.garrison);
  }
}

// Ports: Westmark's own is its best naval base and its plan's port; Dunmere is landed on at its port; a division
// at home cannot be shipped into its own area, nor one without a route by sea from home.
TEST_F(AIUnitTransportTest, PortsAndLandingsAreChosenWithinTheirAreas)
{
  CAIUnit& agent = Agent();
  const COwnerArea* home = Province(2)->GetOwnerArea();
  const COwnerArea* dunmere = Province(9)->GetOwnerArea();
  EXPECT_EQ(agent.FindBestNavalBase(home, nullptr), Province(1));
  EXPECT_EQ(agent.FindBestNavalBase(home, Province(9)), Province(1));
  EXPECT_EQ(agent.FindPlanPort(home), Province(1));
  EXPECT_EQ(agent.FindLandingProvince(dunmere, nullptr), Province(9));
  EXPECT_EQ(agent.FindBestNavalBase(Province(7)->GetOwnerArea(), nullptr), Province(6));
  CUnit* division = Division(2);
  EXPECT_TRUE(agent.CanShipUnitTo(division, dunmere));
  EXPECT_FALSE(agent.CanShipUnitTo(division, home));
}

// Once the plan names Westmark's port, the divisions walk there; standing in it, each boards the fleet there. The
// fleet waits for the second, then sails for Dunmere's port, which it may enter.
TEST_F(AIUnitTransportTest, TheDivisionsBoardAtTheEmbarkPortAndTheFleetSailsOnceAllAreAboard)
{
  CAIUnit& agent = Agent();
  const std::vector<CUnit*> divisions = {Division(2), Division(2)};
  CUnit* fleet = Transports(1);
  EXPECT_EQ(Transport(agent, true),
            (std::vector<std::string>{"target 9", "target 9", "target 9", "transport 1 9", "move 1", "move 1"}));
  // The headquarters cannot land on enemy ground and lets its target go; the divisions are on their way.
  EXPECT_EQ(Transport(agent, true), (std::vector<std::string>{"target 0"}));

  for (CUnit* division : divisions)
    division->SetLocation(Province(1));
  EXPECT_TRUE(agent.EmbarkUnit(divisions[0]));
  EXPECT_EQ(Asked(), std::vector<std::string>{"load"});
  EXPECT_EQ(divisions[0]->GetTransportingUnit(), fleet);
  EXPECT_TRUE(agent.EmbarkUnit(divisions[1]));
  EXPECT_EQ(Asked(), std::vector<std::string>{"load"});
  // The load told the agent, which sent the fleet.
  EXPECT_EQ(Asked(), std::vector<std::string>{Order(KEYWORD_TRANSPORT, 9)});
  // Aboard: no further load.
  EXPECT_FALSE(agent.EmbarkUnit(divisions[0]));
}

// Two of the agent's transport fleets in the embark port merge, once the plan has both ends of its transport.
TEST_F(AIUnitTransportTest, TransportFleetsInTheEmbarkPortMergeOnlyForAPlannedTransport)
{
  CAIUnit& agent = Agent();
  Transports(1);
  Transports(1);
  agent.SortUnits();
  Posted();
  EXPECT_FALSE(agent.MergeTransportFleets());
  m_Headquarters->GetPlan().SetEmbark(1);
  EXPECT_FALSE(agent.MergeTransportFleets());
  m_Headquarters->GetPlan().SetDebark(9);
  EXPECT_TRUE(agent.MergeTransportFleets());
  EXPECT_EQ(Asked(), std::vector<std::string>{"merge"});
}
