/*
 * Answers size questions about texture levels and unpacks DXT blocks into 32-bit pixels. The size
 * functions all take block bytes and block side from DescribeTextureFormat, so a new format starts
 * there. DecodeDXT walks the blocks, DecodeBlock handles the alpha half, and DecodeColours the
 * colour half that the three DXT formats share.
 */
#include "gfx/pixelformat.h"

#include <algorithm>

namespace
{
// The top bits are repeated in the empty low bits so that full intensity stays full: 31 becomes
// 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
uint32_t Expand565(uint16_t c)
{
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// a × (3 − k) / 3 + b × k / 3 per channel, for k = 1 or 2; k = 3 halves (the three-colour mode).
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t divisor)
{
  uint32_t result = 0;
  // Stopping at shift 16 leaves the alpha byte 0, which lets DecodeBlock OR its own alpha in.
  for (int shift = 0; shift <= 16; shift += 8)
    result |= ((Channel(a, shift) * wa + Channel(b, shift) * wb) / divisor) << shift;
  return result;
}

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The colour half of a block: 16 RGB values (alpha not set); three colours and transparent black when the
// block asks for it (DXT1 with c0 ≤ c1); `transparent` marks those pixels.
void DecodeColours(const uint8_t* block, bool allowThreeColours, uint32_t rgb[16], bool transparent[16])
{
  const uint16_t c0 = Word(block), c1 = Word(block + 2);
  uint32_t palette[4] = {Expand565(c0), Expand565(c1), 0, 0};
  // The raw 16-bit values are compared, not the expanded colours. In three-colour mode palette[3]
  // stays 0.
  const bool three = allowThreeColours && c0 <= c1;
  if (three)
    palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
  else
  {
    palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
    palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
  }
  // Two bits per pixel, first pixel lowest. The last byte is widened before its shift because a
  // promoted int would reach the sign bit.
  const uint32_t bits = static_cast<uint32_t>(block[4]) | block[5] << 8 | block[6] << 16 |
                        static_cast<uint32_t>(block[7]) << 24;
  for (int i = 0; i < 16; ++i)
  {
    const uint32_t index = (bits >> (2 * i)) & 3;
    rgb[i] = palette[index];
    transparent[i] = three && index == 3;
  }
}

void DecodeBlock(D3DFORMAT format, const uint8_t* block, uint32_t out[16])
{
  uint32_t rgb[16];
  bool transparent[16];
  if (format == D3DFMT_DXT1)
  {
    DecodeColours(block, true, rgb, transparent);
    for (int i = 0; i < 16; ++i)
      out[i] = transparent[i] ? 0 : 0xFF000000u | rgb[i];
    return;
  }
  // DXT3 and DXT5 put 8 alpha bytes before the colours and use four colours whatever the order of
  // c0 and c1. Any format other than DXT1 and DXT3 is read as DXT5 below, so callers pass DXT
  // formats only.
  DecodeColours(block + 8, false, rgb, transparent);
  uint32_t alpha[16];
  if (format == D3DFMT_DXT3)
  {
    // Four bits per pixel, low half of the byte first; times 17 maps 15 to 255 and 8 to 136.
    for (int i = 0; i < 16; ++i)
      alpha[i] = ((block[i / 2] >> (4 * (i % 2))) & 15) * 17;
  }
  else
  {
    const uint32_t a0 = block[0], a1 = block[1];
    uint32_t palette[8] = {a0, a1};
    // The order of the end points picks the mode: six steps between them, or four steps plus fixed
    // 0 and 255. With 255 and 0 the first step is 255 × 6 / 7 = 218.
    if (a0 > a1)
      for (uint32_t k = 1; k < 7; ++k)
        palette[k + 1] = (a0 * (7 - k) + a1 * k) / 7;
    else
    {
      for (uint32_t k = 1; k < 5; ++k)
        palette[k + 1] = (a0 * (5 - k) + a1 * k) / 5;
      palette[6] = 0;
      palette[7] = 255;
    }
    uint64_t bits = 0;
    for (int b = 0; b < 6; ++b)
      bits |= static_cast<uint64_t>(block[2 + b]) << (8 * b);
    for (int i = 0; i < 16; ++i)
      alpha[i] = palette[(bits >> (3 * i)) & 7];
  }
  for (int i = 0; i < 16; ++i)
    out[i] = alpha[i] << 24 | rgb[i];
}
} // namespace

STextureFormat DescribeTextureFormat(D3DFORMAT format)
{
  switch (format)
  {
  case D3DFMT_A8R8G8B8:
  case D3DFMT_X8R8G8B8:
  case D3DFMT_A8B8G8R8:
    return {4, 1, true};
  case D3DFMT_L8:
    return {1, 1, true};
  case D3DFMT_DXT1:
    return {8, 4, true};
  case D3DFMT_DXT3:
  case D3DFMT_DXT5:
    return {16, 4, true};
  default:
    // One-pixel blocks of 0 bytes: pitches come out as 0 and the divisions by blockSide stay
    // valid.
    return {};
  }
}

// Shifting a 32-bit value by 32 or more is undefined, hence the separate case.
UINT LevelSide(UINT side, UINT level) { return level >= 32 ? 1 : std::max(1u, side >> level); }

UINT LevelPitch(D3DFORMAT format, UINT width)
{
  const STextureFormat f = DescribeTextureFormat(format);
  // Partial blocks count as whole ones: a DXT1 row 5 pixels wide takes 2 blocks, 16 bytes.
  return (width + f.blockSide - 1) / f.blockSide * f.blockBytes;
}

UINT LevelRows(D3DFORMAT format, UINT height)
{
  const STextureFormat f = DescribeTextureFormat(format);
  return (height + f.blockSide - 1) / f.blockSide;
}

UINT FullLevelCount(UINT width, UINT height)
{
  UINT levels = 1;
  // The longer side decides: 256 × 64 gives 9 levels.
  for (UINT side = std::max(width, height); side > 1; side >>= 1)
    ++levels;
  return levels;
}

std::vector<uint32_t> DecodeDXT(D3DFORMAT format, const uint8_t* data, UINT width, UINT height)
{
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  const UINT blockBytes = DescribeTextureFormat(format).blockBytes;
  const UINT across = (width + 3) / 4, down = (height + 3) / 4;
  uint32_t block[16];
  for (UINT by = 0; by < down; ++by)
    for (UINT bx = 0; bx < across; ++bx)
    {
      DecodeBlock(format, data + (static_cast<size_t>(by) * across + bx) * blockBytes, block);
      // Blocks at the right and bottom edges may overhang the level, so their extra pixels are
      // dropped; at width 6 the second block supplies 2 columns.
      for (UINT y = 0; y < 4 && by * 4 + y < height; ++y)
        for (UINT x = 0; x < 4 && bx * 4 + x < width; ++x)
          pixels[static_cast<size_t>(by * 4 + y) * width + bx * 4 + x] = block[y * 4 + x];
    }
  return pixels;
}
