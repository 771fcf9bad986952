// The country AI's moves of fleets and air units between EGT's theatre agents on the sample world: its free fleet
// (a transport and a carrier at sea) goes to the agent with enemy fleets to fight, and nothing moves without such
// targets or, for a fighter group, ever.
#include "ai/ai.h"

#include "ai/aiunit.h"
#include "commands/structurecommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "map/theatre.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/aiobject.h"
#include "support/commandio.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
CCountry& Egt() { return *Tag("EGT").GetCountry(); }

const CUnit* FirstOf(const char* letters, bool (CUnit::*test)() const)
{
  for (const CUnit* unit : Tag(letters).GetCountry()->GetUnits())
    if ((unit->*test)())
      return unit;
  return nullptr;
}

std::string Body(const CCommand& command)
{
  const std::string text = TextOf(command);
  return text.substr(0, text.find("tickstamp"));
}

class AIForceBalanceTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    m_AI = GiveAIObject(Tag("EGT"));
    TakeDueCommands(m_Game->GetSession());
  }
  void TearDown() override
  {
    DeleteAIObject(m_AI);
    TwoPlayersTest::TearDown();
  }
  CAIUnit& Agent(CUnit* headquarters)
  {
    CAIUnit* agent = m_AI->CreateUnitAI(nullptr);
    EXPECT_NE(agent, nullptr);
    agent->SetTheatre(static_cast<int32_t>(Egt().GetAIStrategy().GetTheatres().GetHeadData()->GetId().GetNumber()));
    agent->SetUnit(headquarters);
    return *agent;
  }
  std::vector<std::string> Posted()
  {
    std::vector<std::string> posted;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      posted.push_back(Body(*command));
    return posted;
  }

  CTorAI* m_AI = nullptr;
};

TEST_F(AIForceBalanceTest, AFreeFleetGoesToTheAgentWithEnemyFleetsToFightAndNoneMovesWithoutThem)
{
  const CUnit* fleet = FirstOf("EGT", &CUnit::IsNavy);
  const CUnit* enemy = FirstOf("DUN", &CUnit::IsNavy);
  ASSERT_NE(fleet, nullptr);
  ASSERT_NE(enemy, nullptr);
  CAIUnit& quiet = Agent(MakeUnit(Egt(), CUnit::KIND_ARMY, {"hq_brigade"}, 6));
  CUnit* headquarters = Egt().GetAIStrategy().GetTheatres().GetHeadData()->GetUnit();
  CAIUnit& fighting = Agent(headquarters);
  m_AI->BalanceFleets();
  EXPECT_TRUE(Posted().empty()) << "no enemy fleet to fight anywhere";

  fighting.GetTargets().enemyFleets.push_back(enemy->GetId());
  m_AI->BalanceFleets();
  EXPECT_EQ(Posted(), std::vector<std::string>{Body(CAttachUnitCommand(fleet, headquarters))});
  EXPECT_TRUE(fighting.IsReplanFlagged());
  EXPECT_FALSE(quiet.IsReplanFlagged());
}

TEST_F(AIForceBalanceTest, AFighterGroupNeverMoves)
{
  ASSERT_NE(FirstOf("EGT", &CUnit::IsAir), nullptr);
  Agent(MakeUnit(Egt(), CUnit::KIND_ARMY, {"hq_brigade"}, 6));
  Agent(Egt().GetAIStrategy().GetTheatres().GetHeadData()->GetUnit());
  m_AI->BalanceAirUnits();
  EXPECT_TRUE(Posted().empty());
}
} // namespace
