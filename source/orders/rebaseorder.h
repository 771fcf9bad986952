// CRebaseOrder and CRebaseAirOrder send a fleet or an air unit to the base of another province. The orders are
// kept on the unit; carrying them out comes with the orders.
#pragma once

#include "orders/order.h"

#include <cstdint>

class CRebaseOrder : public COrder
{
public:
  explicit CRebaseOrder(int32_t targetProvince, CUnit* unit = nullptr, CProvince* target = nullptr)
      : COrder(unit, target), m_Target(targetProvince)
  {
  }
  int32_t GetTargetProvince() const { return m_Target; }
  bool IsValid() const override { return true; }
  void Start() override {}
  bool Update() override { return true; }
  int32_t GetType() const override;

private:
  int32_t m_Target;
};

class CRebaseAirOrder : public CRebaseOrder
{
public:
  explicit CRebaseAirOrder(int32_t targetProvince, CUnit* unit = nullptr, CProvince* target = nullptr)
      : CRebaseOrder(targetProvince, unit, target)
  {
  }
  int32_t GetType() const override;
};
