// The serial and parallel counts of a build dialog, stepped by its plus and minus buttons: a held button steps
// again after a first pause and then at a quicker pace.
#pragma once

#include "gui/observers.h"

#include <cstdint>
#include <memory>

class CButtonBindings;
class CClock;
class CFixedWindow;

class CBuildCounts
{
public:
  static constexpr int32_t MAX_COUNT = 99;
  // The seconds a held step button waits before its second step, and between the later ones.
  static constexpr double FIRST_REPEAT = 0.3;
  static constexpr double NEXT_REPEAT = 0.1;

  // On each "held" notification of their buttons: a step when the repeat gate lets it through.
  void SerialPlus() { Step(m_Serial, 1); }
  void SerialMinus() { Step(m_Serial, -1); }
  void ParallelPlus() { Step(m_Parallel, 1); }
  void ParallelMinus() { Step(m_Parallel, -1); }
  void StopRepeat();
  // The repeat gate's timer in place of the system's clock.
  void SetRepeatTimer(std::unique_ptr<CClock> timer);
  // The window's "serial_plus", "serial_minus", "parallell_plus" and "parallel_minus" step these counts while
  // held, each present one bound.
  void AttachStepButtons(CButtonBindings& bindings, CFixedWindow* window);

  int32_t GetSerial() const { return m_Serial; }
  int32_t GetParallel() const { return m_Parallel; }

protected:
  // It owns the timer.
  explicit CBuildCounts(CClock* timer);
  virtual ~CBuildCounts();
  // After a step the gate let through.
  virtual void OnCountsChanged() {}

  int32_t m_Parallel = 1;
  int32_t m_Serial = 1;

private:
  void Step(int32_t& count, int32_t by);
  bool StepGate();

  std::unique_ptr<CClock> m_RepeatTimer;
  bool m_FirstStep = true;
  CButtonObserverGlue<CBuildCounts> m_SerialPlusButton{this, nullptr, &CBuildCounts::SerialPlus,
                                                       &CBuildCounts::StopRepeat};
  CButtonObserverGlue<CBuildCounts> m_SerialMinusButton{this, nullptr, &CBuildCounts::SerialMinus,
                                                        &CBuildCounts::StopRepeat};
  CButtonObserverGlue<CBuildCounts> m_ParallelPlusButton{this, nullptr, &CBuildCounts::ParallelPlus,
                                                         &CBuildCounts::StopRepeat};
  CButtonObserverGlue<CBuildCounts> m_ParallelMinusButton{this, nullptr, &CBuildCounts::ParallelMinus,
                                                          &CBuildCounts::StopRepeat};
};
