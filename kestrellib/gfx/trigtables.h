// The drawing code's sine and arcsine tables, filled once at start: a sine per whole degree, far enough past
// a full turn that entry i + 90 is the cosine of i, and the arcsine over [-1, 1] in 1,024 steps.
#pragma once

#include <array>

inline constexpr int SINE_TABLE_SIZE = 450;
inline constexpr int ARCSINE_TABLE_SIZE = 1024;

// Entry i = sin(i degrees) and entry i = asin((i - 512) / 512).
void InitTrigTables();
// All 0 before InitTrigTables.
const std::array<float, SINE_TABLE_SIZE>& GetSineTable();
const std::array<float, ARCSINE_TABLE_SIZE>& GetArcsineTable();
