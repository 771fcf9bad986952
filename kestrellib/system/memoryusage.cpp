/*
 * Compares two readings of the platform's memory figure: Sample sets the start, and each later
 * Measure counts from it.
 */
#include "system/memoryusage.h"

#include "system/systeminterface.h"

namespace
{
uint64_t MemoryInUse()
{
  SystemInterface* system = GetSystem();
  return system != nullptr ? system->GetMemoryInUse() : 0;
}
} // namespace

void CMemoryUsage::Sample() { m_Start = MemoryInUse(); }

float CMemoryUsage::Measure()
{
  m_Last = MemoryInUse();
  // Signed operands let shrinkage come out negative.
  m_Growth = static_cast<int64_t>(m_Last) - static_cast<int64_t>(m_Start);
  return GetGrowthKb();
}

uint64_t GetWorkingSetKb() { return MemoryInUse() / 1024; }
