// Conversions between the engine's Windows-1252 text and UTF-8, for the edges of the operating system
// (file names on disc, window titles, text input, clipboard, message boxes).
#pragma once

#include "core/string.h"

#include <cstdint>
#include <string>
#include <string_view>

// Every byte has a code point (the five bytes Windows-1252 leaves undefined keep their own value), so
// the conversion back gives the same bytes.
std::string Cp1252ToUtf8(std::string_view text);
// Characters Windows-1252 cannot hold and malformed sequences become "?".
CString Utf8ToCp1252(std::string_view text);
// One Unicode code point as a Windows-1252 character; "?" when the code page has none.
char CodePointToCp1252(uint32_t code);
