// CBitmap: an image in memory, read from and written to the bytes of a Windows BMP file
// (1, 8, 16 or 24 bits per pixel, plain or 8-bit run-length on reading; 1, 8, 16, 24 or 32 on writing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CBitmap
{
public:
  // An empty bitmap: no pixels, size 0.
  CBitmap() = default;
  // A blank image of 1, 8, 16, 24 or 32 bits per pixel, all bytes 0, rows top first in memory. Another depth
  // logs "Illegal bitdepth" and leaves the image without pixels.
  CBitmap(int32_t width, int32_t height, int32_t bits);

  // Reads a whole BMP file from memory. With bottomUp set, memory row 0 is the image's bottom row;
  // otherwise it is the top row. Every field is checked against the buffer: on any fault the bitmap is
  // left as it was, the reason is logged and kept for GetError, and the result is false.
  bool Load(const uint8_t* data, size_t size, bool bottomUp = false);
  bool Load(const std::vector<uint8_t>& data, bool bottomUp = false) { return Load(data.data(), data.size(), bottomUp); }

  // Writes the image as a BMP file, bottom row first, every row padded with zeros to a multiple of 4 bytes.
  // Images of 1 and 8 bits carry their palette. False when the image has no pixels.
  bool Save(std::vector<uint8_t>& out) const;

  // Palette of 1- and 8-bit images, as 0xRRGGBB, used when saving. A blank image starts with a grey ramp
  // (black and white for 1 bit). An index outside the palette is refused.
  bool SetPaletteColour(int32_t index, uint32_t rgb);
  uint32_t GetPaletteColour(int32_t index) const;

  // Sets every pixel byte to 0.
  void Clear();

  // Whether the bytes are a BMP file's headers ("BM", then a 40-byte or larger info header), and its size and
  // depth. Nothing is checked beyond the headers.
  static bool ReadHeaders(const uint8_t* data, size_t size, int32_t& width, int32_t& height, int32_t& bits);

  // Region copies, byte for byte in memory rows (row 0 first), clipped to both images. Both images must have
  // one depth ("Not compatible bitdepths." is logged otherwise) and one the operation takes ("Unsupported
  // depth."); false then, and nothing changes.
  // This image into the target with its corner at (x, y); 8 and 24 bits.
  bool Paste(CBitmap& target, int32_t x, int32_t y) const;
  // The target filled from the source's region with its corner at (x, y); 8 and 24 bits.
  static bool CopyOut(const CBitmap& source, CBitmap& target, int32_t x, int32_t y);
  // Rows [firstRow, endRow) and columns [firstColumn, endColumn) of this image to the target's corner; 8, 24 and
  // 32 bits.
  bool CopyRegion(CBitmap& target, int32_t firstRow, int32_t firstColumn, int32_t endRow, int32_t endColumn) const;
  // Whether other matches image's region with its corner at (x, y) in all but at most tolerance bytes; bytes of
  // other outside the image differ. 8 and 24 bits.
  static bool Compare(const CBitmap& image, const CBitmap& other, int32_t x, int32_t y, int32_t tolerance);

  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  int32_t GetBytesPerPixel() const { return m_BytesPerPixel; }
  int32_t GetBitDepth() const { return m_Bits; }
  // Bytes from the start of one row to the next in memory (1-bit rows hold 8 pixels per byte).
  int32_t GetPitch() const { return m_Pitch; }
  bool IsBottomUp() const { return m_BottomUp; }
  bool HasPixels() const { return !m_Pixels.empty(); }
  // The reason of the last failed Load.
  const std::string& GetError() const { return m_Error; }

  // Pixel bytes stay in file order (24 bits: blue, green, red; 16 bits: low byte first). The caller keeps
  // 0 <= x < width and 0 <= y < height; for 1-bit images x counts bytes, not pixels.
  uint8_t* GetPixelAddress(int32_t x, int32_t y)
  {
    return m_Pixels.data() + static_cast<size_t>(y) * m_Pitch + static_cast<size_t>(x) * m_BytesPerPixel;
  }
  const uint8_t* GetPixelAddress(int32_t x, int32_t y) const
  {
    return m_Pixels.data() + static_cast<size_t>(y) * m_Pitch + static_cast<size_t>(x) * m_BytesPerPixel;
  }
  uint8_t* GetPixels() { return m_Pixels.data(); }
  const uint8_t* GetPixels() const { return m_Pixels.data(); }

private:
  // The depth check of the region copies, with its line.
  static bool AreCompatible(const CBitmap& a, const CBitmap& b, bool takesThirtyTwo);
  // Width by height pixels from (sourceX, sourceY) of source to (targetX, targetY) of target, clipped to both.
  static void CopyBlock(const CBitmap& source, CBitmap& target, int32_t sourceX, int32_t sourceY, int32_t targetX,
                        int32_t targetY, int32_t width, int32_t height);

  int32_t m_Width = 0;
  int32_t m_Height = 0;
  int32_t m_BytesPerPixel = 0;
  int32_t m_Bits = 0;
  int32_t m_Pitch = 0;
  bool m_BottomUp = false;
  std::vector<uint8_t> m_Pixels;
  std::vector<uint32_t> m_Palette;
  std::string m_Error;
};

// A 16-bit 5-6-5 colour: c's top five bits in bits 11-15, b's top six in bits 5-10, a's top five in bits 0-4; a
// value of 256 or more counts as 255.
uint16_t PackRgb565(int32_t a, int32_t b, int32_t c);
