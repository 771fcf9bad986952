// A unit's daily need of supplies and fuel in one pass over its sub-units: the leader's factor (a walk up the
// chain of command) is found once for both. Each value is what CUnit::GetSupplyConsumption and
// CUnit::GetFuelConsumption give.
#pragma once

#include "core/fixedpoint.h"

class CUnit;

struct SUnitConsumption
{
  CFixedPoint supplies;
  CFixedPoint fuel;
};

SUnitConsumption GetDailyConsumption(const CUnit& unit);
