// SystemInterface: the process-wide platform object. The engine reaches the operating system through it for
// everything that is not a virtual-file-system path. GetSystem answers a null implementation until SetSystem
// installs the real one (platform/posix/systemlayer).
#pragma once

#include "core/list.h"
#include "core/string.h"

#include <cstdint>

class CClock;
class CKeyboard;
class CMouse;
class CThread;
class NamedMutex;
struct SSystemInformation;

class SystemInterface
{
public:
  // Deletes the process-wide clock that SetSystem created.
  virtual ~SystemInterface();

  virtual CClock* CreateClock() = 0;
  virtual CKeyboard* CreateKeyboard() = 0;
  // window: the platform window the mouse belongs to (may be null).
  virtual CMouse* CreateMouse(void* window, bool flag) = 0;
  virtual bool DeleteFile(const CString& path) = 0;
  virtual bool FileExists(const CString& path) = 0;
  // 0 on success; an existing target makes it fail.
  virtual int32_t Rename(const CString& from, const CString& to) = 0;
  // Overwrites an existing target.
  virtual bool CopyFile(const CString& existing, const CString& target) = 0;
  virtual bool ClearAttributes(const CString& path) = 0;
  virtual void MakeDirectories(const CString& path) = 0;
  // A thread object describing the calling thread.
  virtual CThread* CreateThreadObject() = 0;
  // Locks created with the same name share one critical section. The null system answers null.
  virtual NamedMutex* CreateNamedMutex(const CString& name) = 0;
  virtual CList<CString> ListDirectories(const CString& folder) = 0;
  virtual CList<CString> ListFiles(const CString& folder, const CString& suffix, bool oldestFirst) = 0;
  virtual CList<CString> ListFilesExcept(const CString& folder, const CList<CString>& except,
                                         const CString& suffix) = 0;
  virtual CString GetExecutablePath() = 0;
  virtual CString GetThreadValue(const CString& key) = 0;
  virtual void SetThreadValue(const CString& key, const CString& value) = 0;
  // The machine's memory, processors and operating system; false when the platform cannot tell.
  virtual bool GetSystemInformation(SSystemInformation& information) { return false; }
  // The processor's clock in MHz, counted over one second of busy waiting; 0 when it cannot be measured.
  virtual uint32_t MeasureCpuSpeed() { return 0; }
};

// The system object that answers until the platform's one is installed: every operation does nothing and
// the devices it makes are the null ones. Tests derive from it and override what they need.
class CNullSystem : public SystemInterface
{
public:
  CClock* CreateClock() override;
  CKeyboard* CreateKeyboard() override;
  CMouse* CreateMouse(void*, bool) override;
  bool DeleteFile(const CString&) override { return false; }
  bool FileExists(const CString&) override { return false; }
  int32_t Rename(const CString&, const CString&) override { return -1; }
  bool CopyFile(const CString&, const CString&) override { return false; }
  bool ClearAttributes(const CString&) override { return false; }
  void MakeDirectories(const CString&) override {}
  CThread* CreateThreadObject() override { return nullptr; }
  NamedMutex* CreateNamedMutex(const CString&) override { return nullptr; }
  CList<CString> ListDirectories(const CString&) override { return {}; }
  CList<CString> ListFiles(const CString&, const CString&, bool) override { return {}; }
  CList<CString> ListFilesExcept(const CString&, const CList<CString>&, const CString&) override { return {}; }
  CString GetExecutablePath() override { return {}; }
  CString GetThreadValue(const CString&) override { return {}; }
  void SetThreadValue(const CString&, const CString&) override {}
};

// The installed system object; installs and answers a null implementation when there is none.
SystemInterface* GetSystem();
// Installs the system object (the previous one is not deleted), creates the engine clock with its
// CreateClock and starts it.
void SetSystem(SystemInterface* system);
// Deletes the installed system object, if any.
void DestroySystem();
// The process-wide engine clock (null until SetSystem).
CClock* GetClock();
// The engine clock's time in seconds.
float GetTime();
