// CTextObject: the 2D object that draws one text with a font inside a box, placed by an orientation within a
// reference area. Instant text boxes draw their text with it.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gfx/color.h"
#include "scene/2dobject.h"

#include <cstdint>

class CFont;
class CGraphics;

class CTextObject : public C2dObject
{
public:
  // How SetText fits a text to the box when the wrap flag is set.
  enum EFit : int32_t
  {
    FIT_TRUNCATE = 0,
    FIT_WRAP = 1,
  };
  static constexpr int32_t DEFAULT_BOX_SIDE = 200;

  // The font is found by name in the graphics object's font tables; a name found in neither gives one line
  // "Unknown font <name> in <owner>" and an object that draws nothing. A box side of 0 becomes 200.
  CTextObject(CGraphics* graphics, const CString& fontName, const CPoint<int32_t>& position,
              const CPoint<int32_t>& border, int32_t maxWidth, int32_t maxHeight, int32_t alignment,
              int32_t orientation, const CPoint<int32_t>& referenceSize, bool wrap, bool transparent,
              const CString& text, const CString& owner = CString());

  // Stores the text, fitted to the box when the wrap flag is set.
  void SetText(const CString& text, int32_t fit = FIT_TRUNCATE);
  // The text as drawn: fitted when the wrap flag is set.
  const CString& GetText() const { return m_Text; }
  // A font given replaces the font; then the alignment and the text.
  void SetFontAndText(const CString& text, CFont* font, int32_t alignment);
  CFont* GetFont() const { return m_Font; }
  void SetColor(const CColor& colour) { m_Colour = colour; }
  const CColor& GetColor() const { return m_Colour; }
  void SetMaxWidth(int32_t width) { m_MaxWidth = width; }
  void SetMaxHeight(int32_t height) { m_MaxHeight = height; }
  int32_t GetMaxWidth() const { return m_MaxWidth; }
  int32_t GetMaxHeight() const { return m_MaxHeight; }
  void SetAlignment(int32_t alignment) { m_Alignment = alignment; }
  int32_t GetAlignment() const { return m_Alignment; }
  const CPoint<int32_t>& GetTextPosition() const { return m_Position; }
  const CPoint<int32_t>& GetStartPosition() const { return m_StartPosition; }
  const CPoint<int32_t>& GetBorder() const { return m_Border; }
  bool IsTransparent() const { return m_Transparent; }

  // The point the orientation makes of the position in the reference area.
  CPoint<int32_t> GetAnchor() const;
  // The anchor moved by the object's place in the 2D tree: the top-left pixel of the box on screen.
  CPoint<int32_t> GetScreenPosition() const;

  // The text through the font's DrawString, at the anchor: the 2D pass's world matrix adds the tree's offset.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t pass) override;
  // A point inside the box is on the object, unless the object is transparent.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  // The measured text, never narrower than the box.
  void GetSize(uint16_t& width, uint16_t& height) const override;
  // The text's position: the matrices stay where the 2D tree puts them.
  void SetPosition(int32_t x, int32_t y) override { m_Position = CPoint<int32_t>(x, y); }

private:
  CGraphics* m_Graphics;
  CFont* m_Font = nullptr;
  CString m_Text;
  CPoint<int32_t> m_Position;
  CPoint<int32_t> m_StartPosition;
  CPoint<int32_t> m_Border;
  int32_t m_MaxWidth;
  int32_t m_MaxHeight;
  int32_t m_Orientation;
  int32_t m_Alignment;
  CPoint<int32_t> m_ReferenceSize;
  bool m_Wrap;
  bool m_Transparent;
  CColor m_Colour;
};
