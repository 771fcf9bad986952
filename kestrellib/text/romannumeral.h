// Roman numerals for the numbered names of designs and the like.
#pragma once

#include "core/string.h"

#include <cstdint>

// The number in I, V, X and L: 4 is IV, 9 is IX, 40 to 49 start with XL, and from 50 on every 50 adds one L.
// Empty for a number below 1.
CString ToRomanNumeral(int32_t number);
