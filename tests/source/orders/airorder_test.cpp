// What every air mission shares: the area built by shape within the group's range, the cone's bearings, the
// readiness by stance, the hourly step towards home, and the mission saved and read back.
#include "orders/airorder.h"
#include "log/logcategories.h"
#include "map/region.h"
#include "map/weathersettings.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "support/militarydefines.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A mission that takes the province it is told as its next target.
class CTestAirMission : public CAirOrder
{
public:
  using CAirOrder::CAirOrder;
  bool IsValid() const override { return true; }
  CString GetStatusText() const override { return CString(); }
  int32_t GetType() const override { return KEYWORD_STRATEGIC_BOMB; }
  CProvince* PickTarget() override { return m_Next; }
  CProvince* m_Next = nullptr;
};

class AirOrderTest : public OrdersWorldTest
{
protected:
  // The weather's flying threshold comes with the defines.
  void SetUp() override
  {
    OrdersWorldTest::SetUp();
    GetWeatherSettings().CopyFrom(*GetDefines());
  }
  void TearDown() override
  {
    GetWeatherSettings().Clear();
    OrdersWorldTest::TearDown();
  }
  // An air group of AAA based at 4 with a range of the given quarter pixels; each province is 4 from the next.
  CAir& Group(int32_t at, int32_t range, int32_t base = 4)
  {
    auto& type = const_cast<CSubUnitDefinition&>(Type("bomber"));
    type.SetRange(CFixedPoint(range));
    type.SetMaximumSpeed(CFixedPoint(10));
    CAir& air = AirGroup(at);
    air.RecalculateStats(false);
    if (base > 0)
      air.SetBase(&Province(base)->GetAirBase());
    return air;
  }
  CTestAirMission& Mission(CUnit& unit, int32_t target)
  {
    auto order = std::make_unique<CTestAirMission>(&unit, Province(target));
    CTestAirMission& mission = *order;
    unit.SetOrder(std::move(order));
    return mission;
  }
  static std::vector<int32_t> Ids(const CList<CProvince*>& provinces)
  {
    std::vector<int32_t> ids;
    for (const CProvince* province : provinces)
      ids.push_back(province->GetId());
    return ids;
  }
  int32_t CountVisited() const
  {
    int32_t count = 0;
    for (int32_t id = 1; id <= 9; ++id)
      count += Province(id)->GetSearchVisited() ? 1 : 0;
    return count;
  }
  static std::string Write(const COrder& order)
  {
    MemoryWriter out(false);
    order.WriteMembers(out.Writer());
    return out.Bytes();
  }
};

TEST_F(AirOrderTest, AConeTakesTheBearingsBetweenItsEdgesAndItsUpperEdgeMayWrapPastAFullTurn)
{
  struct SCase
  {
    float direction;
    float bearing;
    bool inside;
  };
  // Direction 6.0, width 1.0: 5.5 up to a full turn and 0 to about 0.217; direction 0.2: its lower edge is -0.3,
  // and only 0 to 0.7 count.
  for (const SCase& c : {SCase{6.0f, 5.5f, true}, SCase{6.0f, 6.2f, true}, SCase{6.0f, 0.2f, true},
                         SCase{6.0f, 0.25f, false}, SCase{6.0f, 5.45f, false}, SCase{0.2f, 0.0f, true},
                         SCase{0.2f, 0.7f, true}, SCase{0.2f, 0.75f, false}, SCase{0.2f, 6.1f, false}})
    EXPECT_EQ(CAirOrder::IsBearingInCone(c.bearing, c.direction, 1.0f), c.inside) << c.direction << " " << c.bearing;
  // East along the row is a quarter turn (five quarters before the cone takes it modulo a turn), west three.
  EXPECT_NEAR(CAirOrder::GetBearing(*Province(4), *Province(5)), 7.853982f, 1e-4f);
  EXPECT_NEAR(CAirOrder::GetBearing(*Province(4), *Province(3)), 4.712389f, 1e-4f);
}

TEST_F(AirOrderTest, TheShapesBuildTheirAreasWithinTheGroupsRange)
{
  ASSERT_EQ(Province(4)->GetDistanceTo(Province(5)), 4);
  struct SCase
  {
    const char* name;
    int32_t shape;
    int32_t range; // of the group
    int32_t aim;
    std::vector<int32_t> area;
    float storedRange;
  };
  // From 4 the fill goes west first (3 is 4's first neighbour), then east; the cone points at the aim.
  for (const SCase& c : {SCase{"a point", CAirOrder::SHAPE_POINT, 40, 6, {4}, 8.0f},
                         SCase{"a line", CAirOrder::SHAPE_LINE, 40, 6, {}, 8.0f},
                         SCase{"a circle of two steps", CAirOrder::SHAPE_CIRCLE, 40, 6, {4, 3, 2, 5, 6}, 8.0f},
                         SCase{"a cone towards the east", CAirOrder::SHAPE_CONE, 40, 6, {4, 5, 6}, 8.0f},
                         // The aim lies 12 away: the stored range is the group's 4, the fill goes 12 but keeps
                         // only what is in range.
                         SCase{"a circle beyond the group's range", CAirOrder::SHAPE_CIRCLE, 4, 7, {4, 3, 5}, 4.0f}})
  {
    CAir& air = Group(4, c.range);
    CTestAirMission& mission = Mission(air, 4);
    mission.SetTargetShape(c.shape);
    mission.SetAreaPoint(Province(c.aim), false);
    EXPECT_EQ(Ids(mission.GetAreaProvinces()), c.area) << c.name;
    EXPECT_FLOAT_EQ(mission.GetRange(), c.storedRange) << c.name;
    mission.ClearVisited();
    EXPECT_EQ(CountVisited(), 0) << c.name;
  }
}

TEST_F(AirOrderTest, ARegionsAreaIsItsProvincesInRangeInRegionOrder)
{
  CRegion* region = MapTestAccess::AddRegion(*m_Map, "east_region");
  region->ReadFile(*MakeReader("7 5 2"));
  Province(4)->AddRegion(region);
  // The group reaches 8 quarter pixels from its base at 4: 7 lies 12 away.
  CAir& air = Group(4, 8);
  CTestAirMission& mission = Mission(air, 4);
  mission.SetTargetShape(CAirOrder::SHAPE_REGION);
  mission.SetAreaPoint(nullptr, false);
  EXPECT_EQ(Ids(mission.GetAreaProvinces()), (std::vector<int32_t>{5, 2}));
  // A target without a region is taken as a point.
  CTestAirMission& alone = Mission(Group(4, 8), 3);
  alone.SetTargetShape(CAirOrder::SHAPE_REGION);
  alone.SetAreaPoint(nullptr, false);
  EXPECT_EQ(Ids(alone.GetAreaProvinces()), (std::vector<int32_t>{3}));
}

TEST_F(AirOrderTest, PointsAddedTwiceLeaveTheAreaAsItWasAndTheFillsFlagsGoWithTheOrder)
{
  CAir& air = Group(4, 40);
  CTestAirMission& mission = Mission(air, 4);
  mission.SetTargetShape(CAirOrder::SHAPE_CIRCLE);
  mission.SetAreaPoint(Province(5), false);
  const std::vector<int32_t> circle = Ids(mission.GetAreaProvinces());
  mission.SetAreaPoint(Province(4), true);
  mission.SetAreaPoint(Province(4), false);
  EXPECT_EQ(Ids(mission.GetAreaProvinces()), circle) << "the target itself changes nothing";
  mission.SetAreaPoint(Province(8), true);
  mission.SetAreaPoint(Province(8), true);
  EXPECT_EQ(Ids(mission.GetAreaProvinces()), circle) << "appended, then removed";
  mission.SetRange(8.0f);
  EXPECT_EQ(Ids(mission.GetAreaProvinces()), (std::vector<int32_t>{4, 3, 2, 5, 6})) << "rebuilt with the range";
  EXPECT_GT(CountVisited(), 0);
  air.SetOrder(nullptr);
  EXPECT_EQ(CountVisited(), 0) << "the deleted order clears what its fill visited";
}

TEST_F(AirOrderTest, ReadinessWeighsStrengthAndOrganisationByTheStancesLimits)
{
  SetMilitaryDefine(DEFINE_MILITARY_AGGRESSIVE_STRENGTH_LIMIT, CFixedPoint::FromRaw(500));
  SetMilitaryDefine(DEFINE_MILITARY_DEFENSIVE_STRENGTH_LIMIT, CFixedPoint::FromRaw(700));
  SetMilitaryDefine(DEFINE_MILITARY_PASSIVE_STRENGTH_LIMIT, CFixedPoint::FromRaw(900));
  struct SCase
  {
    int32_t stance;
    int32_t organisationLimit; // thousandths, of every stance
    bool ready;
  };
  // 60 per cent of the wings' equipment; the bomber type has no default organisation, so only a limit below 0
  // passes the organisation test.
  for (const SCase& c : {SCase{0, -100, true}, SCase{1, -100, false}, SCase{2, -100, false}, SCase{0, 0, false}})
  {
    for (const EMilitaryDefine slot : {DEFINE_MILITARY_AGGRESSIVE_ORGANISATION_LIMIT,
                                       DEFINE_MILITARY_DEFENSIVE_ORGANISATION_LIMIT,
                                       DEFINE_MILITARY_PASSIVE_ORGANISATION_LIMIT})
      SetMilitaryDefine(slot, CFixedPoint::FromRaw(c.organisationLimit));
    CAir& air = Group(4, 40);
    CSubUnit& wing = *air.GetSubUnits().front();
    wing.SetEquipmentStrength(wing.GetMaxEquipmentStrength() * CFixedPoint::FromRaw(600));
    CTestAirMission& mission = Mission(air, 6);
    mission.SetStance(c.stance);
    EXPECT_EQ(mission.IsReadyForAction(), c.ready) << c.stance << " " << c.organisationLimit;
    mission.SetStartDate(Later(1));
    EXPECT_FALSE(mission.IsReadyForAction()) << "before its start";
  }
}

TEST_F(AirOrderTest, TheHourlyStepEndsWithoutABaseOrOutOfRangeAndBringsTheGroupHome)
{
  // Without a base the mission ends at once.
  CAir& lost = Group(4, 40, 0);
  EXPECT_FALSE(Mission(lost, 6).Update());

  // A mission begins at the base: a group away from it is sent home first.
  CAir& away = Group(6, 40);
  EXPECT_TRUE(Mission(away, 6).IsReturningToBase());
  EXPECT_TRUE(away.IsMoving());

  // Flown out of its range of 4: sent home, and the mission ends.
  CAir& far = Group(4, 4);
  CTestAirMission& farMission = Mission(far, 7);
  far.SetLocation(Province(7));
  EXPECT_FALSE(farMission.Update());
  EXPECT_TRUE(farMission.IsReturningToBase());

  // Within range and away: home it goes, the mission goes on until it is back, then ends with its death date.
  CAir& near = Group(6, 40);
  CTestAirMission& mission = Mission(near, 6);
  mission.SetDeathDate(Later(100));
  mission.ReturnToBase();
  EXPECT_TRUE(near.IsMoving());
  EXPECT_TRUE(mission.Update());
  near.SetLocation(Province(4));
  near.SetPath({}, true);
  EXPECT_TRUE(mission.Update()) << "back before its death date";
  EXPECT_FALSE(mission.IsReturningToBase());
  mission.SetDeathDate(Later(-1));
  mission.ReturnToBase();
  EXPECT_FALSE(mission.Update()) << "back after its death date";
}

TEST_F(AirOrderTest, ANightOnlyGroupMovingAtItsBaseByDayHaltsAndKeepsItsMission)
{
  CAir& air = Group(4, 40);
  CTestAirMission& mission = Mission(air, 6);
  mission.SetTime(1);
  // An hour of day at the base's province.
  int32_t hour = Now().GetHours();
  while (Province(4)->IsNightAt(hour))
    ++hour;
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromHours(hour));
  ASSERT_TRUE(air.SetPath({5, 6}, true));
  EXPECT_FALSE(CheckMissionHour(air, 1, Province(4)));
  EXPECT_FALSE(air.IsMoving());
  EXPECT_EQ(air.GetOrder(), &mission);
  EXPECT_FALSE(mission.IsReturningToBase());
  EXPECT_TRUE(CheckMissionHour(air, 0, Province(4))) << "a day mission flies";
  EXPECT_TRUE(CheckMissionHour(air, 2, Province(4)));
}

TEST_F(AirOrderTest, AMissionIsReadBackAsItWasSavedAndAnAreaIdOfNoProvinceIsReportedAndLeftOut)
{
  CAir& air = Group(4, 40);
  CTestAirMission& mission = Mission(air, 4);
  mission.SetTargetShape(CAirOrder::SHAPE_CIRCLE);
  mission.SetAreaPoint(Province(5), false);
  mission.SetWingQuota(Type("bomber").GetIndex(), 3);
  mission.SetWingQuota(Type("cag").GetIndex(), 1);
  mission.SetPriority(2);
  mission.ReturnToBase();
  const std::string bytes = Write(mission);

  CTestAirMission read(&air, nullptr);
  read.ReadFile(*MakeReader(bytes, false, "save.txt"));
  EXPECT_EQ(Ids(read.GetAreaProvinces()), Ids(mission.GetAreaProvinces()));
  EXPECT_EQ(read.GetWingQuotas(), mission.GetWingQuotas());
  EXPECT_TRUE(read.IsReturningToBase());
  EXPECT_EQ(Write(read), bytes);
  // One bomber in the group: two more wanted; a cag wanted; nothing of the other types.
  const std::vector<int32_t> missing = read.GetMissingWings();
  EXPECT_EQ(missing[static_cast<size_t>(Type("bomber").GetIndex())], 2);
  EXPECT_EQ(missing[static_cast<size_t>(Type("cag").GetIndex())], 1);

  for (const char* bad : {"provinces = 0", "provinces = 999"})
  {
    RecordingLog log({LOG_ERROR});
    CTestAirMission partial(&air, nullptr);
    partial.ReadFile(*MakeReader(std::string("provinces = 5 ") + bad + " provinces = 3 stance = 0", false, "save.txt"));
    EXPECT_EQ(Ids(partial.GetAreaProvinces()), (std::vector<int32_t>{5, 3})) << bad;
    EXPECT_EQ(partial.GetStance(), 0) << bad << ": the rest loads";
    EXPECT_EQ(log.TrimmedTexts().size(), 1u) << bad;
  }
}
TEST_F(AirOrderTest, ABombingSortieFliesToThePickedTargetAndHomeAndAnAttackSortieTurnsHomeAtPeace)
{
  SetMilitaryDefine(DEFINE_MILITARY_DEFENSIVE_STRENGTH_LIMIT, CFixedPoint());
  SetMilitaryDefine(DEFINE_MILITARY_DEFENSIVE_ORGANISATION_LIMIT, -CFixedPoint::One());
  CAir& air = Group(4, 40);
  air.SetFuel(CFixedPoint(10));
  CTestAirMission& mission = Mission(air, 6);
  mission.SetDeathDate(Later(100));
  mission.m_Next = Province(6);
  // At the base and ready: the target is picked; the next step flies there.
  mission.StepBombingSortie();
  EXPECT_EQ(mission.GetCurrentTarget(), Province(6));
  EXPECT_FALSE(air.IsMoving());
  mission.StepBombingSortie();
  EXPECT_TRUE(air.IsMoving());
  EXPECT_FALSE(mission.IsReturningToBase());
  // Arrived, the bombing over: home.
  air.SetLocation(Province(6));
  air.SetPath({}, true);
  mission.StepBombingSortie();
  EXPECT_TRUE(mission.IsReturningToBase());
  EXPECT_TRUE(air.IsMoving());

  // Without fuel a group at its base turns home at once and picks nothing.
  CAir& dry = Group(4, 40);
  dry.SetFuel(CFixedPoint());
  CTestAirMission& dryMission = Mission(dry, 6);
  dryMission.m_Next = Province(6);
  dryMission.StepBombingSortie();
  EXPECT_TRUE(dryMission.IsReturningToBase());
  EXPECT_EQ(dryMission.GetCurrentTarget(), nullptr);

  // An attack sortie against a land province of a country AAA is not at war with: the target is picked, then
  // the group turns home.
  CAir& attacker = Group(4, 40);
  attacker.SetFuel(CFixedPoint(10));
  CTestAirMission& attack = Mission(attacker, 6);
  attack.SetDeathDate(Later(100));
  attack.m_Next = Province(6);
  attack.StepAttackSortie();
  EXPECT_EQ(attack.GetCurrentTarget(), Province(6));
  EXPECT_TRUE(attack.IsReturningToBase()) << "AAA's own province is no enemy's";
}
} // namespace
