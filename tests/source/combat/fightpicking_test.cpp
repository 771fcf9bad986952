/*
 * Puts units into provinces of the small test world and checks what the combat manager makes of
 * them: a land, naval or air battle, a bombing, a change of controller, or nothing. A unit is
 * placed by the inherited helpers first and stands in the province before the manager is told of
 * it through OnUnitEntersProvince, TryToPickAFight or JoinCombat. The effects are then read back
 * from the manager's battles, the provinces, the threat between countries and the handled
 * messages. All of that lives in shared game state, so tests that loop over cases put control,
 * messages, battles or units back between passes. The last test leaves the manager aside and
 * checks that a unit's cool-downs are saved and read.
 */
#include "combat/combatmanager.h"

#include "combat/bombing.h"
#include "espionage/strategicwarfare.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "messages/messagehandler.h"
#include "orders/order.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "script/keywords.h"
#include "source/combat/combatworld.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// An order of a stand-in type that answers the air missions' questions as a test sets them.
class CRecordingOrder : public CStandInOrder
{
public:
  CRecordingOrder(CUnit* unit, int32_t type) : CStandInOrder(unit, nullptr, type) {}
  // The null check matters because target itself starts as null: without it, an order with no
  // target set would accept a null province as its target.
  bool IsMissionTarget(const CProvince* province) const override { return province != nullptr && province == target; }
  bool CanScramble() const override { return scramble; }
  bool IsStrikeMission() const override { return strike; }
  bool AttacksLandUnits() const override { return landUnits; }
  bool EngagesAtSea() const override { return atSea; }

  // With these defaults the order has no target and says no to every question, so a test sets just
  // the answers its case depends on.
  const CProvince* target = nullptr;
  bool scramble = false;
  bool strike = false;
  bool landUnits = false;
  bool atSea = false;
};

class FightPickingTest : public CombatWorldTest
{
protected:
  // The base SetUp calls this while it loads the unit types, so the battleship is there before any
  // fleet is built. Its hull of 5 against the destroyer's 1 gives the patrol cases a clearly
  // heavier ship.
  std::string ExtraUnitTypes() const override
  {
    return "battleship = { type = naval capital = yes max_strength = 10 default_organisation = 20 hull = 5 "
           "sea_attack = 5 }\n";
  }
  void SetUp() override
  {
    // The base has to run first: the provinces, the country tags and the state used below exist
    // only after it.
    CombatWorldTest::SetUp();
    State().SetCurrentDate(CTorDate::FromText("1938.5.6.10"));
    State().SetActiveFlag(true);
    // Provinces 1 to 8 are BBB's, the sea is no one's.
    for (int32_t id = 1; id <= 8; ++id)
    {
      Province(id)->SetOwner(Tag("BBB"));
      Province(id)->SetController(Tag("BBB"));
    }
    CMessageHandler::Get().AddMessageType(CString("PROVINCELOST"));
  }
  void TearDown() override
  {
    // The battles go while their units and the game state still exist. The base TearDown destroys
    // the state that Manager() is reached through, so this can't come after it.
    Manager().Reset();
    CMessageHandler::DestroyInstance();
    // The occupations built owner areas.
    COwnerArea::ClearAllAreas();
    CombatWorldTest::TearDown();
  }
  CUnit& Fleet(const char* owner, std::vector<const char*> types = {"destroyer"})
  {
    // Listed makes the fixture give up its ownership of the unit, so tests may pass the fleet to
    // DeleteUnit without a second deletion at teardown. Province 9 is the world's one sea.
    return Listed(Unit(CUnit::KIND_NAVY, 9, owner, std::move(types)));
  }
  CRecordingOrder& Give(CUnit& unit, int32_t type, int32_t stance = 1)
  {
    auto order = std::make_unique<CRecordingOrder>(&unit, type);
    order->SetStance(stance);
    // The reference is taken before the pointer is moved away. It stays good because the move
    // hands over the pointer and not the object, but it must not be used once the unit's order is
    // replaced.
    CRecordingOrder& given = *order;
    unit.SetOrder(std::move(order));
    return given;
  }
  static std::vector<std::string> LostMessages()
  {
    std::vector<std::string> texts;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    {
      if (message.GetType()->GetName() != "PROVINCELOST")
        continue;
      // Each text is the second country's tag followed by the two variables in the order the
      // message holds them, for example "AAA COUNTRY=AAA PROV=PROV4". Other variables are left
      // out, so adding one to the message doesn't break the comparison.
      std::string text = message.GetSecondCountry().GetTag();
      for (const STextVariable& variable : message.GetTextVariables())
        if (variable.key == "PROV" || variable.key == "COUNTRY")
          text += std::string(" ") + variable.key.GetCharPtr() + "=" + variable.value.GetCharPtr();
      texts.push_back(text);
    }
    return texts;
  }
  // The threat AAA poses to BBB, whose acting capital the tests of threat put at province 3.
  static CFixedPoint ThreatOfAAA() { return Country("BBB").GetRelation(Tag("AAA")).GetThreat(); }
};

TEST_F(FightPickingTest, AnArmyAttacksAnEnemyArmyAndTheNextOneJoinsThatBattle)
{
  Country("BBB").SetActingCapitalId(3);
  CUnit& defender = Listed(Army(3, "BBB"));
  CUnit& first = Listed(Army(3, "AAA"));
  first.SetPreviousLocation(Province(2));
  Manager().OnUnitEntersProvince(&first, Province(3));
  ASSERT_EQ(Manager().GetCombats().GetSize(), 1);
  // The reference is kept over the second arrival below, so the later checks show that the second
  // army went into this very battle.
  CCombat& battle = *Manager().GetCombats().GetHeadData();
  EXPECT_EQ(battle.GetKind(), CCombat::KIND_LAND);
  EXPECT_TRUE(battle.GetAttacker()->GetUnits().Contains(&first)) << "the arriving army attacks";
  EXPECT_TRUE(battle.GetDefender()->GetUnits().Contains(&defender));
  EXPECT_EQ(Province(3)->GetController().GetIndex(), Tag("BBB").GetIndex()) << "defended: not taken";
  // The battle's threat, BBB's land being AAA's enemy's: at BBB's capital the whole of it, halved for AAA
  // outside a faction.
  EXPECT_EQ(ThreatOfAAA(), GetDefine(DEFINE_MILITARY_LAND_COMBAT_THREAT_IMPACT) / 2);

  CUnit& second = Listed(Army(3, "AAA"));
  Manager().OnUnitEntersProvince(&second, Province(3));
  EXPECT_EQ(Manager().GetCombats().GetSize(), 1) << "joined, not a second battle";
  EXPECT_TRUE(battle.GetAttacker()->GetUnits().Contains(&second));
  EXPECT_EQ(ThreatOfAAA(), GetDefine(DEFINE_MILITARY_LAND_COMBAT_THREAT_IMPACT) / 2) << "no second threat";
  // Asked again, nothing changes.
  Manager().OnUnitEntersProvince(&second, Province(3));
  EXPECT_EQ(Manager().GetCombats().GetSize(), 1);
}

// Whether a unit may be passed by is the same on every machine, whatever each one's debug log switch says.
TEST_F(FightPickingTest, AQuietUnitIsPassedByWhetherOrNotTheDebugLinesAreWritten)
{
  // Neither unit has an order or a battle, which is the state the test calls quiet.
  CUnit& army = Listed(Army(3, "BBB"));
  CUnit& fleet = Fleet("BBB");
  for (const bool debug : {false, true})
  {
    // Made anew in each pass, so the setting of one pass ends before the next begins.
    const ScopedLogSettings settings(debug ? "debug_log = yes" : "debug_log = no");
    EXPECT_TRUE(CCombatManager::IsQuiet(army, *Province(3))) << debug;
    EXPECT_TRUE(CCombatManager::IsQuiet(fleet, *Province(9))) << debug;
    EXPECT_TRUE(CCombatManager::MayPassQuietUnitsOf(Tag("BBB"))) << debug;
  }
}

TEST_F(FightPickingTest, AnArmyTakesAnUndefendedEnemyProvinceAndOnlyTheLosingPlayerHearsOfIt)
{
  struct SCase
  {
    const char* local;
    bool defended;
    std::vector<std::string> messages;
  } cases[] = {
      {"BBB", false, {"AAA COUNTRY=AAA PROV=PROV4"}},
      {"AAA", false, {}},
      {"BBB", true, {}},
  };
  for (const SCase& test : cases)
  {
    // Dropping the handler throws away the messages of the case before. The new one knows no
    // message types, so PROVINCELOST has to be registered again.
    CMessageHandler::DestroyInstance();
    CMessageHandler::Get().AddMessageType(CString("PROVINCELOST"));
    Manager().Reset();
    // The first case leaves the province with AAA, and the next needs an enemy province to take.
    Province(4)->SetController(Tag("BBB"));
    State().SetLocalCountry(Tag(test.local));
    if (test.defended)
      Listed(Army(4, "BBB"));
    CUnit& army = Listed(Army(4, "AAA"));
    Manager().OnUnitEntersProvince(&army, Province(4));
    EXPECT_EQ(Province(4)->GetController().GetIndex(), Tag(test.defended ? "BBB" : "AAA").GetIndex()) << test.local;
    EXPECT_EQ(LostMessages(), test.messages) << test.local << " " << test.defended;
    // The loop walks a list of its own, so deleting a unit can't upset it. Clearing the province
    // also keeps one case's armies from defending it in the next.
    for (CUnit* unit : CList<CUnit*>(Province(4)->GetUnits()))
      State().DeleteUnit(unit, false, 0);
  }
}

TEST_F(FightPickingTest, ARebelArmyTakesAProvinceForItsFactionsCountryOnlyWhereTheEnemyTestHoldsForNeither)
{
  // CCC owns province 8 and fights BBB, which holds province 5.
  Province(8)->SetOwner(Tag("CCC"));
  Province(8)->SetController(Tag("CCC"));
  // This war makes BBB an enemy of CCC in the first case. It goes on through the last case, where
  // CCC still gets the province: what counts there is the faction's target AAA, by then at peace
  // with BBB.
  StartWar(Tag("CCC"), Tag("BBB"));
  CUnit& rebel = Listed(Army(5, "REB"));
  struct SCase
  {
    const char* name;
    bool peaceOfAAAAndBBB;
    bool independenceType;
    const char* target;
    const char* controller;
  } cases[] = {
      {"BBB, an enemy of the faction's target CCC, keeps it", false, false, "CCC", "BBB"},
      {"BBB, an enemy of the target AAA, keeps it", false, false, "AAA", "BBB"},
      {"a faction seeking independence itself takes it for the rebels", true, true, "AAA", "REB"},
      {"for the faction's country, which owns land, BBB being no enemy of AAA", true, false, "AAA", "CCC"},
  };
  CRebelTypeDataBase& types = *CRebelTypeDataBase::GetInstance();
  types.Load(*MakeReader("seekers = { independence = yes }\nkeepers = { }\n", false, "rebel_types.txt"));
  CRebelFaction* previous = nullptr;
  for (const SCase& test : cases)
  {
    // Peace is not undone afterwards, so the cases that need AAA and BBB at war must come before
    // those that need peace.
    if (test.peaceOfAAAAndBBB)
      EndWar(Tag("AAA"), Tag("BBB"));
    Province(5)->SetController(Tag("BBB"));
    auto* faction = new CRebelFaction();
    // The factions of earlier cases stay in this list, which is why the one rebel army has to
    // leave its previous faction before it joins the new one.
    State().GetRebelFactions().AddHead(faction);
    faction->SetIndependenceTag(Tag("CCC"));
    faction->SetType(types.GetRebelType(test.independenceType ? "seekers" : "keepers"));
    faction->AddTarget(Tag(test.target));
    if (previous != nullptr)
      previous->RemoveUnit(&rebel);
    faction->AddUnit(&rebel);
    previous = faction;
    Manager().OnUnitEntersProvince(&rebel, Province(5));
    EXPECT_EQ(Province(5)->GetController().GetIndex(), Tag(test.controller).GetIndex()) << test.name;
  }
  // Neither TearDown clears the rebel types by name, so the test empties the database it filled.
  types.Clear();
}

TEST_F(FightPickingTest, RaidersAndTransportsStartNoBattleAndADefensivePatrolAttacksOnlyAWeakerFleet)
{
  State().SetFogOfWar(false);
  State().SetController(Tag("AAA"), 1);
  // A kind of 0 means no battle, KEYWORD_NONE means that no order is given, and an empty enemy
  // list stands for the worn-out destroyer. By the case names, stance 0 is aggressive, 1 defensive
  // and 2 passive.
  struct SCase
  {
    const char* name;
    int32_t order;
    int32_t stance;
    std::vector<const char*> enemy;
    int32_t kind;
  } cases[] = {
      {"a convoy raider", KEYWORD_CONVOY_RAID, 1, {"destroyer"}, 0},
      {"a transport", KEYWORD_TRANSPORT, 1, {"destroyer"}, 0},
      {"a defensive patrol against a stronger fleet", KEYWORD_PATROL, 1, {"battleship"}, 0},
      {"a defensive patrol against a weaker one", KEYWORD_PATROL, 1, {}, CCombat::KIND_NAVAL},
      {"an aggressive patrol against a stronger one", KEYWORD_PATROL, 0, {"battleship"}, CCombat::KIND_NAVAL},
      {"a passive patrol", KEYWORD_PATROL, 2, {}, 0},
      {"an idle fleet", KEYWORD_NONE, 1, {"destroyer"}, CCombat::KIND_NAVAL},
  };
  for (const SCase& test : cases)
  {
    Manager().Reset();
    // The hunter is one battleship in every case. The battleship enemy is its equal in type and
    // number, so that case shows that a defensive patrol already holds back from an even match.
    CUnit& hunter = Fleet("AAA", {"battleship"});
    if (test.order != KEYWORD_NONE)
      Give(hunter, test.order, test.stance);
    // A weaker enemy: a destroyer worn to nothing.
    CUnit& enemy = Fleet("BBB", test.enemy.empty() ? std::vector<const char*>{"destroyer"} : test.enemy);
    if (test.enemy.empty())
      enemy.GetSubUnits()[0]->SetOrganisation(CFixedPoint());
    // The return value is the kind of battle begun, or 0 for none, so one field of the case gives
    // both the expected result and the expected number of battles.
    EXPECT_EQ(Manager().TryToPickAFight(Province(9), &hunter), test.kind) << test.name;
    EXPECT_EQ(Manager().GetCombats().GetSize(), test.kind != 0 ? 1 : 0) << test.name;
    // The battle is dropped before its fleets are deleted, and the next case starts with an empty
    // sea.
    Manager().Reset();
    for (CUnit* unit : CList<CUnit*>(Province(9)->GetUnits()))
      State().DeleteUnit(unit, false, 0);
  }
}

TEST_F(FightPickingTest, AnAirGroupOnItsMissionBombsTheArmyOrTheProvinceItTargets)
{
  Country("BBB").SetActingCapitalId(3);
  // A ground attack over BBB's army: a land bombing of the army.
  CUnit& army = Listed(Army(4, "BBB"));
  CUnit& attacker = Listed(Unit(CUnit::KIND_AIR, 4, "AAA", {"interceptor"}));
  CRecordingOrder& ground = Give(attacker, KEYWORD_GROUND_ATTACK);
  // The order must name this province as its target and also say that it attacks land units; both
  // answers start as no.
  ground.target = Province(4);
  ground.landUnits = true;
  Manager().OnUnitEntersProvince(&attacker, Province(4));
  ASSERT_NE(Province(4)->GetBombing(), nullptr);
  EXPECT_EQ(Province(4)->GetBombing()->GetKind(), CCombat::KIND_LAND_BOMBING);
  EXPECT_TRUE(Province(4)->GetBombing()->GetDefender()->GetUnits().Contains(&army));
  EXPECT_EQ(ThreatOfAAA(), CFixedPoint()) << "no strategic bombing";

  // A strategic bombing of BBB's province 6: a ground bombing without target, its threat and BBB's penalty.
  CUnit& bomber = Listed(Unit(CUnit::KIND_AIR, 6, "AAA", {"interceptor"}));
  CRecordingOrder& strategic = Give(bomber, KEYWORD_STRATEGIC_BOMB);
  strategic.target = Province(6);
  strategic.strike = true;
  // A rating of 100 weighs each event by 1.
  Country("BBB").SetEconomyRating(CFixedPoint(100));
  Manager().OnUnitEntersProvince(&bomber, Province(6));
  ASSERT_NE(Province(6)->GetBombing(), nullptr);
  EXPECT_EQ(Province(6)->GetBombing()->GetKind(), CCombat::KIND_GROUND_BOMBING);
  EXPECT_TRUE(Province(6)->GetBombing()->GetDefender()->GetUnits().IsEmpty());
  // Away from BBB's capital: less than the whole, never less than 5 % of it.
  const CFixedPoint whole = GetDefine(DEFINE_MILITARY_BOMBING_THREAT_IMPACT) / 2;
  EXPECT_LE(ThreatOfAAA(), whole);
  EXPECT_GE(ThreatOfAAA(), CFixedPoint::FromRaw(whole.GetRaw() / 20));
  const auto& penalties = Country("BBB").GetStrategicWarfare().GetEntries(CStrategicWarfare::BOMBING);
  ASSERT_EQ(penalties.size(), 1u);
  // The entry holds the current date and the penalty define in full, since the rating of 100 set
  // above weighs it by 1.
  EXPECT_EQ(penalties[0], (CStrategicWarfare::SEntry{State().GetCurrentDate(),
                                                     GetDefine(DEFINE_MILITARY_STRAT_BOMBING_PENALTY)}));

  // A second ground attacker over province 4 joins that bombing; one cooling down from its last neither joins nor
  // starts one.
  CUnit& late = Listed(Unit(CUnit::KIND_AIR, 4, "AAA", {"interceptor"}));
  CRecordingOrder& again = Give(late, KEYWORD_GROUND_ATTACK);
  again.target = Province(4);
  again.landUnits = true;
  // The unit, its order and the running bombing are the same in both calls, so the counter alone
  // decides: 1 keeps the unit out, 0 lets it join.
  late.SetBombingCooldown(1);
  Manager().OnUnitEntersProvince(&late, Province(4));
  EXPECT_FALSE(late.IsInBombing());
  late.SetBombingCooldown(0);
  Manager().OnUnitEntersProvince(&late, Province(4));
  EXPECT_EQ(late.GetBombing(), Province(4)->GetBombing());
  // The two are the land bombing over province 4 and the ground bombing over province 6.
  EXPECT_EQ(Manager().GetCombats().GetSize(), 2) << "a join is no new bombing";
}

TEST_F(FightPickingTest, AnAirUnitThatFoughtLastHourNeitherPicksAFightNorJoinsOne)
{
  CUnit& own = Listed(Unit(CUnit::KIND_AIR, 7, "AAA", {"interceptor"}));
  Give(own, KEYWORD_AIR_SUPERIORITY).scramble = true;
  CUnit& enemy = Listed(Unit(CUnit::KIND_AIR, 7, "BBB", {"interceptor"}));
  Give(enemy, KEYWORD_AIR_SUPERIORITY).scramble = true;
  // Both sides are ready to fight before the first call, so the 0 it returns can come only from
  // the cool-down; the same call with the counter at 0 starts the battle.
  own.SetAirCombatCooldown(1);
  EXPECT_EQ(Manager().TryToPickAFight(Province(7), &own), 0);
  own.SetAirCombatCooldown(0);
  EXPECT_EQ(Manager().TryToPickAFight(Province(7), &own), CCombat::KIND_AIR);
  CUnit& tired = Listed(Unit(CUnit::KIND_AIR, 7, "AAA", {"interceptor"}));
  Give(tired, KEYWORD_AIR_SUPERIORITY).scramble = true;
  tired.SetAirCombatCooldown(2);
  // Joining needs a battle already under way, here the one that the second TryToPickAFight
  // started.
  EXPECT_EQ(Manager().JoinCombat(Province(7), &tired), 0);
  tired.SetAirCombatCooldown(0);
  EXPECT_EQ(Manager().JoinCombat(Province(7), &tired), CCombat::KIND_AIR);

  // The hour sets the cool-down while the unit fights and lowers it at its end; a running one keeps it awake.
  own.HourlyUpdate();
  EXPECT_EQ(own.GetAirCombatCooldown(), 1);
  own.LeaveAllCombats(true);
  // With the battle left and the order gone, the counter of 1 is what still keeps the unit awake.
  // The next hourly update takes it to 0, and the unit is idle.
  own.SetOrder(nullptr);
  EXPECT_FALSE(own.IsHourlyIdle());
  own.HourlyUpdate();
  EXPECT_EQ(own.GetAirCombatCooldown(), 0);
  EXPECT_TRUE(own.IsHourlyIdle());
}

TEST_F(FightPickingTest, TheCooldownsSurviveATextAndABinarySaveAndAUnitWithoutAnyWritesNone)
{
  CUnit& fleet = Fleet("AAA");
  for (const bool binary : {false, true})
  {
    // The second pass would otherwise start with the 2 and 5 set in the first, and the check for
    // an unwritten cool-down would fail.
    fleet.SetBombingCooldown(0);
    fleet.SetAirCombatCooldown(0);
    fleet.SetInterceptionCooldown(0);
    // This writer is text in both passes, because the check searches the output for the key as a
    // word.
    MemoryWriter idle(false);
    fleet.WriteMembers(idle.Writer());
    EXPECT_EQ(idle.Bytes().find("cooldown"), std::string::npos);
    fleet.SetBombingCooldown(2);
    // The air combat counter, the middle one, is left at 0 on purpose: it must keep its place
    // between 2 and 5 when read back.
    fleet.SetInterceptionCooldown(5);
    MemoryWriter out(binary);
    fleet.WriteMembers(out.Writer());
    CUnit read(CUnit::KIND_NAVY, Tag("AAA"));
    read.ReadFile(*MakeReader(out.Bytes(), binary, "save.txt"));
    EXPECT_EQ(read.GetBombingCooldown(), 2) << binary;
    EXPECT_EQ(read.GetAirCombatCooldown(), 0) << binary;
    EXPECT_EQ(read.GetInterceptionCooldown(), 5) << binary;
    MemoryWriter again(binary);
    read.WriteMembers(again.Writer());
    // Writing the unit that was read must give the same bytes again, which also catches a member
    // that is lost or changed on the way without having a check of its own here.
    EXPECT_EQ(again.Bytes(), out.Bytes()) << binary;
  }
  RecordingLog log({LOG_KESTREL_ERROR, LOG_ERROR});
  CUnit read(CUnit::KIND_NAVY, Tag("AAA"));
  // The three numbers are bombing, air combat and interception, in that order. The -3 becomes 0
  // without disturbing its neighbours and is reported once, with the file's name.
  read.ReadFile(*MakeReader("cooldown = { 1 -3 2 }", false, "units.txt"));
  EXPECT_EQ(read.GetBombingCooldown(), 1);
  EXPECT_EQ(read.GetAirCombatCooldown(), 0) << "a negative hour count is read as none";
  EXPECT_EQ(read.GetInterceptionCooldown(), 2);
  // This has to be an ASSERT, since the next line reads the first entry and an empty log would
  // have none.
  ASSERT_EQ(log.TrimmedTexts().size(), 1u);
  EXPECT_NE(log.TrimmedTexts()[0].find("units.txt"), std::string::npos) << log.TrimmedTexts()[0];
}
} // namespace
