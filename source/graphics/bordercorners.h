// The border-corner geometry of a quad: one small square (or, where the map cuts a pixel along a diagonal, a
// triangle) per border pixel of a province, whose vertices carry the slot of the border's entry in the border
// texture and the pixel's border codes; and the packing of its vertices for the quad cache.
#pragma once

#include "core/point.h"

#include <cstdint>
#include <vector>

// What the border-corner step reads of one province's texture record: one entry per outline pixel (two for a
// pixel cut along a diagonal), its point relative to the province's origin, its cut kind (0 the whole square,
// 1 to 4 a triangle) and the direction of the neighbouring province (0, 0 for a pixel's first entry).
struct SProvinceTextureRecord
{
  int32_t id = 0;
  // The province's origin minus the quad's centre.
  CPoint<float> offset;
  std::vector<CPoint<int32_t>> entries;
  std::vector<CPoint<float>> points;
  std::vector<int32_t> cutKinds;
  std::vector<CPoint<int32_t>> neighbourOffsets;
};

// Position relative to the quad's centre; u and v the slot (mod 512, div 512); packed: the pixel's scaled border
// code in blue, the neighbour province's id in red (low byte) and green (high byte), the scaled corner code in
// alpha; cornerU 1 on the pixel's right edge, cornerV 1 on its upper edge.
struct SBorderCornerVertex
{
  float x;
  float y;
  uint16_t u;
  uint16_t v;
  uint32_t packed;
  float cornerU;
  float cornerV;
  bool operator==(const SBorderCornerVertex&) const = default;
};
static_assert(sizeof(SBorderCornerVertex) == 24, "a corner vertex is built in 24 bytes");

// The cache's form: the corner flags folded into the position (1000 pixels off either way).
struct SPackedBorderCornerVertex
{
  int16_t x;
  int16_t y;
  uint16_t u;
  uint16_t v;
  uint32_t packed;
};
static_assert(sizeof(SPackedBorderCornerVertex) == 12, "the cache holds 12 bytes a corner vertex");

SPackedBorderCornerVertex PackBorderCornerVertex(const SBorderCornerVertex& vertex);

// A quad's corner geometry never holds more than this.
constexpr size_t MAX_CORNER_VERTICES = 10000;
constexpr size_t MAX_CORNER_INDICES = 20000;

struct SWeldResult
{
  int32_t verticesRemoved = 0;
  int32_t trianglesRemoved = 0;
};
// Vertices without border codes go with their triangles; equal vertices become one, numbered in the order they
// first come; triangles with two corners become one go.
SWeldResult WeldBorderCorners(std::vector<SBorderCornerVertex>& vertices, std::vector<uint16_t>& indices);
