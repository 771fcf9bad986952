// The engine clock's counter on POSIX: CLOCK_MONOTONIC in nanoseconds.
#pragma once

#include "system/highperformanceclock.h"

class MonotonicCounter : public PerformanceCounter
{
public:
  bool QueryFrequency(int64_t* frequency) override;
  bool QueryCounter(int64_t* count) override;
};

// The one counter every engine clock of the process reads.
MonotonicCounter* GetMonotonicCounter();
