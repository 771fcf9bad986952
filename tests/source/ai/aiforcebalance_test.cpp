// The country AI's moves of fleets and air units between EGT's theatre agents on the sample world: its free fleet
// (a transport and a carrier at sea) goes to the agent with enemy fleets to fight, and nothing moves without such
// targets or, for a fighter group, ever.
#include "ai/ai.h"

#include "ai/aiunit.h"
#include "commands/structurecommands.h"
#include "source/ai/egtaifixture.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const CUnit* FirstOf(const char* letters, bool (CUnit::*test)() const)
{
  for (const CUnit* unit : CCountryTag::Find(letters).GetCountry()->GetUnits())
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
  CAIUnit& quiet = TheatreAgent(MakeUnit(Egt(), CUnit::KIND_ARMY, {"hq_brigade"}, 6));
  CUnit* headquarters = Theatre().GetUnit();
  CAIUnit& fighting = TheatreAgent(headquarters);
  m_AI->BalanceFleets();
  EXPECT_TRUE(PostedBodies().empty()) << "no enemy fleet to fight anywhere";

  fighting.GetTargets().enemyFleets.push_back(enemy->GetId());
  m_AI->BalanceFleets();
  EXPECT_EQ(PostedBodies(), std::vector<std::string>{Body(CAttachUnitCommand(fleet, headquarters))});
  EXPECT_TRUE(fighting.IsReplanFlagged());
  EXPECT_FALSE(quiet.IsReplanFlagged());
}

TEST_F(AIForceBalanceTest, AFighterGroupNeverMoves)
{
  ASSERT_NE(FirstOf("EGT", &CUnit::IsAir), nullptr);
  TheatreAgent(MakeUnit(Egt(), CUnit::KIND_ARMY, {"hq_brigade"}, 6));
  TheatreAgent(Theatre().GetUnit());
  m_AI->BalanceAirUnits();
  EXPECT_TRUE(PostedBodies().empty());
}
} // namespace
