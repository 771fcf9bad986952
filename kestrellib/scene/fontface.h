// CFontFace: an outline font face rasterised at one pixel height, a coverage bitmap for each byte of the
// engine's Windows-1252 text, made once when the face is opened. The only unit that sees the rasterising
// library.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CFontFace
{
public:
  struct SGlyph
  {
    int32_t width = 0;
    int32_t height = 0;
    // From the pen to the bitmap's left edge, and from the baseline up to its top.
    int32_t left = 0;
    int32_t top = 0;
    int32_t advance = 0;
    // width × height values of 0 to 255, rows from the top.
    std::vector<uint8_t> coverage;
  };

  // Null when the bytes hold no face the rasteriser reads or the height is 0.
  static std::unique_ptr<CFontFace> Open(const std::vector<uint8_t>& bytes, uint32_t pixelHeight);
  CFontFace(const CFontFace&) = delete;
  CFontFace& operator=(const CFontFace&) = delete;
  ~CFontFace();

  const SGlyph& GetGlyph(uint8_t byte) const { return m_Glyphs[byte]; }
  // Baseline below a line's top, and a line's height.
  int32_t GetAscent() const { return m_Ascent; }
  int32_t GetLineHeight() const { return m_LineHeight; }

private:
  CFontFace() = default;

  std::array<SGlyph, 256> m_Glyphs;
  int32_t m_Ascent = 0;
  int32_t m_LineHeight = 0;
};
