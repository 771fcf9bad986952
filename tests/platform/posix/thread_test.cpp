/*
 * Checks the life of a worker thread: one run of the task per thread object, waiting in Wait and
 * in the destructor, and a body that deletes its own thread object. The tasks are plain objects
 * that outlive the thread and tell by counters and flags what ran.
 */
#include "core/exception.h"
#include "posix/thread.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace
{
// Holds its worker inside Execute until Open is called, so a test can see the thread running
// without relying on timing.
class GateTask : public CThreadTask
{
public:
  void Execute() override
  {
    ++runs;
    std::unique_lock<std::mutex> lock(m_Lock);
    // The condition is checked under the lock, so an Open that comes before the wait is not lost.
    m_Open.wait(lock, [this] { return open; });
    finished = true;
  }
  void Open()
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    open = true;
    m_Open.notify_all();
  }

  std::atomic<int> runs{0};
  std::atomic<bool> finished{false};
  bool open = false;

private:
  std::mutex m_Lock;
  std::condition_variable m_Open;
};

class SleepTask : public CThreadTask
{
public:
  explicit SleepTask(int ms) : m_Ms(ms) {}
  void Execute() override
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(m_Ms));
    finished = true;
  }
  std::atomic<bool> finished{false};

private:
  int m_Ms;
};
} // namespace

TEST(ThreadTest, RunOnTheOwnerRunsNothing)
{
  GateTask task;
  task.open = true;
  CWindowsThread thread;
  thread.SetTask(&task);
  // The thread that made the object is no worker: Run answers 0 and leaves the task alone.
  EXPECT_EQ(thread.Run(), 0u);
  EXPECT_EQ(task.runs, 0);
}

TEST(ThreadTest, BeforeStartNothingRunsAndWaitReturns)
{
  CWindowsThread thread;
  EXPECT_FALSE(thread.IsRunning());
  thread.Wait();
  thread.SetPriority(1);
}

TEST(ThreadTest, OneWorkerRunsTheBodyOnce)
{
  GateTask task;
  CWindowsThread thread;
  thread.SetTask(&task);
  thread.SetPriority(-1);
  thread.Start();
  // The gate still holds the first worker; a second one would make runs 2.
  thread.Start();
  EXPECT_TRUE(thread.IsRunning());
  task.Open();
  thread.Wait();
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_TRUE(task.finished);
  thread.Start(); // also after the end: no second worker
  thread.Wait();
  EXPECT_EQ(task.runs, 1);
}

TEST(ThreadTest, DestructionWaitsForTheBodyToEnd)
{
  SleepTask task(100);
  {
    CWindowsThread thread;
    thread.SetTask(&task);
    thread.Start();
  }
  EXPECT_TRUE(task.finished);
}

TEST(ThreadTest, ABodyPastTheTimeoutIsStillWaitedFor)
{
  RecordingLog log;
  // The body sleeps 2300 ms, 300 past the limit of 2000, so the destructor has to log its one line
  // and go on waiting.
  SleepTask task(CWindowsThread::WAIT_TIMEOUT_MS + 300);
  {
    CWindowsThread thread;
    thread.SetTask(&task);
    thread.Start();
  }
  EXPECT_TRUE(task.finished);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "Thread still running after 2000 ms; waiting for it to end.\n");
}

namespace
{
// The threads of this process now.
size_t CountThreads()
{
  // Linux keeps one folder per thread of the process there.
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    count += entry.is_directory() ? 1 : 0;
  return count;
}

// A body that deletes the thread object it runs on, as the last thing it does.
class SelfDeletingTask : public CThreadTask
{
public:
  void Execute() override
  {
    delete thread;
    // Written to the task, which outlives the thread object just deleted.
    ran = true;
  }
  CWindowsThread* thread = nullptr;
  std::atomic<bool> ran{false};
};
} // namespace

// The worker ends after its object went without touching it: the sanitizer build reports any read of the freed
// object, a release build may lock what is no longer a mutex there.
TEST(ThreadTest, ABodyThatDeletesItsThreadObjectEndsWithoutTouchingIt)
{
  const size_t before = CountThreads();
  SelfDeletingTask task;
  task.thread = new CWindowsThread;
  task.thread->SetTask(&task);
  task.thread->Start();
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The flag is set before the worker ends, so the thread count has to fall back as well; the
  // bound turns a hang into a failure.
  while ((!task.ran || CountThreads() > before) && std::chrono::steady_clock::now() < bound)
    std::this_thread::yield();
  EXPECT_TRUE(task.ran);
  EXPECT_EQ(CountThreads(), before) << "the worker did not end";
}
