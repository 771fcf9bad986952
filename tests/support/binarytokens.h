// Test helper: records of the binary token form, built byte by byte, and random packets made of them.
#pragma once

#include "script/keywords.h"
#include "script/scripttoken.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

inline std::string Id(int32_t id) { return {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8 & 0xFF)}; }
inline std::string Int(int32_t value)
{
  std::string bytes = Id(TOKEN_INTEGER);
  for (int shift = 0; shift < 32; shift += 8)
    bytes += static_cast<char>(static_cast<uint32_t>(value) >> shift & 0xFF);
  return bytes;
}
inline std::string Str(const std::string& text)
{
  return Id(TOKEN_STRING) + Id(static_cast<int32_t>(text.size())) + text;
}
inline std::string Member(int32_t key, const std::string& value) { return Id(key) + Id(TOKEN_EQUALS) + value; }
inline const std::string OPEN = Id(TOKEN_OPEN_BLOCK);
inline const std::string CLOSE = Id(TOKEN_CLOSE_BLOCK);

// Fewer than maxParts parts, each a piece or, one time in four, a raw byte.
inline std::string RandomPacket(std::mt19937& random, const std::vector<std::string>& pieces, int maxParts)
{
  std::string bytes;
  const int parts = static_cast<int>(random() % static_cast<uint32_t>(maxParts));
  for (int i = 0; i < parts; ++i)
  {
    if (random() % 4 == 0)
      bytes += static_cast<char>(random() & 0xFF);
    else
      bytes += pieces[random() % pieces.size()];
  }
  return bytes;
}
