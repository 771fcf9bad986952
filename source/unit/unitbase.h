// CUnitBase: where units are based: a province's air base or naval base, or a carrier. The units are not
// owned.
#pragma once

#include "core/list.h"

class CProvince;
class CUnit;

class CUnitBase
{
public:
  CUnitBase() = default;
  CUnitBase(const CUnitBase&) = delete;
  CUnitBase& operator=(const CUnitBase&) = delete;
  virtual ~CUnitBase() = default;

  // The province the base stands in; null where it is no province's.
  virtual CProvince* GetProvince() const { return nullptr; }
  virtual bool IsCarrier() const { return false; }

  const CList<CUnit*>& GetUnits() const { return m_Units; }
  // Each unit once.
  void AddUnit(CUnit* unit);
  void RemoveUnit(CUnit* unit) { m_Units.Remove(unit); }
  void RemoveAllUnits() { m_Units.RemoveAll(); }

private:
  CList<CUnit*> m_Units;
};

inline void CUnitBase::AddUnit(CUnit* unit)
{
  if (!m_Units.Contains(unit))
    m_Units.Append(unit);
}
