// The theatre agent's land movement on the sample world: the front capacity of a province, the wanted counts the
// front records get, the moves that send the front force to them and the reserve that reinforces them, read back
// from the commands the country AI posts.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aiunitland_local.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "province/province.h"
#include "source/ai/agentfixture.h"
#include "source/ai/landfixture.h"
#include "state/currentgamestate.h"
#include "support/infantrydivisions.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace landtest;

// A province beside the enemy can take divisions up to the stacking limit; one without an enemy neighbour takes none
// unless it lies in the area of operations.
TEST_F(AIUnitLandTest, TheFrontCapacityNeedsAnEnemyNeighbourOrTheAreaOfOperations)
{
  CAIUnit& agent = ArmyAgent();
  SetArea(agent, {6});
  EXPECT_GT(agent.CalcFrontCapacity(Province(6)), 0);
  EXPECT_EQ(agent.CalcFrontCapacity(Province(7)), 0);
  SetArea(agent, {6, 7});
  EXPECT_GT(agent.CalcFrontCapacity(Province(7)), 0);
  // Beside the small Dunmere, no more than it has divisions, or two while it has none (it has a port).
  EXPECT_LE(agent.CalcFrontCapacity(Province(6)), agent.CalcFrontCapacity(Province(7)));
}

// At war, divisions behind the front go to the front provinces that want them; a division already standing in one
// keeps its post without a command.
TEST_F(AIUnitLandTest, TheFrontForceGoesToTheFrontAndADivisionAtItsPostStays)
{
  CAIUnit& agent = ArmyAgent();
  CUnit* atPost = Division(6);
  CUnit* behind = Division(7);
  CUnit* second = Division(7);
  SetArea(agent, {6, 8});
  const std::map<uint32_t, int32_t> moves = Move(agent);
  EXPECT_TRUE(m_Moved);
  EXPECT_EQ(moves.count(atPost->GetId().GetNumber()), 0u) << "no command for the division at its post";
  for (const CUnit* division : {behind, second})
  {
    const auto found = moves.find(division->GetId().GetNumber());
    ASSERT_NE(found, moves.end());
    EXPECT_TRUE(found->second == 6 || found->second == 8) << found->second;
  }
  EXPECT_FALSE(agent.IsFullPassPending()) << "the phase clears the full-pass request";
}

// Seven divisions over records of weights 6, 3 and 1: shares of 4.2, 2.1 and 0.7 give 4, 2 and 0, and the carry
// of 1.0 goes to the record wanting least. The divisions at Frosthold's record stay while it wants one; the others
// fill the records in their order, each taken while its post keeps its share.
TEST_F(AIUnitLandTest, TheWantedCountsFollowTheWeightsAndTheCarryGoesToTheRecordWantingLeast)
{
  CAIUnit& agent = ArmyAgent();
  Divisions(7, 7);
  SetArea(agent, {6, 7, 8});
  SetWeights(agent, {{6, 6.0f}, {8, 3.0f}, {7, 1.0f}});
  ASSERT_GE(agent.CalcFrontCapacity(Province(6)), 4);
  const std::map<int32_t, int32_t> moves = CountByProvince(Move(agent));
  const auto& records = agent.GetFrontWeights();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]->wanted, 4);
  EXPECT_EQ(records[1]->wanted, 2);
  EXPECT_EQ(records[2]->wanted, 1);
  EXPECT_EQ(moves, (std::map<int32_t, int32_t>{{6, 4}, {8, 1}}));
  EXPECT_EQ(records[0]->assigned, 4);
  // Of the six in the line (the sort holds the seventh in reserve) Frosthold keeps the last: taking it would leave
  // Frosthold's record further below its share than Greywall's.
  EXPECT_EQ(records[2]->present, 1);
}

// A record whose province the enemy holds is no longer counted afresh: it keeps what it wanted and had, and still
// draws divisions while it has fewer than it wants.
TEST_F(AIUnitLandTest, ARecordOnEnemyGroundKeepsItsCountsAndIsStillATarget)
{
  // Dunmere's divisions far away, so that one of the two at Eastgate may leave.
  for (CUnit* unit : CountryOf("DUN").GetUnits())
    if (unit->IsArmy())
      unit->SetLocation(Province(3));
  CAIUnit& agent = ArmyAgent();
  Divisions(2, 6);
  SetArea(agent, {6});
  SetWeights(agent, {{9, 5.0f}, {6, 1.0f}});
  CFrontRecord& held = *agent.GetFrontWeights()[0];
  held.wanted = 1;
  held.assigned = 0;
  held.present = 0;
  held.capacity = 7;
  const std::map<uint32_t, int32_t> moves = Move(agent);
  EXPECT_EQ(held.wanted, 1);
  EXPECT_EQ(held.capacity, 7);
  EXPECT_EQ(CountByProvince(moves)[9], 1) << "one division ordered into Dunmere";
  EXPECT_EQ(held.assigned, 1);
  EXPECT_EQ(held.present, 0);
}

// Where no division of the line can go, a reserve division reinforces a record that has none: the nearest fit one,
// but never one 80 or more away. Greywall lies 57 from Frosthold and 80 from Eastgate.
TEST_F(AIUnitLandTest, TheReserveReinforcesOnlyFromCloserThanEighty)
{
  // A power ratio of 3 makes the reserve's strength limit 0.7: a marked division at 0.8 stays in the reserve.
  const struct
  {
    int32_t province;
    bool sent;
  } cases[] = {{7, true}, {6, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.province);
    Restart();
    Prepare();
    CAIUnit& agent = ArmyAgent();
    m_Army->GetPlan().SetOurPower(CFixedPoint(3));
    CUnit* reserve = Division(c.province);
    SetCondition(*reserve, 800, 950);
    AIOf(Find("EGT")).GetUnitRecord(*reserve).reserve = true;
    SetArea(agent, {8});
    const int32_t distance = Province(8)->GetDistanceTo(Province(c.province));
    ASSERT_EQ(distance < 80, c.sent) << distance;
    const std::map<uint32_t, int32_t> moves = Move(agent);
    ASSERT_EQ(agent.GetReserveDivisions().GetSize(), c.sent ? 0 : 1);
    EXPECT_EQ(moves.count(reserve->GetId().GetNumber()), c.sent ? 1u : 0u);
    EXPECT_EQ(AIOf(Find("EGT")).GetUnitRecord(*reserve).reserve, !c.sent);
    EXPECT_EQ(m_Moved, c.sent);
  }
}

// The split of the divisions: without front records every division is a garrison, without garrison candidates every
// division belongs to the front.
TEST_F(AIUnitLandTest, TheForcesSplitByTheFrontAndTheGarrisonCandidates)
{
  CAIUnit& agent = ArmyAgent();
  Divisions(3, 7);
  SetArea(agent, {6, 8});
  agent.SortUnits();
  ASSERT_FALSE(agent.GetFrontWeights().empty());
  CList<CArmy*> garrisons;
  std::vector<CFrontRecord*> targets;
  int32_t garrisonCount = -1;
  int32_t frontCount = -1;
  agent.SplitFrontAndGarrison(agent.GetFrontWeights(), garrisons, targets, garrisonCount, frontCount);
  EXPECT_EQ(garrisonCount, 0);
  EXPECT_EQ(frontCount, 3);
  agent.SplitFrontAndGarrison({}, garrisons, targets, garrisonCount, frontCount);
  EXPECT_EQ(garrisonCount, 3);
  EXPECT_EQ(frontCount, 0);
}

// A sub-agent of a theatre, with a supervisor, leaves the moving to its root agent.
TEST_F(AIUnitLandTest, ASubAgentOfATheatreMovesNothing)
{
  CAIUnit& agent = ArmyAgent();
  Division(7);
  SetArea(agent, {6, 8});
  CAIUnit& root = NewAgent(Find("EGT"));
  agent.SetTheatre(1);
  agent.SetUnit(nullptr);
  agent.SetParent(&root);
  EXPECT_TRUE(Move(agent).empty());
  EXPECT_FALSE(m_Moved);
  agent.SetParent(nullptr);
}

// A division deleted between the sort and the phase, and one detached from the agent's army, leave every list and
// get no order; the one left goes to the front.
TEST_F(AIUnitLandTest, ADeletedAndADetachedDivisionLeaveTheListsAndGetNoOrder)
{
  CAIUnit& agent = ArmyAgent();
  // Started and subscribed, as the country AI's agents are, so that it hears of deletions.
  agent.Init();
  CUnit* doomed = Division(7);
  CUnit* detached = Division(7);
  CUnit* kept = Division(7);
  SetArea(agent, {6, 8});
  agent.SortUnits();
  ASSERT_EQ(agent.GetLineDivisions().GetSize(), 3);
  const uint32_t doomedNumber = doomed->GetId().GetNumber();
  CCurrentGameState::GetInstance()->DeleteUnit(doomed, false, 0);
  detached->DetachFromParent(true);
  for (const TAgentUnitList<CArmy*>* list : {&agent.GetDivisions(), &agent.GetArmies(), &agent.GetReserveDivisions()})
    EXPECT_FALSE(list->Contains(detached->AsArmy()));
  EXPECT_EQ(agent.GetLineDivisions().GetSize(), 1);
  EXPECT_EQ(agent.GetDivisions().GetSize(), 1);
  TakeDueCommands(m_Game->GetSession());
  m_Moved = agent.ProcessLandMovement();
  std::map<uint32_t, int32_t> moves;
  for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
    if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
      moves[move->GetUnitRef().GetId().GetNumber()] = move->GetProvince();
  EXPECT_EQ(moves.count(doomedNumber), 0u);
  EXPECT_EQ(moves.count(detached->GetId().GetNumber()), 0u);
  EXPECT_EQ(moves.count(kept->GetId().GetNumber()), 1u);
}

// With the log line a division's best record is found by asking the way to every record; without it the ways are
// asked last, lowest score first: both send every division to the same record. The fronts hold an enemy-held record
// that wants a division (no way leads in while the enemy is checked), records of equal and of unequal scores in
// either order, and divisions already at their posts.
TEST_F(AIUnitLandTest, TheRecordsWaysAskedLastSendTheDivisionsWhereAskingEveryWayDoes)
{
  struct SCase
  {
    const char* name;
    std::vector<SWeight> weights;
    std::vector<int32_t> divisions;
  };
  const SCase cases[] = {
      {"an enemy record first, equal scores", {{9, 5.0f}, {8, 2.0f}, {6, 2.0f}}, {7}},
      {"the same in the other order", {{9, 5.0f}, {6, 2.0f}, {8, 2.0f}}, {7}},
      {"a record half full first", {{8, 3.0f}, {6, 3.0f}}, {7, 8}},
      {"the enemy's, and one half full", {{9, 5.0f}, {8, 3.0f}, {6, 3.0f}}, {7, 8}},
      {"many for few", {{6, 4.0f}, {9, 4.0f}, {8, 1.0f}, {7, 1.0f}}, {7, 7, 7, 8, 6, 3}},
      {"the emptier record second", {{8, 1.0f}, {6, 1.0f}}, {8, 7, 7, 7}},
      {"three records, two divisions far behind", {{8, 1.0f}, {6, 1.0f}, {7, 1.0f}}, {8, 7, 3, 3}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::map<uint32_t, int32_t> moves[2];
    for (const bool logged : {true, false})
    {
      Restart();
      Prepare();
      for (CUnit* unit : CountryOf("DUN").GetUnits())
        if (unit->IsArmy())
          unit->SetLocation(Province(3));
      CAIUnit& agent = ArmyAgent();
      std::vector<uint32_t> numbers;
      for (const int32_t at : c.divisions)
        numbers.push_back(Division(at)->GetId().GetNumber());
      SetArea(agent, {6, 8});
      SetWeights(agent, c.weights);
      for (const std::unique_ptr<CFrontRecord>& record : agent.GetFrontWeights())
        if (record->province->GetId() == 9)
        {
          record->wanted = 1;
          record->capacity = 7;
        }
      RecordingLog log({LOG_AI});
      const ScopedLogSettings settings(logged ? "ai_log = yes" : "ai_log = no");
      // By the divisions' place in the case: their ids differ from one run to the next.
      for (const auto& [number, province] : Move(agent))
        moves[logged ? 0 : 1][static_cast<uint32_t>(std::find(numbers.begin(), numbers.end(), number) - numbers.begin())] =
            province;
      EXPECT_EQ(log.Lines().empty(), !logged);
    }
    EXPECT_FALSE(moves[0].empty());
    EXPECT_EQ(moves[1], moves[0]);
  }
}

// Records given one by one are found as a map written in the same order would find them: each province's last
// record, none for a province never given; the same index twice over leaves no entry of the first filling. An
// agent's record map written so holds the same entries in id order, and an index over it finds what it holds.
TEST(FrontRecordIndexTest, EachProvinceFindsTheLastRecordGivenForItAsAMapWould)
{
  std::vector<std::unique_ptr<CProvince>> owned;
  for (const int32_t id : {7, 3, 12, 5})
    owned.push_back(std::make_unique<CProvince>(id, nullptr));
  const auto province = [&owned](size_t at) -> const CProvince& { return *owned[at]; };
  std::vector<CFrontRecord> records(6);
  const std::vector<std::pair<size_t, size_t>> given = {{0, 0}, {1, 1}, {0, 2}, {2, 3}, {1, 4}, {0, 5}};
  CFrontRecordMap agents;
  for (int32_t filling = 0; filling < 2; ++filling)
  {
    std::map<int32_t, CFrontRecord*> map;
    ai::CFrontRecordIndex index;
    agents.Clear();
    for (const auto& [at, record] : given)
    {
      map[province(at).GetId()] = &records[record];
      index.Add(province(at), &records[record]);
      agents.Set(province(at).GetId(), &records[record]);
    }
    index.Seal();
    const ai::CFrontRecordIndex overAgents(agents);
    EXPECT_EQ(agents.GetEntries(), std::vector<CFrontRecordMap::Entry>(map.begin(), map.end())) << filling;
    for (size_t at = 0; at < owned.size(); ++at)
    {
      const auto found = map.find(province(at).GetId());
      CFrontRecord* const expected = found != map.end() ? found->second : nullptr;
      EXPECT_EQ(index.At(&province(at)), expected) << at << ", filling " << filling;
      EXPECT_EQ(overAgents.At(&province(at)), expected) << at << ", filling " << filling;
      EXPECT_EQ(ai::RecordAt(agents, &province(at)), expected) << at << ", filling " << filling;
      EXPECT_EQ(agents.Contains(province(at).GetId()), expected != nullptr) << at << ", filling " << filling;
    }
    EXPECT_EQ(index.At(&province(0)), &records[5]);
    EXPECT_EQ(index.At(&province(3)), nullptr);
    EXPECT_EQ(index.At(nullptr), nullptr);
    EXPECT_EQ(overAgents.At(nullptr), nullptr);
  }
}

// The land reach turns a way down only where the unit's own test finds none: for divisions on either side of the
// front, at peace and at war, against every province of the map, and it does turn some down.
TEST_F(AIUnitLandTest, TheLandReachRefusesOnlyWaysTheUnitCannotTake)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  int32_t refused = 0;
  for (const bool atWar : {true, false})
  {
    SCOPED_TRACE(atWar ? "at war" : "at peace");
    if (!atWar)
      EndWar(CCountryTag::Find("EGT"), CCountryTag::Find("DUN"));
    for (const int32_t at : {6, 7, 9})
    {
      const CUnit* division = Division(at);
      ai::CLandReach reach;
      for (int32_t id = 1; id < state->GetProvinceCount(); ++id)
      {
        const CProvince* province = Province(id);
        if (province == nullptr)
          continue;
        const bool may = reach.MayMoveTo(*division, *province);
        refused += may ? 0 : 1;
        if (!may)
        {
          EXPECT_FALSE(division->CanMoveTo(province, true, true)) << at << " to " << id;
          EXPECT_FALSE(division->CanMoveTo(province, false, false)) << at << " to " << id;
        }
      }
    }
  }
  EXPECT_GT(refused, 0);
}

// The candidate that a walk in weighing order keeping the lowest score of those that pass would keep: the lowest
// passing score, of equal ones the first weighed; the costly test is asked lowest score first, and of none past the
// first that passes.
TEST(FirstPassingByScoreTest, TheLowestPassingScoreWinsTheFirstOfEqualOnesAndNothingPastItIsAsked)
{
  struct SCase
  {
    const char* name;
    std::vector<float> scores;
    std::vector<bool> passes;
    int32_t chosen;
    int32_t asked;
  };
  const SCase cases[] = {
      {"the lowest passes", {3.0f, 1.0f, 2.0f}, {true, true, true}, 1, 1},
      {"the lowest fails, the next lowest passes", {3.0f, 1.0f, 2.0f}, {true, false, true}, 2, 2},
      {"equal scores: the first weighed", {2.0f, 1.0f, 1.0f}, {true, true, true}, 1, 1},
      {"equal scores, the first weighed fails", {2.0f, 1.0f, 1.0f}, {true, false, true}, 2, 2},
      {"only the highest passes", {1.0f, 2.0f, 3.0f}, {false, false, true}, 2, 3},
      {"none passes", {1.0f, 2.0f}, {false, false}, -1, 2},
      {"no candidates", {}, {}, -1, 0},
      {"many fail: the lowest left each time, of equal ones the first weighed",
       {5.0f, 4.0f, 1.0f, 2.0f, 4.0f, 4.0f, 3.0f},
       {true, false, false, false, false, true, false},
       5,
       6},
      {"many fail and none passes", {3.0f, 1.0f, 2.0f, 5.0f, 4.0f}, {false, false, false, false, false}, -1, 5},
      // A score that compares with nothing keeps the place a walk gives it: first while nothing is below it.
      {"an unordered score",
       {std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f, 0.5f, 3.0f},
       {false, false, true, false, true},
       2,
       4},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> items(c.scores.size());
    std::vector<std::pair<float, int32_t*>> candidates;
    for (size_t at = 0; at < items.size(); ++at)
    {
      items[at] = static_cast<int32_t>(at);
      candidates.emplace_back(c.scores[at], &items[at]);
    }
    int32_t asked = 0;
    const int32_t* chosen = ai::FirstPassingByScore(candidates, [&](const int32_t& item)
    {
      ++asked;
      return c.passes[static_cast<size_t>(item)];
    });
    EXPECT_EQ(chosen != nullptr ? *chosen : -1, c.chosen);
    EXPECT_EQ(asked, c.asked);
  }
}
