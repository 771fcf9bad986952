/*
 * Opens a font from memory with FreeType, renders a bitmap for each byte from 0x20 up and closes
 * FreeType again before returning, so the finished face needs neither the library nor the caller's
 * bytes. A byte passes through CodePointOf to a glyph index and then to a rendered bitmap, which
 * is copied out. A glyph that fails to load or render stays empty with no advance, and the face is
 * still returned.
 */
#include "scene/fontface.h"

#include "core/codepage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace
{
// The Unicode code point of a Windows-1252 byte.
uint32_t CodePointOf(uint8_t byte)
{
  const std::string utf8 = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  const auto* b = reinterpret_cast<const uint8_t*>(utf8.data());
  if (utf8.size() == 1)
    return b[0];
  // Joins the payload bits of the UTF-8 bytes: 0xE9 becomes C3 A9 and gives 0x E9 again, while
  // 0x80, the euro sign, becomes E2 82 AC and gives 0x20AC.
  if (utf8.size() == 2)
    return (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
  if (utf8.size() == 3)
    return (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
  return '?';
}
} // namespace

CFontFace::~CFontFace() = default;

std::unique_ptr<CFontFace> CFontFace::Open(const std::vector<uint8_t>& bytes, uint32_t pixelHeight)
{
  if (bytes.empty() || pixelHeight == 0)
    return nullptr;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
    return nullptr;
  FT_Face face = nullptr;
  std::unique_ptr<CFontFace> made;
  if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) == 0 &&
      FT_Set_Pixel_Sizes(face, 0, pixelHeight) == 0)
  {
    made.reset(new CFontFace);
    // FreeType counts in 64ths of a pixel. Ascent and line height round up so that no row is lost
    // (577 gives 10), the advance below rounds to the nearest pixel (545 gives 9).
    made->m_Ascent = static_cast<int32_t>((face->size->metrics.ascender + 63) >> 6);
    made->m_LineHeight = static_cast<int32_t>((face->size->metrics.height + 63) >> 6);
    for (int byte = 0; byte < 256; ++byte)
    {
      SGlyph& glyph = made->m_Glyphs[static_cast<size_t>(byte)];
      // Control bytes have no look and no width.
      if (byte < 0x20)
        continue;
      const FT_UInt index = FT_Get_Char_Index(face, CodePointOf(static_cast<uint8_t>(byte)));
      if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        continue;
      const FT_GlyphSlot slot = face->glyph;
      glyph.width = static_cast<int32_t>(slot->bitmap.width);
      glyph.height = static_cast<int32_t>(slot->bitmap.rows);
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      glyph.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
      // The slot is reused by the next glyph loaded, hence the copy. Source rows lie pitch bytes
      // apart, the copied ones exactly width.
      glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
      for (int32_t y = 0; y < glyph.height; ++y)
        for (int32_t x = 0; x < glyph.width; ++x)
          glyph.coverage[static_cast<size_t>(y * glyph.width + x)] =
              slot->bitmap.buffer[static_cast<size_t>(y) * static_cast<size_t>(slot->bitmap.pitch) + static_cast<size_t>(x)];
    }
  }
  // Also reached when the face opened but refused the size. The face goes before the library,
  // which would otherwise free it itself.
  if (face != nullptr)
    FT_Done_Face(face);
  FT_Done_FreeType(library);
  return made;
}
