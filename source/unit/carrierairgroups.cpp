/*
 * Gives the carriers of a fleet their air groups from the slots of their historical models. The
 * carriers are gathered first, then each fitting slot yields one wing, which is wrapped in a new
 * air unit, placed below the fleet and handed to the owner. Models are looked up through the
 * controlling country, while the air unit and its fallback name belong to the fleet's owner.
 */
#include "unit/carrierairgroups.h"

#include "country/country.h"
#include "state/idcounters.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <memory>
#include <vector>

namespace
{
const CHistoricalModel* ModelOf(const CCountry& country, const CSubUnitDefinition& type, int32_t index)
{
  const CHistoricalModelList* models = country.GetUnitTypeModels(type.GetIndex());
  return models != nullptr ? models->GetModel(index) : nullptr;
}

// Its name comes once it is in its air group, whose country keeps the names in use.
std::unique_ptr<CSubUnit> MakeWing(const CCountry& country, const CSubUnitDefinition& type, int32_t modelIndex,
                                   CString& name)
{
  std::unique_ptr<CSubUnit> wing = CreateSubUnit(type);
  wing->RegisterId(NewUnitId());
  // Without a model of this index the name stays empty, and the caller takes one from the owner's
  // list.
  if (const CHistoricalModel* model = ModelOf(country, type, modelIndex))
  {
    name = model->GetDisplayName();
    model->ApplyToSubUnit(*wing);
  }
  wing->UpdateDefinition(false);
  wing->SetHistoricalModel(modelIndex);
  return wing;
}
} // namespace

int32_t CreateCarrierAirGroups(CNavy& fleet)
{
  CCountry* controller = fleet.GetControllingCountry();
  CCountry* owner = fleet.GetOwner().IsValid() ? fleet.GetOwner().GetCountry() : nullptr;
  if (controller == nullptr || owner == nullptr)
    return 0;
  CProvince* place = fleet.GetBase() != nullptr && fleet.GetBase()->GetProvince() != nullptr
                         ? fleet.GetBase()->GetProvince()
                         : fleet.GetLocation();
  // The ships first: each new group is a child of the fleet, not one of its ships.
  std::vector<CShip*> carriers;
  for (const std::unique_ptr<CSubUnit>& subUnit : fleet.GetSubUnits())
  {
    auto* ship = dynamic_cast<CShip*>(subUnit.get());
    if (ship != nullptr && ship->GetDefinition().GetCarrierSize() > CFixedPoint())
      carriers.push_back(ship);
  }
  int32_t created = 0;
  for (CShip* ship : carriers)
  {
    const CHistoricalModel* model = ModelOf(*controller, ship->GetDefinition(), ship->GetHistoricalModel());
    if (model == nullptr)
      continue;
    // A model with two air group slots gives two separate units of one wing, and the count rises
    // by 2.
    for (const std::unique_ptr<CSlotData>& slot : model->GetSlots())
    {
      const CSubUnitDefinition* type = slot->GetComponent();
      if (type == nullptr || !type->IsCag())
        continue;
      CString name;
      std::unique_ptr<CSubUnit> wing = MakeWing(*controller, *type, slot->GetLevel(), name);
      // The reference outlives the move below: the wing keeps its address when the air group takes
      // it over, while the pointer wing is null from then on.
      CSubUnit& held = *wing;
      auto air = std::make_unique<CAir>(fleet.GetOwner());
      air->RegisterId(NewUnitId());
      air->SetDisplay(fleet.GetDisplay());
      air->SetParent(&fleet);
      air->SetBase(&ship->GetCarrierBase());
      air->SetLocation(place);
      air->AddSubUnit(std::move(wing));
      held.SetName(!name.IsEmpty() ? name : owner->GetSubUnitName(type));
      owner->AddUnit(air.release());
      ++created;
    }
  }
  return created;
}
