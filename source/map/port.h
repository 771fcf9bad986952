// CPort: the port of a coastal province with a naval base, toward the sea zone its naval base opens onto,
// and the fleets lying in it.
#pragma once

#include "core/list.h"

#include <cstdint>

class CProvince;
class CUnit;

class CPort
{
public:
  CPort(CProvince* province, int32_t seaZoneId) : m_Province(province), m_SeaZone(seaZoneId) {}
  CPort(const CPort&) = delete;
  CPort& operator=(const CPort&) = delete;

  CProvince* GetProvince() const { return m_Province; }
  // The sea zone's province id.
  int32_t GetSeaZone() const { return m_SeaZone; }

  // The fleets in port, in the order they came; not owned.
  const CList<CUnit*>& GetUnits() const { return m_Units; }
  void AddUnit(CUnit* fleet) { m_Units.Append(fleet); }
  void RemoveUnit(CUnit* fleet) { m_Units.Remove(fleet); }
  void RemoveAllUnits() { m_Units.RemoveAll(); }

private:
  CProvince* m_Province;
  int32_t m_SeaZone;
  CList<CUnit*> m_Units;
};
