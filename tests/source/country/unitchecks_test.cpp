/*
 * Asks a country what it may do with its units and what it counts as its own: merging units,
 * moving a wing into an air group, building a division template, the current stats of a type, and
 * totals that include queued production. The shared world supplies countries, provinces and unit
 * types; a test places units with Unit, fills them with Held and puts the question to the country.
 * Most checks change one condition at a time against a setup that would pass, so a refusal can be
 * traced to that condition.
 */
#include "country/country.h"

#include "country/divisiontemplate.h"
#include "economy/construction.h"
#include "source/unit/unitworld.h"
#include "technology/technologystatus.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
using UnitChecksTest = UnitWorldTest;

// The list holds plain pointers and does not take over the units.
CList<CUnit*> ListOf(std::initializer_list<CUnit*> units)
{
  CList<CUnit*> list;
  for (CUnit* unit : units)
    list.Append(unit);
  return list;
}
} // namespace

// Two divisions of one brigade each, standing together, may merge; each case changes one thing of the second (or
// the pair) and the merge is refused, for the general rule and for the pair's.
TEST_F(UnitChecksTest, UnitsMergeOnlyWhenFreeAlikeTogetherAndWithinTheBrigadeLimit)
{
  const CCountry& aaa = Country("AAA");
  const int32_t limit = aaa.GetMaxBrigadesPerDivision();
  // The first two units bring one brigade each, so with a limit below 2 even the unchanged pair
  // would be refused.
  ASSERT_GE(limit, 2);
  struct SCase
  {
    const char* what;
    std::function<void(CUnit& second)> change;
    bool merges;
    // The pair's rule is the looser one in this table: it ignores where the units stand and how
    // many brigades they have together.
    bool pairMerges;
  };
  const SCase cases[] = {
      {"alike", [](CUnit&) {}, true, true},
      {"moving", [](CUnit& u) { u.SetMoving(true); }, false, false},
      {"retreating", [](CUnit& u) { u.SetRetreating(true); }, false, false},
      {"delayed", [](CUnit& u) { u.SetAttackDelay(CFixedPoint(1)); }, false, false},
      {"lent", [](CUnit& u) { u.SetExpeditionaryOwner(CCountryTag::Find("BBB")); }, false, false},
      {"elsewhere", [this](CUnit& u) { u.MoveTo(Province(5)); }, false, true},
      {"over the limit",
       [limit](CUnit& u)
       {
         // Second already has one brigade, so starting at 1 brings it to the limit, and first's
         // brigade makes it one too many. With a limit of 4 that is 4 + 1 = 5.
         for (int32_t i = 1; i < limit; ++i)
           Held(u, "infantry_brigade");
       },
       false, true},
      {"at the limit",
       [limit](CUnit& u)
       {
         // Starting at 2 leaves second one short of the limit, so the pair reaches it exactly: 3 +
         // 1 = 4 for a limit of 4.
         for (int32_t i = 2; i < limit; ++i)
           Held(u, "infantry_brigade");
       },
       true, true},
  };
  for (const SCase& c : cases)
  {
    // New units for each case, so a change made to second does not reach the next one.
    CUnit& first = Unit(CUnit::KIND_DIVISION, 4);
    CUnit& second = Unit(CUnit::KIND_DIVISION, 4);
    Held(first, "infantry_brigade");
    Held(second, "infantry_brigade");
    c.change(second);
    EXPECT_EQ(aaa.CanMergeUnits(ListOf({&first, &second})), c.merges) << c.what;
    EXPECT_EQ(aaa.CanMergeUnitPair(ListOf({&first, &second})), c.pairMerges) << c.what;
  }

  CUnit& one = Unit(CUnit::KIND_DIVISION, 4);
  EXPECT_FALSE(aaa.CanMergeUnits(ListOf({&one}))) << "one unit";
  // The pair's rule wants exactly two entries.
  EXPECT_FALSE(aaa.CanMergeUnitPair(ListOf({&one, &one, &one}))) << "three for a pair";
  // Theatres and armies show the two rules apart: the general one refuses these kinds, the pair's
  // accepts them.
  for (const CUnit::EKind kind : {CUnit::KIND_THEATRE, CUnit::KIND_ARMY})
  {
    CUnit& a = Unit(kind, 4);
    CUnit& b = Unit(kind, 4);
    EXPECT_FALSE(aaa.CanMergeUnits(ListOf({&a, &b}))) << "kind " << kind;
    EXPECT_TRUE(aaa.CanMergeUnitPair(ListOf({&a, &b}))) << "kind " << kind;
  }
  CUnit& navy = Unit(CUnit::KIND_NAVY, 9);
  CUnit& air = Unit(CUnit::KIND_AIR, 9);
  EXPECT_FALSE(aaa.CanMergeUnits(ListOf({&navy, &air}))) << "two kinds";
  CUnit& group = Unit(CUnit::KIND_AIR, 9);
  CUnit& wings = Unit(CUnit::KIND_AIR, 9);
  Held(group, "cag");
  Held(wings, "bomber");
  EXPECT_FALSE(aaa.CanMergeUnits(ListOf({&group, &wings}))) << "a carrier air group and other wings";
  // Unlike place and brigade limit, the mix of carrier and other wings is refused by the pair's
  // rule as well.
  EXPECT_FALSE(aaa.CanMergeUnitPair(ListOf({&group, &wings})));
}

// A carrier air group takes only carrier wings, and on its carrier no more than the carrier's size holds.
TEST_F(UnitChecksTest, ACarrierAirGroupTakesCarrierWingsAsFarAsItsCarrierHolds)
{
  const CCountry& aaa = Country("AAA");
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  CSubUnit& carrier = Held(fleet, "carrier");
  // Must hold before the cast to CShip further down, which does no check of its own.
  ASSERT_TRUE(carrier.IsShip());
  const int32_t size = carrier.GetDefinition().GetCarrierSize().GetTruncated();
  // The refusal at the end depends on this size: with room for two wings the transfer would be
  // allowed.
  ASSERT_EQ(size, 1);
  CUnit& group = Unit(CUnit::KIND_AIR, 9);
  Held(group, "cag");
  CUnit& other = Unit(CUnit::KIND_AIR, 9);
  CSubUnit& wing = Held(other, "cag");
  // Both source units hold two wings, so taking one away does not leave the source empty.
  Held(other, "cag");
  CUnit& bombers = Unit(CUnit::KIND_AIR, 9);
  CSubUnit& bomber = Held(bombers, "bomber");
  Held(bombers, "bomber");
  EXPECT_FALSE(aaa.CanTransferSubUnit(&bomber, &group, true)) << "no carrier wing";
  EXPECT_TRUE(aaa.CanTransferSubUnit(&wing, &group, true)) << "no carrier yet";
  group.SetBase(&static_cast<CShip&>(carrier).GetCarrierBase());
  // The group has 1 wing and the transfer would make 2, over the carrier's 1. The same call passed
  // before the group had a base.
  EXPECT_FALSE(aaa.CanTransferSubUnit(&wing, &group, true)) << "the carrier holds one wing, the group's";
  // The base is part of the carrier, so the group lets go of it before the units are taken down.
  group.SetBase(nullptr);
}

// A template holds 2 brigades up to the division limit, each of a buildable type the technologies make available.
TEST_F(UnitChecksTest, ADivisionTemplateIsBuiltFromTwoAvailableBrigadesUpToTheDivisionLimit)
{
  // Both types are changed before the availability is reset below, so the country's status is set
  // up with the changed definitions in place.
  GetSubUnitDataBase()->GetSubUnit("cag")->ReadFile(*MakeReader("is_buildable = no", false, "units/cag.txt"));
  GetSubUnitDataBase()->GetSubUnit("awacs_air_plane")->ReadFile(*MakeReader("active = no", false, "units/awacs.txt"));
  CCountry& aaa = Country("AAA");
  aaa.GetTechnologyStatus().ResetAvailability();
  const int32_t limit = aaa.GetMaxBrigadesPerDivision();
  ASSERT_GE(limit, 2);
  // Builds count - 1 infantry brigades and then the last type, so a count of 1 gives the last type
  // alone.
  const auto brigades = [](int32_t count, const char* last = "infantry_brigade")
  {
    CDivisionTemplate division(CString("template"));
    for (int32_t k = 1; k < count; ++k)
      division.AddSubUnit(GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    division.AddSubUnit(GetSubUnitDataBase()->GetSubUnit(last));
    return division;
  };
  // The last two rows have two brigades, a number that passes, so it is the type of the second one
  // that gets them refused.
  const struct
  {
    const char* what;
    CDivisionTemplate division;
    bool builds;
  } cases[] = {
      {"one brigade", brigades(1), false},
      {"two", brigades(2, "armor_brigade"), true},
      {"at the limit", brigades(limit), true},
      {"beyond it", brigades(limit + 1), false},
      {"a type not buildable", brigades(2, "cag"), false},
      {"a type not available", brigades(2, "awacs_air_plane"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(aaa.CanBuildDivisionTemplate(c.division), c.builds) << c.what;
}

// What the country would build now: the type with the country's technology levels, the database's type untouched.
TEST_F(UnitChecksTest, TheCurrentStatsOfATypeCarryTheCountrysTechnologyLevels)
{
  CCountry& aaa = Country("AAA");
  // One object takes the result of each call. The function returns a reference to it, so a result
  // has to be read before the next call overwrites it.
  CSubUnitDefinition out;
  EXPECT_EQ(aaa.GetCurrentSubUnitStats(Type("infantry_brigade"), out).GetSoftAttack(), CFixedPoint(2));
  aaa.GetTechnologyStatus().SetLevel(Technology("guns").GetIndex(), 2);
  // 2 + 1 x 2 + 0.5 (level 1) + 0.25 (level 2).
  EXPECT_EQ(aaa.GetCurrentSubUnitStats(Type("infantry_brigade"), out).GetSoftAttack(), CFixedPoint::FromRaw(4750));
  EXPECT_EQ(&aaa.GetCurrentSubUnitStats(Type("infantry_brigade"), out), &out);
  EXPECT_EQ(Type("infantry_brigade").GetSoftAttack(), CFixedPoint(2));
  // Levels belong to one country. BBB gets the plain 2 although the object still held AAA's 4.750,
  // so nothing carries over from an earlier call.
  EXPECT_EQ(Country("BBB").GetCurrentSubUnitStats(Type("infantry_brigade"), out).GetSoftAttack(), CFixedPoint(2));
}

// Regiments, warships and transports count in the units and as entries of the unit orders queued.
TEST_F(UnitChecksTest, CountsWithProductionAddTheQueuedEntriesToTheUnits)
{
  CCountry& aaa = Country("AAA");
  CUnit& division = Unit(CUnit::KIND_DIVISION, 4);
  Held(division, "infantry_brigade");
  Held(division, "armor_brigade");
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  Held(fleet, "destroyer");
  Held(fleet, "carrier");
  aaa.AddUnit(&division);
  aaa.AddUnit(&fleet);
  // Created with new and handed to the country through AddConstruction; the test does not delete
  // it.
  auto* order = new CMilitaryConstruction();
  // The size must not multiply the counts: each brigade in the order counts once, not four times.
  order->SetSize(4);
  for (const char* type : {"infantry_brigade", "destroyer", "carrier", "bomber"})
  {
    CBrigadeConstructionDefinition brigade(aaa.GetCountryTag(), CCountryTag());
    brigade.SetType(&Type(type));
    order->AddBrigade(brigade);
  }
  aaa.AddConstruction(order);
  // Two in the division and the queued infantry. The queued bomber appears in none of the three
  // totals.
  EXPECT_EQ(aaa.CountRegimentsWithProduction(), 2 + 1);
  EXPECT_EQ(aaa.CountWarshipsWithProduction(), 1 + 1) << "the carrier; the destroyer is a transport";
  EXPECT_EQ(aaa.CountTransportsWithProduction(), 1 + 1);
  // The units were made by the world and only lent to the country's list, so they are taken off it
  // again at the end.
  aaa.RemoveUnit(&division);
  aaa.RemoveUnit(&fleet);
}
