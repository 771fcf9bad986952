// The country AI's tasks over its theatre agents' plans, for EGT's AI object on the sample world: stances set by
// the front factor and the power ratio (read back by executing the posted commands), the threat shares of the
// agents, when the task counts as settled, and transport fleets handed to an agent that wants lift.
#include "ai/ai.h"

#include "ai/aiunit.h"
#include "commands/plancommands.h"
#include "commands/structurecommands.h"
#include "map/areaborder.h"
#include "source/ai/egtaifixture.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
CList<CProvince*> Provinces(const std::vector<int32_t>& ids)
{
  CList<CProvince*> list;
  for (const int32_t id : ids)
    list.Append(CCurrentGameState::GetInstance()->GetProvince(id));
  return list;
}

class AIPlanTasksTest : public EgtAITest
{
protected:
  // The theatre's borders replaced by front borders facing the countries given.
  void FrontsAgainst(const std::vector<const char*>& enemies)
  {
    CTheatre& theatre = Theatre();
    while (!theatre.GetFronts().empty())
      theatre.RemoveFront(theatre.GetFronts().front().get());
    for (const char* enemy : enemies)
    {
      auto border = std::make_unique<CAreaBorder>();
      border->GetProvinces() = {8};
      border->SetLocalEnemy(Tag(enemy));
      border->SetFront(true);
      theatre.AddFront(std::move(border), false);
    }
  }
  // An agent of the theatre whose front is Eastgate and Greywall, facing Dunmere at war, or quiet Frosthold; the
  // headquarters' plan takes the same area.
  CAIUnit& Agent(CUnit* headquarters, bool front)
  {
    CAIUnit& agent = TheatreAgent(headquarters);
    agent.SetOpsArea(Provinces(front ? std::vector<int32_t>{6, 8} : std::vector<int32_t>{7}));
    if (headquarters != nullptr)
      headquarters->GetPlan().SetOpsArea(agent.GetOpsProvinces());
    return agent;
  }
  CUnit* Headquarters() { return Theatre().GetUnit(); }
  // A second land headquarters of EGT's, for a second agent.
  CUnit* SecondHeadquarters() { return MakeUnit(Egt(), CUnit::KIND_ARMY, {"hq_brigade"}, 6); }
  int32_t ExecutePlanCommands() { return ExecutePosted<CSetPlanAttributesCommand>(); }
};

// With both powers 1 the ratio is 1, so the factor alone decides; a quiet front is stance 1 whatever its factor.
TEST_F(AIPlanTasksTest, AFrontsStanceFollowsItsFactorTimesItsPowerRatioAndEveryPlanGetsAirAndNavalStanceTwo)
{
  FrontsAgainst({"DUN"});
  struct SRow
  {
    bool front;
    float factor;
    int32_t stance;
  };
  const SRow rows[] = {{true, 0.97f, 2}, {true, 0.98f, 3}, {true, 1.97f, 3}, {true, 1.98f, 4}, {false, 5.0f, 1}};
  for (const SRow& row : rows)
  {
    SCOPED_TRACE(testing::Message() << "factor " << row.factor << (row.front ? " at the front" : " quiet"));
    CUnit* headquarters = Headquarters();
    CUnitPlan& plan = headquarters->GetPlan();
    plan.SetStance(0);
    plan.SetAirStance(1);
    plan.SetOurPower(CFixedPoint(1));
    plan.SetTheirPower(CFixedPoint(1));
    CAIUnit& agent = Agent(headquarters, row.front);
    ASSERT_EQ(agent.HoldsFront(), row.front);
    agent.GetPlanState().frontFactor = row.factor;
    m_AI->UpdatePlanAttributes(true);
    EXPECT_EQ(ExecutePlanCommands(), 2) << "the air and naval stances, then the stance";
    EXPECT_EQ(plan.GetStance(), row.stance);
    EXPECT_EQ(plan.GetAirStance(), 2);
    EXPECT_EQ(plan.GetNavalStance(), 2);
    EXPECT_TRUE(agent.IsReplanFlagged());
    m_AI->RemoveAgent(&agent);
    Posted();
  }

  // Nothing is posted for a plan that has its stances already: the last row left the quiet stance.
  Agent(Headquarters(), false);
  m_AI->UpdatePlanAttributes(true);
  EXPECT_EQ(ExecutePlanCommands(), 0);
}

TEST_F(AIPlanTasksTest, TheThreatIsEachFrontsShareOfTheEnemiesPowerAndSeveralEnemiesCutAllButTheLeastThreatened)
{
  Tag("DUN").GetCountry()->SetMajorRating(CFixedPoint(20), CFixedPoint::FromRaw(10060), CFixedPoint(0));
  ASSERT_EQ(Tag("DUN").GetCountry()->GetMajorRatingRounded(), CFixedPoint(30)) << "each part cut to tenths";
  FrontsAgainst({});
  CAIUnit& first = Agent(Headquarters(), true);
  m_AI->UpdatePlanAttributes(true);
  EXPECT_EQ(first.GetPlanState().threat, 1.0f) << "no enemy at all";

  FrontsAgainst({"DUN"});
  m_AI->UpdatePlanAttributes(true);
  EXPECT_EQ(first.GetPlanState().threat, 1.0f) << "a single agent";

  // Both agents serve the theatre: each faces 30 of 60.
  CAIUnit& second = Agent(SecondHeadquarters(), true);
  CAIUnit& headless = Agent(nullptr, true);
  m_AI->UpdatePlanAttributes(true);
  EXPECT_EQ(first.GetPlanState().threat, 0.5f);
  EXPECT_EQ(second.GetPlanState().threat, 0.5f);
  EXPECT_EQ(headless.GetPlanState().threat, 0.0f) << "passed over, not ending the task";
  Posted();

  // With WMA across a second border, the later of two equally threatened fronts counts a third of its ratio: 1
  // gives stance 3 for the first, 0.3 stance 2 for the second.
  FrontsAgainst({"DUN", "WMA"});
  for (CAIUnit* agent : {&first, &second})
  {
    CUnitPlan& plan = agent->GetUnit()->GetPlan();
    plan.SetStance(0);
    plan.SetOurPower(CFixedPoint(1));
    plan.SetTheirPower(CFixedPoint(1));
    agent->GetPlanState().frontFactor = 1.0f;
  }
  m_AI->UpdatePlanAttributes(true);
  ExecutePlanCommands();
  EXPECT_EQ(first.GetUnit()->GetPlan().GetStance(), 3);
  EXPECT_EQ(second.GetUnit()->GetPlan().GetStance(), 2);
}

// A front agent whose plan has no area yet keeps the task running every pass; once every front has one, only a
// forced run works again.
TEST_F(AIPlanTasksTest, TheTaskSettlesOnceEveryFrontsPlanHasAnArea)
{
  FrontsAgainst({"DUN"});
  CUnit* headquarters = Headquarters();
  headquarters->GetPlan().SetAirStance(1);
  CAIUnit& agent = Agent(headquarters, true);
  headquarters->GetPlan().SetOpsArea(CList<CProvince*>());
  m_AI->UpdatePlanAttributes(false);
  EXPECT_FALSE(m_AI->IsSettled());
  EXPECT_EQ(ExecutePlanCommands(), 1);

  headquarters->GetPlan().SetOpsArea(agent.GetOpsProvinces());
  m_AI->UpdatePlanAttributes(false);
  EXPECT_TRUE(m_AI->IsSettled());
  Posted();
  headquarters->GetPlan().SetAirStance(1);
  m_AI->UpdatePlanAttributes(false);
  EXPECT_EQ(ExecutePlanCommands(), 0) << "settled";
  m_AI->UpdatePlanAttributes(true);
  EXPECT_EQ(ExecutePlanCommands(), 1) << "forced";
}

// Eastgate (6) is the base. The sample's fleet at sea (13) carries 40 with its transport ship; a fleet made in the
// base carries 40 too and scores the full 10 for distance, so it goes first although it stands later in the list.
TEST_F(AIPlanTasksTest, TransportFleetsGoNearestAndLargestFirstUntilTheWantedLiftIsMet)
{
  CUnit* sample = nullptr;
  for (CUnit* unit : Egt().GetUnits())
    if (unit->IsNavy() && unit->GetTransportCapacity() > 0)
      sample = unit;
  ASSERT_NE(sample, nullptr);
  ASSERT_EQ(sample->GetTransportCapacity(), 40);
  ASSERT_NE(sample->GetLocation()->GetId(), 6);
  CUnit* inBase = MakeUnit(Egt(), CUnit::KIND_NAVY, {"transport_ship"}, 6);
  CUnit* holder = MakeUnit(Egt(), CUnit::KIND_NAVY, {}, 6);
  inBase->SetParent(holder);
  CUnit* empty = MakeUnit(Egt(), CUnit::KIND_NAVY, {"carrier"}, 6);
  ASSERT_EQ(empty->GetTransportCapacity(), 0);

  CUnit* headquarters = Headquarters();
  CAIUnit& agent = Agent(headquarters, true);
  agent.GetPlanState().wantedTransport = 40;
  m_AI->AssignTransportFleets();
  EXPECT_TRUE(Posted().empty()) << "without a base";

  agent.GetPlanState().baseProvince = 6;
  m_AI->AssignTransportFleets();
  EXPECT_EQ(PostedBodies(), (std::vector<std::string>{Body(CDetachUnitCommand(inBase)),
                                                     Body(CAttachUnitCommand(inBase, headquarters))}));
  EXPECT_TRUE(agent.IsReplanFlagged());

  agent.GetPlanState().wantedTransport = 80;
  m_AI->AssignTransportFleets();
  EXPECT_EQ(PostedBodies(), (std::vector<std::string>{Body(CDetachUnitCommand(inBase)),
                                                     Body(CAttachUnitCommand(inBase, headquarters)),
                                                     Body(CAttachUnitCommand(sample, headquarters))}))
      << "each fleet once, until the lift is met";
}

TEST_F(AIPlanTasksTest, TheNeededLiftCountsOnlyWhileTheTargetIsHeldByAnEnemy)
{
  CAIUnit& agent = Agent(Headquarters(), true);
  agent.GetPlanState().neededTransport = 12.0f;
  EXPECT_EQ(agent.GetNeededTransportCapacity(), 0.0f) << "no target";
  agent.GetPlanState().targetProvince = 9;
  ASSERT_TRUE(Egt().IsAtWarWith(Province(9)->GetController()));
  EXPECT_EQ(agent.GetNeededTransportCapacity(), 12.0f);
  agent.GetPlanState().targetProvince = 7;
  EXPECT_EQ(agent.GetNeededTransportCapacity(), 0.0f) << "EGT's own";
}
} // namespace
