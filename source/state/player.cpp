/*
 * Guards the automation settings by range: a write with a bad area or value leaves the stored
 * state unchanged, and a bad area reads as 0.
 */
#include "state/player.h"

void CPlayer::SetSlidersAutomation(int32_t setting)
{
  if (setting >= 0 && setting <= MAX_SLIDERS_AUTOMATION)
    m_SlidersAutomation = setting;
}

int32_t CPlayer::GetAutomation(int32_t area) const
{
  return area >= 0 && area < AUTOMATION_AREA_COUNT ? m_Automation[static_cast<size_t>(area)] : 0;
}

void CPlayer::SetAutomation(int32_t area, int32_t value)
{
  if (area >= 0 && area < AUTOMATION_AREA_COUNT && (value == 0 || value == 1))
    m_Automation[static_cast<size_t>(area)] = value;
}
