#include "system/systeminterface.h"

#include "system/clock.h"
#include "system/keyboard.h"
#include "system/mouse.h"

namespace
{
SystemInterface* s_System = nullptr;
CClock* s_Clock = nullptr;

// Answers until the platform's system object is installed: every operation does nothing, and the devices
// it makes are the null ones.
class NullSystem : public SystemInterface
{
public:
  CClock* CreateClock() override { return new CNullClock; }
  CKeyboard* CreateKeyboard() override { return new CNullKeyboard; }
  CMouse* CreateMouse(void*, bool) override { return new CNullMouse; }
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
} // namespace

SystemInterface::~SystemInterface()
{
  // The pointer is not cleared by the object that owned the clock; forget it here so GetTime stays safe.
  if (s_Clock != nullptr && s_System == this)
  {
    delete s_Clock;
    s_Clock = nullptr;
  }
  if (s_System == this)
    s_System = nullptr;
}

SystemInterface* GetSystem()
{
  if (s_System == nullptr)
    s_System = new NullSystem;
  return s_System;
}

void SetSystem(SystemInterface* system)
{
  // The previous object stays to its owner, except the null one that GetSystem made for itself.
  if (dynamic_cast<NullSystem*>(s_System) != nullptr && s_System != system)
    delete s_System;
  s_System = system;
  delete s_Clock;
  s_Clock = nullptr;
  // A clock exception leaves SetSystem, with the system installed and no engine clock.
  s_Clock = system != nullptr ? system->CreateClock() : nullptr;
  if (s_Clock != nullptr)
    s_Clock->Start();
}

void DestroySystem()
{
  delete s_System;
  s_System = nullptr;
}

CClock* GetClock() { return s_Clock; }

float GetTime() { return s_Clock != nullptr ? static_cast<float>(s_Clock->GetTime()) : 0.0f; }
