#include "unit/carrierprotection.h"

#include "combat/combatmanager.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <vector>

void JoinCarrierProtection(const CUnit& fleet)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (!fleet.IsNavy() || state == nullptr)
    return;
  // Joining a fight changes no base's list, but the wings are taken first all the same.
  std::vector<CUnit*> wings;
  // Every fleet's day asks, and most ships carry no wings: the type is weighed before the ship is cast.
  for (const std::unique_ptr<CSubUnit>& subUnit : fleet.GetSubUnits())
    if (subUnit->GetDefinition().GetCarrierSize() > CFixedPoint())
      if (const auto* ship = dynamic_cast<const CShip*>(subUnit.get()))
        for (CUnit* wing : ship->GetCarrierBase().GetUnits())
          wings.push_back(wing);
  for (CUnit* wing : wings)
    if (wing->GetOrderType() == KEYWORD_CARRIER_PROTECTION && wing->GetLocation() == fleet.GetLocation() &&
        wing->GetLocation() != nullptr && !wing->IsInBombing() && wing->GetPath().empty() && !wing->IsInCombat() &&
        wing->IsFitForCombat())
      state->GetCombatManager().OnUnitEntersProvince(wing, wing->GetLocation());
}
