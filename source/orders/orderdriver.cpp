#include "orders/orderdriver.h"

#include "config/defines.h"
#include "orders/order.h"
#include "orders/order_local.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <memory>

namespace
{
// Some ship could carry an air group, and no ship carries one.
bool HasOnlyEmptyCarriers(const CUnit& fleet)
{
  bool carrier = false;
  for (const std::unique_ptr<CSubUnit>& subUnit : fleet.GetSubUnits())
  {
    if (!subUnit->IsShip())
      continue;
    const auto* ship = static_cast<const CShip*>(subUnit.get());
    if (!ship->GetCarrierBase().GetUnits().IsEmpty())
      return false;
    carrier = carrier || !(ship->GetDefinition().GetCarrierSize() < CFixedPoint::One());
  }
  return carrier;
}

// A fleet of empty carriers away from its base, which sails home while it has no active order.
bool SailsHomeWhenIdle(const CUnit& fleet)
{
  if (!fleet.IsNavy() || fleet.GetSubUnitCount() <= 0)
    return false;
  const CProvince* base = GetBaseProvince(fleet);
  return base != nullptr && base != fleet.GetLocation() && HasOnlyEmptyCarriers(fleet);
}
} // namespace

bool HasIdleOrderWork(const CUnit& unit)
{
  return SailsHomeWhenIdle(unit) || IdleAirGroupHome(unit) != nullptr ||
         (unit.IsAir() && unit.GetBase() != nullptr && unit.GetBase()->IsCarrier());
}

std::unique_ptr<COrder> PrepareOrder(CUnit& unit, const SOrderSettings& settings)
{
  unit.SetStartDate(settings.unitStart);
  unit.SetEndDate(settings.unitEnd);
  std::unique_ptr<COrder> order = CreateOrder(&unit, settings.type, settings.target);
  if (order == nullptr)
    return nullptr;
  order->SetTargetId(settings.targetId);
  order->SetStance(settings.stance);
  order->SetStartDate(settings.startDate);
  order->SetDeathDate(settings.deathDate);
  order->SetTime(settings.time);
  if (settings.stop > CFixedPoint())
    order->SetStop(settings.stop);
  else if (settings.stance == 0)
    order->SetStop(GetDefine(DEFINE_MILITARY_AGGRESSIVE_ORGANISATION_LIMIT));
  else if (settings.stance == 1)
    order->SetStop(GetDefine(DEFINE_MILITARY_DEFENSIVE_ORGANISATION_LIMIT));
  else if (settings.stance == 2)
    order->SetStop(GetDefine(DEFINE_MILITARY_PASSIVE_ORGANISATION_LIMIT));
  return order;
}

bool GiveOrder(CUnit& unit, const SOrderSettings& settings)
{
  std::unique_ptr<COrder> order = PrepareOrder(unit, settings);
  if (order == nullptr)
    return false;
  unit.SetOrder(std::move(order));
  return true;
}

void UpdateUnitOrder(CUnit& unit)
{
  // Most units of the hour hold the null order, which lives apart from the unit, is never active and never
  // finishes: its step is taken here without reaching for it.
  if (unit.GetOrderType() == KEYWORD_NONE && !SailsHomeWhenIdle(unit))
  {
    StepNullOrder(unit);
    if (unit.IsAir() && (unit.GetOrderType() == KEYWORD_NONE || !unit.GetOrder()->IsActive()) &&
        unit.GetBase() != nullptr && unit.GetBase()->IsCarrier())
      unit.SetOrder(CreateOrder(&unit, KEYWORD_CARRIER_PROTECTION, unit.GetLocation()));
    return;
  }
  if (!unit.GetOrder()->IsActive() && SailsHomeWhenIdle(unit))
    unit.SetOrder(CreateOrder(&unit, KEYWORD_MOVE_ORDER, GetBaseProvince(unit)));

  COrder* order = unit.GetOrder();
  // An order that was replaced during its own step is gone; the unit holds its successor.
  if (!order->Update() && unit.GetOrder() == order)
  {
    const CTorDate now = GetOrderHour();
    unit.SetStartDate(now);
    unit.SetEndDate(now);
    unit.SetOrder(CreateOrder(&unit, KEYWORD_NONE, nullptr));
  }

  if (unit.IsAir() && !unit.GetOrder()->IsActive() && unit.GetBase() != nullptr && unit.GetBase()->IsCarrier())
    unit.SetOrder(CreateOrder(&unit, KEYWORD_CARRIER_PROTECTION, unit.GetLocation()));
}

void UpdateUnitOrderDaily(CUnit& unit)
{
  if (unit.GetOrder()->IsActive())
    unit.GetOrder()->DailyUpdate();
}
