/*
 * Feeds TGA and DDS bytes to the image reader and compares the surfaces that come out, then sends
 * images through the DDS writer and back. Pictures are 0xAARRGGBB pixels; helpers turn them into
 * file bytes, `Read` decodes those, and `Surface` or `EncodeLevel` computes the expected bytes
 * from the same pixels. Damaged inputs are good files edited at known offsets or cut short. A
 * refused read must give a reason and leave the image alone, and a refused write must leave its
 * output alone.
 */
#include "gfx/imagefile.h"

#include "gfx/pixelformat.h"
#include "imagewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
// A picture of many colours with runs longer than a run-length packet holds (130 equal pixels in row 0).
SPicture VariedPicture()
{
  // Neither side is a multiple of 4, so the block-compressed formats also meet partly filled
  // blocks: 33 × 2 of them here.
  SPicture picture(131, 5);
  // A packet holds at most 128 pixels, so the 130 equal ones need at least two. From x = 86 on, `x
  // * 3` passes 255 and its ninth bit lands in the lowest alpha bit; the expected values come from
  // the same pixels and carry it too.
  for (uint32_t y = 0; y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x)
      picture.At(x, y) = y == 0 && x < 130 ? 0x80FF8040u
                                           : static_cast<uint32_t>((x * 37 + y * 101) % 256) << 24 | (x * 3) << 16 |
                                                 (y * 50) << 8 | ((x + y) % 7);
  return picture;
}

// Gives the pixels as they lie in memory. On a little-endian machine 0x80FF8040 becomes 40 80 FF
// 80, blue first, as in an A8R8G8B8 surface.
std::vector<uint8_t> Surface(const std::vector<uint32_t>& pixels)
{
  std::vector<uint8_t> bytes(pixels.size() * 4);
  std::memcpy(bytes.data(), pixels.data(), bytes.size());
  return bytes;
}

bool Read(const std::vector<uint8_t>& bytes, SImageFile& image, std::string& error)
{
  return ReadImageFile(bytes.data(), bytes.size(), image, error);
}

// Writes the lowest byte first, as DDS headers store numbers: 40000 (0x9C40) becomes 40 9C 00 00.
// The four bytes must already exist, since the vector is not grown.
void PutDword(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The file is spelt out by hand, so this case does not depend on the helper that writes TGAs. The
// last header byte leaves the origin bits clear, which is why the reader has to swap the rows.
TEST(ImageFileTest, TgaBytesBecomeTexelsFromTheTopLeft)
{
  // 2 × 2, 32 bits, bottom row first: blue-green-red-alpha per pixel.
  const std::vector<uint8_t> file = {
      0,    0,    2,    0,    0,    0,    0,    0,    0,    0,    0,    0,    2,
      0,    2,    0,    32,   8,    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, // bottom row
      0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};                              // top row
  SImageFile image;
  std::string error;
  ASSERT_TRUE(Read(file, image, error)) << error;
  EXPECT_EQ(image.format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(image.type, D3DRTYPE_TEXTURE);
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(image.levels, 1u);
  const std::vector<uint8_t> expected = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                         0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
  EXPECT_EQ(image.GetSurface(0, 0), expected);
}

TEST(ImageFileTest, TgaOfEitherDepthCompressionAndOrigin)
{
  const SPicture picture = VariedPicture();
  for (int bits : {24, 32})
    for (bool runLength : {false, true})
      for (bool topOrigin : {false, true})
      {
        SCOPED_TRACE(std::to_string(bits) + " bits" + (runLength ? ", run-length" : "") + (topOrigin ? ", top" : ""));
        SImageFile image;
        std::string error;
        ASSERT_TRUE(Read(WriteTGA(picture, {bits, runLength, topOrigin}), image, error)) << error;
        EXPECT_EQ(image.format, bits == 32 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8);
        std::vector<uint32_t> expected = picture.pixels;
        // A 24-bit file has no alpha, and the reader must fill the fourth byte with 0xFF:
        // 0x80FF8040 comes back as 0xFFFF8040.
        if (bits == 24)
          for (uint32_t& pixel : expected)
            pixel |= 0xFF000000u;
        EXPECT_EQ(image.GetSurface(0, 0), Surface(expected));
      }
}

TEST(ImageFileTest, TgaRightToLeftAndASkippedColourMap)
{
  SPicture picture(3, 1);
  picture.pixels = {0xFF000001, 0xFF000002, 0xFF000003};
  std::vector<uint8_t> file = WriteTGA(picture, {32, false, true});
  file[17] |= 0x10; // the first column is the right one
  // An identification text of 2 bytes and a colour map of 2 entries of 24 bits, both skipped.
  file[0] = 2;
  // The image type stays true colour, so the map is present but not used. It takes 2 × 24 / 8 = 6
  // bytes, which with the 2 bytes of text makes the 8 inserted behind the 18-byte header. Skipping
  // too few or too many would shift the pixels.
  file[1] = 1;
  file[5] = 2;
  file[7] = 24;
  file.insert(file.begin() + 18, {'i', 'd', 1, 2, 3, 4, 5, 6});
  SImageFile image;
  std::string error;
  ASSERT_TRUE(Read(file, image, error)) << error;
  EXPECT_EQ(image.GetSurface(0, 0), Surface({0xFF000003, 0xFF000002, 0xFF000001}));
}

TEST(ImageFileTest, DdsFormatsByFourCCAndMasks)
{
  const SPicture picture = VariedPicture();
  // The first three formats are told apart by their channel masks, the DXT ones by FourCC. All
  // three uncompressed ones have 32 bits, so the bit count alone cannot decide.
  for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8B8G8R8, D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5})
  {
    SCOPED_TRACE(format);
    SImageFile image;
    std::string error;
    ASSERT_TRUE(Read(WriteDDS({format, D3DRTYPE_TEXTURE, {{picture}}}), image, error)) << error;
    EXPECT_EQ(image.format, format);
    EXPECT_EQ(image.type, D3DRTYPE_TEXTURE);
    EXPECT_EQ(image.width, 131u);
    EXPECT_EQ(image.height, 5u);
    EXPECT_EQ(image.levels, 1u);
    EXPECT_EQ(image.GetSurface(0, 0), EncodeLevel(format, picture));
  }
}

TEST(ImageFileTest, DdsMipChainsCubeMapsAndVolumes)
{
  // 16 × 4 with levels 16 × 4, 8 × 2, 4 × 1, 2 × 1; every surface its own colour.
  uint32_t colour = 0xFF000010;
  // Steps the shared colour on each call, so the twelve surfaces of the uncompressed cube differ
  // in their bytes and a swapped face or level shows.
  const auto next = [&](uint32_t w, uint32_t h) { return SPicture(w, h, colour += 0x010203); };
  SDdsImage texture{D3DFMT_DXT5, D3DRTYPE_TEXTURE, {}};
  // The height would be 4 >> 3 = 0 at the last level; a side stops shrinking at 1.
  for (uint32_t level = 0; level < 4; ++level)
    texture.levels.push_back({next(16 >> level, std::max(1u, 4u >> level))});
  SDdsImage cube{D3DFMT_A8R8G8B8, D3DRTYPE_CUBETEXTURE, {{}, {}}};
  for (uint32_t face = 0; face < 6; ++face)
  {
    cube.levels[0].push_back(next(4, 4));
    cube.levels[1].push_back(next(2, 2));
  }
  SDdsImage volume{D3DFMT_DXT1, D3DRTYPE_VOLUMETEXTURE, {{}, {}, {}}};
  for (uint32_t level = 0; level < 3; ++level)
    for (uint32_t slice = 0; slice < (4u >> level); ++slice)
      volume.levels[level].push_back(next(8 >> level, 8 >> level));

  for (const SDdsImage* written : {&texture, &cube, &volume})
  {
    SCOPED_TRACE(written->type);
    SImageFile image;
    std::string error;
    ASSERT_TRUE(Read(WriteDDS(*written), image, error)) << error;
    EXPECT_EQ(image.type, written->type);
    EXPECT_EQ(image.levels, written->levels.size());
    EXPECT_EQ(image.width, written->levels[0][0].width);
    EXPECT_EQ(image.height, written->levels[0][0].height);
    EXPECT_EQ(image.depth, written->type == D3DRTYPE_VOLUMETEXTURE ? 4u : 1u);
    for (UINT face = 0; face < image.GetFaceCount(); ++face)
      for (UINT level = 0; level < image.levels; ++level)
      {
        std::vector<uint8_t> expected;
        const std::vector<SPicture>& surfaces = written->levels[level];
        // Written pictures are indexed by level, then by face or slice. The reader gives a cube
        // one surface per face and level, but joins a volume level's slices into one surface, so
        // they are joined here too. A plain texture has one picture per level and passes through
        // the same loop.
        if (written->type == D3DRTYPE_CUBETEXTURE)
          expected = EncodeLevel(written->format, surfaces[face]);
        else
          for (const SPicture& slice : surfaces)
          {
            const std::vector<uint8_t> bytes = EncodeLevel(written->format, slice);
            expected.insert(expected.end(), bytes.begin(), bytes.end());
          }
        EXPECT_EQ(image.GetSurface(face, level), expected) << "face " << face << ", level " << level;
      }
  }
}

TEST(ImageFileTest, DamagedFilesGiveReasons)
{
  const std::vector<uint8_t> dds = WriteDDS({D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, {{SPicture(16, 4, 0xFF0000FF)}}});
  const std::vector<uint8_t> tga = WriteTGA(SPicture(8, 8, 0xFFFF0000), {32, false, false});
  const std::vector<uint8_t> rle = WriteTGA(SPicture(8, 8, 0xFFFF0000), {32, true, false});
  SDdsImage cubeImage{D3DFMT_A8R8G8B8, D3DRTYPE_CUBETEXTURE, {std::vector<SPicture>(6, SPicture(4, 4))}};
  const std::vector<uint8_t> cube = WriteDDS(cubeImage);
  // Both editing helpers take the bytes by value, so the good file stays intact and calls can be
  // nested to change several fields. Offsets count from the file's start, signature included: 12
  // is the height, 16 the width, 28 the level count.
  const auto edited = [](std::vector<uint8_t> bytes, size_t at, uint32_t value)
  {
    PutDword(bytes, at, value);
    return bytes;
  };
  const auto edit = [](std::vector<uint8_t> bytes, size_t at, uint8_t value)
  {
    bytes[at] = value;
    return bytes;
  };
  const auto cut = [](std::vector<uint8_t> bytes, size_t size)
  {
    bytes.resize(size);
    return bytes;
  };
  // RLE: a raw packet of 65 pixels where 64 are left.
  std::vector<uint8_t> pastEnd = cut(tga, 18);
  // Type 10 is run-length true colour. The packet byte 0x40 has its top bit clear, so it is a raw
  // packet of 0x40 + 1 = 65 pixels. All its data follows, so it can fail only for passing the
  // image's end.
  pastEnd[2] = 10;
  pastEnd.push_back(0x40);
  pastEnd.insert(pastEnd.end(), 65 * 4, 0);

  struct SCase
  {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // The numbers in the reasons follow from the sizes above. Without its last byte the run-length
  // file keeps seven whole packets of 8 pixels, hence 56 of 64. A 16 × 4 image has levels of width
  // 16, 8, 4, 2 and 1, so 6 is one too many. A size of 16384 × 16384 is within the limits but
  // needs at least 10485760 bytes of packets, and the reader must report 0 pixels although the
  // file holds 64.
  const SCase cases[] = {
      {"DDS header cut short", cut(dds, 100), "the DDS header is cut short: 100 bytes of 128"},
      {"DDS header size", edited(dds, 4, 100), "a damaged DDS header: its sizes are not 124 and 32 bytes"},
      {"unknown FourCC", edited(edited(dds, 80, 0x4), 84, MakeFourCC('B', 'C', '4', 'U')),
       "unknown pixel format: FourCC \"BC4U\""},
      {"unknown masks", edited(dds, 92, 0xFF),
       "unknown pixel format: 32 bits, flags 0x00000041, masks 0x000000FF "
       "0x0000FF00 0x000000FF 0xFF000000"},
      {"DDS width 40,000", edited(dds, 16, 40000), "the width 40000 is not between 1 and 16384"},
      {"DDS height 0", edited(dds, 12, 0), "the height 0 is not between 1 and 16384"},
      {"more levels than the sides", edited(edited(dds, 8, 0x21007), 28, 6),
       "6 mip levels, more than the 5 of the image's sides"},
      {"level cut short", cut(dds, dds.size() - 1), "level 0 does not fit the file: it needs 256 bytes, 255 are left"},
      {"missing levels", edited(edited(dds, 8, 0x21007), 28, 3),
       "level 1 does not fit the file: it needs 64 bytes, 0 are left"},
      {"cube face cut short", cut(cube, cube.size() - 4),
       "level 0 of face 5 does not fit the file: it needs 64 bytes, 60 are left"},
      {"cube of five faces", edited(cube, 112, 0x200 | 0x7C00), "a cube map without all six faces"},
      {"cube not square", edited(cube, 12, 2), "a cube map whose faces are not square"},
      {"cube and volume", edited(cube, 112, 0x200 | 0xFC00 | 0x200000),
       "a DDS header that claims both a cube map and a volume"},
      {"volume of depth 0", edited(dds, 112, 0x200000), "the depth 0 is not between 1 and 16384"},
      {"TGA header cut short", cut(tga, 17), "the TGA header is cut short: 17 bytes of 18"},
      {"colour-mapped TGA", edit(tga, 2, 1), "unknown pixel format: TGA image type 1, not true colour"},
      {"TGA of 16 bits", edit(tga, 16, 16), "unknown pixel format: 16 bits per pixel, not 24 or 32"},
      {"TGA width 40,000", edit(edit(tga, 12, 40000 & 0xFF), 13, 40000 >> 8),
       "the size 40000x8 has a side that is not between 1 and 16384"},
      {"TGA height 0", edit(tga, 14, 0), "the size 8x0 has a side that is not between 1 and 16384"},
      {"interleaved TGA", edit(tga, 17, 0x48), "interleaved rows"},
      {"identification cut short", edit(cut(tga, 30), 0, 20), "the identification or colour map is cut short"},
      {"TGA pixels cut short", cut(tga, tga.size() - 1), "the pixels are cut short: 255 bytes of 256"},
      {"run-length packets cut short", cut(rle, rle.size() - 1), "the run-length packets end after 56 of 64 pixels"},
      {"run-length packet past the end", pastEnd, "a run-length packet runs past the image's end"},
      {"run-length TGA too short for its size", edit(edit(edit(edit(rle, 12, 0), 13, 0x40), 14, 0), 15, 0x40),
       "the run-length packets end after 0 of 268435456 pixels"},
      {"empty", {}, "the TGA header is cut short: 0 bytes of 18"},
  };
  for (const SCase& c : cases)
  {
    SImageFile image;
    image.width = 77;
    std::string error;
    EXPECT_FALSE(Read(c.bytes, image, error)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
    EXPECT_EQ(image.width, 77u) << c.what << ": the image changed";
  }
  std::string error;
  SImageFile image;
  // The empty file above is reported as a short TGA, so bytes without the DDS signature go to the
  // TGA reader. This reason is therefore reached by calling ReadDDS directly.
  EXPECT_FALSE(ReadDDS(tga.data(), tga.size(), image, error));
  EXPECT_EQ(error, "no DDS file: it does not begin with \"DDS \"");
}

TEST(ImageFileTest, EveryTruncationFailsWithinTheBytes)
{
  const SPicture picture = VariedPicture();
  SDdsImage cube{
      D3DFMT_DXT3,
      D3DRTYPE_CUBETEXTURE,
      {std::vector<SPicture>(6, SPicture(8, 8, 0x80FF00FF)), std::vector<SPicture>(6, SPicture(4, 4, 0x80FF00FF))}};
  const std::vector<std::vector<uint8_t>> files = {
      WriteTGA(picture, {24, true, false}), WriteTGA(picture, {32, false, true}),
      WriteDDS({D3DFMT_DXT1, D3DRTYPE_TEXTURE, {{picture}}}), WriteDDS(cube)};
  std::mt19937 random(43);
  // Sizes 0 to 19 step through the 18-byte TGA header byte by byte, and the other 180 are drawn
  // from below the full size. The whole file is never tried, because it would load.
  for (const std::vector<uint8_t>& file : files)
    for (int i = 0; i < 200; ++i)
    {
      // Each truncation in a buffer of its own size, so that a read past it is caught.
      const size_t size = i < 20 ? static_cast<size_t>(i) : random() % file.size();
      const std::vector<uint8_t> truncated(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
      SImageFile image;
      std::string error;
      // Size 0 comes with an explicit null pointer, which the reader must answer with a reason and
      // not read from.
      EXPECT_FALSE(ReadImageFile(truncated.empty() ? nullptr : truncated.data(), size, image, error)) << size;
      EXPECT_FALSE(error.empty());
    }
}
} // namespace

TEST(ImageFileTest, WrittenDdsFilesReadBackAsTheyWere)
{
  SImageFile one;
  one.format = D3DFMT_A8R8G8B8;
  one.width = 3;
  one.height = 2;
  one.surfaces = {Surface({0x01020304, 0xFFFFFFFF, 0x00000000, 0x80402010, 0x11223344, 0xA0B0C0D0})};
  SImageFile chain;
  chain.format = D3DFMT_X8R8G8B8;
  chain.width = 3;
  chain.height = 2;
  chain.levels = 2;
  // Half of 3 × 2, rounded down, is 1 × 1. The 6 + 1 texels make a file of 128 + 28 = 156 bytes.
  chain.surfaces = {Surface({1, 2, 3, 4, 5, 6}), Surface({7})};
  for (const SImageFile* image : {&one, &chain})
  {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteDDS(*image, bytes));
    EXPECT_EQ(bytes.size(), 128 + 4 * (image->levels == 1 ? 6u : 7u));
    SImageFile read;
    std::string error;
    ASSERT_TRUE(Read(bytes, read, error)) << error;
    EXPECT_EQ(read.type, D3DRTYPE_TEXTURE);
    EXPECT_EQ(read.format, image->format);
    EXPECT_EQ(read.width, 3u);
    EXPECT_EQ(read.height, 2u);
    EXPECT_EQ(read.levels, image->levels);
    EXPECT_EQ(read.surfaces, image->surfaces);
  }

  // What the writer does not take leaves the bytes as they were.
  SImageFile compressed = one;
  compressed.format = D3DFMT_DXT1;
  SImageFile cube = one;
  cube.type = D3DRTYPE_CUBETEXTURE;
  SImageFile short_ = one;
  // Leaves 23 of the 24 bytes that 3 × 2 texels need.
  short_.surfaces[0].pop_back();
  SImageFile missingLevel = chain;
  // Still claims two levels but holds the surface of the first alone.
  missingLevel.surfaces.pop_back();
  for (const SImageFile* image : {&compressed, &cube, &short_, &missingLevel})
  {
    // Starts with content, so a writer that clears the vector before it checks the image is
    // caught.
    std::vector<uint8_t> bytes = {9};
    EXPECT_FALSE(WriteDDS(*image, bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});
  }
}
