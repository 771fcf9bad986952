// FindPath as the path search is written down: fresh arrays for every search and the open list as a chain
// sorted by f, a new entry going before the first entry whose f is the same or greater. Tests and the
// path-finding benchmark hold the engine's search against it: the two must find the same routes.
#pragma once

#include "country/country.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "newtonroot.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <vector>

// The estimate as written down: 32-bit sums and Newton's integer square root.
inline CFixedPoint LiteralEstimate(const CProvinceTemplate& from, const CProvinceTemplate& target, int32_t width)
{
  int32_t dx = target.GetCenterX() - from.GetCenterX();
  const int32_t dy = target.GetCenterY() - from.GetCenterY();
  // The map joins at its east and west edges, so the shorter way round counts: with a width of
  // 100, a dx of 90 becomes -10 and a dx of -90 becomes 10.
  if (dx < -(width / 2))
    dx += width;
  if (dx > width / 2)
    dx -= width;
  // The root drops its fraction before the scaling by 1.25: offsets of 3 and 4 give 5, and so an
  // estimate of 6.25.
  return CFixedPoint(static_cast<int32_t>(NewtonIntegerSqrt(dx * dx + dy * dy))) * CFixedPoint::FromRaw(1250);
}

inline bool LiteralFindPath(const CPathFind& policy, const CUnit* unit, CProvince* start, CProvince* target,
                            CList<int32_t>& path)
{
  if (unit == nullptr || start == nullptr || target == nullptr || !policy.IsValidTarget(unit, start, target))
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CMap& map = *GetMap();
  const int32_t count = state->GetProvinceCount();
  // Set when a province is first priced, not when it leaves the open list, so each enters the
  // chain at most once and its first g and parent stay.
  std::vector<uint8_t> visited(static_cast<size_t>(count), 0);
  std::vector<CProvincePathNode> nodes(static_cast<size_t>(count));
  std::vector<int32_t> next(static_cast<size_t>(count), -1);
  const int32_t s = start->GetId();
  visited[static_cast<size_t>(s)] = 1;
  nodes[static_cast<size_t>(s)] = {start, CFixedPoint(), CFixedPoint(), nullptr};

  // Matters to air units alone: when set, it stands in for MayEnter on every step of the search,
  // not just near the target.
  bool landlockedAccess = false;
  const CCountry* holder = target->GetController().GetCountry();
  if (holder != nullptr && target->GetOwnerArea()->IsLandlocked() && holder->GetNeighbours().GetSize() == 1)
    landlockedAccess = holder->GetRelation(holder->GetNeighbours().GetHeadData()).HasMilitaryAccess();

  int32_t head = s;
  while (head != -1)
  {
    const int32_t p = head;
    head = next[static_cast<size_t>(p)];
    // References and parent pointers into nodes stay valid because the vector is never resized
    // during the search.
    CProvincePathNode& node = nodes[static_cast<size_t>(p)];
    if (policy.IsGoal(unit, target, node.province))
    {
      node.BuildPath(path);
      break;
    }
    const CProvinceTemplate& provinceTemplate = *node.province->GetTemplate();
    for (int32_t k = 0; k < provinceTemplate.GetAdjacencyCount(); ++k)
    {
      const CAdjacency& adjacency = provinceTemplate.GetAdjacency(k);
      const int32_t n = adjacency.neighbour;
      if (visited[static_cast<size_t>(n)])
        continue;
      CProvince* neighbour = state->GetProvince(n);
      // A refusal here leaves the province unvisited, so it can still be entered from another
      // neighbour.
      if (!unit->IsAir() && !policy.CanEnter(unit, target, node.province, neighbour, adjacency))
        continue;
      if (unit->IsAir() && (neighbour == node.province || !(landlockedAccess || unit->MayEnter(neighbour))))
        continue;
      CFixedPoint cost;
      if (unit->IsAir())
      {
        cost = CFixedPoint::One();
        if (!unit->IsMissile() && unit->GetOrderType() != KEYWORD_AIR_SUPERIORITY)
          cost += neighbour->GetAntiAirLevel().GetTruncated();
      }
      else
        policy.StepCost(cost, provinceTemplate, k, map, *unit);
      // A negative cost bars the step, but unlike a refusal above it still marks the province
      // visited, which closes it to later approaches too.
      if (cost >= 0)
      {
        const CFixedPoint g = node.g + cost;
        const CFixedPoint f = g + LiteralEstimate(*neighbour->GetTemplate(), *target->GetTemplate(), map.GetWidth());
        nodes[static_cast<size_t>(n)] = {neighbour, f, g, &node};
        // With f values 3, 5, 5, 8 in the chain, a new 5 goes right after the 3 and is taken
        // before the older fives.
        if (head == -1 || nodes[static_cast<size_t>(head)].f >= f)
        {
          next[static_cast<size_t>(n)] = head;
          head = n;
        }
        else
        {
          int32_t before = head;
          while (next[static_cast<size_t>(before)] != -1 && nodes[static_cast<size_t>(next[static_cast<size_t>(before)])].f < f)
            before = next[static_cast<size_t>(before)];
          next[static_cast<size_t>(n)] = next[static_cast<size_t>(before)];
          next[static_cast<size_t>(before)] = n;
        }
      }
      visited[static_cast<size_t>(n)] = 1;
    }
  }
  // The caller must pass an empty path, since its emptiness is the only sign that no goal was
  // reached.
  if (path.IsEmpty())
    return false;
  // Dropped after the test, so a route of a single entry succeeds with an empty path.
  path.RemoveHead();
  return true;
}
