/*
 * Turns the bytes of a cursor, icon or animated cursor file into top-down ARGB frames.
 * DecodeCursorFile picks the path by content: an animated file is walked chunk by chunk and each
 * of its frames goes through the same directory decoder as a static file, which in turn tries its
 * entries with DecodeBitmap. Spans of the input are passed down, and each level checks a range
 * with Has before it reads or cuts it. Results are built in locals and handed over once they are
 * complete.
 */
#include "system/cursorfile.h"

#include <cstring>

namespace
{
// Little-endian: the bytes 34 12 read as 0x1234.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p)
{
  // Each byte is widened to unsigned before the shift; a plain int could overflow when the top
  // byte moves up by 24.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// A span of the input; every read goes through Has first.
struct SBytes
{
  const uint8_t* data;
  size_t size;

  // Compares with the space left instead of adding offset and count, a sum that could wrap. With
  // size 12, offset 10 and count 5, only 2 bytes are left, so the answer is false.
  bool Has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
  // Makes no check of its own; call Has with the same range first.
  SBytes Sub(size_t offset, size_t count) const { return {data + offset, count}; }
};

constexpr uint32_t BI_RGB = 0;

// One device-independent bitmap of an icon or cursor entry: colour rows, then the 1-bit transparency mask.
bool DecodeBitmap(SBytes image, SCursorImage& out)
{
  if (!image.Has(0, 40))
    return false;
  const uint32_t headerSize = Read32(image.data);
  const int32_t width = static_cast<int32_t>(Read32(image.data + 4));
  // The stored height covers the colour rows and the mask rows together: 64 means an image 32
  // pixels high.
  const int32_t doubledHeight = static_cast<int32_t>(Read32(image.data + 8));
  const uint16_t planes = Read16(image.data + 12);
  const uint16_t bitCount = Read16(image.data + 14);
  const uint32_t compression = Read32(image.data + 16);
  const uint32_t coloursUsed = Read32(image.data + 32);
  if (headerSize < 40 || !image.Has(0, headerSize) || planes > 1 || compression != BI_RGB)
    return false;
  // Bounding the edges here also keeps the stride and size products below small. A doubled height
  // of 1 would halve to 0 and is refused.
  if (width <= 0 || width > CURSOR_MAX_EDGE || doubledHeight <= 0 || doubledHeight / 2 > CURSOR_MAX_EDGE ||
      doubledHeight / 2 == 0)
    return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
    return false;
  const int32_t height = doubledHeight / 2;

  // The header may be longer than the 40 bytes read, so the palette or pixels start at its stated
  // size.
  size_t offset = headerSize;
  std::vector<uint32_t> palette;
  if (bitCount <= 8)
  {
    const uint32_t most = 1u << bitCount;
    // Zero stands for a full palette: 16 colours at 4 bits per pixel.
    const uint32_t count = coloursUsed == 0 ? most : coloursUsed;
    if (count > most || !image.Has(offset, count * 4))
      return false;
    for (uint32_t i = 0; i < count; ++i)
    {
      const uint8_t* c = image.data + offset + i * 4;
      // Entries are stored blue, green, red and a fourth byte that is ignored; they are turned
      // into 0xRRGGBB.
      palette.push_back((uint32_t(c[2]) << 16) | (uint32_t(c[1]) << 8) | c[0]);
    }
    offset += count * 4;
  }

  // Rows are padded to whole 32-bit words. A row of 10 pixels at 24 bits is 240 bits, which takes
  // 8 words or 32 bytes.
  const size_t colourStride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
  const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  if (!image.Has(offset, colourStride * height))
    return false;
  const uint8_t* colour = image.data + offset;
  offset += colourStride * height;
  // A 32-bit image carries its own alpha and may leave the mask out.
  const bool hasMask = image.Has(offset, maskStride * height);
  if (!hasMask && bitCount != 32)
    return false;
  const uint8_t* mask = hasMask ? image.data + offset : nullptr;

  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(width) * height, 0);
  bool anyAlpha = false;
  for (int32_t row = 0; row < height; ++row)
  {
    // Rows are stored bottom-up.
    const uint8_t* c = colour + colourStride * (height - 1 - row);
    const uint8_t* m = mask != nullptr ? mask + maskStride * (height - 1 - row) : nullptr;
    for (int32_t x = 0; x < width; ++x)
    {
      uint32_t rgb = 0;
      uint32_t alpha = 0xFF;
      switch (bitCount)
      {
      case 32:
        rgb = (uint32_t(c[x * 4 + 2]) << 16) | (uint32_t(c[x * 4 + 1]) << 8) | c[x * 4];
        alpha = c[x * 4 + 3];
        anyAlpha = anyAlpha || alpha != 0;
        break;
      case 24:
        rgb = (uint32_t(c[x * 3 + 2]) << 16) | (uint32_t(c[x * 3 + 1]) << 8) | c[x * 3];
        break;
      default:
      {
        const size_t bit = static_cast<size_t>(x) * bitCount;
        // Pixels are packed from the high bits down. At 4 bits, pixel 0 shifts by 4 and takes the
        // high half of the byte, pixel 1 shifts by 0 and takes the low half.
        const uint32_t index = (c[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
        // A palette may be shorter than the bit depth allows; an index past its end gives black.
        rgb = index < palette.size() ? palette[index] : 0;
        break;
      }
      }
      const bool transparent = m != nullptr && ((m[x / 8] >> (7 - x % 8)) & 1) != 0;
      if (bitCount != 32)
      {
        // A masked pixel with colour inverts the screen on the desktop; colour cursors cannot, so it is black.
        alpha = transparent && rgb == 0 ? 0 : 0xFF;
        if (transparent)
          rgb = 0;
      }
      out.pixels[static_cast<size_t>(row) * width + x] = (alpha << 24) | rgb;
    }
  }
  // A 32-bit image whose alpha is all zero was drawn for the mask.
  if (bitCount == 32 && !anyAlpha)
  {
    // Needs a second pass, because only after the last pixel is it known that no alpha was set.
    // Without a mask every pixel becomes opaque.
    for (int32_t row = 0; row < height; ++row)
    {
      const uint8_t* m = mask != nullptr ? mask + maskStride * (height - 1 - row) : nullptr;
      for (int32_t x = 0; x < width; ++x)
      {
        const bool transparent = m != nullptr && ((m[x / 8] >> (7 - x % 8)) & 1) != 0;
        uint32_t& pixel = out.pixels[static_cast<size_t>(row) * width + x];
        pixel = transparent ? 0 : (pixel | 0xFF000000u);
      }
    }
  }
  return true;
}

// An icon or cursor directory: takes the entry nearest the usual 32 × 32 with the most colours.
bool DecodeIconDirectory(SBytes file, SCursorImage& out)
{
  if (!file.Has(0, 6) || Read16(file.data) != 0)
    return false;
  const uint16_t type = Read16(file.data + 2);
  const uint16_t count = Read16(file.data + 4);
  // Entries of 16 bytes each follow the 6-byte header; type 1 is an icon, type 2 a cursor.
  if ((type != 1 && type != 2) || count == 0 || !file.Has(6, size_t(count) * 16))
    return false;

  bool found = false;
  int64_t bestScore = 0;
  for (uint16_t i = 0; i < count; ++i)
  {
    const uint8_t* entry = file.data + 6 + size_t(i) * 16;
    const uint32_t bytes = Read32(entry + 8);
    const uint32_t offset = Read32(entry + 12);
    // An entry that points outside the file is skipped, so the other entries can still serve.
    if (!file.Has(offset, bytes))
      continue;
    SCursorImage image;
    if (!DecodeBitmap(file.Sub(offset, bytes), image))
      continue; // compressed (PNG) or damaged entries are passed over
    // Taken from the bitmap's own header, which DecodeBitmap has just proved to be present.
    const int32_t bitCount = Read16(file.data + offset + 14);
    const int32_t distance = (image.width > 32 ? image.width - 32 : 32 - image.width) +
                             (image.height > 32 ? image.height - 32 : 32 - image.height);
    // Depth outweighs size: with edges up to 256 the distance is at most 448, less than one bit of
    // depth. A 48 × 48 image at 32 bits scores 31968, a 32 × 32 one at 8 bits scores 8000.
    const int64_t score = int64_t(bitCount) * 1000 - distance;
    // On a tie the earlier entry stays.
    if (found && score <= bestScore)
      continue;
    if (type == 2)
    {
      // In a cursor these two words of the entry hold the hotspot; an icon has none and uses its
      // centre.
      image.hotspotX = Read16(entry + 4);
      image.hotspotY = Read16(entry + 6);
    }
    else
    {
      image.hotspotX = image.width / 2;
      image.hotspotY = image.height / 2;
    }
    // Keeps the hotspot inside the image: 40 in a width of 32 becomes 31.
    if (image.hotspotX >= image.width)
      image.hotspotX = image.width - 1;
    if (image.hotspotY >= image.height)
      image.hotspotY = image.height - 1;
    out = std::move(image);
    bestScore = score;
    found = true;
  }
  return found;
}

// The caller must make sure that four bytes can be read at p.
bool IsChunk(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// A RIFF "ACON" file: header, optional rates and sequence, and the frames as icon files in a "fram" list.
bool DecodeAnimated(SBytes file, SCursorFile& out)
{
  const uint32_t riffSize = Read32(file.data + 4);
  // The stated size counts from byte 8. If it runs past the data, the walk goes to the end of the
  // file instead.
  const size_t end = file.Has(8, riffSize) ? 8 + size_t(riffSize) : file.size;

  bool hasHeader = false;
  uint32_t frameCount = 0;
  uint32_t stepCount = 0;
  uint32_t defaultRate = 0;
  uint32_t flags = 0;
  std::vector<uint32_t> rates;
  std::vector<uint32_t> sequence;
  std::vector<SCursorImage> frames;

  auto readTable = [](SBytes chunk, std::vector<uint32_t>& table) {
    // Checked before anything is stored, so a huge chunk cannot grow the table beyond the step
    // limit.
    if (chunk.size / 4 > CURSOR_MAX_STEPS)
      return false;
    for (size_t i = 0; i + 4 <= chunk.size; i += 4)
      table.push_back(Read32(chunk.data + i));
    return true;
  };

  size_t at = 12;
  while (at + 8 <= end)
  {
    const uint8_t* id = file.data + at;
    const uint32_t size = Read32(file.data + at + 4);
    // A chunk must fit both the file and the stated RIFF size.
    if (!file.Has(at + 8, size) || at + 8 + size > end)
      return false;
    const SBytes chunk = file.Sub(at + 8, size);
    if (IsChunk(id, "anih"))
    {
      if (size < 36)
        return false;
      frameCount = Read32(chunk.data + 4);
      stepCount = Read32(chunk.data + 8);
      defaultRate = Read32(chunk.data + 28);
      flags = Read32(chunk.data + 32);
      hasHeader = true;
    }
    else if (IsChunk(id, "rate"))
    {
      if (!readTable(chunk, rates))
        return false;
    }
    else if (IsChunk(id, "seq "))
    {
      if (!readTable(chunk, sequence))
        return false;
    }
    else if (IsChunk(id, "LIST") && size >= 4 && IsChunk(chunk.data, "fram"))
    {
      // Skips the "fram" id; the frame chunks follow it.
      size_t inner = 4;
      while (inner + 8 <= chunk.size)
      {
        const uint32_t frameSize = Read32(chunk.data + inner + 4);
        if (!chunk.Has(inner + 8, frameSize))
          return false;
        if (IsChunk(chunk.data + inner, "icon"))
        {
          if (frames.size() >= CURSOR_MAX_FRAMES)
            return false;
          SCursorImage frame;
          // One unreadable frame rejects the file, since the steps refer to frames by index and a
          // gap would shift them.
          if (!DecodeIconDirectory(chunk.Sub(inner + 8, frameSize), frame))
            return false;
          frames.push_back(std::move(frame));
        }
        // Chunks of odd size are followed by a padding byte: 5 bytes of data advance by 14, header
        // included.
        inner += 8 + size_t(frameSize) + (frameSize & 1);
      }
    }
    at += 8 + size_t(size) + (size & 1);
  }

  // Frames stored as raw bitmaps instead of icon files (flag bit 0 clear) are not read.
  if (!hasHeader || (flags & 1) == 0 || frames.empty() || frameCount > CURSOR_MAX_FRAMES ||
      stepCount > CURSOR_MAX_STEPS)
    return false;
  // No step count means one step for each frame that was read.
  if (stepCount == 0)
    stepCount = static_cast<uint32_t>(frames.size());
  const bool hasSequence = (flags & 2) != 0 && !sequence.empty();
  std::vector<SCursorStep> steps;
  for (uint32_t i = 0; i < stepCount; ++i)
  {
    // A step beyond the end of the sequence gets an index one past the last frame, which the next
    // test refuses.
    const uint32_t frame = hasSequence ? (i < sequence.size() ? sequence[i] : frames.size()) : i;
    if (frame >= frames.size())
      return false;
    // A rate table may be short or absent; the remaining steps take the header's rate.
    const uint32_t rate = i < rates.size() ? rates[i] : defaultRate;
    steps.push_back({static_cast<int32_t>(frame), rate > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(rate)});
  }
  out.frames = std::move(frames);
  out.steps = std::move(steps);
  return true;
}
} // namespace

bool DecodeCursorFile(const uint8_t* data, size_t size, SCursorFile& out)
{
  out = SCursorFile();
  if (data == nullptr || size > CURSOR_MAX_FILE_BYTES)
    return false;
  const SBytes file{data, size};
  if (file.Has(0, 12) && IsChunk(data, "RIFF") && IsChunk(data + 8, "ACON"))
  {
    if (DecodeAnimated(file, out))
      return true;
    out = SCursorFile();
    return false;
  }
  SCursorImage image;
  if (!DecodeIconDirectory(file, image))
    return false;
  // The steps stay empty, which is what makes IsAnimated answer false.
  out.frames.push_back(std::move(image));
  return true;
}
