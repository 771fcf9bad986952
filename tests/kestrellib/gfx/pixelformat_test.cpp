/*
 * Checks the sizes of stored texture levels and the decoding of DXT blocks into A8R8G8B8 values.
 * The decoding tests share one colour block whose four rows hold indices 0 to 3, so the first
 * pixel of a row shows one palette entry. The DXT3 and DXT5 tests put eight alpha bytes in front
 * of that same block.
 */
#include "gfx/pixelformat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
TEST(PixelFormatTest, LevelLayouts)
{
  struct SCase
  {
    D3DFORMAT format;
    UINT width, height, pitch, rows;
  };
  // A DXT pitch counts blocks, not texels: 5 texels across need two blocks of 16 bytes, so 32, and
  // 9 texels down need three rows of blocks.
  const SCase cases[] = {
      {D3DFMT_A8R8G8B8, 5, 3, 20, 3}, {D3DFMT_X8R8G8B8, 1, 1, 4, 1},   {D3DFMT_DXT1, 8, 8, 16, 2},
      {D3DFMT_DXT1, 1, 1, 8, 1},      {D3DFMT_DXT3, 5, 9, 32, 3},     {D3DFMT_DXT5, 4, 4, 16, 1},
  };
  for (const SCase& c : cases)
  {
    EXPECT_EQ(LevelPitch(c.format, c.width), c.pitch) << c.format << " " << c.width;
    EXPECT_EQ(LevelRows(c.format, c.height), c.rows) << c.format << " " << c.height;
  }
  EXPECT_FALSE(DescribeTextureFormat(D3DFMT_R5G6B5).supported);
  // The longer side decides: 256 halves eight times to reach 1, which makes nine levels.
  EXPECT_EQ(FullLevelCount(256, 16), 9u);
  EXPECT_EQ(FullLevelCount(1, 1), 1u);
  EXPECT_EQ(LevelSide(256, 8), 1u);
  EXPECT_EQ(LevelSide(16, 8), 1u) << "never below 1";
}

// c0 red, c1 blue; the rows of indices 0, 1, 2, 3.
const uint8_t RED_BLUE[8] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};

TEST(PixelFormatTest, Dxt1FourColoursAndThreeWithTransparency)
{
  const std::vector<uint32_t> four = DecodeDXT(D3DFMT_DXT1, RED_BLUE, 4, 4);
  EXPECT_EQ(four[0], 0xFFFF0000u) << "index 0: c0";
  EXPECT_EQ(four[4], 0xFF0000FFu) << "index 1: c1";
  EXPECT_EQ(four[8], 0xFFAA0055u) << "index 2: two thirds c0";
  EXPECT_EQ(four[12], 0xFF5500AAu) << "index 3: two thirds c1";

  // c0 ≤ c1: three colours, index 3 transparent black.
  const uint8_t three[8] = {0x1F, 0x00, 0x00, 0xF8, 0x00, 0x55, 0xAA, 0xFF};
  const std::vector<uint32_t> pixels = DecodeDXT(D3DFMT_DXT1, three, 4, 4);
  EXPECT_EQ(pixels[0], 0xFF0000FFu);
  // The halves are cut, not rounded: 255 / 2 gives 127, which is 0x7F.
  EXPECT_EQ(pixels[8], 0xFF7F007Fu) << "the halfway colour";
  EXPECT_EQ(pixels[12], 0x00000000u);
}

TEST(PixelFormatTest, Dxt3And5Alpha)
{
  uint8_t dxt3[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
  std::copy(RED_BLUE, RED_BLUE + 8, dxt3 + 8);
  const std::vector<uint32_t> explicitAlpha = DecodeDXT(D3DFMT_DXT3, dxt3, 4, 4);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(explicitAlpha[i] >> 24, static_cast<uint32_t>(i * 17)) << "pixel " << i << ": its nibble, low first";
  EXPECT_EQ(explicitAlpha[0] & 0xFFFFFF, 0xFF0000u);

  // a0 200 > a1 60: eight steps; the first pixels take indices 0, 1, 2 and 7.
  uint8_t dxt5[16] = {200, 60, 0x88, 0x0E, 0, 0, 0, 0};
  std::copy(RED_BLUE, RED_BLUE + 8, dxt5 + 8);
  // The indices are three bits each, low bits first: 0x88 and 0x0E together are 0x0E88, which
  // splits into 0, 1, 2 and 7.
  const std::vector<uint32_t> interpolated = DecodeDXT(D3DFMT_DXT5, dxt5, 4, 4);
  EXPECT_EQ(interpolated[0] >> 24, 200u);
  EXPECT_EQ(interpolated[1] >> 24, 60u);
  EXPECT_EQ(interpolated[2] >> 24, (200u * 6 + 60) / 7);
  EXPECT_EQ(interpolated[3] >> 24, (200u + 60 * 6) / 7);
  // a0 ≤ a1: six steps, then 0 and 255.
  uint8_t six[16] = {60, 200, 0x80, 0x0F, 0, 0, 0, 0};
  std::copy(RED_BLUE, RED_BLUE + 8, six + 8);
  const std::vector<uint32_t> ends = DecodeDXT(D3DFMT_DXT5, six, 4, 4);
  EXPECT_EQ(ends[0] >> 24, 60u);
  EXPECT_EQ(ends[2] >> 24, 0u) << "index 6";
  EXPECT_EQ(ends[3] >> 24, 255u) << "index 7";
}

TEST(PixelFormatTest, PartialBlocksAtTheEdges)
{
  // A 5 × 2 level: two blocks across, one down; only the pixels inside are kept.
  uint8_t blocks[16] = {};
  std::copy(RED_BLUE, RED_BLUE + 8, blocks);
  std::copy(RED_BLUE, RED_BLUE + 8, blocks + 8);
  // Byte 12 holds the index row at the top of the second block, two bits a pixel with the leftmost
  // lowest, so 0x01 gives index 1 to pixel 4.
  blocks[12] = 0x01;
  const std::vector<uint32_t> pixels = DecodeDXT(D3DFMT_DXT1, blocks, 5, 2);
  ASSERT_EQ(pixels.size(), 10u);
  EXPECT_EQ(pixels[3], 0xFFFF0000u) << "the first block's top row has index 0";
  EXPECT_EQ(pixels[4], 0xFF0000FFu) << "the second block's first pixel has index 1";
  EXPECT_EQ(pixels[9], 0xFF0000FFu) << "the second block's second row has index 1";
}
} // namespace
