#include "country/country.h"

#include "economy/construction.h"
#include "source/unit/unitworld.h"
#include "unit/deployment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Infantry costs 3 manpower at a strength of 3, armour 2 at 2; new brigades start at half strength
// ("INITIAL_UNIT_MANPOWER_STRENGTH" 50).
class SubUnitCountsTest : public UnitWorldTest
{
protected:
  void SetUp() override
  {
    UnitWorldTest::SetUp();
    SetCost("infantry_brigade", "3");
    SetCost("armor_brigade", "2");
    ASSERT_EQ(GetDefine(DEFINE_MILITARY_INITIAL_UNIT_MANPOWER_STRENGTH), CFixedPoint(50));
  }
  static void SetCost(const char* type, const char* cost)
  {
    GetSubUnitDataBase()->GetSubUnit(type)->ReadFile(
        *MakeReader(std::string("build_cost_manpower = ") + cost, false, "units/cost.txt"));
  }
  static int32_t Index(const char* type) { return Type(type).GetIndex(); }
  // A unit construction of the brigades, queued by AAA; the country owns it.
  static CMilitaryConstruction& Order(std::initializer_list<const char*> types, int32_t size, bool reserve = false)
  {
    auto* item = new CMilitaryConstruction();
    item->SetSize(size);
    item->SetReserve(reserve);
    for (const char* type : types)
    {
      CBrigadeConstructionDefinition brigade(Country("AAA").GetCountryTag(), CCountryTag());
      brigade.SetType(&Type(type));
      item->AddBrigade(brigade);
    }
    Country("AAA").AddConstruction(item);
    return *item;
  }
};
} // namespace

// Each sub-unit counts where it stands: in the unit list, in a waiting unit, or in production by the order's size;
// the queue's manpower raises each ordered brigade's cost from the half strength it starts at. A second count
// starts again from 0.
TEST_F(SubUnitCountsTest, TheDailyCountsTakeEachSubUnitTypeWhereItStandsAndTheManpowerItStillNeeds)
{
  CCountry& aaa = Country("AAA");
  CUnit& division = Unit(CUnit::KIND_DIVISION, 4);
  Held(division, "infantry_brigade");
  Held(division, "armor_brigade");
  aaa.AddUnit(&division);
  auto deployment = std::make_unique<CUnitDeployment>(aaa.GetCountryTag());
  deployment->SetUnit(std::make_unique<CUnit>(CUnit::KIND_DIVISION, aaa.GetCountryTag()));
  Held(*deployment->GetUnit(), "infantry_brigade");
  aaa.AddDeployment(std::move(deployment));
  Order({"infantry_brigade", "armor_brigade"}, 3);
  EXPECT_FALSE(aaa.HasFilledProdQueue());

  const size_t types = static_cast<size_t>(GetSubUnitDataBase()->GetCount());
  for (int pass = 0; pass < 2; ++pass)
  {
    aaa.RecountSubUnits();
    ASSERT_EQ(aaa.GetDeployedSubUnitCounts().size(), types);
    std::vector<int32_t> deployed(types, 0), pooled(types, 0), production(types, 0);
    deployed[static_cast<size_t>(Index("infantry_brigade"))] = 1;
    deployed[static_cast<size_t>(Index("armor_brigade"))] = 1;
    pooled[static_cast<size_t>(Index("infantry_brigade"))] = 1;
    production[static_cast<size_t>(Index("infantry_brigade"))] = 3;
    production[static_cast<size_t>(Index("armor_brigade"))] = 3;
    EXPECT_EQ(std::vector<int32_t>(aaa.GetDeployedSubUnitCounts().begin(), aaa.GetDeployedSubUnitCounts().end()),
              deployed) << pass;
    EXPECT_EQ(aaa.GetPooledSubUnitCounts(), pooled) << pass;
    EXPECT_EQ(aaa.GetProductionSubUnitCounts(), production) << pass;
    EXPECT_EQ(std::vector<int32_t>(aaa.GetTheatreSubUnitNeedCounts().begin(), aaa.GetTheatreSubUnitNeedCounts().end()),
              std::vector<int32_t>(types, 0)) << pass;
    EXPECT_EQ(aaa.GetRequiredManpowerForPool(), CFixedPoint(3)) << pass;
    // Infantry 3 x 3 / 1.5 and armour 2 x 2 / 1, once per order whatever its size.
    EXPECT_EQ(aaa.GetRequiredManpowerForQueue(), CFixedPoint(6 + 4)) << pass;
    EXPECT_TRUE(aaa.HasFilledProdQueue());
  }
  aaa.RemoveUnit(&division);
}

// The deployed counts are kept from day to day while no unit changes: every change of what they count shows in the
// next count.
TEST_F(SubUnitCountsTest, TheDeployedCountsFollowEveryChangeOfTheUnitsOfTheList)
{
  struct SCase
  {
    const char* name;
    void (*change)(CCountry& country, CUnit& division, CUnit& other);
    int32_t infantry;
    int32_t armour;
  } cases[] = {
      {"nothing changes", [](CCountry&, CUnit&, CUnit&) {}, 1, 0},
      {"a sub-unit joins", [](CCountry&, CUnit& division, CUnit&) { Held(division, "armor_brigade"); }, 1, 1},
      {"a sub-unit leaves",
       [](CCountry&, CUnit& division, CUnit&) { division.RemoveSubUnit(division.GetSubUnits().front().get()); }, 0,
       0},
      {"a sub-unit takes another type",
       [](CCountry&, CUnit& division, CUnit&)
       { division.GetSubUnits().front()->SetDefinition(Type("armor_brigade")); },
       0, 1},
      {"the unit leaves the list", [](CCountry& country, CUnit& division, CUnit&) { country.RemoveUnit(&division); },
       0, 0},
      {"another unit joins the list", [](CCountry& country, CUnit&, CUnit& other) { country.AddUnit(&other); }, 1, 1},
  };
  CCountry& aaa = Country("AAA");
  for (const SCase& c : cases)
  {
    CUnit& division = Unit(CUnit::KIND_DIVISION, 4);
    Held(division, "infantry_brigade");
    CUnit& other = Unit(CUnit::KIND_DIVISION, 4);
    Held(other, "armor_brigade");
    aaa.AddUnit(&division);
    aaa.RecountSubUnits();
    c.change(aaa, division, other);
    aaa.RecountSubUnits();
    const CArray<int32_t>& deployed = aaa.GetDeployedSubUnitCounts();
    EXPECT_EQ(deployed[static_cast<size_t>(Index("infantry_brigade"))], c.infantry) << c.name;
    EXPECT_EQ(deployed[static_cast<size_t>(Index("armor_brigade"))], c.armour) << c.name;
    aaa.RemoveUnit(&division);
    aaa.RemoveUnit(&other);
  }
}

// The manpower in the field counts each reinforcing sub-unit's cost by its strength; the spare manpower, from a
// country that owns no manpower, loses what each lacks plus a quarter, and the full cost of each reserve brigade
// ordered.
TEST_F(SubUnitCountsTest, ReinforcingUnitsHoldManpowerAndTakeTheSpareManpowerTheyLackAndAQuarterMore)
{
  const struct
  {
    const char* name;
    int32_t strength; // thousandths of the infantry's 3
    bool reinforces;
    bool reserveOrder;
    int32_t inField;
    int32_t spare;
  } cases[] = {
      {"full strength", 3000, true, false, 3000, -750},
      {"half strength", 1500, true, false, 1500, -2250},
      {"empty", 0, true, false, 0, -3750},
      {"not reinforcing", 1500, false, false, 0, 0},
      {"a reserve brigade ordered", 1500, false, true, 0, -3000},
  };
  CCountry& aaa = Country("AAA");
  for (const auto& c : cases)
  {
    CUnit& division = Unit(CUnit::KIND_DIVISION, 4);
    Held(division, "infantry_brigade").SetManpowerStrength(CFixedPoint::FromRaw(c.strength));
    division.SetCanReinforce(c.reinforces);
    aaa.AddUnit(&division);
    if (c.reserveOrder)
      Order({"infantry_brigade"}, 2, true);
    Order({"armor_brigade"}, 1);
    aaa.RecalcMaxManpower();
    aaa.RecalcManpowerInUnits();
    aaa.RecalcExtraManpower();
    EXPECT_EQ(aaa.GetManpowerInUnits(), CFixedPoint::FromRaw(c.inField)) << c.name;
    EXPECT_EQ(aaa.GetExtraManpower(), CFixedPoint::FromRaw(c.spare)) << c.name;
    aaa.RemoveUnit(&division);
    const CList<CConstruction*> queued = aaa.GetConstructions();
    aaa.GetConstructions().RemoveAll();
    for (CConstruction* construction : queued)
      delete construction;
  }
}

// What the theatres still want built of a type: nothing is wanted yet, so a type in production or waiting in the
// pool wants less than none.
TEST_F(SubUnitCountsTest, TheBuildNeedOfATypeNoTheatreWantsIsMinusWhatIsOrderedAndWaiting)
{
  CCountry& aaa = Country("AAA");
  auto deployment = std::make_unique<CUnitDeployment>(aaa.GetCountryTag());
  deployment->SetUnit(std::make_unique<CUnit>(CUnit::KIND_DIVISION, aaa.GetCountryTag()));
  Held(*deployment->GetUnit(), "infantry_brigade");
  aaa.AddDeployment(std::move(deployment));
  Order({"armor_brigade"}, 2);
  aaa.RecountSubUnits();
  EXPECT_EQ(aaa.GetSubUnitBuild(Index("armor_brigade")), -2);
  EXPECT_EQ(aaa.GetSubUnitBuild(Index("infantry_brigade")), -1);
  EXPECT_EQ(aaa.GetSubUnitBuild(-1), 0);
  EXPECT_EQ(aaa.GetSubUnitBuild(GetSubUnitDataBase()->GetCount()), 0);
}
