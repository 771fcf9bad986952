/*
 * Measures seconds as counter steps since the last Start, plus whole seconds carried over a pause.
 * Every live clock is in a shared list, through which FreezeClocks replaces real time with manual
 * steps while a debugger is attached.
 */
#include "system/highperformanceclock.h"

#include "core/debugger.h"
#include "core/exception.h"
#include "core/list.h"
#include "core/log.h"

namespace
{
// Clocks are made and read on the main thread only: these need no lock.
CList<CHighPerformanceClock*>& Clocks()
{
  static CList<CHighPerformanceClock*>* clocks = new CList<CHighPerformanceClock*>; // outlives static clocks
  return *clocks;
}

bool s_Frozen = false;
bool s_DebuggerAttached = false;

constexpr const char* SOURCE = "highprefwinclock";
} // namespace

CHighPerformanceClock::CHighPerformanceClock(PerformanceCounter* counter) : m_Counter(counter)
{
  // Making any clock ends a freeze for all of them.
  s_Frozen = false;
  s_DebuggerAttached = IsDebuggerPresent();

  int64_t frequency = 0;
  if (!m_Counter->QueryFrequency(&frequency))
  {
    KLOG(LOG_CLOCK_COARSE) << "No clock found!" << std::endl;
    throw CClockException(__LINE__, SOURCE, "Could not find clock!");
  }
  if (frequency == 0)
  {
    KLOG(LOG_CLOCK_COARSE) << "Clock rate is zero!" << std::endl;
    throw CClockException(__LINE__, SOURCE, "Clock rate is zero!");
  }
  m_Period = 1.0 / static_cast<double>(frequency);
  // Registered last: a constructor that throws runs no destructor, so an earlier entry would stay
  // in the list and dangle.
  Clocks().Append(this);
}

CHighPerformanceClock::~CHighPerformanceClock() { Clocks().Remove(this); }

void CHighPerformanceClock::Start()
{
  m_Stopped = false;
  if (!m_Counter->QueryCounter(&m_StartCount))
  {
    KLOG(LOG_CLOCK_COARSE) << "Failed to get value of clock!" << std::endl;
    throw CClockException(__LINE__, SOURCE, "Failed to get value of clock!");
  }
  m_FrozenReading = 0.0;
}

void CHighPerformanceClock::Reset()
{
  m_Offset = 0;
  m_Stopped = true;
}

void CHighPerformanceClock::Pause()
{
  // Must come before the clock is marked stopped, as a stopped clock reports only the old offset.
  // The fraction is dropped: paused at 12.7, it resumes from 12.
  m_Offset = static_cast<int64_t>(GetTime());
  m_Stopped = true;
}

void CHighPerformanceClock::Resume() { Start(); }

double CHighPerformanceClock::GetTime()
{
  if (s_Frozen)
    return m_FrozenReading;
  if (m_Stopped)
    return static_cast<double>(m_Offset);
  int64_t now = 0;
  m_Counter->QueryCounter(&now);
  // At 1000 steps per second, a start count of 5000, a count of 7500 now and an offset of 3 read
  // as 5.5.
  return static_cast<double>(now - m_StartCount) * m_Period + static_cast<double>(m_Offset);
}

void CHighPerformanceClock::FreezeClocks(double step)
{
  if (!s_DebuggerAttached)
    return;
  s_Frozen = true;
  for (CHighPerformanceClock* clock : Clocks())
    if (!clock->m_Stopped)
      clock->m_FrozenReading += step;
}

bool CHighPerformanceClock::IsRegistered(const CHighPerformanceClock* clock)
{
  return Clocks().Contains(const_cast<CHighPerformanceClock*>(clock));
}
