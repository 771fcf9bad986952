/*
 * Works out a ship's reach and attack sums by walking its slot components and reading each one's
 * type. The functions keep no state and differ in what they count: most skip knocked-out
 * components, but HasAmmunitionForRange and GetSeaAttackOfWeapons count them too. Ammunition lies
 * with the ship by store number, so checks on it need both the ship and the component.
 */
#include "unit/shipweaponranges.h"

#include "script/keywords.h"
#include "unit/shipweapons.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"

#include <memory>

namespace
{
// The intact components' sum of the value, or the ship type's own without components.
CFixedPoint SumOfIntact(const CSubUnit& ship, CFixedPoint (CSubUnitDefinition::*value)() const)
{
  // Only a ship with no components answers with its own type; one whose components are all knocked
  // out gives 0.
  if (ship.GetSlotComponents().empty())
    return (ship.GetDefinition().*value)();
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& component : ship.GetSlotComponents())
    if (!component->IsKnockedOut())
      sum += (component->GetDefinition().*value)();
  return sum;
}

// A type without a salvo needs no ammunition. A salvo type needs a whole missile, so a store of
// 0.900 cannot fire.
bool CanFire(const CSubUnit& ship, const CSubUnit& component)
{
  return component.GetDefinition().GetDefaultSalvo() <= 0 || GetWholeAmmunition(ship, component) != 0;
}
} // namespace

CFixedPoint GetSensorRange(const CSubUnit& ship, int32_t kind)
{
  // Ranges add up rather than compete: two intact sonars of 10 and 15 give 25.
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& component : ship.GetSlotComponents())
  {
    if (component->IsKnockedOut())
      continue;
    const CSubUnitDefinition& type = component->GetDefinition();
    switch (kind)
    {
    case KEYWORD_NAVAL: sum += type.GetSurfaceRadarRange(); break;
    case KEYWORD_ASW: sum += type.GetSonarRange(); break;
    case KEYWORD_AEW: sum += type.GetAirDetection(); break;
    case KEYWORD_AIR: sum += type.GetAirRadarRange(); break;
    default: break;
    }
  }
  return sum;
}

CFixedPoint GetMaxWeaponRange(const CSubUnit& ship, int32_t kind, CFixedPoint start)
{
  CFixedPoint longest = start;
  for (const std::unique_ptr<CSubUnit>& component : ship.GetSlotComponents())
  {
    if (component->IsKnockedOut())
      continue;
    const CSubUnitDefinition& type = component->GetDefinition();
    const bool counts = (kind == KEYWORD_NAVAL && type.IsNaval()) || (kind == KEYWORD_ASW && type.IsSub()) ||
                        (kind == KEYWORD_LAND && type.GetWeaponCategory() == KEYWORD_LAND) ||
                        (kind == KEYWORD_NUKES && type.IsNuclear());
    // The start value is a floor: from 50, ranges of 40 and 70 give 70, while 40 alone gives back
    // 50.
    if (counts && type.GetRange() >= longest)
      longest = type.GetRange();
  }
  return longest;
}

CString GetBestWeaponName(const CSubUnit& ship, int32_t kind, CFixedPoint minimumRange)
{
  CString name;
  CFixedPoint reach = minimumRange;
  for (const std::unique_ptr<CSubUnit>& component : ship.GetSlotComponents())
  {
    const CSubUnitDefinition& type = component->GetDefinition();
    const bool counts = (kind == KEYWORD_NAVAL && type.IsNaval() && type.GetSeaAttack() > CFixedPoint()) ||
                        (kind == KEYWORD_ASW && type.GetSubAttack() > CFixedPoint());
    // The reach rises with each weapon taken, so a later one must match or beat it. From a minimum
    // of 20, ranges of 30, 25 and 30 name the third component.
    if (component->IsKnockedOut() || !CanFire(ship, *component) || !counts || type.GetRange() < reach)
      continue;
    name = component->GetName();
    reach = type.GetRange();
  }
  return name;
}

bool HasAmmunitionForRange(const CSubUnit& ship, CFixedPoint range)
{
  for (const std::unique_ptr<CSubUnit>& component : ship.GetSlotComponents())
  {
    const CSubUnitDefinition& type = component->GetDefinition();
    // Unlike in CanFire, a type without a salvo does not count here, since it has no missiles to
    // run out of.
    if (type.IsNaval() && type.GetRange() >= range && type.GetDefaultSalvo() > 0 &&
        GetWholeAmmunition(ship, *component) > 0)
      return true;
  }
  return false;
}

CFixedPoint GetSeaAttackOfWeapons(const CSubUnit& ship, bool salvoWeapons)
{
  if (ship.GetSlotComponents().empty())
    return ship.GetDefinition().GetSeaAttack();
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& component : ship.GetSlotComponents())
  {
    const CSubUnitDefinition& type = component->GetDefinition();
    if (!type.IsNaval())
      continue;
    // The two sums share no weapon. A salvo of 4 with sea attack 2 adds 8 to the salvo sum and
    // nothing to the other.
    const int32_t salvo = type.GetDefaultSalvo();
    if (salvo > 0 && salvoWeapons)
      sum += type.GetSeaAttack() * salvo;
    else if (salvo == 0 && !salvoWeapons)
      sum += type.GetSeaAttack();
  }
  return sum;
}

CFixedPoint GetAirAttackOfWeapons(const CSubUnit& ship) { return SumOfIntact(ship, &CSubUnitDefinition::GetAirAttack); }

CFixedPoint GetSubAttackOfWeapons(const CSubUnit& ship) { return SumOfIntact(ship, &CSubUnitDefinition::GetSubAttack); }

CFixedPoint GetStrategicAttackOfWeapons(const CSubUnit& ship)
{
  return SumOfIntact(ship, &CSubUnitDefinition::GetStrategicAttack);
}
