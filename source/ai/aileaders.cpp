// The country AI's care for its units' leaders: free leaders put at the head of leaderless units and raised in
// rank where leaderless headquarters need one. Both post commands; what a run has chosen stays free in the game
// until its command runs, so each run remembers whom it gave a command already.
#include "ai/ai.h"
#include "ai/ai_local.h"

#include "commands/leadercommands.h"
#include "country/country.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include "core/prefetch.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace
{
bool Contains(const std::vector<const CLeader*>& leaders, const CLeader* leader)
{
  return std::find(leaders.begin(), leaders.end(), leader) != leaders.end();
}

// The lines a walk over the units reads of each: its id, its kind and its leader's number, which lies beside its
// parent's id.
void PrefetchIdAndLeader(const CUnit& unit)
{
  PrefetchForRead(&unit);
  PrefetchForRead(&unit.GetOwner());
  PrefetchForRead(&unit.GetParentId());
}

// The rank a leaderless headquarters of the kind accepts (CUnit::CanBeCommandedBy); 0 for a kind that gets no
// promotion.
int32_t AcceptedRank(int32_t kind)
{
  switch (kind)
  {
  case CUnit::KIND_THEATRE: return 4;
  case CUnit::KIND_ARMY: return 3;
  default: return 0;
  }
}
} // namespace

float CTorAI::GetLeaderRating(const CUnit& unit) const
{
  // Worked out when asked: the game reads no rating, so a daily pass over every unit for them would serve tests
  // alone.
  return unit.GetOwner() == m_Tag ? RateLeaderForUnit(unit.GetLeader(), &unit) : 0.0f;
}

void CTorAI::AssignLeaders()
{
  Step("CTorAI::AssignLeaders");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  // The free leaders stay free through the run (its commands run after it): found once, not once a unit. Every
  // country asks daily: the scratch lists keep their blocks on the thread.
  thread_local std::vector<const CLeader*> t_Candidates;
  thread_local std::vector<const CUnit*> t_Leaderless;
  thread_local std::vector<bool> t_Given;
  std::vector<const CLeader*>& candidates = t_Candidates;
  candidates.clear();
  for (const CLeader* leader : country->GetActiveLeaders())
    if (leader != nullptr && leader->HasRank() && leader->GetUnit() == nullptr &&
        std::find(candidates.begin(), candidates.end(), leader) == candidates.end())
      candidates.push_back(leader);
  // Without a free leader no unit is given one: its units need not be read.
  if (candidates.empty())
    return;
  std::vector<const CUnit*>& leaderless = t_Leaderless;
  leaderless.clear();
  ForEachRosterUnit(country->GetUnitRoster(), PrefetchIdAndLeader,
                    [&leaderless](const CUnit& unit)
                    {
                      if (!unit.HasLeader())
                        leaderless.push_back(&unit);
                    });
  std::vector<bool>& given = t_Given;
  given.assign(candidates.size(), false);
  for (const CUnit* unit : leaderless)
  {
    // A leaderless unit's own leader rates 0.
    size_t best = candidates.size();
    float bestRating = 0.0f;
    for (size_t index = 0; index < candidates.size(); ++index)
    {
      if (given[index])
        continue;
      const float rating = RateLeaderForUnit(candidates[index], unit);
      const double ratio = bestRating > 0.0f ? static_cast<double>(rating) / static_cast<double>(bestRating)
                                             : static_cast<double>(rating);
      // A better leader must be clearly better: among near-equals the earlier in the list keeps the post.
      if (ratio >= 1.25)
      {
        best = index;
        bestRating = rating;
      }
    }
    if (best != candidates.size())
    {
      Post(std::make_unique<CAssignLeaderCommand>(unit, candidates[best], true));
      given[best] = true;
    }
  }
}

void CTorAI::PromoteLeaders()
{
  Step("CTorAI::PromoteLeaders");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  // Only the kinds a promotion serves are counted, read from the few units of those kinds, which the roster's
  // versions keep: every daily count would otherwise read every unit of the country.
  const CUnitRoster& roster = country->GetUnitRoster();
  SPassMemos& memos = *m_PassMemos;
  if (!memos.promotableStamp.Matches(roster))
  {
    memos.promotable.clear();
    ForEachRosterUnit(roster, PrefetchIdAndLeader,
                      [&memos](const CUnit& unit)
                      {
                        if (AcceptedRank(unit.GetUnitKind()) != 0)
                          memos.promotable.push_back(&unit);
                      });
    memos.promotableStamp.Take(roster);
  }
  std::array<int32_t, CUnit::KIND_COUNT> leaderless{};
  for (const CUnit* unit : memos.promotable)
    if (!unit->HasLeader())
      ++leaderless[static_cast<size_t>(unit->GetUnitKind())];
  std::vector<const CLeader*> promoted;
  for (int32_t kind = static_cast<int32_t>(leaderless.size()) - 1; kind >= 0; --kind)
  {
    const int32_t rank = AcceptedRank(kind);
    if (leaderless[static_cast<size_t>(kind)] <= 0 || rank == 0)
      continue;
    for (const CLeader* leader : country->GetActiveLeaders())
    {
      if (leader == nullptr || !leader->IsValid() || leader->GetUnit() != nullptr || !leader->HasRank() ||
          leader->IsNavalLeader() || leader->IsAirLeader() || Contains(promoted, leader))
        continue;
      // Raised to the rank the unit accepts: an army takes no leader of rank 4.
      const int32_t steps = rank - leader->GetRank();
      if (steps < 1)
        continue;
      Post(std::make_unique<CPromoteLeaderCommand>(leader, false, steps));
      promoted.push_back(leader);
      --leaderless[static_cast<size_t>(kind)];
      break;
    }
  }
}
