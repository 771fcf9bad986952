// Image files read from memory into texture levels: DDS (2D textures, cube maps and volumes in DXT1, DXT3, DXT5,
// A8R8G8B8, X8R8G8B8 or A8B8G8R8, with their mip levels) and TGA (true colour, 24 or 32 bits, plain or
// run-length, either origin). The readers check every field against the bytes given and never read past
// them; a fault gives false and the reason.
#pragma once

#include "gfx/pixelformat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SImageFile
{
  // D3DRTYPE_TEXTURE, D3DRTYPE_CUBETEXTURE or D3DRTYPE_VOLUMETEXTURE.
  D3DRESOURCETYPE type = D3DRTYPE_TEXTURE;
  // As stored: a TGA of 24 bits reads as X8R8G8B8 with X = 255, one of 32 bits as A8R8G8B8.
  D3DFORMAT format = D3DFMT_UNKNOWN;
  UINT width = 0;
  UINT height = 0;
  // Slices of a volume; 1 for the others.
  UINT depth = 1;
  UINT levels = 1;
  // Level l of face f at surfaces[f × levels + l] (cube maps have six faces in the device's face order, the
  // others one): rows of texels (DXT: of 4 × 4 blocks) from the top without padding, slice after slice, with
  // sides halved per level as in the device (LevelSide).
  std::vector<std::vector<uint8_t>> surfaces;

  UINT GetFaceCount() const { return type == D3DRTYPE_CUBETEXTURE ? 6 : 1; }
  const std::vector<uint8_t>& GetSurface(UINT face, UINT level) const { return surfaces[face * levels + level]; }
};

// True when the bytes begin with the DDS magic "DDS ".
bool IsDDSFile(const uint8_t* data, size_t size);
bool ReadDDS(const uint8_t* data, size_t size, SImageFile& image, std::string& error);
bool ReadTGA(const uint8_t* data, size_t size, SImageFile& image, std::string& error);
// A 2D texture of A8R8G8B8 or X8R8G8B8 texels with its levels as a DDS file, for ReadDDS to read back; false,
// with nothing written, for another kind or format or for surfaces that do not match their sides.
bool WriteDDS(const SImageFile& image, std::vector<uint8_t>& out);
// A DDS file by its magic, anything else as a TGA file (which has none).
bool ReadImageFile(const uint8_t* data, size_t size, SImageFile& image, std::string& error);
