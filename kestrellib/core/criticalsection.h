// The engine's locks between threads of one process: the plain critical section and named mutexes,
// which give everyone naming the same lock one shared, re-entrant critical section.
#pragma once

#include <memory>
#include <mutex>
#include <string>

class CriticalSection
{
public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Lock() { m_Mutex.lock(); }
  bool TryLock() { return m_Mutex.try_lock(); }
  void Unlock() { m_Mutex.unlock(); }

private:
  std::recursive_mutex m_Mutex;
};

class CriticalSectionLock
{
public:
  explicit CriticalSectionLock(CriticalSection& section) : m_Section(&section) { section.Lock(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;
  ~CriticalSectionLock() { Release(); }

  void Release()
  {
    if (m_Section != nullptr)
    {
      m_Section->Unlock();
      m_Section = nullptr;
    }
  }

private:
  CriticalSection* m_Section;
};

class NamedMutex
{
public:
  virtual ~NamedMutex() = default;
  virtual void Reserved() {}
  virtual bool TryLock() = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual const std::string& GetName() const = 0;
};

// A named mutex backed by the process's registry of named critical sections. Names compare byte for byte.
class ProcessNamedMutex : public NamedMutex
{
public:
  explicit ProcessNamedMutex(std::string name);
  ProcessNamedMutex(const ProcessNamedMutex&) = delete;
  ProcessNamedMutex& operator=(const ProcessNamedMutex&) = delete;
  ~ProcessNamedMutex() override;

  bool TryLock() override;
  void Lock() override;
  void Unlock() override;
  const std::string& GetName() const override { return m_Name; }

private:
  std::string m_Name;
  // Shared with the registry, so the section outlives a registry destroyed under it.
  std::shared_ptr<CriticalSection> m_Section;
};

// The registry lives with the system object: it creates and destroys it. A named mutex made before that
// creates the registry itself and logs a warning.
void CreateNamedMutexRegistry();
void DestroyNamedMutexRegistry();
bool HasNamedMutex(const std::string& name);
