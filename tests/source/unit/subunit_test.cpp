/*
 * Checks sub-units from creation to removal: their own copy of a type with technologies applied,
 * saving and reading, ids and names, and the numbers used in combat, regain and supply. Most tests
 * place a unit in the test world, give it a sub-unit through Held, set strength, organisation or
 * orders, and compare exact fixed-point results. FromRaw counts thousandths, so FromRaw(500) is
 * 0.500. UpdateDefinition has to follow a change of levels before the type's values show it.
 * Several tests also touch state outside the sub-unit, such as the id counter, the random state,
 * country modifiers or the game's active flag.
 */
#include "unit/subunit.h"

#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/unit/unitworld.h"
#include "support/recordinglog.h"
#include "technology/technologystatus.h"
#include "unit/leader.h"
#include "unit/model.h"
#include "unit/organisationregain.h"
#include "unit/unitbase.h"
#include "support/inbattle.h"

namespace
{
using SubUnitTest = UnitWorldTest;

// A sub-unit without a type starts at a flat 100 in both strengths and organisation, with no
// morale and no highest strength on record. The morale of 0.500 arrives only with SetDefinition.
TEST_F(SubUnitTest, ANewSubUnitIsWholeAndTakesItsMoraleWithItsType)
{
  CRegiment regiment;
  EXPECT_EQ(regiment.GetManpowerStrength(), CFixedPoint(100));
  EXPECT_EQ(regiment.GetEquipmentStrength(), CFixedPoint(100));
  EXPECT_EQ(regiment.GetOrganisation(), CFixedPoint(100));
  EXPECT_EQ(regiment.GetCurrentMorale(), CFixedPoint());
  EXPECT_EQ(regiment.GetHighestManpowerStrength(), CFixedPoint());
  EXPECT_EQ(regiment.GetHighestEquipmentStrength(), CFixedPoint());
  EXPECT_EQ(regiment.GetHistoricalModel(), -1);
  EXPECT_TRUE(regiment.GetId().IsNull());
  regiment.SetDefinition(Type("infantry_brigade"));
  EXPECT_EQ(regiment.GetCurrentMorale(), CFixedPoint::FromRaw(500));
  // An assertion, because the level lookups below rely on the entries being there.
  ASSERT_EQ(regiment.GetTechnologyEntries().size(), 2u) << "guns and drill, each at level 0";
  EXPECT_EQ(Level(regiment, "guns"), 0);
  EXPECT_EQ(CreateSubUnit(Type("destroyer"))->IsShip(), true);
  EXPECT_EQ(CreateSubUnit(Type("bomber"))->IsWing(), true);
  EXPECT_EQ(CreateSubUnit(Type("gun_complex"))->IsRegiment(), true) << "neither land, naval nor air";
  EXPECT_TRUE(CreateSubUnit(Type("destroyer"))->IsTransportType());
}

TEST_F(SubUnitTest, TheOwnTypeAddsEachTechnologyScaledByItsLevelAndItsLevelRecords)
{
  CRegiment regiment;
  regiment.SetDefinition(Type("infantry_brigade"));
  // By the end of this call the 100 of a new sub-unit has come down to the type's maximum of 3;
  // the strengths checked after drill start from there.
  regiment.UpdateDefinition(false);
  SetLevel(regiment, "guns", 2);
  regiment.UpdateDefinition(true);
  // 2 + 1 × 2 + 0.5 (level 1) + 0.25 (level 2).
  EXPECT_EQ(regiment.GetDefinition().GetSoftAttack(), CFixedPoint::FromRaw(4750));
  // The sum runs over all entries: guns at 2 and drill at 0.
  EXPECT_EQ(regiment.GetTechnologyLevelSum(), 2);
  EXPECT_EQ(Type("infantry_brigade").GetSoftAttack(), CFixedPoint(2)) << "the database's type is untouched";
  regiment.UpdateDefinition(true);
  EXPECT_EQ(regiment.GetDefinition().GetSoftAttack(), CFixedPoint::FromRaw(4750)) << "rebuilt, not added again";

  // Drill lowers the maximum strength to 2 and the organisation to 20: kept strength stays above them.
  regiment.SetOrganisation(CFixedPoint(25));
  // Drill changes the maxima, not what the regiment holds. With true the following update leaves 3
  // and 25 in place although the new maxima are 2 and 20.
  SetLevel(regiment, "drill", 1);
  regiment.UpdateDefinition(true);
  EXPECT_EQ(regiment.GetManpowerStrength(), CFixedPoint(3));
  EXPECT_EQ(regiment.GetOrganisation(), CFixedPoint(25));
  // With false the same update cuts what is held to the new maxima: strength from 3 to 2 and
  // organisation from 25 to 20. Morale is not part of the cut.
  regiment.UpdateDefinition(false);
  EXPECT_EQ(regiment.GetMaxManpowerStrength(), CFixedPoint(2));
  EXPECT_EQ(regiment.GetManpowerStrength(), CFixedPoint(2));
  EXPECT_EQ(regiment.GetEquipmentStrength(), CFixedPoint(2));
  EXPECT_EQ(regiment.GetOrganisation(), CFixedPoint(20));
  EXPECT_EQ(regiment.GetHighestManpowerStrength(), CFixedPoint(3)) << "the highest never falls";
  EXPECT_EQ(regiment.GetCurrentMorale(), CFixedPoint::FromRaw(500));
}

// ChangeDefinition carries over the entries that both types list and starts the others at 0. Guns
// keep level 3 and their value of 0.400, drill goes and hulls come in new.
TEST_F(SubUnitTest, ChangingTheTypeKeepsTheLevelsOfSharedTechnologies)
{
  std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(Type("infantry_brigade"));
  SetLevel(*subUnit, "guns", 3);
  // Entry 0 is guns before and after the change, so the same index can be used to look for the
  // value.
  subUnit->GetTechnologyEntries()[0].value = CFixedPoint::FromRaw(400);
  subUnit->ChangeDefinition(Type("destroyer"));
  EXPECT_EQ(subUnit->GetDefinition().GetKey(), CString("destroyer"));
  ASSERT_EQ(subUnit->GetTechnologyEntries().size(), 2u) << "guns and hulls, not drill";
  EXPECT_EQ(Level(*subUnit, "guns"), 3);
  EXPECT_EQ(subUnit->GetTechnologyEntries()[0].value, CFixedPoint::FromRaw(400));
  EXPECT_EQ(Level(*subUnit, "hulls"), 0);
  EXPECT_EQ(subUnit->GetDefinition().GetSeaAttack(), CFixedPoint(3));
}

// Sharing is checked by address: two regiments with equal type and levels must return the very
// same definition object. A shared object must therefore not be altered in place when one of its
// users changes level.
TEST_F(SubUnitTest, SubUnitsOfOneTypeAndLevelsShareTheirTypeAndAChangeTouchesOnlyItsOwn)
{
  CRegiment first;
  CRegiment second;
  for (CRegiment* regiment : {&first, &second})
  {
    regiment->SetDefinition(Type("infantry_brigade"));
    SetLevel(*regiment, "guns", 2);
    regiment->UpdateDefinition(false);
  }
  EXPECT_EQ(&first.GetDefinition(), &second.GetDefinition());

  // The first regiment must move to another definition here. Were the shared one rewritten, the
  // second would drop from 4.750 to 3.500 as well.
  SetLevel(first, "guns", 1);
  first.UpdateDefinition(false);
  EXPECT_EQ(first.GetDefinition().GetSoftAttack(), CFixedPoint::FromRaw(3500)) << "2 + 1 + 0.5";
  EXPECT_EQ(second.GetDefinition().GetSoftAttack(), CFixedPoint::FromRaw(4750)) << "the other keeps its levels";
  SetLevel(first, "guns", 2);
  first.UpdateDefinition(false);
  // Back at equal levels, both meet at one object again rather than holding two equal ones.
  EXPECT_EQ(&first.GetDefinition(), &second.GetDefinition());

  // The database's type read again: what is made after has it, what was made before keeps its own.
  const_cast<CSubUnitDefinition&>(Type("infantry_brigade")).ReadFile(*MakeReader("soft_attack = 5"));
  CRegiment third;
  third.SetDefinition(Type("infantry_brigade"));
  EXPECT_EQ(third.GetDefinition().GetSoftAttack(), CFixedPoint(5));
  SetLevel(third, "guns", 2);
  third.UpdateDefinition(false);
  // The new base of 5 with guns at 2: 5 + 2 + 0.5 + 0.25 = 7.750. The second regiment, with the
  // same levels, stays at 4.750, so the level alone cannot decide which definition is shared.
  EXPECT_EQ(third.GetDefinition().GetSoftAttack(), CFixedPoint::FromRaw(7750));
  EXPECT_EQ(second.GetDefinition().GetSoftAttack(), CFixedPoint::FromRaw(4750));

  // A type of no database is the sub-unit's alone: a second one at the same place is not taken for the first.
  for (const int32_t attack : {3, 4})
  {
    // Key and index are the same in both rounds and the object may well lie at the same stack
    // address. Only the attack, 3 and then 4, shows whether the second round was given the first
    // one's definition.
    CSubUnitDefinition loose("infantry_brigade", 0);
    loose.ReadFile(*MakeReader("soft_attack = " + std::to_string(attack)));
    CRegiment regiment;
    regiment.SetDefinition(loose);
    EXPECT_EQ(regiment.GetDefinition().GetSoftAttack(), CFixedPoint(attack));
  }
}

// A country's models are picked by its technology levels, not by a stored choice: raising guns and
// drill to 2 moves the current model from 0 to 2 without any call on the list itself.
TEST_F(SubUnitTest, TheCurrentModelFollowsTheCountrysResearch)
{
  CHistoricalModelList& models = *Country("AAA").GetUnitTypeModels(Type("infantry_brigade").GetIndex());
  // Models 1 and 2 are fetched by index below, so a shorter list has to end the test here.
  ASSERT_GE(models.GetCount(), 3);
  EXPECT_EQ(models.GetCurrentModel(), models.GetModel(0));
  const int32_t guns = Technology("guns").GetIndex();
  Country("AAA").GetTechnologyStatus().SetLevel(guns, 2);
  Country("AAA").GetTechnologyStatus().SetLevel(Technology("drill").GetIndex(), 2);
  EXPECT_EQ(models.GetCurrentModel(), models.GetModel(2));
  EXPECT_EQ(models.GetCurrentExactModel(), models.GetModel(2));
  std::unique_ptr<CSubUnit> current = models.BuildCurrentSubUnit();
  EXPECT_TRUE(current->IsRegiment());
  EXPECT_EQ(Level(*current, "guns"), 2);
  std::unique_ptr<CSubUnit> fresh = CreateSubUnit(Type("infantry_brigade"));
  // Applying a model sets the levels of an existing sub-unit; model 1 brings guns to 1 although
  // the country has already researched 2.
  models.GetModel(1)->ApplyToSubUnit(*fresh);
  EXPECT_EQ(Level(*fresh, "guns"), 1);
  EXPECT_EQ(GetNumOfSlots(Type("infantry_brigade"), CCountryTag::Find("AAA")), 0);
  // An index past the last slot gives null, and with no slots index 0 is already past it.
  EXPECT_EQ(GetSlot(Type("infantry_brigade"), CCountryTag::Find("AAA"), 0), nullptr);
}

// Writes a ship and a wing as text and as binary, deletes both, then reads each form into an empty
// copy and writes it again. Equal bytes show that nothing was lost, and the single checks name the
// values that would be easiest to lose.
TEST_F(SubUnitTest, AShipWithSlotsTechnologiesAndAWingWithNukesReadBackInBothForms)
{
  // A model of destroyer with two gun slots; the gun complex's model 1 is at sights 1.
  CHistoricalModel& hull = *Country("AAA").GetUnitTypeModels(Type("destroyer").GetIndex())->GetModel(1);
  // Both slots carry 40 for the same store, yet the ship's capacity for store 1 is 40 and not 80.
  for (int32_t i = 0; i < 2; ++i)
  {
    auto slot = std::make_unique<CSlotData>(&hull);
    slot->ReadFile(*MakeReader("id = gun_complex level = 1 ammo_store = 40"));
    hull.AddSlot(std::move(slot));
  }
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  CSubUnit& ship = Held(fleet, "destroyer");
  ship.SetName("Dauntless");
  ship.ApplyHistoricalModel(hull);
  ASSERT_EQ(ship.GetSlotComponents().size(), 2u);
  EXPECT_EQ(ship.GetSlotComponents()[0]->GetSlotLevel(), 1);
  EXPECT_EQ(ship.GetAmmunitionCapacity(1), CFixedPoint(40));
  ship.SetCurrentAmmunition(1, CFixedPoint(40));
  // 40 − 27.5 leaves 12.500. The written slot holds this and the capacity of 40.000 as separate
  // values, so that reading a half-empty ship does not shrink its store.
  ship.UseAmmunition(1, CFixedPoint::FromRaw(27500));
  SetLevel(ship, "guns", 2);
  ship.GetTechnologyEntries()[0].value = CFixedPoint::FromRaw(250);
  ship.SetPride(true);
  ship.SetBuilderTag(CCountryTag::Find("BBB"));
  ship.SetHomeProvince(Province(3));
  // The new level needs an update, and true keeps strength and organisation as they are.
  ship.UpdateDefinition(true);
  // What a battle left of its morale.
  ship.SetCurrentMorale(CFixedPoint::FromRaw(239));

  ship.RegisterId(NewUnitId());
  CUnit& group = Unit(CUnit::KIND_AIR, 2);
  auto* wing = static_cast<CWing*>(&Held(group, "bomber"));
  wing->SetName("Raiders");
  wing->SetNuclear(true);
  wing->SetNukes(3);
  wing->UpdateDefinition(true);
  wing->RegisterId(NewUnitId());

  const std::string text = Write(ship, false);
  EXPECT_NE(text.find("slotdata={id=\"gun_complex\" level=1 ammo_store=12.500 capacity=40.000}"), std::string::npos)
      << text;
  EXPECT_NE(text.find("guns={2 0.250}"), std::string::npos) << text;
  EXPECT_EQ(text.find("historical_model"), std::string::npos) << "read only";
  // Index 0 holds the text form and index 1 the binary one, so the bool of the loop below picks
  // the entry directly.
  const std::string shipBytes[2] = {text, Write(ship, true)};
  const std::string wingBytes[2] = {Write(*wing, false), Write(*wing, true)};
  // The copies take the ids of the originals.
  fleet.RemoveSubUnit(&ship).reset();
  group.RemoveSubUnit(wing).reset();
  // The written slot carries no name, so a reader has to take it from a model. The ship belongs to
  // AAA but was built by BBB, and the expected name comes from BBB's list.
  const CString slotName =
      Country("BBB").GetUnitTypeModels(Type("gun_complex").GetIndex())->GetModel(1)->GetDisplayName();
  for (const bool binary : {false, true})
  {
    const std::string& bytes = shipBytes[binary];
    fleet.AddSubUnit(std::make_unique<CShip>());
    CSubUnit& copy = *fleet.GetSubUnits().back();
    // Reading must log no error in either form; the log lives for one round only.
    RecordingLog log({LOG_ERROR});
    Read(copy, bytes, binary);
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << binary;
    // Compared in the same form it was read from, so any field that is read but not written back,
    // or the reverse, shows up here.
    EXPECT_EQ(Write(copy, binary), bytes) << binary;
    EXPECT_EQ(copy.GetCurrentAmmunition(1), CFixedPoint::FromRaw(12500)) << binary;
    EXPECT_EQ(copy.GetAmmunitionCapacity(1), CFixedPoint(40)) << "a ship that fired still rearms fully";
    ASSERT_EQ(copy.GetSlotComponents().size(), 2u);
    EXPECT_EQ(copy.GetSlotComponents()[1]->GetName(), slotName) << "named by the builder's model";
    EXPECT_EQ(Level(copy, "guns"), 2);
    EXPECT_TRUE(copy.IsPride());
    EXPECT_EQ(copy.GetExperience(), CFixedPoint(10));
    EXPECT_EQ(copy.GetBuilderTag(), CCountryTag::Find("BBB"));
    EXPECT_EQ(copy.GetHomeProvince(), Province(3));
    EXPECT_EQ(copy.GetCurrentMorale(), CFixedPoint::FromRaw(239)) << "not the type's default again";
    // The copy has to be gone before the next round reads the same id and name again.
    fleet.RemoveSubUnit(&copy).reset();

    group.AddSubUnit(std::make_unique<CWing>());
    auto& wingCopy = static_cast<CWing&>(*group.GetSubUnits().back());
    Read(wingCopy, wingBytes[binary], binary);
    EXPECT_TRUE(wingCopy.IsNuclear());
    EXPECT_EQ(wingCopy.GetNukes(), 3);
    EXPECT_EQ(Write(wingCopy, binary), wingBytes[binary]);
    group.RemoveSubUnit(&wingCopy).reset();
  }
  // Both copies were removed and deleted, so the name they registered is free again.
  EXPECT_FALSE(Country("AAA").IsUnitNameUsed("Dauntless"));
}

// One block mixes older keys, unknown names and entries of the wrong shape. The reader has to take
// what it knows and go on to the end, leaving a usable ship.
TEST_F(SubUnitTest, TheBlockReadsOldFormsAndPassesOverWhatItDoesNotKnow)
{
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  CShip ship;
  Read(ship, "type = \"destroyer\" strength = 7 highest = 8 manpower_strength = 6 is_reserve = yes nuclear = yes "
             "radar = { 1 0.5 } guns = { 2 0.100 } air = { id = 1 } slotdata = { id = \"nothing\" level = 0 } "
             "hulls = 2 type = \"nothing\"");
  // The old key strength sets both strengths to 7, and the later manpower_strength replaces only
  // one of them with 6.
  EXPECT_EQ(ship.GetManpowerStrength(), CFixedPoint(6)) << "the later key overrides the old form's";
  EXPECT_EQ(ship.GetEquipmentStrength(), CFixedPoint(7));
  EXPECT_EQ(ship.GetHighestEquipmentStrength(), CFixedPoint(8));
  EXPECT_EQ(ship.GetDefinition().GetKey(), CString("destroyer")) << "an unknown type changes nothing";
  EXPECT_EQ(Level(ship, "guns"), 2);
  EXPECT_TRUE(ship.GetSlotComponents().empty());
  const std::vector<std::string> errors = log.TrimmedTexts(LOG_ERROR);
  // Only the unknown technology is logged as an error; the unknown slot id, the unknown type and
  // the plain value given for hulls are not.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Unknown technology radar read. Please confirm at line 1 of the file save.txt");
  CWing wing;
  // The ship above passes over the same key without complaint; on a wing it sets the flag.
  Read(wing, "nuclear = yes");
  EXPECT_TRUE(wing.IsNuclear()) << "a wing's own flag";
}

// The component is still created when the level has no model behind it. It keeps the level 99 that
// was read and its ammunition of 5, and one error is logged.
TEST_F(SubUnitTest, ASlotOfAModelTheCountryLacksFallsBackToTheFirstOrIsSkipped)
{
  RecordingLog log({LOG_ERROR});
  CShip ship;
  // The owner is set before reading, because the slot's model is looked up in a country's list.
  ship.SetOwnerTag(CCountryTag::Find("AAA"));
  Read(ship, "type = \"destroyer\" slotdata = { id = \"gun_complex\" level = 99 ammo_store = 5 }");
  ASSERT_EQ(ship.GetSlotComponents().size(), 1u);
  EXPECT_EQ(ship.GetSlotComponents()[0]->GetSlotLevel(), 99);
  EXPECT_EQ(ship.GetAmmunitionCapacity(1), CFixedPoint(5));
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"Bad model in savegame save.txt, line 1 AAA AAA"});
}

// After reading, the counter is the larger of its old value and the read id plus one. Counter 300
// with id 500 gives 501, counter 900 stays at 900, and without an id the sub-unit takes 12 and
// leaves 13.
TEST_F(SubUnitTest, AReadIdRaisesTheCounterAndANullIdTakesTheNext)
{
  struct SCase
  {
    const char* block;
    int32_t counter;
    uint32_t id;
    int32_t after;
  };
  const SCase cases[] = {{"", 12, 12, 13}, {"id = { id = 500 type = 41 }", 300, 500, 501},
                         {"id = { id = 500 type = 41 }", 900, 500, 900}};
  for (const SCase& c : cases)
  {
    // The counter is shared by all sub-units, so each case sets its own start.
    SetUnitIdCounter(c.counter);
    CRegiment regiment;
    Read(regiment, c.block);
    EXPECT_EQ(regiment.GetId(), CID(UNIT_ID_TYPE, c.id)) << c.block;
    EXPECT_EQ(GetUnitIdCounter(), c.after) << c.block;
    EXPECT_EQ(IdRegistry::Find(regiment.GetId()), &regiment) << c.block;
  }
  // The regiment of each round ends with the loop body. Two rounds use id 500, so the first must
  // have left the registry before the second registers.
  EXPECT_EQ(IdRegistry::Find(CID(UNIT_ID_TYPE, 500)), nullptr) << "a deleted sub-unit leaves no id behind";
}

// A country holds the names in use, and renaming, removal and deletion must each keep that record
// in step. The names are not counted per bearer, which the last steps rely on.
TEST_F(SubUnitTest, NamesAreRegisteredWithTheCountryAndLeaveWithTheSubUnit)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CSubUnit& regiment = Held(division, "infantry_brigade");
  regiment.SetName("1st Rifles");
  // Renaming has to give up the old name as well as register the new one.
  regiment.SetName("2nd Rifles");
  EXPECT_FALSE(Country("AAA").IsUnitNameUsed("1st Rifles"));
  EXPECT_TRUE(Country("AAA").IsUnitNameUsed("2nd Rifles"));
  CUnit& other = Unit(CUnit::KIND_DIVISION, 1);
  Held(other, "infantry_brigade").SetName("2nd Rifles");
  {
    // A ship with a carrier base and slot components, left without its unit.
    CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
    CSubUnit& carrier = Held(fleet, "destroyer");
    carrier.SetName("Ark");
    CUnit& group = Unit(CUnit::KIND_AIR, 9);
    group.SetBase(&static_cast<CShip&>(carrier).GetCarrierBase());
    // The link has two sides, the unit's base and the base's list of units, and both are set by
    // hand here. The end of the carrier must clear the unit's side, or it would point to a deleted
    // base.
    static_cast<CShip&>(carrier).GetCarrierBase().AddUnit(&group);
    // The base has no place of its own and answers with that of the fleet carrying the ship.
    EXPECT_EQ(static_cast<CShip&>(carrier).GetCarrierBase().GetProvince(), Province(9));
    fleet.RemoveSubUnit(&carrier).reset();
    EXPECT_EQ(group.GetBase(), nullptr) << "the carrier's end leaves its air unit without a base";
    EXPECT_FALSE(Country("AAA").IsUnitNameUsed("Ark"));
  }
  EXPECT_TRUE(Country("AAA").IsUnitNameUsed("2nd Rifles"));
  // Leaving takes the name out however many bear it: the country may propose it again.
  m_Units.erase(m_Units.begin());
  // The other division still has a regiment of this name, but the first one to leave has already
  // freed it.
  EXPECT_FALSE(Country("AAA").IsUnitNameUsed("2nd Rifles"));
  // The name is out by now, so this second removal must leave the count at 0 and not disturb it.
  m_Units.erase(m_Units.begin());
  EXPECT_EQ(Country("AAA").GetUsedUnitNameCount(), 0);
}

// --- Strength, organisation and combat values ---

TEST_F(SubUnitTest, StrengthRatiosAndReadiness)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CSubUnit& regiment = Held(division, "infantry_brigade");
  regiment.UpdateDefinition(false);
  regiment.SetManpowerStrength(CFixedPoint::FromRaw(1500));
  regiment.SetEquipmentStrength(CFixedPoint(3));
  EXPECT_EQ(regiment.GetStrengthRatio(), CFixedPoint::FromRaw(875)) << "0.500 × 0.250 + 1.000 × 0.750";
  // A negative strength is stored as 0, while the highest strength remembers the 3 held before.
  regiment.SetManpowerStrength(CFixedPoint(-5));
  EXPECT_EQ(regiment.GetManpowerStrength(), CFixedPoint());
  EXPECT_EQ(regiment.GetHighestManpowerStrength(), CFixedPoint(3));

  struct SCase
  {
    int32_t manpower;
    int32_t organisation;
    bool noRetreat;
    bool ready;
  };
  // The limits are 0.100 manpower and 1.000 organisation, both inclusive. An order not to retreat
  // lifts the organisation limit but never the manpower one: 0.099 fails even with 50.000
  // organisation.
  const SCase cases[] = {{99, 50000, false, false}, {100, 999, false, false}, {100, 999, true, true},
                         {100, 1000, false, true}, {99, 50000, true, false}};
  for (const SCase& c : cases)
  {
    regiment.SetManpowerStrength(CFixedPoint::FromRaw(c.manpower));
    regiment.SetOrganisation(CFixedPoint::FromRaw(c.organisation));
    division.SetNoRetreat(c.noRetreat);
    EXPECT_EQ(regiment.IsFitForCombat(), c.ready) << c.manpower << " " << c.organisation << " " << c.noRetreat;
  }

  CWing wing;
  wing.SetDefinition(Type("bomber"));
  wing.SetEquipmentStrength(CFixedPoint::FromRaw(2500));
  EXPECT_EQ(wing.GetStrengthRatio(), CFixedPoint::FromRaw(500));
  CRegiment untyped;
  untyped.SetManpowerStrength(CFixedPoint());
  untyped.SetEquipmentStrength(CFixedPoint());
  // Without a type the maximum is 0.001 and not 0, so a ratio taken against it has a divisor.
  EXPECT_EQ(untyped.GetMaxManpowerStrength(), CFixedPoint::FromRaw(1));
  EXPECT_EQ(untyped.GetStrengthRatio(), CFixedPoint());
  // SetOrganisation returns what was stored, here 0 in place of the −1 passed in.
  EXPECT_EQ(untyped.SetOrganisation(CFixedPoint(-1)), CFixedPoint());
  untyped.SetPride(true);
  untyped.SetExperience(CFixedPoint(150));
  untyped.AddExperience(CFixedPoint(5));
  // For a sub-unit with pride the value stops at 110: neither the 150 nor the further 5 gets past
  // it.
  EXPECT_EQ(untyped.GetExperience(), CFixedPoint(110));
}

TEST_F(SubUnitTest, MaximumOrganisationTakesTheArmysLeaderWithinReachOnceTheGameRuns)
{
  CUnit& army = Unit(CUnit::KIND_ARMY, 1);
  CUnit& division = Unit(CUnit::KIND_DIVISION, 4);
  division.SetParent(&army);
  army.SetCommandRange(CFixedPoint(4));
  // Range 4 × 2 = 8 against a distance of 12: a third beyond it.
  ASSERT_EQ(Province(1)->GetDistanceTo(Province(4)), 12);
  // The factor is the shortfall over the distance: (8 − 12) / 12 = −0.333. It is negative, so a
  // leader out of reach costs something instead of merely not helping.
  EXPECT_EQ(division.GetHQChainFactor(CUnit::KIND_ARMY), CFixedPoint::FromRaw(-333));
  EXPECT_EQ(army.GetHQChainFactor(CUnit::KIND_ARMY), CFixedPoint::One());
  army.SetCommandRange(CFixedPoint(6));
  // 6 × 2 = 12 equals the distance exactly, and that still counts as within reach.
  EXPECT_EQ(division.GetHQChainFactor(CUnit::KIND_ARMY), CFixedPoint::One());

  CLeader leader(70, 3, CFixedPoint());
  army.SetLeader(&leader);
  CSubUnit& regiment = Held(division, "infantry_brigade");
  EXPECT_EQ(regiment.GetMaxOrganisation(), CFixedPoint(30)) << "before the start, the type's value";
  // The leader counts only while this flag is set; the same call gave 30 just before.
  CCurrentGameState::GetInstance()->SetActiveFlag(true);
  EXPECT_EQ(regiment.GetMaxOrganisation(), CFixedPoint(33));
  army.SetCommandRange(CFixedPoint(4));
  // The full bonus of 3 is scaled by the reach factor: 3 × −0.333 = −0.999, and 30 − 0.999 =
  // 29.001.
  EXPECT_EQ(regiment.GetMaxOrganisation(), CFixedPoint::FromRaw(29001)) << "beyond reach the bonus turns negative";
  // The hourly regain weighs the same leader by the same reach.
  EXPECT_EQ(GetRegainLeaderBonus(division), CFixedPoint::FromRaw(-999));
  // The army's own reach factor is 1, so it gets the full 3 whatever the range.
  EXPECT_EQ(GetRegainLeaderBonus(army), CFixedPoint(3));
  CLeader unskilled(71, 0, CFixedPoint());
  army.SetLeader(&unskilled);
  EXPECT_EQ(GetRegainLeaderBonus(division), CFixedPoint()) << "without skill, none however far";
  // This also takes the pointer to the local leader out of the army, which outlives this function.
  army.SetLeader(nullptr);
  EXPECT_EQ(GetRegainLeaderBonus(division), CFixedPoint()) << "without a leader";
}

// Each kind of sub-unit takes the organisation modifier of its own kind: a ship or a wing standing where a land
// modifier would put it has more to regain (here, to lose), and one at its own maximum has none.
TEST_F(SubUnitTest, TheRegainWeighsEachKindOfSubUnitAgainstTheMaximumOfItsOwnKind)
{
  // The constructor creates the modifier definitions before any is looked up. The destructor
  // clears the country's modifiers before the definitions they point to are destroyed, and as a
  // destructor it also runs when an assertion leaves the test early.
  struct SModifierKeys
  {
    SModifierKeys() { CModifierDefinition::CreateAll(); }
    ~SModifierKeys()
    {
      Country("AAA").GetGlobalModifier().Clear();
      CModifierDefinition::DestroyAll();
    }
  } keys;
  GiveTheStripToAAA();
  Country("AAA").SetOfficerRatio(CFixedPoint(1));
  CModifier& modifiers = Country("AAA").GetGlobalModifier();
  // Land +0.5, naval −0.2 and air +0.1 differ in size and sign, so using the wrong kind's modifier
  // gives a visibly different maximum.
  modifiers.AddValue({CFixedPoint::FromRaw(500), CModifierDefinition::Get(MODIFIER_LAND_ORGANISATION)});
  modifiers.AddValue({CFixedPoint::FromRaw(-200), CModifierDefinition::Get(MODIFIER_NAVAL_ORGANISATION)});
  modifiers.AddValue({CFixedPoint::FromRaw(100), CModifierDefinition::Get(MODIFIER_AIR_ORGANISATION)});
  CCurrentGameState::GetInstance()->SetActiveFlag(true);
  struct SCase
  {
    CUnit::EKind kind;
    const char* type;
  };
  const SCase cases[] = {{CUnit::KIND_DIVISION, "infantry_brigade"}, {CUnit::KIND_NAVY, "destroyer"},
                         {CUnit::KIND_AIR, "bomber"}};
  for (const SCase& c : cases)
  {
    CUnit& unit = Unit(c.kind, 1);
    CSubUnit& subUnit = Held(unit, c.type);
    const CFixedPoint own = subUnit.GetMaxOrganisation();
    // The maximum a sub-unit would have if it were weighed as land: the type's default × 1.500.
    const CFixedPoint land = subUnit.GetDefinition().GetDefaultOrganisation() * CFixedPoint::FromRaw(1500);
    subUnit.SetOrganisation(own);
    EXPECT_TRUE(RegainChangesNothing(unit)) << c.type << " at its own maximum " << own.ToScriptText();
    // For the division both maxima are the same, so there is no second case to test.
    if (land == own)
      continue;
    subUnit.SetOrganisation(land);
    // SetOrganisation must store a value above the sub-unit's own maximum; were it cut, the check
    // below would no longer start from the land maximum.
    ASSERT_EQ(subUnit.GetOrganisation(), land) << c.type;
    EXPECT_FALSE(RegainChangesNothing(unit)) << c.type << " at the land maximum " << land.ToScriptText();
  }
}

TEST_F(SubUnitTest, HitsAreAvoidedByWholeDefencePointsThenByChanceOfTheFraction)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CSubUnit& regiment = Held(division, "infantry_brigade");
  EXPECT_FALSE(CRegiment().IsHit(CFixedPoint(3))) << "without a unit";
  // The draws are recorded first and the seed is then set again, so that the hits below use
  // exactly these eight numbers. Four hits at two draws each use them up.
  SetRandomSeed(99);
  RestoreRandomState();
  std::vector<int32_t> draws;
  for (int i = 0; i < 8; ++i)
    draws.push_back(RandomInteger(__FILE__, __LINE__));
  SetRandomSeed(99);
  RestoreRandomState();
  for (int hit = 0; hit < 4; ++hit)
    regiment.IsHit(CFixedPoint::FromRaw(2500));
  // Two whole points; the half point is taken on the first of the later hits whose first draw is below 50.
  EXPECT_EQ(regiment.GetDefencePointsUsed(), draws[4] % 100 < 50 || draws[6] % 100 < 50 ? 3 : 2);
  EXPECT_EQ(GetRandomCount(), 8) << "two draws a hit";

  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  CSubUnit& ship = Held(fleet, "destroyer");
  ship.IsHit(CFixedPoint(5));
  EXPECT_EQ(ship.GetDefencePointsUsed(), 0) << "ships have no defence points";
  ship.ClearCombatModifiers();
  ship.AddCombatModifier(1, CFixedPoint::FromRaw(500), CFixedPoint::FromRaw(-250));
  ship.AddCombatModifier(2, CFixedPoint::FromRaw(500), CFixedPoint());
  // The modifiers multiply: 1.5 × 1.5 = 2.250, where a sum would give 2.000. On defence, 0.75 × 1
  // = 0.750.
  EXPECT_EQ(ship.GetOffenceMultiplier(), CFixedPoint::FromRaw(2250));
  EXPECT_EQ(ship.GetDefenceMultiplier(), CFixedPoint::FromRaw(750));
}

// Over many draws a ship, which has no defence points, avoids hits at the defines' chance of 60 in 100: the draws
// are never negative, so no remainder passes the roll whatever the chance.
TEST_F(SubUnitTest, AShipAvoidsHitsAtItsChanceOverManyDraws)
{
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  CSubUnit& ship = Held(fleet, "destroyer");
  const int32_t chance = GetDefine(DEFINE_MILITARY_CHANCE_TO_AVOID_HIT_AT_NO_DEF).GetTruncated();
  // The chance is read from the defines; if that value changes, the test stops here instead of
  // checking against another rate.
  ASSERT_EQ(chance, 60);
  constexpr int32_t HITS = 4000;
  int32_t taken = 0;
  // Negative seeds and the smallest integer are included, as they would be the first to bring out
  // a negative draw.
  for (const int32_t seed : {1, 99, -7, 4711, INT32_MIN})
  {
    SetRandomSeed(seed);
    RestoreRandomState();
    for (int32_t hit = 0; hit < HITS; ++hit)
      taken += ship.IsHit(CFixedPoint()) ? 1 : 0;
  }
  // 20000 hits with 40 in 100 expected to land have a standard deviation of about 0.0035, so 0.02
  // leaves ample room for chance. The 5 must match the number of seeds above.
  EXPECT_NEAR(static_cast<double>(taken) / (5 * HITS), (100 - chance) / 100.0, 0.02);
  // The random state is shared, so it is set back to seed 0 for whatever runs next.
  SetRandomSeed(0);
  RestoreRandomState();
}

TEST_F(SubUnitTest, PendingDamageIsTestedAndAppliedWithinWhatIsThere)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CSubUnit& regiment = Held(division, "infantry_brigade");
  regiment.UpdateDefinition(false);
  // Morale scales the damage to organisation, so it is set to 0 here for the full doubling.
  regiment.SetCurrentMorale(CFixedPoint());
  regiment.AddOrganisationDamage(CFixedPoint(10));
  EXPECT_EQ(regiment.GetPendingOrganisationDamage(), CFixedPoint(20)) << "doubled at no morale";
  division.SetVictoryOrValhalla(true);
  regiment.AddOrganisationDamage(CFixedPoint(10));
  EXPECT_EQ(regiment.GetPendingManpowerDamage(), CFixedPoint(20)) << "fighting to the death costs men";
  division.SetVictoryOrValhalla(false);
  // Applies what the two calls above left pending, so the cases below start without any.
  regiment.ApplyPendingDamage();

  struct SCase
  {
    int32_t manpower;
    int32_t pending;
    bool destroyed;
  };
  // Both sides of the limit for 1.000 manpower: 99.000 pending does not yet count as destroyed,
  // 100.000 does. Applying either takes the strength to 0.
  for (const SCase& c : {SCase{1000, 99000, false}, SCase{1000, 100000, true}})
  {
    regiment.SetManpowerStrength(CFixedPoint::FromRaw(c.manpower));
    regiment.AddManpowerDamage(CFixedPoint::FromRaw(c.pending));
    EXPECT_EQ(regiment.IsDestroyedByPendingDamage(), c.destroyed) << c.pending;
    EXPECT_EQ(regiment.ApplyPendingDamage(), CFixedPoint(100)) << "cut to the 1.000 there, 100 men a point";
    EXPECT_EQ(regiment.GetManpowerStrength(), CFixedPoint());
  }
  regiment.SetManpowerStrength(CFixedPoint(3));
  regiment.SetCurrentMorale(CFixedPoint::FromRaw(500));
  regiment.SetOrganisation(CFixedPoint(5));
  regiment.AddManpowerDamage(CFixedPoint::FromRaw(500));
  regiment.AddOrganisationDamage(CFixedPoint(10));
  // The result is men lost, not strength: 0.500 × 100 = 50. The organisation lost alongside does
  // not enter it.
  EXPECT_EQ(regiment.ApplyPendingDamage(), CFixedPoint(50));
  EXPECT_EQ(regiment.GetOrganisation(), CFixedPoint()) << "10.000 pending, 5.000 there";
  // 0.500 / 3 × 0.75 = 0.124 lost.
  EXPECT_EQ(regiment.GetCurrentMorale(), CFixedPoint::FromRaw(376));
  // Applying clears what was pending, so a second call would not take the same damage again.
  EXPECT_EQ(regiment.GetPendingManpowerDamage(), CFixedPoint());
}

TEST_F(SubUnitTest, OrganisationIsRegainedFasterWhenLowAndSlowerWhenHigh)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CSubUnit& regiment = Held(division, "infantry_brigade");
  regiment.UpdateDefinition(false);
  // Morale 0.500 of 0.500: the gain is amount × 0.200; the low-organisation bonus is 0.5.
  struct SCase
  {
    int32_t organisation;
    int32_t after;
    int32_t order;
  };
  // With a maximum of 30 the limits are 7.5 and 22.5. Below the lower one the gain is 0.750,
  // between them, both ends included, 0.500, and above the upper one 0.250. From 29.900 that would
  // pass the maximum and is cut to 30. Redeploying lowers the 0.750 to 0.450.
  const SCase cases[] = {{6000, 6750, KEYWORD_NONE},   {7500, 8000, KEYWORD_NONE}, {22500, 23000, KEYWORD_NONE}, {22600, 22850, KEYWORD_NONE},
                         {29900, 30000, KEYWORD_NONE}, {6000, 6450, KEYWORD_STRATEGIC_REDEPLOYMENT}};
  for (const SCase& c : cases)
  {
    regiment.SetOrganisation(CFixedPoint::FromRaw(c.organisation));
    // Set anew in each round, so the redeployment of one case cannot affect another.
    division.SetOrder(CreateOrder(&division, c.order, nullptr));
    regiment.RegainOrganisation(CFixedPoint(5), CFixedPoint());
    EXPECT_EQ(regiment.GetOrganisation(), CFixedPoint::FromRaw(c.after)) << c.organisation;
  }
  regiment.SetOrganisation(CFixedPoint::FromRaw(100));
  // Removes the redeployment order left by the last case.
  division.SetOrder(nullptr);
  regiment.RegainOrganisation(CFixedPoint(-1), CFixedPoint());
  EXPECT_EQ(regiment.GetOrganisation(), CFixedPoint()) << "without supplies it falls, not below 0";
}

TEST_F(SubUnitTest, SupplyFuelAndReinforcement)
{
  CUnit& division = Unit(CUnit::KIND_DIVISION, 1);
  CSubUnit& regiment = Held(division, "infantry_brigade");
  regiment.UpdateDefinition(false);
  // Half of the maximum of 3, which is the 0.500 in the sum below.
  regiment.SetManpowerStrength(CFixedPoint::FromRaw(1500));
  SetLevel(regiment, "guns", 2);
  // Refreshes the level sum that consumption uses: the two levels of guns add the 0.020.
  regiment.SumTechnologyLevels();
  // (1.000 + 0.020) × 1 × 0.500.
  EXPECT_EQ(regiment.GetSupplyConsumption(true), CFixedPoint::FromRaw(510));
  EXPECT_EQ(regiment.GetFuelConsumption(true), CFixedPoint::FromRaw(2040));
  division.SetOrder(CreateOrder(&division, KEYWORD_STRATEGIC_REDEPLOYMENT, nullptr));
  EXPECT_EQ(regiment.GetFuelConsumption(true), CFixedPoint());
  // Redeployment halves the supply, 0.510 to 0.255, while fuel drops to nothing.
  EXPECT_EQ(regiment.GetSupplyConsumption(true), CFixedPoint::FromRaw(255));
  division.SetOrder(nullptr);
  EXPECT_TRUE(regiment.NeedsReinforcement());
  SetFighting(division, true);
  EXPECT_FALSE(regiment.NeedsReinforcement()) << "an army in combat";
  SetFighting(division, false);
  // With reinforcement switched off the cost is 0, even though the regiment is still at half its
  // manpower.
  division.SetCanReinforce(false);
  EXPECT_EQ(regiment.GetReinforcementCost(), CFixedPoint());

  // A damaged ship is repaired in port only.
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  CSubUnit& ship = Held(fleet, "destroyer");
  ship.UpdateDefinition(false);
  ship.SetEquipmentStrength(CFixedPoint(5));
  EXPECT_FALSE(ship.NeedsReinforcement());
  // The damage stays the same and only the place changes, so the different answer comes from
  // province 8 alone.
  fleet.MoveTo(Province(8));
  EXPECT_TRUE(ship.NeedsReinforcement());
}
} // namespace
