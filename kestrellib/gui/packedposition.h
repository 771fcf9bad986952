// Positions and sizes of controls as two signed 16-bit values in one 32-bit integer: x (or width) in the low
// half, y (or height) in the high half.
#pragma once

#include <cstdint>

inline uint32_t PackPosition(int32_t x, int32_t y)
{
  return static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}
inline int32_t PackedX(uint32_t packed) { return static_cast<int16_t>(packed & 0xFFFF); }
inline int32_t PackedY(uint32_t packed) { return static_cast<int16_t>(packed >> 16); }
