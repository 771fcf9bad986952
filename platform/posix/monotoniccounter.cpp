/*
 * Reads CLOCK_MONOTONIC as one nanosecond count, which fixes the frequency at 1000000000; on
 * failure both queries return false and leave the caller's value unwritten.
 */
#include "posix/monotoniccounter.h"

#include <time.h>

bool MonotonicCounter::QueryFrequency(int64_t* frequency)
{
  timespec resolution{};
  if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0)
    return false;
  *frequency = 1000000000;
  return true;
}

bool MonotonicCounter::QueryCounter(int64_t* count)
{
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
    return false;
  *count = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  return true;
}

MonotonicCounter* GetMonotonicCounter()
{
  static MonotonicCounter counter;
  return &counter;
}
