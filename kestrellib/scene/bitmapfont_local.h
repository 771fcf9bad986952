// What the bitmap font's measuring, drawing and texture text share: the code bytes of formatted text, the
// widths they take and the geometry of a glyph quad.
#pragma once

#include "core/point.h"
#include "scene/bitmapfont.h"

#include <cstdint>

namespace bitmapfont
{
constexpr uint8_t CODE_COLOUR = 0xA7;
constexpr uint8_t CODE_NAMED_ICON = 0xA3;
constexpr uint8_t CODE_MONEY_ICON = 0xA4;
constexpr uint8_t CODE_RESET_COLOUR = '!';
// Icons in the text count this wide where they have no width of their own.
constexpr int32_t SMALL_ICON_WIDTH = 8;
constexpr int32_t MONEY_ICON_WIDTH = 16;
constexpr int32_t LONG_WORD_WIDTH = 50;
constexpr int32_t MAX_LINES = 55;
// Quads are drawn with their edges half a pixel in.
constexpr float GLYPH_EDGE = 0.5f;

inline bool IsNameLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

inline int32_t Half(int32_t value) { return value / 2; }

// The corners of a glyph quad with the pen at (penX, penY), y growing upward, and its texture rectangle.
struct SGlyphQuad
{
  float left, right, top, bottom;
  float u0, u1, v0, v1;
};

inline SGlyphQuad MakeQuad(const BitmapGlyph& glyph, float penX, float penY, const CPoint<int32_t>& page)
{
  SGlyphQuad quad{};
  quad.left = penX + static_cast<float>(glyph.xOffset);
  quad.right = quad.left + static_cast<float>(glyph.width);
  quad.top = penY - static_cast<float>(glyph.yOffset);
  quad.bottom = quad.top - static_cast<float>(glyph.height);
  const float width = page.x > 0 ? static_cast<float>(page.x) : 1.0f;
  const float height = page.y > 0 ? static_cast<float>(page.y) : 1.0f;
  quad.u0 = static_cast<float>(glyph.x) / width;
  quad.u1 = static_cast<float>(glyph.x + glyph.width) / width;
  quad.v0 = static_cast<float>(glyph.y) / height;
  quad.v1 = static_cast<float>(glyph.y + glyph.height) / height;
  return quad;
}
} // namespace bitmapfont
