// The fleet missions that hunt other fleets in a sea zone: CPatrolOrder keeps a fleet in its zone and shadows
// the foreign fleets it meets.
#pragma once

#include "orders/order.h"

#include <cstdint>

// The "patrol" order as far as it is built: a stand-in that keeps the country the fleet patrols against, which
// the order command fills (not saved).
class CPatrolOrder : public CStandInOrder
{
public:
  CPatrolOrder(CUnit* unit, CProvince* target);
  // A country index; -1 for none.
  int32_t GetPatrolCountry() const { return m_PatrolCountry; }
  void SetPatrolCountry(int32_t country) { m_PatrolCountry = country; }

private:
  int32_t m_PatrolCountry = -1;
};
