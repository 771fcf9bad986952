// CBitmapFont: a font whose glyph images lie in one page texture, described by a ".fnt" file under
// "gfx/fonts/"; the colour codes all bitmap fonts share; the inline codes of formatted text.
#pragma once

#include "scene/font.h"
#include "scene/lostdevice.h"

#include <array>
#include <memory>
#include <vector>

class CGraphics;
class CPrimitivesContainer;
struct IDirect3DVertexBuffer9;

// A vertex of text drawn into a texture and of its background: position and one texture coordinate pair.
struct STexturedVertex
{
  float x, y, z;
  float u, v;
};

struct KerningPair
{
  int32_t second = 0;
  int32_t amount = 0;
};

struct BitmapGlyph
{
  static constexpr int32_t MAX_KERNING_PAIRS = 256;

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  // 0 for a blank glyph: the space is always one.
  int32_t height = 0;
  int32_t xOffset = 0;
  int32_t yOffset = 0;
  int32_t xAdvance = 0;
  // In file order, at most MAX_KERNING_PAIRS.
  std::vector<KerningPair> kerning;
};

// The colour of each code letter after "§", shared by every bitmap font of the program. The first font to
// define a code decides its colour.
class ColorCodeTable
{
public:
  static constexpr uint8_t UNDEFINED = 0xA7;

  // Defines the code unless it is defined already; answers whether it took the colour.
  static bool Define(uint8_t code, const CColor& colour);
  // The ARGB colour of a defined code.
  static bool Find(uint8_t code, uint32_t& argb);
  // Every code undefined again, as at the program's start.
  static void Reset();
};

class CBitmapFont : public CFont, public CLostDeviceInterface
{
public:
  static constexpr int32_t GLYPH_COUNT = 256;
  static constexpr const char* FOLDER = "gfx/fonts/";

  // Registers with the graphics object's lost-device list; graphics may be null (a font that only measures).
  explicit CBitmapFont(CGraphics* graphics);
  ~CBitmapFont() override;
  CBitmapFont(const CBitmapFont&) = delete;
  CBitmapFont& operator=(const CBitmapFont&) = delete;

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Takes the page "gfx/fonts/<fontName>.tga" from the texture handler and reads "<fontName>.fnt".
  void Load() override;
  // The glyphs, line height and base of a ".fnt" description read through the virtual file system; a file
  // that cannot be opened leaves the font without glyphs (the file layer logs its name).
  void ReadDescription(const CString& path);

  int32_t GetTextWidth(const char* text, int32_t length) const override;
  int32_t GetLineHeight() const override { return m_LineHeight; }
  void TruncateText(const char* text, CString& out, int32_t maxWidth, int32_t maxHeight,
                    const CPoint<int32_t>& border) const override;
  void MeasureText(const char* text, int32_t maxWidth, int32_t unused, const CPoint<int32_t>& border,
                   CPoint<int16_t>& outSize) const override;
  void WrapText(const char* text, CString& out, int32_t maxWidth, int32_t maxHeight, const CPoint<int32_t>& border,
                bool cutAtSpace, bool insertBreaks) const override;
  void SetColor(const CColor& colour) override;
  CColor GetColor() const override;

  // Drawing (bitmapfontdraw.cpp). DrawString draws in the 2D pass's coordinates: the same text with the same
  // colour and layout arguments is drawn again from a cached vertex buffer.
  void DrawString(const char* text, int32_t alignment, int32_t anchor, int32_t x, int32_t y, int32_t maxWidth,
                  int32_t extraKey, int32_t border, int32_t verticalOffset, CPoint<int32_t>& outSize) override;
  void DrawText3d(const char* text, int32_t alignment, float wrapWidth, const Vector3& origin, const Vector3& up,
                  const Vector3& right, float scale, float alpha, int32_t unused, int32_t top) override;
  // Text drawn into a render-target texture (bitmapfonttexture.cpp); backgroundTexture is a texture handler
  // index or -1, contentSize on input the background image's size.
  IDirect3DTexture9* RenderTextTexture(IDirect3DTexture9* texture, CPoint<int32_t>& textureSize,
                                       CPoint<int32_t>& contentSize, const char* text, int32_t backgroundTexture,
                                       int32_t boxWidth, int32_t boxHeight, const CPoint<int32_t>& border,
                                       int32_t alignment, bool fixedBox, int32_t frames, int32_t unused) override;
  // The nine cells of a background of content size (width, height) in a texture textureHeight high, from an
  // image of imageSize in a texture of textureSize: corners unscaled, edges stretched one way, the middle both.
  static std::array<STexturedVertex, 54> BuildBackgroundMesh(const CPoint<int32_t>& content, const CPoint<int32_t>& border,
                                                             int32_t textureHeight, const CPoint<int32_t>& imageSize,
                                                             const CPoint<int32_t>& textureSize);
  // Six vertices of 20 bytes (position, one texture coordinate pair) per drawn glyph, each line centred on the
  // origin, into vertices, which holds at most maxVertices. Returns the vertices written.
  int32_t LayoutText(void* vertices, int32_t maxVertices, const char* text, const Vector3& origin, const Vector3& up,
                     const Vector3& right, float scale, float wrapWidth) const;
  // The integer points of the line (y limited to MAX_LINE_Y), at most capacity of them; returns how many.
  static int32_t RasterizeLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CPoint<int32_t>* points,
                               int32_t capacity);
  static constexpr int32_t MAX_LINE_Y = 2159;
  static constexpr int32_t TEXT_CACHE_SIZE = 40;
  // The text of a cache entry (0 is the most recently hit), or null when the entry is free.
  const CString* GetCachedText(int32_t entry) const;
  void ResetColor() override { m_Colour = m_DefaultColour; }

  // The inline icons of formatted text: the game's font draws flags, money, strength and unit icons.
  virtual void DrawTagIcon(const char* tag, int32_t x, int32_t y) {}
  virtual void DrawIconFrame(int32_t kind, int32_t x, int32_t y, int32_t frame) {}
  virtual void DrawIcon(int32_t kind, int32_t x, int32_t y, int32_t frame, int32_t base)
  {
    DrawIconFrame(kind, x, y, frame);
  }
  virtual void DrawNamedIcon(const CString& name, int32_t x, int32_t y) {}
  virtual int32_t GetNamedIconWidth() const { return 0; }
  virtual int32_t GetTagIconWidth() const { return 24; }

  static bool GetColorCode(uint8_t code, uint32_t& argb) { return ColorCodeTable::Find(code, argb); }
  int32_t GetTextureIndex() const { return m_PageTexture; }
  const BitmapGlyph* GetGlyph(uint8_t code) const { return m_Glyphs[code].get(); }
  int32_t GetBase() const { return m_Base; }
  uint32_t GetArgb() const { return m_Colour; }
  uint32_t GetDefaultArgb() const { return m_DefaultColour; }
  const CString& GetFontFileName() const { return m_FontFileName; }
  CPoint<int32_t> GetPageSize() const { return m_PageSize; }

  // The cached vertex buffers and the glyph quad go with the device; the cache refills as texts are drawn
  // again.
  void OnLostDevice() override;
  void OnResetDevice() override;

private:
  // What decides whether a drawn text can be drawn again from the cache: the whole text, its colour and
  // every layout argument.
  struct STextKey
  {
    CString text;
    uint32_t colour = 0;
    int32_t alignment = 0;
    int32_t anchor = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t maxWidth = 0;
    int32_t extraKey = 0;
    int32_t border = 0;
    int32_t verticalOffset = 0;
    bool operator==(const STextKey& other) const = default;
  };
  struct STextCacheEntry
  {
    bool used = false;
    // A quick first comparison before the whole key.
    uint32_t hash = 0;
    STextKey key;
    IDirect3DVertexBuffer9* buffer = nullptr;
    int32_t triangles = 0;
  };
  struct SWrappedText;

  void ReleaseTextCache();
  // The one-glyph buffer of texture text, made when first needed; false when it cannot be had.
  bool MakeGlyphQuad();
  struct STextureLayout;
  void WrapForTexture(const char* text, int32_t length, int32_t boxWidth, int32_t border, STextureLayout& out) const;
  // Lays the text out in the box of DrawString: the text with its line breaks and every line's width.
  void WrapForDrawing(const char* text, int32_t length, int32_t maxWidth, int32_t border, SWrappedText& out) const;
  // Stores the drawn vertices in the entry; false when no buffer can be had.
  bool StoreInCache(STextCacheEntry& entry, const STextKey& key, uint32_t hash, const void* vertices,
                    int32_t glyphs);

  // The advance of the glyph of text[i], kerned against text[i + 1]; 0 without a glyph.
  int32_t Advance(const char* text, int32_t i, int32_t length) const;
  void ReadColourCodes(ScriptReader& reader);

  CGraphics* m_Graphics;
  CPoint<int32_t> m_ScreenSize;
  uint32_t m_Colour = 0xFFFFFFFF;
  uint32_t m_DefaultColour = 0xFFFFFFFF;
  CString m_FontFileName;
  std::array<std::unique_ptr<BitmapGlyph>, GLYPH_COUNT> m_Glyphs;
  int32_t m_LineHeight = 0;
  int32_t m_Base = 0;
  int32_t m_PageTexture = -1;
  CPoint<int32_t> m_PageSize;
  std::array<STextCacheEntry, TEXT_CACHE_SIZE> m_TextCache;
  std::unique_ptr<CPrimitivesContainer> m_GlyphQuad;
  // Whether the glyph quad is made again after a reset.
  bool m_HadGlyphQuad = false;
};
