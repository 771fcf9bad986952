#include "system/systeminterface.h"

#include "system/clock.h"
#include "system/keyboard.h"
#include "system/mouse.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <typeinfo>

namespace
{
// Atomic so that threads racing on the first GetSystem install one null object between them.
std::atomic<SystemInterface*> s_System{nullptr};
CClock* s_Clock = nullptr;

} // namespace

void SystemInterface::Sleep(uint32_t milliseconds)
{
  if (milliseconds == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

CClock* CNullSystem::CreateClock() { return new CNullClock; }
CKeyboard* CNullSystem::CreateKeyboard() { return new CNullKeyboard; }
CMouse* CNullSystem::CreateMouse(void*, bool) { return new CNullMouse; }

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
  SystemInterface* fresh = new CNullSystem;
  if (s_System.compare_exchange_strong(current, fresh))
    return fresh;
  delete fresh;
  return current;
}

void SetSystem(SystemInterface* system)
{
  // The previous object stays to its owner, except the null one that GetSystem made for itself.
  SystemInterface* previous = s_System.exchange(system);
  if (previous != nullptr && previous != system && typeid(*previous) == typeid(CNullSystem))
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
