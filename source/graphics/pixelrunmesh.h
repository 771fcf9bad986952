// The pixel-run mesh of one province: its pixels grouped into horizontal runs, runs of consecutive rows stacked
// into blocks while their ends follow the slopes of an edge-flag image, one quad per block, and the vertices it
// added welded. The map renderer appends every land province of a quad to the same arrays.
#pragma once

#include "core/point.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One flag byte per map pixel; a pixel outside the image reads 0.
struct SEdgeFlagImage
{
  const uint8_t* data = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;

  uint8_t At(int32_t x, int32_t y) const
  {
    if (data == nullptr || x < 0 || y < 0 || x >= width || y >= height)
      return 0;
    return data[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
  }
};

// pixels: relative to the centre, row by row and by x within a row. The origin is subtracted from every vertex;
// the province id is appended to ids until ids is as long as vertices. The 16-bit indices count from the start
// of vertices, which must hold fewer than 65,536 vertices (asserted).
void BuildPixelRunMesh(const std::vector<CPoint<int32_t>>& pixels, int32_t provinceId, const CPoint<int32_t>& origin,
                       const SEdgeFlagImage& flags, const CPoint<int32_t>& centre,
                       std::vector<CPoint<int32_t>>& vertices, std::vector<uint16_t>& indices,
                       std::vector<int32_t>& ids);

// One quad over the run from left + 1 to right on the row and the extra rows below it, its corners moved along
// the slopes of the flags at its two ends.
void EmitRunQuad(int32_t left, int32_t right, int32_t row, int32_t extraRows, const SEdgeFlagImage& flags,
                 const CPoint<int32_t>& centre, const CPoint<int32_t>& origin, std::vector<CPoint<int32_t>>& vertices,
                 std::vector<uint16_t>& indices);

// Equal vertices from firstVertex on become one, numbered in the order they first come; triangles from
// firstIndex on are renumbered and dropped when two of their corners became one.
void WeldMeshVertices(std::vector<CPoint<int32_t>>& vertices, std::vector<uint16_t>& indices, size_t firstVertex,
                      size_t firstIndex);
