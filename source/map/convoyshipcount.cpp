#include "map/convoyshipcount.h"

#include "config/defines.h"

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
