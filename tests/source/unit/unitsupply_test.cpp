/*
 * Builds small divisions and fleets in a strip of provinces and checks what they need, what they
 * draw and how they recover. The fixture fixes who holds each province and which province supplies
 * it; a test then stocks a pool, changes a unit, runs one step such as ConsumeSupplies or
 * RegainOrganisation, and compares shares, stocks and pools exactly in fixed point. Where no plain
 * number is at hand, a twin unit or a second way of asking gives the expected value. Modifier
 * definitions and the active flag are shared by the whole process, so the tests that set them up
 * also take them down.
 */
#include "unit/unit.h"

#include "country/country.h"
#include "modifier/modifierdefinition.h"
#include "orders/order.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/unit/unitworld.h"
#include "state/currentgamestate.h"
#include "unit/organisationregain.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/traits.h"
#include "unit/unitconsumption.h"
#include "unit/unitqueries.h"

#include <functional>
#include <memory>

namespace
{
CFixedPoint Fixed(double value) { return CFixedPoint(value); }

// AAA's capital is province 1; province 3 draws at province 2, which supplies itself. BBB, AAA's subject, has
// its capital in province 6. One infantry brigade at full strength needs 1.000 supplies and 2.000 fuel a day.
class UnitSupplyTest : public UnitWorldTest
{
protected:
  void SetUp() override
  {
    // The base class has to set up first, since the lines below already use its provinces and
    // countries. Province 6 goes to BBB after the strip is handed out, so BBB's hold on it is the
    // last word, whatever the strip covers.
    UnitWorldTest::SetUp();
    GiveTheStripToAAA();
    Province(6)->SetController(CCountryTag::Find("BBB"));
    Country("BBB").SetActingCapitalId(6);
    Province(1)->SetSupplierProvince(1);
    Province(2)->SetSupplierProvince(2);
    Province(3)->SetSupplierProvince(2);
    // Only the capital is stocked here; a test that draws at province 2 fills that pool itself.
    Stock(1, 100, 100);
  }

  // Sets both goods outright and does not add to them, so a loop can call it for each case and
  // start from known amounts.
  static void Stock(CProvince* province, double supplies, double fuel)
  {
    province->GetPool().Set(GOODS_SUPPLIES, Fixed(supplies));
    province->GetPool().Set(GOODS_FUEL, Fixed(fuel));
  }
  void Stock(int32_t id, double supplies, double fuel) { Stock(Province(id), supplies, fuel); }
};

// The day's draw reads both needs in one pass over the sub-units: it gives what the two questions give.
void ExpectTheOnePassAgrees(const CUnit& unit, const char* when)
{
  // Compares the two ways of asking with each other and not with a number, so it fits any unit;
  // the absolute values are checked beside the calls. The text in "when" tells which state of the
  // unit failed.
  const SUnitConsumption both = GetDailyConsumption(unit);
  EXPECT_EQ(both.supplies, unit.GetSupplyConsumption()) << when;
  EXPECT_EQ(both.fuel, unit.GetFuelConsumption()) << when;
}

TEST_F(UnitSupplyTest, TheNeedsFollowTheSubUnitsTechnologyStrengthOrderAndReserve)
{
  CUnit& unit = Infantry(3);
  CSubUnit& brigade = *unit.GetSubUnits().front();
  EXPECT_EQ(unit.GetSupplyConsumption(), CFixedPoint(1));
  EXPECT_EQ(unit.GetFuelConsumption(), CFixedPoint(2));
  ExpectTheOnePassAgrees(unit, "full strength");

  // Full strength is 3, so one point of men is a third: 1.000 x 1/3 gives 0.333 in thousandths.
  brigade.SetManpowerStrength(CFixedPoint(1));
  EXPECT_EQ(unit.GetSupplyConsumption(), Fixed(0.333)) << "a third of the men eat a third";
  EXPECT_EQ(unit.GetFuelConsumption(), CFixedPoint(2)) << "the fuel need does not follow the men";
  ExpectTheOnePassAgrees(unit, "a third of the men");
  // The men are put back to full so that the next figures show the technology alone: 2 + 3 = 5
  // levels, 5 x 0.010 = 0.050, hence 1.000 x 1.05 = 1.050 supplies and 2.000 x 1.05 = 2.100 fuel.
  brigade.SetManpowerStrength(CFixedPoint(3));
  SetLevel(brigade, "guns", 2);
  SetLevel(brigade, "drill", 3);
  brigade.SumTechnologyLevels();
  EXPECT_EQ(unit.GetSupplyConsumption(), Fixed(1.05)) << "0.010 more for each of five levels";
  EXPECT_EQ(unit.GetFuelConsumption(), Fixed(2.1));
  ExpectTheOnePassAgrees(unit, "five technology levels");

  unit.SetStrategicReserve(true);
  EXPECT_EQ(unit.GetSupplyConsumption(), Fixed(1.05) * GetDefine(DEFINE_MILITARY_MOTHBALL_SUPPLY));
  EXPECT_EQ(unit.GetFuelConsumption(), CFixedPoint()) << "a unit in reserve burns no fuel";
  ExpectTheOnePassAgrees(unit, "in reserve");
  // Taken out of reserve again, or the reserve's factor would mix with that of the redeployment
  // below. The five technology levels stay, which is why 1.05 is still the base there.
  unit.SetStrategicReserve(false);

  unit.SetOrder(CreateOrder(&unit, KEYWORD_STRATEGIC_REDEPLOYMENT, Province(5)));
  EXPECT_EQ(unit.GetSupplyConsumption(), Fixed(1.05) * GetDefine(DEFINE_MILITARY_STRAT_REDEP_SUPPLY_MOD));
  EXPECT_EQ(unit.GetFuelConsumption(), CFixedPoint()) << "redeployed by rail";
  ExpectTheOnePassAgrees(unit, "redeployed");

  // With no sub-units there is nothing to add up, so the value set by hand has to come back from
  // both ways of asking.
  CUnit& sizeAlone = Unit(CUnit::KIND_DIVISION, 3);
  sizeAlone.SetSupplyConsumption(Fixed(0.5));
  EXPECT_EQ(sizeAlone.GetSupplyConsumption(), Fixed(0.5)) << "a unit without sub-units keeps what was put in";
  ExpectTheOnePassAgrees(sizeAlone, "without sub-units");

  // A fleet's need does not follow its crews.
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 3);
  Held(fleet, "destroyer").SetManpowerStrength(CFixedPoint(1));
  ExpectTheOnePassAgrees(fleet, "a fleet short of crews");
}

// The day asks for a unit's needs several times and keeps the answer: a change of anything it reads, made between
// two questions, shows in the second.
TEST_F(UnitSupplyTest, TheKeptNeedsFollowEachChangeBetweenTwoQuestions)
{
  // The leader is a local, while the units belong to the fixture's world and outlive it. That is
  // why each case ends by taking the leader off the unit.
  CTraitDataBase traits;
  traits.Load(MakeReader("logistics = { supply_consumption = -0.2 }"));
  CLeader general(90, 3, CFixedPoint());
  general.AddTrait(traits.GetTrait("logistics"));
  struct SCase
  {
    const char* name;
    std::function<void(CUnit&)> change;
  };
  // The return type is spelled out because a lambda without it would return a copy, and the change
  // would miss the unit's own brigade.
  const auto first = [](CUnit& unit) -> CSubUnit& { return *unit.GetSubUnits().front(); };
  // Each entry reaches the needs by another route: a strength, the technology sum, the brigade's
  // type, a save, the list of brigades, the unit's kind, its leader or its reserve state. A new
  // input to the daily consumption calls for a new entry here.
  const SCase cases[] = {
      {"the men set", [&](CUnit& unit) { first(unit).SetManpowerStrength(CFixedPoint(1)); }},
      {"losses applied",
       [&](CUnit& unit)
       {
         first(unit).AddManpowerDamage(CFixedPoint(1));
         first(unit).ApplyPendingDamage();
       }},
      {"the levels summed",
       [&](CUnit& unit)
       {
         SetLevel(first(unit), "guns", 2);
         first(unit).SumTechnologyLevels();
       }},
      {"another type", [&](CUnit& unit) { first(unit).ChangeDefinition(Type("armor_brigade")); }},
      {"strengths cut to the type's", [&](CUnit& unit) { first(unit).ChangeDefinition(Type("hq_brigade")); }},
      {"a brigade read from a save", [&](CUnit& unit) { Read(first(unit), "manpower_strength = 1.5"); }},
      {"a brigade joins", [](CUnit& unit) { Held(unit, "infantry_brigade"); }},
      {"a brigade leaves", [](CUnit& unit) { unit.RemoveSubUnit(unit.GetSubUnits().back().get()); }},
      {"the unit becomes a fleet", [](CUnit& unit) { unit.SetUnitKind(CUnit::KIND_NAVY); }},
      {"a leader with a supply trait", [&general](CUnit& unit) { unit.SetLeader(&general); }},
      {"into reserve", [](CUnit& unit) { unit.SetStrategicReserve(true); }},
  };
  for (const SCase& c : cases)
  {
    // A fresh unit for each case keeps the changes from piling up. It has two brigades, so one can
    // leave without emptying it, and the first starts at 2 of 3 men: setting it to 1 takes the
    // supply need from about 1.667 to about 1.333.
    CUnit& unit = Infantry(3);
    Held(unit, "infantry_brigade");
    first(unit).SetManpowerStrength(CFixedPoint(2));
    const SUnitConsumption before = GetDailyConsumption(unit);
    // Asks a second time before the change, so the answer is already kept and has been read back
    // once when the change comes.
    ASSERT_EQ(GetDailyConsumption(unit).supplies, before.supplies) << c.name;
    c.change(unit);
    const SUnitConsumption after = GetDailyConsumption(unit);
    EXPECT_EQ(after.supplies, unit.GetSupplyConsumption()) << c.name;
    EXPECT_EQ(after.fuel, unit.GetFuelConsumption()) << c.name;
    // Guards the case itself: if the needs stayed the same, an outdated answer would equal the
    // right one and the checks above would prove nothing.
    EXPECT_TRUE(after.supplies != before.supplies || after.fuel != before.fuel) << c.name << ": the case changes nothing";
    unit.SetLeader(nullptr);
  }
}

// Answers kept on the unit's sub-units (the daily consumption's) hold while its sub-unit stamp stands: each change
// of a strength or of the sub-units moves it, whichever way the change comes.
TEST_F(UnitSupplyTest, TheSubUnitStampMovesWithEachChangeOfStrengthOrSubUnits)
{
  struct SCase
  {
    const char* name;
    // Brings the unit to its starting state before the stamp is read, so that only what "change"
    // does can count as the stamp's move.
    std::function<void(CUnit&)> before;
    std::function<void(CUnit&)> change;
  };
  // Works on the last brigade, the one added to the division by Held, and returns a reference so
  // that the unit's own brigade is changed.
  const auto last = [](CUnit& unit) -> CSubUnit& { return *unit.GetSubUnits().back(); };
  const auto full = [](CUnit&) {};
  const auto shortOfMen = [&](CUnit& unit) { last(unit).SetManpowerStrength(CFixedPoint(1)); };
  // The first four cases start at full strength and end short; the last three start short of men
  // and end with nothing to reinforce. The last one works because a single point of men already
  // fills an hq_brigade.
  const SCase cases[] = {
      {"the men cut", full, shortOfMen},
      {"the equipment cut", full, [&](CUnit& unit) { last(unit).SetEquipmentStrength(CFixedPoint(1)); }},
      {"equipment lost in battle", full,
       [&](CUnit& unit)
       {
         last(unit).AddEquipmentDamage(CFixedPoint(1));
         last(unit).ApplyPendingDamage();
       }},
      {"equipment read from a save", full, [&](CUnit& unit) { Read(last(unit), "equipment_strength = 1.5"); }},
      {"the men refilled", shortOfMen, [&](CUnit& unit) { last(unit).SetManpowerStrength(CFixedPoint(3)); }},
      {"the short brigade leaves", shortOfMen, [&](CUnit& unit) { unit.RemoveSubUnit(&last(unit)); }},
      {"a type the men fill", shortOfMen, [&](CUnit& unit) { last(unit).ChangeDefinition(Type("hq_brigade")); }},
  };
  // Stands for an answer that a caller might keep under the stamp: whether some brigade needs
  // reinforcement.
  const auto anyNeeds = [](const CUnit& unit)
  {
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
      if (subUnit->NeedsReinforcement())
        return true;
    return false;
  };
  for (const SCase& c : cases)
  {
    CUnit& unit = Infantry(2);
    Held(unit, "infantry_brigade");
    c.before(unit);
    const bool first = anyNeeds(unit);
    const uint32_t stamp = unit.GetSubUnitStamp();
    c.change(unit);
    // The answer has to flip, from false to true or back, or the case would not show why the stamp
    // must move. The stamp is then only compared for being different; by how much it moves is left
    // open.
    ASSERT_NE(anyNeeds(unit), first) << c.name << ": the case changes nothing";
    EXPECT_NE(unit.GetSubUnitStamp(), stamp) << c.name;
  }
}

// The unit stands in province 3, drawing at province 2, with a stock of 5.000 out of 10.000.
TEST_F(UnitSupplyTest, TheDaysDrawSetsTheSharesAndKeepsTheStock)
{
  struct SCase
  {
    const char* name;
    double supplies;
    double fuel;
    std::function<void(CUnit&)> setUp;
    // The wanted values are the shares of the need that were met (1 is all of it), then the unit's
    // stock, then the supplies and the fuel left in province 2.
    CFixedPoint wantSupplies;
    CFixedPoint wantFuel;
    CFixedPoint wantStock;
    CFixedPoint wantLeft;
    CFixedPoint wantFuelLeft;
  };
  const auto nothing = [](CUnit&) {};
  // In the first case the province gives 1.0 for the day and 0.2 for the stock: 10 - 1.2 = 8.8 and
  // 5 + 0.2 = 5.2, with the fuel untouched as the unit stands still. In reserve the need is a
  // tenth, so 0.1 + 0.02 leaves 9.88. With 0.5 in the province and 5 in stock, the stock pays the
  // missing 0.5; a stock of only 0.2 is used up, yet the share stays 0.5, and 1 fuel of the 2
  // needed is also 0.5.
  const SCase cases[] = {
      {"the province covers the need and refills the stock", 10, 10, nothing, CFixedPoint(1), CFixedPoint(1),
       Fixed(5.2), Fixed(8.8), CFixedPoint(10)},
      {"the stock bridges the gap", 0.5, 10, nothing, CFixedPoint(1), CFixedPoint(1), Fixed(4.5), CFixedPoint(),
       CFixedPoint(10)},
      {"the gap beyond the stock", 0.5, 1, [](CUnit& unit) { unit.SetSupplyStock(Fixed(0.2)); },
       Fixed(0.5), Fixed(0.5), CFixedPoint(), CFixedPoint(), CFixedPoint(1)},
      {"a moving unit burns the fuel it draws", 10, 10,
       [](CUnit& unit) { unit.SetMoving(true); }, CFixedPoint(1), CFixedPoint(1), Fixed(5.2),
       Fixed(8.8), CFixedPoint(8)},
      {"strategic reserve", 10, 10, [](CUnit& unit) { unit.SetStrategicReserve(true); },
       CFixedPoint(1), CFixedPoint(1), Fixed(5.02), Fixed(9.88), CFixedPoint(10)},
      {"a hostile supplier supplies without a draw", 10, 10,
       [this](CUnit&) { Province(2)->SetController(CCountryTag::Find("BBB")); },
       CFixedPoint(1), CFixedPoint(1), CFixedPoint(5), CFixedPoint(10), CFixedPoint(10)},
      {"rebels are always supplied", 0, 0,
       [](CUnit& unit) { unit.SetOwner(CCountryTag::Find("REB")); }, CFixedPoint(1),
       CFixedPoint(1), CFixedPoint(5), CFixedPoint(), CFixedPoint()},
      {"a pooled unit draws nothing", 10, 10,
       [](CUnit& unit)
       {
         unit.SetPooled(true);
         // 0.3 is a mark: finding it unchanged afterwards shows that the draw did not touch the
         // share of a pooled unit.
         unit.SetSupplies(Fixed(0.3));
       },
       Fixed(0.3), CFixedPoint(1), CFixedPoint(5), CFixedPoint(10), CFixedPoint(10)},
  };
  for (const SCase& c : cases)
  {
    // The hostile case hands province 2 to BBB, so the controller, the pool and the record of
    // draws are reset before each case; otherwise the cases after it would run against a hostile
    // supplier.
    Province(2)->SetController(CCountryTag::Find("AAA"));
    Stock(2, c.supplies, c.fuel);
    Province(2)->GetDrawnPool().Clear();
    CUnit& unit = Infantry(3);
    // With limit and stock set by hand, the draw does not size and fill the stock as it does for a
    // new unit in the next test. The case's own setup runs afterwards and may replace these
    // values, as the one with a stock of 0.2 does.
    unit.SetSupplyStockLimit(CFixedPoint(10));
    unit.SetSupplyStock(CFixedPoint(5));
    c.setUp(unit);
    unit.ConsumeSupplies();
    EXPECT_EQ(unit.GetSupplies(), c.wantSupplies) << c.name;
    EXPECT_EQ(unit.GetFuel(), c.wantFuel) << c.name;
    EXPECT_EQ(unit.GetSupplyStock(), c.wantStock) << c.name;
    EXPECT_EQ(Province(2)->GetPool().Get(GOODS_SUPPLIES), c.wantLeft) << c.name;
    EXPECT_EQ(Province(2)->GetPool().Get(GOODS_FUEL), c.wantFuelLeft) << c.name;
    EXPECT_EQ(Province(1)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(100)) << c.name << ": the capital is not asked";
  }
}

TEST_F(UnitSupplyTest, ADrawIsRecordedWhereTheUnitStandsAndTheFirstSizesTheStock)
{
  // Plenty in province 2, so that no shortage hides what the first draw does.
  Stock(2, 100, 100);
  CUnit& unit = Infantry(3);
  unit.ConsumeSupplies();
  // The limit is the daily need, 1.000, times the define for the largest stock.
  const CFixedPoint cap = CFixedPoint(1) * GetDefine(DEFINE_MILITARY_MAX_UNIT_SUPPLY_STOCK);
  EXPECT_EQ(unit.GetSupplyStockLimit(), cap);
  EXPECT_EQ(unit.GetSupplyStock(), cap) << "a new unit starts with a full stock";
  EXPECT_EQ(Province(3)->GetDrawnPool().Get(GOODS_SUPPLIES), CFixedPoint(1));
  EXPECT_EQ(Province(3)->GetDrawnPool().Get(GOODS_FUEL), CFixedPoint(2)) << "recorded, though not burnt";
  // Only the day's need leaves the pool, 100 - 1 = 99: the full stock of a new unit is not taken
  // from the province. The pool is charged in province 2, while the draw is recorded in province
  // 3.
  EXPECT_EQ(Province(2)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(99));
}

TEST_F(UnitSupplyTest, AFriendlyForeignSupplierIsPaidFromTheNationalPool)
{
  // The overlord makes BBB, which now holds the supplying province, a friend and not the hostile
  // supplier of the earlier case, so goods are drawn and paid for.
  Country("BBB").SetOverlord(CCountryTag::Find("AAA"));
  Province(2)->SetController(CCountryTag::Find("BBB"));
  Stock(2, 10, 10);
  // BBB's capital is emptied first, so what is found there afterwards is the payment alone.
  Stock(6, 0, 0);
  CUnit& unit = Infantry(3);
  // A unit at rest burns no fuel; moving makes the fuel side show as well, 100 - 2 = 98 at AAA's
  // capital and 2 at BBB's.
  unit.SetMoving(true);
  unit.ConsumeSupplies();
  EXPECT_EQ(unit.GetSupplies(), CFixedPoint(1));
  EXPECT_EQ(unit.GetFuel(), CFixedPoint(1));
  EXPECT_EQ(Province(1)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(99)) << "AAA pays its need";
  EXPECT_EQ(Province(1)->GetPool().Get(GOODS_FUEL), CFixedPoint(98));
  EXPECT_EQ(Province(6)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(1)) << "BBB is paid";
  EXPECT_EQ(Province(6)->GetPool().Get(GOODS_FUEL), CFixedPoint(2));
  EXPECT_LT(Province(2)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(10)) << "the goods come from the province";
}

TEST_F(UnitSupplyTest, AnArmyOutsideItsSupplyTakesAPoolOfDaysAlong)
{
  // Province 5 is supplied by BBB's own province, province 4 by AAA's capital. For a unit of AAA
  // the first lies outside its supply and the second inside.
  Province(5)->SetController(CCountryTag::Find("BBB"));
  Province(5)->SetSupplierProvince(5);
  Province(4)->SetSupplierProvince(1);
  struct SCase
  {
    const char* name;
    int32_t province;
    bool paradrop;
    CFixedPoint days;
  };
  const SCase cases[] = {
      {"into foreign supply", 5, false, GetDefine(DEFINE_MILITARY_SUPPLYPOOL_DAYS)},
      {"dropped into it", 5, true, GetDefine(DEFINE_MILITARY_PARASUPPLYPOOL_DAYS)},
      {"into its own supply", 4, false, CFixedPoint()},
  };
  for (const SCase& c : cases)
  {
    Stock(1, 100, 100);
    Stock(c.province, 0, 0);
    CUnit& unit = Infantry(3);
    unit.TakeSupplyPool(Province(c.province), c.paradrop);
    // Only whole days are taken: a define of 2.5, for instance, would give 2 supplies and, at
    // 2.000 fuel a day, 4 fuel. Zero days leave both pools as they were, which is what the move
    // into its own supply expects.
    const CFixedPoint days = CFixedPoint(c.days.GetTruncated());
    EXPECT_EQ(Province(c.province)->GetPool().Get(GOODS_SUPPLIES), days) << c.name;
    EXPECT_EQ(Province(c.province)->GetPool().Get(GOODS_FUEL), days * 2) << c.name;
    EXPECT_EQ(Province(1)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(100) - days) << c.name;
  }
  // Now the capital holds less than the days ask for: all 3 supplies and the 1 fuel go along, and
  // the pool ends at zero, not below. The check needs the define to be at least 3 days.
  Stock(1, 3, 1);
  Stock(5, 0, 0);
  Infantry(3).TakeSupplyPool(Province(5), false);
  EXPECT_EQ(Province(5)->GetPool().Get(GOODS_SUPPLIES), CFixedPoint(3)) << "no more than the pool holds";
  EXPECT_EQ(Province(1)->GetPool().Get(GOODS_FUEL), CFixedPoint());
}

TEST_F(UnitSupplyTest, OrganisationComesBackBySuppliesAndFallsWithout)
{
  // An officer ratio of 1 is a neutral factor in the regain.
  Country("AAA").SetOfficerRatio(CFixedPoint(1));
  // The definitions must exist before a modifier value can name one of them.
  CModifierDefinition::CreateAll();
  Province(3)->GetProvinceModifier().AddValue({Fixed(0.8), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
  ASSERT_EQ(Province(3)->GetEffectiveInfrastructure(), Fixed(0.8));
  CUnit& unit = Infantry(3);
  // The twin starts equal to the unit, but its brigade is given the rate directly. Equal results
  // then show which rate the unit worked out for itself, without repeating the brigade's own
  // formula here.
  CUnit& twin = Infantry(3);
  for (CUnit* each : {&unit, &twin})
    each->GetSubUnits().front()->SetOrganisation(CFixedPoint(10));

  unit.SetSupplies(CFixedPoint());
  unit.RegainOrganisation();
  // Without supplies the rate is -1, whatever the infrastructure.
  twin.GetSubUnits().front()->RegainOrganisation(-CFixedPoint(1), CFixedPoint());
  EXPECT_LT(unit.GetSubUnits().front()->GetOrganisation(), CFixedPoint(10)) << "without supplies it falls";
  EXPECT_EQ(unit.GetSubUnits().front()->GetOrganisation(), twin.GetSubUnits().front()->GetOrganisation());

  unit.SetSupplies(Fixed(0.5));
  const CFixedPoint before = unit.GetSubUnits().front()->GetOrganisation();
  unit.RegainOrganisation();
  // Both start the second round from the same organisation; the rate is then supplies times
  // infrastructure, 0.5 x 0.8 = 0.4.
  twin.GetSubUnits().front()->SetOrganisation(before);
  twin.GetSubUnits().front()->RegainOrganisation(Fixed(0.5) * Province(3)->GetEffectiveInfrastructure(), CFixedPoint());
  EXPECT_GT(unit.GetSubUnits().front()->GetOrganisation(), before);
  EXPECT_EQ(unit.GetSubUnits().front()->GetOrganisation(), twin.GetSubUnits().front()->GetOrganisation());

  unit.SetStrategicReserve(true);
  const CFixedPoint held = unit.GetSubUnits().front()->GetOrganisation();
  unit.RegainOrganisation();
  EXPECT_EQ(unit.GetSubUnits().front()->GetOrganisation(), held) << "the reserve regains nothing";
  // The province's value refers to a definition, so it is cleared before the definitions are
  // destroyed.
  Province(3)->GetProvinceModifier().Clear();
  CModifierDefinition::DestroyAll();
}

// Once the game runs, the unit's land organisation modifier raises each brigade's maximum: a brigade at the plain
// maximum still regains, one at the raised maximum is left as it is.
TEST_F(UnitSupplyTest, TheRegainFillsUpToTheMaximumTheUnitsModifierRaisesAndThenLeavesIt)
{
  Country("AAA").SetOfficerRatio(CFixedPoint(1));
  CModifierDefinition::CreateAll();
  // The unit's modifier counts towards the maximum only while the game is active, so the flag has
  // to be on before the raised maximum is read.
  CCurrentGameState::GetInstance()->SetActiveFlag(true);
  Province(3)->GetProvinceModifier().AddValue({Fixed(0.8), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
  CUnit& unit = Infantry(3);
  Held(unit, "infantry_brigade");
  // Read before the modifier is added; afterwards the same call gives the raised value, 1.5 times
  // this one.
  const CFixedPoint plain = unit.GetSubUnits().front()->GetMaxOrganisation();
  unit.GetModifierSum().AddValue({Fixed(0.5), CModifierDefinition::Get(MODIFIER_LAND_ORGANISATION)});
  const CFixedPoint raised = unit.GetSubUnits().front()->GetMaxOrganisation();
  ASSERT_EQ(raised, plain * Fixed(1.5));
  for (const std::unique_ptr<CSubUnit>& brigade : unit.GetSubUnits())
    brigade->SetOrganisation(plain);
  // RegainChangesNothing is asked before the regain, and its answer is then checked against what
  // the regain does. Were it to compare with the plain maximum, it would say true here and the
  // brigades would stop too early.
  EXPECT_FALSE(RegainChangesNothing(unit));
  unit.RegainOrganisation();
  for (const std::unique_ptr<CSubUnit>& brigade : unit.GetSubUnits())
    EXPECT_GT(brigade->GetOrganisation(), plain);

  for (const std::unique_ptr<CSubUnit>& brigade : unit.GetSubUnits())
    brigade->SetOrganisation(raised);
  EXPECT_TRUE(RegainChangesNothing(unit));
  unit.RegainOrganisation();
  for (const std::unique_ptr<CSubUnit>& brigade : unit.GetSubUnits())
    EXPECT_EQ(brigade->GetOrganisation(), raised);
  // The flag is global, so it is turned off again for the tests that follow, and the modifiers are
  // emptied before their definitions go.
  CCurrentGameState::GetInstance()->SetActiveFlag(false);
  unit.GetModifierSum().Clear();
  Province(3)->GetProvinceModifier().Clear();
  CModifierDefinition::DestroyAll();
}

// The condition the computer players weigh divisions by reads the organisation against the raised maximum: brigades
// at the plain maximum stand at two thirds of it under a modifier of +50 %.
TEST_F(UnitSupplyTest, TheAverageOrganisationIsTakenAgainstTheMaximumTheUnitsModifierRaises)
{
  CModifierDefinition::CreateAll();
  CCurrentGameState::GetInstance()->SetActiveFlag(true);
  CUnit& unit = Infantry(3);
  Held(unit, "infantry_brigade");
  const CFixedPoint plain = unit.GetSubUnits().front()->GetMaxOrganisation();
  for (const std::unique_ptr<CSubUnit>& brigade : unit.GetSubUnits())
    brigade->SetOrganisation(plain);
  float strength = 0.0f;
  float organisation = 0.0f;
  // Both results come back through the reference parameters; only the organisation is checked
  // here. Without the modifier the brigades are at their maximum, so the average is 1.
  GetAverageStrengthAndOrganisation(unit, strength, organisation);
  EXPECT_FLOAT_EQ(organisation, 1.0f);
  unit.GetModifierSum().AddValue({Fixed(0.5), CModifierDefinition::Get(MODIFIER_LAND_ORGANISATION)});
  GetAverageStrengthAndOrganisation(unit, strength, organisation);
  // 1 / 1.5 is 0.667, and the tolerance leaves room for fixed-point values cut to thousandths.
  EXPECT_NEAR(organisation, 2.0f / 3.0f, 0.002f);
  CCurrentGameState::GetInstance()->SetActiveFlag(false);
  unit.GetModifierSum().Clear();
  CModifierDefinition::DestroyAll();
}

// What the computer players weigh a unit by in battle: the types' values at full strength, less for a brigade that
// lost its men and guns, the same for a tired division; nothing for an empty unit.
TEST_F(UnitSupplyTest, TheCombatStrengthCountsEachSubUnitsTypeValueByItsStrengthAlone)
{
  EXPECT_EQ(GetCombatStrength(Unit(CUnit::KIND_DIVISION, 3)), CFixedPoint());
  CUnit& division = Infantry(3);
  CSubUnit& first = *division.GetSubUnits().front();
  Held(division, "infantry_brigade");
  // Soft attack 2, softness 0.25.
  const CFixedPoint value = Fixed(3.5);
  // Stops the test if the type's value is not the expected one, since the sums below are built on
  // it: 3.5 + 3.5 = 7 for two brigades, and 3.5 once one of them counts for nothing.
  ASSERT_EQ(first.GetDefinition().GetCombatValue(), value);
  EXPECT_EQ(GetCombatStrength(division), value + value);
  for (const std::unique_ptr<CSubUnit>& brigade : division.GetSubUnits())
    brigade->SetOrganisation(CFixedPoint());
  EXPECT_EQ(GetCombatStrength(division), value + value) << "organisation does not count";
  // Men and equipment are both set to zero, so this shows the value of a brigade that lost
  // everything, not how the two are weighed against each other.
  first.SetManpowerStrength(CFixedPoint());
  first.SetEquipmentStrength(CFixedPoint());
  EXPECT_EQ(GetCombatStrength(division), value) << "a brigade without men or guns weighs nothing";
}

TEST_F(UnitSupplyTest, AFleetAtACrowdedBaseRegainsAtAQuarterOfItsRate)
{
  Country("AAA").SetOfficerRatio(CFixedPoint(1));
  CProvince& port = *Province(4);
  ASSERT_EQ(port.GetSupplyThroughput(), CFixedPoint()) << "a port that passes nothing: every ship crowds it";
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  // The twin has no base; its ships are given the rate of 0.25 directly, as the measure for the
  // crowded fleet.
  CUnit& twin = Unit(CUnit::KIND_NAVY, 9);
  for (CUnit* each : {&fleet, &twin})
    for (int32_t ship = 0; ship < 3; ++ship)
      Held(*each, "destroyer").SetOrganisation(CFixedPoint(5));
  fleet.SetBase(&port.GetNavalBase());
  fleet.RegainOrganisation();
  for (const std::unique_ptr<CSubUnit>& ship : twin.GetSubUnits())
    ship->RegainOrganisation(Fixed(0.25), CFixedPoint());
  for (size_t ship = 0; ship < 3; ++ship)
    EXPECT_EQ(fleet.GetSubUnits()[ship]->GetOrganisation(), twin.GetSubUnits()[ship]->GetOrganisation()) << ship;
  // Equality alone would also hold if neither fleet had gained anything, so the gain itself is
  // checked too.
  EXPECT_GT(fleet.GetSubUnits()[0]->GetOrganisation(), CFixedPoint(5));
  // Takes the fleet off the base before the fixture clears its world away, so that it holds no
  // pointer into the province.
  fleet.SetBase(nullptr);
}
} // namespace
