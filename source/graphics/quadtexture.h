// The terrain offset texture of a quad: for each map pixel of its land, the terrain graphics of the pixel and of
// its left, lower-left and lower neighbours, so that the terrain effect can blend tiles across pixel edges.
#pragma once

#include "graphics/bordercorners.h"

#include <cstdint>
#include <functional>
#include <vector>

// What the texture needs of a map pixel's terrain entry: its "priority" (negative when not given) and whether its
// terrain is water.
struct STexelTerrain
{
  int32_t priority = -1;
  bool water = false;
};
using TexelTerrainAt = std::function<STexelTerrain(int32_t x, int32_t y)>;

// The texture's placement: the quad's land box grown by two pixels on every side.
struct STexturePlacement
{
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int32_t sizeX = 0;
  int32_t sizeY = 0;
  bool operator==(const STexturePlacement&) const = default;
};
STexturePlacement PlaceTexture(int32_t x0, int32_t y0, int32_t width, int32_t height);

// The texels (blue, green, red, alpha in memory order, rows from the top) of the records' pixels: blue the
// pixel's own priority, green its lower-left neighbour's, red its left neighbour's and alpha its lower
// neighbour's, each times 256 / the terrain texture count. A value also fills the neighbouring texels that no
// pixel has written yet; water pixels write nothing, and texels that nothing reaches stay 0xFF.
// The eight neighbours of texel (x, y) in an image of 4-byte texels whose byte at the channel is still 0xFF (unset)
// take the value; towards row 0 and column 0 the fill stops at row 1 and column 1, and it never passes the image.
void FillUnsetNeighbours(uint8_t* texels, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t value,
                         int32_t channel);

std::vector<uint8_t> DrawTerrainOffsetTexels(const STexturePlacement& placement,
                                             const std::vector<SProvinceTextureRecord>& records,
                                             int32_t terrainTextureCount, int32_t mapHeight,
                                             const TexelTerrainAt& terrainAt);
