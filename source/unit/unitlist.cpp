/*
 * Answers counts, sums and averages over a list of units, and passes damage, removals and access
 * flags on to them. Counts and sums hand a small lambda to CountUnits or SumUnits, which walk the
 * list through ForEach; averages gather a raw sum and a weight and end in Mean. Fixed-point values
 * are held in thousandths, so raw 1000 stands for one. Nothing is kept between calls: a query
 * reads the units afresh.
 */
#include "unit/unitlist.h"

#include "config/defines.h"
#include "country/country.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitcombatsteps.h"

#include <algorithm>
#include <memory>

namespace
{
// A removed node can still be linked into the chain, so its flag is tested as well as its value.
// The step to node->next comes after the visit, so a visitor must leave the current node in place.
template <typename Visit> void ForEach(const CUnitList& units, Visit&& visit)
{
  for (const CUnitList::Node* node = units.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value != nullptr)
      visit(*node->value);
}

template <typename Value> int32_t CountUnits(const CUnitList& units, Value&& value)
{
  int32_t sum = 0;
  ForEach(units, [&](const CUnit& unit) { sum += value(unit); });
  return sum;
}

template <typename Value> CFixedPoint SumUnits(const CUnitList& units, Value&& value)
{
  CFixedPoint sum;
  ForEach(units, [&](const CUnit& unit) { sum += value(unit); });
  return sum;
}

int32_t SubUnitCount(const CUnit& unit) { return static_cast<int32_t>(unit.GetSubUnits().size()); }

// Sub-units carry their own copy of their type: a type is the same by its key.
bool IsOfType(const CSubUnit& subUnit, const CSubUnitDefinition* type)
{
  return type != nullptr && subUnit.GetDefinition().GetKey() == type->GetKey();
}

template <typename Test> int32_t CountSubUnits(const CUnit& unit, Test&& test)
{
  return static_cast<int32_t>(std::count_if(unit.GetSubUnits().begin(), unit.GetSubUnits().end(),
                                            [&](const std::unique_ptr<CSubUnit>& subUnit) { return test(*subUnit); }));
}

bool OwnedByEnemyOf(const CUnit& unit, const CCountryTag& country)
{
  const CCountry* owner = unit.GetOwner().GetCountry();
  return owner != nullptr && owner->IsEnemy(country);
}

// Without the database the AWACS type stays null, IsOfType refuses each sub-unit and the range
// stays zero. Ranges are not added: planes reaching 100 and 150 give 150.
CFixedPoint LargestAwacsRange(const CUnit& unit)
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* awacs = database != nullptr ? database->GetNamedSubUnit(NAMED_AWACS_AIR_PLANE) : nullptr;
  CFixedPoint range;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    if (IsOfType(*subUnit, awacs))
      range = std::max(range, subUnit->GetDefinition().GetAirRadarRange());
  return range;
}

// The weight is in thousandths like the sum, so the sum is multiplied by 1000 before the division
// to keep three decimals. Raw ratios 500 and 1000 of two units give 1500 * 1000 / 2000 = 750,
// which is 0.750.
CFixedPoint Mean(int64_t sum, int64_t weight)
{
  return weight == 0 ? CFixedPoint() : CFixedPoint::FromSaturatedRaw(sum * 1000 / weight);
}
} // namespace

// Three armies of 4, 2 and 1 sub-units are 2 divisions here, but 3 in GetTotalAmountOfArmies and 7
// in GetTotalNumOfRegiments.
int32_t GetTotalAmountOfDivisions(const CUnitList& units)
{
  return CountUnits(units, [](const CUnit& unit) { return unit.IsArmy() && SubUnitCount(unit) > 1 ? 1 : 0; });
}

int32_t GetTotalAmountOfArmies(const CUnitList& units)
{
  return CountUnits(units, [](const CUnit& unit) { return unit.IsArmy() ? 1 : 0; });
}

int32_t GetTotalNumOfRegiments(const CUnitList& units)
{
  return CountUnits(units, [](const CUnit& unit) { return unit.IsArmy() ? SubUnitCount(unit) : 0; });
}

// Counts whatever a fleet holds, without the IsShip test that CountWarShips and
// GetTotalNumOfTransports make, so those two together can come to less than this total.
int32_t GetTotalNumOfShips(const CUnitList& units)
{
  return CountUnits(units, [](const CUnit& unit) { return unit.IsNavy() ? SubUnitCount(unit) : 0; });
}

int32_t GetTotalNumOfPlanes(const CUnitList& units)
{
  return CountUnits(units, [](const CUnit& unit) { return unit.IsAir() ? SubUnitCount(unit) : 0; });
}

int32_t CountWarShips(const CUnitList& units)
{
  return CountUnits(units, [](const CUnit& unit)
  {
    return unit.IsNavy() ? CountSubUnits(unit, [](const CSubUnit& ship)
                                         { return ship.IsShip() && !ship.GetDefinition().IsTransport(); })
                         : 0;
  });
}

int32_t GetTotalNumOfTransports(const CUnitList& units)
{
  return CountUnits(units, [](const CUnit& unit)
  {
    return unit.IsNavy() ? CountSubUnits(unit, [](const CSubUnit& ship)
                                         { return ship.IsShip() && ship.GetDefinition().IsTransport(); })
                         : 0;
  });
}

int32_t GetTotalNumOfCapitalShips(const CUnitList& units)
{
  return CountUnits(units, [](const CUnit& unit)
  {
    return unit.IsNavy() ? CountSubUnits(unit, [](const CSubUnit& ship) { return ship.GetDefinition().IsCapital(); })
                         : 0;
  });
}

// A null type matches no sub-unit, so the count is then 0 and not the number of all sub-units.
int32_t GetCount(const CUnitList& units, const CSubUnitDefinition* type)
{
  return CountUnits(units, [type](const CUnit& unit)
  {
    return CountSubUnits(unit, [type](const CSubUnit& subUnit) { return IsOfType(subUnit, type); });
  });
}

int32_t GetTotalSubUnitCount(const CUnitList& units) { return CountUnits(units, SubUnitCount); }

CFixedPoint GetTotalManpowerStrength(const CUnitList& units)
{
  return SumUnits(units, [](const CUnit& unit) { return unit.GetManpowerStrength(); });
}

CFixedPoint GetTotalEquipmentStrength(const CUnitList& units)
{
  return SumUnits(units, [](const CUnit& unit) { return unit.GetEquipmentStrength(); });
}

int32_t GetTotalTransportWeight(const CUnitList& units)
{
  return CountUnits(units, [](const CUnit& unit) { return unit.GetTransportWeight(); });
}

int32_t GetTotalTransportCapacity(const CUnitList& units)
{
  return CountUnits(units, [](const CUnit& unit) { return unit.GetTransportCapacity(); });
}

CFixedPoint GetTotalLandManpower(const CUnitList& units)
{
  return SumUnits(units, [](const CUnit& unit) { return unit.IsArmy() ? unit.GetManpowerStrength() : CFixedPoint(); });
}

// Calls itself on the children of each unit, so the tree below must hold no loop. A unit that is
// not an army adds nothing itself, but its children are still searched. Listing both a unit and
// its child counts the child twice.
CFixedPoint GetTotalLandManpowerWithChildren(const CUnitList& units)
{
  return SumUnits(units, [](const CUnit& unit)
  {
    return (unit.IsArmy() ? unit.GetManpowerStrength() : CFixedPoint()) +
           GetTotalLandManpowerWithChildren(unit.GetChildren());
  });
}

// GetCombatWidth raises each unit to at least 1.000 before the sum, so three units without
// sub-units still take 3.000.
CFixedPoint GetTotalCombatWidth(const CUnitList& units) { return SumUnits(units, GetCombatWidth); }

// The scale depends on the unit: a fleet's sub-unit of the type adds 1.000 whatever its state,
// while one of an army at strength ratio 0.750 adds 75.000.
CFixedPoint GetSubUnitTypeStrength(const CUnitList& units, const CSubUnitDefinition* type)
{
  return SumUnits(units, [type](const CUnit& unit)
  {
    CFixedPoint sum;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
      if (IsOfType(*subUnit, type))
        sum += unit.IsNavy() ? CFixedPoint::One() : subUnit->GetStrengthRatio() * 100;
    return sum;
  });
}

CFixedPoint GetFriendlyAirAttack(const CUnitList& units, const CCountryTag& country)
{
  return SumUnits(units, [&country](const CUnit& unit)
  {
    const CCountry* owner = unit.GetOwner().GetCountry();
    return owner != nullptr && owner->IsFriend(country, true) ? unit.GetAggregateType().GetAirAttack() : CFixedPoint();
  });
}

// Fractions are summed first and cut once at the end: two armies of 1.600 each give raw 3200 and
// so 3, where cutting each would give 2.
int32_t CountEnemyArmyStrength(const CUnitList& units, const CCountryTag& country)
{
  return SumUnits(units, [&country](const CUnit& unit)
  { return unit.IsArmy() && OwnedByEnemyOf(unit, country) ? unit.GetManpowerStrength() : CFixedPoint(); })
      .GetRaw() / 1000;
}

int32_t CountEnemyNavalStrength(const CUnitList& units, const CCountryTag& country)
{
  return SumUnits(units, [&country](const CUnit& unit)
  { return unit.IsNavy() && OwnedByEnemyOf(unit, country) ? unit.GetEquipmentStrength() : CFixedPoint(); })
      .GetRaw() / 1000;
}

int32_t CountEnemyAirStrength(const CUnitList& units, const CCountryTag& country)
{
  return SumUnits(units, [&country](const CUnit& unit)
  { return unit.IsAir() && OwnedByEnemyOf(unit, country) ? unit.GetEquipmentStrength() : CFixedPoint(); })
      .GetRaw() / 1000;
}

int32_t CountEnemyLandSubUnits(const CUnitList& units, const CCountryTag& country)
{
  return CountUnits(units, [&country](const CUnit& unit)
                    { return unit.IsArmy() && OwnedByEnemyOf(unit, country) ? SubUnitCount(unit) : 0; });
}

// An army of four sub-units, one of them a headquarters, gives 4 + 1 = 5. Without the database the
// type is null, nothing matches and the plain count is left.
int32_t CountEnemyLandTargets(const CUnitList& units, const CCountryTag& country)
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* headquarters = database != nullptr ? database->GetNamedSubUnit(NAMED_HQ_BRIGADE) : nullptr;
  return CountUnits(units, [&country, headquarters](const CUnit& unit)
  {
    if (!unit.IsArmy() || !OwnedByEnemyOf(unit, country))
      return 0;
    return SubUnitCount(unit) +
           CountSubUnits(unit, [headquarters](const CSubUnit& subUnit) { return IsOfType(subUnit, headquarters); });
  });
}

CFixedPoint GetAverageStrengthRatio(const CUnitList& units)
{
  int64_t sum = 0;
  int64_t count = 0;
  ForEach(units, [&](const CUnit& unit)
  {
    sum += unit.GetAverageStrengthRatio().GetRaw();
    ++count;
  });
  return Mean(sum, count * 1000);
}

// A unit at 30.000 with three sub-units and one at 10.000 with a single one give (90000 + 10000) *
// 1000 / 4000 = 25000, so 25.000. A unit without sub-units weighs nothing.
CFixedPoint GetAverageOrganisation(const CUnitList& units)
{
  int64_t sum = 0;
  int64_t count = 0;
  ForEach(units, [&](const CUnit& unit)
  {
    sum += int64_t{unit.GetAverageOrganisation().GetRaw()} * (SubUnitCount(unit) * 1000) / 1000;
    count += SubUnitCount(unit);
  });
  return Mean(sum, count * 1000);
}

// A running disengage counter keeps the whole unit out of both sum and weight, so it does not pull
// the mean down as a zero would.
CFixedPoint GetAverageMaximumSpeed(const CUnitList& units)
{
  int64_t sum = 0;
  int64_t weight = 0;
  ForEach(units, [&](const CUnit& unit)
  {
    if (unit.GetDisengageCounter() > 0)
      return;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
      sum += subUnit->GetDefinition().GetMaximumSpeed().GetRaw();
      weight += 1000;
    }
  });
  return Mean(sum, weight);
}

// The clamp comes before the multiplication, so a hull total under the limit gives zero and not a
// bonus.
CFixedPoint GetNavalStackingPenalty(const CUnitList& units)
{
  const CFixedPoint hull = SumUnits(units, [](const CUnit& unit) { return unit.GetAggregateType().GetHull(); });
  const CFixedPoint above = std::max(hull - GetDefine(DEFINE_MILITARY_NAVAL_STACK_POS_HULL_LIMIT), CFixedPoint());
  return above * GetDefine(DEFINE_MILITARY_NAVAL_STACK_POS_PENALTY_HULL_MULT);
}

// The head test catches an empty list, but not one whose nodes are all removed; the any flag
// covers that. After the first unit that cannot engage, the short circuit spares the other
// CanEngage calls.
bool CanAllEngage(const CUnitList& units, const CUnit* other, bool airStrike)
{
  if (other == nullptr || units.GetHead() == nullptr)
    return false;
  bool all = true;
  bool any = false;
  ForEach(units, [&](const CUnit& unit)
  {
    any = true;
    all = all && unit.CanEngage(*other, airStrike, unit.GetLocation());
  });
  return any && all;
}

// Not a mere query despite the const list: const covers the list, while the units it points at are
// changed.
CFixedPoint ApplyPendingCombatDamage(const CUnitList& units)
{
  CFixedPoint sum;
  for (const CUnitList::Node* node = units.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value != nullptr)
      sum += node->value->ApplyPendingCombatDamage();
  return sum;
}

CFixedPoint ApplyTypeDamage(const CUnitList& units, const CSubUnitDefinition& type)
{
  CFixedPoint sum;
  for (const CUnitList::Node* node = units.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value != nullptr)
      sum += node->value->ApplyPendingDamageOfType(type);
  return sum;
}

void RemoveDestroyedSubUnits(const CUnitList& units, bool navalOnly)
{
  for (const CUnitList::Node* node = units.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value != nullptr)
      node->value->RemoveDestroyedSubUnits(navalOnly);
}

// Works on raw 64-bit values: widths 2.000 and 1.000 with a modifier of -0.100 give 3000 * 900 /
// 1000 = 2700, so 2.700. The modifier is the controlling country's, not the owner's, and zero
// without one.
CFixedPoint GetCombatWidth(const CUnit& unit)
{
  int64_t width = 0;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    width += subUnit->GetDefinition().GetCombatWidth().GetRaw();
  const CCountry* country = unit.GetControllingCountry();
  const int64_t modifier =
      country != nullptr ? country->GetGlobalModifier().GetValueFlexible(MODIFIER_COMBAT_WIDTH).GetRaw() : 0;
  const int64_t scaled = width * (1000 + modifier) / 1000;
  return std::max(CFixedPoint::FromSaturatedRaw(scaled), CFixedPoint::One());
}

CFixedPoint GetAwacsRadarRange(const CUnit& unit) { return LargestAwacsRange(unit); }

CFixedPoint GetOwnAwacsRadarRange(const CUnit& unit, const CCountryTag& country)
{
  const CCountry* owner = unit.GetOwner().GetCountry();
  if (owner == nullptr || unit.GetOwner().GetIndex() != country.GetIndex() || !owner->IsFriend(country, true))
    return CFixedPoint();
  return LargestAwacsRange(unit);
}

// The displaced flag is only set here: a unit that may enter again keeps it until other code
// clears it. A unit off the map or without an owner country is passed over, but its dig-in is
// still checked.
void UpdateAccessFlags(const CUnitList& units)
{
  for (CUnit* unit : units)
  {
    const CCountry* owner = unit->GetOwner().IsValid() ? unit->GetOwner().GetCountry() : nullptr;
    if (owner != nullptr && unit->GetLocation() != nullptr && !owner->CanEnterProvince(*unit->GetLocation()))
      unit->SetDisplaced(true);
    // Peace ends the dig-in within the hour, also of a unit that sleeps through its hours.
    if (LosesDigIn(*unit))
      unit->WakeHourly();
  }
}
