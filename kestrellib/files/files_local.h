// Helpers shared by the file kinds of this folder.
#pragma once

#include "core/codepage.h"
#include "core/string.h"

#include <cstdint>
#include <string>

// A path of the engine (Windows-1252, either separator) as the system takes it: "/" and UTF-8.
inline std::string ToSystemPath(const CString& path)
{
  std::string text = Cp1252ToUtf8(path.GetStdString());
  for (char& c : text)
    if (c == '\\')
      c = '/';
  return text;
}

inline void StoreLittleEndian(uint8_t* out, int32_t value)
{
  const uint32_t v = static_cast<uint32_t>(value);
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
  out[2] = static_cast<uint8_t>(v >> 16);
  out[3] = static_cast<uint8_t>(v >> 24);
}

// The wide form of a text: one little-endian 16-bit unit per byte, the byte taken as a signed value, so
// 0x80 to 0xFF become 0xFF80 to 0xFFFF.
inline std::string ToWideUnits(const CString& text)
{
  std::string units;
  units.reserve(static_cast<size_t>(text.GetLength()) * 2);
  for (const char c : text.GetStdString())
  {
    const uint16_t unit = static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(c)));
    units += static_cast<char>(unit & 0xFF);
    units += static_cast<char>(unit >> 8);
  }
  return units;
}
