/*
 * Gates one script call behind a day check and an arsenal check: the tick compares the day of the
 * month with the stored one before it looks at the country's platforms and warheads.
 */
#include "ai/ainuclearminister.h"

#include "ai/scriptcalls.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "nuclear/nuclearforces.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

namespace
{
const char* const SOURCE = "ai_nuclearminister";
}

void CAINuclearMinister::OnTick()
{
  // Asked for ahead of the early returns, so a pass that does nothing still leaves the minister
  // due again.
  RequestTick();
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int32_t day = state.GetCurrentDate().GetDayOfMonth();
  if (day == m_LastDay)
    return;
  // Stored before the checks below: platforms or warheads gained later the same day wait for the
  // next one.
  m_LastDay = day;
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const CNuclearForces& forces = country->GetNuclearForces();
  if (forces.GetTotalPlatforms() == 0 || forces.GetWarheads() == 0)
    return;
  const bool computer = state.IsAIControlled(GetCountryTag());
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT(SOURCE, 81, LOG_VAK_DEBUG) << "nuclear minister " << GetCountryTag().GetTag() << " " << (computer ? 1 : 0)
                                       << std::endl;
  // An error in the script was reported there; the day stays done.
  GetScriptCalls().nuclearMinisterTick(this, computer);
}
