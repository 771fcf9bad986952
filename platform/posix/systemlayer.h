// SystemLayer: the system object on POSIX. Real-disc file operations and listings, the factories of the
// engine clock, keyboard, mouse, thread objects and named locks, and per-thread text values.
#pragma once

#include "system/systeminterface.h"

#include <thread>

class CursorInterface;
class KeyStateInterface;
class PerformanceCounter;

class SystemLayer : public SystemInterface
{
public:
  // The platform queries, not owned: the program gives the system's counter and the window layer's key
  // state and cursors.
  SystemLayer(PerformanceCounter* counter, KeyStateInterface* keyState, CursorInterface* cursors);
  SystemLayer(const SystemLayer&) = delete;
  SystemLayer& operator=(const SystemLayer&) = delete;
  ~SystemLayer() override;

  CClock* CreateClock() override;
  CKeyboard* CreateKeyboard() override;
  // The raw-input mouse is not built: every mouse mode gives the window-message mouse.
  CMouse* CreateMouse(void* window, bool fullScreen) override;
  bool DeleteFile(const CString& path) override;
  // True for folders too.
  bool FileExists(const CString& path) override;
  // Fails (-1) when the target exists, as on Windows.
  int32_t Rename(const CString& from, const CString& to) override;
  // Replaces an existing target; a failed copy leaves the target as it was.
  bool CopyFile(const CString& existing, const CString& target) override;
  // Makes the file writable by its owner.
  bool ClearAttributes(const CString& path) override;
  // Creates every folder the path names before its last "/".
  void MakeDirectories(const CString& path) override;
  CThread* CreateThreadObject() override;
  NamedMutex* CreateNamedMutex(const CString& name) override;
  // Listings leave out "." and ".." and come sorted byte-wise after ASCII case folding.
  CList<CString> ListDirectories(const CString& folder) override;
  // suffix: exact bytes at the end of the name, empty for every file. oldestFirst orders by modification time.
  CList<CString> ListFiles(const CString& folder, const CString& suffix, bool oldestFirst) override;
  CList<CString> ListFilesExcept(const CString& folder, const CList<CString>& except, const CString& suffix) override;
  CString GetExecutablePath() override;
  // The empty text for a key the calling thread never set.
  CString GetThreadValue(const CString& key) override;
  void SetThreadValue(const CString& key, const CString& value) override;
  // From sysinfo, sysconf and uname.
  bool GetSystemInformation(SSystemInformation& information) override;
  // The time-stamp counter over one second of the monotonic clock (x86 only).
  uint32_t MeasureCpuSpeed() override;
  // The first 32 processors of the process's affinity set.
  uint32_t GetProcessAffinityMask() override;
  bool SetThreadAffinityMask(uint32_t mask) override;
  // The resident set.
  uint64_t GetMemoryInUse() override;

  bool FileExists(const char* path);

private:
  struct SThreadValues;

  PerformanceCounter* m_Counter;
  KeyStateInterface* m_KeyState;
  CursorInterface* m_Cursors;
  CList<SThreadValues*> m_ThreadValues;
  NamedMutex* m_SystemLock;
};
