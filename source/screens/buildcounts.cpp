/*
 * Turns a stream of held-button notifications into paced steps of a count: one timer, shared by
 * the four buttons, decides which notifications pass, and StopRepeat rearms the longer first
 * pause.
 */
#include "screens/buildcounts.h"

#include "screens/country/buttonbindings.h"
#include "system/clock.h"

#include <utility>

CBuildCounts::CBuildCounts(CClock* timer) : m_RepeatTimer(timer) {}

CBuildCounts::~CBuildCounts() = default;

void CBuildCounts::Step(int32_t& count, int32_t by)
{
  if (!StepGate())
    return;
  count += by;
  OnCountsChanged();
}

bool CBuildCounts::StepGate()
{
  if (m_RepeatTimer == nullptr)
    return true;
  if (m_RepeatTimer->IsRunning())
  {
    if (m_RepeatTimer->GetTime() <= (m_FirstStep ? FIRST_REPEAT : NEXT_REPEAT))
      return false;
    m_RepeatTimer->Reset();
    m_RepeatTimer->Start();
    m_FirstStep = false;
    return true;
  }
  m_RepeatTimer->Reset();
  m_RepeatTimer->Start();
  return true;
}

void CBuildCounts::StopRepeat()
{
  m_FirstStep = true;
  if (m_RepeatTimer != nullptr)
    m_RepeatTimer->Reset();
}

void CBuildCounts::SetRepeatTimer(std::unique_ptr<CClock> timer)
{
  m_RepeatTimer = std::move(timer);
  m_FirstStep = true;
}

void CBuildCounts::AttachStepButtons(CButtonBindings& bindings, CFixedWindow* window)
{
  // The names must match the window's elements letter for letter, double l included.
  bindings.Attach(window, "serial_plus", m_SerialPlusButton);
  bindings.Attach(window, "serial_minus", m_SerialMinusButton);
  bindings.Attach(window, "parallell_plus", m_ParallelPlusButton);
  bindings.Attach(window, "parallel_minus", m_ParallelMinusButton);
}
