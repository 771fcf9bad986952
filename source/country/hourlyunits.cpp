// The country's hourly unit step: the officers its units need, then its leaders' momentum.
#include "country/country.h"

#include "commands/leadercommands.h"
#include "config/defines.h"
#include "core/prefetch.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"

#include <cstddef>
#include <span>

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
  // Each leader is a few lines of its own, asked for some leaders ahead.
  constexpr size_t AHEAD = 8;
  const std::span<CLeader* const> leaders = m_ActiveLeaders.GetArray();
  for (size_t at = 0; at < leaders.size(); ++at)
  {
    if (at + AHEAD < leaders.size())
    {
      const CLeader* later = leaders[at + AHEAD];
      PrefetchLinesForRead(later, reinterpret_cast<const char*>(later) + sizeof(CLeader) - 1);
    }
    CLeader* leader = leaders[at];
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
