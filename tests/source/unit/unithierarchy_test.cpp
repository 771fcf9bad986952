/*
 * Exercises the units of a country and what hangs from them: parents and children, sub-units,
 * leaders and traits, orders, battles, bases, carried units, loans and start files. Most tests
 * build a few units on the sample world, change one thing and ask the units again. The save tests
 * write a unit to memory, read the bytes into a new unit, write that one and compare the bytes.
 * Countries, the null leader and the game state are shared by the tests, so each test puts back
 * what it changed there. Leaders, battles and agents that are locals are detached before they go.
 */
#include "unit/unit.h"
#include "unit/parentslots.h"

#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "core/random.h"
#include "files/virtualfilesystem.h"
#include "history/historydatabase.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "orders/landorders.h"
#include "orders/ordertype.h"
#include "orders/patrolorders.h"
#include "politics/rebelfaction.h"
#include "province/unitbaseprovince.h"
#include "script/keywords.h"
#include "source/unit/unitworld.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/aiobject.h"
#include "support/inbattle.h"
#include "support/recordinglog.h"
#include "support/wars.h"
#include "unit/leader.h"
#include "unit/traits.h"
#include "unit/unitbase.h"
#include "unit/unitqueries.h"
#include "unit/unitroster.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

namespace
{
using UnitHierarchyTest = UnitWorldTest;

TEST_F(UnitHierarchyTest, WhatMayStandBelowWhat)
{
  CUnit& theatre = Unit(CUnit::KIND_THEATRE, 1);
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  CUnit& group = Unit(CUnit::KIND_AIR, 1);
  struct SCase
  {
    CUnit* unit;
    CUnit* parent;
    bool may;
  };
  // Land units go only below a higher land level, in the order theatre, army, division, so an
  // equal one is refused as well. The fleet and the air group may go below a theatre or an army,
  // but a division takes no fleet, and neither a fleet nor an air group takes a division.
  const SCase cases[] = {{&division, &theatre, true}, {&division, &army, true},   {&army, &division, false},
                         {&division, &division, false}, {&fleet, &theatre, true}, {&group, &army, true},
                         {&fleet, &division, false},  {&division, &fleet, false}, {&division, &group, false},
                         {&theatre, &army, false}};
  for (const SCase& c : cases)
    EXPECT_EQ(c.unit->CanAttachTo(*c.parent), c.may) << c.unit->GetUnitKind() << " below " << c.parent->GetUnitKind();

  // Five divisions bring the army to its limit. The air group attached next is its sixth child,
  // which shows that the limit counts land units and not children.
  for (int32_t i = 0; i < 5; ++i)
    Unit(CUnit::KIND_DIVISION, 1).SetParent(&army);
  Unit(CUnit::KIND_AIR, 1).SetParent(&army);
  EXPECT_FALSE(division.CanAttachTo(army)) << "an army holds 5 land units";
  EXPECT_TRUE(group.CanAttachTo(army)) << "and any number of others";
  // Six is one more than an army would take, so the division accepted afterwards shows that a
  // theatre has no such limit.
  for (int32_t i = 0; i < 6; ++i)
    Unit(CUnit::KIND_DIVISION, 1).SetParent(&theatre);
  EXPECT_TRUE(division.CanAttachTo(theatre)) << "a theatre holds any number";
  // KIND_COUNT is the answer for a keyword that names no kind. The test of the classes below shows
  // that CreateUnit gives null for it, so a caller can tell an unknown kind before or after the
  // creation.
  EXPECT_EQ(CUnit::GetUnitKindFromToken(KEYWORD_CORPS), CUnit::KIND_COUNT);
  EXPECT_EQ(CUnit::GetUnitKindFromToken(KEYWORD_NAVY), CUnit::KIND_NAVY);
}

TEST_F(UnitHierarchyTest, EachKindMakesTheClassOfItsArm)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  // The three land levels share one class, CArmy, and differ only by the kind they keep. The path
  // rules also name CArmy for each of them, so a theatre finds its way by the same unit type as a
  // division.
  for (const CUnit::EKind kind : {CUnit::KIND_THEATRE, CUnit::KIND_ARMY, CUnit::KIND_DIVISION})
  {
    std::unique_ptr<CUnit> land = CreateUnit(kind, aaa);
    ASSERT_NE(land->AsArmy(), nullptr) << kind;
    EXPECT_EQ(land->GetUnitKind(), kind);
    EXPECT_EQ(land->AsNavy(), nullptr);
    EXPECT_EQ(land->GetPathRules().unit, &typeid(CArmy));
  }
  std::unique_ptr<CUnit> fleet = CreateUnit(CUnit::KIND_NAVY, aaa);
  ASSERT_NE(fleet->AsNavy(), nullptr);
  // The patrol is kept as a country index, and -1 stands for no patrol.
  EXPECT_EQ(fleet->AsNavy()->GetDeterrencePatrol(), -1);
  EXPECT_FALSE(fleet->AsNavy()->IsTransporting());
  std::unique_ptr<CUnit> group = CreateUnit(CUnit::KIND_AIR, aaa);
  ASSERT_NE(group->AsAir(), nullptr);
  EXPECT_FALSE(group->AsAir()->IsOnMission());
  EXPECT_EQ(CreateUnit(CUnit::KIND_COUNT, aaa), nullptr);
  // A group without sub-units has no type of its own to show, so its aggregate carries the
  // placeholder key. The loan date of a unit that was not lent is the end date of the game and not
  // an empty date, so code that compares dates needs no special case for it.
  EXPECT_EQ(group->GetAggregateType().GetKey(), CString("---"));
  EXPECT_EQ(group->GetExpeditionaryDate(), GetDefines()->GetEndDate());
  EXPECT_FALSE(group->IsExpeditionary());
}

// SetParent and CanAttachTo do not apply the same rule. An army below a division is refused by
// CanAttachTo, yet SetParent makes the link and only logs it. What SetParent does refuse is a
// parent of another country and a parent that stands below the unit itself.
TEST_F(UnitHierarchyTest, AnArmyBelowADivisionIsAttachedAndLoggedTwice)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  division.SetName("1st Division");
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  army.SetName("First Army");
  CUnit& foreign = Unit(CUnit::KIND_THEATRE, 1, "BBB");
  // The recorder is in place before both attempts. The expected texts hold lines for the second
  // one only, so the refusal of the foreign parent is shown to be silent in this category.
  RecordingLog log({LOG_ERROR});
  army.SetParent(&foreign);
  EXPECT_EQ(army.GetParent(), nullptr) << "another country's parent is refused";
  army.SetParent(&division);
  EXPECT_EQ(army.GetParent(), &division);
  EXPECT_TRUE(division.IsAncestorOf(&army));
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{
                "Higher-level unit being added to lower-level parent. Parent level is UNIT_DIVISION_NAME while unit "
                "level is UNIT_ARMY_NAME. Parent name is 1st Division and unit name is First Army. Parent country is "
                "AAA and unit country is AAA. CHECK OOB!!.",
                "Unit First Army (army) attached to 1st Division (division) "}));
  // The army already stands below the division. Taking it as a parent would close a ring, and a
  // walk up or down the tree would never end, so the division stays at the top.
  division.SetParent(&army);
  EXPECT_EQ(division.GetParent(), nullptr) << "never its own ancestor";
}

TEST_F(UnitHierarchyTest, SubUnitsFallByPriorityAndTheAggregateKeepsTheSlowest)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  EXPECT_EQ(division.GetEchelonMarks(), 0);
  int32_t added = 0;
  // The types go in mixed on purpose. The armour brigades sort before the headquarters brigade,
  // and the two of equal priority keep the order in which they were added: 1, 3, then 2.
  for (const char* type : {"armor_brigade", "hq_brigade", "armor_brigade"})
  {
    std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(Type(type));
    subUnit->SetName(CString(type) + " " + std::to_string(++added).c_str());
    division.AddSubUnit(std::move(subUnit));
  }
  std::vector<std::string> order;
  for (const auto& subUnit : division.GetSubUnits())
    order.emplace_back(subUnit->GetName().GetCharPtr());
  EXPECT_EQ(order, (std::vector<std::string>{"armor_brigade 1", "armor_brigade 3", "hq_brigade 2"}));
  EXPECT_EQ(division.GetAggregateType().GetMaximumSpeed(), CFixedPoint(2)) << "the slowest type's";
  EXPECT_EQ(division.GetCommandRange(), CFixedPoint(5)) << "the first type's radio strength";
  EXPECT_EQ(division.GetEchelonMarks(), 1);
  EXPECT_EQ(division.GetFirstSubUnitDefinition()->GetKey(), CString("armor_brigade"));
  EXPECT_EQ(division.GetCompositionType(), 0) << "a headquarters brigade";
  // The headquarters brigade has 1.000 men and each armour brigade 2.000. The weakest is therefore
  // 1, and the sum of the maxima is 2 + 2 + 1 = 5.
  EXPECT_EQ(division.GetWeakestManpowerStrength(), CFixedPoint(1));
  EXPECT_EQ(division.GetTotalMaxManpowerStrength(), CFixedPoint(5));
  std::vector<int32_t> counts;
  // The counts are indexed by the type's own index, so a caller looks a type up directly instead
  // of searching the list.
  division.CountSubUnitsByType(counts);
  EXPECT_EQ(counts[static_cast<size_t>(Type("armor_brigade").GetIndex())], 2);

  // Averages of an empty division are 0, but the questions for a least value answer with a high
  // number: raw 100000000 is 100000.000 men, and the organisation is 100. A caller that looks for
  // the weakest of several units can compare these without a special case, but must not take them
  // for real strengths.
  CUnit& empty = Unit(CUnit::KIND_DIVISION, 1);
  EXPECT_EQ(empty.GetAverageOrganisation(), CFixedPoint());
  EXPECT_EQ(empty.GetAverageStrengthRatio(), CFixedPoint());
  EXPECT_EQ(empty.GetWeakestManpowerStrength(), CFixedPoint::FromRaw(100000000));
  EXPECT_EQ(empty.GetMinimumOrganisation(), CFixedPoint(100));
  EXPECT_EQ(empty.GetCompositionType(), 9);
  EXPECT_EQ(empty.GetCommandRange(), CFixedPoint());
  EXPECT_EQ(empty.GetMaxIntelLevel(), 0);
  EXPECT_FALSE(empty.IsCarrierAirGroup());
  EXPECT_FALSE(empty.IsFitForCombat());
}

TEST_F(UnitHierarchyTest, StrengthSumsKeepTheHighestStrengthAsMaximum)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  division.AddSubUnit(CreateSubUnit(Type("infantry_brigade")));
  division.AddSubUnit(CreateSubUnit(Type("armor_brigade")));
  // The comparison serves as the index: if the armour stands first it is true, which is 1, and
  // picks the second sub-unit; otherwise it is 0. The test so does not depend on the priority
  // order.
  CSubUnit& infantry = *division.GetSubUnits()[division.GetSubUnits()[0]->GetDefinition().GetKey() == CString("armor_brigade")];
  // The infantry falls from 3.000 to 1.500 men while its equipment stays whole. The men in the
  // division are then 1.500 + 2.000 = 3.500, but the maximum stays 3 + 2 = 5, because it follows
  // the highest strength a brigade has had.
  infantry.SetManpowerStrength(CFixedPoint::FromRaw(1500));
  EXPECT_EQ(division.GetManpowerStrength(), CFixedPoint::FromRaw(3500));
  EXPECT_EQ(division.GetMaxStrength(), CFixedPoint(5)) << "the infantry's highest strength stays 3";
  EXPECT_EQ(division.GetEquipmentStrength(), CFixedPoint(5));
  // A brigade's ratio weighs men by 0.250 and equipment by 0.750. The infantry has half its men
  // and all its equipment, 0.125 + 0.750 = 0.875, and the armour is whole at 1.000, which makes
  // 1.875.
  EXPECT_EQ(division.SumStrengthRatios(), CFixedPoint::FromRaw(1875)) << "0.875 + 1.000";

  CUnit& empty = Unit(CUnit::KIND_DIVISION, 1);
  for (const CFixedPoint value : {empty.GetManpowerStrength(), empty.GetMaxStrength(), empty.GetEquipmentStrength(),
                                  empty.SumStrengthRatios()})
    EXPECT_EQ(value, CFixedPoint());
}

// The count walks the tree below the unit asked, and may take in the unit itself. The flags are
// tested one by one: fleets and air groups, headquarters, an area the unit must stand in, and
// whether a unit without enough strength still counts.
TEST_F(UnitHierarchyTest, MatchingUnitsCountTheDivisionsBelow)
{
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  CUnit& full = Unit(CUnit::KIND_DIVISION, 1);
  CUnit& worn = Unit(CUnit::KIND_DIVISION, 1);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 1);
  for (CUnit* child : {&full, &worn, &fleet})
    child->SetParent(&army);
  full.AddSubUnit(CreateSubUnit(Type("infantry_brigade")));
  worn.AddSubUnit(CreateSubUnit(Type("infantry_brigade")));
  // Without men and with 1.000 of 3.000 equipment this division fails the strength test, so it is
  // counted only where strength is ignored.
  worn.GetSubUnits()[0]->SetManpowerStrength(CFixedPoint());
  worn.GetSubUnits()[0]->SetEquipmentStrength(CFixedPoint(1));
  COwnerArea elsewhere;
  struct SCase
  {
    const CUnit* unit;
    bool nonLand;
    bool headquarters;
    const COwnerArea* area;
    bool ignoreStrength;
    int32_t count;
  };
  // For the army, the first flag adds the fleet: full, worn and fleet make 3. The second adds the
  // army itself: army, full and worn are 3, or 2 once strength counts and worn drops out. The army
  // has no sub-units and is still counted there. An area that does not hold the unit gives 0,
  // while the null area accepts it like no area at all.
  const SCase cases[] = {
      {&army, true, false, nullptr, true, 3},  {&army, false, false, nullptr, true, 2},
      {&army, false, true, nullptr, true, 3},  {&army, false, true, nullptr, false, 2},
      {&full, false, false, nullptr, false, 1}, {&worn, false, false, nullptr, false, 0},
      {&worn, false, false, nullptr, true, 1}, {&full, false, false, &elsewhere, true, 0},
      {&full, false, false, CNullOwnerArea::GetInstance(), true, 1},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.unit->CountMatchingUnits(c.nonLand, c.headquarters, c.area, c.ignoreStrength), c.count)
        << (c.unit == &army ? "army" : c.unit == &full ? "full" : "worn") << " " << c.nonLand << c.headquarters
        << (c.area != nullptr) << c.ignoreStrength;
  for (CUnit* child : {&full, &worn, &fleet})
    child->SetParent(nullptr);

  CFixedPoint strength;
  // The odd start value of 0.007 shows how the call treats its arguments. Without sub-units it
  // leaves them as they are; with sub-units it adds to them and divides the whole by the number of
  // sub-units. A caller must therefore start both at 0 to get a true average.
  CFixedPoint organisation = CFixedPoint::FromRaw(7);
  army.GetAverageStrengthAndOrganisationRatios(strength, organisation);
  EXPECT_EQ(organisation, CFixedPoint::FromRaw(7)) << "a unit without sub-units leaves both";
  worn.AddSubUnit(CreateSubUnit(Type("infantry_brigade")));
  worn.GetSubUnits()[1]->SetOrganisation(CFixedPoint(15));
  worn.GetAverageStrengthAndOrganisationRatios(strength, organisation);
  EXPECT_EQ(strength, CFixedPoint::FromRaw((249 + 1000) / 2)) << "0.249 (equipment 0.333 × 0.750) and 1.000";
  // The first brigade still has its full organisation, 1.000, and the second 15 of 30, 0.500. With
  // the 0.007 passed in, the sum is 1.507, and half of it, cut to thousandths, is 0.753.
  EXPECT_EQ(organisation, CFixedPoint::FromRaw((7 + 1000 + 500) / 2));
}

// The strongest nuclear payload is the one of the largest attack x range above 0 (small 20, big and even 40, dud
// 0), the first ship's of equal ones; a fleet without a payload worth anything has none.
TEST_F(UnitHierarchyTest, TheStrongestNuclearPayloadIsTheFirstOfTheLargestAttackTimesRange)
{
  const struct
  {
    const char* name;
    std::vector<const char*> payloads;
    int32_t strongest;
  } cases[] = {
      {"small, then big", {"small_warhead", "big_warhead"}, 1},
      {"big, then even", {"big_warhead", "even_warhead"}, 0},
      {"a dud and a ship without one", {"dud_warhead", nullptr}, -1},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    CNavy fleet(CCountryTag::Find("AAA"));
    for (const char* payload : c.payloads)
    {
      std::unique_ptr<CSubUnit> ship = CreateSubUnit(Type("ballistic_missile_submarine"));
      // A null entry in the list stands for a ship that gets no payload at all. It is put beside
      // one whose payload is worth 0, to show that both count as having none.
      if (payload != nullptr)
        ship->AddSlotComponent(Type(payload), nullptr, 0);
      fleet.AddSubUnit(std::move(ship));
    }
    const CSubUnit* strongest = fleet.FindStrongestNuclearPayload();
    // The answer is the ship that carries the payload, compared by address, so two ships of the
    // same type cannot be taken for each other.
    EXPECT_EQ(strongest, c.strongest < 0 ? nullptr : fleet.GetSubUnits()[static_cast<size_t>(c.strongest)].get());
  }
}

// Each question looks for one type among the sub-units: a destroyer alone does not make the fleet
// a missile carrier, and the answer changes as soon as the submarine joins. A type that the
// database lacks gives a plain no.
TEST_F(UnitHierarchyTest, MissileSubmarinesAndAwacsAreFoundByType)
{
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 1);
  CUnit& air = Unit(CUnit::KIND_AIR, 1);
  EXPECT_FALSE(fleet.HasMissileSubmarine());
  fleet.AddSubUnit(CreateSubUnit(Type("destroyer")));
  EXPECT_FALSE(fleet.HasMissileSubmarine());
  fleet.AddSubUnit(CreateSubUnit(Type("ballistic_missile_submarine")));
  EXPECT_TRUE(fleet.HasMissileSubmarine());
  EXPECT_FALSE(fleet.HasNuclearGuidedSubmarine()) << "no such type in the database";
  EXPECT_FALSE(air.HasAwacs());
  air.AddSubUnit(CreateSubUnit(Type("awacs_air_plane")));
  EXPECT_TRUE(air.HasAwacs());

  struct SCase
  {
    int32_t kind;
    int32_t range;
  };
  // The ranges are kept apart by the kind of target, so the same two ships reach 5, 7 and 3 for
  // three of them. A kind that no ship has a sensor for gives 0, and so does the air group when it
  // is asked about ships.
  for (const SCase c : {SCase{KEYWORD_NAVAL, 5}, SCase{KEYWORD_ASW, 7}, SCase{KEYWORD_AIR, 3}, SCase{KEYWORD_LAND, 0}})
    EXPECT_EQ(fleet.GetMaxSensorRange(c.kind), CFixedPoint(c.range)) << c.kind;
  EXPECT_EQ(air.GetMaxSensorRange(KEYWORD_NAVAL), CFixedPoint());
}

TEST_F(UnitHierarchyTest, AveragesShipClassesAndCarrierGroups)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  division.AddSubUnit(CreateSubUnit(Type("armor_brigade")));
  division.AddSubUnit(CreateSubUnit(Type("infantry_brigade")));
  division.GetSubUnits()[0]->SetOrganisation(CFixedPoint(20));
  division.GetSubUnits()[1]->SetOrganisation(CFixedPoint(15));
  // The average is (20 + 15) / 2 = 17.500, and the least is the infantry's 15.
  EXPECT_EQ(division.GetAverageOrganisation(), CFixedPoint::FromRaw(17500));
  EXPECT_EQ(division.GetMinimumOrganisation(), CFixedPoint(15));
  // 20 of 40 and 15 of 30.
  EXPECT_EQ(division.GetAverageOrganisationRatio(), CFixedPoint::FromRaw(500));
  // This is the average of the brigades' maxima and not their sum: (40 + 30) / 2 = 35. It can so
  // be set against the average organisation directly.
  EXPECT_EQ(division.GetMaxOrganisation(), CFixedPoint(35));
  EXPECT_TRUE(division.IsFitForCombat());

  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  fleet.AddSubUnit(CreateSubUnit(Type("destroyer")));
  // The array has one count for each ship class, and the class number is the index: the single
  // destroyer stands under class 1.
  EXPECT_EQ(fleet.CountShipsByClass(), (std::array<int32_t, 5>{0, 1, 0, 0, 0})) << "a transport";
  EXPECT_TRUE(fleet.HasShipOfClass(1));
  EXPECT_FALSE(fleet.HasShipOfClass(2));
  // Class 7 lies outside the five counts. The answer must be no, without a look past the end of
  // the array.
  EXPECT_FALSE(fleet.HasShipOfClass(7));
  CUnit& group = Unit(CUnit::KIND_AIR, 1);
  group.AddSubUnit(CreateSubUnit(Type("cag")));
  // The carrier type alone makes a carrier group. One bomber beside it ends that, so the whole
  // group has to be of the type, and an empty group is none, as tested above.
  EXPECT_TRUE(group.IsCarrierAirGroup());
  group.AddSubUnit(CreateSubUnit(Type("bomber")));
  EXPECT_FALSE(group.IsCarrierAirGroup());
}

// The receiver ends with the sub-units of both, and with the leader of higher skill. The giver is
// left as an empty unit that still exists: MergeWith does not delete it, so its removal is left to
// the caller.
TEST_F(UnitHierarchyTest, MergingTakesTheSubUnitsAndTheBetterLeader)
{
  struct SCase
  {
    const char* name;
    int32_t mine;
    int32_t theirs;
    bool taken;
  };
  // A skill of -1 means that the receiver has no leader. On a tie nobody changes place.
  const SCase cases[] = {{"equal skill keeps the receiver's", 3, 3, false},
                         {"only the other has one", -1, 2, true},
                         {"the other's is better", 1, 4, true}};
  uint32_t number = 80;
  for (const SCase& c : cases)
  {
    CUnit& receiver = Unit(CUnit::KIND_DIVISION, 1);
    CUnit& other = Unit(CUnit::KIND_DIVISION, 2);
    receiver.AddSubUnit(CreateSubUnit(Type("infantry_brigade")));
    other.AddSubUnit(CreateSubUnit(Type("armor_brigade")));
    other.AddSubUnit(CreateSubUnit(Type("hq_brigade")));
    // The leader object is made in any case, so the marker -1 is raised to 0 here. Whether he
    // takes the command is decided by the test of c.mine further down.
    CLeader mine(number++, std::max(c.mine, 0), CFixedPoint());
    CLeader theirs(number++, c.theirs, CFixedPoint());
    if (c.mine >= 0)
      receiver.SetLeader(&mine);
    other.SetLeader(&theirs);
    receiver.MergeWith(other);
    // One brigade of its own and two from the other make 3. The armour may now stand first by
    // priority, so the back pointer checked next is that of whichever brigade came to the front.
    EXPECT_EQ(receiver.GetSubUnitCount(), 3) << c.name;
    EXPECT_TRUE(other.GetSubUnits().empty()) << c.name;
    EXPECT_EQ(receiver.GetSubUnits()[0]->GetUnit(), &receiver) << c.name;
    EXPECT_EQ(receiver.GetLeader(), c.taken ? &theirs : (c.mine >= 0 ? &mine : GetNullLeader())) << c.name;
    // A leader who is taken leaves his old unit with the null leader. A unit without a leader
    // answers with that object and not with a null pointer, so callers may ask it for skill or
    // traits without a test.
    EXPECT_EQ(other.GetLeader(), c.taken ? GetNullLeader() : &theirs) << c.name;
    // Both leaders live for one turn of the loop, while the units stay with the fixture. They are
    // taken off here, so that no unit points to a leader who is gone.
    receiver.SetLeader(nullptr);
    other.SetLeader(nullptr);
  }
}

// What a fleet or an air group carries goes over with the merge: each passenger is removed from
// the old carrier's list and gets the new one as its carrier. An army on aircraft also loses the
// province it was bound for, as it does when it is unloaded from a ship.
TEST_F(UnitHierarchyTest, MergingFleetsOrAirGroupsBringsWhatTheOtherCarriesAboard)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CNavy fleet(aaa);
  CNavy other(aaa);
  CAir group(aaa);
  CAir otherGroup(aaa);
  // The armies are declared after their carriers and are destroyed before them, so each can still
  // take itself off its carrier's list.
  CArmy marines(aaa);
  CArmy paras(aaa);
  other.LoadUnit(&marines);
  otherGroup.LoadUnit(&paras);
  paras.SetTargetProvince(3);
  fleet.MergeWith(other);
  group.MergeWith(otherGroup);
  EXPECT_EQ(marines.GetTransportingUnit(), &fleet);
  EXPECT_TRUE(fleet.GetTransportedUnits().Contains(&marines));
  EXPECT_FALSE(other.IsTransporting());
  EXPECT_EQ(paras.GetAirTransport(), &group);
  EXPECT_EQ(paras.GetTargetProvince(), 0);
  EXPECT_FALSE(otherGroup.IsTransporting());
}

// Three things must fit: the arm, land or sea, the rank, which has to be the one the unit's level
// asks for, and the number of brigades, as a division with a single brigade takes no leader.
TEST_F(UnitHierarchyTest, ALeaderMustBeOfTheUnitsArmAndRank)
{
  CUnit& theatre = Unit(CUnit::KIND_THEATRE, 1);
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CUnit& single = Unit(CUnit::KIND_DIVISION, 1);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  division.AddSubUnit(CreateSubUnit(Type("infantry_brigade")));
  division.AddSubUnit(CreateSubUnit(Type("infantry_brigade")));
  single.AddSubUnit(CreateSubUnit(Type("infantry_brigade")));
  struct SCase
  {
    CUnit* unit;
    int32_t type;
    int32_t rank;
    bool commands;
  };
  // The ranks are matched exactly: 1 for the division and the fleet, 3 for the army, 4 for the
  // theatre. A rank that is too high fails like one that is too low: rank 4 is refused for the
  // army, and rank 3 for the division.
  const SCase cases[] = {{&division, CLeader::TYPE_LAND, 1, true},  {&division, CLeader::TYPE_LAND, 3, false},
                         {&single, CLeader::TYPE_LAND, 1, false},    {&army, CLeader::TYPE_LAND, 3, true},
                         {&army, CLeader::TYPE_LAND, 4, false},      {&theatre, CLeader::TYPE_LAND, 4, true},
                         {&fleet, CLeader::TYPE_SEA, 1, true},       {&fleet, CLeader::TYPE_LAND, 1, false},
                         {&division, CLeader::TYPE_LAND, 0, false}};
  uint32_t number = 100;
  for (const SCase& c : cases)
  {
    CLeader leader(number++, 2, CFixedPoint());
    leader.SetType(c.type);
    leader.SetRank(c.rank);
    EXPECT_EQ(c.unit->CanBeCommandedBy(leader, true), c.commands) << c.unit->GetUnitKind() << " " << c.rank;
  }
  // The second argument asks whether the leader must be free. With it, a leader who commands
  // another unit is refused, but not by the unit he commands already; without it, only the fit of
  // the leader counts.
  CLeader busy(120, 2, CFixedPoint());
  busy.SetRank(1);
  single.SetLeader(&busy);
  EXPECT_FALSE(division.IsLeaderTypeSuitable(busy, true)) << "it leads another unit";
  EXPECT_TRUE(division.IsLeaderTypeSuitable(busy, false));
  EXPECT_TRUE(single.IsLeaderTypeSuitable(busy, true)) << "its own";
  single.SetLeader(nullptr);
}

// The value of a unit is its own leader's effect and half of its parent's, as long as the parent
// reaches it. The army stands in province 1 and the division in province 4; a command range of 6
// covers that way and one of 4 does not.
TEST_F(UnitHierarchyTest, ADivisionBeyondItsArmysReachIgnoresTheArmysTraits)
{
  CTraitDataBase traits;
  traits.Load(MakeReader("logistics = { supply_consumption = -0.2 }"));
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  CUnit& division = Unit(CUnit::KIND_DIVISION, 4);
  division.SetParent(&army);
  CLeader general(90, 3, CFixedPoint());
  general.AddTrait(traits.GetTrait("logistics"));
  army.SetLeader(&general);
  army.SetCommandRange(CFixedPoint(6));
  EXPECT_EQ(army.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint::FromRaw(-200));
  // The army's own value is -0.200. The division has no leader and gets half of it, -0.100.
  EXPECT_EQ(division.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint::FromRaw(-100)) << "half, in reach";
  EXPECT_FALSE(division.IsOutsideHQRange());
  army.SetCommandRange(CFixedPoint(4));
  EXPECT_EQ(division.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint()) << "nothing beyond reach";
  EXPECT_TRUE(division.IsOutsideHQRange());
  // The general is a local, and the army stays with the fixture until the tear-down, so it must
  // let go of him here.
  army.SetLeader(nullptr);
}

// All three units stand in province 1, so distance plays no part, and the numbers show only how
// the effects pass down the levels. Each level halves the whole of what its parent has, including
// what the parent got from above.
TEST_F(UnitHierarchyTest, TraitsPassDownThroughLeaderlessLevelsAndTheNullLeadersOwnCountAtEach)
{
  CTraitDataBase traits;
  traits.Load(MakeReader("logistics = { supply_consumption = -0.4 } wasteful = { supply_consumption = 0.1 }"));
  CUnit& theatre = Unit(CUnit::KIND_THEATRE, 1);
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  army.SetParent(&theatre);
  division.SetParent(&army);
  CLeader marshal(91, 4, CFixedPoint());
  marshal.AddTrait(traits.GetTrait("logistics"));
  theatre.SetLeader(&marshal);
  // The theatre has -0.400, the army half of it, -0.200, and the division half of that, -0.100. A
  // leaderless level in between does not stop the effect.
  EXPECT_EQ(army.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint::FromRaw(-200)) << "half below the theatre";
  EXPECT_EQ(division.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint::FromRaw(-100))
      << "half again below a leaderless army";
  CLeader plain(92, 2, CFixedPoint());
  army.SetLeader(&plain);
  EXPECT_EQ(division.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint::FromRaw(-100))
      << "a leader without traits adds nothing";
  army.SetLeader(nullptr);
  // No data gives the null leader traits, but whatever it holds counts where it stands in.
  CLeader* none = GetNullLeader();
  // The null leader is one object for all units without a leader, so the trait counts at the army
  // and at the division, but not at the theatre, which has a marshal. Army: 0.100 + half of -0.400
  // = -0.100. Division: 0.100 + half of -0.100 = 0.050.
  none->AddTrait(traits.GetTrait("wasteful"));
  EXPECT_EQ(army.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint::FromRaw(-100));
  EXPECT_EQ(division.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint::FromRaw(50));
  EXPECT_EQ(theatre.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint::FromRaw(-400));
  // The null leader outlives the test. A trait left on him would count for the leaderless units of
  // the tests that follow.
  none->RemoveTrait(traits.GetTrait("wasteful"));
  theatre.SetLeader(nullptr);
  EXPECT_EQ(division.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint());
}

// A unit keeps whether a leader with traits stands anywhere up its chain, for the hourly questions of its trait
// values: a change of the chain, of a leader in it or of a leader's traits, made between two questions, shows in
// the second, by the effect kind and by the terrain.
TEST_F(UnitHierarchyTest, TheKeptChainFollowsEachChangeOfParentsLeadersAndTraitsBetweenTwoQuestions)
{
  CTraitDataBase traits;
  // The two effects are of equal size and opposite sign. One expected number per case can thus
  // serve both questions: as it stands for supply, and negated for the speed in the forest.
  traits.Load(MakeReader("logistics = { supply_consumption = -0.4 terrain_speed = { type = forest value = 0.4 } }"));
  const CTrait* logistics = traits.GetTrait("logistics");
  ASSERT_NE(logistics, nullptr);
  const CTerrain forest(CString("forest"), 0);
  uint32_t number = 140;
  struct SCase
  {
    const char* name;
    // Set up before the first question, with the division below the army unless it says otherwise.
    std::function<void(CUnit& army, CUnit& division, CLeader& plain, CLeader& traited)> before;
    std::function<void(CUnit& army, CUnit& division, CLeader& plain, CLeader& traited)> change;
    int32_t expected;
  };
  const auto nothing = [](CUnit&, CUnit&, CLeader&, CLeader&) {};
  // The expected values follow from the trait's -0.400: -400 from the division's own leader, and
  // -200 from the army's, which is halved on the way down. When the null leader gains the trait,
  // he stands in at both levels, so the division gets -400 and half of the army's -400, together
  // -600.
  const SCase cases[] = {
      {"the division's leader gains a trait", [](CUnit&, CUnit& division, CLeader& plain, CLeader&)
       { division.SetLeader(&plain); }, [logistics](CUnit&, CUnit&, CLeader& plain, CLeader&)
       { plain.AddTrait(logistics); }, -400},
      {"a leader with traits takes the division", nothing, [](CUnit&, CUnit& division, CLeader&, CLeader& traited)
       { division.SetLeader(&traited); }, -400},
      {"a leader with traits takes the army", nothing, [](CUnit& army, CUnit&, CLeader&, CLeader& traited)
       { army.SetLeader(&traited); }, -200},
      {"the division goes below an army led with traits",
       [](CUnit& army, CUnit& division, CLeader&, CLeader& traited)
       {
         // Here the division has to start outside the army, because going below it is the change
         // under test.
         division.DetachFromParent(false);
         army.SetLeader(&traited);
       },
       [](CUnit& army, CUnit& division, CLeader&, CLeader&) { division.SetParent(&army); }, -200},
      {"the null leader standing in gains a trait", nothing, [logistics](CUnit&, CUnit&, CLeader&, CLeader&)
       { GetNullLeader()->AddTrait(logistics); }, -600},
      {"the division leaves its army led with traits", [](CUnit& army, CUnit&, CLeader&, CLeader& traited)
       { army.SetLeader(&traited); }, [](CUnit&, CUnit& division, CLeader&, CLeader&)
       { division.DetachFromParent(false); }, 0},
      {"the army's leader loses its trait", [](CUnit& army, CUnit&, CLeader&, CLeader& traited)
       { army.SetLeader(&traited); }, [logistics](CUnit&, CUnit&, CLeader&, CLeader& traited)
       { traited.RemoveTrait(logistics); }, 0},
  };
  for (const SCase& c : cases)
  {
    CUnit& army = Unit(CUnit::KIND_ARMY, 1);
    CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
    division.SetParent(&army);
    army.SetCommandRange(CFixedPoint(6));
    CLeader plain(number++, 2, CFixedPoint());
    CLeader traited(number++, 3, CFixedPoint());
    traited.AddTrait(logistics);
    c.before(army, division, plain, traited);
    // The first question is what makes the unit keep its answer. Without it the change would come
    // before anything is kept, and an answer left stale could not show.
    const CFixedPoint first = division.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION);
    const CFixedPoint firstInForest = GetLeaderTerrainTraitValue(division, TRAIT_TERRAIN_SPEED, forest);
    // The question is put again with nothing changed, to show that the kept answer is the same as
    // the one just worked out.
    ASSERT_EQ(division.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), first) << c.name;
    c.change(army, division, plain, traited);
    const CFixedPoint second = division.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION);
    EXPECT_EQ(second, CFixedPoint::FromRaw(c.expected)) << c.name;
    // A case whose change left the value as it was would pass with a stale answer too, so the two
    // values must also differ.
    EXPECT_NE(second, first) << c.name << ": the case changes nothing";
    // The null leader's traits count by the kind alone.
    if (GetNullLeader()->GetTraits().IsEmpty())
    {
      const CFixedPoint secondInForest = GetLeaderTerrainTraitValue(division, TRAIT_TERRAIN_SPEED, forest);
      EXPECT_EQ(secondInForest, CFixedPoint::FromRaw(-c.expected)) << c.name << ", by the terrain";
      EXPECT_NE(secondInForest, firstInForest) << c.name << ", by the terrain";
    }
    // The removal runs for each case, also where the null leader never got the trait, so that no
    // case can hand it to the next one.
    GetNullLeader()->RemoveTrait(logistics);
    // The two leaders end with this turn of the loop, but the units stay in the fixture, so the
    // units are freed of them first.
    division.SetLeader(nullptr);
    army.SetLeader(nullptr);
  }
}

// The terrain questions follow the same rule as the other traits, own effect plus half of the
// parent's in reach, but count only the effects whose terrain matches. One trait may hold several
// such effects, each for another terrain.
TEST_F(UnitHierarchyTest, TerrainTraitsCountForTheirTerrainWithHalfOfTheParentsWhereItReaches)
{
  CTraitDataBase traits;
  traits.Load(MakeReader("ranger = { terrain_speed = { type = forest value = 0.4 } }\n"
                         "climber = { terrain_speed = { type = mountain value = 0.3 } terrain_speed = { type = forest "
                         "value = 0.1 } }"));
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  CUnit& division = Unit(CUnit::KIND_DIVISION, 4);
  division.SetParent(&army);
  CLeader general(91, 3, CFixedPoint());
  general.AddTrait(traits.GetTrait("ranger"));
  army.SetLeader(&general);
  army.SetCommandRange(CFixedPoint(6));
  // The army's leader gives 0.400 in forests; the division's gives 0.100 there and 0.300 in
  // mountains. In reach, the forest row with both is 0.100 + 0.200 = 0.300. Beyond reach only the
  // 0.100 is left. In mountains the army adds nothing, so 0.300 is the division's own.
  struct SCase
  {
    const char* name;
    const char* terrain;
    bool ownLeader;
    int32_t range;
    int32_t expected;
  } cases[] = {
      {"the army's own", "forest", false, 6, 200},
      {"another terrain", "plains", false, 6, 0},
      {"the division's own and half the army's", "forest", true, 6, 300},
      {"the division's own beyond the army's reach", "forest", true, 4, 100},
      {"only the mountain effect for mountains", "mountain", true, 6, 300},
  };
  CLeader colonel(92, 2, CFixedPoint());
  colonel.AddTrait(traits.GetTrait("climber"));
  // The key and the terrain it names answer alike.
  for (const SCase& c : cases)
  {
    // Both the range and the leader are set anew in each case, so no row depends on the one before
    // it.
    army.SetCommandRange(CFixedPoint(c.range));
    division.SetLeader(c.ownLeader ? &colonel : nullptr);
    const CTerrain terrain(CString(c.terrain), 0);
    EXPECT_EQ(GetLeaderTerrainTraitValue(division, TRAIT_TERRAIN_SPEED, CString(c.terrain)),
              CFixedPoint::FromRaw(c.expected))
        << c.name;
    EXPECT_EQ(GetLeaderTerrainTraitValue(division, TRAIT_TERRAIN_SPEED, terrain), CFixedPoint::FromRaw(c.expected))
        << c.name << ", by the terrain";
  }
  // The army is asked about itself, so its leader counts in full and not by half. The same trait
  // gives nothing for attack, because it holds only an effect on speed.
  EXPECT_EQ(GetLeaderTerrainTraitValue(army, TRAIT_TERRAIN_SPEED, CString("forest")), CFixedPoint::FromRaw(400));
  EXPECT_EQ(GetLeaderTerrainTraitValue(army, TRAIT_TERRAIN_ATTACK, CString("forest")), CFixedPoint()) << "another kind";

  // Three levels: the theatre's leader reaches the division halved twice, through an army without a leader.
  CUnit& theatre = Unit(CUnit::KIND_THEATRE, 1);
  // The general moves from the army to the theatre, which leaves the army and the division without
  // leaders. His 0.400 is then halved to 0.200 at the army and to 0.100 at the division.
  army.SetParent(&theatre);
  army.SetLeader(nullptr);
  division.SetLeader(nullptr);
  theatre.SetLeader(&general);
  theatre.SetCommandRange(CFixedPoint(6));
  const CTerrain forest(CString("forest"), 0);
  army.SetCommandRange(CFixedPoint(6));
  EXPECT_EQ(GetLeaderTerrainTraitValue(division, TRAIT_TERRAIN_SPEED, forest), CFixedPoint::FromRaw(100));
  EXPECT_EQ(GetLeaderTerrainTraitValue(division, TRAIT_TERRAIN_SPEED, CString("forest")), CFixedPoint::FromRaw(100));
  // Reach is tested between each unit and its direct parent. The theatre still reaches 6, but its
  // effect comes through the army, so an army that does not reach the division cuts off the
  // theatre's share as well.
  army.SetCommandRange(CFixedPoint(4));
  EXPECT_EQ(GetLeaderTerrainTraitValue(division, TRAIT_TERRAIN_SPEED, forest), CFixedPoint()) << "beyond the army's reach";
  theatre.SetLeader(nullptr);
  army.SetCommandRange(CFixedPoint(6));
  EXPECT_EQ(GetLeaderTerrainTraitValue(division, TRAIT_TERRAIN_SPEED, forest), CFixedPoint()) << "no leader at all";
  army.SetParent(nullptr);
}

TEST_F(UnitHierarchyTest, TheAverageStrengthAndOrganisationAreFractionsAndZeroWithoutSubUnits)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  // The values start at 7 to show that this call sets both arguments. The ratio question tested
  // above behaves otherwise: it leaves them as they are when there are no sub-units, and adds to
  // them when there are some.
  float strength = 7.0f;
  float organisation = 7.0f;
  GetAverageStrengthAndOrganisation(division, strength, organisation);
  EXPECT_EQ(strength, 0.0f);
  EXPECT_EQ(organisation, 0.0f);
  CSubUnit& full = Held(division, "infantry_brigade");
  CSubUnit& weak = Held(division, "infantry_brigade");
  // One brigade is whole and the other is at half of its men and equipment: (1.000 + 0.500) / 2 =
  // 0.750. For organisation one is full and one empty, which gives 0.500.
  weak.SetManpowerStrength(full.GetManpowerStrength() / CFixedPoint(2));
  weak.SetEquipmentStrength(full.GetEquipmentStrength() / CFixedPoint(2));
  weak.SetOrganisation(CFixedPoint());
  full.SetOrganisation(full.GetMaxOrganisation());
  GetAverageStrengthAndOrganisation(division, strength, organisation);
  EXPECT_FLOAT_EQ(strength, 0.75f);
  EXPECT_FLOAT_EQ(organisation, 0.5f);
}

// The battle is built up side by side, and both questions are put after each step. A battle
// without a defender is not yet an engagement, and the player counts as involved only once his
// country stands on one of the sides.
TEST_F(UnitHierarchyTest, AUnitHasEngagedAnEnemyOnceTheOtherSideHoldsCountriesAndSeesWhetherThePlayerFights)
{
  CUnit& ours = Unit(CUnit::KIND_DIVISION, 2);
  Held(ours, "infantry_brigade");
  CUnit& theirs = Unit(CUnit::KIND_DIVISION, 2, "BBB");
  Held(theirs, "infantry_brigade");
  // BBB is made the country of the local player, so he comes into the battle only when the
  // defender is added.
  CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag::Find("BBB"));
  EXPECT_FALSE(HasEngagedEnemy(ours, true)) << "no battle";
  CLandCombat battle;
  battle.CreateCombatants();
  battle.SetProvince(Province(2));
  battle.AddAttackingUnit(&ours);
  EXPECT_FALSE(HasEngagedEnemy(ours, true)) << "nobody defends";
  EXPECT_FALSE(IsPlayerInvolvedInCombat(ours));
  battle.AddDefendingUnit(&theirs);
  EXPECT_TRUE(HasEngagedEnemy(ours, false));
  EXPECT_TRUE(HasEngagedEnemy(theirs, false));
  EXPECT_TRUE(IsPlayerInvolvedInCombat(ours)) << "BBB defends";
  // The battle is a local, and the units belong to the fixture. Both sides give their units back
  // before it goes out of scope.
  battle.GetAttacker()->ReleaseUnits();
  battle.GetDefender()->ReleaseUnits();
  // A battle whose sides do not hold the unit counts as engaged at once.
  SetFighting(ours, true);
  EXPECT_TRUE(HasEngagedEnemy(ours, false));
  SetFighting(ours, false);
  // The local country is kept in the shared game state, so it is taken back for the tests that
  // follow.
  CCurrentGameState::GetInstance()->SetLocalCountry(NULL_COUNTRY_TAG);
}

TEST_F(UnitHierarchyTest, AUnitAdvancesOnAnEnemyWhenItsPathEndsInEnemyHands)
{
  CUnit& ours = Unit(CUnit::KIND_DIVISION, 1);
  EXPECT_FALSE(IsAdvancingOnEnemy(ours)) << "no path";
  // Province 3 goes to the rebels and province 2 to the unit's own country. No war is started: the
  // rebels count as an enemy without one.
  Province(3)->SetController(CCountryTag::Find("REB"));
  Province(2)->SetController(CCountryTag::Find("AAA"));
  ASSERT_TRUE(ours.SetPath({2, 3}, true));
  EXPECT_TRUE(IsAdvancingOnEnemy(ours)) << "the rebels are everyone's enemy";
  // This path runs through the rebels' province and ends at home, so it does not count as an
  // advance.
  ASSERT_TRUE(ours.SetPath({3, 2}, true));
  EXPECT_FALSE(IsAdvancingOnEnemy(ours)) << "only the last province counts";
}

// One small tree serves for the walks over it, the search of a parent by its id, and the loan of a
// division. The steps build on each other, so their order matters: the names are checked last,
// once the units are destroyed.
TEST_F(UnitHierarchyTest, TreesNamesAndTheLenderKeepTheirCountry)
{
  CUnit& theatre = Unit(CUnit::KIND_THEATRE, 1);
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CUnit& group = Unit(CUnit::KIND_AIR, 9);
  army.SetParent(&theatre);
  division.SetParent(&army);
  group.SetParent(&theatre);
  division.AddSubUnit(CreateSubUnit(Type("infantry_brigade")));
  army.AddSubUnit(CreateSubUnit(Type("hq_brigade")));
  std::vector<CUnit*> tree;
  theatre.CollectUnitTree(tree);
  // The walk lists a unit before its children and goes down one branch before the next, so the
  // division comes ahead of the air group, although the group is a direct child of the theatre.
  // The sub-units are collected in the same order, the army's headquarters first.
  EXPECT_EQ(tree, (std::vector<CUnit*>{&theatre, &army, &division, &group}));
  std::vector<CSubUnit*> subUnits;
  theatre.CollectSubUnitsInTree(subUnits);
  ASSERT_EQ(subUnits.size(), 2u);
  EXPECT_EQ(subUnits[0]->GetDefinition().GetKey(), CString("hq_brigade"));
  EXPECT_EQ(division.GetRootUnit(), &theatre);
  CUnit fleet(CUnit::KIND_NAVY, CCountryTag::Find("AAA"));
  fleet.AddSubUnit(CreateSubUnit(Type("destroyer")));
  group.SetBase(&static_cast<CShip&>(*fleet.GetSubUnits()[0]).GetCarrierBase());
  // The theatre has two direct children, the army and the air group. The group is based on a ship
  // of the local fleet, so only the army counts.
  EXPECT_EQ(theatre.CountChildrenNotOnCarriers(), 1);
  group.SetBase(nullptr);
  division.SetParentId(army.GetId());
  // ResolveParent finds the parent by its id, so the army needs a registered one. The link is then
  // cut and only the id set again, which leaves the id as the one way back to the army.
  army.RegisterId(NewUnitId());
  division.DetachFromParent(true);
  division.SetParentId(army.GetId());
  division.ResolveParent();
  EXPECT_EQ(division.GetParent(), &army);

  // A lent division keeps its name with the lender.
  division.SetName("Lent Division");
  // The lender is recorded before the owner changes. From then on two countries matter: the owner,
  // whom the sub-units follow as well, and the one that controls the unit and keeps its name,
  // which is still the lender.
  division.SetExpeditionaryOwner(CCountryTag::Find("AAA"));
  division.SetOwner(CCountryTag::Find("BBB"));
  EXPECT_EQ(division.GetSubUnits()[0]->GetOwnerTag(), CCountryTag::Find("BBB"));
  EXPECT_EQ(division.GetControllingCountry(), &Country("AAA"));
  division.SetName("Lent Division II");
  EXPECT_TRUE(Country("AAA").IsUnitNameUsed("Lent Division II"));
  EXPECT_FALSE(Country("BBB").IsUnitNameUsed("Lent Division II"));
  // The limit includes the dots: "Lent " has 5 characters, and with three dots that makes 8. At 2
  // there is no room even for the dots, so the name is given whole.
  EXPECT_EQ(division.GetShortenedName(8), CString("Lent ..."));
  EXPECT_EQ(division.GetShortenedName(2), CString("Lent Division II"));
  // Destroying the units must give their names back to the country that holds them. With the list
  // emptied here, the count can be read before the tear-down.
  m_Units.clear();
  EXPECT_EQ(Country("AAA").GetUsedUnitNameCount(), 0);
}
// Lending acts on the whole tree, while the return acts on the unit alone. The army goes over with
// both divisions and comes back without them; they stay with the borrower as top units, still on
// loan.
TEST_F(UnitHierarchyTest, ALentArmyTakesItsDivisionsAlongAndLeavesThemWhenItReturns)
{
  CCountry& lender = Country("AAA");
  CCountry& borrower = Country("BBB");
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  army.SetName("Expedition");
  lender.AddUnit(&army);
  std::vector<CUnit*> divisions;
  for (const char* name : {"1st", "2nd"})
  {
    CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
    division.SetName(name);
    division.SetParent(&army);
    lender.AddUnit(&division);
    divisions.push_back(&division);
  }
  const CTorDate until = CTorDate::FromText("1940.1.1.0");
  army.Lend(borrower.GetCountryTag(), until);
  EXPECT_EQ(army.GetOwner(), borrower.GetCountryTag());
  EXPECT_EQ(army.GetExpeditionaryOwner(), lender.GetCountryTag());
  EXPECT_EQ(army.GetExpeditionaryDate(), until);
  // The army and its two divisions are each listed as sent, so the lender can find them one by
  // one, even after the tree has come apart.
  EXPECT_EQ(lender.GetSentExpeditionaryUnits().GetSize(), 3);
  for (CUnit* division : divisions)
  {
    EXPECT_EQ(division->GetParent(), &army);
    EXPECT_EQ(division->GetOwner(), borrower.GetCountryTag());
    EXPECT_EQ(division->GetExpeditionaryOwner(), lender.GetCountryTag());
    EXPECT_TRUE(borrower.GetUnits().Contains(division));
    EXPECT_FALSE(lender.GetUnits().Contains(division));
  }

  borrower.ReturnExpeditionaryForce(&army);
  EXPECT_EQ(army.GetOwner(), lender.GetCountryTag());
  EXPECT_TRUE(army.GetChildren().IsEmpty());
  for (CUnit* division : divisions)
  {
    EXPECT_TRUE(division->IsTopLevel()) << "the divisions stay with the borrower, each on its own";
    EXPECT_EQ(division->GetOwner(), borrower.GetCountryTag());
    EXPECT_EQ(division->GetExpeditionaryOwner(), lender.GetCountryTag());
  }
  // The names never moved: they were with the lender during the loan and are there after the
  // return, so three units use three names, and the borrower has none of them.
  EXPECT_EQ(lender.GetUsedUnitNameCount(), 3) << "each name once, with the lender";
  EXPECT_EQ(borrower.GetUsedUnitNameCount(), 0);
  // After the return the army is in the lender's list and the divisions are in the borrower's.
  // Each unit is taken out of both lists, and out of the list of those sent, before the units are
  // destroyed.
  for (CUnit* unit : {&army, divisions[0], divisions[1]})
  {
    lender.RemoveUnit(unit);
    borrower.RemoveUnit(unit);
    lender.RemoveSentExpeditionaryUnit(unit);
  }
  m_Units.clear();
  EXPECT_EQ(lender.GetUsedUnitNameCount(), 0);
}
} // namespace

// Selection depends on several things at once: the unit must be shown on a screen, belong to the
// country of the player at this machine, and not be away on a mission. Being carried is asked for
// separately, by IsSelectable.
TEST_F(UnitHierarchyTest, OnlyTheLocalPlayersShownUnitsCanBeSelected)
{
  CInGameIdler screen;
  // The player gets the machine id of the screen, which makes him the local player. Without that,
  // AAA would be a country like the others, and its units could not be picked.
  CPlayer player("one", screen.GetMachineId());
  player.SetCountry(CCountryTag::Find("AAA"));
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.AddPlayer(player);
  state.SetInGameIdler(&screen);
  const CCountryTag aaa = CCountryTag::Find("AAA");
  // The units are declared after the screen and are destroyed before it, so the display they point
  // to outlives them.
  std::unique_ptr<CUnit> division = CreateUnit(CUnit::KIND_DIVISION, aaa);
  std::unique_ptr<CUnit> fleet = CreateUnit(CUnit::KIND_NAVY, aaa);
  std::unique_ptr<CUnit> group = CreateUnit(CUnit::KIND_AIR, aaa);
  std::unique_ptr<CUnit> foreign = CreateUnit(CUnit::KIND_DIVISION, CCountryTag::Find("BBB"));
  // A unit of the plain base class belongs to none of the three arms in the matter of selection,
  // so it falls back to the default kind, even though it was made as a division.
  const CUnit plain(CUnit::KIND_DIVISION, aaa);
  EXPECT_EQ(division->GetSelectionKind(), SELECTION_ARMY);
  EXPECT_EQ(fleet->GetSelectionKind(), SELECTION_NAVY);
  EXPECT_EQ(group->GetSelectionKind(), SELECTION_AIR);
  EXPECT_EQ(plain.GetSelectionKind(), SELECTION_DEFAULT);

  EXPECT_FALSE(division->CanSelect()) << "not shown";
  for (CUnit* unit : {division.get(), fleet.get(), group.get(), foreign.get()})
    unit->SetDisplay(&screen);
  EXPECT_TRUE(division->CanSelect());
  EXPECT_FALSE(foreign->CanSelect()) << "another country's";
  EXPECT_TRUE(group->CanSelect());
  group->AsAir()->SetOnMission(true);
  EXPECT_FALSE(group->CanSelect()) << "flying a mission";

  EXPECT_TRUE(division->IsSelectable());
  division->SetTransportingUnit(fleet.get());
  EXPECT_FALSE(division->IsSelectable()) << "aboard a fleet";
  division->SetTransportingUnit(nullptr);
  // The game state outlives the test, and the screen does not, so the state has to forget the
  // screen and the player here.
  state.SetInGameIdler(nullptr);
  state.ResetPlayers();
}

TEST_F(UnitHierarchyTest, AFleetCountsDownItsHoursAtSea)
{
  CNavy fleet(CCountryTag::Find("AAA"));
  fleet.SetAtSeaCounter(2);
  // From 2 the hours give 1 and 0, and a further hour leaves 0: the counter stops there and does
  // not go negative.
  for (const int32_t left : {1, 0, 0})
  {
    fleet.HourlyUpdate();
    EXPECT_EQ(fleet.GetAtSeaCounter(), left);
  }
}

// An agent that records the units it lost, and those loaded and unloaded.
class CRecordingAgent : public CAIUnit
{
public:
  using CAIUnit::CAIUnit;
  // The overrides record and do nothing else. The usual work of an agent on these notices does not
  // run, so the tests see exactly which notice went to which agent, and in what order.
  void DropUnit(CUnit* unit) override { dropped.push_back(unit); }
  void OnUnitLoaded(CUnit* army) override { loaded.push_back(army); }
  void OnUnitUnloaded(CUnit* army, CProvince* province) override { unloaded.emplace_back(army, province); }
  std::vector<CUnit*> dropped;
  std::vector<CUnit*> loaded;
  std::vector<std::pair<CUnit*, CProvince*>> unloaded;
};

// A unit answers to the nearest agent above it. When it changes its parent, the old and the new
// agent are compared: if they differ, the old one is told that it lost the unit, and the new one
// is flagged to reorganise. If they are the same, nobody is told of a loss.
TEST_F(UnitHierarchyTest, TheAIHearsOfUnitsThatLeaveOrJoinItsAgents)
{
  CTorAI* ai = GiveAIObject(Country("AAA").GetCountryTag());
  CUnit& theatre = Unit(CUnit::KIND_THEATRE, 1);
  CUnit& first = Unit(CUnit::KIND_ARMY, 1);
  CUnit& second = Unit(CUnit::KIND_ARMY, 1);
  CUnit& third = Unit(CUnit::KIND_ARMY, 1);
  CUnit& group = Unit(CUnit::KIND_AIR, 1);
  CRecordingAgent top;
  CRecordingAgent firstAgent;
  // The country AI's own unit AI, which it deletes when it gives it up.
  auto* own = new CRecordingAgent(Country("AAA").GetCountryTag());
  // The agent is made with new because the country's AI takes it over in this list and deletes it.
  // The pointer must not be used once the group has joined the army.
  ai->GetUnitAIs().Append(own);
  first.SetParent(&theatre);
  second.SetParent(&theatre);
  third.SetParent(&theatre);
  // Only the theatre and the first army have agents. The second and the third army have none, so
  // units below them answer to the theatre's.
  theatre.SetAIUnit(&top);
  first.SetAIUnit(&firstAgent);
  // An agent has to be started, because one that is not active gets no notices, as the end of the
  // test shows.
  for (CRecordingAgent* agent : {&top, &firstAgent, own})
    agent->Start();

  group.SetAIUnit(own);
  group.SetParent(&first);
  EXPECT_TRUE(ai->GetUnitAIs().IsEmpty()) << "its own agent is given up";
  EXPECT_EQ(group.GetAIUnit(), nullptr);
  EXPECT_TRUE(firstAgent.IsReorganiseFlagged());
  EXPECT_TRUE(firstAgent.IsAirReorganiseFlagged()) << "an air group joined";
  // The flag goes to the nearest agent only. The theatre's agent stands above as well, but it is
  // not bothered with a change inside the first army.
  EXPECT_FALSE(top.IsReorganiseFlagged());
  EXPECT_EQ(group.FindNearestAIUnit(), &firstAgent);
  EXPECT_EQ(group.FindTopAIUnit(), &top);

  // The second army has no agent, so the group now answers to the theatre's: the first army's
  // agent loses it, and the theatre's is flagged.
  group.SetParent(&second);
  EXPECT_EQ(firstAgent.dropped, std::vector<CUnit*>{&group}) << "it left the first army's agent";
  EXPECT_TRUE(top.IsReorganiseFlagged()) << "it joined the theatre's";
  // Both the second and the third army answer to the theatre's agent, so this move changes nothing
  // for it.
  group.SetParent(&third);
  EXPECT_TRUE(top.dropped.empty()) << "from one army to another under the same agent";
  group.SetParent(&first);
  EXPECT_EQ(top.dropped, std::vector<CUnit*>{&group}) << "it left the theatre's agent for the first army's";
  EXPECT_EQ(firstAgent.dropped.size(), 1U);

  // Only the theatre's agent is stopped. The first army's is still active and hears of the next
  // loss, its second, while the count of the theatre's agent stays at 1 when an army leaves it.
  top.Shutdown();
  group.DetachFromParent(true);
  EXPECT_EQ(firstAgent.dropped.size(), 2U);
  second.DetachFromParent(true);
  EXPECT_EQ(top.dropped.size(), 1U) << "an inactive agent is not told";
  // The agents are locals, and the units belong to the fixture, so the units drop them before the
  // test ends.
  theatre.SetAIUnit(nullptr);
  first.SetAIUnit(nullptr);
  DeleteAIObject(ai);
}

TEST_F(UnitHierarchyTest, AUnitAlwaysHoldsAnOrderAndStartsEachNewOne)
{
  struct CCountedOrder : COrder
  {
    explicit CCountedOrder(int32_t* starts) : COrder(nullptr, nullptr), m_Starts(starts) {}
    bool IsValid() const override { return true; }
    void Start() override { ++*m_Starts; }
    bool Update() override { return false; }
    CString GetStatusText() const override { return CString(); }
    int32_t GetType() const override { return KEYWORD_MOVE_ORDER; }
    int32_t* m_Starts;
  };
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  // A unit without an order holds a null order with the keyword none, which is not active and
  // knows its unit. Code may thus ask the order for its type without a test for null.
  ASSERT_NE(division.GetOrder(), nullptr);
  EXPECT_EQ(division.GetOrder()->GetType(), KEYWORD_NONE);
  EXPECT_FALSE(division.GetOrder()->IsActive());
  EXPECT_EQ(division.GetOrder()->GetUnit(), &division);
  int32_t starts = 0;
  // SetOrder takes the order over and starts it at once. A caller must not start it again, or the
  // start would run twice.
  division.SetOrder(std::make_unique<CCountedOrder>(&starts));
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(division.GetOrder()->IsActive());
  division.SetOrder(nullptr);
  EXPECT_EQ(division.GetOrder()->GetType(), KEYWORD_NONE) << "none is the null order";
  EXPECT_EQ(CreateOrder(&division, KEYWORD_MOVE_ORDER, Province(2))->GetProvince(), Province(2));
  // A keyword that names no order gives a null pointer, whereas the keyword none gives a real null
  // order. That order has no province, even though one was passed in.
  EXPECT_EQ(CreateOrder(&division, KEYWORD_ATTACKER, Province(2)), nullptr) << "no order type";
  EXPECT_EQ(CreateOrder(&division, KEYWORD_NONE, Province(2))->GetProvince(), nullptr);
}

// Update says whether the order goes on. One order and one unit run through all rows, and the
// third row marches on the way that the second one planned, so the rows must stay in this
// sequence.
TEST_F(UnitHierarchyTest, AMoveOrderWaitsForTheStartDateAndEndsInItsTarget)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CTorDate today = state->GetCurrentDate();
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CMoveOrder order(&division, Province(2));
  struct SCase
  {
    const char* name;
    int32_t startInHours;
    bool moving;
    int32_t at;
    bool goesOn;
  };
  // The hours are counted from today. Two hours ahead the order waits; at hour 0 it plans its way.
  // An hour later it goes on if the unit is moving, and ends if the unit was stopped on the way.
  // In the last row the unit is already at the target, which ends the order although its start
  // still lies ahead.
  const SCase cases[] = {
      {"before its start", 2, false, 1, true},
      {"at its start the way is planned", 0, false, 1, true},
      {"under way", -1, true, 1, true},
      {"stopped short", -1, false, 1, false},
      {"arrived", 2, true, 2, false},
  };
  for (const SCase& c : cases)
  {
    // The way planned at the start stays until a halt.
    if (!c.moving)
      division.Halt(false);
    division.SetStartDate(CTorDate::FromHours(today.GetHours() + c.startInHours));
    division.SetMoving(c.moving);
    division.MoveTo(Province(c.at));
    EXPECT_EQ(order.Update(), c.goesOn) << c.name;
  }
  division.MoveTo(Province(1));
  // The neighbour is entered for province 1 alone, so province 2 can be reached in one step and
  // province 3 cannot. The order asks for a neighbour, and for a unit that is not in battle.
  CAdjacency next;
  next.neighbour = 2;
  Province(1)->GetTemplate()->AddAdjacency(next);
  EXPECT_TRUE(order.IsValid()) << "a neighbour";
  EXPECT_FALSE(CMoveOrder(&division, Province(3)).IsValid()) << "not a neighbour";
  SetFighting(division, true);
  EXPECT_FALSE(order.IsValid()) << "in battle";
  SetFighting(division, false);
  division.SetMoving(true);
  // A halt does more than stop the march: it also sets the start and the end date to today, so no
  // old date can take effect afterwards.
  division.Halt();
  EXPECT_EQ(division.GetStartDate(), today);
  EXPECT_EQ(division.GetEndDate(), today);
  EXPECT_FALSE(division.IsMoving());
}

TEST_F(UnitHierarchyTest, OrdersAndDatesAreSavedWithTheUnitAndOrdersOfNoClassAreReportedAndPassedOver)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  for (const bool binary : {false, true})
  {
    std::string bytes;
    std::string idle;
    {
      CArmy division(aaa);
      division.RegisterId(NewUnitId());
      division.MoveTo(Province(1));
      // The unit is written once before it has an order or dates. This shows what an idle unit
      // leaves out of its save.
      MemoryWriter idleOut(binary);
      division.WriteMembers(idleOut.Writer());
      idle = idleOut.Bytes();
      auto order = std::make_unique<CMoveOrder>(&division, Province(2));
      order->SetStance(0);
      order->SetStop(CFixedPoint(30));
      order->SetTime(1);
      // The order and the unit each have a start date of their own, the 3rd and the 5th hour of
      // the same day. They differ so that a mix-up between the two would show after the reading.
      order->SetStartDate(CTorDate::FromText("1936.1.2.3"));
      division.SetOrder(std::move(order));
      division.SetStartDate(CTorDate::FromText("1936.1.2.5"));
      division.SetEndDate(CTorDate::FromText("1936.1.3.1"));
      MemoryWriter out(binary);
      division.WriteMembers(out.Writer());
      bytes = out.Bytes();
    }
    if (!binary)
    {
      EXPECT_EQ(idle.find("start_date"), std::string::npos) << "no dates set";
      EXPECT_EQ(idle.find("end_date"), std::string::npos);
      EXPECT_EQ(idle.find("none"), std::string::npos) << "the null order is never saved";
      EXPECT_NE(bytes.find("move_order"), std::string::npos);
    }
    CArmy read(aaa);
    read.ReadFile(*MakeReader(bytes, binary, "save.txt"));
    ASSERT_EQ(read.GetOrder()->GetType(), KEYWORD_MOVE_ORDER) << binary;
    EXPECT_EQ(read.GetOrder()->GetProvince(), Province(2));
    EXPECT_EQ(read.GetOrder()->GetStance(), 0);
    EXPECT_EQ(read.GetOrder()->GetUnit(), &read);
    EXPECT_EQ(read.GetStartDate(), CTorDate::FromText("1936.1.2.5"));
    // Equal bytes on the second writing cover also the members that are not asked for one by one,
    // such as the order's stop and time.
    MemoryWriter again(binary);
    read.WriteMembers(again.Writer());
    EXPECT_EQ(again.Bytes(), bytes) << binary;
  }
  RecordingLog log({LOG_KESTREL_ERROR, LOG_ERROR});
  CArmy read(aaa);
  // The keyword stands for no order, so its block has to be skipped as a whole. If the reader
  // stopped inside it, the location that follows would be lost, which is why that is the member
  // checked.
  read.ReadFile(*MakeReader("name=\"1st\" attacker={ province=3 stance=0 } location=4"));
  EXPECT_EQ(read.GetOrder()->GetType(), KEYWORD_NONE);
  EXPECT_EQ(read.GetLocation(), Province(4)) << "read on after the order";
  EXPECT_FALSE(log.Lines().empty()) << "reported";
}

// A fleet's deterrence patrol names the country it covers: saved with the fleet, it comes back to the fleet and
// to its patrol order (which the AI keeps at peace only with it); a fleet on no such patrol writes nothing of it.
TEST_F(UnitHierarchyTest, AFleetOnADeterrencePatrolKeepsTheCountryItCoversThroughASave)
{
  // The country is kept in two places, in the fleet and in its order, and both must come back. The
  // run with -1 shows that a fleet on an ordinary patrol keeps its order through the save as well.
  const CCountryTag aaa = CCountryTag::Find("AAA");
  const int32_t covered = CCountryTag::Find("BBB").GetIndex();
  for (const int32_t country : {covered, -1})
    for (const bool binary : {false, true})
    {
      SCOPED_TRACE(std::to_string(country) + (binary ? " binary" : " text"));
      std::string bytes;
      {
        CNavy fleet(aaa);
        fleet.RegisterId(NewUnitId());
        fleet.MoveTo(Province(1));
        auto patrol = std::make_unique<CPatrolOrder>(&fleet, Province(2));
        patrol->SetPatrolCountry(country);
        fleet.SetOrder(std::move(patrol));
        fleet.SetDeterrencePatrol(country);
        MemoryWriter out(binary);
        fleet.WriteMembers(out.Writer());
        bytes = out.Bytes();
      }
      // The key may appear only when a country is covered. It is looked for in the text form,
      // where keys are written out as words.
      if (!binary)
        EXPECT_EQ(bytes.find("ops_area") != std::string::npos, country != -1);
      CNavy read(aaa);
      read.ReadFile(*MakeReader(bytes, binary, "save.txt"));
      EXPECT_EQ(read.GetDeterrencePatrol(), country);
      const auto* patrol = dynamic_cast<const CPatrolOrder*>(read.GetOrder());
      ASSERT_NE(patrol, nullptr);
      EXPECT_EQ(patrol->GetPatrolCountry(), country);
      MemoryWriter again(binary);
      read.WriteMembers(again.Writer());
      EXPECT_EQ(again.Bytes(), bytes);
    }
}

TEST_F(UnitHierarchyTest, CombatsAndTheBombingAreKeptApart)
{
  // It is a land combat by class, but it calls itself a bombing. That answer, and not the class,
  // decides whether the unit puts it in its list of combats or in the single place for a bombing.
  struct CTestBombing : CLandCombat
  {
    bool IsBombing() const override { return true; }
  };
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CLandCombat land;
  CAirCombat air;
  CTestBombing bombing;
  CTestBombing otherBombing;
  EXPECT_FALSE(division.IsInCombat());
  division.AddCombat(&land);
  // The same battle is added twice and kept once, so the list ends with two entries: the land
  // combat and the air combat.
  division.AddCombat(&land);
  division.AddCombat(&air);
  division.AddCombat(&bombing);
  EXPECT_EQ(division.GetCombats().GetSize(), 2) << "a bombing is no combat of the list";
  EXPECT_TRUE(division.IsInCombat());
  EXPECT_EQ(division.GetBombing(), &bombing);
  // A unit holds one bombing at most, and leaving any bombing clears that place, whichever one is
  // passed. The first one is therefore added again for the checks that follow.
  division.RemoveCombat(&otherBombing);
  EXPECT_FALSE(division.IsInBombing()) << "leaving a bombing clears the one held";
  division.AddCombat(&bombing);
  division.RemoveCombat(&land);
  EXPECT_EQ(division.GetCombats().GetSize(), 1);
  division.LeaveAllCombats(true);
  EXPECT_FALSE(division.IsInCombat());
  EXPECT_FALSE(division.IsInBombing()) << "leaving every fight leaves the bombing too";
}

// The score is 1000 for each point of skill and 1000 more, and then a fixed amount for each effect
// that suits the unit. Skill 2 gives 3000 and skill 4 gives 5000.
TEST_F(UnitHierarchyTest, ALeaderScoresHisSkillAndEachTraitEffectThatSuitsTheUnit)
{
  CTraitDataBase traits;
  traits.Load(MakeReader("defence = { defence_modifier = 0.1 } offence = { offence_modifier = 0.1 } "
                         "combined = { combined_arms_bonus = 0.1 } soft = { defender_softness = 0.1 } "
                         "tactical = { tactical_attack = 0.1 } amphibious = { amph_attack = 0.1 } "
                         "hunter = { submarine_attack = 0.1 } xp = { xp_gain = 0.1 } "
                         "double = { defence_modifier = 0.1 defender_softness = 0.2 }"));
  // This type is made for the test, so that one unit is both half soft and amphibious.
  CSubUnitDefinition marines("test_marines", 0);
  marines.ReadFile(*MakeReader("type = land max_strength = 3 combat_width = 1 softness = 0.5 maximum_speed = 2 "
                               "amphibious = { attack = 0.2 }"));
  CUnit& infantry = Unit(CUnit::KIND_DIVISION, 1);
  Held(infantry, "infantry_brigade");
  Held(infantry, "infantry_brigade");
  CUnit& armour = Unit(CUnit::KIND_DIVISION, 1);
  Held(armour, "armor_brigade");
  CUnit& landing = Unit(CUnit::KIND_DIVISION, 1);
  landing.AddSubUnit(CreateSubUnit(marines));
  CUnit& submarines = Unit(CUnit::KIND_NAVY, 9);
  Held(submarines, "ballistic_missile_submarine");
  // Infantry: slow, soft 0.25, soft attack only; armour: fast, hard; the marines: half soft, amphibious.
  struct SCase
  {
    const char* trait;
    CUnit* unit;
    int64_t bonus;
  };
  // What counts is that an effect suits the unit, not how large it is: a softness effect of 0.1
  // and one of 0.2 both add 5000 for the infantry. The last row holds two effects in one trait,
  // 10000 for defence and 5000 for softness, together 15000.
  const SCase cases[] = {{"defence", &infantry, 10000},  {"defence", &armour, 0},       {"offence", &infantry, 0},
                         {"offence", &armour, 10000},    {"combined", &infantry, 0},    {"combined", &landing, 50000},
                         {"soft", &infantry, 5000},      {"tactical", &infantry, 10000}, {"amphibious", &landing, 20000},
                         {"amphibious", &infantry, 0},   {"hunter", &submarines, 20000}, {"xp", &infantry, 0},
                         {"double", &infantry, 15000}};
  uint32_t number = 200;
  for (const SCase& c : cases)
  {
    CLeader leader(number++, 2, CFixedPoint());
    leader.SetType(c.unit->IsNavy() ? CLeader::TYPE_SEA : CLeader::TYPE_LAND);
    leader.SetRank(1);
    leader.AddTrait(traits.GetTrait(c.trait));
    EXPECT_EQ(c.unit->ScoreLeader(leader), 3000 + c.bonus) << c.trait << " " << c.unit->GetUnitKind();
  }
  CLeader admiral(230, 4, CFixedPoint());
  admiral.SetType(CLeader::TYPE_SEA);
  admiral.SetRank(1);
  EXPECT_EQ(submarines.ScoreLeader(admiral), 5000);
  Held(submarines, "ballistic_missile_submarine");
  // With a second submarine the admiral's rank no longer fits, and the score falls to a hundredth,
  // from 5000 to 50. He still scores above 0, so he stays comparable with other leaders.
  EXPECT_EQ(submarines.ScoreLeader(admiral), 50) << "two ships for a rank that commands one";

  // The better score wins over the higher skill; a leader of another rank is passed over.
  CLeader skilled(240, 6, CFixedPoint());
  CLeader suited(241, 1, CFixedPoint());
  CLeader general(242, 9, CFixedPoint());
  for (CLeader* leader : {&skilled, &suited, &general})
  {
    leader->SetRank(leader == &general ? 3 : 1);
    Country("AAA").AddActiveLeader(leader);
  }
  suited.AddTrait(traits.GetTrait("defence"));
  // The leader of skill 1 scores 2000 and 10000 for his trait, 12000 in all, against 7000 for the
  // one of skill 6. The general of skill 9 is of rank 3 and is left out.
  infantry.PickBestLeader();
  EXPECT_EQ(infantry.GetLeader(), &suited);
  // The three leaders are locals, and the country has them in its list, so both the unit and the
  // country give them up here.
  infantry.SetLeader(nullptr);
  for (CLeader* leader : {&skilled, &suited, &general})
    Country("AAA").RemoveLeader(leader);
}

TEST_F(UnitHierarchyTest, AUnitKeepsItsSubUnitsLeaderSuppliesAndLoanThroughASave)
{
  // The leader is made outside the loop, because the save only refers to him. The unit that is
  // read finds him again, and he must then point to the new unit.
  CLeader general(300, 4, CFixedPoint());
  general.SetRank(1);
  for (const bool binary : {false, true})
  {
    std::string bytes;
    {
      CArmy division(CCountryTag::Find("AAA"));
      division.RegisterId(NewUnitId());
      division.SetName("Guards");
      division.MoveTo(Province(2));
      // The infantry goes in first, but the armour has the higher priority. The sub-units are so
      // written and read in the order in which they are held, and not in the order in which they
      // were added.
      for (const char* type : {"infantry_brigade", "armor_brigade"})
      {
        std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(Type(type));
        subUnit->RegisterId(NewUnitId());
        subUnit->SetName(type[0] == 'a' ? "Tanks" : "Rifles");
        division.AddSubUnit(std::move(subUnit));
      }
      division.SetLeader(&general);
      division.SetVictoryOrValhalla(true);
      division.SetCanReinforce(false);
      // The amounts are all different, so two members swapped in the writing or the reading would
      // be noticed.
      division.SetSupplies(CFixedPoint::FromRaw(750));
      division.SetFuel(CFixedPoint::FromRaw(250));
      division.SetSupplyStock(CFixedPoint(3));
      division.SetSupplyStockLimit(CFixedPoint(6));
      division.SetTargetProvince(4);
      MemoryWriter out(binary);
      division.WriteMembers(out.Writer());
      bytes = out.Bytes();
    }
    CArmy read(CCountryTag::Find("AAA"));
    read.ReadFile(*MakeReader(bytes, binary, "save.txt"));
    ASSERT_EQ(read.GetSubUnits().size(), 2U) << binary;
    EXPECT_EQ(read.GetSubUnits()[0]->GetName(), CString("Tanks")) << "by priority, as they were held";
    EXPECT_EQ(read.GetSubUnits()[1]->GetUnit(), &read);
    EXPECT_EQ(read.GetSubUnitCount(), 2);
    EXPECT_EQ(read.GetLeader(), &general);
    EXPECT_EQ(general.GetUnit(), &read);
    EXPECT_TRUE(read.IsVictoryOrValhalla());
    EXPECT_FALSE(read.CanReinforce());
    EXPECT_EQ(read.GetSupplies(), CFixedPoint::FromRaw(750));
    EXPECT_EQ(read.GetFuel(), CFixedPoint::FromRaw(250));
    EXPECT_EQ(read.GetSupplyStock(), CFixedPoint(3));
    EXPECT_EQ(read.GetSupplyStockLimit(), CFixedPoint(6));
    EXPECT_EQ(read.GetTargetProvince(), 4);
    EXPECT_EQ(read.GetLocation(), Province(2));
    MemoryWriter again(binary);
    read.WriteMembers(again.Writer());
    EXPECT_EQ(again.Bytes(), bytes) << binary;
    // The leader is needed again for the second run, and the unit that was read ends with this
    // one, so the two are parted here.
    read.SetLeader(nullptr);
  }
}

// The two flags are written only when they are set. A unit without them leaves the keys out, and a
// reader that finds no key leaves the flags off, so both states come back from the same reader.
TEST_F(UnitHierarchyTest, AHeldUnitAndOneOfScorchedEarthKeepTheirFlagsThroughASaveAndOthersWriteNone)
{
  for (const bool binary : {false, true})
    for (const bool flags : {false, true})
    {
      std::string bytes;
      {
        CArmy division(CCountryTag::Find("AAA"));
        division.RegisterId(NewUnitId());
        division.MoveTo(Province(2));
        division.SetNoRetreat(flags);
        division.SetScorchedEarth(flags);
        MemoryWriter out(binary);
        division.WriteMembers(out.Writer());
        bytes = out.Bytes();
        if (!binary)
        {
          EXPECT_EQ(bytes.find("hold") != std::string::npos, flags);
          EXPECT_EQ(bytes.find("scorched_earth") != std::string::npos, flags);
        }
      }
      CArmy read(CCountryTag::Find("AAA"));
      read.ReadFile(*MakeReader(bytes, binary, "save.txt"));
      EXPECT_EQ(read.IsNoRetreat(), flags) << binary;
      EXPECT_EQ(read.IsScorchedEarth(), flags) << binary;
      MemoryWriter again(binary);
      read.WriteMembers(again.Writer());
      EXPECT_EQ(again.Bytes(), bytes) << binary;
    }
}

TEST_F(UnitHierarchyTest, ReadingAUnitNamesItsRegimentsAndRecordsItsLoan)
{
  CCountry& lender = Country("BBB");
  CNavy fleet(CCountryTag::Find("AAA"));
  // The block is one that no unit here would write itself: a leader id that nobody bears, and a
  // flag given as no. The id is passed over and the unit stays without a leader, while the flag is
  // set by the mere presence of its key.
  fleet.ReadFile(*MakeReader("name=\"Home Fleet\" location=9 leader={ id=999 type=37 } victory_or_walhalla=no "
                             "at_sea=12 expeditionary_owner=\"BBB\" expeditionary_date=\"1941.1.1.0\""));
  EXPECT_FALSE(fleet.HasLeader()) << "no leader bears the id";
  EXPECT_TRUE(fleet.IsVictoryOrValhalla()) << "any value sets it";
  EXPECT_EQ(fleet.GetAtSeaCounter(), 12);
  // The lender is named in the block of the borrower's fleet. Reading it has to update the lender
  // too: the fleet joins his list of units sent, and its name is entered with him and not with the
  // owner.
  EXPECT_EQ(fleet.GetExpeditionaryOwner(), lender.GetCountryTag());
  EXPECT_EQ(fleet.GetExpeditionaryDate(), CTorDate::FromText("1941.1.1"));
  EXPECT_TRUE(lender.GetSentExpeditionaryUnits().Contains(&fleet));
  EXPECT_TRUE(lender.IsUnitNameUsed("Home Fleet")) << "with the country that controls it";
  EXPECT_FALSE(Country("AAA").IsUnitNameUsed("Home Fleet"));

  CArmy division(CCountryTag::Find("AAA"));
  division.ReadFile(*MakeReader("name=\"Rifles\" location=1 regiment={ type=infantry_brigade } "
                                "regiment={ type=infantry_brigade name=\"Own\" } regiment={ type=infantry_brigade }"));
  ASSERT_EQ(division.GetSubUnits().size(), 3U);
  // A regiment without a name is called after its place and its unit. The number counts all
  // regiments, also those with a name of their own, so the third is "3. Rifles" and not the
  // second.
  EXPECT_EQ(division.GetSubUnits()[0]->GetName(), CString("1. Rifles"));
  EXPECT_EQ(division.GetSubUnits()[1]->GetName(), CString("Own"));
  EXPECT_EQ(division.GetSubUnits()[2]->GetName(), CString("3. Rifles"));
}

TEST_F(UnitHierarchyTest, AFleetTakesArmiesAboardWithinItsRoomAndOnce)
{
  const auto type = [](const char* key, const char* text)
  {
    auto definition = std::make_unique<CSubUnitDefinition>(key, 0);
    definition->ReadFile(*MakeReader(text));
    return definition;
  };
  // The types are declared ahead of the units made from them and are destroyed after them, so the
  // sub-units never outlive their definitions.
  const auto transport = type("test_transport", "type = naval max_strength = 1 transport_capability = 10");
  const auto cargo = type("test_cargo", "type = land max_strength = 1 combat_width = 1 transport_weight = 6");
  const auto light = type("test_light", "type = land max_strength = 1 combat_width = 1 transport_weight = 4");
  const auto heavy = type("test_heavy", "type = land max_strength = 1 combat_width = 1 transport_weight = 5.9");
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CNavy fleet(aaa);
  fleet.MoveTo(Province(9));
  fleet.AddSubUnit(CreateSubUnit(*transport));
  CArmy first(aaa);
  CArmy second(aaa);
  CArmy third(aaa);
  CArmy foreign(CCountryTag::Find("BBB"));
  first.AddSubUnit(CreateSubUnit(*cargo));
  second.AddSubUnit(CreateSubUnit(*light));
  third.AddSubUnit(CreateSubUnit(*heavy));
  foreign.AddSubUnit(CreateSubUnit(*light));
  CRecordingAgent agent;
  fleet.SetAIUnit(&agent);

  ASSERT_TRUE(fleet.CanLoadUnit(first));
  // The army is set moving and gets a staging province first, so that the checks after the loading
  // show both being cleared.
  first.SetMoving(true);
  first.SetStagingProvince(3);
  fleet.LoadUnit(&first);
  EXPECT_FALSE(first.IsMoving()) << "halted";
  EXPECT_EQ(first.GetStagingProvince(), 0);
  EXPECT_EQ(first.GetTransportingUnit(), &fleet);
  // The room of 10 may be filled to the last point: 6 + 4 fits, while the heavy army beside the
  // first one is too much. The foreign army weighs 4 as well and would fit, so it is refused for
  // its country.
  EXPECT_TRUE(fleet.CanLoadUnit(second)) << "6 + 4 fill 10";
  EXPECT_FALSE(fleet.CanLoadUnit(third)) << "6 + 5 do not";
  EXPECT_FALSE(fleet.CanLoadUnit(foreign));
  fleet.LoadUnit(&second);
  fleet.LoadUnit(&second);
  EXPECT_EQ(fleet.GetTransportedUnits().GetSize(), 2) << "once";
  EXPECT_EQ(agent.loaded, (std::vector<CUnit*>{&first, &second})) << "one notice each";
  SetFighting(fleet, true);
  // An army without brigades weighs nothing, so the lack of room cannot be the reason here, only
  // the battle.
  EXPECT_FALSE(fleet.CanLoadUnit(CArmy(aaa))) << "not in battle";
  SetFighting(fleet, false);

  second.SetTargetProvince(5);
  // The province is passed on to the agent's notice, so the agent learns where the army was put
  // down. Unloading also clears the target the army had while it was aboard.
  fleet.UnloadUnit(&second, true, Province(8));
  EXPECT_EQ(second.GetTransportingUnit(), nullptr);
  EXPECT_EQ(second.GetTargetProvince(), 0);
  ASSERT_EQ(agent.unloaded.size(), 1U);
  EXPECT_EQ(agent.unloaded[0].second, Province(8));
  fleet.UnloadAll();
  EXPECT_FALSE(fleet.IsTransporting());
  EXPECT_EQ(first.GetTransportingUnit(), nullptr);
  {
    CArmy passenger(aaa);
    fleet.LoadUnit(&passenger);
  }
  EXPECT_FALSE(fleet.IsTransporting()) << "a carried army that dies leaves the list";
  // The agent is declared after the fleet and is destroyed before it, so the fleet must drop it
  // first.
  fleet.SetAIUnit(nullptr);
}

// An army aboard has two places where it could be written: below its parent and inside its
// carrier. The carrier wins, and the parent is kept as an id, to be resolved after the reading.
TEST_F(UnitHierarchyTest, ArmiesAboardAreWrittenOnceWithTheirCarrierAndFindTheirParentAgain)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CCountry& country = Country("AAA");
  for (const bool binary : {false, true})
  {
    std::string theatreBytes;
    std::string fleetBytes;
    std::string ownTreeBytes;
    CID theatreId;
    {
      CArmy theatre(aaa, CUnit::KIND_THEATRE);
      CArmy marines(aaa);
      CNavy fleet(aaa);
      // The units need registered ids, because the army aboard is saved with the id of its parent
      // and must find the theatre by it later.
      for (CUnit* unit : std::initializer_list<CUnit*>{&theatre, &marines, &fleet})
      {
        unit->RegisterId(NewUnitId());
        unit->MoveTo(Province(9));
      }
      theatreId = theatre.GetId();
      marines.SetName("Marines");
      marines.SetParent(&theatre);
      fleet.LoadUnit(&marines);
      MemoryWriter theatreOut(binary);
      theatre.WriteMembers(theatreOut.Writer());
      theatreBytes = theatreOut.Bytes();
      EXPECT_EQ(theatreBytes.find("Marines"), std::string::npos) << "left to its fleet";
      MemoryWriter fleetOut(binary);
      fleet.WriteMembers(fleetOut.Writer());
      fleetBytes = fleetOut.Bytes();
      EXPECT_NE(fleetBytes.find("Marines"), std::string::npos);

      // A fleet of the army's own tree is written in the army's place, the army once, inside it.
      CArmy army(aaa, CUnit::KIND_ARMY);
      CNavy own(aaa);
      own.MoveTo(Province(9));
      army.MoveTo(Province(9));
      army.SetName("Landing Army");
      own.SetParent(&army);
      own.LoadUnit(&army);
      // The mark tells that a unit has gone into the save, and a marked unit is not written again.
      // It is cleared on all five units, so that the writings below start afresh.
      for (CUnit* unit : std::initializer_list<CUnit*>{&theatre, &marines, &fleet, &army, &own})
        unit->SetWritten(false);
      MemoryWriter ownOut(binary);
      // The army is at the same time the parent of the fleet and its cargo. Writing each inside
      // the other would never end, so WriteInPlace puts the fleet in the army's place, and the
      // name shows up only once.
      army.WriteInPlace(ownOut.Writer());
      ownTreeBytes = ownOut.Bytes();
      const size_t first = ownTreeBytes.find("Landing Army");
      EXPECT_NE(first, std::string::npos);
      EXPECT_EQ(ownTreeBytes.find("Landing Army", first + 1), std::string::npos) << "once";
      MemoryWriter again(binary);
      marines.WriteInPlace(again.Writer());
      EXPECT_TRUE(again.Bytes().empty()) << "left to its fleet";
      fleet.WriteInPlace(again.Writer());
      const size_t size = again.Bytes().size();
      fleet.WriteInPlace(again.Writer());
      // The second call must add nothing, so the size of the bytes stays the same although the
      // fleet was asked to write itself again.
      EXPECT_EQ(again.Bytes().size(), size) << "written already";
      marines.DetachFromParent(false);
      own.DetachFromParent(false);
    }
    std::unique_ptr<CUnit> theatre = CreateUnit(CUnit::KIND_THEATRE, aaa);
    theatre->ReadFile(*MakeReader(theatreBytes, binary, "save.txt"));
    CNavy fleet(aaa);
    fleet.ReadFile(*MakeReader(fleetBytes, binary, "save.txt"));
    ASSERT_EQ(fleet.GetTransportedUnits().GetSize(), 1) << binary;
    CUnit* marines = fleet.GetTransportedUnits().GetHeadData();
    EXPECT_EQ(marines->GetName(), CString("Marines"));
    EXPECT_EQ(marines->GetTransportingUnit(), &fleet);
    EXPECT_TRUE(country.GetUnits().Contains(marines));
    // After the reading the army knows only the id of its parent. The link is made by
    // ResolveParent, which needs the theatre to be there already, whichever block was read first.
    EXPECT_EQ(marines->GetParentId(), theatreId);
    marines->ResolveParent();
    EXPECT_EQ(marines->GetParent(), theatre.get());
    // An army read from a fleet's block is entered with the country, which also deletes it. The
    // theatre and the fleet are owned by the test itself.
    country.DeleteUnitTree(marines);
  }
}

// An army aboard stands between its siblings again once read: the loaded game's tree is the one that kept
// running, whose child order decides which unit the hierarchy's walks meet first.
TEST_F(UnitHierarchyTest, AnArmyReadAboardGoesBackToItsPlaceAmongItsParentsChildren)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CCountry& country = Country("AAA");
  std::string theatreBytes;
  std::string fleetBytes;
  {
    CArmy theatre(aaa, CUnit::KIND_THEATRE);
    CArmy first(aaa);
    CArmy middle(aaa);
    CArmy last(aaa);
    CNavy fleet(aaa);
    for (CUnit* unit : std::initializer_list<CUnit*>{&theatre, &first, &middle, &last, &fleet})
    {
      unit->RegisterId(NewUnitId());
      unit->MoveTo(Province(9));
    }
    first.SetName("First");
    middle.SetName("Middle");
    last.SetName("Last");
    for (CUnit* child : std::initializer_list<CUnit*>{&first, &middle, &last})
      child->SetParent(&theatre);
    // Only the middle child goes aboard. The theatre's block then holds the first and the last,
    // and the middle one is in the fleet's, so its place between them has to be found again from
    // the save.
    fleet.LoadUnit(&middle);
    MemoryWriter theatreOut(false);
    theatre.WriteMembers(theatreOut.Writer());
    theatreBytes = theatreOut.Bytes();
    MemoryWriter fleetOut(false);
    fleet.WriteMembers(fleetOut.Writer());
    fleetBytes = fleetOut.Bytes();
    for (CUnit* child : std::initializer_list<CUnit*>{&first, &middle, &last})
      child->DetachFromParent(false);
  }
  std::unique_ptr<CUnit> theatre = CreateUnit(CUnit::KIND_THEATRE, aaa);
  theatre->ReadFile(*MakeReader(theatreBytes, false, "save.txt"));
  CNavy fleet(aaa);
  fleet.ReadFile(*MakeReader(fleetBytes, false, "save.txt"));
  ASSERT_EQ(fleet.GetTransportedUnits().GetSize(), 1);
  CUnit* middle = fleet.GetTransportedUnits().GetHeadData();
  // Appending the child at the end would give First, Last, Middle. The place kept from the
  // theatre's block puts it between the other two.
  middle->ResolveParent();
  std::vector<std::string> names;
  for (const CUnit* child : theatre->GetChildren())
    names.push_back(child->GetName().GetBuffer());
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Middle", "Last"}));
  // The places remembered from the reading are kept outside the units, so they are cleared here
  // and cannot reach into another test.
  ClearParentSlots();
  // The walk goes over a copy, because each deletion takes the child out of the theatre's own
  // list.
  for (CUnit* child : CList<CUnit*>(theatre->GetChildren()))
    country.DeleteUnitTree(child);
}

// An army that boarded its fleet and was given an invasion order, its dates and both provinces aboard: read back
// with the fleet under way, it keeps every one of them, and the two write the same bytes again. Loading it as play
// does would halt it.
TEST_F(UnitHierarchyTest, AnArmyReadAboardAFleetUnderWayKeepsItsOrderPathDatesAndProvinces)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CCountry& country = Country("AAA");
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    std::string bytes;
    {
      CNavy fleet(aaa);
      CArmy marines(aaa);
      for (CUnit* unit : std::initializer_list<CUnit*>{&fleet, &marines})
      {
        unit->RegisterId(NewUnitId());
        unit->MoveTo(Province(9));
      }
      marines.SetName("Marines");
      // The army goes aboard before it gets its order, path and dates, because loading halts a
      // unit and clears its staging province.
      fleet.LoadUnit(&marines);
      ASSERT_TRUE(fleet.SetPath({8, 7}, true));
      std::unique_ptr<COrder> order = CreateOrder(&marines, KEYWORD_INVASION, Province(2));
      order->SetStartDate(CTorDate::FromText("1936.1.2.3"));
      order->SetDeathDate(CTorDate::FromText("1936.2.1.0"));
      marines.SetOrder(std::move(order));
      ASSERT_TRUE(marines.SetPath({8, 7, 6}, true));
      marines.SetStartDate(CTorDate::FromText("1936.1.2.5"));
      marines.SetEndDate(CTorDate::FromText("1936.1.6.1"));
      // The staging and the target province differ from each other and from the province of the
      // order, 8, 6 and 2, so none can be taken for another after the reading.
      marines.SetStagingProvince(8);
      marines.SetTargetProvince(6);
      MemoryWriter out(binary);
      fleet.WriteMembers(out.Writer());
      bytes = out.Bytes();
      // The army's path is emptied and the fleet lets go of its cargo before both locals are
      // destroyed.
      marines.SetPath({}, true);
      fleet.ReleaseCarried();
    }
    CNavy fleet(aaa);
    fleet.ReadFile(*MakeReader(bytes, binary, "save.txt"));
    ASSERT_EQ(fleet.GetTransportedUnits().GetSize(), 1);
    CUnit* read = fleet.GetTransportedUnits().GetHeadData();
    EXPECT_EQ(read->GetTransportingUnit(), &fleet);
    EXPECT_EQ(read->GetOrderType(), KEYWORD_INVASION);
    EXPECT_EQ(read->GetOrder()->GetProvince(), Province(2));
    EXPECT_EQ(read->GetPath(), (std::vector<int32_t>{8, 7, 6}));
    EXPECT_EQ(read->GetStartDate(), CTorDate::FromText("1936.1.2.5"));
    EXPECT_EQ(read->GetEndDate(), CTorDate::FromText("1936.1.6.1"));
    EXPECT_EQ(read->AsArmy()->GetStagingProvince(), 8);
    EXPECT_EQ(read->AsArmy()->GetTargetProvince(), 6);
    EXPECT_EQ(fleet.GetPath(), (std::vector<int32_t>{8, 7}));
    // The marks are cleared before the second writing, because a unit that is marked would be left
    // out, and the bytes could not match.
    for (CUnit* unit : std::initializer_list<CUnit*>{&fleet, read})
      unit->SetWritten(false);
    MemoryWriter again(binary);
    fleet.WriteMembers(again.Writer());
    EXPECT_EQ(again.Bytes(), bytes);
    read->SetPath({}, true);
    country.DeleteUnitTree(read);
  }
}

TEST_F(UnitHierarchyTest, AFleetWrittenInThePlaceOfTheArmyItCarriesFindsItsParentInThatArmysTree)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CCountry& country = Country("AAA");
  for (const bool binary : {false, true})
  {
    std::string bytes;
    {
      // theatre > army > fleet, and the fleet carries the army: the fleet stands in the theatre's block.
      CArmy theatre(aaa, CUnit::KIND_THEATRE);
      CArmy army(aaa, CUnit::KIND_ARMY);
      CNavy fleet(aaa);
      for (CUnit* unit : std::initializer_list<CUnit*>{&theatre, &army, &fleet})
      {
        unit->RegisterId(NewUnitId());
        unit->MoveTo(Province(9));
      }
      army.SetName("Landing Army");
      army.SetParent(&theatre);
      fleet.SetParent(&army);
      fleet.LoadUnit(&army);
      // The theatre comes to the army, which is aboard, and writes the fleet there instead, with
      // the army inside it. On reading, the fleet is therefore met before the army that is its
      // parent.
      MemoryWriter out(binary);
      theatre.WriteMembers(out.Writer());
      bytes = out.Bytes();
      fleet.DetachFromParent(false);
      army.DetachFromParent(false);
    }
    std::unique_ptr<CUnit> theatre = CreateUnit(CUnit::KIND_THEATRE, aaa);
    theatre->ReadFile(*MakeReader(bytes, binary, "save.txt"));
    // The country's units are copied to a list of the test's own, which serves for the resolving
    // of the parents and again for the clearing of the marks.
    std::vector<CUnit*> read;
    for (CUnit* unit : country.GetUnits())
      read.push_back(unit);
    // The parents are resolved only when the whole block has been read. By then the army exists,
    // so the fleet can find it, although the army was read inside the fleet.
    for (CUnit* unit : read)
      unit->ResolveParent();
    ASSERT_EQ(theatre->GetChildren().GetSize(), 1) << binary;
    CUnit* army = theatre->GetChildren().GetHeadData();
    EXPECT_EQ(army->GetName(), CString("Landing Army")) << binary;
    ASSERT_EQ(army->GetChildren().GetSize(), 1) << binary << ": the fleet is back below the army it carries";
    CUnit* fleet = army->GetChildren().GetHeadData();
    EXPECT_TRUE(fleet->IsNavy());
    EXPECT_EQ(army->GetTransportingUnit(), fleet);
    MemoryWriter again(binary);
    for (CUnit* unit : read)
      unit->SetWritten(false);
    theatre->WriteMembers(again.Writer());
    EXPECT_EQ(again.Bytes(), bytes) << binary;
    // Fleet and army are taken out of the tree before they are deleted, as deleting one with its
    // tree would otherwise take the other along while a pointer to it is still in use here.
    fleet->DetachFromParent(false);
    army->DetachFromParent(false);
    // The army first: a fleet's deletion takes what it carries with it.
    country.DeleteUnitTree(army);
    country.DeleteUnitTree(fleet);
  }
}

namespace
{
// A unit is at its base only if it stands in the base's province. On a carrier the fleet must also
// be out of battle: while the ships fight, their air groups count as in the field.
TEST_F(UnitHierarchyTest, AUnitIsAtItsBaseWhereItStandsAndOnACarrierOnlyWhileItsFleetIsOutOfBattle)
{
  CUnit fleet(CUnit::KIND_NAVY, CCountryTag::Find("AAA"));
  fleet.MoveTo(Province(9));
  fleet.AddSubUnit(CreateSubUnit(Type("destroyer")));
  // The deck of a ship is a base like that of a province, but its place is the place of the fleet,
  // so it moves with the ship.
  CUnitBase& deck = static_cast<CShip&>(*fleet.GetSubUnits()[0]).GetCarrierBase();
  struct SCase
  {
    const char* name;
    CUnitBase* base;
    int32_t at;
    bool fleetFighting;
    bool atBase;
  };
  // The last three rows use the same deck and change one condition at a time: fleet and group in
  // province 9, then the same with the fleet in battle, then the group in province 3 while the
  // fleet stays in 9.
  const SCase cases[] = {
      {"no base", nullptr, 3, false, false},
      {"the province's air base where it stands", &Province(3)->GetAirBase(), 3, false, true},
      {"a base in another province", &Province(4)->GetAirBase(), 3, false, false},
      {"a carrier where its fleet is", &deck, 9, false, true},
      {"a carrier whose fleet fights", &deck, 9, true, false},
      {"a carrier elsewhere", &deck, 3, false, false},
  };
  for (const SCase& c : cases)
  {
    CUnit& group = Unit(CUnit::KIND_AIR, c.at);
    group.SetBase(c.base);
    SetFighting(fleet, c.fleetFighting);
    EXPECT_EQ(group.IsAtBase(), c.atBase) << c.name;
    EXPECT_EQ(group.IsInTheField(), !c.atBase) << c.name;
    if (c.base != nullptr)
      EXPECT_TRUE(c.base->GetUnits().Contains(&group)) << c.name << ": the base lists it";
    // SetBase keeps both ends in step: the unit gets its base, and the base lists the unit.
    // Setting null undoes both, so no base keeps a unit that has left it.
    group.SetBase(nullptr);
    if (c.base != nullptr)
      EXPECT_FALSE(c.base->GetUnits().Contains(&group)) << c.name << ": and forgets it when it leaves";
  }
  SetFighting(fleet, false);

  // Rebasing leaves the old list for the new one.
  CUnit& group = Unit(CUnit::KIND_AIR, 3);
  group.SetBase(&Province(3)->GetAirBase());
  group.SetBase(&Province(5)->GetAirBase());
  EXPECT_TRUE(Province(3)->GetAirBase().GetUnits().IsEmpty());
  EXPECT_EQ(Province(5)->GetAirBase().GetUnits().GetSize(), 1);
  m_Units.clear();
}

TEST_F(UnitHierarchyTest, ASleepingFleetWakesWhenItsCarriersLoseTheirLastAirGroup)
{
  // The fleet's hourly step sends empty carriers home; asleep, it would stay at sea for good.
  struct SCase
  {
    const char* name;
    int32_t groups;
    std::function<void(std::vector<std::unique_ptr<CUnit>>&, CProvince*)> leave;
    bool awake;
  };
  // What wakes the fleet is the loss of the last group on its decks. In the last row one of two
  // groups stays, so the fleet has no reason to go home and sleeps on. The three ways of leaving
  // show that a new base, no base and the end of the group all count alike.
  const SCase cases[] = {
      {"the last group flies to an air base", 1,
       [](std::vector<std::unique_ptr<CUnit>>& groups, CProvince* field) { groups[0]->SetBase(&field->GetAirBase()); },
       true},
      {"the last group loses its base", 1,
       [](std::vector<std::unique_ptr<CUnit>>& groups, CProvince*) { groups[0]->SetBase(nullptr); }, true},
      {"the last group is destroyed", 1,
       [](std::vector<std::unique_ptr<CUnit>>& groups, CProvince*) { groups.clear(); }, true},
      {"one of two groups leaves", 2,
       [](std::vector<std::unique_ptr<CUnit>>& groups, CProvince*) { groups[0]->SetBase(nullptr); }, false},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
    CUnitBase& deck = static_cast<CShip&>(Held(fleet, "carrier")).GetCarrierBase();
    std::vector<std::unique_ptr<CUnit>> groups;
    for (int32_t i = 0; i < c.groups; ++i)
    {
      // The groups belong to this local list and not to the fixture, so that a case can destroy
      // them by clearing it.
      groups.push_back(std::make_unique<CUnit>(CUnit::KIND_AIR, CCountryTag::Find("AAA")));
      groups.back()->MoveTo(Province(9));
      groups.back()->SetBase(&deck);
    }
    CUnitRoster roster;
    roster.Add(&fleet);
    for (const std::unique_ptr<CUnit>& group : groups)
      roster.Add(group.get());
    // Fleet and groups are all put to sleep before the change, so a unit found awake afterwards
    // was woken by the change itself.
    roster.Sleep(&fleet);
    for (const std::unique_ptr<CUnit>& group : groups)
      roster.Sleep(group.get());

    c.leave(groups, Province(3));
    EXPECT_EQ(roster.IsAwake(&fleet), c.awake);
    if (!groups.empty())
    {
      EXPECT_TRUE(roster.IsAwake(groups[0].get())) << "a group whose base changes wakes";
    }
    // The groups go while the roster and the fleet still stand. The roster is a local too, and it
    // is emptied before it ends.
    groups.clear();
    roster.Clear();
  }
  m_Units.clear();
}

// A base in a province is saved as the province's number. A base on a ship is not saved by the
// group at all: the group is written inside its ship, and the place in the block tells where it
// belongs.
TEST_F(UnitHierarchyTest, ABaseIsSavedByItsProvinceAndAFleetsNavalBaseWithoutLevelIsReported)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  for (const bool binary : {false, true})
  {
    std::string bytes;
    {
      CAir group(aaa);
      group.RegisterId(NewUnitId());
      group.MoveTo(Province(4));
      group.SetBase(&Province(4)->GetAirBase());
      MemoryWriter out(binary);
      group.WriteMembers(out.Writer());
      bytes = out.Bytes();
    }
    CAir read(aaa);
    read.ReadFile(*MakeReader(bytes, binary, "save.txt"));
    EXPECT_EQ(read.GetBase(), &Province(4)->GetAirBase()) << binary;
    // The base is not only set but lists the unit as well, as it would after SetBase in play. The
    // next run of the loop uses the same air base, once this unit is gone.
    EXPECT_TRUE(Province(4)->GetAirBase().GetUnits().Contains(&read)) << binary;
    MemoryWriter again(binary);
    read.WriteMembers(again.Writer());
    EXPECT_EQ(again.Bytes(), bytes) << binary;
  }
  {
    // On a carrier the group is its fleet's to write.
    CNavy fleet(aaa);
    fleet.MoveTo(Province(9));
    fleet.AddSubUnit(CreateSubUnit(Type("destroyer")));
    CAir group(aaa);
    group.MoveTo(Province(9));
    group.SetBase(&static_cast<CShip&>(*fleet.GetSubUnits()[0]).GetCarrierBase());
    MemoryWriter out(false);
    group.WriteMembers(out.Writer());
    EXPECT_EQ(out.Bytes().find("base"), std::string::npos);
  }

  RecordingLog log({LOG_GAME});
  CNavy fleet(aaa);
  // The province exists, but it has no naval base, so the fleet stays without one. The block also
  // lacks a location, which is why a second line is expected.
  fleet.ReadFile(*MakeReader("name=\"Home Fleet\" base=3"));
  EXPECT_EQ(fleet.GetBase(), nullptr) << "a port without a naval base";
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{"Unit Home Fleet can not find NAVAL base at 3",
                                      "Unit Home Fleet from AAA does not have a location. If being pooled use province 0."}));
}

TEST_F(UnitHierarchyTest, AFleetOrAirGroupWithoutABaseFindsItsCountrysNearest)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CCountry& country = Country("AAA");
  RecordingLog log({LOG_GAME});
  {
    CNavy fleet(aaa);
    fleet.SetName("Home Fleet");
    fleet.MoveTo(Province(9));
    // The country has no naval base in its list, so the search fails with two reports: one for the
    // search, and one for the fleet that is left without a base.
    fleet.FindBase();
    EXPECT_EQ(fleet.GetBase(), nullptr);
    EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"No naval base found in AAA, for unit Home Fleet",
                                                            "Naval unit Home Fleet from AAA has no base. Possible crash."}));
  }
  log.Clear();
  country.GetNavalBases().Append(Province(8));
  country.GetAirBases().Append(Province(1));
  country.GetAirBases().Append(Province(6));
  country.GetAirBases().Append(Province(4));
  {
    CNavy fleet(aaa);
    fleet.MoveTo(Province(9));
    fleet.FindBase();
    EXPECT_EQ(fleet.GetBase(), &Province(8)->GetNavalBase());
    EXPECT_TRUE(Province(8)->GetNavalBase().GetUnits().Contains(&fleet)) << "listed, as a saved base is";
    EXPECT_TRUE(log.Lines().empty());

    CAir group(aaa);
    group.MoveTo(Province(5));
    // From province 5 the bases in 6 and 4 are equally near, and 1 is farther. Province 6 was
    // entered before 4, so the tie goes to the order of the list.
    group.FindBase();
    EXPECT_EQ(group.GetBase(), &Province(6)->GetAirBase()) << "the first of the nearest";
    EXPECT_TRUE(Province(6)->GetAirBase().GetUnits().Contains(&group));
    // The base in province 1 is the farthest of the three. That FindBase leaves it in place shows
    // that it searches only for a unit without a base.
    group.SetBase(&Province(1)->GetAirBase());
    group.FindBase();
    EXPECT_EQ(group.GetBase(), &Province(1)->GetAirBase()) << "a unit with a base keeps it";

    // Read without a base, a placed fleet finds one.
    CNavy read(aaa);
    read.ReadFile(*MakeReader("name=\"Read\" location=9"));
    EXPECT_EQ(read.GetBase(), &Province(8)->GetNavalBase());
  }
  // The lists belong to the country, which outlives the test's units, so they are emptied for the
  // tests that follow.
  country.GetNavalBases().RemoveAll();
  country.GetAirBases().RemoveAll();
}

TEST_F(UnitHierarchyTest, TimedModifiersEndOnTheirDateAreSavedWithTheUnitAndARetreatLosesThem)
{
  // The modifier definitions are built anew before the static modifiers are read, because the
  // effects in the text are looked up among them. At the end the static modifiers go first, and
  // then the definitions.
  CModifierDefinition::DestroyAll();
  CModifierDefinition::CreateAll();
  ReadStaticModifiers(*GetStaticModifiers(),
                      *MakeReader("drilled = { land_organisation = 0.1 }\nveteran = { land_organisation = 0.2 }\n"));
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.SetCurrentDate(CTorDate::FromText("1936.1.1.12"));
  const auto later = [&state](int32_t hours)
  {
    CTorDate date = state.GetCurrentDate();
    date.SetHours(date.GetHours() + hours);
    state.SetCurrentDate(date);
  };
  const auto organisation = [](const CUnit& unit)
  { return unit.GetModifierSum().GetValueFlexible(MODIFIER_LAND_ORGANISATION); };
  const CCountryTag aaa = CCountryTag::Find("AAA");
  {
    CArmy army(aaa);
    army.RegisterId(NewUnitId());
    army.SetName("Guards");
    // One modifier ends after a day, and the other, with negative days, stays for good. While both
    // hold, their effects add up: 0.100 + 0.200 = 0.300.
    army.AddTimedModifier("drilled", 1);
    army.AddTimedModifier("veteran", -1);
    EXPECT_EQ(organisation(army), CFixedPoint::FromRaw(300));
    ASSERT_EQ(army.GetTimedModifiers().size(), 2U);
    // The year 1 marks a modifier without an end. It lies before any date of the game, so a plain
    // comparison of dates would end it at once; HourlyChecks has to know the mark.
    EXPECT_EQ(army.GetTimedModifiers()[1]->GetDate().GetYear(), 1) << "negative days: for good";

    for (const bool binary : {false, true})
    {
      MemoryWriter out(binary);
      army.WriteMembers(out.Writer());
      CArmy read(aaa);
      read.ReadFile(*MakeReader(out.Bytes(), binary, "save.txt"));
      EXPECT_EQ(organisation(read), CFixedPoint::FromRaw(300)) << binary;
      MemoryWriter again(binary);
      read.WriteMembers(again.Writer());
      EXPECT_EQ(again.Bytes(), out.Bytes()) << binary;
    }

    // Exactly 24 hours later the modifier still holds, and one hour more ends it. The sum falls
    // from 0.300 to 0.200, which shows that the effect goes together with the entry.
    later(24);
    army.HourlyChecks();
    EXPECT_EQ(army.GetTimedModifiers().size(), 2U) << "the last hour of its day";
    later(1);
    army.HourlyChecks();
    EXPECT_EQ(organisation(army), CFixedPoint::FromRaw(200));
    state.SetCurrentDate(CTorDate::FromText("2200.1.1"));
    army.HourlyChecks();
    EXPECT_EQ(army.GetTimedModifiers().size(), 1U) << "year 1 never ends";

    RecordingLog log({LOG_ERROR});
    // An unknown key adds no entry and is reported with the name of the unit. The same key met
    // while reading a save, tested below, is dropped as well, and the reading goes on.
    army.AddTimedModifier("plague", 5);
    EXPECT_EQ(army.GetTimedModifiers().size(), 1U);
    EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"No static modifier plague to give unit Guards"}));

    // The retreat is only a flag. The timed modifiers go when the modifiers are rebuilt, and then
    // all of them, also the one without an end.
    army.SetRetreating(true);
    army.RebuildModifiers();
    EXPECT_TRUE(army.GetTimedModifiers().empty());
    EXPECT_EQ(organisation(army), CFixedPoint());
  }
  {
    CArmy read(aaa);
    read.ReadFile(*MakeReader("name=\"Read\" modifier={ modifier=\"plague\" date=\"1937.1.1.0\" }"));
    EXPECT_TRUE(read.GetTimedModifiers().empty()) << "a key the table lacks is dropped";
  }
  DestroyStaticModifiers();
  CModifierDefinition::DestroyAll();
}
} // namespace

TEST_F(UnitHierarchyTest, PlacementsAreReportedAtTheStartAndAUnitWithoutAPlaceWaitsInProvinceZero)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  const CCountryTag bbb = CCountryTag::Find("BBB");
  // Province 3 is put in the hands of BBB, and a war is started, as the territory counts as an
  // enemy's only then.
  Province(3)->SetController(bbb);
  StartWar(CCountryTag::Find("AAA"), bbb);
  struct SCase
  {
    const char* name;
    CUnit::EKind kind;
    const char* block;
    bool fromSave;
    std::vector<std::string> lines;
  };
  // The checks of enemy land and of a missing airfield belong to the start of a new game, so the
  // same block gives no line when it comes from a save. A unit without a location is reported in
  // either case. Both start checks can strike the same unit, and then the enemy land comes first.
  const SCase cases[] = {
      {"enemy land at the start", CUnit::KIND_DIVISION, "name=\"1st\" location=3", false,
       {"1st has been placed in 3 at start, but that is enemy territory."}},
      {"an air group without an airfield", CUnit::KIND_AIR, "name=\"Wing\" location=4", false,
       {"Wing has no airbase 4 at start."}},
      {"a division in its own land", CUnit::KIND_DIVISION, "name=\"1st\" location=4", false, {}},
      {"both", CUnit::KIND_AIR, "name=\"Wing\" location=3", false,
       {"Wing has been placed in 3 at start, but that is enemy territory.", "Wing has no airbase 3 at start."}},
      {"a saved game", CUnit::KIND_AIR, "name=\"Wing\" location=3", true, {}},
      {"no place", CUnit::KIND_DIVISION, "name=\"2nd\"", true,
       {"Unit 2nd from AAA does not have a location. If being pooled use province 0."}},
  };
  for (const SCase& c : cases)
  {
    if (c.fromSave)
      CCurrentGameState::GetInstance()->SetLoadedFromSave();
    RecordingLog log({LOG_GAME});
    std::unique_ptr<CUnit> unit = CreateUnit(c.kind, aaa);
    unit->ReadFile(*MakeReader(c.block));
    EXPECT_EQ(log.TrimmedTexts(), c.lines) << c.name;
    CCurrentGameState::GetInstance()->ClearLoadedFromSave();
    ASSERT_NE(unit->GetLocation(), nullptr) << c.name << ": placed all the same";
    // Province 0 serves as a waiting place: the unit has a location, so callers find no null, but
    // the province does not list it, and the save leaves the location out.
    if (unit->GetLocation()->GetId() == 0)
    {
      EXPECT_FALSE(Province(0)->GetUnits().Contains(unit.get())) << c.name << ": not in the province's list";
      MemoryWriter out(false);
      unit->WriteMembers(out.Writer());
      EXPECT_EQ(out.Bytes().find("location"), std::string::npos) << c.name << ": saved without a place again";
    }
  }
  EndWar(CCountryTag::Find("AAA"), bbb);
}

TEST_F(UnitHierarchyTest, AUnitReadWithItsSubUnitsHasTheirAggregateTypeAndAPooledOneStandsAtTheCapital)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  std::unique_ptr<CUnit> unit = CreateUnit(CUnit::KIND_DIVISION, aaa);
  // The aggregate type is built once the regiments are read. Speed and radio strength match those
  // of a division that got the same types by AddSubUnit.
  unit->ReadFile(*MakeReader("name=\"1st\" location=4 regiment={ type=armor_brigade } regiment={ type=hq_brigade }"));
  ASSERT_EQ(unit->GetSubUnits().size(), 2U);
  EXPECT_EQ(unit->GetAggregateType().GetMaximumSpeed(), CFixedPoint(2)) << "the slowest";
  EXPECT_EQ(unit->GetCommandRange(), CFixedPoint(5)) << "the first sub-unit's radio";

  // A pooled unit has no location in its block and is not left in province 0. It stands at the
  // acting capital, which is set here because the unit takes it while it is read.
  Country("AAA").SetActingCapitalId(6);
  std::unique_ptr<CUnit> pooled = CreateUnit(CUnit::KIND_NAVY, aaa);
  pooled->ReadFile(*MakeReader("name=\"Reserve\" pool=yes"));
  EXPECT_TRUE(pooled->IsPooled());
  EXPECT_EQ(pooled->GetLocation(), Province(6));
}

TEST_F(UnitHierarchyTest, ARebelFactionTakesEveryChildOfItsUnitAndOldGroupingsArePassedOverQuietly)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CList<CRebelFaction*>& factions = CCurrentGameState::GetInstance()->GetRebelFactions();
  const int32_t before = factions.GetSize();
  RecordingLog log({LOG_KESTREL_ERROR, LOG_ERROR});
  std::unique_ptr<CUnit> army = CreateUnit(CUnit::KIND_ARMY, aaa);
  // The text puts one division before the faction and one after it, and the faction must get both,
  // so it cannot be filled at the moment its key is read. The blocks of the old groupings are
  // skipped with all they hold, so the division named lost is never made.
  army->ReadFile(*MakeReader("name=\"Rising\" location=4 division={ name=\"1st\" location=4 }\n"
                             "rebel_faction={ provinces={ 4 5 } } is_reserve=yes\n"
                             "armygroup={ name=\"old\" } corps={ division={ name=\"lost\" location=4 } }\n"
                             "division={ name=\"2nd\" location=4 }"));
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_EQ(factions.GetSize(), before + 1);
  const CRebelFaction* faction = factions.GetTailData();
  // The factions are in a list of the shared game state, so the new one is found as the last entry
  // and not by its number.
  EXPECT_EQ(faction->GetId().GetType(), REBEL_FACTION_ID_TYPE);
  ASSERT_EQ(army->GetChildren().GetSize(), 2) << "nothing of the groupings";
  for (CUnit* child : army->GetChildren())
    EXPECT_TRUE(faction->HasUnit(child)) << child->GetName().GetCharPtr() << ": before and after the key";
  EXPECT_FALSE(faction->HasUnit(army.get()));
  EXPECT_EQ(army->GetLocation(), Province(4)) << "read on after the blocks";
  // Each deletion takes the first child out of the list, so the loop asks for the head again until
  // none is left.
  while (!army->GetChildren().IsEmpty())
    Country("AAA").DeleteUnitTree(army->GetChildren().GetHeadData());
}

// Each click turns the base's list as far as the player sees it: the first based unit goes to the end, the other
// countries' units behind the player's, and the first is picked. The game's list keeps its order.
TEST_F(UnitHierarchyTest, ClickingABaseCyclesThePlayersUnitsThereAndLeavesTheBasedListAsItWas)
{
  CInGameIdler screen;
  CPlayer player("one", screen.GetMachineId());
  player.SetCountry(CCountryTag::Find("AAA"));
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.AddPlayer(player);
  state.SetInGameIdler(&screen);
  EXPECT_EQ(Province(4)->GetAirBase().GetTooltip(), CString()) << "nothing based";
  // The base's list is copied before the clicks and compared afterwards, as the order in which the
  // game holds the units must not depend on what one player clicks.
  const auto listOf = [](const CUnitBase& held)
  {
    std::vector<CUnit*> units;
    for (CUnit* unit : held.GetUnits())
      units.push_back(unit);
    return units;
  };
  struct SCase
  {
    const char* what;
    // "F" a foreign unit, "1" and "2" the player's first and second, in the base's order.
    const char* based;
    const char* picks;
  };
  // Take "F12". The first click moves F to the end, which gives 1, 2, F and picks 1. The second
  // moves 1 to the end, 2, F, 1, then puts the foreign unit behind the player's, 2, 1, F, and
  // picks 2. The third picks 1 again. A lone unit is picked each time.
  const SCase cases[] = {
      {"a foreign unit first", "F12", "1212"},
      {"the player's first", "1F2", "2121"},
      {"the player's alone", "1", "1111"},
      {"the player's behind a foreign one", "F1", "1111"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Each case has a base of its own, so the turns made by one case do not shift the picks of the
    // next.
    CUnitBaseProvince base(Province(4));
    std::map<char, CUnit*> units;
    for (const char* letter = c.based; *letter != '\0'; ++letter)
    {
      CUnit& unit = Unit(CUnit::KIND_AIR, 4, *letter == 'F' ? "BBB" : "AAA");
      unit.RegisterId(NewUnitId());
      unit.SetDisplay(&screen);
      unit.SetBase(&base);
      units[*letter] = &unit;
    }
    const std::vector<CUnit*> listed = listOf(base);
    std::string picks;
    for (int32_t click = 0; click < 4; ++click)
    {
      // The selection is new for each click, while the base stays the same: what remembers the
      // turn is the base and not the selection.
      CSelection selection;
      selection.Add(base);
      // The base hands the click on to one of its units. It is not selected itself, and the
      // selection holds that single unit.
      EXPECT_FALSE(base.IsSelected()) << click;
      ASSERT_EQ(selection.GetCount(), 1) << click;
      for (const auto& [letter, unit] : units)
        picks += selection.GetFirst() == unit ? std::string(1, letter) : "";
      selection.Clear();
    }
    EXPECT_EQ(picks, c.picks);
    EXPECT_EQ(listOf(base), listed) << "the game's list unchanged";
    for (const auto& [letter, unit] : units)
      unit->SetBase(nullptr);
  }

  // Only a foreign unit: nothing.
  CUnitBaseProvince& other = Province(5)->GetAirBase();
  CUnit& alone = Unit(CUnit::KIND_AIR, 5, "BBB");
  alone.SetBase(&other);
  CSelection selection;
  selection.Add(other);
  EXPECT_EQ(selection.GetCount(), 0);
  alone.SetBase(nullptr);
  state.SetInGameIdler(nullptr);
  state.ResetPlayers();
}

// The group is below the fleet twice over, as its child and on the deck of its ship. It must be
// written on the deck only; written as a child too, it would be read as two groups.
TEST_F(UnitHierarchyTest, ACarriersAirGroupIsWrittenOnlyInsideItsShipAndComesBackOnItsDeck)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  CCountry& country = Country("AAA");
  for (const bool binary : {false, true})
  {
    std::string bytes;
    {
      CNavy fleet(aaa);
      fleet.RegisterId(NewUnitId());
      fleet.MoveTo(Province(9));
      fleet.AddSubUnit(CreateSubUnit(Type("destroyer")));
      fleet.GetSubUnits()[0]->RegisterId(NewUnitId());
      CAir group(aaa);
      group.RegisterId(NewUnitId());
      group.SetName("Deck Wing");
      group.MoveTo(Province(9));
      group.SetParent(&fleet);
      group.SetBase(&static_cast<CShip&>(*fleet.GetSubUnits()[0]).GetCarrierBase());
      MemoryWriter out(binary);
      fleet.WriteMembers(out.Writer());
      bytes = out.Bytes();
      // The name is looked for a second time behind the first place where it was found. One hit
      // alone would not show that the group is left out among the children.
      const size_t at = bytes.find("Deck Wing");
      ASSERT_NE(at, std::string::npos) << binary;
      EXPECT_EQ(bytes.find("Deck Wing", at + 1), std::string::npos) << "once: not again among the fleet's children";
      group.DetachFromParent(false);
    }
    auto fleet = std::make_unique<CNavy>(aaa);
    fleet->ReadFile(*MakeReader(bytes, binary, "save.txt"));
    ASSERT_EQ(fleet->GetChildren().GetSize(), 1) << binary;
    CUnit* group = fleet->GetChildren().GetHeadData();
    EXPECT_TRUE(group->IsAir());
    EXPECT_EQ(group->GetBase(), &static_cast<CShip&>(*fleet->GetSubUnits()[0]).GetCarrierBase());
    EXPECT_TRUE(group->IsCarriedByBase());
    EXPECT_TRUE(country.GetUnits().Contains(group));
    MemoryWriter again(binary);
    // Only a unit not marked as written goes into the bytes, so the mark is cleared before the
    // second writing.
    group->SetWritten(false);
    fleet->WriteMembers(again.Writer());
    EXPECT_EQ(again.Bytes(), bytes) << binary;
    country.DeleteUnitTree(group);
  }
}

TEST_F(UnitHierarchyTest, ACountryReadsItsStartingUnitsFileFromTheUnitsFolderOnly)
{
  // The test lays out a small data folder of its own. It is removed first, so that files left by a
  // run that broke off cannot be read by mistake.
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "kestrel_units_file";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "units" / "oob");
  {
    // The stream stands in a block of its own, so the file is closed and complete before anything
    // reads it.
    std::ofstream file(root / "units" / "oob" / "AAA.txt", std::ios::binary);
    file << "theatre = { name = \"Home Theatre\" location = 4 army = { name = \"1st Army\" location = 4\n"
            "  division = { name = \"1st\" location = 4 regiment = { type = infantry_brigade } }\n"
            "  division = { name = \"2nd\" location = 5 regiment = { type = infantry_brigade } } } }\n"
            "navy = { name = \"Home Fleet\" location = 9 ship = { type = destroyer } }\n";
  }
  std::filesystem::create_directories(root / "history" / "countries");
  std::ofstream(root / "history" / "countries" / "AAA - Aland.txt", std::ios::binary) << "oob = \"oob/AAA.txt\"\n";
  // The test's folder comes first in the search path, followed by the sample data. The files
  // written here are so found ahead, and the rest of the data can still be reached.
  const CString folders[] = {CString(root.string()), CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
  CCountry& country = Country("AAA");
  ASSERT_TRUE(country.GetUnits().IsEmpty());
  const int32_t before = 0;
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  // The file is named, but the country owns no province, so nothing is read. With province 4 added
  // below, the same file is loaded.
  country.SetOob("oob/AAA.txt");
  country.LoadUnitsFile();
  EXPECT_EQ(country.GetUnits().GetSize(), before) << "a country without provinces starts with none";
  country.GetOwnedProvinceList().Append(4);
  // The name is taken back, so that the one found later can only have come from the history file.
  country.SetOob(CString());
  // The history names the file.
  HistoryDatabase& history = *GetHistoryDatabase();
  history.LoadCountryFile("history/countries/AAA - Aland.txt");
  history.LoadStartingUnits();
  history.Clear();
  EXPECT_EQ(country.GetOob(), CString("oob/AAA.txt"));
  EXPECT_TRUE(log.Lines().empty());
  // The five are the theatre, its army, the two divisions and the fleet. Only the theatre and the
  // fleet have no parent, which gives the two top units checked below.
  ASSERT_EQ(country.GetUnits().GetSize(), before + 5);
  std::vector<CUnit*> tops;
  for (CUnit* unit : country.GetUnits())
    if (unit->IsTopLevel())
      tops.push_back(unit);
  ASSERT_EQ(tops.size(), 2U);
  CUnit* theatre = tops[0];
  EXPECT_EQ(theatre->GetName(), CString("Home Theatre"));
  ASSERT_EQ(theatre->GetChildren().GetSize(), 1);
  EXPECT_EQ(theatre->GetChildren().GetHeadData()->GetChildren().GetSize(), 2);
  EXPECT_EQ(tops[1]->GetSubUnits().size(), 1U) << "the fleet's ship";

  // The path leads to the same file by way of the folder above. It is refused for its form alone,
  // with one line in the log, and the units already loaded stay as they are.
  country.SetOob("../units/oob/AAA.txt");
  country.LoadUnitsFile();
  EXPECT_EQ(country.GetUnits().GetSize(), before + 5) << "nothing read from outside the folder";
  EXPECT_EQ(log.Lines().size(), 1U);
  country.SetOob(CString());
  country.GetOwnedProvinceList().Remove(4);
  // Deleting the two top units takes the rest of the tree with them. The walk goes over the test's
  // own list, since the country's changes with each deletion.
  for (CUnit* unit : tops)
    country.DeleteUnitTree(unit);
  const CString data(KESTREL_DATA_DIR);
  // The search path holds for the whole program. It is set back to the sample data before the
  // folder is removed, so that no later test looks for files there.
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  std::filesystem::remove_all(root);
}

// A brigade of the order of battle without strengths starts as a fresh one, at its type's maxima; one whose block
// gives lower values keeps them.
TEST_F(UnitHierarchyTest, StartUnitsStandAtTheirTypesMaximaUnlessTheirBlocksGiveLess)
{
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "kestrel_start_strengths";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "units" / "oob");
  // Strengths above the type's maximum are cut down to it: the third regiment asks for 250 men and
  // an organisation of 400, and gets the maxima. In the second, the one key for strength sets men
  // and equipment alike, 2.000 each.
  std::ofstream(root / "units" / "oob" / "AAA.txt", std::ios::binary)
      << "army = { name = \"1st Army\" location = 4\n"
         "  division = { name = \"1st\" location = 4 regiment = { type = infantry_brigade }\n"
         "    regiment = { type = infantry_brigade strength = 2 organisation = 10 }\n"
         "    regiment = { type = infantry_brigade manpower_strength = 250 organisation = 400 } } }\n"
         "navy = { name = \"Home Fleet\" location = 9 ship = { type = destroyer } }\n";
  const CString folders[] = {CString(root.string()), CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);
  CCountry& country = Country("AAA");
  country.GetOwnedProvinceList().Append(4);
  country.SetOob("oob/AAA.txt");
  country.LoadUnitsFile();
  // The sub-units are collected in the order of the file: the three regiments and then the ship.
  // The cases below are matched to them by position, so both lists must keep the same order.
  std::vector<CSubUnit*> subUnits;
  std::vector<CUnit*> tops;
  for (CUnit* unit : country.GetUnits())
    if (unit->IsTopLevel())
    {
      tops.push_back(unit);
      unit->CollectSubUnitsInTree(subUnits);
    }
  ASSERT_EQ(subUnits.size(), 4U);
  struct SCase
  {
    const char* block;
    int32_t manpower;      // thousandths; -1: the type's maximum
    int32_t equipment;
    int32_t organisation;
  } cases[] = {
      {"no strengths", -1, -1, -1},
      {"lower strengths", 2000, 2000, 10000},
      {"higher strengths", -1, -1, -1},
      {"a ship without strengths", -1, -1, -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
  {
    const SCase& c = cases[i];
    const CSubUnit& subUnit = *subUnits[i];
    auto expected = [](int32_t raw, CFixedPoint maximum) { return raw < 0 ? maximum : CFixedPoint::FromRaw(raw); };
    EXPECT_LT(subUnit.GetMaxManpowerStrength(), CFixedPoint(100)) << c.block << ": the member default is above it";
    EXPECT_EQ(subUnit.GetManpowerStrength(), expected(c.manpower, subUnit.GetMaxManpowerStrength())) << c.block;
    EXPECT_EQ(subUnit.GetEquipmentStrength(), expected(c.equipment, subUnit.GetMaxEquipmentStrength())) << c.block;
    EXPECT_EQ(subUnit.GetOrganisation(), expected(c.organisation, subUnit.GetMaxOrganisation())) << c.block;
    // The highest strength starts at the current one and not at the type's maximum, so a regiment
    // that starts with 2.000 men has 2.000 as its highest too.
    EXPECT_EQ(subUnit.GetHighestManpowerStrength(), subUnit.GetManpowerStrength()) << c.block;
  }

  country.SetOob(CString());
  country.GetOwnedProvinceList().Remove(4);
  for (CUnit* unit : tops)
    country.DeleteUnitTree(unit);
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  std::filesystem::remove_all(root);
}

TEST_F(UnitHierarchyTest, AnAttackDelaysTheUnitByItsBaseHoursAfterADrawAndTheDelayIsSaved)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  // The wanted hours hold only for a country with all its officers, so this is made sure of before
  // the cases.
  ASSERT_EQ(Country("AAA").GetOfficerRatio(), CFixedPoint::One());
  struct SCase
  {
    const char* name;
    bool paradropped;
    int32_t hours;
  };
  // The sample defines: 24 hours after an attack, 12 after a paradrop, a spread below one hour (no term); every
  // officer there.
  const SCase cases[] = {
      {"an attack", false, 24},
      {"a paradrop", true, 12},
  };
  for (const SCase& c : cases)
  {
    CArmy army(aaa);
    // The count of random draws is taken before the delay, to see how many the delay uses. It must
    // be one even where the spread adds nothing, because a draw left out would shift the numbers
    // that all later draws get.
    const int32_t draws = GetRandomCount();
    if (c.paradropped)
      army.SetParadropped(true);
    else
      army.DelayAfterAttack();
    EXPECT_EQ(army.GetAttackDelay(), CFixedPoint(c.hours)) << c.name;
    EXPECT_EQ(GetRandomCount(), draws + 1) << c.name << ": drawn whatever the spread";
  }

  for (const bool binary : {false, true})
  {
    std::string bytes;
    {
      CArmy army(aaa);
      army.RegisterId(NewUnitId());
      army.SetParadropped(true);
      // Setting the paradrop works out a delay of its own, 12 hours in the sample, so the value to
      // be saved is set after it. A part of an hour, 7.500, shows that the save keeps the
      // fraction.
      army.SetAttackDelay(CFixedPoint::FromRaw(7500));
      MemoryWriter out(binary);
      army.WriteMembers(out.Writer());
      bytes = out.Bytes();
    }
    CArmy read(aaa);
    read.ReadFile(*MakeReader(bytes, binary, "save.txt"));
    EXPECT_EQ(read.GetAttackDelay(), CFixedPoint::FromRaw(7500)) << binary;
    EXPECT_TRUE(read.WasParadropped());
    MemoryWriter again(binary);
    read.WriteMembers(again.Writer());
    EXPECT_EQ(again.Bytes(), bytes) << binary;
  }
}
