/*
 * Maps each name to one shared critical section and a count of the ProcessNamedMutex objects using
 * it. The constructor joins or makes the entry, and the destructor drops it with its last user,
 * both under s_RegistryLock. Locking goes straight to the held section, without the registry.
 */
#include "core/criticalsection.h"

#include "core/log.h"

#include <map>
#include <memory>

namespace
{
// The registry takes its own lock, so named mutexes may come and go on any thread.
struct SNamedMutexRegistry
{
  std::map<std::string, std::shared_ptr<CriticalSection>> sections;
  std::map<std::string, int32_t> counts;
};

std::mutex s_RegistryLock;
std::unique_ptr<SNamedMutexRegistry> s_Registry;
} // namespace

void CreateNamedMutexRegistry()
{
  std::lock_guard<std::mutex> guard(s_RegistryLock);
  if (!s_Registry)
    s_Registry = std::make_unique<SNamedMutexRegistry>();
}

void DestroyNamedMutexRegistry()
{
  std::lock_guard<std::mutex> guard(s_RegistryLock);
  s_Registry.reset();
}

bool HasNamedMutex(const std::string& name)
{
  std::lock_guard<std::mutex> guard(s_RegistryLock);
  return s_Registry && s_Registry->sections.count(name) != 0;
}

ProcessNamedMutex::ProcessNamedMutex(std::string name) : m_Name(std::move(name))
{
  bool early = false;
  {
    std::lock_guard<std::mutex> guard(s_RegistryLock);
    if (!s_Registry)
    {
      early = true;
      s_Registry = std::make_unique<SNamedMutexRegistry>();
    }
    // A new name gets an empty pointer here, which the test below takes as first use; a second
    // mutex of that name finds the section and raises the count from 1 to 2.
    std::shared_ptr<CriticalSection>& section = s_Registry->sections[m_Name];
    if (!section)
    {
      section = std::make_shared<CriticalSection>();
      s_Registry->counts[m_Name] = 1;
    }
    else
    {
      ++s_Registry->counts[m_Name];
    }
    m_Section = section;
  }
  // Logged once the guard is gone: s_RegistryLock is not re-entrant, so a named mutex made while
  // logging would otherwise deadlock.
  if (early)
    KLOG(LOG_KERNEL_DEBUG) << "Warning: Critical section created before system initialized. Memory may leak. "
                           << std::endl;
}

ProcessNamedMutex::~ProcessNamedMutex()
{
  std::lock_guard<std::mutex> guard(s_RegistryLock);
  if (!s_Registry)
    return;
  auto count = s_Registry->counts.find(m_Name);
  // Comparing sections catches a name taken again in a remade registry, whose count belongs to
  // other objects.
  if (count == s_Registry->counts.end() || s_Registry->sections[m_Name] != m_Section)
    return; // the registry was remade since: this name belongs to it no more
  if (--count->second <= 0)
  {
    s_Registry->counts.erase(count);
    s_Registry->sections.erase(m_Name);
  }
}

bool ProcessNamedMutex::TryLock() { return m_Section->TryLock(); }
void ProcessNamedMutex::Lock() { m_Section->Lock(); }
void ProcessNamedMutex::Unlock() { m_Section->Unlock(); }
