// Colour codes of the text renderer that modifier tooltips use.
#pragma once

inline constexpr const char* COLOUR_GREEN = "\xA7G";
inline constexpr const char* COLOUR_RED = "\xA7R";
inline constexpr const char* COLOUR_YELLOW = "\xA7Y";
inline constexpr const char* COLOUR_WHITE = "\xA7W";
inline constexpr const char* COLOUR_END = "\xA7!";
