#include "unit/shipweaponranges.h"

#include "script/keywords.h"
#include "unit/shipweapons.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"

#include <memory>

namespace
{
bool CanFire(const CSubUnit& ship, const CSubUnit& component)
{
  return component.GetDefinition().GetDefaultSalvo() <= 0 || GetWholeAmmunition(ship, component) != 0;
}
} // namespace

CFixedPoint GetSensorRange(const CSubUnit& ship, int32_t kind)
{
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
    if (type.IsNaval() && type.GetRange() >= range && type.GetDefaultSalvo() > 0 &&
        GetWholeAmmunition(ship, *component) > 0)
      return true;
  }
  return false;
}
