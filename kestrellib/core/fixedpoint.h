// Fixed-point numbers of game logic: CFixedPoint counts thousandths in 32 bits, CFixedPoint64 holds
// 15 fraction bits in 64 bits. Both are plain values; arithmetic that leaves the range wraps as two's
// complement does (computed in unsigned arithmetic, never as signed overflow).
#pragma once

#include "core/luaclass.h"

#include <compare>
#include <cstdint>
#include <string>

class CString;

// The nearest integer, halves to the even neighbour; beyond the 32-bit range the value wraps, NaN gives 0.
int32_t RoundToInt(float x);

class CFixedPoint
{
public:
  constexpr CFixedPoint() = default;
  constexpr CFixedPoint(int n) : m_Raw(Wrap(static_cast<int64_t>(n) * 1000)) {}
  // floor((x + 0.0005) × 1000), each step in single precision.
  CFixedPoint(float x);
  CFixedPoint(double x);

  static constexpr CFixedPoint FromRaw(int32_t raw)
  {
    CFixedPoint v;
    v.m_Raw = raw;
    return v;
  }
  // Sums of many values are taken in 64 bits and stored clamped to the 32-bit range rather than wrapped.
  static constexpr CFixedPoint FromSaturatedRaw(int64_t raw)
  {
    return FromRaw(static_cast<int32_t>(raw < INT32_MIN ? INT32_MIN : raw > INT32_MAX ? INT32_MAX : raw));
  }
  static constexpr CFixedPoint One() { return FromRaw(1000); }

  constexpr int32_t GetRaw() const { return m_Raw; }
  constexpr void SetRaw(int32_t raw) { m_Raw = raw; }

  float Get() const;
  // Toward zero.
  constexpr int32_t GetTruncated() const { return m_Raw / 1000; }
  // The float value rounded to the nearest integer, halves to even.
  int32_t GetRounded() const;
  constexpr CFixedPoint Abs() const { return m_Raw < 0 ? -*this : *this; }
  constexpr CFixedPoint GetWholePart() const { return FromRaw(m_Raw / 1000 * 1000); }
  constexpr CFixedPoint GetWholePartPlusOne() const { return FromRaw(Wrap(int64_t{m_Raw} / 1000 * 1000 + 1000)); }

  // A random draw as a fraction: its remainder by 1000, with the sign of the draw.
  static constexpr CFixedPoint RandomFraction(int32_t draw) { return FromRaw(draw % 1000); }

  constexpr CFixedPoint operator-() const { return FromRaw(Wrap(-int64_t{m_Raw})); }
  constexpr CFixedPoint& operator+=(CFixedPoint b) { return *this = *this + b; }
  constexpr CFixedPoint& operator-=(CFixedPoint b) { return *this = *this - b; }
  constexpr CFixedPoint& operator*=(CFixedPoint b) { return *this = *this * b; }
  constexpr CFixedPoint& operator/=(CFixedPoint b) { return *this = *this / b; }
  // Lowers the value by one whole.
  constexpr CFixedPoint& operator--() { return *this -= One(); }

  // The elementary functions work on the thousandths with integer arithmetic only, so every machine
  // gets the same bits.
  CFixedPoint Log() const;
  CFixedPoint Log10() const;
  CFixedPoint Exp() const;
  CFixedPoint Sqrt() const;
  CFixedPoint Sin() const;
  CFixedPoint Cos() const;
  CFixedPoint Tan() const;
  static CFixedPoint Pow(CFixedPoint base, CFixedPoint exponent);

  // The data language's text: always three decimals, "%d.%03d" (-0.5 is -0.500).
  CString ToScriptText() const;
  // Reads a data-file number: "%i" integer part (so "010.5" is octal 8.5), up to three decimals, the rest
  // ignored. False when the text is no number (".5"); normalised then gets the text with exactly three
  // decimals.
  static bool ParseText(const char* text, CFixedPoint* value, CString* normalised = nullptr);
  // As ParseText, but a text that is no number is reported with its file and line, and the value is kept.
  bool ReadText(const char* text, const CString& fileName, int line);
  // The lenient conversion of a text already taken as a number: never fails (no number gives 0).
  static CFixedPoint FromText(const char* text);

  // (a × 1000) ÷ b in 64 bits toward zero; a divisor of 0 gives -0.001.
  static constexpr int32_t DivideRaw(int32_t a, int64_t b) { return b == 0 ? -1 : Wrap(int64_t{a} * 1000 / b); }
  // (a × b) ÷ 1000 in 64 bits toward zero.
  static constexpr int32_t MultiplyRaw(int32_t a, int32_t b) { return Wrap(int64_t{a} * b / 1000); }

  friend constexpr CFixedPoint operator+(CFixedPoint a, CFixedPoint b)
  {
    return FromRaw(Wrap(int64_t{a.m_Raw} + b.m_Raw));
  }
  friend constexpr CFixedPoint operator-(CFixedPoint a, CFixedPoint b)
  {
    return FromRaw(Wrap(int64_t{a.m_Raw} - b.m_Raw));
  }
  friend constexpr CFixedPoint operator*(CFixedPoint a, CFixedPoint b)
  {
    return FromRaw(MultiplyRaw(a.m_Raw, b.m_Raw));
  }
  friend constexpr CFixedPoint operator/(CFixedPoint a, CFixedPoint b) { return FromRaw(DivideRaw(a.m_Raw, b.m_Raw)); }

  friend constexpr CFixedPoint operator+(CFixedPoint a, int n) { return FromRaw(Wrap(a.m_Raw + int64_t{n} * 1000)); }
  friend constexpr CFixedPoint operator+(int n, CFixedPoint a) { return a + n; }
  friend constexpr CFixedPoint operator-(CFixedPoint a, int n) { return FromRaw(Wrap(a.m_Raw - int64_t{n} * 1000)); }
  friend constexpr CFixedPoint operator-(int n, CFixedPoint a) { return FromRaw(Wrap(int64_t{n} * 1000 - a.m_Raw)); }
  friend constexpr CFixedPoint operator*(CFixedPoint a, int n) { return FromRaw(Wrap(int64_t{a.m_Raw} * n)); }
  friend constexpr CFixedPoint operator*(int n, CFixedPoint a) { return a * n; }
  friend constexpr CFixedPoint operator/(CFixedPoint a, int n)
  {
    return FromRaw(DivideRaw(a.m_Raw, int64_t{n} * 1000));
  }
  friend constexpr CFixedPoint operator/(int n, CFixedPoint a) { return CFixedPoint(n) / a; }

  // A float or double meets a fixed-point value by the float rule first (without these, a double would
  // silently pick the integer forms above).
  friend CFixedPoint operator+(CFixedPoint a, double x) { return a + CFixedPoint(x); }
  friend CFixedPoint operator+(double x, CFixedPoint a) { return CFixedPoint(x) + a; }
  friend CFixedPoint operator-(CFixedPoint a, double x) { return a - CFixedPoint(x); }
  friend CFixedPoint operator-(double x, CFixedPoint a) { return CFixedPoint(x) - a; }
  friend CFixedPoint operator*(CFixedPoint a, double x) { return a * CFixedPoint(x); }
  friend CFixedPoint operator*(double x, CFixedPoint a) { return CFixedPoint(x) * a; }
  friend CFixedPoint operator/(CFixedPoint a, double x) { return a / CFixedPoint(x); }
  friend CFixedPoint operator/(double x, CFixedPoint a) { return CFixedPoint(x) / a; }

  friend constexpr bool operator==(CFixedPoint a, CFixedPoint b) { return a.m_Raw == b.m_Raw; }
  friend constexpr std::strong_ordering operator<=>(CFixedPoint a, CFixedPoint b) { return a.m_Raw <=> b.m_Raw; }
  // Against a whole number n: raw compared with n × 1000, without wrapping.
  friend constexpr bool operator==(CFixedPoint a, int n) { return a.m_Raw == int64_t{n} * 1000; }
  friend constexpr std::strong_ordering operator<=>(CFixedPoint a, int n) { return a.m_Raw <=> int64_t{n} * 1000; }
  friend bool operator==(CFixedPoint a, double x) { return a == CFixedPoint(x); }
  friend std::strong_ordering operator<=>(CFixedPoint a, double x) { return a <=> CFixedPoint(x); }

  // The low 32 bits of a wider result.
  static constexpr int32_t Wrap(int64_t value)
  {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
  }

private:
  int32_t m_Raw = 0;
};

// A float on the left: computed on the float value of a, in double precision, stored back as a float.
float& operator+=(float& x, CFixedPoint a);
float& operator-=(float& x, CFixedPoint a);
float& operator*=(float& x, CFixedPoint a);
float& operator/=(float& x, CFixedPoint a);

class CFixedPoint64
{
public:
  constexpr CFixedPoint64() = default;
  // x × 32,768 rounded half away from zero.
  explicit CFixedPoint64(double x);
  constexpr CFixedPoint64(uint32_t low, uint32_t high)
      : m_Raw(static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low))
  {
  }

  static constexpr CFixedPoint64 FromRaw(int64_t raw)
  {
    CFixedPoint64 v;
    v.m_Raw = raw;
    return v;
  }

  // Thousandths x 2^30 / 32,768,000, truncated toward zero.
  static constexpr CFixedPoint64 FromFixedPoint(CFixedPoint value)
  {
    return FromRaw(int64_t{value.GetRaw()} * (int64_t{1} << 30) / 32768000);
  }

  constexpr int64_t GetRaw() const { return m_Raw; }
  constexpr void SetRaw(int64_t raw) { m_Raw = raw; }

  float Get() const;
  // Both round toward minus infinity (-1.5 gives -2), keeping the low 32 bits.
  constexpr int32_t GetTruncated() const
  {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(m_Raw >> 15)));
  }
  constexpr int32_t GetRounded() const { return GetTruncated(); }
  // raw × 1000 ÷ 32,768 rounded down, keeping the low 32 bits.
  constexpr CFixedPoint ToFixedPoint() const
  {
    const int64_t scaled = static_cast<int64_t>(static_cast<uint64_t>(m_Raw) * 32768000u) >> 30;
    return CFixedPoint::FromRaw(CFixedPoint::Wrap(scaled));
  }

  constexpr void Zero() { m_Raw = 0; }
  constexpr CFixedPoint64 operator-() const { return FromRaw(static_cast<int64_t>(0 - static_cast<uint64_t>(m_Raw))); }
  constexpr CFixedPoint64& operator+=(CFixedPoint64 b) { return *this = *this + b; }
  constexpr CFixedPoint64& operator-=(CFixedPoint64 b) { return *this = *this - b; }
  constexpr CFixedPoint64& operator*=(CFixedPoint64 b) { return *this = *this * b; }

  // The data language's text: sign, integer part, "." and five decimals ("-1.50000").
  CString ToScriptText() const;
  // Never fails: the integer part as atoi reads it (but in 64 bits), the decimals rounded half away from zero.
  static CFixedPoint64 FromText(const char* text);

  friend constexpr CFixedPoint64 operator+(CFixedPoint64 a, CFixedPoint64 b) { return FromRaw(Add(a.m_Raw, b.m_Raw)); }
  friend constexpr CFixedPoint64 operator-(CFixedPoint64 a, CFixedPoint64 b)
  {
    return FromRaw(Add(a.m_Raw, 0 - static_cast<uint64_t>(b.m_Raw)));
  }
  // The low 64 bits of the product, shifted right arithmetically by 15.
  friend constexpr CFixedPoint64 operator*(CFixedPoint64 a, CFixedPoint64 b)
  {
    return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(a.m_Raw) * static_cast<uint64_t>(b.m_Raw)) >> 15);
  }
  // (a shifted left by 15) ÷ b toward zero; a divisor of 0 gives the smallest negative step, as the 32-bit
  // type does, and the one quotient beyond the range wraps.
  friend constexpr CFixedPoint64 operator/(CFixedPoint64 a, CFixedPoint64 b)
  {
    const int64_t shifted = static_cast<int64_t>(static_cast<uint64_t>(a.m_Raw) << 15);
    if (b.m_Raw == 0)
      return FromRaw(-1);
    if (b.m_Raw == -1)
      return FromRaw(static_cast<int64_t>(0 - static_cast<uint64_t>(shifted)));
    return FromRaw(shifted / b.m_Raw);
  }

  friend constexpr bool operator==(CFixedPoint64 a, CFixedPoint64 b) { return a.m_Raw == b.m_Raw; }
  friend constexpr std::strong_ordering operator<=>(CFixedPoint64 a, CFixedPoint64 b) { return a.m_Raw <=> b.m_Raw; }

private:
  static constexpr int64_t Add(int64_t a, uint64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + b); }

  int64_t m_Raw = 0;
};

// Lua's view of a Lua number on the left of a CFixedPoint: the fixed-point value becomes a float and the
// operation is done in floating point; arithmetic answers a Lua number.
double LuaAdd(double x, CFixedPoint a);
double LuaSub(double x, CFixedPoint a);
double LuaMul(double x, CFixedPoint a);
double LuaDiv(double x, CFixedPoint a);
bool LuaEq(double x, CFixedPoint a);
bool LuaLt(double x, CFixedPoint a);
bool LuaLe(double x, CFixedPoint a);
// "__tostring": the float value as a standard stream writes it by default (six significant digits).
std::string LuaToString(CFixedPoint a);
// "__tostring" of the 64-bit type: the value as a double, stream default formatting.
std::string LuaToString(CFixedPoint64 a);

// The Lua classes "CFixedPoint" and "CFixedPoint64".
const SLuaClass& GetFixedPointLuaClass();
const SLuaClass& GetFixedPoint64LuaClass();
