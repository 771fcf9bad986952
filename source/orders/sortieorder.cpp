#include "orders/sortieorder.h"

#include "map/pathfind.h"
#include "orders/order_local.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
// A province id read under the key, or null for none or one outside the game's table.
CProvince* ReadProvince(ScriptReader& reader)
{
  int32_t id = 0;
  if (!ReadStateProvinceId(reader, id) || id <= 0)
    return nullptr;
  return CCurrentGameState::GetExisting()->GetProvince(id);
}
} // namespace

CNavalSortieOrder::CNavalSortieOrder(CUnit* unit, CProvince* target) : CStandInOrder(unit, target, KEYWORD_SORTIE)
{
  if (unit != nullptr)
  {
    m_Start = GetBaseProvince(*unit);
    if (m_Start == nullptr)
      m_Start = unit->GetLocation();
  }
  if (target != nullptr)
    m_Waypoints.push_back(target);
}

void CNavalSortieOrder::WriteMembers(ScriptWriter& writer) const
{
  CStandInOrder::WriteMembers(writer);
  if (m_Start != nullptr)
    writer.WriteMember(KEYWORD_START, m_Start->GetId());
  for (const CProvince* waypoint : m_Waypoints)
    writer.WriteMember(KEYWORD_PROVINCES, waypoint->GetId());
  if (m_Current != nullptr)
    writer.WriteMember(KEYWORD_CURRENT, m_Current->GetId());
}

void CNavalSortieOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_START: m_Start = ReadProvince(reader); return;
  case KEYWORD_CURRENT: m_Current = ReadProvince(reader); return;
  case KEYWORD_PROVINCES:
    // A loaded order is made without a target, so the waypoints read are the whole route.
    if (CProvince* waypoint = ReadProvince(reader))
      m_Waypoints.push_back(waypoint);
    return;
  default: CStandInOrder::ReadMember(reader, key); return;
  }
}

void CNavalSortieOrder::AddWaypoint(CProvince* province)
{
  if (province != nullptr)
    m_Waypoints.push_back(province);
  PlanRoute();
}

bool CNavalSortieOrder::HasWaypoint(const CProvince* province) const
{
  return std::find(m_Waypoints.begin(), m_Waypoints.end(), province) != m_Waypoints.end();
}

void CNavalSortieOrder::PlanRoute()
{
  CUnit* unit = GetUnit();
  if (IsReturningToBase() || unit == nullptr || m_Waypoints.empty())
    return;
  if (m_Current == nullptr)
    m_Current = m_Waypoints.front();
  auto first = std::find(m_Waypoints.begin(), m_Waypoints.end(), m_Current);
  if (first == m_Waypoints.end())
    first = m_Waypoints.begin();
  CProvince* from = unit->GetLocation();
  bool replace = true;
  for (auto it = first; it != m_Waypoints.end(); ++it)
  {
    CProvince* waypoint = *it;
    if (waypoint == unit->GetLocation() || !unit->CanMoveInto(waypoint))
      continue;
    const bool added = *it == m_Current ? AddUnitPathLeg(CSafeNavalPathFind(), *unit, from, waypoint, replace)
                                        : AddUnitPathLeg(CPathFind(), *unit, from, waypoint, replace);
    if (added)
    {
      replace = false;
      from = waypoint;
    }
  }
  CProvince* last = m_Waypoints.back();
  CProvince* base = GetBaseProvince(*unit);
  if (last->GetNavalBaseLevel() > CFixedPoint() || base == nullptr || base == unit->GetLocation() ||
      !unit->CanMoveInto(base))
    return;
  AddUnitPathLeg(CPathFind(), *unit, last, base, replace);
}
