/*
 * Checks outline fonts from reading their definition to the texels they produce. Fonts are found
 * by name, then measured, wrapped, cut, coloured and rendered into text textures, which the tests
 * lock and copy into plain images. A font whose face is missing goes through the same calls. The
 * last test lays two rendered texts on one sheet and compares it with a stored picture.
 */
#include "scene/truetypefont.h"

#include "kestrellib/scene/spritefixture.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class TrueTypeFontTest : public SpriteFixture
{
protected:
  void SetUp() override
  {
    SpriteFixture::SetUp();
    ReadGfxFile("interface/outlinefonts.gfx");
  }
  CTrueTypeFont* Font(const char* name) const { return dynamic_cast<CTrueTypeFont*>(m_Graphics->FindFont(name)); }
  // The texture's texels, rows from the top.
  static SImage Texels(IDirect3DTexture9* texture)
  {
    // Stays empty when there is no texture or a call fails, so callers have to check the pixels
    // before they loop over them.
    SImage image;
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    if (texture == nullptr || FAILED(texture->GetLevelDesc(0, &desc)) ||
        FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
      return image;
    image.width = desc.Width;
    image.height = desc.Height;
    image.pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
    // Copied row by row, because the pitch of a locked texture may be larger than width × 4 bytes.
    // The copy takes four bytes for each texel.
    for (uint32_t y = 0; y < desc.Height; ++y)
      std::memcpy(&image.pixels[static_cast<size_t>(y) * desc.Width],
                  static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * static_cast<size_t>(locked.Pitch),
                  desc.Width * 4);
    texture->UnlockRect(0);
    return image;
  }
};
} // namespace

TEST_F(TrueTypeFontTest, TheSampleFacesMeasureTheirTextsTrailingSpacesIncluded)
{
  CTrueTypeFont* small = Font("outline_serif_16");
  CTrueTypeFont* large = Font("outline_serif_28");
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_TRUE(small->HasFace());
  EXPECT_TRUE(small->IsCustom());
  EXPECT_EQ(small->GetFacePath(), CString("gfx/fonts/DejaVuSerif.ttf"));
  EXPECT_EQ(small->GetHeight(), 16u);
  EXPECT_EQ(large->GetArgb(), 0xFFFFD700u);
  // A count of -1 measures the whole text; a count of 2 below measures "abcdef" as "ab".
  const int32_t ab = small->GetTextWidth("ab", -1);
  EXPECT_GT(ab, 0);
  // Widths add up: a space at the end counts as much as one measured alone.
  EXPECT_EQ(small->GetTextWidth("ab ", -1), ab + small->GetTextWidth(" ", -1));
  EXPECT_GT(small->GetTextWidth(" ", -1), 0);
  EXPECT_EQ(small->GetTextWidth("abcdef", 2), ab);
  EXPECT_GT(large->GetTextWidth("ab", -1), ab);
  // An empty text has no lines, so its height is 0 and not one line.
  EXPECT_EQ(small->GetTextHeight(""), 0);
  EXPECT_EQ(small->GetTextHeight("ab"), small->GetLineHeight());
  EXPECT_EQ(small->GetCharWidth(), small->GetTextWidth("O", 1));
}

TEST_F(TrueTypeFontTest, WrappedTextIsMeasuredInTheBoxAndCutWithAnEllipsisToFit)
{
  CTrueTypeFont* font = Font("outline_serif_16");
  ASSERT_NE(font, nullptr);
  const int32_t line = font->GetLineHeight();
  const CPoint<int32_t> border(4, 2);
  // A box wide for the words one by one: three lines.
  const int32_t narrow = font->GetTextWidth("word", -1) + 3 * border.x + 2;
  // The starting values cannot be a measured size, so both must have been written.
  CPoint<int16_t> size(-1, -1);
  font->MeasureText("word word word", narrow, 100, border, size);
  EXPECT_EQ(size.y, 3 * line);
  // The width is that of the longest line, without the border or the space at which the text
  // wrapped.
  EXPECT_EQ(size.x, font->GetTextWidth("word", -1));
  // An empty text leaves the size.
  font->MeasureText("", narrow, 100, border, size);
  EXPECT_EQ(size.y, 3 * line);

  // One line's room: the longest candidate that fits on one line, with "...".
  CString out("unchanged");
  // Half the text's own width, so it cannot stay on one line.
  const int32_t wide = font->GetTextWidth("a long text that wraps", -1) / 2;
  // The height is one line plus the border of 2 above and below.
  font->TruncateText("a long text that wraps", out, wide, line + 2 * border.y, border);
  // Stops here if nothing was cut, before the last three characters are taken apart below.
  ASSERT_NE(out, CString("unchanged"));
  EXPECT_EQ(std::string(out.GetCharPtr()).substr(out.GetLength() - 3), "...");
  // Finding the text at position 0 means that what stands before the dots is an unaltered
  // beginning of the original.
  EXPECT_TRUE(std::string("a long text that wraps").rfind(std::string(out.GetCharPtr(), out.GetLength() - 3), 0) == 0);
  // A text that fits, and a short one that cannot be cut, leave the out text.
  out = CString("unchanged");
  font->TruncateText("fits", out, 300, line + 2 * border.y, border);
  EXPECT_EQ(out, CString("unchanged"));
  font->TruncateText("abc", out, 300, 0, border);
  EXPECT_EQ(out, CString("unchanged"));
}

TEST_F(TrueTypeFontTest, TheColourKeepsOneSavedLevel)
{
  CTrueTypeFont* font = Font("outline_serif_16");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetArgb(), 0xFFFFFFFFu);
  // PushColor saves the current colour and sets the new one.
  font->PushColor(CColor(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(font->GetArgb(), 0xFFFF0000u);
  // This saves red over the white saved before, so PopColor gives red.
  font->PushColor(CColor(0.0f, 0.0f, 1.0f, 1.0f));
  font->PopColor();
  // The white saved first is lost: one level only.
  EXPECT_EQ(font->GetArgb(), 0xFFFF0000u);
  EXPECT_FLOAT_EQ(font->GetColor().GetRed(), 1.0f);
}

TEST_F(TrueTypeFontTest, AMissingFaceIsOneErrorAndTheFontDrawsNothing)
{
  // Empties the log, so that the count below covers this one read.
  m_Log.Clear();
  ReadGfx("fonts = { font = { name = \"lost\" fontName = \"NoSuchFace\" height = 12 } }");
  CTrueTypeFont* font = Font("lost");
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->HasFace());
  size_t errors = 0;
  for (const std::string& text : m_Log.Texts())
    errors += text.find("Error creating font: lost from gfx/fonts/NoSuchFace.ttf") != std::string::npos ? 1 : 0;
  // Three characters at 8 pixels each.
  EXPECT_EQ(errors, 1u);
  // Measured as a font without glyphs of its own.
  EXPECT_EQ(font->GetTextWidth("abc", -1), 24);
  CPoint<int32_t> textureSize;
  CPoint<int32_t> contentSize;
  // A font without a face still returns a texture of its own, which the caller has to release.
  IDirect3DTexture9* texture =
      font->RenderTextTexture(nullptr, textureSize, contentSize, "abc", -1, 64, 16, CPoint<int32_t>(0, 0), 0, true, 1, 0);
  const SImage texels = Texels(texture);
  ASSERT_FALSE(texels.pixels.empty());
  // An alpha of 0 throughout means that no glyph left a mark.
  for (uint32_t texel : texels.pixels)
    ASSERT_EQ(texel >> 24, 0u);
  texture->Release();
}

// The caller's texture is kept when its size matches; a box of 300 × 70 needs 512 × 128.
TEST_F(TrueTypeFontTest, TextTexturesAreSizedToPowersOfTwoAndReusedWhenTheyFit)
{
  CTrueTypeFont* font = Font("outline_serif_16");
  ASSERT_NE(font, nullptr);
  CPoint<int32_t> textureSize;
  CPoint<int32_t> contentSize;
  const CPoint<int32_t> none(0, 0);
  IDirect3DTexture9* texture =
      font->RenderTextTexture(nullptr, textureSize, contentSize, "Fixed", -1, 300, 70, none, 0, true, 1, 0);
  ASSERT_NE(texture, nullptr);
  // Each side goes up to the next power of two on its own, 300 to 512 and 70 to 128, while the
  // content keeps the size of the box.
  EXPECT_EQ(textureSize, CPoint<int32_t>(512, 128));
  EXPECT_EQ(contentSize, CPoint<int32_t>(300, 70));
  // Another text and another alignment do not matter for reuse; the size alone decides.
  IDirect3DTexture9* again =
      font->RenderTextTexture(texture, textureSize, contentSize, "Again", -1, 300, 70, none, 2, true, 1, 0);
  EXPECT_EQ(again, texture);
  // Another size: a new texture (the old one released).
  IDirect3DTexture9* other =
      font->RenderTextTexture(again, textureSize, contentSize, "Other", -1, 40, 20, none, 0, true, 1, 0);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(textureSize, CPoint<int32_t>(64, 32));
  // One Release is enough: the first texture was reused once and then released by the call that
  // replaced it.
  other->Release();
}

// The same words at 16 and 28 pixels, left-aligned and centred, as the texels of their text textures.
TEST_F(TrueTypeFontTest, ATextTextureOfEachHeightMatchesItsGoldenImage)
{
  // Both texts share this sheet, one below the other on an opaque background.
  SImage sheet{256, 160, std::vector<uint32_t>(256 * 160, 0xFF203040u)};
  int32_t top = 0;
  for (const auto& [name, alignment] : {std::pair{"outline_serif_16", 0}, std::pair{"outline_serif_28", 2}})
  {
    CTrueTypeFont* font = Font(name);
    ASSERT_NE(font, nullptr);
    CPoint<int32_t> textureSize;
    CPoint<int32_t> contentSize;
    // The two escapes are single bytes above 127, so letters outside ASCII are rendered too. The
    // box is 200 wide with a height of 0, and the height used for stacking is read from
    // contentSize.
    IDirect3DTexture9* texture = font->RenderTextTexture(nullptr, textureSize, contentSize, "Kestrel \xC9t\xE9 wraps here",
                                                         -1, 200, 0, CPoint<int32_t>(4, 2), alignment, false, 1, 0);
    const SImage texels = Texels(texture);
    ASSERT_FALSE(texels.pixels.empty()) << name;
    // The texels laid over the background by their alpha.
    for (uint32_t y = 0; y < texels.height && top + y < sheet.height; ++y)
      for (uint32_t x = 0; x < texels.width && x < sheet.width; ++x)
      {
        const uint32_t texel = texels.At(x, y);
        const uint32_t alpha = texel >> 24;
        // A reference into the sheet, read as the background and then overwritten with the mix.
        uint32_t& under = sheet.pixels[static_cast<size_t>(top + y) * sheet.width + x];
        uint32_t mixed = 0xFF000000u;
        // Blends the three colour bytes one at a time; an alpha of 0 keeps the background and 255
        // replaces it. A byte of 255 at alpha 128 over 64 gives (255 × 128 + 64 × 127) / 255 =
        // 159.
        for (int shift = 0; shift < 24; shift += 8)
          mixed |= ((((texel >> shift) & 0xFF) * alpha + ((under >> shift) & 0xFF) * (255 - alpha)) / 255) << shift;
        under = mixed;
      }
    // Moves down by the height of the text, not of the texture, whose rows are rounded up to a
    // power of two; 4 rows stay free between the texts.
    top += static_cast<int32_t>(contentSize.y) + 4;
    // The texels were copied out above, so the texture can go before the next font renders.
    texture->Release();
  }
  ExpectGoldenImage("gfx/fonts/outline_text.png", sheet);
}
