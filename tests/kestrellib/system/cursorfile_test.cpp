/*
 * Builds still and animated cursor files in memory with the cursorbuilder helpers, decodes them,
 * and compares the frames, hotspots and steps with what went in. Sound files check pixel order,
 * transparency, the choice between several entries and the timing of animations. Damaged copies of
 * a good file check that decoding fails and hands back no frames.
 */
#include "support/cursorbuilder.h"
#include "system/cursorfile.h"

#include <gtest/gtest.h>

using namespace cursorbuilder;

namespace
{
// Each pixel carries its own position, x in the red byte and y in the green, so a flipped or
// shifted row cannot match by chance. With alpha 0xFF the pixel at (1, 2) is 0xFF010240.
std::vector<uint32_t> Gradient(int w, int h, uint32_t alpha)
{
  std::vector<uint32_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels.push_back((alpha << 24) | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x40);
  return pixels;
}

// An empty vector may pass a null pointer with size 0; the damaged files include that case.
bool Decode(const std::vector<uint8_t>& bytes, SCursorFile& file)
{
  return DecodeCursorFile(bytes.data(), bytes.size(), file);
}
} // namespace

TEST(CursorFileTest, ColourCursorKeepsPixelsRowsAndHotspot)
{
  std::vector<uint32_t> pixels = Gradient(4, 3, 0xFF);
  pixels[1] = 0x80102030; // half transparent
  SCursorFile file;
  ASSERT_TRUE(Decode(IconFile({{4, 3, 2, 1, Bitmap32(4, 3, pixels)}}), file));
  ASSERT_EQ(file.frames.size(), 1u);
  EXPECT_FALSE(file.IsAnimated());
  const SCursorImage& image = file.frames[0];
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.hotspotX, 2);
  EXPECT_EQ(image.hotspotY, 1);
  EXPECT_EQ(image.pixels, pixels); // rows come out top first
}

TEST(CursorFileTest, MaskGivesTransparencyToOldImages)
{
  // Mask 1 with black is see-through; mask 1 with white inverts on the desktop and shows black here.
  const std::vector<int> colour = {0, 1, 0, 1};
  // Paired with the colours above, this covers the four combinations in reading order: colour 0
  // mask 0 is opaque black, 1 and 0 opaque white, 0 and 1 clear, 1 and 1 black.
  const std::vector<int> mask = {0, 0, 1, 1};
  SCursorFile file;
  ASSERT_TRUE(Decode(IconFile({{2, 2, 0, 0, Bitmap1(2, 2, colour, mask)}}), file));
  EXPECT_EQ(file.frames[0].pixels, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0x00000000, 0xFF000000}));

  // A 32-bit image without any alpha was drawn for its mask.
  std::vector<uint32_t> pixels = {0x00112233, 0x00445566};
  std::vector<uint8_t> bitmap = Bitmap32(2, 1, pixels, false);
  // A mask row is padded to four bytes, so one 32-bit write is the whole row. The leftmost pixel
  // is the highest bit: 0x40 is 01000000, which leaves pixel 0 opaque and clears pixel 1.
  Put32(bitmap, 0x00000040); // mask row (first byte 0x40): the second pixel is see-through
  ASSERT_TRUE(Decode(IconFile({{2, 1, 0, 0, bitmap}}), file));
  EXPECT_EQ(file.frames[0].pixels, (std::vector<uint32_t>{0xFF112233, 0x00000000}));
}

TEST(CursorFileTest, PicksTheEntryNearest32WithTheMostColours)
{
  const std::vector<uint8_t> small = Bitmap32(16, 16, Gradient(16, 16, 0xFF));
  const std::vector<uint8_t> usual = Bitmap32(32, 32, Gradient(32, 32, 0xFF));
  const std::vector<uint8_t> mono = Bitmap1(32, 32, std::vector<int>(1024, 0), std::vector<int>(1024, 0));
  SCursorFile file;
  // Each entry has its own hotspot, so hotspotX tells which one was taken. The mono entry stands
  // before the colour one of the same size: taking the first 32-pixel entry would give 5, not 7.
  ASSERT_TRUE(Decode(IconFile({{16, 16, 1, 1, small}, {32, 32, 5, 6, mono}, {32, 32, 7, 8, usual}}), file));
  EXPECT_EQ(file.frames[0].width, 32);
  EXPECT_EQ(file.frames[0].hotspotX, 7);
  // Index 33 is 32 + 1, the pixel at (1, 1), so both the row and the column must be right.
  EXPECT_EQ(file.frames[0].pixels[33], Gradient(32, 32, 0xFF)[33]);
}

TEST(CursorFileTest, IconsTakeTheirCentreAsHotspot)
{
  SCursorFile file;
  // An icon entry keeps planes and bit depth, here 1 and 32, where a cursor entry keeps its
  // hotspot. They must not be read as a point; the centre is 8 / 2 = 4 on both axes.
  ASSERT_TRUE(Decode(IconFile({{8, 8, 1, 32, Bitmap32(8, 8, Gradient(8, 8, 0xFF))}}, 1), file));
  EXPECT_EQ(file.frames[0].hotspotX, 4);
  EXPECT_EQ(file.frames[0].hotspotY, 4);
}

TEST(CursorFileTest, AnimatedCursorWithRatesAndSequence)
{
  const std::vector<uint8_t> red = IconFile({{2, 2, 1, 1, Bitmap32(2, 2, std::vector<uint32_t>(4, 0xFFFF0000))}});
  const std::vector<uint8_t> blue = IconFile({{2, 2, 0, 0, Bitmap32(2, 2, std::vector<uint32_t>(4, 0xFF0000FF))}});
  SCursorFile file;
  // Frames are stored once and steps name them by index, so two frames give three steps: frame 1
  // for 10 jiffies, frame 0 for 20, frame 1 for 30. The listed rates win over the header's 6.
  ASSERT_TRUE(Decode(AnimatedFile({red, blue}, 3, 6, {10, 20, 30}, {1, 0, 1}), file));
  ASSERT_EQ(file.frames.size(), 2u);
  EXPECT_EQ(file.frames[0].pixels[0], 0xFFFF0000u);
  EXPECT_EQ(file.frames[1].hotspotX, 0);
  ASSERT_EQ(file.steps.size(), 3u);
  EXPECT_EQ(file.steps[0].frame, 1);
  EXPECT_EQ(file.steps[0].jiffies, 10);
  EXPECT_EQ(file.steps[2].frame, 1);
  EXPECT_EQ(file.steps[2].jiffies, 30);

  // Without rates and sequence: each frame once at the header's rate.
  ASSERT_TRUE(Decode(AnimatedFile({red, blue, red}, 0, 6, {}, {}), file));
  ASSERT_EQ(file.steps.size(), 3u);
  EXPECT_EQ(file.steps[1].frame, 1);
  EXPECT_EQ(file.steps[1].jiffies, 6);
}

TEST(CursorFileTest, DamagedFilesAreRefused)
{
  const std::vector<uint8_t> good = IconFile({{4, 4, 0, 0, Bitmap32(4, 4, Gradient(4, 4, 0xFF))}});
  const std::vector<uint8_t> frame = good;
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back({});
  bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 30)); // cut inside the entry
  bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 10));   // cut inside the pixels
  std::vector<uint8_t> hugeWidth = good;
  // The directory header takes 6 bytes and its one entry 16; the width sits 4 bytes into the
  // bitmap header after them. Low byte first, 0x01 and 0x10 make 0x1001 = 4097.
  hugeWidth[6 + 16 + 4] = 0x01;
  hugeWidth[6 + 16 + 5] = 0x10; // 4097 pixels wide
  bad.push_back(hugeWidth);
  std::vector<uint8_t> farOffset = good;
  // The image offset starts 12 bytes into the entry, and this is its highest byte, so the image
  // would begin about 2 GB into the file.
  farOffset[6 + 12 + 3] = 0x7F;
  bad.push_back(farOffset);
  std::vector<uint8_t> wrongType = good;
  // Byte 2 is the low byte of the file type: 1 is an icon, 2 a cursor, and 3 is neither.
  wrongType[2] = 3;
  bad.push_back(wrongType);
  bad.push_back(AnimatedFile({frame}, 2, 6, {}, {0, 5})); // sequence names a frame that is not there
  bad.push_back(AnimatedFile({frame}, 1, 6, {}, {}, 0));   // frames as raw bitmaps
  bad.push_back(AnimatedFile({}, 1, 6, {}, {}));           // no frame
  std::vector<uint8_t> cutAni = AnimatedFile({frame}, 1, 6, {}, {});
  cutAni.resize(cutAni.size() - 20);
  bad.push_back(cutAni);

  for (size_t i = 0; i < bad.size(); ++i)
  {
    SCursorFile file;
    EXPECT_FALSE(Decode(bad[i], file)) << "case " << i;
    EXPECT_TRUE(file.frames.empty()) << "case " << i;
  }
  SCursorFile file;
  // The undamaged file must still decode, or the refusals above would prove nothing about the
  // damage.
  EXPECT_TRUE(Decode(good, file));
}
