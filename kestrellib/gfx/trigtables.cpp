/*
 * Computes both tables in double precision, stores floats and hands them out by reference.
 */
#include "gfx/trigtables.h"

#include <cmath>
#include <numbers>

namespace
{
std::array<float, SINE_TABLE_SIZE> s_Sine{};
std::array<float, ARCSINE_TABLE_SIZE> s_Arcsine{};
} // namespace

void InitTrigTables()
{
  for (int i = 0; i < SINE_TABLE_SIZE; ++i)
    s_Sine[i] = static_cast<float>(std::sin(i * std::numbers::pi / 180.0));
  // HALF is 512: entry 0 is asin(-1), entry 512 is 0 and entry 1023 is asin(511/512).
  constexpr int HALF = ARCSINE_TABLE_SIZE / 2;
  for (int i = 0; i < ARCSINE_TABLE_SIZE; ++i)
    s_Arcsine[i] = static_cast<float>(std::asin(static_cast<double>(i - HALF) / HALF));
}

const std::array<float, SINE_TABLE_SIZE>& GetSineTable() { return s_Sine; }
const std::array<float, ARCSINE_TABLE_SIZE>& GetArcsineTable() { return s_Arcsine; }
