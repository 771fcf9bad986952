// What the coast around one land pixel gives: the animated shore waves on the water pixels beside it, and the
// kinds of the beach strips along its edges. Both read only which pixels around it are water; nothing comes of
// a pixel on the map's outermost ring.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// One shore wave: the water pixel (or corner pixel) it belongs to, its type (0 to 51: up 0-6, down 7-13, right
// 14-20, left 21-27, up-right 28-33, up-left 34-39, down-right 40-45, down-left 46-51) and its two end points
// relative to that pixel, each coordinate -0.5, 0 or 0.5. Also the form in which the quad cache stores it.
struct SShoreWave
{
  int32_t x;
  int32_t y;
  int32_t type;
  float x1;
  float y1;
  float x2;
  float y2;
  bool operator==(const SShoreWave&) const = default;
};
static_assert(sizeof(SShoreWave) == 28, "the quad cache holds 28 bytes a wave");

// Whether a map pixel is water; y grows downwards.
using WaterTest = std::function<bool(int32_t x, int32_t y)>;

// The waves of the land pixel (x, y) on a map of that size, appended in their order: the straight neighbours
// down, up, right, left, then the diagonal ones up-left, up-right, down-left, down-right.
void AppendShoreWaves(int32_t x, int32_t y, int32_t width, int32_t height, const WaterTest& water,
                      std::vector<SShoreWave>& waves);

// The beach kinds of the land pixel, in the order they are found: 1 to 4 along a straight edge (right, left,
// lower, upper), 5 to 11 around a corner, 12 to 15 in a notch.
std::vector<int32_t> ClassifyShorePixel(int32_t x, int32_t y, int32_t width, int32_t height, const WaterTest& water);
