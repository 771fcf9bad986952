// The geometry of a front line: where the provinces of a unit's plan border hostile land, chained from province
// to province (FrontChain), joined into as few paths as possible, smoothed, cut at the corners and laid out as a
// flat ribbon of fixed width whose first texture coordinate runs along the path.
#pragma once

#include "gfx/vectormath.h"

#include <cstdint>
#include <functional>
#include <vector>

// One path under construction: the plan provinces along it, one start a province and a closing one, and the
// hostile neighbours along it. The enemies of province j are enemies[starts[j] - 1] to enemies[starts[j + 1] - 1];
// consecutive provinces share the enemy that touches both.
struct FrontChain
{
  std::vector<int32_t> provinces;
  std::vector<int32_t> starts;
  std::vector<int32_t> enemies;

  void Reverse();
  void Append(const FrontChain& other);
};

// What the chains ask of the map: a province's adjacencies (neighbour ids in their stored order), whether one
// province is adjacent to another, and whether a neighbour is hostile land.
struct SFrontLineMap
{
  std::function<std::vector<int32_t>(int32_t)> neighbours;
  std::function<bool(int32_t, int32_t)> adjacent;
  std::function<bool(int32_t)> hostile;
};

// The chains of the plan's provinces, in list order; the last chain is dropped when it has no provinces.
std::vector<FrontChain> BuildFrontChains(const std::vector<int32_t>& plan, const SFrontLineMap& map);
// One pass joining chains that meet; true when it removed one.
bool MergeFrontChains(std::vector<FrontChain>& chains, const SFrontLineMap& map);
// Per province and each of its enemies, the midpoint of their centres.
std::vector<Vector2> FrontPathPoints(const FrontChain& chain, const std::function<Vector2(int32_t)>& centre);
// Two passes (strength 1, then 0.5) moving each point but the two at either end into its corner.
void SmoothFrontPath(std::vector<Vector2>& points);
// 2N - 2 points: the ends kept, each inner point cut into two at a quarter towards its neighbours.
std::vector<Vector2> SubdivideFrontPath(const std::vector<Vector2>& points);

// A ribbon vertex: the map position, the distance along the path and the edge (0 or 1).
struct SFrontVertex
{
  float x, y, u, v;
};
static_assert(sizeof(SFrontVertex) == 16);
// Two vertices a point, 3 map pixels either side along the averaged normal, and two triangles a segment.
void BuildFrontRibbon(const std::vector<Vector2>& points, std::vector<SFrontVertex>& vertices,
                      std::vector<uint16_t>& indices);
