/*
 * Answers two questions about a country's nuclear weapons: how far a missile newly placed in a
 * silo would reach, and how much nuclear force already stands in its units and silo provinces. The
 * reach comes from arming a temporary wing at the country's technology levels and reading its
 * range. The recount walks navy units and then silo provinces, adding to the counters of the
 * forces passed in, so running it twice without clearing them counts everything double.
 */
#include "province/nuclearbuild.h"

#include "ai/scriptcalls.h"
#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "nuclear/nuclearforces.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

SSiloMissile GetBestSiloMissile(const CCountry& country, const CEconomyBuildingTemplate* silo)
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* type = silo != nullptr && database != nullptr ? database->GetSubUnit(silo->GetSlotData())
                                                                         : nullptr;
  if (type == nullptr)
    return {};
  // A local wing serves as the trial missile and is gone on return. The result therefore points at
  // the database's type and the country's model, never at the wing's own definition.
  CWing wing;
  wing.SetDefinition(*type);
  for (CSubUnit::STechnologyEntry& entry : wing.GetTechnologyEntries())
    if (entry.technology != nullptr)
      entry.level = country.GetTechnologyStatus().GetLevel(entry.technology->GetIndex());
  // The order matters: levels first, then the refreshed definition, then the model chosen by those
  // levels. The range is read last, so that it reflects all three.
  wing.UpdateDefinition(false);
  const CHistoricalModelList* models = country.GetUnitTypeModels(type->GetIndex());
  const CHistoricalModel* model = models != nullptr ? models->FindBestModel(wing.GetTechnologyLevels()) : nullptr;
  if (model != nullptr)
    model->ApplyToSubUnit(wing);
  return {type, model, wing.GetDefinition().GetRange()};
}

CFixedPoint GetBestSiloMissileRange(const CCountry& country, const CEconomyBuildingTemplate* silo)
{
  return GetBestSiloMissile(country, silo).range;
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

namespace
{
// The forces' figure of a weapon type: nuclear attack / 100 + range / 1000, each truncated in thousandths.
CFixedPoint PowerOfWeapon(const CSubUnitDefinition& type)
{
  // The raw values are thousandths: an attack of 50.000 gives 50000 * 1000 / 100000 = 500 and a
  // range of 2500.000 gives 2500, together 3.000. That range times 1000 is already 2.5 billion,
  // beyond 32 bits, hence the widening before the multiplication.
  return CFixedPoint::FromSaturatedRaw(int64_t{type.GetNuclearAttack().GetRaw()} * 1000 / 100000 +
                                       int64_t{type.GetRange().GetRaw()} * 1000 / 1000000);
}

bool IsOfType(const CSubUnit& sub, const CSubUnitDefinition* type)
{
  // Matched by key, not by address, so a sub-unit holding its own definition object still counts
  // as the type.
  return type != nullptr && type->IsValid() && sub.GetDefinition().GetKey() == type->GetKey();
}
} // namespace

void RecountSubmarineMissiles(CNuclearForces& forces, const CTorDate* record)
{
  CCountry* country = forces.GetOwner().IsValid() ? forces.GetOwner().GetCountry() : nullptr;
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  if (country == nullptr || database == nullptr)
    return;
  const CSubUnitDefinition* submarine = database->GetNamedSubUnit(NAMED_BALLISTIC_MISSILE_SUBMARINE);
  const CSubUnitDefinition* missile = database->GetNamedSubUnit(NAMED_SLBM_COMPLEX);
  for (const CUnit* unit : country->GetUnits())
  {
    if (unit == nullptr || !unit->IsNavy())
      continue;
    for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
    {
      if (!IsOfType(*ship, submarine))
        continue;
      forces.AddBoomers(1, record);
      for (const std::unique_ptr<CSubUnit>& weapon : ship->GetSlotComponents())
      {
        if (!IsOfType(*weapon, missile))
          continue;
        // Whole missiles only: a store of 15.900 counts as 15, and one below 1.000 books nothing.
        const int32_t loaded = ship->GetCurrentAmmunition(weapon->GetDefinition().GetAmmoStore()).GetRaw() / 1000;
        if (loaded != 0)
          forces.AddSLBMs(loaded, record);
        // Added once per matching weapon, whatever its load, so an empty launcher still gives its
        // power.
        forces.AddNuclearPower(PowerOfWeapon(weapon->GetDefinition()), record);
      }
    }
  }
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  for (const int32_t id : country->GetSiloProvinces())
  {
    // Without a game state every silo is passed over, while the submarines counted above stay in.
    const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
    const CSpecialBuilding* silo = province != nullptr ? province->GetSpecialBuilding() : nullptr;
    if (silo == nullptr || silo->GetSubUnit() == nullptr)
      continue;
    // The power is that of one weapon per silo, not multiplied by its missiles; an armed silo with
    // none left still adds its power and counts as a silo.
    forces.AddNuclearPower(PowerOfWeapon(silo->GetSubUnit()->GetDefinition()), record);
    // The silo's own count, which launches and reloads keep current (its wing's store is left as armed).
    forces.AddICBMs(silo->GetAmmo(), record);
    forces.AddSilos(1, record);
  }
}
