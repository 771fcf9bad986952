// The theatre agent's upkeep on the sample world (Eastgate 6, 7, 8 at war with Dunmere 9): the garrison values
// from its plan's objectives and its allies' objectives, the front's coverage, the mobile divisions it would lend,
// and the plan's power values.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "commands/plancommands.h"
#include "diplomacy/diplomacystatus.h"
#include "source/ai/landfixture.h"
#include "ai/aistrategy.h"
#include "map/theatre.h"
#include "map/areas.h"
#include "province/province.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace landtest;

namespace
{
class AIUnitUpkeepTest : public AIUnitLandTest
{
protected:
  static std::vector<std::pair<int32_t, float>> Values(CAIUnit& agent)
  {
    std::vector<std::pair<int32_t, float>> values;
    for (const std::unique_ptr<CFrontRecord>& record : agent.GetGarrisonValues())
      values.emplace_back(record->province->GetId(), record->weight);
    return values;
  }
  // The army's agent with a division at Eastgate (6) and two at Frosthold (7), weighing the front 6, 7, 8.
  CAIUnit& FrontAgent()
  {
    CAIUnit& agent = ArmyAgent();
    Divisions(1, 6);
    Divisions(2, 7);
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    SetWeights(agent, {{6, 10.0f}, {7, 5.0f}, {8, 3.0f}});
    return agent;
  }
};
} // namespace

// The plan's objectives on the country's side weigh their protection value and priority, an ally's objective 200
// more, heaviest first; an objective on enemy ground is none. Without a unit the list stays empty.
TEST_F(AIUnitUpkeepTest, GarrisonValuesComeFromTheObjectivesOnTheCountrysSideAndTheAlliesObjectives)
{
  CAIUnit& agent = ArmyAgent();
  m_Army->GetPlan().AddObjective(CObjective(7, 5, false, 0));
  m_Army->GetPlan().AddObjective(CObjective(9, 50, false, 0));
  AIOf(Find("EGT")).GetAlliedObjectives().Append(8);
  agent.UpdateTargets();
  const float seven = agent.GetProvinceProtectionValue(Province(7));
  const float eight = agent.GetProvinceProtectionValue(Province(8));
  EXPECT_EQ(Values(agent), (std::vector<std::pair<int32_t, float>>{{8, eight + 200.0f}, {7, seven + 5.0f}}));

  CAIUnit& alone = NewAgent(Find("EGT"));
  alone.UpdateTargets();
  EXPECT_TRUE(alone.GetGarrisonValues().empty());
}

// No unit or no front record: 0; a front that faces no large enemy area is covered whole.
TEST_F(AIUnitUpkeepTest, TheFrontIsCoveredWholeWhenNoLargeEnemyAreaFacesIt)
{
  CAIUnit& alone = NewAgent(Find("EGT"));
  EXPECT_EQ(alone.CalcFrontCoverage(), 0.0f);
  CAIUnit& agent = ArmyAgent();
  SetWeights(agent, {});
  EXPECT_EQ(agent.CalcFrontCoverage(), 0.0f);
  SetWeights(agent, {{6, 10.0f}, {8, 5.0f}});
  EXPECT_EQ(agent.CalcFrontCoverage(), 1.0f);
}

// With Dunmere holding the west too (9 and 1 to 5, one area of six), Eastgate (6) and Greywall (8) face a large
// enemy area and Frosthold (7) does not: one of the two contested records holds a division of the country's. The
// coverage follows the records the agent is given and each province's controller as they change.
TEST_F(AIUnitUpkeepTest, TheFrontIsCoveredWhereTheCountrysDivisionsStandBesideALargeEnemyArea)
{
  CAIUnit& agent = FrontAgent();
  EXPECT_EQ(agent.CalcFrontCoverage(), 1.0f);
  for (const int32_t id : {1, 2, 3, 4, 5})
    Province(id)->SetController(Find("DUN"));
  ASSERT_EQ(Province(9)->GetOwnerArea()->GetProvinceCount(), 6);
  EXPECT_EQ(agent.CalcFrontCoverage(), 0.5f);
  SetWeights(agent, {{8, 3.0f}, {7, 5.0f}});
  EXPECT_EQ(agent.CalcFrontCoverage(), 0.0f);
  SetWeights(agent, {{6, 10.0f}});
  EXPECT_EQ(agent.CalcFrontCoverage(), 1.0f);
  // Dunmere's west alone is too small an area to contest the front.
  Province(9)->SetController(Find("EGT"));
  EXPECT_EQ(agent.CalcFrontCoverage(), 1.0f);
  SetWeights(agent, {{8, 3.0f}});
  EXPECT_EQ(agent.CalcFrontCoverage(), 1.0f);
}

// The coverage of one front from hour to hour, as peace and war come and provinces change hands between the
// hours: an hour after a quiet one weighs the front as it stands now.
TEST_F(AIUnitUpkeepTest, TheCoverageFollowsTheWarsAndTheHoldersFromHourToHour)
{
  CAIUnit& agent = FrontAgent();
  CDiplomacyStatus& relation = CountryOf("EGT").GetRelation(Find("DUN"));
  CWar* war = relation.GetWar();
  ASSERT_NE(war, nullptr);
  const auto hold = [](const std::vector<int32_t>& ids, const char* letters)
  {
    for (const int32_t id : ids)
      Province(id)->SetController(Find(letters));
  };
  struct SStep
  {
    const char* name;
    std::function<void()> change;
    float coverage;
  };
  const SStep steps[] = {
      {"Dunmere holds the west", [&] { hold({1, 2, 3, 4, 5}, "DUN"); }, 0.5f},
      // Eastgate's side of the war alone, so that no province changes hands with it.
      {"Eastgate fights Dunmere no more", [&] { relation.SetWar(nullptr); }, 1.0f},
      {"an hour of peace", [] {}, 1.0f},
      {"Eastgate fights again", [&] { relation.SetWar(war); }, 0.5f},
      // Weighed anew, the front then meets no holder Eastgate fights.
      {"Eastgate takes the west and Dunmere", [&]
       {
         hold({1, 2, 3, 4, 5, 9}, "EGT");
         SetWeights(agent, {{6, 10.0f}, {7, 5.0f}, {8, 3.0f}});
       },
       1.0f},
      {"an hour behind a quiet front", [] {}, 1.0f},
      {"Dunmere takes them back", [&] { hold({1, 2, 3, 4, 5, 9}, "DUN"); }, 0.5f},
  };
  for (const SStep& step : steps)
  {
    step.change();
    EXPECT_EQ(agent.CalcFrontCoverage(), step.coverage) << step.name;
  }
}

// Only the divisions with an armoured or motorised brigade are mobile. Without a theatre there are none.
TEST_F(AIUnitUpkeepTest, TheMobileUnitsAreTheDivisionsWithAnArmouredBrigade)
{
  CAIUnit& agent = ArmyAgent();
  CUnit* armour = Divisions(1, 7).front();
  std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("armor_brigade"));
  brigade->RegisterId(NewUnitId());
  armour->AddSubUnit(std::move(brigade));
  Divisions(2, 7);
  agent.SortUnits();
  TakeDueCommands(m_Game->GetSession());
  EXPECT_TRUE(agent.GetMobileUnits().IsEmpty());
  agent.SetTheatre(static_cast<int32_t>(CountryOf("EGT").GetAIStrategy().GetTheatres().GetHeadData()->GetId().GetNumber()));
  const CList<CUnit*> mobile = agent.GetMobileUnits();
  ASSERT_EQ(mobile.GetSize(), 1);
  EXPECT_EQ(mobile.GetHeadData(), armour);
}

// The powers are posted only when one changed by a whole point: the second of two equal updates posts nothing.
TEST_F(AIUnitUpkeepTest, UnchangedPowersPostNothing)
{
  CAIUnit& agent = ArmyAgent();
  Divisions(2, 7);
  agent.SortUnits();
  TakeDueCommands(m_Game->GetSession());
  agent.UpdatePlanPower();
  int32_t posted = 0;
  for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
    if (auto* attributes = dynamic_cast<CSetPlanAttributesCommand*>(command.get()))
    {
      attributes->Execute();
      ++posted;
    }
  agent.UpdatePlanPower();
  for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
    EXPECT_EQ(dynamic_cast<CSetPlanAttributesCommand*>(command.get()), nullptr);
  EXPECT_LE(posted, 1);
}
