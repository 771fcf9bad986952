/*
 * Moves units over a small table of numbered provinces and checks where they stand, what is left
 * of their way and how far they are along the step under way. The first group sets path, progress,
 * order and battle state directly and asks for the result at once; the hourly group starts from a
 * placed unit and lets hours pass. The thread through both is the path: its front is the next
 * province, progress counts towards that one step, and a completed step takes the front off. Wars,
 * fleets and province controllers belong to the shared world, so they are set up before the units
 * are asked.
 */
#include "unit/unit.h"

#include "combat/combat.h"
#include "combat/combatevent.h"
#include "config/defines.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "orders/landorders.h"
#include "orders/ordertype.h"
#include "orders/airservice.h"
#include "province/unitbaseprovince.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/unit/movementworld.h"
#include "source/unit/unitworld.h"
#include "state/currentgamestate.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/inbattle.h"
#include "support/wars.h"

#include <functional>
#include <vector>

namespace
{
using UnitMovementTest = UnitWorldTest;
using Path = std::vector<int32_t>;

// SetPath takes a list of province ids and a flag. Without the flag the list goes behind the
// existing way; with it the old way goes. Progress belongs to the step towards the front of the
// path, so it survives as long as that front stays the same.
TEST_F(UnitMovementTest, APathIsAppendedOrReplacedAndTheStepUnderWayKeepsItsProgressOnlyWhereItGoesOn)
{
  struct SCase
  {
    const char* name;
    Path path;
    bool replace;
    Path after;
    CFixedPoint progress;
  };
  // Raw values are thousandths, so this is 4.500 along the step into province 2.
  const CFixedPoint underWay = CFixedPoint::FromRaw(4500);
  const SCase cases[] = {
      {"appended", {5, 6}, false, {2, 3, 5, 6}, underWay},
      {"replaced by a way through the same next province", {2, 7}, true, {2, 7}, underWay},
      {"replaced by another way", {4}, true, {4}, CFixedPoint()},
      {"replaced by none", {}, true, {}, CFixedPoint()},
  };
  for (const SCase& c : cases)
  {
    CArmy division(CCountryTag::Find("AAA"));
    division.MoveTo(Province(1));
    ASSERT_TRUE(division.SetPath({2, 3}, true));
    // Progress is set after the path, because replacing a way can clear it.
    division.SetProgress(underWay);
    EXPECT_TRUE(division.SetPath(c.path, c.replace)) << c.name;
    EXPECT_EQ(division.GetPath(), c.after) << c.name;
    EXPECT_EQ(division.GetProgress(), c.progress) << c.name;
    // IsMoving follows the path alone: the progress of 4.500 set before does not make a unit
    // without a way count as moving.
    EXPECT_EQ(division.IsMoving(), !c.after.empty()) << c.name;
  }
}

// A refused path changes nothing: SetPath returns false and leaves path, progress and location as
// they were. One bad id is enough, so {4, 10} is refused as a whole although 4 is in the table.
// Battle stops a fleet from taking a new way, but not an army or an air group.
TEST_F(UnitMovementTest, APathThroughAProvinceOutsideTheTableOrOfAFleetInBattleIsRefusedAndTheUnitKeepsItsWay)
{
  struct SCase
  {
    const char* name;
    CUnit::EKind kind;
    Path path;
    bool inBattle;
    bool taken;
  };
  const SCase cases[] = {
      {"beyond the table", CUnit::KIND_DIVISION, {4, 10}, false, false},
      {"province 0", CUnit::KIND_DIVISION, {0}, false, false},
      {"a negative id", CUnit::KIND_NAVY, {-3, 8}, false, false},
      {"a fleet in battle", CUnit::KIND_NAVY, {8}, true, false},
      {"an army in battle", CUnit::KIND_DIVISION, {4}, true, true},
      {"an air group in battle", CUnit::KIND_AIR, {4}, true, true},
  };
  for (const SCase& c : cases)
  {
    std::unique_ptr<CUnit> unit = CreateUnit(c.kind, CCountryTag::Find("AAA"));
    unit->MoveTo(Province(c.kind == CUnit::KIND_NAVY ? 9 : 1));
    // The path is appended to an empty one, which makes 2 the next province. SetPath does not ask
    // whether a province is a neighbour; that comes to light when the step is taken.
    ASSERT_TRUE(unit->SetPath({2}, false));
    unit->SetProgress(CFixedPoint(3));
    // The battle comes after the first path, since a fleet already fighting would refuse that one
    // too.
    SetFighting(*unit, c.inBattle);
    EXPECT_EQ(unit->SetPath(c.path, true), c.taken) << c.name;
    if (!c.taken)
    {
      EXPECT_EQ(unit->GetPath(), Path{2}) << c.name;
      EXPECT_EQ(unit->GetProgress(), CFixedPoint(3)) << c.name;
    }
    EXPECT_EQ(unit->GetLocation(), Province(c.kind == CUnit::KIND_NAVY ? 9 : 1)) << c.name;
  }
}

// Halt clears path and progress and sets both start and end date to the current hour. Its flag
// decides about the order: false leaves the move order in place, true puts an order of type
// KEYWORD_NONE there, so GetOrder can still be asked for its type afterwards.
TEST_F(UnitMovementTest, AHaltEndsTheWayAtTheCurrentHourAndReplacesTheOrderOnlyWhenAsked)
{
  const CTorDate today = CCurrentGameState::GetInstance()->GetCurrentDate();
  for (const bool replace : {false, true})
  {
    CArmy division(CCountryTag::Find("AAA"));
    division.MoveTo(Province(1));
    division.SetOrder(std::make_unique<CMoveOrder>(&division, Province(3)));
    // A start five hours ahead makes it visible that the halt itself brings the date back to
    // today.
    division.SetStartDate(CTorDate::FromHours(today.GetHours() + 5));
    ASSERT_TRUE(division.SetPath({2, 3}, true));
    division.SetProgress(CFixedPoint(2));
    division.Halt(replace);
    EXPECT_TRUE(division.GetPath().empty()) << replace;
    EXPECT_FALSE(division.IsMoving()) << replace;
    EXPECT_EQ(division.GetProgress(), CFixedPoint()) << replace;
    EXPECT_EQ(division.GetStartDate(), today) << replace;
    EXPECT_EQ(division.GetEndDate(), today) << replace;
    EXPECT_EQ(division.GetOrder()->GetType(), replace ? KEYWORD_NONE : KEYWORD_MOVE_ORDER) << replace;
    EXPECT_EQ(division.GetLocation(), Province(1)) << replace;
  }
}

// Runs the same round trip in the text and the binary form, then reads a damaged text. The
// movement members are written when they hold something, and a second write after reading must
// give the same bytes as the first.
TEST_F(UnitMovementTest, ThePathProgressPreviousProvinceAndRetreatAreSavedAndASavedWayThroughAProvinceOutsideTheTableIsDropped)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  for (const bool binary : {false, true})
  {
    std::string idle;
    std::string bytes;
    {
      CArmy division(aaa);
      division.RegisterId(NewUnitId());
      division.MoveTo(Province(1));
      // Written before any movement is set, as the sample of a unit standing still.
      MemoryWriter idleOut(binary);
      division.WriteMembers(idleOut.Writer());
      idle = idleOut.Bytes();
      ASSERT_TRUE(division.SetPath({2, 3, 4}, true));
      division.SetProgress(CFixedPoint::FromRaw(7250));
      division.SetPreviousLocation(Province(5));
      division.SetRetreating(true);
      MemoryWriter out(binary);
      division.WriteMembers(out.Writer());
      bytes = out.Bytes();
    }
    // The key words are looked for in the text form, where the members are spelled out.
    if (!binary)
    {
      EXPECT_EQ(idle.find("path"), std::string::npos) << "a unit standing still writes no way";
      EXPECT_EQ(idle.find("movement_progress"), std::string::npos);
      EXPECT_EQ(idle.find("previous"), std::string::npos);
      EXPECT_EQ(idle.find("retreat"), std::string::npos);
    }
    CArmy read(aaa);
    read.ReadFile(*MakeReader(bytes, binary, "save.txt"));
    EXPECT_EQ(read.GetPath(), (Path{2, 3, 4})) << binary;
    EXPECT_EQ(read.GetProgress(), CFixedPoint::FromRaw(7250)) << binary;
    EXPECT_EQ(read.GetPreviousLocation(), Province(5)) << binary;
    EXPECT_TRUE(read.IsRetreating()) << binary;
    // Comparing the whole output also catches a member that was lost or changed in reading and has
    // no check of its own above.
    MemoryWriter again(binary);
    read.WriteMembers(again.Writer());
    EXPECT_EQ(again.Bytes(), bytes) << binary;
  }
  RecordingLog log({LOG_KESTREL_ERROR, LOG_ERROR});
  CArmy read(aaa);
  // Province 99 is outside the table. The way is not shortened to {2, 3}, which would join
  // provinces that need not touch; it is emptied. The location stands last to show that the reader
  // goes on at the right place behind the dropped list.
  read.ReadFile(*MakeReader("path = { 2 99 3 } movement_progress = -2 location = 4"));
  EXPECT_TRUE(read.GetPath().empty()) << "the whole way is dropped";
  EXPECT_EQ(read.GetProgress(), CFixedPoint()) << "never below 0";
  EXPECT_EQ(read.GetLocation(), Province(4)) << "read on after the way";
  EXPECT_FALSE(log.Lines().empty()) << "reported";
}

// Two questions about enemies: whether the front of the path lies in enemy hands, and whether an
// enemy army stands in a given province. Both are answered from the state of war at the moment of
// asking, so the same path gives different answers as war starts and ends.
TEST_F(UnitMovementTest, TheNextStepAndTheArmiesOfAProvinceAreWeighedByWar)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  EXPECT_FALSE(division.IsNextStepIntoEnemy()) << "no way";
  // The controller is what counts for the next step, and it stays BBB through the rest of the
  // test; what changes the answers below is the war.
  Province(2)->SetController(bbb);
  ASSERT_TRUE(division.SetPath({2, 3}, true));
  EXPECT_FALSE(division.IsNextStepIntoEnemy()) << "at peace";
  EXPECT_FALSE(division.HasEnemyArmyIn(Province(2)));

  StartWar(CCountryTag::Find("AAA"), bbb);
  EXPECT_TRUE(division.IsNextStepIntoEnemy()) << "at war";
  struct SCase
  {
    const char* name;
    CUnit::EKind kind;
    const char* owner;
    bool retreating;
    bool enemy;
  };
  // An army in the way must be a land unit, belong to a country at war with the asking unit's and
  // not be retreating. Each row breaks at most one of these conditions.
  const SCase cases[] = {
      {"an enemy army", CUnit::KIND_ARMY, "BBB", false, true},
      {"an enemy army in retreat", CUnit::KIND_DIVISION, "BBB", true, false},
      {"an enemy fleet", CUnit::KIND_NAVY, "BBB", false, false},
      {"an enemy air group", CUnit::KIND_AIR, "BBB", false, false},
      {"an own army", CUnit::KIND_DIVISION, "AAA", false, false},
  };
  for (const SCase& c : cases)
  {
    std::unique_ptr<CUnit> other = CreateUnit(c.kind, CCountryTag::Find(c.owner));
    other->SetRetreating(c.retreating);
    other->MoveTo(Province(5));
    EXPECT_EQ(division.HasEnemyArmyIn(Province(5)), c.enemy) << c.name;
    // Taken off the map before the next case, so that province 5 holds just the unit under test
    // each time.
    other->MoveTo(nullptr);
  }
  EndWar(CCountryTag::Find("AAA"), bbb);
  EXPECT_FALSE(division.IsNextStepIntoEnemy()) << "at peace again";
}
} // namespace

namespace
{
// GetStepLength looks at the front of the path from where the unit stands. The order of the rules
// matters: an army passing between land and sea gets 12.000 before any adjacency is considered,
// while a fleet on the same passage pays the adjacency's cost.
TEST_F(UnitMovementTest, AStepIsTheAdjacencysCostAndEmbarkingOrLandingTakesTwelve)
{
  CAdjacency east;
  east.neighbour = 2;
  // The cost is a raw value: 4500 gives a step of 4.500, and the 2000 below one of 2.000.
  east.cost = 4500;
  Province(1)->GetTemplate()->AddAdjacency(east);
  CAdjacency ashore;
  ashore.neighbour = 9;
  ashore.cost = 2000;
  ashore.kind = ADJACENCY_SEA;
  Province(8)->GetTemplate()->AddAdjacency(ashore);
  struct SCase
  {
    const char* name;
    CUnit::EKind kind;
    int32_t at;
    Path path;
    CFixedPoint step;
  };
  // From 1 to 5 there is no adjacency, and the step falls back to 1.000 rather than 0. The army in
  // 8 ignores the 2.000 of the adjacency that the fleet in the last row uses.
  const SCase cases[] = {
      {"no way", CUnit::KIND_DIVISION, 1, {}, CFixedPoint()},
      {"over land", CUnit::KIND_DIVISION, 1, {2}, CFixedPoint::FromRaw(4500)},
      {"no adjacency", CUnit::KIND_DIVISION, 1, {5}, CFixedPoint::One()},
      {"an army embarks", CUnit::KIND_DIVISION, 8, {9}, CFixedPoint(12)},
      {"an army lands", CUnit::KIND_ARMY, 9, {8}, CFixedPoint(12)},
      {"a fleet leaves port by the adjacency", CUnit::KIND_NAVY, 8, {9}, CFixedPoint(2)},
  };
  for (const SCase& c : cases)
  {
    std::unique_ptr<CUnit> unit = CreateUnit(c.kind, CCountryTag::Find("AAA"));
    unit->MoveTo(Province(c.at));
    ASSERT_TRUE(unit->SetPath(c.path, true)) << c.name;
    EXPECT_EQ(unit->GetStepLength(), c.step) << c.name;
  }

  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  EXPECT_EQ(division.GetMovementProgress(), 0) << "no way";
  // Movement progress is the share of the step in thousandths, while GetProgress is the distance
  // covered. Without a step there is nothing to take a share of, and the call leaves progress at
  // 0.
  division.SetMovementProgress(500);
  EXPECT_EQ(division.GetProgress(), CFixedPoint()) << "no way, no progress";
  ASSERT_TRUE(division.SetPath({2, 3}, true));
  division.SetMovementProgress(500);
  // 500 thousandths of the 4.500 from 1 to 2 are 2.250, and reading it back gives 2.250 / 4.500 =
  // 500.
  EXPECT_EQ(division.GetProgress(), CFixedPoint::FromRaw(2250)) << "half the step";
  EXPECT_EQ(division.GetMovementProgress(), 500);
  // The cost keeps its initial value, which makes a step of no length. A share of it cannot be
  // worked out by division, so -1 stands for that case.
  CAdjacency nothing;
  nothing.neighbour = 4;
  Province(3)->GetTemplate()->AddAdjacency(nothing);
  division.MoveTo(Province(3));
  ASSERT_TRUE(division.SetPath({4}, true));
  EXPECT_EQ(division.GetMovementProgress(), -1) << "a step of no length";
}

} // namespace

namespace
{
// Range is measured from the air base, not from where the group is. Without a base nothing is out
// of range, and with one the order is looked at too, because a rebase is let through at any
// distance.
TEST_F(UnitMovementTest, ATargetIsInRangeOfTheBaseByTheTypesRangeAndARebaseAlwaysIs)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CAir group(aaa);
  group.MoveTo(Province(2));
  Held(group, "bomber");
  const CFixedPoint range = group.GetAggregateType().GetRange();
  CRebaseAirOrder rebase(&group, Province(7));
  CMoveOrder move(&group, Province(7));
  EXPECT_TRUE(group.IsProvinceInRange(Province(7), &move)) << "no base";
  group.SetBase(&Province(2)->GetAirBase());
  struct SCase
  {
    const char* name;
    int32_t target;
    const COrder* order;
    bool inRange;
  };
  // The first province past the range, counted along the row from the base in 2. A range of 10
  // would give 2 + 10 / 4 + 1 = 5, with the division rounding down. The check below holds while
  // the whole range stays under 24.
  const int32_t beyond = 2 + range.GetTruncated() / 4 + 1;
  ASSERT_LE(beyond, 8) << "the row of provinces is long enough";
  const SCase cases[] = {
      {"the base's own province", 2, &move, true},
      {"beyond the range", beyond, &move, false},
      {"beyond the range without an order", beyond, nullptr, false},
      {"a rebase beyond the range", beyond, &rebase, true},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(group.IsProvinceInRange(Province(c.target), c.order), c.inRange) << c.name;
  // A null province is refused although the order and base are the same as in the rows above.
  EXPECT_FALSE(group.IsProvinceInRange(nullptr, &move)) << "no province";
  CArmy division(aaa);
  division.MoveTo(Province(1));
  EXPECT_TRUE(division.IsTargetInRange(8, &move)) << "an army has no base";
  // The base belongs to a province that outlives this local group, so the group lets go of it
  // before it is destroyed.
  group.SetBase(nullptr);
}
} // namespace

namespace
{
using HourlyMovementTest = MovementWorldTest;

// Follows one move order from waiting to failing. Update returns true while the order is still
// alive and false once it can be given up; it plans the step when the start date has come and the
// path is empty.
TEST_F(HourlyMovementTest, AMoveOrderGivesAnArmyTheStepIntoItsNeighbourOnceItsStartHasCome)
{
  CArmy& division = Division(1, {});
  division.SetStartDate(Later(1));
  division.SetOrder(std::make_unique<CMoveOrder>(&division, Province(2)));
  EXPECT_TRUE(division.GetPath().empty()) << "before its start";
  division.SetStartDate(m_Today);
  EXPECT_TRUE(division.GetOrder()->Update());
  EXPECT_EQ(division.GetPath(), Path{2});
  EXPECT_TRUE(division.GetOrder()->Update()) << "under way while the path lasts";
  division.Halt(false);
  // The halt has just set the start to the current hour, at which Update would plan the step again
  // as it did above. Moving the start an hour back makes the empty path mean that the unit stopped
  // before its target.
  division.SetStartDate(Later(-1));
  EXPECT_FALSE(division.GetOrder()->Update()) << "stopped short";
}

// The step of 12.000 at speed 1.000 takes exactly twelve hours: after eleven the army still stands
// on the coast with progress 11.000, and the twelfth puts it into the sea province.
TEST_F(HourlyMovementTest, AnArmyEmbarksOnAFleetTwelveHoursAfterItSetsOutFromTheCoast)
{
  // Boarding happens at the end of the step, and the fleet must be in province 9 by then or the
  // step fails.
  CNavy& fleet = Fleet(9);
  CArmy& army = Division(8, {9});
  EXPECT_EQ(army.GetStepLength(), CFixedPoint(12));
  EXPECT_EQ(army.GetMovementSpeed(), CFixedPoint::One()) << "embarking goes at 1.000 whatever the type's speed";
  Hours(army, 11);
  EXPECT_EQ(army.GetLocation(), Province(8));
  EXPECT_EQ(army.GetProgress(), CFixedPoint(11));
  Hours(army, 1);
  EXPECT_EQ(army.GetLocation(), Province(9));
  EXPECT_EQ(army.GetTransportingUnit(), &fleet);
  EXPECT_TRUE(army.GetPath().empty());
  EXPECT_EQ(army.GetPreviousLocation(), Province(8));
}

// An hour adds the speed to the progress, then steps are taken off as long as the progress covers
// them. Here 6.000 - 1.000 - 2.000 - 1.500 leaves 1.500 towards province 5.
TEST_F(HourlyMovementTest, AnHoursProgressCompletesEveryShortStepItCoversButAnAttackDelayLosesWhatIsCarriedOver)
{
  CArmy& army = Division(1, {2, 3, 4, 5});
  ASSERT_EQ(army.GetMovementSpeed(), CFixedPoint(6));
  Hours(army, 1);
  EXPECT_EQ(army.GetLocation(), Province(4)) << "steps of 1, 2 and 1.5 in one hour at speed 6";
  EXPECT_EQ(army.GetPath(), Path{5});
  EXPECT_EQ(army.GetProgress(), CFixedPoint::FromRaw(1500));
  // The provinces' lists have to follow the unit through all three steps, without leaving it in
  // one it merely passed.
  EXPECT_EQ(Province(4)->GetUnits().GetSize(), 1);
  EXPECT_EQ(Province(1)->GetUnits().GetSize(), 0);

  CArmy& delayed = Division(1, {2, 3, 4, 5});
  // A unit with a delay and no progress would not start at all, so it is given 0.500. The hour
  // makes that 6.500, which covers the step of 1.000; the remaining 5.500 is dropped instead of
  // carrying on to 3 and 4. The delay itself goes down by 1.000 in the hour.
  delayed.SetProgress(CFixedPoint::FromRaw(500));
  delayed.SetAttackDelay(CFixedPoint(5));
  Hours(delayed, 1);
  EXPECT_EQ(delayed.GetLocation(), Province(2)) << "one step, the rest of the progress lost";
  EXPECT_EQ(delayed.GetProgress(), CFixedPoint());
  EXPECT_EQ(delayed.GetAttackDelay(), CFixedPoint(4));
  Hours(delayed, 1);
  EXPECT_EQ(delayed.GetLocation(), Province(2)) << "no start from 0 while the delay lasts";
  EXPECT_EQ(delayed.GetProgress(), CFixedPoint());
}

// In each case the unit is still in its province after an hour; what differs is whether the step
// made progress and whether the path changed.
TEST_F(HourlyMovementTest, AUnitHeldBackByItsOrderItsDelayOrItsOwnProvinceDoesNotMove)
{
  struct SCase
  {
    const char* name;
    int32_t orderType;
    CFixedPoint progress;
    CFixedPoint delay;
    Path path;
    int32_t at;
    Path pathAfter;
    bool progressed;
  };
  // The redeployment starts in 4 because the step to 5 is not finished within the hour, so its
  // progress can be seen while the location stays. In the last row the front of the path is the
  // province the unit is already in: that entry is taken off and the hour brings no progress.
  const SCase cases[] = {
      {"a support attack", KEYWORD_SUPPORT_ATTACK, CFixedPoint::FromRaw(500), CFixedPoint(), {2}, 1, {2}, false},
      {"a delay and no progress", 0, CFixedPoint(), CFixedPoint(3), {2, 3}, 1, {2, 3}, false},
      {"a strategic redeployment despite the delay", KEYWORD_STRATEGIC_REDEPLOYMENT, CFixedPoint(), CFixedPoint(3),
       {5}, 4, {5}, true},
      {"its own province first", 0, CFixedPoint(), CFixedPoint(), {1, 2}, 1, {2}, false},
  };
  for (const SCase& c : cases)
  {
    CArmy& army = Division(1, {});
    army.SetLocation(Province(c.at));
    ASSERT_TRUE(army.SetPath(c.path, true)) << c.name;
    // An order of the type alone, without its rules, which the movement reads.
    army.SetOrder(c.orderType != 0 ? std::make_unique<CStandInOrder>(&army, nullptr, c.orderType) : nullptr);
    army.SetProgress(c.progress);
    army.SetAttackDelay(c.delay);
    Hours(army, 1);
    EXPECT_EQ(army.GetLocation(), Province(c.at)) << c.name;
    EXPECT_EQ(army.GetPath(), c.pathAfter) << c.name;
    EXPECT_EQ(army.GetProgress() > c.progress, c.progressed) << c.name;
  }
}

// A step is checked when it is taken, not when the path is set, so all these paths are accepted
// first. The failure then acts like a halt with the order replaced: no path, an order of type
// KEYWORD_NONE and a start at the current hour.
TEST_F(HourlyMovementTest, AStepThatCannotBeTakenHaltsTheUnitAndReplacesItsOrder)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  StartWar(CCountryTag::Find("AAA"), bbb);
  // An enemy fleet in 9 closes the crossing 6 → 7.
  Fleet(9, "BBB");
  struct SCase
  {
    const char* name;
    int32_t at;
    Path path;
    int32_t hours;
  };
  // The first two fail within the first hour. The third needs all twelve hours, since the missing
  // transport shows at the end of the embarking step; the enemy fleet in 9 does not carry the
  // army.
  const SCase cases[] = {
      {"the next province is no neighbour", 1, {5}, 1},
      {"a crossing an enemy fleet holds", 6, {7}, 1},
      {"no fleet to board at sea", 8, {9}, 12},
  };
  for (const SCase& c : cases)
  {
    CArmy& army = Division(c.at, c.path);
    // Set out an hour ago: the order watches the way without planning it again.
    army.SetStartDate(Later(-1));
    army.SetOrder(std::make_unique<CMoveOrder>(&army, Province(c.path.back())));
    ASSERT_TRUE(army.SetPath(c.path, true)) << c.name;
    Hours(army, c.hours);
    EXPECT_EQ(army.GetLocation(), Province(c.at)) << c.name;
    EXPECT_TRUE(army.GetPath().empty()) << c.name;
    EXPECT_EQ(army.GetOrder()->GetType(), KEYWORD_NONE) << c.name;
    EXPECT_EQ(army.GetStartDate(), m_Today) << c.name;
  }
}

// With no supplies the step into a province held by the enemy is not taken. An army that was not
// retreating loses its way and stays in the game, while a retreating one keeps its path and is put
// in the queue for deletion.
TEST_F(HourlyMovementTest, AnArmyOutOfSuppliesBeforeEnemyLandHaltsOrRetreatingIsQueuedForDeletion)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  StartWar(CCountryTag::Find("AAA"), bbb);
  Province(2)->SetController(bbb);
  CGameState& state = *CCurrentGameState::GetInstance();
  for (const bool retreating : {false, true})
  {
    CArmy& army = Division(1, {2});
    army.RegisterId(NewUnitId());
    army.SetSupplies(CFixedPoint());
    army.SetRetreating(retreating);
    // The queue is shared game state, so the check compares with the count from before this army's
    // hour.
    const int32_t queued = state.GetQueuedUnitDeletionCount();
    Hours(army, 1);
    EXPECT_EQ(army.GetLocation(), Province(1)) << retreating;
    EXPECT_EQ(army.GetPath().empty(), !retreating) << retreating;
    EXPECT_EQ(state.GetQueuedUnitDeletionCount(), queued + (retreating ? 1 : 0)) << retreating;
  }
}

// The estimate is the rest of the step divided by the speed and rounded up, plus the whole hours
// of the delay, and then not less than the unit's end date.
TEST_F(HourlyMovementTest, TheArrivalEstimateRoundsUpAddsTheDelayAndIsNeverBeforeTheEarliestArrival)
{
  struct SCase
  {
    const char* name;
    CFixedPoint progress;
    CFixedPoint delay;
    // Hours from now for the end date; -1 lies in the past and has no effect on the result.
    int32_t earliest;
    int32_t hours;
  };
  // The step 2 → 3 is 2.000 long, the speed 6.
  const SCase cases[] = {
      {"part of an hour", CFixedPoint::FromRaw(500), CFixedPoint(), -1, 1},
      {"covered already", CFixedPoint(2), CFixedPoint(), -1, 0},
      {"with the delay's whole hours", CFixedPoint::FromRaw(500), CFixedPoint::FromRaw(2500), -1, 3},
      {"held to the earliest arrival", CFixedPoint::FromRaw(500), CFixedPoint(), 10, 10},
  };
  for (const SCase& c : cases)
  {
    CArmy& army = Division(2, {3});
    army.SetProgress(c.progress);
    army.SetAttackDelay(c.delay);
    army.SetEndDate(Later(c.earliest));
    EXPECT_EQ(army.GetEstimatedArrivalDate(), Later(c.hours)) << c.name;
  }
}

// SetLocation with the province the unit is in leaves the list untouched. Removing and appending
// it would put the second unit at the head, and the order of the list has a meaning for boarding.
TEST_F(HourlyMovementTest, PlacedAgainInItsOwnProvinceAUnitKeepsItsPlaceInTheProvincesList)
{
  CArmy& first = Division(3, {});
  CArmy& second = Division(3, {});
  first.SetLocation(Province(3));
  ASSERT_EQ(Province(3)->GetUnits().GetSize(), 2);
  EXPECT_EQ(Province(3)->GetUnits().GetHeadData(), &first) << "a display refresh changes no boarding order";

  RecordingLog log({LOG_GAME});
  // Placing a unit in province 0 is carried out but writes a line to the log; a pooled unit goes
  // there without one, so the count of lines stays at 1.
  first.SetLocation(Province(0));
  EXPECT_EQ(first.GetLocation(), Province(0)) << "taken all the same";
  EXPECT_EQ(log.Lines().size(), 1u);
  second.SetPooled(true);
  second.SetLocation(Province(0));
  EXPECT_EQ(log.Lines().size(), 1u) << "a pooled unit waits there";
}

// Builds up one influence after another on the same army and clears it before the next. The factor
// starts from 1.000 when nothing applies.
TEST_F(HourlyMovementTest, TheSpeedFactorWeighsFuelRetreatAndAnAttackersBattle)
{
  CArmy& army = Division(2, {3});
  EXPECT_EQ(army.GetSpeedFactor(), CFixedPoint::One());
  army.SetRetreating(true);
  EXPECT_EQ(army.GetSpeedFactor(), CFixedPoint::FromRaw(1100));
  army.SetRetreating(false);

  CLandCombat battle;
  // The battle is in the province the army is moving into, which makes the army the attacker
  // rather than a defender.
  battle.SetProvince(Province(3));
  army.AddCombat(&battle);
  army.SetAttackedBattle(&battle);
  // The battle's speed, the combat define 0.33, as the attacker's factor.
  EXPECT_EQ(army.GetSpeedFactor(), GetDefine(DEFINE_MILITARY_COMBAT_MOVEMENT_SPEED));
  CCombatEvent slow("slow", 1);
  // An event value of -1 would take the factor below zero; the floor of 0.010 keeps it positive.
  slow.ReadFile(*MakeReader("movement_speed = -1", false, "combat_events.txt"));
  battle.SetCombatEvent(&slow, 12);
  EXPECT_EQ(army.GetSpeedFactor(), CFixedPoint::FromRaw(10)) << "never below 0.010";
  army.Halt(false);
  EXPECT_FALSE(battle.IsAttacker(&army)) << "a halt gives up the attack";
  // The battle is local to this test and the army is not, so the army has to leave it before it
  // goes out of scope.
  army.LeaveAllCombats();

  // Infantry burns fuel.
  CArmy infantry(CCountryTag::Find("AAA"));
  Held(infantry, "infantry_brigade");
  infantry.SetLocation(Province(2));
  ASSERT_TRUE(infantry.SetPath({3}, true));
  infantry.SetFuel(CFixedPoint::FromRaw(500));
  // With fuel at 0.500 this is 0.100 + 0.450 = 0.550. An empty unit would therefore still have
  // 0.100.
  EXPECT_EQ(infantry.GetSpeedFactor(), CFixedPoint::FromRaw(550)) << "0.100 + 0.900 × the fuel left";
  infantry.SetDisplaced(true);
  EXPECT_EQ(infantry.GetSpeedFactor(), CFixedPoint::One()) << "a stranded unit does not lose speed for fuel";
}

// A unit keeps the step it is on, with what it weighs of the aggregate type, for the hours the step takes: a
// change of the sub-units between two questions shows in the second.
TEST_F(HourlyMovementTest, TheKeptStepFollowsEachChangeOfTheSubUnitsBetweenTwoQuestions)
{
  struct SCase
  {
    const char* name;
    std::function<void(CArmy&)> change;
    CFixedPoint factor;
    CFixedPoint speed;
  };
  // Both expected speeds carry the land speed define, so the test follows a change of its value.
  const CFixedPoint armour = CFixedPoint(6) * GetDefine(DEFINE_MILITARY_LAND_SPEED_MODIFIER);
  const CFixedPoint headquarters = CFixedPoint(2) * GetDefine(DEFINE_MILITARY_LAND_SPEED_MODIFIER);
  // The slowest brigade sets the speed, hence 2 instead of 6 once the headquarters joins. With its
  // one brigade removed the army has no speed at all, while the factor goes back to 1.000 because
  // nothing burns fuel.
  const SCase cases[] = {
      {"a slower brigade joins", [](CArmy& army) { Held(army, "hq_brigade"); }, CFixedPoint::One(), headquarters},
      // Infantry gives no speed of its own, and it burns fuel: at half the fuel, 0.100 + 0.900 × 0.500.
      {"a brigade that burns fuel joins", [](CArmy& army) { Held(army, "infantry_brigade"); },
       CFixedPoint::FromRaw(550), CFixedPoint()},
      {"the brigade leaves", [](CArmy& army) { army.RemoveSubUnit(army.GetSubUnits().front().get()); },
       CFixedPoint::One(), CFixedPoint()},
  };
  for (const SCase& c : cases)
  {
    CArmy& army = Division(1, {2, 3});
    army.SetFuel(CFixedPoint::FromRaw(500));
    // These two questions are part of the test: they make the unit keep its answers for the step.
    // Without them the questions after the change would be the first ones and could not show an
    // outdated value. Half the fuel costs nothing yet, as the starting brigade burns none.
    ASSERT_EQ(army.GetSpeedFactor(), CFixedPoint::One()) << c.name;
    ASSERT_EQ(army.GetMovementSpeed(), armour) << c.name;
    c.change(army);
    // The path is the same as before, so a new step cannot be the reason for new answers.
    ASSERT_EQ(army.GetPath(), (Path{2, 3})) << c.name << ": the unit is on the same step";
    EXPECT_EQ(army.GetSpeedFactor(), c.factor) << c.name;
    EXPECT_EQ(army.GetMovementSpeed(), c.speed) << c.name;
  }
}
} // namespace
