// CRebaseOrder and CRebaseAirOrder send a fleet or an air unit to the base of another province. The orders are
// kept on the unit and saved with it; carrying them out comes with the orders.
#pragma once

#include "orders/order.h"

#include <cstdint>

class CRebaseOrder : public COrder
{
public:
  CRebaseOrder(CUnit* unit, CProvince* target) : COrder(unit, target) {}
  // The id of the province whose base the unit makes for; 0 for none.
  int32_t GetTargetProvince() const;
  bool IsValid() const override { return true; }
  void Start() override {}
  bool Update() override { return true; }
  int32_t GetType() const override;
};

class CRebaseAirOrder : public CRebaseOrder
{
public:
  CRebaseAirOrder(CUnit* unit, CProvince* target) : CRebaseOrder(unit, target) {}
  int32_t GetType() const override;
};
