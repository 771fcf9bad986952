#include "province/nuclearbuild.h"

#include "ai/scriptcalls.h"
#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "nuclear/nuclearforces.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

CFixedPoint GetBestSiloMissileRange(const CCountry& country, const CEconomyBuildingTemplate* silo)
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* type = silo != nullptr && database != nullptr ? database->GetSubUnit(silo->GetSlotData())
                                                                         : nullptr;
  if (type == nullptr)
    return CFixedPoint();
  CWing wing;
  wing.SetDefinition(*type);
  for (CSubUnit::STechnologyEntry& entry : wing.GetTechnologyEntries())
    if (entry.technology != nullptr)
      entry.level = country.GetTechnologyStatus().GetLevel(entry.technology->GetIndex());
  wing.UpdateDefinition(false);
  const CHistoricalModelList* models = country.GetUnitTypeModels(type->GetIndex());
  if (const CHistoricalModel* model = models != nullptr ? models->FindBestModel(wing.GetTechnologyLevels()) : nullptr)
    model->ApplyToSubUnit(wing);
  return wing.GetDefinition().GetRange();
}

CFixedPoint GetBestICBMRange(const CNuclearForces& forces)
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CCountry* country = forces.GetOwner().IsValid() ? forces.GetOwner().GetCountry() : nullptr;
  if (database == nullptr || country == nullptr || database->GetSubUnit(CString("icbm_complex")) == nullptr)
    return CFixedPoint();
  const CEconomyBuildingTemplateDataBase* templates = CEconomyBuildingTemplateDataBase::GetInstance();
  return GetBestSiloMissileRange(*country, templates != nullptr ? templates->FindTemplate("nuclear_silo") : nullptr);
}

void BuildNuclearAgainst(const CNuclearForces& forces, const CCountryTag& target, int32_t amount)
{
  GetScriptCalls().buildNuclearAgainst(0, forces.GetOwner(), 0, target, amount);
}
