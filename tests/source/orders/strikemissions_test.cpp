// The air strike missions: their answers to the battles' questions, the targets they may be given and pick,
// their status texts, the convoy raid's hours, and each one saved and read back alike.
#include "orders/strikemissions.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "economy/building.h"
#include "map/weathersettings.h"
#include "modifier/modifierdefinition.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Gives air groups their strike missions on the row of land provinces and asks the missions what
// they would do, mostly without flying them. Group makes the wings and their base, and Mission
// creates the order, fills its area and hands it to the unit. The tests then call PickTarget,
// IsValid, Update or the query methods on the mission that comes back. War, fog, weather settings
// and modifier keys are shared state, set up before a test and taken down after it.
class StrikeMissionsTest : public OrdersWorldTest
{
protected:
  // BBB, at war with AAA, holds 6 and 7; the group's bomber flies 40 quarter pixels and bombs strategically.
  void SetUp() override
  {
    OrdersWorldTest::SetUp();
    GetWeatherSettings().CopyFrom(*GetDefines());
    StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
    // The controller alone changes here; the owner stays as the base fixture left it.
    for (const int32_t id : {6, 7})
      Province(id)->SetController(CCountryTag::Find("BBB"));
    // The definition is shared by all bombers, so values set here count for every wing, and tests
    // that read further values into it change it for later groups too.
    auto& bomber = const_cast<CSubUnitDefinition&>(Type("bomber"));
    bomber.SetRange(CFixedPoint(40));
    bomber.SetMaximumSpeed(CFixedPoint(10));
    CCurrentGameState::GetInstance()->SetFogOfWar(false);
    // Looked up before CreateAll, after which the count no longer tells whether the keys were
    // there already.
    m_MadeKeys = CModifierDefinition::GetCount() == 0;
    CModifierDefinition::CreateAll();
  }
  void TearDown() override
  {
    // Keys that existed before this test are left alone, since others may still use them.
    if (m_MadeKeys)
      CModifierDefinition::DestroyAll();
    CCurrentGameState::GetInstance()->SetFogOfWar(true);
    EndEveryWar();
    GetWeatherSettings().Clear();
    OrdersWorldTest::TearDown();
  }
  // The place and the base are separate: Group(6) is a group already away from its base 4,
  // Group(4) one that stands at it.
  CAir& Group(int32_t at, int32_t base = 4)
  {
    CAir& air = AirGroup(at);
    air.RecalculateStats(false);
    air.SetBase(&Province(base)->GetAirBase());
    return air;
  }
  // The unit owns the mission, so the reference ends with its next order. An empty area leaves the
  // mission with its target alone.
  CStrikeMission& Mission(CUnit& unit, int32_t type, int32_t target, const std::vector<int32_t>& area = {})
  {
    std::unique_ptr<COrder> order = CreateOrder(&unit, type, Province(target));
    auto* mission = dynamic_cast<CStrikeMission*>(order.get());
    EXPECT_NE(mission, nullptr) << GetTokenName(type).GetStdString();
    // The area is filled before the unit takes the order, so that the mission is complete when it
    // starts.
    for (const int32_t id : area)
      mission->AddAreaProvince(Province(id));
    unit.SetOrder(std::move(order));
    return *mission;
  }
  // The brigade is what makes it an army with strength; the stats are recalculated after it has
  // joined.
  CUnit& EnemyArmy(int32_t at)
  {
    CUnit& army = Unit(CUnit::KIND_DIVISION, at, "BBB");
    Held(army, "infantry_brigade");
    army.RecalculateStats(false);
    return army;
  }
  static std::string Write(const COrder& order)
  {
    MemoryWriter out(false);
    order.WriteMembers(out.Writer());
    return out.Bytes();
  }
  static const std::vector<int32_t>& StrikeTypes()
  {
    // The list is built at the first call and shared afterwards; a new strike mission has to be
    // added here to be covered by the save test.
    static const std::vector<int32_t> types{KEYWORD_STRATEGIC_BOMB, KEYWORD_LOGISTICAL_STRIKE, KEYWORD_RUNWAY_CRATERING,
                                            KEYWORD_INSTALLATION_STRIKE, KEYWORD_PORT_STRIKE, KEYWORD_INTERDICTION,
                                            KEYWORD_GROUND_ATTACK, KEYWORD_NAVAL_STRIKE, KEYWORD_AIR_CONVOY_RAID};
    return types;
  }

  // True when SetUp found no modifier keys, which makes this test the one to destroy them.
  bool m_MadeKeys = false;
};

TEST_F(StrikeMissionsTest, EachMissionAnswersTheBattlesQuestionsAsItsKindDoes)
{
  // The five flags answer, in order, IsStrikeMission, EngagesAtSea, AttacksLandUnits,
  // AttacksAtBase and SupportsGroundCombat. Interdiction and ground attack differ in the last
  // alone: both attack land units, but interdiction does not support a ground battle.
  struct SCase
  {
    int32_t type;
    bool strike, sea, land, base, ground;
    std::vector<int32_t> kinds, categories; // of the goods it damages in stock and in production
  };
  for (const SCase& c : {SCase{KEYWORD_STRATEGIC_BOMB, true, false, false, false, false, {}, {3, 4, 5, 6}},
                         SCase{KEYWORD_LOGISTICAL_STRIKE, true, false, false, false, false, {0, 1}, {}},
                         SCase{KEYWORD_RUNWAY_CRATERING, true, false, false, true, false, {}, {}},
                         SCase{KEYWORD_INSTALLATION_STRIKE, true, false, false, true, false, {}, {}},
                         SCase{KEYWORD_PORT_STRIKE, true, true, false, false, false, {}, {}},
                         SCase{KEYWORD_INTERDICTION, false, false, true, false, false, {}, {}},
                         SCase{KEYWORD_GROUND_ATTACK, false, false, true, false, true, {}, {}},
                         SCase{KEYWORD_NAVAL_STRIKE, true, true, false, true, false, {}, {}},
                         SCase{KEYWORD_AIR_CONVOY_RAID, false, false, false, false, false, {}, {}}})
  {
    const std::string name = GetTokenName(c.type).GetStdString();
    CStrikeMission& mission = Mission(Group(4), c.type, 6);
    EXPECT_EQ(mission.GetType(), c.type) << name;
    EXPECT_TRUE(mission.UsesMissionArea() && mission.IsMission()) << name;
    EXPECT_EQ(mission.IsStrikeMission(), c.strike) << name;
    EXPECT_EQ(mission.EngagesAtSea(), c.sea) << name;
    EXPECT_EQ(mission.AttacksLandUnits(), c.land) << name;
    EXPECT_EQ(mission.AttacksAtBase(), c.base) << name;
    EXPECT_EQ(mission.SupportsGroundCombat(), c.ground) << name;
    EXPECT_FALSE(mission.CanScramble()) << name;
    // The bound is inclusive, so the region shape is tested as well.
    for (int32_t shape = 0; shape <= CAirOrder::SHAPE_REGION; ++shape)
      EXPECT_TRUE(mission.IsTargetShapeAllowed(shape)) << name;
    std::vector<int32_t> kinds;
    std::vector<int32_t> categories;
    // Asks both questions for the goods 0 to 10 and collects the yes answers. Comparing whole
    // lists catches an extra goods as well as one left out: the logistical strike must give
    // exactly 0 and 1 as kinds and no category.
    for (int32_t goods = 0; goods < 11; ++goods)
    {
      if (mission.IsTargetKind(goods))
        kinds.push_back(goods);
      if (mission.IsTargetCategory(goods))
        categories.push_back(goods);
    }
    EXPECT_EQ(kinds, c.kinds) << name;
    EXPECT_EQ(categories, c.categories) << name;
  }
}

TEST_F(StrikeMissionsTest, ABombingOfPlacesDamagesTheBuildingsOfItsOwnModifierAndTheAntiAir)
{
  CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  // The database is shared, so it is emptied first and holds nothing but the base buildings. The
  // pointers below belong to it and are used before the final Clear.
  buildings.Clear();
  buildings.AddBaseBuildings();
  const CBuilding* naval = buildings.GetNavalBaseBuilding();
  const CBuilding* air = buildings.GetAirBaseBuilding();
  const CBuilding* antiAir = buildings.GetAntiAirBuilding();
  struct SCase
  {
    // Runway cratering adds the air base and the port strike the naval base to the anti-air. A
    // naval strike counts as a strike mission, yet it damages none of the three buildings.
    int32_t type;
    bool naval, air, antiAir;
  };
  for (const SCase& c : {SCase{KEYWORD_STRATEGIC_BOMB, false, false, true}, SCase{KEYWORD_RUNWAY_CRATERING, false, true, true},
                         SCase{KEYWORD_PORT_STRIKE, true, false, true}, SCase{KEYWORD_INSTALLATION_STRIKE, false, false, true},
                         SCase{KEYWORD_INTERDICTION, false, false, false}, SCase{KEYWORD_NAVAL_STRIKE, false, false, false}})
  {
    const std::string name = GetTokenName(c.type).GetStdString();
    CStrikeMission& mission = Mission(Group(4), c.type, 6);
    EXPECT_EQ(mission.IsTargetBuilding(naval), c.naval) << name;
    EXPECT_EQ(mission.IsTargetBuilding(air), c.air) << name;
    EXPECT_EQ(mission.IsTargetBuilding(antiAir), c.antiAir) << name;
    // The null building stands for no building and must be refused by every kind.
    EXPECT_FALSE(mission.IsTargetBuilding(buildings.GetNullBuilding())) << name;
  }
  buildings.Clear();
}

TEST_F(StrikeMissionsTest, AMissionMayBeGivenOnlyAgainstTheTargetsOfItsKind)
{
  // The flag says whether the bomber has any strategic attack. The first two rows differ in
  // nothing else: the same bombing of 6 is valid with 2 and refused with 0.
  struct SCase
  {
    int32_t type;
    int32_t target;
    bool strategicAttack;
    bool valid;
  };
  // 6 is the enemy's land, 2 AAA's own, 9 the sea.
  for (const SCase& c : {SCase{KEYWORD_STRATEGIC_BOMB, 6, true, true}, SCase{KEYWORD_STRATEGIC_BOMB, 6, false, false},
                         SCase{KEYWORD_STRATEGIC_BOMB, 2, true, false}, SCase{KEYWORD_STRATEGIC_BOMB, 9, true, false},
                         SCase{KEYWORD_PORT_STRIKE, 2, false, true}, SCase{KEYWORD_PORT_STRIKE, 9, false, false},
                         SCase{KEYWORD_INTERDICTION, 6, false, true}, SCase{KEYWORD_GROUND_ATTACK, 2, false, false},
                         SCase{KEYWORD_NAVAL_STRIKE, 9, false, true}, SCase{KEYWORD_NAVAL_STRIKE, 6, false, false},
                         SCase{KEYWORD_AIR_CONVOY_RAID, 9, false, true}, SCase{KEYWORD_AIR_CONVOY_RAID, 2, false, false}})
  {
    // Read into the shared definition before the group is made, because Group calculates its stats
    // from it.
    const_cast<CSubUnitDefinition&>(Type("bomber"))
        .ReadFile(*MakeReader(c.strategicAttack ? "strategic_attack = 2" : "strategic_attack = 0"));
    CAir& air = Group(4);
    // Asks the order right after it was given, before any Update could change it.
    EXPECT_EQ(Mission(air, c.type, c.target).IsValid(), c.valid)
        << GetTokenName(c.type).GetStdString() << " at " << c.target;
  }
}

TEST_F(StrikeMissionsTest, AStrategicBombingPicksTheRichestEnemyProvinceOverItsAntiAirTheFirstOfEqualOnes)
{
  // The metal figures are the production of 6 and 7, and antiAir7 is the local anti-air of 7. In
  // the third row anti-air 2 puts the 8 metal of 7 behind the 5 of 6, although a plain 8 minus 2
  // would still be ahead.
  struct SCase
  {
    const char* name;
    int32_t metal6, metal7, antiAir7;
    std::vector<int32_t> area;
    int32_t expected;
  };
  for (const SCase& c : {SCase{"equal: the first", 5, 5, 0, {6, 7}, 6}, SCase{"the richer", 5, 8, 0, {6, 7}, 7},
                         SCase{"the richer behind anti-air", 5, 8, 2, {6, 7}, 6},
                         SCase{"the sea alone: its first province", 0, 0, 0, {9}, 9},
                         SCase{"own land is passed over", 5, 5, 0, {3, 7}, 7}})
  {
    // Both productions are set in every row, so nothing of the row before remains.
    Province(6)->GetCurrentProducing().Set(GOODS_METAL, CFixedPoint(c.metal6));
    Province(7)->GetCurrentProducing().Set(GOODS_METAL, CFixedPoint(c.metal7));
    Province(7)->GetProvinceModifier().Clear();
    // The modifier was cleared just above, so the value added is the whole anti-air of 7 and not a
    // sum over the rows.
    if (c.antiAir7 != 0)
      Province(7)->GetProvinceModifier().AddValue(
          {CFixedPoint(c.antiAir7), CModifierDefinition::Get(MODIFIER_LOCAL_ANTI_AIR)});
    CAir& air = Group(4);
    CStrikeMission& mission = Mission(air, KEYWORD_STRATEGIC_BOMB, 6);
    // The pick comes from the area and not from the target 6 given with the order: with the area 3
    // and 7 the answer is 7, with 9 alone it is 9.
    for (const int32_t id : c.area)
      mission.AddAreaProvince(Province(id));
    CProvince* picked = mission.PickTarget();
    // An assertion rather than an expectation, because the next line dereferences the pick.
    ASSERT_NE(picked, nullptr) << c.name;
    EXPECT_EQ(picked->GetId(), c.expected) << c.name;
    Province(7)->GetProvinceModifier().Clear();
  }
}

TEST_F(StrikeMissionsTest, AnInterdictionWithoutEnemyArmiesTakesTheLastAndAGroundAttackSparesACrowdedSky)
{
  // Interdiction: 5 (AAA's) is passed over, 6, 7 and the sea 9 are valid and hold no enemy armies.
  CAir& interdictor = Group(4);
  // The sea 9 stands before 7, so the result 7 is the last valid entry of the list and not the one
  // with the highest id.
  CStrikeMission& interdiction = Mission(interdictor, KEYWORD_INTERDICTION, 6, {5, 6, 9, 7});
  ASSERT_NE(interdiction.PickTarget(), nullptr);
  EXPECT_EQ(interdiction.PickTarget()->GetId(), 7);

  // Ground attack: twelve wings of AAA already fight over 6, the group has two; 7 holds a BBB division.
  CAir& crowd = Group(6);
  // Starts at 1 as the group already has a wing: eleven more make twelve.
  for (int32_t wing = 1; wing < 12; ++wing)
    Held(crowd, "bomber");
  CAirCombat battle;
  // The two sides must exist before the crowd can join as an attacker.
  battle.CreateCombatants();
  battle.SetProvince(Province(6));
  battle.AddAttackingUnit(&crowd);
  // Both provinces get a division, so that the crowded sky over 6 is what sets them apart.
  EnemyArmy(6);
  EnemyArmy(7);
  CAir& attacker = Group(4);
  // The second wing of the group, which makes the 2 that stand against 12.
  Held(attacker, "bomber");
  CStrikeMission& attack = Mission(attacker, KEYWORD_GROUND_ATTACK, 6, {6, 7});
  // With the current target outside the area the follower is that target: the pick is taken.
  attack.SetCurrentTarget(Province(2));
  ASSERT_NE(attack.PickTarget(), nullptr);
  EXPECT_EQ(attack.PickTarget()->GetId(), 7) << "12 wings over 6 against the group's 2";
  // The same mission with the same targets picks nothing now, so the delay alone stops it.
  attacker.SetAttackDelay(CFixedPoint::One());
  EXPECT_EQ(attack.PickTarget(), nullptr) << "none during a sortie delay";
  // The crowd belongs to the fixture and outlives this local battle, so it is released before the
  // battle is destroyed.
  battle.GetAttacker()->ReleaseUnits();
}

TEST_F(StrikeMissionsTest, AnAirConvoyRaidRaidsItsSeaZoneOnceEveryTwelveHoursWhileItStaysThere)
{
  CAir& air = Group(9, 8);
  // The cast is unchecked and holds because the keyword passed beside it creates this very class.
  CAirConvoyRaid& raid = static_cast<CAirConvoyRaid&>(Mission(air, KEYWORD_AIR_CONVOY_RAID, 9, {9}));
  raid.SetCurrentTarget(Province(9));
  std::vector<int32_t> raidHours;
  // Twenty-five hours are just enough for a third raid: 1, then 1 + 12 = 13, then 13 + 12 = 25.
  for (int32_t hour = 1; hour <= 25; ++hour)
  {
    // After each step the group is put back at 9 with an empty path, so that no flight home or
    // elsewhere interrupts its stay.
    raid.Update();
    air.SetLocation(Province(9));
    air.SetPath({}, true);
    if (raid.HasRaidedThisHour())
      raidHours.push_back(hour);
  }
  EXPECT_EQ(raidHours, (std::vector<int32_t>{1, 13, 25}));
  // The area holds 9 alone, and the group is there, so nothing is left to pick.
  EXPECT_EQ(raid.PickTarget(), nullptr) << "never where the group is";
}

TEST_F(StrikeMissionsTest, TheStatusTellsWhetherTheGroupReturnsAttacksOrWaits)
{
  // The two missions put their state into different variables, the bombing into TYPE and the raid
  // into UNIT, but share the same three state texts.
  const ScopedTexts texts("STRAT_BOMB_SHORT_DESC;Bombing: $TYPE$;\nAIR_CONVOY_SHORT_DESC;Raiding: $UNIT$;\n"
                          "STRAT_BOMB_RETURNING;home;\nSTRAT_BOMB_ATTACKING;over $PROV$;\nSTRAT_BOMB_WAITING;waiting;\n");
  // The name fills PROV in the attacking text at the end.
  Province(6)->SetName(CString("Sixth"));
  CAir& air = Group(6);
  CStrikeMission& mission = Mission(air, KEYWORD_STRATEGIC_BOMB, 6);
  EXPECT_EQ(mission.GetStatusText().GetStdString(), "Bombing: home") << "started away from its base";
  // A group not ready at its base is sent home by its first step; back there the next hour clears that.
  CAir& waiting = Group(4);
  CStrikeMission& idle = Mission(waiting, KEYWORD_AIR_CONVOY_RAID, 9);
  EXPECT_TRUE(idle.Update());
  EXPECT_EQ(idle.GetStatusText().GetStdString(), "Raiding: waiting");
  // Away from its base with a target and not sent home: attacking.
  CAir& flying = Group(4);
  CStrikeMission& sortie = Mission(flying, KEYWORD_STRATEGIC_BOMB, 6);
  EXPECT_TRUE(sortie.Update());
  sortie.SetCurrentTarget(Province(6));
  // No Update follows, so the text is worked out from the present place and target at the moment
  // it is asked for.
  flying.SetLocation(Province(5));
  EXPECT_EQ(sortie.GetStatusText().GetStdString(), "Bombing: over Sixth");
}

TEST_F(StrikeMissionsTest, EveryStrikeMissionIsReadBackAsItWasSaved)
{
  for (const int32_t type : StrikeTypes())
  {
    CAir& air = Group(4);
    // The two missions against the sea get the zone 9, the others the enemy's 6, so each starts
    // with a target of its kind.
    CStrikeMission& mission = Mission(air, type, type == KEYWORD_NAVAL_STRIKE || type == KEYWORD_AIR_CONVOY_RAID ? 9 : 6,
                                      {6, 7, 9});
    // Quota, stance and time are set by hand so that the saved text carries more than the target
    // and the area.
    mission.SetWingQuota(Type("bomber").GetIndex(), 2);
    mission.SetStance(0);
    mission.SetTime(1);
    const std::string bytes = Write(mission);
    // Created without a target or an area: all that the second writing shows must have come from
    // the bytes read.
    std::unique_ptr<COrder> read = CreateOrder(&air, type, nullptr);
    read->ReadFile(*MakeReader(bytes, false, "save.txt"));
    // Equal texts mean that every member written was also read; a new member that is written but
    // not read back fails here once its value differs from the default.
    EXPECT_EQ(Write(*read), bytes) << GetTokenName(type).GetStdString();
  }
}
} // namespace
