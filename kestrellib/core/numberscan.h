// Integer scanning as the formatted-input conversions "%i", "%d" and atoi read numbers, but with defined
// results: digits beyond the range wrap modulo 2^64 instead of being undefined.
#pragma once

#include <cstddef>
#include <cstdint>

// Scans one integer at the start of text: leading white space, an optional sign, then digits. With
// detectBase ("%i") a "0x" prefix reads hexadecimal and a leading "0" octal; otherwise ("%d", atoi) the
// digits are decimal. Answers the number of characters consumed, 0 when nothing converts (value unchanged).
// outOfRange, when given, tells whether the number lies outside the 64-bit signed range (the value wrapped).
size_t ScanInteger(const char* text, bool detectBase, int64_t* value, bool* outOfRange = nullptr);

// The same, keeping the low 32 bits as a signed value.
size_t ScanInteger(const char* text, bool detectBase, int32_t* value);

// atoi without undefined overflow: 0 when nothing converts.
int32_t ToInt32(const char* text);
