/*
 * Keeps loss totals whose five sums all go through one saturating helper, whether a strike is
 * added or another record is merged in.
 */
#include "combat/strikelosses.h"

#include "state/currentgamestate.h"

#include <algorithm>

namespace
{
// Held within the 32-bit range, as the other loss counters are: a sum past it would be undefined.
void AddTo(int32_t& to, int64_t value)
{
  // Summed in 64 bits and clamped before narrowing: 2147483000 plus 1000 gives 2147483647.
  to = static_cast<int32_t>(std::clamp<int64_t>(int64_t{to} + value, INT32_MIN, INT32_MAX));
}
} // namespace

CLossRecord::CLossRecord()
{
  // Without a running game the date keeps its default.
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    m_Date = state->GetCurrentDate();
}

void CLossRecord::Add(const CLossRecord& other)
{
  AddTo(m_ManpowerLoss, other.m_ManpowerLoss);
  AddTo(m_EquipmentLoss, other.m_EquipmentLoss);
  AddTo(m_LandLoss, other.m_LandLoss);
  AddTo(m_AirLoss, other.m_AirLoss);
  AddTo(m_NavalLoss, other.m_NavalLoss);
}

void CLossRecord::AddStrike(int32_t province, const SStrikeFigures& strike)
{
  ++m_Events;
  // The thousandths are cut to whole men for each strike: 2999 with 5 men adds 2 + 5 = 7.
  AddTo(m_ManpowerLoss, int64_t{strike.manpowerThousandths / 1000} + strike.manpower);
  AddTo(m_EquipmentLoss, strike.equipment);
  AddTo(m_LandLoss, strike.land);
  AddTo(m_AirLoss, strike.air);
  AddTo(m_NavalLoss, strike.naval);
  m_Province = province;
}
