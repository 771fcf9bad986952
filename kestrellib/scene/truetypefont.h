// CTrueTypeFont: the engine font of "font" blocks, an outline face drawn at the block's height: it measures
// texts, fits them into a box with an ellipsis, keeps a colour with one level of push and pop, and renders a
// text into a texture that the caller owns. The face is the file "gfx/fonts/" + name + ".ttf", for a custom face
// and for a system face name alike.
#pragma once

#include "core/string.h"
#include "gfx/color.h"
#include "scene/font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFontFace;
class CGraphics;

class CTrueTypeFont : public CFont
{
public:
  static constexpr const char* FOLDER = "gfx/fonts/";

  explicit CTrueTypeFont(CGraphics* graphics);
  ~CTrueTypeFont() override;

  // "name", "height", "fontName", "custom", "charSet", "color", "effect".
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Create: the face of the file at the height; a file that cannot be read is one error line, and the font then
  // measures as a font without glyphs and draws nothing.
  void Load() override;
  // The face of the file at the height, without an error line; false when the file holds no face.
  bool OpenFace(const CString& path, uint32_t height);

  // The text plus "d", less the width of "d": trailing spaces count.
  int32_t GetTextWidth(const char* text, int32_t length) const override;
  // 0 for an empty text, else one line's height.
  int32_t GetTextHeight(const char* text) const override;
  int32_t GetLineHeight() const override;
  // The word-wrapped text's widest line and its lines' height, inside (border x, border y) to
  // (box width − 2 × border x, box height − border y + 50); an empty text leaves the size.
  void MeasureText(const char* text, int32_t maxWidth, int32_t maxHeight, const CPoint<int32_t>& border,
                   CPoint<int16_t>& outSize) const override;
  // When the wrapped text runs below box height − border y: the first n characters and "..." for n from
  // length − 2 down to 2, the first that fits. out stays when the whole fits or none does.
  void TruncateText(const char* text, CString& out, int32_t maxWidth, int32_t maxHeight,
                    const CPoint<int32_t>& border) const override;
  // The text in the font's colour on clear texels (alpha 0), word-wrapped and aligned (0 left, 1 right, 2
  // centred); the texture of the box rounded up to powers of two, the caller's reused when its size matches.
  IDirect3DTexture9* RenderTextTexture(IDirect3DTexture9* texture, CPoint<int32_t>& textureSize,
                                       CPoint<int32_t>& contentSize, const char* text, int32_t backgroundTexture,
                                       int32_t boxWidth, int32_t boxHeight, const CPoint<int32_t>& border,
                                       int32_t alignment, bool fixedBox, int32_t frames, int32_t unused) override;
  // Packed as A8R8G8B8 from the colour × 255.
  void SetColor(const CColor& colour) override;
  CColor GetColor() const override;
  void ResetColor() override { PopColor(); }
  // The colour and its packed form into the one saved pair, then the new colour.
  void PushColor(const CColor& colour);
  void PopColor();
  // The width of "O".
  int32_t GetCharWidth() const override { return GetTextWidth("O", 1); }
  uint32_t GetArgb() const { return static_cast<uint32_t>(m_Colour); }

  uint32_t GetHeight() const { return m_Height; }
  const CString& GetFontName() const { return m_FontName; }
  const CString& GetCharSet() const { return m_CharSet; }
  bool IsCustom() const { return m_Custom; }
  bool HasFace() const { return m_Face != nullptr; }
  // The face file's path: the custom face name's, else the font name's.
  CString GetFacePath() const;

  // The text broken into lines at line ends and, within the width, between words; a word wider than the width
  // keeps a line of its own.
  std::vector<std::string> WrapLines(const std::string& text, int32_t width) const;
  // A line's width: the advances of its bytes.
  int32_t LineWidth(const std::string& line) const;
  // The text word-wrapped at the width, each line centred and the block centred in the height, blended in the
  // colour over the width × height texels; parts outside are cut. Nothing without a face.
  void DrawCentredText(uint32_t* texels, int32_t width, int32_t height, const char* text, uint32_t colour) const;

private:
  void DrawLine(uint32_t* texels, int32_t width, int32_t height, const std::string& line, int32_t pen,
                int32_t baseline, uint32_t colour) const;

  CGraphics* m_Graphics;
  std::unique_ptr<CFontFace> m_Face;
  CString m_FontName;
  uint32_t m_Height = 0;
  CString m_CharSet;
  int32_t m_Colour = -1;
  CColor m_Color;
  int32_t m_SavedColour = -1;
  CColor m_SavedColor;
  mutable int32_t m_WidthOfD = -1;
  bool m_Custom = false;
  CString m_CustomName;
};
