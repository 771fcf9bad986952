// Test helper: builds small cursor files (".cur" and ".ani") byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cursorbuilder
{
// Appends the low 16 bits of v, low byte first whatever the host's byte order; higher bits are
// dropped, so 0x12345 becomes the bytes 45 23.
inline void Put16(std::vector<uint8_t>& out, uint32_t v)
{
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The low half goes first, so the pixel 0xAARRGGBB lands in the file as blue, green, red, alpha.
inline void Put32(std::vector<uint8_t>& out, uint32_t v)
{
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Copies exactly four characters and no terminator, so shorter names must be padded by the caller,
// as "seq " is.
inline void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A 32-bit image: pixels as 0xAARRGGBB rows from the top; the mask marks pixels with zero alpha.
inline std::vector<uint8_t> Bitmap32(int w, int h, const std::vector<uint32_t>& pixels, bool withMask = true)
{
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, w);
  // The header's height counts the colour rows and the mask rows together. It stays doubled when
  // withMask is false and no mask follows.
  Put32(out, h * 2);
  Put16(out, 1);
  Put16(out, 32);
  // Six zero fields fill the header up to the 40 bytes it declares: 16 are written above, 24 here.
  for (int i = 0; i < 6; ++i)
    Put32(out, 0);
  // The bitmap stores its bottom row first, while pixels starts at the top.
  for (int row = h - 1; row >= 0; --row)
    for (int x = 0; x < w; ++x)
      Put32(out, pixels[row * w + x]);
  if (withMask)
  {
    // Mask rows are padded to whole 32-bit units: a width of 32 takes 4 bytes, 33 takes 8.
    const int stride = ((w + 31) / 32) * 4;
    for (int row = h - 1; row >= 0; --row)
    {
      std::vector<uint8_t> line(stride, 0);
      for (int x = 0; x < w; ++x)
        if ((pixels[row * w + x] >> 24) == 0)
          line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      out.insert(out.end(), line.begin(), line.end());
    }
  }
  return out;
}

// A 1-bit image with a black and white palette: colour and mask bits per pixel, rows from the top.
inline std::vector<uint8_t> Bitmap1(int w, int h, const std::vector<int>& colour, const std::vector<int>& mask)
{
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, w);
  Put32(out, h * 2);
  Put16(out, 1);
  Put16(out, 1);
  // The colours-used field is among these zeros, which for a 1-bit image means the full palette of
  // two entries.
  for (int i = 0; i < 6; ++i)
    Put32(out, 0);
  Put32(out, 0x00000000); // black
  Put32(out, 0x00FFFFFF); // white
  const int stride = ((w + 31) / 32) * 4;
  // The colour plane must come before the mask. Both pack the leftmost pixel into the highest bit:
  // x = 10 sets 0x20 in byte 1.
  for (const std::vector<int>* plane : {&colour, &mask})
  {
    for (int row = h - 1; row >= 0; --row)
    {
      std::vector<uint8_t> line(stride, 0);
      for (int x = 0; x < w; ++x)
        if ((*plane)[row * w + x] != 0)
          line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      out.insert(out.end(), line.begin(), line.end());
    }
  }
  return out;
}

// One image of an icon file. The sizes go into the directory only and are not compared with the
// bitmap's own header, so the caller keeps them equal.
struct SEntry
{
  int width;
  int height;
  int hotspotX;
  int hotspotY;
  std::vector<uint8_t> image;
};

// type 2: cursor, 1: icon.
inline std::vector<uint8_t> IconFile(const std::vector<SEntry>& entries, int type = 2)
{
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, type);
  Put16(out, static_cast<uint32_t>(entries.size()));
  // Images start after the 6-byte header and 16 bytes per entry: with two entries the first lies
  // at 38, and if it has 100 bytes the second lies at 138.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
  for (const SEntry& e : entries)
  {
    // The directory has one byte for each dimension; 256 is stored as 0, which the format reads as
    // 256.
    out.push_back(static_cast<uint8_t>(e.width));
    out.push_back(static_cast<uint8_t>(e.height));
    out.push_back(0);
    out.push_back(0);
    // These two fields are the hotspot in a cursor only; with type 1 a reader takes them as colour
    // planes and bits per pixel.
    Put16(out, e.hotspotX);
    Put16(out, e.hotspotY);
    Put32(out, static_cast<uint32_t>(e.image.size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(e.image.size());
  }
  for (const SEntry& e : entries)
    out.insert(out.end(), e.image.begin(), e.image.end());
  return out;
}

// The stored size leaves out the padding byte that keeps chunks at even offsets: 5 bytes of data
// give size 5 and 6 bytes written.
inline void PutChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& data)
{
  PutTag(out, tag);
  Put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2 != 0)
    out.push_back(0);
}

// An animated cursor of the given frames (cursor files); rates and sequence are left out when empty.
inline std::vector<uint8_t> AnimatedFile(const std::vector<std::vector<uint8_t>>& frames, uint32_t steps,
                                         uint32_t defaultRate, const std::vector<uint32_t>& rates,
                                         const std::vector<uint32_t>& sequence, uint32_t flags = 1)
{
  std::vector<uint8_t> body;
  PutTag(body, "ACON");
  std::vector<uint8_t> header;
  // Nine 32-bit values make the 36 bytes that the first one states. Flag 2 announces a sequence
  // chunk and is added only when one is written below; steps is taken as given, not checked
  // against rates or sequence.
  for (uint32_t v : {36u, static_cast<uint32_t>(frames.size()), steps, 0u, 0u, 0u, 0u, defaultRate,
                     flags | (sequence.empty() ? 0u : 2u)})
    Put32(header, v);
  PutChunk(body, "anih", header);
  if (!rates.empty())
  {
    std::vector<uint8_t> data;
    for (uint32_t r : rates)
      Put32(data, r);
    PutChunk(body, "rate", data);
  }
  if (!sequence.empty())
  {
    std::vector<uint8_t> data;
    for (uint32_t s : sequence)
      Put32(data, s);
    PutChunk(body, "seq ", data);
  }
  // A list's data opens with its type, so "fram" counts towards the chunk's size, as "ACON" does
  // for the outer chunk.
  std::vector<uint8_t> list;
  PutTag(list, "fram");
  for (const std::vector<uint8_t>& frame : frames)
    PutChunk(list, "icon", frame);
  PutChunk(body, "LIST", list);
  std::vector<uint8_t> out;
  PutChunk(out, "RIFF", body);
  return out;
}
} // namespace cursorbuilder
