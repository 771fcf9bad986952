// Test helpers: finished units and buildings put into a country's deployment list, as the production queue hands
// them over.
#pragma once

#include "country/country.h"
#include "economy/building.h"
#include "state/idcounters.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <memory>
#include <vector>

// A finished division of the brigade types, named.
inline CUnitDeployment& QueueDivision(CCountry& country, const char* name, const std::vector<const char*>& brigades)
{
  auto division = std::make_unique<CArmy>(country.GetCountryTag());
  division->RegisterId(NewUnitId());
  division->SetName(name);
  for (const char* type : brigades)
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
    brigade->RegisterId(NewUnitId());
    division->AddSubUnit(std::move(brigade));
  }
  auto entry = std::make_unique<CUnitDeployment>(country.GetCountryTag());
  entry->RegisterId(NewUnitId());
  entry->SetName(name);
  entry->SetUnit(std::move(division));
  CUnitDeployment& queued = *entry;
  country.AddDeployment(std::move(entry));
  return queued;
}

// One finished building of the type.
inline CBuildingDeployment& QueueBuilding(CCountry& country, const char* key)
{
  auto entry = std::make_unique<CBuildingDeployment>(country.GetCountryTag());
  entry->RegisterId(NewUnitId());
  entry->SetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(key));
  entry->SetCount(1);
  entry->SetName(key);
  CBuildingDeployment& queued = *entry;
  country.AddDeployment(std::move(entry));
  return queued;
}
