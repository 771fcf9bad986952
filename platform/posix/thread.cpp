#include "posix/thread.h"

#include "core/exception.h"
#include "core/log.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

namespace
{
constexpr int32_t THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int32_t THREAD_PRIORITY_NORMAL = 0;
constexpr int32_t THREAD_PRIORITY_ABOVE_NORMAL = 1;

// Windows priorities run from -15 (idle) over -2..2 to 15 (time critical); nice values from 19 to -20.
int NiceOf(int32_t windowsPriority)
{
  const int nice = -5 * windowsPriority;
  return nice < -20 ? -20 : (nice > 19 ? 19 : nice);
}
} // namespace

CWindowsThread::CWindowsThread() : m_OwnerId(std::this_thread::get_id()) {}

CWindowsThread::~CWindowsThread()
{
  if (!m_Worker.joinable())
    return;
  if (m_Worker.get_id() == std::this_thread::get_id())
  {
    m_Worker.detach(); // a body deleting its own thread object: nothing left to wait for here
    return;
  }
  {
    std::unique_lock<std::mutex> lock(m_End->lock);
    if (!m_End->ended.wait_for(lock, std::chrono::milliseconds(WAIT_TIMEOUT_MS), [this] { return m_End->finished; }))
      KLOG(LOG_KERNEL_RELEASE) << "Thread still running after " << WAIT_TIMEOUT_MS << " ms; waiting for it to end."
                               << std::endl;
  }
  m_Worker.join();
}

void CWindowsThread::Start()
{
  if (m_Worker.joinable())
    return;
  // Held until the worker's handle is stored: the worker takes the lock first, so a body that deletes its thread
  // object finds the handle there (and detaches it) instead of the owner storing it into the freed object.
  std::unique_lock<std::mutex> lock(m_End->lock);
  // A priority given before the start is a Windows value; otherwise the setting is read as a code.
  if (!m_PrioritySet)
    m_Priority = m_Priority == 1   ? THREAD_PRIORITY_NORMAL
                 : m_Priority == 2 ? THREAD_PRIORITY_ABOVE_NORMAL
                                   : THREAD_PRIORITY_BELOW_NORMAL;
  try
  {
    m_Worker = std::thread([this, end = m_End] { WorkerMain(*end); });
  }
  catch (const std::system_error&)
  {
    throw CThreadException("winthread", "Thread Creation failed!");
  }
}

void CWindowsThread::WorkerMain(SEnd& end)
{
  {
    std::lock_guard<std::mutex> lock(end.lock);
    m_WorkerTid = static_cast<int>(syscall(SYS_gettid));
    ApplyPriority(m_Priority);
  }
  Run();
  // The object may be gone now (see the destructor): only the end's own record is left to touch.
  std::lock_guard<std::mutex> lock(end.lock);
  end.finished = true;
  end.ended.notify_all();
}

// Called under m_End->lock. Raising a priority needs privileges; without them the worker keeps the one it has.
void CWindowsThread::ApplyPriority(int32_t windowsPriority)
{
  if (m_WorkerTid != 0)
    setpriority(PRIO_PROCESS, static_cast<id_t>(m_WorkerTid), NiceOf(windowsPriority));
}

void CWindowsThread::Wait()
{
  if (!m_Worker.joinable() || m_Worker.get_id() == std::this_thread::get_id())
    return;
  std::unique_lock<std::mutex> lock(m_End->lock);
  m_End->ended.wait(lock, [this] { return m_End->finished; });
}

void CWindowsThread::SetPriority(int32_t priority)
{
  std::lock_guard<std::mutex> lock(m_End->lock);
  if (!m_End->finished)
    ApplyPriority(priority);
  m_Priority = priority;
  m_PrioritySet = true;
}

bool CWindowsThread::IsRunning()
{
  if (!m_Worker.joinable())
    return false;
  std::lock_guard<std::mutex> lock(m_End->lock);
  return !m_End->finished;
}

uint32_t CWindowsThread::Run()
{
  if (std::this_thread::get_id() == m_OwnerId || m_Task == nullptr)
    return 0;
  m_Task->Execute();
  return 1;
}
