#include "map/convoyshipcount.h"

#include "config/defines.h"

#include <algorithm>

CConvoyShipCount* CConvoyShipCount::GetInstance()
{
  static CConvoyShipCount instance;
  return &instance;
}

void CConvoyShipCount::ResetFromDefines()
{
  const CDefines* defines = GetDefines();
  m_Count = defines != nullptr ? defines->GetEconomy(DEFINE_ECONOMY_GLOBAL_TRANSPORT_CAPACITY).GetTruncated() : 0;
}

void CConvoyShipCount::Add(int32_t ships)
{
  m_Count = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_Count} + ships, INT32_MIN, INT32_MAX));
}
