// What EGT's AI gives its theatre to fight for on the sample world, at war with DUN (the sample's history): the
// strike ranking of DUN's capital Dunmere (9), a port of an area of one province, and the objectives of the
// theatre headquarters' plan beyond its front at Greywall (8), read back by executing the posted command.
#include "ai/ai.h"

#include "ai/aiunit.h"
#include "commands/plancommands.h"
#include "map/areaborder.h"
#include "source/ai/egtaifixture.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
class AIObjectivesTest : public EgtAITest
{
protected:
  std::vector<std::pair<int32_t, float>> Scores() const
  {
    std::vector<std::pair<int32_t, float>> scores;
    for (const std::unique_ptr<CProvinceFloat>& entry : m_AI->GetProvinceScores().GetEntries())
      scores.emplace_back(entry->GetProvince(), entry->GetValue());
    return scores;
  }
  int32_t ExecuteObjectiveCommands() { return ExecutePosted<CSetPlanObjectivesCommand>(); }
};

TEST_F(AIObjectivesTest, AnUndefendedEnemyCapitalScoresItsBasesAndItsSupplyAndIsScoredAgainAsASmallAreasPort)
{
  ASSERT_TRUE(Egt().IsAtWarWith(Tag("DUN")));
  CProvince& capital = *Province(9);
  ASSERT_EQ(Tag("DUN").GetCountry()->GetCapitalId(), 9);
  m_AI->GetProvinceScores().Insert(5, 1.0f);
  m_AI->ScoreProvinces();
  EXPECT_TRUE(Scores().empty()) << "DUN's divisions hold it";

  std::vector<CUnit*> standing;
  for (CUnit* unit : capital.GetUnits())
    standing.push_back(unit);
  for (CUnit* unit : standing)
    unit->SetLocation(Province(8));
  m_AI->ScoreProvinces();
  // Naval base 2 by 100, air base 2 by 10, and its own supply.
  ASSERT_EQ(capital.GetNavalBaseLevel(), CFixedPoint(2));
  ASSERT_EQ(capital.GetAirBaseLevel(), CFixedPoint(2));
  const float value = 220.0f + (capital.GetSupplierProvince() == 9 ? 1000.0f : 0.0f);
  EXPECT_EQ(Scores(), (std::vector<std::pair<int32_t, float>>{{9, value}, {9, value}}));
}

// Dunmere is worth nothing by its points and EGT's conquest values until it is an allied objective (100). DUN, a
// vassal of LKL's in the sample, stands on its own here: a vassal counts as its overlord, no potential enemy.
TEST_F(AIObjectivesTest, AHotTheatresPlanTakesTheWorthwhileProvincesBeyondItsFrontAndIsPostedOnlyWhenTheyChange)
{
  CTheatre& theatre = Theatre();
  while (!theatre.GetFronts().empty())
    theatre.RemoveFront(theatre.GetFronts().front().get());
  auto border = std::make_unique<CAreaBorder>();
  border->GetProvinces() = {8};
  border->SetLocalEnemy(Tag("DUN"));
  border->SetFront(true);
  theatre.AddFront(std::move(border), false);
  theatre.SetHot(true);
  Province(9)->SetPoints(0);
  Tag("DUN").GetCountry()->SetPuppet(false);
  ASSERT_TRUE(Egt().GetAIStrategy().IsPotentialEnemy(Tag("DUN")));
  TheatreAgent(theatre.GetUnit());
  const CUnitPlan& plan = theatre.GetUnit()->GetPlan();
  ASSERT_TRUE(plan.GetObjectives().empty());
  m_AI->SetPlanObjectives();
  EXPECT_EQ(ExecuteObjectiveCommands(), 0) << "nothing worth it: unchanged";

  m_AI->GetAlliedObjectives().Append(9);
  m_AI->SetPlanObjectives();
  ASSERT_EQ(ExecuteObjectiveCommands(), 1);
  ASSERT_EQ(plan.GetObjectives().size(), 1u);
  EXPECT_EQ(plan.GetObjectives().front().GetProvince(), 9);
  EXPECT_EQ(plan.GetObjectives().front().GetPriority(), 100);
  m_AI->SetPlanObjectives();
  EXPECT_EQ(ExecuteObjectiveCommands(), 0) << "the same provinces";

  theatre.SetHot(false);
  m_AI->SetPlanObjectives();
  ASSERT_EQ(ExecuteObjectiveCommands(), 1);
  EXPECT_TRUE(plan.GetObjectives().empty()) << "a cold theatre's are cleared";
}

// A theatre meets another when they share an area (EGT's own stands in for an ally's here) or when the other's
// headquarters can reach its own: DUN's, beyond the front of a war, cannot.
TEST_F(AIObjectivesTest, TheTheatreAgentsWhoseTheatreMeetsAnAllysWorkOutTheirAreaAgain)
{
  ASSERT_EQ(Theatre().GetUnit()->GetUnitKind(), CUnit::KIND_THEATRE);
  TheatreAgent(Theatre().GetUnit());
  TheatreAgent(MakeUnit(Egt(), CUnit::KIND_ARMY, {"hq_brigade"}, 6));
  Posted();
  m_AI->UpdateAlliedFronts(Tag("DUN"));
  EXPECT_EQ(ExecutePosted<CSetPlanOpsAreaCommand>(), 0);
  m_AI->UpdateAlliedFronts(Tag("EGT"));
  EXPECT_EQ(ExecutePosted<CSetPlanOpsAreaCommand>(), 1) << "only the theatre headquarters' agent";
  EXPECT_FALSE(Theatre().GetUnit()->GetPlan().GetOpsArea().IsEmpty());
}
} // namespace
