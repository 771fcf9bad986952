// The country's hourly unit step: the officers its units need, then its leaders' momentum.
#include "country/country.h"

#include "commands/leadercommands.h"
#include "config/defines.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"

void CCountry::HourlyUnitUpdate()
{
  RecountUnits();
  UpdateLeaderMomentum();
}

void CCountry::UpdateLeaderMomentum()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  const CTorDate& now = state->GetCurrentDate();
  const int32_t wins = GetDefine(DEFINE_MILITARY_MOMENTUM_BATTLES_WON).GetTruncated();
  const int32_t hours = GetDefine(DEFINE_MILITARY_MOMENTUM_EFFECT_DAYS).GetTruncated() * 24;
  // Every machine runs this step: the toggle is executed here on each, never posted (every machine would post
  // one, and the second would switch the momentum back).
  for (CLeader* leader : m_ActiveLeaders)
  {
    if (!leader->IsValid() || !leader->HasRank())
      continue;
    if (!leader->HasMomentum())
    {
      if (leader->GetRowWins() >= wins)
        CToggleLeaderMomentumCommand(leader, leader->IsFirstTimeMomentum(), now).Apply();
    }
    else if (now.GetHours() >= leader->GetDate().GetHours() + hours)
      CToggleLeaderMomentumCommand(leader, false, now).Apply();
  }
}
