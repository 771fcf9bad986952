/*
 * Decides whether a country at war may move between the waters inside the Mediterranean and Black
 * Sea regions and those outside. Ports are judged by their linked province, and only enemy
 * ownership of both blocker provinces closes the way.
 */
#include "country/straitpassage.h"

#include "config/defines.h"
#include "country/country.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/province.h"
#include "state/currentgamestate.h"

namespace
{
const CProvince& SeaZoneOfPort(const CProvince& province)
{
  const CProvinceTemplate* map = province.GetTemplate();
  const CProvince* linked =
      map != nullptr && map->HasLinkedProvince() ? CCurrentGameState::GetInstance()->GetProvince(map->GetLinkedProvinceId())
                                                 : nullptr;
  // A province without a usable link stands for itself.
  return linked != nullptr ? *linked : province;
}

bool IsInside(const CProvince& province)
{
  for (const CRegion* region : province.GetRegions())
    if (region->GetKey() == "mediterranean_region" || region->GetKey() == "black_sea_region")
      return true;
  return false;
}

bool IsOwnedByEnemy(const CCountry& country, int32_t slot)
{
  const CDefines* defines = GetDefines();
  const CProvince* blocker =
      defines != nullptr ? CCurrentGameState::GetInstance()->GetProvince(defines->GetMapProvince(slot)) : nullptr;
  // A missing define table or province counts as not enemy, which leaves the passage open.
  return blocker != nullptr && country.IsEnemy(blocker->GetOwner());
}
} // namespace

bool MayPassStrait(const CCountry& country, const CProvince& from, const CProvince& to)
{
  if (!country.IsAtWar())
    return true;
  // Both ends inside or both outside means no strait is crossed.
  if (IsInside(SeaZoneOfPort(from)) == IsInside(SeaZoneOfPort(to)))
    return true;
  return !(IsOwnedByEnemy(country, DEFINE_MAP_GIBRALTAR_BLOCKER) && IsOwnedByEnemy(country, DEFINE_MAP_SUEZ_BLOCKER));
}

bool MayPassStraitBetweenAreas(const CCountry& country, const COwnerArea& from, const COwnerArea& to)
{
  if (!country.IsAtWar() || &from == &to)
    return true;
  for (const CProvince* a : from.GetProvinces())
    for (const CProvince* b : to.GetProvinces())
      if (MayPassStrait(country, *a, *b))
        return true;
  // One passable pair is enough; at war, an area without provinces yields no pair and so no
  // passage.
  return false;
}
