#include "scene/font.h"

#include <algorithm>

int32_t CFont::GetTextWidth(const char* text, int32_t length) const
{
  if (text == nullptr)
    return 0;
  int32_t widest = 0;
  int32_t line = 0;
  for (int32_t i = 0; length < 0 ? text[i] != '\0' : i < length; ++i)
  {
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
  return std::max(widest, line);
}
