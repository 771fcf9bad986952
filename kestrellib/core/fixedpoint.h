// Fixed-point numbers of game logic: CFixedPoint counts thousandths in 32 bits, CFixedPoint64 holds
// 15 fraction bits in 64 bits. Both are plain values; arithmetic that leaves the range wraps.
#pragma once

#include <cstdint>

class CFixedPoint
{
public:
  constexpr CFixedPoint() = default;

  static constexpr CFixedPoint FromRaw(int32_t raw)
  {
    CFixedPoint v;
    v.m_Raw = raw;
    return v;
  }

  constexpr int32_t GetRaw() const { return m_Raw; }
  constexpr void SetRaw(int32_t raw) { m_Raw = raw; }

  constexpr bool operator==(const CFixedPoint& other) const = default;

private:
  int32_t m_Raw = 0;
};

class CFixedPoint64
{
public:
  constexpr CFixedPoint64() = default;

  static constexpr CFixedPoint64 FromRaw(int64_t raw)
  {
    CFixedPoint64 v;
    v.m_Raw = raw;
    return v;
  }

  constexpr int64_t GetRaw() const { return m_Raw; }
  constexpr void SetRaw(int64_t raw) { m_Raw = raw; }

  constexpr bool operator==(const CFixedPoint64& other) const = default;

private:
  int64_t m_Raw = 0;
};
