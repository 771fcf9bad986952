// A unit's daily need of supplies and fuel in one pass over its sub-units: the leader's factor (a walk up the
// chain of command) is found once for both. Each value is what CUnit::GetSupplyConsumption and
// CUnit::GetFuelConsumption give.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

class CUnit;

struct SUnitConsumption
{
  CFixedPoint supplies;
  CFixedPoint fuel;
};

// The sums over a unit's sub-units before the unit's own state (redeployment, reserve) scales them: they hold
// while the unit's sub-unit stamp, its kind and the leader's factor are those they were found under.
struct SUnitConsumptionMemo
{
  bool valid = false;
  bool navy = false;
  uint32_t stamp = 0;
  CFixedPoint factor;
  SUnitConsumption sum;
};

SUnitConsumption GetDailyConsumption(const CUnit& unit);
