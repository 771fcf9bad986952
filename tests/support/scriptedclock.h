// Test helper: a platform object whose clocks read the seconds the test sets, for timers such as the hover
// timer of buttons and check boxes.
#pragma once

#include "system/clock.h"
#include "system/systeminterface.h"

class ScriptedClock : public CClock
{
public:
  explicit ScriptedClock(const double* now) : m_Now(now) {}
  void Start() override
  {
    m_Running = true;
    m_Start = *m_Now;
  }
  void Reset() override { m_Running = false; }
  void Pause() override {}
  void Resume() override {}
  double GetTime() override { return m_Running ? *m_Now - m_Start : 0.0; }
  bool IsRunning() override { return m_Running; }

private:
  const double* m_Now;
  double m_Start = 0.0;
  bool m_Running = false;
};

class ScriptedSystem : public CNullSystem
{
public:
  CClock* CreateClock() override { return new ScriptedClock(&now); }
  double now = 0.0;
};
