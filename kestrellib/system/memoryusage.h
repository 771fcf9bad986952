// CMemoryUsage: how far the process's resident memory grew between a sample and a measure, for the memory lines
// of loading steps. The figures come from the platform object's memory in use; without one they read 0.
#pragma once

#include <cstdint>

class CMemoryUsage
{
public:
  // The resident memory now, as the start.
  void Sample();
  // The resident memory now, as the last; the growth since the sample in kilobytes (below 0 when it shrank).
  float Measure();
  float GetGrowthKb() const { return static_cast<float>(m_Growth) / 1024.0f; }

private:
  uint64_t m_Start = 0;
  uint64_t m_Last = 0;
  int64_t m_Growth = 0;
};

// The process's resident memory in kilobytes.
uint64_t GetWorkingSetKb();
