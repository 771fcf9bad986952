/*
 * Fills a text block from script data one key at a time: ReadMember writes the value into the
 * field the key stands for and hands unknown keys to CPersistent.
 */
#include "gfx/textblock.h"

#include "core/point.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <cstring>

CTextBlock::CTextBlock(const CColor& colour, const CString& font, const CString& text, const SRectangle& rectangle,
                       int32_t format)
    : m_Colour(colour), m_Font(font), m_Text(text), m_Rectangle(rectangle), m_Format(format)
{
}

void CTextBlock::Assign(const CTextBlock& other)
{
  m_Colour = other.m_Colour;
  m_Font = other.m_Font;
  m_Text = other.m_Text;
  m_Rectangle = other.m_Rectangle;
  m_Format = other.m_Format;
}

void CTextBlock::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FONT:
    reader.ReadString(m_Font);
    break;
  case KEYWORD_TEXT:
    reader.ReadString(m_Text);
    break;
  case KEYWORD_COLOR:
    reader.ReadObject(m_Colour);
    break;
  case KEYWORD_SIZE:
  {
    CPoint<int32_t> size(m_Rectangle.width, m_Rectangle.height);
    reader.ReadIntPoint(size);
    m_Rectangle.width = size.x;
    m_Rectangle.height = size.y;
    break;
  }
  case KEYWORD_POSITION:
  {
    CPoint<int32_t> position(m_Rectangle.x, m_Rectangle.y);
    reader.ReadIntPoint(position);
    // Needs the old x and y, so it comes before they are replaced: {10, 20, 100, 50} moved to {30,
    // 25} becomes 80 by 45. A "size" read before "position" is shrunk this way; one read after it
    // stands as given.
    m_Rectangle.width -= position.x - m_Rectangle.x;
    m_Rectangle.height -= position.y - m_Rectangle.y;
    m_Rectangle.x = position.x;
    m_Rectangle.y = position.y;
    break;
  }
  case KEYWORD_FORMAT:
  {
    // In the order of EFormat, because the index found is stored as the format.
    constexpr const char* WORDS[] = {"left", "right", "centre"};
    CString word;
    if (reader.ReadString(word))
      for (int32_t i = 0; i < 3; ++i)
        if (word == WORDS[i])
          m_Format = i;
    break;
  }
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}
