// The theatre agent's unit sorting on the sample world: the line and the reserve by the front's state and the
// divisions' condition, the reserve's size by the stance and the area, the fleets that may carry troops and the
// carrier groups of the agent's fleets, the stop of an idle support attack and the count of divisions abroad.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "commands/unitcommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "map/areas.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/ai/landfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/infantrydivisions.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using landtest::CountryOf;
using landtest::Find;
using landtest::Province;
using landtest::SetCondition;

template <typename Unit> bool Holds(const TAgentUnitList<Unit*>& list, const CUnit* unit)
{
  for (const Unit* listed : list)
    if (listed == unit)
      return true;
  return false;
}

// The army's divisions sorted; whether Eastgate fights Dunmere is each test's choice.
class AIUnitSortTest : public landtest::AIArmyTest
{
protected:
  AIUnitSortTest() : AIArmyTest("Sorted ") {}
  void MarkReserve(CUnit& division) { AIOf(Find("EGT")).GetUnitRecord(division).reserve = true; }
  bool IsMarkedReserve(const CUnit& division) { return AIOf(Find("EGT")).GetUnitRecord(division).reserve; }
  // The area of operations: the province given count times; the front is at war when it borders Dunmere.
  static void SetArea(CAIUnit& agent, int32_t province, int32_t count)
  {
    AIArmyTest::SetArea(agent, std::vector<int32_t>(count, province));
  }
};
} // namespace

// The reserve's balance. Fit divisions (1000 / 1000) stand in the line at Frosthold unless a row says otherwise;
// "reserve" rows start with divisions already marked, at the condition given. The power ratio is 0, so the
// reserve's strength limit is 0.2 and a marked division recovers at strength 0.6 and organisation 0.65.
TEST_F(AIUnitSortTest, TheReserveFollowsTheFrontTheStanceAndTheDivisionsCondition)
{
  struct SMarked
  {
    int32_t strength;
    int32_t organisation;
    bool staysInReserve;
  };
  const struct
  {
    const char* name;
    bool atWar;
    int32_t stance;
    int32_t line;
    std::vector<SMarked> marked;
    int32_t reserveSize;
  } cases[] = {
      {"at peace the fit leave the reserve, the rest stay",
       false,
       3,
       12,
       {{340, 760, false}, {300, 900, true}, {500, 600, true}, {1000, 1000, false}},
       2},
      {"at war, 12 in the line, area of 4, stance 3: one enters the reserve", true, 3, 12, {}, 1},
      {"a reserve of 5 fit for release but not recovered is released down to 3, the first first",
       true,
       3,
       12,
       {{500, 900, false}, {500, 900, false}, {500, 900, true}, {500, 900, true}, {500, 900, true}},
       3},
      {"a recovered division goes back to the line at the sort",
       true,
       3,
       12,
       {{700, 700, false}, {590, 900, true}},
       1},
      {"stance 2 wants one in five", true, 2, 12, {}, 2},
      {"a line no longer than one and a half areas keeps no reserve", true, 3, 6, {}, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    SetWarBetween(Find("EGT"), Find("DUN"), c.atWar);
    CAIUnit& agent = ArmyAgent(c.stance);
    SetArea(agent, 6, 4);
    ASSERT_EQ(agent.IsFrontAtWar(), c.atWar);
    Divisions(c.line, 7);
    std::vector<CUnit*> marked = Divisions(static_cast<int32_t>(c.marked.size()), 7);
    for (size_t i = 0; i < marked.size(); ++i)
    {
      SetCondition(*marked[i], c.marked[i].strength, c.marked[i].organisation);
      MarkReserve(*marked[i]);
    }
    agent.SetResortUnits(true);
    agent.SortUnits();
    EXPECT_FALSE(agent.IsResortPending());
    EXPECT_EQ(agent.GetReserveDivisions().GetSize(), c.reserveSize);
    EXPECT_EQ(agent.GetDivisions().GetSize(), c.line + static_cast<int32_t>(c.marked.size()));
    EXPECT_EQ(agent.GetLineDivisions().GetSize() + agent.GetReserveDivisions().GetSize(),
              agent.GetDivisions().GetSize());
    for (size_t i = 0; i < marked.size(); ++i)
    {
      EXPECT_EQ(Holds(agent.GetReserveDivisions(), marked[i]), c.marked[i].staysInReserve) << "marked " << i;
      EXPECT_EQ(IsMarkedReserve(*marked[i]), c.marked[i].staysInReserve) << "marked " << i;
    }
    for (const CArmy* division : agent.GetReserveDivisions())
      EXPECT_TRUE(IsMarkedReserve(*division));
    for (const CArmy* division : agent.GetLineDivisions())
      EXPECT_FALSE(IsMarkedReserve(*division));
  }
}

// The weakest division goes into the reserve, but not one that holds a province beside the enemy alone: the
// next weakest goes instead. Beside another division it may go.
TEST_F(AIUnitSortTest, ADivisionHoldingAnEnemyBorderAloneNeverEntersTheReserve)
{
  for (const bool partnered : {false, true})
  {
    SCOPED_TRACE(partnered ? "with a partner at Greywall" : "alone at Greywall");
    Restart();
    CAIUnit& agent = ArmyAgent(3);
    SetArea(agent, 6, 4);
    ASSERT_TRUE(agent.IsFrontAtWar());
    // Eastgate's own divisions stand at Frosthold too.
    for (CUnit* unit : CountryOf("EGT").GetUnits())
      if (unit->GetUnitKind() == CUnit::KIND_DIVISION)
        unit->SetLocation(Province(7));
    std::vector<CUnit*> line = Divisions(partnered ? 10 : 11, 7);
    SetCondition(*line[4], 800, 800);
    CUnit* weakest = Divisions(1, 8).front();
    SetCondition(*weakest, 400, 500);
    if (partnered)
      Divisions(1, 8);
    agent.SortUnits();
    ASSERT_EQ(agent.GetReserveDivisions().GetSize(), 1);
    EXPECT_EQ(agent.GetReserveDivisions().GetHeadData(), partnered ? weakest : line[4]);
  }
}

// A division without sub-units is no division.
TEST_F(AIUnitSortTest, AnEmptyDivisionIsNoDivision)
{
  CAIUnit& agent = ArmyAgent(3);
  SetArea(agent, 6, 4);
  auto* empty = new CArmy(Find("EGT"));
  empty->RegisterId(NewUnitId());
  empty->SetLocation(Province(7));
  CountryOf("EGT").AddUnit(empty);
  empty->SetParent(m_Army);
  CUnit* division = Divisions(1, 7).front();
  agent.SortUnits();
  EXPECT_TRUE(Holds(agent.GetArmies(), empty));
  EXPECT_FALSE(Holds(agent.GetDivisions(), empty));
  EXPECT_FALSE(Holds(agent.GetSubHQs(), empty));
  EXPECT_TRUE(Holds(agent.GetLineDivisions(), division));
  EXPECT_TRUE(Holds(agent.GetSubHQs(), m_Army)) << "the army itself is a headquarters of the agent";
  EXPECT_TRUE(agent.GetAirborneDivisions().IsEmpty());
}

// Sorted again after divisions went to another agent or came back, the lists hold exactly the units the agent
// commands then, in the country's order, with nothing left of the sort before.
TEST_F(AIUnitSortTest, ASortAgainListsExactlyTheUnitsCommandedThenInTheCountrysOrder)
{
  CAIUnit& agent = ArmyAgent(3);
  CAIUnit& other = NewAgent(Find("EGT"));
  const std::vector<CUnit*> divisions = Divisions(4, 7);
  const auto listed = [](const TAgentUnitList<CArmy*>& list)
  {
    std::vector<const CUnit*> units;
    for (const CArmy* army : list)
      units.push_back(army);
    return units;
  };
  const std::vector<std::vector<bool>> handedAway = {
      {false, false, false, false}, {false, true, false, true}, {true, true, true, true}, {false, false, false, true},
      {false, false, false, false}};
  for (const std::vector<bool>& away : handedAway)
  {
    std::vector<const CUnit*> kept;
    for (size_t i = 0; i < divisions.size(); ++i)
    {
      divisions[i]->SetAIUnit(away[i] ? &other : nullptr);
      if (!away[i])
        kept.push_back(divisions[i]);
    }
    SCOPED_TRACE(kept.size());
    agent.SortUnits();
    std::vector<const CUnit*> armies = {m_Army};
    armies.insert(armies.end(), kept.begin(), kept.end());
    EXPECT_EQ(listed(agent.GetDivisions()), kept);
    EXPECT_EQ(listed(agent.GetLineDivisions()), kept);
    EXPECT_EQ(listed(agent.GetArmies()), armies);
    EXPECT_EQ(listed(agent.GetSubHQs()), std::vector<const CUnit*>{m_Army});
    EXPECT_TRUE(agent.GetReserveDivisions().IsEmpty());
    EXPECT_EQ(agent.GetDivisions().GetSize(), static_cast<int32_t>(kept.size()));
  }
}

// Eastgate's fleet (a transport and a carrier) under the agent may carry troops unless a ship needs repair and it
// carries none; an air group of another agent flying from its carrier is the agent's too.
TEST_F(AIUnitSortTest, FleetsThatNeedRepairCarryNoTroopsAndCarrierGroupsFollowTheirFleet)
{
  CUnit* fleet = nullptr;
  for (CUnit* unit : CountryOf("EGT").GetUnits())
    if (unit->IsNavy())
      fleet = unit;
  ASSERT_NE(fleet, nullptr);
  CSubUnit* carrier = nullptr;
  for (const auto& ship : fleet->GetSubUnits())
    if (ship->GetDefinition().GetCarrierSize() > CFixedPoint())
      carrier = ship.get();
  ASSERT_NE(carrier, nullptr);
  CAIUnit& agent = ArmyAgent(3);
  CAIUnit& other = NewAgent(Find("EGT"));
  fleet->SetAIUnit(&agent);

  auto* group = new CAir(Find("EGT"));
  group->RegisterId(NewUnitId());
  std::unique_ptr<CSubUnit> wing = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("cag_fighter"));
  wing->RegisterId(NewUnitId());
  group->AddSubUnit(std::move(wing));
  group->SetLocation(fleet->GetLocation());
  CountryOf("EGT").AddUnit(group);
  group->SetBase(&static_cast<CShip*>(carrier)->GetCarrierBase());
  group->SetAIUnit(&other);

  const struct
  {
    int32_t carrierStrength;
    bool carries;
  } cases[] = {{1000, true}, {700, false}, {760, true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.carrierStrength);
    carrier->SetManpowerStrength(carrier->GetMaxManpowerStrength() * CFixedPoint::FromRaw(c.carrierStrength));
    carrier->SetEquipmentStrength(carrier->GetMaxEquipmentStrength() * CFixedPoint::FromRaw(c.carrierStrength));
    agent.SortUnits();
    ASSERT_EQ(agent.GetNavies().size(), 1u);
    EXPECT_EQ(agent.NeedsRepair(fleet), !c.carries);
    EXPECT_EQ(Holds(agent.GetTransportNavies(), fleet), c.carries);
    EXPECT_EQ(agent.GetTotalTransportCapacity(), c.carries ? fleet->GetTransportCapacity() : 0);
    EXPECT_TRUE(Holds(agent.GetAirUnitSet(), group));
  }
  group->SetBase(nullptr);
  agent.SortUnits();
  EXPECT_FALSE(Holds(agent.GetAirUnitSet(), group)) << "off the carrier it is the other agent's";
}

// The agent's air groups stand shortest range first (carrier fighters 600, fighters 700), those of one range in
// the country's order; sorted again without one, the rest keep that order.
TEST_F(AIUnitSortTest, AirGroupsStandByRangeAndThenInTheCountrysOrder)
{
  CAIUnit& agent = ArmyAgent(3);
  std::vector<CUnit*> groups;
  for (const char* type : {"fighter", "cag_fighter", "fighter", "cag_fighter"})
  {
    auto* group = new CAir(Find("EGT"));
    group->RegisterId(NewUnitId());
    std::unique_ptr<CSubUnit> wing = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
    wing->RegisterId(NewUnitId());
    group->AddSubUnit(std::move(wing));
    group->SetLocation(Province(7));
    CountryOf("EGT").AddUnit(group);
    group->SetAIUnit(&agent);
    groups.push_back(group);
  }
  const auto listed = [&agent]()
  {
    std::vector<const CUnit*> units;
    for (const CAir* air : agent.GetAirUnitSet())
      units.push_back(air);
    return units;
  };
  agent.SortUnits();
  EXPECT_EQ(listed(), (std::vector<const CUnit*>{groups[1], groups[3], groups[0], groups[2]}));
  CAIUnit& other = NewAgent(Find("EGT"));
  groups[1]->SetAIUnit(&other);
  agent.SortUnits();
  EXPECT_EQ(listed(), (std::vector<const CUnit*>{groups[3], groups[0], groups[2]}));
}

// A division on a support attack whose battles hold no enemy any more is stopped by command; one in no battle at
// all likewise; a division on a plain move is left alone.
TEST_F(AIUnitSortTest, AnIdleSupportAttackIsStopped)
{
  CAIUnit& agent = ArmyAgent(3);
  std::vector<CUnit*> divisions = Divisions(2, 7);
  AIOf(Find("EGT")).MoveUnitTo(KEYWORD_SUPPORT_ATTACK, divisions[0], 6);
  AIOf(Find("EGT")).MoveUnitTo(KEYWORD_MOVE_ORDER, divisions[1], 6);
  for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
    command->Execute();
  ASSERT_EQ(divisions[0]->GetOrderType(), KEYWORD_SUPPORT_ATTACK);
  agent.SortUnits();
  int32_t cancels = 0;
  for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
  {
    if (dynamic_cast<CCancelMovementCommand*>(command.get()) != nullptr)
      ++cancels;
    command->Execute();
  }
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(divisions[0]->GetOrderType(), KEYWORD_NONE);
  EXPECT_EQ(divisions[1]->GetOrderType(), KEYWORD_MOVE_ORDER);
}

// The divisions abroad: those the AI sees heading for a partner's ground joined to the capital's areas (Dunmere,
// Eastgate's subject here, fights beside it), the rest where they stand. Seven divisions, so that the walk reaches
// most of them with their headings found ahead; each row gives every division's heading (0: none, where it stands
// counts).
TEST_F(AIUnitSortTest, DivisionsHeadingForAPartnersJoinedGroundCountAsAbroad)
{
  StartWar(Find("EGT"), Find("WMA"))->AddAttacker(Find("DUN"));
  ASSERT_TRUE(CountryOf("EGT").IsAlliedOrCobelligerent(Find("DUN")));
  CountryOf("DUN").SetOverlord(Find("EGT"));
  CountryOf("DUN").SetPuppet(true);
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
  CAIUnit& agent = ArmyAgent(3);
  const std::vector<CUnit*> divisions = Divisions(7, 7);
  ASSERT_NE(Province(9)->GetOwnerArea()->GetSupplierArea(), nullptr);
  ASSERT_EQ(Province(9)->GetOwnerArea()->GetSupplierArea(), CountryOf("EGT").GetCapitalArea()->GetSupplierArea());
  struct SRow
  {
    std::vector<int32_t> headings;
    int32_t abroad;
  };
  const std::vector<SRow> rows = {
      {{9, 0, 9, 9, 0, 0, 9}, 4}, {{0, 0, 0, 0, 0, 0, 0}, 0}, {{9, 9, 9, 9, 9, 9, 9}, 7},
      {{0, 9, 0, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0, 9, 0}, 1}, {{9, 9, 0, 0, 0, 0, 8}, 2},
  };
  for (const SRow& row : rows)
  {
    for (size_t at = 0; at < divisions.size(); ++at)
      AIOf(Find("EGT")).SetAIDestination(*divisions[at], row.headings[at]);
    agent.SortUnits();
    EXPECT_EQ(agent.GetDivisionsAbroad(), row.abroad) << ::testing::PrintToString(row.headings);
  }
  // Standing on the partner's ground with no heading counts too.
  divisions[3]->SetLocation(Province(9));
  for (CUnit* division : divisions)
    AIOf(Find("EGT")).SetAIDestination(*division, 0);
  agent.SortUnits();
  EXPECT_EQ(agent.GetDivisionsAbroad(), 1);
}
