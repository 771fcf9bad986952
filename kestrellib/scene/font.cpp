/*
 * Reads a font's name and formatted flag from script and supplies the text operations a font
 * without glyphs falls back on. Measuring runs through the virtual GetTextWidth and GetLineHeight,
 * so a derived font that overrides those two changes what MeasureText answers as well.
 */
#include "scene/font.h"

#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>

void CFont::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  case KEYWORD_EFFECT:
    reader.ReadBool(m_Formatted);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

void CFont::ReadFile(ScriptReader& reader)
{
  CPersistent::ReadFile(reader);
  if (!reader.IsBad())
    Load();
}

IDirect3DTexture9* CFont::RenderTextTexture(IDirect3DTexture9* texture, CPoint<int32_t>& textureSize,
                                            CPoint<int32_t>& contentSize, const char* text,
                                            int32_t backgroundTexture, int32_t boxWidth, int32_t boxHeight,
                                            const CPoint<int32_t>& border, int32_t alignment, bool fixedBox,
                                            int32_t frames, int32_t unused)
{
  return nullptr;
}

int32_t CFont::GetTextWidth(const char* text, int32_t length) const
{
  if (text == nullptr)
    return 0;
  int32_t widest = 0;
  int32_t line = 0;
  for (int32_t i = 0; length < 0 ? text[i] != '\0' : i < length; ++i)
  {
    // A code at the very end of the text has no letter to skip; without the check the index would
    // step over the terminating zero and read on behind it. With 8 pixels a byte, a code, its
    // letter and "ab" measure 16.
    if (text[i] == COLOUR_CODE)
    {
      // The letter goes with it, when there is one.
      if (length < 0 ? text[i + 1] != '\0' : i + 1 < length)
        ++i;
      continue;
    }
    if (text[i] == '\n')
    {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += m_ByteWidth;
  }
  // The last line has no line break behind it, so it is compared here.
  return std::max(widest, line);
}

void CFont::TruncateText(const char* text, CString& out, int32_t maxWidth, int32_t maxHeight,
                         const CPoint<int32_t>& border) const
{
  out = text != nullptr ? text : "";
}

void CFont::MeasureText(const char* text, int32_t maxWidth, int32_t unused, const CPoint<int32_t>& border,
                        CPoint<int16_t>& outSize) const
{
  if (maxWidth == 0)
    maxWidth = DEFAULT_WRAP_WIDTH;
  // The limit applies to the text alone and the borders come on top: 50 bytes of 8 pixels are cut
  // from 400 to 320, and a border of 4 makes the box 328 wide.
  const int32_t width = std::min(GetTextWidth(text, -1), maxWidth) + 2 * border.x;
  outSize = CPoint<int16_t>(static_cast<int16_t>(width), static_cast<int16_t>(GetLineHeight() + 2 * border.y));
}
