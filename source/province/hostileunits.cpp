#include "province/hostileunits.h"

#include "country/country.h"
#include "province/province.h"
#include "unit/unit.h"

bool MayHoldUnitHostileTo(const CProvince& province)
{
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  // The counts are kept by the index of each unit's owner tag, which is the country its test asks.
  for (const CProvince::SUnitOwner& owner : province.GetUnitOwners())
    if (const CCountry* country = countries.GetCountry(owner.country);
        owner.units > 0 && country != nullptr && country->IsEnemy(province.GetController()))
      return true;
  return false;
}

bool HasUnitHostileTo(const CProvince& province)
{
  for (const CUnit* unit : province.GetUnits())
    if (unit->IsHostileTo(&province))
      return true;
  return false;
}
