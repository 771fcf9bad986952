// Texture pixel formats: how a level of each is laid out in memory, and the decoding of DXT blocks into
// A8R8G8B8 pixels (for back ends that take no compressed data, and for reading pixels of a DXT level).
#pragma once

#include "gfx/devicetypes.h"

#include <cstdint>
#include <vector>

// The largest side of a texture, and so of an image file read into one.
constexpr UINT MAX_TEXTURE_SIDE = 16384;

struct STextureFormat
{
  // Bytes of one block; a block is one pixel, or 4 × 4 pixels for the DXT formats.
  UINT blockBytes = 0;
  UINT blockSide = 1;
  // False for formats textures cannot have.
  bool supported = false;
};
STextureFormat DescribeTextureFormat(D3DFORMAT format);

// The size of mip level `level` of a width × height texture: halved per level, at least 1.
UINT LevelSide(UINT side, UINT level);
// Bytes of one row of blocks, rows of blocks, and bytes of a level in a texture format.
UINT LevelPitch(D3DFORMAT format, UINT width);
UINT LevelRows(D3DFORMAT format, UINT height);
// Levels of a full chain down to 1 × 1.
UINT FullLevelCount(UINT width, UINT height);

// Decodes a width × height DXT1, DXT3 or DXT5 level (blocks row by row) into A8R8G8B8 pixels, rows from the
// top. `data` holds LevelPitch × LevelRows bytes.
std::vector<uint32_t> DecodeDXT(D3DFORMAT format, const uint8_t* data, UINT width, UINT height);
