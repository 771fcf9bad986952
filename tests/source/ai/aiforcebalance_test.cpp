// The country AI's moves of fleets and air units between EGT's theatre agents on the sample world: its free fleet
// (a transport and a carrier at sea) goes to the agent with enemy fleets to fight, and nothing moves without such
// targets or, for a fighter group, ever; what a run knows of the units is read again once they change.
#include "ai/ai.h"

#include "ai/aiunit.h"
#include "commands/structurecommands.h"
#include "source/ai/egtaifixture.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Walks the country's own unit list with the member function it is given, so among several matches
// the first in that list wins. It returns null when no unit passes, which is why the tests assert
// the result before using it.
CUnit* FirstOf(const char* letters, bool (CUnit::*test)() const)
{
  for (CUnit* unit : CCountryTag::Find(letters).GetCountry()->GetUnits())
    if ((unit->*test)())
      return unit;
  return nullptr;
}

using AIForceBalanceTest = EgtAITest;

TEST_F(AIForceBalanceTest, AFreeFleetGoesToTheAgentWithEnemyFleetsToFightAndNoneMovesWithoutThem)
{
  const CUnit* fleet = FirstOf("EGT", &CUnit::IsNavy);
  const CUnit* enemy = FirstOf("DUN", &CUnit::IsNavy);
  ASSERT_NE(fleet, nullptr);
  ASSERT_NE(enemy, nullptr);
  // This agent gets no target in either run; it is there as a wrong destination the fleet could be
  // sent to.
  CAIUnit& quiet = TheatreAgent(MakeUnit(Egt(), CUnit::KIND_ARMY, {"hq_brigade"}, 6));
  CUnit* headquarters = Theatre().GetUnit();
  CAIUnit& fighting = TheatreAgent(headquarters);
  m_AI->BalanceFleets();
  EXPECT_TRUE(PostedBodies().empty()) << "no enemy fleet to fight anywhere";

  // One enemy fleet listed for one agent is all that differs from the run before, so the
  // attachment below can come from nothing else.
  fighting.GetTargets().enemyFleets.push_back(enemy->GetId());
  m_AI->BalanceFleets();
  EXPECT_EQ(PostedBodies(), std::vector<std::string>{Body(CAttachUnitCommand(fleet, headquarters))});
  EXPECT_TRUE(fighting.IsReplanFlagged());
  EXPECT_FALSE(quiet.IsReplanFlagged());
}

TEST_F(AIForceBalanceTest, AFighterGroupNeverMoves)
{
  ASSERT_NE(FirstOf("EGT", &CUnit::IsAir), nullptr);
  // Two agents stand ready to receive, so an empty result is not for want of a place to go.
  TheatreAgent(MakeUnit(Egt(), CUnit::KIND_ARMY, {"hq_brigade"}, 6));
  TheatreAgent(Theatre().GetUnit());
  m_AI->BalanceAirUnits();
  EXPECT_TRUE(PostedBodies().empty());
}

TEST_F(AIForceBalanceTest, AFleetGivenAnAgentSinceTheLastRunIsNoLongerFree)
{
  CUnit* fleet = FirstOf("EGT", &CUnit::IsNavy);
  const CUnit* enemy = FirstOf("DUN", &CUnit::IsNavy);
  ASSERT_NE(fleet, nullptr);
  ASSERT_NE(enemy, nullptr);
  TheatreAgent(MakeUnit(Egt(), CUnit::KIND_ARMY, {"hq_brigade"}, 6));
  CAIUnit& fighting = TheatreAgent(Theatre().GetUnit());
  fighting.GetTargets().enemyFleets.push_back(enemy->GetId());
  m_AI->BalanceFleets();
  // The fleet must be handed out once first; otherwise the silence after the change would prove
  // nothing.
  ASSERT_EQ(PostedBodies().size(), 1u);

  CAIUnit& own = TheatreAgent(nullptr, false);
  fleet->SetAIUnit(&own);
  m_AI->BalanceFleets();
  EXPECT_TRUE(PostedBodies().empty()) << "a fleet with an agent of its own is not handed out";
  fleet->SetAIUnit(nullptr);
}

TEST_F(AIForceBalanceTest, AnAirUnitThatTakesOnABomberSinceTheLastRunGoesToTheHeadquartersLackingBombers)
{
  CUnit* air = FirstOf("EGT", &CUnit::IsAir);
  ASSERT_NE(air, nullptr);
  const CSubUnitDefinition* bomber = GetSubUnitDataBase()->GetSubUnit(CString("bomber_strategic"));
  ASSERT_NE(bomber, nullptr);
  CUnit* headquarters = Theatre().GetUnit();
  CAIUnit& lacking = TheatreAgent(headquarters);
  const auto types = static_cast<size_t>(GetSubUnitDataBase()->GetCount());
  // Both lists run over the sub-unit types by index. The plan asks for 5 strategic bombers and the
  // agent counts 0 of every type, so bombers are the one thing it lacks.
  std::vector<int32_t> forces(types, 0);
  forces[static_cast<size_t>(bomber->GetIndex())] = 5;
  headquarters->GetPlan().SetForces(forces);
  lacking.GetSubUnitTypeCounters().assign(types, 0);
  m_AI->BalanceAirUnits();
  EXPECT_TRUE(PostedBodies().empty()) << "fighters alone are not moved";

  // The bomber joins a unit the first run has already seen, so the second run finds it only by
  // reading the unit's sub-units again.
  std::unique_ptr<CSubUnit> added = CreateSubUnit(*bomber);
  added->RegisterId(NewUnitId());
  air->AddSubUnit(std::move(added));
  m_AI->BalanceAirUnits();
  const std::vector<std::string> posted = PostedBodies();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back(), Body(CAttachUnitCommand(air, headquarters)));
  EXPECT_TRUE(lacking.IsReplanFlagged());
}
} // namespace
