// CConvoyShipCount: how many ships one convoy counts, set from the defines at the start.
#pragma once

#include <cstdint>

class CConvoyShipCount
{
public:
  static CConvoyShipCount* GetInstance();

  int32_t GetCount() const { return m_Count; }
  // The whole part of GLOBAL_TRANSPORT_CAPACITY; 0 without defines.
  void ResetFromDefines();

private:
  int32_t m_Count = 0;
};
