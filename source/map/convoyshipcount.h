// CConvoyShipCount: the world's count of convoy ships, set from the defines at the start and at every game
// state reset; convoys take their ships off it and give them back.
#pragma once

#include <cstdint>

class CConvoyShipCount
{
public:
  static CConvoyShipCount* GetInstance();

  int32_t GetCount() const { return m_Count; }
  // The whole part of GLOBAL_TRANSPORT_CAPACITY; 0 without defines.
  void ResetFromDefines();
  // Ships given back; negative to take them away.
  void Add(int32_t ships);

private:
  int32_t m_Count = 0;
};
