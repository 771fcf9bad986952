// The theatre agent's front on the sample world: the area of operations its theatre's borders give (posted as one
// plan command and read back by executing it), the provinces behind it, the plan axis, a lower unit's area, the
// weights of the front provinces and the defence line, and the areas that host and client hold alike.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aiprogress.h"
#include "ai/aistrategy.h"
#include "ai/aiunitland_local.h"
#include "commands/plancommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "map/areaborder.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "source/ai/agentfixture.h"
#include "source/map/drawnworld.h"
#include "state/idcounters.h"
#include "state/currentgamestate.h"
#include "support/aiobject.h"
#include "support/infantrydivisions.h"
#include "support/provincetestaccess.h"
#include "support/wars.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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

std::vector<int32_t> Ids(const CList<CProvince*>& provinces)
{
  std::vector<int32_t> ids;
  for (const CProvince* province : provinces)
    ids.push_back(province->GetId());
  return ids;
}

// A border of the theatre: the country across it, whether it faces a war, its provinces.
struct SBorder
{
  const char* across;
  bool front;
  std::vector<int32_t> provinces;
};

// The country's alignment far from Westmarch's (a potential enemy of it) or near it.
void PlaceAlignment(const char* letters, bool far)
{
  CountryOf(letters).SetAlignmentCord({CFixedPoint(far ? 200 : -15), CFixedPoint::FromRaw(15500)});
}

class AIUnitFrontTest : public AgentTest
{
protected:
  // The country's first theatre, with the borders given in place of its own.
  CTheatre& Theatre(const char* letters, const std::vector<SBorder>& borders)
  {
    CTheatre& theatre = *CountryOf(letters).GetAIStrategy().GetTheatres().GetHeadData();
    while (!theatre.GetFronts().empty())
      theatre.RemoveFront(theatre.GetFronts().front().get());
    for (const SBorder& given : borders)
    {
      auto border = std::make_unique<CAreaBorder>();
      border->GetProvinces() = given.provinces;
      border->SetLocalEnemy(Find(given.across));
      border->SetFront(given.front);
      theatre.AddFront(std::move(border), false);
    }
    return theatre;
  }
  CTheatre& Theatre(const char* letters) { return *CountryOf(letters).GetAIStrategy().GetTheatres().GetHeadData(); }

  // An agent of the country commanding its theatre's headquarters (named, not taken: no command) under the
  // country's AI object, which the AI plays alone unless said.
  CAIUnit& Agent(const char* letters, bool pureAI = true)
  {
    AIOf(Find(letters)).SetFullControl(pureAI);
    CAIUnit& agent = NewAgent(Find(letters));
    CTheatre& theatre = Theatre(letters);
    agent.SetTheatre(static_cast<int32_t>(theatre.GetId().GetNumber()));
    agent.SetUnit(theatre.GetUnit());
    return agent;
  }

  // WMA's agent led by one of its divisions, which stands three times in its line: null without a division.
  CAIUnit* LineDivisionsAgent()
  {
    CAIUnit& agent = Agent("WMA");
    CArmy* division = nullptr;
    for (CUnit* unit : CountryOf("WMA").GetUnits())
      if (unit->GetUnitKind() == CUnit::KIND_DIVISION)
        division = unit->AsArmy();
    if (division == nullptr)
      return nullptr;
    agent.SetUnit(division);
    for (int32_t n = 0; n < 3; ++n)
      agent.GetLineDivisions().Append(division);
    return &agent;
  }

  std::vector<std::unique_ptr<CCommand>> Posted() { return TakeDueCommands(m_Game->GetSession()); }

  // The commands of the kind posted since the last call, executed.
  template <typename Command> int32_t ExecutePosted()
  {
    int32_t count = 0;
    for (const std::unique_ptr<CCommand>& command : Posted())
      if (dynamic_cast<Command*>(command.get()) != nullptr)
      {
        command->Execute();
        ++count;
      }
    return count;
  }

};
} // namespace

// Westmarch's theatre over its two provinces: Westmark (1) beside Fenwick (4), Highmoor (2) beside Amberton (3),
// with Fenwick handed to Eastgate where a row says so. Lakeland is Westmarch's ally and never its enemy; Eastgate
// is a potential enemy while its alignment lies far off.
TEST_F(AIUnitFrontTest, TheAreaOfOperationsTakesTheBordersThatFaceDangerAndFallsBackOnTheFearedCountry)
{
  const struct
  {
    const char* name;
    std::vector<SBorder> borders;
    bool player;
    bool fenwickToEastgate;
    bool eastgateFar;
    int32_t lakelandThreat;
    int32_t lakelandAntagonism;
    int32_t objective;
    bool hot;
    std::vector<int32_t> area;
  } cases[] = {
      {"neutral borders", {{"LKL", false, {1, 2}}}, false, false, false, 0, 0, -1, false, {}},
      {"a threat of 120 falls back on the border", {{"LKL", false, {1, 2}}}, false, false, false, 120, 0, -1, false,
       {1, 2}},
      {"a threat of 90 does not", {{"LKL", false, {1, 2}}}, false, false, false, 90, 0, -1, false, {}},
      {"the antagonism counts for the AI alone", {{"LKL", false, {1, 2}}}, false, false, false, 60, 50, -1, false,
       {1, 2}},
      {"not for a player's country", {{"LKL", false, {1, 2}}}, true, false, false, 60, 50, -1, false, {}},
      {"a province on two taken borders", {{"LKL", true, {1, 2}}, {"LKL", true, {2}}}, false, false, false, 0, 0, -1,
       false, {1, 2, 2}},
      {"a potential enemy's border", {{"EGT", false, {1}}, {"LKL", false, {2}}}, false, true, true, 0, 0, -1, false,
       {1}},
      {"a near Eastgate is none", {{"EGT", false, {1}}, {"LKL", false, {2}}}, false, true, false, 0, 0, -1, false, {}},
      {"a hot theatre counts potential enemies only when preparing war", {{"EGT", false, {1}}, {"LKL", false, {2}}},
       false, true, true, 0, 0, -1, true, {}},
      {"a player's objective border, and no potential enemy beside it", {{"EGT", false, {1}}, {"LKL", false, {2}}},
       true, true, true, 0, 0, 3, false, {2}},
      {"the AI alone ignores the objectives", {{"EGT", false, {1}}, {"LKL", false, {2}}}, false, true, true, 0, 0, 3,
       false, {1}},
      {"an objective naming province 0 is skipped", {{"EGT", false, {1}}, {"LKL", false, {2}}}, true, true, true, 0,
       0, 0, false, {1}},
      {"a border without a province in a valid area", {{"LKL", true, {10}}}, false, false, false, 200, 0, -1, false,
       {}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.fenwickToEastgate)
      Province(4)->ChangeController(Find("EGT"), CCurrentGameState::GetInstance()->GetCurrentDate(), false, true,
                                    false);
    PlaceAlignment("EGT", c.eastgateFar);
    CAIStrategy& strategy = CountryOf("WMA").GetAIStrategy();
    strategy.AddThreat(Find("LKL"), c.lakelandThreat);
    strategy.AddAntagonize(Find("LKL"), c.lakelandAntagonism);
    CTheatre& theatre = Theatre("WMA", c.borders);
    theatre.SetHot(c.hot);
    CAIUnit& agent = Agent("WMA", !c.player);
    CUnit& headquarters = *agent.GetUnit();
    headquarters.GetPlan().SetObjectives({});
    if (c.objective >= 0)
      headquarters.GetPlan().SetObjectives({CObjective(c.objective, 10, false, 0)});
    Posted();
    agent.UpdateUnitOpsArea(&theatre);
    EXPECT_EQ(ExecutePosted<CSetPlanOpsAreaCommand>(), 1) << "one command a call";
    EXPECT_EQ(Ids(headquarters.GetPlan().GetOpsArea()), c.area);
    EXPECT_EQ(Ids(agent.GetOpsProvinces()), c.area);
  }
}

// Without a theatre headquarters, or without a theatre, nothing is worked out or posted.
TEST_F(AIUnitFrontTest, OnlyATheatreHeadquartersWithItsTheatreGetsAnArea)
{
  CTheatre& theatre = Theatre("EGT");
  CAIUnit& agent = Agent("EGT");
  Posted();
  agent.UpdateUnitOpsArea(nullptr);
  EXPECT_TRUE(Posted().empty());
  CUnit* division = nullptr;
  for (CUnit* unit : CountryOf("EGT").GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_DIVISION)
      division = unit;
  ASSERT_NE(division, nullptr);
  agent.SetUnit(division);
  agent.UpdateUnitOpsArea(&theatre);
  EXPECT_TRUE(Posted().empty());
  EXPECT_TRUE(agent.GetOpsProvinces().IsEmpty());
}

// Eastgate fights Dunmere across Eastgate (6) and Greywall (8): its front at war, and the weights that war gives.
TEST_F(AIUnitFrontTest, AFrontAtWarWeighsItsSupplySourceAboveThePlainProvinceAndTheQuietOneAtNothing)
{
  CAIUnit& agent = Agent("EGT");
  agent.GetUnit()->GetPlan().SetStance(2);
  agent.UpdateUnitOpsArea(&Theatre("EGT"));
  ASSERT_EQ(Ids(agent.GetOpsProvinces()), (std::vector<int32_t>{6, 8}));
  EXPECT_TRUE(agent.IsFrontAtWar());
  EXPECT_TRUE(agent.IsFrontHostile());
  EXPECT_EQ(Ids(agent.GetEnemyBorderProvinces()), (std::vector<int32_t>{9}));
  ASSERT_NE(agent.FindFrontRecord(6), nullptr);
  ASSERT_NE(agent.FindFrontRecord(8), nullptr);
  ASSERT_EQ(Province(6)->GetSupplierProvince(), 6);
  ASSERT_NE(Province(8)->GetSupplierProvince(), 8);
  EXPECT_GE(agent.FindFrontRecord(6)->weight, agent.FindFrontRecord(8)->weight + 100.0f);
  EXPECT_EQ(agent.GetFrontWeights().front()->province->GetId(), 6);
  EXPECT_FLOAT_EQ(agent.GetTotalFrontWeight(), agent.FindFrontRecord(6)->weight + agent.FindFrontRecord(8)->weight);

  // Frosthold (7) has no hostile neighbour: a record of weight 0.
  agent.SetOpsArea(Provinces({6, 7}));
  ASSERT_NE(agent.FindFrontRecord(7), nullptr);
  EXPECT_EQ(agent.FindFrontRecord(7)->weight, 0.0f);
  EXPECT_GT(agent.FindFrontRecord(6)->weight, 0.0f);
  EXPECT_EQ(agent.GetFrontWeights().size(), 2u);

  // Under stance 3 the supply source starts from 15 instead of 10.
  agent.GetUnit()->GetPlan().SetStance(3);
  agent.SetOpsArea(Provinces({6, 8}));
  EXPECT_EQ(agent.FindFrontRecord(6)->weight - agent.FindFrontRecord(8)->weight, 5.0f);
}

// An army headquarters is placed by the area of operations as the agent holds it after each way of writing it:
// given, worked out from the theatre, taken from a save, each answered as by an agent that was only ever given that
// area (one that kept a copy of an earlier area would place it by that one).
TEST_F(AIUnitFrontTest, TheHeadquartersIsPlacedByTheAreaOfOperationsAfterEveryWriteOfIt)
{
  CAIUnit& agent = Agent("EGT");
  agent.GetUnit()->GetPlan().SetStance(2);
  const auto restored = [&agent](const std::vector<int32_t>& ops)
  {
    SSavedAgent saved;
    agent.SaveProgress(saved);
    saved.unit = CID();
    saved.front[SSavedAgent::FRONT_OPS] = ops;
    agent.RestoreProgress(saved);
  };
  const struct
  {
    const char* name;
    std::function<void()> write;
    std::vector<int32_t> area;
  } steps[] = {
      {"given", [&] { agent.SetOpsArea(Provinces({7})); }, {7}},
      {"worked out from the theatre", [&] { agent.UpdateUnitOpsArea(&Theatre("EGT")); }, {6, 8}},
      {"taken from a save", [&] { restored({7}); }, {7}},
      {"given again", [&] { agent.SetOpsArea(Provinces({8, 6})); }, {8, 6}},
      {"taken from a save again", [&] { restored({6}); }, {6}},
      {"worked out again", [&] { agent.UpdateUnitOpsArea(&Theatre("EGT")); }, {6, 8}},
  };
  std::vector<int32_t> chosen;
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.name);
    step.write();
    ASSERT_EQ(Ids(agent.GetOpsProvinces()), step.area);
    CAIUnit& fresh = Agent("EGT");
    fresh.SetOpsArea(agent.GetOpsProvinces());
    const CProvince* placed = agent.ChooseHQLocation(CUnit::KIND_ARMY);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed, fresh.ChooseHQLocation(CUnit::KIND_ARMY));
    chosen.push_back(placed->GetId());
  }
  std::sort(chosen.begin(), chosen.end());
  EXPECT_GT(std::unique(chosen.begin(), chosen.end()) - chosen.begin(), 1) << "the area decides the place";
}

// At peace, with 3 line divisions along 10 front provinces, the bonus goes to the 4th, 7th and 10th; records of equal
// weight stay in the order they were weighed. A division that is no theatre headquarters gets no threefold weight.
TEST_F(AIUnitFrontTest, InPeaceTheLineDivisionsBonusIsSpreadEvenlyAndEqualWeightsKeepTheirOrder)
{
  CAIUnit* found = LineDivisionsAgent();
  ASSERT_NE(found, nullptr);
  CAIUnit& agent = *found;
  agent.SetOpsArea(Provinces({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_FALSE(agent.IsFrontAtWar());
  std::vector<int32_t> order;
  std::vector<float> weights;
  for (const std::unique_ptr<CFrontRecord>& record : agent.GetFrontWeights())
  {
    order.push_back(record->province->GetId());
    weights.push_back(record->weight);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{4, 7, 10, 1, 2, 3, 5, 6, 8, 9}));
  EXPECT_EQ(weights, (std::vector<float>{30, 30, 30, 10, 10, 10, 10, 10, 10, 10}));

  // An agent without a unit, or with an empty area, keeps its last weighing.
  agent.SetOpsArea(CList<CProvince*>());
  EXPECT_EQ(agent.GetFrontWeights().size(), 10u);
}

// The front is weighed again whenever its area is written: each weighing's records start as new ones, whatever the
// land moves wrote in the last weighing's, a shorter front after a longer one included.
TEST_F(AIUnitFrontTest, AFrontWeighedAgainCarriesNothingOfTheLastWeighingsCounts)
{
  CAIUnit* found = LineDivisionsAgent();
  ASSERT_NE(found, nullptr);
  CAIUnit& agent = *found;
  const auto weighing = [&agent]
  {
    std::vector<std::pair<int32_t, float>> records;
    for (const std::unique_ptr<CFrontRecord>& record : agent.GetFrontWeights())
      records.emplace_back(record->province->GetId(), record->weight);
    return records;
  };
  const auto markCounts = [&agent]
  {
    for (const std::unique_ptr<CFrontRecord>& record : agent.GetFrontWeights())
    {
      record->spare = 0.5f;
      record->wanted = 3;
      record->assigned = 2;
      record->present = 1;
      record->capacity = 4;
    }
  };
  const auto expectNoCounts = [&agent]
  {
    for (const std::unique_ptr<CFrontRecord>& record : agent.GetFrontWeights())
    {
      EXPECT_EQ(record->spare, 0.0f) << record->province->GetId();
      EXPECT_EQ(record->wanted, 0) << record->province->GetId();
      EXPECT_EQ(record->assigned, 0) << record->province->GetId();
      EXPECT_EQ(record->present, 0) << record->province->GetId();
      EXPECT_EQ(record->capacity, 0) << record->province->GetId();
    }
  };
  agent.SetOpsArea(Provinces({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  const std::vector<std::pair<int32_t, float>> first = weighing();
  ASSERT_EQ(first.size(), 10u);

  markCounts();
  agent.SetOpsArea(Provinces({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(weighing(), first);
  expectNoCounts();

  markCounts();
  agent.SetOpsArea(Provinces({2, 3}));
  EXPECT_EQ(weighing().size(), 2u);
  expectNoCounts();
  markCounts();
  agent.SetOpsArea(Provinces({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(weighing(), first);
  expectNoCounts();
}

// Westmarch and Lakeland fight Eastgate together: the provinces behind Westmark (1) are those of both allies.
TEST_F(AIUnitFrontTest, TheRearIsTheAlliedLandTwoStepsBehindTheFront)
{
  StartWar(Find("WMA"), Find("EGT"))->AddAttacker(Find("LKL"));
  ASSERT_TRUE(CountryOf("WMA").IsAlliedOrCobelligerent(Find("LKL")));
  CAIUnit& agent = Agent("WMA");
  agent.CalcRearProvinces(Provinces({1}));
  EXPECT_EQ(Ids(agent.GetRearProvinces()), (std::vector<int32_t>{3, 5}));
  agent.CalcRearProvinces(Provinces({1, 2}));
  EXPECT_EQ(Ids(agent.GetRearProvinces()), (std::vector<int32_t>{5}));
}

// The objective closeness is kept only for enemy border provinces in an objective's area.
TEST_F(AIUnitFrontTest, ObjectiveClosenessNeedsAnObjectiveInTheEnemyBorderProvincesArea)
{
  CAIUnit& agent = Agent("EGT");
  agent.GetUnit()->GetPlan().SetObjectives({CObjective(3, 10, false, 0)});
  agent.SetOpsArea(Provinces({6, 8}));
  ASSERT_EQ(Ids(agent.GetEnemyBorderProvinces()), (std::vector<int32_t>{9}));
  EXPECT_TRUE(agent.GetObjectiveCloseness().empty());
  agent.GetUnit()->GetPlan().SetObjectives({CObjective(9, 10, false, 0)});
  agent.SetOpsArea(Provinces({6, 8}));
  ASSERT_EQ(agent.GetObjectiveCloseness().size(), 1u);
  EXPECT_EQ(agent.GetObjectiveCloseness().begin()->first, 9);
}

// Under stance 0 a supply source defends itself at 100; another front province is defended at 50 by itself or by
// the friendly neighbour behind it.
TEST_F(AIUnitFrontTest, TheDefenceLineNamesWhoDefendsEachFrontProvince)
{
  CAIUnit& agent = Agent("EGT");
  agent.GetUnit()->GetPlan().SetStance(0);
  agent.SetOpsArea(Provinces({6, 8}));
  ASSERT_EQ(agent.GetDefenceRecords().size(), 1u);
  EXPECT_EQ(agent.GetDefenceRecords()[0]->province->GetId(), 6);
  EXPECT_EQ(agent.GetDefenceRecords()[0]->weight, 100.0f);
  agent.SetOpsArea(Provinces({8}));
  ASSERT_EQ(agent.GetDefenceRecords().size(), 1u);
  EXPECT_EQ(agent.GetDefenceRecords()[0]->province->GetId(), 8);
  EXPECT_EQ(agent.GetDefenceRecords()[0]->weight, 50.0f);
  agent.GetUnit()->GetPlan().SetStance(2);
  agent.SetOpsArea(Provinces({6}));
  EXPECT_EQ(agent.FindDefenceRecord(6), nullptr) << "the defence line is for stance 0 alone";
}

// The axis leads from the nearest front province to the nearest objective it can reach by land, under stance 3 or
// 4 only, and is posted only when it changed.
TEST_F(AIUnitFrontTest, TheAxisIsPostedUnderAnAttackingStanceAndOnlyWhenItChanged)
{
  CAIUnit& agent = Agent("EGT");
  CUnit& headquarters = *agent.GetUnit();
  headquarters.GetPlan().SetObjectives({CObjective(9, 10, false, 0)});
  agent.SetOpsArea(Provinces({7, 8}));
  headquarters.GetPlan().SetStance(2);
  Posted();
  agent.UpdatePlanAxis();
  EXPECT_EQ(ExecutePosted<CSetPlanAxisCommand>(), 0) << "no axis under stance 2";
  headquarters.GetPlan().SetStance(3);
  agent.UpdatePlanAxis();
  ASSERT_EQ(ExecutePosted<CSetPlanAxisCommand>(), 1);
  EXPECT_EQ(headquarters.GetPlan().GetPath(), (std::vector<int32_t>{8, 9}));
  agent.UpdatePlanAxis();
  EXPECT_EQ(ExecutePosted<CSetPlanAxisCommand>(), 0) << "the same axis again";
  // A player's country plans no axis of its own.
  CAIUnit& assisting = Agent("EGT", false);
  assisting.SetOpsArea(Provinces({7, 8}));
  headquarters.GetPlan().SetPath({});
  assisting.UpdatePlanAxis();
  EXPECT_EQ(ExecutePosted<CSetPlanAxisCommand>(), 0);
}

// A lower unit's agent: nothing while an agent above its unit commands; a stretch of the allied border at least one
// province wide; and an area found for objectives on allied ground kept over calls.
TEST_F(AIUnitFrontTest, ALowerUnitsAreaIsAStretchOfAnAlliedBorderSizedByItsDivisions)
{
  CUnit* army = nullptr;
  for (CUnit* unit : CountryOf("EGT").GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_ARMY)
      army = unit;
  ASSERT_NE(army, nullptr);
  CAIUnit& top = Agent("EGT");
  CTheatre& theatre = Theatre("EGT");
  army->GetPlan().SetPath({6, 9});
  CAIUnit& sub = Agent("EGT");
  sub.SetTheatre(0);
  sub.SetUnit(army);
  Posted();
  // Below an agent that commands a unit above it, it works out nothing.
  CUnit* above = army->GetParent();
  ASSERT_NE(above, nullptr);
  top.SetUnit(above);
  above->SetAIUnit(&top);
  EXPECT_FALSE(sub.UpdateSubOpsArea());
  EXPECT_TRUE(Posted().empty());
  above->SetAIUnit(nullptr);

  // The axis leaves allied ground after Eastgate (6), on the theatre's border facing Dunmere.
  ASSERT_TRUE(theatre.GetFronts().front()->HoldsProvince(6));
  EXPECT_TRUE(sub.UpdateSubOpsArea());
  EXPECT_EQ(ExecutePosted<CSetPlanOpsAreaCommand>(), 1);
  ASSERT_GE(army->GetPlan().GetOpsArea().GetSize(), 1);
  EXPECT_EQ(army->GetPlan().GetOpsArea().GetHeadData()->GetId(), 6);

  // No front point and objectives on allied ground next to a small enemy area: the border is kept over two calls.
  army->GetPlan().SetPath({});
  army->GetPlan().SetObjectives({CObjective(8, 10, false, 0)});
  for (int32_t call = 0; call < 2; ++call)
  {
    EXPECT_TRUE(sub.UpdateSubOpsArea()) << call;
    EXPECT_EQ(ExecutePosted<CSetPlanOpsAreaCommand>(), 1) << call;
    EXPECT_EQ(Ids(army->GetPlan().GetOpsArea()), (std::vector<int32_t>{6, 8})) << call;
  }
}

// The stretch of one border of 8 provinces that a lower unit takes: its D divisions over its share s = (O + D) / 8
// of the divisions there, O those of other agents; at least one province wide.
TEST_F(AIUnitFrontTest, ALowerUnitsStretchIsAsWideAsItsDivisionsShareOfTheBorder)
{
  const struct
  {
    int32_t own;
    int32_t others;
    int32_t width;
  } cases[] = {{0, 0, 1}, {0, 4, 1}, {4, 4, 4}, {2, 6, 2}, {4, 0, 4}, {1, 0, 1}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.own) + " own, " + std::to_string(c.others) + " others");
    Restart();
    Theatre("EGT", {{"DUN", true, {6, 8, 7, 9, 5, 3, 4, 2}}});
    auto* army = new CArmy(Find("EGT"), CUnit::KIND_ARMY);
    army->RegisterId(NewUnitId());
    army->SetLocation(Province(6));
    CountryOf("EGT").AddUnit(army);
    for (CUnit* division : MakeInfantryDivisions("EGT", std::vector<int32_t>(c.own, 1), "Own "))
      division->SetParent(army);
    CAIUnit& other = Agent("EGT");
    for (CUnit* division : MakeInfantryDivisions("EGT", std::vector<int32_t>(c.others, 1), "Other "))
    {
      division->SetLocation(Province(8));
      division->SetAIUnit(&other);
    }
    army->GetPlan().SetPath({6, 9});
    CAIUnit& sub = Agent("EGT");
    sub.SetTheatre(0);
    sub.SetUnit(army);
    Posted();
    ASSERT_TRUE(sub.UpdateSubOpsArea());
    EXPECT_EQ(ExecutePosted<CSetPlanOpsAreaCommand>(), 1);
    ASSERT_EQ(army->GetPlan().GetOpsArea().GetSize(), c.width);
    EXPECT_EQ(army->GetPlan().GetOpsArea().GetHeadData()->GetId(), 6) << "from the front point";
    for (CUnit* unit : CountryOf("EGT").GetUnits())
      if (unit->GetAIUnit() == &other)
        unit->SetAIUnit(nullptr);
  }
}

namespace
{
// Each computer country's agents as their front stands: theatre, area, and the front records heaviest first.
std::string AgentFronts()
{
  std::string text;
  for (const char* computer : {"EGT", "DUN"})
    if (CTorAI* ai = CountryOf(computer).GetAI())
      for (const CAIUnit* agent : ai->GetUnitAIs())
      {
        text += std::string(computer) + " theatre " + std::to_string(agent->GetTheatreId()) + " area";
        for (const int32_t id : Ids(agent->GetOpsProvinces()))
          text += " " + std::to_string(id);
        text += " weights";
        for (const std::unique_ptr<CFrontRecord>& record : agent->GetFrontWeights())
          text += " " + std::to_string(record->province->GetId()) + ":" + std::to_string(record->weight);
        text += "; ";
      }
  return text;
}
} // namespace

// Nothing of the front is saved: the agents made for a loaded game work out the same front in their first pass.
TEST_F(AIUnitFrontTest, AfterALoadTheAgentsWorkOutTheSameFrontInTheirFirstPass)
{
  for (const char* player : {"WMA", "LKL"})
    for (const char* computer : {"EGT", "DUN"})
      StartWar(Find(player), Find(computer));
  ASSERT_TRUE(m_Game->AdvanceHours(30));
  m_Game->RunFrame(0.0f);
  const std::string before = AgentFronts();
  ASSERT_NE(before.find("EGT theatre"), std::string::npos);
  const std::string saved = SaveBody(false);
  Start();
  ASSERT_TRUE(LoadBody(saved, false));
  ASSERT_TRUE(m_Game->AdvanceHours(1));
  EXPECT_EQ(AgentFronts(), before);
}

namespace
{
using AIUnitFrontTwoMachineTest = TwoMachineTest;

// Each computer country's theatre headquarters' area of operations and axis as its plan holds them.
std::string PlanAreas(const CGameState& state)
{
  std::string text;
  for (const char* computer : {"EGT", "DUN"})
    for (const CTheatre* theatre : CountryOf(computer).GetAIStrategy().GetTheatres())
      if (const CUnit* headquarters = theatre->GetUnit())
      {
        text += std::string(computer) + " " + std::to_string(headquarters->GetId().GetNumber()) + " area";
        for (const int32_t id : Ids(headquarters->GetPlan().GetOpsArea()))
          text += " " + std::to_string(id);
        text += " path";
        for (const int32_t id : headquarters->GetPlan().GetPath())
          text += " " + std::to_string(id);
        text += "; ";
      }
  return text;
}
} // namespace

// The computer countries at war against the players' for 10 days: the host's agents post their theatres' areas of
// operations as plan commands, and host and client hold the same areas day by day; the save writes them.
TEST_F(AIUnitFrontTwoMachineTest, TheComputerTheatresAreasReadTheSameOnHostAndClientAndAreSaved)
{
  constexpr int32_t DAYS = 10;
  const auto play = [](CHeadlessGame& game, SMachineReport& report)
  {
    for (const char* player : {"WMA", "LKL"})
      for (const char* computer : {"EGT", "DUN"})
        StartWar(Find(player), Find(computer));
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      report.notes["day " + std::to_string(day)] = PlanAreas(game.GetGameState());
      if (day == DAYS)
      {
        const std::string save = SaveBody(false);
        report.notes["saved ops_area"] = save.find("ops_area=") != std::string::npos ? "yes" : "no";
      }
    });
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string key = "day " + std::to_string(day);
    EXPECT_EQ(Note(run.client, key), Note(run.host, key)) << key;
  }
  // Eastgate and Dunmere face each other across their borders.
  const std::string last = Note(run.host, "day " + std::to_string(DAYS));
  EXPECT_NE(last.find("EGT"), std::string::npos) << last;
  EXPECT_EQ(last.find("area;"), std::string::npos) << "every computer theatre has an area: " << last;
  EXPECT_EQ(Note(run.host, "saved ops_area"), "yes");
  EXPECT_EQ(Note(run.client, "saved ops_area"), "yes");
}

// An area at the top of a drawn grid borders one small area for each column below it: an enemy's in one column, or
// in none. Every neighbour counts wherever it stands in the area's list.
class EnemyNeighbourTest : public DrawnAreaWorldTest
{
protected:
  void TearDown() override
  {
    EndEveryWar();
    DrawnAreaWorldTest::TearDown();
  }
};

// The neighbour walks that read the map's tables meet the neighbours and controllers that the provinces themselves
// give, in adjacency order: across passable adjacencies only or across any, after a controller changes, and for a
// province that is not the map's.
TEST_F(EnemyNeighbourTest, NeighbourHoldersFromTheMapsTablesAreThoseOfTheProvinces)
{
  Draw(5, 3, {}, {{1, 2, 3}});
  // Across the middle row's ends: an impassable crossing, which only the walk across any adjacency takes.
  m_Map->GetTemplate(6)->AddAdjacency({ADJACENCY_IMPASSABLE, 10, 0, 0, 0});
  LayOwned("AABBC" "ABBCC" "CCABA", CFixedPoint::FromRaw(100));
  using SVisit = std::pair<int32_t, int32_t>;
  const auto read = [this](const CProvince& province, bool passableOnly)
  {
    std::vector<SVisit> visits;
    for (const CAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
      if (const CProvince* neighbour = m_Map->GetProvince(adjacency.neighbour);
          (!passableOnly || adjacency.kind != ADJACENCY_IMPASSABLE) && neighbour != nullptr &&
          neighbour->GetTemplate() != nullptr && neighbour->GetTemplate()->IsLand())
        visits.emplace_back(adjacency.neighbour, neighbour->GetController().GetIndex());
    return visits;
  };
  const auto walk = [](const CProvince& province, bool passableOnly)
  {
    std::vector<SVisit> visits;
    const auto visit = [&visits](int32_t id, const CCountryTag& holder)
    {
      visits.emplace_back(id, holder.GetIndex());
      return false;
    };
    if (passableOnly)
      ai::AnyLandNeighbourHolder<true>(&province, visit);
    else
      ai::AnyLandNeighbourHolder<false>(&province, visit);
    return visits;
  };
  const auto compareAll = [&](const char* when)
  {
    for (int32_t id = 1; id <= 15; ++id)
      for (const bool passableOnly : {true, false})
        EXPECT_EQ(walk(Province(id), passableOnly), read(Province(id), passableOnly))
            << when << ": province " << id << (passableOnly ? ", passable" : ", any");
  };
  compareAll("laid");
  ASSERT_NE(walk(Province(6), false), walk(Province(6), true)) << "the impassable crossing counts for one walk only";
  ProvinceTestAccess::SetController(Province(7), TagOf('C'));
  compareAll("province 7 taken by C");
  // A walk stops at the first neighbour it is told of.
  int32_t told = 0;
  EXPECT_TRUE(ai::AnyLandNeighbourHolder(&Province(7), [&told](int32_t, const CCountryTag&) { return ++told > 0; }));
  EXPECT_EQ(told, 1);
  // A copy of a province is not the map's: its neighbours are read from the provinces themselves.
  CProvince copy(7, m_Map->GetTemplate(7));
  EXPECT_EQ(walk(copy, true), read(copy, true));
}

TEST_F(EnemyNeighbourTest, AnEnemyAreaIsFoundAmongManyNeighboursWhereverItStands)
{
  constexpr int32_t COLUMNS = 40;
  for (const int32_t enemyColumn : {0, 1, 2, 6, 7, 14, 15, 30, 31, 39, -1})
  {
    SCOPED_TRACE(enemyColumn);
    Draw(COLUMNS, 2, {}, {}, 4);
    std::string below;
    for (int32_t column = 0; column < COLUMNS; ++column)
      below += column == enemyColumn ? 'B' : column % 2 == 0 ? 'C' : 'D';
    LayOwned(std::string(COLUMNS, 'A') + below, CFixedPoint::FromRaw(100));
    StartWar(TagOf('A'), TagOf('B'));
    const COwnerArea* top = AreaOf(1);
    ASSERT_EQ(top->GetNeighbours().GetSize(), COLUMNS);
    EXPECT_EQ(HasEnemyNeighbour(top), enemyColumn >= 0);
    EXPECT_FALSE(HasEnemyNeighbour(AreaOf(COLUMNS + 4))) << "C and D are at peace with all";
    if (enemyColumn >= 0)
    {
      // The enemy's province changes hands and back between two questions of one walk.
      const int32_t enemy = COLUMNS + 1 + enemyColumn;
      const auto hand = [this, enemy](char letter)
      {
        const CCountryTag old = Province(enemy).GetController();
        ProvinceTestAccess::SetController(Province(enemy), TagOf(letter));
        COwnerArea::UpdateForProvince(&Province(enemy), TagOf(letter), old);
      };
      hand('C');
      EXPECT_FALSE(HasEnemyNeighbour(top)) << "the enemy's province taken by C";
      hand('B');
      EXPECT_TRUE(HasEnemyNeighbour(top)) << "the enemy's province back";
    }
    EndEveryWar();
    EXPECT_FALSE(HasEnemyNeighbour(top)) << "at peace";
  }
}
