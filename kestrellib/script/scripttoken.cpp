#include "script/scripttoken.h"

#include "core/numberscan.h"
#include "script/keywords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <limits>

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

// "%x": white space, sign, hexadecimal digits (an optional "0x").
bool ScanHex(const char* text, uint64_t& bits)
{
  const char* start = text;
  while (IsBlank(*start))
    ++start;
  char* end = nullptr;
  bits = std::strtoull(start, &end, 16);
  return end != start;
}

ScriptToken Formatted(int32_t type, const char* format, auto... values)
{
  char buffer[ScriptToken::MAX_TEXT + 1];
  const int n = std::snprintf(buffer, sizeof buffer, format, values...);
  return ScriptToken(type, buffer, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

// Integers are the commonest written values: their digits without the formatted-print machinery.
ScriptToken Digits(int32_t type, auto value)
{
  char buffer[24];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return ScriptToken(type, buffer, static_cast<size_t>(end - buffer));
}
} // namespace

void ScriptToken::ShowValue() const
{
  switch (m_Held)
  {
  case HELD_INTEGER:
  {
    const std::to_chars_result end = std::to_chars(m_Text, m_Text + MAX_TEXT, m_Integer);
    *end.ptr = '\0';
    break;
  }
  case HELD_DECIMAL:
    std::snprintf(m_Text, sizeof m_Text, "%.3f", static_cast<double>(m_Decimal));
    break;
  case HELD_NAME:
  {
    const CString name = GetTokenName(static_cast<int32_t>(m_Integer));
    const size_t length = std::min<size_t>(static_cast<size_t>(name.GetLength()), MAX_TEXT);
    std::memcpy(m_Text, name.GetCharPtr(), length);
    m_Text[length] = '\0';
    break;
  }
  default:
    break;
  }
  m_Held = HELD_TEXT;
}

bool ScriptToken::GetDecimalWholePart(int64_t& value) const
{
  // Below 16000 the thousandths the text shows fit a float exactly: "%.3f" rounds them as nearbyint does.
  if (m_Held != HELD_DECIMAL || !(std::fabs(m_Decimal) < 16000.0f))
    return false;
  value = static_cast<int64_t>(std::nearbyint(static_cast<double>(m_Decimal) * 1000.0)) / 1000;
  return true;
}

void ScriptToken::SetText(const char* text, size_t length)
{
  m_Held = HELD_TEXT;
  if (length > static_cast<size_t>(MAX_TEXT))
    length = MAX_TEXT;
  if (length > 0)
    std::memmove(m_Text, text, length);
  m_Text[length] = '\0';
}

ScriptToken ScriptToken::FromInt(int32_t value) { return Digits(TOKEN_INTEGER, value); }

ScriptToken ScriptToken::FromInt64(int64_t value)
{
  return Digits(TOKEN_INTEGER, value);
}

ScriptToken ScriptToken::FromUnsigned(uint32_t value) { return Digits(TOKEN_UNSIGNED, value); }

ScriptToken ScriptToken::FromFloat(float value) { return Formatted(TOKEN_DECIMAL, "%f", static_cast<double>(value)); }

ScriptToken ScriptToken::FromBool(bool value) { return ScriptToken(TOKEN_BOOL, value ? "yes" : "no"); }

ScriptToken ScriptToken::FromFixedPoint(CFixedPoint value) { return ScriptToken(TOKEN_DECIMAL, value.ToScriptText()); }

ScriptToken ScriptToken::FromFixedPoint64(CFixedPoint64 value)
{
  return Digits(TOKEN_FIXEDPOINT64, value.GetRaw());
}

int32_t ScriptToken::ToInt() const
{
  int64_t held = 0;
  if (GetIntegerValue(held) || GetDecimalWholePart(held))
    return static_cast<int32_t>(std::clamp<int64_t>(held, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  return static_cast<int32_t>(
      PlainDecimal(GetText(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}


int64_t ScriptToken::ToInt64() const
{
  int64_t held = 0;
  if (GetIntegerValue(held) || GetDecimalWholePart(held))
    return held;
  return PlainDecimal(GetText(), std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

bool ScriptToken::ToIntChecked(int32_t& value) const
{
  // A number's digits read back as itself, its low 32 bits kept.
  int64_t held = 0;
  if (GetIntegerValue(held) || GetDecimalWholePart(held))
  {
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(held)));
    return true;
  }
  return ::ScanInteger(GetText(), true, &value) != 0;
}

bool ScriptToken::ToInt64Checked(int64_t& value) const
{
  if (GetIntegerValue(value) || GetDecimalWholePart(value))
    return true;
  return ::ScanInteger(GetText(), false, &value) != 0;
}

bool ScriptToken::ToUnsignedChecked(uint32_t& value) const
{
  int64_t wide = 0;
  if (!ToInt64Checked(wide))
    return false;
  value = static_cast<uint32_t>(static_cast<uint64_t>(wide));
  return true;
}

bool ScriptToken::ToHexChecked(uint32_t& value) const
{
  uint64_t bits = 0;
  if (!ScanHex(GetText(), bits))
    return false;
  value = static_cast<uint32_t>(bits);
  return true;
}

bool ScriptToken::ToUShortChecked(uint16_t& value) const
{
  int64_t wide = 0;
  if (!ToInt64Checked(wide))
  {
    value = 0;
    return false;
  }
  value = static_cast<uint16_t>(static_cast<uint64_t>(wide));
  return true;
}

bool ScriptToken::ToFloat(float& value) const
{
  if (m_Held == HELD_INTEGER)
  {
    // The digits of an integer read as the nearest float, which the conversion gives too.
    value = static_cast<float>(m_Integer);
    return true;
  }
  if (m_Held == HELD_DECIMAL && std::fabs(m_Decimal) < 16000.0f)
  {
    // The text shows k thousandths, k below 2^24: k ÷ 1000 in double, then rounded to float, is the float
    // nearest to k ÷ 1000, as reading the text gives (a double holds more than twice a float's digits). A
    // negative value that shows as zero reads as -0.
    const double thousandths = std::nearbyint(static_cast<double>(m_Decimal) * 1000.0);
    value = thousandths == 0.0 ? (std::signbit(m_Decimal) ? -0.0f : 0.0f) : static_cast<float>(thousandths / 1000.0);
    return true;
  }
  const char* start = GetText();
  while (IsBlank(*start))
    ++start;
  // The common decimal forms by the fast exact conversion; the rest (a plus sign, hexadecimal, out of range)
  // as the C library reads them, so the result is the same either way.
  float result = 0.0f;
  const std::from_chars_result fast = std::from_chars(start, m_Text + std::strlen(m_Text), result);
  if (fast.ec == std::errc() && *fast.ptr != 'x' && *fast.ptr != 'X')
  {
    value = result;
    return true;
  }
  char* end = nullptr;
  result = std::strtof(start, &end);
  if (end == start)
    return false;
  value = result;
  return true;
}

bool ScriptToken::ToBool(bool& value) const
{
  // No number is "yes" or "no".
  if (m_Held == HELD_INTEGER || m_Held == HELD_DECIMAL)
    return false;
  GetText();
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

// The fixed-point texts are the engine's own conversions, so that the data language, the engine string and
// the fixed-point type read and write numbers alike.
CFixedPoint ScriptToken::ToFixedPoint() const { return CFixedPoint::FromText(GetText()); }

bool ScriptToken::ParseFixedPoint(CFixedPoint& value) const { return CFixedPoint::ParseText(GetText(), &value); }

CFixedPoint64 ScriptToken::ToFixedPoint64() const
{
  if (m_Type == TOKEN_FIXEDPOINT64)
    return CFixedPoint64::FromRaw(ToInt64());
  return CFixedPoint64::FromText(GetText());
}
