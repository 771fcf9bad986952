/*
 * Checks CBitmap against BMP files built byte by byte, against images filled in memory and against
 * the sample map's own bitmaps. SBmp holds header fields and raw pixel bytes, Build turns them
 * into a file, and the tests pass that to Load and read the result back through Bgr,
 * GetPixelAddress or Save. A second set of helpers, Numbered and Rows, gives images whose bytes
 * tell their position, so that the clipping of region copies shows as plain text. The tests share
 * no state: each builds its own images. Only the sample map test needs files on disk, below
 * KESTREL_DATA_DIR.
 */
#include "gfx/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The fields of a BMP file's two headers, so a test can write any header, honest or not.
struct SBmp
{
  int32_t width = 1;
  int32_t height = 1;
  uint16_t bits = 24;
  uint32_t compression = 0;
  // Build cuts or zero-fills the header block to this size, so a value other than 40 changes the
  // layout of the file and not just the field.
  uint32_t infoSize = 40;
  // Independent of the palette's length: the 8-bit test leaves it 0 with 256 entries present,
  // while the one-bit test sets it to 2 because it compares the saved file byte for byte.
  uint32_t coloursUsed = 0;
  std::vector<uint32_t> palette;
  // -1: right after the headers and the palette.
  int64_t pixelOffset = -1;
  // File bytes taken as they are: rows bottom first with their padding, or run-length codes when
  // compression is 1. Build adds no padding of its own.
  std::vector<uint8_t> pixels;
};

// Writes the lowest byte first, as BMP fields are stored. A value of 1078 in 4 bytes becomes 36 04
// 00 00 in hex.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Writes the fields without checking them, so contradictory headers come out as given. A
// pixelOffset of 0 or more changes only the declared offset; the pixel bytes still follow the
// palette directly.
std::vector<uint8_t> Build(const SBmp& b)
{
  const uint32_t headers = 14 + b.infoSize + static_cast<uint32_t>(b.palette.size() * 4);
  const uint32_t offset = b.pixelOffset < 0 ? headers : static_cast<uint32_t>(b.pixelOffset);
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put(out, headers + static_cast<uint32_t>(b.pixels.size()), 4);
  Put(out, 0, 4);
  Put(out, offset, 4);
  Put(out, b.infoSize, 4);
  // The cast keeps the bit pattern, so a height of -2 is stored as FE FF FF FF and reads back as
  // -2 in a signed field.
  Put(out, static_cast<uint32_t>(b.width), 4);
  Put(out, static_cast<uint32_t>(b.height), 4);
  Put(out, 1, 2);
  Put(out, b.bits, 2);
  Put(out, b.compression, 4);
  Put(out, 0, 4);
  Put(out, 2834, 4);
  Put(out, 2834, 4);
  Put(out, b.coloursUsed, 4);
  Put(out, 0, 4);
  // With the usual infoSize of 40 this changes nothing, as 54 bytes are already written. With 12
  // it cuts the header to 26 bytes, and with more than 40 it fills up with zeros. It must come
  // before the palette, which would otherwise be cut too.
  out.resize(14 + b.infoSize, 0);
  for (uint32_t c : b.palette)
    Put(out, c, 4);
  out.insert(out.end(), b.pixels.begin(), b.pixels.end());
  return out;
}

// A file that can't be opened gives an empty vector and no error here; the caller notices when
// Load refuses it.
std::vector<uint8_t> ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the three stored bytes as 0xRRGGBB. It reads three bytes from the address, so it suits
// 24-bit images only.
uint32_t Bgr(const CBitmap& bitmap, int x, int y)
{
  const uint8_t* p = bitmap.GetPixelAddress(x, y);
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// A 24-bit image of width 5: 15 pixel bytes and one padding byte per file row, bottom row first.
SBmp TwentyFourBitFile()
{
  SBmp b;
  b.width = 5;
  b.height = 2;
  for (int row = 0; row < 2; ++row)
  {
    for (int x = 0; x < 5; ++x)
    {
      // Blue tells the column and the file row, red the row again: file row 1, column 4 gives blue
      // 0x14 and red 0xEF, so a swapped row or channel shows up in the value.
      b.pixels.push_back(static_cast<uint8_t>(0x10 * row + x)); // blue
      b.pixels.push_back(0x80);                                  // green
      b.pixels.push_back(static_cast<uint8_t>(0xF0 - row));      // red
    }
    b.pixels.push_back(0xEE); // padding, never a pixel
  }
  return b;
}
} // namespace

TEST(BitmapTest, TwentyFourBitPixelsKeepFileByteOrderAndTopRowFirst)
{
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.Load(Build(TwentyFourBitFile())));
  EXPECT_EQ(bitmap.GetWidth(), 5);
  EXPECT_EQ(bitmap.GetHeight(), 2);
  EXPECT_EQ(bitmap.GetBitDepth(), 24);
  EXPECT_EQ(bitmap.GetBytesPerPixel(), 3);
  // 5 pixels of 3 bytes, without the sixteenth byte that pads the row in the file. In memory rows
  // lie directly behind one another.
  EXPECT_EQ(bitmap.GetPitch(), 15);
  for (int x = 0; x < 5; ++x)
  {
    // The file's second row is the image's top row.
    EXPECT_EQ(Bgr(bitmap, x, 0), 0xEF8010u + x) << x;
    EXPECT_EQ(Bgr(bitmap, x, 1), 0xF08000u + x) << x;
  }

  CBitmap bottomUp;
  ASSERT_TRUE(bottomUp.Load(Build(TwentyFourBitFile()), true));
  EXPECT_TRUE(bottomUp.IsBottomUp());
  // With the second argument true, row 0 in memory is the file's first row, the bottom of the
  // picture. The same pixel (4, 0) would be 0xEF8014 in the default order.
  EXPECT_EQ(Bgr(bottomUp, 4, 0), 0xF08004u);
  EXPECT_EQ(Bgr(bottomUp, 4, 1), 0xEF8014u);
}

TEST(BitmapTest, EightBitReadsIndicesPastItsPaletteAndKeepsThePalette)
{
  SBmp b;
  b.width = 3;
  b.height = 2;
  b.bits = 8;
  b.palette.assign(256, 0);
  b.palette[7] = 0x123456;
  b.pixels = {1, 2, 3, 0xAA, 7, 8, 9, 0xAA}; // bottom row 1 2 3, top row 7 8 9
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.Load(Build(b)));
  EXPECT_EQ(bitmap.GetBytesPerPixel(), 1);
  EXPECT_EQ(bitmap.GetPitch(), 3);
  const uint8_t expected[2][3] = {{7, 8, 9}, {1, 2, 3}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(*bitmap.GetPixelAddress(x, y), expected[y][x]) << x << "," << y;
  EXPECT_EQ(bitmap.GetPaletteColour(7), 0x123456u);

  // Without a palette (the pixel offset right after the headers) the indices still read.
  b.palette.clear();
  // The second load goes into the same object, so it also shows that the earlier palette doesn't
  // linger. With none in the file, index i reads as the grey i, i, i: 7 gives 0x070707.
  ASSERT_TRUE(bitmap.Load(Build(b)));
  EXPECT_EQ(*bitmap.GetPixelAddress(2, 1), 3);
  EXPECT_EQ(bitmap.GetPaletteColour(7), 0x070707u);
}

TEST(BitmapTest, OneBitRowsStayPacked)
{
  SBmp b;
  b.width = 10;
  b.height = 2;
  b.bits = 1;
  b.palette = {0x000000, 0xFFFFFF};
  b.coloursUsed = 2;
  // The highest bit is the leftmost pixel: pixel 0 is 0x80 of the first byte, pixel 9 is 0x40 of
  // the second. Ten pixels need 2 bytes, and the file pads each row to 4.
  b.pixels = {0b10000000, 0b01000000, 0, 0,  // bottom row: pixels 0 and 9
              0b00000001, 0b10000000, 0, 0}; // top row: pixels 7 and 8
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.Load(Build(b)));
  EXPECT_EQ(bitmap.GetBitDepth(), 1);
  EXPECT_EQ(bitmap.GetPitch(), 2);
  EXPECT_EQ(bitmap.GetPixelAddress(0, 0)[0], 0b00000001);
  EXPECT_EQ(bitmap.GetPixelAddress(0, 0)[1], 0b10000000);
  EXPECT_EQ(bitmap.GetPixelAddress(0, 1)[0], 0b10000000);

  std::vector<uint8_t> saved;
  ASSERT_TRUE(bitmap.Save(saved));
  // Equality of the whole file also covers the header fields and the two-entry palette, so the
  // writer has to fill them just as Build does.
  EXPECT_EQ(saved, Build(b));
}

TEST(BitmapTest, SixteenBitImageOfOddWidthSurvivesWriteAndRead)
{
  CBitmap ids(3, 2, 16);
  ASSERT_TRUE(ids.HasPixels());
  EXPECT_EQ(ids.GetPitch(), 6);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
    {
      // Each pixel gets different low and high bytes, so a swap of the two would be seen. The
      // pixel at x 0, y 1 is number 3: 0x0303 + 0x1000 = 0x1303.
      const uint16_t id = static_cast<uint16_t>(0x0101 * (y * 3 + x) + 0x1000);
      ids.GetPixelAddress(x, y)[0] = static_cast<uint8_t>(id);
      ids.GetPixelAddress(x, y)[1] = static_cast<uint8_t>(id >> 8);
    }
  std::vector<uint8_t> saved;
  ASSERT_TRUE(ids.Save(saved));
  // Rows of 6 bytes are padded to 8 in the file, the bottom row first.
  ASSERT_EQ(saved.size(), 54u + 2 * 8);
  // The first pixel in the file is the bottom row's first, 0x1303, low byte first. Bytes 60 and 61
  // are the padding behind that row's 6 bytes.
  EXPECT_EQ(saved[54], 0x03);
  EXPECT_EQ(saved[55], 0x13);
  EXPECT_EQ(saved[60], 0);
  EXPECT_EQ(saved[61], 0);

  CBitmap back;
  ASSERT_TRUE(back.Load(saved));
  ASSERT_EQ(back.GetWidth(), 3);
  ASSERT_EQ(back.GetHeight(), 2);
  EXPECT_EQ(back.GetBitDepth(), 16);
  EXPECT_EQ(std::memcmp(back.GetPixels(), ids.GetPixels(), 12), 0);
}

TEST(BitmapTest, SavingGivesBackTheFileWhateverTheRowOrderInMemory)
{
  const std::vector<uint8_t> file = Build(TwentyFourBitFile());
  for (bool bottomUp : {false, true})
  {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Load(file, bottomUp));
    std::vector<uint8_t> saved;
    ASSERT_TRUE(bitmap.Save(saved));
    // The writer pads with zeros where the file had other bytes.
    std::vector<uint8_t> expected = file;
    // Each file row takes 16 bytes, 15 of pixels and one of padding, so the padding stands at 15
    // and 31 after the 54 header bytes.
    expected[54 + 15] = 0;
    expected[54 + 31] = 0;
    EXPECT_EQ(saved, expected) << bottomUp;
  }
}

TEST(BitmapTest, EightBitSaveCarriesThePaletteAndRefusesIndicesOutsideIt)
{
  CBitmap terrain(5, 1, 8);
  EXPECT_TRUE(terrain.SetPaletteColour(255, 0x0000FF));
  EXPECT_FALSE(terrain.SetPaletteColour(256, 0xFF0000));
  EXPECT_FALSE(terrain.SetPaletteColour(-1, 0xFF0000));
  *terrain.GetPixelAddress(4, 0) = 255;
  std::vector<uint8_t> saved;
  ASSERT_TRUE(terrain.Save(saved));
  // The headers, 256 palette entries of 4 bytes, and one row of 5 pixels padded to 8. The full
  // palette is written although only one entry was set.
  ASSERT_EQ(saved.size(), 54u + 1024 + 8);
  EXPECT_EQ(saved[10], 0x36);
  EXPECT_EQ(saved[11], 0x04); // pixels at 54 + 1024

  CBitmap back;
  ASSERT_TRUE(back.Load(saved));
  EXPECT_EQ(*back.GetPixelAddress(4, 0), 255);
  EXPECT_EQ(back.GetPaletteColour(255), 0x0000FFu);

  // A 24-bit image has no palette, so even index 0 is refused.
  CBitmap trueColour(2, 2, 24);
  EXPECT_FALSE(trueColour.SetPaletteColour(0, 0));
}

TEST(BitmapTest, BlankImagesTakeOnlyKnownDepths)
{
  for (int bits : {1, 8, 16, 24, 32})
  {
    CBitmap bitmap(7, 3, bits);
    EXPECT_TRUE(bitmap.HasPixels()) << bits;
    EXPECT_FALSE(bitmap.IsBottomUp());
  }
  for (int bits : {0, 4, 12, 48})
    EXPECT_FALSE(CBitmap(7, 3, bits).HasPixels()) << bits;
  // An empty side is refused, and so is a size of 2^40 bytes, which would not fit in 32 bits. The
  // constructor reports neither; HasPixels is how a caller finds out.
  EXPECT_FALSE(CBitmap(0, 3, 8).HasPixels());
  EXPECT_FALSE(CBitmap(1 << 20, 1 << 20, 8).HasPixels());

  std::vector<uint8_t> saved;
  EXPECT_FALSE(CBitmap().Save(saved));
}

TEST(BitmapTest, RunLengthDataDecodesRunsLiteralsDeltasAndLineEnds)
{
  SBmp b;
  b.width = 6;
  b.height = 3;
  b.bits = 8;
  b.compression = 1;
  b.pixels = {
      3,    5, // bottom row: three 5s
      0,    3, 1, 2, 3, 0, // a literal of three (odd, so one padding byte)
      0,    0, // end of line
      0,    2, 2, 1, // delta: two right, one up: the top row at x = 2
      2,    9, // two 9s
      0,    1, // end of bitmap
  };
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.Load(Build(b)));
  // Memory is top row first, so the three 5s and the literal land in the last row. Pixels that the
  // codes skip, such as the whole middle row, read 0.
  const uint8_t expected[3][6] = {{0, 0, 9, 9, 0, 0}, {0, 0, 0, 0, 0, 0}, {5, 5, 5, 1, 2, 3}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(*bitmap.GetPixelAddress(x, y), expected[y][x]) << x << "," << y;
}

// Each case starts from a valid file and breaks one thing, so that a refusal points to that thing.
// The image already holds a good picture when the bad file is loaded.
TEST(BitmapTest, MalformedFilesAreRefusedAndLeaveTheImageAsItWas)
{
  auto base = [] { return TwentyFourBitFile(); };
  // A valid 4 by 2 image: a run of four 1s, a line end, a run of four 2s and the end mark. The
  // cases below change single codes of it or replace them.
  auto rle = [] {
    SBmp b;
    b.width = 4;
    b.height = 2;
    b.bits = 8;
    b.compression = 1;
    b.pixels = {4, 1, 0, 0, 4, 2, 0, 1};
    return b;
  };
  struct SCase
  {
    const char* name;
    std::vector<uint8_t> bytes;
    // Null where only some message is required and not its wording.
    const char* error;
  };
  std::vector<SCase> cases;
  const char* corrupt = "Attempting to load an illegal bitmap-type with a corrupt header.";
  {
    std::vector<uint8_t> bytes = Build(base());
    // One byte short of the 54 that the two headers take.
    bytes.resize(53);
    cases.push_back({"shorter than its headers", bytes, corrupt});
    bytes = Build(base());
    bytes[1] = 'A';
    cases.push_back({"not BM", bytes, corrupt});
  }
  {
    SBmp b = base();
    b.infoSize = 12;
    // The file still has 58 bytes (14 + 12 + 32), more than the 54 of both usual headers, so its
    // length alone doesn't give it away.
    cases.push_back({"core header", Build(b), corrupt});
    b = base();
    b.width = 0;
    cases.push_back({"zero width", Build(b), corrupt});
    b = base();
    b.height = -2;
    cases.push_back({"negative height", Build(b), corrupt});
    b = base();
    b.bits = 32;
    // Loading refuses 32 bits even though a blank 32-bit image can be constructed.
    cases.push_back({"32 bits", Build(b), "We do not support bitdepth at 32"});
    b = base();
    b.bits = 4;
    cases.push_back({"4 bits", Build(b), "We do not support bitdepth at 4"});
    b = base();
    b.compression = 3;
    cases.push_back({"bit fields", Build(b), nullptr});
    b = base();
    b.compression = 1;
    cases.push_back({"run-length at 24 bits", Build(b), nullptr});
    b = base();
    b.pixelOffset = 1000;
    cases.push_back({"pixel offset past the end", Build(b), corrupt});
    b = base();
    b.pixelOffset = 20;
    cases.push_back({"pixel offset inside the headers", Build(b), corrupt});
    b = base();
    b.pixels.pop_back();
    cases.push_back({"last row cut short", Build(b), "Bitmap pixel data is cut short"});
    b = base();
    // At 16 bytes a row the header now asks for 16000 bytes where 32 are present.
    b.height = 1000;
    cases.push_back({"height beyond the data", Build(b), "Bitmap pixel data is cut short"});
    // Patched into the finished bytes, because the same value in infoSize would make Build grow
    // its output to about 2 GB.
    std::vector<uint8_t> lying = Build(base());
    lying[14] = 0xF0; // info header size 0x7FFFFFF0
    lying[15] = lying[16] = 0xFF;
    lying[17] = 0x7F;
    cases.push_back({"info header past the end", lying, corrupt});
  }
  {
    SBmp b = rle();
    b.width = b.height = 1 << 20;
    cases.push_back({"run-length image too large", Build(b), nullptr});
    b = rle();
    // Five pixels in a row of four: a run may not carry on into the next row.
    b.pixels[0] = 5;
    cases.push_back({"run past the row end", Build(b), "run-length data runs outside the image"});
    b = rle();
    b.pixels = {4, 1, 0, 0, 4, 2, 0, 0, 4, 3};
    cases.push_back({"run above the top row", Build(b), "run-length data runs outside the image"});
    b = rle();
    b.pixels = {0, 2, 200, 0, 0, 1};
    cases.push_back({"delta outside", Build(b), "run-length data runs outside the image"});
    b = rle();
    // The literal announces four bytes and only two follow.
    b.pixels = {0, 4, 1, 2};
    cases.push_back({"literal cut short", Build(b), "run-length data ends before its end mark"});
    b = rle();
    b.pixels.resize(6);
    cases.push_back({"no end mark", Build(b), "run-length data ends before its end mark"});
    b = rle();
    // Three line ends for an image of two rows.
    b.pixels = {0, 0, 0, 0, 0, 0};
    cases.push_back({"too many line ends", Build(b), "run-length data runs outside the image"});
  }

  for (const SCase& c : cases)
  {
    CBitmap bitmap;
    // Loaded afresh for each case, so that the size, depth and pixel checks at the end of the loop
    // prove the failed load changed nothing.
    ASSERT_TRUE(bitmap.Load(Build(base())));
    EXPECT_FALSE(bitmap.Load(c.bytes)) << c.name;
    EXPECT_FALSE(bitmap.GetError().empty()) << c.name;
    if (c.error)
    {
      EXPECT_EQ(bitmap.GetError(), c.error) << c.name;
    }
    EXPECT_EQ(bitmap.GetWidth(), 5) << c.name;
    EXPECT_EQ(bitmap.GetBitDepth(), 24) << c.name;
    EXPECT_EQ(Bgr(bitmap, 0, 0), 0xEF8010u) << c.name;
  }
  CBitmap bitmap;
  EXPECT_FALSE(bitmap.Load(nullptr, 0));
}

// The sample world's own files, as the map reads them.
TEST(BitmapTest, SampleMapBitmapsLoadWithTheirPixels)
{
  const std::string folder = std::string(KESTREL_DATA_DIR) + "/map/";
  CBitmap provinces;
  ASSERT_TRUE(provinces.Load(ReadFile(folder + "provinces.bmp"))) << provinces.GetError();
  EXPECT_EQ(provinces.GetBitDepth(), 24);
  EXPECT_EQ(provinces.GetWidth() % 2, 0);

  // Millford (id 5, "5;21;96;117;" in definition.csv) holds its unit point (36, 44) and the port pixel
  // (47, 51), whose right neighbour is the Middle Sea (id 11, "11;98;58;155;").
  EXPECT_EQ(Bgr(provinces, 36, 44), 0x156075u);
  EXPECT_EQ(Bgr(provinces, 47, 51), 0x156075u);
  EXPECT_EQ(Bgr(provinces, 48, 51), 0x623A9Bu);
  // The Western Ocean (id 12, "12;153;180;76;") touches both side edges.
  EXPECT_EQ(Bgr(provinces, 0, 30), 0x99B44Cu);
  EXPECT_EQ(Bgr(provinces, provinces.GetWidth() - 1, 30), 0x99B44Cu);

  for (const char* name : {"terrain.bmp", "rivers.bmp", "climate.bmp"})
  {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Load(ReadFile(folder + name))) << name << ": " << bitmap.GetError();
    EXPECT_EQ(bitmap.GetBitDepth(), 8) << name;
    EXPECT_EQ(bitmap.GetWidth(), provinces.GetWidth()) << name;
    EXPECT_EQ(bitmap.GetHeight(), provinces.GetHeight()) << name;
  }
  CBitmap terrain;
  ASSERT_TRUE(terrain.Load(ReadFile(folder + "terrain.bmp")));
  EXPECT_EQ(*terrain.GetPixelAddress(44, 36), 40); // Amberton's town
  EXPECT_EQ(*terrain.GetPixelAddress(0, 0), 15);   // sea water
  CBitmap rivers;
  ASSERT_TRUE(rivers.Load(ReadFile(folder + "rivers.bmp")));
  EXPECT_EQ(*rivers.GetPixelAddress(23, 45), 4);   // the Silver river, of width class 2 along its course
  EXPECT_EQ(*rivers.GetPixelAddress(24, 45), 255);
}

namespace
{
// An 8- or 24-bit image whose every byte tells its place: row × 16 + byte column + base.
CBitmap Numbered(int32_t width, int32_t height, int32_t bits, uint8_t base)
{
  CBitmap bitmap(width, height, bits);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < bitmap.GetPitch(); ++x)
      bitmap.GetPixels()[y * bitmap.GetPitch() + x] = static_cast<uint8_t>(base + y * 16 + x);
  return bitmap;
}

std::vector<std::string> Rows(const CBitmap& bitmap)
{
  std::vector<std::string> rows;
  for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
  {
    std::string row;
    for (int32_t x = 0; x < bitmap.GetPitch(); ++x)
      row += std::to_string(bitmap.GetPixels()[y * bitmap.GetPitch() + x]) + (x + 1 < bitmap.GetPitch() ? " " : "");
    rows.push_back(row);
  }
  return rows;
}
} // namespace

// Parts that fall outside either image are skipped, and the call still succeeds, even when nothing
// at all is left to copy.
TEST(BitmapTest, RegionCopiesClipToBothImages)
{
  const CBitmap source = Numbered(3, 2, 8, 1);
  const struct
  {
    const char* name;
    // A plain function pointer lets member calls and the static CopyOut share one table; the
    // lambdas capture nothing, so they convert to it. CopyRegion takes top, left, bottom, right
    // with the ends excluded: 0, 1, 2, 3 picks rows 0 and 1 of columns 1 and 2, giving 2 3 and 18
    // 19.
    bool (*copy)(const CBitmap& source, CBitmap& target);
    std::vector<std::string> rows;
  } cases[] = {
      {"paste inside", [](const CBitmap& s, CBitmap& t) { return s.Paste(t, 1, 1); },
       {"0 0 0 0", "0 1 2 3", "0 17 18 19"}},
      {"paste over the corner", [](const CBitmap& s, CBitmap& t) { return s.Paste(t, -1, 2); },
       {"0 0 0 0", "0 0 0 0", "2 3 0 0"}},
      {"paste far outside", [](const CBitmap& s, CBitmap& t) { return s.Paste(t, 1 << 30, -(1 << 30)); },
       {"0 0 0 0", "0 0 0 0", "0 0 0 0"}},
      {"copy out from a corner", [](const CBitmap& s, CBitmap& t) { return CBitmap::CopyOut(s, t, 1, 1); },
       {"18 19 0 0", "0 0 0 0", "0 0 0 0"}},
      {"copy a region", [](const CBitmap& s, CBitmap& t) { return s.CopyRegion(t, 0, 1, 2, 3); },
       {"2 3 0 0", "18 19 0 0", "0 0 0 0"}},
      {"copy a region past the source", [](const CBitmap& s, CBitmap& t) { return s.CopyRegion(t, 1, 2, 9, 9); },
       {"19 0 0 0", "0 0 0 0", "0 0 0 0"}},
      {"copy an empty region", [](const CBitmap& s, CBitmap& t) { return s.CopyRegion(t, 1, 2, 1, 9); },
       {"0 0 0 0", "0 0 0 0", "0 0 0 0"}},
  };
  for (const auto& c : cases)
  {
    CBitmap target(4, 3, 8);
    EXPECT_TRUE(c.copy(source, target)) << c.name;
    EXPECT_EQ(Rows(target), c.rows) << c.name;
  }

  // 24 bits: three bytes a pixel.
  CBitmap wide(2, 1, 24);
  // The source bytes are 10 to 15. Placed at x = 1 in an image two pixels wide, only its first
  // pixel fits, so 13 14 15 are dropped.
  ASSERT_TRUE(Numbered(2, 1, 24, 10).Paste(wide, 1, 0));
  EXPECT_EQ(Rows(wide), std::vector<std::string>{"0 0 0 10 11 12"});
  CBitmap deep(2, 1, 32);
  ASSERT_TRUE(CBitmap(1, 1, 32).CopyRegion(deep, 0, 0, 1, 1)) << "32 bits only in a region copy";
}

TEST(BitmapTest, RegionOperationsRefuseOtherAndMixedDepths)
{
  const struct
  {
    int32_t from;
    int32_t to;
    const char* line;
  } cases[] = {{8, 24, "Not compatible bitdepths."}, {16, 16, "Unsupported depth."}, {32, 32, "Unsupported depth."}};
  for (const auto& c : cases)
  {
    CBitmap source = Numbered(2, 2, c.from, 1);
    CBitmap target(2, 2, c.to);
    EXPECT_FALSE(source.Paste(target, 0, 0)) << c.from << " " << c.to;
    EXPECT_FALSE(CBitmap::CopyOut(source, target, 0, 0)) << c.from << " " << c.to;
    // These images have at most 16 bytes, so a tolerance of 100 would accept any content. The
    // refusal therefore comes from the depths.
    EXPECT_FALSE(CBitmap::Compare(source, target, 0, 0, 100)) << c.from << " " << c.to;
    EXPECT_EQ(Rows(target)[0], c.to == 24 ? "0 0 0 0 0 0" : c.to == 32 ? "0 0 0 0 0 0 0 0" : "0 0 0 0")
        << "nothing copied";
  }
  CBitmap a(2, 2, 16);
  CBitmap b(2, 2, 16);
  EXPECT_FALSE(a.CopyRegion(b, 0, 0, 2, 2));
}

// The tolerance is a number of bytes, not a size of difference: a byte off by 1 counts as much as
// one off by 200, and a count equal to the tolerance still passes.
TEST(BitmapTest, CompareCountsDifferingBytesAgainstTheTolerance)
{
  const CBitmap image = Numbered(4, 3, 24, 0);
  CBitmap part(2, 2, 24);
  ASSERT_TRUE(CBitmap::CopyOut(image, part, 1, 1));
  EXPECT_TRUE(CBitmap::Compare(image, part, 1, 1, 0)) << "the same bytes at tolerance 0";
  part.GetPixels()[0] ^= 1;
  part.GetPixels()[4] ^= 1;
  const struct
  {
    int32_t x;
    int32_t y;
    int32_t tolerance;
    bool same;
  } cases[] = {
      // One byte changed in each of two pixels: two bytes differ.
      {1, 1, 1, false},
      {1, 1, 2, true},
      {1, 1, 3, true},
      // One pixel to the right every byte of the four pixels differs.
      {2, 1, 11, false},
      {2, 1, 12, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CBitmap::Compare(image, part, c.x, c.y, c.tolerance), c.same) << c.x << " " << c.tolerance;

  // Half of it past the right edge: the two pixels outside are six differing bytes.
  CBitmap edge(2, 2, 24);
  // Column 3 is the image's last, so the part's second column lies outside. Compare counts those
  // bytes as different whatever the part holds there.
  ASSERT_TRUE(CBitmap::CopyOut(image, edge, 3, 1));
  EXPECT_FALSE(CBitmap::Compare(image, edge, 3, 1, 5));
  EXPECT_TRUE(CBitmap::Compare(image, edge, 3, 1, 6));
}

TEST(BitmapTest, HeadersGiveSizeAndDepthAndPackingRoundsToFiveSixFive)
{
  SBmp b;
  b.width = 5;
  b.height = 3;
  b.bits = 8;
  // No pixel bytes at all: reading the headers needs just their 54 bytes, where Load would also
  // need the rows.
  const std::vector<uint8_t> file = Build(b);
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
  ASSERT_TRUE(CBitmap::ReadHeaders(file.data(), file.size(), width, height, bits));
  EXPECT_EQ(std::vector<int32_t>({width, height, bits}), std::vector<int32_t>({5, 3, 8}));
  EXPECT_FALSE(CBitmap::ReadHeaders(file.data(), 53, width, height, bits)) << "a short header";
  std::vector<uint8_t> other = file;
  other[1] = 'A';
  EXPECT_FALSE(CBitmap::ReadHeaders(other.data(), other.size(), width, height, bits));

  // Each component is limited to 0 to 255 and loses its low bits: a keeps 5 bits at the bottom, b
  // 6 bits from bit 5, c 5 bits from bit 11. So 4 in b is 1 << 5 = 0x0020, 8 in c is 1 << 11 =
  // 0x0800, and 7, 3, 7 vanish.
  const struct
  {
    int32_t a, b, c;
    uint16_t packed;
  } colours[] = {
      {0, 0, 0, 0x0000},   {255, 255, 255, 0xFFFF}, {300, 1000, 256, 0xFFFF},
      {8, 0, 0, 0x0001},   {0, 4, 0, 0x0020},        {0, 0, 8, 0x0800},
      {7, 3, 7, 0x0000},   {-5, 0, 0, 0x0000},
  };
  for (const auto& c : colours)
    EXPECT_EQ(PackRgb565(c.a, c.b, c.c), c.packed) << c.a << " " << c.b << " " << c.c;
}
