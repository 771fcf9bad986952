// CWindowsThread: the engine's thread object on POSIX threads. The body runs once on a worker made by
// Start; destruction waits until the worker has really ended.
#pragma once

#include "system/thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class CWindowsThread : public CThread
{
public:
  // The calling thread becomes the owner, on which the body never runs.
  CWindowsThread();
  CWindowsThread(const CWindowsThread&) = delete;
  CWindowsThread& operator=(const CWindowsThread&) = delete;
  // Waits up to the wait timeout, logs when the worker is still busy, then waits for it to end.
  ~CWindowsThread() override;

  void Start() override;
  void SetTask(CThreadTask* task) override { m_Task = task; }
  void Wait() override;
  void SetPriority(int32_t priority) override;
  bool IsRunning() override;
  uint32_t Run() override;

  static constexpr uint32_t WAIT_TIMEOUT_MS = 2000;

private:
  // What the worker still touches once the body has run: a body may delete the thread object it runs on.
  struct SEnd
  {
    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
  };

  void WorkerMain(SEnd& end);
  void ApplyPriority(int32_t windowsPriority);

  std::thread m_Worker;
  std::thread::id m_OwnerId;
  CThreadTask* m_Task = nullptr;
  // The lock guards what the owner and the worker share: priority, the worker's id and its end.
  int32_t m_Priority = 0;
  bool m_PrioritySet = false;
  int m_WorkerTid = 0; // the worker's kernel id, once it runs
  std::shared_ptr<SEnd> m_End = std::make_shared<SEnd>();
};
