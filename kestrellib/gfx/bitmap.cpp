/*
 * Turns the bytes of a BMP file into pixel rows in memory and back, and copies or compares
 * rectangles between such images. Loading parses into local buffers, by copying padded rows or by
 * expanding run-length data, and moves them into the object only once nothing can fail any more.
 * Rows in memory carry no padding while rows in a file do, so the two row sizes come from separate
 * helpers and must not be swapped. The row order chosen at loading is stored, and saving uses it
 * to put the bottom row first again.
 */
#include "gfx/bitmap.h"

#include "core/log.h"

#include <algorithm>
#include <utility>

namespace
{
// Together the two headers take 54 bytes, the least a buffer must hold before any field is read.
constexpr size_t FILE_HEADER_SIZE = 14;
constexpr size_t INFO_HEADER_SIZE = 40;
constexpr uint32_t COMPRESSION_NONE = 0;
constexpr uint32_t COMPRESSION_RLE8 = 1;
// A lying header of a run-length file could otherwise ask for any amount of memory; the cap also keeps
// the size of a written file within its 32-bit field.
constexpr uint64_t MAX_PIXEL_BYTES = uint64_t(1) << 30;

// Bytes are joined by hand, low byte first, so the result depends neither on the host's byte order
// nor on alignment; the info header begins at offset 14, which is no multiple of 4.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p)
{
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<uint8_t>(v >> shift));
}

// 1-bit images also get 1, though a byte holds eight of their pixels; MemoryPitch therefore treats
// them apart.
int32_t BytesPerPixel(int32_t bits) { return bits <= 8 ? 1 : bits / 8; }

// Row length without padding: 10 pixels take (10 + 7) / 8 = 2 bytes at 1 bit, and 30 at 24 bits,
// where the file's row has 32. The 64-bit result lets callers test the size before narrowing it.
int64_t MemoryPitch(int32_t width, int32_t bits)
{
  return bits == 1 ? (int64_t(width) + 7) / 8 : int64_t(width) * BytesPerPixel(bits);
}

// BMP rows are padded to a multiple of 4 bytes, in the file, whatever the depth.
int64_t FileRowSize(int32_t width, int32_t bits) { return (MemoryPitch(width, bits) + 3) / 4 * 4; }

// Entries are 0xRRGGBB. Multiplying by 0x010101 repeats one byte in all three channels, so index
// 128 is 0x808080. Depths above 8 get an empty palette, which Load takes as the sign that there is
// none to read.
std::vector<uint32_t> DefaultPalette(int32_t bits)
{
  if (bits == 1)
    return {0x000000, 0xFFFFFF};
  if (bits != 8)
    return {};
  std::vector<uint32_t> palette(256);
  for (uint32_t i = 0; i < 256; ++i)
    palette[i] = i * 0x010101;
  return palette;
}

// Holds the fields Load needs, unpacked one by one; it does not mirror the file's layout and
// cannot be filled by a raw copy.
struct SHeader
{
  uint32_t pixelOffset;
  uint32_t infoSize;
  int32_t width;
  int32_t height;
  uint16_t bits;
  uint32_t compression;
  uint32_t coloursUsed;
};

// Decodes 8-bit run-length data. The file's first row is the image's bottom row.
bool DecodeRle8(const uint8_t* data, size_t size, int32_t width, int32_t height, int32_t pitch, bool bottomUp,
                std::vector<uint8_t>& pixels, std::string& error)
{
  // Each read below follows a check of the bytes left, so pos never passes size and size - pos
  // cannot wrap round.
  size_t pos = 0;
  int32_t x = 0;
  int32_t row = 0;
  // Gives the address for the next count pixels, or null with the error set. A run may not go on
  // into the next row: at width 5 and x 3, a run of 3 would end at 6 and is refused before a byte
  // is written.
  auto target = [&](int32_t count) -> uint8_t* {
    if (row >= height || x + count > width)
    {
      error = "run-length data runs outside the image";
      return nullptr;
    }
    const int32_t memoryRow = bottomUp ? row : height - 1 - row;
    return pixels.data() + size_t(memoryRow) * pitch + x;
  };
  while (true)
  {
    if (size - pos < 2)
    {
      error = "run-length data ends before its end mark";
      return false;
    }
    // A count above 0 repeats the value. A count of 0 makes the second byte a command: 0 ends the
    // row, 1 ends the image, 2 moves the position, and 3 or more announces that many literal
    // bytes.
    const uint8_t count = data[pos++];
    const uint8_t value = data[pos++];
    if (count > 0)
    {
      uint8_t* out = target(count);
      if (!out)
        return false;
      std::fill_n(out, count, value);
      x += count;
    }
    else if (value == 0)
    {
      x = 0;
      // row may come to equal height, as the last row can be closed before the end mark; target
      // still refuses to write there.
      if (++row > height)
      {
        error = "run-length data runs outside the image";
        return false;
      }
    }
    else if (value == 1)
      return true;
    else if (value == 2)
    {
      if (size - pos < 2)
      {
        error = "run-length data ends before its end mark";
        return false;
      }
      // Pixels jumped over keep the 0 that Load filled the buffer with, and so do those after an
      // early end mark.
      x += data[pos++];
      row += data[pos++];
      if (x > width || row > height)
      {
        error = "run-length data runs outside the image";
        return false;
      }
    }
    else
    {
      const size_t literal = value;
      // Literals are padded to an even count: 3 of them use 4 bytes. The padding must be skipped
      // too, or the next pair would be read one byte off.
      const size_t padded = literal + (literal & 1);
      if (size - pos < padded)
      {
        error = "run-length data ends before its end mark";
        return false;
      }
      uint8_t* out = target(value);
      if (!out)
        return false;
      std::copy_n(data + pos, literal, out);
      x += value;
      pos += padded;
    }
  }
}
} // namespace

// A refused depth or size returns before any member is set, so the object equals an empty bitmap
// and HasPixels is false.
CBitmap::CBitmap(int32_t width, int32_t height, int32_t bits)
{
  if (bits != 1 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
  {
    KLOG(LOG_KERNEL_RELEASE) << "Illegal bitdepth" << std::endl;
    return;
  }
  // In 64 bits even the largest int32_t sides give a product below 2^64. An accepted row is at
  // most 2^30 bytes, so the pitch fits int32_t.
  if (width <= 0 || height <= 0 || uint64_t(FileRowSize(width, bits)) * uint64_t(height) > MAX_PIXEL_BYTES)
  {
    KLOG(LOG_KERNEL_RELEASE) << "Illegal bitmap size " << width << "x" << height << std::endl;
    return;
  }
  m_Width = width;
  m_Height = height;
  m_Bits = bits;
  m_BytesPerPixel = BytesPerPixel(bits);
  m_Pitch = static_cast<int32_t>(MemoryPitch(width, bits));
  m_Pixels.assign(size_t(m_Pitch) * size_t(height), 0);
  m_Palette = DefaultPalette(bits);
}

// Everything is parsed into locals and the members are assigned after the last check. A new check
// belongs above those assignments, or a bad file could leave a half-changed image.
bool CBitmap::Load(const uint8_t* data, size_t size, bool bottomUp)
{
  auto fail = [this](std::string reason) {
    m_Error = std::move(reason);
    KLOG(LOG_KERNEL_RELEASE) << m_Error << std::endl;
    return false;
  };
  const char* corrupt = "Attempting to load an illegal bitmap-type with a corrupt header.";

  if (!data || size < FILE_HEADER_SIZE + INFO_HEADER_SIZE)
    return fail(corrupt);
  if (data[0] != 'B' || data[1] != 'M')
    return fail(corrupt);

  // The furthest field read here ends at byte 50, within the 54 already checked.
  SHeader h;
  h.pixelOffset = ReadU32(data + 10);
  const uint8_t* info = data + FILE_HEADER_SIZE;
  h.infoSize = ReadU32(info);
  h.width = static_cast<int32_t>(ReadU32(info + 4));
  h.height = static_cast<int32_t>(ReadU32(info + 8));
  h.bits = ReadU16(info + 14);
  h.compression = ReadU32(info + 16);
  h.coloursUsed = ReadU32(info + 32);

  // Larger info headers (later versions of the format) are fine: the pixel offset skips them.
  if (h.infoSize < INFO_HEADER_SIZE || h.infoSize > size - FILE_HEADER_SIZE)
    return fail(corrupt);
  // A negative height (rows stored top first) is not a kind the game's files use.
  if (h.width <= 0 || h.height <= 0)
    return fail(corrupt);
  // The set is narrower than the constructor's: 32 bits can be created and saved but not loaded.
  if (h.bits != 1 && h.bits != 8 && h.bits != 16 && h.bits != 24)
    return fail("We do not support bitdepth at " + std::to_string(h.bits));
  if (h.compression != COMPRESSION_NONE && !(h.compression == COMPRESSION_RLE8 && h.bits == 8))
    return fail("Unsupported bitmap compression " + std::to_string(h.compression) + " at bitdepth " +
                std::to_string(h.bits));
  // infoSize was held to the buffer above, so the sum cannot overflow. The lower bound also keeps
  // the palette's byte count further down from wrapping.
  if (h.pixelOffset < FILE_HEADER_SIZE + h.infoSize || h.pixelOffset > size)
    return fail(corrupt);

  const int64_t pitch = MemoryPitch(h.width, h.bits);
  const uint64_t pixelBytes = uint64_t(pitch) * uint64_t(h.height);
  if (uint64_t(FileRowSize(h.width, h.bits)) * uint64_t(h.height) > MAX_PIXEL_BYTES)
    return fail("Bitmap of " + std::to_string(h.width) + "x" + std::to_string(h.height) + " is too large");

  std::vector<uint8_t> pixels(pixelBytes, 0);
  const uint8_t* pixelData = data + h.pixelOffset;
  const size_t pixelDataSize = size - h.pixelOffset;
  if (h.compression == COMPRESSION_RLE8)
  {
    std::string error;
    if (!DecodeRle8(pixelData, pixelDataSize, h.width, h.height, static_cast<int32_t>(pitch), bottomUp, pixels,
                    error))
      return fail(error);
  }
  else
  {
    const uint64_t rowSize = uint64_t(FileRowSize(h.width, h.bits));
    // The padding of the last row counts as well, so a file that stops right after its last pixel
    // can be refused.
    if (rowSize * uint64_t(h.height) > pixelDataSize)
      return fail("Bitmap pixel data is cut short");
    for (int32_t row = 0; row < h.height; ++row)
    {
      // The file's row 0 is the image's bottom. Without bottomUp, a height of 3 sends file rows 0,
      // 1, 2 to memory rows 2, 1, 0.
      const int32_t memoryRow = bottomUp ? row : h.height - 1 - row;
      std::copy_n(pixelData + row * rowSize, pitch, pixels.data() + memoryRow * pitch);
    }
  }

  std::vector<uint32_t> palette = DefaultPalette(h.bits);
  if (!palette.empty())
  {
    // The palette lies between the info header and the pixels; a short one leaves the rest at the default.
    const size_t paletteStart = FILE_HEADER_SIZE + h.infoSize;
    // With a 40-byte info header and pixels at 1078, (1078 - 54) / 4 leaves room for 256 entries.
    const size_t available = (h.pixelOffset - paletteStart) / 4;
    // A count of 0 means the full palette of the depth, and a larger count is cut to it. With 16
    // colours used in an 8-bit file, entries 16 to 255 stay on the grey ramp.
    const size_t wanted = h.coloursUsed == 0 ? palette.size() : std::min<size_t>(h.coloursUsed, palette.size());
    // An entry is stored blue, green, red, spare, so reading it low byte first gives 0xRRGGBB once
    // the mask drops the spare byte.
    for (size_t i = 0; i < std::min(wanted, available); ++i)
      palette[i] = ReadU32(data + paletteStart + 4 * i) & 0xFFFFFF;
  }

  m_Width = h.width;
  m_Height = h.height;
  m_Bits = h.bits;
  m_BytesPerPixel = BytesPerPixel(h.bits);
  m_Pitch = static_cast<int32_t>(pitch);
  m_BottomUp = bottomUp;
  m_Pixels = std::move(pixels);
  m_Palette = std::move(palette);
  m_Error.clear();
  return true;
}

bool CBitmap::Save(std::vector<uint8_t>& out) const
{
  if (m_Pixels.empty())
    return false;
  const size_t rowSize = size_t(FileRowSize(m_Width, m_Bits));
  const uint32_t paletteBytes = static_cast<uint32_t>(m_Palette.size() * 4);
  // 54 without a palette, 62 at 1 bit, 1078 at 8 bits.
  const uint32_t offset = static_cast<uint32_t>(FILE_HEADER_SIZE + INFO_HEADER_SIZE) + paletteBytes;
  const uint32_t fileSize = offset + static_cast<uint32_t>(rowSize * m_Height);

  out.clear();
  out.reserve(fileSize);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, fileSize);
  PutU32(out, 0);
  PutU32(out, offset);

  PutU32(out, INFO_HEADER_SIZE);
  PutU32(out, static_cast<uint32_t>(m_Width));
  PutU32(out, static_cast<uint32_t>(m_Height));
  PutU16(out, 1);
  PutU16(out, static_cast<uint16_t>(m_Bits));
  // Rows are written plain even when the image was loaded from run-length data, so the image size
  // that follows may be 0.
  PutU32(out, COMPRESSION_NONE);
  PutU32(out, 0);
  PutU32(out, 2834);
  PutU32(out, 2834);
  PutU32(out, static_cast<uint32_t>(m_Palette.size()));
  PutU32(out, 0);
  for (uint32_t colour : m_Palette)
    PutU32(out, colour);

  for (int32_t row = 0; row < m_Height; ++row)
  {
    // Undoes the mapping Load used, so the saved picture is the same for either memory order.
    const int32_t memoryRow = m_BottomUp ? row : m_Height - 1 - row;
    const uint8_t* src = m_Pixels.data() + size_t(memoryRow) * m_Pitch;
    out.insert(out.end(), src, src + m_Pitch);
    out.insert(out.end(), rowSize - m_Pitch, 0);
  }
  return true;
}

bool CBitmap::SetPaletteColour(int32_t index, uint32_t rgb)
{
  // Images above 8 bits have an empty palette, so every index is refused for them.
  if (index < 0 || size_t(index) >= m_Palette.size())
    return false;
  m_Palette[index] = rgb & 0xFFFFFF;
  return true;
}

uint32_t CBitmap::GetPaletteColour(int32_t index) const
{
  if (index < 0 || size_t(index) >= m_Palette.size())
    return 0;
  return m_Palette[index];
}

void CBitmap::Clear() { std::fill(m_Pixels.begin(), m_Pixels.end(), 0); }

bool CBitmap::ReadHeaders(const uint8_t* data, size_t size, int32_t& width, int32_t& height, int32_t& bits)
{
  // The outputs are written after these checks, so they keep their values on false. On true, the
  // sides may still be zero or negative and the depth one that Load refuses.
  if (data == nullptr || size < FILE_HEADER_SIZE + INFO_HEADER_SIZE || data[0] != 'B' || data[1] != 'M')
    return false;
  const uint8_t* info = data + FILE_HEADER_SIZE;
  if (ReadU32(info) < INFO_HEADER_SIZE)
    return false;
  width = static_cast<int32_t>(ReadU32(info + 4));
  height = static_cast<int32_t>(ReadU32(info + 8));
  bits = ReadU16(info + 14);
  return true;
}

bool CBitmap::AreCompatible(const CBitmap& a, const CBitmap& b, bool takesThirtyTwo)
{
  // An empty bitmap has depth 0: against a real image it fails here, and two empty ones fail as an
  // unsupported depth.
  if (a.m_Bits != b.m_Bits)
  {
    KLOG(LOG_KERNEL_RELEASE) << "Not compatible bitdepths." << std::endl;
    return false;
  }
  if (a.m_Bits != 8 && a.m_Bits != 24 && !(takesThirtyTwo && a.m_Bits == 32))
  {
    KLOG(LOG_KERNEL_RELEASE) << "Unsupported depth." << std::endl;
    return false;
  }
  return a.HasPixels() && b.HasPixels();
}

void CBitmap::CopyBlock(const CBitmap& source, CBitmap& target, int32_t sourceX, int32_t sourceY, int32_t targetX,
                        int32_t targetY, int32_t width, int32_t height)
{
  // Clipped on each side against both images; in 64 bits, as callers' corners may lie far outside.
  int64_t sx = sourceX;
  int64_t sy = sourceY;
  int64_t tx = targetX;
  int64_t ty = targetY;
  int64_t w = width;
  int64_t h = height;
  // Cuts off what lies left of or above either image, moving both corners by the same amount so
  // that pixels stay paired. Pasting 10 columns at x = -3 gives left 3: the source starts at
  // column 3, the target at 0, and 7 columns remain.
  const int64_t left = std::max<int64_t>({0, -sx, -tx});
  const int64_t top = std::max<int64_t>({0, -sy, -ty});
  sx += left;
  tx += left;
  w -= left;
  sy += top;
  ty += top;
  h -= top;
  w = std::min({w, int64_t(source.m_Width) - sx, int64_t(target.m_Width) - tx});
  h = std::min({h, int64_t(source.m_Height) - sy, int64_t(target.m_Height) - ty});
  // Regions wholly outside end here, before any address is formed from them; the callers still
  // return true.
  if (w <= 0 || h <= 0)
    return;
  const size_t bytes = size_t(w) * size_t(source.m_BytesPerPixel);
  for (int64_t row = 0; row < h; ++row)
    std::copy_n(source.GetPixelAddress(int32_t(sx), int32_t(sy + row)), bytes,
                target.GetPixelAddress(int32_t(tx), int32_t(ty + row)));
}

bool CBitmap::Paste(CBitmap& target, int32_t x, int32_t y) const
{
  if (!AreCompatible(*this, target, false))
    return false;
  CopyBlock(*this, target, 0, 0, x, y, m_Width, m_Height);
  return true;
}

// The target's own size sets the region. Pixels of the target that fall outside the source keep
// what they held.
bool CBitmap::CopyOut(const CBitmap& source, CBitmap& target, int32_t x, int32_t y)
{
  if (!AreCompatible(source, target, false))
    return false;
  CopyBlock(source, target, x, y, 0, 0, target.m_Width, target.m_Height);
  return true;
}

bool CBitmap::CopyRegion(CBitmap& target, int32_t firstRow, int32_t firstColumn, int32_t endRow,
                         int32_t endColumn) const
{
  if (!AreCompatible(*this, target, true))
    return false;
  CopyBlock(*this, target, firstColumn, firstRow, 0, 0, endColumn - firstColumn, endRow - firstRow);
  return true;
}

bool CBitmap::Compare(const CBitmap& image, const CBitmap& other, int32_t x, int32_t y, int32_t tolerance)
{
  // False also stands for images that cannot be compared, not just for too many differences.
  if (!AreCompatible(image, other, false))
    return false;
  const int32_t bytes = other.m_BytesPerPixel;
  int64_t different = 0;
  for (int32_t row = 0; row < other.m_Height; ++row)
    for (int32_t column = 0; column < other.m_Width; ++column)
    {
      const int64_t ix = int64_t(x) + column;
      const int64_t iy = int64_t(y) + row;
      const uint8_t* mine = other.GetPixelAddress(column, row);
      if (ix < 0 || iy < 0 || ix >= image.m_Width || iy >= image.m_Height)
        different += bytes;
      else
      {
        const uint8_t* theirs = image.GetPixelAddress(int32_t(ix), int32_t(iy));
        for (int32_t b = 0; b < bytes; ++b)
          different += mine[b] != theirs[b] ? 1 : 0;
      }
      // Tested after each pixel, so a clear mismatch ends early. A tolerance of 0 needs every byte
      // equal, and a negative one never matches.
      if (different > tolerance)
        return false;
    }
  return true;
}

uint16_t PackRgb565(int32_t a, int32_t b, int32_t c)
{
  // Without the clamp, values outside a byte could spill into other fields. For a = 255, b = 128,
  // c = 8 the parts are 0x001F, 0x0400 and 0x0800, together 0x0C1F.
  const auto byte = [](int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); };
  return static_cast<uint16_t>(((byte(c) & 0xF8) << 8) | ((byte(b) & 0xFC) << 3) | (byte(a) >> 3));
}
