// How a unit's order is given, stepped every hour and every day, and replaced by the null order when it ends.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "script/id.h"

#include <cstdint>
#include <memory>

class COrder;
class CProvince;
class CUnit;

// What the giver of an order sets: the unit's dates, then the order's type, target and shared members.
struct SOrderSettings
{
  int32_t type = 0;
  CProvince* target = nullptr;
  CID targetId;
  CTorDate unitStart;
  CTorDate unitEnd;
  int32_t stance = 1;
  CTorDate startDate;
  CTorDate deathDate;
  int32_t time = 2;
  // Above 0.000 it is the order's organisation limit; else the stance's define gives it.
  CFixedPoint stop;
};

// The unit's dates set, and a new order of the type with the shared members and the stop the stance gives, not
// yet the unit's; null for a type that names no order.
std::unique_ptr<COrder> PrepareOrder(CUnit& unit, const SOrderSettings& settings);
// The unit's dates, a new order of the type with the shared members and the stop the stance gives, which the
// unit then starts in place of its old one. False, the old order kept, for a type that names no order.
bool GiveOrder(CUnit& unit, const SOrderSettings& settings);

// The order's part of the unit's hour: an idle fleet of empty carriers away from its base sails home; the order
// steps, and one that has finished gives way to a started null order (the unit's dates the current hour); an idle
// air group based on a carrier takes up its protection where it stands.
void UpdateUnitOrder(CUnit& unit);

// Whether the order's part of the hour still gives work to the unit without an active order: a fleet of empty
// carriers away from its base sails home, the null order sends an idle air group home, an air group on a
// carrier takes up its protection. Such a unit never sleeps through the hours (CUnit::IsHourlyIdle): a loaded
// game starts every unit awake, and must play on as the game that kept it asleep would.
bool HasIdleOrderWork(const CUnit& unit);

// The order's part of the unit's day: an active order's daily step.
void UpdateUnitOrderDaily(CUnit& unit);
