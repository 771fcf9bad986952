// CNavalSortieOrder sails a fleet out along a list of waypoints, hunts the strongest enemy fleet it finds next to its
// way and ends at the last waypoint: rebased there when it is a port, else sent home. A move can extend the route.
#pragma once

#include "orders/navalorder.h"

#include "script/id.h"

#include <cstdint>
#include <vector>

class CNavalSortieOrder : public CNavalOrder
{
public:
  // Sets out from the fleet's base province, or from where it lies without a base; the target, when given, is the first
  // waypoint.
  CNavalSortieOrder(CUnit* unit, CProvince* target);

  // "start", one "provinces" a waypoint in route order, "current"; the base members before them.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // Out of battle, at a sea province within range.
  bool IsValid() const override;
  void Start() override { PlanRoute(); }
  // Ends at the last waypoint (sent home from one without a naval base); on the way the next waypoint is taken at
  // each one reached (the last one's port becoming the base), the strongest enemy fleet next to the fleet is hunted,
  // and an idle fleet resumes the route.
  bool Update() override;

  // A further waypoint at the route's end (none for null), and the route planned again.
  void AddWaypoint(CProvince* province);
  bool HasWaypoint(const CProvince* province) const;
  // Nothing while the order sends the fleet home. From the current waypoint (the first when none is) to the last, each
  // one the fleet may move into and does not lie in gets a leg from the point before it: the safe naval search for the
  // current one, which replaces the path, the plain one for the later legs, appended. A last waypoint without a naval
  // base is followed by the plain way home to the base province.
  void PlanRoute();

  const std::vector<CProvince*>& GetWaypoints() const { return m_Waypoints; }
  CProvince* GetStartProvince() const { return m_Start; }
  CProvince* GetCurrentWaypoint() const { return m_Current; }
  // The enemy fleet last chosen for attack; null when its id names no unit.
  CUnit* GetHunted() const;

private:
  CProvince* m_Start = nullptr;
  CProvince* m_Current = nullptr;
  std::vector<CProvince*> m_Waypoints;
  CID m_Hunted;
};
