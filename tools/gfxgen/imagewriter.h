// Writers of the image files the texture loader reads: TGA (true colour, 24 or 32 bits, plain or run-length,
// either origin) and DDS (2D textures, cube maps and volumes with their levels, in A8R8G8B8, X8R8G8B8,
// A8B8G8R8 or DXT1, DXT3, DXT5 by a small block encoder of our own). Used by kestrel_gfxgen and by tests that
// build files in memory.
#pragma once

#include "gfx/devicetypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A8R8G8B8 values, rows from the top.
struct SPicture
{
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;

  SPicture() = default;
  SPicture(uint32_t w, uint32_t h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  uint32_t& At(uint32_t x, uint32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct STgaOptions
{
  // 24 (alpha dropped) or 32.
  int bits = 32;
  bool runLength = false;
  // The first row of the file is the top one (else the bottom one, the usual order).
  bool topOrigin = false;
};
std::vector<uint8_t> WriteTGA(const SPicture& picture, const STgaOptions& options);

// A country's flag of 93 x 64: three bands of its three colours (0xAARRGGBB, as common/country_colors.txt
// lists them), the middle one with a dark cross bar so that a flag stretched the wrong way shows it.
SPicture MakeCountryFlag(const uint32_t (&colours)[3]);

struct SDdsImage
{
  D3DFORMAT format = D3DFMT_A8R8G8B8;
  D3DRESOURCETYPE type = D3DRTYPE_TEXTURE;
  // levels[l]: one picture for a 2D texture, six faces (the device's order) for a cube map, the level's
  // slices for a volume. Sides halve from level to level as in the device.
  std::vector<std::vector<SPicture>> levels;
};
std::vector<uint8_t> WriteDDS(const SDdsImage& image);

// A level's bytes in a texture format: rows from the top; DXT in 4 × 4 blocks. The encoder is exact for
// blocks of at most two colours that 16 bits hold (DXT1: plus transparent black), DXT3 alphas that are
// multiples of 17, and DXT5 blocks whose alphas lie on the ramp between their smallest and largest.
std::vector<uint8_t> EncodeLevel(D3DFORMAT format, const SPicture& picture);
