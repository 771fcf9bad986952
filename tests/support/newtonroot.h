// The integer square root as it is written down: Newton's iteration on integers from half the value,
// stopping when a step no longer lowers the root; a itself when a <= 1. The reference the engine's
// IntegerSqrt and the search as written down are held against.
#pragma once

#include <cstdint>

inline int64_t NewtonIntegerSqrt(int64_t a)
{
  if (a <= 1)
    return a;
  int64_t r = a / 2;
  for (;;)
  {
    const int64_t s = (r + a / r) / 2;
    if (s >= r)
      return r;
    r = s;
  }
}
