// CRebaseOrder and CRebaseAirOrder send a fleet or an air unit to the base of another province. Until their own
// rules come, they are kept on the unit and saved with it like any order whose work is not built yet.
#pragma once

#include "orders/order.h"

#include <cstdint>

class CRebaseOrder : public CStandInOrder
{
public:
  CRebaseOrder(CUnit* unit, CProvince* target);
  // The id of the province whose base the unit makes for; 0 for none.
  int32_t GetTargetProvince() const;

protected:
  CRebaseOrder(CUnit* unit, CProvince* target, int32_t type) : CStandInOrder(unit, target, type) {}
};

class CRebaseAirOrder : public CRebaseOrder
{
public:
  CRebaseAirOrder(CUnit* unit, CProvince* target);
};
