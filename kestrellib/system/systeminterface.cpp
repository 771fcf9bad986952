#include "system/systeminterface.h"

#include "system/clock.h"
#include "system/keyboard.h"
#include "system/mouse.h"

#include <atomic>

namespace
{
// Atomic so that threads racing on the first GetSystem install one null object between them.
std::atomic<SystemInterface*> s_System{nullptr};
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
  SystemInterface* current = s_System.load();
  if (current != nullptr)
    return current;
  SystemInterface* fresh = new NullSystem;
  if (s_System.compare_exchange_strong(current, fresh))
    return fresh;
  delete fresh;
  return current;
}

void SetSystem(SystemInterface* system)
{
  // The previous object stays to its owner, except the null one that GetSystem made for itself.
  SystemInterface* previous = s_System.exchange(system);
  if (dynamic_cast<NullSystem*>(previous) != nullptr && previous != system)
    delete previous;
  delete s_Clock;
  s_Clock = nullptr;
  // A clock exception leaves SetSystem, with the system installed and no engine clock.
  s_Clock = system != nullptr ? system->CreateClock() : nullptr;
  if (s_Clock != nullptr)
    s_Clock->Start();
}

void DestroySystem()
{
  delete s_System.load(); // its destructor forgets it and its clock
}

CClock* GetClock() { return s_Clock; }

float GetTime() { return s_Clock != nullptr ? static_cast<float>(s_Clock->GetTime()) : 0.0f; }
