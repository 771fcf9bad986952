// The walks over province adjacencies that areas, their borders and theatres are built by.
#pragma once

#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <cstdint>
#include <vector>

// From the start along the adjacencies in stored order, each province taken as soon as it is reached, in the
// order a recursive walk would take them: joins(from, adjacency, neighbour) tells whether a neighbour of a taken
// province is taken too. The walk keeps its own stack, so a long chain of provinces is no risk.
template <typename Joins, typename Take> void WalkAdjacenciesDepthFirst(CProvince* start, Joins&& joins, Take&& take)
{
  struct SFrame
  {
    CProvince* province;
    int32_t next;
  };
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  std::vector<SFrame> stack;
  take(start);
  stack.push_back({start, 0});
  while (!stack.empty())
  {
    SFrame& top = stack.back();
    const CProvinceTemplate* shape = top.province->GetTemplate();
    if (shape == nullptr || top.next >= shape->GetAdjacencyCount())
    {
      stack.pop_back();
      continue;
    }
    CProvince* from = top.province;
    const CAdjacency& adjacency = shape->GetAdjacency(top.next++);
    CProvince* neighbour = state->GetProvince(adjacency.neighbour);
    if (neighbour == nullptr || !joins(static_cast<const CProvince*>(from), adjacency, static_cast<const CProvince*>(neighbour)))
      continue;
    take(neighbour);
    stack.push_back({neighbour, 0});
  }
}

// Each neighbour over an adjacency other than "impassable", in stored order.
template <typename Visit> void ForEachPassableNeighbour(const CProvince* province, Visit&& visit)
{
  const CProvinceTemplate* shape = province != nullptr ? province->GetTemplate() : nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (shape == nullptr || state == nullptr)
    return;
  for (const CAdjacency& adjacency : shape->GetAdjacencies())
    if (adjacency.kind != ADJACENCY_IMPASSABLE && adjacency.neighbour > 0)
      if (CProvince* neighbour = state->GetProvince(adjacency.neighbour))
        visit(neighbour);
}
