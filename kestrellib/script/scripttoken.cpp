#include "script/scripttoken.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Plain decimal as the C library's atoi family reads it, but saturating instead of undefined on overflow.
int64_t PlainDecimal(const char* text, int64_t low, int64_t high)
{
  while (IsBlank(*text))
    ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+')
    ++text;
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
  {
    const int digit = *text - '0';
    if (negative ? value < (low + digit) / 10 : value > (high - digit) / 10)
      return negative ? low : high;
    value = value * 10 + (negative ? -digit : digit);
  }
  return value;
}

// Integer scan in the manner of sscanf: white space, sign, digits in the given base (0: by prefix).
bool ScanInteger(const char* text, int base, bool isUnsigned, uint64_t& bits)
{
  const char* start = text;
  while (IsBlank(*start))
    ++start;
  char* end = nullptr;
  errno = 0;
  if (isUnsigned)
    bits = std::strtoull(start, &end, base);
  else
    bits = static_cast<uint64_t>(std::strtoll(start, &end, base));
  return end != start;
}

// Sums stay in unsigned arithmetic: out-of-range values wrap as the 32- and 64-bit fields of saves do.
int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }
int64_t Wrap64(uint64_t value) { return static_cast<int64_t>(value); }

ScriptToken Formatted(int32_t type, const char* format, auto... values)
{
  char buffer[ScriptToken::MAX_TEXT + 1];
  const int n = std::snprintf(buffer, sizeof buffer, format, values...);
  return ScriptToken(type, buffer, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}
} // namespace

void ScriptToken::SetText(const char* text, size_t length)
{
  if (length > static_cast<size_t>(MAX_TEXT))
    length = MAX_TEXT;
  if (length > 0)
    std::memmove(m_Text, text, length);
  m_Text[length] = '\0';
}

ScriptToken ScriptToken::FromInt(int32_t value) { return Formatted(TOKEN_INTEGER, "%d", value); }

ScriptToken ScriptToken::FromInt64(int64_t value)
{
  return Formatted(TOKEN_INTEGER, "%lld", static_cast<long long>(value));
}

ScriptToken ScriptToken::FromUnsigned(uint32_t value) { return Formatted(TOKEN_UNSIGNED, "%u", value); }

ScriptToken ScriptToken::FromFloat(float value) { return Formatted(TOKEN_DECIMAL, "%f", static_cast<double>(value)); }

ScriptToken ScriptToken::FromBool(bool value) { return ScriptToken(TOKEN_BOOL, value ? "yes" : "no"); }

ScriptToken ScriptToken::FromFixedPoint(CFixedPoint value)
{
  const int32_t v = value.GetRaw();
  const int32_t q = v / 1000;
  const int32_t r = v % 1000;
  if (r >= 0)
    return Formatted(TOKEN_DECIMAL, "%d.%03d", q, r);
  if (q < 0)
    return Formatted(TOKEN_DECIMAL, "%d.%03d", q, -r);
  return Formatted(TOKEN_DECIMAL, "-%d.%03d", q, -r);
}

ScriptToken ScriptToken::FromFixedPoint64(CFixedPoint64 value)
{
  return Formatted(TOKEN_FIXEDPOINT64, "%lld", static_cast<long long>(value.GetRaw()));
}

int32_t ScriptToken::ToInt() const
{
  return static_cast<int32_t>(
      PlainDecimal(m_Text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t ScriptToken::ToLong() const { return ToInt(); }

int64_t ScriptToken::ToInt64() const
{
  return PlainDecimal(m_Text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

bool ScriptToken::ToIntChecked(int32_t& value) const
{
  uint64_t bits = 0;
  if (!ScanInteger(m_Text, 0, false, bits))
    return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(bits));
  return true;
}

bool ScriptToken::ToInt64Checked(int64_t& value) const
{
  uint64_t bits = 0;
  if (!ScanInteger(m_Text, 10, false, bits))
    return false;
  value = Wrap64(bits);
  return true;
}

bool ScriptToken::ToUnsignedChecked(uint32_t& value) const
{
  uint64_t bits = 0;
  if (!ScanInteger(m_Text, 10, true, bits))
    return false;
  value = static_cast<uint32_t>(bits);
  return true;
}

bool ScriptToken::ToHexChecked(uint32_t& value) const
{
  uint64_t bits = 0;
  if (!ScanInteger(m_Text, 16, true, bits))
    return false;
  value = static_cast<uint32_t>(bits);
  return true;
}

bool ScriptToken::ToUShortChecked(uint16_t& value) const
{
  uint64_t bits = 0;
  if (!ScanInteger(m_Text, 10, true, bits))
  {
    value = 0;
    return false;
  }
  value = static_cast<uint16_t>(bits);
  return true;
}

bool ScriptToken::ToFloat(float& value) const
{
  const char* start = m_Text;
  while (IsBlank(*start))
    ++start;
  char* end = nullptr;
  const float result = std::strtof(start, &end);
  if (end == start)
    return false;
  value = result;
  return true;
}

bool ScriptToken::ToBool(bool& value) const
{
  auto equals = [this](const char* word)
  {
    size_t i = 0;
    for (; word[i] != '\0'; ++i)
      if ((m_Text[i] | 0x20) != word[i])
        return false;
    return m_Text[i] == '\0';
  };
  if (equals("yes"))
  {
    value = true;
    return true;
  }
  if (equals("no"))
  {
    value = false;
    return true;
  }
  return false;
}

CFixedPoint ScriptToken::ToFixedPoint() const
{
  const int32_t i = ToInt();
  int32_t f = 0;
  if (const char* point = std::strchr(m_Text, '.'))
  {
    // Up to three digits; a shorter fraction counts in tenths or hundredths ("1.5" is 500).
    int digits = 0;
    for (const char* c = point + 1; digits < 3 && *c >= '0' && *c <= '9'; ++c, ++digits)
      f = f * 10 + (*c - '0');
    for (; digits < 3; ++digits)
      f *= 10;
  }
  if ((m_Text[0] == '-' && i == 0) || i < 0)
    f = -f;
  return CFixedPoint::FromRaw(Wrap32(static_cast<int64_t>(i) * 1000 + f));
}

bool ScriptToken::ParseFixedPoint(CFixedPoint& value) const
{
  int32_t i = 0;
  if (!ToIntChecked(i))
    return false;
  const char* point = std::strchr(m_Text, '.');
  if (point == nullptr)
  {
    value = CFixedPoint::FromRaw(Wrap32(static_cast<int64_t>(i) * 1000));
    return true;
  }
  // Three places, padded with zeros; the leading zeros go so the scan does not read the rest as octal.
  char field[4] = {'0', '0', '0', '\0'};
  for (int k = 0; k < 3 && point[1 + k] != '\0'; ++k)
    field[k] = point[1 + k];
  const char* rest = field;
  while (*rest == '0')
    ++rest;
  int32_t f = 0;
  if (*rest != '\0')
  {
    uint64_t bits = 0;
    if (ScanInteger(rest, 0, false, bits))
      f = static_cast<int32_t>(static_cast<uint32_t>(bits));
  }
  if (i < 0)
    f = -f;
  int32_t raw = Wrap32(static_cast<int64_t>(i) * 1000 + f);
  if (m_Text[0] == '-' && i == 0)
    raw = Wrap32(-static_cast<int64_t>(raw));
  value = CFixedPoint::FromRaw(raw);
  return true;
}

CFixedPoint64 ScriptToken::ToFixedPoint64() const
{
  const int64_t i = ToInt64();
  if (m_Type == TOKEN_FIXEDPOINT64)
    return CFixedPoint64::FromRaw(i);
  const uint64_t whole = static_cast<uint64_t>(i) * 32768u;
  const char* point = std::strchr(m_Text, '.');
  if (point == nullptr)
    return CFixedPoint64::FromRaw(Wrap64(whole));
  std::string fraction = "0.";
  fraction.append(point + 1, std::min<size_t>(std::strlen(point + 1), 61));
  double d = std::strtod(fraction.c_str(), nullptr);
  // An exponent in the text could carry the fraction out of range; keep the conversion defined.
  if (!std::isfinite(d))
    d = 0.0;
  d = std::clamp(d, -1e15, 1e15);
  int64_t r = static_cast<int64_t>(d * 32768.0 + (d < 0 ? -0.5 : 0.5));
  if (m_Text[0] == '-')
    r = -r;
  return CFixedPoint64::FromRaw(Wrap64(whole + static_cast<uint64_t>(r)));
}
