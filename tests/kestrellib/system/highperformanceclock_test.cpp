/*
 * Drives CHighPerformanceClock from a counter that moves only when a test moves it, so times can
 * be compared without waiting. The clock takes the rate when it is built and the count when it
 * starts, and failures of either surface as CClockException. Freezing is static and reaches clocks
 * other than the caller's, and it depends on a debugger check that is set globally.
 */
#include "core/debugger.h"
#include "core/exception.h"
#include "support/recordinglog.h"
#include "system/highperformanceclock.h"

#include <gtest/gtest.h>

namespace
{
// Both queries fill in their value even when they report failure, so a clock has to go by the
// returned bool.
class FakeCounter : public PerformanceCounter
{
public:
  bool QueryFrequency(int64_t* f) override
  {
    *f = frequency;
    return hasFrequency;
  }
  bool QueryCounter(int64_t* c) override
  {
    *c = count;
    return readable;
  }
  // Advances the counter by seconds at 1000 steps a second.
  void Advance(double seconds) { count += static_cast<int64_t>(seconds * 1000 + 0.5); }

  int64_t frequency = 1000;
  // Begins away from zero so that a clock showing the raw count, 5 seconds here, instead of the
  // difference since its start would be caught.
  int64_t count = 5000;
  bool hasFrequency = true;
  bool readable = true;
};
} // namespace

TEST(HighPerformanceClockTest, NewClockReadsZeroAndIsStopped)
{
  FakeCounter counter;
  CHighPerformanceClock clock(&counter);
  EXPECT_EQ(clock.GetTime(), 0.0);
  EXPECT_FALSE(clock.IsRunning());
  EXPECT_TRUE(CHighPerformanceClock::IsRegistered(&clock));
}

TEST(HighPerformanceClockTest, PauseKeepsWholeSecondsAndResumeGoesOn)
{
  FakeCounter counter;
  CHighPerformanceClock clock(&counter);
  clock.Start();
  EXPECT_TRUE(clock.IsRunning());
  counter.Advance(2.7);
  EXPECT_DOUBLE_EQ(clock.GetTime(), 2.7);
  clock.Pause();
  EXPECT_FALSE(clock.IsRunning());
  counter.Advance(10);
  // Pausing cuts 2.7 down to 2.0, and the 10 seconds that pass while paused are not counted.
  EXPECT_EQ(clock.GetTime(), 2.0);
  clock.Resume();
  counter.Advance(1.5);
  // Goes on from the kept 2.0, not from 2.7: 2.0 + 1.5 = 3.5.
  EXPECT_DOUBLE_EQ(clock.GetTime(), 3.5);
}

TEST(HighPerformanceClockTest, ResetAndRestart)
{
  FakeCounter counter;
  CHighPerformanceClock clock(&counter);
  clock.Start();
  counter.Advance(4.25);
  clock.Pause(); // offset 4
  clock.Start();
  counter.Advance(1);
  // A start of a running clock moves its starting point to now and keeps the offset.
  clock.Start();
  EXPECT_EQ(clock.GetTime(), 4.0);
  counter.Advance(0.5);
  EXPECT_DOUBLE_EQ(clock.GetTime(), 4.5);
  clock.Reset();
  counter.Advance(3);
  // Reset also stops the clock and drops the offset of 4, so the 3 seconds after it leave the time
  // at zero.
  EXPECT_EQ(clock.GetTime(), 0.0);
  clock.Start();
  counter.Advance(0.25);
  EXPECT_DOUBLE_EQ(clock.GetTime(), 0.25);
}

TEST(HighPerformanceClockTest, CounterFailures)
{
  RecordingLog log;
  FakeCounter counter;
  counter.frequency = 0;
  try
  {
    CHighPerformanceClock clock(&counter);
    FAIL() << "a zero rate must throw";
  }
  catch (const CClockException& e)
  {
    EXPECT_EQ(e.GetDescription(), "Clock rate is zero!");
    EXPECT_EQ(e.GetFile(), "highprefwinclock");
  }
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].category, LOG_CLOCK_COARSE);
  EXPECT_EQ(log.Lines()[0].text, "Clock rate is zero!\n");

  counter.hasFrequency = false;
  try
  {
    CHighPerformanceClock clock(&counter);
    FAIL() << "no counter must throw";
  }
  catch (const CClockException& e)
  {
    // The rate is still 0 from the case above, yet the message is the one for a missing clock: the
    // query's result is looked at before the rate.
    EXPECT_EQ(e.GetDescription(), "Could not find clock!");
  }
  EXPECT_TRUE(log.Contains("No clock found!\n"));

  counter.hasFrequency = true;
  counter.frequency = 1000;
  CHighPerformanceClock clock(&counter);
  // Turned off only after the clock is built, so the exception comes from Start and not from the
  // constructor.
  counter.readable = false;
  EXPECT_THROW(clock.Start(), CClockException);
  EXPECT_TRUE(log.Contains("Failed to get value of clock!\n"));
}

namespace
{
bool Attached() { return true; }
bool Detached() { return false; }
} // namespace

TEST(HighPerformanceClockTest, FreezeOnlyWithADebuggerAndOnlyRunningClocks)
{
  FakeCounter counter;
  SetDebuggerCheck(Detached);
  {
    CHighPerformanceClock clock(&counter);
    clock.Start();
    CHighPerformanceClock::FreezeClocks(1.0);
    counter.Advance(2);
    // With no debugger attached the freeze is ignored and the 2 seconds count as usual.
    EXPECT_EQ(clock.GetTime(), 2.0);
  }
  SetDebuggerCheck(Attached);
  CHighPerformanceClock running(&counter);
  CHighPerformanceClock stopped(&counter);
  running.Start();
  CHighPerformanceClock::FreezeClocks(0.5);
  CHighPerformanceClock::FreezeClocks(0.5);
  counter.Advance(7);
  // Each freeze moves a running clock on by its own step, 0.5 + 0.5 = 1.0, and the counter's 7
  // seconds stay hidden.
  EXPECT_EQ(running.GetTime(), 1.0);
  EXPECT_EQ(stopped.GetTime(), 0.0);
  // A new clock lifts the freeze.
  CHighPerformanceClock fresh(&counter);
  // The real time since the start shows again; the 1.0 from the frozen steps is not added to it.
  EXPECT_EQ(running.GetTime(), 7.0);
  // The check is global and would otherwise stay attached for the tests that follow.
  SetDebuggerCheck(nullptr);
}
