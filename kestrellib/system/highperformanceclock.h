// CHighPerformanceClock: the engine clock over a high-resolution counter. The counter is injected: the
// platform gives a monotonic one, tests a fake.
#pragma once

#include "system/clock.h"

#include <cstdint>

class PerformanceCounter
{
public:
  virtual ~PerformanceCounter() = default;
  // Counter steps per second; false when there is no counter.
  virtual bool QueryFrequency(int64_t* frequency) = 0;
  virtual bool QueryCounter(int64_t* count) = 0;
};

class CHighPerformanceClock : public CClock
{
public:
  // The counter is not owned. Throws CClockException when it has no frequency.
  explicit CHighPerformanceClock(PerformanceCounter* counter);
  CHighPerformanceClock(const CHighPerformanceClock&) = delete;
  CHighPerformanceClock& operator=(const CHighPerformanceClock&) = delete;
  ~CHighPerformanceClock() override;

  // Throws CClockException when the counter cannot be read.
  void Start() override;
  void Reset() override;
  void Pause() override;
  void Resume() override;
  double GetTime() override;
  bool IsRunning() override { return !m_Stopped; }

  // A debugging aid: with a debugger attached, every running clock reads a frozen time advanced by the step.
  static void FreezeClocks(double step);
  static bool IsRegistered(const CHighPerformanceClock* clock);

private:
  PerformanceCounter* m_Counter;
  int64_t m_StartCount = 0;
  int64_t m_Offset = 0; // whole seconds carried over from before the last start
  double m_Period = 0.0;
  double m_FrozenReading = 0.0;
  bool m_Stopped = true;
};
