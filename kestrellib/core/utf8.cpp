/*
 * Converts text between one-byte Windows-1252 and UTF-8, with a code point as the step between.
 * Bytes outside 0x80 to 0x9F equal their code point; the table gives the rest, indexed in one
 * direction and searched in the other. Byte 0x80 thus becomes 0x20AC and then E2 82 AC. Nothing is
 * kept between calls, and the result is a new string.
 */
#include "core/utf8.h"

#include <cstdint>

namespace
{
// Code points of the bytes 0x80 to 0x9F; the five unassigned bytes keep their C1 control code point, so
// every byte survives a round trip.
constexpr uint16_t HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are the longest form needed: the largest code point passed in is 0x2122, from the
// table.
void AppendUtf8(std::string& out, uint32_t code)
{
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
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

char FromCodePoint(uint32_t code)
{
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
    return static_cast<char>(code);
  for (int i = 0; i < 32; ++i)
    if (HIGH_CONTROLS[i] == code)
      return static_cast<char>(0x80 + i);
  return '?';
}

// Length of the valid UTF-8 sequence at text[i] and its code point; 0 when it is not one.
size_t DecodeAt(std::string_view text, size_t i, uint32_t& code)
{
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t first = byte(i);
  size_t length;
  uint32_t minimum;
  // C0 and C1 could only start an overlong form of a code below 0x80, and F5 upwards would pass
  // 0x10FFFF, so none of them starts a sequence.
  if (first >= 0xC2 && first <= 0xDF)
  {
    length = 2;
    code = first & 0x1F;
    minimum = 0x80;
  }
  else if (first >= 0xE0 && first <= 0xEF)
  {
    length = 3;
    code = first & 0x0F;
    minimum = 0x800;
  }
  else if (first >= 0xF0 && first <= 0xF4)
  {
    length = 4;
    code = first & 0x07;
    minimum = 0x10000;
  }
  else
  {
    return 0;
  }
  if (i + length > text.size())
    return 0;
  for (size_t k = 1; k < length; ++k)
  {
    if ((byte(i + k) & 0xC0) != 0x80)
      return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms and surrogates are refused: E0 82 80 decodes to 0x80, below the three-byte
  // minimum of 0x800.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}
} // namespace

std::string Cp1252ToUtf8(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  for (char c : text)
  {
    const uint8_t b = static_cast<uint8_t>(c);
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? HIGH_CONTROLS[b - 0x80] : b);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();)
  {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    if (b < 0x80)
    {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    uint32_t code = 0;
    const size_t length = DecodeAt(text, i, code);
    if (length == 0)
    {
      // Just one byte is consumed, so the bytes after it are tried again as starts of their own.
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    out += FromCodePoint(code);
    i += length;
  }
  return out;
}
