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

SUnitConsumption GetDailyConsumption(const CUnit& unit);

// While a scope is open on the thread, CUnit::GetLeaderTraitValue keeps each commander's value (by unit and kind)
// that the units below it ask for: for a walk over a country's units that changes none of them, whose units share
// their chains of command.
class CCommanderTraitScope
{
public:
  CCommanderTraitScope();
  ~CCommanderTraitScope();
  CCommanderTraitScope(const CCommanderTraitScope&) = delete;
  CCommanderTraitScope& operator=(const CCommanderTraitScope&) = delete;

  // The commander's GetLeaderTraitValue(kind), kept while a scope is open.
  static CFixedPoint ValueOf(const CUnit& commander, int32_t kind);
};
