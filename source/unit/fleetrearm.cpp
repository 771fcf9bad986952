/*
 * Works on a fleet that has ships and no order: away from its base and dry, it gets a move order
 * home; at its base, its ships are refilled and mended from the owner's goods pool. The two acting
 * functions and HasRearmWork share the predicates below, and HasRearmWork repeats the tests of
 * RearmAtBase without changing anything, so a condition changed in one has to change in the other.
 * Ships are served in list order from one pool, so what an early ship takes is gone for the later
 * ones.
 */
#include "unit/fleetrearm.h"

#include "country/country.h"
#include "economy/goodspool.h"
#include "nuclear/nuclearforces.h"
#include "orders/order.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr int32_t FIRST_STORE = 1;
constexpr int32_t SECOND_STORE = 2;
// Raw values count thousandths, so 100 is 0.1: a component costing 50 is repaired for 5.
constexpr CFixedPoint REPAIR_SHARE = CFixedPoint::FromRaw(100);

bool IsIdleFleet(const CUnit& unit)
{
  return unit.IsNavy() && !unit.GetSubUnits().empty() && unit.GetOrderType() == KEYWORD_NONE;
}

bool MustGoHome(const CUnit& unit)
{
  // The null test on the base matters to SendHomeToRearm too, which uses the base without a test
  // of its own.
  if (!IsIdleFleet(unit) || unit.GetBase() == nullptr || unit.IsAtBase())
    return false;
  bool holdsAmmunition = false;
  CFixedPoint left;
  for (const std::unique_ptr<CSubUnit>& ship : unit.GetSubUnits())
  {
    // Without this flag a fleet whose ships have no first store would also sum to zero and be sent
    // home for nothing.
    holdsAmmunition = holdsAmmunition || ship->GetAmmunitionCapacity(FIRST_STORE) > CFixedPoint();
    left = left + ship->GetCurrentAmmunition(FIRST_STORE);
  }
  // The sum covers the whole fleet: one ship with 0.5 left keeps all of them out.
  return holdsAmmunition && left == CFixedPoint();
}

bool WouldFill(const CSubUnit& ship, int32_t store, CFixedPoint target, const CGoodsPool& pool)
{
  const CFixedPoint capacity = ship.GetAmmunitionCapacity(store);
  const CFixedPoint current = ship.GetCurrentAmmunition(store);
  // All or nothing: a gap of 3 with 2.9 supplies in the pool fills nothing.
  return capacity > CFixedPoint() && current < target && pool.Get(GOODS_SUPPLIES) >= capacity - current;
}

// The gap to the store's capacity is filled when the pool's supplies cover all of it.
void Fill(CSubUnit& ship, int32_t store, CFixedPoint target, CGoodsPool& pool)
{
  if (!WouldFill(ship, store, target, pool))
    return;
  const CFixedPoint gap = ship.GetAmmunitionCapacity(store) - ship.GetCurrentAmmunition(store);
  pool.Set(GOODS_SUPPLIES, pool.Get(GOODS_SUPPLIES) - gap);
  ship.SetCurrentAmmunition(store, target);
}
} // namespace

void SendHomeToRearm(CUnit& unit)
{
  if (MustGoHome(unit))
    unit.SetOrder(CreateOrder(&unit, KEYWORD_MOVE_ORDER, unit.GetBase()->GetProvince()));
}

void RearmAtBase(CUnit& unit)
{
  CCountry* country = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr;
  if (!IsIdleFleet(unit) || country == nullptr || !unit.IsAtBase())
    return;
  CGoodsPool& pool = country->GetPool();
  for (const std::unique_ptr<CSubUnit>& ship : unit.GetSubUnits())
  {
    if (ship->GetSlotComponents().empty())
      continue;
    int32_t whole = ship->GetAmmunitionCapacity(FIRST_STORE).GetTruncated();
    bool firstStore = true;
    if (ship->FindNuclearPayload() != nullptr && ship->GetCurrentAmmunition(FIRST_STORE) < CFixedPoint(whole))
    {
      // Only whole units of uranium count: room for 6 with 2.7 in the pool gives 2, and below 1
      // the first store is passed over while the second store and the repairs still go ahead.
      whole = std::min(whole, pool.Get(GOODS_URANIUM).GetTruncated());
      if (whole <= 0)
        firstStore = false;
      else
      {
        pool.Set(GOODS_URANIUM, pool.Get(GOODS_URANIUM) - CFixedPoint(whole));
        country->GetNuclearForces().AddSLBMs(whole);
      }
    }
    if (firstStore)
      Fill(*ship, FIRST_STORE, CFixedPoint(whole), pool);
    // The second store's target is its exact capacity, 2.5 staying 2.5, where the first store's is
    // cut to 2.
    Fill(*ship, SECOND_STORE, ship->GetAmmunitionCapacity(SECOND_STORE), pool);
    CFixedPoint repairs;
    for (const std::unique_ptr<CSubUnit>& component : ship->GetSlotComponents())
      if (component->IsKnockedOut())
      {
        component->SetKnockedOut(false);
        repairs = repairs + component->GetDefinition().GetUnitMoneyCost() * REPAIR_SHARE;
      }
    // Repairs are summed over the ship's components and charged once, so a ship with none knocked
    // out leaves the money alone.
    if (repairs != CFixedPoint())
      pool.Set(GOODS_MONEY, pool.Get(GOODS_MONEY) - repairs);
  }
}

bool HasRearmWork(const CUnit& unit)
{
  if (MustGoHome(unit))
    return true;
  const CCountry* country = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr;
  if (!IsIdleFleet(unit) || country == nullptr || !unit.IsAtBase())
    return false;
  const CGoodsPool& pool = country->GetPool();
  for (const std::unique_ptr<CSubUnit>& ship : unit.GetSubUnits())
  {
    if (ship->GetSlotComponents().empty())
      continue;
    const int32_t whole = ship->GetAmmunitionCapacity(FIRST_STORE).GetTruncated();
    const bool nuclear = ship->FindNuclearPayload() != nullptr;
    // Uranium alone decides for a nuclear ship, as RearmAtBase takes it before it looks at
    // supplies. At least 1 is the same test as a truncated amount above 0 there.
    if (nuclear && ship->GetCurrentAmmunition(FIRST_STORE) < CFixedPoint(whole) &&
        pool.Get(GOODS_URANIUM) >= CFixedPoint::One())
      return true;
    if (!nuclear && WouldFill(*ship, FIRST_STORE, CFixedPoint(whole), pool))
      return true;
    if (WouldFill(*ship, SECOND_STORE, ship->GetAmmunitionCapacity(SECOND_STORE), pool))
      return true;
    for (const std::unique_ptr<CSubUnit>& component : ship->GetSlotComponents())
      if (component->IsKnockedOut())
        return true;
  }
  return false;
}
