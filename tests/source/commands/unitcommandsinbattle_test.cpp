// What a move command does to a unit in battle, to a fleet on a sortie and where no way leads, on the battle tests'
// small world (provinces 1 to 8 of land in a row, 9 a sea; AAA at war with BBB).
#include "commands/unitcommands.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "net/session.h"
#include "orders/sortieorder.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/combat/combatworld.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
class MoveInBattleTest : public CombatWorldTest
{
protected:
  // Sent by the host, which acts for every country without a player.
  static void Move(CUnit& unit, int32_t province)
  {
    CMoveCommand command(&unit, province, true, false, false);
    command.SetSenderMachineId(CSession::FIRST_MACHINE_ID);
    command.Execute();
  }
  CUnit& Fleet(int32_t at, const char* owner) { return Unit(CUnit::KIND_NAVY, at, owner, {"destroyer"}); }
  static CTorDate Today() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }
  // Outlives the provinces that name it.
  COwnerArea m_Area;
};

TEST_F(MoveInBattleTest, ARetreatLeavesEachBattleBySideTheUnitFightsOnAndTouchesNoOtherUnit)
{
  // 1 and 2 are AAA's and neighbours: the army holding 2 may fall back into 1.
  for (const auto& [from, to] : {std::pair{1, 2}, std::pair{2, 1}})
  {
    CAdjacency next;
    next.neighbour = to;
    next.cost = 4000;
    Province(from)->GetTemplate()->AddAdjacency(next);
  }
  m_Map->RebuildSearchGraph();
  for (const int32_t id : {1, 2})
  {
    Province(id)->SetController(Tag("AAA"));
    Province(id)->SetOwnerArea(&m_Area);
  }
  // Standing in 2, the army attacks into 3 and holds 2 against an attack from 3.
  CUnit& army = Army(2, "AAA");
  CUnit& defender = Army(3, "BBB");
  CUnit& attacker = Army(3, "BBB");
  CLandCombat& into = Battle<CLandCombat>(3);
  into.AddAttackingUnit(&army);
  into.AddDefendingUnit(&defender);
  CLandCombat& held = Battle<CLandCombat>(2);
  held.AddAttackingUnit(&attacker);
  held.AddDefendingUnit(&army);
  ASSERT_TRUE(army.GetCombats().Contains(&into) && army.GetCombats().Contains(&held));

  Move(army, CMoveCommand::RETREAT);
  EXPECT_FALSE(army.IsInCombat());
  for (const CCombat* battle : {static_cast<CCombat*>(&into), static_cast<CCombat*>(&held)})
    for (const CCombatant* side : {battle->GetAttacker(), battle->GetDefender()})
      EXPECT_FALSE(side->GetUnits().Contains(&army)) << battle->GetProvince()->GetId();
  EXPECT_TRUE(army.IsRetreating());
  EXPECT_EQ(army.GetPath(), std::vector<int32_t>{1}) << "the held province's side sends it back";
  EXPECT_TRUE(into.GetDefender()->GetUnits().Contains(&defender));
  EXPECT_TRUE(held.GetAttacker()->GetUnits().Contains(&attacker));
  EXPECT_FALSE(defender.IsRetreating());
  EXPECT_FALSE(attacker.IsRetreating());
}

TEST_F(MoveInBattleTest, AFleetHeldInANavalBattleOnlyAsksToBreakOffAndKeepsARunningCounter)
{
  const struct
  {
    int32_t counter;
    int32_t expected;
  } cases[] = {{0, 1}, {3, 3}};
  for (const auto& c : cases)
  {
    CNavalCombat& battle = Battle<CNavalCombat>(9);
    CUnit& fleet = Fleet(9, "AAA");
    battle.AddAttackingUnit(&fleet);
    battle.AddDefendingUnit(&Fleet(9, "BBB"));
    fleet.SetDisengageCounter(c.counter);
    ASSERT_FALSE(fleet.CanDisengage());
    const COrder* order = fleet.GetOrder();
    const CTorDate started = fleet.GetStartDate();

    Move(fleet, 8);
    EXPECT_EQ(fleet.GetPossibleRetreat(), 8) << c.counter;
    EXPECT_EQ(fleet.GetDisengageCounter(), c.expected) << c.counter;
    EXPECT_TRUE(fleet.GetPath().empty()) << c.counter;
    EXPECT_EQ(fleet.GetOrder(), order) << c.counter;
    EXPECT_EQ(fleet.GetStartDate(), started) << c.counter;
    EXPECT_TRUE(battle.GetAttacker()->GetUnits().Contains(&fleet)) << c.counter;
  }
}

TEST_F(MoveInBattleTest, AFleetOnASortieOnlyGainsTheTargetAsItsRouteIsLastWaypoint)
{
  CUnit& fleet = Fleet(9, "AAA");
  fleet.SetOrder(CreateOrder(&fleet, KEYWORD_SORTIE, Province(9)));
  auto* sortie = dynamic_cast<CNavalSortieOrder*>(fleet.GetOrder());
  ASSERT_NE(sortie, nullptr);
  fleet.SetStartDate(CTorDate());

  Move(fleet, 8);
  Move(fleet, 7);
  EXPECT_EQ(fleet.GetOrder(), sortie) << "the sortie goes on";
  EXPECT_EQ(sortie->GetWaypoints(), (std::vector<CProvince*>{Province(9), Province(8), Province(7)}));
  EXPECT_EQ(fleet.GetStartDate(), CTorDate()) << "the move's own dates are not set";
  EXPECT_EQ(fleet.GetUnreachableTarget(), nullptr);
}

TEST_F(MoveInBattleTest, AMoveWithoutAWayOnlyRemembersTheTargetAndTheDay)
{
  CUnit& army = Army(2, "AAA");
  ASSERT_TRUE(army.SetPath({3}, true));
  const COrder* order = army.GetOrder();
  Move(army, 9);
  EXPECT_EQ(army.GetUnreachableTarget(), Province(9));
  EXPECT_EQ(army.GetUnreachableDate(), Today());
  EXPECT_EQ(army.GetPath(), std::vector<int32_t>{3});
  EXPECT_EQ(army.GetOrder(), order);
}
} // namespace

namespace
{
// The sea 9 made a strait whose land side 8 the country given controls; listing itself as its own sea crossing
// when asked. The strait goes again when the case ends: the map counts its straits for the whole process.
class StraitMoveTest : public MoveInBattleTest
{
protected:
  void MakeStrait(const char* holder, bool ownCrossing)
  {
    Province(8)->SetController(Tag(holder));
    Province(9)->SetStraitLandProvince(8);
    if (ownCrossing && !m_Crossing)
    {
      CAdjacency crossing;
      crossing.kind = ADJACENCY_SEA;
      crossing.neighbour = 9;
      Province(9)->GetTemplate()->AddAdjacency(crossing);
      m_Crossing = true;
    }
  }
  void TearDown() override
  {
    Province(9)->SetStraitLandProvince(0);
    MoveInBattleTest::TearDown();
  }
  bool m_Crossing = false;
};
} // namespace

// Where no way leads, a target that lists itself as its own sea crossing and is a strait held by the mover's enemy
// keeps the target the unit remembered before; any other failed search remembers the new one.
TEST_F(StraitMoveTest, AFailedMoveToAStraitListingItselfAsItsCrossingAndClosedToTheOwnerKeepsTheLastTarget)
{
  struct Case
  {
    const char* holder;
    bool ownCrossing;
    bool kept;
  };
  // The crossing, once listed, stays for the later cases.
  for (const Case& c : {Case{"BBB", false, false}, Case{"BBB", true, true}, Case{"AAA", true, false}})
  {
    SCOPED_TRACE(std::string(c.holder) + (c.ownCrossing ? " with its own crossing" : " without"));
    MakeStrait(c.holder, c.ownCrossing);
    CUnit& army = Army(2, "AAA");
    const CTorDate earlier = CTorDate::FromText("1935.6.1.0");
    army.SetUnreachableTarget(Province(5), earlier);
    Move(army, 9);
    EXPECT_EQ(army.GetUnreachableTarget(), c.kept ? Province(5) : Province(9));
    EXPECT_EQ(army.GetUnreachableDate(), c.kept ? earlier : Today());
    EXPECT_TRUE(army.GetPath().empty());
  }
}
