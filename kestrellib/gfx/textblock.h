// CTextBlock: a piece of text to draw as the data language describes it ("textblock" blocks of object types,
// GUI element types and message types): font, colour, rectangle, alignment and the text. A plain value,
// copied freely; never written back.
#pragma once

#include "core/string.h"
#include "gfx/color.h"
#include "script/persistent.h"

#include <cstdint>

class CTextBlock : public CPersistent
{
public:
  enum EFormat : int32_t
  {
    FORMAT_LEFT = 0,
    FORMAT_RIGHT = 1,
    FORMAT_CENTRE = 2,
  };
  struct SRectangle
  {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const SRectangle&) const = default;
  };

  // Opaque white, empty names, a zero rectangle, left aligned.
  CTextBlock() = default;
  CTextBlock(const CColor& colour, const CString& font, const CString& text, const SRectangle& rectangle,
             int32_t format);
  CTextBlock(const CTextBlock& other) { Assign(other); }
  CTextBlock& operator=(const CTextBlock& other)
  {
    Assign(other);
    return *this;
  }
  void Assign(const CTextBlock& other);

  const SRectangle& GetPosition() const { return m_Rectangle; }
  const CColor& GetColor() const { return m_Colour; }
  const CString& GetFont() const { return m_Font; }
  const CString& GetText() const { return m_Text; }
  int32_t GetFormat() const { return m_Format; }
  void SetText(const CString& text) { m_Text = text; }

  // "font", "text", "color", "size" ({ x y }: width and height), "position" ({ x y }: the far corner stays where
  // it was, so width and height change by the opposite amount) and "format" ("left", "right", "centre"; another
  // word leaves it). Other keys are skipped as "Unexpected".
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void WriteMembers(ScriptWriter& writer) const override {}

private:
  CColor m_Colour;
  CString m_Font;
  CString m_Text;
  SRectangle m_Rectangle;
  int32_t m_Format = FORMAT_LEFT;
};
