// The fleet missions that hunt other fleets around a sea zone: CPatrolOrder sweeps its zone, raids the convoys
// there every twelve hours and shadows the foreign fleet it meets; CNavalInterceptOrder waits in port for an
// enemy fleet it could beat next to its zone and chases it while it stays in range.
#pragma once

#include "orders/navalorder.h"

#include "script/id.h"

#include <cstdint>

class CPatrolOrder : public CNavalOrder
{
public:
  CPatrolOrder(CUnit* unit, CProvince* target);
  // A shadowed fleet is let go.
  ~CPatrolOrder() override;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // "provinces" with the shadowed fleet's id (the null id for none) after the naval keys.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Out of battle, at a sea province within range.
  bool IsValid() const override;
  void Start() override { Move(); }
  // Never ends by itself but for a lost base; moves, shadows and every twelve free hours raids convoys.
  bool Update() override;
  // "ORDER_PATROL_S" with "ACTION" the shadowing or the search.
  CString GetStatusText() const override;
  bool IsMission() const override { return true; }

  // Follows the shadowed fleet's next step, or else sweeps the zone (sails into it when away), then looks for
  // contacts.
  void Move();
  // The first foreign fleet in the fleet's province that it may shadow and finds becomes the shadowed one; a new
  // contact of the player's fleet is told with "PATROLTRACK".
  void TrackContacts();
  // The shadowed fleet; null when its id names no unit.
  CUnit* GetShadowed() const;
  // A country index the order command fills; -1 for none (the fleet saves it and gives it back on load).
  int32_t GetPatrolCountry() const { return m_PatrolCountry; }
  void SetPatrolCountry(int32_t country) { m_PatrolCountry = country; }
  int32_t GetSearchCountdown() const { return m_SearchCountdown; }

private:
  CID m_Shadowed;
  int32_t m_NeighbourIndex = 0;
  int32_t m_SearchCountdown = 0;
  int32_t m_PatrolCountry = -1;
};

class CNavalInterceptOrder : public CNavalOrder
{
public:
  using CNavalOrder::CNavalOrder;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // "provinces" with the intercepted fleet's id, while it exists, after the naval keys.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Out of battle, at a sea province within range.
  bool IsValid() const override;
  // A fleet away from its base's province goes home to wait there.
  void Start() override;
  // Never ends by itself but for a lost base: waits in port, chases a target found at the zone or next to it,
  // and goes home when it is gone, out of range or in a port.
  bool Update() override;
  // "ORDER_INTERCEPT_S" with "STATE" the attack, the way home or the wait.
  CString GetStatusText() const override;
  bool IsMission() const override { return true; }

  // The intercepted fleet; null when its id names no unit.
  CUnit* GetIntercepted() const;

private:
  CID m_Intercepted;
};
