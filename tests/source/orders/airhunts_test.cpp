// The air missions against aircraft and the air watch: an interception that meets an enemy group where its way
// enters the area and drops it once it leaves the coverage, air superiority without an area, and surveillance
// that goes where its country sees least.
#include "orders/airhunts.h"
#include "map/weathersettings.h"
#include "modifier/modifierdefinition.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "state/idcounters.h"
#include "state/provinceknowledge.h"
#include "support/scriptio.h"
#include "support/scopedtexts.h"
#include "support/wars.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Puts two countries at war on the small test map and gives the bomber type the range and speed to
// fly. Group makes a based air group, Give hands it a mission with its area, and Ids turns
// provinces into text that can be compared, keeping their order. TearDown takes back the shared
// settings, since they would otherwise reach other tests.
class AirHuntsTest : public OrdersWorldTest
{
protected:
  // BBB, at war with AAA, holds 6 and 7; the groups fly 40 quarter pixels.
  void SetUp() override
  {
    OrdersWorldTest::SetUp();
    GetWeatherSettings().CopyFrom(*GetDefines());
    StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
    for (const int32_t id : {6, 7})
      Province(id)->SetController(CCountryTag::Find("BBB"));
    // The definition is changed in place, before any group is made, because Group works out its
    // stats from it in RecalculateStats.
    auto& bomber = const_cast<CSubUnitDefinition&>(Type("bomber"));
    bomber.SetRange(CFixedPoint(40));
    bomber.SetMaximumSpeed(CFixedPoint(10));
    bomber.ReadFile(*MakeReader("default_organisation = 50"));
    // Without the fog every province counts as equally well seen; the test that needs differing
    // levels turns it on itself.
    CCurrentGameState::GetInstance()->SetFogOfWar(false);
    // Notes whether the list was empty before CreateAll, so that TearDown destroys the keys only
    // if this fixture made them.
    m_MadeKeys = CModifierDefinition::GetCount() == 0;
    CModifierDefinition::CreateAll();
  }
  void TearDown() override
  {
    if (m_MadeKeys)
      CModifierDefinition::DestroyAll();
    CCurrentGameState::GetInstance()->SetFogOfWar(true);
    EndEveryWar();
    GetWeatherSettings().Clear();
    OrdersWorldTest::TearDown();
  }
  CAir& Group(int32_t at, int32_t base = 4, const char* owner = "AAA")
  {
    CAir& air = AirGroup(at);
    if (std::string(owner) != "AAA")
      air.SetOwner(CCountryTag::Find(owner));
    air.RecalculateStats(false);
    air.RegisterId(NewUnitId());
    air.SetBase(&Province(base)->GetAirBase());
    return air;
  }
  template <typename TMission> TMission& Give(CUnit& unit, int32_t type, int32_t target, const std::vector<int32_t>& area)
  {
    std::unique_ptr<COrder> order = CreateOrder(&unit, type, Province(target));
    auto* mission = dynamic_cast<TMission*>(order.get());
    // An ASSERT returns without a value, which a function returning a reference does not allow.
    EXPECT_NE(mission, nullptr);
    for (const int32_t id : area)
      mission->AddAreaProvince(Province(id));
    // Far enough ahead that the mission does not run out during a test.
    mission->SetDeathDate(Later(240));
    // The area has to be complete by now: the mission starts when the unit receives it, and an
    // interception looks for its quarry at once. The unit owns the order from here on, and the
    // returned reference is good for as long as the unit keeps it.
    unit.SetOrder(std::move(order));
    return *mission;
  }
  static std::string Ids(const std::vector<CProvince*>& provinces)
  {
    std::string text;
    for (const CProvince* province : provinces)
      text += (text.empty() ? "" : " ") + std::to_string(province->GetId());
    return text;
  }

  bool m_MadeKeys = false;
};

TEST_F(AirHuntsTest, TheMissionsScrambleAndOnlyTheInterceptionFightsAtItsBase)
{
  struct SCase
  {
    int32_t type;
    bool atBase;
  };
  // All three types are handled through their common base, CAirHuntMission.
  for (const SCase& c : {SCase{KEYWORD_AIR_INTERCEPT, true}, SCase{KEYWORD_AIR_SUPERIORITY, false},
                         SCase{KEYWORD_AIR_SURV, false}})
  {
    CAirHuntMission& mission = Give<CAirHuntMission>(Group(4), c.type, 6, {6});
    EXPECT_EQ(mission.GetType(), c.type);
    EXPECT_TRUE(mission.CanScramble() && mission.UsesMissionArea() && mission.IsMission());
    EXPECT_EQ(mission.AttacksAtBase(), c.atBase);
    EXPECT_FALSE(mission.IsStrikeMission());
  }
}

TEST_F(AirHuntsTest, AnInterceptionMeetsAnEnemyGroupWhereItsWayEntersTheAreaAndDropsItOutsideTheCoverage)
{
  CAir& enemy = Group(8, 8, "BBB");
  // The enemy leaves its base at 8 for 5, passing through 7 and 6.
  ASSERT_TRUE(enemy.SetPath({7, 6, 5}, true));
  CAir& interceptor = Group(4);
  CAirInterceptOrder& order = Give<CAirInterceptOrder>(interceptor, KEYWORD_AIR_INTERCEPT, 6, {6});
  // The fill follows one side to its end before the other: from 6 to 5 and on to 4, then 7 and 8.
  // Province 3 would be a third step and is left out.
  EXPECT_EQ(Ids(order.GetCoverage()), "6 5 4 7 8") << "the area, its neighbours and theirs";
  EXPECT_EQ(order.GetQuarry(), &enemy) << "found at its start";
  EXPECT_EQ(order.GetInterceptionPoint(), Province(6)) << "its second step enters the area";
  EXPECT_EQ(order.GetCurrentTarget(), Province(6));
  EXPECT_FALSE(interceptor.GetPath().empty());
  // The enemy turns away out of the coverage: dropped, and the interceptor goes home.
  interceptor.SetPath({}, true);
  // Placed away from its base at 4, the group has a way home to take.
  interceptor.SetLocation(Province(5));
  enemy.SetPath({}, true);
  // Province 1 is not among the five covered ones.
  enemy.SetLocation(Province(1));
  // Losing the quarry does not end the mission, so the step still returns true.
  EXPECT_TRUE(order.Update());
  EXPECT_EQ(order.GetQuarry(), nullptr);
  EXPECT_TRUE(order.IsReturningToBase());
}

TEST_F(AirHuntsTest, AirSuperiorityWithoutAnAreaHasNoPatrolPointAndSurveillanceKeepsTheFirstProvinceWithoutTheFog)
{
  CAir& patrol = Group(4);
  // The order is given 5 as its target, but with an empty area that province does not become the
  // patrol point, and the hourly step does not change this.
  CAirPatrol& superiority = Give<CAirPatrol>(patrol, KEYWORD_AIR_SUPERIORITY, 5, {});
  EXPECT_EQ(superiority.GetPatrolPoint(), nullptr);
  EXPECT_EQ(superiority.GetCurrentTarget(), nullptr);
  EXPECT_TRUE(superiority.Update());
  EXPECT_EQ(superiority.GetPatrolPoint(), nullptr);

  CAir& watcher = Group(4);
  CAirSurv& surveillance = Give<CAirSurv>(watcher, KEYWORD_AIR_SURV, 5, {5, 3, 2});
  EXPECT_EQ(surveillance.GetCurrentTarget(), Province(5));
  EXPECT_EQ(surveillance.PickTarget(), Province(5)) << "every level alike: the first";
  // Under the fog the province seen least wins.
  CCurrentGameState::GetInstance()->SetFogOfWar(true);
  // The lowest level is given to the middle province of the list, so picking simply the first or
  // the last would fail.
  Province(5)->SetIntelLevel(CCountryTag::Find("AAA"), 4);
  Province(3)->SetIntelLevel(CCountryTag::Find("AAA"), 1);
  Province(2)->SetIntelLevel(CCountryTag::Find("AAA"), 3);
  EXPECT_EQ(surveillance.PickTarget(), Province(3));
}
} // namespace

namespace
{
TEST_F(AirHuntsTest, UnderWayAirSuperiorityShowsItsTargetAndSurveillanceNoStateText)
{
  // The state text goes in for $TYPE$, and the target's name for $PROV$ inside it: "over Plain"
  // becomes "Superiority: over Plain".
  const ScopedTexts texts("AIRSUP_SHORT_DESC;Superiority: $TYPE$;\nAIRSURV_SHORT_DESC;Watch: $TYPE$;\n"
                          "AIRSUP_ATTACKING;over $PROV$;\nSTRAT_BOMB_WAITING;waiting;\n");
  Province(5)->SetName(CString("Plain"));
  CAirPatrol& superiority = Give<CAirPatrol>(Group(4), KEYWORD_AIR_SUPERIORITY, 5, {5});
  ASSERT_EQ(superiority.GetCurrentTarget(), Province(5));
  EXPECT_EQ(superiority.GetStatusText().GetStdString(), "Superiority: over Plain");
  CAirSurv& surveillance = Give<CAirSurv>(Group(4), KEYWORD_AIR_SURV, 5, {5});
  ASSERT_EQ(surveillance.GetCurrentTarget(), Province(5));
  // The target is set, yet $TYPE$ is replaced by nothing and the words before it remain.
  EXPECT_EQ(surveillance.GetStatusText().GetStdString(), "Watch: ");
}
} // namespace

namespace
{
TEST_F(AirHuntsTest, SurveillanceStartsTheWatchOfItsTargetAfreshNobodysSightRevealingItYet)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CProvinceKnowledge::SSurveillance& before = GetProvinceKnowledge(state).Surveillance(5);
  // The remains of an earlier watch, with each field unlike its fresh value, so a field that was
  // not reset would show.
  before.sourceUnit = 17;
  before.start = CTorDate::FromHours(Now().GetHours() - 30);
  before.hours = 12;
  // Receiving the order is enough to restart the watch; no hourly step is run.
  Give<CAirSurv>(Group(4), KEYWORD_AIR_SURV, 5, {5, 3});
  const CProvinceKnowledge::SSurveillance after = GetProvinceKnowledge(state).GetSurveillance(5);
  EXPECT_EQ(after.sourceUnit, 0u);
  EXPECT_EQ(after.start, Now());
  EXPECT_EQ(after.hours, 0);
  // Province 3 belongs to the area too, but its record still has the default start.
  EXPECT_EQ(GetProvinceKnowledge(state).GetSurveillance(3).start, CProvinceKnowledge::SSurveillance().start)
      << "only the order's target";
}
} // namespace
