#include "country/startunits.h"

#include "country/country.h"
#include "state/idcounters.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <memory>

void DeployStartUnits(CCountry& country)
{
  const CCountryTag tag = country.GetCountryTag();
  // Walked as it stood: the removals below change the unit list, never the pool.
  const CList<CUnit*> pool = country.GetUnitsToDeploy();
  for (CUnit* unit : pool)
  {
    if (unit == nullptr)
      continue;
    unit->SetOwner(tag);
    auto deployment = std::make_unique<CUnitDeployment>(tag);
    // The game's counter, saved and the same on every machine: a run-time id would differ between them.
    deployment->RegisterId(NewUnitId());
    deployment->SetInPool(false);
    unit->DetachFromParent(true);
    country.RemoveUnit(unit);
    unit->RemoveFromMap();
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      subUnit->SetManpowerStrength(CFixedPoint());
    // Marks the unit pooled and waiting for its place.
    deployment->SetUnit(std::unique_ptr<CUnit>(unit));
    country.AddDeployment(std::move(deployment));
  }
  country.GetUnitsToDeploy().RemoveAll();
}
