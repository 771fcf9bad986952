// The country's hourly unit step: the officers its units need, then its leaders' momentum.
#include "country/country.h"

#include "commands/leadercommands.h"
#include "config/defines.h"
#include "core/assert.h"
#include "core/prefetch.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <span>
#include <vector>

namespace
{
// What a country's last momentum walk left: while none of its leaders changed since (nor the list, nor the
// defines), nothing toggles before the first momentum runs out. By country index: the memo is no member of the
// country.
struct SMomentumMemo
{
  // The version of the country's list of leaders: no two lists share one, so a country made again at the index
  // is walked.
  uint64_t leaders = 0;
#ifndef NDEBUG
  std::vector<const CLeader*> walked;
#endif
  uint64_t version = 0;
  int32_t wins = 0;
  int32_t hours = 0;
  // The first hour a toggle may fall due; INT_MIN for a walk every hour.
  int64_t due = INT_MIN;
};

std::vector<SMomentumMemo>& MomentumMemos()
{
  static std::vector<SMomentumMemo> memos;
  return memos;
}
} // namespace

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
  const int32_t index = m_Tag.GetIndex();
  SMomentumMemo* memo = nullptr;
  if (index >= 0)
  {
    std::vector<SMomentumMemo>& memos = MomentumMemos();
    if (static_cast<size_t>(index) >= memos.size())
      memos.resize(static_cast<size_t>(index) + 1);
    memo = &memos[static_cast<size_t>(index)];
    if (memo->version == CLeader::GetMomentumVersion(index) && memo->wins == wins && memo->hours == hours &&
        int64_t{now.GetHours()} < memo->due && memo->leaders == m_ActiveLeaders.GetVersion())
    {
#ifndef NDEBUG
      KESTREL_ASSERT(std::equal(memo->walked.begin(), memo->walked.end(), leaders.begin(), leaders.end()));
      for (const CLeader* leader : leaders)
        KESTREL_ASSERT(!leader->IsValid() || !leader->HasRank() ||
                       (leader->HasMomentum() ? now.GetHours() < leader->GetDate().GetHours() + hours
                                              : leader->GetRowWins() < wins));
#endif
      return;
    }
  }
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
  if (memo == nullptr)
    return;
  // What the walk left, for the next hours: the toggles change leaders, so it looks at them as they are now.
  int64_t due = INT_MAX;
  for (const CLeader* leader : leaders)
  {
    // A leader of another country moves another country's version: with one, every hour walks.
    if (leader->GetCountryTag().GetIndex() != index)
    {
      due = INT_MIN;
      break;
    }
    if (!leader->IsValid() || !leader->HasRank())
      continue;
    if (!leader->HasMomentum())
    {
      // One the walk left due (its toggle did nothing) is weighed again every hour.
      if (leader->GetRowWins() >= wins)
        due = INT_MIN;
      continue;
    }
    due = std::min(due, int64_t{leader->GetDate().GetHours()} + hours);
  }
  memo->leaders = m_ActiveLeaders.GetVersion();
#ifndef NDEBUG
  memo->walked.assign(leaders.begin(), leaders.end());
#endif
  memo->version = CLeader::GetMomentumVersion(index);
  memo->wins = wins;
  memo->hours = hours;
  memo->due = due;
}
