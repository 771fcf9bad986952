/*
 * Sails a fleet along stored waypoints, with m_Current marking where the route is resumed.
 * PlanRoute turns the list from that point on into a path, and Update moves the mark forward as
 * waypoints are reached. Update also diverts the fleet to enemies in neighbouring sea provinces;
 * the list and the mark outlast such a chase, so planning again once the fleet stands still picks
 * the route up. Waypoints and the mark are saved with the order, the hunted fleet is not written
 * here.
 */
#include "orders/sortieorder.h"

#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "orders/order_local.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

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

bool IsSea(const CProvince* province)
{
  // A null province or one without a template is not sea either, so this is more than the opposite
  // of land.
  return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

bool HasNavalBase(const CProvince* province) { return province != nullptr && province->GetNavalBaseLevel() > CFixedPoint(); }
} // namespace

CNavalSortieOrder::CNavalSortieOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target)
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
  CNavalOrder::WriteMembers(writer);
  if (m_Start != nullptr)
    writer.WriteMember(KEYWORD_START, m_Start->GetId());
  // The entries are used without a null test, which holds because the constructor, ReadMember and
  // AddWaypoint each refuse to store null.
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
  default: CNavalOrder::ReadMember(reader, key); return;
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
  // A current waypoint that is not in the list makes the planning start over from the first one.
  auto first = std::find(m_Waypoints.begin(), m_Waypoints.end(), m_Current);
  if (first == m_Waypoints.end())
    first = m_Waypoints.begin();
  CProvince* from = unit->GetLocation();
  // Stays true until a leg is really added, so the first leg found drops the old path and later
  // ones extend it. With waypoints A, B, C and no way to A, the leg to B starts at the fleet's
  // location and replaces the path, then C is appended from B.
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

int32_t CNavalSortieOrder::GetType() const { return KEYWORD_SORTIE; }

bool CNavalSortieOrder::IsValid() const
{
  const CUnit* fleet = GetUnit();
  return fleet != nullptr && !fleet->IsInCombat() && IsSea(GetProvince()) && IsTargetInRange();
}

CUnit* CNavalSortieOrder::GetHunted() const
{
  // The cast also gives null when the id belongs to an object that is not a unit.
  return m_Hunted.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_Hunted));
}

bool CNavalSortieOrder::Update()
{
  CUnit* fleet = GetUnit();
  if (fleet == nullptr || GetBaseProvince(*fleet) == nullptr)
    return false;
  if (fleet->IsInCombat())
    return true;
  CProvince* here = fleet->GetLocation();
  // Tested before the repairs and before the waypoint advance, so a fleet that has arrived ends
  // the order even when damaged.
  if (!m_Waypoints.empty() && here == m_Waypoints.back())
  {
    if (!HasNavalBase(here))
      ReturnToBase();
    return false;
  }
  if (NeedsRepairs())
  {
    GoToNearestNavalBase();
    return true;
  }
  if (here != nullptr && here == m_Current)
  {
    auto at = std::find(m_Waypoints.begin(), m_Waypoints.end(), m_Current);
    if (at != m_Waypoints.end() && at + 1 != m_Waypoints.end())
    {
      // With A, B, C, reaching A makes B current. Reaching B makes C current, and a port at C
      // becomes the base already now, before the fleet arrives.
      m_Current = *(at + 1);
      if (m_Current == m_Waypoints.back() && HasNavalBase(m_Current))
        fleet->SetBase(&m_Current->GetNavalBase());
    }
  }
  if (here != nullptr && here->GetTemplate() != nullptr)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    CUnit* best = nullptr;
    CFixedPoint bestRatios;
    for (const CAdjacency& adjacency : here->GetTemplate()->GetAdjacencies())
    {
      const CProvince* next = state->GetProvince(adjacency.neighbour);
      if (!IsSea(next))
        continue;
      CUnit* found = FindInterceptTarget(*fleet, next, this);
      if (found == nullptr)
        continue;
      const CFixedPoint ratios = found->SumStrengthRatios();
      // A first find is taken even at a ratio of zero, and on a tie the earlier neighbour stays:
      // 2, 3, 3 picks the second.
      if (best == nullptr || ratios > bestRatios)
      {
        best = found;
        bestRatios = ratios;
      }
    }
    if (best != nullptr)
    {
      m_Hunted = best->GetId();
      RouteFleetIfElsewhere(best->GetLocation(), *fleet, true, true);
    }
  }
  if (!fleet->IsMoving() && !fleet->IsInCombat())
    PlanRoute();
  return true;
}
