/*
 * Builds TGA and DDS files in memory by appending bytes to a vector, lowest byte first, so the
 * order of the calls is the layout of the file. WriteDDS puts down a header and then passes each
 * surface to EncodeLevel, which writes either four bytes a pixel or blocks of 4 x 4 texels. A
 * block's alpha half, where the format has one, goes before its colour half. WriteTGA orders the
 * rows for the wanted origin and writes them pixel by pixel or as run-length packets.
 */
#include "imagewriter.h"

#include "gfx/pixelformat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Bits above the sixteenth are dropped, so the sides given to WriteTGA must stay below 65536.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
  Put16(out, value & 0xFFFFu);
  Put16(out, value >> 16);
}

// Cuts the channels to their top 5, 6 and 5 bits without rounding and ignores alpha: 0xFF6C8A3C
// has 13, 34 and 7 and gives 0x6C47.
uint16_t Pack565(uint32_t argb)
{
  return static_cast<uint16_t>(((argb >> 19) & 31) << 11 | ((argb >> 10) & 63) << 5 | ((argb >> 3) & 31));
}

// Repeats a channel's top bits in its low ones, so that 31 becomes 255 and not 248; 13 becomes
// 107. Packing the result gives c again.
uint32_t Unpack565(uint16_t c)
{
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

int Distance(uint32_t a, uint32_t b)
{
  int sum = 0;
  for (int shift = 0; shift <= 16; shift += 8)
  {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

// The weights must add up to the divisor, or a channel could pass 255 and spill into the next.
// Division rounds down; 255 and 0 with weights 2 and 1 over 3 give 170.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t divisor)
{
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    result |= ((((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb) / divisor) << shift;
  return result;
}

// The colour half of a block: the two texels furthest apart as its ends, each texel the nearest entry of the
// palette they span. With `transparent` (DXT1), texels of alpha below 128 take the three-colour mode's
// transparent entry.
void EncodeColours(const uint32_t texels[16], bool transparent, std::vector<uint8_t>& out)
{
  bool opaque[16];
  bool anyClear = false;
  for (int i = 0; i < 16; ++i)
  {
    opaque[i] = !transparent || (texels[i] >> 24) >= 128;
    anyClear = anyClear || !opaque[i];
  }
  uint16_t ends[2] = {0, 0};
  // Below any distance, so that the first opaque texel paired with itself already sets the ends; a
  // block of one colour needs that. With no opaque texel both ends stay 0.
  int furthest = -1;
  for (int i = 0; i < 16; ++i)
    for (int j = i; j < 16; ++j)
      if (opaque[i] && opaque[j])
      {
        const uint16_t a = Pack565(texels[i]), b = Pack565(texels[j]);
        const int d = Distance(Unpack565(a), Unpack565(b));
        if (d > furthest)
        {
          furthest = d;
          ends[0] = a;
          ends[1] = b;
        }
      }
  // Four colours need c0 > c1; three and transparent black c0 <= c1 (DXT1 only).
  uint16_t c0 = std::max(ends[0], ends[1]), c1 = std::min(ends[0], ends[1]);
  if (anyClear)
    std::swap(c0, c1);
  uint32_t palette[4] = {Unpack565(c0), Unpack565(c1), 0, 0};
  int entries = 4;
  // An opaque DXT1 block of one packed colour comes here too, as its ends are equal. Entry 3 is
  // then kept out of the search, since it would be drawn transparent.
  if (transparent && c0 <= c1)
  {
    palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
    entries = 3;
  }
  else
  {
    palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
    palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
  }
  uint32_t indices = 0;
  for (int i = 0; i < 16; ++i)
  {
    // The entry of a clear texel, which occurs just when anyClear has put the ends in three-colour
    // order. Opaque texels start from entry 0, and a tie keeps the lower entry.
    uint32_t best = 3;
    if (opaque[i])
    {
      best = 0;
      for (int k = 1; k < entries; ++k)
        if (Distance(palette[k], texels[i]) < Distance(palette[best], texels[i]))
          best = static_cast<uint32_t>(k);
    }
    indices |= best << (2 * i);
  }
  Put16(out, c0);
  Put16(out, c1);
  Put32(out, indices);
}

void EncodeExplicitAlpha(const uint32_t texels[16], std::vector<uint8_t>& out)
{
  for (int i = 0; i < 16; i += 2)
  {
    // Adding 127 rounds to the nearest of 16 steps: 128 gives 2047 / 255 = 8.
    const uint32_t low = ((texels[i] >> 24) * 15 + 127) / 255, high = ((texels[i + 1] >> 24) * 15 + 127) / 255;
    out.push_back(static_cast<uint8_t>(low | high << 4));
  }
}

// The largest and smallest alpha as ends of the eight-step ramp (one value: the six-step mode's first entry).
void EncodeInterpolatedAlpha(const uint32_t texels[16], std::vector<uint8_t>& out)
{
  uint32_t a0 = 0, a1 = 255;
  for (int i = 0; i < 16; ++i)
  {
    a0 = std::max(a0, texels[i] >> 24);
    a1 = std::min(a1, texels[i] >> 24);
  }
  // Entries 2 to 7 step from a0 down to a1: 255 and 0 give 218 for entry 2 and 36 for entry 7.
  uint32_t palette[8] = {a0, a1};
  for (uint32_t k = 1; k < 7; ++k)
    palette[k + 1] = (a0 * (7 - k) + a1 * k) / 7;
  uint64_t indices = 0;
  for (int i = 0; i < 16; ++i)
  {
    const int alpha = static_cast<int>(texels[i] >> 24);
    uint64_t best = 0;
    if (a0 > a1)
      for (uint32_t k = 1; k < 8; ++k)
        if (std::abs(static_cast<int>(palette[k]) - alpha) < std::abs(static_cast<int>(palette[best]) - alpha))
          best = k;
    indices |= best << (3 * i);
  }
  out.push_back(static_cast<uint8_t>(a0));
  out.push_back(static_cast<uint8_t>(a1));
  for (int b = 0; b < 6; ++b)
    out.push_back(static_cast<uint8_t>(indices >> (8 * b)));
}

bool IsBlockFormat(D3DFORMAT format) { return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5; }

// Pixels of a run-length or plain TGA row are compared as they are written.
uint32_t Written(uint32_t argb, int bits) { return bits == 32 ? argb : argb & 0xFFFFFF; }

void PutTgaPixel(std::vector<uint8_t>& out, uint32_t argb, int bits)
{
  out.push_back(static_cast<uint8_t>(argb));
  out.push_back(static_cast<uint8_t>(argb >> 8));
  out.push_back(static_cast<uint8_t>(argb >> 16));
  if (bits == 32)
    out.push_back(static_cast<uint8_t>(argb >> 24));
}

// One row as packets: runs of two or more equal pixels, raw packets between them, at most 128 pixels each.
void PutRunLengthRow(std::vector<uint8_t>& out, const uint32_t* row, uint32_t width, int bits)
{
  uint32_t x = 0;
  while (x < width)
  {
    uint32_t run = 1;
    while (x + run < width && run < 128 && Written(row[x + run], bits) == Written(row[x], bits))
      ++run;
    if (run >= 2)
    {
      // The top bit marks a run and the other seven hold its length less one: 5 pixels give 0x84,
      // 128 give 0xFF.
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      PutTgaPixel(out, row[x], bits);
      x += run;
      continue;
    }
    // The pixel at x differs from the next or ends the row, so it goes in unchecked. The packet
    // stops before a pixel that equals its follower: A B C C C gives a raw packet of two and then
    // a run of three.
    uint32_t raw = 1;
    while (x + raw < width && raw < 128 &&
           !(x + raw + 1 < width && Written(row[x + raw], bits) == Written(row[x + raw + 1], bits)))
      ++raw;
    out.push_back(static_cast<uint8_t>(raw - 1));
    for (uint32_t i = 0; i < raw; ++i)
      PutTgaPixel(out, row[x + i], bits);
    x += raw;
  }
}
} // namespace

std::vector<uint8_t> EncodeLevel(D3DFORMAT format, const SPicture& picture)
{
  std::vector<uint8_t> out;
  if (!IsBlockFormat(format))
  {
    for (uint32_t argb : picture.pixels)
    {
      // Red and blue change places: 0xFF6C8A3C goes out as the bytes 6C 8A 3C FF.
      if (format == D3DFMT_A8B8G8R8)
        argb = (argb & 0xFF00FF00u) | (argb >> 16 & 0xFF) | (argb & 0xFF) << 16;
      else if (format == D3DFMT_X8R8G8B8)
        argb |= 0xFF000000u;
      Put32(out, argb);
    }
    return out;
  }
  // Sides round up to whole blocks: 93 texels take 24, the last repeating column 92 three times.
  // An empty picture has no blocks, so width - 1 is not reached at 0.
  for (uint32_t by = 0; by < (picture.height + 3) / 4; ++by)
    for (uint32_t bx = 0; bx < (picture.width + 3) / 4; ++bx)
    {
      // Texels past the picture's edge repeat the edge, which the block's ends then need not serve.
      uint32_t texels[16];
      for (uint32_t i = 0; i < 16; ++i)
        texels[i] =
            picture.At(std::min(bx * 4 + i % 4, picture.width - 1), std::min(by * 4 + i / 4, picture.height - 1));
      if (format == D3DFMT_DXT3)
        EncodeExplicitAlpha(texels, out);
      else if (format == D3DFMT_DXT5)
        EncodeInterpolatedAlpha(texels, out);
      EncodeColours(texels, format == D3DFMT_DXT1, out);
    }
  return out;
}

SPicture MakeCountryFlag(const uint32_t (&colours)[3])
{
  SPicture picture(93, 64);
  for (uint32_t y = 0; y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x)
    {
      const uint32_t band = std::min(y * 3 / picture.height, 2u);
      const bool bar = band == 1 && x >= 20 && x < 32;
      picture.At(x, y) = bar ? 0xFF101010 : colours[band];
    }
  return picture;
}

std::vector<uint8_t> WriteTGA(const SPicture& picture, const STgaOptions& options)
{
  std::vector<uint8_t> out;
  out.push_back(0); // no identification text
  out.push_back(0); // no colour map
  out.push_back(options.runLength ? 10 : 2);
  for (int i = 0; i < 5; ++i)
    out.push_back(0); // colour map: first entry, length, entry size
  Put16(out, 0);      // origin x and y
  Put16(out, 0);
  Put16(out, picture.width);
  Put16(out, picture.height);
  out.push_back(static_cast<uint8_t>(options.bits));
  out.push_back(static_cast<uint8_t>((options.bits == 32 ? 8 : 0) | (options.topOrigin ? 0x20 : 0)));
  for (uint32_t i = 0; i < picture.height; ++i)
  {
    // Pictures hold the top row first, so a bottom origin starts from the last: of 64 rows, row
    // 63.
    const uint32_t y = options.topOrigin ? i : picture.height - 1 - i;
    const uint32_t* row = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
    if (options.runLength)
      PutRunLengthRow(out, row, picture.width, options.bits);
    else
      for (uint32_t x = 0; x < picture.width; ++x)
        PutTgaPixel(out, row[x], options.bits);
  }
  return out;
}

std::vector<uint8_t> WriteDDS(const SDdsImage& image)
{
  // Throws std::out_of_range when there is no level or the first has no surface.
  const SPicture& top = image.levels.at(0).at(0);
  const bool blocks = IsBlockFormat(image.format);
  const bool cube = image.type == D3DRTYPE_CUBETEXTURE, volume = image.type == D3DRTYPE_VOLUMETEXTURE;
  const auto levels = static_cast<uint32_t>(image.levels.size());
  std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
  // The header is the 31 words from here to the three zeros before the surfaces, 124 bytes; one
  // word more or less would shift the pixels.
  Put32(out, 124);
  // Capabilities, height, width, pixel format; the mip count, the depth; a linear size or a pitch.
  Put32(out,
        0x1 | 0x2 | 0x4 | 0x1000 | (levels > 1 ? 0x20000u : 0) | (volume ? 0x800000u : 0) | (blocks ? 0x80000u : 0x8u));
  Put32(out, top.height);
  Put32(out, top.width);
  Put32(out, blocks ? LevelPitch(image.format, top.width) * LevelRows(image.format, top.height)
                    : LevelPitch(image.format, top.width));
  Put32(out, volume ? static_cast<uint32_t>(image.levels[0].size()) : 0);
  Put32(out, levels);
  for (int i = 0; i < 11; ++i)
    Put32(out, 0);
  Put32(out, 32);
  // Either branch must write seven words, which with the size before them fill the pixel format's
  // 32 bytes.
  if (blocks)
  {
    Put32(out, 0x4); // FourCC
    Put32(out, image.format);
    for (int i = 0; i < 5; ++i)
      Put32(out, 0);
  }
  else
  {
    const bool alpha = image.format != D3DFMT_X8R8G8B8;
    const bool bgr = image.format == D3DFMT_A8B8G8R8;
    Put32(out, 0x40 | (alpha ? 0x1u : 0)); // RGB, alpha pixels
    Put32(out, 0);
    Put32(out, 32);
    // The masks must agree with the channel order EncodeLevel writes for the format.
    Put32(out, bgr ? 0x000000FFu : 0x00FF0000u);
    Put32(out, 0x0000FF00u);
    Put32(out, bgr ? 0x00FF0000u : 0x000000FFu);
    Put32(out, alpha ? 0xFF000000u : 0);
  }
  // Texture, complex when it has more than one surface, mip map when levels follow.
  Put32(out, 0x1000 | (levels > 1 || cube || volume ? 0x8u : 0) | (levels > 1 ? 0x400000u : 0));
  Put32(out, cube ? 0x200u | 0xFC00u : volume ? 0x200000u : 0);
  for (int i = 0; i < 3; ++i)
    Put32(out, 0);
  const auto put = [&](const SPicture& picture)
  {
    const std::vector<uint8_t> bytes = EncodeLevel(image.format, picture);
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  if (cube)
  {
    // A cube map is stored face by face, each with its whole chain of levels, though levels is
    // indexed by level first. A level with fewer than six faces makes at() throw. A volume keeps a
    // level's slices together instead.
    for (uint32_t face = 0; face < 6; ++face)
      for (const std::vector<SPicture>& level : image.levels)
        put(level.at(face));
  }
  else
    for (const std::vector<SPicture>& level : image.levels)
      for (const SPicture& surface : level)
        put(surface);
  return out;
}
