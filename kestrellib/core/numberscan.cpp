/*
 * Reads an integer from the front of a C string by building an unsigned magnitude, so excess
 * digits wrap instead of overflowing. The 64-bit scan does the parsing; the 32-bit form narrows
 * its result, and ToInt32 fixes the base at ten. No state is kept between calls.
 */
#include "core/numberscan.h"

namespace
{
bool IsFormattedSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int DigitValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  // 99 is above either base, so the one comparison in the digit loop also stops at the terminator.
  return 99;
}
} // namespace

size_t ScanInteger(const char* text, bool detectBase, int64_t* value, bool* outOfRange)
{
  if (text == nullptr)
    return 0;
  const char* p = text;
  while (IsFormattedSpace(*p))
    ++p;
  bool negative = false;
  if (*p == '+' || *p == '-')
  {
    negative = *p == '-';
    ++p;
  }
  int base = 10;
  if (detectBase && *p == '0')
  {
    // Without a hexadecimal digit after the x, "0xg" is octal: it gives 0 and consumes one
    // character.
    if ((p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16)
    {
      base = 16;
      p += 2;
    }
    else
      base = 8;
  }
  const char* digits = p;
  uint64_t magnitude = 0;
  bool wrapped = false;
  while (DigitValue(*p) < base)
  {
    const uint64_t digit = static_cast<uint64_t>(DigitValue(*p));
    // Tested before multiplying, since the wrapped product could look small again.
    wrapped |= magnitude > (~uint64_t{0} - digit) / static_cast<uint64_t>(base);
    magnitude = magnitude * static_cast<uint64_t>(base) + digit;
    ++p;
  }
  if (p == digits)
    return 0;
  *value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
  // The negative side reaches one further: 2^63 fits only with a minus sign.
  if (outOfRange != nullptr)
    *outOfRange = wrapped || magnitude > (negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1);
  return static_cast<size_t>(p - text);
}

size_t ScanInteger(const char* text, bool detectBase, int32_t* value)
{
  int64_t wide = 0;
  const size_t used = ScanInteger(text, detectBase, &wide);
  if (used > 0)
    *value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
  return used;
}

int32_t ToInt32(const char* text)
{
  int32_t value = 0;
  ScanInteger(text, false, &value);
  return value;
}
