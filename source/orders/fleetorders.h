// The fleet missions that only move between ports and fleets: CReserveOrder holds a fleet in a port of its own
// country as a reserve; CJoinFleetOrder sails to another fleet and merges into it.
#pragma once

#include "map/keptroute.h"
#include "orders/navalorder.h"

#include "script/id.h"

class CReserveOrder : public CNavalOrder
{
public:
  using CNavalOrder::CNavalOrder;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // Out of battle, to a naval base of the fleet's own country within its range.
  bool IsValid() const override;
  // The base moves to the target; a fleet elsewhere sails there.
  void Start() override;
  // Goes on while the fleet is on its way or lies in the target port.
  bool Update() override;
  // What a reserve hands the fleets of its port is not settled: it changes nothing.
  void DailyUpdate() override {}
};

class CJoinFleetOrder : public CNavalOrder
{
public:
  using CNavalOrder::CNavalOrder;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // "join_fleet" with the fleet's id after the naval keys.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsValid() const override { return IsTargetInRange(); }
  // Without a fleet to join, the order's target id names it; then the fleet follows it.
  void Start() override;
  // The way is planned again when the other fleet has moved.
  void DailyUpdate() override;
  // Ends once the other fleet took the ships over in the province both share, or (sent home) once it is gone.
  bool Update() override;
  // "ORDER_JOIN_FLEET_S" with the other fleet's name; empty without one.
  CString GetStatusText() const override;

  // The fleet to join; null when its id names no unit.
  CUnit* GetFleet() const;
  void SetFleet(const CID& fleet) { m_Fleet = fleet; }
  // The plain way to the other fleet, unless the path already leads there first; the destination follows it.
  void FollowFleet();
  // Where the other fleet was last followed to; null before.
  CProvince* GetDestination() const { return m_Destination; }

private:
  CID m_Fleet;
  CProvince* m_Destination = nullptr;
  // The way last planned, machine-local: a read order plans afresh.
  CKeptFleetRoute m_Route;
};
