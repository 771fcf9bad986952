#include "unit/hourlychecks.h"

#include "country/country.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/unit/unitworld.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitlist.h"
#include "unit/unitroster.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
CFixedPoint Fixed(double value) { return CFixedPoint(value); }

// An infantry brigade's maximum organisation is 30.000 and its morale 0.500: an hour's regain of an amount a
// moves a brigade between a quarter and three quarters of its maximum by a × 0.500 × 0.200. Province 3 has full
// infrastructure and draws its supplies at province 2, whose pool is empty; the countries have no officers.
class UnitHourlyChecksTest : public UnitWorldTest
{
protected:
  void SetUp() override
  {
    UnitWorldTest::SetUp();
    GiveTheStripToAAA();
    Province(1)->SetSupplierProvince(1);
    Province(2)->SetSupplierProvince(2);
    Province(3)->SetSupplierProvince(2);
    CModifierDefinition::CreateAll();
    Province(3)->GetProvinceModifier().AddValue({CFixedPoint(1), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
    for (const char* tag : {"AAA", "BBB", "REB"})
      Country(tag).SetOfficerRatio(CFixedPoint());
  }
  void TearDown() override
  {
    Province(3)->GetProvinceModifier().Clear();
    CModifierDefinition::DestroyAll();
    TakeQueuedDeletions();
    UnitWorldTest::TearDown();
  }
  static CSubUnit& Brigade(const CUnit& unit) { return *unit.GetSubUnits().front(); }
};

TEST_F(UnitHourlyChecksTest, TheSecondPassRegainsPenalisesADropEndsARetreatAndRemovesBrokenRebels)
{
  struct SCase
  {
    const char* name;
    const char* owner;
    std::function<void(CUnit&)> prepare;
    CFixedPoint organisation;
    bool deleted;
    // The next hour leaves it as it is.
    bool steady;
  };
  const SCase cases[] = {
      {"out of supplies it loses a point's share", "AAA", [](CUnit& u) { u.SetSupplies(CFixedPoint()); }, Fixed(9.9), false, false},
      {"half supplied by officers for all", "AAA",
       [](CUnit& u)
       {
         Country("AAA").SetOfficerRatio(CFixedPoint(1));
         u.SetSupplies(Fixed(0.5));
       },
       Fixed(10.05), false, false},
      {"in the reserve nothing comes back", "AAA",
       [](CUnit& u)
       {
         Country("AAA").SetOfficerRatio(CFixedPoint(1));
         u.SetStrategicReserve(true);
       },
       CFixedPoint(10), false, true},
      {"a paradropped unit out of battle keeps its share once", "AAA", [](CUnit& u) { u.SetParadropped(true); },
       CFixedPoint(10) * GetDefine(DEFINE_MILITARY_PARATROOP_DROP_ORG_MULT), false, true},
      {"a rebel unit at a tenth of its strength stays", "REB",
       [](CUnit& u)
       {
         Brigade(u).SetManpowerStrength(Fixed(0.3));
         Brigade(u).SetEquipmentStrength(Fixed(0.3));
       },
       CFixedPoint(10), false, true},
      {"below a tenth it goes", "REB",
       [](CUnit& u)
       {
         Brigade(u).SetManpowerStrength(Fixed(0.297));
         Brigade(u).SetEquipmentStrength(Fixed(0.297));
       },
       CFixedPoint(10), true, true},
      {"another country's weak unit stays", "BBB",
       [](CUnit& u)
       {
         Brigade(u).SetManpowerStrength(Fixed(0.297));
         Brigade(u).SetEquipmentStrength(Fixed(0.297));
       },
       CFixedPoint(10), false, true},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Country("AAA").SetOfficerRatio(CFixedPoint());
    ASSERT_EQ(Province(3)->GetEffectiveInfrastructure(), CFixedPoint(1));
    CUnit& unit = Infantry(3, c.owner);
    Brigade(unit).SetOrganisation(CFixedPoint(10));
    c.prepare(unit);
    unit.HourlyChecks();
    EXPECT_EQ(Brigade(unit).GetOrganisation(), c.organisation);
    EXPECT_FALSE(unit.WasParadropped());
    EXPECT_EQ(TakeQueuedDeletions(), c.deleted ? std::vector<CID>{unit.GetId()} : std::vector<CID>{});
    unit.HourlyChecks();
    if (c.steady)
      EXPECT_EQ(Brigade(unit).GetOrganisation(), c.organisation) << "the penalty falls once";
    TakeQueuedDeletions();
  }
}

TEST_F(UnitHourlyChecksTest, ARetreatWithoutAWayEndsAndTheAccessFlagFollowsWhereTheCountryMayGo)
{
  CUnit& unit = Infantry(3);
  unit.SetRetreating(true);
  unit.SetDisplaced(true);
  EXPECT_TRUE(HasHourlyCheckWork(unit));
  unit.HourlyChecks();
  EXPECT_FALSE(unit.IsRetreating());
  EXPECT_FALSE(unit.IsDisplaced()) << "AAA may enter its own province";

  Province(5)->SetOwner(CCountryTag::Find("BBB"));
  Province(5)->SetController(CCountryTag::Find("BBB"));
  ASSERT_FALSE(Country("AAA").CanEnterProvince(*Province(5)));
  unit.MoveTo(Province(5));
  EXPECT_TRUE(HasHourlyCheckWork(unit));
  unit.HourlyChecks();
  EXPECT_TRUE(unit.IsDisplaced());
  EXPECT_FALSE(HasHourlyCheckWork(unit));

  // A list's walk only sets the flag where the country may not stay.
  CUnit& stranded = Infantry(5);
  CUnit& rebel = Infantry(5, "REB");
  CUnit& home = Infantry(3);
  CUnit& flagged = Infantry(3);
  flagged.SetDisplaced(true);
  CUnitList units;
  for (CUnit* listed : {&stranded, &rebel, &home, &flagged})
    units.Append(listed);
  UpdateAccessFlags(units);
  EXPECT_TRUE(stranded.IsDisplaced());
  EXPECT_FALSE(rebel.IsDisplaced()) << "the rebels never carry it";
  EXPECT_FALSE(home.IsDisplaced());
  EXPECT_TRUE(flagged.IsDisplaced()) << "a unit that may stay keeps its flag";
}

// A unit sleeps through the hours only while the second pass would leave it as it is, and whatever gives that
// pass work wakes it: a change of its organisation, the end of its last battle, or its day's step.
TEST_F(UnitHourlyChecksTest, AUnitSleepsOnlyAtItsMaximumOrganisationAndWakesWhenItHasMoreToRegain)
{
  Country("AAA").SetOfficerRatio(CFixedPoint(1));
  CUnitRoster roster;
  CUnit& unit = Infantry(3);
  roster.Add(&unit);
  Brigade(unit).SetOrganisation(CFixedPoint(29));
  EXPECT_FALSE(unit.IsHourlyIdle()) << "below its maximum";
  int32_t hours = 0;
  while (!unit.IsHourlyIdle() && hours < 100)
  {
    unit.HourlyChecks();
    ++hours;
  }
  EXPECT_EQ(Brigade(unit).GetOrganisation(), CFixedPoint(30));
  EXPECT_GT(hours, 1);
  roster.Sleep(&unit);
  Brigade(unit).SetOrganisation(CFixedPoint(20));
  EXPECT_TRUE(roster.IsAwake(&unit));
  EXPECT_FALSE(unit.IsHourlyIdle());

  Brigade(unit).SetOrganisation(CFixedPoint(30));
  EXPECT_TRUE(unit.IsHourlyIdle());
  roster.Sleep(&unit);
  unit.SetSupplyStockLimit(CFixedPoint(10));
  // Nothing stocks the province the unit draws at: the day leaves it without supplies, which lower its
  // organisation hour by hour.
  unit.DailyUpdate();
  ASSERT_EQ(unit.GetSupplies(), CFixedPoint());
  EXPECT_TRUE(roster.IsAwake(&unit));
  EXPECT_FALSE(unit.IsHourlyIdle());
  roster.Remove(&unit);
}
} // namespace

namespace
{
// The country's day takes its units in roster order, awake or asleep: each sleeping unit its day gives work wakes
// (here every unit at its maximum, since its day leaves it without supplies, but one in the strategic reserve,
// which regains nothing), and an awake one stays awake.
TEST_F(UnitHourlyChecksTest, TheCountrysDayWakesEachSleepingUnitItsDayGivesWorkAndNoOther)
{
  CCountry& country = Country("AAA");
  country.SetOfficerRatio(CFixedPoint(1));
  struct SUnit
  {
    const char* name;
    bool asleep;
    bool reserve;
    bool awakeAfter;
  };
  const SUnit units[] = {
      {"awake", false, false, true},         {"asleep, then out of supplies", true, false, true},
      {"asleep in the reserve", true, true, false}, {"asleep again, out of supplies", true, false, true},
      {"awake behind them", false, false, true},
  };
  std::vector<CUnit*> made;
  for (const SUnit& u : units)
  {
    CUnit& unit = Infantry(3);
    unit.SetName(u.name);
    unit.SetStrategicReserve(u.reserve);
    unit.SetSupplyStockLimit(CFixedPoint(10));
    Brigade(unit).SetOrganisation(CFixedPoint(30));
    // A delay to count down keeps a unit awake through the hour.
    if (!u.asleep)
      unit.SetAttackDelay(CFixedPoint(5));
    country.AddUnit(&unit);
    made.push_back(&unit);
  }
  std::vector<CUnit*> hourUnits;
  country.HourlyUpdate(hourUnits);
  for (size_t index = 0; index < made.size(); ++index)
    ASSERT_EQ(country.GetUnitRoster().IsAwake(made[index]), !units[index].asleep) << units[index].name;
  country.DailyUpdate();
  for (size_t index = 0; index < made.size(); ++index)
  {
    EXPECT_EQ(country.GetUnitRoster().IsAwake(made[index]), units[index].awakeAfter) << units[index].name;
    country.RemoveUnit(made[index]);
  }
}
} // namespace
