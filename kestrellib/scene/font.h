// CFont: a font the graphics object keeps by name in its font tables, with the operations every caller
// measures, fits and draws text through, whichever kind of font answers them. The base answers what a font
// without glyphs of its own can: every byte alike, colour codes nothing, nothing drawn.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gfx/color.h"
#include "gfx/vectormath.h"
#include "script/persistent.h"

#include <cstdint>

struct IDirect3DTexture9;

class CFont : public CPersistent
{
public:
  explicit CFont(const CString& name = CString()) : m_Name(name) {}

  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }

  // The colour code: this byte ("\xA7") and the letter after it select a colour and take no width.
  static constexpr char COLOUR_CODE = '\xA7';
  // The box a max width of 0 stands for when text is fitted.
  static constexpr int32_t DEFAULT_WRAP_WIDTH = 320;

  // "name" and "effect"; a derived font hands the keys it does not know here.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Loading follows the reading of the font's entry, even one with a bad value: a font with a colour it
  // could not read still draws.
  void ReadFile(ScriptReader& reader) override;
  virtual void Load() {}

  // The text drawn into a texture (reused when it fits, else a new one), or null.
  virtual IDirect3DTexture9* RenderTextTexture(IDirect3DTexture9* texture, CPoint<int32_t>& textureSize,
                                               CPoint<int32_t>& contentSize, const char* text,
                                               int32_t backgroundTexture, int32_t boxWidth, int32_t boxHeight,
                                               const CPoint<int32_t>& border, int32_t alignment, bool fixedBox,
                                               int32_t frames, int32_t unused);
  // top: the pen's height in font pixels, above the origin along the up axis.
  virtual void DrawText3d(const char* text, int32_t alignment, float wrapWidth, const Vector3& origin,
                          const Vector3& up, const Vector3& right, float scale, float alpha, int32_t unused,
                          int32_t top)
  {
  }
  virtual void DrawString(const char* text, int32_t alignment, int32_t anchor, int32_t x, int32_t y,
                          int32_t maxWidth, int32_t extraKey, int32_t border, int32_t verticalOffset,
                          CPoint<int32_t>& outSize)
  {
  }
  virtual int32_t GetTextHeight(const char* text) const { return 0; }
  // The width in pixels of the text's widest line; a negative length measures up to the terminating zero.
  virtual int32_t GetTextWidth(const char* text, int32_t length) const;
  virtual int32_t GetLineHeight() const { return 0; }
  // The text, or its beginning ending in " ..." when it needs more height than the box gives.
  virtual void TruncateText(const char* text, CString& out, int32_t maxWidth, int32_t maxHeight,
                            const CPoint<int32_t>& border) const;
  // Width and height of the text's box, each side's border counted.
  virtual void MeasureText(const char* text, int32_t maxWidth, int32_t unused, const CPoint<int32_t>& border,
                           CPoint<int16_t>& outSize) const;
  virtual void WrapText(const char* text, CString& out, int32_t maxWidth, int32_t maxHeight,
                        const CPoint<int32_t>& border, bool cutAtSpace, bool insertBreaks) const
  {
  }
  virtual void SetColor(const CColor& colour) {}
  virtual CColor GetColor() const { return CColor(); }
  virtual void ResetColor() {}
  virtual int32_t GetCharWidth() const { return GetTextWidth("O", 1); }
  virtual bool IsFormatted() const { return m_Formatted; }
  virtual void SetFormatted() { m_Formatted = true; }

  // The width of every byte while the font has no glyphs of its own.
  void SetByteWidth(int32_t width) { m_ByteWidth = width; }

  // Told by the graphics object around a device reset: a font drawn through the device gives up its
  // device state and takes it again.
  virtual void OnLostDevice() {}
  virtual void OnResetDevice() {}

protected:
  bool m_Formatted = true;

private:
  CString m_Name;
  int32_t m_ByteWidth = 8;
};
