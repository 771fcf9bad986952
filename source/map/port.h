// CPort: the port of a coastal province with a naval base, toward the sea zone its naval base opens onto.
#pragma once

#include <cstdint>

class CProvince;

class CPort
{
public:
  CPort(CProvince* province, int32_t seaZoneId) : m_Province(province), m_SeaZone(seaZoneId) {}
  CPort(const CPort&) = delete;
  CPort& operator=(const CPort&) = delete;

  CProvince* GetProvince() const { return m_Province; }
  // The sea zone's province id.
  int32_t GetSeaZone() const { return m_SeaZone; }

private:
  CProvince* m_Province;
  int32_t m_SeaZone;
};
