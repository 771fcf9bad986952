// CThread: a worker thread that runs the body of a task once. Made for the calling thread (its owner) by
// the system object; the owner sets the task, starts it, and may wait for it.
#pragma once

#include <cstdint>

class CThreadTask
{
public:
  virtual ~CThreadTask() = default;
  // The body; runs on the worker thread.
  virtual void Execute() = 0;
};

class CThread
{
public:
  // Waits until the worker has ended: a running worker is never freed under its task.
  virtual ~CThread() = default;
  // Throws CThreadException when no thread can be made. A second start does nothing.
  virtual void Start() = 0;
  // Not owned; set before Start.
  virtual void SetTask(CThreadTask* task) = 0;
  virtual void Wait() = 0;
  // Windows-shaped priority values: -2 lowest to 2 highest, 0 normal.
  virtual void SetPriority(int32_t priority) = 0;
  virtual bool IsRunning() = 0;
  // On the owner thread answers 0 and runs nothing; elsewhere runs the body and answers 1.
  virtual uint32_t Run() = 0;
};
