// The beach strips along the coasts of a terrain quad: each coast pixel's items (by the kinds of its shore),
// then one triangle list over all items of the quad, with outer edges that wander with a noise between 0 and
// half a pixel from the shore, and one triangle per item that closes the gap to its neighbour's strip.
#pragma once

#include "graphics/shore.h"

#include <cstdint>
#include <functional>
#include <vector>

struct SBeachItem
{
  int32_t x = 0;
  int32_t y = 0;
  int32_t kind = 0;
  // The caller's value, carried.
  int32_t value = 0;
  // The vertices take the colour of the province at (x + dx, y + dy).
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t startOuterVertex = -1;
  int32_t endOuterVertex = -1;
  int32_t anchorVertex = 0;
  float startOuter[2] = {};
  float endOuter[2] = {};
  float innerStart[2] = {};
  float centre[2] = {};
};

// A quad's items, with the vertices and indices their geometry will take.
struct SBeachList
{
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
  std::vector<SBeachItem> items;
};

// Position relative to the quad's centre; the colour holds the province id, its low byte as red and its high
// byte as green.
struct SBeachVertex
{
  float x;
  float y;
  uint32_t colour;
};
static_assert(sizeof(SBeachVertex) == 12, "beach vertices are 12 bytes");

// The items of the land pixel (x, y), appended to the list.
void AppendBeachItems(SBeachList& list, int32_t x, int32_t y, int32_t value, int32_t dx, int32_t dy, int32_t width,
                      int32_t height, const WaterTest& water);
// The beach's width at a quad-relative point, from 0 to 0.5; the exponents are made on first use.
float BeachNoise(float x, float y, std::vector<double>& exponents);
// The item whose centre lies nearest to the item's inner start, among the items of another pixel or kind; -1
// when none lies closer than 2.
int32_t FindNearestBeachItem(const SBeachItem& item, const SBeachList& list);
// The list's vertices and indices; the items take their vertex numbers. quadCentre: the quad's centre in map
// pixels.
void BuildBeachMesh(SBeachList& list, float quadCentreX, float quadCentreY,
                    const std::function<int32_t(int32_t x, int32_t y)>& provinceIdAt, std::vector<double>& exponents,
                    std::vector<SBeachVertex>& vertices, std::vector<uint16_t>& indices);
