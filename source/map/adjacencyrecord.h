// CAdjacency: one neighbour of a province, as the templates keep it and the adjacency cache stores it.
#pragma once

#include <cstdint>

enum EAdjacencyKind : int32_t
{
  ADJACENCY_PLAIN = 0,
  ADJACENCY_SEA = 1,
  ADJACENCY_RIVER = 2,
  ADJACENCY_IMPASSABLE = 3,
};

// One neighbour of a province; these 20 bytes are also the adjacency cache's record.
struct CAdjacency
{
  int32_t kind = ADJACENCY_PLAIN;
  int32_t neighbour = 0;
  // The province a crossing passes through; 0 for none.
  int32_t through = 0;
  // The terrain movement costs (in thousandths) summed along the line between the two unit points.
  int32_t cost = 0;
  // From this province's unit point to the neighbour's, in thousandths of a turn: 0 and 1000 point towards
  // smaller x, 500 towards larger x, 750 towards smaller y.
  int32_t direction = 0;
};
