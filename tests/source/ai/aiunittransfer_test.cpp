// The divisions a theatre agent of Eastgate's hands to another theatre, on the sample world (Eastgate 6, 7, 8 at
// war with Dunmere 9, which borders 6 and 8): the candidates nearest the receiving front first, those their area
// still needs kept back, and headquarters returned in place of all their divisions.
#include "ai/aiunit.h"

#include "country/country.h"
#include "map/theatre.h"
#include "source/ai/landfixture.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace landtest;

namespace
{
class AIUnitTransferTest : public AIUnitLandTest
{
protected:
  // An army headquarters of Eastgate's at Frosthold under the parent.
  CUnit* Headquarters(CUnit* parent)
  {
    auto* hq = new CArmy(Find("EGT"), CUnit::KIND_ARMY);
    hq->RegisterId(NewUnitId());
    hq->SetLocation(Province(7));
    CountryOf("EGT").AddUnit(hq);
    hq->SetParent(parent);
    return hq;
  }
  static CTheatre& EgtTheatre() { return *CountryOf("EGT").GetAIStrategy().GetTheatres().GetHeadData(); }
  static std::vector<CUnit*> InOrder(const CList<CUnit*>& units)
  {
    std::vector<CUnit*> out;
    for (CUnit* unit : units)
      out.push_back(unit);
    return out;
  }
};
} // namespace

// Two headquarters under the agent's army: A with two divisions, B with one. Which units stand for the selection.
TEST_F(AIUnitTransferTest, HeadquartersStandInForAllTheirDivisionsTwoLevelsUpAtMost)
{
  CAIUnit& agent = ArmyAgent();
  CUnit* top = Headquarters(m_Army);
  CUnit* a = Headquarters(top);
  CUnit* b = Headquarters(top);
  const std::vector<CUnit*> divisions = Divisions(3, 7);
  divisions[0]->SetParent(a);
  divisions[1]->SetParent(a);
  divisions[2]->SetParent(b);
  const struct
  {
    const char* name;
    std::vector<CUnit*> selected;
    bool bRetreating;
    std::vector<CUnit*> expected;
  } cases[] = {
      {"all three: both, then their parent", {divisions[0], divisions[1], divisions[2]}, false, {top}},
      {"one of A's: nothing merges", {divisions[0], divisions[2]}, false, {divisions[0], b}},
      {"A's two: A alone", {divisions[0], divisions[1]}, false, {a}},
      {"B retreating stays split", {divisions[0], divisions[1], divisions[2]}, true, {divisions[2], a}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    b->SetRetreating(c.bRetreating);
    CList<CUnit*> selected;
    for (CUnit* unit : c.selected)
      selected.Append(unit);
    CList<CUnit*> parents;
    for (CUnit* unit : c.selected)
      if (!parents.Contains(unit->GetParent()))
        parents.Append(unit->GetParent());
    agent.MergeUnitsUpwards(selected, parents);
    EXPECT_EQ(InOrder(selected), c.expected);
  }
  b->SetRetreating(false);
}

// Without a theatre nothing is offered. With one, a division on the receiving front scores highest; one that would
// leave its province to the enemy is never offered, and the area keeps what it needs.
TEST_F(AIUnitTransferTest, TheDivisionsNearestTheReceivingFrontGoFirstAndTheAreaKeepsItsShare)
{
  CAIUnit& agent = ArmyAgent();
  const std::vector<CUnit*> behind = Divisions(3, 7);
  const std::vector<CUnit*> front = Divisions(2, 6);
  agent.SortUnits();
  TakeDueCommands(m_Game->GetSession());
  EXPECT_TRUE(agent.SelectTransferUnits(2, false, EgtTheatre(), 0.0f).IsEmpty());

  agent.SetTheatre(static_cast<int32_t>(EgtTheatre().GetId().GetNumber()));
  const CList<CUnit*> one = agent.SelectTransferUnits(1, false, EgtTheatre(), 0.0f);
  ASSERT_EQ(one.GetSize(), 1);
  EXPECT_EQ(one.GetHeadData()->GetLocation(), Province(6));
  // All asked for: what the area keeps, and what must stay to face Dunmere, is not given.
  const CList<CUnit*> all = agent.SelectTransferUnits(10, false, EgtTheatre(), 1.0f);
  EXPECT_LT(all.GetSize(), 5);
}
