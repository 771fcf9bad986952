// The world's doomsday clock: one value for the whole world, carried in every country's block of the save
// and back to its start value with the game state's reset.
#pragma once

#include <cstdint>

class CDoomsdayClock
{
public:
  static constexpr int32_t START_VALUE = 10;

  static int32_t Get() { return s_Value; }
  static void Set(int32_t value) { s_Value = value; }
  static void Reset() { s_Value = START_VALUE; }

private:
  static inline int32_t s_Value = START_VALUE;
};
