// The theatre agent's estimates on the sample world: the divisions an owner area needs from its objectives, the
// pressure across its border and its garrison values, cut for a country of several theatres and for a third
// country's area; the protection value of a province beside a hostile country; the agent's divisions in an area.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aineedsmemo.h"
#include "ai/aiprogress.h"
#include "ai/aistrategy.h"
#include "country/country.h"
#include "map/areas.h"
#include "map/theatre.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/ai/agentfixture.h"
#include "state/currentgamestate.h"
#include "unit/unitqueries.h"
#include "support/aiobject.h"
#include "support/relations.h"
#include "unit/unit.h"
#include "unit/unitqueries.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }
CCountry& CountryOf(const char* letters) { return *Find(letters).GetCountry(); }
CProvince* Province(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }

CList<CProvince*> Provinces(const std::vector<int32_t>& ids)
{
  CList<CProvince*> list;
  for (const int32_t id : ids)
    list.Append(Province(id));
  return list;
}

CUnit* FirstOfKind(const char* letters, CUnit::EKind kind)
{
  for (CUnit* unit : CountryOf(letters).GetUnits())
    if (unit->GetUnitKind() == kind)
      return unit;
  return nullptr;
}

// The land units standing in the province, moved to another.
void MoveArmies(int32_t from, int32_t to)
{
  std::vector<CUnit*> standing;
  for (CUnit* unit : Province(from)->GetUnits())
    if (unit->IsArmy())
      standing.push_back(unit);
  for (CUnit* unit : standing)
    unit->SetLocation(Province(to));
}

class AIUnitNeedsTest : public AgentTest
{
protected:
  // An agent of the country without a theatre, commanding one of its divisions (named, not taken), whose plan's
  // area of operations is the list given.
  CAIUnit& DivisionAgent(const char* letters, const std::vector<int32_t>& opsArea)
  {
    CAIUnit& agent = NewAgent(Find(letters));
    CUnit* division = FirstOfKind(letters, CUnit::KIND_DIVISION);
    division->GetPlan().SetOpsArea(Provinces(opsArea));
    agent.SetUnit(division);
    return agent;
  }

  int32_t Needed(CAIUnit& agent, const COwnerArea* area, int32_t* strength = nullptr)
  {
    CList<const COwnerArea*> visited;
    return agent.CalcNeededAreaDivs(area, strength, visited, false);
  }
  // Eastgate's theatre agent of the theatre, under full control, its area of operations and protected areas
  // worked out.
  CAIUnit& TheatreAgent(CTheatre& theatre)
  {
    CAIUnit& agent = NewAgent(Find("EGT"));
    agent.SetTheatre(static_cast<int32_t>(theatre.GetId().GetNumber()));
    agent.SetUnit(FirstOfKind("EGT", CUnit::KIND_THEATRE));
    AIOf(Find("EGT")).SetFullControl(true);
    agent.UpdateUnitOpsArea(&theatre);
    agent.CalcProtectAreas();
    return agent;
  }

};
} // namespace

// Westmarch's area (Westmark 1, Highmoor 2) with Amberton (3) and Fenwick (4) taken by a far-off Eastgate, their
// own units moved out to Millford: each province across the border presses with half a division when its
// infrastructure is 0.3 or less and nobody stands in it, with a whole one for each hostile land unit in it (the sum
// rounded).
TEST_F(AIUnitNeedsTest, ThePressureAcrossTheBorderCountsEachHostileUnitAndAFloorByInfrastructure)
{
  const struct
  {
    const char* name;
    int32_t fenwickInfrastructure;
    int32_t unitsInFenwick;
    int32_t needed;
  } cases[] = {
      {"nobody across, both poor: two halves", 300, 0, 1},
      {"nobody across, Fenwick better: a half and a whole", 1000, 0, 2},
      {"one hostile division in poor Fenwick counts whole", 300, 1, 2},
      {"three hostile land units count three", 300, 3, 4},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    const CTorDate& now = CCurrentGameState::GetInstance()->GetCurrentDate();
    for (const int32_t id : {3, 4})
    {
      MoveArmies(id, 5);
      Province(id)->ChangeController(Find("EGT"), now, false, true, false);
    }
    Province(3)->SetInfrastructure(CFixedPoint::FromRaw(300));
    Province(4)->SetInfrastructure(CFixedPoint::FromRaw(c.fenwickInfrastructure));
    // Divisions first, then the army above them.
    std::vector<CUnit*> hostile;
    for (const CUnit::EKind kind : {CUnit::KIND_DIVISION, CUnit::KIND_ARMY})
      for (CUnit* unit : CountryOf("EGT").GetUnits())
        if (unit->GetUnitKind() == kind && static_cast<int32_t>(hostile.size()) < c.unitsInFenwick)
          hostile.push_back(unit);
    ASSERT_EQ(static_cast<int32_t>(hostile.size()), c.unitsInFenwick);
    for (CUnit* unit : hostile)
      unit->SetLocation(Province(4));
    CountryOf("EGT").SetAlignmentCord({CFixedPoint(200), CFixedPoint::FromRaw(15500)});
    CAIUnit& agent = DivisionAgent("WMA", {});
    agent.AnalyseFront(Provinces({1, 2}));
    ASSERT_EQ(agent.GetEnemyBorderProvinces().GetSize(), 2);
    int32_t strength = 0;
    EXPECT_EQ(Needed(agent, Province(1)->GetOwnerArea(), &strength), c.needed);
    // The enemy's strength met is what the hostile units across the border weigh in battle, and nothing else.
    int64_t hostileStrength = 0;
    for (const CUnit* unit : hostile)
      hostileStrength += GetCombatStrength(*unit).GetRaw();
    EXPECT_EQ(strength, hostileStrength);
    EXPECT_EQ(strength > 0, c.unitsInFenwick > 0);
  }
}

// The floor of 1, the objectives an area holds, the cut for a third country's area (a subject's is kept) and for a
// country of two theatres facing few enemy sub-units, and an enemy's area answered by the attack estimate.
TEST_F(AIUnitNeedsTest, TheNeedCountsObjectivesAndIsCutForThirdCountriesAndSeveralTheatres)
{
  // An own area without objectives, pressure or garrison values.
  CAIUnit& alone = DivisionAgent("WMA", {});
  EXPECT_EQ(Needed(alone, Province(1)->GetOwnerArea()), 1);

  // Three objectives in Lakeland's area: cut to 2 for Westmarch; kept for Lakeland in its subject Dunmere's area.
  const std::vector<CObjective> three(3, CObjective(3, 10, false, 0));
  CAIUnit& third = DivisionAgent("WMA", {3});
  third.GetUnit()->GetPlan().SetObjectives(three);
  EXPECT_EQ(Needed(third, Province(3)->GetOwnerArea()), 2);
  ASSERT_EQ(CountryOf("DUN").GetOverlord().GetIndex(), Find("LKL").GetIndex());
  CAIUnit& overlord = DivisionAgent("LKL", {9});
  overlord.GetUnit()->GetPlan().SetObjectives(std::vector<CObjective>(3, CObjective(9, 10, false, 0)));
  EXPECT_EQ(Needed(overlord, Province(9)->GetOwnerArea()), 3);

  // Eastgate's area is Dunmere's enemy's: the attack estimate, the strength total untouched.
  CAIUnit& enemy = DivisionAgent("DUN", {});
  int32_t strength = 7;
  EXPECT_EQ(Needed(enemy, Province(6)->GetOwnerArea(), &strength), 1);
  EXPECT_EQ(strength, 7);

  // Nine in Westmarch's own area under a second theatre, against Eastgate's units in Fenwick.
  Restart();
  CUnit* division = FirstOfKind("EGT", CUnit::KIND_DIVISION);
  Province(4)->ChangeController(Find("EGT"), CCurrentGameState::GetInstance()->GetCurrentDate(), false, true, false);
  MoveArmies(4, 5);
  division->SetLocation(Province(4));
  const int32_t subUnits = division->GetSubUnitCount();
  ASSERT_LE(subUnits, 2);
  CountryOf("EGT").SetAlignmentCord({CFixedPoint(200), CFixedPoint::FromRaw(15500)});
  CAIUnit& twice = DivisionAgent("WMA", {1});
  twice.GetUnit()->GetPlan().SetObjectives(std::vector<CObjective>(8, CObjective(1, 10, false, 0)));
  twice.AnalyseFront(Provinces({1}));
  // 8 objectives and one division across the border.
  EXPECT_EQ(Needed(twice, Province(1)->GetOwnerArea()), 9);
  CList<CTheatre*>& theatres = CountryOf("WMA").GetAIStrategy().GetTheatres();
  theatres.Append(new CTheatre(Find("WMA")));
  EXPECT_EQ(Needed(twice, Province(1)->GetOwnerArea()), 4);
  CTheatre* added = theatres.GetTailData();
  theatres.Remove(added);
  delete added;
}

// A province of no points and no supply of its own beside a hostile controller protects nothing; the supply source
// beside it does, and a threatened province weighs 200 more.
TEST_F(AIUnitNeedsTest, AnExposedProvinceBesideAHostileCountryProtectsNothing)
{
  CAIUnit& agent = DivisionAgent("EGT", {});
  ASSERT_EQ(Province(8)->GetPoints(), 0);
  ASSERT_NE(Province(8)->GetSupplierProvince(), 8);
  ASSERT_TRUE(CountryOf("EGT").GetAIStrategy().IsHostile(Find("DUN")));
  EXPECT_EQ(agent.GetProvinceProtectionValue(Province(8)), 0.0f);
  const float source = agent.GetProvinceProtectionValue(Province(6));
  EXPECT_GT(source, 100.0f) << "the capital and its own supply";
  agent.GetThreatenedProvinces().Append(Province(6));
  EXPECT_EQ(agent.GetProvinceProtectionValue(Province(6)), source + 200.0f);
  EXPECT_GE(agent.GetProvinceGarrisonValue(Province(6), false), 100.0f) << "the capital";
}

// A fort weighs three times its level in a garrison value where a holder that threatens the country (Dunmere, by a
// threat of 100) borders the province over a passable crossing: Dunmere (9) beside Eastgate (6) and Greywall (8),
// not across Frosthold's (7) impassable crossing to Greywall, and nobody once Eastgate holds Dunmere.
TEST_F(AIUnitNeedsTest, AFortCountsWhereAThreateningHolderBordersTheProvince)
{
  const struct
  {
    int32_t province;
    std::vector<int32_t> dunmereHolds;
    float fortTerm;
  } cases[] = {
      {6, {9}, 6.0f},
      {8, {9}, 6.0f},
      {7, {9, 8}, 0.0f},
      {6, {}, 0.0f},
  };
  CountryOf("EGT").GetAIStrategy().AddThreat(Find("DUN"), 100);
  CAIUnit& agent = DivisionAgent("EGT", {});
  CModifierDefinition* fort = CModifierDefinition::Get(MODIFIER_FORT_LEVEL);
  for (const auto& c : cases)
  {
    for (const int32_t id : {6, 7, 8, 9})
      Province(id)->SetController(Find("EGT"));
    for (const int32_t id : c.dunmereHolds)
      Province(id)->SetController(Find("DUN"));
    CProvince& province = *Province(c.province);
    const float without = agent.GetProvinceGarrisonValue(&province, false);
    province.GetProvinceModifier().AddValue({CFixedPoint(2), fort});
    EXPECT_EQ(agent.GetProvinceGarrisonValue(&province, false) - without, c.fortTerm) << c.province;
    province.GetProvinceModifier().AddValue({CFixedPoint(-2), fort});
  }
}

// Only the agent's own divisions count in an area, by where they stand; hostile armies only on unfriendly ground.
TEST_F(AIUnitNeedsTest, AreaDivisionsAreTheAgentsOwnAndHostileArmiesStandOnUnfriendlyGround)
{
  CUnit* top = FirstOfKind("EGT", CUnit::KIND_THEATRE);
  CTorAI* ai = GiveAIObject(Find("EGT"));
  m_AIs.push_back(ai);
  auto& agent = *m_Agents.emplace_back(std::make_unique<CAIUnit>(Find("EGT"), ai));
  ASSERT_TRUE(agent.AssignUnit(top));
  int32_t divisions = 0;
  for (const CUnit* unit : CountryOf("EGT").GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->FindNearestAIUnit() == &agent)
      ++divisions;
  ASSERT_GT(divisions, 0);
  EXPECT_EQ(agent.CountAreaDivisions(Province(6)->GetOwnerArea()), divisions);
  EXPECT_EQ(agent.CountAreaDivisions(Province(9)->GetOwnerArea()), 0);
  const int32_t inDunmere = [] {
    int32_t count = 0;
    for (const CUnit* unit : Province(9)->GetUnits())
      count += unit->IsArmy() ? 1 : 0;
    return count;
  }();
  ASSERT_GT(inDunmere, 0);
  EXPECT_EQ(agent.CountHostileArmies(Provinces({6, 8, 9})), inDunmere);
}

// The walk over a theatre's areas keeps what their estimates read (the border's holders, the garrison posts by
// area, each area's own part): the theatre's total and the enemy strength met are what the areas give asked one
// by one. Eastgate's theatre as the sample has it; with Greywall taken by
// Dunmere, whose overlord Lakeland is not hostile until set far off; with Dunmere's divisions in Greywall and in
// Dunmere; with two objectives in Eastgate's capital; and with a second theatre, where each area's need is cut
// by the enemy sub-units beside it.
TEST_F(AIUnitNeedsTest, TheTheatresWalkAddsUpWhatItsAreasAnswerAlone)
{
  const struct
  {
    const char* name;
    bool greywallTaken;
    bool lakelandFarOff;
    int32_t objectives;
    bool secondTheatre;
    int32_t total;
    // Where the objectives lie, and whether a player's plan names them (the area beside an objective then counts
    // its border with a holder that is no potential enemy).
    int32_t objectiveProvince = 6;
    bool player = false;
  } cases[] = {
      {"one area", false, false, 0, false, 1},
      {"Greywall taken", true, false, 0, false, 2},
      {"Greywall taken by a hostile bloc", true, true, 0, false, 5},
      {"and two objectives", true, true, 2, false, 7},
      {"and a second theatre, with twenty objectives", true, true, 20, true, 13},
      {"Greywall taken, with a player's two objectives in it", true, false, 2, false, 5, 8, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.greywallTaken)
    {
      Province(8)->ChangeController(Find("DUN"), CCurrentGameState::GetInstance()->GetCurrentDate(), false, true, false);
      int32_t moved = 0;
      for (CUnit* unit : CountryOf("DUN").GetUnits())
        if (unit->GetUnitKind() == CUnit::KIND_DIVISION && moved++ % 2 == 0)
          unit->SetLocation(Province(8));
    }
    if (c.lakelandFarOff)
      CountryOf("LKL").SetAlignmentCord({CFixedPoint(200), CFixedPoint::FromRaw(15500)});
    CTheatre& theatre = *CountryOf("EGT").GetAIStrategy().GetTheatres().GetHeadData();
    CAIUnit& agent = NewAgent(Find("EGT"));
    agent.SetTheatre(static_cast<int32_t>(theatre.GetId().GetNumber()));
    agent.SetUnit(FirstOfKind("EGT", CUnit::KIND_THEATRE));
    AIOf(Find("EGT")).SetFullControl(!c.player);
    agent.GetUnit()->GetPlan().SetObjectives(
        std::vector<CObjective>(c.objectives, CObjective(c.objectiveProvince, 10, false, 0)));
    agent.UpdateUnitOpsArea(&theatre);
    agent.CalcProtectAreas();
    CList<CTheatre*>& theatres = CountryOf("EGT").GetAIStrategy().GetTheatres();
    if (c.secondTheatre)
      theatres.Append(new CTheatre(Find("EGT")));
    int32_t alone = 0;
    int32_t expected = 0;
    CList<const COwnerArea*> visited;
    for (const COwnerArea* area : theatre.GetAreas())
      if (area != nullptr && area->IsValid())
        expected += agent.CalcNeededAreaDivs(area, &alone, visited, true);
    EXPECT_EQ(expected, c.total);
    int32_t walked = 0;
    EXPECT_EQ(agent.CalcNeededTheatreDivs(walked), expected);
    EXPECT_EQ(walked, alone);
    if (c.secondTheatre)
    {
      CTheatre* added = theatres.GetTailData();
      theatres.Remove(added);
      delete added;
    }
  }
}

// Estimates with and without the pacts weighed, asked of the same areas in one scope in either order (the theatre's
// walk and the transport's share one at a full pass), each answer what that question alone answers: with Greywall
// (8) held by hostile Dunmere the two differ until the two countries sign a pact.
TEST_F(AIUnitNeedsTest, OneScopeAnswersTheQuestionsWithAndWithoutPactsAsEachAloneDoes)
{
  for (const bool pact : {false, true})
    for (const bool pactsFirst : {true, false})
    {
      SCOPED_TRACE(std::string(pact ? "a pact" : "no pact") + (pactsFirst ? ", pacts first" : ", pacts last"));
      Restart();
      Province(8)->ChangeController(Find("DUN"), CCurrentGameState::GetInstance()->GetCurrentDate(), false, true,
                                    false);
      for (CUnit* unit : CountryOf("DUN").GetUnits())
        if (unit->GetUnitKind() == CUnit::KIND_DIVISION)
          unit->SetLocation(Province(8));
      CountryOf("LKL").SetAlignmentCord({CFixedPoint(200), CFixedPoint::FromRaw(15500)});
      if (pact)
        MakeRelation<CNap>(Find("EGT"), Find("DUN"));
      ASSERT_TRUE(CountryOf("EGT").GetAIStrategy().IsHostile(Find("DUN")));
      CTheatre& theatre = *CountryOf("EGT").GetAIStrategy().GetTheatres().GetHeadData();
      CAIUnit& agent = TheatreAgent(theatre);
      // Each area's answer and the enemy strength met, asked alone or in the one scope.
      const auto ask = [&agent](const COwnerArea* area, bool pactAware)
      {
        int32_t strength = 0;
        CList<const COwnerArea*> visited;
        const int32_t needed = agent.CalcNeededAreaDivs(area, &strength, visited, pactAware);
        return std::pair<int32_t, int32_t>(needed, strength);
      };
      std::vector<const COwnerArea*> areas;
      for (const COwnerArea* area : theatre.GetAreas())
        if (area != nullptr && area->IsValid())
          areas.push_back(area);
      std::vector<std::pair<int32_t, int32_t>> alone[2];
      for (const bool pactAware : {false, true})
        for (const COwnerArea* area : areas)
          alone[pactAware].push_back(ask(area, pactAware));
      EXPECT_EQ(alone[0] != alone[1], !pact) << "the pact alone decides whether the two questions differ";
      const CAIUnit::CNeedsScope scope(agent);
      for (const bool pactAware : {pactsFirst, !pactsFirst})
        for (size_t at = 0; at < areas.size(); ++at)
          EXPECT_EQ(ask(areas[at], pactAware), alone[pactAware][at]) << at << " " << pactAware;
    }
}

// Walks one after another on one game each read the game as it is then: once Lakeland's bloc is no longer far off
// and half of Dunmere's divisions have left Greywall, the second walk adds up what the areas answer alone then, not
// what the first walk found.
TEST_F(AIUnitNeedsTest, EachWalkReadsTheGameAsItIsThen)
{
  Restart();
  Province(8)->ChangeController(Find("DUN"), CCurrentGameState::GetInstance()->GetCurrentDate(), false, true, false);
  std::vector<CUnit*> inGreywall;
  for (CUnit* unit : CountryOf("DUN").GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_DIVISION)
      inGreywall.push_back(unit);
  ASSERT_GE(inGreywall.size(), 2u);
  for (CUnit* unit : inGreywall)
    unit->SetLocation(Province(8));
  const CPoint<CFixedPoint> lakeland = CountryOf("LKL").GetAlignmentCord();
  CountryOf("LKL").SetAlignmentCord({CFixedPoint(200), CFixedPoint::FromRaw(15500)});
  CTheatre& theatre = *CountryOf("EGT").GetAIStrategy().GetTheatres().GetHeadData();
  CAIUnit& agent = TheatreAgent(theatre);
  const auto alone = [&](int32_t& strength)
  {
    strength = 0;
    int32_t total = 0;
    CList<const COwnerArea*> visited;
    for (const COwnerArea* area : theatre.GetAreas())
      if (area != nullptr && area->IsValid())
        total += agent.CalcNeededAreaDivs(area, &strength, visited, true);
    return total;
  };
  int32_t before = 0;
  const int32_t neededBefore = alone(before);
  int32_t walked = 0;
  EXPECT_EQ(agent.CalcNeededTheatreDivs(walked), neededBefore);
  EXPECT_EQ(walked, before);

  CountryOf("LKL").SetAlignmentCord(lakeland);
  for (size_t index = 0; index < inGreywall.size(); index += 2)
    inGreywall[index]->SetLocation(Province(9));
  int32_t after = 0;
  const int32_t neededAfter = alone(after);
  ASSERT_NE(after, before);
  ASSERT_NE(neededAfter, neededBefore);
  walked = 0;
  EXPECT_EQ(agent.CalcNeededTheatreDivs(walked), neededAfter);
  EXPECT_EQ(walked, after);
}

// The border the estimates read is the one the agent holds now: worked out again, or taken from a save into an agent
// that had worked out another. Westmarch's front (Westmark 1, Highmoor 2) faces Amberton (3) and Fenwick (4), taken
// by a far-off Eastgate, with three of its land units in Fenwick; each estimate is asked in a scope of its own and
// also outside one, and must be what an agent that only ever held that border answers.
TEST_F(AIUnitNeedsTest, TheEstimatesReadTheBorderAsItIsAfterEveryChange)
{
  Restart();
  const CTorDate& now = CCurrentGameState::GetInstance()->GetCurrentDate();
  for (const int32_t id : {3, 4})
  {
    MoveArmies(id, 5);
    Province(id)->ChangeController(Find("EGT"), now, false, true, false);
  }
  Province(3)->SetInfrastructure(CFixedPoint::FromRaw(300));
  // Divisions first, then the army above them.
  int32_t placed = 0;
  for (const CUnit::EKind kind : {CUnit::KIND_DIVISION, CUnit::KIND_ARMY})
    for (CUnit* unit : CountryOf("EGT").GetUnits())
      if (unit->GetUnitKind() == kind && placed < 3)
      {
        unit->SetLocation(Province(4));
        ++placed;
      }
  ASSERT_EQ(placed, 3);
  CountryOf("EGT").SetAlignmentCord({CFixedPoint(200), CFixedPoint::FromRaw(15500)});
  const COwnerArea* area = Province(1)->GetOwnerArea();
  const auto asked = [this, area](CAIUnit& agent)
  {
    std::pair<int32_t, int32_t> answers;
    {
      const CAIUnit::CNeedsScope scope(agent);
      answers.first = Needed(agent, area);
    }
    answers.second = Needed(agent, area);
    return answers;
  };
  const auto savedWith = [](CAIUnit& agent, const std::vector<int32_t>& border)
  {
    SSavedAgent saved;
    agent.SaveProgress(saved);
    saved.unit = CID();
    saved.front[SSavedAgent::FRONT_ENEMY_BORDER] = border;
    return saved;
  };
  CAIUnit& agent = DivisionAgent("WMA", {});
  agent.AnalyseFront(Provinces({1, 2}));
  ASSERT_EQ(agent.GetEnemyBorderProvinces().GetSize(), 2);
  const std::pair<int32_t, int32_t> both = asked(agent);
  EXPECT_EQ(both.first, both.second);

  // Fenwick's three units gone from the border, then back with it: each answer that of an agent holding only that.
  for (const std::vector<int32_t>& border : {std::vector<int32_t>{3}, std::vector<int32_t>{3, 4}, std::vector<int32_t>{}})
  {
    SCOPED_TRACE(testing::Message() << border.size() << " border provinces");
    const SSavedAgent saved = savedWith(agent, border);
    CAIUnit& fresh = DivisionAgent("WMA", {});
    fresh.RestoreProgress(saved);
    agent.RestoreProgress(saved);
    ASSERT_EQ(agent.GetEnemyBorderProvinces().GetSize(), static_cast<int32_t>(border.size()));
    EXPECT_EQ(asked(agent), asked(fresh));
    EXPECT_EQ(asked(agent) == both, border.size() == 2);
  }
  agent.AnalyseFront(Provinces({1, 2}));
  EXPECT_EQ(asked(agent), both);
  agent.AnalyseFront(Provinces({}));
  EXPECT_EQ(asked(agent), asked(DivisionAgent("WMA", {})));
}
