/*
 * Translates text between Windows-1252 and UTF-8 through one table for the bytes 0x80 to 0x9F,
 * which both directions share. Encoding indexes the table by byte; decoding rebuilds a code point
 * and hands it to the reverse search. No state is kept, and input that cannot be converted comes
 * out as "?" instead of raising an error.
 */
#include "core/codepage.h"

#include <cstdint>

namespace
{
// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr uint16_t HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char CodePointToCp1252(uint32_t code)
{
  // Codes 0x80 to 0x9F must go on to the table: 0x81 is found there, while 0x80 is not and gives
  // "?".
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
    return static_cast<char>(code);
  for (int i = 0; i < 32; ++i)
    if (HIGH_CONTROLS[i] == code)
      return static_cast<char>(0x80 + i);
  return '?';
}

std::string Cp1252ToUtf8(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
  {
    const unsigned char b = static_cast<unsigned char>(c);
    const uint32_t code = (b >= 0x80 && b < 0xA0) ? HIGH_CONTROLS[b - 0x80] : b;
    if (code < 0x80)
    {
      out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
      // Table values stay below 0x10000, so three bytes are enough: byte 0x80 becomes 0x20AC and
      // then E2 82 AC.
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

CString Utf8ToCp1252(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size())
  {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t code = 0;
    uint32_t minimum = 0;
    if (b < 0x80)
    {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if ((b & 0xE0) == 0xC0)
    {
      extra = 1;
      code = b & 0x1F;
      minimum = 0x80;
    }
    else if ((b & 0xF0) == 0xE0)
    {
      extra = 2;
      code = b & 0x0F;
      minimum = 0x800;
    }
    else if ((b & 0xF8) == 0xF0)
    {
      extra = 3;
      code = b & 0x07;
      minimum = 0x10000;
    }
    else
    {
      out += '?';
      ++i;
      continue;
    }
    // Tested before the loop, so that no read passes the end of the text.
    bool valid = i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k)
    {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        valid = false;
      else
        code = (code << 6) | (next & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. Only one byte is
    // skipped, so a cut-off E2 82 yields two "?".
    if (!valid || code < minimum || code > 0x10FFFF)
    {
      out += '?';
      ++i;
      continue;
    }
    out += CodePointToCp1252(code);
    i += static_cast<size_t>(extra) + 1;
  }
  return CString(std::move(out));
}
