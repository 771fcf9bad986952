/*
 * Answers a fleet's route search from memory while the inputs it depends on are unchanged.
 * FindPath has Read fill a scratch set of inputs, compares it with the set stored at the last
 * search, and runs CPathFind again only when they differ. The thread's count of unstamped reads,
 * compared before and after a search, helps decide whether its result may be given again.
 */
#include "map/keptroute.h"

#include "core/listvalues.h"
#include "diplomacy/relationflags.h"
#include "diplomacy/relationties.h"
#include "economy/convoyroutestamps.h"
#include "map/map.h"
#include "map/pathfind.h"
#include "province/province.h"
#include "unit/unit.h"

#include <cassert>

void CKeptFleetRoute::Read(const CUnit& unit, const CProvince& start, const CProvince& target, SInputs& inputs)
{
  const CMap* map = GetMap();
  inputs.unit = &unit;
  inputs.start = start.GetId();
  inputs.target = target.GetId();
  inputs.location = unit.GetLocation() != nullptr ? unit.GetLocation()->GetId() : -1;
  inputs.owner = unit.GetOwner().GetIndex();
  inputs.clock = CConvoyRouteStamps::GetClock();
  inputs.world = CConvoyRouteStamps::GetWorld();
  inputs.flags = CRelationFlags::GetChangeCount();
  inputs.ties = CRelationTies::GetChangeCount();
  inputs.graph = map != nullptr ? map->GetGraphSerial() : 0;
  // A port's naval base, its holder's friendship and the owner's area decide these, which no stamp follows.
  inputs.mayLieAtStart = unit.MayEnter(&start);
  inputs.mayLieAtTarget = unit.MayEnter(&target);
  const int32_t terrains = map != nullptr ? map->GetSearchGraph().terrainCount : 0;
  inputs.terrainModifiers.clear();
  for (int32_t terrain = 0; terrain < terrains; ++terrain)
    inputs.terrainModifiers.push_back(unit.GetTerrainMovementModifier(terrain));
}

bool CKeptFleetRoute::FindPath(const CUnit& unit, CProvince* start, CProvince* target)
{
  m_WasKept = false;
  if (start == nullptr || target == nullptr)
  {
    // A null end also drops the kept route, so the next valid call searches afresh.
    m_Kept = false;
    m_Found = false;
    m_Route.clear();
    return false;
  }
  Read(unit, *start, *target, m_Scratch);
  if (m_Kept && m_Scratch == m_Inputs)
  {
    m_WasKept = true;
#ifndef NDEBUG
    CList<int32_t> found;
    const bool again = CPathFind().FindPath(&unit, start, target, found);
    assert(again == m_Found && ListValues(found) == m_Route);
#endif
    return m_Found;
  }
  // The count is not reset, so only its growth matters: 7 before and 7 after means this search
  // noted none.
  const uint64_t reads = t_UnstampedReads;
  CList<int32_t> found;
  m_Found = CPathFind().FindPath(&unit, start, target, found);
  m_Route = ListValues(found);
  // Only a plain fleet's search reads nothing beyond the inputs kept.
  m_Kept = reads == t_UnstampedReads && unit.IsNavy() && !unit.IsMissile();
  // Swapping hands the old terrain list's storage to the next Read, which clears and refills it.
  std::swap(m_Inputs, m_Scratch);
  return m_Found;
}
