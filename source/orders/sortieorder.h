// CNavalSortieOrder sails a fleet out along a list of waypoints. The hunt for enemy fleets along the route comes with
// the naval missions; until then the order plans and keeps its route, and a move can extend it.
#pragma once

#include "orders/order.h"

#include <cstdint>
#include <vector>

class CNavalSortieOrder : public CStandInOrder
{
public:
  // Sets out from the fleet's base province, or from where it lies without a base; the target, when given, is the first
  // waypoint.
  CNavalSortieOrder(CUnit* unit, CProvince* target);

  // "start", one "provinces" a waypoint in route order, "current"; the base members before them.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Start() override { PlanRoute(); }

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

private:
  CProvince* m_Start = nullptr;
  CProvince* m_Current = nullptr;
  std::vector<CProvince*> m_Waypoints;
};
