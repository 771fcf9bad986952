// COrder: what a unit has been told to do. CRebaseOrder and CRebaseAirOrder send a fleet or an air unit to
// the base of another province. The orders are kept on the unit; carrying them out comes with the orders.
#pragma once

#include <cstdint>

class COrder
{
public:
  COrder() = default;
  COrder(const COrder&) = delete;
  COrder& operator=(const COrder&) = delete;
  virtual ~COrder() = default;
};

class CRebaseOrder : public COrder
{
public:
  explicit CRebaseOrder(int32_t targetProvince) : m_Target(targetProvince) {}
  int32_t GetTargetProvince() const { return m_Target; }

private:
  int32_t m_Target;
};

class CRebaseAirOrder : public CRebaseOrder
{
public:
  explicit CRebaseAirOrder(int32_t targetProvince) : CRebaseOrder(targetProvince) {}
};
