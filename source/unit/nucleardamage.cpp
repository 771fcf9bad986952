/*
 * Values a unit's men and equipment and puts damage on its sub-units. The damage functions only
 * add pending damage; ApplyPendingLosses must follow for it to take effect, so a caller counting
 * losses measures the unit before the blow and again after that call.
 */
#include "unit/nucleardamage.h"

#include "config/defines.h"
#include "country/country.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>

namespace
{
// Raw values are thousandths, so this is 0.010.
const CFixedPoint SCALE = CFixedPoint::FromRaw(10);
} // namespace

CFixedPoint GetManpowerValue(const CUnit& unit)
{
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    const CSubUnitDefinition& type = subUnit->GetDefinition();
    const CFixedPoint men = subUnit->GetManpowerStrength() * SCALE;
    // Multiplying before dividing keeps digits: 0.300 men x 10 / 40 gives 0.075, while dividing
    // first would truncate to 0.007 and give 0.070.
    sum += men * type.GetBuildCostManpower() / type.GetMaxManpowerStrength();
  }
  return sum;
}

CFixedPoint GetEquipmentValue(const CUnit& unit)
{
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    const CFixedPoint equipment = subUnit->GetEquipmentStrength() * SCALE;
    // The divisor is the sub-unit's own maximum, whereas the manpower value divides by that of the
    // type.
    sum += equipment * subUnit->GetDefinition().GetUnitMoneyCost() / subUnit->GetMaxEquipmentStrength();
  }
  return sum;
}

void SpreadEquipmentDamage(CUnit& unit, CFixedPoint amount)
{
  const CFixedPoint total = unit.GetTotalMaxEquipmentStrength();
  // Also guards the division below.
  if (unit.GetSubUnits().empty() || total <= CFixedPoint())
    return;
  // The share is truncated to thousandths before use: three equal sub-units get 0.333 each, so of
  // 90 each takes 29.970.
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    subUnit->AddEquipmentDamage(amount * (subUnit->GetMaxEquipmentStrength() / total));
}

void AddDamageToEverySubUnit(CUnit& unit, CFixedPoint manpower, CFixedPoint organisation)
{
  if (unit.GetSubUnits().empty() || unit.GetTotalMaxManpowerStrength() <= CFixedPoint())
    return;
  const CFixedPoint toTheLast = (manpower + organisation) * GetDefine(DEFINE_MILITARY_WALHALLA_DAMAGE_SCALE);
  CCountry* home = unit.GetOwner().GetCountry();
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    // Tested first, so a unit to which both conditions apply causes no dissent.
    if (unit.IsNoRetreat())
      subUnit->AddManpowerDamage(toTheLast);
    else if (unit.IsVictoryOrValhalla())
    {
      const CSubUnitDefinition& type = subUnit->GetDefinition();
      // Dissent follows the blow itself, not the men actually lost later. Without a home country
      // only the damage is added.
      if (home != nullptr)
        home->SetDissent(home->GetDissent() + toTheLast / type.GetMaxManpowerStrength() * type.GetBuildCostManpower() *
                                                  GetDefine(DEFINE_COUNTRY_VALHALLA_DISSENT_RATIO));
      subUnit->AddManpowerDamage(toTheLast);
    }
    else
    {
      subUnit->AddManpowerDamage(manpower);
      subUnit->AddOrganisationDamage(organisation);
    }
  }
}

void DistributeManpowerDamage(CUnit& unit, CFixedPoint damage, CFixedPoint cap)
{
  const CFixedPoint total = unit.GetTotalMaxManpowerStrength();
  if (unit.GetSubUnits().empty() || total <= CFixedPoint())
    return;
  // What the cap cuts off is not passed on: 100 over two equal sub-units with a cap of 30 puts 30
  // on each, and 40 is dropped.
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    subUnit->AddManpowerDamage(std::min(damage * (subUnit->GetMaxManpowerStrength() / total), cap));
}

void DistributeEquipmentDamage(CUnit& unit, CFixedPoint damage) { SpreadEquipmentDamage(unit, damage); }

CFixedPoint ApplyPendingLosses(CUnit& unit) { return unit.ApplyPendingCombatDamage(); }
